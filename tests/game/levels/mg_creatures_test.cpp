/*
 * Checks the creature ring as a pure function of State and then as a played level. A State gives
 * for each token, at index token - 1, the slot it stands in, and the game is solved when each
 * token is in the slot of its own number. Click computes a move, Read and Write carry a State
 * through the record, and RingEnv presses the tokens on screen. The level tests compare the scene
 * and the record with these functions, and cover win, reset, skip, reload and the debug step.
 */
#include <gtest/gtest.h>

#include "game/levels/level/mg_creatures/mg_creatures.h"
#include "tests/game/levels/mg_play_env.h"
#include "tests/game/services/services_env.h"

namespace {

using namespace game::creatures;
using mgtest::MgEnv;

// The clicked token leaps two slots on and the tokens of the two slots it passes each step back by
// one. Token 5 leaves slot 3 for slot 5, so the tokens in slots 4 and 5, which are 3 and 2, move
// to 3 and 4.
TEST(CreatureRing, AClickTurnsThreeSlotsAroundTheRing) {
  struct Case {
    const char* what;
    State from;
    int token;
    State to;
  };
  // The first five cases are one chain: each starts from the result of the one before, from
  // Begin() to Solved(). The last two cover the leaps that wrap past slot 8.
  const Case cases[] = {
      {"token 5 from the begin state", Begin(), 5, {8, 4, 3, 2, 5, 7, 1, 6}},
      {"then 4", {8, 4, 3, 2, 5, 7, 1, 6}, 4, {8, 3, 2, 4, 5, 7, 1, 6}},
      {"then 1", {8, 3, 2, 4, 5, 7, 1, 6}, 1, {2, 3, 1, 4, 5, 7, 8, 6}},
      {"then 8", {2, 3, 1, 4, 5, 7, 8, 6}, 8, {2, 3, 1, 4, 5, 6, 7, 8}},
      {"then 3: solved", {2, 3, 1, 4, 5, 6, 7, 8}, 3, Solved()},
      // Slot 7 leads to 1: the tokens of slots 8 and 1 step back to 7 and 8.
      {"from slot 7", Solved(), 7, {8, 2, 3, 4, 5, 6, 1, 7}},
      // Slot 8 leads to 2: the tokens of slots 1 and 2 step back to 8 and 1.
      {"from slot 8", Solved(), 8, {8, 1, 3, 4, 5, 6, 7, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Click(c.from, c.token), c.to) << c.what;
  EXPECT_EQ(LeapTarget(7), 1);
  EXPECT_EQ(LeapTarget(8), 2);
  // There is no token 9, and the state comes back unchanged.
  EXPECT_EQ(Click(Begin(), 9), Begin());
  // The leap paths: 143 points in all, each from its slot to two on.
  size_t points = 0;
  for (int s = 1; s <= 8; ++s) points += Way(s).size();
  EXPECT_EQ(points, 143u);
  EXPECT_EQ(Way(4).size(), 21u);
}

TEST(CreatureRing, SavedStateIsAcceptedOnlyAsAPermutation) {
  EXPECT_EQ(Read(Write(Begin())), Begin());
  // Refused are a null, an object, a wrong length, a repeated slot, slots 0 and 9 outside the
  // range 1 to 8, a fraction, and a number given as a string.
  for (const char* bad : {"null", "{}", "[1,2,3,4,5,6,7]", "[1,2,3,4,5,6,7,8,1]", "[1,2,3,4,5,6,7,7]",
                          "[0,2,3,4,5,6,7,8]", "[1,2,3,4,5,6,7,9]", "[1,2,3,4,5,6,7,8.5]", "[\"1\",2,3,4,5,6,7,8]"})
    EXPECT_FALSE(Read(eng::Json::parse(bad)).has_value()) << bad;
}

struct RingEnv : MgEnv {
  RingEnv() : MgEnv("creatures") {}
  // Waits out the move, which locks input while it runs, so that the next click is taken. Inside
  // this struct the name hides the free Click that computes a State.
  void Click(int token) {
    Press("spr_creatures_" + std::to_string(token));
    Advance(0.7);
  }
  eng::Point2 TokenAt(int t) {
    eng::Obj o("spr_creatures_" + std::to_string(t));
    return {o.x(), o.y()};
  }
  double Glow(int t) { return eng::O("spr_creatures_" + std::to_string(t) + "_light").alpha(); }
};

TEST(CreatureGame, FiveClicksWinAndTakingTheStatuetteReturnsToTheStreet) {
  RingEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_creatures");
  EXPECT_EQ(env.TokenAt(1).x, SlotAt(8).x);
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  const int clicks[] = {5, 4, 1, 8, 3};
  // Click 5 brings tokens 5 and 3 home. Click 4 brings token 4 home but moves 3 away again, hence
  // 1. Click 1 brings none, click 8 brings 8, 6 and 7, and click 3 brings 3, 1 and 2.
  const size_t glows[] = {2, 1, 0, 3, 3};  // tokens arriving home only
  State s = Begin();
  for (size_t i = 0; i < 5; ++i) {
    sounds.clear();
    // The computed State runs beside the played one and is what the record must hold after the
    // click.
    s = Click(s, clicks[i]);
    env.Click(clicks[i]);
    EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_glow3)"), glows[i]) << "click " << i + 1;
    EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_move3)"), 1u);
    // The fifth click wins, so it is left out here: the record then keeps the state after the
    // fourth, as checked below.
    if (i < 4) {
      EXPECT_EQ(env.Win()["state"], Write(s)) << "click " << i + 1;
      EXPECT_FALSE(env.Locked());
    }
  }
  env.Settle();
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Win()["state"], Write(State{2, 3, 1, 4, 5, 6, 7, 8}))
      << "the winning move writes nothing";
  EXPECT_EQ(env.Shown(), "mg_creatures") << "the statuette waits on the screen";
  EXPECT_FALSE(eng::O("obj_creatures_tokens").input());
  EXPECT_EQ(eng::O("anm_creatures_anm").seq(), "win_stop");
  EXPECT_TRUE(eng::O("spr_creatures_elfstatuette").input());
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(env.Glow(t), 1) << t;

