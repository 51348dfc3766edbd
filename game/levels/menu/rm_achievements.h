// The achievements screen `rm_achievements`: 21 badges, the earned ones lit,
// a badge's name and description on click, a sparkle on each badge shown
// for the first time.
#pragma once

#include <string>
#include <vector>

#include "game/levels/menu/trophy_screen.h"

namespace game {

inline constexpr const char* kAchievementsPath = "assets/levels/menu/rm_achievements/mod_achievements";

class RmAchievements : public TrophyScreen {
 public:
  // The badge names in table order: the nine flags, then each counted
  // achievement at its four levels.
  static const std::vector<std::string>& Badges();
  static constexpr int kLevels[] = {1, 3, 5, 10};

  RmAchievements();

  void PreOpen();
  void Open();
  void LoadAch();
  void ClkAch(const std::string& badge);
  void AchMouseEnter(const std::string& badge);
  void AchMouseLeave(const std::string& badge);

  const std::vector<std::string>& first_list() const { return first_list_; }
  int achievements_show = 0;

 private:
  std::vector<std::string> first_list_;
};

}  // namespace game
