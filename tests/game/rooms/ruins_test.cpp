// The bonus chapter's ruins on the real chapter: the first entry's move with
// the waving princess, the scenery loops, the potion's cloud and the ropes'
// ladder, the breakage and the guard, and the brewing at the potions table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/rm_ruinesext/rm_ruinesext.h"
#include "game/shared/common/hubs.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::BonusRoom;
using rmtest::Remarks;

// Plays the bonus chapter's ruins through a room fixture and checks what the player would meet. A
// test enters with progress brought up to a named event, presses, taps or drags, moves the clock
// itself, and then reads done events, bar items, scene objects and playing videos. Several tests
// save the profile and reload, expecting the rebuilt scene to match the one reached live. Spies
// record calls on a module from the moment they are made, so they stand after the level load and
// before the act they watch.
constexpr const char* kRoom = "rm_ruinesext";
constexpr const char* kWaving = "vid_ruinesext_vid_princessa_waving_70";
constexpr const char* kPrincess = "vid_ruinesext_vid_princessa_stat_61";
constexpr const char* kCloud = "vid_ruinesext_vid_cloud_static_73";
constexpr const char* kStairs = "vid_ruinesext_vid_stairs_static_29";
constexpr const char* kBucket = "vid_ruinesext_vid_bucket_cloud_40";
constexpr const char* kRuins = "anm_ruinesext_anm_ruines";
constexpr const char* kExit = "grm_ruinesext_nearfountext";
// The three zoom-in gates and the potion's drop zone. The first entry's move must keep all four
// closed and open them together at its end.
const char* const kGates[] = {"gzz_ruinesext_breakageext", "gzz_ruinesext_potionsext", "gzz_ruinesext_guardext",
                              "gfx_ruinesext_levitationext_zone"};

// Adds this room's video and glow checks to the shared bonus fixture, so the tests can wait on
// them with a time limit.
struct Ruins : BonusRoom {
  // Returns whether the condition came true within the limit. Tests pass limits well below the
  // default 10 s, so that a video or event that comes too late fails as well.
  bool Until(const std::function<bool()>& cond, double max = 10) { return rmtest::Until(*this, cond, max); }
  // A loop's video plays in the scene.
  static bool Loops(const char* video) { return rmtest::Playing(video) && eng::O(video).parent().exists(); }
  // Whether a loop plays at some moment of the next `time` seconds.
  bool LoopsWithin(const char* video, double time = 4) { return Until([video] { return Loops(video); }, time); }
  // A glow counts as pulsing while its alpha is being animated, whatever the value is at that
  // moment. Existence is asked first, so a missing glow gives false.
  bool Pulses(const std::string& glow) { return eng::Exists(glow) && eng::O(glow).animating(eng::Prop::Alpha); }
};

// Two events split the entry: opn_ruinesext is done before the move, clk_firstenterruinesext after
// it. A quit between them must bring back the move but not the remark.
TEST(Ruins, TheFirstEntryMovesUnderTheLockAndOpensTheGatesAtItsEndAQuitReplaysIt) {
  Ruins r;
  // The closing false leaves the entry unsettled. Run to its end here, the move would be over
  // before the test could look at it.
  r.Enter(kRoom, "opn_ruinesext", {}, {}, false);
  r->Advance(0.1);
  svtest::Spy bbt("interface", {"BBTShow", "SetTask"});
  ASSERT_TRUE(r.Until([&] { return r.Done("opn_ruinesext"); }, 3));
  r->Advance(0.1);
  EXPECT_EQ(Remarks(bbt, "bbt_opn_ruinesext"), 1u) << "the remark before the move";
  EXPECT_TRUE(r.Locked());
  EXPECT_TRUE(rmtest::Playing(kWaving));
  EXPECT_EQ(eng::O(kWaving).parent().name(), "obj_ruinesext_videoroot");
  r->Advance(0.5);
  // The move scales the room object itself, which is why the end of the test asks for its scale
  // and position again.
  EXPECT_GT(eng::O(kRoom).scale_x(), 1.1) << "the view leans in";
  // A quit during the move: the entry is saved, the move is not.
  r->profiles().Save();
  // Unsettled again, as the replayed move has to be watched from its start.
  r.Reload(false);
  // Waits for the first run's video to stop, so that the next wait can only be met by the replay.
  ASSERT_TRUE(r.Until([] { return !rmtest::Playing(kWaving); }, 1));
  svtest::Spy again("interface", {"BBTShow", "SetTask"});
  ASSERT_TRUE(r.Until([] { return rmtest::Playing(kWaving); }, 3))
      << "the next entry moves again";
  EXPECT_EQ(Remarks(again, "bbt_opn_ruinesext"), 0u);
  // Sixteen samples, 0 to 1.5 s after the video is seen. With the 0.4 s that follow, the event
  // must be done at about 2.0 s, so the move's end lies between those two moments.
  for (double t = 0; t < 1.6; t += 0.1) {
    ASSERT_FALSE(r.Done("clk_firstenterruinesext"));
    for (const char* g : kGates) EXPECT_FALSE(r.On(g)) << g << " at " << t;
    r->Advance(0.1);
  }
  r->Advance(0.4);
  EXPECT_TRUE(r.Done("clk_firstenterruinesext"));
  EXPECT_EQ(again.count("SetTask(leveltask_ce_9)"), 1u) << "the chapter's ninth objective";
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
  EXPECT_FALSE(r.Locked());
  // Compared exactly, because a small leftover of the lean would stay on the whole room for as
  // long as it is shown.
  EXPECT_DOUBLE_EQ(eng::O(kRoom).scale_x(), 1);
  EXPECT_DOUBLE_EQ(eng::O(kRoom).x(), 512);
  r->Advance(1);
  EXPECT_FALSE(eng::Exists(kWaving)) << "faded and deleted";
  EXPECT_TRUE(r.LoopsWithin(kPrincess));
}

