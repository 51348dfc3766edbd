// The balcony on the real main story: its cut-scenes, Osvald's two talks
// and the key, the king's arrival, the shield and the rod, the shield
// game's victory, the zoom-ins' items and the story's end in the credits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/levels/common/sound.h"
#include "game/levels/level/rm_balcony/rm_balcony.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::Playing;
using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_balcony";

std::map<std::string, std::string> Look() {
  return rmtest::SceneLook({kRoom, "zz_tub", "zz_aquarium", "zz_rodzz"});
}

bool DialogShown() { return eng::Exists("int_dialog_video") && eng::O("int_dialog_video").visible(); }

void Skip() { eng::Call("int_dialog_video", "SkipClick"); }

// The record of the current profile as the disk holds it.
eng::Json OnDisk(StoryRoom& r) {
  for (const auto& f : std::filesystem::directory_iterator(r->profiles().dir())) {
    if (f.path().extension() != ".json" || f.path().filename() == "profiles.json") continue;
    std::ifstream in(f.path());
    const eng::Json j = eng::Json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("record")) return j["record"];
  }
  return {};
}

// A level load into the balcony: the cut-scenes its entry shows (the spy
// goes in once the load has made the widgets anew, before the room opens).
size_t CutScenesAtReload(StoryRoom& r) {
  r.Reload(false);
  EXPECT_TRUE(Until(r, [&] { return r.Shown() == kRoom; }, 3));
  svtest::Spy video("interface", {"DialogVideoShow"});
  r.Settle();
  return video.calls().size();
}

void Use(StoryRoom& r, const std::string& item, const std::string& zone, bool settle = true) {
  StoryRoom::Give(item);
  r.DragOn(item, zone, settle);
}

// The first entry's cut-scene starts half a second in and ends once, its
// skip taken at once; the zones come alive either way, and only once.
TEST(Balcony, TheFirstEntryShowsItsCutSceneOnce) {
  const struct {
    const char* what;
    bool skip, remark;
  } cases[] = {{"skipped, then the video ends", true, true},
               {"watched", false, true},
               {"watched, the remark's text missing", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool skip = c.skip;
    StoryRoom r;
    r.Enter(kRoom, "opn_balcony", {}, {}, false);
    ASSERT_TRUE(Until(r, [&] { return r.Shown() == kRoom && DialogShown(); }, 3));
    // A missing id reads as itself (set once the load has read the tables).
    if (!c.remark) r->strings().Set("bbt_opn_balcony", "bbt_opn_balcony");
    svtest::Spy bbt("interface", {"BBTShow"});
    EXPECT_FALSE(r.Locked()) << "the dialog holds the input, not the lock";
    EXPECT_FALSE(Playing("vid_balcony_vid_looking_out"));
    ASSERT_TRUE(Until(r, [] { return Playing("vid_balcony_vid_looking_out"); }, 1));
    EXPECT_FALSE(r.Done("opn_balcony"));
    if (skip) {
      Skip();
      EXPECT_TRUE(r.Done("opn_balcony")) << "the skip ends it at once";
      eng::O("vid_balcony_vid_looking_out").video_seek(100000);
    }
    r.Settle();
    EXPECT_TRUE(r.Done("opn_balcony"));
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_balcony, {})"), c.remark ? 1u : 0u);
    for (const char* o : {"gfx_balcony_flaregun_zone", "gzz_balcony_tub", "gzz_balcony_aquarium"}) EXPECT_TRUE(r.On(o)) << o;
    r->profiles().Save();
    EXPECT_EQ(CutScenesAtReload(r), 0u) << "no cut-scene at a later entry";
    EXPECT_TRUE(r.On("gfx_balcony_flaregun_zone"));
  }
}

