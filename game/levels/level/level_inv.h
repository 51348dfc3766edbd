// The main story's inventory logic `level_inv`: multi-part items, extra drop
// reactions and (through InitMainViews) the compound items.
#pragma once

#include "game/levels/common/story_inv.h"

namespace game {

inline constexpr const char* kLevelInvPath = "assets/levels/level/mod_level_inv";

class LevelInv : public StoryInv {
 public:
  LevelInv();
  void Init();
};

}  // namespace game
