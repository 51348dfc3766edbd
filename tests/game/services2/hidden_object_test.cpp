#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/services2/services2_env.h"

namespace {

using game::cmn;
using game::CommonImpl;
using game::HintRecord;

// The scene lists two finds, as words or as pictures; it returns to the yard.
struct Scene {
  sv2::Log log = sv2::NewLog();
};

Scene ToScene(qvtest::GameEnv& env, bool pictures) {
  Scene s;
  // The handlers below outlive this call, so they capture this copy by value and not the local
  // Scene.
  sv2::Log log = s.log;
  env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "ho_fxscene"};
  env.hooks().events = {"opn_fxhall", "opn_fxscene", "win_fxscene"};
  env.hooks().init["ho_fxscene"] = [log, pictures] {
    // The exit room differs from the hall where the level starts, so a return to the exit room
    // cannot be mistaken for a return to the room the player came from.
    game::G().relations["ho_fxscene"] = {{"exitroom", "rm_fxyard"}};
    CommonImpl::Get()->hint["win_fxscene"] =
        HintRecord{"win", "", "", "", "rm_fxhall", "ho_fxscene", "gho_fxhall_fxscene", {}};
    // Notes the room on screen at the moment the reward runs; this is how the test can tell that
    // it ran before the scene was left.
    cmn().AddSubscriber("win_fxscene", [log] {
      if (cmn().IsEventDone("win_fxscene")) log->push_back("reward in " + game::Room::Get()->GetCurrent());
    });
    eng::Module* ho = eng::Mod("ho_fxscene");
    ho->Def("PreOpen", [pictures](const eng::Args&) -> eng::Value {
      // The scene is set up on the first entry only; a later entry finds the event done and just
      // shows its panel.
      if (!cmn().IsEventDone("opn_fxscene")) {
        cmn().InitHo({"fxscene"});
        cmn().SetEventDone("opn_fxscene");
      }
      if (pictures)
        eng::Call("interface", "ItemPanelShow",
                  {eng::Json::array({{{"name", "itm_fxscene_aaa"}}, {{"name", "itm_fxscene_bbb"}}})});
      else
        eng::Call("interface", "TaskPanelShow",
                  {eng::Json::array({{{"name", "aaa"}, {"count", 1}}, {{"name", "bbb"}, {"count", 1}}})});
      return {};
    });
    // The argument is the bare task word in a word scene and the sprite name in a picture scene.
    // The win state is read at the time of the call, so the line itself proves which came first.
    ho->Def("ItemFound", [log](const eng::Args& a) -> eng::Value {
      log->push_back("ItemFound " + a[0].str() + " won " + (cmn().IsEventDone("win_fxscene") ? "yes" : "no"));
      return {};
    });
    ho->Def("HoComplete", [log, pictures](const eng::Args&) -> eng::Value {
      log->push_back("HoComplete");
      // The task list calls for the dialog itself; a picture scene does it here.
      if (pictures) eng::Call("common_impl", "DialogHo_Show");
      return {};
    });
  };
  env.StartLevel();
  sv2::AddStandIn("int_taskpanel", {"Show", "Hide", "CompleteTask", "SetTaskMark"}, s.log);
  sv2::AddStandIn("int_itempanel", {"Show", "Hide", "DeleteObject"}, s.log);
  sv2::AddStandIn("int_dialog_ho", {"Show"}, s.log);
  // The finds are made by name and not by a click, so the sprites need no position. Their input
  // starts switched on so that a test can see a find switch it off.
  for (const char* obj : {"spr_fxscene_aaa", "spr_fxscene_bbb"})
    eng::Create(eng::Kind::Sprite, obj, eng::O("ho_fxscene")).input(true);
  return s;
}

// Gives the live record, not a copy, and dereferences it unchecked: ask only for an event that has
// a record in that progress.
eng::Json& Rec(const char* event, const char* type = "std") { return *game::ProgressRecord(type, event); }

// Gives the index of the first match, or the log's size when there is none: in a log of 3 lines a
// missing line gives 3. So "less than size" means present, and a comparison of two lines also
// needs the later one checked for presence, or its absence would pass.
size_t At(const sv2::Log& log, const std::string& line) {
  return static_cast<size_t>(std::find(log->begin(), log->end(), line) - log->begin());
}

