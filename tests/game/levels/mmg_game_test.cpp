// The small-game base: the saved state checked on load, a win that runs
// once, Reset and Skip only while the game can be played.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/mmg_game.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

using eng::Json;

// Three cells, each holding 1 to 3; solved when they read 1, 2, 3.
struct Cells {
  std::vector<int> v;
};

// A minimal game that counts the base's calls to its hooks, so a test can tell a refused Reset,
// Skip or Win from one that ran.
class Toy : public game::MmgGame<Cells> {
 public:
  explicit Toy(std::string type = "") : MmgGame("fxtoy", "win_fxtoy", std::move(type)) {}
  int resets = 0, skips = 0, wins = 0;

 protected:
  Cells Start() const override { return {{3, 1, 2}}; }
  // One bad value rejects the whole list: [1, 2, 9] fails at the 9 and nothing of it is kept. The
  // caller then falls back to Start().
  std::optional<Cells> Read(const Json& j) const override {
    if (!j.is_array() || j.size() != 3) return std::nullopt;
    Cells c;
    for (const Json& x : j) {
      // The type test must come first: get<int>() throws on a text, and the short circuit keeps it
      // from being reached.
      if (!x.is_number_integer() || x.get<int>() < 1 || x.get<int>() > 3) return std::nullopt;
      c.v.push_back(x.get<int>());
    }
    return c;
  }
  Json Write(const Cells& c) const override { return c.v; }
  void OnReset() override {
    ++resets;
    state = Start();
  }
  // The solved cells are set before Win(), so the state is already final when the win begins.
  void OnSkip() override {
    ++skips;
    state = {{1, 2, 3}};
    Win();
  }
  void OnWin() override { ++wins; }
};

class MmgGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.hooks().events = {"opn_fxhall", "win_fxtoy"};
    env.StartLevel();
  }
  // Gives a reference into the save, so the tests can plant or erase a state as well as read it.
  Json& Rec(const std::string& type = "std") { return game::Ensure(env.save(), {"progress", type, "win_fxtoy"}); }
  qvtest::GameEnv env;
};

TEST_F(MmgGameTest, TheSavedStateIsTakenOnlyInItsRightShape) {
  struct Case {
    const char* what;
    Json saved;
    std::vector<int> loaded;
    // Whether the load must leave a trace line naming the event: expected for a rejected state,
    // not for an absent one.
    bool traced;
  } cases[] = {
      {"none kept", nullptr, {3, 1, 2}, false},
      {"a good one", Json::array({2, 3, 1}), {2, 3, 1}, false},
      {"too short", Json::array({1, 2}), {3, 1, 2}, true},
      {"out of range", Json::array({1, 2, 9}), {3, 1, 2}, true},
      {"not a list", Json::object({{"a", 1}}), {3, 1, 2}, true},
      {"a text", "1,2,3", {3, 1, 2}, true},
  };
  for (const Case& c : cases) {
    // A null stands for no state at all, so the key is erased rather than stored as null; the
    // previous case's state would otherwise remain.
    if (c.saved.is_null())
      Rec().erase("state");
    else
      Rec()["state"] = c.saved;
    size_t mark = 0;
    // Moves the mark past the lines already traced, so that the later call sees only what this
    // load wrote.
    env.TraceSince(mark);
    Toy toy;
    toy.Load();
    EXPECT_EQ(toy.state.v, c.loaded) << c.what;
    bool traced = false;
    for (const auto& l : env.TraceSince(mark)) traced |= l.find("win_fxtoy") != std::string::npos;
    EXPECT_EQ(traced, c.traced) << c.what;
  }
  // Saving writes the state where loading reads it, under a pinned type too.
  Toy pinned("std");
  // The last case left a text in the record, so this load falls back to Start(); Save must then
  // replace that text with the list.
  pinned.Load();
  pinned.state.v = {1, 3, 2};
  pinned.Save();
  EXPECT_EQ(Rec()["state"], Json::array({1, 3, 2}));
}

