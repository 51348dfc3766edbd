// The key task through the real framework core on the fixture level, its
// button on the inventory bar.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/interface/int_key_task.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

const char* const kAnnounce = "SoundSfx(reserved/aud_global_task)";

class KeyTaskTest : public ::testing::Test {
 protected:
  explicit KeyTaskTest(eng::EngineOptions opt = qvtest::Options("")) : env(std::move(opt)) {
    env.hooks().events = {"opn_fxhall", "ev_a", "ev_b", "ev_c", "ev_d", "ev_e", "ev_f", "ev_x"};
    env.hooks().level_tasks =
        eng::Json::parse(R"(["ev_a", ["ev_b", "ev_c"], ["ev_e", "ev_f"], 5, "ev_d"])");
    env.hooks().before_load = [] {
      eng::Call("interface", "WidgetAdd", {"InterfaceWidget_Inventory", 9});
      eng::Call("interface", "ButtonTaskAdd", {20});
      eng::Call("interface", "DialogTaskAdd", {10});
    };
  }
  void Start() {
    env.StartLevel();
    sfx.Install();
  }
  void Done(const std::string& ev) { eng::Call("common_impl", "SetEventDone", {ev}); }
  std::string Saved(const std::string& type = "std") {
    const eng::Json* t = game::Find(env.save(), {"task_current_" + type});
    return t ? t->dump() : "absent";
  }
  bool ButtonShown() { return eng::O("int_button_task").visible(); }
  game::IntButtonTask& button() { return *env->modules().Find<game::IntButtonTask>("int_button_task"); }
  game::IntDialogTask& dialog() { return *env->modules().Find<game::IntDialogTask>("int_dialog_task"); }
  // "hidden", "busy" or "shown".
  std::string State() {
    if (dialog().show()) return dialog().hide() ? "both" : "shown";
    return dialog().hide() ? "hidden" : "busy";
  }
  std::string Header() { return eng::O("txt_int_dialog_task_header").text(); }
  size_t Announced() { return sfx.count(kAnnounce); }
  void ClickButton() { EXPECT_EQ(env.Click("obj_int_button_task"), "obj_int_button_task"); }
  qvtest::GameEnv env;
  svtest::Spy sfx{"common_impl", {"SoundSfx"}};
};

TEST_F(KeyTaskTest, TheSelectionRuleWalksTheObjectives) {
  Start();
  EXPECT_EQ(eng::O("int_button_task").parent().name(), "obj_int_inventory_task");
  EXPECT_EQ(Saved(), "absent");
  EXPECT_FALSE(ButtonShown());
  const struct {
    const char* event;
    const char* saved;
    bool button;
    size_t announced;
  } steps[] = {
      {"ev_a", "\"leveltask_1\"", true, 1},  // a single name
      {"ev_b", "\"leveltask_2\"", true, 2},  // a pair's begin
      {"ev_f", "\"leveltask_2\"", true, 2},  // an end before its begin changes nothing
      {"ev_x", "\"leveltask_2\"", true, 2},  // no entry holds it
      {"ev_c", "\"none\"", false, 2},        // the pair's end: completed, no dialog
      {"ev_d", "\"leveltask_5\"", true, 3},  // past the malformed entry
      {"ev_e", "\"none\"", false, 3},        // a begin whose end is done: completed at once
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.event);
    Done(s.event);
    EXPECT_EQ(Saved(), s.saved);
    EXPECT_EQ(ButtonShown(), s.button);
    EXPECT_EQ(Announced(), s.announced);
    env->Advance(7);
    EXPECT_EQ(State(), "hidden");
  }
  EXPECT_EQ(Header(), "str_dialog_task_header_new_task");
  EXPECT_TRUE(env->trace().Contains("objective 4 is malformed"));

  // The replay mode and the secret game keep no objective.
  for (const char* type : {"scr", "sgm"}) {
    env.save()["currentprogress"] = type;
    button().Update_FromSetEventDone("ev_a");
    EXPECT_EQ(Saved(type), "absent") << type;
    EXPECT_FALSE(ButtonShown()) << type;
  }
}

