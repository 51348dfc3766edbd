// The forest glade on the real main story: its looks at each stage after a
// reload, the flashback, the harness, the gryphon's healing in either order
// with its one end step and the bowl's return, the thickets' two endings and
// the amulet door in every order of the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "game/levels/level/rm_forestglade/rm_forestglade.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::kStoryContinue;
using rmtest::kStorySkip;
using rmtest::kVideoSkip;
using rmtest::StoryRoom;

// Plays the glade on real story progress: each case builds its own StoryRoom, enters at a chosen
// event, acts by drags, presses and taps, and then reads the scene, the event records and the
// inventory bar. The small helpers turn scene objects into plain answers, so a stage can be
// compared with a row of expected values. Spies record calls between modules and have to be
// installed before the action they watch. Several cases save and reload midway, because the look
// rebuilt from the records must match what live play left behind.
constexpr const char* kRoom = "rm_forestglade";

// The order carries meaning for SetShown: indices 0 to 2 are the sets 1 to 3, while 3 to 5 all
// count as set 4.
const char* const kSetVideos[] = {
    "vid_forestglade_vid_gipogrif_static_tree_98", "vid_forestglade_vid_gipogrif_static_liafs_98",
    "vid_forestglade_vid_gipogrif_static_98",      "vid_forestglade_vid_gipogrif_2_static_1",
    "vid_forestglade_vid_gipogrif_2_static_2",     "vid_forestglade_vid_gipogrif_2_static_3",
};

// The scenery set that stands on the glade: 1 to 3, 4 for any of its
// three videos; 0 for none, -1 for more than one.
int SetShown() {
  int shown = 0;
  for (int i = 0; i < 6; ++i) {
    eng::Obj v(kSetVideos[i]);
    // A video can exist without standing on the glade, so only one hanging directly under the
    // glade's video root counts.
    if (!v.exists() || v.parent().name() != "obj_forestglade_vid_root") continue;
    const int set = i < 3 ? i + 1 : 4;
    // Two videos of set 4 together still give 4, but index 0 with index 4 compares 1 with 4 and
    // gives -1, which no expected value matches.
    if (shown && shown != set) return -1;
    shown = set;
  }
  return shown;
}

// The lock sprite counts only while it hangs in the scene and is more than half opaque, so one
// that is still there but faded out reads as unlocked.
bool MapLocked() {
  eng::Obj lock("spr_int_button_map_button_lock");
  return lock.exists() && lock.parent().exists() && lock.alpha() > 0.5;
}

bool CompanionHere() { return eng::Exists("obj_helper_cursor_drag") && eng::O("obj_helper_cursor_drag").visible(); }

const char* kPourZoneName() { return "gfx_woundedgryphon_clk_drophealingpotion_zone"; }

// The action sounds that start while the clock runs `time` seconds a frame
// at a time, each counted once.
size_t ActionSoundsStarted(StoryRoom& r, double time) {
  // Keyed by the sound's id: a sound heard over many frames, or one whose path fits two patterns,
  // still counts once.
  std::set<uint64_t> started;
  // Five seconds make about 250 looks at the playing sounds. Each look comes before its frame's
  // advance, so a sound started by the last advance is not counted.
  for (double t = 0; t < time; t += 0.02) {
    for (const auto& s : eng::E().runtime().Sounds())
      for (const char* p : {"/aud_use_", "/aud_clk_", "/aud_hippogriff"})
        if (s.path.find(p) != std::string::npos) started.insert(s.id);
    r->Advance(0.02);
  }
  return started.size();
}

