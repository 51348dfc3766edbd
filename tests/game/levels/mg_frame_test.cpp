// What every mini-game does around its game, one table over the games: the
// HUD skip, leaving and coming back, a load after the win, and the replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/messages.h"
#include "engine/module.h"
#include "game/levels/common/sound.h"
#include "game/levels/common/story_level.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "game/levels/common/common_impl.h"
#include "tests/game/levels/mg_env.h"

namespace {

struct Row {
  std::string game;
  std::string parent;
  std::vector<std::string> followups;  // the events that the game gives after its win
  std::vector<std::string> zones;      // deleted by their begin handlers
  bool returns;                        // the end step leaves the screen by itself
  std::function<void()> won_look;      // what its win handlers show
  bool skip_saves = false;             // its skip plays a last move that writes the state
};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"gatemg", "rm_square", {"clk_gatemgwin"}, {"gfx_gatemg_clk_gatemgwin_zone"}, true, [] {}},
      {"totower", "rm_neartower", {"clk_opentowerloc"}, {"gfx_totower_clk_opentowerloc_zone"}, true, [] {}},
      {"aboutbook", "rm_home", {"get_book"}, {"gfx_aboutbook_book"}, true,
       [] {
         ASSERT_TRUE(eng::Exists("inv_book"));
         EXPECT_FALSE(eng::O("inv_book").drag()) << "the book is only read";
       }},
      {"blazon", "rm_hall", {"get_goldenwheel", "get_signet"}, {"gfx_blazon_goldenwheel", "gfx_blazon_signet"}, false,
       [] {
         EXPECT_EQ(eng::O("obj_blazon").alpha(), 0);
         EXPECT_EQ(eng::O("anm_blazon_anm").alpha(), 1);
         // Both rewards were taken: the signet waits in the bar, not on the board.
         EXPECT_FALSE(eng::Exists("spr_blazon_signet") && eng::O("spr_blazon_signet").input());
         ASSERT_TRUE(eng::Exists("inv_signet"));
         EXPECT_NE(eng::O("inv_signet").parent().name(), "level_inv_hub");
       }},
      // The story list still has the treasure map in the first chapter, so the
      // entry finds it done: only the mosaic part follows here.
      {"spherevisions", "rm_tower", {"get_mosaicpart2"}, {"gfx_spherevisions_mosaicpart2"}, false,
       [] {
         EXPECT_FALSE(eng::O("spr_spherevisions_sphere").visible());
         EXPECT_FALSE(eng::Exists("fx_spherevisions_sphere_fx"));
       }},
      {"creatures", "rm_darkstreet", {"get_elfstatuette"}, {"gfx_creatures_elfstatuette"}, false, [] {}},
      {"sorcery", "rm_tower", {}, {}, true, [] {}},
      {"subwater", "rm_nearcastle", {"get_keypart2", "get_magicdiadem"},
       {"gfx_subwater_keypart2", "gfx_subwater_magicdiadem"}, true, [] {}, true},
      {"shieldmg", "rm_balcony", {"clk_shieldmg"}, {"gfx_shieldmg_clk_shieldmg_zone"}, true, [] {}},
  };
  return rows;
}

// The stories of a game that tells them, continued as the player would.
void ContinueStories() {
  for (int page = 0; page < 3 && eng::Mod("int_dialog_story"); ++page) {
    eng::CallIf("int_dialog_story", "ContinueClick");
    eng::E().Settle(30);
  }
}

TEST(MgFrame, TheHudSkipWinsAndTheFollowUpsComeAfter) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.game);
    lvtest::MgEnv env(r.game);
    env.Enter();
    ASSERT_EQ(env.Shown(), env.module());
    EXPECT_EQ(game::cmn().current_mg, r.game);
    EXPECT_TRUE(game::SoundIsPlaying(game::kMgTheme));
    env->Advance(200);
    EXPECT_EQ(env.Click("obj_int_button_skip_button"), "obj_int_button_skip_button");
    env.Settle();
    ContinueStories();
    EXPECT_EQ(env.Record()["done"], 1);
    EXPECT_EQ(env.Saved().is_null(), !r.skip_saves) << "a skip writes no state of its own";
    EXPECT_TRUE(game::cmn().current_mg.empty());
    EXPECT_FALSE(game::SoundIsPlaying(game::kMgTheme));
    for (const std::string& f : r.followups) EXPECT_EQ(env.Progress()[f]["done"], r.returns ? 1 : 0) << f;
    EXPECT_EQ(env.Shown(), r.returns ? r.parent : env.module());
  }
}

