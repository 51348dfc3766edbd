#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/quorvane/scenario.h"
#include "engine/api.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

using game::Common;
using game::Json;

// Records the windows the dialogs ask the interface to show.
class FakeInterface : public eng::Module {
 public:
  // WindowShow shows nothing and returns an empty value; it writes argument 2, the window's name,
  // to the trace. Tests then search for "window shown: " followed by the name, so that text must
  // stay the same in both places.
  FakeInterface() : eng::Module("interface") {
    Def("WindowShow", [](const eng::Args& a) -> eng::Value {
      eng::Log("window shown: " + eng::Arg(a, 2).str());
      return {};
    });
  }
};

// Each test here calls this before Start, so that the factory is registered by the time the game
// asks for the interface module.
void UseFakeInterface(qvtest::GameEnv& env) {
  env->modules().Register("assets/shared/interface/mod_interface", [] { return std::make_unique<FakeInterface>(); });
}

}  // namespace

TEST(SaveRecord, NewRecordDefaults) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  Common::Get()->ProfileInit();
  const Json& r = env.save();
  EXPECT_EQ(r["currentprogress"], "std");
  EXPECT_EQ(r["gamemode"], 0);
  EXPECT_EQ(r["inventory_autohide"], false);
  for (const char* s : {"skip", "hint", "cursor", "plus_inv", "sparkle_area", "tutorial", "tasks", "text"})
    EXPECT_EQ(r["gamemode_custom"][s], true) << s;
  EXPECT_EQ(r["gamemode_custom"]["hint_value"], 60);
  EXPECT_EQ(r["gamemode_custom"]["skip_value"], 60);
  const std::pair<const char*, const char*> chapters[] = {
      {"std", "level"}, {"ext", "levelext"}, {"scr", "levelscr"}, {"sgm", "levelsgm"}};
  for (const auto& [type, chapter] : chapters) {
    EXPECT_EQ(r["progress"][type]["common"]["chapter"], chapter);
    EXPECT_EQ(r["progress"][type]["common"]["gamewin"], false);
    // The one key is "common". An event such as get_x would add its own key next to it.
    EXPECT_EQ(r["progress"][type].size(), 1u) << "no event records yet";
  }
  EXPECT_EQ(r["achievements"]["data"], Json::object()) << "the resets run before the achievements exist";
  EXPECT_EQ(r["achievements"]["miniature"].size(), 14u);
  EXPECT_EQ(r["achievements"]["morphtrash"].size(), 30u);
  EXPECT_EQ(r["project"]["version"], "1.0.0") << "the menu made the project record";
  EXPECT_EQ(r["bonusunlock"], false);
}

