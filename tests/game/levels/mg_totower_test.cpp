/*
 * Tests a skull puzzle of four parts, each with a quarter turn, a scale and a slider position,
 * first as plain functions and then in a running engine. The state is a list of the four parts; a
 * move changes one of them and saves the list, unless the move completes the skull. Controls and
 * parts are numbered in opposite order, so control 1 works on part 4. The engine tests click or
 * drag a control, let the animation finish and compare the objects with the saved list.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "game/levels/level/mg_totower/mg_totower.h"
#include "tests/game/levels/mg_env.h"

namespace {

using namespace game::totower;

TEST(SkullParts, StepsStayWithinTheirBounds) {
  struct Case {
    int tenths, grown, shrunk;
  };
  // The scale is kept in whole tenths, from 5 to 15, so repeated steps add up without rounding; at
  // either end a step gives the same value back.
  for (Case c : {Case{5, 6, 5}, Case{10, 11, 9}, Case{14, 15, 13}, Case{15, 15, 14}}) {
    EXPECT_EQ(Grown(c.tenths), c.grown) << c.tenths;
    EXPECT_EQ(Shrunk(c.tenths), c.shrunk) << c.tenths;
  }
  // A step that would leave the slider is dropped whole, not clamped.
  EXPECT_EQ(Slid(170, 8), 178);
  EXPECT_EQ(Slid(178, 5), 178);
  EXPECT_EQ(Slid(3, -4), 3);
  EXPECT_EQ(Slid(3, -3), 0);
  // Controls count from 1 and parts from 0, so the part is 4 - control.
  EXPECT_EQ(PartOf(1), 3);
  EXPECT_EQ(PartOf(4), 0);
  EXPECT_EQ(Begin()[3].pos, 180);
  EXPECT_TRUE(Whole(Solved()));
  State near = Solved();
  // The position has some play: 1.9 off still counts as right, 2.1 does not. A turn has none, as
  // the last check shows.
  near[1].pos += 1.9;
  EXPECT_TRUE(Whole(near));
  near[1].pos += 0.2;
  EXPECT_FALSE(Correct(near, 1));
  near = Solved();
  near[2].rot = 2;
  EXPECT_FALSE(Whole(near));
}

TEST(SkullParts, SavedStateIsAcceptedOnlyInItsShape) {
  EXPECT_EQ(Read(Write(Begin())), Begin());
  const std::string ok = R"({"rot":0,"scale":1,"pos":30})";
  // The last part is the one under test and the three before it are valid, so a refusal can come
  // from that part alone.
  auto four = [&](const std::string& last) { return "[" + ok + "," + ok + "," + ok + "," + last + "]"; };
  EXPECT_TRUE(Read(eng::Json::parse(four(ok))).has_value());
  EXPECT_TRUE(Read(eng::Json::parse(four(R"({"rot":3,"scale":1.5,"pos":180})"))).has_value());
  // A scale of 1.05 is within the range but is not a whole number of tenths, so it is refused and
  // not rounded.
  for (const char* bad : {R"({"rot":4,"scale":1,"pos":30})", R"({"rot":-1,"scale":1,"pos":30})",
                          R"({"rot":0,"scale":0.4,"pos":30})", R"({"rot":0,"scale":1.6,"pos":30})",
                          R"({"rot":0,"scale":1.05,"pos":30})", R"({"rot":0,"scale":1,"pos":181})",
                          R"({"rot":0,"scale":1,"pos":-1})", R"({"rot":0,"scale":1})",
                          R"({"rot":"0","scale":1,"pos":3})", R"({"rot":1.5,"scale":1,"pos":3})", R"([0,1,30])"})
    EXPECT_FALSE(Read(eng::Json::parse(four(bad))).has_value()) << bad;
  EXPECT_FALSE(Read(eng::Json::parse("[" + ok + "]")).has_value());
  EXPECT_FALSE(Read(eng::Json::parse("{}")).has_value());
}

struct SkullEnv : lvtest::MgEnv {
  SkullEnv() : lvtest::MgEnv("totower") {}
};

TEST(SkullGame, TwoGrowsEndingTogetherWinOnce) {
  SkullEnv env;
  State s = Solved();
  // Both parts are one grow short of whole, so it takes both clicks to win.
  s[0].tenths = 9;
  s[1].tenths = 9;
  env.Enter(Write(s));
  ASSERT_EQ(env.Shown(), "mg_totower");
  int wins = 0, rooms = 0;
  game::Common::Get()->AddSubscriber("win_totower", [&wins] { ++wins; });
  game::Common::Get()->AddSubscriber("clk_opentowerloc_end", [&rooms] { ++rooms; });
  // Controls 4 and 3 work on parts 1 and 2.
  env.Click("spr_totower_plus_4");
  // The second click comes 0.1 s after the first, while that grow is still running. The counters
  // would show a win announced once for each ending.
  env->Advance(0.1);
  env.Click("spr_totower_plus_3");
  env.Settle();
  EXPECT_EQ(env.Progress()["win_totower"]["done"], 1);
  EXPECT_EQ(env.Progress()["clk_opentowerloc"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_neartower");
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(rooms, 1);
  EXPECT_FALSE(eng::Exists("gfx_totower_clk_opentowerloc_zone"));
  // The completing move writes nothing.
  EXPECT_EQ(Read(env.Saved()), s);
}

TEST(SkullGame, FourTurnsComeBackAndEachTurnIsExact) {
  SkullEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_totower");
  // Control 1 turns part 4, which begins at rot 3.
  int rot = 3;
  for (int t = 0; t < 4; ++t) {
    env.Click("spr_totower_rotate_1");
    env.Settle();
    // A click takes one quarter turn off, and 0 goes round to 3: from 3 the values are 2, 1, 0 and
    // 3.
    rot = rot == 0 ? 3 : rot - 1;
    // Compared exactly, so the angle has to be set from the quarter turn; added up over the
    // animation it could be off by a rounding error.
    EXPECT_EQ(eng::O("spr_totower_4").angle(), rot * (std::numbers::pi / 2)) << t;
    EXPECT_EQ(env.Saved()[3]["rot"], rot);
  }
  EXPECT_EQ(rot, 3);
  // Part 4 at scale 0.5 does not shrink, and at 1.5 does not grow.
  env.Click("spr_totower_minus_1");
  env.Settle();
  EXPECT_EQ(env.Saved()[3]["scale"], 0.5);
  EXPECT_DOUBLE_EQ(eng::O("spr_totower_4").scale_x(), 0.5);
  // Ten grows lead from 0.5 to 1.5; the other two clicks must change nothing. The short gaps also
  // show that quick clicks are not lost.
  for (int n = 0; n < 12; ++n) {
    env.Click("spr_totower_plus_1");
    env->Advance(0.05);
  }
  env.Settle();
  EXPECT_EQ(env.Saved()[3]["scale"], 1.5);
  EXPECT_DOUBLE_EQ(eng::O("spr_totower_4").scale_x(), 1.5);
}

TEST(SkullGame, ASlideStepLeavingTheSliderIsDroppedWhole) {
  SkullEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_totower");
  // Taking the 180 off gives the knob's place at position 0, from which the later places are
  // counted.
  const double left = eng::O("spr_totower_pose_1").x() - 180;  // part 4 begins at the right end
  const eng::Point2 handle = eng::O("spr_totower_slider_1").world();
  // Control 1, part 4 at pos 180: back 50, then a step of 60 that would
  // overrun the end; the knob stays at 130.
  env.Drag("spr_totower_slider_1", {{-50, 0}, {60, 0}});
  EXPECT_EQ(env.Saved()[3]["pos"], 130);
  EXPECT_EQ(eng::O("spr_totower_pose_1").x(), left + 130);
  EXPECT_EQ(eng::O("spr_totower_4").x(), kBase[3] + 130);
  // The object that takes the drag stays where it is; the knob that shows the position is a
  // separate one.
  EXPECT_EQ(eng::O("spr_totower_slider_1").world().x, handle.x);
  // Control 4, part 1 at 115: fast to the left, past the start.
  env.Drag("spr_totower_slider_4", {{-100, 0}, {-20, 0}, {5, 0}});
  EXPECT_EQ(env.Saved()[0]["pos"], 20);
}

TEST(SkullGame, SkipShowsTheSolvedSkullAndLeavesTheStateUnwritten) {
  SkullEnv env;
  env.Enter();
  // One turn first, so that there is a saved state which Skip could overwrite.
  env.Click("spr_totower_rotate_2");
  env.Settle();
  const eng::Json saved = env.Saved();
  eng::Call("mg_totower", "Skip");
  // The skip is running, so this reset must neither stop it nor write the start state.
  eng::Call("mg_totower", "Reset");
  env->Advance(0.9);
  EXPECT_EQ(eng::O("spr_totower_3").angle(), 0);
  EXPECT_DOUBLE_EQ(eng::O("spr_totower_3").scale_x(), 1);
  env.Settle();
  EXPECT_EQ(env.Progress()["win_totower"]["done"], 1);
  EXPECT_EQ(env.Saved(), saved);
  EXPECT_EQ(env.Shown(), "rm_neartower");
}

TEST(SkullGame, ResetWritesTheBeginStateAtOnce) {
  SkullEnv env;
  env.Enter();
  env.Click("spr_totower_rotate_4");
  env.Settle();
  EXPECT_NE(Read(env.Saved()), Begin());
  eng::Call("mg_totower", "Reset");
  // Read before any time passes: the state is saved at the call, and the parts turn back
  // afterwards.
  EXPECT_EQ(Read(env.Saved()), Begin());
  env.Settle();
  // Part 1 begins one quarter turn off, hence half of pi.
  EXPECT_EQ(eng::O("spr_totower_1").angle(), std::numbers::pi / 2);
}

}  // namespace
