/*
 * Sends the events that HUD buttons, tips, notifications and debug keys give rise to, and checks
 * which module functions are called and what changes in the save. Module functions are watched by
 * a Spy or replaced through Def with recorders, after the level is loaded. Where a click also
 * moves the player between places, state that changes at once is checked straight after the send
 * and the rest after Settle.
 */
#include <gtest/gtest.h>

#include "engine/input.h"
#include "tests/game/services3/hint_env.h"

namespace {

using game::cmn;
using game::Common;
using svtest::Spy;

// Settle lets the opening finish, so that a test starts with the drawer fully open.
void OpenDrawer(qvtest::GameEnv& env) {
  cmn().GotoSubRoom("zz_fxdrawer");
  env.Settle();
}

// The default of -1 keeps a missing value apart from 0, which means the event is there but not
// done.
double Done(const char* type, const char* event) { return game::Num(game::ProgressRecord(type, event), "done", -1); }

TEST(HudClicks, TheMapOpensClosesTheZoomInAndTeachesOnlyInTheMainStory) {
  for (const char* type : {"std", "ext"}) {
    SCOPED_TRACE(type);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, {"opn_fxporch"});
    OpenDrawer(env);
    Spy itf("interface", {"MapShow"});
    // Switched after the level has loaded. The check below still reads the std record, which must
    // stay at 0 when the map is opened under ext.
    env.save()["currentprogress"] = type;
    eng::Send(game::Event_ButtonMap_Click);
    EXPECT_EQ(itf.count("MapShow()"), 1u);
    // current_zz is cleared within the send, while GetCurrentSubRoom is read after the closing has
    // run.
    EXPECT_EQ(cmn().current_zz, "");
    env.Settle();
    EXPECT_EQ(Common::Get()->GetCurrentSubRoom(), "");
    EXPECT_EQ(Done("std", "tutorial_map1"), std::string(type) == "std" ? 1 : 0);
  }
}

TEST(HudClicks, TutorialAnswersGoToTheTipOnScreen) {
  struct Case {
    const char* button;
    bool has_click_no;
    std::vector<std::string> calls;
  };
  // An answer goes to the tip's own handler where there is one: "no" calls click_no if the tip
  // defines it and otherwise hides the tip and disables tutorials. "skip" hides and disables even
  // though click_no exists, and an unknown button calls nothing and leaves a trace.
  const Case cases[] = {
      {"yes", false, {"tutorial_map1.click"}},
      {"empty", false, {"tutorial_map1.click"}},
      {"no", true, {"tutorial_map1.click_no"}},
      {"no", false, {"TutorialHide(true)", "TutorialDisable"}},
      {"skip", true, {"TutorialHide(true)", "TutorialSpecialDisable"}},
      {"maybe", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.has_click_no ? " with click_no" : ""));
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env);
    // Shared ownership, because the handlers defined below stay in modules that outlive this
    // scope's local variables: env is declared earlier and so is destroyed later.
    auto calls = std::make_shared<std::vector<std::string>>();
    eng::Module* level = eng::Mod("level");
    ASSERT_NE(level, nullptr);
    level->Def("tutorial_current", [](const eng::Args&) -> eng::Value { return "tutorial_map1"; });
    std::vector<std::string> ops = {"tutorial_map1.click", "TutorialDisable", "TutorialSpecialDisable"};
    // Defined just for the tips that have it, since its presence is what decides the path taken by
    // "no".
    if (c.has_click_no) ops.push_back("tutorial_map1.click_no");
    for (const std::string& op : ops)
      level->Def(op, [calls, op](const eng::Args&) -> eng::Value { return calls->push_back(op), eng::Value(); });
    // The argument is written into the recorded text, so the order of calls and the value passed
    // are compared in one step.
    eng::Mod("interface")->Def("TutorialHide", [calls](const eng::Args& a) -> eng::Value {
      return calls->push_back("TutorialHide(" + eng::Arg(a, 0).debug() + ")"), eng::Value();
    });
    eng::Send(game::Event_Tutorial_Click, {{"button_id", c.button}});
    EXPECT_EQ(*calls, c.calls);
    EXPECT_EQ(svtest::Traced(env, std::string("impossible ") + c.button), c.calls.empty());
  }
}

