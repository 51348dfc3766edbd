/*
 * Plays the floor mosaic, where twelve objects lie open and the thirteenth, mmm, is under a cover
 * that opens at the twelfth find. Progress is kept twice: the state counts a find at the click,
 * while the found list gets it after its fade, so the tests compare both and settle in between.
 * The item panel holds back the picture of mmm until the cover is open. Mosaic adds the panel's
 * pictures and a run of finds in key order to the common scene env.
 */
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

struct Mosaic : HoEnv {
  Mosaic() : HoEnv("floormosaic") { wait = 4; }
  // Asks for each of the thirteen keys by name, so the result is in key order whatever the order
  // on the panel.
  std::vector<std::string> Pictures() {
    std::vector<std::string> out;
    for (const std::string& k : game::ho::Keys(13))
      if (eng::Exists("itm_int_itempanel_floormosaic_" + k)) out.push_back(k);
    return out;
  }
  // Taps the first n keys in order: 11 ends at kkk and leaves lll as the twelfth find.
  void FindFirst(int n) {
    for (int i = 0; i < n; ++i) Tap("spr_floormosaic_" + game::ho::Key(i));
  }
  bool Keeping() { return eng::Call("int_itempanel_impl", "DONT_DELETE_ITEMS").truthy(); }
};

TEST(Floormosaic, ElevenFindsLeaveTheLastOneCoveredAndTheKeepSwitchGoesOffOnLeaving) {
  Mosaic env;
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.State(), 0);
  EXPECT_EQ(env.Pictures().size(), 12u);
  EXPECT_TRUE(env.Keeping());
  EXPECT_FALSE(env.Input("spr_floormosaic_mmm"));
  env.FindFirst(11);
  EXPECT_EQ(env.State(), 11);
  env.Leave();
  EXPECT_FALSE(env.Keeping());
  env.Enter();
  // Twelve pictures less eleven finds leave one, and mmm is still held back.
  EXPECT_EQ(env.Pictures(), std::vector<std::string>{"lll"});
  EXPECT_FALSE(env.Input("spr_floormosaic_mmm"));
  // Not even a click that reaches it counts before the cover opens.
  env->input().Fire(*eng::O("spr_floormosaic_mmm").get(), eng::Ev::Down);
  env.Settle(env.wait);
  EXPECT_EQ(env.Win()["found"].size(), 11u);
  EXPECT_EQ(env.State(), 11);
}

TEST(Floormosaic, AnExtraZoneOfAFoundKeyDoesNotCountItAgain) {
  Mosaic env;
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.Tap("obj_floormosaic_fff_2"), "obj_floormosaic_fff_2");
  // Click and not Tap, so that the zone's click that follows lands while bbb is still fading.
  env.Click("spr_floormosaic_bbb");
  // A zone that still takes its click while its find fades out, or after it.
  env->input().Fire(*eng::O("obj_floormosaic_bbb_1").get(), eng::Ev::Down);
  env.Settle(env.wait);
  env->input().Fire(*eng::O("obj_floormosaic_bbb_1").get(), eng::Ev::Down);
  env->input().Fire(*eng::O("obj_floormosaic_fff_1").get(), eng::Ev::Down);
  env.Settle(env.wait);
  // Five clicks were made on two keys, and each key counts once.
  EXPECT_EQ(env.State(), 2);
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"fff", "bbb"}));
  EXPECT_EQ(env.Pictures().size(), 10u);
  // The zones went with their find.
  EXPECT_FALSE(eng::O("spr_floormosaic_bbb").visible());
  EXPECT_EQ(eng::O("obj_floormosaic_bbb_1").parent().name(), "spr_floormosaic_bbb");
}

TEST(Floormosaic, TheTwelfthFindOpensTheCoverAndTheLastPictureComesBack) {
  Mosaic env;
  env.Prepare();
  env.Enter();
  env.FindFirst(11);
  // Left unsettled, so the cover is caught while it plays.
  env.Click("spr_floormosaic_lll");
  EXPECT_EQ(env.State(), 12);
  EXPECT_EQ(eng::O("anm_floormosaic_anm_open_cover_victory").seq(), "open_cover_victory");
  EXPECT_TRUE(eng::O("anm_floormosaic_anm_open_cover_victory").playing());
  EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow()) << "the cover holds the lock";
  env.Settle(env.wait);
  EXPECT_TRUE(env.Input("spr_floormosaic_mmm"));
  EXPECT_EQ(env.Pictures(), std::vector<std::string>{"mmm"});
  EXPECT_EQ(eng::O("sub_int_itempanel_floormosaic_mmm").alpha(), 1);
  EXPECT_EQ(env.Win()["done"], 0);

  env.Click("spr_floormosaic_mmm");
  EXPECT_EQ(env.State(), 13);
  EXPECT_EQ(env.Win()["found"].size(), 12u) << "reported after its fade";
  env.Settle(env.wait);
  EXPECT_EQ(env.Win()["found"].size(), 13u);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_hall");
  EXPECT_TRUE(env.InBar("inv_magfigurine"));
}

TEST(Floormosaic, AReloadAtTwelveShowsTheCoverOpen) {
  Mosaic env;
  Json found = Json::array();
  for (int i = 0; i < 12; ++i) found.push_back({{"item", "spr_floormosaic_" + game::ho::Key(i)}});
  // The record has the state and twelve finds but no word of the cover; the open look has to be
  // worked out from them on entry.
  env.Prepare({{"done", 0}, {"start", 1}, {"state", 12}, {"found", found}});
  env.Enter();
  EXPECT_EQ(eng::O("anm_floormosaic_anm_open_cover_victory").frame(), 14);
  EXPECT_TRUE(env.Input("spr_floormosaic_mmm"));
  EXPECT_EQ(env.Pictures(), std::vector<std::string>{"mmm"});
  EXPECT_FALSE(eng::O("spr_floormosaic_aaa").active());
  EXPECT_FALSE(eng::Exists("spr_floormosaic_aaa_sh"));
  env.Tap("spr_floormosaic_mmm");
  EXPECT_EQ(env.Win()["done"], 1);
}

TEST(Floormosaic, TheMouseSoundComesAfterSixAndAHalfSecondsThenEveryFortyAndStopsOnLeaving) {
  Mosaic env;
  // Entering uses up part of the 6.5 s, so a short wait keeps the first sound ahead: about 6 s are
  // left, and the 6 s advance then passes it and starts the round of 40.
  env.wait = 1.5;
  env.Prepare();
  env.Enter();
  ASSERT_TRUE(eng::Exists("tmr_sound_crutch"));
  EXPECT_NEAR(eng::O("tmr_sound_crutch").timer_remaining(), 6.5 - 1.5 + 1, 0.6);
  env->Advance(6);
  EXPECT_NEAR(eng::O("tmr_sound_crutch").timer_remaining(), 40.03 - 0.5, 0.6);
  env.Leave();
  EXPECT_FALSE(eng::Exists("tmr_sound_crutch"));
}

}  // namespace
