// The compound-item view: the close-up of a compound inventory item, shown
// over the scene in four states, "hidden", "showing", "shown", "hiding".
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntComplexInv : public WidgetCore {
 public:
  IntComplexInv();

  void Show(const std::string& view);
  void Hide();
  const std::string& GetCurrentName() const { return current_; }
  bool IsOnScreen() const { return state_ == "shown"; }
  const std::string& state() const { return state_; }

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  std::string state_ = "hidden";
  std::string current_;
};

}  // namespace game