TEST(HudClicks, DebugKeysMarkTheChaptersWonOnlyInDebugBuilds) {
  for (bool debug : {false, true}) {
    SCOPED_TRACE(debug ? "debug build" : "release build");
    // The debug flag has to be in the options before the environment is built from them.
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = debug;
    qvtest::GameEnv env(opt);
    hintenv::ToHintLevel(env);
    // Reads the save afresh on each call, so the same check can be repeated after every key.
    auto won = [](const char* type) {
      return game::Truthy(game::Find(game::Save(), {"progress", type, "common", "gamewin"}));
    };
    env->input().Key(85);  // U
    EXPECT_EQ(won("std"), debug);
    // The first U marks std alone; ext waits for the second press, in either kind of build.
    EXPECT_FALSE(won("ext"));
    env->input().Key(85);
    EXPECT_EQ(won("ext"), debug) << "the second U marks the bonus chapter";
    // Called by name in a release build it does nothing either.
    eng::Call("common_impl", "CheaterKeyPress", {73});
    EXPECT_EQ(won("std") && won("ext"), debug);
  }
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = true;
  qvtest::GameEnv env(opt);
  hintenv::ToHintLevel(env);
  env->input().Key(73);  // I
  EXPECT_TRUE(game::Truthy(game::Find(game::Save(), {"progress", "std", "common", "gamewin"})));
  EXPECT_TRUE(game::Truthy(game::Find(game::Save(), {"progress", "ext", "common", "gamewin"})));
  env->input().MoveTo({100, 200});
  env->input().Key(192);
  EXPECT_EQ(svtest::TracedCount(env, "cursor 100"), 1u);
}

// A menu screen that the notification panel opens inside a level.
class Screen : public eng::Module {
 public:
  // Counts into an int owned by the caller, which must still be alive whenever Init runs.
  explicit Screen(std::string name, int* inits) : eng::Module(std::move(name)) {
    Def("Init", [inits](const eng::Args&) -> eng::Value { return ++*inits, eng::Value(); });
  }
};

TEST(HudClicks, NotificationsOpenTheirScreenWithoutLeavingTheStoryRoom) {
  qvtest::GameEnv env;
  int inits = 0;
  // The factory runs when the screen is loaded, and Init then raises the counter. A second visit
  // in the same level must leave it at 1.
  env->modules().Register("assets/levels/menu/rm_achievements/mod_achievements",
                          [&inits] { return std::make_unique<Screen>("rm_achievements", &inits); });
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  OpenDrawer(env);
  Spy itf("interface", {"ComplexInvHide"});
  eng::Send(game::Event_PanelNotification_Click, {{"notification_type", "achievement"}});
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(cmn().current_zz, "") << "the zoom-in closes first";
  EXPECT_EQ(itf.count("ComplexInvHide()"), 1u);
  env.Settle();
  // The screen shown and the current room differ on purpose: the room in memory and in the save
  // stays the story's, so the panel doesn't change where the player is in the story.
  EXPECT_EQ(hintenv::Shown(), "rm_achievements");
  EXPECT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxporch");
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "rm_fxporch");

  // Goes back to the porch first, so that the second click has to open the screen again and not
  // merely find it shown.
  Common::Get()->GotoRoom("rm_fxporch");
  env.Settle();
  eng::Send(game::Event_PanelNotification_Click, {{"notification_type", "achievement"}});
  env.Settle();
  EXPECT_EQ(inits, 1) << "loaded once in a level";
  EXPECT_EQ(hintenv::Shown(), "rm_achievements");

  // No screen for these kinds.
  Common::Get()->GotoRoom("rm_fxporch");
  env.Settle();
  for (const char* kind : {"simplemorphing", "puzzle"}) {
    eng::Send(game::Event_PanelNotification_Click, {{"notification_type", kind}});
    env.Settle();
    EXPECT_EQ(hintenv::Shown(), "rm_fxporch") << kind;
  }
  eng::Send(game::Event_PanelNotification_Click, {{"notification_type", "morphing"}});
  env.Settle();
  EXPECT_EQ(hintenv::Shown(), "rm_collectibles");
  EXPECT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxporch");
}

TEST(HudClicks, AHiddenObjectHintWithoutTargetsAsksTheScene) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  Common::Get()->GotoRoom("ho_fxshelf");
  env.Settle();
  int asked = 0;
  // Defined after the scene is entered, since the event carries no place and the handler has to
  // find the scene the player is in.
  eng::Mod("ho_fxshelf")->Def("CustomHint", [&asked](const eng::Args&) -> eng::Value { return ++asked, eng::Value(); });
  eng::Send(game::Event_HoHint_NoObjects);
  EXPECT_EQ(asked, 1);
}

}  // namespace
