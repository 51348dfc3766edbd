#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/services2/services2_env.h"

namespace {

using game::CommonImpl;
using game::HintRecord;

// The HUD buttons of a mini-game, as stand-ins writing to one log.
struct Hud {
  sv2::Log log = sv2::NewLog();
  sv2::StandIn* skip = nullptr;
  // What the info button gives as its ShowForGame. The button's handlers and the test share this
  // one value, so either side can change it for the other.
  std::shared_ptr<eng::Value> show_for_game = std::make_shared<eng::Value>();
};

// Widgets present before the puzzle is entered log the calls of its announcement; a test that
// wants an empty log adds them after the entry instead.
Hud AddHud() {
  Hud h;
  h.skip = &sv2::AddStandIn("int_button_skip", {"Show", "Hide", "Reload", "GetTime"}, h.log);
  sv2::AddStandIn("int_button_hint", {"Show", "Hide"}, h.log);
  sv2::AddStandIn("int_button_reset", {"Show", "Hide"}, h.log);
  sv2::StandIn& info = sv2::AddStandIn("int_button_info", {"Show", "Hide"}, h.log);
  auto slot = h.show_for_game;
  sv2::Field(info, "ShowForGame", slot);
  // Show keeps the game's name and Hide sets it back to nil, so ShowForGame follows the calls as
  // it would on a widget with state.
  info.answers["Show"] = [slot](const eng::Args& a) { return *slot = eng::Arg(a, 0); };
  info.answers["Hide"] = [slot](const eng::Args&) { return *slot = eng::Value(); };
  sv2::AddStandIn("int_dialog", {"Show", "Hide"}, h.log);
  // Starts with its input on, so that a test can see a shown game switch it off and a hidden one
  // switch it on again.
  eng::Create(eng::Kind::Sprite, "int_inventory", eng::InterfaceRoot()).input(true);
  return h;
}

// The puzzle announces itself on entry and hides on leaving while unwon;
// its skip wins it the way mini-games do.
void ToPuzzleLevel(qvtest::GameEnv& env) {
  env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "mg_fxpuzzle"};
  // The record of a game is its name after "win_": fxpuzzle is kept in win_fxpuzzle, and the small
  // game fxbox in win_fxbox.
  env.hooks().events = {"opn_fxhall", "opn_fxpuzzle", "win_fxpuzzle", "win_fxbox"};
  env.hooks().init["mg_fxpuzzle"] = [] {
    CommonImpl::Get()->hint["win_fxpuzzle"] =
        HintRecord{"win", "", "", "mg_fxpuzzle", "rm_fxhall", "mg_fxpuzzle", "gmg_fxhall_fxpuzzle", {}};
    eng::Module* mg = eng::Mod("mg_fxpuzzle");
    mg->Def("Open", [](const eng::Args&) -> eng::Value {
      // The result goes to the trace: true for a first show, false for a later one and also for a
      // game without a record.
      if (!game::cmn().IsEventDone("win_fxpuzzle"))
        eng::Log("called: MiniGameShow " + game::cmn().MiniGameShow({"fxpuzzle"}).debug());
      return {};
    });
    mg->Def("Close", [](const eng::Args&) -> eng::Value {
      // A win has already hidden the game, so leaving a won puzzle must not hide it again.
      if (!game::cmn().IsEventDone("win_fxpuzzle")) game::cmn().MiniGameHide({"fxpuzzle"});
      return {};
    });
    sv2::Traced("mg_fxpuzzle", "Reset");
    // The game is hidden first and marked won after that. The empty argument list names no game,
    // so the one in play is taken.
    sv2::Traced("mg_fxpuzzle", "Skip", [](const eng::Args&) {
      game::cmn().MiniGameHide({});
      game::cmn().SetEventDone("win_fxpuzzle");
    });
  };
  env.StartLevel();
}

// Dereferences unchecked, so it serves only while the record exists; the test that erases the
// record asks ProgressRecord itself.
eng::Json& Win() { return *game::ProgressRecord("std", "win_fxpuzzle"); }

std::vector<std::string> Take(const sv2::Log& log) {
  std::vector<std::string> out = *log;
  log->clear();
  return out;
}

