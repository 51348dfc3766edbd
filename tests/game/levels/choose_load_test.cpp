// The choose-and-load puzzle shape on a two-lamp board: the loader builds
// once and shows the game only when it is ready, a reset is saved at once,
// a skip wins once after its placing, and the scripted solution plays one
// move a press.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "game/levels/common/choose_load.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

using eng::Json;

// Two lamps, each lit 0 to 3; solved when both read 2.
struct Lamps {
  std::array<int, 2> v{};
  bool operator==(const Lamps&) const = default;
};

game::ChooseLoadSetup LampSetup() {
  game::ChooseLoadSetup s;
  s.room = "rm_fxhall";
  s.zz = "zz_fxbox";
  s.game = "fxlamps";
  s.needs = game::Requirements("use_fxstar");
  // Matches Move() on the board of Start(): {0, 1} becomes {1, 1}, {1, 2}, then {2, 2}. A change
  // to Start() or Solution() needs this count changed with it.
  s.moves = 3;
  return s;
}

class LampGame : public game::ChooseLoad<Lamps> {
  static game::ChooseLoadSetup Setup(bool overlay, bool saved_at_end) {
    // Both flags are settled here because the base class takes the setup in its constructor. The
    // helper is static as no LampGame exists yet when it runs.
    game::ChooseLoadSetup s = LampSetup();
    s.overlay = overlay;
    s.reset_saved_at_end = saved_at_end;
    return s;
  }

 public:
  explicit LampGame(bool overlay = false, bool saved_at_end = false)
      : ChooseLoad("fxlamps", "win_fxlamps", Setup(overlay, saved_at_end)) {}
  int builds = 0, wins = 0;
  // One entry for each Place() call, in order, so a test can tell how often the board was laid out
  // and whether a time was given.
  std::vector<std::string> placed;

  void Click(int lamp) {
    if (!playable()) return;
    // A lamp at 3 goes back to 0, which keeps the values in the range Read() accepts. WinTest()
    // has to follow the change, as Solved() looks at the current state.
    state.v[size_t(lamp)] = (state.v[size_t(lamp)] + 1) % 4;
    WinTest();
  }

 protected:
  Lamps Start() const override { return {{0, 1}}; }
  std::optional<Lamps> Read(const Json& j) const override {
    // The shape is checked before an element is touched and the type before get<int>(), so damaged
    // data gives nullopt. {1, 3} is read; {1, 4} or {1} is not.
    if (!j.is_array() || j.size() != 2) return std::nullopt;
    Lamps l;
    for (size_t i = 0; i < 2; ++i) {
      if (!j[i].is_number_integer() || j[i].get<int>() < 0 || j[i].get<int>() > 3) return std::nullopt;
      l.v[i] = j[i].get<int>();
    }
    return l;
  }
  Json Write(const Lamps& s) const override { return Json::array({s.v[0], s.v[1]}); }
  void Build() override { ++builds; }
  void Place(std::optional<double> time) override { placed.push_back(time ? "animated" : "at once"); }
  Lamps Solution() const override { return {{2, 2}}; }
  bool Solved() const override { return state == Solution(); }
  void PlayWin(bool skipped, std::function<void()> end) override {
    ++wins;
    // The end callback runs only when this timer fires, so a skipped win ends after 1.2 s and a
    // played one after 0.9 s.
    game::kit::After(skipped ? 1.2 : 0.9, std::move(end));
  }
  // From the begin board: lamp 1, lamp 2, lamp 1 solves it.
  void Move(int n) override { Click(n % 2 == 1 ? 0 : 1); }
};

class ChooseLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.hooks().events = {"opn_fxhall", "use_fxstar", "win_fxlamps"};
    env.hooks().init["rm_fxhall"] = [] {
      eng::Mod("rm_fxhall")->Def("win_fxlamps", [](const eng::Args&) -> eng::Value {
        // RoomWins() counts this line. The event alone looks the same after one win or two, so it
        // could not show a win that ran twice.
        eng::Log("fixture: the room's win");
        game::cmn().SetEventDone("win_fxlamps");
        return {};
      });
    };
    env.StartLevel();
  }
  Json& Rec() { return game::Ensure(env.save(), {"progress", "std", "win_fxlamps"}); }
  long RoomWins() {
    auto lines = env.FixtureLines();
    return std::count(lines.begin(), lines.end(), "the room's win");
  }
  bool Locked() { return game::CommonImpl::Get()->LockStateNow(); }
  qvtest::GameEnv env;
};