TEST(SaveRecord, ProgressResetKeepsTheWinAndTradesTheSeriesCounters) {
  qvtest::GameEnv env;
  // The record is filled by hand with something in each place the reset touches, for both std and
  // ext. That way the checks can tell what is cleared, what is kept and what belongs to another
  // progress type and must be left alone.
  env.Start();
  env.Settle();
  Common* c = Common::Get();
  c->ProfileInit();
  Json& r = env.save();
  r["progress"]["std"]["common"]["gamewin"] = true;
  r["progress"]["std"]["common"]["currentmaproom"] = "rm_x";
  r["progress"]["std"]["get_x"] = {{"done", 1}, {"start", 1}};
  // Std starts with a series of 4 and ext with 2. Resetting std sets its counter to 0 and empties
  // its room list, and the shared achievement counter then reads 2, the value ext still holds.
  r["achievements"]["counter_std"]["ho_without_hint"] = 4;
  r["achievements"]["counter_std"]["ho_without_hint_rooms"] = {"ho_a"};
  r["achievements"]["counter_ext"]["ho_without_hint"] = 2;
  r["achievements"]["data"]["scr"] = {{"running", 1}};
  r["task_current_std"] = "tsk_x";
  r["task_current_ext"] = "tsk_y";
  r["minibackpostfix"] = {{"std", {{"rm_x", "_b"}}}, {"ext", {{"rm_y", "_c"}}}};
  r["inventory_autohide"] = true;
  // This has to be a copy, not a reference: the reset rewrites the very part of the record it was
  // taken from. Of the values set above, gamewin survives the reset and currentmaproom does not.
  Json kept = r["progress"]["std"]["common"];
  c->ProgressReset("std", &kept);

  struct Check {
    const char* pointer;
    Json want;
  } checks[] = {
      {"/progress/std/common/gamewin", true},
      {"/progress/std/common/gamestart", false},
      {"/progress/std/common/chapter", "level"},
      {"/achievements/counter_std/ho_without_hint", 0},
      {"/achievements/counter_std/ho_without_hint_rooms", Json::array()},
      {"/achievements/data/ho_without_hint/counter", 2},
      {"/achievements/data/scr", Json::object()},
      {"/minibackpostfix/std", Json::object()},
      {"/minibackpostfix/ext/rm_y", "_c"},
      {"/task_current_ext", "tsk_y"},
      {"/inventory_autohide", false},
      {"/investigation", 1},
  };
  // Lookup with at() throws on a missing path, where the subscript operator would quietly add a
  // null to the record.
  for (const auto& ch : checks) EXPECT_EQ(r.at(Json::json_pointer(ch.pointer)), ch.want) << ch.pointer;
  // contains() is used for the same reason: a subscript would create the key whose absence is
  // being checked.
  EXPECT_FALSE(r["progress"]["std"].contains("get_x"));
  EXPECT_FALSE(r["progress"]["std"]["common"].contains("currentmaproom"));
  EXPECT_FALSE(r.contains("task_current_std"));
}

TEST(SaveRecord, GameModeUpdateAnnouncesTheMode) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  Common* c = Common::Get();
  struct Case {
    int mode;
    bool sparkle;
    int announced;
  } cases[] = {{0, true, 0}, {2, true, 2}, {3, true, 0}, {3, false, 3}};
  // Mode 3 is announced as 3 with the sparkle switch off but as 0 with it on, while realmode
  // carries the stored mode in each case. A listener that needs the player's choice has to read
  // realmode.
  for (const auto& k : cases) {
    env.save()["gamemode"] = k.mode;
    env.save()["gamemode_custom"]["sparkle_area"] = k.sparkle;
    // Clearing the log first makes its last message one that this update sent. The assertion below
    // guards back(), which must not be called on an empty log.
    env->messages().ClearLog();
    c->UpdateGameMode(k.mode);
    const auto& log = env->messages().log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().second, (Json{{"mode", k.announced}, {"realmode", k.mode}})) << k.mode;
  }
  env.save().erase("gamemode");
  EXPECT_EQ(c->GetGameMode(), 0);
  EXPECT_EQ(Common::ProfileNameTrim("  Anna Maria  "), "Anna Maria");
  // Spaces are trimmed at both ends, but a tab is not: "\tx " loses its last character and keeps
  // its first.
  EXPECT_EQ(Common::ProfileNameTrim("\tx "), "\tx");
  EXPECT_EQ(Common::ProfileNameTrim("   "), "");
}

TEST(SaveRecord, InterfaceTimersWithoutButtonsWriteZero) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  Common::Get()->LevelSwitch("level", {});
  env.Settle();
  // A nonzero value is planted so that the later 0 must have been written. The default of -1 in
  // the check also keeps a missing timer from passing as 0.
  game::Save()["progress"]["std"]["common"]["hinttimer"] = 0.7;
  Common::Get()->SaveInterfaceTimers();
  EXPECT_EQ(game::Num(game::ProgressCommon("std"), "hinttimer", -1), 0);
  EXPECT_TRUE(env->trace().Contains("Save HINT = 0"));
}

TEST(Profiles, NoProfileOpensTheAddProfileDialog) {
  qvtest::TempDir dir;
  eng::EngineOptions opt = qvtest::Options(dir.path());
  qvtest::GameEnv env(opt);
  // The environment comes with a profile of this name; it has to go before Start, so that the
  // start-up finds none.
  env->profiles().Delete("Tester");
  UseFakeInterface(env);
  env.Start();
  env.Settle();
  Common::Get()->GotoRoom("rm_menu");  // the first opening runs the start-up checks
  env.Settle();
  EXPECT_TRUE(env->trace().Contains("window shown: wnd_dialog_addprofile"));
}

