// The sweeps' one driver: the shipped game on a data folder of its own, the
// play bot with a player's hands as the oracle, and the player's
// interruptions between frames.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/test_engine.h"
#include "tests/support/watch.h"
#include "tests/sweeps/player.h"

namespace sweep {

struct Config {
  uint64_t seed = 1;
  std::string platform = "pc";
  double width = 1024;
  bool verbose = false;
  // The game's trace lines printed as they come.
  bool trace = false;
  // Simulated seconds a run may take before it counts as stuck.
  double budget = 6000;
  // Checks of the stricter reach after each finished event.
  bool reach = false;
  // The bot's next event chosen with this seed among those it can take (0: story order).
  uint64_t order = 0;
  // Who plays where the bot would act by name: "player" (a player's hands
  // through the hit test, any act by name a fault) or "bot" (the bot itself).
  std::string oracle = "player";
};

// A press of the oracle's (the bot's or the player's hands), the run's
// `index`-th.
struct Press {
  double at;
  std::string what, place;
  int index = 0;
};

// The game's input lock may last this long in game time: the longest lock
// the game times itself is the basement's potion film (13.8 s) inside its
// step's fades; a longer one is held by nothing that will end it.
inline constexpr double kLongestTimedLock = 15;
inline constexpr double kLockedTooLong = kLongestTimedLock + 2;

// What the game holds of the player's way at a moment, to hold a start after
// an interruption to: the played chapter's progress, the bar, the place.
struct Holding {
  std::string type, place;
  eng::Json progress;
  std::map<std::string, int> bar;
  // Items the bar shows more than once.
  std::vector<std::string> twice;
  // The tip the bubble shows, "" for none.
  std::string tip;
};
// Where the game after an interruption (`what`) lost or repeated what it
// held before: a saved event lost, an event done twice, an item twice or
// kept past its use, a done tip shown again; after a restart also an item
// lost or given again, or another place. "" when none.
std::string Compare(const Holding& before, const Holding& after, const std::string& what, bool restarted);
// The events done in `before` that the marks counted after an interruption
// (`marks_after`, against `marks_before`) set done again. "" when none.
std::string SetAgain(const Holding& before, const std::map<std::string, int>& marks_before,
                     const std::map<std::string, int>& marks_after, const std::string& what);

// One game on one data folder: an engine at a time, started anew on a quit
// as a new process would be (a fresh engine that shares nothing with the
// last: only the files on the folder carry over).
class Game {
 public:
  explicit Game(Config c);
  ~Game();

  eng::Engine& e() { return *e_; }
  const std::string& dir() const { return dir_.path(); }
  const Config& config() const { return cfg_; }

  // A first start on the empty folder: a new profile, the bot's own start
  // from the menu (F1), the bot playing. The player oracle enters the
  // chapter from the menu instead ("ext" on a record with the story won).
  std::string Begin(const std::string& chapter = "std");
  // The game's own quit path (the save as the game writes it), then a new
  // engine on the folder, the menu's play of the saved chapter, a check that
  // input comes free, and the bot on again. "" or the fault.
  std::string QuitAndRestart();
  // A new engine on the folder without the game's Close, as after a crash:
  // the last save the game wrote carries over. Then as QuitAndRestart.
  std::string KillAndRestart();
  // What the game holds now, and what its last save on the folder holds.
  Holding HoldingNow();
  Holding HoldingSaved() const;
  // The record's file as the game last wrote it, byte for byte.
  std::string SavedText() const;
  // The save the last quit or kill left on the folder for the restart.
  const Holding& left() const { return left_; }
  // What the game held as the last restart or back key handed it back, before
  // the bot's first step (taken as the bot starts); set_done() is counted up
  // to that moment too.
  const Holding& handed() const { return handed_; }
  // Starts a new engine on the folder as it stands and plays the saved
  // chapter from the menu, without the bot: the replay hub's chapters from
  // the extras, where the player enters them.
  std::string StartFromMenu();
  // A new engine on the folder as it stands, up to the main menu, with what
  // the start shows on the way answered as a player does.
  void OpenMenu();
  // A press through the hit test, where a player can reach the object.
  bool PressIfReached(const std::string& name);
  // The phone's back key, and the answer a player gives to what it opens.
  std::string Back();
  // Input comes free within the longest timed lock once nothing is pending.
  std::string CheckFree(double max_settle = 60);

