// The place before the tower on the real main story: the arrival, the tiger
// and the lantern, the mirrored shields, the returns from its scenes and its
// mini-game, the five zoom-ins, the treasure map and the second ride.
#include <gtest/gtest.h>

#include "game/levels/common/sound.h"
#include "game/levels/level/rm_neartower/rm_neartower.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::Playing;
using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kIntro = "vid_neartower_vid_osvald_tiger";
constexpr const char* kTiger = "vid_neartower_vid_tiger_static_75";
// One zone with two uses: a click on it makes the tiger snarl, and the lantern is dropped on it.
constexpr const char* kLantern = "gfx_neartower_magiclantern_zone";

// A press on an exit; a remark's bar in the way takes the first press.
void Leave(StoryRoom& r, const std::string& exit) {
  // PressOn returns the name of what took the press, so a different name means something lay over
  // the exit. Only one retry is made, and a second obstacle fails the assertion.
  if (qvtest::PressOn(r.engine(), exit, 0) != exit) {
    ASSERT_EQ(qvtest::PressOn(r.engine(), exit, 0), exit);
  }
  r->Advance(2);
}

// Frames without waiting for the tiger's endless loop to end.
void Frames(StoryRoom& r, double t = 1.5) { r->Advance(t); }

void Close(StoryRoom& r) {
  // Closes the zoom-in through the game's own call and not by a click, so no remark or object
  // lying over a button can take the press.
  game::CommonImpl::Get()->CloseSubRoom();
  Frames(r);
}

void Open(StoryRoom& r, const std::string& gate) {
  ASSERT_EQ(qvtest::PressOn(r.engine(), gate), gate);
  Frames(r);
}

void Press(StoryRoom& r, const std::string& obj, double t = 1.5) {
  r.Tap(obj);
  Frames(r, t);
}

void Drag(StoryRoom& r, const std::string& item, const std::string& onto, double t = 2) {
  // The false keeps DragOn from waiting for the scene to come to rest, which it would not do while
  // the tiger's loop runs. A fixed time is played instead, and 0 leaves the scene at the moment of
  // the drop.
  r.DragOn(item, onto, false);
  Frames(r, t);
}

TEST(Neartower, TheArrivalEndsOnceWhetherWatchedSkippedOrSkippedThenEnded) {
  // The third way lets the video reach its end after it has been skipped, so two endings arrive
  // for one intro. The counts below show that only one of them finishes the arrival.
  enum Way { Watched, Skipped, SkippedThenEnded };
  for (Way way : {Watched, Skipped, SkippedThenEnded}) {
    SCOPED_TRACE(way);
    StoryRoom r;
    r.Enter("rm_neartower", "opn_neartower", {}, {}, false);
    ASSERT_TRUE(Until(r, [] { return Playing(kIntro); }));
    EXPECT_EQ(eng::O(kIntro).parent().name(), "rm_neartower") << "the intro plays in the room";
    EXPECT_FALSE(r.Locked()) << "the dialog blocks the scene, the lock is free";
    EXPECT_FALSE(eng::O("int_inventory").visible() && eng::O("int_inventory").alpha() > 0.5);
    svtest::Spy bbt("interface", {"BBTShow"});
    if (way == Watched) {
      ASSERT_TRUE(Until(r, [] { return !Playing(kIntro); }, 10));
    } else {
      r.TapWhenOffered(rmtest::kVideoSkip);
      // A position far beyond the video's length, which forces its natural end right after the
      // skip.
      if (way == SkippedThenEnded) eng::O(kIntro).video_seek(100000);
    }
    r->Advance(0.05);
    EXPECT_TRUE(r.Done("opn_neartower"));
    EXPECT_TRUE(r.Locked()) << "held through the fade";
    // Brings the time since the end to 0.45 s, just short of the remark. The next step takes it to
    // 0.6 s, so the remark must fall between the two.
    r->Advance(0.4);
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_neartower, {})"), 0u);
    r->Advance(0.15);
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_neartower, {})"), 1u) << "0.5 s after the end";
    EXPECT_FALSE(r.Locked());
    EXPECT_FALSE(eng::Exists(kIntro));
    EXPECT_TRUE(Playing(kTiger));
    r->Advance(5);
    // Five more seconds must neither stop the loop nor bring a second remark.
    EXPECT_TRUE(Playing(kTiger)) << "the loop runs on";
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_neartower, {})"), 1u);
    EXPECT_TRUE(game::SoundIsPlaying("aud_neartower_env"));
    // A second entry: no intro, no remark, the loop.
    r.Reload(false);
    Frames(r, 3);
    EXPECT_FALSE(Playing(kIntro));
    EXPECT_NE(eng::O(kIntro).parent().name(), "rm_neartower");
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_neartower, {})"), 1u);
    EXPECT_TRUE(Playing(kTiger));
  }
  // After the lantern no load brings the loop back.
  StoryRoom r;
  // Enters the story at the scene behind the tiger, when the lantern has already been used, so the
  // room has to leave the loop out while loading.
  r.Enter("rm_neartower", "opn_shine", {}, {}, false);
  Frames(r, 3);
  EXPECT_FALSE(Playing(kTiger));
  EXPECT_TRUE(r.On("gho_neartower_shine"));
}