  env.Press("spr_creatures_elfstatuette");
  env.Settle();
  EXPECT_EQ(env.Progress()["get_elfstatuette"]["done"], 1);
  EXPECT_TRUE(env.InBar("inv_elfstatuette"));
  EXPECT_EQ(env.Shown(), "rm_darkstreet");

  // A level load: the tokens from the record under the won look, the
  // statuette taken for good.
  env.Reload();
  env.Goto("mg_creatures");
  // The record still has the state before the winning move, which puts token 3 in slot 1.
  EXPECT_EQ(env.TokenAt(3).x, SlotAt(1).x);
  EXPECT_FALSE(eng::Exists("gfx_creatures_elfstatuette"));
  EXPECT_FALSE(eng::O("spr_creatures_elfstatuette").input());
  EXPECT_FALSE(eng::O("obj_creatures_light").visible());
}

TEST(CreatureGame, ResetSpiralsToTheBeginStateAndFreesInputAtItsEnd) {
  RingEnv env;
  env.Enter();
  env.Click(5);
  eng::Call("mg_creatures", "Reset");
  EXPECT_TRUE(env.Locked());
  // Input stays locked for the whole spiral: still at 1.0 s, no longer at 1.1 s.
  env.Advance(1.0);
  EXPECT_TRUE(env.Locked());
  env.Advance(0.1);
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(env.Win()["state"], Write(Begin()));
  for (int t = 1; t <= 8; ++t) {
    EXPECT_NEAR(env.TokenAt(t).x, SlotAt(Begin()[size_t(t - 1)]).x, 1e-6) << t;
    // Each token ends on a full turn, so it looks upright although its angle isn't set back to 0.
    EXPECT_NEAR(eng::O("spr_creatures_" + std::to_string(t)).angle(), 2 * 3.14159265358979, 1e-6);
  }
  // Left and entered again in the same level load: as it was left.
  env.Click(5);
  env.Goto("rm_darkstreet");
  env.Goto("mg_creatures");
  EXPECT_EQ(env.TokenAt(5).x, SlotAt(5).x);
  EXPECT_EQ(env.Glow(5), 1);
}

