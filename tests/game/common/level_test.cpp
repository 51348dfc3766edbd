/*
 * Drives whole level starts and switches on the fixture game and judges them by the trace, the
 * save and the scene. Most tests start the game, write progress straight into the save, then call
 * LevelSwitch and let the environment settle before they look, since the load acts on what the
 * save holds at that moment. Handlers subscribed from a room's init hook leave trace lines whose
 * positions show the order of events. The later tests send messages and keys instead, and check
 * which of them may rewrite the story and how script errors are traced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/api.h"
#include "engine/input.h"
#include "engine/sceneload.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

using game::Common;
using game::cmn;

// Index of a fixture line, or -1.
int At(const std::vector<std::string>& lines, const std::string& what) {
  // Finds the first match only. A missing line gives -1, which is less than any real index, so a
  // plain less-than check passes when its left side is absent; callers check that side for 0 or
  // more as well.
  auto it = std::find(lines.begin(), lines.end(), what);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// The prefix marks the lines that FixtureLines picks out; the tests then look them up without it.
void Trace(const std::string& s) { eng::Log("fixture: " + s); }


}  // namespace

TEST(LevelLoad, ReplaysDoneAndStartedEventsAtTheirRooms) {
  qvtest::GameEnv env;
  // Set before the start, so the subscriptions are made anew whenever the level's rooms are
  // initialised, including the load after the switch below.
  env.hooks().init["rm_fxhall"] = [] {
    cmn().AddSubscriber("get_fxkey", [] { Trace("get_fxkey instant"); });
    cmn().AddSubscriber("get_fxkey", [] { Trace("get_fxkey hall"); }, "rm_fxhall");
    cmn().AddSubscriber("use_fxkey", [] { Trace("use_fxkey yard"); }, "rm_fxyard");
    cmn().AddSubscriber("opn_fxyard", [] { Trace("opn_fxyard"); });
  };
  env.Start();
  env.Settle();
  // Done and started events are replayed; an event with both 0 is not.
  env.save()["progress"]["std"]["use_fxkey"] = {{"done", 0}, {"start", 1}};
  env.save()["progress"]["std"]["get_fxkey"] = {{"done", 1}, {"start", 0}};
  // The second load is the one under test: it finds the two records written above and has to act
  // on them.
  Common::Get()->LevelSwitch("level", {});
  env.Settle();

  auto lines = env.FixtureLines();
  int instant = At(lines, "get_fxkey instant"), hall = At(lines, "get_fxkey hall");
  int preopen = At(lines, "rm_fxhall.PreOpen");
  // This one check anchors the two below: with instant at 0 or more, hall and preopen can only be
  // greater if they were found too.
  ASSERT_GE(instant, 0);
  EXPECT_LT(instant, hall);
  EXPECT_LT(hall, preopen);
  EXPECT_EQ(At(lines, "use_fxkey yard"), -1) << "a room-bound handler waits for its room";
  EXPECT_EQ(At(lines, "opn_fxyard"), -1);
  // The level records every listed event.
  EXPECT_EQ(env.save()["progress"]["std"]["get_fxcoin"], (eng::Json{{"done", 0}, {"start", 0}}));

  cmn().GotoRoom("rm_fxyard");
  // Read before settling, so the yard's waiting handler and the hall's PreClose must both have run
  // inside GotoRoom itself, in that order.
  lines = env.FixtureLines();
  EXPECT_GE(At(lines, "use_fxkey yard"), 0);
  EXPECT_LT(At(lines, "use_fxkey yard"), At(lines, "rm_fxhall.PreClose"));
  env.Settle();
  cmn().GotoRoom("rm_fxhall");
  env.Settle();
  lines = env.FixtureLines();
  // Counted over the whole trace: the waiting handler ran on the first entry to the yard and
  // moving on to the hall did not run it again.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "use_fxkey yard"), 1);
}

TEST(LevelLoad, IsLevelLoadingOnlyWhileTheReplayRuns) {
  qvtest::GameEnv env;
  std::vector<int> answers;
  env.hooks().init["rm_fxhall"] = [&] {
    // The handler asks the question itself, so each answer shows the loading state at the very
    // moment the handler runs.
    cmn().AddSubscriber("get_fxkey", [&] { answers.push_back(eng::Send(eng::msg::kLevelLoading)["loading"]); });
  };
  env.Start();
  env.Settle();
  env.save()["progress"]["std"]["get_fxkey"] = {{"done", 1}, {"start", 1}};
  Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_EQ(answers, std::vector<int>{1});
  EXPECT_EQ(eng::Send(eng::msg::kLevelLoading)["loading"], 0);
  cmn().SetEventDone("get_fxkey");
  // Runs the same subscriber outside a load, which adds the 0 after the 1 from the replay.
  cmn().CallEventHandler("get_fxkey");
  EXPECT_EQ(answers, (std::vector<int>{1, 0}));
}

TEST(LevelSwitch, KeepsWhatWasWrittenWithoutASave) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  // A key the game has no use for: it survives only if the switch goes on with the save in memory
  // instead of reading the stored one.
  env.save()["unsaved_marker"] = 42;
  env.save()["progress"]["std"]["common"]["currentroom"] = "rm_fxyard";
  Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_EQ(env.save()["unsaved_marker"], 42);
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxyard") << "the saved room is entered";
  EXPECT_EQ(game::prg().current, "std");
  EXPECT_EQ(env.save()["progress"]["std"]["common"]["chapter"], "level");
}

// Level starts build from the trees parsed at the first one: no file is
// read again, and nothing the old level made or changed comes back.
TEST(LevelSwitch, LaterStartsReadNoFileAndBuildFreshObjects) {
  qvtest::GameEnv env;
  env.StartLevel();
  // Taken after the first level start, so the menu and the second level start further down must
  // leave this count as it is.
  const size_t reads = env->assets().reads();
  EXPECT_GT(reads, 0u);
  // The description is taken before the key is moved, hidden and given a handler; the rebuilt key
  // has to match it exactly.
  const eng::Json key = eng::DescribeObject(env.engine(), "gfx_fxhall_key");
  std::vector<uint64_t> old_serials;
  env->scene().ForEach([&](eng::Object& o) { old_serials.push_back(o.serial); });

  eng::O("gfx_fxhall_key").pos(1, 2).visible(false).on(eng::Ev::Down, "common.GotoRoom('rm_fxyard')");
  eng::Create(eng::Kind::Sprite, "spr_left_behind", eng::O("rm_fxhall"));
  Common::Get()->LevelSwitch("menu", {});
  env.Settle();
  Common::Get()->LevelSwitch("level", {});
  env.Settle();

  EXPECT_EQ(env->assets().reads(), reads);
  EXPECT_EQ(eng::DescribeObject(env.engine(), "gfx_fxhall_key"), key);
  EXPECT_FALSE(eng::Exists("spr_left_behind"));
  size_t survivors = 0;
  for (uint64_t serial : old_serials) {
    const eng::Object* o = env->scene().BySerial(serial);
    // The scene's root objects are left out, since they may outlast a level; any other old serial
    // that still resolves counts as a survivor.
    survivors += o && !env->scene().IsRoot(o);
  }
  EXPECT_EQ(survivors, 0u) << "every object of the old level is gone";
}

TEST(LevelSwitch, UnknownLevelsNeverReachAModulePath) {
  // One name merely begins like the real level, so a match on the start of the name would not do.
  // Each value gets a fresh environment and goes through the save, the way a stored chapter would.
  for (const char* bad : {"../../x", "level/../../etc", "levelx", "", "common.Start('menu')"}) {
    qvtest::GameEnv env;
    env.Start();
    env.Settle();
    env.save()["progress"]["std"]["common"]["chapter"] = bad;
    Common::Get()->LevelSwitch(game::Text(game::ProgressCommon("std"), "chapter"), {});
    env.Settle();
    // The flag is optional; unset counts as not being in the menu and fails the check.
    EXPECT_TRUE(cmn().is_inmenunow.value_or(false)) << bad;
    for (const auto& line : env->trace().lines())
      EXPECT_EQ(line.find("no module at path assets/levels/" + std::string(bad)), std::string::npos) << line;
  }
}

TEST(LevelSwitch, DestroysWidgetsAndSubscribesOnlyOnce) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  EXPECT_EQ(env->messages().Count(game::Event_ButtonHint_Click), 1u);
  int destroyed = 0;
  // The module and the interface node created below share one name, which ties the widget on
  // screen to the Destroy it must receive.
  auto widget = std::make_unique<eng::Module>("int_fxwidget");
  widget->Def("Destroy", [&](const eng::Args&) -> eng::Value {
    ++destroyed;
    return {};
  });
  eng::Module* w = env->modules().Put(std::move(widget));
  int heard = 0;
  // The widget is passed as the subscription's owner, so its end must also end the subscription.
  // The module table owns the widget, and w must not be used after the switch.
  eng::Subscribe("fx_message", [&](eng::Json&) { ++heard; }, w);
  eng::Create(eng::Kind::Node, "int_fxwidget", eng::InterfaceRoot());
  Common::Get()->LevelSwitch("menu", eng::Value("game"));
  env.Settle();
  EXPECT_EQ(destroyed, 1);
  eng::Send("fx_message");
  EXPECT_EQ(heard, 0) << "a destroyed widget's subscription never fires";
  EXPECT_EQ(eng::Mod("int_fxwidget"), nullptr);
  // Still one after a second load; a handler added per level start would make it two.
  EXPECT_EQ(env->messages().Count(game::Event_ButtonHint_Click), 1u);
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_menu") << "entered from a game: the main menu";
}

TEST(Messages, DebugKeysReachTheGameOnlyInDebugBuilds) {
  for (bool debug : {false, true}) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = debug;
    qvtest::GameEnv env(opt);
    env.StartLevel();
    cmn().SetEventDone("opn_fxhall");
    env.save()["progress"]["std"]["get_fxkey"] = {{"done", 1}, {"start", 1}};
    env->input().Key(112);  // F1: the main story from its start
    env.Settle();
    // The jump to the start of the story resets the event to 0; without debug the key does nothing
    // and the 1 written above stays.
    EXPECT_EQ(game::Num(game::ProgressRecord("std", "get_fxkey"), "done"), debug ? 0 : 1);
    EXPECT_EQ(env->trace().Contains("LevelSwitch common.Start('level','1');"), debug);
  }
}

// A jump rewrites the story, so nothing but a registered key of a debug
// build may start one, whichever way it arrives.
TEST(Messages, DebugJumpsNeedTheSwitchAndARegisteredKey) {
  // The key is on two scales. A message carries the key code, a switch carries the F number: code
  // 116 is F5, since 116 - 111 = 5, and reaches the same entry as a switch with 5.
  struct Case {
    const char* how;
    bool debug;
    int key;
    bool jumps;
  } cases[] = {
      {"message", false, 116, false},  // the message sent by hand, F5
      {"message", true, 116, true},
      {"message", true, 120, false},  // F9 has no entry
      {"switch", false, 5, false},     // a level started with a jump key
      {"switch", true, 9, false},
      {"switch", true, 5, true},
  };
  for (const auto& c : cases) {
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = c.debug;
    qvtest::GameEnv env(opt);
    auto keys = [] { Common::Get()->SetCheaterKeyF(5, "level", "opn_fxyard", "rm_fxyard"); };
    // The jump starts the level again, so the entry has to be registered during that load as well
    // as on the level now running.
    env.hooks().before_load = keys;
    env.StartLevel();
    keys();
    cmn().SetEventDone("opn_fxhall");
    env.save()["progress"]["std"]["get_fxcoin"] = {{"done", 1}, {"start", 1}};
    // Made a string because comparing two char pointers would compare addresses, not text.
    if (std::string(c.how) == "message")
      eng::Send(eng::msg::kDebugKey, {{"key", c.key}});
    else
      Common::Get()->LevelSwitch("level", eng::Value(c.key));
    env.Settle();
    std::string where = std::string(c.how) + " " + std::to_string(c.key) + (c.debug ? " debug" : "");
    // The jump goes to opn_fxyard. The coin comes after it, so its 1 falls back to 0; the key
    // comes before it, so its 0 becomes 1. Without a jump both keep their values.
    EXPECT_EQ(game::Num(game::ProgressRecord("std", "get_fxcoin"), "done"), c.jumps ? 0 : 1) << where;
    EXPECT_EQ(game::Num(game::ProgressRecord("std", "get_fxkey"), "done"), c.jumps ? 1 : 0) << where;
  }
}

TEST(Messages, DebugJumpMarksEveryEarlierEvent) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = true;
  qvtest::GameEnv env(opt);
  env.StartLevel();
  Common::Get()->SetCheaterKeyF(5, "level", "opn_fxyard", "rm_fxyard");
  Common::Get()->LevelSwitch("level", eng::Value(5));
  // The new level start registers its own keys: keep key 5 there too.
  env.hooks().before_load = [] { Common::Get()->SetCheaterKeyF(5, "level", "opn_fxyard", "rm_fxyard"); };
  env.Settle();
  const eng::Json& p = env.save()["progress"]["std"];
  for (const char* done : {"opn_fxhall", "get_fxkey", "use_fxkey"}) EXPECT_EQ(p[done]["done"], 1) << done;
  // The target itself stays open along with what follows it; only events before it are marked
  // done.
  for (const char* open : {"opn_fxyard", "get_fxcoin"}) EXPECT_EQ(p[open]["done"], 0) << open;
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxyard");
}

TEST(Messages, ScriptErrorsAreTracedWithTheirDetails) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  // The nested table checks the layout: its entries go on lines of their own, one tab deeper than
  // the name.
  env->ScriptError({{"error", "boom"}, {"where", {{"line", 3}}}});
  EXPECT_TRUE(env->trace().Contains("Handle_Script_Error sError = \nerror = 'boom'\nwhere = table\n\tline = 3\n"));
  // A failure while the trace is written is not traced again.
  cmn().bError = 1;
  size_t before = env->trace().Count("Handle_Script_Error");
  env->ScriptError({{"error", "again"}});
  EXPECT_EQ(env->trace().Count("Handle_Script_Error"), before);
}
