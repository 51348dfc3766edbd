/*
 * Plays the den scene by dragging pieces and clicking objects, then reads the saved record and the
 * objects that are left. The record counts the steps of two chains, aaa and jjj, each running from
 * 0 to 2, and a chain's second piece can not be taken until its first step is done. Finds are kept
 * apart from the steps, in a list of their own, and the item panel drops the picture of a found
 * key. Several tests leave, reload or start from a prepared record, so the look of the scene has
 * to follow from that record alone.
 */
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
  // A missed piece goes back where it lay and leaves free what it fell on.
  auto missed = [&env](const std::string& piece, const std::string& onto) {
    // Both places are read before the drag, as the piece's own position is what the drag changes.
    // An ASSERT in here ends just this lambda, and the test goes on with its next line.
    const eng::Point2 home = eng::O(piece).world(), at = eng::O(onto).world();
    env.Drag(piece, onto);
    ASSERT_TRUE(eng::Exists(piece));
    EXPECT_NEAR(eng::O(piece).world().x, home.x, 1e-9) << piece;
    EXPECT_NEAR(eng::O(piece).world().y, home.y, 1e-9) << piece;
    env->input().MoveTo(at);
    ASSERT_NE(env->input().hovered(), nullptr);
    EXPECT_EQ(env->input().hovered()->name, onto) << piece << " is no longer in the way";
  };
  missed("spr_den_bat_beetle", "spr_den_bbb");
  EXPECT_EQ(env.Win()["unmark"]["aaa"]["done"], 0);

  // The first step of jjj moves its counter to 1 and with that frees the hammer, the piece of the
  // second step.
  env.Drag("spr_den_amulet_back1_tr", "obj_den_jjj_place_1");
  EXPECT_EQ(env.Win()["unmark"]["jjj"]["done"], 1);
  EXPECT_TRUE(env.Input("spr_den_hammer"));
  EXPECT_EQ(eng::O("anm_den_anm_idle_back2_tr").seq(), "use_back2_tr");
  // The offset between shadow and hammer is kept, so the check after the miss holds for the pair
  // and not for the shadow alone.
  const eng::Point2 shadow = eng::O("spr_den_hammer_sh").world(), hammer = eng::O("spr_den_hammer").world();
  missed("spr_den_hammer", "spr_den_ccc");
  EXPECT_TRUE(eng::O("spr_den_hammer_sh").visible());
  EXPECT_NEAR(eng::O("spr_den_hammer_sh").world().x - eng::O("spr_den_hammer").world().x, shadow.x - hammer.x, 1e-9)
      << "the shadow lies under the hammer again";
  EXPECT_EQ(env.Win()["unmark"]["jjj"]["done"], 1);
}

TEST(Den, TheBatStepMovesTheBatAndAReloadAfterItKeepsTheChainWhereItWas) {
  HoEnv env("den");
  env.Prepare();
  env.Enter();
  // The digits in the place names do not give the order: place 2 takes the first step of aaa and
  // place 1 the second.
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
  // One step of two is done, so aaa itself still takes no click.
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
    // The last key, lll, is not settled, so the dialog is caught at the find itself and not some
    // time after it.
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

namespace {

// A find is saved as the item clicked and its object; the panel and the scene
// agree on what a record counts as found, also for a find recorded under
// another zone of its key.
TEST(Den, FindsAreSavedWholeAndTheSceneAndThePanelCountThemAlike) {
  {
    // The braces end this env before the next one is made, since eng::O and eng::Exists look
    // objects up without naming an env.
    HoEnv env("den");
    env.Prepare();
    env.Enter();
    env.Tap("spr_den_bbb");
    EXPECT_EQ(env.Win()["found"], (Json{{{"item", "spr_den_bbb"}, {"object", "spr_spr_den_bbb"}}}));
  }
  HoEnv env("den");
  env.Prepare({{"done", 0}, {"start", 1}, {"found", {{{"item", "spr_den_ccc_1"}}}},
               {"unmark", {{"aaa", {{"done", 0}}}, {"jjj", {{"done", 0}}}}}});
  env.Enter();
  EXPECT_FALSE(eng::Exists("itm_int_itempanel_den_ccc")) << "the panel counts ccc found";
  EXPECT_TRUE(eng::Exists("itm_int_itempanel_den_ddd"));
  // The entry may have traced this line already, so the tap is measured against the count just
  // before it.
  const size_t before = env.Count("ho_den: ccc is found already");
  env.Tap("spr_den_ccc");
  EXPECT_EQ(env.Win()["found"].size(), 1u) << "so does the scene";
  EXPECT_EQ(env.Count("ho_den: ccc is found already"), before + 1);
}

}  // namespace