// A recharge from its beginning reports a little more than all of it while
// its begin video runs; what a game keeps is a fraction, never above 1,
// whether it is left or the application closes.
TEST(MgFrame, TheSkipChargeIsKeptAsAFractionOfAtMostOne) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "left");
    lvtest::MgEnv env("gatemg");
    env.Enter(nullptr, 0);
    if (quit)
      eng::Send(eng::msg::kAppClosing);
    else
      env.Goto("rm_square");
    const eng::Json charge = env.Record()["skiptimer"];
    ASSERT_TRUE(charge.is_number());
    EXPECT_LE(charge.get<double>(), 1.0);
    EXPECT_GT(charge.get<double>(), 0.9);
  }
}

// A saved skip charge outside 0..1 is refused, and told, as the game is
// entered again: its recharge starts from the beginning, as a new game's.
TEST(MgFrame, ASavedSkipChargeOutOfRangeIsRefusedAndTold) {
  const Row& r = Rows().front();
  for (const eng::Json& bad : {eng::Json(-1), eng::Json(2.5), eng::Json(1e308)}) {
    SCOPED_TRACE(bad.dump());
    lvtest::MgEnv env(r.game);
    env.Enter();
    env.Goto(r.parent);
    env.Record()["skiptimer"] = bad;
    const size_t mark = env->trace().lines().size();
    const std::string gate = "gmg_" + r.parent.substr(r.parent.find('_') + 1) + "_" + r.game;
    ASSERT_EQ(qvtest::PressOn(env.engine(), gate), gate);
    ASSERT_EQ(env.Shown(), env.module());
    const auto& lines = env->trace().lines();
    EXPECT_TRUE(std::any_of(lines.begin() + mark, lines.end(), [&](const std::string& l) {
      return l.find("\"skiptimer\" holds " + bad.dump() + ", refused") != std::string::npos;
    }));
    EXPECT_GT(eng::Call("interface", "ButtonSkipGetTime").num(0), 0) << "a refused charge recharges from its beginning";
  }
}

TEST(MgFrame, LeftAndEnteredAgainTheGameKeepsItsSkipCharge) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.game);
    lvtest::MgEnv env(r.game);
    env.Enter();
    env->Advance(5);
    env.Goto(r.parent);
    EXPECT_TRUE(game::cmn().current_mg.empty());
    const eng::Json charge = env.Record()["skiptimer"];
    EXPECT_TRUE(charge.is_number());
    EXPECT_NE(charge, 1) << "the recharge ran";
    env.Goto(env.module());
    EXPECT_EQ(game::cmn().current_mg, r.game);
    EXPECT_EQ(env.Record()["start"], 1);
    EXPECT_EQ(env.Record()["done"], 0);
    env.Goto(r.parent);
    EXPECT_LE(env.Record()["skiptimer"].get<double>(), charge.get<double>());
  }
}

TEST(MgFrame, ALoadAfterTheWinReplaysTheLookWithoutMusicOrButtons) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.game);
    lvtest::MgEnv env(r.game);
    env.Enter();
    env.Record() = {{"done", 1}, {"start", 1}, {"skiptimer", 1}};
    for (const std::string& f : r.followups) env.Progress()[f] = {{"done", 1}, {"start", 1}};
    env.Reload();
    ASSERT_EQ(env.Shown(), env.module());
    EXPECT_TRUE(game::cmn().current_mg.empty());
    EXPECT_FALSE(game::SoundIsPlaying(game::kMgTheme));
    for (const std::string& z : r.zones) EXPECT_FALSE(eng::Exists(z)) << z;
    r.won_look();
    // Nothing of the game answers any more.
    eng::Call(env.module(), "Skip");
    eng::Call(env.module(), "Reset");
    env.Settle();
    EXPECT_TRUE(env.Saved().is_null());
  }
}

