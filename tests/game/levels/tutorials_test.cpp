#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/level.h"
#include "game/shared/common/game_table.h"
#include "game/shared/interface/widget_types.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/game/levels/story_env.h"

namespace {

using lvtest::Answer;
using lvtest::Current;
using lvtest::Done;
using lvtest::First;
using lvtest::SetDone;

const char* const kSpecial[] = {"tutorial_helper", "tutorial_deploy", "tutorial_newho1", "tutorial_newho2",
                                "tutorial_coll",   "tutorial_ach",    "tutorial_morph"};

int DoneTips() {
  int n = 0;
  for (const auto& r : game::MainTutorials()) n += Done(r.name) == 1;
  return n;
}

bool Special(const std::string& tip) {
  for (const char* s : kSpecial)
    if (tip == s) return true;
  return false;
}

bool ButtonsTakeInput() {
  bool all = true;
  for (const char* w : {game::InterfaceWidget_BtnMenu, game::InterfaceWidget_BtnMap, game::InterfaceWidget_BtnGuide})
    all = all && eng::Call("interface", "WidgetGetInput", {w}).truthy();
  return all;
}

}  // namespace

// The question tip at the first entry, by game mode: the modes without tips
// switch every tip off; the custom switches turn single tips away.
TEST(Tutorials, GameModesDecideWhichTipsShow) {
  struct Case {
    const char* name;
    int mode;
    eng::Json custom;
    const char* answer;  // to the question, when it shows
    int done_after;      // tips done once the question is answered
  };
  const eng::Json all_on = {{"tutorial", true}, {"hint", true}, {"skip", true}};
  const Case cases[] = {
      {"advanced", 1, all_on, nullptr, 18},
      {"hardcore", 2, all_on, nullptr, 18},
      {"custom without tips", 3, {{"tutorial", false}}, nullptr, 18},
      {"custom without hints", 3, {{"tutorial", true}, {"hint", false}, {"skip", true}}, "yes", 1},
      {"casual, skip", 0, all_on, "skip", 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lvtest::StoryEnv env;
    env.StartLevel();
    lvtest::Bubble& bubble = env.AddBubble();
    env.save()["gamemode"] = c.mode;
    env.save()["gamemode_custom"] = c.custom;
    SetDone("opn_entrypoint");
    First("tutorial_question");
    if (!c.answer) {
      EXPECT_TRUE(bubble.shows.empty());
      EXPECT_EQ(DoneTips(), c.done_after);
      continue;
    }
    ASSERT_EQ(bubble.shows, std::vector<std::string>{"str_tutorial_question 500 280"});
    Answer(c.answer);
    EXPECT_EQ(Current(), "");
    EXPECT_EQ(DoneTips(), c.done_after);
    if (std::string(c.answer) == "skip") {
      for (const auto& r : game::MainTutorials()) EXPECT_EQ(Done(r.name), Special(r.name) ? 0 : 1) << r.name;
      continue;
    }
    // Without hints the hint tip is done unseen; the task tip that waits
    // for it shows at its next offer.
    SetDone("get_shieldpart");
    First("tutorial_hint");
    EXPECT_EQ(Done("tutorial_hint"), 1);
    EXPECT_EQ(bubble.shows.size(), 1u);
    First("tutorial_task");
    EXPECT_EQ(Current(), "tutorial_task");
    EXPECT_EQ(bubble.shows.back(), "str_tutorial_task 550 381 -150");
  }
}

// Tips offered in a row: the last stays, the ones it replaced wait for
// their next trigger; wide screens shift the bubbles from the record each
// time; "no" on the hint tip gives the buttons back.
TEST(Tutorials, TipsInARowOnAWideScreen) {
  lvtest::StoryEnv env;
  env.StartLevel();
  lvtest::Bubble& bubble = env.AddBubble();
  env->display().app_w = 1366;
  SetDone("tutorial_question");
  SetDone("get_bag");
  SetDone("use_secretkey");
  for (const char* tip : {"tutorial_map1", "tutorial_deploy", "tutorial_hosparkles"}) First(tip);
  EXPECT_EQ(Current(), "tutorial_hosparkles");
  EXPECT_EQ(Done("tutorial_map1"), 0);
  EXPECT_EQ(Done("tutorial_deploy"), 0);
  ASSERT_EQ(bubble.shows.size(), 3u);
  EXPECT_EQ(bubble.shows[0], "str_tutorial_map1 219 400 -210");
  EXPECT_EQ(bubble.shows[1], "str_tutorial_deploy 500 430 -250") << "the bag is not in the bar: slot x 0";
  First("tutorial_map1");
  EXPECT_EQ(bubble.shows.back(), "str_tutorial_map1 219 400 -210") << "placed from the record again";

  SetDone("get_shieldpart");
  First("tutorial_hint");
  EXPECT_EQ(bubble.shows.back(), "str_tutorial_hint 751 440 300");
  EXPECT_FALSE(ButtonsTakeInput());
  Answer("no");
  EXPECT_TRUE(ButtonsTakeInput());
  EXPECT_EQ(DoneTips(), 18);
  EXPECT_EQ(Current(), "");
}

// Confirming the hint tip holds the game for 0.3 s, then the objective tip
// follows and holds the bar open until it is confirmed.
TEST(Tutorials, HintTipLocksBrieflyThenOffersTheTaskTip) {
  lvtest::StoryEnv env;
  env.StartLevel();
  lvtest::Bubble& bubble = env.AddBubble();
  SetDone("tutorial_question");
  SetDone("get_shieldpart");
  First("tutorial_hint");
  Answer("yes");
  EXPECT_EQ(Done("tutorial_hint"), 1);
  EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow()) << "input locked";
  env->Advance(0.2);
  EXPECT_EQ(Current(), "");
  env->Advance(0.2);
  EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  EXPECT_EQ(Current(), "tutorial_task");
  EXPECT_EQ(bubble.shows.back(), "str_tutorial_task 550 381 -150");
  Answer("empty");
  EXPECT_EQ(Done("tutorial_task"), 1);
}