  enum class Stop { Event, Moment, End, Fault };
  // Frames until one more story event is done, the armed moment comes, the
  // bot stops or a fault shows.
  Stop Advance();
  // A moment to stop at, `after` s after the next press that `when`
  // accepts (nothing: any press).
  void ArmPress(double after, std::function<bool(const Press&)> when = {});
  // Each press while no moment waits: the moment after it to stop at, or
  // nothing. Stays until replaced.
  void PickPresses(std::function<std::optional<double>(const Press&)> pick) { pick_press_ = std::move(pick); }
  // Each drag the oracle starts (the run's `index`-th) while no moment
  // waits: the moment after its start to stop at, or nothing.
  void PickDrags(std::function<std::optional<double>(int index)> pick) { pick_drag_ = std::move(pick); }
  // A moment `after` s from now, unless one waits.
  bool ArmIn(double after, const std::string& kind);
  void Disarm() { armed_.reset(), moment_at_.reset(); }
  // What set the moment that came: "press", "drag" or ArmIn's kind, its
  // index (the press's or drag's) and its delay.
  const std::string& moment_kind() const { return moment_kind_; }
  int moment_index() const { return moment_index_; }
  double moment_after() const { return moment_after_; }
  // Called where a player stands outside the story (`where`: "dialog" as
  // the start shows one, "mainmenu" as the menu is up before its play,
  // "credits" as they roll): true when it interrupted there (a fault goes
  // to Report). Not called again inside itself.
  std::function<bool(Game&, const std::string& where)> at_pause;
  // An interruption at such a point (quit, back or kill): the game comes
  // back to the same point (the credits to the menu).
  std::string InterruptPause(const std::string& action);
  // Opens the in-game menu from the HUD as a player does; with its button
  // out of reach, false and the game left as it plays.
  bool OpenGameMenu();
  // Back to the game from the in-game menu by its button.
  void CloseGameMenu();
  // Times an event has been set done, by the game's trace, over the run.
  const std::map<std::string, int>& set_done() const { return set_done_; }
  // The same with the trace counted up to now: frames the driver plays
  // itself (a start from the menu, the way to the bonus chapter) may have
  // set events done since Advance last counted.
  const std::map<std::string, int>& SetDoneNow();
  // The first fault's reason, without where the game stands.
  const std::string& why() const { return why_; }
  // Starts the bot (as the console's toggle does).
  void BotOn();

  const std::string& fault() const { return fault_; }
  // What the menu's play choice offered at the last start from the menu.
  const std::string& offer() const { return offer_; }
  const std::string& last_event() const { return last_event_; }
  const std::vector<std::string>& done_order() const { return done_order_; }
  int events() const { return static_cast<int>(done_order_.size()); }
  int presses() const { return presses_; }
  const std::string& end_reason() const { return end_reason_; }
  std::string Type() const;
  void Log(const std::string& line);
  std::string Recent() const;
  // A fault with where the game stands and the last steps.
  std::string Report(const std::string& why);

  // Extra checks, every few frames while the bot plays; "" or a fault.
  std::function<std::string(Game&)> each_check;

 private:
  void NewEngine();
  std::string Offer();
  void BootToMenu();
  bool Pause(const std::string& where);
  void OnPress(const std::string& what);
  std::string Restart();
  // The game back to the bot after an interruption, with what it held then.
  void HandOver();
  void CountSetDone();
  void Hook();
  int Count();
  std::string EnterHub(bool secret);
  std::string PlayChapter();
  // A new profile named on the profile dialog's keyboard, key by key, and
  // its OK pressed.
  std::string NameProfile(const std::string& name);
  // The menu's play of the chapter as a player starts it, the bot on.
  std::string PlayFromMenu(const std::string& type);
  // From the credits to the bonus chapter, as a player goes there.
  std::string ToBonus();

  Config cfg_;
  qvtest::TempDir dir_;
  std::unique_ptr<eng::Engine> e_;
  std::unique_ptr<qvtest::Watch> watch_;
  std::unique_ptr<Player> player_;
  // The first act by name while the player oracle plays.
  std::string by_name_;
  std::set<std::string> done_;
  std::vector<std::string> done_order_;
  std::string last_event_, fault_, why_, end_reason_, offer_;
  std::deque<std::string> recent_;
  std::optional<double> armed_;
  std::function<bool(const Press&)> armed_when_;
  std::optional<double> moment_at_;
  std::function<std::optional<double>(const Press&)> pick_press_;
  std::function<std::optional<double>(int)> pick_drag_;
  std::string moment_kind_;
  int moment_index_ = 0, drags_ = 0;
  double moment_after_ = 0;
  bool dragging_ = false, in_pause_ = false;
  // The looks of the frame a moment returned at have not been taken yet.
  bool looks_due_ = false;
  std::map<std::string, int> set_done_;
  // Each event's last mark by the trace, counted over the run: the events a
  // count finds done together came in that order.
  std::map<std::string, size_t> marked_at_;
  size_t marks_ = 0;
  Holding left_, handed_;
  size_t traced_done_ = 0;
  double locked_for_ = 0, played_ = 0;
  long frames_ = 0;
  size_t traced_ = 0;
  int presses_ = 0;
};

// A saved flag as the save holds it, not as the game reads it: the sweep's
// own view of a damaged flag must not share the game's reader.
inline bool SavedTrue(const eng::Json* rec, const char* key) {
  if (!rec || !rec->is_object()) return false;
  auto it = rec->find(key);
  return it != rec->end() && it->is_boolean() && it->get<bool>();
}

// A seeded draw: the same number gives the same value on every machine.
inline uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace sweep