// Three steps on one record: a first visit left unwon, a second one that takes up the saved
// recharge, and a skip that wins.
TEST(MiniGame, ShownLeftUnwonAndReEnteredWithItsSkipRecharge) {
  qvtest::GameEnv env;
  ToPuzzleLevel(env);
  Hud hud = AddHud();
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  eng::Obj gate("grm_fxpuzzle_fxhall");  // 200 x 60, its input area the drawn size

  game::Common::Get()->GotoRoom("mg_fxpuzzle");
  env.Settle();
  EXPECT_EQ(sv2::TraceLines(env, "called: "), std::vector<std::string>{"MiniGameShow true"});
  EXPECT_EQ(Win()["start"], 1);
  EXPECT_EQ(Win()["skiptimer"], 1);
  // The first number of Reload is the recharge still to go, as saved in "skiptimer": 1 here, and
  // 0.4 on the second visit. The exact order of the calls is part of the check.
  EXPECT_EQ(Take(hud.log),
            (std::vector<std::string>{"int_button_hint.Hide()", "int_button_info.Show(fxpuzzle)",
                                      "int_button_reset.Show()", "int_button_skip.Show()",
                                      "int_button_skip.Reload(1, 1)"}));
  EXPECT_EQ(*hud.show_for_game, eng::Value("fxpuzzle"));
  EXPECT_EQ(game::cmn().current_mg, "fxpuzzle");
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_mgenter_sfx)"), 1u);
  EXPECT_FALSE(eng::O("int_inventory").input());
  EXPECT_EQ(eng::O("int_inventory").alpha(), 0);
  // Stops the test if the gate has no area of its own, since the next lines read it. A centred
  // area 60 high starts at -30; half its height further down, -30 + 30, it starts at 0.
  ASSERT_TRUE(gate.rect_custom());
  EXPECT_EQ(gate.rect().y, 0) << "moved down by half its height";
  EXPECT_EQ(gate.rect().h, 60);

  // Left half way, with 40 % of the recharge still to go.
  hud.skip->answers["GetTime"] = [](const eng::Args&) { return eng::Value(0.4); };
  game::Common::Get()->GotoRoom("rm_fxhall");
  env.Settle();
  EXPECT_EQ(Win()["skiptimer"], 0.4);
  // The time is asked for before the button is hidden.
  EXPECT_EQ(Take(hud.log),
            (std::vector<std::string>{"int_button_skip.GetTime()", "int_button_info.Hide()", "int_dialog.Hide()",
                                      "int_button_reset.Hide()", "int_button_skip.Hide()", "int_button_hint.Show()"}));
  EXPECT_EQ(game::cmn().current_mg, "");
  EXPECT_FALSE(gate.rect_custom()) << "the back gate's area is its own again";
  EXPECT_TRUE(eng::O("int_inventory").input());
  EXPECT_EQ(eng::O("int_inventory").alpha(), 1);
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_mg_win)"), 0u);

  // Back again: not a first show, and the recharge goes on where it stood.
  game::Common::Get()->GotoRoom("mg_fxpuzzle");
  env.Settle();
  // The trace still holds the line of the first visit, so only the last one counts here.
  EXPECT_EQ(sv2::TraceLines(env, "called: ").back(), "MiniGameShow false");
  EXPECT_EQ(Take(hud.log).back(), "int_button_skip.Reload(0.4, 1)");

  // Reset and a charged skip go to the game; the skip wins it.
  eng::Send(game::Event_ButtonReset_Click);
  eng::Send(game::Event_ButtonSkip_Click, {{"skip_ready", true}});
  auto calls = sv2::TraceLines(env, "called: ");
  // The trace is not emptied between steps, hence the last two lines. The two visits have already
  // left two, so stepping back by two stays inside the list even if the buttons did nothing.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"mg_fxpuzzle.Reset()", "mg_fxpuzzle.Skip()"}));
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_reset)"), 1u);
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_skip)"), 1u);
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_mg_win)"), 1u);
  EXPECT_EQ(Win()["done"], 1);
  // GetTime would still answer 0.4 at this point, so the 1 shows that the recharge starts over.
  EXPECT_EQ(Take(hud.log).back(), "int_button_skip.Reload(1, 1)") << "a full recharge after the skip";
  EXPECT_FALSE(gate.rect_custom());
}

