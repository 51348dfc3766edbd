// The sequel preview `rm_sequel`: three screenshots that zoom in and slide
// as a carousel, and buttons to rate the game, send feedback or go back.
// The more-games screen `rm_moregames`: loaded with the menu, never
// entered (the main menu opens the platform's page instead).
#pragma once

#include <array>
#include <string>

#include "engine/module.h"

namespace game {

inline constexpr const char* kSequelPath = "assets/levels/menu/rm_sequel/mod_sequel";
inline constexpr const char* kMoreGamesPath = "assets/levels/menu/rm_moregames/mod_moregames";

class RmSequel : public eng::Module {
 public:
  struct Slot {
    double x, y, z, angle;
  };
  static constexpr std::array<Slot, 3> screen_arr_pos = {{{230, 640, 3, 0}, {230, 400, 2, 0}, {230, 160, 1, 0}}};
  static constexpr std::array<double, 3> circle_arr_pos = {-48, 0, 47};
  static constexpr double kZoomZ = 11;

  RmSequel();

  void Init();
  void ScreenDown(const eng::Value& n);
  void ArrowDown(const eng::Value& way);
  void BackDown();
  void SequelDown();
  void SequelFeedbackDown();

  int screen_curr() const { return screen_curr_; }
  bool sliding() const { return slide_animation_ == 1; }
  const std::string& screen() const { return screen_; }

 private:
  void SetCurrent(int n);
  void ZoomIn(int n);
  void ZoomOut(int n);

  int screen_curr_ = 0;
  int slide_animation_ = 0;
  std::string screen_;  // "" when none is zoomed
  Slot screen_start_pos_{0, 0, 0, 0};
};

class RmMoreGames : public eng::Module {
 public:
  struct Link {
    const char* mac_ce;
    const char* win_ce;
  };
  static const std::array<Link, 3>& Links();

  RmMoreGames();
  void Init();
  void PreOpen();

 private:
  static void Hover(const std::string& b, bool enter);
};

}  // namespace game
