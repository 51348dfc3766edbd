// A game on the fixture level: a fresh engine with the game's modules and
// the fixture's, and a selected profile with a fresh save record.
#pragma once

#include <string>
#include <vector>

#include "engine/value.h"
#include "tests/fixture/fixture.h"
#include "tests/support/test_engine.h"

namespace qvtest {

// The fixture units that hide the game's own story level and its places.
inline const std::vector<std::string> kStoryLevels = {"level", "rm_lake"};

class GameEnv {
 public:
  // With `profile`, a profile "Tester" is added and selected first. The
  // fixture's units named in `leave_out` are not registered, so that the
  // game's own stand in their place (kStoryLevels: the real story levels).
  explicit GameEnv(eng::EngineOptions opt = Options(""), bool profile = true,
                   const std::vector<std::string>& leave_out = {});
  eng::Engine& engine() { return *e_; }
  eng::Engine* operator->() { return e_.operator->(); }
  fx::Hooks& hooks() { return fx::hooks(); }

  // The engine's start-up call: Start of common with these arguments.
  void Start(const eng::Value& level = {}, const eng::Value& param = {});
  // The start-up (the menu, which makes the profile's record), then the
  // fixture level through a level switch.
  void StartLevel(const eng::Value& param = {});
  // Runs frames until nothing is pending (at most `max` seconds).
  void Settle(double max = 30) { e_->Settle(max); }
  // Trace lines since the last call, or all of them.
  std::vector<std::string> TraceSince(size_t& mark) const;
  // The trace lines that start with "fixture: ", in order.
  std::vector<std::string> FixtureLines() const;
  eng::Json& save();
  // Mouse down and up at the object's place: the name of what the press
  // hit, "" for nothing.
  std::string Click(const std::string& name);
  // The player's quit and next start: the engine closes (the game writes
  // its save as on the application's closing), a new engine with the
  // game's own menu starts on the same data folder, and the menu's play
  // enters the saved chapter. "" or what stopped it.
  std::string QuitAndRestart();
  // The same quit, the next start left at the main menu for the test's own
  // presses.
  void QuitToMenu();

 private:
  void Register();

  std::vector<std::string> leave_out_;
  TestEngine e_;
};

}  // namespace qvtest