// A quit after the stones' win, before the waterfall faded as the zoom-in
// closed: the next entry lets the waterfall go and leaves the input free.
TEST(Neartower, AWaterfallLeftStandingByAQuitGoesAtTheNextEntry) {
  StoryRoom r;
  // Plants a started game whose state is one tap from the win, so the single tap on light 6 below
  // solves it. It has to be set before the load, because the board reads it from the save.
  r.before_load = [&r] { r.Progress()["win_waterfall"] = {{"done", 0}, {"start", 1}, {"state", 5}}; };
  r.Enter("rm_neartower", "win_waterfall", {"use_magiclantern"});
  r.OpenZoom("gzz_neartower_waterfall");
  r.Tap(game::stones::Light(6));
  // Waits only for the win itself and not for the room to settle. The assertion after it makes
  // sure the quit really falls between the win and the fading of the waterfall.
  ASSERT_TRUE(Until(r, [&] { return r.Done("win_waterfall"); }, 2));
  ASSERT_FALSE(r.Done("clk_firstclick4")) << "the quit comes before the waterfall has faded";
  ASSERT_EQ(r.QuitAndRestart(), "");
  EXPECT_TRUE(Until(r, [&] { return r.Done("clk_firstclick4") && !r.Locked(); }, 3));
  EXPECT_FALSE(eng::Exists("spr_neartower_waterfall"));
  EXPECT_FALSE(eng::Exists("anm_neartower_anm_waterfall"));
}

TEST(Neartower, TheTigerSnarlsAtAClickAndItsLoopPausesInsideAZoomIn) {
  StoryRoom r;
  r.Enter("rm_neartower", "get_stone", {}, {}, false);
  ASSERT_TRUE(Until(r, [] { return Playing(kTiger); }));
  svtest::Spy bbt("interface", {"BBTShow"});
  r.Tap(kLantern);
  EXPECT_TRUE(r.Locked());
  // The click takes the lock, the snarl replaces the loop, and the remark about the missing
  // lantern comes once. The loop must then return by itself within a second of the lock's release.
  ASSERT_TRUE(Until(r, [] { return Playing("vid_neartower_vid_tiger_snarls_31"); }, 2));
  EXPECT_FALSE(Playing(kTiger));
  ASSERT_TRUE(Until(r, [&] { return !r.Locked(); }, 5));
  EXPECT_EQ(bbt.count("BBTShow(bbt_need_magiclantern, {})"), 1u);
  EXPECT_FALSE(r.Done("use_magiclantern"));
  ASSERT_TRUE(Until(r, [] { return Playing(kTiger); }, 1));
  Open(r, "gzz_neartower_grotto");
  ASSERT_EQ(r.Zoom(), "zz_grotto");
  // The zoom-in covers the room, so the loop has to stop for as long as it is open and start again
  // once it closes.
  EXPECT_FALSE(Playing(kTiger));
  Close(r);
  EXPECT_TRUE(Playing(kTiger));
}

