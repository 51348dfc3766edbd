/*
 * Tests a drag puzzle of three visions, first through its plain functions and then in a running
 * engine. The plain tests pin how a sphere position becomes fragment positions and scales, how a
 * point is held to the disc, and which saved states are accepted. The engine tests share one
 * environment that drags the sphere through the input layer and then reads objects, the lock and
 * the record. A drop either saves the position or solves the vision, and a solve opens a story
 * page whose end leads to the next vision. Moves and pages take time, so final values are read
 * after settling.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/mg_spherevisions/mg_spherevisions.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/room/room.h"
#include "tests/game/levels/mg_env.h"

namespace {

using namespace game::spherevisions;

// A fragment is moved by (target - sphere) / shift and scaled by 1 / (1 + distance / scale), with
// x and y worked out apart. Vision 1 has its target at (340, 210), so for the sphere at (440, 210)
// x moves by -100 / -4 = 25 and scale_x is 1 / (1 + 100 / 50) = 1/3. The y distance is 0, which
// leaves y and scale_y alone.
TEST(SphereVisions, TheViewOfAPointFollowsTheCoefficients) {
  // Vision 1 fragment 1 (shift -4, scale 50) and vision 2 fragment 4 (14, 40).
  FragmentView a = ViewOf(1, 1, {100, 100}, {440, 210});
  EXPECT_DOUBLE_EQ(a.pos.x, 125);
  EXPECT_DOUBLE_EQ(a.pos.y, 100);
  EXPECT_DOUBLE_EQ(a.scale_x, 1.0 / 3);
  EXPECT_DOUBLE_EQ(a.scale_y, 1);
  // The target of vision 2 has y 410: the move is (410 - 270) / 14 = 10 and the scale 1 / (1 + 140
  // / 40) = 1 / 4.5.
  FragmentView b = ViewOf(2, 4, {100, 100}, {500, 270});
  EXPECT_DOUBLE_EQ(b.pos.y, 110);
  EXPECT_DOUBLE_EQ(b.scale_y, 1 / 4.5);
  // With the sphere on the target the distance is 0, so the fragment stands at its rest position
  // in full size.
  FragmentView rest = ViewOf(3, 18, {7, 8}, kTargets[2]);
  EXPECT_DOUBLE_EQ(rest.pos.x, 7);
  EXPECT_DOUBLE_EQ(rest.scale_x, 1);

  // Beyond the rim the point stops on it, in the cursor's direction.
  eng::Point2 up = Clamp({453, 0});
  EXPECT_NEAR(up.x, 453, 1e-9);
  EXPECT_NEAR(up.y, 54, 1e-9);
  EXPECT_EQ(Clamp({400, 300}).x, 400);
  // The indicator's frame tells the distance, 0 at the centre and 240 on the rim, and its angle
  // counts from straight up.
  Indicator rim = IndicatorOf(up);
  EXPECT_NEAR(rim.angle, 0, 1e-9);
  EXPECT_EQ(rim.frame, 240);
  EXPECT_EQ(IndicatorOf(kCentre).frame, 0);

  // The axes are checked apart and the bound is strict. A point 4.9 px off on both axes solves,
  // though it is about 6.9 px away in a straight line, while one exactly 5 px off on a single axis
  // does not.
  struct Case {
    eng::Point2 p;
    bool solves;
  };
  for (Case c : {Case{{344.9, 205.1}, true}, Case{{345, 210}, false}, Case{{340, 215}, false},
                 Case{{335.1, 214.9}, true}})
    EXPECT_EQ(Solves(1, c.p), c.solves) << c.p.x << " " << c.p.y;
}

TEST(SphereVisions, SavedStateIsAcceptedOnlyInItsShape) {
  State s{2, {400, 300}};
  EXPECT_EQ(Read(Write(s)), s);
  // A point off the disc is held to the rim.
  std::optional<State> far = Read(eng::Json::parse(R"({"lvl":1,"state":{"pos_x":453,"pos_y":-1000}})"));
  ASSERT_TRUE(far.has_value());
  EXPECT_NEAR(far->pos.y, 54, 1e-9);
  // The vision must be a whole number from 1 to 3 and both coordinates must be present as numbers.
  // Anything else gives no state at all, not a partly filled one.
  for (const char* bad : {R"({"lvl":4,"state":{"pos_x":1,"pos_y":2}})", R"({"lvl":0,"state":{"pos_x":1,"pos_y":2}})",
                          R"({"lvl":1.5,"state":{"pos_x":1,"pos_y":2}})", R"({"lvl":"1","state":{"pos_x":1,"pos_y":2}})",
                          R"({"lvl":1,"state":{"pos_x":"a","pos_y":2}})", R"({"lvl":1,"state":{"pos_x":1}})",
                          R"({"lvl":1})", R"([1,2])"})
    EXPECT_FALSE(Read(eng::Json::parse(bad)).has_value()) << bad;
}

// The real main story on stand-ins, entered at the crystal ball.
struct SphereEnv : lvtest::MgEnv {
  SphereEnv() : lvtest::MgEnv("spherevisions") {}
  // Entered with the game already won.
  void EnterWon() {
    Enter();
    // The record is written first and the level loaded after it, so that the load itself meets a
    // finished game.
    Record() = {{"done", 1}, {"start", 1}};
    Reload();
  }
  bool Locked() { return game::CommonImpl::Get()->LockStateNow(); }
  // The player presses the sphere, drags through the points and lets go.
  void Drag(std::initializer_list<eng::Point2> path) {
    // The press lands where the sphere stands now, so one drag can follow another without going
    // back to the centre.
    eng::Point2 at = eng::O("spr_spherevisions_sphere").world();
    engine().input().MoveTo(at);
    engine().input().Down(at);
    for (eng::Point2 p : path) {
      engine().input().Move(p);
      // One frame passes after each move, so the game sees the points one by one and not just the
      // last.
      engine().Advance(1.0 / 60);
    }
    // The release takes the last point of the path, so the path must hold at least one.
    engine().input().Release(*(path.end() - 1));
  }
  eng::Point2 Pos(const std::string& o) { return {eng::O(o).x(), eng::O(o).y()}; }
  // A fragment's rest position, from where it stands for the sphere at the centre.
  eng::Point2 Rest(int vision, int fragment) {
    // This undoes the move formula, position = rest + (target - sphere) / shift, with the centre
    // put in for the sphere. It gives a wrong rest position if called once the sphere has been
    // moved.
    const eng::Point2 at = Pos("spr_spherevisions_part" + std::to_string(vision) + "_" + std::to_string(fragment));
    const double s = CoefOf(vision, fragment).shift;
    const eng::Point2 t = kTargets[size_t(vision - 1)];
    return {at.x - (t.x - kCentre.x) / s, at.y - (t.y - kCentre.y) / s};
  }
  // The page's continue control.
  void Continue() {
    // The click goes straight to the dialog's method, so the page must have come up first; the
    // second wait plays out what the click starts.
    Settle();
    eng::Call("int_dialog_story", "ContinueClick");
    Settle();
  }
};

TEST(SphereVisionsGame, DropsSolveSaveAndShowTheSphere) {
  SphereEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_spherevisions");
  EXPECT_FALSE(eng::E().platform().touch_drag);
  // Read before the first drag, while the sphere is still at the centre.
  const eng::Point2 rest1 = env.Rest(1, 1);

  // Beyond the rim: the sphere stops on it, the fragments follow the cursor.
  env.Drag({{453, 100}, {440, 210}});
  env->Advance(0.3);
  // The cursor ends 100 px right of the target, and -100 / -4 gives the 25 px.
  EXPECT_NEAR(eng::O("spr_spherevisions_part1_1").x(), rest1.x + 25, 1e-6);
  EXPECT_NEAR(eng::O("spr_spherevisions_part1_1").scale_x(), 1.0 / 3, 1e-6);
  env.Settle();
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(env.Saved()["lvl"], 1);
  EXPECT_EQ(env.Saved()["state"]["pos_x"], 440);

  env.Drag({{453, 0}});
  env.Settle();
  EXPECT_NEAR(env.Pos("spr_spherevisions_sphere").y, 54, 1e-6);
  EXPECT_NEAR(eng::O("anm_spherevisions_sphere").angle(), 0, 1e-9);
  EXPECT_EQ(eng::O("anm_spherevisions_sphere").frame(), 240);

  // Not quite on the target: saved; within 5 px on both axes: solved, nothing saved.
  env.Drag({{345, 210}});
  env.Settle();
  EXPECT_EQ(env.Saved()["state"]["pos_x"], 345);
  env.Drag({{344.9, 205.1}});
  env.Settle();
  EXPECT_EQ(env.Saved()["state"]["pos_x"], 345);
  EXPECT_TRUE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
  EXPECT_EQ(eng::O("txt_int_dialog_story").text(), "str_spherevisions_1");
  EXPECT_FALSE(eng::O("btn_int_button_skip").visible() && eng::O("btn_int_button_skip").input());

  // During the page the way back, the sphere and the bar wait for the dialog.
  env.Settle();
  EXPECT_FALSE(eng::O("grm_spherevisions_tower").input());
  // The event is fired at the sphere itself, past the search for what lies under the cursor, to
  // show that the sphere refuses the drag and is not merely covered.
  env->input().Fire(*eng::O("spr_spherevisions_sphere").get(), eng::Ev::Down);
  EXPECT_EQ(env->input().dragged(), nullptr);
  env.Settle();
  EXPECT_EQ(env.Shown(), "mg_spherevisions");
  EXPECT_EQ(env.Saved()["state"]["pos_x"], 345);
  EXPECT_TRUE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
  // The page's continue and skip in one frame: one step.
  eng::Call("int_dialog_story", "ContinueClick");
  eng::Call("int_dialog_story", "SkipClick");
  env.Settle();
  EXPECT_FALSE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
  EXPECT_EQ(env.Saved()["lvl"], 2);
  EXPECT_EQ(env.Saved()["state"]["pos_x"], 453);
  // The visions take turns under the common root: the new one is attached and the solved one has
  // no parent left.
  EXPECT_EQ(eng::O("obj_spherevisions_root_2").parent().name(), "obj_spherevisions_root");
  EXPECT_TRUE(eng::O("obj_spherevisions_root_1").parent().name().empty());
  EXPECT_DOUBLE_EQ(eng::O("spr_spherevisions_state_1").alpha(), 1);
  EXPECT_TRUE(eng::O("fx_spherevisions_lighting_fx_0").active());
  EXPECT_FALSE(env.Locked());
  EXPECT_TRUE(eng::O("grm_spherevisions_tower").input());

  // Vision 2 at (500, 270): fragment 4 goes 10 px down and shrinks to 1/4.5.
  const eng::Point2 rest4 = env.Rest(2, 4);
  env.Drag({{500, 270}});
  env.Settle();
  EXPECT_NEAR(eng::O("spr_spherevisions_part2_4").y(), rest4.y + 10, 1e-6);
  EXPECT_NEAR(eng::O("spr_spherevisions_part2_4").scale_y(), 1 / 4.5, 1e-6);
}

TEST(SphereVisionsGame, ResetKeepsTheVisionAndSavesTheCentre) {
  SphereEnv env;
  env.Enter(Write({2, {480, 400}}));
  ASSERT_EQ(env.Shown(), "mg_spherevisions");
  EXPECT_EQ(eng::O("obj_spherevisions_root_2").parent().name(), "obj_spherevisions_root");
  EXPECT_DOUBLE_EQ(eng::O("spr_spherevisions_state_1").alpha(), 1);
  eng::Call("mg_spherevisions", "Reset");
  // Reset holds the lock while it plays, and the second call falls into that time.
  EXPECT_TRUE(env.Locked());
  eng::Call("mg_spherevisions", "Reset");  // locked: nothing
  env.Settle();
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(Read(env.Saved()), (State{2, kCentre}));
  EXPECT_NEAR(env.Pos("spr_spherevisions_sphere").x, 453, 1e-6);
}

TEST(SphereVisionsGame, SkipTellsEveryPageAndTheWinLeavesBothPickUps) {
  SphereEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_spherevisions");
  eng::Call("mg_spherevisions", "Skip");
  // Skip does not jump to the end: the pages of all three visions come up in turn, and each has to
  // be continued by hand.
  for (int page = 1; page <= 3; ++page) {
    env.Settle();
    EXPECT_EQ(eng::O("txt_int_dialog_story").text(), "str_spherevisions_" + std::to_string(page));
    EXPECT_TRUE(eng::HasStr(eng::O("txt_int_dialog_story").text())) << "the page tells its story";
    env.Continue();
  }
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_FALSE(env.Record().contains("state")) << "Skip writes nothing";
  EXPECT_EQ(env.Shown(), "mg_spherevisions") << "the pick-ups wait on the screen";
  EXPECT_TRUE(eng::O("spr_spherevisions_treasuremap").visible());
  EXPECT_FALSE(eng::O("spr_spherevisions_sphere").visible());
  env.Click("gfx_spherevisions_treasuremap");
  env.Settle();
  // One pick-up alone does not end the stay; the room changes after the second is taken.
  EXPECT_EQ(env.Shown(), "mg_spherevisions");
  env.Click("gfx_spherevisions_mosaicpart2");
  env.Settle();
  EXPECT_EQ(env.Progress()["get_mosaicpart2"]["done"], 1);
  EXPECT_TRUE(env.InBar("inv_treasuremap"));
  EXPECT_TRUE(env.InBar("inv_mosaicpart"));
  EXPECT_EQ(env.Shown(), "rm_tower");
}

TEST(SphereVisionsGame, ADragMovingEveryFrameSavesOnlyAtTheDropAndFreesTheInput) {
  // The second round deletes a fragment, to show that a missing object neither stops the save at
  // the drop nor leaves the input locked.
  for (bool missing : {false, true}) {
    SCOPED_TRACE(missing ? "a fragment deleted" : "whole");
    SphereEnv env;
    env.Enter();
    if (missing) eng::O("spr_spherevisions_part1_7").del();
    env.Drag({{400, 300}, {410, 300}, {420, 300}, {430, 300}});
    EXPECT_TRUE(env.Saved().is_null()) << "moves save nothing";
    env.Settle();
    EXPECT_EQ(env.Saved()["state"]["pos_x"], 430);
    EXPECT_FALSE(env.Locked());
  }
}

}  // namespace

namespace {

TEST(SphereVisionsGame, LeftAndEnteredAgainItStandsAsLeftAndWonItStartsNothing) {
  SphereEnv env;
  env.Enter();
  env.Drag({{420, 330}});
  env.Settle();
  env.Goto("rm_tower");
  // The game turns this platform flag off while it is open, and leaving must turn it on again for
  // the other rooms.
  EXPECT_TRUE(eng::E().platform().touch_drag);
  env.Goto("mg_spherevisions");
  EXPECT_NEAR(env.Pos("spr_spherevisions_sphere").x, 420, 1e-6);
  EXPECT_FALSE(eng::E().platform().touch_drag);

  // Won, entered again after a level load: the pick-ups wait, the game is gone.
  SphereEnv won;
  won.EnterWon();
  ASSERT_EQ(won.Shown(), "mg_spherevisions");
  EXPECT_FALSE(eng::O("spr_spherevisions_sphere").visible());
  EXPECT_FALSE(eng::Exists("fx_spherevisions_sphere_fx"));
  EXPECT_TRUE(eng::O("spr_spherevisions_mosaicpart2").input());
  EXPECT_FALSE(eng::SoundPlaying("assets/levels/common/audio/aud_mg_mus"));
}

}  // namespace

namespace {

TEST(SphereVisionsGame, SkipAfterAHandSolveSetsThePagesUpAgainAndKeepsTheRecord) {
  SphereEnv env;
  env.Enter();
  env.Drag({{340, 210}});
  env.Continue();
  // The hand solve has saved vision 2 at the centre; that is the record Skip must leave as it is.
  ASSERT_EQ(Read(env.Saved()), (State{2, kCentre}));
  eng::Call("mg_spherevisions", "Skip");
  // The pages start at 2 because vision 1 has already told its own.
  for (int page = 2; page <= 3; ++page) {
    env.Settle();
    EXPECT_EQ(eng::O("txt_int_dialog_story").text(), "str_spherevisions_" + std::to_string(page));
    env.Continue();
  }
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(Read(env.Saved()), (State{2, kCentre}));
}

TEST(SphereVisionsGame, HoverLightsTheGlowAndNeverFadesTheSphere) {
  for (bool glow : {true, false}) {
    SCOPED_TRACE(glow ? "with its light" : "without glows");
    SphereEnv env;
    env.Enter();
    // Without the glow object the hover has nothing to light, and the sphere must still not be
    // faded in its place.
    if (!glow) eng::O("spr_spherevisions_sphere_light").del();
    const eng::Point2 at = eng::O("spr_spherevisions_sphere").world();
    env->input().MoveTo(at);
    env.Settle();
    if (glow) {
      EXPECT_DOUBLE_EQ(eng::O("spr_spherevisions_sphere_light").alpha(), 1);
    }
    env->input().MoveTo({900, 100});
    env.Settle();
    if (glow) {
      EXPECT_DOUBLE_EQ(eng::O("spr_spherevisions_sphere_light").alpha(), 0);
    }
    EXPECT_DOUBLE_EQ(eng::O("spr_spherevisions_sphere").alpha(), 1);
  }
}

}  // namespace