TEST(Forestglade, AReloadAtEachStageRebuildsItsSetGatesGlowsPadlockCompanionAndBowl) {
  // One row per story stage: where the run enters, then what must be seen there. The flags after
  // the set stand in the order the checks below read them.
  struct Stage {
    const char* name;
    const char* upto;  // the first event not yet done
    int set;
    bool thickets, gryphon, knight, scene, exits, companion, bowl;
  };
  const Stage stages[] = {
      {"arrived", "clk_flashback2", 1, false, false, false, false, false, true, false},
      {"flashback seen", "use_stick_forestglade", 1, true, false, false, false, false, true, false},
      {"harness used", "opn_gryphonho", 2, true, false, false, true, false, true, false},
      {"scene won", "get_feathers", 3, true, true, false, false, false, true, false},
      {"gryphon healed", "get_helmet", 4, true, false, true, false, true, true, true},
  };
  for (const Stage& st : stages) {
    SCOPED_TRACE(st.name);
    StoryRoom r;
    // The sounds are counted right after the entry and before Settle, so that one started early by
    // the reload is not missed.
    r.Enter(kRoom, st.upto, {}, {}, false);
    EXPECT_EQ(ActionSoundsStarted(r, 5), 0u) << "a reload replays no sound";
    r.Settle();
    ASSERT_EQ(r.Shown(), kRoom);
    EXPECT_EQ(SetShown(), st.set);
    EXPECT_EQ(r.On("gzz_forestglade_spinythickets"), st.thickets);
    EXPECT_EQ(r.On("gzz_forestglade_woundedgryphon"), st.gryphon);
    EXPECT_EQ(r.On("gzz_forestglade_fallenknight"), st.knight);
    EXPECT_EQ(r.On("gho_forestglade_gryphonho"), st.scene);
    for (const char* exit : {"grm_forestglade_nearhome", "grm_forestglade_neartower"}) {
      EXPECT_EQ(r.On(exit), st.exits) << exit;
      // A glow is accepted in either form, as a logged light call or as a focus sprite whose alpha
      // is animating, since the check may come at a different point of its course.
      EXPECT_EQ(r.Lines(std::string("GrmEventLightOn ") + exit) || eng::O(std::string(exit) + "_focus").animating(eng::Prop::Alpha),
                st.exits)
          << exit << " glows";
    }
    // Padlock and exits are exact opposites: shut in the first four stages, open in the last.
    EXPECT_EQ(MapLocked(), !st.exits) << "the padlock until the gryphon drinks";
    EXPECT_EQ(CompanionHere(), st.companion);
    EXPECT_EQ(r.InBar("inv_bowl"), st.bowl);
  }
}

TEST(Forestglade, TheFlashbackEndsOnceSkippedOnAnyPageOrWatchedAndOnlyThenTakesTheStick) {
  // 1 to 4 is the page on which skip is pressed; 0 stands for watching to the end.
  for (int skip_at : {1, 2, 3, 4, 0}) {
    SCOPED_TRACE(skip_at ? "skipped on page " + std::to_string(skip_at) : std::string("watched"));
    StoryRoom r;
    r.Enter(kRoom, "clk_flashback2");
    StoryRoom::Give("inv_stick");
    svtest::Spy bbt("interface", {"BBTShow"});
    // Done in one case only, as the wrong use comes before the flashback and does not depend on
    // how that ends later.
    if (skip_at == 1) {
      // Before the flashback the stick finds no live zone.
      r.DragOn("inv_stick", "gfx_forestglade_stick_forestglade_zone", false);
      EXPECT_TRUE(eng::SoundPlaying("assets/levels/common/audio/reserved/aud_wrong_apply")) << "the wrong-use answer";
      r.Settle();
      EXPECT_FALSE(r.Done("use_stick_forestglade"));
      EXPECT_TRUE(r.InBar("inv_stick"));
    }
    r.Press("gfx_forestglade_clk_flashback2_zone");
    // Skipping on page 3 takes two presses of continue first, and skipping on page 1 none.
    // Watching takes four, the last of which ends the flashback, so there is nothing left to skip.
    for (int page = 1; page < (skip_at ? skip_at : 5); ++page) {
      EXPECT_FALSE(r.Done("clk_flashback2"));
      r.TapWhenOffered(kStoryContinue);
      r.Settle();
    }
    if (skip_at) r.TapWhenOffered(kStorySkip);
    r.Settle();
    EXPECT_TRUE(r.Done("clk_flashback2"));
    EXPECT_FALSE(r.Locked());
    for (const char* o : {"gfx_forestglade_stick_forestglade_zone", "gfx_forestglade_sherifharness_zone",
                          "gzz_forestglade_spinythickets", "spr_forestglade_vines"})
      EXPECT_TRUE(r.On(o)) << o;
    EXPECT_TRUE(eng::O("gfx_forestglade_vines").visible());
    // The spy has listened since before the flashback began, so a second run of the end step would
    // show here as a count of 2.
    EXPECT_EQ(bbt.count("BBTShow(bbt_after_flashback2, {})"), 1u) << "one remark";
    r.DragOn("inv_stick", "gfx_forestglade_stick_forestglade_zone");
    EXPECT_TRUE(r.Done("use_stick_forestglade"));
    EXPECT_TRUE(r.InBar("inv_stick")) << "its use in the wire's view is still to come";
  }
}

