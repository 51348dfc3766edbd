// The lake on the real main story: its intro, the well's pair that raises
// the goblin's cage, the goblin's talk, the door's two stars and the
// hippogriff's flight.
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/common/sound.h"
#include "game/levels/level/rm_lake/rm_lake.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::kTalkContinue;
using rmtest::kTalkSkip;
using rmtest::kVideoSkip;
using rmtest::Playing;
using rmtest::PlayingIn;
using rmtest::StoryRoom;
using rmtest::Until;

// The intro's video object. The tests look for it both as the video being played and as an object
// that has to be gone once the intro has ended.
constexpr const char* kIntro = "vid_lake_falling_420";
// The loop the goblin waits in. It has to be playing in the lake after the rescue, live and after
// a reload, and be out of the lake once the talk is over and the level reloaded.
constexpr const char* kWaiting = "vid_lake_vid_wait_open_61";
constexpr const char* kSkip = "obj_int_dialog_video_skip";

// The video dialog's skip takes a press as soon as the dialog has opened
// (its 0.6 s), not a second later.
bool SkipOfferedAtOnce(StoryRoom& r) {
  // The 0.8 s limit is the 0.6 s opening plus 0.2 s of slack, so a skip that began to take presses
  // only at 1.6 s would run out of time here and return false.
  return Until(r, [&r] { return qvtest::Takes(r.engine(), kSkip); }, 0.8);
}

// The lake entered from the square by a click on its exit, everything before
// `upto` done, `also` done and `undo` not.
void EnterByExit(StoryRoom& r, const std::string& upto, const std::vector<std::string>& also = {},
                 const std::vector<std::string>& undo = {}) {
  // A failed ASSERT leaves only this helper, not the test that called it, so the callers check the
  // lake's state again themselves before they rely on it.
  r.Enter("rm_square", upto, also, undo);
  ASSERT_EQ(qvtest::PressOn(r.engine(), "grm_square_lake", 0), "grm_square_lake");
}

// The item dragged out of the bar and dropped on the object, as a player does.
void Drag(StoryRoom& r, const std::string& item, const std::string& onto) {
  // The press goes to the item's own position and the hit test decides what lies there. The drag
  // then starts from the object that was hit, which is why a failure prints that object's name.
  eng::Object* hit = r->input().Down(eng::O(item).world());
  ASSERT_NE(hit, nullptr) << item;
  ASSERT_TRUE(r->input().DragStart(*hit)) << "hit " << hit->name;
  const eng::Point2 to = eng::O(onto).world();
  r->Advance(0.05);
  r->input().Move(to);
  r->Advance(0.5);  // the carried item follows the pointer
  r->input().Release(to);
  r.Settle();
}

// Looks the module up afresh at each call, because a reload may replace it. Null comes back when
// the module isn't a RmLake, and also when the lake has no door yet, so test for null before using
// the result.
game::StarDoor* Door() {
  auto* lake = dynamic_cast<game::RmLake*>(eng::Mod("rm_lake"));
  return lake ? lake->door() : nullptr;
}

