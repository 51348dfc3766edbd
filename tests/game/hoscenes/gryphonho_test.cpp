/*
 * Plays the gryphon scene inside its story level and checks the save record next to what is on the
 * field. Three finds start out marked and take clicks only once their branch is gone; a find
 * changes the scene's state first and enters the record's found list later. The tests use Tap
 * where the settled outcome matters, and Click with timed Advance steps where the order within a
 * fade matters.
 */
#include <gtest/gtest.h>

#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

TEST(Gryphon, ABranchTaskTakesNoClickBeforeItsBranchAndTheBranchUnmarksIt) {
  HoEnv env("gryphonho");
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.State(), (Json{{"objs", Json::object()}, {"count", 0}}));
  EXPECT_EQ(env.Win()["unmark"].size(), 3u);
  const Json before = env.Win();
  // Tap returns the name of what the press hit, so a different name means the covered find let the
  // click pass, and the found list must stay as it was.
  EXPECT_NE(env.Tap("spr_gryphonho_lll"), "spr_gryphonho_lll");
  EXPECT_EQ(env.Win()["found"], before["found"]);
  env.Tap("obj_gryphonho_anim_gryphon_l_branch");
  EXPECT_EQ(env.Win()["unmark"]["lll"]["done"], 1);
  EXPECT_FALSE(eng::Exists("obj_gryphonho_anim_gryphon_l_branch"));
  EXPECT_EQ(env.Tap("spr_gryphonho_lll"), "spr_gryphonho_lll");
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"lll"});
  EXPECT_EQ(env.State()["objs"]["lll"], true);
}

TEST(Gryphon, TheFindIsReportedAfterItsFadeAndTheBeakComesAndGoes) {
  HoEnv env("gryphonho");
  env.Prepare();
  env.Enter();
  // Click instead of Tap, because Tap settles the scene and would run past the fade that the steps
  // below sample.
  env.Click("spr_gryphonho_ggg");
  env->Advance(0.15);
  EXPECT_GT(eng::O("spr_gryphonho_ggg_mouth").alpha(), 0.2);
  env->Advance(0.2);  // 0.35 s: the step has started at 0.3 s
  EXPECT_EQ(eng::O("spr_gryphonho_ggg_mouth").alpha(), 1);
  env->Advance(0.2);  // 0.55 s: held until 0.2 s into the step
  EXPECT_LT(eng::O("spr_gryphonho_ggg_mouth").alpha(), 1);
  env->Advance(0.2);  // 0.75 s: gone at 0.4 s into the step
  EXPECT_EQ(eng::O("spr_gryphonho_ggg_mouth").alpha(), 0);
  EXPECT_TRUE(env.Win()["found"].empty());
  env->Advance(0.2);  // 0.95 s: 0.6 s after the step
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"ggg"});
  EXPECT_FALSE(eng::O("spr_gryphonho_ggg").visible());
}

TEST(Gryphon, AReloadKeepsClearedBranchesAndFindsOffTheField) {
  HoEnv env("gryphonho");
  // One record holds three stages: iii is cleared and found, lll is cleared but still to be found,
  // and jjj still has its branch. The entry has to rebuild each of them from the record.
  env.Prepare({{"done", 0},
               {"start", 1},
               {"state", {{"objs", {{"aaa", true}, {"iii", true}}}, {"count", 2}}},
               {"found", {{{"task", "aaa"}, {"object", "spr_gryphonho_aaa"}}, {{"task", "iii"}, {"object", "spr_gryphonho_iii"}}}},
               {"unmark", {{"lll", {{"done", 1}}}, {"iii", {{"done", 1}}}, {"jjj", {{"done", 0}}}}}});
  env.Enter();
  EXPECT_FALSE(eng::Exists("obj_gryphonho_anim_gryphon_l_branch"));
  EXPECT_EQ(eng::O("anm_gryphonho_anim_gryphon_l_branch").frame(), 9);
  EXPECT_TRUE(env.Input("spr_gryphonho_lll"));
  EXPECT_TRUE(eng::Exists("obj_gryphonho_anim_gryphon_r_branch"));
  EXPECT_FALSE(env.Input("spr_gryphonho_jjj"));
  EXPECT_EQ(eng::O("spr_gryphonho_aaa").x(), 6666);
  EXPECT_FALSE(eng::O("spr_gryphonho_aaa_tr").visible());
  EXPECT_FALSE(eng::Exists("anm_gryphonho_anim_gryphon_iii_stat"));
}

TEST(Gryphon, TheTwelfthFindShakesTheGryphonCleanBeforeItsReport) {
  HoEnv env("gryphonho");
  env.Prepare();
  env.Enter();
  for (const char* b : {"obj_gryphonho_anim_gryphon_l_branch", "obj_gryphonho_anim_gryphon_r_branch",
                        "obj_gryphonho_anim_gryphon_iii_branch"})
    env.Tap(b);
  // The "iii" animation lies over its find and acts as the same find.
  for (const std::string& k : game::ho::Keys(11)) {
    const std::string at = k == "iii" ? "anm_gryphonho_anim_gryphon_iii_stat" : "spr_gryphonho_" + k;
    EXPECT_EQ(env.Tap(at), at);
  }
  EXPECT_EQ(env.State()["count"], 11);
  // lll is left for last: 0.7 s after its click the count is already 12 while the found list still
  // has 11, since the report comes after the shake.
  env.Click("spr_gryphonho_lll");
  env->Advance(0.7);
  EXPECT_EQ(env.State()["count"], 12);
  EXPECT_TRUE(eng::O("anm_gryphonho_anim_gryphon_static").playing());
  EXPECT_EQ(eng::O("anm_gryphonho_anim_gryphon_static").seq(), "clean");
  EXPECT_EQ(env.Win()["found"].size(), 11u);
  env.Settle();
  EXPECT_EQ(env.Win()["found"].size(), 12u);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_forestglade");
  EXPECT_TRUE(env.InBar("inv_resinbranch"));
}

}  // namespace