// A game the level has no record for could never be won: announcing it
// changes nothing, and leaving it neither.
TEST(MiniGame, AGameWithoutItsRecordChangesNothing) {
  qvtest::GameEnv env;
  ToPuzzleLevel(env);
  // Erased after the level start and before the entry, so the puzzle's own Open is what announces
  // a game without a record.
  env.save()["progress"]["std"].erase("win_fxpuzzle");
  ASSERT_EQ(game::ProgressRecord("std", "win_fxpuzzle"), nullptr);
  Hud hud = AddHud();
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  eng::Obj gate("grm_fxpuzzle_fxhall");
  // Counted beforehand, so that just the one line added by this entry is checked.
  size_t lines = env->trace().Count("MiniGameShow: no progress win_fxpuzzle");
  game::Common::Get()->GotoRoom("mg_fxpuzzle");
  env.Settle();
  EXPECT_EQ(env->trace().Count("MiniGameShow: no progress win_fxpuzzle"), lines + 1);
  EXPECT_EQ(sv2::TraceLines(env, "called: "), std::vector<std::string>{"MiniGameShow false"});
  EXPECT_EQ(game::cmn().current_mg, "");
  EXPECT_TRUE(eng::O("int_inventory").input());
  EXPECT_EQ(eng::O("int_inventory").alpha(), 1);
  EXPECT_FALSE(gate.rect_custom());
  EXPECT_EQ(sfx.count("SoundSfx(reserved/aud_mgenter_sfx)"), 0u);
  game::Common::Get()->GotoRoom("rm_fxhall");
  env.Settle();
  // Covers the way out too: the puzzle counts as unwon, so its Close still asks for it to be
  // hidden, and that must reach no button either.
  EXPECT_EQ(*hud.log, std::vector<std::string>{}) << "no HUD button was touched";
  EXPECT_TRUE(eng::O("int_inventory").input());
}

TEST(MiniGame, TheSkipButtonFollowsTheModeAndTheShownGame) {
  struct Case {
    const char* what;
    // 0 to 3 stand for casual, advanced, hardcore and custom, as the case names below tell.
    int mode;
    bool custom_skip;
    bool ready;
    bool view;  // a compound-item view fully shown
    std::vector<std::string> game_calls;
    const char* dialog;  // "" for none
  };
  // The mode goes before the charge: a charged button still gets the hardcore text in mode 2, and
  // in mode 3 when the custom setting allows no skips.
  const Case cases[] = {
      {"casual, charged", 0, false, true, false, {"mg_fxpuzzle.Skip()"}, ""},
      {"advanced, recharging", 1, false, false, false, {}, "str_dialog_skip_not_ready"},
      {"hardcore, looking charged", 2, false, true, false, {}, "str_skip_hardcore"},
      {"custom with skips", 3, true, true, false, {"mg_fxpuzzle.Skip()"}, ""},
      {"custom without skips", 3, false, true, false, {}, "str_skip_hardcore"},
      {"a compound view shown", 0, false, true, true, {"level_inv.Skip()"}, ""},
  };
  for (const Case& c : cases) {
    qvtest::GameEnv env;
    ToPuzzleLevel(env);
    game::Common::Get()->GotoRoom("mg_fxpuzzle");
    env.Settle();
    // Added after the entry, so the log holds nothing from the announcement.
    Hud hud = AddHud();
    eng::Json& rec = game::Save();
    rec["gamemode"] = c.mode;
    rec["gamemode_custom"]["skip"] = c.custom_skip;
    // Present in every case, not just the one with the view, so a skip sent to the wrong module
    // would show up.
    sv2::StandIn& inv = sv2::AddStandIn("level_inv", {"Skip", "Reset"}, hud.log);
    (void)inv;
    if (c.view) {
      // Has a log of its own, so the questions put to the view stay out of the HUD's log.
      sv2::StandIn& view = sv2::AddStandIn("int_complex_inv", {"IsOnScreen", "GetCurrentName"}, sv2::NewLog());
      view.answers["IsOnScreen"] = [](const eng::Args&) { return eng::Value(true); };
      view.answers["GetCurrentName"] = [](const eng::Args&) { return eng::Value("inv_complex_fxbag"); };
    }
    // The entry has already written its MiniGameShow line; the lines up to this count are cut off
    // below.
    const size_t before = sv2::TraceLines(env, "called: ").size();
    eng::Send(game::Event_ButtonSkip_Click, {{"skip_ready", c.ready}});
    auto calls = sv2::TraceLines(env, "called: ");
    calls.erase(calls.begin(), calls.begin() + static_cast<long>(before));
    // The puzzle's Skip is found in the trace but level_inv's in the HUD log, so the two are
    // joined before they are compared.
    for (const auto& l : *hud.log)
      if (l == "level_inv.Skip()") calls.push_back(l);
    EXPECT_EQ(calls, c.game_calls) << c.what;
    std::string dialog = c.dialog;
    EXPECT_EQ(sv2::Count(hud.log, "int_dialog.Show(" + dialog + ", 512, 384, nil)"), dialog.empty() ? 0u : 1u)
        << c.what;
    EXPECT_EQ(svtest::Traced(env, "Skip is not ready now."), !c.ready) << c.what;
  }
}

