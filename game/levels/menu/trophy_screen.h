// What the achievements and the collectibles screens share: they show what
// the profile has earned, sparkle over what they show for the first time,
// and lead back where the player came from. Reached from the extras in the
// menu level, or from a notification in a game level, where they put the
// interface layer away while they show.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/module.h"

namespace game {

class TrophyScreen : public eng::Module {
 public:
  // `word` names the screen's objects: "achievements" or "collectibles".
  TrophyScreen(const std::string& name, const std::string& word);

  void Init();
  void Open();
  void Close();
  // The back button, the window stack and the back key.
  void Exit();
  void ButtonMouseEnter();
  void ButtonMouseLeave();

  const std::string& current_room() const { return current_room_; }

 protected:
  struct Sparkle {
    std::string mark;  // the first-view mark in `done`
    std::string fx;    // the particle system
  };
  // The interface layer goes in a game level only.
  void HideInterface();
  // Sets each unmarked sparkle on (marking it), each marked one off. `make`
  // may create a sparkle that is to be switched on.
  void FirstView(const std::vector<Sparkle>& sparkles, const std::function<void(const Sparkle&)>& make = {});
  static bool InGameLevel();

 private:
  std::string word_;
  std::string current_room_;
};

}  // namespace game
