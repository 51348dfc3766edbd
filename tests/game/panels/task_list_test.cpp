// The task list of the word-list scene through its real look: lines after a
// reload, the finds up to the scene-won request, the writing of a line and
// the hint.
#include <algorithm>
#include <set>

#include "game/interface/int_taskpanel_impl.h"
#include "game/shared/common/events.h"
#include "tests/game/panels/ho_env.h"
#include "tests/game/services/services_env.h"

namespace {

using game::IntTaskPanelImpl;
using game::TaskColor;
using hoenv::Click;
using hoenv::Heard;
using hoenv::Line;
using hoenv::Params;

// A line carries its look as text parameters: 0 to 2 are the colour parts, 3 the task's name and 4
// its count. The colours have been through text, so they are compared with a tolerance.
void ExpectColor(const std::string& line, const TaskColor& c) {
  const auto& p = Params(line);
  EXPECT_NEAR(std::stod(p[0]), c.r, 1e-9) << line;
  EXPECT_NEAR(std::stod(p[1]), c.g, 1e-9) << line;
  EXPECT_NEAR(std::stod(p[2]), c.b, 1e-9) << line;
}

// The first half makes one find and one unmarking, then loads the level again to show that both
// come back from the progress. The second half finds the remaining three objects and follows the
// win request, which has to wait for the last completion animation and come only once.
TEST(TaskList, AReloadKeepsTheFindsAndTheLastAnimationAsksForTheWinOnce) {
  qvtest::GameEnv env;
  hoenv::Load(env);
  hoenv::Enter(env, "ho_fxwords");
  EXPECT_EQ(eng::O("int_taskpanel_impl").y(), IntTaskPanelImpl::MOVE_ANIM_POS_Y_TOP);
  ExpectColor(Line(4), IntTaskPanelImpl::kValues.marked);
  // The fourth task starts out marked. This click takes the mark off, and its line must still have
  // the normal colour after the reload.
  Click(env, "obj_fxwords_ddd_click_unmark");
  Click(env, "obj_fxwords_aaa");
  env.Settle(10);
  hoenv::Leave(env, "ho_fxwords");

  // Switching to the same level rebuilds the scene, so what the lines show next comes from the
  // progress and not from live objects.
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  hoenv::Enter(env, "ho_fxwords");
  EXPECT_FALSE(eng::Exists("obj_fxwords_aaa")) << "a found object stays found";
  ExpectColor(Line(1), IntTaskPanelImpl::kValues.completed);
  EXPECT_EQ(Params(Line(1))[4], "0");
  ExpectColor(Line(2), IntTaskPanelImpl::kValues.normal);
  ExpectColor(Line(4), IntTaskPanelImpl::kValues.normal);
  EXPECT_EQ(Params(Line(4))[3], "tsk_fxwords_ddd");

  // Set up after the reload, so that the sound of the earlier find is not counted.
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  Heard won(game::Event_DialogHo_Show);
  Click(env, "obj_fxwords_bbb");
  // This gap separates the end of bbb's animation from the end of the last two, which the checks
  // below depend on.
  env->Advance(0.1);
  // The last two in one frame.
  Click(env, "obj_fxwords_ccc");
  Click(env, "obj_fxwords_ddd");
  // Three finds but two sounds: ccc and ddd are clicked with no frame between them.
  EXPECT_EQ(sounds.count("SoundSfx(reserved/aud_hide)"), 2u);
  EXPECT_EQ(game::Num(game::ProgressRecord("std", "win_fxwords"), "done", 0), 1) << "won before it shows";
  EXPECT_TRUE(hoenv::Locked("TaskPanelTaskComplete"));
  // Now 0.65 s after bbb's find and 0.55 s after the last two. The next 0.1 s ends those as well,
  // and only then do the request go out and the completion lock go.
  env->Advance(0.55);
  EXPECT_EQ(won.size(), 0u) << "bbb's animation has ended, not the last ones";
  env->Advance(0.1);
  EXPECT_EQ(won.size(), 1u);
  EXPECT_FALSE(hoenv::Locked("TaskPanelTaskComplete"));
  // A long wait, to catch a second request from any of the other animations.
  env.Settle(10);
  EXPECT_EQ(won.size(), 1u);
}

// The mark decides the colour before the count does: a marked task with count 0 is still shown as
// marked, not completed. The count alone picks the pattern, with the multiple one from 2 upwards.
// Under progress type "scr", tsk_fxwordsscr_aaa is shown as tsk_fxwords_aaa, while under "std" the
// same id stays as it is.
TEST(TaskList, ALineIsWrittenByItsCountMarkAndTheProgressType) {
  qvtest::GameEnv env;
  hoenv::Load(env);
  hoenv::Enter(env, "ho_fxwords");
  const auto& v = IntTaskPanelImpl::kValues;
  const struct {
    int count, marked;
    const char* type;
    const char* id;
    TaskColor color;
    const char* pattern;
    const char* text;
  } rows[] = {
      {1, 0, "std", "tsk_fxwords_aaa", v.normal, "str_int_taskpanel_pattern", "tsk_fxwords_aaa"},
      {3, 0, "std", "tsk_fxwords_aaa", v.normal, "str_int_taskpanel_pattern_multiple", "tsk_fxwords_aaa"},
      {0, 0, "std", "tsk_fxwords_aaa", v.completed, "str_int_taskpanel_pattern", "tsk_fxwords_aaa"},
      {0, 1, "std", "tsk_fxwords_aaa", v.marked, "str_int_taskpanel_pattern", "tsk_fxwords_aaa"},
      {2, 1, "std", "tsk_fxwords_aaa", v.marked, "str_int_taskpanel_pattern_multiple", "tsk_fxwords_aaa"},
      {1, 0, "scr", "tsk_fxwordsscr_aaa", v.normal, "str_int_taskpanel_pattern", "tsk_fxwords_aaa"},
      {1, 0, "std", "tsk_fxwordsscr_aaa", v.normal, "str_int_taskpanel_pattern", "tsk_fxwordsscr_aaa"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.count) + " " + std::to_string(r.marked) + " " + r.type + " " + r.id);
    // The type is read from the save when a line is written, so it has to be set before SetTask.
    game::Save()["currentprogress"] = r.type;
    eng::Call("int_taskpanel_impl", "SetTask", {2, eng::Json{{"name", r.id}, {"count", r.count}, {"marked", r.marked}}});
    ExpectColor(Line(2), r.color);
    EXPECT_EQ(eng::O(Line(2)).text(), r.pattern);
    EXPECT_EQ(Params(Line(2))[3], r.text);
    EXPECT_EQ(Params(Line(2))[4], std::to_string(r.count));
  }
  // A shorter list leaves no old names behind.
  eng::Call("int_taskpanel", "Show", {eng::Json{{{"name", "tsk_fxwords_bbb"}, {"count", 1}, {"marked", 0}}}});
  EXPECT_EQ(Params(Line(1))[3], "tsk_fxwords_bbb");
  EXPECT_EQ(Params(Line(2))[3], "");
}

