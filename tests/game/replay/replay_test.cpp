/*
 * Drives the replay level, its hub room and the extras through level switches and simulated
 * presses, then checks the room shown, the save, object properties and the trace. Progress is kept
 * by type in one save: "std" for the story, "scr" for replays and the hub, "sgm" for the secret
 * game, and the tests check that a change under one type does not spill into another. Whatever the
 * hub must read on entry is put in the save before Switch, while state that a press must meet is
 * written after it. Table tests build a new ReplayEnv for each row, so that no row sees what an
 * earlier one saved.
 */
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/levelscr/rm_secretroomscr/rm_secretroomscr.h"
#include "game/shared/common/replay_scenes.h"
#include "game/shared/common/save.h"
#include "tests/game/replay/replay_env.h"

namespace {

using eng::Json;
using replaytest::ReplayEnv;

// Every way a replay ends: the scene's records as they must be after it,
// back on the extras, the story records untouched.
TEST(Replay, EveryEndReturnsToTheExtrasWithTheRightRecords) {
  // One way to end a replay. The play step is a captureless lambda, so it converts to the plain
  // function pointer and gets its environment as an argument.
  struct Row {
    const char* what;
    const char* scene;
    // Played on the shown scene; the record it must leave.
    void (*play)(ReplayEnv&);
    const char* event;
    // The exact "scr" record expected afterwards; a null Json means that the row makes no claim
    // about it.
    Json want;
  };
  const Row rows[] = {
      {"mini-game won", "mg_gatemg", [](ReplayEnv&) { eng::Call("mg_gatemg", "Skip"); }, "win_gatemg",
       Json{{"done", 0}, {"start", 0}}},
      {"scene left through its gate after three finds", "ho_secrets",
       [](ReplayEnv& env) {
         // Press returns the name of what was hit, so each find also proves that nothing else lay
         // over it.
         for (const char* f : {"spr_secrets_aaa", "spr_secrets_bbb", "spr_secrets_ccc"}) EXPECT_EQ(env.Press(f), f);
         EXPECT_EQ(env.Press("grm_secrets_cave"), "grm_secrets_cave");
       },
       "win_secrets", Json()},
      {"a bonus-chapter scene, left at once", "ho_onstoneext",
       [](ReplayEnv& env) {
         EXPECT_EQ(env.Press("grm_onstoneext_squareext"), "grm_onstoneext_squareext");
       },
       "win_onstoneext", Json()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ReplayEnv env;
    // Rec returns a copy, so this stays the story record as it was before the replay and can be
    // compared at the end.
    const Json story = env.Rec("std", r.event);
    // The scene name goes both into the save and into the level's parameter. The save entry must
    // be back to false once the replay has ended.
    game::Save()["MOD_MASTERSCR_GOTO_ROOM"] = r.scene;
    env.Switch("levelscr", eng::Value(r.scene));
    // Asserted, because the play step presses objects of this scene and would mean nothing in
    // another room.
    ASSERT_EQ(env.Shown(), r.scene);
    r.play(env);
    env.Settle();
    EXPECT_EQ(env.Shown(), "rm_extra");
    EXPECT_EQ(game::Save()["is_scr"], false) << "the menu consumed it";
    EXPECT_EQ(game::Save()["MOD_MASTERSCR_GOTO_ROOM"], false);
    // The two rows that leave through a gate have a null record here: their finds may stay, which
    // the next test looks at.
    if (!r.want.is_null()) {
      EXPECT_EQ(env.Rec("scr", r.event), r.want);
    }
    EXPECT_EQ(env.Rec("std", r.event), story);
  }
}

// Plays the same scene twice in one environment: first left after three finds, then entered again
// and won. The first visit must leave its finds in the record, and the win must wipe them.
TEST(Replay, AHalfPlayedSceneResumesAndItsWinClearsItAsTheDialogOpens) {
  ReplayEnv env;
  game::Save()["MOD_MASTERSCR_GOTO_ROOM"] = "ho_secrets";
  env.Switch("levelscr", eng::Value("ho_secrets"));
  for (const char* f : {"spr_secrets_aaa", "spr_secrets_bbb", "spr_secrets_ccc"}) env.Press(f);
  env.Press("grm_secrets_cave");
  ASSERT_EQ(env.Shown(), "rm_extra");

  game::Save()["MOD_MASTERSCR_GOTO_ROOM"] = "ho_secrets";
  env.Switch("levelscr", eng::Value("ho_secrets"));
  ASSERT_EQ(env.Shown(), "ho_secrets");
  EXPECT_EQ(env.Rec("scr", "win_secrets")["found"].size(), 3u);
  // Passes whether the found object is gone or merely hidden; the Exists check comes first so that
  // visible is asked only of an object that is there.
  EXPECT_FALSE(eng::Exists("spr_secrets_aaa") && eng::O("spr_secrets_aaa").visible()) << "found before";
  // The last find as the panel ends it: the record won, then the dialog.
  game::Ensure(game::Save(), {"progress", "scr", "win_secrets"})["done"] = 1;
  // The win is staged by hand: done is set to 1 first, then the dialog is called, so the zeros
  // checked next can only come from opening the dialog.
  eng::Call("common_impl", "DialogHo_Show");
  env.Settle();
  // The whole record is compared, so the list of three finds must be gone too, not just the two
  // flags reset.
  EXPECT_EQ(env.Rec("scr", "win_secrets"), (Json{{"done", 0}, {"start", 0}})) << "cleared as the dialog opens";
  EXPECT_EQ(env.Rec("scr", "opn_secrets")["done"], 0);
  // The records are already cleared at this point; pressing the dialog is what leads back to the
  // extras.
  env.Press("obj_int_dialog_ho_root");
  env.Settle();
  EXPECT_EQ(env.Shown(), "rm_extra");
}

TEST(Replay, AStartParameterThatNamesNoSceneEntersTheHub) {
  // Neither a path-like text, nor names the level does not accept as replay scenes, nor an empty
  // text may open anything but the hub.
  for (const char* param : {"../../x", "rm_cave", "mg_fxpuzzle", ""}) {
    SCOPED_TRACE(param);
    ReplayEnv env;
    game::Save()["MOD_MASTERSCR_GOTO_ROOM"] = param;
    env.Switch("levelscr", eng::Value(param));
    EXPECT_EQ(env.Shown(), "rm_secretroomscr");
    // The empty parameter skips these two checks: only a name that was given and refused has to be
    // traced and taken out of the save.
    if (*param) {
      EXPECT_EQ(game::Save()["MOD_MASTERSCR_GOTO_ROOM"], false);
      EXPECT_TRUE(env->trace().Contains("levelscr: no replay scene"));
    }
    EXPECT_TRUE(env->trace().Contains("in levelscr.Start(param) => param = rm_secretroomscr"));
  }
}

TEST(ReplayHub, ArrowsWrapAndASecondPressMidFadeIsIgnored) {
  ReplayEnv env;
  env.Switch("levelscr");
  ASSERT_EQ(env.Shown(), "rm_secretroomscr");
  EXPECT_EQ(eng::O("txt_secretroomscr_arrow_counter").text(), "1/13");
  // Tap does not settle, so the second tap comes while the first one's fade is still running. Had
  // it counted, the counter would read 12/13 instead of 13/13.
  EXPECT_EQ(env.Tap("spr_secretroomscr_button_arrow_left"), "spr_secretroomscr_button_arrow_left");
  EXPECT_NE(env.Tap("spr_secretroomscr_button_arrow_left"), "spr_secretroomscr_button_arrow_left");
  env.Settle();
  EXPECT_EQ(eng::O("txt_secretroomscr_arrow_counter").text(), "13/13");
  // The pictures are numbered from 1 like the counter, and after the fade only the new one of
  // these two may be opaque.
  EXPECT_EQ(eng::O("spr_secretroomscr_minigames_13").alpha(), 1);
  EXPECT_EQ(eng::O("spr_secretroomscr_minigames_1").alpha(), 0);
  env.Press("spr_secretroomscr_button_arrow_right");
  EXPECT_EQ(eng::O("txt_secretroomscr_arrow_counter").text(), "1/13");
  // The secret-game tab has no arrows.
  env.Press("spr_secretroomscr_button_secretgame");
  EXPECT_FALSE(qvtest::Takes(env.engine(), "spr_secretroomscr_button_arrow_right"));
  EXPECT_FALSE(qvtest::Takes(env.engine(), "spr_secretroomscr_button_secretgame")) << "the shown tab's button";
}

// Each mini-game opened from the hub by its picture and the play button
// starts with no fault traced: the follow-ups that a game's win leads to in
// the story wait on a room and on events that the replay has not.
TEST(ReplayHub, EveryMiniGameOpensFromItsPictureWithNoErrorTraced) {
  // The order of this list must match the order of the hub's pictures, since entry i is reached by
  // i presses of the right arrow from the first picture.
  const auto& games = game::ReplayMiniGames();
  for (size_t i = 0; i < games.size(); ++i) {
    SCOPED_TRACE(games[i].name);
    ReplayEnv env;
    env.Switch("levelscr");
    for (size_t step = 0; step < i; ++step) {
      env.Press("spr_secretroomscr_button_arrow_right");
      env.Settle();
    }
    size_t mark = 0;
    // The returned lines are dropped on purpose: the call moves the mark past what is already
    // traced, so the loop below looks only at lines from the play press onwards.
    env.TraceSince(mark);
    ASSERT_EQ(env.Press("spr_secretroomscr_button_play"), "spr_secretroomscr_button_play");
    env.Settle();
    // Asserted before the trace is read, as a clean trace from the wrong room would prove nothing.
    ASSERT_EQ(env.Shown(), games[i].name);
    for (const std::string& line : env.TraceSince(mark)) EXPECT_FALSE(line.starts_with("Error:")) << line;
  }
}

// Each tab keeps its own position. One step right takes the mini-games from 1 to 2; on the other
// tab two steps left go from 1 round to 13 and then to 12. Both numbers and the tab itself must
// come back after leaving for the extras.
TEST(ReplayHub, TheShownTabAndEntriesSurviveALevelSwitch) {
  ReplayEnv env;
  env.Switch("levelscr");
  env.Press("spr_secretroomscr_button_arrow_right");
  env.Press("spr_secretroomscr_button_hogames");
  env.Press("spr_secretroomscr_button_arrow_left");
  env.Press("spr_secretroomscr_button_arrow_left");
  env.Press("spr_secretroomscr_button_exit");
  ASSERT_EQ(env.Shown(), "rm_extra");
  env.Switch("levelscr");
  EXPECT_EQ(eng::O("txt_secretroomscr_panel").text(), "str_secretgame_hogames");
  EXPECT_EQ(eng::O("txt_secretroomscr_arrow_counter").text(), "12/13");
  EXPECT_EQ(eng::O("txt_secretroomscr_minigames_counter").text(), "2/13");
  EXPECT_EQ(eng::O("spr_secretroomscr_hogames_12").alpha(), 1);
}

TEST(ReplayHub, ADamagedSavedStateGivesTheDefaults) {
  // An out-of-range tab, a fractional entry number beside whole ones, a text in place of an
  // object, and a number far too large for an integer. Any one of them must give the first tab at
  // entry 1 and a trace line, not a failed start.
  for (Json bad : {Json{{"tab_current", 7}}, Json{{"tab_current", 2}, {"minigames_current", 1.5},
                                                  {"hogames_current", 1}, {"secretgame_current", 1}},
                   Json("x"), Json{{"tab_current", -1e300}}}) {
    SCOPED_TRACE(bad.dump());
    ReplayEnv env;
    // Ensure hands back a reference into the save, so the assignment replaces the stored record in
    // place; it has to happen before the switch, when the hub reads it.
    game::Ensure(game::Save(), {"progress", "scr", "opn_secretroomscr"}) = {{"done", 0}, {"start", 0}, {"state", bad}};
    env.Switch("levelscr");
    EXPECT_EQ(env.Shown(), "rm_secretroomscr");
    EXPECT_EQ(eng::O("txt_secretroomscr_panel").text(), "str_secretgame_minigames");
    EXPECT_EQ(eng::O("txt_secretroomscr_arrow_counter").text(), "1/13");
    EXPECT_TRUE(env->trace().Contains("the saved state is damaged"));
  }
}

TEST(ReplayHub, ResetsClearTheShownSceneAndKeepTheSecretGamesBest) {
  ReplayEnv env;
  // A half-played scene reset on the scenes' tab: back in the hub, afresh.
  game::Save()["MOD_MASTERSCR_GOTO_ROOM"] = "ho_secrets";
  env.Switch("levelscr", eng::Value("ho_secrets"));
  env.Press("spr_secrets_aaa");
  env.Press("grm_secrets_cave");
  // The scene was left with one find, so there is something to clear when the hub opens on it.
  env.Switch("levelscr");
  env.Press("spr_secretroomscr_button_hogames");
  // No arrow is pressed, so the reset acts on the tab's first entry, whose records are the ones
  // checked below.
  env.Press("spr_secretroomscr_button_reset");
  EXPECT_EQ(env.Shown(), "rm_secretroomscr");
  EXPECT_EQ(env.Rec("scr", "win_secrets"), (Json{{"done", 0}, {"start", 0}}));
  EXPECT_EQ(env.Rec("scr", "opn_secrets")["done"], 0);
  // A mini-game's reset ends on the extras.
  env.Press("spr_secretroomscr_button_minigames");
  env.Press("spr_secretroomscr_button_reset");
  EXPECT_EQ(env.Shown(), "rm_extra");
  EXPECT_EQ(env.Rec("scr", "win_gatemg"), (Json{{"done", 0}, {"start", 0}}));

  // The secret game's reset through its box keeps the best time.
  env.Switch("levelscr");
  // Kept as a reference, so the checks after the presses read the live save and not a copy from
  // before the reset.
  Json& sgm = game::Ensure(game::Save(), {"progress", "sgm"});
  sgm["common"] = {{"gamestart", true}, {"gamewin", false}, {"time", 80}, {"cur_room", "rm_housephilipsgm"},
                   {"cur_quest", "lily"}};
  sgm["get_portrait1sgm"] = {{"done", 1}, {"start", 1}};
  // The best time is stored under "scr", apart from the "sgm" records that the reset rewrites, and
  // must still be 500 afterwards.
  game::Ensure(game::Save(), {"progress", "scr", "common"})["time_sgm"] = 500;
  env.Press("spr_secretroomscr_button_secretgame");
  env.Press("spr_secretroomscr_button_reset");
  env.Press("dialog_common_button_left");
  EXPECT_EQ(env.Shown(), "rm_secretroomscr");
  EXPECT_EQ(sgm["common"]["gamestart"], false);
  EXPECT_EQ(sgm["common"]["cur_room"], "rm_entrypointsgm");
  EXPECT_EQ(sgm["common"]["cur_quest"], "portrait");
  EXPECT_EQ(sgm["common"]["time"], 0);
  // Only done goes back to 0 here; start keeps its 1, unlike the replay records above, where both
  // are 0.
  EXPECT_EQ(sgm["get_portrait1sgm"], (Json{{"done", 0}, {"start", 1}}));
  EXPECT_EQ(game::Save()["progress"]["scr"]["common"]["time_sgm"], 500);
}

TEST(ReplayHub, TheBestTimeAfterAWin) {
  // The save before the hub opens, then the best time and the panel expected after it.
  struct Row {
    const char* what;
    Json best;  // time_sgm before, null for none
    double time;
    // The panel needs show to be true and started to be false; the last two rows each break one of
    // these.
    bool show, started;
    Json best_after;
    bool panel;
    const char* old_line;  // the lines shown, "" for hidden
    const char* new_line;
    // The new time sits at 0 when it is alone and at -50 when the old best is shown with it.
    double new_y;
  };
  // The lower time wins: 754.2 against 700 keeps 700, against 800 it replaces it. In the texts
  // 754.2 is 12 minutes (720) and 34 whole seconds, so "12:34". A run whose time was already shown
  // still updates the best, but a restarted one does not.
  const Row rows[] = {
      {"first win", Json(), 754.2, true, false, 754.2, true, "", "12:34", 0},
      {"slower", 700, 754.2, true, false, 700, true, "11:40", "12:34", -50},
      {"faster", 800, 754.2, true, false, 754.2, true, "13:20", "12:34", -50},
      {"equal", 754.2, 754.2, true, false, 754.2, true, "12:34", "12:34", -50},
      {"time already shown", 800, 754.2, false, false, 754.2, false, "", "", 0},
      {"restarted", 800, 754.2, true, true, 800, false, "", "", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ReplayEnv env;
    Json& scr = game::Ensure(game::Save(), {"progress", "scr", "common"});
    // For the first win the key is left out altogether rather than stored as null.
    if (!r.best.is_null()) scr["time_sgm"] = r.best;
    scr["ShowTime"] = r.show;
    game::Ensure(game::Save(), {"progress", "sgm", "common"}) = {
        {"gamewin", true}, {"gamestart", r.started}, {"time", r.time}};
    env.Switch("levelscr");
    Json& after = game::Save()["progress"]["scr"]["common"];
    EXPECT_EQ(after["time_sgm"], r.best_after);
    // Whether the panel is shown is judged by its parent: it hangs on the hub room while open, and
    // closing it leaves it with no parent at all.
    const bool shown = eng::O("obj_secretroomscr_time").parent().name() == "rm_secretroomscr";
    EXPECT_EQ(shown, r.panel);
    // The lines and the close button matter only when the panel is up.
    if (!r.panel) continue;
    EXPECT_EQ(after["ShowTime"], false);
    eng::Obj old_line("txt_secretroomscr_old_time"), new_line("txt_secretroomscr_new_time");
    // A hidden line counts as "", which is how the first-win row says that there is no old best to
    // show.
    EXPECT_EQ(old_line.visible() ? old_line.get()->params.get()[0] : "", r.old_line);
    EXPECT_EQ(new_line.get()->params.get()[0], r.new_line);
    EXPECT_EQ(new_line.y(), r.new_y);
    EXPECT_FALSE(eng::O("txt_secretroomscr_cur_time").visible());
    EXPECT_TRUE(qvtest::Takes(env.engine(), "spr_secretroomscr_button_time"));
    env.Press("spr_secretroomscr_button_time");
    EXPECT_FALSE(eng::O("obj_secretroomscr_time").parent().exists());
  }
}

TEST(ReplayHub, TimeText) {
  // Seconds are cut, not rounded: 75.4 gives 01:15 and 9.9 gives 00:09. A negative time is shown
  // as zero.
  const std::pair<double, const char*> rows[] = {{75.4, "01:15"}, {3599, "59:59"}, {9.9, "00:09"},
                                                 {0, "00:00"},    {-3, "00:00"},   {754.2, "12:34"}};
  for (const auto& [t, want] : rows) EXPECT_EQ(game::RmSecretroomscr::TimeText(t), want) << t;
}

TEST(ReplayHub, TheTimeButtonWithoutABestTimeExplains) {
  ReplayEnv env;
  env.Switch("levelscr");
  env.Press("spr_secretroomscr_button_secretgame");
  EXPECT_EQ(env.Press("spr_secretroomscr_button_secretgame_time"), "spr_secretroomscr_button_secretgame_time");
  EXPECT_NE(eng::O("obj_secretroomscr_time").parent().name(), "rm_secretroomscr");
  eng::Obj text("txt_int_dialog");
  ASSERT_TRUE(text.exists());
  EXPECT_EQ(text.text(), "str_dialog_common_not_start_sgm");
  EXPECT_TRUE(eng::O("int_dialog").visible()) << "the dialog is up";
}

// After a second win the panel's lines stand apart, and the hub under the
// panel takes no press until the panel is closed.
TEST(ReplayHub, TheTimePanelReadsClearlyAndCoversTheHub) {
  ReplayEnv env;
  // The stored best of 700 is lower than the new 754.2, so both the old and the new line are
  // shown, the case in which they could collide.
  game::Ensure(game::Save(), {"progress", "scr", "common"}) = {{"time_sgm", 700}, {"ShowTime", true}};
  game::Ensure(game::Save(), {"progress", "sgm", "common"}) = {{"gamewin", true}, {"gamestart", false}, {"time", 754.2}};
  env.Switch("levelscr");
  ASSERT_EQ(eng::O("obj_secretroomscr_time").parent().name(), "rm_secretroomscr");
  struct Box {
    std::string name;
    double top, bottom;
  };
  std::vector<Box> lines;
  for (const char* l : {"txt_secretroomscr_time_title", "txt_secretroomscr_old_time", "txt_secretroomscr_new_time",
                        "txt_secretroomscr_cur_time"}) {
    eng::Obj t(l);
    if (!t.visible()) continue;
    // World y is taken as the middle of the text, so half the height goes to each side.
    const double y = t.world().y;
    lines.push_back({l, y - t.h() / 2, y + t.h() / 2});
  }
  // Title, old time and new time. Without this count the pair loop below would pass on an empty
  // list.
  ASSERT_EQ(lines.size(), 3u);
  // Each pair is compared once, in either vertical order; lines that just touch are accepted.
  for (size_t i = 0; i < lines.size(); ++i)
    for (size_t j = i + 1; j < lines.size(); ++j)
      EXPECT_TRUE(lines[i].bottom <= lines[j].top || lines[j].bottom <= lines[i].top)
          << lines[i].name << " and " << lines[j].name << " overlap";
  // The mini-games' left arrow lies under the panel.
  EXPECT_FALSE(qvtest::Takes(env.engine(), "spr_secretroomscr_button_arrow_left"));
  EXPECT_EQ(env.Press("spr_secretroomscr_button_time"), "spr_secretroomscr_button_time");
  EXPECT_TRUE(qvtest::Takes(env.engine(), "spr_secretroomscr_button_arrow_left")) << "once the panel is closed";
}

// A secret-game or replay record that is not a record: the press that
// writes it repairs it, with a trace line, and does what it should.
TEST(ReplayHub, ADamagedCommonRecordIsRepairedByThePressThatWritesIt) {
  // A damaged "common" record, the presses that lead to the one writing it, and the room they must
  // end in.
  struct Row {
    const char* what;
    const char* type;
    Json bad;
    std::vector<const char*> presses;
    const char* shown;
  };
  const Row rows[] = {
      {"the secret game's, a number: play", "sgm", 5,
       {"spr_secretroomscr_button_secretgame", "spr_secretroomscr_button_play"}, "rm_entrypointsgm"},
      {"the secret game's, a list: reset and yes", "sgm", Json::array({1, 2}),
       {"spr_secretroomscr_button_secretgame", "spr_secretroomscr_button_reset", "dialog_common_button_left"},
       "rm_secretroomscr"},
      {"the replay's, a text: the extras' replay button", "scr", "x",
       {"menu_but_extra", "spr_extra_button_playextra", "spr_extra_button_playscr"}, "rm_secretroomscr"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ReplayEnv env;
    // The hub's rows start there; the extras are the main menu's.
    if (std::string(r.type) == "sgm") {
      env.Switch("levelscr");
    } else {
      env.Switch("menu", eng::Value("game"));
      // The main menu first tells that the bonus chapter is open.
      for (const char* ok : {"dialog_common_button_center", "dialog_common_button_left"})
        if (qvtest::Takes(env.engine(), ok)) env.Press(ok);
    }
    // Planted after the level has been entered, so that a press meets the damage and not the
    // level's start. Ensure stops at the parent, and "common" itself is overwritten directly.
    game::Ensure(game::Save(), {"progress", r.type})["common"] = r.bad;
    for (const char* p : r.presses) EXPECT_EQ(env.Press(p), p);
    EXPECT_EQ(env.Shown(), r.shown);
    // The repair has to reach the save itself, not just let the press go through.
    EXPECT_TRUE(game::Save()["progress"][r.type]["common"].is_object());
    EXPECT_TRUE(env->trace().Contains("/progress/" + std::string(r.type) + "/common is"));
    EXPECT_FALSE(env->trace().Contains("Handle_Script_Error"));
  }
}

}  // namespace