// A quit after the win was marked but before the step it calls ended:
// started again from the menu, the game plays that step and returns.
TEST(MgFrame, AFollowUpLeftByAQuitAfterTheWinComesAtTheNextEntry) {
  int quits = 0;
  for (const Row& r : Rows()) {
    if (!r.returns || r.followups.size() != 1) continue;
    SCOPED_TRACE(r.game);
    lvtest::MgEnv env(r.game);
    env.Enter();
    env->Advance(200);
    ASSERT_EQ(env.Click("obj_int_button_skip_button"), "obj_int_button_skip_button");
    // The story pages a win tells before it is marked, gone on by a press.
    for (double t = 0; t < 20 && env.Record()["done"] != 1; t += env->step()) {
      if (qvtest::Takes(env.engine(), "obj_int_dialog_story_input"))
        qvtest::PressOn(env.engine(), "obj_int_dialog_story_input", 0);
      env->Frame();
    }
    ASSERT_EQ(env.Record()["done"], 1);
    // A follow-up marked in the win's own frame leaves a quit no moment between.
    if (env.Progress()[r.followups[0]]["done"] == 1) continue;
    ++quits;
    ASSERT_EQ(env.QuitAndRestart(), "");
    ContinueStories();
    env.Settle();
    EXPECT_EQ(env.Progress()[r.followups[0]]["done"], 1);
    EXPECT_EQ(env.Shown(), r.parent);
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  }
  EXPECT_GT(quits, 0);
}

// The replay hub as the extras would have it: it records its calls.
struct ReplayHub : eng::Module {
  explicit ReplayHub(int& calls) : eng::Module("rm_secretroomscr") {
    Def("Init", [](const eng::Args&) -> eng::Value {
      if (!eng::Exists("rm_secretroomscr")) eng::Create(eng::Kind::Node, "rm_secretroomscr", eng::O("room_hub"));
      return {};
    });
    // The end of a replayed game: its replay record starts again and the
    // player goes back to the extras.
    Def("ResetMgGame", [&calls](const eng::Args&) -> eng::Value {
      ++calls;
      const std::string win = "win_" + game::ShortName(game::Room::Get()->GetCurrent());
      if (game::cmn().IsEventDone(win)) {
        if (eng::Json* rec = game::ProgressRecord("scr", win)) *rec = {{"done", 0}, {"start", 0}};
        game::Save()["is_scr"] = true;
        game::Common::Get()->LevelSwitch("menu", eng::Value("game"));
      }
      return eng::Value();
    });
  }
};

// The replay level: its hub and the games' wins; the chosen game comes by
// the level load's replay branch.
struct ReplayLevel : eng::Module {
  ReplayLevel() : eng::Module("levelscr") {
    Def("Start", [](const eng::Args& a) -> eng::Value {
      game::AddStoryWidgets();
      std::vector<std::string> wins;
      for (const Row& r : Rows()) wins.push_back("win_" + r.game);
      game::BuildStoryGame({"rm_secretroomscr"}, wins, eng::Json::array());
      if (game::Common* c = game::Common::Get()) c->LevelLoad("levelscr", "scr", eng::Arg(a, 0).str(), {});
      return {};
    });
  }
};

TEST(MgFrame, AReplayEndsWithTheReplayHubAndGivesNothing) {
  for (const Row& r : Rows()) {
    SCOPED_TRACE(r.game);
    lvtest::MgEnv env(r.game);
    int calls = 0;
    env->modules().Register("assets/levels/levelscr/mod_levelscr", [] { return std::make_unique<ReplayLevel>(); });
    env->modules().Register("assets/levels/levelscr/rm_secretroomscr/mod_secretroomscr",
                            [&calls] { return std::make_unique<ReplayHub>(calls); });
    env.StartLevel();
    game::Common::Get()->LevelSwitch("levelscr", eng::Value(env.module()));
    env.Settle();
    ASSERT_EQ(env.Shown(), env.module());
    eng::Call(env.module(), "Skip");
    env.Settle();
    ContinueStories();
    env.Settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(env.Progress("scr")["win_" + r.game], (eng::Json{{"done", 0}, {"start", 0}}));
    for (const std::string& f : r.followups) {
      EXPECT_FALSE(env.Progress("scr").contains(f)) << f;
      EXPECT_NE(env.Progress()[f]["done"], 1) << f;
    }
    EXPECT_FALSE(eng::Exists("inv_book"));
    EXPECT_EQ(env->trace().Count("MenuLoad rm_extra"), 1u) << "the menu opens on the extras";
    EXPECT_NE(env.Shown(), env.module()) << "the game is left";
    EXPECT_EQ(env->trace().Count("ERROR"), 0u);
  }
}

}  // namespace
