// The square before the castle on the real main story: the defeated angel's
// cut-scene and the two talks that run on from it, the glue and the dagger
// however the talk ends, the castle gate's amulets in either order and its
// opening, the sheriff's water by either zone, the companion along the
// chapter's chain, the faucet's touch, and the dive into the maze.
#include <gtest/gtest.h>

#include "game/interface/int_helper.h"
#include "game/levels/common/sound.h"
#include "tests/game/rooms/bonus_room_env.h"
#include "tests/game/rooms/story_room_env.h"

namespace {

using rmtest::Remarks;
using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_nearcastle";
constexpr const char* kAngel = "vid_nearcastle_vid_angel_is_defeated";
constexpr const char* kCouple = "vid_nearcastle_vid_princ_princessa_static_80";
constexpr const char* kGlue = "vid_nearcastle_vid_princ_princessa_glue_73";

void Have(StoryRoom& r, const std::string& item) {
  if (!r.InBar(item)) StoryRoom::Give(item);
  r.Settle();
}

bool Talking() { return game::CommonImpl::Get() && game::CommonImpl::Get()->conversation.running(); }

bool HudShown() {
  return eng::Exists("int_inventory") && eng::O("int_inventory").visible() && eng::O("int_inventory").alpha() > 0.99;
}

// The cut-scene's skip, once the dialog offers it.
void SkipVideo(StoryRoom& r) {
  ASSERT_TRUE(Until(r, [] { return eng::O("obj_int_dialog_video_skip").input(); }, 3));
  r.Click("obj_int_dialog_video_skip");
}

bool CompanionShown() {
  return eng::Exists(game::IntHelper::kDrag) && eng::O(game::IntHelper::kDrag).visible() &&
         eng::O(game::IntHelper::kDrag).input();
}

// Reads a talk of `phrases` steps to its end, or skips it at phrase
// `skip_at` (0: never).
void ReadTalk(StoryRoom& r, int phrases, int skip_at) {
  for (int n = 1; n < phrases; ++n) {
    r->Advance(1);
    if (n == skip_at) {
      r.Click("obj_int_dialog_character_skip");
      return;
    }
    r.Click("obj_int_dialog_character_input");
  }
}

// A quit between the faucet's use and the touch that follows it by itself:
// the touch comes at the next entry, the berries taken or not.
TEST(Nearcastle, AFaucetsTouchLostToAQuitComesAtTheNextEntry) {
  for (bool taken : {false, true}) {
    SCOPED_TRACE(taken ? "berries taken" : "berries left");
    StoryRoom r;
    r.Enter("rm_nearcastle", "clk_faucetetouch", taken ? std::vector<std::string>{"get_mosaicberries"}
                                                       : std::vector<std::string>{});
    ASSERT_TRUE(r.Done("use_faucet"));
    EXPECT_TRUE(Until(r, [&] { return r.Done("clk_faucetetouch") && !r.Locked(); }, 3));
    EXPECT_FALSE(eng::Exists("spr_nearcastle_grass"));
  }
}

// The cut-scene at the first entry, watched or skipped, runs its end once
// and leads into the first talk; until that talk ends, every entry plays it
// again.
TEST(Nearcastle, TheAngelsCutSceneEndsOnceAndTheFirstTalkMarksItWithItsOwnEnd) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    StoryRoom r;
    r.Enter(kRoom, "opn_nearcastle", {}, {}, false);
    ASSERT_TRUE(Until(r, [] { return eng::O(kAngel).video_playing(); }, 3));
    svtest::Spy video("interface", {"DialogVideoHide"});
    r->Advance(1);
    EXPECT_FALSE(HudShown()) << "the HUD makes way";
    if (skip) SkipVideo(r);
    ASSERT_TRUE(Until(r, Talking, 10)) << "the first talk follows";
    EXPECT_EQ(video.calls().size(), 1u);
    EXPECT_TRUE(eng::O("spr_nearcastle_fallenangel").visible());
    EXPECT_FALSE(eng::Exists("spr_nearcastle_condor"));
    EXPECT_FALSE(eng::O(kAngel).parent().exists()) << "faded and taken off";
    EXPECT_FALSE(r.Done("clk_firstenteronnearcastle"));
    r->Advance(10);
    EXPECT_EQ(video.calls().size(), 1u) << "the video's own end changes nothing after a skip";
    EXPECT_TRUE(r.Done("opn_nearcastle"));
  }
  // A save from before the talk's end plays the cut-scene again.
  StoryRoom r;
  r.Enter(kRoom, "clk_firstenteronnearcastle", {"opn_nearcastle"}, {}, false);
  EXPECT_TRUE(Until(r, [] { return eng::O(kAngel).video_playing(); }, 3));
}

