// The look of the scene-won dialog: the frame grows and shrinks, the
// button glows on hover.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogHoImpl : public WidgetImpl {
 public:
  IntDialogHoImpl();

  static constexpr double SHOW_ANIM_TIME = 0.6;
  static constexpr double MOUSE_OVER_ANIM_TIME = 0.3;

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);

 protected:
  void Init() override;
};

}  // namespace game
