// The look of the pause overlay: shown at once, faded out.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntPauseImpl : public WidgetImpl {
 public:
  IntPauseImpl();

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);

  static constexpr double HIDE_ANIM_TIME = 0.3;
};

}  // namespace game