TEST_F(MmgGameTest, ResetAndSkipActOnlyWhilePlayableAndTheWinRunsOnce) {
  Toy toy;
  toy.Load();
  EXPECT_EQ(toy.phase(), game::MmgPhase::Idle);
  toy.BeginMove();
  EXPECT_EQ(toy.phase(), game::MmgPhase::Moving);
  toy.EndMove();
  EXPECT_TRUE(toy.Reset());
  EXPECT_EQ(toy.resets, 1);

  // Skip reaches OnWin through OnSkip and Win, hence one win. The phase stays Winning until
  // WinEnded is called.
  EXPECT_TRUE(toy.Skip());
  EXPECT_EQ(toy.wins, 1);
  EXPECT_EQ(toy.phase(), game::MmgPhase::Winning);
  EXPECT_FALSE(toy.Skip()) << "no second skip while the win runs";
  EXPECT_FALSE(toy.Reset()) << "no reset while the win runs";
  EXPECT_FALSE(toy.Win()) << "the win runs once";
  // Loading during the win must not put saved or starting cells back over the solved ones.
  toy.Load();
  EXPECT_EQ(toy.state.v, (std::vector<int>{1, 2, 3})) << "a load keeps a running win's state";
  toy.WinEnded();
  EXPECT_TRUE(toy.won());
  EXPECT_EQ(toy.wins, 1);

  // A game whose event is done is won, whoever marked it.
  game::cmn().SetEventDone("win_fxtoy");
  Toy later;
  later.Load();
  EXPECT_TRUE(later.won());
  EXPECT_FALSE(later.Reset());
  EXPECT_FALSE(later.Skip());
  EXPECT_FALSE(later.Win());
  // The counters only go up, so a zero sum proves that no hook ran at all.
  EXPECT_EQ(later.resets + later.skips + later.wins, 0);
}


// The game's own lock goes with its move's end, a dropped step that would
// have ended it, its place's close or the game itself, and a late end never
// takes another action's lock with it.
TEST_F(MmgGameTest, TheGamesLockGoesWithWhateverEndsItsMoveAndNeverAnothers) {
  using ToyPtr = std::unique_ptr<Toy>;
  struct Case {
    const char* name;
    // Takes the pointer by reference so that a case can destroy the game itself.
    std::function<void(ToyPtr&, qvtest::GameEnv&)> cut;
  };
  const Case cases[] = {
      {"its move's end", [](ToyPtr&, qvtest::GameEnv& env) { env.Settle(); }},
      {"its step dropped", [](ToyPtr& t, qvtest::GameEnv&) { t->DropPending(); }},
      {"its place closed", [](ToyPtr& t, qvtest::GameEnv&) { t->PlaceClosed(); }},
      {"a bare unlock (the back key's)", [](ToyPtr&, qvtest::GameEnv&) { game::CommonImpl::Get()->Lock(0); }},
      {"the game gone", [](ToyPtr& t, qvtest::GameEnv&) { t.reset(); }},
  };
  auto locked = [] { return game::CommonImpl::Get()->LockStateNow(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto toy = std::make_unique<Toy>();
    toy->Load();
    ASSERT_TRUE(toy->LockInput());
    EXPECT_FALSE(toy->LockInput()) << "a second press finds the move running";
    // The step captures a bare pointer, so it must never run once the game is gone; the last case
    // destroys the game with this step still pending.
    Toy* t = toy.get();
    toy->After("move", 1.0, [t] { t->UnlockInput(); }, true);
    // Only 0.3 s of the 1 s step has passed, so each cut falls in the middle of the move.
    env->Advance(0.3);
    ASSERT_TRUE(locked());
    c.cut(toy, env);
    EXPECT_FALSE(locked());
    // Success here also shows that the cut left the lock free to take.
    ASSERT_TRUE(game::CommonImpl::Get()->Lock(1)) << "another action's lock";
    // Gives any step that outlived the cut its time to run; its UnlockInput must not take the
    // other action's lock.
    env.Settle();
    // The pointer is null after the last case, where there is no game left to make a late call.
    if (toy) {
      toy->DropPending();
      toy->UnlockInput();
    }
    EXPECT_TRUE(locked()) << "the game's late end leaves it on";
    // Freed by hand, since the next case's LockInput needs to start from an open lock.
    game::CommonImpl::Get()->Lock(0);
  }
}

}  // namespace
