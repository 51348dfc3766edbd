/*
 * Pins down the numeric conventions of the level toolkit's maths and collision helpers, by
 * comparing results with values worked out by hand. Pure geometry is tested on plain LdMath and
 * LdCollision objects, while the functions that report wrong arguments get a started level, whose
 * trace is searched from a mark taken just before the call. Angles are in radians and y grows
 * downwards throughout. Comparisons are exact where a helper promises an unchanged or cut value,
 * and use a tolerance elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::ld;
using game::PosXY;
constexpr double kPi = std::numbers::pi;

TEST(Math, AnglesAreScreenDirectionsAndTurnsTheShortWay) {
  const game::LdMath m;
  struct Gip {
    double x2, y2, ang, len;
  };
  // From (0, 0): right is a full turn, never 0; y grows downwards.
  for (const Gip& c : {Gip{10, 0, 2 * kPi, 10}, Gip{0, -10, kPi / 2, 10}, Gip{-10, 0, kPi, 10},
                       Gip{0, 10, 3 * kPi / 2, 10}, Gip{10, 10, 7 * kPi / 4, std::sqrt(200.0)}, Gip{0, 0, 0, 0}}) {
    // The point (10, 10) lies right and below, so counting from right through up and left gives
    // 7/4 pi, not pi/4. The same point as the start has no direction and gives 0 for both values.
    auto [ang, len] = m.AngGip(0, 0, c.x2, c.y2);
    EXPECT_NEAR(ang, c.ang, 1e-12) << c.x2 << "," << c.y2;
    EXPECT_NEAR(len, c.len, 1e-12);
  }
  struct Norm {
    double in, out;
  };
  // The result lies above 0 and up to a full turn, with 0 itself left alone: 4 pi comes back as 2
  // pi, not 0, and 2 pi + 0.5 as 0.5.
  for (const Norm& c : {Norm{-0.1, 2 * kPi - 0.1}, Norm{2 * kPi, 2 * kPi}, Norm{4 * kPi, 2 * kPi}, Norm{0, 0},
                        Norm{2 * kPi + 0.5, 0.5}})
    EXPECT_NEAR(m.AngNorm(c.in), c.out, 1e-12) << c.in;
  // The first angle is shifted by a full turn when that brings it nearer to the second: 0.1 and
  // 6.2 are 6.1 apart, more than pi, so 0.1 becomes about 6.383, only 0.183 away.
  EXPECT_NEAR(m.AngCloser(0.1, 6.2), 0.1 + 2 * kPi, 1e-12);
  EXPECT_NEAR(m.AngCloser(6.2, 0.1), 6.2 - 2 * kPi, 1e-12);
  EXPECT_EQ(m.AngCloser(1, 2), 1);
  EXPECT_EQ(m.AngCloser(0, kPi), 0);  // exactly half a turn keeps it
  EXPECT_EQ(m.Len(3, 4), 5);
}

TEST(Math, ClampSwapsItsBoundsWhereInBordersNeverDoes) {
  qvtest::GameEnv env;
  env.StartLevel();
  const game::LdMath& m = ld().Math;
  // Bounds given as 10 and 0 work as 0 to 10, so 5 stays and 12 is cut to 10.
  EXPECT_EQ(m.Clamp(5, 10, 0), 5);
  EXPECT_EQ(m.Clamp(-1, 0, 1), 0);
  EXPECT_EQ(m.Clamp(2, 0, 1), 1);
  EXPECT_EQ(m.Clamp(12, 10, 0), 10);
  // The ends belong to the range, so 1 lies within 0 to 1. The reversed pair in the next line
  // holds no number, because these bounds are not swapped.
  EXPECT_TRUE(m.InBorders(1, eng::Json::array({0, 1})));
  EXPECT_FALSE(m.InBorders(0.5, eng::Json::array({1, 0})));
  size_t mark = tktest::Mark(env);
  // Numbers in text form are not converted: a string as the value or as a bound gives false and a
  // trace line.
  EXPECT_FALSE(m.InBorders("0.5", eng::Json::array({0, 1})));
  EXPECT_TRUE(tktest::Traced(env, mark, "Error in ld.Math.InBorders; wrong type"));
  EXPECT_FALSE(m.InBorders(0.5, eng::Json::array({0, "1"})));
  EXPECT_TRUE(tktest::Traced(env, mark, "Error in ld.Math.InBorders; wrong type"));
}

TEST(Math, RotTableCutsToThreeDecimalsAndRefusesAPartialCount) {
  qvtest::GameEnv env;
  env.StartLevel();
  const game::LdMath& m = ld().Math;
  // Cutting differs from rounding at the third entry: pi is 3.14159 and becomes 3.141, not 3.142.
  // For six steps 4/3 pi, 4.18879, likewise becomes 4.188.
  EXPECT_EQ(m.RotTable(4), (std::vector<double>{0, 1.57, 3.141, 4.712}));
  EXPECT_EQ(m.RotTable(6.0), (std::vector<double>{0, 1.047, 2.094, 3.141, 4.188, 5.235}));
  EXPECT_EQ(m.RotTable(0), std::vector<double>{});
  size_t mark = tktest::Mark(env);
  // A refused count gives no list at all, unlike the count 0 above, which gives a valid empty one.
  EXPECT_FALSE(m.RotTable(2.5));
  EXPECT_TRUE(tktest::Traced(env, mark, "Error in ld.Math.RotTable(n): wrong type of n"));
  EXPECT_FALSE(m.RotTable("4"));
}

TEST(Math, CustomRandomDrawsByWeightAndSurvivesAllZero) {
  qvtest::GameEnv env;
  env.StartLevel();
  const game::LdMath& m = ld().Math;
  int seen[4] = {0, 0, 0, 0};
  const int n = 6000;
  // Results run from 1 to 3, so slot 0 must stay empty. The weights 2, 3 and 1 add up to 6, which
  // gives shares of 1/3, 1/2 and 1/6. With 6000 draws the tolerance of 0.03 is more than four
  // standard deviations wide.
  for (int i = 0; i < n; ++i) ++seen[m.CustomRandom(3, {2, 3, 1})];
  EXPECT_EQ(seen[0], 0);
  EXPECT_NEAR(seen[1] / double(n), 2.0 / 6, 0.03);
  EXPECT_NEAR(seen[2] / double(n), 3.0 / 6, 0.03);
  EXPECT_NEAR(seen[3] / double(n), 1.0 / 6, 0.03);
  // A weight of 0 is never drawn; a missing one counts as 1.
  for (int i = 0; i < 200; ++i) EXPECT_NE(m.CustomRandom(3, {0, 1}), 1);
  size_t mark = tktest::Mark(env);
  // With no weight left to draw by, the answer falls back to 1 and is traced. Weights passed as a
  // script value take the same way.
  EXPECT_EQ(m.CustomRandom(3, {0, 0, 0}), 1);
  EXPECT_TRUE(tktest::Traced(env, mark, "CustomRandom"));
  EXPECT_EQ(m.CustomRandom(3, eng::Value(eng::Json::array({0, 0, 0}))), 1);
}

TEST(Collision, LinesMeetByTheirRules) {
  const game::LdCollision c;
  struct Case {
    const char* what;
    // Two points for each line, as x1, y1, x2, y2 of the first and then of the second.
    double l[8];
    bool in_line;
    std::optional<PosXY> want;
  };
  // The case outside the segments: y = x meets y = 10 - x/10 at x = 100/11, about 9.09, far beyond
  // the first segment's end at (1, 1). So the point is found for endless lines and refused once
  // in_line is set. A line whose two ends coincide is treated as a point.
  const Case cases[] = {
      {"crossing", {0, 0, 10, 10, 0, 10, 10, 0}, false, PosXY{5, 5}},
      {"crossing within", {0, 0, 10, 10, 0, 10, 10, 0}, true, PosXY{5, 5}},
      {"lines meet outside the segments", {0, 0, 1, 1, 0, 10, 10, 9}, false, PosXY{100.0 / 11, 100.0 / 11}},
      {"segments do not", {0, 0, 1, 1, 0, 10, 10, 9}, true, std::nullopt},
      {"coincident verticals", {5, 0, 5, 10, 5, 2, 5, 8}, false, std::nullopt},
      {"parallel slopes", {0, 0, 10, 10, 0, 1, 10, 11}, false, std::nullopt},
      {"a point on a sloped line", {5, 5, 5, 5, 0, 0, 10, 10}, true, PosXY{5, 5}},
      {"a point off the line takes the line's point", {5, 1, 5, 1, 0, 0, 10, 10}, false, PosXY{5, 5}},
      {"a point off the line, within", {5, 1, 5, 1, 0, 0, 10, 10}, true, std::nullopt},
      {"an end counts as inside", {0, 0, 10, 0, 10, -5, 10, 5}, true, PosXY{10, 0}},
  };
  for (const Case& k : cases) {
    auto got = c.LineWithLine(k.l[0], k.l[1], k.l[2], k.l[3], k.l[4], k.l[5], k.l[6], k.l[7], k.in_line);
    // Both sides must agree on whether there is a point before the coordinates are read, since the
    // loop goes on to dereference both.
    ASSERT_EQ(got.has_value(), k.want.has_value()) << k.what;
    if (!got) continue;
    EXPECT_NEAR(got->pos_x, k.want->pos_x, 1e-9) << k.what;
    EXPECT_NEAR(got->pos_y, k.want->pos_y, 1e-9) << k.what;
  }
}

TEST(Collision, TheFootOfAPerpendicularHasAThousandPixelProbe) {
  const game::LdCollision c;
  // The foot at (15, 0) lies past the segment's end at x = 10. It is therefore given for the
  // endless line but refused when the last argument asks for the segment.
  auto foot = c.NormalFromDotToLine(15, -5, 0, 0, 10, 0);
  ASSERT_TRUE(foot);
  EXPECT_NEAR(foot->pos_x, 15, 1e-9);
  EXPECT_NEAR(foot->pos_y, 0, 1e-9);
  EXPECT_FALSE(c.NormalFromDotToLine(15, -5, 0, 0, 10, 0, true));
  auto inside = c.NormalFromDotToLine(5, -5, 0, 0, 10, 0, true);
  ASSERT_TRUE(inside);
  EXPECT_NEAR(inside->pos_x, 5, 1e-9);
  // 1500 px away: the foot lies on the segment but outside the probe.
  EXPECT_FALSE(c.NormalFromDotToLine(5, -1500, 0, 0, 10, 0, true));
  // Without the segment condition the limited probe does not matter, and the same distant dot has
  // its foot.
  EXPECT_TRUE(c.NormalFromDotToLine(5, -1500, 0, 0, 10, 0, false));
}

}  // namespace