// The flare gun's cut-scene leads into the first talk; the use is marked
// by the talk's end, with it.
TEST(Balcony, TheFlareGunLeadsIntoTheFirstTalk) {
  StoryRoom r;
  r.Enter(kRoom, "use_flaregun");
  Use(r, "inv_flaregun", "gfx_balcony_flaregun_zone", false);
  ASSERT_TRUE(Until(r, [] { return Playing("vid_balcony_vid_eagle_attack"); }, 2));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(game::SoundIsPlaying("aud_eagle_attack_voc"));
  Skip();
  r->Advance(1);
  EXPECT_FALSE(r.Done("use_flaregun")) << "marked by the talk";
  EXPECT_FALSE(eng::Exists("anm_balcony_anim_balcony"));
  EXPECT_TRUE(game::CommonImpl::Get()->conversation.running());
  eng::Call("int_dialog_character", "ContinueClick");
  r.Settle();
  EXPECT_TRUE(r.Done("use_flaregun") && r.Done("dlg_balcony_osvald1"));
  EXPECT_TRUE(r.On("gfx_balcony_osvaldletter_zone"));
  EXPECT_TRUE(Playing("vid_balcony_vid_osvald_static_end_72"));
  const auto live = Look();
  r->profiles().Save();
  r.Reload();
  EXPECT_EQ(rmtest::LookDiff(live, Look()), "");
}

// However the second talk ends, the key comes once.
TEST(Balcony, TheSecondTalkHandsTheKeyOverOnce) {
  for (int skip_at : {1, 2, 3, 0}) {
    SCOPED_TRACE(skip_at ? "skipped at phrase " + std::to_string(skip_at) : std::string("played through"));
    StoryRoom r;
    r.Enter(kRoom, "use_osvaldletter");
    svtest::Spy adds("interface", {"InventoryItemAdd"});
    Use(r, "inv_osvaldletter", "gfx_balcony_osvaldletter_zone", false);
    ASSERT_TRUE(Until(r, [] { return game::CommonImpl::Get()->conversation.running(); }, 2));
    for (int n = 1; n < (skip_at ? skip_at : 4); ++n) {
      eng::Call("int_dialog_character", "ContinueClick");
      r->Advance(0.6);
    }
    if (skip_at) eng::Call("int_dialog_character", "SkipClick");
    r.Settle();
    size_t keys = 0;
    for (const std::string& c : adds.calls()) keys += c.find("inv_chainskey") != std::string::npos;
    EXPECT_EQ(keys, 1u);
    EXPECT_TRUE(r.InBar("inv_chainskey"));
    EXPECT_TRUE(r.Done("use_osvaldletter") && r.Done("get_chainskey") && r.Done("dlg_balcony_osvald2"));
    EXPECT_TRUE(r.On("gfx_balcony_mothermedalion_zone"));
    EXPECT_FALSE(r.Locked());
  }
}

// After the king's second talk he stands on the balcony as it fades in,
// and the room records his coming.
TEST(Balcony, TheKingComesAfterHisSecondTalk) {
  StoryRoom r;
  r.Enter(kRoom, "clk_goonbalcony", {}, {}, false);
  ASSERT_TRUE(Until(r, [] { return eng::Exists("vid_balcony_vid_king_static_1") &&
                                   eng::O("vid_balcony_vid_king_static_1").parent().name() == "obj_balcony_king_vid_root"; }, 2));
  EXPECT_FALSE(r.Done("clk_goonbalcony")) << "shown during the fade-in, marked at Open";
  r.Settle();
  EXPECT_TRUE(r.Done("clk_goonbalcony"));
  EXPECT_TRUE(Playing("vid_balcony_vid_king_static_1"));
  r->profiles().Save();
  r.Reload();
  EXPECT_TRUE(Playing("vid_balcony_vid_king_static_1")) << "his loop stays until the medallion";
}

