/*
 * Checks the guardroom scene, where two of the twelve finds must be freed with tools, by comparing
 * the save record with the objects after drags and clicks. Tearing the paper opens the amulet's
 * place, and the amulet then frees lll; the crowbar separately frees iii. The first test makes
 * sure refused drags change nothing, the second plays through to the reward, and the third enters
 * from half-played records.
 */
#include <gtest/gtest.h>

#include "game/shared/common/cursors.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

// The ten finds that need no tool; iii and lll are left out because each has an unmark entry to
// clear first.
const char* kPlain[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "jjj", "kkk"};

TEST(Guardroom, AToolOffItsPlaceGetsItsDragLookBackAndChangesNoRecord) {
  HoEnv env("guardroom");
  env.Prepare();
  env.Enter();
  // This has to be a copy: Win() returns a reference into the save, so a reference would compare
  // the record with itself.
  const Json before = env.Win();
  const double z = eng::O("spr_guardroom_amulet").z();
  // While a tool is dragged it rides above the scene without its shadow.
  eng::Object* amulet = eng::O("spr_guardroom_amulet").get();
  env->input().MoveTo(eng::O("spr_guardroom_amulet").world());
  // The drag is started by hand because env.Drag runs on to the release and settles, which would
  // skip the look in mid-drag.
  ASSERT_TRUE(env->input().DragStart(*amulet));
  EXPECT_EQ(eng::O("spr_guardroom_amulet").z(), 41);
  EXPECT_FALSE(eng::O("spr_guardroom_amulet_sh").visible());
  EXPECT_EQ(env->display().cursor, game::CURSOR_NULL);
  // Nothing settles between this release and the next two checks, so depth and cursor have to come
  // back at once; the shadow is checked after the next drag, which does settle.
  env->input().Release(eng::O("obj_guardroom_use_amulet").world());
  EXPECT_EQ(eng::O("spr_guardroom_amulet").z(), z);
  EXPECT_EQ(env->display().cursor, game::CURSOR_DEFAULT);
  // The amulet's place takes nothing while the paper is whole.
  env.Drag("spr_guardroom_amulet", "obj_guardroom_use_amulet");
  EXPECT_TRUE(eng::Exists("spr_guardroom_amulet"));
  EXPECT_TRUE(eng::O("spr_guardroom_amulet_sh").visible());
  EXPECT_EQ(eng::O("spr_guardroom_amulet_sh").alpha(), 1);
  EXPECT_EQ(eng::O("spr_guardroom_amulet").z(), z);
  env.Drag("spr_guardroom_crowbar", "spr_guardroom_aaa");
  EXPECT_TRUE(eng::Exists("spr_guardroom_crowbar"));
  EXPECT_TRUE(eng::O("spr_guardroom_crowbar_sh").visible());
  EXPECT_EQ(env.Win(), before);
  // A missed tool goes back under its shadow and leaves free what it fell on.
  for (const auto& [tool, onto] : {std::pair<std::string, std::string>{"spr_guardroom_amulet", "obj_guardroom_click_torn"},
                                   {"spr_guardroom_crowbar", "spr_guardroom_aaa"}}) {
    SCOPED_TRACE(tool);
    // Both points are read before the drag: home to compare the return with, and the drop point to
    // hover afterwards, where a tool left behind would catch the cursor.
    const eng::Point2 home = eng::O(tool).world(), at = eng::O(onto).world();
    env.Drag(tool, onto);
    EXPECT_NEAR(eng::O(tool).world().x, home.x, 1e-9);
    EXPECT_NEAR(eng::O(tool).world().y, home.y, 1e-9);
    env->input().MoveTo(at);
    ASSERT_NE(env->input().hovered(), nullptr);
    EXPECT_NE(env->input().hovered()->name, tool) << "the next click reaches " << onto;
  }
  EXPECT_EQ(env.Win(), before);
  EXPECT_FALSE(env.Input("spr_guardroom_iii"));
  EXPECT_FALSE(env.Input("spr_guardroom_lll"));
}