TEST(Nearcastle, TheFirstTalkGivesNothingAndOpensTheGluesPlaceHoweverItEnds) {
  for (int skip_at : {0, 1}) {
    SCOPED_TRACE(skip_at ? "skipped" : "read");
    StoryRoom r;
    r.Enter(kRoom, "opn_nearcastle", {}, {}, false);
    ASSERT_TRUE(Until(r, [] { return eng::O(kAngel).video_playing(); }, 3));
    svtest::Spy bbt("interface", {"BBTShow"});
    SkipVideo(r);
    ASSERT_TRUE(Until(r, Talking, 5));
    ReadTalk(r, 2, skip_at);
    r.Settle();
    for (const char* e : {"clk_firstenteronnearcastle", "dlg_nearcastle_princ2"}) EXPECT_TRUE(r.Done(e)) << e;
    EXPECT_EQ(Remarks(bbt, "bbt_after_princ2"), 1u);
    EXPECT_TRUE(r.On("gfx_nearcastle_glue_nearcastle_zone"));
    EXPECT_TRUE(HudShown()) << "the HUD is back";
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(eng::O(kCouple).alpha(), 1) << "the couple is back";
    r.Reload();
    EXPECT_FALSE(eng::O(kAngel).video_playing()) << "no cut-scene once the talk has ended";
    EXPECT_TRUE(eng::O("spr_nearcastle_fallenangel").visible());
    EXPECT_FALSE(eng::Exists("spr_nearcastle_condor"));
  }
}

// The glue's video and the second talk: the dagger comes once whether the
// talk is read, skipped at its first phrase, or left by a quit and replayed.
TEST(Nearcastle, TheGlueLeadsIntoTheSecondTalkWhoseDaggerComesOnceHoweverItEnds) {
  enum End { Read, Skipped, Quit };
  for (End end : {Read, Skipped, Quit}) {
    SCOPED_TRACE(end == Read ? "read" : end == Skipped ? "skipped at phrase 1" : "quit and reloaded");
    StoryRoom r;
    r.Enter(kRoom, "use_glue_nearcastle");
    Have(r, "inv_glue");
    auto bbt = std::make_unique<svtest::Spy>("interface", std::vector<std::string>{"BBTShow"});
    auto glue = [&r] {
      r.DragOn("inv_glue", "gfx_nearcastle_glue_nearcastle_zone", false);
      EXPECT_TRUE(r.Locked());
      ASSERT_TRUE(Until(r, [] { return eng::Exists(kGlue) && eng::O(kGlue).video_playing(); }, 3));
      EXPECT_EQ(eng::O(kGlue).parent().name(), "obj_nearcastle_vidroot2");
      ASSERT_TRUE(Until(r, Talking, 6));
      EXPECT_FALSE(r.Done("use_glue_nearcastle")) << "the talk marks the glue";
    };
    glue();
    if (end == Quit) {
      ReadTalk(r, 2, 0);
      r.Reload();
      EXPECT_FALSE(r.Done("use_glue_nearcastle"));
      EXPECT_EQ(r.Count("inv_dagger"), 0);
      EXPECT_TRUE(r.On("gfx_nearcastle_glue_nearcastle_zone")) << "the glue's place is live again";
      // The old castle, a stand-in here, gives the glue back at a load.
      Have(r, "inv_glue");
      bbt = std::make_unique<svtest::Spy>("interface", std::vector<std::string>{"BBTShow"});
      glue();
    }
    ReadTalk(r, 3, end == Skipped ? 1 : 0);
    r.Settle();
    EXPECT_EQ(r.Count("inv_dagger"), 1);
    for (const char* e : {"use_glue_nearcastle", "get_dagger", "dlg_nearcastle_princ3"}) EXPECT_TRUE(r.Done(e)) << e;
    EXPECT_EQ(Remarks(*bbt, "bbt_after_princ3"), 1u);
    EXPECT_FALSE(eng::Exists(kGlue));
    EXPECT_EQ(eng::O(kCouple).alpha(), 1) << "the couple's loop is back";
    EXPECT_FALSE(r.Locked());
    r.Reload();
    EXPECT_EQ(r.Count("inv_dagger"), 1);
    EXPECT_FALSE(r.InBar("inv_glue"));
  }
}