TEST(Neartower, TheLanternFadesTheTigerOutForGoodAndOpensTheShine) {
  StoryRoom r;
  r.Enter("rm_neartower", "use_magiclantern", {}, {}, false);
  ASSERT_TRUE(Until(r, [] { return Playing(kTiger); }));
  ASSERT_TRUE(r.InBar("inv_magiclantern"));
  r.DragOn("inv_magiclantern", kLantern, false);
  EXPECT_TRUE(r.Locked());
  r->Advance(0.3);
  // Half-way through the fade a steady change would stand near 0.5. The limit of 0.8 leaves room
  // for easing yet still fails if the tiger is switched off only at the end.
  EXPECT_LT(eng::O(kTiger).alpha(), 0.8) << "fading out over 0.6 s";
  ASSERT_TRUE(Until(r, [] { return Playing("vid_neartower_vid_tiger_lamp_76"); }, 2));
  ASSERT_TRUE(Until(r, [&] { return r.Done("use_magiclantern"); }, 6));
  Frames(r);
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(r.InBar("inv_magiclantern"));
  EXPECT_TRUE(r.On("gho_neartower_shine"));
  EXPECT_FALSE(eng::Exists(kLantern));
  EXPECT_TRUE(eng::Exists("vid_neartower_vid_tiger_lamp_76") &&
              eng::O("vid_neartower_vid_tiger_lamp_76").parent().name() == "rm_neartower")
      << "the lamp's video stays";
  // The loop's object may still be found by name, so what is checked is that it no longer hangs in
  // any parent. The lamp's video, by contrast, must still hang in the room.
  EXPECT_FALSE(eng::O(kTiger).parent().exists()) << "the loop is gone";
}

TEST(Neartower, TheShieldsGoOnceTheSceneFreedAPieceOrWasWon) {
  // The rule behind the table: the shields go if the scene is won, or if it was entered and its
  // state has shield_open. An open state without the entry, as in the first case, leaves them
  // standing.
  const struct {
    bool entered;
    const char* state;  // "open", "closed" (no shield_open), "none" (no state)
    bool won;
    bool gone;
  } cases[] = {{false, "open", false, false}, {true, "open", false, true}, {true, "closed", false, false},
               {true, "none", false, false},  {true, "none", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entered ? "entered, " : "") + c.state + (c.won ? ", won" : ""));
    StoryRoom r;
    std::vector<std::string> also;
    if (c.entered) also.push_back("opn_shine");
    if (c.won) also.push_back("win_shine");
    r.before_load = [&] {
      // Leaves the save without a state, so for the last case the win alone has to remove the
      // shields.
      if (std::string(c.state) == "none") return;
      // Without the flag added below, this is the "closed" state: there is progress in the scene,
      // but no piece has been freed yet.
      eng::Json st = {{"group_1", 0}, {"shield_1", 1}};
      if (std::string(c.state) == "open") st["shield_open"] = true;
      r.Progress()["win_shine"]["state"] = st;
    };
    r.Enter("rm_neartower", "opn_shine", also);
    for (const char* s : {"spr_neartower_shield_tr", "spr_neartower_shield2_tr"}) EXPECT_EQ(!eng::Exists(s), c.gone) << s;
  }
}