// A hint goes to one unfinished task and to the first of its steps that can be done now. With
// nothing to show there are two outcomes: if the steps are all dead, the no-objects event is sent,
// and if the task has no steps, only a warning is traced.
TEST(TaskList, TheHintSparklesOneFindableTask) {
  qvtest::GameEnv env;
  hoenv::Load(env);
  hoenv::Enter(env, "ho_fxwords");
  // "hint" is a list of steps, and each step is a list of the objects to sparkle together.
  auto task = [](const char* key, eng::Json hint) {
    return eng::Json{{"name", std::string("tsk_fxwords_") + key}, {"count", 1}, {"marked", 0}, {"hint", hint}};
  };
  const eng::Json aaa = task("aaa", {{"obj_fxwords_aaa"}});
  // In the untouched scene the object itself is passed over, so the hint falls through to the
  // second step, the object that takes the mark off.
  const eng::Json ddd = task("ddd", {{"obj_fxwords_ddd"}, {"obj_fxwords_ddd_click_unmark"}});
  // The first step names an object that does not exist, and the second one that cannot be taken
  // yet, so no step is left.
  const eng::Json dead = task("ccc", {{"obj_fxwords_gone"}, {"obj_fxwords_ddd"}});
  // The two-object step is built with explicit array calls. Two strings in nested braces would be
  // read as a key and its value, in the way the task records above become objects.
  const struct {
    const char* what;
    eng::Json list;
    const char* found;  // found before the hint
    std::vector<std::string> targets;
    bool none_left;
    bool warned = false;
  } rows[] = {
      {"only a marked task left", {aaa, ddd}, "tsk_fxwords_aaa", {"obj_fxwords_ddd_click_unmark"}, false},
      {"every step dead", {dead}, "", {}, true},
      {"collected but for a task without steps", {aaa, task("eee", eng::Json::array())}, "tsk_fxwords_aaa", {},
       false, true},
      {"a two-object step", {task("bbb", eng::Json::array({eng::Json::array({"obj_fxwords_aaa", "obj_fxwords_bbb"})}))}, "",
       {"obj_fxwords_aaa", "obj_fxwords_bbb"}, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    eng::Call("int_taskpanel", "Show", {r.list});
    if (*r.found) eng::Call("int_taskpanel", "CompleteTask", {r.found, "", true});
    // Created anew for each row, so that each row counts only its own messages.
    Heard hint(game::Command_Effect_ShowHoHint), none(game::Event_HoHint_NoObjects);
    size_t mark = 0;
    // The returned lines are dropped on purpose. The call moves the mark past what is already
    // traced, so the next one returns only what ShowHoHint wrote.
    env.TraceSince(mark);
    eng::Call("int_taskpanel", "ShowHoHint");
    EXPECT_EQ(none.size(), r.none_left ? 1u : 0u);
    std::vector<std::string> lines = env.TraceSince(mark);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning! No available tasks for hinterface."), r.warned ? 1 : 0);
    if (r.targets.empty()) {
      EXPECT_EQ(hint.size(), 0u);
      continue;
    }
    ASSERT_EQ(hint.size(), 1u);
    const eng::Json& got = hint.payloads[0]["hint"];
    ASSERT_EQ(got.size(), r.targets.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i]["obj_name"], r.targets[i]);
      eng::Obj o(r.targets[i]);
      // The hint's position is the object's world position plus its own offset, not the bare
      // position.
      EXPECT_EQ(got[i]["pos_x"], o.world().x + o.off_x());
      EXPECT_EQ(got[i]["pos_y"], o.world().y + o.off_y());
      EXPECT_FALSE(got[i].contains("itempanel"));
    }
  }
  // Every findable task has its chance, wherever it stands in the list.
  eng::Call("int_taskpanel", "Show",
            {eng::Json{task("aaa", {{"obj_fxwords_aaa"}}), task("bbb", {{"obj_fxwords_bbb"}}),
                       task("ccc", {{"obj_fxwords_ccc"}})}});
  Heard hint(game::Command_Effect_ShowHoHint);
  std::set<std::string> drawn;
  // With an even draw among three tasks, the chance that 30 hints miss one of them is about 3 *
  // (2/3)^30, or 1 in 64,000.
  for (int i = 0; i < 30; ++i) eng::Call("int_taskpanel", "ShowHoHint");
  for (const eng::Json& p : hint.payloads) drawn.insert(p["hint"][0]["obj_name"].get<std::string>());
  EXPECT_EQ(drawn.size(), 3u);
}

