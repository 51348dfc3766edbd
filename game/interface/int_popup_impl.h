// The look of the tooltip popup: its frame constants, growing out of the
// start point and shrinking away.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntPopupImpl : public WidgetImpl {
 public:
  IntPopupImpl();

  void ShowAnim(const eng::Value& from, const eng::Value& to, const std::string& id);
  void HideAnim(const std::string& id);

  static constexpr double GRID_CORNER_W = 34, GRID_CORNER_H = 26;
  static constexpr double GRID_MID_W = 0, GRID_MID_H = 0;
  static constexpr double GRID_BORDER_W = 50, GRID_BORDER_H = 20;
  static constexpr double OFFSET_POS_X = 20, OFFSET_POS_Y = 20;

 private:
  static constexpr double kShowTime = 0.2, kHideTime = 0.2;
};

}  // namespace game
