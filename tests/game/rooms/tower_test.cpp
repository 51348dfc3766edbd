// The tower on the real main story: chapter 1's last video, the first look,
// the statue's stage, the crystals and the sphere game, the mosaic played by clicks and
// its two rewards, the chest that never closes, the book of magic, and the
// princess whose talk and portal hand the story over to the old castle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/levels/common/mini_ho.h"
#include "game/levels/level/rm_tower/rm_tower.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using eng::Json;
using rmtest::Playing;
using rmtest::StoryRoom;
using rmtest::Until;

// Plays the tower's part of the story from room entry to the old castle, and checks what is shown,
// saved, locked and handed over at each step. Every test enters with the events before a named one
// done, then acts through presses and drags on the hit test. Where the order inside a sequence
// matters, the clock is moved by short advances or until a condition holds, and a settle then runs
// the rest. Spies record calls from the moment they are built, so each is set up just before the
// step it watches. Reloads check that saved progress rebuilds the same room.
constexpr const char* kRoom = "rm_tower";

// Counts recorded calls that begin with the prefix. Leaving off the closing bracket matches a call
// whatever arguments follow: "InventoryItemAdd(inv_stick" ignores the rest of the list, but would
// also match an item whose name merely begins with inv_stick.
size_t Calls(const svtest::Spy& spy, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(spy.calls().begin(), spy.calls().end(),
                                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// The stage sprites shown, as their numbers.
std::vector<int> Stages() {
  std::vector<int> out;
  // Collects every visible stage and does not stop at the first, so two shown together give two
  // numbers and fail a comparison with one.
  for (int n = 1; n <= 4; ++n)
    if (eng::O("spr_tower_lvl_" + std::to_string(n)).visible()) out.push_back(n);
  return out;
}

// No level module counts as no talk, which lets the function serve as a polling condition while a
// level is loading.
bool Talking() {
  game::CommonImpl* impl = game::CommonImpl::Get();
  return impl && impl->conversation.running();
}

// The cast result is dereferenced unchecked, so call this only while the level with the tower is
// loaded.
game::RmTower& Room() { return *dynamic_cast<game::RmTower*>(eng::Mod(kRoom)); }

// The mosaic's saved finds (null before any save).
Json MosaicSaved(StoryRoom& r) {
  // The result is a copy: it shows the record at the time of the call and has to be fetched again
  // after each move.
  const Json& rec = game::Ensure(r.save(), {"progress", "std", "win_mosaic"});
  return rec.contains("state") ? rec["state"] : Json();
}

// The task line pictures shown as found.
std::vector<int> FoundLines() {
  // A found line is dimmed to alpha 0.2. The small tolerance absorbs rounding, and a line still
  // fading is not counted.
  std::vector<int> out;
  for (int n = 1; n <= 6; ++n)
    if (std::abs(eng::O("spr_mosaic_task_" + std::to_string(n)).alpha() - 0.2) < 1e-6) out.push_back(n);
  return out;
}

// While the mosaic runs, the panel hangs on the zoom-in's frame and not in the room, so its parent
// is checked too. Alpha must be exactly 1, which rules out a panel still fading in.
bool PanelShown() {
  eng::Obj panel("spr_mosaic_task_panel");
  return panel.visible() && panel.alpha() == 1 && panel.parent().exists() &&
         panel.parent().name() == "int_frame_subroom_impl";
}

// Sums the amounts in the matching slots, where StoryRoom::Count counts the slots: one slot
// holding two gives 2 here and 1 there.
int Entries(const std::string& item) {
  int n = 0;
  if (auto* bar = eng::E().modules().Find<game::IntInventory>("int_inventory"))
    for (const auto& e : bar->objects()) n += e.name == item ? e.count : 0;
  return n;
}

TEST(Tower, ChapterOnesVideoEndsOnceWatchedOrSkippedWithNoRemarkThenTheFirstLookSpeaks) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    StoryRoom r;
    // Entered without settling, because a settle would run the video out before it could be looked
    // at.
    r.Enter(kRoom, "opn_tower", {}, {}, false);
    r->Advance(1.6);
    svtest::Spy bbt("interface", {"BBTShow"});
    ASSERT_EQ(r.Shown(), kRoom);
    ASSERT_TRUE(eng::Exists("vid_tower_vid_outro1"));
    EXPECT_EQ(eng::O("vid_tower_vid_outro1").parent().name(), kRoom);
    if (skip) {
      r.TapWhenOffered(rmtest::kVideoSkip);
      r->Advance(0.3);
      EXPECT_TRUE(r.Locked()) << "the video fades out under the lock";
      EXPECT_FALSE(r.Done("opn_tower"));
      EXPECT_FALSE(Playing("vid_tower_vid_outro1")) << "paused";
    }
    // In the watched case this runs the whole video; in the skipped case it finishes the fade.
    // Both must end in the same state.
    r.Settle();
    EXPECT_TRUE(r.Done("opn_tower"));
    EXPECT_FALSE(eng::Exists("vid_tower_vid_outro1"));
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(bbt.calls().empty()) << "no arrival remark";
    ASSERT_TRUE(r.On("gfx_tower_clk_firstclick5_zone"));
    // Tap leaves the clock where it is, so the mark, the free lock and the remark must all come
    // from the click itself.
    r.Tap("gfx_tower_clk_firstclick5_zone");
    EXPECT_TRUE(r.Done("clk_firstclick5")) << "marked at once";
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(Calls(bbt, "BBTShow(bbt_tower_rupert1"), 1u);
    r.Settle();
    for (const char* g : {"gzz_tower_bigchest", "gzz_tower_statue", "gzz_tower_mosaic", "spr_tower_bagprincess"})
      EXPECT_TRUE(r.On(g)) << g;
    // This object belongs to another room. On reads its own flags and not whether its room is
    // shown, so it can be checked from here.
    EXPECT_TRUE(r.On("gfx_neartower_parentsaddress_zone")) << "the room below opens its spot at the click";
  }
}