// A game's achievement runs: started on entering a mini-game place outside
// the replay, the skip counted outside zoom-ins, the timers kept at the win.
TEST(MiniGame, AchievementRunsOfTheGameInPlay) {
  struct Case {
    const char* what;
    const char* type;
    bool in_zoom;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      // The skip is counted before the game's Skip runs its end step.
      {"a mini-game place in the story", "std", false,
       {"StartMgAchievements(fxpuzzle)", "CountSkipMgAchievement()", "SaveAchievementsTimers(mg_fxpuzzle)"}},
      {"a mini-game place in the replay", "scr", false, {"CountSkipMgAchievement()"}},
      {"a small game in a zoom-in", "std", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    ToPuzzleLevel(env);
    Hud hud = AddHud();
    // Set before the game is announced, because the start of a run depends on the progress in use
    // at that moment.
    env.save()["currentprogress"] = c.type;
    svtest::Spy ach("interface_impl", {"StartMgAchievements", "CountSkipMgAchievement", "SaveAchievementsTimers"});
    if (c.in_zoom) {
      game::Common::Get()->GotoSubRoom("zz_fxbox");
      env.Settle();
      // Nothing in the zoom-in announces its game, so the test does it.
      game::cmn().MiniGameShow({"fxbox"});
      // The skip of a game in a zoom-in goes to the module of the room beneath, here the hall,
      // which ends the game as a win.
      eng::Mod("rm_fxhall")->Def("Skip", [](const eng::Args&) -> eng::Value {
        game::cmn().MiniGameHide({"fxbox", true});
        return {};
      });
    } else {
      game::Common::Get()->GotoRoom("mg_fxpuzzle");
      env.Settle();
    }
    // Without a game in play the skip would have nothing to win, and the empty list expected for
    // the zoom-in would pass for the wrong reason.
    ASSERT_FALSE(game::cmn().current_mg.empty());
    eng::Send(game::Event_ButtonSkip_Click, {{"skip_ready", true}});
    EXPECT_TRUE(game::cmn().current_mg.empty()) << "the skip won the game";
    EXPECT_EQ(ach.calls(), c.calls);
  }
}

TEST(MiniGame, WinSoundsByWhereTheGamePlays) {
  struct Case {
    const char* what;
    bool in_zoom;  // the box zoom-in's small game, else the puzzle place
    // The second argument of MiniGameHide: true plays the win sound, while "mute_win" and false
    // keep it silent. The timers are saved in the puzzle place whichever is given.
    eng::Value sound;
    const char* enter;
    const char* win;  // "" for none
    bool timers_saved;
  };
  const Case cases[] = {
      {"a mini-game place", false, true, "reserved/aud_mgenter_sfx", "reserved/aud_mg_win", true},
      {"a small game in a zoom-in", true, true, "reserved/aud_mmg_enter", "reserved/aud_mmg_win", false},
      {"a muted win", false, "mute_win", "reserved/aud_mgenter_sfx", "", true},
      {"no sound", false, false, "reserved/aud_mgenter_sfx", "", true},
  };
  for (const Case& c : cases) {
    qvtest::GameEnv env;
    ToPuzzleLevel(env);
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    svtest::Spy ach("interface_impl", {"SaveAchievementsTimers"});
    // This variable does not hide the namespace of the same name: before "::" C++ looks up only
    // namespaces, types and templates, so game::cmn() below still works.
    const std::string game = c.in_zoom ? "fxbox" : "fxpuzzle";
    if (c.in_zoom) {
      game::Common::Get()->GotoSubRoom("zz_fxbox");
      env.Settle();
      game::cmn().MiniGameShow({game});
    } else {
      game::Common::Get()->GotoRoom("mg_fxpuzzle");
      env.Settle();
    }
    game::cmn().MiniGameHide({game, c.sound});
    EXPECT_EQ(sfx.count("SoundSfx(" + std::string(c.enter) + ")"), 1u) << c.what;
    std::vector<std::string> wins;
    // Matches the ending shared by both win sounds, aud_mg_win and aud_mmg_win, so the sound of
    // the wrong kind of place would land in the list and fail.
    for (const auto& l : sfx.calls())
      if (l.find("_win)") != std::string::npos) wins.push_back(l);
    std::string win = c.win;
    EXPECT_EQ(wins, win.empty() ? std::vector<std::string>{} : std::vector<std::string>{"SoundSfx(" + win + ")"})
        << c.what;
    EXPECT_EQ(ach.count("SaveAchievementsTimers(mg_" + game + ")"), c.timers_saved ? 1u : 0u) << c.what;
    // Nothing is active any more: a second hide does nothing at all.
    EXPECT_TRUE(game::cmn().MiniGameHide({game, true}).is_nil()) << c.what;
  }
}

}  // namespace