TEST_F(KeyTaskTest, AnAnnouncementFadesTypesHoldsAndFades) {
  Start();
  eng::Obj panel("obj_int_dialog_task"), desc("txt_int_dialog_task_description");
  // Typed as it stands; once complete, by its id with the table's marks.
  env->strings().Set("str_dialog_task_leveltask_1", "Take %1 ");
  Done("ev_a");
  EXPECT_EQ(Announced(), 1u);
  EXPECT_EQ(Header(), "str_dialog_task_header_new_task");
  EXPECT_EQ(State(), "busy");
  env->Advance(1);
  EXPECT_NEAR(panel.alpha(), 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(desc.alpha(), 1);
  EXPECT_NE(desc.text(), "str_dialog_task_leveltask_1");  // still typing
  env->Advance(1);
  EXPECT_DOUBLE_EQ(panel.alpha(), 1);
  // The typing steps by whole frames: its end lies just after 3 s.
  env->Advance(0.9);
  EXPECT_EQ(State(), "busy");
  EXPECT_EQ(desc.shown(), "Take %1 ");
  env->Advance(0.3);
  EXPECT_EQ(State(), "shown");
  EXPECT_EQ(desc.text(), "str_dialog_task_leveltask_1");
  EXPECT_EQ(desc.shown(), "Take  ");
  // The hold: 3 s, then a fade-out of 0.5 s.
  env->Advance(2.8);
  EXPECT_EQ(State(), "shown");
  env->Advance(0.25);
  EXPECT_EQ(State(), "busy");
  EXPECT_LT(panel.alpha(), 1);
  env->Advance(0.5);
  EXPECT_EQ(State(), "hidden");
  EXPECT_DOUBLE_EQ(panel.alpha(), 0);
}

TEST_F(KeyTaskTest, TheButtonHidesAShownDialogIgnoresABusyOneAndShowsAHiddenOne) {
  Start();
  Done("ev_a");
  ClickButton();  // busy: nothing
  EXPECT_EQ(State(), "busy");
  env->Advance(4);
  ASSERT_EQ(State(), "shown");
  ClickButton();
  EXPECT_EQ(State(), "busy");
  ClickButton();
  EXPECT_EQ(Announced(), 1u);
  env->Advance(0.55);
  ASSERT_EQ(State(), "hidden");
  ClickButton();
  EXPECT_EQ(Announced(), 2u);
  EXPECT_EQ(Header(), "str_dialog_task_header_current_task");
  env->Advance(4);
  EXPECT_EQ(eng::O("txt_int_dialog_task_description").text(), "str_dialog_task_leveltask_1");
  // A click on the panel hides it whatever the state.
  EXPECT_EQ(env.Click("obj_int_dialog_task"), "obj_int_dialog_task");
  env->Advance(0.55);
  EXPECT_EQ(State(), "hidden");
  // Hidden, the panel leaves the clicks to the room beneath.
  EXPECT_EQ(env.Click("obj_int_dialog_task"), "rm_fxhall");
}

// The end of a dialog that shows the dialog again with an end of its own
// must not lose that second end.
TEST_F(KeyTaskTest, AnEndThatShowsAgainKeepsItsOwnEnd) {
  Start();
  std::vector<std::string> ends;
  eng::Value second([&ends] { ends.push_back("second"); });
  eng::Value first([&ends, second] {
    ends.push_back("first");
    eng::Call("interface", "DialogTaskShow", {"leveltask_2", "new_task", second});
  });
  eng::Call("interface", "KeyTaskAdd", {"leveltask_1", eng::Value(), first});
  EXPECT_EQ(Saved(), "\"leveltask_1\"");
  EXPECT_TRUE(ButtonShown());
  env->Advance(7);
  EXPECT_EQ(ends, std::vector<std::string>{"first"});
  EXPECT_EQ(State(), "busy");
  env->Advance(7);
  EXPECT_EQ(ends, (std::vector<std::string>{"first", "second"}));
  env->Advance(7);
  EXPECT_EQ(ends.size(), 2u);
}

TEST_F(KeyTaskTest, ASavedTaskComesBackWithItsButtonAndNoDialog) {
  Start();
  const struct {
    eng::Json saved;
    bool button;
  } cases[] = {{"leveltask_9", true}, {"none", false}, {nullptr, false}, {7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.dump());
    if (c.saved.is_null())
      env.save().erase("task_current_std");
    else
      env.save()["task_current_std"] = c.saved;
    game::Common::Get()->LevelSwitch("level", eng::Value());
    env.Settle();
    EXPECT_EQ(ButtonShown(), c.button);
    EXPECT_EQ(button().task(), c.button ? "leveltask_9" : "none");
    EXPECT_EQ(State(), "hidden");
    EXPECT_EQ(Header(), "");
  }
}

TEST_F(KeyTaskTest, AConversationStartForcesTheDialogAway) {
  Start();
  Done("ev_a");
  env->Advance(1);
  // The conversation's own call: the force flag while the dialog types.
  eng::Call("interface", "DialogTaskHide", {"force"});
  env->Advance(0.5);
  EXPECT_EQ(State(), "hidden");
  EXPECT_DOUBLE_EQ(eng::O("obj_int_dialog_task").alpha(), 0);
  // Without the flag a hidden dialog is left alone.
  eng::Call("interface", "DialogTaskHide");
  EXPECT_EQ(State(), "hidden");
  // The typing still ends and counts as shown, unseen, until its timer.
  env->Advance(2);
  EXPECT_EQ(State(), "shown");
  EXPECT_DOUBLE_EQ(eng::O("obj_int_dialog_task").alpha(), 0);
  env->Advance(3.6);
  EXPECT_EQ(State(), "hidden");
}

TEST_F(KeyTaskTest, ThePanelKeepsToTheRightOfAWideScreen) {
  env->display().app_w = 1366;
  Start();
  EXPECT_DOUBLE_EQ(eng::O("obj_int_dialog_task").x(), 834);
  env->display().app_w = 1024;
  eng::Send(eng::msg::kTextureUpdate);
  EXPECT_DOUBLE_EQ(eng::O("obj_int_dialog_task").x(), 663);
}

// As the replay level adds them: the button only.
TEST_F(KeyTaskTest, WithoutTheDialogTheTaskIsKeptAndNothingAnnounced) {
  env.hooks().before_load = [] {
    eng::Call("interface", "WidgetAdd", {"InterfaceWidget_Inventory", 9});
    eng::Call("interface", "ButtonTaskAdd", {20});
  };
  Start();
  Done("ev_a");
  EXPECT_EQ(Saved(), "\"leveltask_1\"");
  EXPECT_TRUE(ButtonShown());
  ClickButton();
  eng::Call("interface", "DialogTaskShow");
  eng::Call("interface", "DialogTaskHide", {"force"});
  env->Advance(7);
  EXPECT_EQ(Announced(), 0u);
}

class KeyTaskDebugTest : public KeyTaskTest {
 protected:
  KeyTaskDebugTest() : KeyTaskTest(DebugOptions()) {}
  static eng::EngineOptions DebugOptions() {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = true;
    return opt;
  }
};

TEST_F(KeyTaskDebugTest, AChapterJumpPicksTheTaskWithoutADialog) {
  Start();
  // The jump marks every event before "ev_c" done while the level loads.
  auto keys = [] { game::Common::Get()->SetCheaterKeyF(5, "level", "ev_c", "rm_fxhall"); };
  env.hooks().before_load = [inner = env.hooks().before_load, keys] {
    inner();
    keys();
  };
  keys();
  game::Common::Get()->LevelSwitch("level", eng::Value(5));
  env.Settle();
  EXPECT_EQ(game::Num(game::ProgressRecord("std", "ev_b"), "done"), 1);
  EXPECT_EQ(game::Num(game::ProgressRecord("std", "ev_c"), "done"), 0);
  EXPECT_EQ(Saved(), "\"leveltask_2\"");
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(State(), "hidden");
  EXPECT_EQ(Header(), "");
  EXPECT_DOUBLE_EQ(eng::O("obj_int_dialog_task").alpha(), 0);
}

}  // namespace
