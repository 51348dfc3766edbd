#include <gtest/gtest.h>

#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

TEST(Den, APieceOffItsPlaceWritesNothingAndTheHammerGetsItsShadowBack) {
  HoEnv env("den");
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.Win()["unmark"], (Json{{"aaa", {{"done", 0}}}, {"jjj", {{"done", 0}}}}));
  // The second pieces can not be taken before the first steps.
  EXPECT_FALSE(env.Input("spr_den_amulet_back2_tr"));
  EXPECT_FALSE(env.Input("spr_den_hammer"));
  env.Drag("spr_den_bat_beetle", "spr_den_bbb");
  EXPECT_TRUE(eng::Exists("spr_den_bat_beetle"));
  EXPECT_EQ(env.Win()["unmark"]["aaa"]["done"], 0);

  env.Drag("spr_den_amulet_back1_tr", "obj_den_jjj_place_1");
  EXPECT_EQ(env.Win()["unmark"]["jjj"]["done"], 1);
  EXPECT_TRUE(env.Input("spr_den_hammer"));
  EXPECT_EQ(eng::O("anm_den_anm_idle_back2_tr").seq(), "use_back2_tr");
  env.Drag("spr_den_hammer", "spr_den_aaa_sh");
  EXPECT_TRUE(eng::O("spr_den_hammer_sh").visible());
  EXPECT_EQ(env.Win()["unmark"]["jjj"]["done"], 1);
}

TEST(Den, TheBatStepMovesTheBatAndAReloadAfterItKeepsTheChainWhereItWas) {
  HoEnv env("den");
  env.Prepare();
  env.Enter();
  env.Drag("spr_den_bat_beetle", "obj_den_aaa_place_2");
  EXPECT_EQ(env.Win()["unmark"]["aaa"]["done"], 1);
  EXPECT_FALSE(eng::Exists("anm_den_anm_static_bat"));
  EXPECT_TRUE(env.Input("spr_den_amulet_back2_tr"));
  EXPECT_EQ(env.Tap("spr_den_bbb"), "spr_den_bbb");
  env.Leave();

  env.Reload();
  env.Enter();
  EXPECT_FALSE(eng::Exists("spr_den_bat_beetle"));
  EXPECT_FALSE(eng::Exists("obj_den_aaa_place_2"));
  EXPECT_FALSE(eng::Exists("anm_den_anm_static_bat"));
  EXPECT_TRUE(env.Input("spr_den_amulet_back2_tr"));
  EXPECT_FALSE(env.Input("spr_den_aaa"));
  EXPECT_FALSE(eng::O("spr_den_bbb").visible());
  EXPECT_FALSE(eng::Exists("spr_den_bbb_sh"));
  EXPECT_FALSE(eng::Exists("itm_int_itempanel_den_bbb"));
  EXPECT_TRUE(eng::Exists("itm_int_itempanel_den_ccc"));
}

TEST(Den, BothChainsAndTenFindsWinAtTheTwelfthFind) {
  HoEnv env("den");
  env.Prepare();
  env.Enter();
  env.Drag("spr_den_bat_beetle", "obj_den_aaa_place_2");
  env.Drag("spr_den_amulet_back2_tr", "obj_den_aaa_place_1");
  env.Drag("spr_den_amulet_back1_tr", "obj_den_jjj_place_1");
  env.Drag("spr_den_hammer", "obj_den_jjj_place_2");
  EXPECT_EQ(env.Win()["unmark"], (Json{{"aaa", {{"done", 2}}}, {"jjj", {{"done", 2}}}}));
  for (const std::string& k : game::ho::Keys(12)) {
    EXPECT_EQ(env.Click("spr_den_" + k), "spr_den_" + k);
    if (k != "lll") env.Settle();
  }
  // An item panel shows the dialog at the last find.
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  EXPECT_EQ(env.Win()["done"], 1);
  env.Settle();
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_neartower");
  EXPECT_TRUE(env.InBar("inv_magicwater"));
}

}  // namespace
