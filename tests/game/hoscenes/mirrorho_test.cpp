/*
 * Drives the mirrorho scene through HoEnv and compares its saved state, its list of finds and the
 * objects on screen. A scene starts from a clean or hand-built record in Prepare, is opened by
 * Enter and moved on by clicks and stepped time. Finds come in stages of four, so a stage number
 * and its progress must agree with the length of the found list. The sixteenth find is held in the
 * state and brings up a stone, whose click sets the scene done.
 */
#include <gtest/gtest.h>

#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

std::string Task(int i) { return "spr_mirrorho_" + game::ho::Key(i); }

TEST(Mirror, TheFourthFindChangesTheStageAfterItsMarkAndOnlyThenIsReported) {
  HoEnv env("mirrorho");
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.State()["stage"], 1);
  // Index 4 is the first object of the second group of four, so it must refuse input until the
  // stage has changed.
  EXPECT_FALSE(env.Input(Task(4)));
  for (int i = 0; i < 3; ++i) env.Tap(Task(i));
  EXPECT_EQ(env.State()["stage_progress"], 3);
  EXPECT_EQ(env.Win()["found"].size(), 3u);
  EXPECT_EQ(eng::O("spr_mirrorho_plusdone_3").alpha(), 1);

  env.WatchRemarks();
  env.Click(Task(3));
  // The steps bracket the moment of saving: 0.7 s after the click the old stage and three finds
  // still stand, and at 0.7 + 0.8 = 1.5 s the new stage and the fourth find appear together.
  env->Advance(0.7);
  EXPECT_EQ(env.State()["stage"], 1) << "the working copy is not saved yet";
  EXPECT_EQ(env.State()["stage_progress"], 3);
  EXPECT_EQ(env.Win()["found"].size(), 3u);
  env->Advance(0.8);
  EXPECT_EQ(env.State()["stage"], 2);
  EXPECT_EQ(env.State()["stage_progress"], 0);
  EXPECT_EQ(env.State()["key_last"], "ddd");
  EXPECT_EQ(env.Win()["found"].size(), 4u);
  EXPECT_EQ(env.remarks, std::vector<std::string>{"bbt_mirrorho_2"});
  env->Advance(0.1);
  EXPECT_TRUE(eng::O("vid_mirrorho_vid_ho_mirror2_voc").video_playing());
  EXPECT_EQ(eng::O("vid_mirrorho_vid_ho_mirror2_voc").parent().name(), "obj_mirrorho_head");
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(eng::O("spr_mirrorho_plusdone_" + std::to_string(k)).alpha(), 0);
  EXPECT_TRUE(env.Input(Task(4)));
  // Passes if the first stage's group is gone, or if it exists but no longer hangs under the
  // scene.
  EXPECT_FALSE(eng::Exists("obj_mirrorho_1") && eng::O("obj_mirrorho_1").parent().name() == "ho_mirrorho");

  // A click on the face while it speaks only shows the remark again.
  env.remarks.clear();
  env.Click("obj_mirrorho_anm_avatar");
  EXPECT_EQ(env.remarks, std::vector<std::string>{"bbt_mirrorho_2"});
}

