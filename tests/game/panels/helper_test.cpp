// The companion on the fixture level: added as the story adds it, dragged
// with the mouse onto the hall, its zoom-in and places without a use.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/interface/int_helper.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/panels/panels_env.h"

namespace {

using game::CommonImpl;
using game::IntHelper;

// Runs the companion panel in a loaded fixture level and checks what simulated mouse input and
// script calls do to its objects, sounds, videos and arrow. The fixture's constructor registers
// the story events, the use records and the use action, so these hooks are in place before
// StartLevel loads the level. A test then typically grabs the drag object, moves or releases it,
// and calls Advance so that flights and videos can finish. The idle loop is followed through the
// number from loop(), which is expected to grow by one per new cycle and is compared with a value
// taken earlier.
constexpr const char* kDrag = "obj_helper_cursor_drag";

bool Sounded(const std::string& s) { return eng::SoundPlaying("assets/levels/common/audio/" + s); }
std::string ParentOf(const std::string& o) { return eng::O(o).parent().name(); }

class HelperTest : public pntest::PanelsTest {
 protected:
  HelperTest() {
    // The hint records, the action defined on the room and the later SetEventDone calls refer to
    // the uses by these names, so a renamed use has to change in all of them.
    env.hooks().events = {"opn_fxhall", "use_helper_fxbox", "use_helper_fxhall"};
    // HelperAdd comes before HelperGet, and its 14 is the z that the first test expects on
    // int_helper.
    extra_before_load = [] {
      eng::Call("interface", "HelperAdd", {14});
      eng::Call("interface", "HelperGet");
    };
    env.hooks().init["rm_fxhall"] = [] {
      CommonImpl* impl = CommonImpl::Get();
      // This use lies in a zoom-in, so its record also names zz_fxbox and the gate to it: from the
      // hall the arrow is expected on gzz_fxhall_fxbox, and inside the zoom-in on gfx_fxbox_coin.
      // The next record leaves both names empty because its place is in the hall itself, and the
      // arrow then goes straight to gfx_fxhall_key.
      impl->hint["use_helper_fxbox"] = {"use", "", kDrag, "gfx_fxbox_coin", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
      impl->hint["use_helper_fxhall"] = {"use", "", kDrag, "gfx_fxhall_key", "rm_fxhall", "", "", {}};
      // The story's action: the companion jumps, the place acts, it comes back.
      eng::Mod("rm_fxhall")->Def("use_helper_fxhall", [](const eng::Args&) {
        // The jump takes the rest of the action as a callback. The event is marked done inside it
        // and HelperReturn is called last, so the drop test can find the event done and the return
        // video playing at the same moment.
        eng::Call("interface", "HelperJump", {eng::Value([] {
                    eng::Log("fixture: jumped");
                    game::cmn().SetEventDone("use_helper_fxhall");
                    eng::Call("interface", "HelperReturn");
                  })});
        return eng::Value();
      });
    };
  }
  IntHelper& helper() { return *env->modules().Find<IntHelper>("int_helper"); }
  // The position is read first, so that the mouse already stands on the object when the drag
  // starts. A failed ASSERT_TRUE leaves only this function; the calling test goes on after it.
  void Grab() {
    eng::Point2 at = eng::O(kDrag).world();
    env->input().MoveTo(at);
    ASSERT_TRUE(env->input().DragStart(*eng::O(kDrag).get()));
  }
  void MoveTo(eng::Point2 p) { env->input().Move(p); }
  double Angle() { return eng::O("spr_helper_arrow").angle(); }
  double Alpha() { return eng::O("spr_helper_arrow").alpha(); }
};

TEST_F(HelperTest, AddedWithItsVideosRestingInTheIdleLoop) {
  env.StartLevel();
  eng::Call("int_helper", "HelperStaticStart");  // the load settled through many cycles
  EXPECT_EQ(eng::O("int_helper").z(), 14);
  EXPECT_TRUE(eng::O("int_helper").visible());
  const auto& list = env->platform().debug_videos();
  const std::vector<std::string> twelve = {
      "vid_helper_static",          "vid_helper_end",          "vid_helper_start",
      "vid_helper_vid_dojump",      "vid_helper_vid_doreturn", "vid_helper_vid_first",
      "vid_helper_vid_dobackready", "vid_helper_vid_static_3", "vid_helper_vid_static_4",
      "vid_helper_vid_static_2",    "vid_helper_vid_doready",  "vid_helper_vid_static_1"};
  // Stops the test on a shorter list, because end() - 12 would then point before its beginning.
  // Only the last twelve entries are compared, in order, so videos created earlier do not matter.
  ASSERT_GE(list.size(), 12u);
  EXPECT_EQ(std::vector<std::string>(list.end() - 12, list.end()), twelve);
  EXPECT_EQ(ParentOf("vid_helper_vid_static_1"), "int_helper_impl");
  EXPECT_TRUE(eng::O("vid_helper_vid_static_1").video_playing());
  // The base video, a variation, the base again.
  const int loop = helper().loop();
  env->Advance(2.1);
  // Adds one for a variation that is both attached to int_helper_impl and playing. The sum has to
  // be 1 whichever of the three was picked, so the test does not depend on the choice.
  int variations = 0;
  for (const char* v : {"vid_helper_vid_static_2", "vid_helper_vid_static_3", "vid_helper_vid_static_4"})
    variations += ParentOf(v) == "int_helper_impl" && eng::O(v).video_playing();
  EXPECT_EQ(variations, 1);
  // A video that is not on show is expected under obj_helper_vid_root, so the parent tells which
  // one is in use.
  EXPECT_EQ(ParentOf("vid_helper_vid_static_1"), "obj_helper_vid_root");
  env->Advance(3.1);
  EXPECT_EQ(helper().loop(), loop + 1);
  EXPECT_TRUE(eng::O("vid_helper_vid_static_1").video_playing());
  // A cycle that carries an old number starts nothing.
  helper().StartCycle(loop);
  EXPECT_EQ(helper().loop(), loop + 1);
  // The level pause holds its videos.
  eng::Send("Engine_LevelPause", {{"pause", 1}});
  EXPECT_FALSE(eng::O("int_helper").active());
  eng::Send("Engine_LevelPause", {{"pause", 0}});
  EXPECT_TRUE(eng::O("int_helper").active());
}

// The pause payload is read with its type checked: a wrong one is no pause
// and no failure.
TEST_F(HelperTest, APauseMessageOfTheWrongShapeIsNoPause) {
  env.StartLevel();
  size_t failures = 0;
  // The callback holds a reference to the local counter, which is why it is unsubscribed before
  // the test ends.
  const uint64_t heard = eng::Subscribe(eng::msg::kScriptError, [&failures](eng::Json&) { ++failures; });
  const struct {
    const char* what;
    eng::Json payload;
    bool active;
  } cases[] = {
      {"paused", {{"pause", 1}}, false},
      {"a text", {{"pause", "1"}}, true},
      {"not a table", eng::Json::array({1}), true},
      {"a switch", {{"pause", true}}, false},
      {"resumed", {{"pause", 0}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the opposite of the expected state first, so a message that changes nothing cannot
    // pass. For "a text" the object starts inactive and has to become active, which shows that the
    // string "1" is read as no pause.
    eng::O("int_helper").active(!c.active);
    eng::Send(eng::msg::kLevelPause, c.payload);
    EXPECT_EQ(eng::O("int_helper").active(), c.active);
  }
  eng::Unsubscribe(heard);
  EXPECT_EQ(failures, 0u);
}

TEST_F(HelperTest, TheArrowPointsAtTheFirstUsablePlaceOfTheShownPlace) {
  env.StartLevel();
  Grab();
  EXPECT_EQ(helper().drag_helper(), 1);
  EXPECT_EQ(ParentOf(kDrag), "int_top");
  EXPECT_TRUE(Sounded("aud_doready"));
  env->Advance(0.1);
  EXPECT_DOUBLE_EQ(eng::O("anm_helper_cursor_state").alpha(), 1);

  struct Case {
    const char* what;
    std::function<void()> setup;
    const char* target;  // "" hidden
  };
  // The cases share one level and build on each other, so their order matters. The zoom-in opened
  // by the second stays open through the third, and the fourth lifts the lock, closes the zoom-in
  // and marks the fxbox use done. That leaves the key as the only candidate when the last case
  // turns its input off.
  const Case cases[] = {
      {"two uses in the hall: the first in story order, through its zoom-in's gate", [] {}, "gzz_fxhall_fxbox"},
      {"inside the zoom-in: its place", [] { game::Common::Get()->GotoSubRoom("zz_fxbox"); }, "gfx_fxbox_coin"},
      {"drops locked: hidden", [] { CommonImpl::Get()->UseItemLock = true; }, ""},
      {"a done use is skipped",
       [] {
         CommonImpl::Get()->UseItemLock = false;
         game::Common::Get()->CloseSubRoom();
         game::cmn().SetEventDone("use_helper_fxbox");
       },
       "gfx_fxhall_key"},
      {"a place without input counts for nothing", [] { eng::O("gfx_fxhall_key").input(false); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.setup();
    env->Advance(1);
    // From two points: straight right of the target and straight above it.
    if (*c.target) {
      // Read only after setup and the one-second advance, so the offsets below are taken from
      // where the target stands at that time.
      eng::Point2 t = eng::O(c.target).world();
      MoveTo({t.x + 100, t.y});
      EXPECT_EQ(helper().target(), c.target);
      EXPECT_NEAR(Angle(), 0, 1e-9);
      EXPECT_DOUBLE_EQ(Alpha(), 1);
      MoveTo({t.x, t.y - 100});
      EXPECT_NEAR(Angle(), std::numbers::pi / 2, 1e-9);
      // The angle belongs to the offset from target to cursor, with y growing downwards on screen.
      // Here that offset is (-30, 30), so atan2(-30, -30) gives -0.75 pi, and adding 2 pi to stay
      // in range gives 1.25 pi.
      MoveTo({t.x - 30, t.y + 30});
      EXPECT_NEAR(Angle(), 1.25 * std::numbers::pi, 1e-9) << "up and to the right, in [0, 2 pi)";
    } else {
      MoveTo({500, 100});
      EXPECT_EQ(helper().target(), "");
      EXPECT_DOUBLE_EQ(Alpha(), 0);
    }
  }
}

TEST_F(HelperTest, AWrongDropSendsItBackToRestWithAFreshIdleCycle) {
  env.StartLevel();
  const int loop = helper().loop();
  Grab();
  // The point is away from the use places, so the release counts as a wrong drop.
  MoveTo({500, 120});
  env->input().Release({500, 120});
  EXPECT_TRUE(Sounded("reserved/aud_wrong_apply"));
  EXPECT_TRUE(Sounded("aud_dobackready"));
  // The sound started by the grab must have stopped once the way back begins.
  EXPECT_FALSE(Sounded("aud_doready"));
  EXPECT_EQ(helper().drag_helper(), 0);
  EXPECT_EQ(ParentOf(kDrag), "int_helper_impl");
  // The drag changed the object's parent, so both the parent and the whole rectangle are checked
  // for being restored.
  eng::Rect r = eng::O(kDrag).rect();
  EXPECT_EQ(std::vector<double>({r.x, r.y, r.w, r.h}), std::vector<double>({-77, -89, 115, 171}));
  EXPECT_EQ(ParentOf("anm_helper_cursor_state"), "obj_helper_vid_root");
  EXPECT_TRUE(eng::O("vid_helper_vid_dobackready").video_playing());
  EXPECT_EQ(helper().loop(), loop) << "the idle loop waits for the video";
  env->Advance(1.05);
  EXPECT_EQ(helper().loop(), loop + 1);
  EXPECT_EQ(ParentOf("vid_helper_vid_dobackready"), "obj_helper_vid_root");
  EXPECT_TRUE(eng::O("vid_helper_vid_static_1").video_playing());
}

TEST_F(HelperTest, AUseDropJumpsActsAndComesBack) {
  env.StartLevel();
  // With the fxbox use done, the hall's key is the use that waits, and the drop on it can succeed.
  game::cmn().SetEventDone("use_helper_fxbox");
  Grab();
  eng::Point2 at = eng::O("gfx_fxhall_key").world();
  MoveTo(at);
  env->input().Release(at);
  EXPECT_TRUE(eng::O("vid_helper_vid_dojump").video_playing());
  EXPECT_EQ(ParentOf("vid_helper_vid_dojump"), "int_helper_impl");
  EXPECT_TRUE(Sounded("aud_dojump"));
  EXPECT_EQ(ParentOf(kDrag), "int_helper_impl");
  // Taken after the jump has started. The jump and the return together may add only one cycle,
  // which starts when the return video is over.
  const int loop = helper().loop();
  env->Advance(1.55);
  EXPECT_TRUE(game::cmn().IsEventDone("use_helper_fxhall"));
  EXPECT_TRUE(eng::O("vid_helper_vid_doreturn").video_playing());
  EXPECT_TRUE(Sounded("aud_doreturn"));
  EXPECT_EQ(ParentOf("vid_helper_vid_dojump"), "obj_helper_vid_root");
  env->Advance(1.25);
  EXPECT_EQ(helper().loop(), loop + 1);
  EXPECT_TRUE(eng::O(kDrag).input());
}

TEST_F(HelperTest, AwayAndBackWithAReturnCalledTwice) {
  env.StartLevel();
  eng::Call("int_helper", "HelperSetVisible", {0});
  EXPECT_FALSE(eng::O(kDrag).visible());
  EXPECT_TRUE(eng::O("obj_helper_no_helper").visible());
  EXPECT_TRUE(eng::O("obj_helper_no_helper").input());
  EXPECT_FALSE(eng::O("vid_helper_vid_static_1").video_playing());
  // Taken while the companion is away, so that the cycle started by its coming back is counted
  // too.
  const int loop = helper().loop();

  // A later action flies the scene object home; its function returns it too.
  eng::Call("int_helper", "HelperSetVisible", {1});
  pntest::MakePickup("gfx_fxhall_helper", 400, 300);
  eng::Create(eng::Kind::Node, "obj_int_button_map_point_for_cube", eng::InterfaceRoot()).pos(900, 700);
  eng::Call("int_helper", "HelperFlyReturn",
            {"gfx_fxhall_helper", eng::Value([] { eng::Call("interface", "HelperReturn"); })});
  // Long enough for the flight to end: the flown object is gone and the callback has already
  // called HelperReturn.
  env->Advance(0.65);
  EXPECT_FALSE(eng::Exists("gfx_fxhall_helper"));
  EXPECT_TRUE(eng::O("vid_helper_vid_doreturn").video_playing());
  env->Advance(0.5);
  eng::Call("interface", "HelperReturn");
  EXPECT_EQ(eng::O("vid_helper_vid_doreturn").video_frame(), 0) << "a return right after starts it again";
  env->Advance(1.25);
  // Coming back gives the first cycle. The first return video is cut off after at most half a
  // second or so by the second call, so only the restarted one ends in a cycle; a cycle from each
  // return would make it three.
  EXPECT_EQ(helper().loop(), loop + 2) << "one cycle from coming back, one from the return";
  int playing = 0;
  // rfind with position 0 tests for a prefix. It matches the numbered idle videos but not
  // vid_helper_static, which lacks the second "vid_".
  for (const eng::Obj& c : eng::O("int_helper_impl").children())
    playing += c.name().rfind("vid_helper_vid_static", 0) == 0 && c.video_playing();
  EXPECT_EQ(playing, 1) << "one idle loop";
}

TEST_F(HelperTest, ZonesTurnTheCursorOnlyWhereAUseWaits) {
  std::vector<std::string> cursors;
  env.StartLevel();
  // Defined after StartLevel so that it stands in for the level's own function, and it records the
  // cursor numbers that the zone calls ask for.
  eng::Mod("common_impl")->Def("ShCur", [&cursors](const eng::Args& a) {
    cursors.push_back(eng::Arg(a, 0).str());
    return eng::Value();
  });
  eng::Call("interface", "HelperEnterZone", {"fxbox"});
  EXPECT_TRUE(cursors.empty()) << "not while nobody drags";
  Grab();
  eng::Call("interface", "HelperEnterZone", {"fxdrawer"});
  EXPECT_TRUE(cursors.empty()) << "no use waits in that zoom-in";
  eng::Call("interface", "HelperEnterZone", {"fxbox"});
  eng::Call("interface", "HelperLeaveZone", {"fxbox"});
  eng::Call("interface", "HelperEnterZone");
  // Entering fxbox gives 14 and leaving it gives 13. The call without a zone name gives 14 again,
  // since a use also waits in the hall itself. The two earlier calls add nothing.
  EXPECT_EQ(cursors, (std::vector<std::string>{"14", "13", "14"}));
}

TEST_F(HelperTest, OnAWideScreenItKeepsToTheLeftEdge) {
  // Set before the level starts, because the position is checked straight after loading, where x
  // has to be -80.
  env->display().app_w = 1280;
  env.StartLevel();
  EXPECT_DOUBLE_EQ(eng::O("int_helper").x(), 48 - 128);
  // A text in place of a number is reported in the trace, while the unknown number 2 further down
  // just leaves the resources as they were.
  eng::Call("int_helper", "LoadAnotherPrg", {"one"});
  EXPECT_TRUE(env->trace().Contains("Error: 1 in LoadAnotherPrg helper"));
  // The bonus chapter's first character takes the second folder.
  env.save()["currentprogress"] = "ext";
  eng::Call("int_helper", "LoadAnotherPrg", {1});
  EXPECT_EQ(eng::O("vid_helper_vid_dojump").res(), "assets/interface/int_helper/helper/helper2/vid_vid_dojump");
  eng::Call("int_helper", "LoadAnotherPrg", {2});  // no such character: nothing
  EXPECT_EQ(eng::O("vid_helper_vid_dojump").res(), "assets/interface/int_helper/helper/helper2/vid_vid_dojump");
  EXPECT_TRUE(static_cast<bool>(eng::O("obj_helper_no_helper").handler(eng::Ev::Down))) << "its click tells the character away";
}

}  // namespace