// Both runs share the checks after the ending, so a skipped intro and a watched one must leave the
// same lake. The skipped run also sends the video to its end during the fade, which would show up
// as a second remark if both endings counted.
TEST(Lake, TheIntroEndsOnceWhetherSkippedThenEndedOrWatched) {
  for (bool skipped : {true, false}) {
    SCOPED_TRACE(skipped ? "skipped, then the video ends" : "watched");
    StoryRoom r;
    EnterByExit(r, "opn_lake");
    ASSERT_TRUE(Until(r, [] { return Playing(kIntro); }));
    // The spy lives until the end of the run and its count adds up across the reload. The count of
    // 1 checked again after the second entry therefore means that entry added no remark.
    svtest::Spy bbt("interface", {"BBTShow"});
    EXPECT_FALSE(r.Done("opn_lake"));
    EXPECT_FALSE(eng::Exists("gfx_lake_clk_firstclick3_zone"));
    EXPECT_EQ(eng::O(kIntro).alpha(), 1);
    if (skipped) {
      ASSERT_TRUE(SkipOfferedAtOnce(r));
      ASSERT_EQ(qvtest::PressOn(r.engine(), kSkip, 0), kSkip);
      EXPECT_TRUE(r.Locked()) << "locked through the fade";
      // Half the alpha is gone after 0.15 s, with 0.4 to 0.6 accepted. The events are checked at
      // this point because marking them at the press, not at the fade's end, would go unnoticed
      // after Settle.
      r->Advance(0.15);
      EXPECT_NEAR(eng::O(kIntro).alpha(), 0.5, 0.1);
      EXPECT_FALSE(r.Done("opn_lake")) << "marked when the fade ends";
      // The video's own end after the skip changes nothing.
      eng::O(kIntro).video_seek(100000);
    }
    // In the watched run nothing has been pressed, so this is the step that carries the video to
    // its own end.
    r.Settle();
    EXPECT_TRUE(r.Done("opn_lake") && r.Done("clk_firstclick3"));
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_lake, {})"), 1u) << "one ending, one remark";
    EXPECT_FALSE(eng::Exists(kIntro));
    EXPECT_TRUE(eng::O("spr_lake_cell1").visible());
    for (const char* g : {"gzz_lake_well", "gzz_lake_treasurychest", "gzz_lake_todarkstreet", "gfx_lake_hippogriff_zone"})
      EXPECT_TRUE(r.On(g)) << g;
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(game::SoundIsPlaying("aud_lake_env"));
    // A second entry: no intro, no remark.
    r.Reload();
    r.Settle();
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_lake, {})"), 1u);
    EXPECT_FALSE(eng::Exists(kIntro));
  }
}

// The well's handle and hook in either order: the first unlocks and the
// well stays open; the second closes it, then the rescue plays, the cage
// rises and the goblin waits; a reload from the square shows the same.
TEST(Lake, TheWellsPairInEitherOrderRaisesTheCageOnceAndAReloadKeepsIt) {
  for (bool handle_first : {true, false}) {
    SCOPED_TRACE(handle_first ? "handle first" : "hook first");
    StoryRoom r;
    EnterByExit(r, "use_wellhandle", {"get_hook", "get_wellhandle"}, {"use_wellhandle"});
    r.Settle();
    ASSERT_EQ(r.Shown(), "rm_lake");
    r.OpenZoom("gzz_lake_well");
    ASSERT_EQ(r.Zoom(), "zz_well");
    const std::string first = handle_first ? "use_wellhandle" : "use_hook";
    const std::string second = handle_first ? "use_hook" : "use_wellhandle";
    svtest::Spy spy("interface", {"BBTShow", "DialogVideoShow"});
    // Indexed by a bool: false gives the hook's zone, true the handle's. With the handle first,
    // zone[1] takes the handle and zone[0] the hook; with the hook first, the two swap.
    const char* const zone[] = {"gfx_well_hook_zone", "gfx_well_wellhandle_zone"};
    r.DragOn(handle_first ? "inv_wellhandle" : "inv_hook", zone[handle_first], false);
    EXPECT_TRUE(r.Locked());
    r.Settle();
    EXPECT_TRUE(r.Done(first));
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(r.Zoom(), "zz_well") << "the first of the pair keeps the well open";
    EXPECT_TRUE(eng::O("spr_lake_cell1").visible());
    r.DragOn(handle_first ? "inv_hook" : "inv_wellhandle", zone[!handle_first], false);
    ASSERT_TRUE(Until(r, [] { return Playing("vid_lake_vid_pick_92"); }, 5));
    EXPECT_EQ(r.Zoom(), "") << "the well closes before the rescue";
    EXPECT_FALSE(eng::O("gzz_lake_well").visible());
    EXPECT_FALSE(r.Done(second)) << "marked after the rescue";
    EXPECT_EQ(spy.count("DialogVideoShow(vid_lake_vid_pick_92, 1, function, 0)"), 1u);
    // The second event is still unmarked here, so skipping the rescue must lead to the same
    // marking and remark as its end would.
    ASSERT_TRUE(SkipOfferedAtOnce(r));
    ASSERT_EQ(qvtest::PressOn(r.engine(), kSkip, 0), kSkip);
    r.Settle();
    EXPECT_TRUE(r.Done(second));
    EXPECT_EQ(spy.count("BBTShow(bbt_lake_after_get_cage, {})"), 1u);
    EXPECT_TRUE(PlayingIn(kWaiting, "rm_lake")) << "the goblin waits in the lake";
    EXPECT_FALSE(r.Locked());
    // The same checks run twice, first on the live room and then on the reloaded one. The break
    // keeps the second pass from reloading again.
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass ? "reloaded from the square" : "live");
      EXPECT_FALSE(eng::Exists("spr_lake_cell1"));
      EXPECT_FALSE(eng::Exists("spr_lake_rope"));
      EXPECT_TRUE(eng::O("spr_lake_tros1").visible() && eng::O("spr_lake_tros2").visible());
      EXPECT_TRUE(r.On("gfx_lake_file_lake_zone"));
      EXPECT_FALSE(eng::O("gzz_lake_well").visible());
      EXPECT_TRUE(PlayingIn(kWaiting, "rm_lake"));
      if (pass) break;
      // With the square stored as the current room, the reload starts there and the lake is
      // entered by its exit, so its look has to be rebuilt from the saved events alone.
      r.Progress()["common"]["currentroom"] = "rm_square";
      r.Reload();
      ASSERT_EQ(qvtest::PressOn(r.engine(), "grm_square_lake"), "grm_square_lake");
      r.Settle();
    }
  }
}

