// The sweeps' one driver: the shipped game on a data folder of its own, the
// play bot with a player's hands as the oracle, and the player's
// interruptions between frames.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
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

// A bot press seen through the bot's seam.
struct Press {
  double at;
  std::string what, place;
};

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
  // A moment to stop at, `after` s after the next bot press that `when`
  // accepts (nothing: any press).
  void ArmPress(double after, std::function<bool(const Press&)> when = {});
  void Disarm() { armed_.reset(), moment_at_.reset(); }
  // Starts the bot (as the console's toggle does).
  void BotOn();

  const std::string& fault() const { return fault_; }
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
  void BootToMenu();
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
  std::string last_event_, fault_, end_reason_;
  std::deque<std::string> recent_;
  std::optional<double> armed_;
  std::function<bool(const Press&)> armed_when_;
  std::optional<double> moment_at_;
  double locked_for_ = 0, played_ = 0;
  long frames_ = 0;
  size_t traced_ = 0;
  int presses_ = 0;
};

// A seeded draw: the same number gives the same value on every machine.
inline uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace sweep
