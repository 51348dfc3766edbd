// What every full-screen mini-game does around its game: its records and
// handlers, the ambience, music and HUD as it is entered and left, the
// reset and skip entry points, and the win with its return to the parent
// room (or to the extras in the replay mode).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/module.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

// Scene-object helpers the games share: a missing object is passed over,
// and an animation's end still runs at once, so a game's chain goes on.
namespace mg {
bool There(const std::string& obj);
void Keys(const std::string& obj, int channel, eng::KeyList keys, std::function<void()> end = {},
          eng::AnimOptions opt = {});
void Alpha(const std::string& obj, double a);
void Input(const std::string& obj, bool on);
}  // namespace mg

// Where a game chains its own follow-up into the end step.
enum class MgChain {
  None,
  AfterReturnCheck,   // between the return check and the achievements
  AfterAchievements,  // last
  AfterUnlock,        // right after the unlock, outside the replay mode
};

// One row of the games' table.
struct MgRow {
  std::string name;      // short name: "gatemg"
  std::string parent;    // "rm_square"
  std::string ambience;  // "aud_square_env"
  std::string next;      // where the win leads, when not back to the parent
  std::string theme;     // its own music in place of the mini-game theme
  std::string prize;     // the item the win hands over, "" for none
  bool late_done = false;  // the game marks its win done itself, after the end step
  bool type_each_open = false;  // the progress type is read at every PreOpen
  std::vector<kit::Step> followups;  // Get and Click steps
  bool win_gives = false;  // the win hands over every follow-up by itself
  MgChain chain = MgChain::None;
  std::string chained;  // the follow-up the end step calls
};

class MgFrame : public eng::Module {
 public:
  // `game` is the derived unit's own game; it is only stored here.
  MgFrame(MgRow row, MmgCore& game);

  const MgRow& row() const { return row_; }
  std::string module() const { return "mg_" + row_.name; }
  std::string win_event() const { return "win_" + row_.name; }
  const std::string& type() const { return type_; }
  bool loaded() const { return loaded_; }

  // Joins parallel animations: the first call under a name sets the count,
  // each call lowers it, and the call that reaches 0 runs `done`.
  void model_callback(const std::string& barrier, int count, std::function<void()> done);

 protected:
  // The game's table built once per level load, and shown at every entry.
  virtual void Load() = 0;
  virtual void Shown() {}
  // The won look restored by the room handler and the logic handler.
  virtual void WonLook() {}
  virtual void WonLogic() {}
  // The game's own win animation; `end` runs the end step.
  virtual void WinAnimation(std::function<void()> end) { end(); }
  // How the win step hides the game: by the shown room, with the win sound.
  virtual void WinHide();
  virtual void PreCloseDeparture() {}
  // Runs at the end of every Open, won or not.
  virtual void Opened() {}
  // Runs at the end of every Close, won or not.
  virtual void Closed() {}
  // Records and handlers of the game's own, after the frame's.
  virtual void Registered() {}

  // The win step: the game's OnWin calls it.
  void WinStep();
  kit::RoomKit& kit() { return kit_; }
  // While a story page shows, the story dialog takes the input: the back
  // gate waits with the board (the game ignores its own input meanwhile).
  void PageInput(bool page_shows);
  // Back to the parent room once every event of the screen is done.
  void ReturnIfComplete(const std::string& event);

 private:
  void OnInit();
  void OnPreOpen();
  void OnOpen();
  void OnClose();
  void WinEnd();
  void LateWinEnd();
  bool Won() const;

  MgRow row_;
  MmgCore& game_;
  kit::RoomKit kit_;
  std::string type_;
  bool loaded_ = false;
  std::map<std::string, int> barriers_;
  // The win's, from the move that won to the win's end.
  HeldLock win_lock_;
};

}  // namespace game
