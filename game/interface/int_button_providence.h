// The special-power button: a single widget that fades in and out, glows on
// hover and starts the special-power mode of the gameplay services on its
// first press; the mode then swaps the press handler itself, so that later
// presses alternate between starting and stopping it.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntButtonProvidence : public WidgetCore {
 public:
  IntButtonProvidence();

  // Both take an event id, which they ignore: the fades end here.
  void Show();
  void Hide();
  void MouseDown();

  static constexpr double MOVE_ANIM_TIME = 0.6;

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}
};

}  // namespace game