// The medallion's shield: its ambience beside the room's, again after a
// visit to the hall.
TEST(Balcony, TheShieldsAmbiencePlaysAtEveryEntryUntilTheVictory) {
  StoryRoom r;
  r.Enter(kRoom, "use_mothermedalion");
  svtest::Spy bbt("interface", {"BBTShow"});
  Use(r, "inv_mothermedalion", "gfx_balcony_mothermedalion_zone", false);
  ASSERT_TRUE(Until(r, [] { return Playing("vid_balcony_vid_deceit"); }, 1));
  Skip();
  r.Settle();
  EXPECT_TRUE(r.Done("use_mothermedalion"));
  EXPECT_TRUE(r.On("gzz_balcony_rodzz"));
  EXPECT_EQ(bbt.count("BBTShow(bbt_after_vid_lie, {})"), 1u);
  EXPECT_TRUE(game::SoundIsPlaying("aud_shield_env") && game::SoundIsPlaying("aud_balcony_env"));
  EXPECT_TRUE(Playing("vid_balcony_vid_king_static_2"));
  r.Press("grm_balcony_hall");
  ASSERT_EQ(r.Shown(), "rm_hall");
  EXPECT_FALSE(game::SoundIsPlaying("aud_shield_env"));
  r.Press("grm_hall_balcony");
  ASSERT_EQ(r.Shown(), kRoom);
  EXPECT_TRUE(game::SoundIsPlaying("aud_shield_env") && game::SoundIsPlaying("aud_balcony_env"));
}

// The amulet shuts the rod's zoom-in, the king speaks a second later, and
// the gem flies in when he is done; the rod's gate stays for the stone.
TEST(Balcony, TheAmuletGivesTheGemAfterTheKingsWords) {
  StoryRoom r;
  r.Enter(kRoom, "use_protectionamulet");
  r.OpenZoom("gzz_balcony_rodzz");
  Use(r, "inv_protectionamulet", "gfx_rodzz_protectionamulet_zone", false);
  ASSERT_TRUE(Until(r, [&] { return r.Zoom().empty(); }, 3));
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(eng::O("vid_balcony_vid_king_2_voice").parent().name(), "obj_balcony_king_vid_root");
  r->Advance(0.5);
  EXPECT_FALSE(Playing("vid_balcony_vid_king_2_voice")) << "a second after the animation";
  ASSERT_TRUE(Until(r, [] { return Playing("vid_balcony_vid_king_2_voice"); }, 1));
  EXPECT_FALSE(r.InBar("inv_gemdragonfly"));
  r.Settle();
  EXPECT_TRUE(r.Done("use_protectionamulet") && r.Done("get_gemdragonfly"));
  EXPECT_TRUE(r.InBar("inv_gemdragonfly"));
  EXPECT_EQ(r->platform().Count("rating_prompt"), 1u);
  EXPECT_FALSE(eng::Exists("vid_balcony_vid_king_2_voice"));
  EXPECT_TRUE(Playing("vid_balcony_vid_king_static_3"));
  EXPECT_TRUE(r.On("gzz_balcony_rodzz"));
  EXPECT_FALSE(r.Locked());
}

// The stone after the amulet shuts the zoom-in, takes its gate and enters
// the shield game; back from its win, the victory plays once.
TEST(Balcony, TheStoneEntersTheShieldGameAndItsWinBringsOneVictory) {
  StoryRoom r;
  r.Enter(kRoom, "use_stoneforce");
  r.OpenZoom("gzz_balcony_rodzz");
  Use(r, "inv_stoneforce", "gfx_rodzz_stoneforce_zone");
  EXPECT_EQ(r.Shown(), "mg_shieldmg");
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(eng::O("gzz_balcony_rodzz").visible());

  svtest::Spy video("interface", {"DialogVideoShow"});
  game::cmn().SetEventDone("win_shieldmg");
  game::cmn().CallEventHandler("win_shieldmg");
  game::cmn().SetEventDone("clk_shieldmg");
  game::Common::Get()->GotoRoom(kRoom);
  ASSERT_TRUE(Until(r, [] { return Playing("vid_balcony_vid_victory"); }, 3));
  EXPECT_FALSE(eng::O("gmg_balcony_shieldmg").visible());
  Skip();
  r.Settle();
  EXPECT_TRUE(r.Done("clk_aftershieldmg"));
  EXPECT_TRUE(eng::O("spr_balcony_osvald").visible());
  EXPECT_TRUE(r.On("gfx_balcony_magicchains_zone"));
  EXPECT_FALSE(game::SoundIsPlaying("aud_shield_env"));
  EXPECT_TRUE(Playing("vid_balcony_vid_king_static_5"));
  EXPECT_EQ(video.calls().size(), 1u);
  r->profiles().Save();
  EXPECT_EQ(CutScenesAtReload(r), 0u) << "one victory";
  EXPECT_TRUE(r.On("gfx_balcony_magicchains_zone"));
}

