// The zoom-in frame and the key task's announcement on the main story: the
// frame's close controls lie above the announcement.
#include <gtest/gtest.h>

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"

namespace {

// At the lake the first look announces a task, and the well opens as its
// video ends: the player looks into it while the announcement shows, and closes it
// again with the frame's button.
TEST(FrameAndKeyTask, TheFramesCloseButtonClosesWhileATaskIsAnnounced) {
  for (double width : {1024.0, 1366.0}) {
    SCOPED_TRACE(width);
    rmtest::StoryRoom r;
    r.Enter("rm_lake", "opn_lake", {}, {}, false);
    r->display().app_w = width;
    eng::Send(eng::msg::kTextureUpdate);
    ASSERT_TRUE(rmtest::Until(r, [&] { return r.Done("clk_firstclick3") && !r.Locked() && qvtest::Takes(r.engine(), "gzz_lake_well"); }, 60));
    ASSERT_GT(eng::O("obj_int_dialog_task").alpha(), 0) << "the new task is announced";
    r.Tap("gzz_lake_well");
    ASSERT_TRUE(rmtest::Until(r, [&] { return r.Zoom() == "zz_well" && eng::O("zz_well").input(); }));
    ASSERT_TRUE(eng::O("obj_int_dialog_task").input()) << "the announcement still shows";
    for (const char* close : {"obj_int_frame_subroom_button", "obj_int_frame_subroom_right"})
      EXPECT_TRUE(qvtest::Takes(r.engine(), close)) << close;
    r.Tap("obj_int_frame_subroom_button");
    EXPECT_TRUE(rmtest::Until(r, [&] { return r.Zoom().empty() && eng::O("rm_lake").input(); }));
  }
}

}  // namespace