namespace {

// The text shown is the default "ifo_" plus the game's name unless the place's GetInfoId gives
// another; an answer of false falls back to the default. In the replay the name fxpuzzlescr still
// leads to ifo_fxpuzzle.
TEST(MiniGame, TheInfoButtonShowsTheRulesOfTheGameInPlay) {
  struct Case {
    const char* what;
    const char* progress;
    const char* show_for_game;  // "" leaves what the announcement set
    eng::Value info_id;         // what the place's GetInfoId gives; nil: it has none
    const char* shown;
  };
  const Case cases[] = {
      {"the default rules", "std", "", eng::Value(), "ifo_fxpuzzle"},
      {"rules of the game's stage", "std", "", "ifo_fxpuzzle2", "ifo_fxpuzzle2"},
      {"a stage without rules of its own", "std", "", false, "ifo_fxpuzzle"},
      {"a replayed game", "scr", "fxpuzzlescr", eng::Value(), "ifo_fxpuzzle"},
  };
  for (const Case& c : cases) {
    qvtest::GameEnv env;
    ToPuzzleLevel(env);
    Hud hud = AddHud();
    game::Common::Get()->GotoRoom("mg_fxpuzzle");
    env.Settle();
    // Switched after the entry, so the puzzle itself is announced in the story in all cases.
    game::Save()["currentprogress"] = c.progress;
    // Writes through the shared value, so the button reports this name as its game from here on.
    if (std::string(c.show_for_game) != "") *hud.show_for_game = c.show_for_game;
    if (!c.info_id.is_nil()) {
      eng::Value id = c.info_id;
      eng::Mod("mg_fxpuzzle")->Def("GetInfoId", [id](const eng::Args&) { return id; });
    }
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    // Drops the calls of the entry. Reading ShowForGame writes no line, so the dialog must be the
    // single entry after the click.
    hud.log->clear();
    eng::Send(game::Event_ButtonInfo_Click);
    EXPECT_EQ(*hud.log, std::vector<std::string>{"int_dialog.Show(" + std::string(c.shown) + ", 512, 384, nil)"})
        << c.what;
    EXPECT_EQ(sfx.calls(), std::vector<std::string>{"SoundSfx(reserved/aud_click_menu)"}) << c.what;
  }
}

}  // namespace