TEST(HiddenObject, AWonSceneShowsItsRewardAndReturnsToTheExitRoom) {
  for (bool pictures : {false, true}) {
    qvtest::GameEnv env;
    Scene s = ToScene(env, pictures);
    sv2::AddStandIn("int_button_task", {"Update_FromSetEventDone"}, s.log);
    // Cleared once the scene is open, so the count further down covers only the time from the
    // first find to the open dialog.
    svtest::Spy music("common_impl", {"SoundBackTheme"});
    game::Common::Get()->GotoRoom("ho_fxscene");
    env.Settle();
    EXPECT_EQ(Rec("win_fxscene")["start"], 1);
    EXPECT_EQ(Rec("win_fxscene")["found"], eng::Json::array());
    music.clear();

    auto find = [&](const std::string& key) {
      const std::string obj = "spr_fxscene_" + key;
      if (pictures)
        cmn().HoItemFind({obj, "itm_fxscene_" + key});
      else
        cmn().HoTaskFind({obj, key});
    };
    const std::string first = pictures ? "spr_fxscene_aaa" : "aaa";
    const std::string last = pictures ? "spr_fxscene_bbb" : "bbb";
    find("aaa");
    // A picture is recorded under "item" and a word under "task"; comparing the whole array also
    // catches a stray second entry.
    const eng::Json entry =
        pictures ? eng::Json{{"item", "spr_fxscene_aaa"}, {"object", "spr_spr_fxscene_aaa"}}
                 : eng::Json{{"task", "aaa"}, {"object", "spr_fxscene_aaa"}};
    EXPECT_EQ(Rec("win_fxscene")["found"], eng::Json::array({entry})) << pictures;
    EXPECT_LT(At(s.log, "ItemFound " + first + " won no"), s.log->size()) << pictures;
    EXPECT_EQ(Rec("win_fxscene")["done"], 0) << pictures;

    // The last find wins the scene before the scene hears of it.
    find("bbb");
    EXPECT_LT(At(s.log, "HoComplete"), At(s.log, "ItemFound " + last + " won yes")) << pictures;
    EXPECT_LT(At(s.log, "ItemFound " + last + " won yes"), s.log->size()) << pictures;
    EXPECT_EQ(Rec("win_fxscene")["done"], 1);
    // The saved room moves on at the win, while the room on screen is still the scene until the
    // dialog is closed.
    EXPECT_EQ(game::ProgressCommon("std")->value("currentroom", ""), "rm_fxyard") << "before the dialog closes";
    if (pictures) {
      EXPECT_FALSE(eng::O("spr_fxscene_bbb").input()) << "a found picture takes no second click";
    } else {
      EXPECT_EQ(sv2::Count(s.log, "int_taskpanel.CompleteTask(tsk_fxscene_bbb, spr_fxscene_bbb, false)"), 1u);
      // Only the word scene needs this event: in the picture scene HoComplete has already asked
      // for the dialog, and a second request would spoil the counts of one below.
      eng::Send(game::Event_DialogHo_Show);  // the task list, once its last line is struck
    }
    EXPECT_EQ(sv2::Count(s.log, pictures ? "int_itempanel.Hide()" : "int_taskpanel.Hide()"), 1u) << pictures;
    EXPECT_EQ(sv2::Count(s.log, "int_dialog_ho.Show(spr_fxscene_win)"), 1u) << pictures;
    EXPECT_EQ(Rec("win_fxscene")["done"], 1);
    EXPECT_EQ(sv2::Count(s.log, "int_button_task.Update_FromSetEventDone(win_fxscene)"), 0u)
        << "the dialog marks the record, not the event";
    EXPECT_EQ(music.calls().size(), 0u) << pictures;
    env.Settle();
    EXPECT_EQ(game::Room::Get()->GetCurrent(), "ho_fxscene") << "the dialog waits for its click";

    // The reward runs inside this call, with the scene still on screen; the room has changed once
    // the environment has settled.
    eng::Send(game::Event_DialogHo_Hide);
    EXPECT_EQ(sv2::Count(s.log, "reward in ho_fxscene"), 1u) << pictures;
    env.Settle();
    EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxyard") << pictures;
    EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_fxyard") << pictures;
  }
}

// With a function as argument DialogHo_Hide_Custom stores an ending; without one it tells whether
// an ending is stored. Closing the dialog uses it up, so the answer goes from true to false. The
// player never leaves the hall here.
TEST(HiddenObject, ARoomsOwnEndOfTheDialogRunsOnce) {
  qvtest::GameEnv env;
  Scene s = ToScene(env, false);
  int custom = 0;
  eng::Call("common_impl", "DialogHo_Hide_Custom", {eng::Value([&] { ++custom; })});
  EXPECT_EQ(eng::Call("common_impl", "DialogHo_Hide_Custom"), eng::Value(true));
  eng::Send(game::Event_DialogHo_Hide);
  env.Settle();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxhall");
  EXPECT_EQ(eng::Call("common_impl", "DialogHo_Hide_Custom"), eng::Value(false));
  // Emptied: the next close takes the scene ending, which finds no scene here.
  eng::Send(game::Event_DialogHo_Hide);
  env.Settle();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxhall");
  EXPECT_TRUE(svtest::Traced(env, "DialogHo_Hide: ho_fxhall has no exit room"));
}

