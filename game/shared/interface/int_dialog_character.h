// The conversation dialog: the phrase box of a character conversation. The
// conversation itself is `common_impl`'s; the box shows its phrases, and
// passes continue and skip clicks back to it.
#pragma once

#include <optional>

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogCharacter : public WidgetCore {
 public:
  IntDialogCharacter();

  void Show(const std::string& object, const eng::Value& click, const eng::Value& skip);
  void Hide();
  void ContinueClick(const eng::Value& answer);
  void SkipClick();

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  std::optional<std::string> object_;
  eng::Value click_, skip_;
};

}  // namespace game