// What lies ready in each zoom-in is taken by a press on it; a posed one
// keeps its turn as it flies.
TEST(Nearcastle, EachZoomInsFirstItemIsTakenByAPress) {
  struct Case {
    const char* gate;
    const char* item;  // the item's word
    const char* place;
    const char* reward;
  };
  const Case cases[] = {
      {"gzz_nearcastle_castlegate", "blazonpart1", "castlegate", "inv_blazonpart"},
      {"gzz_nearcastle_kingstatue", "kingamulet", "kingstatue", "inv_kingamulet"},
      {"gzz_nearcastle_kingrose", "kingportrait", "kingrose", "inv_kingportrait"},
      {"gzz_nearcastle_channels", "mosaicbird", "channels", "inv_mosaicbird"},
  };
  StoryRoom r;
  r.Enter(kRoom, "get_blazonpart1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    r.OpenZoom(c.gate);
    const std::string sprite = std::string("spr_") + c.place + "_" + c.item;
    const double turn = eng::O(sprite).world_angle() - eng::O(std::string("zz_") + c.place).world_angle();
    r.Press(std::string("gfx_") + c.place + "_" + c.item);
    EXPECT_TRUE(r.Done(std::string("get_") + c.item));
    EXPECT_TRUE(r.InBar(c.reward));
    if (std::string(c.item) == "blazonpart1" && eng::Exists(sprite)) {
      EXPECT_NEAR(eng::O(sprite).angle(), turn, 1e-9) << "its turn kept";
    }
    if (!r.Zoom().empty()) r.CloseZoom();
  }
}

TEST(Nearcastle, TheCastleGateOpensWithTheSecondAmuletAndLeadsOnOnlyOnceItsDoorIsOpen) {
  const std::pair<const char*, const char*> orders[] = {{"kingamulet", "queenamulet"}, {"queenamulet", "kingamulet"}};
  for (const auto& [first, second] : orders) {
    SCOPED_TRACE(std::string(first) + " first");
    StoryRoom r;
    r.Enter(kRoom, "use_kingamulet", {"get_queenamulet"});
    Have(r, std::string("inv_") + first);
    Have(r, std::string("inv_") + second);
    r.OpenZoom("gzz_nearcastle_castlegate");
    r.DragOn(std::string("inv_") + first, std::string("gfx_castlegate_") + first + "_zone");
    EXPECT_TRUE(r.Done(std::string("use_") + first));
    EXPECT_FALSE(r.On("gfx_castlegate_clk_opencastlegate_zone"));
    r.DragOn(std::string("inv_") + second, std::string("gfx_castlegate_") + second + "_zone");
    EXPECT_TRUE(r.On("gfx_castlegate_clk_opencastlegate_zone"));
    r.Reload();
    r.OpenZoom("gzz_nearcastle_castlegate");
    EXPECT_TRUE(r.On("gfx_castlegate_clk_opencastlegate_zone")) << "the later amulet's replay";
    r.Tap("gfx_castlegate_clk_opencastlegate_zone");
    ASSERT_TRUE(Until(r, [&r] { return r.Zoom().empty(); }, 5)) << "the zoom-in shuts first";
    EXPECT_TRUE(r.Locked());
    EXPECT_FALSE(r.On("grm_nearcastle_throneroom"));
    ASSERT_TRUE(Until(r, [] { return eng::O("spr_nearcastle_open_door").alpha() > 0; }, 2));
    EXPECT_FALSE(r.On("grm_nearcastle_throneroom")) << "only once the door has faded open";
    r.Settle();
    EXPECT_TRUE(r.Done("clk_opencastlegate"));
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(r.On("grm_nearcastle_throneroom"));
    EXPECT_TRUE(eng::O("grm_nearcastle_throneroom_focus").animating(eng::Prop::Alpha)) << "its glow pulses";
    EXPECT_FALSE(eng::O("gzz_nearcastle_castlegate").visible());
    EXPECT_FALSE(eng::Exists("spr_nearcastle_door_close"));
  }
}

// The sheriff with the bucket, dropped on either of the fountain's zones,
// pours, takes the water bucket and the blazon part, and flies home; the
// fountain stays open while its wings are still to come.
TEST(Nearcastle, TheSheriffPoursFromEitherZoneTakesBothItemsAndComesHome) {
  for (const char* zone : {"gfx_kingrose_sherifwithbucket_zone", "obj_kingrose_sherifwithbucket_zone_dop_4"}) {
    SCOPED_TRACE(zone);
    StoryRoom r;
    r.Enter(kRoom, "use_sherifwithbucket");
    Have(r, "inv_sherifwithbucket");
    EXPECT_FALSE(CompanionShown()) << "the companion is in the bucket";
    r.OpenZoom("gzz_nearcastle_kingrose");
    EXPECT_TRUE(game::SoundIsPlaying("aud_fountain_kingrose_env"));
    r.DragOn("inv_sherifwithbucket", zone, false);
    EXPECT_TRUE(r.Locked());
    ASSERT_TRUE(Until(r, [] { return eng::Exists("vid_kingrose_vid_pour_water_105") &&
                                     eng::O("vid_kingrose_vid_pour_water_105").video_playing(); }, 3));
    ASSERT_TRUE(Until(r, [&r] { return r.Done("get_waterbucket"); }, 6));
    EXPECT_TRUE(r.Done("get_blazonpart2"));
    EXPECT_FALSE(r.Done("use_sherifwithbucket")) << "marked once the sheriff has flown home";
    EXPECT_TRUE(r.Locked());
    r.Settle();
    EXPECT_TRUE(r.Done("use_sherifwithbucket"));
    EXPECT_FALSE(r.Locked());
    EXPECT_TRUE(r.InBar("inv_waterbucket"));
    EXPECT_TRUE(r.InBar("inv_blazonpart"));
    EXPECT_FALSE(r.InBar("inv_sherifwithbucket"));
    EXPECT_FALSE(eng::Exists("gfx_kingrose_sherifwithbucket_zone"));
    EXPECT_FALSE(eng::Exists("obj_kingrose_sherifwithbucket_zone_dop_4"));
    EXPECT_TRUE(CompanionShown());
    EXPECT_EQ(r.Zoom(), "zz_kingrose") << "the wings are still to come";
    r.CloseZoom();
    EXPECT_FALSE(game::SoundIsPlaying("aud_fountain_kingrose_env"));
    EXPECT_TRUE(game::SoundIsPlaying("aud_nearcastle_env"));
  }
}

