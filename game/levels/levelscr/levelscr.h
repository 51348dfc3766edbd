// The replay level `levelscr`: one chosen hidden-object scene or mini-game
// played again under progress type "scr", or the replay hub when no scene
// is named; and its inventory module, which has nothing to do.
#pragma once

#include <string>
#include <vector>

#include "engine/module.h"

namespace game {

inline constexpr const char* kLevelscrPath = "assets/levels/levelscr/mod_levelscr";
inline constexpr const char* kLevelscrInvPath = "assets/levels/levelscr/mod_levelscr_inv";

// The hub's first entry, then each mini-game's win, then each scene's first
// entry and win, in the lists' order.
const std::vector<std::string>& ReplayProgressNames();

class Levelscr : public eng::Module {
 public:
  Levelscr();
  void Start(const eng::Value& param);
  // The place a start parameter names: a scene of the lists or the hub.
  static std::string StartPlace(const eng::Value& param);
};

// Reached as `level_inv` while the replay runs; no compound item is ever
// shown, so its reset and skip have nothing to act on.
class LevelscrInv : public eng::Module {
 public:
  LevelscrInv();
};

}  // namespace game