TEST(Mirror, AfterTheVictoryTheStoneWaitsHintsAndWinsWithOneClickAlsoAfterLeaving) {
  HoEnv env("mirrorho");
  Json found = Json::array(), objs = Json::object();
  // Fifteen finds are three full stages of four plus three more, hence stage 4 with progress 3.
  // The last key "lll" is index 11, the find that closed stage 3.
  for (int i = 0; i < 15; ++i) {
    found.push_back({{"task", game::ho::Key(i)}, {"object", Task(i)}});
    objs[game::ho::Key(i)] = true;
  }
  env.Prepare({{"done", 0}, {"start", 1}, {"found", found},
               {"state", {{"stage", 4}, {"stage_progress", 3}, {"obj_found", objs}, {"finish", false}, {"key_last", "lll"}}}});
  env.Enter();
  env.Tap(Task(15));
  EXPECT_EQ(env.State()["finish"], true);
  EXPECT_EQ(env.State()["key_last"], "ppp");
  // The sixteenth find shows in finish and key_last, while the found list stays at 15.
  EXPECT_EQ(env.Win()["found"].size(), 15u);
  EXPECT_TRUE(env.Input("spr_mirrorho_victory_portalstonen"));

  hoscenes::Heard hints("Command_Effect_ShowHoHint");
  eng::Call("ho_mirrorho", "CustomHint");
  ASSERT_EQ(hints.payloads.size(), 1u);
  EXPECT_EQ(hints.payloads[0]["hint"][0]["obj_name"], "spr_mirrorho_victory_portalstonen");

  env.Leave();
  ASSERT_EQ(env.Shown(), "rm_oldcastle");
  env.Enter();
  EXPECT_TRUE(env.Input("spr_mirrorho_victory_portalstonen"));
  EXPECT_EQ(eng::O("txt_mirrorho_last").alpha(), 1);
  EXPECT_FALSE(eng::O("anm_mirrorho_anm_avatar").visible());
  env.Click("spr_mirrorho_victory_portalstonen");
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(eng::O("spr_mirrorho_victory_portalstonen").scale_x(), 0.88);
  env.Settle();
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_oldcastle");
  EXPECT_TRUE(env.InBar("inv_portalstone"));
}

TEST(Mirror, ASavedVictoryWithoutTheLastFindIsDroppedAndTheStagePlaysOn) {
  HoEnv env("mirrorho");
  Json found = Json::array(), objs = Json::object();
  for (int i : {0, 1}) {
    found.push_back({{"task", game::ho::Key(i)}, {"object", Task(i)}});
    objs[game::ho::Key(i)] = true;
  }
  // The record contradicts itself on purpose: finish is true, yet two finds are listed and
  // key_last is "none".
  env.Prepare({{"done", 0}, {"start", 1}, {"found", found},
               {"state", {{"stage", 1}, {"stage_progress", 2}, {"obj_found", objs}, {"finish", true}, {"key_last", "none"}}}});
  env.Enter();
  EXPECT_EQ(env.Count("follows no last find; the scene plays on"), 1u);
  EXPECT_EQ(env.State()["finish"], false);
  EXPECT_EQ(env.State()["stage_progress"], 2) << "the finds so far are kept";
  env.Tap(Task(2));
  env.Tap(Task(3));
  env.Settle();
  EXPECT_EQ(env.State()["stage"], 2);
  EXPECT_EQ(env.Win()["found"].size(), 4u);
  EXPECT_TRUE(env.Input(Task(4)));
}

TEST(Mirror, AReEntryRebuildsTheStageFromTheSavedState) {
  HoEnv env("mirrorho");
  Json found = Json::array(), objs = Json::object();
  // Index 9 is skipped and 10 taken, since finds within a stage may come in any order. Ten finds
  // are two full stages and a progress of 2, and index 9 must still take input after entry.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    found.push_back({{"task", game::ho::Key(i)}, {"object", Task(i)}});
    objs[game::ho::Key(i)] = true;
  }
  env.Prepare({{"done", 0}, {"start", 1}, {"found", found},
               {"state", {{"stage", 3}, {"stage_progress", 2}, {"obj_found", objs}, {"finish", false}, {"key_last", "hhh"}}}});
  // Watching starts before Enter because the stage's remark is expected from the entry itself.
  env.WatchRemarks();
  env.Enter();
  EXPECT_EQ(eng::O("obj_mirrorho_3").parent().name(), "ho_mirrorho");
  EXPECT_EQ(eng::O("spr_mirrorho_symbol_type_3").alpha(), 1);
  EXPECT_EQ(eng::O("spr_mirrorho_symbol_type_1").alpha(), 0);
  EXPECT_EQ(eng::O("spr_mirrorho_plusdone_2").alpha(), 1);
  EXPECT_EQ(eng::O("spr_mirrorho_plusdone_3").alpha(), 0);
  EXPECT_FALSE(eng::Exists(Task(8)));
  EXPECT_TRUE(env.Input(Task(9)));
  EXPECT_EQ(env.remarks, std::vector<std::string>{"bbt_mirrorho_3"});
}

}  // namespace
