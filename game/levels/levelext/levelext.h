// The bonus chapter's level module `levelext`: its interface, its `game`
// table, its inventory module, its four tips, and the level load.
#pragma once

#include <string>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/story_level.h"

namespace game {

inline constexpr const char* kLevelextPath = "assets/levels/levelext/mod_levelext";

const std::vector<std::string>& BonusProgressNames();
eng::Json BonusLevelTasks();
std::vector<TutorialRecord> BonusTutorials();

class Levelext : public eng::Module {
 public:
  Levelext();
  void Start(const eng::Value& param);
  Tutorials& tips() { return tips_; }

 private:
  void TutorInit();
  Tutorials tips_;
};

}  // namespace game