TEST(Tower, TheStatueShowsOneStageAtMostFromTheCrystalsAndTheSphereGame) {
  struct Case {
    const char* name;
    std::vector<std::string> done;
    int lvl;  // the sphere game's saved picture, 0 for none
    std::vector<int> shown;
  };
  const std::vector<std::string> both = {"use_bluecrystal", "use_redcrystal"};
  // One crystal shows nothing, and both show stage 1 when no game is saved. A saved lvl of 2 shows
  // stage 2, and a win shows stage 4 even though the saved lvl is still 1.
  const Case cases[] = {
      {"no crystal", {}, 0, {}},
      {"one crystal", {"use_bluecrystal"}, 0, {}},
      {"both crystals", both, 0, {1}},
      {"the sphere game at its second picture", both, 2, {2}},
      {"the sphere game won", {"use_bluecrystal", "use_redcrystal", "win_spherevisions"}, 1, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRoom r;
    r.before_load = [&] {
      // With lvl 0 no record is written at all, which stands for a sphere game not yet started.
      if (c.lvl)
        game::Ensure(r.save(), {"progress", "std", "win_spherevisions"})["state"] = {
            {"lvl", c.lvl}, {"state", {{"pos_x", 453}, {"pos_y", 342}}}};
    };
    r.Enter(kRoom, "get_bagprincess", c.done);
    EXPECT_EQ(Stages(), c.shown);
  }
}

TEST(Tower, TheSecondCrystalWakesTheSphereAndOpensItsGameOnlyOnceTheStatueIsEmpty) {
  for (bool clicked : {true, false}) {
    SCOPED_TRACE(clicked ? "after the statue's click" : "before the statue's click");
    StoryRoom r;
    // Puts the statue's click and its two pick-ups back to not done, so the statue still holds
    // something when the crystals go in.
    const std::vector<std::string> undo = {"clk_statue", "get_stick", "get_goldbutterfly"};
    r.Enter(kRoom, "use_bluecrystal", {}, clicked ? std::vector<std::string>{} : undo);
    ASSERT_TRUE(r.InBar("inv_bluecrystal") && r.InBar("inv_redcrystal"));
    r.OpenZoom("gzz_tower_statue");
    svtest::Spy sounds("common_impl", {"SoundSfx"});
    r.DragOn("inv_bluecrystal", "gfx_statue_bluecrystal_zone");
    EXPECT_TRUE(r.Done("use_bluecrystal"));
    EXPECT_EQ(sounds.count("SoundSfx(aud_statue_sphere)"), 0u) << "the first crystal wakes nothing";
    EXPECT_EQ(r.Zoom(), "zz_statue");
    // Unsettled, so that the sphere's video is caught playing and the event is seen unmarked until
    // it ends.
    r.DragOn("inv_redcrystal", "gfx_statue_redcrystal_zone", false);
    ASSERT_TRUE(Until(r, [] { return Playing("vid_statue_vid_statue_sphere_60"); }));
    EXPECT_FALSE(r.Done("use_redcrystal")) << "marked at the video's end";
    EXPECT_EQ(sounds.count("SoundSfx(aud_xx_stone7)"), 1u);
    r.Settle();
    EXPECT_TRUE(r.Done("use_redcrystal"));
    EXPECT_FALSE(r.Locked());
    // With nothing left in the statue, the second crystal leads straight into the game and this
    // case is finished. Otherwise the zoom-in stays open and the remaining items come first.
    if (clicked) {
      EXPECT_EQ(r.Shown(), "mg_spherevisions") << "the sphere game opens at once";
      continue;
    }
    EXPECT_EQ(r.Shown(), kRoom);
    EXPECT_EQ(r.Zoom(), "zz_statue") << "the statue still holds the stick";
    svtest::Spy inv("interface", {"InventoryItemAdd"});
    r.Tap("gfx_statue_clk_statue_zone");
    // Stops at the call that adds the stick, when its sprite must still exist for the flight into
    // the bar. Settling first would lose that moment.
    ASSERT_TRUE(Until(r, [&inv] { return Calls(inv, "InventoryItemAdd(inv_stick") > 0; }));
    EXPECT_TRUE(eng::Exists("spr_statue_stick")) << "the stick flies into the bar in sight";
    r.Settle();
    for (const char* ev : {"clk_statue", "get_stick", "get_goldbutterfly"}) EXPECT_TRUE(r.Done(ev)) << ev;
    EXPECT_EQ(Calls(inv, "InventoryItemAdd(inv_stick"), 1u);
    EXPECT_EQ(Calls(inv, "InventoryItemAdd(inv_goldbutterfly"), 1u);
    EXPECT_EQ(r.Zoom(), "") << "complete, it closes";
    EXPECT_EQ(r.Shown(), kRoom);
    // Emptying the statue afterwards closes the zoom-in but does not start the game; the player
    // opens it by its gate in the room.
    r.Press("gmg_tower_spherevisions");
    EXPECT_EQ(r.Shown(), "mg_spherevisions");
  }
}

TEST(Tower, TheMosaicIsPlayedByClicksFromThePartToTheKeyWhoseClickTakesThePotionToo) {
  StoryRoom r;
  r.Enter(kRoom, "use_mosaicpart");
  r.OpenZoom("gzz_tower_mosaic");
  ASSERT_NE(Room().mosaic(), nullptr) << "built at the first opening";
  EXPECT_FALSE(PanelShown()) << "no panel before the part";
  EXPECT_TRUE(MosaicSaved(r).is_null()) << "nothing saved before the start";
  r.DragOn("inv_mosaicpart", "gfx_mosaic_mosaicpart_zone", false);
  ASSERT_TRUE(Until(r, [&] { return r.Done("use_mosaicpart"); }));
  // The save starts as an empty table of finds as soon as the part is in, before the panel has
  // faded in.
  EXPECT_EQ(MosaicSaved(r), (Json{{"find", Json::object()}}));
  EXPECT_TRUE(r.Locked()) << "until the panel has faded in";
  r.Settle();
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(PanelShown());

  for (const char* k : {"ddd", "aaa", "fff", "bbb", "ccc"}) r.Press(std::string("spr_mosaic_") + k);
  EXPECT_EQ(FoundLines(), (std::vector<int>{1, 2, 3, 4, 6})) << "each find marks its own line";
  EXPECT_EQ(eng::O("spr_mosaic_ddd").alpha(), 0);
  EXPECT_EQ(MosaicSaved(r)["find"].size(), 5u);
  svtest::Spy hints("common_impl", {"HintShowAnm"});
  // The hint is called directly, without waiting for the button to charge. With five pieces found
  // it must point at the one that remains.
  game::CommonImpl::Get()->hint["win_mosaic"].customhint();
  EXPECT_EQ(hints.calls(), std::vector<std::string>{"HintShowAnm(spr_mosaic_eee)"});

  r.Tap("spr_mosaic_eee");
  EXPECT_TRUE(r.Locked());
  // Progress saved during the winning animation therefore holds five finds and no win, not a full
  // table without its win event.
  EXPECT_FALSE(MosaicSaved(r)["find"].value("eee", false)) << "the last find saved unmade";
  EXPECT_EQ(MosaicSaved(r)["find"].size(), 5u);
  // Looks into the middle of the win: the click zone is already gone, while the event and the won
  // flag wait for the animation to end and the lock is held until then.
  r->Advance(0.4);
  EXPECT_FALSE(eng::Exists("gfx_mosaic_win_mosaic_zone")) << "the room's win has begun, its zone gone first";
  EXPECT_FALSE(r.Done("win_mosaic"));
  EXPECT_FALSE(Room().mosaic()->won());
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.Done("win_mosaic"));
  EXPECT_TRUE(Room().mosaic()->won()) << "won at the end of the room's animation";
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(r.Zoom(), "zz_mosaic") << "the rewards lie in the open zoom-in";
  EXPECT_FALSE(eng::O("obj_mosaic_ho_root").visible());
  EXPECT_TRUE(eng::O("spr_tower_chestkey").visible());
  svtest::Spy inv("interface", {"InventoryItemAdd"});
  // One click on the key takes both rewards. The zoom-in then has nothing left, so it closes and
  // its gate disappears.
  r.Press("gfx_mosaic_bigchestkey");
  EXPECT_TRUE(r.Done("get_bigchestkey") && r.Done("get_healingpotion"));
  EXPECT_EQ(Calls(inv, "InventoryItemAdd(inv_healingpotion"), 1u);
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(eng::O("gzz_tower_mosaic").visible());
}

