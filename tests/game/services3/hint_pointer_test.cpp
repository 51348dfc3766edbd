/*
 * Aims hint pointers at targets in a small level and checks what appears on screen, when it goes,
 * and what the show_hint table holds meanwhile. Pointer makes the call, the engine clock is moved
 * by hand with Advance, and scene objects are then looked up by names built from the target, such
 * as obj_hint_ plus the target for the holder. A GameEnv must exist and be taken to the hint level
 * before a pointer is asked for. Two forms are covered: trails with a ring over a place in the
 * scene, ending at 2.9 s, and a glow on an item or the helper, ending at 2.8 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/services3/hint_env.h"

namespace {

using game::cmn;
using hintenv::HintSpies;
using hintenv::ShowHint;

// With deploy set, the pointer is hung in the compound view even when a zoom-in is open; the layer
// test below shows the difference.
void Pointer(const std::string& target, bool deploy = false) {
  eng::Call("common_impl", "HintShowAnm", {target, deploy});
}

// The count is a running total over the life of the spies, so later checks in a test compare
// totals and not newly played sounds.
size_t Sounds(const HintSpies& s) { return s.sound.count("SoundSfx(reserved/aud_hint)"); }

TEST(HintPointer, TrailsFlyInRingLightsAndAllIsGoneAt2_9s) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  HintSpies spies;
  Pointer("gfx_fxporch_lamp");
  const std::string T = "gfx_fxporch_lamp";
  eng::Obj holder("obj_hint_" + T);
  // A fatal check, because the lines that follow read properties of this object.
  ASSERT_TRUE(holder.exists());
  EXPECT_EQ(holder.parent().name(), "rm_fxporch");
  EXPECT_EQ(holder.x(), -300);
  EXPECT_EQ(holder.y(), 100);
  EXPECT_EQ(holder.z(), 1000);
  EXPECT_FALSE(holder.input());
  // The holder starts fully transparent and has faded in by 0.45 s, so existence and visibility
  // are checked apart.
  EXPECT_EQ(holder.alpha(), 0);
  // A running pointer leaves two entries: its target, marked 1, and the target's room, naming the
  // target. Both must be gone at the end for the table to read as empty.
  EXPECT_EQ(ShowHint()[T], 1);
  EXPECT_EQ(ShowHint()["rm_fxporch"], T);
  EXPECT_EQ(Sounds(spies), 1u);
  EXPECT_TRUE(svtest::Traced(env, "target_name = gfx_fxporch_lamp   room = rm_fxporch"));
  // Trail i starts at 60 (i - 1) degrees on the 500 px circle, ends a sixth
  // of a turn further on the 40 px one.
  const double pi = std::acos(-1.0);
  // Trail 1 starts at (500, 0), trail 2 at about (250, 433) and trail 4 at (-500, 0), all relative
  // to the holder.
  for (int i = 1; i <= 6; ++i) {
    eng::Obj trail("pfx_hint_" + T + "_" + std::to_string(i));
    ASSERT_TRUE(trail.exists()) << i;
    EXPECT_EQ(trail.parent().name(), holder.name());
    EXPECT_NEAR(trail.x(), 500 * std::cos(pi / 3 * (i - 1)), 1e-6) << i;
    EXPECT_NEAR(trail.y(), 500 * std::sin(pi / 3 * (i - 1)), 1e-6) << i;
  }
  // The ring comes later, once the trails have flown in, so it must not exist at the start.
  EXPECT_FALSE(eng::Exists("pfx_hint_" + T + "_center"));

  env->Advance(0.45);
  EXPECT_EQ(holder.alpha(), 1);
  env->Advance(0.6);  // 1.05 s
  eng::Obj trail1("pfx_hint_" + T + "_1");
  // Trail 1 began at 0 degrees and so ends at 60: 40 * cos 60 = 20 and 40 * sin 60 = about 34.64.
  EXPECT_NEAR(trail1.x(), 40 * std::cos(pi / 3), 1e-6);
  EXPECT_NEAR(trail1.y(), 40 * std::sin(pi / 3), 1e-6);
  EXPECT_FALSE(trail1.fx_playing()) << "arrived trails stop emitting";
  // The holder's turn is the literal -3.14; the tolerance is tight enough that -pi, about 0.0016
  // away, would fail.
  EXPECT_NEAR(holder.angle(), -3.14, 1e-9);
  eng::Obj ring("pfx_hint_" + T + "_center");
  ASSERT_TRUE(ring.exists());
  EXPECT_EQ(ring.parent().name(), holder.name());
  EXPECT_EQ(ring.scale_x(), 1.6);
  EXPECT_EQ(ring.res(), "assets/interface/resources/fx/hint/fx_hint_ring");

  env->Advance(1.5);  // 2.55 s
  EXPECT_FALSE(trail1.exists());
  // The fade runs from 2.5 s to 2.9 s. At 2.55 s an eighth of it has passed (0.05 / 0.4), which
  // leaves 0.875.
  EXPECT_NEAR(holder.alpha(), 0.875, 0.05) << "fading out from 2.5 s";
  env->Advance(0.3);  // 2.85 s
  EXPECT_TRUE(holder.exists());
  env->Advance(0.1);  // 2.95 s
  EXPECT_FALSE(holder.exists());
  EXPECT_FALSE(ring.exists());
  EXPECT_TRUE(ShowHint().empty());
}

TEST(HintPointer, OneSoundPerFrameAndNoSecondPointerAtARunningTarget) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  HintSpies spies;
  Pointer("gfx_fxporch_lamp");
  // No Advance lies between these two calls, so both pointers fall in the same frame and share one
  // sound.
  Pointer("gfx_fxporch_bell");
  EXPECT_EQ(Sounds(spies), 1u) << "two pointers in one call";
  env->Advance(0.1);
  // Counted before the repeated call, so a second set of trails under the same holder would show
  // as a larger number.
  const size_t objects = eng::O("obj_hint_gfx_fxporch_lamp").children().size();
  Pointer("gfx_fxporch_lamp");
  EXPECT_EQ(Sounds(spies), 1u) << "a running target takes no second pointer";
  EXPECT_EQ(eng::O("obj_hint_gfx_fxporch_lamp").children().size(), objects);
  Pointer("gzz_fxporch_fxdrawer");
  EXPECT_EQ(Sounds(spies), 2u) << "a pointer in a later frame sounds again";
  // A target that doesn't exist must leave no entry behind, or it would count as running.
  Pointer("gfx_fxporch_no_such_zone");
  EXPECT_FALSE(ShowHint().contains("gfx_fxporch_no_such_zone"));
}

TEST(HintPointer, LiesOnTheLayerOfWhereThePlayerLooks) {
  struct Case {
    const char* what;
    const char* target;
    bool zoom;
    bool deploy;
    const char* parent;
  };
  const Case cases[] = {
      {"a room", "gfx_fxporch_bell", false, false, "rm_fxporch"},
      {"an open zoom-in", "gfx_fxdrawer_ring", true, false, "int_frame_subroom_impl"},
      {"the compound view, even over a zoom-in", "gfx_fxdrawer_ring", true, true, "int_complex_inv_impl"},
      {"the frame's close button", "obj_int_frame_subroom_button", true, false, "obj_int_frame_subroom_button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, {"opn_fxporch"});
    // The nodes sit away from the origin on purpose: if the holder took over the target's position
    // without converting it to its new parent, the world positions compared below would differ.
    eng::Obj frame = eng::Create(eng::Kind::Node, "int_frame_subroom_impl", eng::InterfaceRoot()).pos(12, 34);
    eng::Create(eng::Kind::Node, "int_complex_inv_impl", eng::InterfaceRoot()).pos(512, 384);
    eng::Create(eng::Kind::Sprite, "obj_int_frame_subroom_button", frame).pos(300, -200).input(true);
    if (c.zoom) {
      cmn().GotoSubRoom("zz_fxdrawer");
      env.Settle();
    }
    Pointer(c.target, c.deploy);
    eng::Obj holder(std::string("obj_hint_") + c.target);
    ASSERT_TRUE(holder.exists());
    EXPECT_EQ(holder.parent().name(), c.parent);
    // Placed over the target, whatever lies between.
    eng::Point2 at = holder.world(), target = eng::O(c.target).world();
    // World positions are compared because holder and target can have different parents, as with
    // the drawer's ring shown in the frame.
    EXPECT_NEAR(at.x, target.x, 1e-6);
    EXPECT_NEAR(at.y, target.y, 1e-6);
  }
}

TEST(HintPointer, AZoneOnAnAnimationFrameSitsOnTheFrameShiftedByItsOwnOffset) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  eng::Obj anim = eng::Create(eng::Kind::Anim, "anm_fxporch_cat", eng::O("rm_fxporch")).pos(100, 100);
  // The frame lies at (100 + 10, 100 + 20) = (110, 120) in the room. The zone's own offset of (5,
  // 5) is added unscaled, giving (115, 125); with the frame's scale of 2 applied it would be (120,
  // 130).
  eng::Obj frame = eng::Create(eng::Kind::Node, "obj_fxporch_cat_3", anim).pos(10, 20).scale(2).tag("3");
  eng::Create(eng::Kind::Sprite, "gfx_fxporch_cat", frame).pos(5, 5);
  Pointer("gfx_fxporch_cat");
  eng::Obj holder("obj_hint_gfx_fxporch_cat");
  EXPECT_EQ(holder.x(), 115);
  EXPECT_EQ(holder.y(), 125);
}

TEST(HintPointer, InventoryGlowOpensTheBarAndEndsAt2_8s) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  // The glow's timer hangs on int_top and not on the holder, so the node has to be there before
  // the pointer is asked for.
  eng::Create(eng::Kind::Node, "int_top", eng::InterfaceRoot());
  hintenv::GiveItem("inv_fxring");
  HintSpies spies;
  Pointer("inv_fxring");
  EXPECT_EQ(spies.itf.count("InventoryOpen()"), 1u);
  EXPECT_EQ(spies.itf.count("InventoryShowObject(inv_fxring)"), 1u);
  eng::Obj holder("obj_hint_inv_fxring"), glow("pfx_hint_inv_fxring"), timer("tmr_inv_inv_fxring");
  ASSERT_TRUE(holder.exists());
  EXPECT_EQ(holder.parent().name(), "inv_fxring");
  // Unlike a pointer in a room, the glow has no fade-in: it is opaque at once and still so at 2.5
  // s.
  EXPECT_EQ(holder.alpha(), 1);
  EXPECT_EQ(glow.parent().name(), holder.name());
  EXPECT_EQ(glow.scale_x(), 1.6);
  EXPECT_EQ(timer.parent().name(), "int_top");
  env->Advance(2.5);
  EXPECT_EQ(holder.alpha(), 1);
  // 2.5 + 0.32 = 2.82 s, just past the glow's end at 2.8 s.
  env->Advance(0.32);
  EXPECT_FALSE(holder.exists());
  EXPECT_FALSE(timer.exists());
  EXPECT_TRUE(ShowHint().empty());
}

TEST(HintPointer, DeleteHintFxRemovesTheLastPointerOnlyAndForgetsAll) {
  qvtest::GameEnv env;
  // With these events done, using the ring on the attic's chest is what the hint has left to show
  // there.
  hintenv::ToHintLevel(env, {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic", "win_fxlock", "win_fxshelf"});
  eng::Create(eng::Kind::Node, "int_top", eng::InterfaceRoot());
  hintenv::GiveItem("inv_fxring");
  game::Common::Get()->GotoRoom("rm_fxattic");
  env.Settle();
  hintenv::Click();  // the "use" hint: the item glows, the chest gets the pointer
  ASSERT_TRUE(eng::Exists("obj_hint_inv_fxring"));
  ASSERT_TRUE(eng::Exists("obj_hint_gfx_fxattic_chest"));
  // Adds an entry that has no pointer object, to show that the table is cleared as a whole and not
  // just for the pointer removed.
  eng::Call("common_impl", "show_hint", {"dialog", "use_fxring"});
  eng::Call("common_impl", "DeleteHintFx");
  EXPECT_FALSE(eng::Exists("obj_hint_gfx_fxattic_chest"));
  // An empty table therefore doesn't mean an empty screen: the item's glow is still running here.
  EXPECT_TRUE(ShowHint().empty()) << "the jump dialog's entry goes too";
  EXPECT_TRUE(eng::Exists("obj_hint_inv_fxring")) << "the glow runs to its own end";
  env->Advance(2.9);
  EXPECT_FALSE(eng::Exists("obj_hint_inv_fxring"));
}

TEST(HintPointer, ADeletedHelperGlowTakesItsTimerAlong) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  eng::Create(eng::Kind::Node, "int_top", eng::InterfaceRoot());
  eng::Create(eng::Kind::Sprite, "obj_helper_cursor_drag", eng::InterfaceRoot());
  Pointer("obj_helper_cursor_drag");
  env->Advance(1.0);
  // The holder's timer lives elsewhere in the scene, under int_top, so removing the holder alone
  // would leave it ticking.
  eng::Call("common_impl", "DeleteHintFx");
  EXPECT_FALSE(eng::Exists("tmr_inv_obj_helper_cursor_drag"));
  Pointer("obj_helper_cursor_drag");
  // The first glow's timer would have ended this one at 2.8 s.
  env->Advance(2.0);
  EXPECT_TRUE(eng::Exists("obj_hint_obj_helper_cursor_drag"));
  env->Advance(0.82);
  EXPECT_FALSE(eng::Exists("obj_hint_obj_helper_cursor_drag"));
}

TEST(HintPointer, APointerLeftToRunOutMakesWayForANewOneAtItsTarget) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  Pointer("gfx_fxporch_lamp");
  env->Advance(0.1);
  Pointer("gfx_fxporch_bell");
  // The call empties the table as well, so the lamp no longer counts as running although its
  // holder is still on screen. That is what lets the next pointer at the lamp through.
  eng::Call("common_impl", "DeleteHintFx");  // the bell's goes, the lamp's runs on
  env->Advance(0.1);
  Pointer("gfx_fxporch_lamp");
  eng::Obj holder("obj_hint_gfx_fxporch_lamp");
  ASSERT_TRUE(holder.exists());
  EXPECT_EQ(holder.alpha(), 0) << "a new pointer, from its start";
  EXPECT_EQ(holder.children().size(), 7u) << "six trails and the ring's timer";
  // The new pointer is 2.85 s old here and the old one would be 3.05 s, past its end at 2.9 s. The
  // old end must not remove the new holder, which has the same name.
  env->Advance(2.85);
  EXPECT_TRUE(holder.exists()) << "the old pointer's end leaves the new one alone";
  env->Advance(0.1);
  EXPECT_FALSE(holder.exists());
}

TEST(HintPointer, OpeningAZoomInClearsThePointersLeftInIt) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  // Made by hand to stand for a pointer left behind; the neighbour without the obj_hint_ prefix
  // must survive.
  eng::Create(eng::Kind::Node, "obj_hint_gfx_fxdrawer_ring", eng::O("zz_fxdrawer"));
  eng::Create(eng::Kind::Node, "obj_fxdrawer_other", eng::O("zz_fxdrawer"));
  cmn().GotoSubRoom("zz_fxdrawer");
  // Checked without a Settle, so the clearing has to happen within the GotoSubRoom call itself.
  EXPECT_FALSE(eng::Exists("obj_hint_gfx_fxdrawer_ring"));
  EXPECT_TRUE(eng::Exists("obj_fxdrawer_other"));
  EXPECT_TRUE(eng::Exists("gfx_fxdrawer_ring"));
}

}  // namespace