TEST(Balcony, TheTubsWaterMovesUntilThePoisonRevealsTheTrigger) {
  StoryRoom r;
  r.Enter(kRoom, "use_poison");
  r.OpenZoom("gzz_balcony_tub");
  EXPECT_TRUE(eng::O("anm_tub_anm").playing());
  EXPECT_FALSE(r.On("spr_tub_trigger"));
  Use(r, "inv_poison", "gfx_tub_poison_zone");
  EXPECT_EQ(eng::O("anm_tub_anm").seq(), "use_poison");
  EXPECT_FALSE(eng::O("anm_tub_anm").playing());
  r.Press("gfx_tub_trigger");
  EXPECT_TRUE(r.InBar("inv_trigger"));
  EXPECT_EQ(r.Zoom(), "") << "the tub is complete";
  EXPECT_FALSE(eng::O("gzz_balcony_tub").visible());
}

// The hasp hands both items over by itself; the zoom-in shuts only once
// the lion ring is taken too.
TEST(Balcony, TheHaspGivesTheBarrelAndTheKnight) {
  for (bool ring_taken : {false, true}) {
    SCOPED_TRACE(ring_taken ? "the ring taken first" : "the ring still lying");
    StoryRoom r;
    r.Enter(kRoom, "get_lionring", {}, {"get_towerroof", "use_towerroof"});
    r.OpenZoom("gzz_balcony_aquarium");
    if (ring_taken) r.Press("gfx_aquarium_lionring");
    Use(r, "inv_hasp", "gfx_aquarium_hasp_zone");
    EXPECT_TRUE(r.InBar("inv_gunbarrel") && r.InBar("inv_knightfigurine"));
    EXPECT_TRUE(r.Done("get_gunbarrel") && r.Done("get_knightfigurine"));
    EXPECT_EQ(r.Zoom(), ring_taken ? "" : "zz_aquarium");
    EXPECT_EQ(eng::O("gzz_balcony_aquarium").visible(), !ring_taken);
    if (!ring_taken) {
      r.Press("gfx_aquarium_lionring");
      EXPECT_EQ(r.Zoom(), "");
    }
  }
}

// The chains play the outro and end the story in the credits, once, the
// won game on disk and the balcony kept as the current room.
TEST(Balcony, TheChainsEndTheStoryInTheCredits) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "skipped, then the video ends late" : "played");
    StoryRoom r;
    r.Enter(kRoom, "use_magicchains");
    svtest::Spy closes(kRoom, {"Close"});
    Use(r, "inv_magicchains", "gfx_balcony_magicchains_zone", false);
    ASSERT_TRUE(Until(r, [] { return Playing("vid_balcony_vid_outro"); }, 1));
    EXPECT_TRUE(game::SoundIsPlaying("aud_outro_lvl3_voc"));
    if (skip) {
      r->Advance(1);
      Skip();
      eng::O("vid_balcony_vid_outro").video_seek(100000);
      r->Advance(0.1);
    }
    r.Settle();
    EXPECT_EQ(r.Shown(), "rm_credits");
    EXPECT_EQ(closes.count("Close()"), 1u) << "one switch to the credits";
    EXPECT_TRUE(r.Done("clk_outro3") && r.Done("use_magicchains"));
    const eng::Json disk = OnDisk(r);
    EXPECT_EQ(disk["progress"]["std"]["common"]["gamewin"], true);
    EXPECT_EQ(disk["progress"]["std"]["common"]["currentroom"], kRoom);
    r.Reload();
    ASSERT_EQ(r.Shown(), kRoom);
    EXPECT_FALSE(eng::Exists("gfx_balcony_magicchains_zone"));
    EXPECT_FALSE(eng::Exists("gfx_balcony_clk_outro3_zone"));
  }
}

}  // namespace