TEST_F(ChooseLoadTest, TheLoaderBuildsOnceShowsTheGameWhenReadyAndNeverOnceWon) {
  // Differs from the {0, 1} of Start(), so finding it in the game's state proves that the record
  // was read.
  Rec()["state"] = Json::array({1, 3});
  LampGame g;
  g.Loader();
  g.Loader();
  EXPECT_EQ(g.builds, 1);
  EXPECT_EQ(g.placed, std::vector<std::string>{"at once"}) << "the saved board, unanimated";
  EXPECT_EQ(g.state, (Lamps{{1, 3}}));
  EXPECT_NE(Rec().value("start", 0), 1) << "not shown before its prerequisite";
  game::cmn().SetEventDone("use_fxstar");
  g.Loader();
  EXPECT_EQ(g.builds, 1);
  EXPECT_EQ(Rec().value("start", 0), 1) << "shown: the win's event is started";

  // Shown by an overlay of its own, the game is left for it to announce.
  Rec().erase("start");
  // A fresh object is needed because g has built already, and the start flag is erased first so
  // that g's cannot pass for this one's.
  LampGame shown_by_overlay(true);
  shown_by_overlay.Loader();
  EXPECT_EQ(shown_by_overlay.builds, 1);
  EXPECT_NE(Rec().value("start", 0), 1);

  game::cmn().SetEventDone("win_fxlamps");
  LampGame won;
  won.Loader();
  EXPECT_EQ(won.builds, 0);
}

// Saved at its end instead, a reset leaves the record as it was until the
// board stands, and a reload meanwhile keeps the old board.
TEST_F(ChooseLoadTest, AResetSavedAtItsEndWritesOnlyOnceItsPlacingHasEnded) {
  game::cmn().SetEventDone("use_fxstar");
  Rec()["state"] = Json::array({1, 3});
  LampGame g(false, true);
  g.Loader();
  ASSERT_TRUE(g.Reset());
  EXPECT_EQ(Rec()["state"], Json::array({1, 3}));
  env->Advance(0.65);
  EXPECT_EQ(Rec()["state"], Json::array({0, 1}));
  EXPECT_FALSE(Locked());
}

TEST_F(ChooseLoadTest, AResetIsSavedAtOnceAndASkipWinsOnceAfterItsPlacing) {
  game::cmn().SetEventDone("use_fxstar");
  Rec()["state"] = Json::array({1, 3});
  LampGame g;
  g.Loader();
  ASSERT_TRUE(g.Reset());
  EXPECT_EQ(Rec()["state"], Json::array({0, 1})) << "saved before it animates";
  EXPECT_TRUE(Locked());
  EXPECT_FALSE(g.Skip()) << "not while the reset plays";
  env->Advance(0.65);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(g.placed.back(), "animated");

  ASSERT_TRUE(g.Skip());
  // The first skip is still placing the solution, so a second skip and a reset are both refused.
  EXPECT_FALSE(g.Skip());
  EXPECT_FALSE(g.Reset());
  EXPECT_EQ(Rec()["state"], Json::array({0, 1})) << "a skip writes nothing before the win";
  env->Advance(0.65);
  EXPECT_EQ(g.wins, 1);
  // The board is solved by now, so either call would raise the count if a win already playing did
  // not hold it back.
  g.WinTest(true);
  g.WinTest();
  EXPECT_EQ(g.wins, 1) << "overlapping win tests win once";
  EXPECT_EQ(RoomWins(), 0);
  // Covers the 1.2 s that PlayWin() waits after a skip; the room's handler must not have run
  // before that.
  env->Advance(1.25);
  EXPECT_EQ(RoomWins(), 1);
  EXPECT_TRUE(g.won());
  EXPECT_FALSE(g.Reset());
}

TEST_F(ChooseLoadTest, TheScriptPlaysOneMoveAPressAndDropsAPressWhileOneIsPending) {
  LampGame g;
  g.Loader();
  eng::Call("zz_fxbox", "SmartScreenShotStep");
  env->Advance(0.2);
  EXPECT_EQ(g.state, (Lamps{{0, 1}})) << "nothing before the game is ready";
  game::cmn().SetEventDone("use_fxstar");
  eng::Call("zz_fxbox", "SmartScreenShotStep");
  // No time has passed since the press before, so that one is still pending. Had both counted, the
  // board would read {1, 2}.
  eng::Call("zz_fxbox", "SmartScreenShotStep");
  env->Advance(0.15);
  EXPECT_EQ(g.state, (Lamps{{1, 1}})) << "one move; the second press was dropped";
  EXPECT_EQ(Rec()["state"], Json::array({1, 1}));
  for (int i = 0; i < 2; ++i) {
    eng::Call("zz_fxbox", "SmartScreenShotStep");
    env->Advance(0.15);
  }
  EXPECT_EQ(g.state, (Lamps{{2, 2}}));
  EXPECT_EQ(g.wins, 1) << "the last scripted move wins";
  env.Settle();
  EXPECT_EQ(RoomWins(), 1);
  eng::Call("zz_fxbox", "SmartScreenShotStep");
  env.Settle();
  EXPECT_EQ(RoomWins(), 1);
}

}  // namespace