TEST(Forestglade, TheGryphonHealsInEitherOrderWithOneEndStepAndTheBowlBackOnce) {
  // Two runs cover both orders and both ways the video can end, by pairing them; the other two
  // pairings are not played.
  for (bool bowl_first : {true, false}) {
    SCOPED_TRACE(bowl_first ? "bowl first, crash video skipped" : "potion first, crash video watched");
    const bool skip = bowl_first;
    StoryRoom r;
    r.Enter(kRoom, "use_bowl");
    StoryRoom::Give("inv_healingpotion");
    StoryRoom::Give("inv_corkscrew");
    ASSERT_TRUE(r.InBar("inv_bowl"));
    r.OpenZoom("gzz_forestglade_woundedgryphon");
    ASSERT_EQ(r.Zoom(), "zz_woundedgryphon");
    // Read before anything is used, as the height to compare with later.
    const double potion_zone_y = eng::O("gfx_woundedgryphon_healingpotion_zone").y();
    auto bowl = [&] {
      r.DragOn("inv_bowl", "gfx_woundedgryphon_bowl_zone");
      EXPECT_TRUE(r.Done("use_bowl"));
      EXPECT_FALSE(r.InBar("inv_bowl")) << "it leaves outright, a use in the home still to come";
      // The zone has to sit at 32 only while it still exists; once the potion's use has removed it
      // there is nothing to look at.
      if (eng::Exists("gfx_woundedgryphon_healingpotion_zone")) {
        EXPECT_EQ(eng::O("gfx_woundedgryphon_healingpotion_zone").y(), 32) << "moved while the potion is still to come";
      }
    };
    // Three steps count as one half of the healing: potion, corkscrew, then the click that turns
    // it. The pouring zone has to stay off after the first two, and after the third as well if the
    // bowl is missing.
    auto potion = [&] {
      r.DragOn("inv_healingpotion", "gfx_woundedgryphon_healingpotion_zone");
      EXPECT_FALSE(r.On(kPourZoneName()));
      r.DragOn("inv_corkscrew", "gfx_woundedgryphon_corkscrew_zone");
      EXPECT_FALSE(r.On(kPourZoneName()));
      r.Press("gfx_woundedgryphon_clk_corkscrew_zone");
      EXPECT_TRUE(r.Done("clk_corkscrew"));
    };
    if (bowl_first) {
      bowl();
      EXPECT_FALSE(r.On(kPourZoneName()));
      potion();
    } else {
      potion();
      EXPECT_FALSE(r.On(kPourZoneName()));
      bowl();
      // Shows that 32 is not where the zone started, without which the check in the bowl's step
      // would pass with no move at all.
      EXPECT_NE(potion_zone_y, 32);
    }
    EXPECT_TRUE(r.On(kPourZoneName())) << "after both";

    // Installed after the preparations, so the counts below belong to the pouring alone.
    svtest::Spy bbt("interface", {"BBTShow", "InventoryItemAdd", "DialogVideoShow"});
    svtest::Spy map("int_button_map_impl", {"UnLock"});
    r.Tap(kPourZoneName());
    EXPECT_TRUE(r.Locked());
    // By 2.05 s the zoom has closed, and by 2.6 s the video must have been asked for. The event
    // stays open until that video ends or is skipped.
    r->Advance(2.05);  // the potion, then the gryphon drinking
    EXPECT_EQ(r.Zoom(), "") << "closed without the completion test";
    r->Advance(0.55);
    EXPECT_EQ(bbt.count("DialogVideoShow(vid_forestglade_vid_gipogrif_crash_319, 1, function, 0)"), 1u);
    EXPECT_FALSE(r.Done("clk_drophealingpotion"));
    if (skip) {
      r.TapWhenOffered(kVideoSkip);
      r->Advance(0.1);
      EXPECT_TRUE(r.Done("clk_drophealingpotion")) << "the skip ends it";
      EXPECT_FALSE(r.InBar("inv_bowl")) << "the bowl waits for its 10 s";
    }
    // Long enough for both late callers, the bowl's timer and the video's own end, to have run;
    // only then do the counts of one prove that nothing ran twice.
    r->Advance(14);  // past the bowl's 10 s and the video's end
    r.Settle();
    EXPECT_TRUE(r.Done("clk_drophealingpotion"));
    EXPECT_EQ(map.count("UnLock()"), 1u) << "one end step";
    EXPECT_EQ(bbt.count("BBTShow(bbt_after_drophealingpotion, {})"), 1u);
    // Matched by its beginning, because the remaining arguments of the call do not matter here.
    EXPECT_EQ(std::count_if(bbt.calls().begin(), bbt.calls().end(),
                            [](const std::string& c) { return c.rfind("InventoryItemAdd(inv_bowl,", 0) == 0; }),
              1);
    EXPECT_TRUE(r.InBar("inv_bowl"));
    EXPECT_FALSE(MapLocked());
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(SetShown(), 4);
    for (const char* o : {"grm_forestglade_nearhome", "grm_forestglade_neartower", "gzz_forestglade_fallenknight"})
      EXPECT_TRUE(r.On(o)) << o;
    EXPECT_FALSE(r.On("gzz_forestglade_woundedgryphon"));
  }
}