TEST(Tower, TheMosaicsFindsOutliveAClosedZoomInAndALevelLoad) {
  StoryRoom r;
  r.Enter(kRoom, "win_mosaic");
  r.OpenZoom("gzz_tower_mosaic");
  EXPECT_TRUE(PanelShown()) << "shown at every opening while the game runs";
  r.Press("spr_mosaic_bbb");
  r.Press("spr_mosaic_eee");
  r.CloseZoom();
  // The panel may still exist after closing, with another parent or none, but it must not stay on
  // the frame, where the next zoom-in would show it.
  EXPECT_FALSE(eng::O("spr_mosaic_task_panel").parent().exists() &&
               eng::O("spr_mosaic_task_panel").parent().name() == "int_frame_subroom_impl")
      << "the panel leaves with the zoom-in";
  r.OpenZoom("gzz_tower_mosaic");
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(FoundLines(), (std::vector<int>{2, 5}));

  // Saves the profile before the load, a step the other tests here do without.
  r->profiles().Save();
  r.Reload();
  r.OpenZoom("gzz_tower_mosaic");
  EXPECT_EQ(FoundLines(), (std::vector<int>{2, 5}));
  // Restored finds must be hidden and deaf to presses, or a piece could be found a second time.
  for (const char* k : {"bbb", "eee"}) {
    EXPECT_EQ(eng::O(std::string("spr_mosaic_") + k).alpha(), 0) << k;
    EXPECT_FALSE(eng::O(std::string("spr_mosaic_") + k).input()) << k;
  }
  r.Press("spr_mosaic_aaa");
  // The new find joins the two restored ones. A table started afresh after the load would hold aaa
  // alone.
  EXPECT_EQ(MosaicSaved(r)["find"], (Json{{"aaa", true}, {"bbb", true}, {"eee", true}}));
}

