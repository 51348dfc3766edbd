// The look of the tutorial bubble: its fades, the bobbing arrows and the
// buttons. Whether the player skipped the standard tutorials outlives the
// level, since every level makes this unit anew.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntTutorialImpl : public WidgetImpl {
 public:
  IntTutorialImpl();

  static constexpr double GRID_FIXED_W = 500, GRID_BORDER_H = 80, GRID_MIN_H = 80;
  static constexpr double GRID_CORNER_W = 102, GRID_CORNER_H = 88, GRID_MID_W = 0, GRID_MID_H = 0;
  static constexpr double SHOW_ANIM_TIME = 0.2, MOUSE_OVER_ANIM_TIME = 0.3;
  static constexpr double ARROW_FADE_IN = 0.3, ARROW_STEP = 20, ARROW_PERIOD = 1.4;

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void ArrowShow(int n, const eng::Json& entry);
  void ArrowHide(int n);
  void ArrowAnim(const std::string& arrow);
  static bool SpecialSkipped();

 protected:
  void Init() override;

 private:
  // The level's root is ours to give back while a show fade runs.
  bool level_held_ = false;
};

}  // namespace game