// The save falls about 0.1 s after the skip, well inside the bowl's 10 s, so the bowl can only
// come back through the reload.
TEST(Forestglade, AReloadBeforeTheBowlsTimerGivesItOnceAndLeavesTheMapFree) {
  StoryRoom r;
  r.Enter(kRoom, "clk_drophealingpotion");
  r.OpenZoom("gzz_forestglade_woundedgryphon");
  r.Tap(kPourZoneName());
  r->Advance(2.7);
  r.TapWhenOffered(kVideoSkip);
  r->Advance(0.1);
  ASSERT_TRUE(r.Done("clk_drophealingpotion"));
  r->profiles().Save();
  r.Reload();
  EXPECT_TRUE(r.InBar("inv_bowl"));
  // Longer than the bowl's 10 s, so a timer that lived through the reload would have fired by now.
  r->Advance(12);
  r.Settle();
  EXPECT_TRUE(r.InBar("inv_bowl"));
  // The word searched for in the log means "twice".
  EXPECT_FALSE(r.Lines("дважды")) << "not given a second time";
  EXPECT_FALSE(MapLocked()) << "a reload starts free and the glade no longer locks it";
}

// The padlock lives in the button: left inside the gryphon's scene and
// loaded again, the game never passes the glade's entry, and the map stays
// shut all the same.
TEST(Forestglade, AQuitInsideTheGryphonsSceneKeepsTheMapLockedAfterTheLoad) {
  StoryRoom r;
  r.Enter(kRoom, "opn_gryphonho");
  r.Press("gho_forestglade_gryphonho");
  ASSERT_EQ(r.Shown(), "ho_gryphonho");
  EXPECT_TRUE(MapLocked());
  // The save is made with the gryphon's scene as the current room, which is why the load returns
  // there and not to the glade.
  r->profiles().Save();
  r.Reload();
  ASSERT_EQ(r.Shown(), "ho_gryphonho");
  EXPECT_TRUE(MapLocked());
  svtest::Spy map("interface", {"MapShow"});
  qvtest::PressOn(r.engine(), "obj_int_button_map");
  EXPECT_TRUE(map.calls().empty()) << "the map stays shut";
}

