// The look of the conversation dialog: a fixed frame, the phrase group's
// cross-fade, the prompt line and the skip label.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogCharacterImpl : public WidgetImpl {
 public:
  IntDialogCharacterImpl();

  static constexpr double GRID_CORNER_W = 87, GRID_CORNER_H = 63;
  static constexpr double GRID_MID_W = 4, GRID_MID_H = 2;
  static constexpr double GRID_FIXED_W = 600, GRID_FIXED_H = 300;
  static constexpr double SKIP_X = 977;
  static constexpr double SHOW_TIME = 0.6;
  static constexpr double CHANGE_HALF_TIME = 0.4;

 protected:
  void Init() override;
};

}  // namespace game