// The goblin's talk, continued to its end or skipped, with the file's other
// use done or not: the monogram comes once, the three marks in order, and
// the file stays while the stable still needs it.
TEST(Lake, TheGoblinHandsTheMonogramOverOnceHoweverTheTalkEnds) {
  for (bool skipped : {false, true})
    for (bool stable_done : {false, true}) {
      SCOPED_TRACE(std::string(skipped ? "skipped" : "continued") + (stable_done ? ", stable's file used" : ""));
      StoryRoom r;
      std::vector<std::string> also = {"get_file"};
      // The stable's event goes into exactly one of the two lists, so each run states outright
      // whether it is done and doesn't lean on where it falls in the story's order.
      std::vector<std::string> undo;
      (stable_done ? also : undo).push_back("use_file_stable");
      EnterByExit(r, "use_file_lake", also, undo);
      r.Settle();
      ASSERT_TRUE(r.InBar("inv_file"));
      ASSERT_TRUE(r.On("gfx_lake_file_lake_zone"));
      svtest::Spy spy("interface", {"InventoryItemAdd", "BBTShow"});
      // A spy of its own for the marks, so that their order can be read without remarks and items
      // in between.
      svtest::Spy marks("common_impl", {"SetEventDone"});
      r.DragOn("inv_file", "gfx_lake_file_lake_zone", false);
      game::CommonImpl* impl = game::CommonImpl::Get();
      ASSERT_TRUE(Until(r, [impl] { return impl->conversation.running(); }, 10));
      EXPECT_FALSE(eng::Exists("vid_lake_vid_go_out_100"));
      EXPECT_FALSE(r.Done("use_file_lake")) << "the talk marks the use";
      if (skipped) {
        r.TapWhenOffered(kTalkSkip);
      } else {
        // The first continue brings the goblin to "give", the second to "give_end". In the skipped
        // run a single press stands in for both, and the two ways meet again at the walk.
        r.TapWhenOffered(kTalkContinue);
        r->Advance(0.5);
        EXPECT_EQ(eng::O("anm_lake_goblin1").seq(), "give");
        r.TapWhenOffered(kTalkContinue);
        r->Advance(0.05);
        EXPECT_EQ(eng::O("anm_lake_goblin1").seq(), "give_end");
      }
      ASSERT_TRUE(Until(r, [] { return Playing("vid_lake_goblin_walk_52"); }, 5));
      EXPECT_FALSE(r.Done("dlg_lake_goblin1")) << "after the walk";
      r.Settle();
      EXPECT_EQ(spy.count("InventoryItemAdd(inv_monogramp, spr_lake_monogramp, nil)"), 1u) << "the monogram, once";
      EXPECT_TRUE(r.Done("use_file_lake") && r.Done("get_monogramp") && r.Done("dlg_lake_goblin1"));
      // Other events are filtered out and every call for these three is kept. A repeated mark
      // would make the list longer than three, so the comparison proves the order and that each
      // was marked once.
      std::vector<std::string> order;
      for (const std::string& c : marks.calls())
        for (const char* ev : {"use_file_lake", "get_monogramp", "dlg_lake_goblin1"})
          if (c == std::string("SetEventDone(") + ev + ")") order.push_back(ev);
      EXPECT_EQ(order, (std::vector<std::string>{"use_file_lake", "get_monogramp", "dlg_lake_goblin1"}));
      EXPECT_EQ(spy.count("BBTShow(bbt_lake_after_dlg_goblin1, {})"), 1u);
      EXPECT_FALSE(eng::Exists("vid_lake_goblin_walk_52"));
      EXPECT_FALSE(eng::Exists("vid_lake_vid_static_70"));
      EXPECT_FALSE(r.Locked());
      EXPECT_EQ(r.InBar("inv_file"), !stable_done) << "the file stays while the stable needs it";
      // The look has to be taken before the reload, while the room is still as the talk left it.
      // An empty diff means no difference.
      const auto live = rmtest::SceneLook({"rm_lake"});
      r.Reload();
      EXPECT_EQ(rmtest::LookDiff(live, rmtest::SceneLook({"rm_lake"})), "") << "a reload shows the live lake";
      EXPECT_TRUE(r.InBar("inv_monogramp"));
      EXPECT_TRUE(eng::O("spr_lake_cell2").visible());
      EXPECT_FALSE(eng::Exists("vid_lake_vid_static_70"));
      EXPECT_FALSE(rmtest::In(kWaiting, "rm_lake"));
    }
}