// The companion's place in the HUD after a level load follows the last of
// the chapter's steps that took him away or brought him back.
TEST(Nearcastle, TheCompanionAfterALoadFollowsTheChain) {
  const std::pair<const char*, bool> cases[] = {
      {"use_helper_icebucket", true},      {"use_sherifwithbucket", false}, {"get_blazonpart2", true},
      {"use_helper_flashhelmet", true},    {"use_sherifwithflashhelmet", false},
      {"win_subwater", false},             {"get_keypart2", true},
  };
  for (const auto& [upto, shown] : cases) {
    SCOPED_TRACE(std::string("up to ") + upto);
    StoryRoom r;
    r.Enter(kRoom, upto);
    EXPECT_EQ(CompanionShown(), shown);
    EXPECT_EQ(r.On("gmg_nearcastle_subwater"), std::string(upto) == "win_subwater") << "the maze's gate";
  }
}

TEST(Nearcastle, TheFaucetsTouchFollowsATickLaterWithTheLockFree) {
  StoryRoom r;
  r.Enter(kRoom, "use_faucet");
  Have(r, "inv_faucet");
  r.OpenZoom("gzz_nearcastle_channels");
  r.DragOn("inv_faucet", "gfx_channels_faucet_zone", false);
  ASSERT_TRUE(Until(r, [&r] { return r.Done("use_faucet"); }, 3));
  EXPECT_FALSE(r.Done("clk_faucetetouch"));
  EXPECT_FALSE(r.Locked());
  r->Frame();
  r->Frame();
  EXPECT_TRUE(r.Done("clk_faucetetouch"));
  EXPECT_FALSE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.On("spr_channels_mosaicberries"));
  EXPECT_TRUE(r.On("gfx_channels_mosaicberries"));
  EXPECT_FALSE(eng::Exists("spr_nearcastle_grass"));
  EXPECT_EQ(eng::O("spr_nearcastle_mosaicberries1").alpha(), 1);
  r.Press("gfx_channels_mosaicberries");
  EXPECT_TRUE(r.InBar("inv_mosaicberries"));
}

// The flash helmet shuts the channels whatever they still hold and enters
// the maze 0.51 s later; the maze won, its gate is gone for good.
TEST(Nearcastle, TheFlashHelmetDivesIntoTheMazeAndItsWinHidesTheGate) {
  StoryRoom r;
  r.Enter(kRoom, "use_sherifwithflashhelmet", {}, {"get_ravenfeather"});
  Have(r, "inv_sherifwithflashhelmet");
  r.OpenZoom("gzz_nearcastle_channels");
  r.DragOn("inv_sherifwithflashhelmet", "gfx_channels_sherifwithflashhelmet_zone", false);
  ASSERT_TRUE(Until(r, [&r] { return r.Done("use_sherifwithflashhelmet"); }, 5));
  ASSERT_TRUE(Until(r, [&r] { return r.Zoom().empty(); }, 2));
  EXPECT_TRUE(eng::O("gzz_nearcastle_channels").visible()) << "the raven feather is still there";
  EXPECT_TRUE(r.Locked());
  ASSERT_TRUE(Until(r, [&r] { return r.Shown() == "mg_subwater"; }, 3));
  EXPECT_FALSE(CompanionShown());
  r.Progress()["win_subwater"] = {{"done", 1}, {"start", 1}};
  r.Progress()["common"]["currentroom"] = kRoom;
  r.Reload();
  EXPECT_EQ(r.Shown(), kRoom);
  EXPECT_FALSE(eng::O("gmg_nearcastle_subwater").visible());
  EXPECT_FALSE(eng::O("gmg_nearcastle_subwater").input());
  EXPECT_TRUE(CompanionShown());
}

}  // namespace