TEST(Neartower, TheShineWonPlaysTheDoorOnceAndTheTowerMiniGameOpensTheTowerExit) {
  StoryRoom r;
  r.Enter("rm_neartower", "clk_aftershineend", {}, {}, false);
  r->Advance(0.1);
  // Put on a moment after the entry, once the room's modules are there to be watched and before
  // the door's sound plays.
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  r.Settle();
  EXPECT_TRUE(r.Done("clk_aftershineend"));
  EXPECT_EQ(sfx.count("SoundSfx(aud_clk_aftershineend_neartower)"), 1u);
  EXPECT_TRUE(r.On("gzz_neartower_towerenter"));
  EXPECT_FALSE(r.On("gho_neartower_shine"));
  EXPECT_FALSE(eng::Exists("anm_neartower_anm_magic_idle"));
  r.Reload(false);
  r->Advance(0.1);
  // Put on again after the reload, so that a count still at 1 means the sound was not played and
  // not that nobody was listening.
  sfx.Install();
  r.Settle();
  EXPECT_EQ(sfx.count("SoundSfx(aud_clk_aftershineend_neartower)"), 1u) << "not again";
  // The mini-game won by a skip goes back to the room, which opens the tower.
  StoryRoom m;
  m.Enter("mg_totower", "win_totower");
  svtest::Spy marks("common_impl", {"SetEventDone"});
  ASSERT_EQ(m.Shown(), "mg_totower");
  m.PressSkip();
  // The skip wins the mini-game and the game itself leads back to the room. The test makes no move
  // of its own to get there.
  ASSERT_TRUE(Until(m, [&] { return m.Shown() == "rm_neartower"; }, 10));
  Frames(m, 2);
  // The room marks the win at the first return only. The reload further down repeats the entry
  // with the same spy, and the count must stay at 1.
  EXPECT_EQ(marks.count("SetEventDone(clk_firsttotowerwin)"), 1u);
  EXPECT_EQ(eng::O("spr_neartower_door_opeb").alpha(), 1);
  EXPECT_FALSE(eng::Exists("spr_neartower_mmg"));
  EXPECT_FALSE(eng::O("gmg_neartower_totower").visible());
  EXPECT_TRUE(m.On("grm_neartower_tower"));
  EXPECT_TRUE(eng::O("grm_neartower_tower_focus").animating(eng::Prop::Alpha));
  EXPECT_FALSE(m.Locked());
  m.Reload(false);
  m->Advance(0.1);
  marks.Install();
  m.Settle();
  EXPECT_EQ(marks.count("SetEventDone(clk_firsttotowerwin)"), 1u);
  EXPECT_EQ(qvtest::PressOn(m.engine(), "grm_neartower_tower"), "grm_neartower_tower");
  m.Settle();
  EXPECT_EQ(m.Shown(), "rm_tower");
}

TEST(Neartower, TheTowersFirstClickOpensTheAddressSpotAndTheMapsInvisibleSpot) {
  for (bool clicked : {false, true}) {
    SCOPED_TRACE(clicked);
    StoryRoom r;
    // The named event is the one still to come: with clk_firstclick5 the tower has not been
    // clicked yet, with get_bagprincess it has.
    r.Enter("rm_neartower", clicked ? "get_bagprincess" : "clk_firstclick5");
    EXPECT_EQ(r.On("gfx_neartower_parentsaddress_zone"), clicked);
    eng::Obj map("gfx_neartower_treasuremap_zone");
    // The spot must take input while remaining invisible, because it is only a place to drop the
    // map on. Making it visible, or switching its input off together with its drawing, breaks
    // this.
    EXPECT_EQ(map.active() && map.input(), clicked);
    EXPECT_FALSE(map.visible());
  }
}

TEST(Neartower, TheStoneWaitsForTheCrownAndTheCrownIsNeverDragged) {
  StoryRoom r;
  r.Enter("rm_neartower", "get_corona", {"use_magiclantern"});
  Open(r, "gzz_neartower_waterfall");
  ASSERT_EQ(r.Zoom(), "zz_waterfall");
  // The stone's spot opens only when the crown has been taken. The drop that follows must leave
  // the stone in the bar and its event undone, or the player would lose it.
  EXPECT_FALSE(eng::O("gfx_waterfall_stone_zone").input());
  Drag(r, "inv_stone", "gfx_waterfall_stone_zone");
  EXPECT_FALSE(r.Done("use_stone"));
  EXPECT_TRUE(r.InBar("inv_stone"));
  Press(r, "gfx_waterfall_corona");
  EXPECT_TRUE(r.InBar("inv_corona"));
  EXPECT_FALSE(eng::O("inv_corona").drag());
  // Put on after the crown is taken, so the one show counted below is the start brought about by
  // the stone.
  svtest::Spy show("common_impl", {"MiniGameShow"});
  Drag(r, "inv_stone", "gfx_waterfall_stone_zone", 3);
  EXPECT_TRUE(r.Done("use_stone"));
  EXPECT_EQ(show.count("MiniGameShow(waterfall)"), 1u) << "the game starts at once";
  EXPECT_EQ(r.Zoom(), "zz_waterfall");
  r.Reload();
  // The bar is rebuilt by a load, so the ban on dragging the crown has to be applied there as well
  // as at the moment it is picked up.
  EXPECT_FALSE(eng::O("inv_corona").drag()) << "after a load too";
}

