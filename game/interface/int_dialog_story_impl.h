// The look of the story dialog: the fades of the box, its text and its
// skip label, and the labels' places on wide screens.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntDialogStoryImpl : public WidgetImpl {
 public:
  IntDialogStoryImpl();

  static constexpr double SHOW_TIME = 0.6;
  static constexpr double TEXT_FADE_TIME = 0.15;
  static constexpr double SKIP_SHOW_TIME = 0.3;

 protected:
  void Init() override;

 private:
  double skip_x_ = 0, continue_x_ = 0;
};

}  // namespace game