TEST(HiddenObject, InTheReplayTheSceneStartsAfreshAndTheDialogLeavesForTheExtras) {
  qvtest::GameEnv env;
  Scene s = ToScene(env, false);
  game::Common::Get()->GotoRoom("ho_fxscene");
  env.Settle();
  // A reference to the live save: the lines below switch the game to the replay's progress after
  // the scene was entered in the story.
  eng::Json& rec = game::Save();
  rec["currentprogress"] = "scr";
  // Seeded as won and with a find, so that the reset is visible: the comparison after the dialog
  // opens expects "found" to be gone, not merely emptied.
  rec["progress"]["scr"]["win_fxscene"] = {{"done", 1}, {"start", 1}, {"found", eng::Json::array({"x"})}};
  rec["progress"]["scr"]["opn_fxscene"] = {{"done", 1}, {"start", 1}};
  sv2::AddStandIn("rm_extra", {"go_back"}, s.log);
  eng::Send(game::Event_DialogHo_Show);
  EXPECT_EQ(sv2::Count(s.log, "int_taskpanel.Hide()"), 0u) << "the panels stay behind the dialog";
  EXPECT_EQ(sv2::Count(s.log, "int_dialog_ho.Show(spr_fxscene_win)"), 1u);
  EXPECT_EQ(rec["progress"]["scr"]["win_fxscene"], (eng::Json{{"done", 0}, {"start", 0}}));
  EXPECT_EQ(rec["progress"]["scr"]["opn_fxscene"]["done"], 0);
  eng::Send(game::Event_DialogHo_Hide);
  EXPECT_EQ(sv2::Count(s.log, "rm_extra.go_back()"), 1u);
}

// The scene's achievement runs belong to the story: the replay fails only
// the run of every scene without a hint.
TEST(HiddenObject, AchievementRunsOfTheSceneInPlay) {
  // The calls are compared as one ordered list, so an extra call or a changed order fails as well
  // as a missing one.
  struct Case {
    const char* type;
    std::vector<std::string> calls;
  } cases[] = {
      {"std",
       {"StartHoAchievements(fxscene)", "TaskHoWithoutHintFailed()", "CountHintHoAchievement()",
        "StopHoAchievements()", "ShowHoAchievements()"}},
      {"scr", {"TaskHoWithoutHintFailed()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    qvtest::GameEnv env;
    Scene s = ToScene(env, false);
    // The replay leaves through rm_extra, so its go_back must have a module to land on.
    sv2::AddStandIn("rm_extra", {"go_back"}, s.log);
    eng::Json& rec = game::Save();
    // Set before the scene is entered, because the entry already decides whether a run is started.
    rec["currentprogress"] = c.type;
    rec["progress"][c.type]["win_fxscene"] = {{"done", 0}, {"start", 0}};
    svtest::Spy ach("interface_impl", {"StartHoAchievements", "TaskHoWithoutHintFailed", "CountHintHoAchievement",
                                       "StopHoAchievements", "ShowHoAchievements"});
    game::Common::Get()->GotoRoom("ho_fxscene");
    env.Settle();
    eng::Send(game::Event_ButtonHint_Click, {{"hint_state", true}});
    eng::Send(game::Event_DialogHo_Show);
    eng::Send(game::Event_DialogHo_Hide);
    env.Settle();
    EXPECT_EQ(ach.calls(), c.calls);
  }
}

// The scene is never entered here, so a change of "start" can come only from the task calls:
// marking leaves it at 0, unmarking sets it to 1.
TEST(HiddenObject, TwoStepTasksAreMarkedUntilTheirFirstStep) {
  qvtest::GameEnv env;
  Scene s = ToScene(env, false);
  EXPECT_EQ(Rec("win_fxscene")["start"], 0);
  cmn().SetMarkedTask({"fxscene", "aaa"});
  EXPECT_FALSE(cmn().IsUnmarkedTask({"fxscene", "aaa"}).truthy());
  EXPECT_EQ(Rec("win_fxscene")["start"], 0);
  cmn().UnmarkTask({"fxscene", "aaa"});
  EXPECT_TRUE(cmn().IsUnmarkedTask({"fxscene", "aaa"}).truthy());
  EXPECT_EQ(Rec("win_fxscene")["unmark"]["aaa"]["done"], 1);
  EXPECT_EQ(Rec("win_fxscene")["start"], 1) << "started though nothing was found";
  EXPECT_EQ(sv2::Count(s.log, "int_taskpanel.SetTaskMark(tsk_fxscene_aaa, 0)"), 1u);
  // A task never marked: a trace line, nothing else.
  cmn().UnmarkTask({"fxscene", "zzz"});
  // False covers two states, a task still marked and one never marked; the trace line tells them
  // apart.
  EXPECT_FALSE(cmn().IsUnmarkedTask({"fxscene", "zzz"}).truthy());
  EXPECT_TRUE(svtest::Traced(env, "UnmarkTask: task zzz of fxscene was never marked"));
  EXPECT_FALSE(Rec("win_fxscene")["unmark"].contains("zzz"));
}

}  // namespace