TEST(Neartower, TheGrottoStaysOpenAndKeepsItsGateWithEverythingDone) {
  StoryRoom r;
  r.Enter("rm_neartower", "get_glowshard2", {}, {}, false);
  Frames(r, 2);
  Open(r, "gzz_neartower_grotto");
  EXPECT_TRUE(eng::O("spr_grotto_photo").input()) << "the stone is taken";
  Press(r, "gfx_grotto_glowshard2");
  EXPECT_TRUE(r.Done("get_glowshard2"));
  // Taking the last thing here must not close the zoom-in or hide its gate, unlike the flowers and
  // the stash, which close when they are empty.
  EXPECT_EQ(r.Zoom(), "zz_grotto");
  EXPECT_TRUE(eng::O("gzz_neartower_grotto").visible());
  // The photo before the stone takes no click.
  StoryRoom s;
  s.Enter("rm_neartower", "get_stone", {}, {}, false);
  Frames(s, 2);
  Open(s, "gzz_neartower_grotto");
  EXPECT_FALSE(eng::O("spr_grotto_photo").input());
}

TEST(Neartower, TheShardsInEitherOrderOpenTheDoorAndLeadIntoTheMiniGame) {
  for (int first : {1, 2}) {
    SCOPED_TRACE(first);
    // Gives the other of the pair: 2 when the first is 1, and 1 when it is 2.
    const int second = 3 - first;
    StoryRoom r;
    r.Enter("rm_neartower", "get_gem", {"get_glowshard2"});
    Open(r, "gzz_neartower_towerenter");
    ASSERT_EQ(r.Zoom(), "zz_towerenter");
    ASSERT_TRUE(r.InBar("inv_glowshard1") && r.InBar("inv_glowshard2"));
    Drag(r, "inv_glowshard" + std::to_string(first), "gfx_towerenter_glowshard" + std::to_string(first) + "_zone");
    EXPECT_TRUE(r.Done("use_glowshard" + std::to_string(first)));
    // Only shard 1 takes the lying gem along. When shard 2 goes first the gem stays, and the test
    // picks it up by hand below, so both orders reach the mini-game with the gem in the bar.
    EXPECT_EQ(r.Done("get_gem"), first == 1) << "the first shard takes the lying gem along";
    EXPECT_EQ(r.Zoom(), "zz_towerenter");
    EXPECT_FALSE(r.On("gmg_neartower_totower"));
    EXPECT_TRUE(eng::O("spr_neartower_splinter" + std::to_string(first)).visible());
    if (first == 2) Press(r, "gfx_towerenter_gem");
    // No time is played here, since the door's opening runs straight on into the mini-game. Until
    // then follows it to the end.
    Drag(r, "inv_glowshard" + std::to_string(second), "gfx_towerenter_glowshard" + std::to_string(second) + "_zone", 0);
    ASSERT_TRUE(Until(r, [&] { return r.Shown() == "mg_totower"; }, 10));
    EXPECT_TRUE(r.Done("use_glowshard1") && r.Done("use_glowshard2") && r.Done("get_gem"));
    EXPECT_TRUE(r.InBar("inv_gem"));
    EXPECT_FALSE(eng::Exists("anm_towerenter_anm_use"));
    EXPECT_FALSE(eng::Exists("spr_neartower_splinter1") || eng::Exists("spr_neartower_mmg_cap"));
    EXPECT_FALSE(r.Locked());
  }
}