TEST(Tower, TheChestWithItsNoteStaysOpenAndKeepsItsGateAfterItsLastPickUp) {
  StoryRoom r;
  r.Enter(kRoom, "get_goddesscrown");
  r.OpenZoom("gzz_tower_bigchest");
  EXPECT_TRUE(eng::O("spr_bigchest_card_min").input()) << "the key's turn made the note readable";
  r.Press("gfx_bigchest_goddesscrown");
  r.Press("gfx_bigchest_skull2");
  EXPECT_TRUE(r.Done("get_skull2"));
  // Unlike the statue and the mosaic, the chest does not close itself after its last item, so the
  // test has to close the zoom-in by hand.
  EXPECT_EQ(r.Zoom(), "zz_bigchest");
  r.CloseZoom();
  EXPECT_TRUE(r.On("gzz_tower_bigchest"));
  r.Reload();
  EXPECT_TRUE(r.On("gzz_tower_bigchest"));
  r.OpenZoom("gzz_tower_bigchest");
  EXPECT_EQ(r.Zoom(), "zz_bigchest");
}

TEST(Tower, TheBookOpensTheSorceryGameHalfASecondAfterItsAnimation) {
  StoryRoom r;
  r.Enter(kRoom, "use_bookofmagic");
  ASSERT_TRUE(r.InBar("inv_bookofmagic"));
  r.DragOn("inv_bookofmagic", "gfx_tower_bookofmagic_zone", false);
  // The event is marked first, with the tower still shown and locked, and the game opens later
  // while the clock runs on.
  ASSERT_TRUE(Until(r, [&] { return r.Done("use_bookofmagic"); }));
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(r.Shown(), kRoom);
  r.Settle();
  EXPECT_EQ(r.Shown(), "mg_sorcery");
}

