// Property animation: channels, replacement, stopping, curves and options.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/api.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Kind;
using eng::Obj;
using eng::Prop;

// Each test starts with a fresh engine and one sprite in the level. The engine is declared first
// because the sprite is created in it, and so it also outlives the handle.
class PropertyAnim : public ::testing::Test {
 protected:
  qvtest::TestEngine e;
  Obj box = eng::Create(Kind::Sprite, "spr_box", eng::LevelRoot());
};

// One second from 0 to 100 on every property of the channel.
eng::KeyList Ramp(double to = 100) { return {{0, 0, {0}}, {1, 0, {to}}}; }

// One case: the channels already running, the one started over them half-way, and which of the
// running ones must give way. Channels are given by number here; the case names tell what each
// number drives.
struct Replacement {
  const char* name;
  std::vector<int> running;
  int started;
  std::vector<int> replaced;  // of `running`, the ones that must go silently
};

// Joins the fixture with the case as parameter, so each row runs on an engine of its own.
class ChannelReplacement : public PropertyAnim, public ::testing::WithParamInterface<Replacement> {};

TEST_P(ChannelReplacement, ReplacesOverlappingChannelsWithoutTheirEndActions) {
  const Replacement& c = GetParam();
  std::map<int, int> ended;
  // The channel number is captured by value since it changes with each turn of the loop; the
  // counts are shared by reference.
  for (int ch : c.running) box.animate(ch, Ramp(), [&ended, ch] { ++ended[ch]; });
  // Half of the one-second ramp, so the running animations are neither fresh nor finished when the
  // new one starts.
  e->Advance(0.5);
  int new_ended = 0;
  box.animate(c.started, Ramp(10), [&] { ++new_ended; });
  e->Settle();
  EXPECT_EQ(new_ended, 1);
  for (int ch : c.running) {
    bool replaced = std::find(c.replaced.begin(), c.replaced.end(), ch) != c.replaced.end();
    // Indexing the map makes a zero for a channel whose end action never ran, which is the value a
    // replaced one must show.
    EXPECT_EQ(ended[ch], replaced ? 0 : 1) << "channel " << ch;
  }
}

