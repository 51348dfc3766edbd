// The bonus chapter's inventory logic `levelext_inv`, reached as `level_inv`
// from its Init on.
#pragma once

#include "game/levels/common/story_inv.h"

namespace game {

inline constexpr const char* kLevelextInvPath = "assets/levels/levelext/mod_levelext_inv";

class LevelextInv : public StoryInv {
 public:
  LevelextInv();
  void Init();
};

}  // namespace game
