// The main story's level module `level`: its interface, its `game` table,
// its inventory module, its tips, and the hand-over to the level load.
#pragma once

#include <string>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/story_level.h"

namespace game {

inline constexpr const char* kLevelPath = "assets/levels/level/mod_level";

// The main story's tables: its progress events in story order (the tips
// follow at the level start) and its current objectives.
const std::vector<std::string>& MainProgressNames();
eng::Json MainLevelTasks();
std::vector<TutorialRecord> MainTutorials();

class Level : public eng::Module {
 public:
  Level();
  void Start(const eng::Value& param);
  void HelperAdd();
  Tutorials& tips() { return tips_; }

 private:
  void DefineTips();
  // The road of a notification tip's `first` and `click`.
  void NotificationFirst(const std::string& tip);
  void NotificationClick();

  Tutorials tips_;
};

}  // namespace game
