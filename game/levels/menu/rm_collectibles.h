// The collectibles screen `rm_collectibles`: the 14 miniatures, the found
// ones shown, a caption on hover, a sparkle on each one shown for the first
// time.
#pragma once

#include <string>
#include <vector>

#include "game/levels/menu/trophy_screen.h"

namespace game {

inline constexpr const char* kCollectiblesPath = "assets/levels/menu/rm_collectibles/mod_collectibles";

class RmCollectibles : public TrophyScreen {
 public:
  // Where the caption of miniature n stands: four to a row.
  static constexpr double kPopupX = 164, kPopupY = 240, kPopupStepX = 230, kPopupStepY = 225;

  RmCollectibles();

  void PreOpen();
  void Open();
  void Load();
  void CollMouseEnter(const std::string& obj);
  void CollMouseLeave(const std::string& obj);
  void PopupShow(const std::string& obj, const std::string& caption);

  const std::vector<int>& first_list() const { return first_list_; }

 private:
  static int NumberOf(const std::string& obj);
  std::vector<int> first_list_;
};

}  // namespace game