TEST(Tower, ThePrincessHandsTheAmuletOnceAndThePortalLeavesForTheOldCastle) {
  enum Way { Watched, TalkSkipped, RevivalSkipped, PortalSkipped, QuitInPortal };
  const std::pair<Way, const char*> ways[] = {{Watched, "watched"},
                                              {TalkSkipped, "the talk skipped at its first phrase"},
                                              {RevivalSkipped, "the revival skipped"},
                                              {PortalSkipped, "the portal skipped"},
                                              {QuitInPortal, "the game left while the portal plays"}};
  for (const auto& [way, name] : ways) {
    SCOPED_TRACE(name);
    StoryRoom r;
    // Unsettled, since entry starts the revival video at once and a settle would run through it.
    r.Enter(kRoom, "dlg_tower_princess1", {}, {}, false);
    r->Advance(1.6);
    svtest::Spy inv("interface", {"InventoryItemAdd"});
    svtest::Spy unlocks("interface", {"LockHide"});
    ASSERT_TRUE(Playing("vid_tower_vid_princess_revival")) << "the entry starts the revival";
    EXPECT_FALSE(eng::Exists("gfx_tower_dlg_tower_princess1_zone"));
    if (way == RevivalSkipped) r.TapWhenOffered(rmtest::kVideoSkip);
    ASSERT_TRUE(Until(r, Talking));
    EXPECT_FALSE(eng::Exists("spr_tower_az_princess"));
    r->Advance(0.5);
    if (way == TalkSkipped) {
      r.TapWhenOffered(rmtest::kTalkSkip);
    } else {
      // Three presses read the talk to its end. The last is followed by just one short step, so
      // that the amulet's flight, which starts next, is not run past.
      for (int phrase = 1; phrase <= 3; ++phrase) {
        r.TapWhenOffered(rmtest::kTalkContinue);
        r->Advance(phrase < 3 ? 0.6 : 0.05);
      }
    }
    ASSERT_TRUE(Until(r, [&inv] { return Calls(inv, "InventoryItemAdd(inv_protectionamulet") > 0; }));
    EXPECT_TRUE(eng::Exists("spr_tower_protectionamulet")) << "the amulet flies into the bar in sight";
    ASSERT_TRUE(Until(r, [] { return Playing("vid_tower_vid_princess_portal"); }));
    EXPECT_EQ(Calls(inv, "InventoryItemAdd(inv_protectionamulet"), 1u) << "handed over before the portal";
    // No LockHide may be called between the revival and the portal, so the player gets no free
    // moment in between.
    EXPECT_TRUE(unlocks.calls().empty()) << "the talk leaves the lock alone";
    EXPECT_FALSE(r.Done("get_protectionamulet"));
    // Neither event is marked while the portal plays, so a load here takes the amulet back and
    // starts again from the revival. That keeps it from being handed over twice.
    if (way == QuitInPortal) {
      r.Reload(false);
      r->Advance(1.6);
      EXPECT_EQ(r.Shown(), kRoom);
      EXPECT_FALSE(r.InBar("inv_protectionamulet"));
      EXPECT_TRUE(Playing("vid_tower_vid_princess_revival")) << "the talk starts again";
      continue;
    }
    if (way == PortalSkipped) r.TapWhenOffered(rmtest::kVideoSkip);
    r.Settle();
    EXPECT_EQ(r.Shown(), "rm_oldcastle");
    EXPECT_TRUE(r.Done("dlg_tower_princess1") && r.Done("get_protectionamulet"));
    EXPECT_EQ(r.Progress()["common"]["currentroom"], "rm_oldcastle");
    EXPECT_EQ(Calls(inv, "InventoryItemAdd(inv_protectionamulet"), 1u);
    EXPECT_EQ(eng::O(kRoom).color()[0], 0) << "the tower is left black";
    // Going back shows the tower as left by live play. Its look is recorded, then compared with
    // the one a load builds, so any object the two paths treat differently is named in the
    // failure.
    game::Common::Get()->GotoRoom(kRoom);
    r.Settle();
    const auto live = rmtest::SceneLook({kRoom});
    r.Reload();
    EXPECT_EQ(Entries("inv_protectionamulet"), 1);
    EXPECT_EQ(rmtest::LookDiff(live, rmtest::SceneLook({kRoom})), "") << "a reload shows the live tower";
    // The black left by the portal belongs to the departure and must not remain on the tower once
    // it is shown again.
    EXPECT_EQ(eng::O(kRoom).color()[0], 1);
    EXPECT_FALSE(Talking()) << "no second talk";
  }
}