// The princess loops until the near fountain's first entry; any of the
// room's zoom-ins pauses her, closing it lets her go on.
TEST(Ruins, ThePrincessLoopPausesInAZoomInAndEndsWithTheNearFountainsEntry) {
  Ruins r;
  // Progress is filled up to, but not including, the named event. Here that puts the first entry
  // behind and the near fountain's entry still ahead.
  r.Enter(kRoom, "get_cupext1");
  ASSERT_TRUE(r.LoopsWithin(kPrincess));
  r.OpenZoom("gzz_ruinesext_guardext");
  // Three seconds leave a loop that was wrongly restarted time to show itself.
  r->Advance(3);
  EXPECT_FALSE(rmtest::Playing(kPrincess)) << "paused";
  r.CloseZoom();
  EXPECT_TRUE(r.LoopsWithin(kPrincess));
  // Writing the done record by hand replaces a visit to the next room. The reload then builds the
  // ruins from that progress.
  r.Progress()["opn_nearfountext"] = {{"done", 1}, {"start", 1}};
  r.Reload();
  r->Advance(4);
  EXPECT_FALSE(r.LoopsWithin(kPrincess));
  // The video object may be gone or merely left without a parent; either way it no longer draws in
  // the scene.
  EXPECT_FALSE(eng::Exists(kPrincess) && eng::O(kPrincess).parent().exists()) << "detached";
}

