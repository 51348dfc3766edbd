// The text dialog: a framed notice that sizes itself to its text, shows at
// a point and closes on a click (already while it fades in).
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialog : public WidgetCore {
 public:
  IntDialog();

  // The dialog's own show; the game half puts its `Show` in front of it.
  void GenericShow(const std::string& text, double x, double y, const eng::Value& options);
  void Hide();

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;
};

}  // namespace game