// Any shared property is enough to replace the whole older animation: x over xy ends its y part
// too. The last two rows share nothing, so both animations must reach their ends.
INSTANTIATE_TEST_SUITE_P(
    Channels, ChannelReplacement,
    ::testing::Values(Replacement{"same", {0}, 0, {0}},
                      Replacement{"xy_over_x", {3}, 0, {3}},
                      Replacement{"xy_over_y", {3}, 1, {3}},
                      Replacement{"x_and_y_under_xy", {0, 1}, 3, {0, 1}},
                      Replacement{"scales_under_both", {4, 5}, 6, {4, 5}},
                      Replacement{"both_scales_over_one", {6}, 5, {6}},
                      Replacement{"colours_under_colour", {9, 11}, 12, {9, 11}},
                      Replacement{"x_leaves_y", {1}, 0, {}},
                      Replacement{"alpha_leaves_scale", {6}, 8, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyAnim, AReplacedXyAnimationStopsMovingY) {
  box.animate(3, Ramp());
  e->Advance(0.5);
  // About 50 here, half-way to 100. Had the y part gone on, it would be 100 after Settle.
  const double y = box.y();
  box.animate(0, Ramp(10));
  e->Settle();
  EXPECT_DOUBLE_EQ(box.y(), y);
  EXPECT_DOUBLE_EQ(box.x(), 10);
  EXPECT_FALSE(box.animating(Prop::Y));
}

TEST_F(PropertyAnim, StopNeverRunsTheEndActionAndLeavesTheCurrentValue) {
  int ended = 0;
  box.animate("alpha", Ramp(1), [&] { ++ended; });
  e->Advance(0.25);
  // Started as "alpha" and stopped as "alp": both names must lead to the same channel.
  box.stop_animation("alp");
  EXPECT_FALSE(box.animating(Prop::Alpha));
  const double alpha = box.alpha();
  // Well past the second at which the ramp would have ended, so a late end action would show.
  e->Advance(2);
  EXPECT_EQ(ended, 0);
  EXPECT_DOUBLE_EQ(box.alpha(), alpha);
}

// `code` picks the easing. The middle values fit squares: easing in gives 100 * 0.5 * 0.5 = 25,
// easing out 100 - 25 = 75; the linear and the two-sided curve both pass through 50.
struct Curve {
  const char* name;
  int code;
  double mid;  // the value half-way through a 0 -> 100 segment
};

// Runs the same check once for each easing code, on a new sprite.
class Curves : public PropertyAnim, public ::testing::WithParamInterface<Curve> {};

TEST_P(Curves, TheLaterKeysCodeShapesTheSegmentAndTheEndIsExact) {
  // The first key gets 3 - code, which differs from the code in every case. For ease_in it is 2,
  // so taking the wrong key would give 75 at the middle and not 25.
  const int code = GetParam().code;
  int ended = 0;
  // The first key's code must not matter.
  box.animate(0, {{0, 3 - code, {0}}, {1, code, {100}}}, [&] { ++ended; });
  e->Advance(0.5);
  EXPECT_NEAR(box.x(), GetParam().mid, 1e-6);
  EXPECT_TRUE(box.animating(Prop::X));
  e->Advance(0.5);
  EXPECT_EQ(ended, 1);
  // Compared without a tolerance, unlike the middle: the last key's value must be stored as it
  // stands and not computed.
  EXPECT_EQ(box.x(), 100) << "the end value is set exactly";
  EXPECT_FALSE(box.animating(Prop::X));
}

INSTANTIATE_TEST_SUITE_P(Codes, Curves,
                         ::testing::Values(Curve{"linear", 0, 50}, Curve{"ease_in", 1, 25},
                                           Curve{"ease_out", 2, 75}, Curve{"ease_in_out", 3, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PropertyAnim, BeforeTheFirstKeyItsValueHoldsAndIsSetAtOnce) {
  box.pos(-5, -5);
  box.animate(3, {{0.5, 0, {20, 30}}, {1, 0, {40, 70}}});
  // Checked before any time has passed: animate itself has to apply the first key, although that
  // key lies half a second ahead.
  EXPECT_DOUBLE_EQ(box.x(), 20);
  EXPECT_DOUBLE_EQ(box.y(), 30);
  e->Advance(0.25);
  EXPECT_DOUBLE_EQ(box.x(), 20);
  e->Advance(0.5);
  // The time is now 0.75, the middle of the segment from 0.5 to 1: x is 20 + 20 / 2 = 30 and y is
  // 30 + 40 / 2 = 50.
  EXPECT_NEAR(box.x(), 30, 1e-6);
  EXPECT_NEAR(box.y(), 50, 1e-6);
}

TEST_F(PropertyAnim, LoopNeverEndsAndWraps) {
  int ended = 0;
  box.animate(0, Ramp(), [&] { ++ended; }, {.loop = true});
  EXPECT_DOUBLE_EQ(e->Settle(3), 0) << "a loop is never pending";
  e->Advance(2.25);
  // After 2.25 seconds of a one-second loop, two rounds are over and a quarter of the third is
  // done: 25.
  EXPECT_NEAR(box.x(), 25, 1e-6);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(box.animating(Prop::X));
}

TEST_F(PropertyAnim, RelativeValuesAddToTheStartValues) {
  // These are the starting values that the keys below are added to. At half time x is 200 + 5 and
  // y is 50 - 10.
  box.pos(200, 50).scale(2);
  box.animate("pos", {{0, 0, {0, 0}}, {1, 0, {10, -20}}}, {}, {.relative = true});
  box.animate("scale_x", {{0, 0, {0}}, {1, 0, {0.5}}}, {}, {.relative = true});
  e->Advance(0.5);
  EXPECT_NEAR(box.x(), 205, 1e-6);
  EXPECT_NEAR(box.y(), 40, 1e-6);
  e->Settle();
  EXPECT_DOUBLE_EQ(box.x(), 210);
  EXPECT_DOUBLE_EQ(box.y(), 30);
  EXPECT_DOUBLE_EQ(box.scale_x(), 2.5);
  // Only scale_x was animated, from 2 to 2.5; its partner must keep its value.
  EXPECT_DOUBLE_EQ(box.scale_y(), 2);
}

TEST_F(PropertyAnim, NamedChannelsDriveTheirProperties) {
  // Several names may drive the same property, and a combined one drives two or three. A new
  // channel name belongs here, and a new property in the list below as well.
  const std::vector<std::pair<std::string, std::vector<Prop>>> cases = {
      {"pos_x", {Prop::X}},           {"x", {Prop::X}},
      {"pos_y", {Prop::Y}},           {"pos_xy", {Prop::X, Prop::Y}},
      {"scale_x", {Prop::ScaleX}},    {"scale_y", {Prop::ScaleY}},
      {"scale_xy", {Prop::ScaleX, Prop::ScaleY}},
      {"ang", {Prop::Angle}},         {"alp", {Prop::Alpha}},
      {"color_r", {Prop::R}},         {"color_g", {Prop::G}},
      {"color_b", {Prop::B}},         {"color", {Prop::R, Prop::G, Prop::B}},
      {"z", {Prop::Z}},               {"croprect_x", {Prop::CropX}},
      {"croprect_y", {Prop::CropY}},  {"croprect_w", {Prop::CropW}},
      {"croprect_h", {Prop::CropH}}};
  const std::vector<Prop> all = {Prop::X, Prop::Y, Prop::ScaleX, Prop::ScaleY, Prop::Angle, Prop::Alpha, Prop::R,
                                 Prop::G, Prop::B, Prop::Z, Prop::CropX, Prop::CropY, Prop::CropW, Prop::CropH};
  for (const auto& [name, props] : cases) {
    SCOPED_TRACE(name);
    // A new sprite for each name, so that a value left by an earlier case can't pass for this
    // one's.
    Obj o = eng::Create(Kind::Sprite, "spr_" + name, eng::LevelRoot());
    // One number per key, even for channels with several properties: "color" must bring r, g and b
    // to 0.75 alike. The value also has to differ from each property's default, or the check of
    // the undriven ones would fail.
    o.animate(name, {{0, 0, {0.5}}, {1, 0, {0.75}}});
    e->Settle();
    for (Prop p : all) {
      bool driven = std::find(props.begin(), props.end(), p) != props.end();
      double v = eng::GetProp(*o.get(), p);
      if (driven)
        EXPECT_DOUBLE_EQ(v, 0.75) << static_cast<int>(p);
      else
        EXPECT_NE(v, 0.75) << static_cast<int>(p);
    }
  }
  // Emptied so that the message found can only come from the call that follows.
  e->trace().Clear();
  box.animate("wobble", Ramp());
  EXPECT_TRUE(e->trace().Contains("unknown channel wobble"));
  EXPECT_FALSE(box.animating(Prop::X));
}

TEST_F(PropertyAnim, AnEmptyKeyListLeavesTheValuesAlone) {
  box.pos(40, 60).alpha(0.5);
  int ended = 0;
  // With no keys there is nothing to set and no duration, yet the end action must still run once,
  // so code that waits for it goes on.
  box.animate(3, {}, [&] { ++ended; });
  box.animate(8, {});
  EXPECT_DOUBLE_EQ(box.x(), 40);
  EXPECT_DOUBLE_EQ(box.y(), 60);
  e->Settle();
  EXPECT_DOUBLE_EQ(box.x(), 40);
  EXPECT_DOUBLE_EQ(box.alpha(), 0.5);
  EXPECT_EQ(ended, 1);
}

TEST_F(PropertyAnim, DeletingTheObjectEndsItsAnimationsSilently) {
  int ended = 0;
  box.animate(0, Ramp(), [&] { ++ended; });
  e->Advance(0.5);
  box.del();
  e->Settle();
  EXPECT_EQ(ended, 0);
  // Nothing of the deleted sprite may remain pending, or the engine would go on counting as busy.
  EXPECT_FALSE(e->Busy());
}

}  // namespace
