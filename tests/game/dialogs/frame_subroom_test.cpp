/*
 * Opens the hall's zoom-in and checks the frame around it: its measures, its growth from the click
 * point, its close controls and its reaction to the level pause. The frame follows the zoom-in, so
 * the tests open and close through CommonImpl or by clicks and then read the frame's objects and
 * current_zz. A click counts only once the opening is over, and for that reason most tests settle
 * before they click.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/support/game_env.h"

namespace {

using game::cmn;
using dlgtest::Click;
using dlgtest::Middle;
using dlgtest::StartHall;
using game::CommonImpl;

constexpr const char* kRoot = "int_frame_subroom";
constexpr const char* kButton = "obj_int_frame_subroom_button";

// The fixture's hall with its 600 x 400 zoom-in, opened from (100, 200).
void OpenBox() { CommonImpl::Get()->Gate_MDown("gzz_fxhall_fxbox", eng::Point2{100, 200}); }

TEST(FrameSubroom, AZoomInPictureSizesTheGridAndTheCloseFields) {
  qvtest::GameEnv env;
  StartHall(env);
  OpenBox();
  eng::Rect grid = eng::O("grd_int_frame_subroom").rect();
  // The grid is larger than the 600 x 400 picture by 26 in width and 46 in height.
  EXPECT_DOUBLE_EQ(grid.w, 626);
  EXPECT_DOUBLE_EQ(grid.h, 446);
  eng::Rect top = eng::O("obj_int_frame_subroom_top").rect();
  // The frame's origin is its middle, so a 600 wide picture reaches from -300 to 300 and a 400
  // high one from -200 to 200.
  EXPECT_DOUBLE_EQ(top.x, -300);
  EXPECT_DOUBLE_EQ(top.x + top.w, 300);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_frame_subroom_top").y(), -200);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_frame_subroom_bot").y(), 200);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_frame_subroom_bot").rect().w, 600);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_frame_subroom_left").x(), -300);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_frame_subroom_right").x(), 300);

  // A picture without a drawn size gets the smallest frame and fields of no width.
  eng::CallIf("interface", "ConstructFrameSubroom");
  grid = eng::O("grd_int_frame_subroom").rect();
  // Adding 26 and 46 to a size of zero would give less than this, so 206 x 234 acts as the lower
  // limit of the grid.
  EXPECT_DOUBLE_EQ(grid.w, 206);
  EXPECT_DOUBLE_EQ(grid.h, 234);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_frame_subroom_top").rect().w, 0);
}

TEST(FrameSubroom, GrowsWithTheZoomInAndTakesInputOnlyOnceOpen) {
  qvtest::GameEnv env;
  StartHall(env);
  eng::Obj root(kRoot);
  OpenBox();
  EXPECT_TRUE(root.visible() && root.active());
  EXPECT_FALSE(root.input());
  // The frame starts at the click point with scale 0 and travels to its place at (512, 350) while
  // it grows.
  EXPECT_DOUBLE_EQ(root.x(), 100);
  EXPECT_DOUBLE_EQ(root.scale_x(), 0);
  env->Advance(0.25);
  // The alpha is full at 0.25 s while the frame is still growing, so being opaque does not yet
  // mean that it takes input.
  EXPECT_NEAR(root.alpha(), 1, 1e-9);
  EXPECT_FALSE(root.input());
  // The button during the opening is no close.
  env->Advance(0.2);
  Click(env, Middle(kButton));
  env->Advance(0.1);
  EXPECT_TRUE(root.input());
  EXPECT_DOUBLE_EQ(root.x(), 512);
  EXPECT_DOUBLE_EQ(root.y(), 350);
  EXPECT_DOUBLE_EQ(root.scale_x(), 1);
  env.Settle();
  // Still open, which shows that the click at 0.45 s was ignored and not merely delayed.
  EXPECT_EQ(cmn().current_zz, "zz_fxbox");

  // The close shrinks it back into the click point and hides it.
  CommonImpl::Get()->CloseSubRoom();
  EXPECT_FALSE(root.input());
  env.Settle();
  EXPECT_FALSE(root.visible() || root.active() || root.input());
  EXPECT_DOUBLE_EQ(root.x(), 100);
}

TEST(FrameSubroom, TheButtonAndEveryFieldCloseTheOpenZoomIn) {
  qvtest::GameEnv env;
  StartHall(env);
  for (const char* part : {kButton, "obj_int_frame_subroom_top", "obj_int_frame_subroom_bot",
                           "obj_int_frame_subroom_left", "obj_int_frame_subroom_right"}) {
    OpenBox();
    env.Settle();
    // Without this check a zoom-in that failed to open would pass as closed at the end of the
    // loop.
    ASSERT_EQ(cmn().current_zz, "zz_fxbox") << part;
    eng::Object* hit = Click(env, Middle(part));
    ASSERT_NE(hit, nullptr) << part;
    // Naming the object that was hit makes sure that the part itself closes the zoom-in and not
    // another one lying over it.
    EXPECT_EQ(hit->name, part);
    env.Settle();
    EXPECT_EQ(cmn().current_zz, "") << part;
  }
}

TEST(FrameSubroom, FieldsShowTheDownCursorAndABlockedFrameStaysOpen) {
  qvtest::GameEnv env;
  StartHall(env);
  OpenBox();
  env.Settle();
  env->input().MoveTo(Middle("obj_int_frame_subroom_left"));
  EXPECT_EQ(env->display().cursor, game::CURSOR_DOWN);
  env->input().MoveTo(Middle(kButton));
  EXPECT_EQ(env->display().cursor, game::CURSOR_HAND);
  env->Advance(0.3);
  EXPECT_DOUBLE_EQ(eng::O("spr_int_frame_subroom_button_focus").alpha(), 1);

  eng::CallIf("interface", "BlockSubroomClose", {true});
  Click(env, Middle(kButton));
  env.Settle();
  EXPECT_EQ(cmn().current_zz, "zz_fxbox");
  // The same click closes the frame once the block is lifted, so the block alone had kept it open.
  eng::CallIf("interface", "BlockSubroomClose", {false});
  Click(env, Middle(kButton));
  env.Settle();
  EXPECT_EQ(cmn().current_zz, "");
}

TEST(FrameSubroom, TheLevelPauseStopsTheFrameAndTheResumeStartsIt) {
  qvtest::GameEnv env;
  StartHall(env);
  eng::Obj root(kRoot);
  env->SetLevelPause(true);
  EXPECT_FALSE(root.active());
  env->SetLevelPause(false);
  EXPECT_TRUE(root.active());
  EXPECT_FALSE(root.visible() || root.input()) << "no zoom-in is open";
  // A message it cannot read changes nothing, paused or not.
  for (bool paused : {true, false}) {
    env->SetLevelPause(paused);
    for (const eng::Json& bad : {eng::Json::array(), eng::Json::object(), eng::Json{{"pause", "1"}}}) {
      eng::Send("Engine_LevelPause", bad);
      EXPECT_EQ(root.active(), !paused) << bad.dump();
    }
  }
}

}  // namespace