// With a remark showing, its band lies over the top of the screen: the
// view's close takes the first press all the same.
TEST(Forestglade, TheVinesViewClosesAtTheFirstPressWhileARemarkShows) {
  StoryRoom r;
  r.Enter(kRoom, "clk_createharness");
  ASSERT_TRUE(r.InBar("inv_vines") && r.InBar("inv_stick"));
  eng::Call("int_inventory", "SetAutohide", {false, true});
  eng::CallIf("interface", "InventoryShowObject", {"inv_vines"});
  r.Settle(3);
  r.Press("inv_vines");
  ASSERT_EQ(eng::Call("interface", "GetCurrentComplexInv").str(), "inv_complex_vines");
  r.DragOn("inv_stick", "inv_complex_vines", false);
  // Waits until the remark's panel really takes presses; without that the close button would have
  // nothing to compete with and the next check would prove little.
  ASSERT_TRUE(rmtest::Until(r, [&] { return qvtest::Takes(r.engine(), "obj_int_blackbartext_transpanent"); }, 3))
      << "the wrong use's remark";
  // PressOn returns the object that took the press, so equal names show the button got it and not
  // the remark's band.
  EXPECT_EQ(qvtest::PressOn(r.engine(), "btn_int_complex_inv_impl_close"), "btn_int_complex_inv_impl_close");
  EXPECT_EQ(eng::Call("interface", "GetCurrentComplexInv").str(), "");
}

TEST(Forestglade, TheThicketsCloseAfterTheLaterOfTheBasreliefAndTheWolfCub) {
  for (bool basrelief_first : {true, false}) {
    SCOPED_TRACE(basrelief_first ? "basrelief before the wrench" : "basrelief after the wrench");
    StoryRoom r;
    // The basrelief is held back from the events done at entry, so the test itself can take it
    // before or after the wrench.
    r.Enter(kRoom, "use_sausagebun", {}, {"get_basreliefpart4"});
    StoryRoom::Give("inv_sausagebun");
    StoryRoom::Give("inv_wrench");
    r.OpenZoom("gzz_forestglade_spinythickets");
    ASSERT_EQ(r.Zoom(), "zz_spinythickets");
    auto basrelief = [&] {
      r.Press("gfx_spinythickets_basreliefpart4");
      EXPECT_TRUE(r.Done("get_basreliefpart4"));
    };
    if (basrelief_first) basrelief();
    EXPECT_EQ(r.Zoom(), "zz_spinythickets");
    r.DragOn("inv_sausagebun", "gfx_spinythickets_sausagebun_zone");
    EXPECT_TRUE(r.Done("use_sausagebun"));
    svtest::Spy order("common_impl", {"SetEventDone"});
    // Chained to the first spy, so calls to both modules land in one list and their order can be
    // compared.
    svtest::Spy order_ui("interface", {"LockHide"}, order);
    r.DragOn("inv_wrench", "gfx_spinythickets_wrench_spinythickets_zone");
    EXPECT_TRUE(r.Done("use_wrench_spinythickets"));
    EXPECT_TRUE(r.Done("get_wolfbaby")) << "the cub comes without a click";
    const auto seq = order.Among({"SetEventDone(get_wolfbaby)", "LockHide("});
    // Needed before front(), which has no meaning on an empty list.
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq.front(), "SetEventDone(get_wolfbaby)") << "the cub is taken before the input comes back";
    EXPECT_TRUE(r.InBar("inv_wolfbaby"));
    EXPECT_FALSE(eng::Exists("anm_forestglade_anim_zz_forestglade_az_wolf_static"));
    // The zoom closes only when nothing is left in it: at once if the basrelief is already taken,
    // otherwise when it is taken below.
    EXPECT_EQ(r.Zoom(), basrelief_first ? "" : "zz_spinythickets");
    if (!basrelief_first) {
      basrelief();
      EXPECT_EQ(r.Zoom(), "");
    }
    EXPECT_FALSE(eng::O("gzz_forestglade_spinythickets").visible());
    r.Reload();
    EXPECT_FALSE(eng::O("gzz_forestglade_spinythickets").visible()) << "a finished zoom-in stays shut";
    EXPECT_TRUE(r.InBar("inv_wolfbaby"));
  }
}

