// The scene-won dialog: the reward picture in a frame with one button. Its
// close tells the framework to finish the scene (or a small game's win),
// once per close, as the frame starts to shrink.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogHo : public WidgetCore {
 public:
  IntDialogHo();

  void Show(const std::string& picture);
  void MouseDown();
  const std::string& item_object_name() const { return item_object_name_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  std::string item_object_name_;
};

}  // namespace game
