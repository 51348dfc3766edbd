// The main menu `rm_menu`: the hub of the menu level. Its buttons hand
// their actions to the framework's dialogs and screens and to the
// platform's pages; it shows a small gear sub-menu, keeps its gear turning
// and tells the player once that the main story has been won.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/module.h"

namespace game {

inline constexpr const char* kMainMenuPath = "assets/levels/menu/rm_menu/mod_menu";

class RmMenu : public eng::Module {
 public:
  static constexpr double kPressScale = 1.1;
  static constexpr double kPressTime = 0.5;
  // A turn of 45 degrees with pi taken as 3.14.
  static constexpr double kGearTurn = 3.14 / 4;
  static constexpr double kGearTurnTime = 1;
  static constexpr double kGearRest = 0.5;

  RmMenu();

  void Init();
  void PreOpen();
  void Open();
  void WonNotice();
  void PreClose();

  void openGearSubMenu();
  void closeGearSubMenu();
  void gearOverAngle();
  void GDPRDeleteData();

  bool sub_menu_active = false;

 private:
  // The press look: the button grows, taps are blocked, then it shrinks
  // back and the action runs.
  static void Press(const std::string& button, std::function<void()> action);
  static void ShowSubMenu(bool on);
  struct ButtonRow;
  static const std::vector<ButtonRow>& Buttons();
  void Run(const ButtonRow& row);
  void BindButtons();

  bool wait_gear_ = false;
};

}  // namespace game
