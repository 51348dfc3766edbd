/*
 * Plays hidden-object scenes and mini-games on a small level and checks which achievement notices
 * appear, at what second, and what the save holds afterwards. Level builds the rooms and puts a
 * recorder in place of the panel's notification call; Play runs a table of cases, each on a fresh
 * Level, and Since turns the recorded clock times into seconds from the opening of the place. The
 * later tests call the interface functions directly and deal with repeated awards, older saves,
 * the reset of one story and the collectible objects.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/interface/achievements.h"
#include "game/levels/common/achievement_record.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/services2/services2_env.h"

namespace {

using eng::Json;
using game::cmn;
using game::CommonImpl;
using game::HintRecord;

// The notifications the panel was asked for: "text" or "text:count", with
// the time they came.
struct Notices {
  std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
  void Install() {
    // Copying the pointer into a local keeps `this` out of the capture, so the handler shares the
    // list itself and doesn't depend on the lifetime of this struct.
    auto seen_ = seen;
    eng::Mod("interface")->Def("PanelNotificationShow", [seen_](const eng::Args& a) -> eng::Value {
      const Json& p = eng::Arg(a, 1).json();
      std::string t = p.value("text", "");
      if (t.rfind("str_achievement_", 0) == 0) t = t.substr(16);
      if (p.contains("count")) t += ":" + eng::Value(p["count"]).str();
      // Since splits this entry at its first space, so the time has to come first and the space
      // must stay.
      seen_->push_back(eng::Value(eng::Now()).str() + " " + t);
      return {};
    });
  }
};

// A level with the hidden-object scene "ho_fxscene" (task list, exit room the
// yard) and the mini-game "mg_fxpuzzle", both reached from the hall.
struct Level {
  qvtest::GameEnv env;
  Notices notices;
  sv2::Log log = sv2::NewLog();

  Level() {
    env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "ho_fxscene", "mg_fxpuzzle"};
    env.hooks().events = {"opn_fxhall", "opn_fxscene", "win_fxscene", "opn_fxpuzzle", "win_fxpuzzle"};
    env.hooks().init["ho_fxscene"] = [] {
      game::G().relations["ho_fxscene"] = {{"exitroom", "rm_fxhall"}};
      CommonImpl::Get()->hint["win_fxscene"] =
          HintRecord{"win", "", "", "", "rm_fxhall", "ho_fxscene", "gho_fxhall_fxscene", {}};
      eng::Mod("ho_fxscene")->Def("PreOpen", [](const eng::Args&) -> eng::Value {
        // On a second entry the event is done, so the scene isn't set up again, but the task panel
        // is still shown.
        if (!cmn().IsEventDone("opn_fxscene")) {
          cmn().InitHo({"fxscene"});
          cmn().SetEventDone("opn_fxscene");
        }
        eng::Call("interface", "TaskPanelShow", {Json::array({{{"name", "aaa"}, {"count", 1}}})});
        return {};
      });
    };
    env.hooks().init["mg_fxpuzzle"] = [] {
      CommonImpl::Get()->hint["win_fxpuzzle"] =
          HintRecord{"win", "", "", "mg_fxpuzzle", "rm_fxhall", "mg_fxpuzzle", "gmg_fxhall_fxpuzzle", {}};
      eng::Module* mg = eng::Mod("mg_fxpuzzle");
      mg->Def("Open", [](const eng::Args&) -> eng::Value {
        // Once the game is won, Open and Close leave it alone: MgEnd has already hidden it by the
        // time it marks the win.
        if (!cmn().IsEventDone("win_fxpuzzle")) cmn().MiniGameShow({"fxpuzzle"});
        return {};
      });
      mg->Def("Close", [](const eng::Args&) -> eng::Value {
        if (!cmn().IsEventDone("win_fxpuzzle")) cmn().MiniGameHide({"fxpuzzle"});
        return {};
      });
      // A game whose Skip runs its end step at once.
      mg->Def("Skip", [](const eng::Args&) -> eng::Value {
        Level::MgEnd();
        return {};
      });
    };
    env.StartLevel();
    sv2::AddStandIn("int_taskpanel", {"Show", "Hide", "CompleteTask", "SetTaskMark"}, log);
    sv2::AddStandIn("int_dialog_ho", {"Show"}, log);
    notices.Install();
  }

  // The end step of a mini-game: won, then announced while still shown.
  static void MgEnd() {
    // The game is hidden first, then marked won, then announced. A case below does the last two
    // steps three seconds apart to see which one the one-minute limit goes by.
    cmn().MiniGameHide({"fxpuzzle", "mute_win"});
    cmn().SetEventDone("win_fxpuzzle");
    eng::Call("interface_impl", "ShowMgAchievements");
  }
  void Enter(const char* place) {
    game::Common::Get()->GotoRoom(place);
    env->Advance(1);  // through the black screen: the place opens 1 s later
  }
  void Find() { eng::Call("interface_impl", "CountTaskHoAchievement"); }
  void WinScene() {
    eng::Send(game::Event_DialogHo_Show);
  }
  void CloseDialog() {
    eng::Send(game::Event_DialogHo_Hide);
  }
  Json& ach() { return game::Save()["achievements"]; }
};

// Times in the notices are those of the engine clock, which the level start
// has already moved; each case notes its own start.
std::vector<std::string> Since(const Notices& n, double t0) {
  std::vector<std::string> out;
  for (const std::string& s : *n.seen) {
    // An entry at clock time 12.5 with t0 = 10.5 starts with "2.0"; the fixed single decimal lets
    // the cases compare whole strings.
    double t = std::stod(s.substr(0, s.find(' ')));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", t - t0);
    out.push_back(std::string(buf) + s.substr(s.find(' ')));
  }
  return out;
}

// One timeline of a place: the notices are timed from its opening.
struct Case {
  const char* what;
  std::function<void(Level&)> before;  // record set-up before the entry
  std::function<void(Level&)> play;    // from the moment the place opened
  std::vector<std::string> notices;
  std::function<void(Level&)> check;
};

void Play(const char* place, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level l;
    l.env.save()["gamemode"] = 1;
    if (c.before) c.before(l);
    l.Enter(place);
    // Taken after Enter, so the second of black screen isn't part of the timeline.
    const double t0 = eng::Now();
    c.play(l);
    EXPECT_EQ(Since(l.notices, t0), c.notices);
    if (c.check) c.check(l);
  }
}

TEST(Achievements, RunsThroughTheirCallers) {
  Play("ho_fxscene", {
      {"finds at 0, 1 and 2 s earn the three-finds window", {},
       [](Level& l) {
         l.Find();
         l.env->Advance(1);
         l.Find();
         l.env->Advance(1);
         l.Find();
       },
       {"2.0 ho_complete_task_3"},
       [](Level& l) { EXPECT_EQ(l.ach()["flag"]["ho_complete_task_3"], true); }},
      {"finds at 0, 1 and 3.5 s do not: the window closed at 3 s", {},
       [](Level& l) {
         // The third find comes after the window that opened at 0 has closed, so it opens a new
         // one and the counter reads 1, not 3.
         l.Find();
         l.env->Advance(1);
         l.Find();
         l.env->Advance(2.5);
         l.Find();
         EXPECT_EQ(game::Achievements::Live()->runs().at("ho_complete_task_3").counter, 1);
       },
       {}, {}},
      {"a win at 50 s closed at 70 s: no hint at the win, one minute at the close", {},
       [](Level& l) {
         // The flag is set at the win, at 50 s, but its notice waits for the dialog to close at 70
         // s. That the close is past the minute doesn't matter.
         l.env->Advance(50);
         l.WinScene();
         EXPECT_EQ(l.ach()["flag"]["ho_less_1min"], true);
         l.env->Advance(20);
         l.CloseDialog();
       },
       {"50.0 ho_without_hint:1", "70.0 ho_less_1min"},
       [](Level& l) {
         EXPECT_EQ(l.ach()["data"]["ho_without_hint"]["counter"], 1);
         EXPECT_EQ(l.ach()["counter_std"]["ho_without_hint_rooms"], Json::array({"ho_fxscene"}));
         EXPECT_EQ(l.ach()["counter_std"]["ho_less_3min"], 1);
       }},
      {"a hint: the win counts for no series, the running count stays",
       [](Level& l) { l.ach()["data"]["ho_without_hint"] = {{"counter", 4}}; },
       [](Level& l) {
         l.env->Advance(70);
         eng::Send(game::Event_ButtonHint_Click, {{"hint_state", true}});
         l.WinScene();
         l.CloseDialog();
       },
       {}, [](Level& l) { EXPECT_EQ(l.ach()["data"]["ho_without_hint"]["counter"], 4); }},
      {"the thirteenth win without a hint sets the all-flag and shows no badge",
       [](Level& l) {
         // The next win makes 13, and the notice for the all-flag appears instead of the counted
         // one. The 200 s wait keeps the one-minute award out.
         l.ach()["data"]["ho_without_hint"] = {{"counter", 12}};
         l.ach()["counter"]["ho_without_hint"] = 10;
       },
       [](Level& l) {
         l.env->Advance(200);
         l.WinScene();
       },
       {"200.0 ho_without_hint_all"}, [](Level& l) { EXPECT_EQ(l.ach()["flag"]["ho_without_hint_all"], true); }},
      {"601 s in a scene, and not 600", {},
       [](Level& l) {
         l.env->Advance(600);
         EXPECT_TRUE(l.notices.seen->empty());
         l.env->Advance(1);
       },
       {"601.0 ho_more_10min"}, {}},
      {"a saved time serves one entry only", [](Level& l) { l.ach()["data"]["ho_less_1min"] = {{"time", 20}}; },
       [](Level& l) {
         // The saved 20 s replaces the usual 60 for this entry. Leaving and coming back gives 60
         // again, unlike the mini-game below, which resumes where it was left.
         EXPECT_DOUBLE_EQ(eng::O("tmr_fxscene_ho_less_1min").timer_remaining(), 20);
         l.Enter("rm_fxhall");
         l.Enter("ho_fxscene");
         EXPECT_DOUBLE_EQ(eng::O("tmr_fxscene_ho_less_1min").timer_remaining(), 60);
       },
       {}, {}},
  });
}

TEST(Achievements, MiniGameRunsThroughTheirCallers) {
  Play("mg_fxpuzzle", {
      {"a win at 30 s", {}, [](Level& l) {
         l.env->Advance(30);
         Level::MgEnd();
       },
       {"30.0 mg_without_skip:1", "30.0 mg_less_1min"},
       [](Level& l) { EXPECT_EQ(l.ach()["flag"]["mg_less_1min"], true); }},
      {"a win at 58 s whose end step comes after 60 s earns only the no-skip badge", {},
       [](Level& l) {
         // The win falls inside the minute but the announcement at 61 s doesn't, and the
         // announcement is what counts. The miss is recorded under the game's name.
         l.env->Advance(58);
         cmn().SetEventDone("win_fxpuzzle");
         l.env->Advance(3);
         eng::Call("interface_impl", "ShowMgAchievements");
       },
       {"61.0 mg_without_skip:1"},
       [](Level& l) { EXPECT_EQ(l.ach()["data"]["mg_less_1min_miss"]["fxpuzzle"], true); }},
      {"a Skip that ends the game at once counts for nothing", {},
       [](Level&) { eng::Send(game::Event_ButtonSkip_Click, {{"skip_ready", true}}); }, {},
       [](Level& l) { EXPECT_EQ(l.ach()["counter"]["mg_without_skip"], 0); }},
      {"left at 20 s, the game keeps 40 s while away and resumes there", {},
       [](Level& l) {
         // 60 - 20 = 40 is stored on leaving. Neither the black screens nor the 100 s in the hall
         // use it up, and reading it back removes the stored time.
         l.env->Advance(20);
         l.Enter("rm_fxhall");
         EXPECT_DOUBLE_EQ(l.ach()["data"]["mg_less_1min"]["time"], 40);
         l.env->Advance(100);
         l.Enter("mg_fxpuzzle");
         EXPECT_DOUBLE_EQ(eng::O("tmr_fxpuzzle_mg_less_1min").timer_remaining(), 40);
         EXPECT_FALSE(l.ach()["data"]["mg_less_1min"].contains("time")) << "taken once";
       },
       {}, {}},
  });
}

// A saved count runs from 0 to the places it counts, a saved time within its
// achievement's own window; any other saved number is refused with a trace
// line and the run starts afresh, as it would for a new player.
bool Told(Level& l, const char* key) { return l.env->trace().Contains(std::string("save: \"") + key + "\" holds "); }

TEST(Achievements, DamagedSavedCountsAndTimesStartTheirRunsAfresh) {
  Play("ho_fxscene", {
      {"a minute's saved time of a day gives the minute",
       [](Level& l) { l.ach()["data"]["ho_less_1min"] = {{"time", 86400}}; },
       [](Level&) { EXPECT_DOUBLE_EQ(eng::O("tmr_fxscene_ho_less_1min").timer_remaining(), 60); }, {},
       [](Level& l) { EXPECT_TRUE(Told(l, "time")); }},
      {"a negative saved time gives the full ten minutes",
       [](Level& l) { l.ach()["data"]["ho_more_10min"] = {{"time", -5}}; },
       [](Level& l) {
         // A timer started from -5 could run out at once; the empty list after 1 s rules that out,
         // and the notice at 601 shows the full wait.
         l.env->Advance(1);
         EXPECT_TRUE(l.notices.seen->empty());
         l.env->Advance(600);
       },
       {"601.0 ho_more_10min"}, [](Level& l) { EXPECT_TRUE(Told(l, "time")); }},
      {"a finds window saved open for ever is closed",
       [](Level& l) { l.ach()["data"]["ho_complete_task_3"] = {{"time", 1e9}, {"counter", 2}}; },
       [](Level& l) {
         // With the saved count of 2 and a window still open, this single find would make three.
         // The absence of a notice shows that the old count wasn't continued.
         l.env->Advance(100);
         l.Find();
       },
       {}, [](Level& l) { EXPECT_TRUE(Told(l, "time")); }},
      {"running and best counts past every scene count from nought",
       [](Level& l) {
         // 2147483648 is one more than a signed 32-bit integer holds, and 1e308 is near the top of
         // a double's range. Each count starts from 0 instead, so one win leaves 1.
         l.ach()["data"]["ho_without_hint"] = {{"counter", 2147483648LL}};
         l.ach()["counter"]["ho_without_hint"] = 1e308;
         l.ach()["counter_std"]["ho_less_3min"] = 1e308;
       },
       [](Level& l) {
         l.env->Advance(70);
         l.WinScene();
       },
       {"70.0 ho_without_hint:1"},
       [](Level& l) {
         EXPECT_EQ(l.ach()["counter"]["ho_without_hint"], 1);
         EXPECT_EQ(l.ach()["counter_std"]["ho_less_3min"], 1);
         EXPECT_TRUE(Told(l, "counter") && Told(l, "ho_without_hint") && Told(l, "ho_less_3min"));
       }},
  });
  Play("mg_fxpuzzle", {
      {"a negative running count", [](Level& l) { l.ach()["data"]["mg_without_skip"] = {{"counter", -3}}; },
       [](Level& l) {
         // Counting on from -3 would give -2; the notice with 1 shows a start from 0.
         l.env->Advance(30);
         Level::MgEnd();
       },
       {"30.0 mg_without_skip:1", "30.0 mg_less_1min"}, [](Level& l) { EXPECT_TRUE(Told(l, "counter")); }},
      {"a minute saved as an hour runs out after the minute",
       [](Level& l) { l.ach()["data"]["mg_less_1min"] = {{"time", 3600}}; },
       [](Level& l) {
         // Had 3600 s been accepted, a win at 90 s would still be in time; the no-skip notice
         // comes alone because the window is 60 s again.
         l.env->Advance(90);
         Level::MgEnd();
       },
       {"90.0 mg_without_skip:1"}, [](Level& l) { EXPECT_TRUE(Told(l, "time")); }},
  });
}

TEST(Achievements, FlagsAreAwardedOnceAndUnknownNamesChangeNothing) {
  Level l;
  eng::Call("interface", "GetAchievement", {"morph_all"});
  eng::Call("interface", "GetAchievement", {"morph_all"});
  eng::Call("interface", "GetAchievement", {"sgm_wingame"});
  eng::Call("interface", "AchShow", {"achievement"});
  // Four calls leave one notice: the repeat, the name with no flag and the AchShow call add none.
  EXPECT_EQ(Since(l.notices, 0).size(), 1u);
  EXPECT_EQ(l.ach()["flag"]["morph_all"], true);
  EXPECT_FALSE(l.ach()["flag"].contains("sgm_wingame"));
}

TEST(Achievements, AnOlderSaveReadsTheDefaultsOfMissingOrMistypedKeys) {
  Level l;
  // Here flag is a number instead of a map and miniature an object instead of a list; the other
  // keys are absent.
  l.ach() = {{"flag", 3}, {"miniature", Json::object()}};
  eng::Call("interface", "GetMorphing", {"anm_morphcollect_2"});
  EXPECT_EQ(l.ach()["miniature"].size(), 14u);
  EXPECT_EQ(l.ach()["miniature"][1], true);
  eng::Call("interface", "GetAchievement", {"ho_less_1min"});
  EXPECT_EQ(l.ach()["flag"]["ho_less_1min"], true);
  EXPECT_EQ(l.ach()["flag"]["morph_all"], false);
}

// Maps of an older save lacking a key get it at its default, and keep what
// they hold.
TEST(Achievements, AnOlderSavesMapsGetTheirMissingKeys) {
  Level older;
  // The maps have the right type but are short. morph_all is absent from flag, just as sgm_wingame
  // is in an earlier test, yet it can be earned because the missing key is filled in from the
  // defaults.
  older.ach() = {{"flag", {{"ho_less_1min", true}}}, {"counter", {{"ho_less_3min", 4}}}};
  eng::Call("interface", "GetAchievement", {"morph_all"});
  EXPECT_EQ(older.ach()["flag"]["morph_all"], true) << "earned, not refused as unknown";
  EXPECT_EQ(older.ach()["flag"]["ho_less_1min"], true);
  EXPECT_EQ(older.ach()["flag"]["mg_less_1min"], false);
  eng::Call("interface", "GetAchievement", {"morph_all"});
  EXPECT_EQ(Since(older.notices, 0).size(), 1u);
  EXPECT_EQ(game::AchievementKey("counter"), Json({{"ho_without_hint", 0}, {"mg_without_skip", 0}, {"ho_less_3min", 4}}));
}

TEST(Achievements, ResettingTheStoryKeepsWhatTheBonusChapterCounted) {
  Level l;
  // The running count 9 is the 7 of counter_std plus the 2 of counter_ext. Resetting std takes its
  // share away and leaves 2, while the 5 in counter stays.
  l.ach()["data"]["ho_without_hint"] = {{"counter", 9}};
  l.ach()["counter"]["ho_without_hint"] = 5;
  l.ach()["counter_std"]["ho_without_hint"] = 7;
  l.ach()["counter_ext"]["ho_without_hint"] = 2;
  CommonImpl::Get()->ProgressReset("std", {});
  EXPECT_EQ(l.ach()["data"]["ho_without_hint"]["counter"], 2);
  EXPECT_EQ(l.ach()["counter_std"]["ho_without_hint"], 0);
  EXPECT_EQ(l.ach()["counter_std"]["ho_without_hint_rooms"], Json::array());
  EXPECT_EQ(l.ach()["counter_ext"]["ho_without_hint"], 2);
  EXPECT_EQ(l.ach()["counter"]["ho_without_hint"], 5);
}

TEST(Collectibles, FindsAreMarkedAnnouncedAndRemoved) {
  Level l;
  // One short of the 30 and the 14 that the notices below report, so the two pick-ups complete
  // both counts. Object names count from 1 and the lists from 0, hence i - 1.
  for (int i = 1; i <= 29; ++i) l.ach()["morphtrash"][i - 1] = true;
  for (int i = 1; i <= 13; ++i) l.ach()["miniature"][i - 1] = true;
  eng::Obj hall("rm_fxhall");
  // Number 3 is already marked as found and isn't picked up here; it waits for the clean-up at the
  // end.
  for (const char* o : {"anm_simplemorphcollect_30", "anm_morphcollect_14", "anm_morphcollect_3"})
    eng::Create(eng::Kind::Anim, o, hall).input(true).pos(100, 100);
  svtest::Spy sfx("common_impl", {"SoundSfx"});

  eng::Call("interface", "GetMorphing", {"anm_simplemorphcollect_30", true});
  EXPECT_FALSE(eng::O("anm_simplemorphcollect_30").input());
  EXPECT_TRUE(eng::Exists("fx_item_name_collect_anm_simplemorphcollect_30true"));
  eng::Call("interface", "GetMorphing", {"anm_morphcollect_14"});
  EXPECT_EQ(Since(l.notices, 0).size(), 3u);
  EXPECT_NE((*l.notices.seen)[0].find("morphtrash:30"), std::string::npos);
  EXPECT_NE((*l.notices.seen)[1].find("morph_all"), std::string::npos);
  EXPECT_NE((*l.notices.seen)[2].find("morphing:14"), std::string::npos);
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_get_collectibles)"), 2u);
  l.env->Advance(0.6);
  EXPECT_FALSE(eng::Exists("anm_morphcollect_14"));
  l.env->Advance(0.3);
  EXPECT_FALSE(eng::Exists("fx_item_name_collect_anm_morphcollect_14false"));

  // A number outside the list changes nothing.
  for (const char* bad : {"anm_morphcollect_15", "anm_morphcollect_0", "anm_morphcollect_x", "anm_morphcollect"})
    eng::Call("interface", "GetMorphing", {bad});
  // 14 is the last valid number, 0 would give entry -1, and the other two names have no number at
  // all; the list must not grow for any of them.
  EXPECT_EQ(l.ach()["miniature"].size(), 14u);
  EXPECT_EQ(Since(l.notices, 0).size(), 3u);

  // The level start removes what was found and leaves the rest.
  eng::Call("interface", "CheckPuzzles");
  eng::Call("interface", "CheckMorphing");
  EXPECT_FALSE(eng::Exists("anm_morphcollect_3"));
  eng::Create(eng::Kind::Anim, "anm_morphcollect_9", hall);
  // Entry 8 is object 9. Clearing it makes the object one still to be found, so the check leaves
  // it in the room, whereas number 3 was removed.
  l.ach()["miniature"][8] = false;
  eng::Call("interface", "CheckMorphing");
  EXPECT_TRUE(eng::Exists("anm_morphcollect_9"));
}

}  // namespace
