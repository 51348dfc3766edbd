// The replay hub `rm_secretroomscr`: three tabs (mini-games, hidden-object
// scenes, the secret game) from which a scene is replayed or reset, the
// secret game started, resumed or restarted, and its best time shown. Its
// module is loaded with every replay: it ends replayed mini-games.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/module.h"

namespace game {

inline constexpr const char* kSecretroomPath = "assets/levels/levelscr/rm_secretroomscr/mod_secretroomscr";

class RmSecretroomscr : public eng::Module {
 public:
  // What the hub shows, kept in the "scr" record of its first entry.
  struct State {
    int tab_current = 1;
    int minigames_current = 1;
    int hogames_current = 1;
    int secretgame_current = 1;
  };
  // The time panel's lines, seconds or none.
  struct Times {
    std::optional<double> old_time, new_time, cur_time;
  };
  static constexpr double kTabFade = 0.5, kArrowFade = 0.2, kPictureFade = 0.3;
  static constexpr double kPictureX = 663, kPictureY = 413;

  RmSecretroomscr();
  static RmSecretroomscr* Get();

  // "MM:SS" of the whole seconds (75.4 gives 01:15).
  static std::string TimeText(double seconds);
  // The state a record holds, or the defaults (with a trace line) when any
  // field is missing, not whole or out of range.
  static State ReadState(const eng::Json* saved);

  void PreOpen();
  void Open();
  void Close();
  void UpdateScr(int n);
  void CloseScr(int n);
  void ActivateScr(bool on, const std::string& obj);
  void ClkArrow(int step);
  void Next(int tab, int step);
  void Play();
  void PlayScene(int tab);
  void PlaySg();
  void Reset();
  void ResetHoGame();
  void ResetMgGame(const eng::Value& mg);
  void ClkTimeBtn();
  void ShowTime(const Times& t, bool first_win);
  void HideTime();
  void ButtonDownExit();
  void ButtonMouseEnter(const std::string& b);
  void ButtonMouseLeave(const std::string& b);
  void GotoRoom(const std::string& place);
  // The secret game back to its start; the best time stays.
  static void ResetSecretGame();

  const State& state() const { return state_; }

 private:
  void AddMessageBoxTypes();
  void LoadState();
  void SaveState();
  void ShowSection(int n);
  void ArrowsFor(int n, std::optional<double> fade);
  void MakePictures();
  int& Current(int tab);
  std::string Shown(int tab);

  State state_;
  bool entered_ = false;
  // The scenes whose modules this level load has brought in.
  std::array<bool, 2 * 13> loaded_{};
};

}  // namespace game