TEST(Profiles, NoSoundDeviceAsksFirst) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.sound_device = false;
  qvtest::GameEnv env(opt);
  UseFakeInterface(env);
  env.Start();
  env.Settle();
  // The start itself may already have set a profile, so the test compares the count before and
  // after the menu opens instead of expecting none.
  size_t before = env->trace().Count("common: ProfileSet");
  Common::Get()->GotoRoom("rm_menu");
  env.Settle();
  EXPECT_TRUE(env->trace().Contains("window shown: wnd_dialog_common"));
  EXPECT_EQ(env->trace().Count("common: ProfileSet"), before) << "the profile waits for the message";
  EXPECT_FALSE(Common::Get()->is_enabled_show_window);
}

// A fact a script sets after the start-up is what the first opening's checks
// read.
TEST(Profiles, AFactSetMidRunIsTheAnswerTheStartUpChecksRead) {
  struct Case {
    const char* line;
    const char* window;  // the dialog the checks open, or none
  };
  // The empty line is the control case: it is accepted, changes nothing, and no dialog opens. The
  // other two each change one fact and get a dialog of their own.
  const Case cases[] = {
      {"", nullptr},
      {"platform set sound_device 0", "wnd_dialog_common"},
      {"platform set fullscreen_forced 1", "wnd_dialog_togglescreen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new environment for each case, because the checks run at the menu's first opening and a
    // second visit would not show them.
    qvtest::GameEnv env;
    UseFakeInterface(env);
    env.Start();
    env.Settle();
    std::ostringstream out, err;
    qv::Scenario sc(env.engine(), out, err);
    EXPECT_TRUE(sc.Line(c.line)) << err.str();
    Common::Get()->GotoRoom("rm_menu");
    env.Settle();
    // Searches for the common beginning of the dialog names, so in the control case a dialog of
    // another name would be noticed too.
    EXPECT_EQ(env->trace().Contains("window shown: wnd_dialog_"), c.window != nullptr);
    if (c.window) {
      EXPECT_TRUE(env->trace().Contains(std::string("window shown: ") + c.window));
    }
  }
}

// A record that cannot be read is replaced by a new one, but the damaged
// file stays beside it.
TEST(Profiles, DamagedRecordIsKeptAside) {
  qvtest::TempDir dir;
  eng::EngineOptions opt = qvtest::Options(dir.path());
  std::string record;
  {
    // The inner scope ends this environment before the file is damaged. The next one then has to
    // read the record from disk.
    qvtest::GameEnv env(opt);
    env.Start();
    env.Settle();
    env.save()["marker"] = "precious";
    env->profiles().Save();
  }
  for (const auto& f : std::filesystem::directory_iterator(dir.path()))
    if (f.path().filename() == "p1.json") record = f.path().string();
  ASSERT_FALSE(record.empty());
  // Cuts the JSON off in the middle of a string. The temporary stream closes at the end of the
  // statement, so the torn text is on disk before the next environment opens it.
  std::ofstream(record, std::ios::trunc) << "{\"record\": {\"marker\": \"prec";  // torn
  {
    qvtest::GameEnv env(opt);
    env.Start();
    env.Settle();
    EXPECT_TRUE(env->trace().Contains("MenuLoad: the current profile's save record cannot be loaded"));
    EXPECT_EQ(env->profiles().kept_aside().size(), 1u);
    EXPECT_EQ(env->profiles().Load(), eng::LoadResult::Ok) << "a fresh record was saved";
  }
  std::ifstream kept(record + ".damaged-1");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("prec"), std::string::npos);
}

