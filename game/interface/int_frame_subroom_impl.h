// The look of the zoom-in frame: its grid sizes and the bindings of its
// close button and fields.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntFrameSubroomImpl : public WidgetImpl {
 public:
  IntFrameSubroomImpl();

  static constexpr double GRID_CORNER_W = 103;
  static constexpr double GRID_CORNER_H = 117;
  static constexpr double GRID_MID_W = 0;
  static constexpr double GRID_MID_H = 0;
  static constexpr double GRID_BORDER_W = 26;
  static constexpr double GRID_BORDER_H = 46;
  static constexpr double BUTTON_CLOSE_MOUSE_OVER_TIME = 0.3;

 protected:
  void Init() override;
};

}  // namespace game