// A tip offered before the question is answered is lost; an undefined tip
// does nothing.
TEST(Tutorials, TipsBeforeTheQuestionAreLost) {
  lvtest::StoryEnv env;
  env.StartLevel();
  lvtest::Bubble& bubble = env.AddBubble();
  First("tutorial_get");
  EXPECT_EQ(Done("tutorial_get"), 1);
  EXPECT_TRUE(bubble.shows.empty());
  eng::CallIf("level", "tutorial_puzzle.first");
  EXPECT_EQ(Current(), "");
}

// A notification tip holds the real panel on screen from 0.7 s after its
// offer until it is confirmed; a puzzle-piece notification offers no tip.
TEST(Tutorials, NotificationTipHoldsThePanel) {
  lvtest::StoryEnv env;
  env.StartLevel();
  lvtest::Bubble& bubble = env.AddBubble();
  SetDone("tutorial_question");
  auto state = [] { return eng::Call("int_panel_notification", "state").str(); };
  eng::Call("interface", "PanelNotificationShow", {"achievement", eng::Json{{"text", "str_achievement_puzzle"}}});
  EXPECT_TRUE(bubble.shows.empty());
  env.Settle();
  ASSERT_EQ(state(), "hide");

  eng::Call("interface", "PanelNotificationShow", {"achievement", eng::Json{{"text", "str_achievement_hunter"}}});
  EXPECT_EQ(Current(), "tutorial_ach");
  env->Advance(10);
  EXPECT_EQ(state(), "show") << "the tip holds the panel";
  Answer("yes");
  EXPECT_EQ(Done("tutorial_ach"), 1);
  env->Advance(2.6);
  EXPECT_NE(state(), "show") << "the panel's display time runs on";
}

// Through the real bubble: the question stands where its record puts it and
// its left button answers it.
TEST(Tutorials, TheRealBubbleAnswersTheQuestion) {
  lvtest::StoryEnv env;
  env.StartLevel();
  SetDone("opn_entrypoint");
  First("tutorial_question");
  env.Settle();
  EXPECT_EQ(eng::O("txt_int_tutorial").text(), "str_tutorial_question");
  EXPECT_DOUBLE_EQ(eng::O("int_tutorial_impl").x(), 500);
  EXPECT_DOUBLE_EQ(eng::O("int_tutorial_impl").y(), 280);
  dlgtest::Click(env, "obj_int_tutorial_buttons_left");
  env.Settle();
  EXPECT_EQ(Done("tutorial_question"), 1);
  EXPECT_EQ(Current(), "");
  EXPECT_FALSE(eng::O("int_tutorial").visible());
}

// The map's show animation offers its tip in the main story; confirming it
// completes the first map tip as well.
TEST(Tutorials, TheOpenedMapOffersItsTip) {
  lvtest::StoryEnv env;
  env.StartLevel();
  lvtest::Bubble& bubble = env.AddBubble();
  env.Settle();
  SetDone("tutorial_question");
  eng::Send(game::Event_ButtonMap_Click);
  env->Advance(0.5);
  EXPECT_EQ(Current(), "tutorial_map2");
  ASSERT_FALSE(bubble.shows.empty());
  EXPECT_EQ(bubble.shows.back(), "str_tutorial_map2 600 200 -200");
  Answer("yes");
  EXPECT_EQ(Done("tutorial_map2"), 1);
  EXPECT_EQ(Done("tutorial_map1"), 1);
}