// The potion raises the cloud, the ropes make it a ladder; a reload after
// either shows the same scene without the one-shot videos or the remark.
TEST(Ruins, ThePotionRaisesTheCloudAndTheRopesOpenTheLadderAlsoAfterAReload) {
  Ruins r;
  r.Enter(kRoom, "use_levitationext");
  EXPECT_FALSE(r.On("gfx_ruinesext_ropesext_zone"));
  ASSERT_TRUE(r.InBar("inv_levitationext"));
  // The drop is left unsettled, since the bucket's video runs once and would be over after a
  // settle.
  r.DragOn("inv_levitationext", "gfx_ruinesext_levitationext_zone", false);
  ASSERT_TRUE(r.Until([] { return rmtest::Playing(kBucket); }, 1));
  EXPECT_EQ(eng::O(kBucket).parent().name(), "obj_ruinesext_videoroot");
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.Done("use_levitationext"));
  EXPECT_FALSE(r.InBar("inv_levitationext"));
  // The ruins' sequence tells the stage: static_pollen with the cloud, static_rope once the ladder
  // stands. Both have to come back after a reload.
  EXPECT_EQ(eng::O(kRuins).seq(), "static_pollen");
  EXPECT_TRUE(r.On("gfx_ruinesext_ropesext_zone"));
  EXPECT_FALSE(eng::O(kBucket).parent().exists()) << "detached after its fade";
  EXPECT_TRUE(r.LoopsWithin(kCloud));

  r->profiles().Save();
  // Looked at before any settle: a bucket video wrongly replayed by the reload would otherwise
  // have finished unnoticed.
  r.Reload(false);
  EXPECT_TRUE(r.Until([] { return Ruins::Loops(kCloud); }, 3));
  EXPECT_FALSE(rmtest::Playing(kBucket));
  EXPECT_EQ(eng::O(kRuins).seq(), "static_pollen");
  EXPECT_NEAR(eng::O(kRuins).alpha(), 1, 1e-9);
  EXPECT_TRUE(r.On("gfx_ruinesext_ropesext_zone"));
  EXPECT_FALSE(r.On(kExit));

  // The entry's progress stops at the potion, so the ropes are handed over directly instead of
  // being found.
  r.Give("inv_ropesext");
  r.Settle();
  svtest::Spy bbt("interface", {"BBTShow"});
  r.DragOn("inv_ropesext", "gfx_ruinesext_ropesext_zone", false);
  ASSERT_TRUE(r.Until([] { return rmtest::Playing("vid_ruinesext_vid_stairs_62"); }, 1));
  EXPECT_FALSE(r.On(kExit)) << "the exit waits for the ladder";
  r.Settle();
  EXPECT_TRUE(r.Done("use_ropesext"));
  EXPECT_EQ(Remarks(bbt, "bbt_after_magicladder"), 1u);
  EXPECT_EQ(eng::O(kRuins).seq(), "static_rope");
  EXPECT_TRUE(r.On(kExit));
  EXPECT_TRUE(r.Pulses("grm_ruinesext_nearfountext_focus"));
  EXPECT_FALSE(eng::O("vid_ruinesext_vid_stairs_62").parent().exists());
  EXPECT_TRUE(r.LoopsWithin(kStairs));
  // A false answer means a full second went by without the cloud's loop, not just that it was
  // absent at one instant.
  EXPECT_FALSE(r.LoopsWithin(kCloud, 1)) << "the cloud made way";

  r->profiles().Save();
  r.Reload(false);
  r->Advance(0.1);
  // Made after the reload and before the settle, so that a remark repeated by the rebuilt room
  // would be counted.
  svtest::Spy later("interface", {"BBTShow"});
  r.Settle();
  EXPECT_EQ(Remarks(later, "bbt_after_magicladder"), 0u) << "no remark";
  EXPECT_EQ(eng::O(kRuins).seq(), "static_rope");
  EXPECT_TRUE(r.On(kExit));
  EXPECT_TRUE(r.Pulses("grm_ruinesext_nearfountext_focus"));
  EXPECT_TRUE(r.LoopsWithin(kStairs));
  EXPECT_FALSE(r.LoopsWithin(kCloud, 1));
  r.Press(kExit);
  EXPECT_EQ(r.Shown(), "rm_nearfountext");
}

// The breakage opens step by step: the spear frees the pen, the pen the
// reward, the reward the heart and the scissors; the last closes it.
TEST(Ruins, TheBreakageOpensStepByStepAndClosesAfterItsLastPickUp) {
  Ruins r;
  // The last list names events kept undone although they come before get_cupext1. Without it the
  // second spoke would already be taken.
  r.Enter(kRoom, "get_cupext1", {}, {"get_spokeext2"});
  r.Give("inv_spearext");
  r.Settle();
  r.OpenZoom("gzz_ruinesext_breakageext");
  EXPECT_FALSE(r.On("gfx_breakageext_clk_penext_zone"));
  svtest::Spy bbt("interface", {"BBTShow"});
  // Having the spear in the bar is not enough: a bare press on the grid brings the remark that
  // asks for it, and the pen stays shut in.
  r.Press("obj_breakageext_idle_grid");
  EXPECT_EQ(Remarks(bbt, "bbt_need_spearext"), 1u);
  r.Press("gfx_breakageext_spokeext2");
  EXPECT_TRUE(r.Done("get_spokeext2"));
  EXPECT_EQ(r.Zoom(), "zz_breakageext");
  r.DragOn("inv_spearext", "gfx_breakageext_spearext_zone");
  EXPECT_TRUE(r.Done("use_spearext"));
  EXPECT_FALSE(r.On("gfx_breakageext_clk_pen_rewext_zone"));
  r.Press("gfx_breakageext_clk_penext_zone");
  EXPECT_TRUE(r.Done("clk_penext"));
  EXPECT_FALSE(r.On("spr_breakageext_golemheartext"));
  r.Press("gfx_breakageext_clk_pen_rewext_zone");
  // One click on the reward opens both items, which can then be taken in either order.
  EXPECT_TRUE(r.On("spr_breakageext_golemheartext") && r.On("spr_breakageext_scissorsext"));
  r.Press("gfx_breakageext_scissorsext");
  // Five of the six events are done by now: spoke, spear, pen, reward and scissors. The heart
  // alone keeps the zoom-in open.
  EXPECT_EQ(r.Zoom(), "zz_breakageext");
  r.Press("gfx_breakageext_golemheartext");
  EXPECT_EQ(r.Zoom(), "") << "the last of the six closes it";
  EXPECT_FALSE(r.On("gzz_ruinesext_breakageext"));
  EXPECT_TRUE(r.InBar("inv_golemheartext") && r.InBar("inv_scissorsext"));
  EXPECT_NEAR(eng::O("spr_ruinesext_castr1").alpha(), 1, 1e-9);
  r->profiles().Save();
  r.Reload();
  EXPECT_FALSE(r.On("gzz_ruinesext_breakageext"));
  // The reload must neither lose the heart nor add a second one.
  EXPECT_EQ(r.Count("inv_golemheartext"), 1);
  EXPECT_FALSE(r.Lines("which no scene")) << "a reload touches no object already taken";
}