// A find for a line the list does not hold still ends its path: the
// completion lock goes again.
TEST(TaskList, AFindOfAnUnknownLineReleasesTheLock) {
  qvtest::GameEnv env;
  hoenv::Load(env);
  hoenv::Enter(env, "ho_fxwords");
  // CompleteTask is called directly here, without the click that leads to it in play, so the test
  // takes the completion lock by hand.
  eng::CallIf("common_impl", "LockCustom", {"TaskPanelTaskComplete", 1});
  size_t mark = 0;
  env.TraceSince(mark);
  eng::Call("int_taskpanel", "CompleteTask", {"tsk_fxwords_zzz", "obj_fxwords_aaa", false});
  // Longer than a completion animation, which the reload test above shows to be over within 0.65 s
  // of the find.
  env->Advance(0.7);
  EXPECT_FALSE(hoenv::Locked("TaskPanelTaskComplete"));
  std::vector<std::string> lines = env.TraceSince(mark);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "task list: a find for tsk_fxwords_zzz, which is no line of the list"),
            lines.end());
}

}  // namespace

namespace {

// A scene's own panel stands in for the lines until the list has slid out,
// and goes back to the scene once; the colours turn white only in a story
// room's zoom-in.
TEST(TaskList, AScenePanelSwapsInOnceAndTheColoursFollowThePlace) {
  qvtest::GameEnv env;
  hoenv::Load(env);
  // Asks again on each call, because the answer depends on where the player is at that moment.
  auto colors = [] { return eng::Call("int_taskpanel_impl", "GetTaskColors").json(); };
  eng::CallIf("common", "GotoSubRoom", {"zz_fxbox"});
  env.Settle(5);
  EXPECT_EQ(colors()["color_g"], 1.0) << "a story room's zoom-in";
  eng::CallIf("common", "CloseSubRoom");
  env.Settle(5);
  EXPECT_NEAR(colors()["color_g"].get<double>(), IntTaskPanelImpl::kValues.normal.g, 1e-12);

  hoenv::Enter(env, "ho_fxwords");
  eng::Obj panel("obj_fxwords_taskpanel");
  eng::Call("int_taskpanel_impl", "HideTextPanel", {"fxwords"});
  // The repeat must change nothing. Converting the position a second time would subtract the
  // list's place twice and move the panel off its spot.
  eng::Call("int_taskpanel_impl", "HideTextPanel", {"fxwords"});
  EXPECT_EQ(panel.parent().name(), "int_taskpanel_impl");
  EXPECT_TRUE(panel.visible());
  EXPECT_FALSE(eng::O("obj_int_taskpanel").visible());
  // Its scene place, less where the list stands shown.
  EXPECT_DOUBLE_EQ(panel.x(), 512 - eng::O("int_taskpanel_impl").x());
  // Under its new parent the panel's coordinates are relative to the list, so the list's shown
  // place is taken off the scene's (512, 699). This keeps the panel at the same point on the
  // screen.
  EXPECT_DOUBLE_EQ(panel.y(), 699 - IntTaskPanelImpl::MOVE_ANIM_POS_Y_TOP);
  // Leaving lets the list slide out, and that alone returns the panel to its scene, hides it and
  // brings the lines back.
  hoenv::Leave(env, "ho_fxwords");
  EXPECT_EQ(panel.parent().name(), "ho_fxwords");
  EXPECT_FALSE(panel.visible());
  EXPECT_TRUE(eng::O("obj_int_taskpanel").visible());
  // The panel is already back, so this extra call must not add the list's place to its position
  // again.
  eng::Call("int_taskpanel_impl", "ShowTextPanel", {"fxwords"});
  EXPECT_DOUBLE_EQ(panel.x(), 512) << "given back once";
  EXPECT_DOUBLE_EQ(panel.y(), 699);
}

}  // namespace