// The harness: its video in place of the first set, then the companion
// comes back before the input does, and the remark after.
TEST(Forestglade, TheHarnessSendsTheCompanionBackBeforeTheInputReturns) {
  StoryRoom r;
  r.Enter(kRoom, "use_sherifharness");
  StoryRoom::Give("inv_sherifharness");
  r.Settle();
  ASSERT_EQ(SetShown(), 1);
  svtest::Spy order("int_helper", {"HelperReturn"});
  svtest::Spy order_ui("interface", {"LockHide", "BBTShow"}, order);
  r.DragOn("inv_sherifharness", "gfx_forestglade_sherifharness_zone");
  EXPECT_TRUE(r.Done("use_sherifharness"));
  EXPECT_EQ(SetShown(), 2);
  // Comparing the whole filtered list checks both the order and that each of the three calls came
  // exactly once.
  EXPECT_EQ(order.Among({"HelperReturn(", "LockHide(", "BBTShow(bbt_after_forestglade_sherifuse"}),
            (std::vector<std::string>{"HelperReturn()", "LockHide()", "BBTShow(bbt_after_forestglade_sherifuse, {})"}));
  EXPECT_FALSE(r.Locked());
}

TEST(Forestglade, OnlyTheThirdFigureOpensTheAmuletDoorInEveryOrder) {
  std::array<const char*, 3> figures = {"goldlion", "goldrosa", "goldunicorn"};
  do {
    SCOPED_TRACE(std::string(figures[0]) + ", " + figures[1] + ", " + figures[2]);
    StoryRoom r;
    r.Enter(kRoom, "use_goldunicorn");
    for (const char* f : figures) StoryRoom::Give(std::string("inv_") + f);
    r.OpenZoom("gzz_forestglade_fallenknight");
    ASSERT_EQ(r.Zoom(), "zz_fallenknight");
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    for (int i = 0; i < 3; ++i) {
      const std::string f = figures[size_t(i)];
      // Cleared before each drag, so the counts below belong to this figure alone.
      sfx.clear();
      r.DragOn("inv_" + f, "gfx_fallenknight_" + f + "_zone");
      EXPECT_TRUE(r.Done("use_" + f)) << f;
      EXPECT_EQ(sfx.count("SoundSfx(aud_use_" + f + "_forestglade)"), 1u) << f;
      const bool third = i == 2;
      EXPECT_EQ(sfx.count("SoundSfx(aud_use_opn_armor_forestglade)"), third ? 1u : 0u) << f;
      // Comparing with `third` tests both directions: the first two figures must leave the amulet
      // and the door alone, and the last must start them.
      EXPECT_EQ(eng::O("anm_fallenknight_anm_lion_amulet").seq() == "amulet_start", third) << f;
      EXPECT_EQ(eng::O("anm_fallenknight_anm_open_door").seq() == "open_door", third) << f;
      EXPECT_EQ(eng::Exists("obj_fallenknight_door_idle"), !third) << f;
      EXPECT_EQ(r.On("gfx_fallenknight_firefly_zone"), third) << f;
    }
  } while (std::next_permutation(figures.begin(), figures.end()));
}

TEST(Forestglade, AReloadShowsTheFiguresInAndTheDoorOpenOnlyWithAllThree) {
  // The name is the first event not yet done: before use_goldrosa the unicorn and the lion are in,
  // and before use_firefly the flower is in too.
  for (const char* upto : {"use_goldrosa", "use_firefly"}) {
    const bool all = std::string(upto) == "use_firefly";
    SCOPED_TRACE(all ? "three in" : "two in");
    StoryRoom r;
    // The helmet is held back so that the knight's zoom is still open to look at.
    r.Enter(kRoom, upto, {}, {"get_helmet"});
    EXPECT_TRUE(eng::O("spr_forestglade_kn_zz_unicorn").visible());
    EXPECT_TRUE(eng::O("spr_forestglade_kn_zz_lion").visible());
    EXPECT_EQ(eng::O("spr_forestglade_kn_zz_flower").visible(), all);
    EXPECT_EQ(eng::Exists("obj_fallenknight_door_idle"), !all);
    EXPECT_EQ(eng::Exists("spr_forestglade_kn_zz_cover"), !all);
    EXPECT_EQ(r.On("gfx_fallenknight_firefly_zone"), all);
    EXPECT_NE(eng::O("anm_fallenknight_anm_lion_amulet").seq(), "amulet_start") << "the flourish is not replayed";
    EXPECT_TRUE(r.On("gzz_forestglade_fallenknight"));
  }
}

}  // namespace