// A quit while the first shard is set, the gem it took along already in the
// bar: after the restart the gem is in the bar once and the shard is back,
// and setting it again takes no second gem.
TEST(Neartower, AQuitWhileTheFirstShardIsSetKeepsTheGemItTookAlongOnce) {
  StoryRoom r;
  r.Enter("rm_neartower", "get_gem", {"get_glowshard2"});
  Open(r, "gzz_neartower_towerenter");
  r.DragOn("inv_glowshard1", "gfx_towerenter_glowshard1_zone", false);
  // A single frame is enough for the gem to be granted but not for the shard to be marked. This is
  // the narrow gap in which the quit has to fall.
  r->Frame();
  ASSERT_TRUE(r.Done("get_gem")) << "the gem comes as the shard is set";
  ASSERT_FALSE(r.Done("use_glowshard1")) << "the quit comes while the shard is set";
  ASSERT_EQ(r.QuitAndRestart(), "");
  EXPECT_TRUE(r.Done("get_gem"));
  EXPECT_FALSE(r.Done("use_glowshard1"));
  // Counts pieces instead of asking whether there is one, because a gem granted by the save and
  // again by the repeated step would still look present.
  EXPECT_EQ(r.Count("inv_gem"), 1);
  ASSERT_TRUE(r.InBar("inv_glowshard1"));
  Open(r, "gzz_neartower_towerenter");
  Drag(r, "inv_glowshard1", "gfx_towerenter_glowshard1_zone");
  EXPECT_TRUE(r.Done("use_glowshard1"));
  EXPECT_EQ(r.Count("inv_gem"), 1) << "no second gem";
  EXPECT_FALSE(r.Lines("ended without its chained steps"));
  EXPECT_FALSE(r.Locked());
}

TEST(Neartower, TheMagicWaterGivesTheDustAndClosesTheFlowersOnlyWithTheShardTaken) {
  for (bool shard : {true, false}) {
    SCOPED_TRACE(shard ? "shard taken before" : "shard still there");
    StoryRoom r;
    // The fourth argument lists events to leave undone although the story has passed them. Here it
    // keeps the shard lying among the flowers while the water is already in the bar.
    r.Enter("rm_neartower", "use_magicwater", {"use_magiclantern"}, shard ? std::vector<std::string>{} : std::vector<std::string>{"get_glowshard1"});
    Open(r, "gzz_neartower_flowers");
    ASSERT_TRUE(r.InBar("inv_magicwater"));
    Drag(r, "inv_magicwater", "gfx_flowers_magicwater_zone", 4);
    EXPECT_TRUE(r.Done("use_magicwater") && r.Done("get_magicdust"));
    EXPECT_TRUE(r.InBar("inv_magicdust"));
    EXPECT_TRUE(eng::O("spr_neartower_rose").visible());
    // The water alone closes the zoom-in only if nothing is left to take. With the shard still
    // there it stays open, and picking the shard up is what closes it and hides the gate.
    EXPECT_EQ(r.Zoom(), shard ? "" : "zz_flowers");
    if (!shard) {
      Press(r, "gfx_flowers_glowshard1");
      EXPECT_EQ(r.Zoom(), "");
    }
    EXPECT_FALSE(eng::O("gzz_neartower_flowers").visible());
    EXPECT_FALSE(r.Locked());
  }
}

TEST(Neartower, ALeftPreviewIsPlayedAgainAndTheAddressClosesTheStashWithTheMosaicPartTaken) {
  for (bool mosaic : {true, false}) {
    SCOPED_TRACE(mosaic ? "mosaic part taken" : "mosaic part left");
    StoryRoom r;
    r.Enter("rm_neartower", "clk_parentaddrespreview", {}, mosaic ? std::vector<std::string>{} : std::vector<std::string>{"get_mosaicpart3"});
    Open(r, "gzz_neartower_stonestash");
    ASSERT_EQ(r.Zoom(), "zz_stonestash");
    EXPECT_FALSE(qvtest::Takes(r.engine(), "gfx_stonestash_parentsaddress")) << "not before the preview";
    // The preview is played and then left, and it must not count as done. Otherwise the address
    // would be open to a click at the next visit without having been shown.
    Press(r, "gfx_stonestash_clk_parentaddrespreview_zone", 1.3);
    EXPECT_FALSE(r.Done("clk_parentaddrespreview")) << "a preview marks nothing";
    EXPECT_TRUE(eng::Exists("gfx_stonestash_clk_parentaddrespreview_zone"));
    EXPECT_EQ(eng::O("spr_stonestash_parentsaddress").alpha(), 1);
    Close(r);
    Open(r, "gzz_neartower_stonestash");
    // Reopened after the abandoned preview, the picture is back at its small form with no
    // darkening, so the preview can run from its beginning.
    EXPECT_EQ(eng::O("spr_stonestash_use_parentsaddress_min").alpha(), 1);
    EXPECT_EQ(eng::O("spr_stonestash_blackness").alpha(), 0);
    EXPECT_FALSE(qvtest::Takes(r.engine(), "gfx_stonestash_parentsaddress"));
    Press(r, "gfx_stonestash_clk_parentaddrespreview_zone", 1.3);
    svtest::Spy marks("common_impl", {"SetEventDone"});
    Press(r, "gfx_stonestash_parentsaddress", 2);
    // The whole list is compared, so the order counts too: the preview's mark is set only when the
    // address is taken, just ahead of the address itself, and nothing else is marked.
    EXPECT_EQ(marks.calls(), (std::vector<std::string>{"SetEventDone(clk_parentaddrespreview)",
                                                       "SetEventDone(get_parentsaddress)"}));
    EXPECT_TRUE(r.InBar("inv_parentsaddress"));
    // Closing depends on the mosaic part: with it taken the stash is empty and goes for good, with
    // it left the zoom-in and its gate must stay.
    EXPECT_EQ(r.Zoom(), mosaic ? "" : "zz_stonestash");
    EXPECT_EQ(eng::O("gzz_neartower_stonestash").visible(), !mosaic);
    EXPECT_FALSE(r.Locked());
  }
}

