// The small buttons that stand beside the skip button while a mini-game is
// active: the info button (the game's rules text) and the reset button. A
// press sends the button's click message with an empty payload; the gameplay
// services do the work.
#pragma once

#include <optional>
#include <string>

#include "game/shared/interface/int_button_hud.h"

namespace game {

class MgButton : public HudButton {
 public:
  MgButton(std::string name, std::string word, std::string click_event);

  void Show() { StandardShow(); }
  void Hide() { StandardHide(); }
};

class IntButtonInfo : public MgButton {
 public:
  IntButtonInfo();

  // The mini-game the buttons show for; unset while hidden.
  const std::optional<std::string>& show_for_game() const { return show_for_game_; }

 private:
  std::optional<std::string> show_for_game_;
};

class IntButtonReset : public MgButton {
 public:
  IntButtonReset();
};

}  // namespace game
