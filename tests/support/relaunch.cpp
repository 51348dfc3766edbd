/*
 * Takes an engine through the menu by pressing buttons where the hit test reaches them, and judges
 * by the current room's name whether a chapter came up. OpenMenu boots and clears what stands in
 * front; PlaySavedChapter needs the menu already showing.
 */
#include "tests/support/relaunch.h"

#include "engine/textcall.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/support/pointer.h"

namespace qvtest {

namespace {

std::string Where() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : std::string(); }

// A room, scene or game of a chapter, not one of the menu's screens.
bool InChapter() {
  const std::string p = Where();
  for (const char* pre : {"rm_", "mg_", "ho_"})
    if (p.rfind(pre, 0) == 0) return p != "rm_menu" && p != "rm_intro";
  return false;
}

}  // namespace

void OpenMenu(eng::Engine& e) {
  e.Boot(game::kCommonPath, eng::TextCall{false, "common", "Start", {}});
  e.Settle(30);
  // Each round presses at most one button and then looks from the first again, as an answer may
  // bring up another; a round without a press ends the loop early.
  for (int i = 0; i < 8; ++i) {
    bool answered = false;
    for (const char* b : {"dialog_gdpr_button_accept", "obj_int_dialog_video_skip", "dialog_common_button_center"})
      if (PressWhereReached(e, b, 30)) {
        answered = true;
        break;
      }
    if (!answered) break;
  }
}

std::string PlaySavedChapter(eng::Engine& e) {
  std::string type = game::CurrentProgress();
  if (type == "scr" || type == "sgm") return "the saved chapter (" + type + ") is the replay hub's";
  if (!PressWhereReached(e, "menu_but_play", 3)) return "the menu's play button cannot be pressed in " + Where();
  // A new game (a record set aside as damaged): the first mode, as offered.
  PressWhereReached(e, "dialog_gamemode_button_center", 30);
  // Read again, since the mode dialog may have changed it. The button of this type is tried first,
  // then the other one; finding neither is no failure when a chapter's room already shows.
  type = game::CurrentProgress();
  const std::string other = type == "std" ? "ext" : "std";
  if (!PressWhereReached(e, "dialog_playchoice_" + type + "_button_play", 30) &&
      !PressWhereReached(e, "dialog_playchoice_" + other + "_button_play", 30) && !InChapter())
    return "the play choice offers no chapter to play";
  if (!InChapter()) return "the saved chapter did not start: " + Where() + " shows";
  return "";
}

}  // namespace qvtest