// A level started with no record of the profile (the front end's first
// start in a level, a debug jump) is played but saves nothing over the
// profile; the menu then makes its record.
TEST(Profiles, ALevelStartedWithoutARecordSavesNothing) {
  qvtest::TempDir dir;
  qvtest::GameEnv env(qvtest::Options(dir.path()));
  // Starting straight in the level skips the menu, which is where the record would have been made
  // or loaded.
  env.Start("level");
  env.Settle();
  ASSERT_TRUE(env->trace().Contains("FATAL ERROR!!! Save doesn't exist!"));
  // A room switch normally saves, so this is the step that would write p1.json if saving were not
  // held back.
  Common::Get()->GotoRoom("rm_fxyard");
  env.Settle();
  ASSERT_EQ(Common::Get()->GetCurrentRoom(), "rm_fxyard");
  EXPECT_FALSE(env->trace().Contains("profile saved: p1"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/p1.json"));

  Common::Get()->LevelSwitch("menu", {});
  env.Settle();
  ASSERT_EQ(env->profiles().Load(), eng::LoadResult::Ok);
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "chapter"), "level");
  EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), "") << "the unsaved play is not the profile's";
}

// A readable record whose progress parts are damaged keeps everything else
// at the menu's start: only the damaged part is made afresh, with a trace
// line, and nothing is set aside.
TEST(Profiles, MenuLoadRepairsOnlyTheDamagedPartOfTheProgress) {
  const Json whole = {{"chapter", "level"}, {"currentroom", "rm_fxyard"}, {"gamestart", true}};
  // An empty trace text means that no line is looked for, not that none may appear. std_common
  // names just the keys to compare; others in the same part are not checked.
  struct Case {
    const char* what;
    Json record;
    const char* trace;
    Json std_common;  // what the main story's common part reads after
  } cases[] = {
      {"no chapter",
       {{"progress", {{"std", {{"common", {{"currentroom", "rm_fxyard"}, {"gamestart", true}}}}}}}},
       "MenuLoad: the chapter of std is \"\"; \"level\" used instead",
       whole},
      {"a chapter that is not the type's",
       {{"progress", {{"std", {{"common", {{"chapter", "menu"}, {"currentroom", "rm_fxyard"}, {"gamestart", true}}}}}}}},
       "MenuLoad: the chapter of std is \"menu\"; \"level\" used instead",
       whole},
      {"no common part for the current type",
       {{"currentprogress", "ext"}, {"progress", {{"std", {{"common", whole}}}}}},
       "MenuLoad: /progress/ext/common is missing; it starts afresh",
       whole},
      {"a common part that is no record",
       {{"progress", {{"std", {{"common", Json::array()}, {"get_fxkey", {{"done", 1}, {"start", 1}}}}}}}},
       "MenuLoad: /progress/std/common is array; it starts afresh",
       {{"gamestart", false}, {"gamewin", false}, {"chapter", "level"}, {"hinttimer", 0}}},
      {"a progress type that is none",
       {{"currentprogress", "xyz"}, {"progress", {{"std", {{"common", whole}}}}}},
       "MenuLoad: the progress type \"xyz\" is none of the game's; \"std\" used instead",
       whole},
      {"a damaged won flag of the story in a bonus chapter under way",
       {{"currentprogress", "ext"},
        {"progress",
         {{"std", {{"common", {{"chapter", "level"}, {"gamestart", false}, {"gamewin", "x"}}}}},
          {"ext", {{"common", {{"chapter", "levelext"}, {"gamestart", true}, {"currentroom", "rm_entrypointext"}}}}}}}},
       "MenuLoad: /progress/std/common/gamewin holds \"x\"; the bonus chapter shows the story won: true used instead",
       {{"gamestart", false}, {"gamewin", true}}},
      {"a damaged won flag of the story with no bonus chapter begun",
       {{"progress", {{"std", {{"common", {{"chapter", "level"}, {"gamestart", true}, {"gamewin", 2.5}}}}}}}},
       "",
       {{"gamestart", true}, {"gamewin", 2.5}}},
      {"whole", {{"progress", {{"std", {{"common", whole}}}}}}, "", whole},
  };
  // Taken by non-const reference because the loop adds a marker to the record. The marker lies
  // outside the progress, so it shows that the repair left the rest alone.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::TempDir dir;
    const std::string file = dir.path() + "/p1.json";
    std::ofstream(dir.path() + "/profiles.json")
        << R"({"format": 1, "profiles": [{"id": "p1", "name": "Tester"}], "current": "p1", "next": 2})";
    c.record["marker"] = "keep";
    std::ofstream(file) << Json{{"format", 1}, {"name", "Tester"}, {"record", c.record}}.dump();
    // The profile list and the record were written by hand above, so the environment is told not
    // to make a profile of its own.
    qvtest::GameEnv env(qvtest::Options(dir.path()), /*profile=*/false);
    env.Start();
    env.Settle();
    // Loading again replaces the record in memory with the one on disk, so the checks below see
    // what was saved and not merely what was repaired in memory.
    ASSERT_EQ(env->profiles().Load(), eng::LoadResult::Ok);
    EXPECT_EQ(env.save()["marker"], "keep");
    EXPECT_FALSE(std::filesystem::exists(file + ".damaged-1")) << "nothing is set aside";
    if (*c.trace) {
      EXPECT_TRUE(env->trace().Contains(c.trace));
    }
    std::ifstream disk(file);
    const Json saved = Json::parse(disk, nullptr, false);
    EXPECT_EQ(saved["record"]["progress"][game::CurrentProgress()]["common"], *game::ProgressCommon(game::CurrentProgress()))
        << "the repair is saved at once";
    // With ext begun, a gamewin of "x" becomes true, since the bonus chapter is taken as proof of
    // the win. With no bonus begun there is no such proof, and 2.5 stays as stored.
    for (const auto& [key, value] : c.std_common.items()) EXPECT_EQ(env.save()["progress"]["std"]["common"][key], value) << key;
    const std::pair<const char*, const char*> chapters[] = {
        {"std", "level"}, {"ext", "levelext"}, {"scr", "levelscr"}, {"sgm", "levelsgm"}};
    // Each of the four types must have its chapter, although most of the records above hold one
    // type alone: the missing ones are filled in at the load.
    for (const auto& [type, chapter] : chapters) EXPECT_EQ(game::Text(game::ProgressCommon(type), "chapter"), chapter);
    if (c.record["progress"]["std"].contains("get_fxkey")) {
      EXPECT_EQ(env.save()["progress"]["std"]["get_fxkey"]["done"], 1) << "the events' records are kept";
    }
  }
}

