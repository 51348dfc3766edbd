// The story dialog: the narration box of a flashback over the caller's
// background. It shows one text at a time and offers continue and, after a
// delay counted from the end of its opening, skip; what they do is the
// caller's, and the box closes only when told.
#pragma once

#include <optional>

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogStory : public WidgetCore {
 public:
  IntDialogStory();

  void Show(const std::string& text, const std::string& object, const eng::Value& click, const eng::Value& skip,
            double delay);
  void Hide();
  void ContinueClick();
  void SkipClick();

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  std::optional<std::string> object_;
  eng::Value click_, skip_;
  bool closing_ = false;
};

}  // namespace game