// The two pick-ups differ in timing. The compass base is marked done after its lift, while the
// amulet can be taken as soon as the pliers begin to move, so the test looks in the middle of both
// animations.
TEST(Ruins, TheCompassBaseFliesPosedAndStaysInTheBarThePliersFreeTheAmuletAsTheyStart) {
  Ruins r;
  r.Enter(kRoom, "get_cupext1", {}, {"get_compassbaseext", "get_pliersext", "use_pliersext", "get_phoenixamuletext"});
  r.OpenZoom("gzz_ruinesext_guardext");
  // A tap leaves the clock to the test, where a press runs on until its event is done.
  r.Tap("gfx_guardext_compassbaseext");
  r->Advance(0.1);
  EXPECT_TRUE(r.Locked());
  EXPECT_DOUBLE_EQ(eng::O("anm_guardext_anm_get_compassbase").z(), 50);
  // The lying object goes as the lift starts, though the event is still open; in between, the
  // animation alone shows the base.
  EXPECT_FALSE(eng::Exists("obj_guardext_compassbaseext"));
  EXPECT_FALSE(r.Done("get_compassbaseext")) << "marked after the lift";
  ASSERT_TRUE(r.Until([&] { return r.Done("get_compassbaseext"); }, 3));
  EXPECT_NEAR(eng::O("spr_guardext_compassext").scale_x(), 1.43, 1e-9);
  // Angles are in radians, so 40 degrees is written as about 0.698. The pose must be in place at
  // the moment the event is marked.
  EXPECT_NEAR(eng::O("spr_guardext_compassext").angle(), 40 * M_PI / 180, 1e-9);
  r.Settle();
  EXPECT_TRUE(r.InBar("inv_compassbaseext"));
  EXPECT_FALSE(eng::O("inv_compassbaseext").drag());

  r.Give("inv_pliersext");
  r.Settle();
  r.DragOn("inv_pliersext", "gfx_guardext_pliersext_zone", false);
  r->Advance(0.2);
  ASSERT_EQ(eng::O("anm_guardext_anm_idle_needpliers").seq(), "use_pliers");
  EXPECT_TRUE(eng::O("anm_guardext_anm_idle_needpliers").playing());
  EXPECT_TRUE(r.On("spr_guardext_phoenixamuletext")) << "alive as the pliers start";
  r.Settle();
  r.Press("gfx_guardext_phoenixamuletext");
  EXPECT_TRUE(r.InBar("inv_phoenixamuletext"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(r.On("gzz_ruinesext_guardext"));
}

// The brewing: list and pounder in either order, then the six ingredients in
// a shuffled order, then the pounder; the cup taken before or after.
TEST(Ruins, TheBrewingTakesBothLayoutsInEitherOrderAndTheSixClicksInAnyOrder) {
  // One way through the table: which drop comes first, whether the cup goes before the brewing,
  // and the order of the clicks. The two cases give each flag both values.
  struct Case {
    bool list_first;
    bool cup_before;
    std::array<const char*, 6> order;
  };
  const Case cases[] = {
      {true, true, {"dragontears", "web", "dust", "heather", "mane", "flower"}},
      {false, false, {"flower", "mane", "dragontears", "heather", "dust", "web"}},
  };
  // The short word builds the animation's name and the event builds the zone's: "web" gives
  // anm_potionsext_anm_click_web and gfx_potionsext_clk_webext_zone.
  const std::map<std::string, std::string> event = {{"dragontears", "clk_dragontearsext"}, {"web", "clk_webext"},
                                                    {"dust", "clk_dustext"},     {"heather", "clk_heatherext"},
                                                    {"mane", "clk_maneext"},     {"flower", "clk_flowerext"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list_first ? "list first" : "pounder first");
    Ruins r;
    // The cup is kept undone so that each case can take it at its own moment.
    r.Enter(kRoom, "use_ingredientsext", {}, {"get_cupext1"});
    r.Give("inv_ingredientsext");
    r.Settle();
    ASSERT_TRUE(r.InBar("inv_pounderext"));
    r.OpenZoom("gzz_ruinesext_potionsext");
    if (c.cup_before) r.Press("gfx_potionsext_cupext1");
    const char* first[] = {"inv_ingredientsext", "gfx_potionsext_ingredientsext_zone"};
    const char* second[] = {"inv_pounderext", "gfx_potionsext_pounderext_zone"};
    // Swaps item and zone together, as each array holds one whole drop.
    if (!c.list_first) std::swap(first, second);
    r.DragOn(first[0], first[1]);
    for (const auto& [w, ev] : event) EXPECT_FALSE(r.On("gfx_potionsext_" + ev + "_zone")) << "closed after one";
    // With the list dropped first the ingredients are already visible; with the pounder first they
    // must still be hidden.
    EXPECT_EQ(c.list_first, eng::O("anm_potionsext_anm_click_web").alpha() > 0.5) << "the list lays them out";
    r.DragOn(second[0], second[1]);
    for (size_t k = 0; k < c.order.size(); ++k) {
      const std::string w = c.order[k], ev = event.at(w), anim = "anm_potionsext_anm_click_" + w;
      // Asked before each of the six clicks, so a pounder freed after the fifth would fail.
      EXPECT_FALSE(eng::O("gfx_potionsext_clk_usepunderext_zone").input()) << "before click " << k + 1;
      r.Tap("gfx_potionsext_" + ev + "_zone");
      ASSERT_TRUE(r.Until([&] { return !eng::O(anim).playing(); }, 3));
      r->Advance(0.1);
      // Five ingredients fade once their animation stops and are marked when the fade ends. The
      // tears have no such fade and stay until the pounder is used.
      if (w != "dragontears") {
        EXPECT_FALSE(r.Done(ev)) << w << " is marked after its fade";
        EXPECT_LT(eng::O(anim).alpha(), 1);
      }
      r.Settle();
      EXPECT_TRUE(r.Done(ev));
      EXPECT_EQ(eng::Exists(anim), w == "dragontears") << "the tears stay";
    }
    EXPECT_EQ(eng::O("anm_potionsext_anm_click_dragontears").seq(), "click_dragontears");
    EXPECT_TRUE(eng::O("gfx_potionsext_clk_usepunderext_zone").input()) << "the sixth frees the pounder";
    svtest::Spy closes("zz_potionsext", {"PreClose", "Close"});
    r.Press("gfx_potionsext_clk_usepunderext_zone");
    // A single press on the pounder finishes both events: the brewing and the taking of the
    // potion.
    EXPECT_TRUE(r.Done("clk_usepunderext") && r.Done("get_levitationext"));
    EXPECT_EQ(r.Count("inv_levitationext"), 1);
    EXPECT_FALSE(eng::Exists("anm_potionsext_anm_click_dragontears"));
    if (c.cup_before) {
      EXPECT_EQ(r.Zoom(), "");
      EXPECT_EQ(closes.calls(), (std::vector<std::string>{"PreClose()", "Close()"}))
          << "complete: the two close tests close it once";
      EXPECT_FALSE(r.On("gzz_ruinesext_potionsext"));
      EXPECT_TRUE(eng::O(kRoom).input()) << "the room has its input back";
    } else {
      EXPECT_EQ(r.Zoom(), "zz_potionsext") << "the cup keeps it open";
      EXPECT_TRUE(closes.calls().empty());
      EXPECT_TRUE(r.On("gzz_ruinesext_potionsext"));
      // With the potion already taken, the cup is the last thing left, so taking it closes the
      // zoom-in.
      r.Press("gfx_potionsext_cupext1");
      EXPECT_EQ(r.Zoom(), "");
    }
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(r.Count("inv_levitationext"), 1) << "the potion once after a reload";
    EXPECT_FALSE(r.On("gzz_ruinesext_potionsext"));
  }
}



}  // namespace
