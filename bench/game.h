// A game on a fresh engine for the benchmark's cases, and the steps they
// share: the start-up and a level's start up to its first room.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bench/bench.h"
#include "engine/engine.h"

namespace bench {

// A game with its own profile store: the fixture level over the game's own
// modules, or the game's modules alone. `over` is an asset folder searched
// before the others ("" for none), for files that stand in for shipped ones;
// `tune` changes the engine's options before it starts (a debug build, keys).
class Game {
 public:
  Game(const std::string& folder, bool fixture, const std::string& over = "",
       const std::function<void(eng::EngineOptions&)>& tune = {});
  ~Game();
  eng::Engine& e() { return *engine_; }

  // The start-up into the menu, settled unless told not to (a game that
  // plays by itself never settles).
  void Boot(bool settle = true);

 private:
  std::string dir_;
  std::unique_ptr<eng::Engine> engine_;
};

// A level's first room is open and no switch is under way.
bool RoomOpen(eng::Engine& e);

// From the level switch to the first room's Open, frame by frame; the wall
// time it took in `ms`. False when the room never opened.
bool EnterLevel(eng::Engine& e, const std::string& level, double& ms);

// Sets the process's peak resident memory back to what it holds now, so
// that the next case's peak is its own; false where the system cannot.
bool ResetPeakMemory();
// The process's peak resident memory since the last reset that worked (or
// since it started), in MB, against 64 MB; the note says since when.
Figure PeakMemory(const std::string& name, const std::string& more = "");

}  // namespace bench