TEST(Guardroom, TearCrowbarAmuletAndTwelveFindsWinAndTheDialogLeadsOut) {
  HoEnv env("guardroom");
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.Win()["start"], 1);
  // lll counts the steps still missing: 2 on entry, 1 after the tear, 0 after the amulet, when its
  // unmark entry turns done. iii needs a single step and has no counter.
  EXPECT_EQ(env.State(), (Json{{"lll", 2}}));
  EXPECT_EQ(env.Win()["unmark"], (Json{{"iii", {{"done", 0}}}, {"lll", {{"done", 0}}}}));
  EXPECT_EQ(env.Progress()["opn_guardroom"]["done"], 1);

  env.Tap("obj_guardroom_click_torn");
  EXPECT_EQ(env.State()["lll"], 1);
  EXPECT_FALSE(eng::Exists("obj_guardroom_click_torn"));
  EXPECT_TRUE(env.Input("obj_guardroom_use_amulet"));
  env.Drag("spr_guardroom_crowbar", "obj_guardroom_use_crowbar");
  EXPECT_EQ(env.Win()["unmark"]["iii"]["done"], 1);
  EXPECT_TRUE(env.Input("spr_guardroom_iii"));
  env.Drag("spr_guardroom_amulet", "obj_guardroom_use_amulet");
  EXPECT_EQ(env.State()["lll"], 0);
  EXPECT_EQ(env.Win()["unmark"]["lll"]["done"], 1);
  EXPECT_TRUE(env.Input("spr_guardroom_lll"));
  EXPECT_EQ(eng::O("spr_guardroom_lll").alpha(), 1);

  for (const char* k : kPlain) EXPECT_EQ(env.Tap(std::string("spr_guardroom_") + k), std::string("spr_guardroom_") + k);
  env.Tap("spr_guardroom_iii");
  // Click rather than Tap, so the checks see the moment before settling: the win and the exit room
  // are recorded while the dialog is still hidden.
  env.Click("spr_guardroom_lll");
  // The dialog waits for the last fade-out, under the named lock.
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Progress()["common"]["currentroom"], "rm_gateway");
  EXPECT_FALSE(eng::O("int_dialog_ho").visible());
  env.Settle();
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  EXPECT_EQ(env.Win()["found"].size(), 12u);
  EXPECT_FALSE(env.InBar("inv_star2"));

  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_gateway");
  EXPECT_TRUE(env.InBar("inv_star2"));
  EXPECT_FALSE(eng::Exists("gho_gateway_guardroom"));
  // The room switch saved the won scene.
  EXPECT_EQ(env.Progress()["win_guardroom"]["done"], 1);
}

TEST(Guardroom, AReloadRestoresTheTornPaperAndTheAmuletStepOnceBeforePreOpen) {
  struct Case {
    const char* what;
    Json win;
    // Expected after entry: whether the paper's zone exists, whether the amulet's zone and lll
    // take input, and whether iii and lll are still marked, which also selects the expected
    // animation.
    bool paper_zone, amulet_zone, lll_input, marked;
  };
  const Json found = Json::array({{{"task", "aaa"}, {"object", "spr_guardroom_aaa"}}});
  const Case cases[] = {
      {"after the tear",
       {{"done", 0}, {"start", 1}, {"state", {{"lll", 1}}}, {"found", found},
        {"unmark", {{"iii", {{"done", 0}}}, {"lll", {{"done", 0}}}}}},
       false, true, false, true},
      {"after the amulet",
       {{"done", 0}, {"start", 1}, {"state", {{"lll", 0}}}, {"found", found},
        {"unmark", {{"iii", {{"done", 1}}}, {"lll", {{"done", 1}}}}}},
       false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HoEnv env("guardroom");
    env.Prepare(c.win);
    env.Enter();
    EXPECT_EQ(eng::Exists("obj_guardroom_click_torn"), c.paper_zone);
    EXPECT_EQ(env.Input("obj_guardroom_use_amulet"), c.amulet_zone);
    EXPECT_EQ(env.Input("spr_guardroom_lll"), c.lll_input);
    EXPECT_FALSE(eng::Exists("spr_guardroom_aaa"));
    EXPECT_FALSE(eng::Exists("spr_guardroom_aaa_sh"));
    EXPECT_EQ(eng::O("anm_guardroom_anim_guardroom_click_torn").seq(), c.marked ? "click_torn" : "use_amulet_end");
    if (!c.marked) {
      EXPECT_TRUE(env.Input("spr_guardroom_iii"));
      EXPECT_FALSE(eng::Exists("spr_guardroom_crowbar"));
    }
    // Still one: taking the saved find off the field on entry must not report it again.
    EXPECT_EQ(env.Win()["found"].size(), 1u);
    // Out and in again: no record changes, no second restore.
    const Json before = env.Win();
    env.Leave();
    EXPECT_EQ(env.Shown(), "rm_gateway");
    env.Enter();
    EXPECT_EQ(env.Win(), before);
  }
}

}  // namespace
