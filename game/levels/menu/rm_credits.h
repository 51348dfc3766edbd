// The credits screen `rm_credits`: a timed run of pages over the main
// theme, with a quit button. Reached at a chapter's end, it records the
// chapter as won and leads to the main menu; otherwise it returns to the
// room the player came from.
#pragma once

#include <string>

#include "engine/module.h"

namespace game {

inline constexpr const char* kCreditsPath = "assets/levels/menu/rm_credits/mod_credits";

class RmCredits : public eng::Module {
 public:
  static constexpr double kLineTime = 0.5;
  static constexpr double kPageFloor = 4;
  // The first page's keys reach full alpha at 1.5 s: it lasts that long.
  static constexpr double kFirstPageFloor = 1.5;
  static constexpr int kSecondTitlePage = 14;

  RmCredits();

  void Init();
  void PreOpen();
  void Open();
  void PreClose();
  void Close();
  void SaveGameWinState();
  void Exit() { QuitClk(); }

  void Screen();
  void QuitClk();
  void Skip();
  void SkipExt() { Skip(); }
  void ButtonMouseEnter();
  void ButtonMouseLeave();

  // The lines of page n: the line breaks of its second text's string, plus one.
  static int LineCount(int page);

 private:
  void Leave();
  // The finished chapter of the running game level, or "" for none.
  static std::string WonChapter();

  int screen_current_ = 0;
  int screen_max_ = 0;
  std::string current_room_;
  // A leave is on its way: the quit and the back key do nothing more.
  bool leaving_ = false;
};

}  // namespace game
