/*
 * Checks a duel game in two stages, skulls woken in the order of their symbols and then sets of
 * marks to select. The first two tests call the rules and the reading and writing of the state
 * directly. The others build a DuelEnv, press named objects, move time on by hand, and compare
 * what the objects show with the state that Now reads back from the save. Tests that begin in
 * stage 2 enter with a state composed by At, so they lean on the Write and Read pair checked
 * earlier.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"
#include "game/levels/levelext/mg_duelext/mg_duelext.h"
#include "tests/game/levels/mg_env.h"
#include "tests/support/pointer.h"

namespace {

using namespace game::duelext;
using eng::Json;

TEST(DuelSkulls, TheShuffleTradesAsManyPairsAsTheStageAllows) {
  // One generator serves all the rounds, so the twenty rounds for a count draw on along its
  // sequence instead of repeating the first draw.
  eng::Random dice(3);
  auto rand = [&](int lo, int hi) { return dice.Int(lo, hi); };
  for (int s = 2; s <= kSymbols; ++s) {
    // count is the number of symbols after s and falls to 0 at the last one. With a count of 1 or
    // 0, count / 2 is 0, so an empty list is the expected answer there.
    const int count = kSymbols - s, most = MaxPairs(s - 1);
    for (int round = 0; round < 20; ++round) {
      const auto pairs = Pairing(count, most, rand);
      EXPECT_EQ(int(pairs.size()), std::min(most, count / 2)) << "after symbol " << s;
      std::set<int> seen;
      for (auto [a, b] : pairs) {
        EXPECT_NE(a, b);
        // One set holds both sides of the pairs, so a skull that is a in one pair and b in another
        // is caught too.
        EXPECT_TRUE(seen.insert(a).second && seen.insert(b).second) << "a skull trades once";
        EXPECT_TRUE(a >= 1 && a <= count && b >= 1 && b <= count);
      }
    }
  }
  // One pair after the symbols 2 to 4, two after 5 and 6, three after 7 and 8.
  EXPECT_EQ(MaxPairs(3), 1);
  EXPECT_EQ(MaxPairs(4), 2);
  EXPECT_EQ(MaxPairs(6), 3);
}

TEST(DuelSkulls, ASavedStateIsTakenOnlyInItsShape) {
  State s;
  s.stage = 2;
  s.sym = 14;
  s.selected[3] = true;
  s.target = 3;
  s.pos[4] = {12.5, 700};
  EXPECT_EQ(Read(Write(s)), s);
  // Gives true when Read still takes the state after the change, so EXPECT_FALSE below means
  // refused. Write runs afresh in each call, so the changes do not add up.
  auto broken = [&](auto change) {
    Json j = Write(s);
    change(j);
    return Read(j).has_value();
  };
  EXPECT_FALSE(broken([](Json& j) { j["stage"] = 3; }));
  EXPECT_FALSE(broken([](Json& j) { j["mmg1"]["sym"] = 0; }));
  EXPECT_FALSE(broken([](Json& j) { j["mmg1"]["sym"] = 15; }));
  // Indexes count from 0: this drops the fourteenth position, and a list one short is refused
  // rather than filled up.
  EXPECT_FALSE(broken([](Json& j) { j["mmg1"]["pos"].erase(13); }));
  EXPECT_FALSE(broken([](Json& j) { j["mmg1"]["pos"][2]["pos_x"] = "1"; }));
  EXPECT_FALSE(broken([](Json& j) { j["mmg1"]["pos"][2]["pos_y"] = "far"; }));
  // The marks are booleans, and a 0 is not taken for false.
  EXPECT_FALSE(broken([](Json& j) { j["mmg2"]["selected"][0] = 0; }));
  EXPECT_FALSE(broken([](Json& j) { j["mmg2"]["selected"].erase(6); }));
  EXPECT_FALSE(broken([](Json& j) { j["mmg2"]["stage"] = 4; }));
  EXPECT_FALSE(broken([](Json& j) { j.erase("isStartAnimShowed"); }));
  // The last symbol ends the first stage: no game stands in stage 1 at it.
  EXPECT_FALSE(broken([](Json& j) { j["stage"] = 1; }));
  // sym is 14 in s, so stage 1 needs it lowered as well; 13 is the highest that can stand there.
  EXPECT_TRUE(broken([](Json& j) {
    j["stage"] = 1;
    j["mmg1"]["sym"] = 13;
  }));
  EXPECT_TRUE(broken([](Json& j) { j["stage"] = 2.0; })) << "a whole number written as a float";
  // 4294967310 is 2^32 + 14, so the range has to be checked on the full number, before any
  // narrowing to an int.
  EXPECT_FALSE(broken([](Json& j) { j["mmg1"]["sym"] = 4294967310ll; })) << "14 once cut to 32 bits";
}

struct DuelEnv : lvtest::MgEnv {
  DuelEnv() : lvtest::MgEnv("duelext", qvtest::Options(""), "levelext") {}
  std::string Zone(int n) { return "obj_duelext_up_" + std::to_string(n); }
  std::string Mark(int m) { return "spr_duelext_mmg2_sym" + std::to_string(m); }
  // Call it only once the record holds a state that Read accepts, since the result is dereferenced
  // directly.
  State Now() { return *Read(Saved()); }
  // A state of the duel with the intro seen.
  Json At(int stage, int sym = 1, int target = 1) {
    // The places are taken from the live skull objects, so the level must be loaded before the
    // call. Skull n has its place at index n - 1.
    State s;
    s.stage = stage;
    s.intro_seen = true;
    s.sym = sym;
    s.target = target;
    for (int n = 1; n <= kSymbols; ++n)
      s.pos[size_t(n - 1)] = {eng::O("anm_duelext_anm_skull_" + std::to_string(n)).x(),
                              eng::O("anm_duelext_anm_skull_" + std::to_string(n)).y()};
    return Write(s);
  }
  // Enters stage 2 with the given set still to be solved. At is evaluated before the body of Enter
  // runs, so StartLevel and Reload come first to give it skulls to measure.
  void Enter2(int target = 1) {
    StartLevel();
    Reload();
    Enter(At(2, 14, target));
    Settle();
  }
  // Settles after each press, so that the next one meets a board at rest.
  void Marks(std::initializer_list<int> marks) {
    for (int m : marks) {
      EXPECT_EQ(qvtest::PressOn(engine(), Mark(m), 0), Mark(m));
      Settle();
    }
  }
};

TEST(DuelSkulls, OnlyTheNextSymbolWakesItsSkullAndAWrongSkullIsHeldOff) {
  DuelEnv env;
  env.Enter();
  env.Settle();
  EXPECT_TRUE(env.Now().intro_seen);
  EXPECT_FALSE(eng::O(env.Zone(1)).input()) << "the skull of symbol 1 starts awake";
  // Skull 13 carries symbol 3: wrong, its hint flashes; a second click
  // while it flashes is held off and does not start it again.
  const std::string hint = "spr_duelext_skull_13_sym_2_hint";
  EXPECT_EQ(qvtest::PressOn(env.engine(), env.Zone(13), 0), env.Zone(13));
  env->Advance(0.5);
  EXPECT_EQ(eng::O(hint).alpha(), 1);
  // The first flash is at full strength by now. Had this click started it again, alpha would be
  // low 0.05 s later, as it is 0.1 s into the fresh flash further down.
  EXPECT_EQ(qvtest::PressOn(env.engine(), env.Zone(13), 0), env.Zone(13));
  env->Advance(0.05);
  EXPECT_EQ(eng::O(hint).alpha(), 1);
  env.Settle();
  EXPECT_EQ(eng::O(hint).alpha(), 0);
  EXPECT_EQ(qvtest::PressOn(env.engine(), env.Zone(13), 0), env.Zone(13));
  env->Advance(0.1);
  EXPECT_LT(eng::O(hint).alpha(), 0.5) << "once it ended, a click flashes it again";
  env.Settle();
  EXPECT_EQ(env.Now().sym, 1);
  // Skull 11 carries symbol 2.
  EXPECT_EQ(qvtest::PressOn(env.engine(), env.Zone(11), 0), env.Zone(11));
  env.Settle();
  EXPECT_EQ(env.Now().sym, 2);
  // Moving on freezes the skull of the symbol before, lights the eye of the new one and stops it
  // from taking input, as with skull 1 at the start.
  EXPECT_EQ(eng::O("spr_duelext_freeze_1").alpha(), 1);
  EXPECT_EQ(eng::O("spr_duelext_eye_11").alpha(), 1);
  EXPECT_FALSE(eng::O(env.Zone(11)).input());
}

TEST(DuelSkulls, AReloadInStageOneRestoresTheHomesAndResetStartsItAgain) {
  DuelEnv env;
  env.Enter();
  env.Settle();
  Json mid = env.At(1, 5);
  // Index 3 is skull 4. The state goes straight into the record, and the reload picks it up from
  // there.
  mid["mmg1"]["pos"][3] = {{"pos_x", 300}, {"pos_y", 260}};
  env.Record()["state"] = mid;
  env.Reload();
  env.Settle();
  // Where the skull stands, give or take its drift.
  EXPECT_NEAR(eng::O("anm_duelext_anm_skull_4").x(), 300, 10);
  EXPECT_NEAR(eng::O("anm_duelext_anm_skull_4").y(), 260, 10);
  // A state at symbol 5 has symbols 1 to 4 behind it, so the skulls that kSym2Skull gives for them
  // are frozen.
  for (int s = 1; s <= 4; ++s)
    EXPECT_EQ(eng::O("spr_duelext_freeze_" + std::to_string(kSym2Skull[size_t(s - 1)])).alpha(), 1) << s;
  EXPECT_EQ(eng::O("spr_duelext_eye_14").alpha(), 1) << "symbol 5 is awake on skull 14";
  ASSERT_EQ(qvtest::PressReset(env.engine()), "obj_int_button_reset");
  EXPECT_EQ(env.Now().sym, 1);
  EXPECT_EQ(env.Now().stage, 1);
  EXPECT_EQ(eng::O("spr_duelext_eye_1").alpha(), 1);
  ASSERT_EQ(qvtest::PressSkip(env.engine()), "obj_int_button_skip_button");
  EXPECT_EQ(env.Now().stage, 2) << "the skip of stage 1 leads into stage 2";
  EXPECT_NE(env.Record()["done"], 1);
  // Stage 2 is played on after that skip: a mark takes a press, and a
  // second skip leads on to the outro.
  qvtest::PressOn(env.engine(), env.Mark(2), 0);
  env.Settle();
  // Mark 2 is index 1. Set 1 needs mark 4 as well, so a single press leaves the mark selected and
  // the set unsolved.
  EXPECT_TRUE(env.Now().selected[1]);
  ASSERT_EQ(qvtest::PressSkip(env.engine(), 0), "obj_int_button_skip_button");
  env->Advance(4);
  EXPECT_EQ(env.Click("obj_int_dialog_video_skip"), "obj_int_dialog_video_skip");
  env.Settle();
  env->Advance(10);
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
}

TEST(DuelSymbols, TheSetsFollowInTurnAndTakingOutMatchesSilently) {
  DuelEnv env;
  env.Enter2();
  // Marks 4 and 2 make up set 1. Solving it moves target on and clears the selection for the next
  // set.
  env.Marks({4, 2});
  EXPECT_EQ(env.Now().target, 2);
  EXPECT_EQ(env.Now().selected, Selection{});
  // Set 2 is 2, 4 and 6. With 5 selected as well there is no match, so target stays at 2 until a
  // second press on 5 takes it out.
  env.Marks({2, 4, 5, 6});
  EXPECT_EQ(env.Now().target, 2);
  env.Marks({5});
  EXPECT_EQ(env.Now().target, 3);
  env.Marks({1, 3});
  EXPECT_EQ(env.Now().selected, (Selection{true, false, true, false, false, false, false}));
  ASSERT_EQ(qvtest::PressReset(env.engine()), "obj_int_button_reset");
  EXPECT_EQ(env.Now().target, 1);
  EXPECT_EQ(env.Now().selected, Selection{});
}

TEST(DuelSymbols, TheLastSetPlaysTheOutroWhoseFinishRunsOnce) {
  DuelEnv env;
  env.Enter2(3);
  int credits = 0;
  game::Common::Get()->AddSubscriber("clk_outroext_end", [&credits] { ++credits; });
  // Set 3 is 1, 3 and 7. Mark 7 is pressed apart from these, with no Settle after it, so that the
  // checks can look while the outro plays.
  for (int m : {1, 3}) {
    qvtest::PressOn(env.engine(), env.Mark(m), 0);
    env.Settle();
  }
  qvtest::PressOn(env.engine(), env.Mark(7), 0);
  env->Advance(4);
  EXPECT_NE(env.Record()["done"], 1) << "done only at the outro's finish";
  EXPECT_FALSE(eng::Exists("gfx_duelext_clk_outroext_zone"));
  ASSERT_TRUE(eng::O("vid_duelext_vid_outro").video_playing());
  EXPECT_TRUE(lvtest::Same(eng::O("vid_duelext_vid_outro").world(), {512, 384})) << "the outro fills the screen";
  EXPECT_EQ(env.Click("obj_int_dialog_video_skip"), "obj_int_dialog_video_skip");
  env->Advance(1);
  // The object must still exist here, so that the check below sees the video stopped and not
  // merely removed.
  ASSERT_TRUE(eng::Exists("vid_duelext_vid_outro"));
  EXPECT_FALSE(eng::O("vid_duelext_vid_outro").video_playing()) << "the skipped outro stops as its dialog closes";
  env.Settle();
  env->Advance(10);
  env.Settle();
  // Time has run on well past the finish, so one that came twice would be counted here.
  EXPECT_EQ(credits, 1);
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(env.Progress()["clk_outroext"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_credits");
  EXPECT_EQ(env.Progress()["common"]["gamewin"], true);
}

}  // namespace
