/*
 * Drives room switches, zoom-ins and cursors in a running level and checks them step by step
 * against the clock. Test rooms write a trace line from their handlers, and the tests compare
 * those lines, mixed with the saves, as one ordered list. Requests go mostly through Common, while
 * the Room and Subroom layers and the scene objects show what is really on screen. Time moves
 * through Advance for a given span or Settle until things are quiet, so a check between two
 * advances sees a transition half done.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/api.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace {

using game::Common;


// The place on screen. During a fade it differs from Common's GetCurrentRoom, which already names
// the destination.
std::string Shown() { return game::Room::Get()->GetCurrent(); }

// Fixture and save lines of the trace since `mark`, in order.
std::vector<std::string> Steps(qvtest::GameEnv& env, size_t& mark) {
  // The mark is passed by reference and moves on with each call, so successive calls give just the
  // steps that are new. Calling this a second time without advancing the clock gives an empty
  // list.
  std::vector<std::string> out;
  for (const auto& l : env.TraceSince(mark)) {
    // Calling rfind with position 0 tests the beginning of the line. The prefix has 9 characters,
    // so "fixture: rm_fxhall.Close" becomes "rm_fxhall.Close".
    if (l.rfind("fixture: ", 0) == 0) out.push_back(l.substr(9));
    if (l.rfind("profile saved", 0) == 0) out.push_back("saved");
  }
  return out;
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(RoomSwitch, TimelineOfASwitch) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = env->trace().lines().size();
  Common::Get()->GotoRoom("rm_fxyard");
  EXPECT_EQ(Steps(env, mark), Lines{"rm_fxhall.PreClose"});
  EXPECT_EQ(Shown(), "rm_fxhall") << "the old place stays on screen during the fade-in";
  EXPECT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxyard") << "the logical room changes at the request";
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "rm_fxyard");
  EXPECT_FALSE(eng::O("rm_fxhall").input());

  // A switch takes one second, half of it to darken and half to clear. At 0.25 s the black screen
  // is halfway, at alpha 0.5, and no handler has run since PreClose.
  env->Advance(0.25);
  EXPECT_TRUE(Steps(env, mark).empty());
  EXPECT_NEAR(eng::O("spr_room_black_screen").alpha(), 0.5, 0.02);

  // At 0.5 s the screen is black and the rooms are exchanged. The old one closes first, then the
  // record is saved, then the new one gets PreOpen; it takes no input until its Open at the end.
  env->Advance(0.25);
  EXPECT_EQ(Steps(env, mark), (Lines{"rm_fxhall.Close", "saved", "rm_fxyard.PreOpen"}));
  EXPECT_EQ(Shown(), "rm_fxyard");
  EXPECT_EQ(eng::O("rm_fxhall").parent().name(), "room_hub");
  EXPECT_EQ(eng::O("rm_fxyard").parent().name(), eng::kLevelRoot);
  EXPECT_FALSE(eng::O("rm_fxyard").active());

  env->Advance(0.5);
  EXPECT_EQ(Steps(env, mark), Lines{"rm_fxyard.Open"});
  EXPECT_TRUE(eng::O("rm_fxyard").input());
  EXPECT_TRUE(eng::O("rm_fxyard").active());
  EXPECT_FALSE(eng::O("spr_room_black_screen").visible());
  // The autosave wrote the destination.
  game::Json disk;
  // Reads the record back from disk; without this, the next line would see the value in memory,
  // which was set at the request.
  ASSERT_EQ(env->profiles().Load(), eng::LoadResult::Ok);
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "rm_fxyard");
}

TEST(RoomSwitch, SameRoomAgainRunsTheWholeCycle) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = env->trace().lines().size();
  Common::Get()->GotoRoom("rm_fxhall");
  env.Settle();
  EXPECT_EQ(Steps(env, mark), (Lines{"rm_fxhall.PreClose", "rm_fxhall.Close", "saved", "rm_fxhall.PreOpen",
                                     "rm_fxhall.Open"}));
}

// A request while a switch runs waits for the switch to end.
TEST(RoomSwitch, RequestDuringASwitchWaitsForItsEnd) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = env->trace().lines().size();
  Common::Get()->GotoRoom("rm_fxyard");
  env->Advance(0.25);
  Common::Get()->GotoRoom("rm_fxhall");
  EXPECT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxyard");
  // The first switch ends at 1.0 s, and the waiting request starts within the same advance. That
  // is why rm_fxyard gets Open and PreClose in one list.
  env->Advance(0.75);
  auto steps = Steps(env, mark);
  EXPECT_EQ(steps, (Lines{"rm_fxhall.PreClose", "rm_fxhall.Close", "saved", "rm_fxyard.PreOpen", "rm_fxyard.Open",
                          "rm_fxyard.PreClose"}));
  env.Settle();
  EXPECT_EQ(Steps(env, mark), (Lines{"rm_fxyard.Close", "saved", "rm_fxhall.PreOpen", "rm_fxhall.Open"}));
  EXPECT_EQ(Shown(), "rm_fxhall");
  EXPECT_EQ(Common::Get()->GetPrevRoom(), "rm_fxyard");
  EXPECT_FALSE(eng::O("spr_room_black_screen").visible());
}

// A place the level does not have is never entered nor saved, and a saved
// one that the level lost gives the start room.
TEST(RoomSwitch, UnknownPlacesAreRefusedAndNeverSaved) {
  qvtest::GameEnv env;
  env.StartLevel();
  Common::Get()->GotoRoom("rm_fxyard");
  env.Settle();
  for (const char* place : {"rm_nowhere", "", "rm_fxcellar", "../rm_fxhall"}) {
    // The trace grows over the loop, so each place has to add exactly one refusal to the count so
    // far.
    size_t lines = env->trace().Count("refused: no such place");
    Common::Get()->GotoRoom(place);
    env.Settle();
    EXPECT_EQ(env->trace().Count("refused: no such place"), lines + 1) << place;
    EXPECT_EQ(Shown(), "rm_fxyard") << place;
    EXPECT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxyard") << place;
    ASSERT_EQ(env->profiles().Load(), eng::LoadResult::Ok);
    EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "rm_fxyard") << place;
  }
  // The bad place is written into the record directly, past the check that GotoRoom makes, and
  // saved so that the level load finds it.
  env.save()["progress"]["std"]["common"]["currentroom"] = "rm_nowhere";
  env->profiles().Save();
  Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_EQ(Shown(), "rm_fxhall") << "the level's start room";
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "rm_fxhall");
}

TEST(RoomSwitch, MenuSwitchesRecordNothingAndNeverSave) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  // The main menu's first opening selects the profile: a save point.
  Common::Get()->GotoRoom("rm_menu");
  env.Settle();
  // The mark is taken after the first opening, whose save would otherwise be counted.
  size_t mark = env->trace().lines().size();
  Common::Get()->GotoRoom("rm_intro");
  env.Settle();
  Common::Get()->GotoRoom("rm_menu");
  env.Settle();
  auto steps = Steps(env, mark);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "saved"), 0);
  EXPECT_EQ(Common::Get()->GetCurrentRoom(), "");
  EXPECT_EQ(Shown(), "rm_menu");
}

TEST(ZoomIn, OpensGrowsAndCloses) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = env->trace().lines().size();
  // The second argument is the point the zoom-in grows from. It moves from (100, 600) to (512,
  // 350) in 0.5 s and is opaque after the first half of that time.
  Common::Get()->GotoSubRoom("zz_fxbox", eng::Json{100, 600});
  EXPECT_EQ(Steps(env, mark), Lines{"zz_fxbox.PreOpen"});
  EXPECT_EQ(Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
  EXPECT_FALSE(eng::O("rm_fxhall").active());
  EXPECT_FALSE(eng::O("rm_fxhall").input());
  EXPECT_EQ(eng::O("zz_fxbox").parent().name(), "subroom");
  EXPECT_TRUE(eng::O("zz_fxbox").crop_on());

  env->Advance(0.25);
  EXPECT_NEAR(eng::O("zz_fxbox").alpha(), 1, 1e-9) << "opaque after 0.25 s";
  EXPECT_FALSE(eng::O("zz_fxbox").input());
  env->Advance(0.25);
  EXPECT_EQ(Steps(env, mark), Lines{"zz_fxbox.Open"});
  EXPECT_NEAR(eng::O("zz_fxbox").x(), 512, 1e-9);
  EXPECT_NEAR(eng::O("zz_fxbox").y(), 350, 1e-9);
  EXPECT_NEAR(eng::O("zz_fxbox").scale_x(), 1, 1e-9);
  EXPECT_NEAR(eng::O("spr_subroom_black_screen").alpha(), 0.8, 1e-9);
  EXPECT_TRUE(eng::O("zz_fxbox").input());

  // A click lands in the zoom-in, not in the room beneath.
  int clicks = 0;
  // The two objects add different amounts, so the sum tells who was hit: 1 means the coin alone,
  // 101 would mean that the key in the room beneath was reached as well.
  eng::O("gfx_fxbox_coin").on(eng::Ev::Down, [&] { ++clicks; });
  eng::O("gfx_fxhall_key").on(eng::Ev::Down, [&] { clicks += 100; });
  // The frame's close field lies over the key; what is asked here is the room beneath.
  eng::O("int_frame_subroom").input(false);
  env->input().Down(eng::O("gfx_fxbox_coin").world());
  env->input().Down(eng::O("gfx_fxhall_key").world());
  EXPECT_EQ(clicks, 1);

  Common::Get()->CloseSubRoom();
  EXPECT_EQ(Steps(env, mark), Lines{"zz_fxbox.PreClose"});
  EXPECT_EQ(Common::Get()->GetCurrentSubRoom(), "");
  // The close mirrors the opening: the alpha stays at 1 for the first 0.25 s and the shrink ends
  // at 0.5 s, at x 100. The room gets its input back after that.
  env->Advance(0.25);
  EXPECT_NEAR(eng::O("zz_fxbox").alpha(), 1, 1e-9) << "the alpha holds for the first half";
  env->Advance(0.25);
  EXPECT_EQ(Steps(env, mark), Lines{"zz_fxbox.Close"});
  EXPECT_NEAR(eng::O("zz_fxbox").x(), 100, 1e-9) << "back to the opening's start point";
  EXPECT_TRUE(eng::O("zz_fxbox").parent().name().empty());
  EXPECT_TRUE(eng::O("rm_fxhall").active());
  EXPECT_TRUE(eng::O("rm_fxhall").input());
  EXPECT_FALSE(eng::O("subroom").visible());
}

TEST(ZoomIn, ClosingDuringTheOpeningNeverOpens) {
  qvtest::GameEnv env;
  env.StartLevel();
  size_t mark = env->trace().lines().size();
  Common::Get()->GotoSubRoom("zz_fxbox");
  // At 0.2 s of the 0.5 s opening PreOpen has run but Open has not. The close must then cancel the
  // pending Open, while PreClose and Close still run so that the room is released.
  env->Advance(0.2);
  Common::Get()->CloseSubRoom();
  env.Settle();
  EXPECT_EQ(Steps(env, mark), (Lines{"zz_fxbox.PreOpen", "zz_fxbox.PreClose", "zz_fxbox.Close"}));
  EXPECT_TRUE(eng::O("rm_fxhall").input());
}

// A close asked again while the zoom-in shrinks (an action's close after
// another's) reruns neither PreClose nor the shrink.
TEST(ZoomIn, ACloseWhileClosingDoesNothing) {
  qvtest::GameEnv env;
  env.StartLevel();
  Common::Get()->GotoSubRoom("zz_fxbox", eng::Json{100, 600});
  env.Settle();
  size_t mark = env->trace().lines().size();
  game::Subroom::Get()->Close();
  env->Advance(0.3);
  // Progress is measured as the distance from the open position, x 512, which grows while the
  // zoom-in shrinks back toward 100. The close is then asked both ways, from the layer and through
  // Common.
  const double x = eng::O("zz_fxbox").x();
  game::Subroom::Get()->Close();
  Common::Get()->CloseSubRoom();
  env->Advance(0.05);
  EXPECT_GT(std::abs(eng::O("zz_fxbox").x() - 512), std::abs(x - 512)) << "the shrink goes on, not restarted";
  env.Settle();
  EXPECT_EQ(Steps(env, mark), (Lines{"zz_fxbox.PreClose", "zz_fxbox.Close"}));
  EXPECT_TRUE(eng::O("rm_fxhall").input());
}

// The layer refuses a second opening; the open zoom-in stays the one named.
TEST(ZoomIn, ASecondOpeningIsRefusedAndNamesNothing) {
  qvtest::GameEnv env;
  // The hook has to be set before StartLevel, since it runs when the room is initialised. It gives
  // the second zoom-in a definition, so the refusal is due to the open one and not to an unknown
  // name.
  env.hooks().init["rm_fxhall"] = [] { game::Subroom::Get()->Define("zz_fxother"); };
  env.StartLevel();
  eng::Create(eng::Kind::Sprite, "zz_fxother").size(100, 100);
  Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  Common::Get()->GotoSubRoom("zz_fxother");
  // Common and the layer each hold the name of the open zoom-in, and a refused opening must change
  // neither.
  EXPECT_EQ(Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
  EXPECT_EQ(game::Subroom::Get()->open_zoom(), "zz_fxbox");
}

// A room that defines its zoom-in a second time in the same load adds to
// the table: what it set first still runs. The next load starts afresh.
TEST(ZoomIn, ASecondDefinitionKeepsWhatTheFirstSet) {
  qvtest::GameEnv env;
  // The hook defines Open and nothing else. PreOpen, PreClose and Close in the lists below come
  // from the fixture's own definition, which shows that the second one is merged into it.
  env.hooks().init["rm_fxhall"] = [] {
    game::Subroom::Get()->Define("zz_fxbox")->Def("Open", [](const eng::Args&) -> eng::Value {
      eng::Log("fixture: zz_fxbox.Open of the second definition");
      return {};
    });
  };
  env.StartLevel();
  // The second pass follows a reload of the level. It must give the same lists, with no handler
  // run twice or left out.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    size_t mark = env->trace().lines().size();
    ASSERT_EQ(qvtest::PressOn(env.engine(), "gzz_fxhall_fxbox"), "gzz_fxhall_fxbox");
    EXPECT_EQ(Steps(env, mark), (Lines{"zz_fxbox.PreOpen", "zz_fxbox.Open of the second definition"}));
    ASSERT_EQ(qvtest::PressOn(env.engine(), "obj_int_frame_subroom_button"), "obj_int_frame_subroom_button");
    EXPECT_EQ(Steps(env, mark), (Lines{"zz_fxbox.PreClose", "zz_fxbox.Close"}));
    Common::Get()->LevelSwitch("level", {});
    env.Settle();
  }
}

TEST(Cursors, LoadedInOrderAndSetByPolicy) {
  qvtest::GameEnv env;
  env.StartLevel();
  const auto& cursors = env->display().cursors;
  // Stops the test here if the count is wrong, because index 14 is read below.
  ASSERT_EQ(cursors.size(), 15u);
  EXPECT_EQ(cursors[1], (std::pair<std::string, int>{"assets/cursors/cursor", 2}));
  EXPECT_EQ(cursors[14], (std::pair<std::string, int>{"assets/cursors/cursor_helper1_drag_hover", 4}));
  EXPECT_EQ(env->display().cursor, 1) << "the level load sets the default cursor";
  struct Case {
    int mode;
    bool cursor_switch;
    int asked, shown;
  } cases[] = {
      {0, true, 2, 2}, {2, true, 3, 3}, {3, true, 4, 4}, {3, false, 4, 1}, {3, false, 0, 1}, {0, true, 12, 5},
  };
  // With the cursor switch on, 2, 3 and 4 are shown as asked. With it off in mode 3, both 4 and 0
  // fall back to cursor 1. The number shown need not be the one asked for: 12 in mode 0 gives 5.
  for (const auto& c : cases) {
    env.save()["gamemode"] = c.mode;
    env.save()["gamemode_custom"]["cursor"] = c.cursor_switch;
    eng::Call("common_impl", "ShCur", {c.asked});
    EXPECT_EQ(env->display().cursor, c.shown) << c.mode << " " << c.asked;
  }
}
