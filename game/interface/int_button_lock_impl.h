// The look of the pin button: one sprite per state and a hover light.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntButtonLockImpl : public WidgetImpl {
 public:
  IntButtonLockImpl();

  void LockAnim(bool lock, const std::string& id);
  void Click();
  void Hover(bool enter);

  static constexpr double MOUSE_OVER_ANIM_TIME = 0.3;

 protected:
  void Init() override;
};

}  // namespace game
