// The small games embedded in rooms, zoom-ins, compound items and mini-game
// screens: a typed state kept in the progress record of the game's "win_"
// event, checked when it is read back, and a win that runs once.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/value.h"
#include "game/levels/common/held_lock.h"
#include "game/shared/common/save.h"

namespace game {

enum class MmgPhase { Idle, Moving, Winning, Won };

// What every small game shares, whatever its state looks like.
class MmgCore {
 public:
  // `type` pins the progress type the state is kept under ("" follows the
  // level's own).
  MmgCore(std::string name, std::string event, std::string type = "");
  virtual ~MmgCore();
  MmgCore(const MmgCore&) = delete;
  MmgCore& operator=(const MmgCore&) = delete;

  const std::string& name() const { return name_; }
  const std::string& event() const { return event_; }
  // Won once its win has ended, or once its event is done, however that came.
  MmgPhase phase() const;
  bool won() const { return phase() == MmgPhase::Won; }
  // Neither won nor winning: Reset, Skip and moves act only then.
  bool playable() const;

  // A move that animates: moves and win tests wait for its end.
  void BeginMove();
  void EndMove();

  // Put the start state back / the solved state, while playable and no move
  // runs; they answer whether they acted. Skip leaves the game winning: a second one, or a
  // Reset meanwhile, does nothing.
  bool Reset();
  bool Skip();
  // Starts the win, once: later calls do nothing until a fresh load.
  bool Win();
  // The win's sequence has ended.
  void WinEnded();

  // The progress type the state is kept under.
  std::string ProgressType() const;

  // The game's place closes: nothing of the game's stays pending. A win
  // that has begun (a skip's too) or a move that runs completes at once;
  // anything else pending goes, and a lock it would have ended is freed.
  void PlaceClosed();
  // PlaceClosed runs as `place` (a zoom-in, a mini-game) closes, for as long as
  // the game lives.
  void ClosesWith(const std::string& place);
  // A delayed step of the game's own (see PlaceClosed); `unlocks` when it ends an
  // input lock the game took.
  void After(double time, std::function<void()> f, bool unlocks = false);
  // The same under a tag: one still pending under that tag is replaced.
  void After(const std::string& tag, double time, std::function<void()> f, bool unlocks = false);
  // Every pending step goes, without running.
  void DropPending();
  // The game's own input lock, held until UnlockInput, until a delayed step
  // that would have freed it is dropped, until its place closes or the game
  // goes. LockInput answers whether the lock was free before (a second
  // press while a move runs does nothing).
  bool LockInput();
  void UnlockInput() { lock_.Release(); }
  // Whether a delayed step of the game's is pending (under that tag).
  bool pending() const { return !pending_.empty(); }
  bool pending(const std::string& tag) const;
  // A loaded state that was already solved, not yet won: true once, for
  // the owner to win it as soon as its board shows.
  bool TakeSolvedAtLoad();

 protected:
  virtual void OnReset() = 0;
  virtual void OnSkip() = 0;
  virtual void OnWin() = 0;
  // A sequence of the game's own that Reset and Skip must not break into.
  virtual bool Busy() const { return false; }
  // Whether the state just loaded is solved: no move would follow it.
  virtual bool LoadedSolved() const { return false; }

  // The saved state, or nothing when none is kept.
  const eng::Json* SavedState() const;
  void WriteState(eng::Json state);
  // Back to idle, or won when the event is done; keeps a win that runs.
  void Reload();
  // A skip that only ended a stage: the game is played on from the next one.
  void StageSkipped();
  bool winning() const { return phase_ == MmgPhase::Winning; }
  void MarkLoaded(bool solved) { solved_at_load_ = solved && playable(); }

 private:
  struct Delayed {
    std::string timer;
    std::function<void()> f;
    bool unlocks = false;
  };
  bool EventDone() const;
  void Ran(const std::string& timer);
  std::string TimerOf(const std::string& tag) const;

  std::string name_;
  std::string event_;
  std::string type_;
  MmgPhase phase_ = MmgPhase::Idle;
  bool win_started_ = false;
  bool solved_at_load_ = false;
  std::vector<Delayed> pending_;
  HeldLock lock_;
  bool owns_lock_ = false;  // on the hold, not on bare pairs
  // Hooks and timers outlive nothing: they test this first.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A game with its state as a struct. `Read` accepts only a state of the
// right shape; anything else gives the start state and a trace line.
template <class State>
class MmgGame : public MmgCore {
 public:
  using MmgCore::MmgCore;

  State state{};

  // The saved state, checked, or the start state. A game whose win runs
  // keeps its state.
  void Load() {
    if (winning()) return;
    Reload();
    const eng::Json* saved = SavedState();
    std::optional<State> read;
    if (saved) read = Read(*saved);
    if (saved && !read) BadState();
    state = read ? *read : Start();
    MarkLoaded(read.has_value() && LoadedSolved());
  }
  // Writes the state into the progress record (it reaches the disk at the
  // next save point).
  void Save() { WriteState(Write(state)); }

 protected:
  virtual State Start() const = 0;
  virtual std::optional<State> Read(const eng::Json& saved) const = 0;
  virtual eng::Json Write(const State& state) const = 0;

 private:
  void BadState() const;
};

// A saved list of `n` whole numbers, each one `allowed` and none twice;
// else nothing.
std::optional<std::vector<int>> ReadDistinct(const eng::Json& saved, size_t n, const std::function<bool(int)>& allowed);

// The same read into a board of fixed size.
template <size_t N>
std::optional<std::array<int, N>> ReadBoard(const eng::Json& saved, const std::function<bool(int)>& allowed) {
  const auto list = ReadDistinct(saved, N, allowed);
  if (!list) return std::nullopt;
  std::array<int, N> b{};
  std::copy(list->begin(), list->end(), b.begin());
  return b;
}

// The trace line of a state that is refused.
void MmgBadStateTrace(const std::string& name, const std::string& event);

template <class State>
void MmgGame<State>::BadState() const {
  MmgBadStateTrace(name(), event());
}

}  // namespace game