// The object and every ancestor take input: what the bot and a touch read.
bool Claims(const std::string& name) {
  if (!eng::Exists(name)) return false;
  // One ancestor without input or activity is enough to say no, so a whole dialog can be switched
  // off at its root. Visibility is not looked at.
  for (eng::Obj o = eng::O(name); o.exists(); o = o.parent())
    if (!o.input() || !o.active()) return false;
  return true;
}

// The phone's back key right after the sorcery game's skip: the in-game menu
// opens over the return's revival video or the talk after it. Beneath the
// menu the dialog claims no press and stands still; the menu's resume hands
// it back, and the player's presses carry the story to the old castle.
TEST(Tower, TheBackKeyAfterTheSorceryWinResumesTheRevivalOrTheTalkUnderThePlayersPresses) {
  enum At { Fading, Offered, Talk };
  const std::pair<At, const char*> moments[] = {{Fading, "the revival fading in"},
                                                {Offered, "the revival with its skip offered"},
                                                {Talk, "the talk"}};
  for (const auto& [at, name] : moments) {
    SCOPED_TRACE(name);
    // Runs as android, the platform whose back key this is about.
    StoryRoom r("level", "std", "android");
    r.Enter(kRoom, "win_sorcery");
    r.OpenZoom("gmg_tower_sorcery");
    ASSERT_EQ(r.Shown(), "mg_sorcery");
    r.PressSkip();
    ASSERT_TRUE(Until(r, [&] { return r.Done("win_sorcery"); }));
    r->Advance(1.1);
    ASSERT_EQ(r.Shown(), kRoom);
    ASSERT_TRUE(Playing("vid_tower_vid_princess_revival"));
    const char* beneath = at == Talk ? "int_dialog_character" : "int_dialog_video";
    // The fading case skips this wait, so its menu opens before the skip button can be pressed.
    if (at == Offered) {
      ASSERT_TRUE(Until(r, [&] { return qvtest::Takes(r.engine(), rmtest::kVideoSkip); }));
    }
    if (at == Talk) {
      r.TapWhenOffered(rmtest::kVideoSkip);
      ASSERT_TRUE(Until(r, Talking));
      r->Advance(0.5);
    }
    // The dialog must claim presses before the menu opens, or finding no claim under the menu
    // would prove nothing.
    ASSERT_TRUE(Claims(beneath));

    r->input().Back();
    r->Advance(0.6);
    ASSERT_TRUE(r->level_paused()) << "the in-game menu is up";
    // Gathers five looks, one second apart, so that a claim at any of them is remembered. The
    // third comes right after the app is paused and resumed, which must not wake the dialog under
    // the menu.
    bool claimed = false;
    for (int k = 0; k < 5; ++k, r->Advance(1)) {
      // The phone's home button and the return: the menu still holds it.
      if (k == 2) eng::Send(eng::msg::kAppPaused), eng::Send(eng::msg::kAppResumed);
      claimed = claimed || Claims(beneath) || Claims(rmtest::kVideoSkip);
    }
    EXPECT_FALSE(claimed) << "the dialog under the menu claims a press";
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(qvtest::PressOn(r.engine(), "dialog_options_button_right", 0), "dialog_options_button_right");
    // The menu's button is pressed with no settling, and the clock then runs just until the level
    // resumes, so the video or talk is picked up where it stopped.
    ASSERT_TRUE(Until(r, [&] { return !r->level_paused(); }, 2));

    // In the talk case the revival was already skipped before the menu opened.
    if (at != Talk) {
      r.TapWhenOffered(rmtest::kVideoSkip, 3);
      ASSERT_TRUE(Until(r, Talking)) << "the skip ends the revival";
      r->Advance(0.5);
    }
    // The wait is limited to three seconds: a button that stays dead after the menu closes fails
    // the tap inside.
    r.TapWhenOffered(rmtest::kTalkSkip, 3);
    ASSERT_TRUE(Until(r, [] { return Playing("vid_tower_vid_princess_portal"); }));
    r.TapWhenOffered(rmtest::kVideoSkip, 3);
    r.Settle();
    EXPECT_EQ(r.Shown(), "rm_oldcastle");
    EXPECT_TRUE(r.Done("dlg_tower_princess1") && r.Done("get_protectionamulet"));
    EXPECT_FALSE(r->level_paused());
    EXPECT_FALSE(r.Locked());
    EXPECT_FALSE(Claims("int_dialog_video")) << "no video dialog is left claiming presses";
  }
}

}  // namespace