TEST(Neartower, TheCarriedMapBobsAtEveryEntryAndRestsWhereItWas) {
  // Three points in the map's life: not yet found, carried, and already used. Only the middle one
  // may bob and bring the hint.
  const struct {
    const char* upto;
    bool carried;
  } cases[] = {{"get_treasuremap", false}, {"use_treasuremap", true}, {"get_mosaicpart3", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.upto);
    StoryRoom r;
    r.Enter("rm_lake", c.upto);
    svtest::Spy bbt("interface", {"BBTShow"});
    // Measured in the lake, before the first visit, as the height to return to. Bobbing that
    // stopped wherever it happened to be would shift the map a little further at each visit.
    const double rest = eng::O("inv_treasuremap_back").y();
    for (int visit = 1; visit <= 3; ++visit) {
      Leave(r, "grm_lake_neartower");
      ASSERT_EQ(r.Shown(), "rm_neartower");
      EXPECT_EQ(eng::O("inv_treasuremap_back").animating(eng::Prop::Y), c.carried);
      // The hint comes at each entry, so after the third visit the count is 3. It is this remark's
      // bar that may take the first press when Leave goes back to the lake.
      EXPECT_EQ(bbt.count("BBTShow(bbt_neartower_treasuremap_hint, {})"), c.carried ? size_t(visit) : 0u);
      Leave(r, "grm_neartower_lake");
      EXPECT_FALSE(eng::O("inv_treasuremap_back").animating(eng::Prop::Y));
      // Compared exactly and not within a margin, so even a small leftover of the bobbing fails.
      EXPECT_EQ(eng::O("inv_treasuremap_back").y(), rest);
    }
  }
}

TEST(Neartower, TheMapDroppedOnItsInvisibleSpotOpensTheStashFromItAndElsewhereIsRefused) {
  StoryRoom r;
  r.Enter("rm_neartower", "use_treasuremap");
  ASSERT_TRUE(r.InBar("inv_treasuremap"));
  svtest::Spy bbt("interface", {"BBTShow"});
  Drag(r, "inv_treasuremap", "gzz_neartower_grotto");
  // A drop on the wrong gate gives the map's own remark, neither using the map up nor opening the
  // gate it was dropped on.
  EXPECT_EQ(bbt.count("BBTShow(bbt_treasuremap_wrong, {})"), 1u);
  EXPECT_FALSE(r.Done("use_treasuremap"));
  EXPECT_EQ(r.Zoom(), "");
  svtest::Spy gate("common_impl", {"Gate_MDown"});
  r.DragOn("inv_treasuremap", "gfx_neartower_treasuremap_zone", false);
  EXPECT_TRUE(r.Locked());
  // The right drop opens the stash without a click on its gate. The lock taken at the drop has to
  // be free again by the time the zoom-in is open.
  ASSERT_TRUE(Until(r, [&] { return r.Zoom() == "zz_stonestash"; }, 5));
  EXPECT_TRUE(r.Done("use_treasuremap"));
  EXPECT_FALSE(r.InBar("inv_treasuremap"));
  EXPECT_TRUE(r.On("gzz_neartower_stonestash"));
  EXPECT_FALSE(r.Locked());
}

