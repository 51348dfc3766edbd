/*
 * Checks a puzzle of three turning rings and two side buffers, first as plain functions on a State
 * and then as the running game. Begin gives the start values, Rewrite and Slide change them, Won
 * judges them, and Write and Read carry them to and from the saved record. The game tests press,
 * drag and skip, let the clock run, and often compare the record with a State built by the same
 * functions. An error in Rewrite or Slide must therefore be caught by the literal values of the
 * first test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/levels/level/mg_shieldmg/mg_shieldmg.h"
#include "tests/game/levels/mg_play_env.h"

namespace {

using namespace game::shieldmg;
using mgtest::MgEnv;

constexpr double kPi = std::numbers::pi;

TEST(ShieldRings, SnapsRewritesAndSlides) {
  // Snap takes an angle, the step angle and the number of places, and gives whole steps. Halves
  // round up and the result wraps: 345 / 30 is 11.5, which becomes 12 and then 0, while 344 / 30
  // rounds down to 11. A step of 0 gives 0 instead of a division by it.
  EXPECT_EQ(Snap(14, 30, 12), 0);
  EXPECT_EQ(Snap(15, 30, 12), 1);
  EXPECT_EQ(Snap(345, 30, 12), 0) << "a whole turn turns nothing";
  EXPECT_EQ(Snap(344, 30, 12), 11);
  EXPECT_EQ(Snap(360, 90, 4), 0);
  EXPECT_EQ(Snap(100, 0, 12), 0);

  // In the outer ring the value of the first place wraps round to the twelfth.
  State s = Begin();
  Rewrite(s, 1, 1);
  EXPECT_EQ(s.pos[0], (std::vector<int>{0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 1})) << "each value one place lower";
  s = Begin();
  // Only the four places around the centre turn. Three steps down bring the 1 from the first place
  // to the second, and the fifth value stays out of the cycle.
  s.pos[2] = {1, 0, 0, 0, 1};
  Rewrite(s, 3, 3);
  EXPECT_EQ(s.pos[2], (std::vector<int>{0, 1, 0, 0, 1})) << "the centre keeps its value";

  s = Begin();
  // The last pair of values holds the left and right buffers, where 1 is a gem and 2 is nothing.
  // Slide 1 needs the left one empty, so a second call is refused; slide 2 runs the same path
  // backwards and restores every value.
  ASSERT_TRUE(Slide(s, 1));
  EXPECT_EQ(s.pos[3], (std::vector<int>{1, 2}));
  EXPECT_EQ(s.pos[0][2], 1) << "outer place 3 takes middle place 2's gem";
  EXPECT_EQ(s.pos[0][8], 2) << "nothing at outer place 9";
  EXPECT_FALSE(Slide(s, 1)) << "the left buffer holds a gem";
  ASSERT_TRUE(Slide(s, 2));
  EXPECT_EQ(s, Begin());

  // The rings hold 1 + 6 + 1 = 8 gems, so one is left over and may lie in a buffer. Taking the
  // centre gem away is enough to lose the win.
  State won = Begin();
  won.pos = {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 0, 0}, {0, 0, 0, 0, 1}, {1, 2}}};
  EXPECT_TRUE(Won(won)) << "the ninth gem in a buffer";
  won.pos[2][4] = 0;
  EXPECT_FALSE(Won(won));
}

TEST(ShieldRings, SavedStateIsAcceptedOnlyInItsShape) {
  EXPECT_EQ(Read(Write(Begin())), Begin());
  // Each record starts valid and gets one key replaced, so a refusal can only come from that key.
  auto with = [](const char* key, eng::Json v) {
    eng::Json j = Write(Begin());
    j[key] = std::move(v);
    return j;
  };
  const std::pair<const char*, eng::Json> bad[] = {
      {"a step angle of 0", with("degr", {30, 0, 90})},
      {"a negative radius", with("rad", {251, -167, 84})},
      {"two step angles", with("degr", {30, 45})},
      {"a time of 0", with("time", 0)},
      {"a time of 2147483648 s", with("time", 2147483648.0)},
      {"a time of 1e308 s", with("time", 1e308)},
      {"a radius of 1e308", with("rad", {251, 167, 1e308})},
      {"a step as text", with("step", "84")},
      {"a value of 3", with("circles_pos", eng::Json::parse("[[3,0,1,1,0,0,1,0,0,0,1,0],[1,1,0,1,0,1,0,0],[0,0,0,0,0],[2,2]]"))},
      {"a short ring", with("circles_eta", eng::Json::parse("[[0,0,0],[1,1,1,1,1,1,1,0],[0,0,0,0,1],[2,2]]"))},
      {"no final picture", [] {
         // A missing key is refused as well; the reader does not fill it in from the begin state.
         eng::Json j = Write(Begin());
         j.erase("circles_win");
         return j;
       }()},
  };
  for (const auto& [what, j] : bad) EXPECT_FALSE(Read(j).has_value()) << what;
  // Values that differ from the begin state but keep its shape must survive the round trip, so
  // Read may not compare them with fixed numbers.
  State other = Begin();
  other.degr = {15, 45, 90};
  other.time = 0.1;
  EXPECT_EQ(Read(Write(other)), other) << "a saved state replaces the step angles and times too";
}

struct ShieldEnv : MgEnv {
  ShieldEnv() : MgEnv("shieldmg") {}
  // A ring pressed at `from` degrees (counter-clockwise, y up) on its
  // radius, dragged `by` degrees around the centre and dropped.
  void Turn(int ring, double from, double by) {
    // The radius picks the ring, as the press has to land on it. The centre is (512, 384), and the
    // sine is subtracted because screen y grows downwards.
    const double r = ring == 1 ? 251 : ring == 2 ? 167 : 84;
    auto at = [r](double deg) {
      return eng::Point2{512 + r * std::cos(deg * kPi / 180), 384 - r * std::sin(deg * kPi / 180)};
    };
    eng::Input& in = engine().input();
    in.MoveTo(at(from));
    in.Down(at(from));
    // The drag goes in moves of at most one degree with a frame after each. A turn of 360 ends
    // where it began, so only the points on the way tell it from a press without a move.
    const int steps = int(std::ceil(std::fabs(by)));
    for (int k = 1; k <= steps; ++k) {
      in.Move(at(from + by * k / steps));
      engine().Frame();
    }
    in.Release(at(from + by));
    // Time for the snap to finish; the callers then read the saved values and expect the lock to
    // be free.
    Advance(1);
  }
  void Arrow(int a) {
    Press("spr_shieldmg_arr_" + std::to_string(a));
    Advance(1.2);
  }
  // Counts from 0, unlike Turn, which counts rings from 1. Index 3 would give the buffers.
  std::vector<int> Ring(int g) { return Win()["state"]["circles_pos"][size_t(g)].get<std::vector<int>>(); }
};

TEST(ShieldGame, DropsAndSlidesChangeTheValuesAsTheySnap) {
  struct Case {
    const char* what;
    int ring;
    double from, by;
    std::vector<int> want;
  };
  // One step clockwise is the same as eleven steps counter-clockwise, as the ring has twelve
  // places. The two directions differ at half a step: 15 counter-clockwise already turns, but 15
  // clockwise is read as 345 and rounds up to a whole turn, so it takes 16.
  const State b = Begin();
  State ccw = b, cw = b;
  Rewrite(ccw, 1, 1);
  Rewrite(cw, 1, 11);
  const Case cases[] = {
      {"14 deg counter-clockwise snaps back", 1, 90, 14, b.pos[0]},
      {"15 deg counter-clockwise turns one step", 1, 90, 15, ccw.pos[0]},
      {"15 deg clockwise (345) snaps to 360", 1, 90, -15, b.pos[0]},
      {"16 deg clockwise (344) snaps to 330", 1, 90, -16, cw.pos[0]},
      {"a full inner turn", 3, 180, 360, b.pos[2]},
  };
  for (const Case& c : cases) {
    ShieldEnv env;
    env.Enter();
    env.Turn(c.ring, c.from, c.by);
    EXPECT_EQ(env.Ring(c.ring - 1), c.want) << c.what;
    EXPECT_FALSE(env.Locked()) << c.what;
    // The turn is kept in the values, not in the sprite. After the drop the ring stands at 0 again
    // with the values moved, otherwise the next drag would add to an old angle.
    EXPECT_EQ(eng::O("spr_shieldmg_circle_" + std::to_string(c.ring)).angle(), 0) << c.what;
  }
  ShieldEnv env;
  env.Enter();
  // The game switches touch dragging off and moves the reset button away while it is open. Both
  // are shared with other rooms, so leaving for the balcony has to put them back, as the end of
  // this test checks.
  EXPECT_FALSE(eng::E().platform().touch_drag);
  EXPECT_EQ(eng::O("int_button_reset_impl").y(), -200);
  EXPECT_EQ(eng::O("spr_shieldmg_rec_14_fl").animating(eng::Prop::Alpha), true) << "a gem on its target glows";
  EXPECT_EQ(eng::O("spr_shieldmg_rec_1_fl").animating(eng::Prop::Alpha), false);
  env.Arrow(1);
  State s = Begin();
  Slide(s, 1);
  EXPECT_EQ(env.Win()["state"], Write(s));
  const eng::Json once = env.Win()["state"];
  env.Arrow(1);
  EXPECT_EQ(env.Win()["state"], once) << "a full receiving buffer: nothing moves";
  EXPECT_FALSE(env.Locked());
  env.Arrow(2);
  EXPECT_EQ(env.Win()["state"], Write(Begin()));
  // Cell 3 is the outer place that took the gem, at the far left of the ring, hence x = -251.
  EXPECT_NEAR(eng::O("spr_shieldmg_rec_3").x(), -251, 1e-9) << "the slid cells back on their places";
  env.Goto("rm_balcony");
  EXPECT_TRUE(eng::E().platform().touch_drag);
  EXPECT_EQ(eng::O("int_button_reset_impl").y(), 0);
}

TEST(ShieldGame, TheLastTurnWinsAndTheFinalPictureReturnsToTheBalcony) {
  ShieldEnv env;
  State s = Begin();
  // One step short of the win. The middle ring has eight places of 45 degrees, so turning it by 45
  // moves each value one place lower and gives 1, 1, 1, 1, 1, 1, 0, 0, the winning row of the
  // first test.
  s.pos = {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}, {1, 2}}};
  env.Enter(Write(s));
  env.Turn(2, 180, 45);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Win()["state"], Write(s)) << "the winning move writes nothing";
  env.Settle();
  EXPECT_EQ(env.Progress()["clk_shieldmg"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_balcony");
  EXPECT_FALSE(eng::Exists("gfx_shieldmg_clk_shieldmg_zone"));
  EXPECT_FALSE(env.Locked());
}

TEST(ShieldGame, SkipIsTheWinAndReturnsAfterTheFinalPicture) {
  ShieldEnv env;
  env.Enter();
  env.Arrow(1);
  const eng::Json saved = env.Win()["state"];
  ASSERT_EQ(qvtest::PressSkip(env.engine(), 0), "obj_int_button_skip_button");
  // The checks bracket two moments. At 0.45 s the game is not yet done and at 0.55 s it is; at
  // 2.35 s the balcony's record is still open and at 2.45 s it is closed.
  env.Advance(0.45);
  EXPECT_EQ(env.Win()["done"], 0);
  env.Advance(0.1);
  EXPECT_EQ(env.Win()["done"], 1) << "the end step 0.5 s into the win";
  EXPECT_TRUE(env.Locked()) << "the end step keeps the lock";
  env.Advance(1.8);
  EXPECT_EQ(env.Progress()["clk_shieldmg"]["done"], 0);
  // The final picture is drawn over the board whatever the values are, which is why the saved
  // state can stay as the player left it.
  EXPECT_EQ(eng::O("spr_shieldmg_rec_12").res(), "assets/levels/level/mg_shieldmg/poz1");
  EXPECT_EQ(eng::O("spr_shieldmg_rec_1").res(), "") << "the final picture";
  env.Advance(0.1);
  EXPECT_EQ(env.Progress()["clk_shieldmg"]["done"], 1) << "2.4 s after the skip";
  EXPECT_FALSE(env.Locked());
  env.Settle();
  EXPECT_EQ(env.Shown(), "rm_balcony");
  EXPECT_EQ(env.Win()["state"], saved) << "Skip changes no value";
}

// A quit after the win was marked, inside its final picture: the game
// entered again plays the picture's end and returns to the balcony.
TEST(ShieldGame, AWinLeftInsideItsFinalPictureEndsAtTheNextEntry) {
  // The win sits in two records: the game's own is set first and the balcony's only after the
  // picture. Stopping 0.6 s after the skip leaves the first at 1 and the second at 0.
  ShieldEnv env;
  env.Enter();
  ASSERT_EQ(qvtest::PressSkip(env.engine(), 0), "obj_int_button_skip_button");
  env.Advance(0.6);
  ASSERT_EQ(env.Win()["done"], 1);
  ASSERT_EQ(env.Progress()["clk_shieldmg"]["done"], 0);
  // The reload has to land in the game again for its entry code to run.
  env.Progress()["common"]["currentroom"] = "mg_shieldmg";
  env.Reload();
  EXPECT_EQ(env.Progress()["clk_shieldmg"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_balcony");
  EXPECT_FALSE(env.Locked());
}

TEST(ShieldGame, ResetWritesTheBeginStateAndABadRecordStartsAfresh) {
  ShieldEnv env;
  env.Enter();
  env.Arrow(1);
  // The game puts the HUD's reset off the screen: no press reaches it.
  eng::Call("mg_shieldmg", "Reset");
  // Checked before the clock moves: the state is written at once, while the lock stays held for
  // the animation until between 0.75 and 0.85 s.
  EXPECT_EQ(env.Win()["state"], Write(Begin()));
  env.Advance(0.75);
  EXPECT_TRUE(env.Locked());
  env.Advance(0.1);
  EXPECT_FALSE(env.Locked());
  EXPECT_NEAR(eng::O("spr_shieldmg_rec_3").x(), -251, 1e-9);

  // The trace keeps growing, so the test compares against the count taken before the reload.
  const size_t before = env.Traced("is damaged; the game starts afresh");
  eng::Json bad = Write(Begin());
  bad["degr"] = {30, 45, 0};
  env.Win()["state"] = bad;
  env.Reload();
  EXPECT_EQ(env.Traced("is damaged; the game starts afresh"), before + 1);
  env.Turn(3, 180, 90);
  State s = Begin();
  Rewrite(s, 3, 1);
  EXPECT_EQ(env.Win()["state"], Write(s)) << "the begin step of 90 deg";
}

}  // namespace

namespace {

// Each ring's empty sockets spin in turn one way and the other, starting
// forward in each ring; every other cell stands still.
TEST(ShieldGame, EmptySocketsSpinAlternatelyRingByRing) {
  ShieldEnv env;
  env.Enter();
  eng::Call("mg_shieldmg", "Reset");
  env.Advance(0.4 + 0.3);  // the spins restart with the cells placed again
  const std::vector<std::vector<int>> rings = {
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18, 19, 20}, {21, 22, 23, 24, 25}};
  const State b = Begin();
  int spinning = 0;
  for (size_t g = 0; g < rings.size(); ++g) {
    // The sign starts at + in every ring and flips only on an empty socket. In the outer ring
    // places 2, 5, 6 and 8 are the first empty ones and spin +, -, +, -.
    SCOPED_TRACE("ring " + std::to_string(g + 1));
    double w = 1;
    for (size_t p = 0; p < rings[g].size(); ++p) {
      eng::Obj cell("spr_shieldmg_rec_" + std::to_string(rings[g][p]));
      ASSERT_TRUE(cell.exists());
      if (b.pos[g][p] != 0) {
        EXPECT_FALSE(cell.animating(eng::Prop::Angle)) << "cell " << rings[g][p];
        EXPECT_EQ(cell.angle(), 0) << "cell " << rings[g][p];
        continue;
      }
      ++spinning;
      EXPECT_TRUE(cell.animating(eng::Prop::Angle)) << "cell " << rings[g][p];
      EXPECT_GT(cell.angle() * w, 0) << "cell " << rings[g][p];
      w = -w;
    }
  }
  // With at least four spinning sockets in three rings, some ring has two or more, so the
  // alternation was really tested.
  EXPECT_GT(spinning, 3);
}

}  // namespace
