/*
 * Runs the tweens, throws, waves and key list builders of ld().Anim on plain sprites and compares
 * positions, flags and callbacks with times worked out by hand. Most tests start a motion, advance
 * the clock to just before its expected end, then just past it, so a changed duration fails on one
 * side. Several also check what comes back to the caller: the answered time, and the defaults
 * written into a parameter struct that is passed in and may be used again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::ld;
constexpr double kPi = std::numbers::pi;

class Tweens : public ::testing::Test {
 protected:
  void SetUp() override { env.StartLevel(); }
  qvtest::GameEnv env;
};

// The answer is the time of the whole range, 0.3 s, but a fade from 0.5 covers half of it and ends
// after 0.15 s, between the checks at 0.14 and 0.16. The fade out starts from 1 and takes the full
// 0.3 s; its callback sets done back to false.
TEST_F(Tweens, LightKeepsItsSpeedForTheFullRange) {
  eng::Obj o = tktest::Sprite("spr_glow");
  o.alpha(0.5);
  bool done = false;
  EXPECT_EQ(ld().Anim.Light("spr_glow", true, {}, {}, [&] { done = true; }), 0.3);
  env->Advance(0.14);
  EXPECT_FALSE(done);
  env->Advance(0.02);
  EXPECT_TRUE(done);
  EXPECT_EQ(o.alpha(), 1);
  ld().Anim.Light("spr_glow", false, {}, {}, [&] { done = false; });
  env->Advance(0.32);
  EXPECT_FALSE(done);
  EXPECT_EQ(o.alpha(), 0);
}

TEST_F(Tweens, SetClampsAlphaTurnsTheShortWayAndSwitchesFlagsByTimer) {
  eng::Obj o = tktest::Sprite("spr_set");
  o.angle(6.2).input(true);
  // The angle 6.2 is first rewritten as 6.2 - 2 pi, about -0.083, so the turn to 0.1 is 0.183
  // forward instead of 6.1 back. Input goes off in the next frame, not within the call.
  ld().Anim.Set("spr_set", {{"alpha", 1.5}, {"angle", 0.1}, {"input", 0}}, 1);
  // The turn starts a little below 0 and goes forward to 0.1.
  EXPECT_NEAR(o.angle(), 6.2 - 2 * kPi, 1e-9);
  EXPECT_TRUE(o.input());
  env->Frame();
  EXPECT_FALSE(o.input());
  env->Advance(1.05);
  EXPECT_EQ(o.alpha(), 1);
  EXPECT_NEAR(o.angle(), 0.1, 1e-9);
  // A flag switched on changes as the tween ends.
  ld().Anim.Set("spr_set", {{"input", 1}, {"alpha", 0}}, 0.4);
  env->Advance(0.3);
  EXPECT_FALSE(o.input());
  env->Advance(0.15);
  EXPECT_TRUE(o.input());
  // Without a time everything is set at once.
  ld().Anim.Set("spr_set", {{"pos_x", 40}, {"visible", 0}});
  EXPECT_EQ(o.x(), 40);
  EXPECT_FALSE(o.visible());
}

TEST_F(Tweens, SetWithARelativeListMapsItsFractions) {
  eng::Obj o = tktest::Sprite("spr_rel", 100);
  // The fractions run from the present value to the target: 1.5 gives 100 + 1.5 * 100 = 250, past
  // the target, before the last key settles on 200.
  ld().Anim.Set("spr_rel", {{"pos_x", 200}}, eng::KeyList{{0, 0, {0}}, {0.5, 0, {1.5}}, {1, 0, {1}}});
  env->Advance(0.5);
  EXPECT_NEAR(o.x(), 250, 1e-6);
  env->Advance(0.55);
  EXPECT_NEAR(o.x(), 200, 1e-6);
  size_t mark = tktest::Mark(env);
  // A single key is too short a list. The text matched below has to follow the message letter for
  // letter, its spelling "lenght" included.
  ld().Anim.Set("spr_rel", {{"pos_x", 0}}, eng::KeyList{{0.25, 2, {0.37}}});
  auto lines = env.TraceSince(mark);
  const bool with_list = std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Error in ld.Anim.Set: lenght of slowTimeOrLiquid low") != std::string::npos &&
           l.find("1 => 0.25") != std::string::npos && l.find("2 => 2") != std::string::npos &&
           l.find("3 => 0.37") != std::string::npos;
  });
  EXPECT_TRUE(with_list) << "the trace line holds the caller's list";
}

// The rectangle flags: switched on, the input or crop rectangle is in use
// again (the one it had, else the drawn area); off, it is dropped. Both
// spellings name the same flag.
TEST_F(Tweens, SetSwitchesTheRectangleFlagsBothWays) {
  const struct {
    const char* flag;
    bool crop;
    bool had_one;
  } cases[] = {
      {"rect_init", false, true},      {"inputrect_init", false, false},
      {"crop_init", true, true},       {"croprect_init", true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    eng::Obj o = tktest::Sprite("spr_flag_" + std::to_string(n++), 500, 400);
    o.size(80, 60).input(true);
    // Setting a rectangle and then switching it off leaves it stored but out of use, the state the
    // flag must bring back. With none stored, the 80 by 60 sprite gets its drawn area round its
    // centre: -40, -30, 80, 60.
    if (c.had_one) {
      c.crop ? o.crop(0, 0, 10, 10) : o.rect(0, 0, 10, 10);
      c.crop ? o.crop_off() : o.rect_off();
    }
    auto on = [&] { return c.crop ? o.crop_on() : o.rect_custom(); };
    auto rect = [&] { return c.crop ? o.crop() : o.rect(); };
    ld().Anim.Set(o.name(), {{c.flag, 1}}, 0.4);
    env->Advance(0.3);
    EXPECT_FALSE(on()) << "switched on as the tween ends";
    env->Advance(0.15);
    ASSERT_TRUE(on());
    const eng::Rect want = c.had_one ? eng::Rect{0, 0, 10, 10} : eng::Rect{-40, -30, 80, 60};
    EXPECT_EQ(rect().x, want.x);
    EXPECT_EQ(rect().y, want.y);
    EXPECT_EQ(rect().w, want.w);
    EXPECT_EQ(rect().h, want.h);
    ld().Anim.Set(o.name(), {{c.flag, 0}});
    EXPECT_FALSE(on());
    o.visible(false);
  }
}

TEST_F(Tweens, FlyWaitsItsPauseAndAnswersTheFlightTime) {
  eng::Obj o = tktest::Sprite("spr_fly");
  game::FlyParams p;
  p.pos_x = 300;
  p.pos_y = 400;
  p.pause = 1;
  bool landed = false;
  p.func_end = [&] { landed = true; };
  // The way is 500 long; over the speed of 2000 that is 0.25, and the 0.5 expected is its square
  // root. The pause of 1 s is not in the answer, so the landing comes at 1.5 s.
  EXPECT_NEAR(ld().Anim.Fly("spr_fly", p), 0.5, 1e-12);
  EXPECT_EQ(p.speed, 2000);  // the defaults come back in the caller's struct
  EXPECT_EQ(p.interpolation, 2);
  env->Advance(1.0);
  EXPECT_EQ(o.x(), 0);
  env->Advance(0.45);
  EXPECT_FALSE(landed);
  env->Advance(0.1);
  EXPECT_TRUE(landed);
  EXPECT_EQ(o.x(), 300);
  EXPECT_EQ(o.y(), 400);
}

TEST_F(Tweens, AngNormTurnsForwardAndEndsNormalised) {
  eng::Obj o = tktest::Sprite("spr_dial");
  o.angle(6.0);
  game::AngNormParams p;
  const double d = ld().Anim.AngNorm("spr_dial", 0.2, {}, p);
  EXPECT_NEAR(o.angle(), 6.0 - 2 * kPi, 1e-9);
  // The turn from about -0.283 to 0.2 is 0.483 radians, which gives (0.483 / 8) ^ 0.75, about 0.12
  // s.
  EXPECT_NEAR(d, std::pow((0.2 - (6.0 - 2 * kPi)) / 8, 0.75), 1e-12);
  EXPECT_EQ(p.speed, 8);
  env->Advance(d + 0.05);
  EXPECT_NEAR(o.angle(), 0.2, 1e-9);
}

TEST_F(Tweens, ScaleToItsOwnSizeTakesNoTime) {
  tktest::Sprite("spr_s").scale(0.5);
  EXPECT_EQ(ld().Anim.Scale("spr_s", 0.5), 0);
  // From 0.5 by 0.5 to 1 by 1.5, the answer equals the larger change, 1 in y, and not the 0.5 in
  // x.
  EXPECT_EQ(ld().Anim.ScaleXY("spr_s", 1, 1.5), 1);
}

// The stop answers whether the object was ever started, not whether it still moves: false before
// the first start, true after it, and true again on a second stop.
TEST_F(Tweens, LevitationDriftsUntilStoppedOrDeleted) {
  eng::Obj o = tktest::Sprite("spr_float", 100, 100);
  EXPECT_FALSE(ld().Anim.ObjLevitationStop("spr_float"));
  ld().Anim.ObjLevitationStart("spr_float");
  ASSERT_TRUE(ld().Anim.Levitation("spr_float"));
  // Each channel swings round where it stood, by 2 to 4 pixels and 0.02 to
  // 0.04 radians.
  const struct {
    eng::Prop prop;
    double rest, least, most;
  } channels[] = {{eng::Prop::X, 100, 2, 4}, {eng::Prop::Y, 100, 2, 4}, {eng::Prop::Angle, 0, 0.02, 0.04}};
  auto value = [&o](eng::Prop p) { return p == eng::Prop::X ? o.x() : p == eng::Prop::Y ? o.y() : o.angle(); };
  double swing[3] = {0, 0, 0};
  // 20 s in steps of 0.05 s record the widest swing of each channel. A sample can fall beside the
  // peak, so the least swing is checked at 95 percent.
  for (int step = 0; step < 400; ++step) {
    env->Advance(0.05);
    for (size_t c = 0; c < 3; ++c) swing[c] = std::max(swing[c], std::fabs(value(channels[c].prop) - channels[c].rest));
  }
  for (size_t c = 0; c < 3; ++c) {
    EXPECT_TRUE(o.animating(channels[c].prop)) << c;
    EXPECT_GT(swing[c], channels[c].least * 0.95) << c;
    EXPECT_LE(swing[c], channels[c].most + 1e-9) << c;
  }
  EXPECT_TRUE(ld().Anim.ObjLevitationStop("spr_float"));
  for (const auto& c : channels) EXPECT_FALSE(o.animating(c.prop));
  EXPECT_TRUE(ld().Anim.ObjLevitationStop("spr_float"));
  ld().Anim.ObjLevitationStart("spr_float");
  o.del();
  env->Advance(20);  // cycle ends find nothing to move
  EXPECT_FALSE(eng::Exists("spr_float"));
}

TEST_F(Tweens, NeedShowsItsRemarkAfterTheAnimationAndOnlyThenUnlocks) {
  eng::Obj a = eng::Create(eng::Kind::Anim, "anm_guard", eng::LevelRoot());
  // 10 frames at 25 a second last 0.4 s, so the lock still holds at 0.3 s and is gone at 0.45 s.
  a.get()->sequences["no"] = {10, 25};
  game::CommonImpl* impl = game::CommonImpl::Get();
  svtest::Spy bbt("interface", {"BBTShow"});
  ld().Anim.Need("anm_guard", "no", "str_guard_no");
  EXPECT_TRUE(impl->LockStateNow());
  env->Advance(0.3);
  EXPECT_TRUE(impl->LockStateNow());
  EXPECT_TRUE(bbt.calls().empty());
  env->Advance(0.15);
  EXPECT_FALSE(impl->LockStateNow());
  ASSERT_EQ(bbt.calls().size(), 1u);
  EXPECT_EQ(bbt.calls()[0].rfind("BBTShow(str_guard_no", 0), 0u) << bbt.calls()[0];
}

TEST_F(Tweens, KeyListBuilders) {
  // Each of the 3 items moves for 0.5 of the time, and their starts spread over the rest: 0, 0.25
  // and 0.5. The last one therefore ends at 1.
  auto items = ld().Anim.Liquid(1, 3, 0, 1, 0.5);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_NEAR(items[1][1].t, 0.25 + 0.01, 1e-12);
  EXPECT_NEAR(items[2][1].t, 0.5 + 0.01, 1e-12);
  EXPECT_NEAR(items[2].back().t, 1, 1e-12);
  EXPECT_NEAR(items[0][2].t, 0.25, 1e-12);  // there and back: the top halfway
  auto spiral = ld().Anim.Spiral({0, 0}, {100, 0}, 0, 2, 20);
  ASSERT_EQ(spiral.size(), 21u);
  EXPECT_NEAR(spiral.front().v[0], 0, 1e-9);
  EXPECT_NEAR(spiral.front().v[1], 0, 1e-9);
  EXPECT_NEAR(spiral.back().v[0], 100, 1e-9);
  EXPECT_EQ(spiral.back().t, 2);
}

TEST_F(Tweens, AThrowFallsInWholeStepsAndLandsMirroredOrBackwards) {
  eng::Obj a = tktest::Sprite("spr_a", 200, 400);
  eng::Obj b = tktest::Sprite("spr_b", 500, 400);
  b.scale(-1, 1);
  game::DropParams p;
  p.v_x = 10;
  p.v_y = -60;
  int landed = 0;
  p.func_end = [&] { ++landed; };
  ld().Anim.ObjDrop("spr_a", p);
  // The same p serves both throws, so a g stored by the first would fix the second one's as well.
  ld().Anim.ObjDrop("spr_b", p);
  EXPECT_FALSE(p.g);  // drawn or taken per throw, never written back
  EXPECT_EQ(p.scale, 1.1);
  EXPECT_TRUE(eng::Exists("tmr_common_impl_anim_objdrop_spr_a"));
  env->Advance(0.1);
  EXPECT_LT(a.y(), 400);  // it rises first
  env->Advance(10);
  EXPECT_EQ(landed, 2);
  EXPECT_GT(a.y(), 1000);
  // x moves one pixel per step: the throw lasted a whole number of steps.
  const double steps = a.x() - 200;
  EXPECT_NEAR(steps, std::round(steps), 1e-9);
  EXPECT_NEAR(a.scale_x(), 1.1, 1e-9);
  EXPECT_NEAR(b.scale_x(), -1.1, 1e-9);
  EXPECT_NEAR(b.scale_y(), 1.1, 1e-9);

  eng::Obj c = tktest::Sprite("spr_c", 300, 300);
  game::DropParams r;
  // Run backwards, the flight ends where the sprite stood, at 300, 300 and scale 1, instead of
  // starting there.
  r.reverse = true;
  ld().Anim.ObjDrop("spr_c", r);
  env->Frame();
  EXPECT_TRUE(c.y() > 1000 || c.y() < -1000);  // it starts far away
  env->Advance(30);
  EXPECT_EQ(c.x(), 300);
  EXPECT_EQ(c.y(), 300);
  EXPECT_NEAR(c.scale_x(), 1, 1e-9);
}

// Speeds the caller gives are not drawn: only the turn's sign takes a number
// from the seeded source, so what follows in a seeded run stays the same.
TEST_F(Tweens, AThrowWithItsSpeedsGivenDrawsOnlyTheTurnsSign) {
  eng::Obj o = tktest::Sprite("spr_seeded", 200, 400);
  eng::Random& random = env->random();
  // A rehearsal with the same seed records the sign and the number that follows it. After seeding
  // again, a throw that drew more or fewer numbers would leave Next answering something other than
  // after_sign.
  random.Seed(77);
  const int sign = random.Int(0, 1);
  const uint64_t after_sign = random.Next();
  random.Seed(77);
  game::DropParams p;
  p.v_x = 10;
  p.v_y = -60;
  p.v_a = 0.5;
  ld().Anim.ObjDrop("spr_seeded", p);
  EXPECT_EQ(random.Next(), after_sign);
  env->Advance(10);
  EXPECT_NEAR(o.angle(), sign ? 0.5 : -0.5, 1e-9);
}

TEST_F(Tweens, GroupThrowsCallBackOnceAndAStuckThrowStillLands) {
  for (const char* n : {"spr_g1", "spr_g2", "spr_g3"}) tktest::Sprite(n, 100, 500);
  int calls = 0;
  game::DropParams p;
  // The third sprite waits 3 * 0.1 = 0.3 s, so at 0.25 s it has not moved. The calls are counted,
  // not flagged, so that one callback per sprite would show as 3.
  ld().Anim.ObjsDrop({"spr_g1", "spr_g2", "spr_g3"}, [&] { ++calls; }, 0.1, p);
  env->Advance(0.25);
  EXPECT_EQ(eng::O("spr_g3").y(), 500);  // its pause is 0.3 s
  env->Advance(20);
  EXPECT_EQ(calls, 1);

  tktest::Sprite("spr_stuck", 10, 10);
  game::DropParams still;
  // With no speed and no gravity the sprite would never fall away, so a limit of 60 s ends the
  // throw and still runs func_end. The trace line is there before any time has passed.
  still.v_x = 0;
  still.v_y = 0;
  still.g = 0;
  bool landed = false;
  still.func_end = [&] { landed = true; };
  size_t mark = tktest::Mark(env);
  ld().Anim.ObjDrop("spr_stuck", still);
  EXPECT_TRUE(tktest::Traced(env, mark, "lands after 60 s"));
  env->Advance(59.9);
  EXPECT_FALSE(landed);
  env->Advance(0.2);
  EXPECT_TRUE(landed);
}

TEST_F(Tweens, WavesAndGroupFades) {
  std::vector<std::string> objs;
  for (int i = 1; i <= 7; ++i) objs.push_back(tktest::Sprite("spr_w" + std::to_string(i), i * 10.0).name());
  game::ScaleWaveParams p;
  bool waved = false;
  // The answer covers the whole wave over the seven sprites, so the callback falls between 0.9 and
  // 0.95 s.
  EXPECT_NEAR(ld().Anim.ScaleWave(objs, 1.3, [&] { waved = true; }, p), 0.925, 1e-12);
  EXPECT_EQ(p.t_half, 0.2);
  env->Advance(0.9);
  EXPECT_FALSE(waved);
  env->Advance(0.05);
  EXPECT_TRUE(waved);
  bool lit = false;
  // An empty list has nothing to fade, yet its callback must still run, or a caller waiting for it
  // would hang.
  ld().Anim.ObjsLight({}, true, [&] { lit = true; });
  env->Frame();
  EXPECT_TRUE(lit);
  int fades = 0;
  for (const auto& o : objs) eng::O(o).alpha(0);
  ld().Anim.ObjsLightWave(objs, true, 0, 0, [&] { ++fades; });
  env->Advance(1);
  EXPECT_EQ(fades, 1);
  EXPECT_EQ(eng::O("spr_w7").alpha(), 1);
}

TEST_F(Tweens, APathWalksPointToPoint) {
  eng::Obj o = tktest::Sprite("spr_walker");
  bool done = false;
  // At 100 pixels a second the first leg takes 1 s, so at 1.5 s the sprite is halfway along the
  // second, and it is done at 2 s.
  ld().Anim.ObjPath("spr_walker", {{0, 0}, {100, 0}, {100, 100}}, 100, [&] { done = true; });
  env->Advance(1.5);
  EXPECT_EQ(o.x(), 100);
  EXPECT_NEAR(o.y(), 50, 1e-6);
  env->Advance(0.55);
  EXPECT_TRUE(done);
  bool at_once = false;
  // A single point makes no leg, so the callback runs before the call returns.
  ld().Anim.ObjPath("spr_walker", {{5, 5}}, 100, [&] { at_once = true; });
  EXPECT_TRUE(at_once);
}

TEST_F(Tweens, AVortexSpiralsItsPartsInAndCleansUp) {
  tktest::Sprite("spr_core", 300, 200, "rm_fxhall").z(4);
  game::VortexSettings s;
  bool done = false;
  ld().Anim.Vortex("spr_core", s, [&] { done = true; });
  EXPECT_EQ(s.P, 5);  // the defaults come back in the caller's settings
  eng::Obj part("spr_core_vortex_1");
  ASSERT_TRUE(part.exists());
  EXPECT_TRUE(eng::Exists("spr_core_vortex_5"));
  EXPECT_EQ(part.parent().name(), "rm_fxhall");
  EXPECT_EQ(part.z(), 5);
  EXPECT_NEAR(part.x(), 500, 1e-9);  // on the circle at angle 0
  // Traced moves the mark past the lines it has read, so the later check for the missing object
  // sees only lines written after this one.
  size_t mark = tktest::Mark(env);
  ld().Anim.Vortex("spr_core", s);
  EXPECT_TRUE(tktest::Traced(env, mark, "Error! double run of ld.Anim.Vortex"));
  env->Advance(0.45);
  // The callback comes once the parts have reached the core at 300, 200; the parts themselves are
  // removed later.
  EXPECT_TRUE(done);
  EXPECT_NEAR(part.x(), 300, 1e-9);
  EXPECT_NEAR(part.y(), 200, 1e-9);
  env->Advance(1.6);
  EXPECT_FALSE(part.exists());
  ld().Anim.Vortex("spr_nothing", s);
  EXPECT_TRUE(tktest::Traced(env, mark, "Error! obj not exist!"));
}

TEST_F(Tweens, BakedSwitchNumbersItsErrors) {
  tktest::Sprite("spr_bake");
  struct Case {
    eng::Args args;
    const char* line;
  };
  // Each row breaks one rule: too few arguments, a number given as a string, a value above 1, a
  // time above 100. The last row's value of 0.5 is in range, so only its time can fail.
  const Case cases[] = {
      {{"spr_bake"}, "Error 1 in ld.Anim.BakedSwitch: lengh of args is wrong"},
      {{"spr_bake", "0.5", 1}, "Error 2 in ld.Anim.BakedSwitch: wrong type of some argument"},
      {{"spr_bake", 1.5, 1}, "Error 3 in ld.Anim.BakedSwitch: val is out of bounds 0..1"},
      {{"spr_bake", "spr_bake", 0.5, 200}, "Error 4 in ld.Anim.BakedSwitch: time is out of bounds 0..100"},
  };
  for (const Case& c : cases) {
    size_t mark = tktest::Mark(env);
    ld().Anim.BakedSwitch(c.args);
    EXPECT_TRUE(tktest::Traced(env, mark, c.line)) << c.line;
  }
  // The object stays baked only while the switch runs; after its 0.5 s the alpha of 0.2 remains.
  ld().Anim.BakedSwitch({"spr_bake", 0.2, 0.5});
  EXPECT_TRUE(eng::O("spr_bake").baked());
  env->Advance(0.55);
  EXPECT_FALSE(eng::O("spr_bake").baked());
  EXPECT_NEAR(eng::O("spr_bake").alpha(), 0.2, 1e-9);
}

TEST_F(Tweens, ReTagPutsEachSpriteInATaggedNode) {
  eng::Obj a = eng::Create(eng::Kind::Anim, "anm_bird", eng::LevelRoot());
  tktest::Sprite("spr_bird_wing", 5, 5, "anm_bird").res("assets/levels/x/wing");
  ld().Anim.ReTag("anm_bird");
  EXPECT_TRUE(a.input());
  // The node takes the sprite's name with obj in place of spr and goes between it and anm_bird;
  // under it the sprite's own x drops from 5 to 0.
  eng::Obj node("obj_bird_wing");
  ASSERT_TRUE(node.exists());
  EXPECT_EQ(node.parent().name(), "anm_bird");
  EXPECT_EQ(node.tag(), "wing");
  EXPECT_EQ(eng::O("spr_bird_wing").parent().name(), "obj_bird_wing");
  EXPECT_EQ(eng::O("spr_bird_wing").x(), 0);
}

}  // namespace
