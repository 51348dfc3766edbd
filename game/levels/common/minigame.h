// What the mini-game services remember while a mini-game is on screen.
#pragma once

#include <string>

namespace game {

// The mini-game's way back, whose input area moves down while it plays.
struct MgBackGate {
  std::string gate;     // "" when nothing is remembered
  double top = 0;       // the top of its input area before the move
  bool custom = false;  // whether that area was its own rectangle
};

}  // namespace game