// The application's close saves the current profile after the closing
// handler has written its timers into the record: what was played since the
// last save reaches the disk, through the front end's "quit" or the end of
// its input.
TEST(Profiles, TheFrontEndsQuitSavesWhatTheClosingHandlerWrote) {
  // The first script has a command after quit; its output would land in out, which must stay
  // empty. The second script is empty and ends at once.
  const std::pair<const char*, const char*> scripts[] = {{"quit", "quit\nshow room\n"}, {"end of input", ""}};
  for (const auto& [what, script] : scripts) {
    SCOPED_TRACE(what);
    qvtest::TempDir dir;
    {
      qvtest::GameEnv env(qvtest::Options(dir.path()));
      env.StartLevel();
      env.save()["marker"] = "played";
      // The closing handler replaces 0.7 with 0, as the level has no hint button to read. Finding
      // 0 on disk therefore proves the order: a save made before the handler would have left 0.7
      // there.
      env.save()["progress"]["std"]["common"]["hinttimer"] = 0.7;
      std::ostringstream out, err;
      qv::Scenario sc(env.engine(), out, err);
      std::istringstream in(script);
      EXPECT_EQ(sc.Run(in), 0);
      EXPECT_EQ(out.str(), "") << "nothing runs after the quit";
      EXPECT_TRUE(env->closed());
    }
    std::ifstream file(dir.path() + "/p1.json");
    Json disk = Json::parse(file, nullptr, false);
    ASSERT_TRUE(disk.is_object());
    EXPECT_EQ(disk["record"]["marker"], "played");
    EXPECT_EQ(disk["record"]["progress"]["std"]["common"]["hinttimer"], 0) << "the closing handler wrote first";
  }
}