TEST(Neartower, TheSecondRideLeavesForTheGladeAndTheRoomIsLitOnReturn) {
  StoryRoom r;
  r.Enter("rm_neartower", "use_hippogriff_neartower");
  ASSERT_TRUE(r.InBar("inv_hippogriff"));
  r.DragOn("inv_hippogriff", "gfx_neartower_hippogriff_neartower_zone", false);
  EXPECT_FALSE(r.Locked()) << "a ride takes no lock";
  ASSERT_TRUE(Until(r, [] { return Playing("vid_neartower_vid_grif_fall_106"); }, 3));
  // The skip answers as soon as the dialog has opened.
  ASSERT_TRUE(Until(r, [&r] { return qvtest::Takes(r.engine(), "obj_int_dialog_video_skip"); }, 0.8));
  ASSERT_EQ(qvtest::PressOn(r.engine(), "obj_int_dialog_video_skip", 0), "obj_int_dialog_video_skip");
  r->Advance(0.05);
  // One moment after the skip the room is already black and the ride already marked done, so a
  // quit during the darkness can't bring the hippogriff back.
  EXPECT_EQ(eng::O("rm_neartower").color()[0], 0);
  EXPECT_TRUE(r.Done("use_hippogriff_neartower"));
  EXPECT_FALSE(r.InBar("inv_hippogriff"));
  // Brings the time since the skip's first step to 0.7 s, just past the 0.666 s of darkness. The
  // colour has to be given back even though the player is leaving, or the room would be black on
  // return.
  r->Advance(0.65);
  EXPECT_EQ(eng::O("rm_neartower").color()[0], 1) << "black for 0.666 s";
  r.Settle();
  EXPECT_EQ(r.Shown(), "rm_forestglade");
  // Goes back by a direct call, since this test is about how the room looks on return and not
  // about the way out of the glade.
  game::Common::Get()->GotoRoom("rm_neartower");
  r.Settle();
  EXPECT_EQ(eng::O("rm_neartower").color()[0], 1);
  EXPECT_TRUE(r.On("grm_neartower_forestglade"));
  EXPECT_TRUE(eng::O("grm_neartower_forestglade_focus").animating(eng::Prop::Alpha));
}

// The stash's mosaic part joins the mosaic once it lands; the address's
// hint points at its own zone; the den's gate leads into its scene and the
// scene's way back to the room.
TEST(Neartower, TheMosaicPartCountsInTheHintPointsAtTheAddressAndTheDenIsEntered) {
  StoryRoom r;
  r.Enter("rm_neartower", "get_mosaicpart3");
  Open(r, "gzz_neartower_stonestash");
  ASSERT_EQ(r.Zoom(), "zz_stonestash");
  // Three seconds cover the part's flight to the bar. The mosaic piece becomes visible there only
  // when the flight lands, so a shorter wait would look too early.
  Press(r, "gfx_stonestash_mosaicpart3", 3);
  EXPECT_TRUE(r.Done("get_mosaicpart3"));
  EXPECT_TRUE(eng::O("inv_mosaicpart3").visible()) << "counted in when its flight ends";
  svtest::Spy hint("common_impl", {"HintShowAnm"});
  // Calls the hint's own function directly, so the target is checked without first bringing the
  // story to the point where the hint button would choose it.
  game::CommonImpl::Get()->hint.at("get_parentsaddress").customhint();
  EXPECT_EQ(hint.calls(), (std::vector<std::string>{"HintShowAnm(gfx_stonestash_parentsaddress)"}));

  StoryRoom d;
  d.Enter("rm_neartower", "opn_den", {"use_magiclantern"});
  ASSERT_TRUE(d.On("gho_neartower_den"));
  ASSERT_EQ(qvtest::PressOn(d.engine(), "gho_neartower_den"), "gho_neartower_den");
  EXPECT_EQ(d.Shown(), "ho_den");
  // The room's background sound must carry on into the den's scene instead of stopping at the
  // change of place.
  EXPECT_TRUE(game::SoundIsPlaying("aud_neartower_env"));
}

}  // namespace