TEST(CreatureGame, SkipSendsEveryTokenHomeAndWinsAfterItsPause) {
  RingEnv env;
  env.Enter();
  svtest::Spy hud("common_impl", {"MiniGameHide"});
  eng::Call("mg_creatures", "Skip");
  // The win step is due at 1.05 + 1.3 = 2.35 s, so the two checks at 2.3 and 2.4 s enclose it.
  env.Advance(2.3);
  EXPECT_EQ(hud.calls().size(), 0u);
  env.Advance(0.1);
  EXPECT_EQ(hud.calls().size(), 1u) << "the win step 1.3 s after the 1.05 s transition";
  EXPECT_TRUE(env.Locked());
  env.Settle();
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_FALSE(env.Win().contains("state")) << "Skip writes nothing";
  EXPECT_FALSE(env.Locked());
  eng::Call("mg_creatures", "Reset");
  EXPECT_FALSE(env.Locked()) << "a won game takes no Reset";
}

TEST(CreatureGame, ReloadPlacesTheTokensFromTheRecordAndRefusesABadOne) {
  RingEnv env;
  const State mid = {2, 3, 1, 4, 5, 7, 8, 6};
  env.Enter(Write(mid));
  for (int t = 1; t <= 8; ++t) EXPECT_EQ(env.TokenAt(t).y, SlotAt(mid[size_t(t - 1)]).y) << t;
  // Token 4 stands in slot 4 and glows from the start; token 1 stands in slot 2 and stays dark.
  EXPECT_EQ(env.Glow(4), 1);
  EXPECT_EQ(env.Glow(1), 0);
  const size_t before = env.Traced("is damaged; the game starts afresh");
  // Slot 1 appears twice and slot 8 is missing. The game must report the damage once and put the
  // tokens in the begin state, where token 1 is in slot 8.
  env.Win()["state"] = eng::Json::parse("[1,1,2,3,4,5,6,7]");
  env.Reload();
  EXPECT_EQ(env.Traced("is damaged; the game starts afresh"), before + 1);
  EXPECT_EQ(env.TokenAt(1).x, SlotAt(8).x);
}

// The debug console's step: five steps solve the begin state; a step while
// a move runs does nothing and is not counted, so no two tokens share a slot.
TEST(CreatureGame, DebugStepsSolveTheRingAndWaitForARunningMove) {
  RingEnv env;
  env.Enter();
  // A module made for the test whose IsLdCheater answers true, in place of the debug console. It
  // has to be registered before the first step is called.
  auto console = std::make_unique<eng::Module>("cheater");
  console->Def("IsLdCheater", [](const eng::Args&) -> eng::Value { return true; });
  env->modules().Put(std::move(console));
  eng::Call("mg_creatures", "SmartScreenShotStep");
  env.Advance(0.3);
  // Comes 0.3 s into the first move and must be dropped: the record then shows one click on token
  // 5 and nothing more.
  eng::Call("mg_creatures", "SmartScreenShotStep");
  env.Advance(0.5);
  EXPECT_EQ(env.Win()["state"], Write(Click(Begin(), 5)));
  // One of the five steps is already done, so the loop runs once more than the ring needs.
  for (int i = 0; i < 5; ++i) {
    eng::Call("mg_creatures", "SmartScreenShotStep");
    env.Advance(0.7);
  }
  env.Settle();
  EXPECT_EQ(env.Win()["done"], 1);
}

}  // namespace