// Either star dropped on the other's place goes to its own; the second makes
// the puzzle playable at once, its buttons shown, without reopening the door.
TEST(Lake, TheStarsCrossedGoToTheirOwnPlacesAndTheSecondStartsThePuzzle) {
  // In each row other_zone and own_zone name the same place. In the first row star 1 is dropped on
  // star 2's zone, yet use_star1 is marked and that zone stays free; star 2 then goes into it.
  const struct {
    const char *first, *other_zone, *first_event, *second, *own_zone;
  } cases[] = {{"inv_star1", "gfx_todarkstreet_star2_zone", "use_star1", "inv_star2", "gfx_todarkstreet_star2_zone"},
               {"inv_star2", "gfx_todarkstreet_star1_zone", "use_star2", "inv_star1", "gfx_todarkstreet_star1_zone"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    StoryRoom r;
    EnterByExit(r, "use_star1", {}, {"use_star2"});
    r.Settle();
    ASSERT_TRUE(r.InBar("inv_star1") && r.InBar("inv_star2"));
    r.OpenZoom("gzz_lake_todarkstreet");
    ASSERT_EQ(r.Zoom(), "zz_todarkstreet");
    ASSERT_NE(Door(), nullptr);
    EXPECT_TRUE(Door()->built()) << "built at the first opening, stars or not";
    EXPECT_FALSE(eng::O("obj_todarkstreet_win_todarkstreet_nozoom").input());
    Drag(r, c.first, c.other_zone);
    EXPECT_TRUE(r.Done(c.first_event));
    EXPECT_FALSE(r.InBar(c.first));
    EXPECT_TRUE(eng::Exists(c.own_zone)) << "the other place is still free";
    // A missing start reads as 0, so a puzzle without the key counts as not started.
    EXPECT_FALSE(r.Progress()["win_todarkstreet"].value("start", 0) == 1);
    Drag(r, c.second, c.own_zone);
    EXPECT_EQ(r.Zoom(), "zz_todarkstreet");
    EXPECT_TRUE(r.Done("use_star1") && r.Done("use_star2"));
    EXPECT_TRUE(eng::O("spr_lake_door1").visible() && eng::O("spr_lake_door2").visible());
    EXPECT_TRUE(eng::O("obj_todarkstreet_win_todarkstreet_nozoom").input());
    EXPECT_TRUE(eng::O("obj_todarkstreet_win_todarkstreet_star_3").visible());
    EXPECT_FALSE(eng::Exists("anm_todarkstreet_anm_hh1"));
    EXPECT_EQ(r.Progress()["win_todarkstreet"].value("start", 0), 1) << "shown at once";
    EXPECT_TRUE(qvtest::Takes(r.engine(), "obj_todarkstreet_win_todarkstreet_ray_13")) << "the board answers";
    EXPECT_FALSE(r.Locked());
  }
}

// Covers the flight out, the way back and the exit that the flight leaves open, all in one story,
// since each part needs the state left by the one before.
TEST(Lake, TheHippogriffFliesToTheTowerAndOnReturnItsExitTakesTheFirstPressUnderARemark) {
  StoryRoom r;
  EnterByExit(r, "use_hippogriff_lake", {"get_hippogriff"});
  r.Settle();
  ASSERT_TRUE(r.InBar("inv_hippogriff"));
  r.DragOn("inv_hippogriff", "gfx_lake_hippogriff_zone", false);
  EXPECT_FALSE(r.Locked()) << "a travel locks nothing";
  ASSERT_TRUE(Until(r, [] { return Playing("vid_lake_vid_gippogrif_fly"); }, 5));
  ASSERT_TRUE(SkipOfferedAtOnce(r));
  ASSERT_EQ(qvtest::PressOn(r.engine(), kSkip, 0), kSkip);
  // Checked right after the skip and before Settle: the black belongs to the journey, and on the
  // return the room's colour must be back at 1.
  r->Advance(0.05);
  EXPECT_EQ(eng::O("rm_lake").color()[0], 0) << "the lake goes black";
  r.Settle();
  EXPECT_TRUE(r.Done("use_hippogriff_lake"));
  ASSERT_EQ(r.Shown(), "rm_neartower");
  EXPECT_TRUE(r.InBar("inv_hippogriff")) << "the tower's use is still to come";
  r.Press("grm_neartower_lake");
  ASSERT_EQ(r.Shown(), "rm_lake");
  EXPECT_EQ(eng::O("rm_lake").color()[0], 1);
  EXPECT_TRUE(r.On("grm_lake_neartower"));
  EXPECT_TRUE(eng::O("grm_lake_neartower_focus").animating(eng::Prop::Alpha)) << "its glow pulses";
  // A wrong drop's remark lies over the top of the room meanwhile.
  r.DragOn("inv_hippogriff", "grm_lake_square", false);
  // Waits until the remark's bar takes presses itself. Without this the next press could come
  // before the remark is up and would prove nothing about an exit lying under it.
  ASSERT_TRUE(Until(r, [&] { return qvtest::Takes(r.engine(), "obj_int_blackbartext_transpanent"); }, 3));
  EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_lake_neartower"), "grm_lake_neartower");
  EXPECT_EQ(r.Shown(), "rm_neartower");
}

}  // namespace
