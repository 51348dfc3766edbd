/*
 * Drives gates by their names and checks where they lead, how a zoom-in is placed, what hovering
 * changes and what happens when the target does not exist. ToPlaces sets up the level; a test then
 * calls CommonImpl and lets the room change settle before it reads the current room. Failures show
 * up as script errors in the trace, which the tests count as differences because the count grows
 * through a test. The save record decides between normal play, the replay and custom mode, so
 * tests change it in the middle of a run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/room/room.h"
#include "tests/game/services/services_env.h"

namespace {

using game::cmn;
using game::CommonImpl;
using svtest::Spy;

// The fixture level with a mini-game and a hidden-object scene beside its rooms.
void ToPlaces(qvtest::GameEnv& env) {
  // The lists are filled before StartLevel, so that the level starts with the added places and
  // their progress events.
  env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "mg_fxpuzzle", "ho_fxscene"};
  env.hooks().events = {"opn_fxhall", "get_fxkey", "opn_fxpuzzle", "win_fxpuzzle", "opn_fxscene", "win_fxscene"};
  env.StartLevel();
}

std::string Shown() { return game::Room::Get()->GetCurrent(); }
int Cursor() { return eng::E().display().cursor; }
// Counts since the start of the game, so callers take a value before the step they are interested
// in.
size_t ScriptErrors(const qvtest::GameEnv& env) { return svtest::TracedCount(env, "Handle_Script_Error"); }

TEST(Gates, EveryKindLeadsToThePlaceNamedByItsLastWord) {
  qvtest::GameEnv env;
  ToPlaces(env);
  CommonImpl* impl = CommonImpl::Get();
  struct Case {
    const char* gate;
    const char* place;
  };
  // The first word picks the kind of place and the last word its name; the words between are
  // ignored, so "grm_fxscene_back_to_the_fxyard" leads to "rm_fxyard". The rows form one walk,
  // each gate starting in the place that the row before it reached.
  const Case cases[] = {
      {"grm_fxhall_fxyard", "rm_fxyard"},
      {"gmg_fxyard_fxpuzzle", "mg_fxpuzzle"},
      {"grm_fxpuzzle_fxhall", "rm_fxhall"},
      {"gho_fxhall_fxscene", "ho_fxscene"},
      {"grm_fxscene_back_to_the_fxyard", "rm_fxyard"},
  };
  for (const Case& c : cases) {
    impl->Gate_MDown(c.gate);
    env.Settle();
    EXPECT_EQ(Shown(), c.place) << c.gate;
    // Room and Common each keep the current place, and the two must agree after the change.
    EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), c.place) << c.gate;
  }
  EXPECT_EQ(ScriptErrors(env), 0u);
}

TEST(Gates, AZoomInGrowsFromTheGivenPointOrTheCursor) {
  qvtest::GameEnv env;
  ToPlaces(env);
  CommonImpl::Get()->Gate_MDown("gzz_fxhall_fxbox", eng::Point2{100, 200});
  EXPECT_EQ(cmn().current_zz, "zz_fxbox");
  EXPECT_EQ(eng::O("zz_fxbox").x(), 100);
  EXPECT_EQ(eng::O("zz_fxbox").y(), 200);
  env.Settle();
  auto lines = env.FixtureLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "zz_fxbox.Open"), lines.end());
  // Closes the first zoom-in, so that the click below opens it afresh from another point.
  CommonImpl::Get()->CloseSubRoom();
  env.Settle();

  // The player's click, through the handler the scene binds.
  eng::O("gzz_fxhall_fxbox").on(eng::Ev::Down, "common_impl.Gate_MDown('gzz_fxhall_fxbox')");
  // The bound handler passes no point, so the zoom-in has to take its position from the cursor,
  // which is moved there first.
  env->input().MoveTo({512, 584});
  env->input().Down({512, 584});
  EXPECT_EQ(cmn().current_zz, "zz_fxbox");
  EXPECT_EQ(eng::O("zz_fxbox").x(), 512);
  EXPECT_EQ(eng::O("zz_fxbox").y(), 584);
}

TEST(Gates, AMissingPlaceRaisesTheFailedHandlerMessage) {
  qvtest::GameEnv env;
  ToPlaces(env);
  CommonImpl* impl = CommonImpl::Get();
  const size_t base = ScriptErrors(env);
  // rm_fxcellar is a known module path that this level never loads.
  for (const char* gate : {"grm_fxhall_fxcellar", "gzz_fxhall_fxnowhere", "gmg_fxhall_fxnothing", "gho_fxhall_x"}) {
    size_t before = ScriptErrors(env);
    impl->Gate_MDown(gate);
    env.Settle();
    // Exactly one error for each gate: a failure is neither swallowed nor reported twice by the
    // handler.
    EXPECT_EQ(ScriptErrors(env), before + 1) << gate;
    EXPECT_EQ(Shown(), "rm_fxhall") << gate;
    // A failed zoom-in must not leave its name behind as the open one.
    EXPECT_EQ(cmn().current_zz, "") << gate;
  }
  EXPECT_EQ(svtest::TracedCount(env, "no place rm_fxcellar"), 2u) << "the engine's line and the framework's";
  // Names of no gate kind do nothing at all.
  for (const char* other : {"gxx_fxhall_fxyard", "spr_fxhall_fxyard", "", "g"}) impl->Gate_MDown(other);
  env.Settle();
  EXPECT_EQ(Shown(), "rm_fxhall");
  // The four gates without a target account for all the new errors, so the names of no gate kind,
  // even the empty one and the single letter, raised none.
  EXPECT_EQ(ScriptErrors(env), base + 4);
}

TEST(Gates, InTheReplayAnyGateReturnsToTheExtras) {
  for (bool won : {true, false}) {
    qvtest::GameEnv env;
    ToPlaces(env);
    eng::Json& rec = env.save();
    rec["currentprogress"] = "scr";
    rec["MOD_MASTERSCR_GOTO_ROOM"] = "mg_fxpuzzle";
    // The extra "skiptimer" shows how the reset works: a won game's record is replaced as a whole,
    // not just set to zero field by field.
    eng::Json win = {{"done", won ? 1 : 0}, {"start", 1}, {"skiptimer", 0.5}};
    rec["progress"]["scr"]["win_fxpuzzle"] = win;
    rec["progress"]["scr"]["opn_fxpuzzle"] = {{"done", 1}, {"start", 1}};
    CommonImpl::Get()->Gate_MDown("grm_fxpuzzle_fxhall");
    // The switch is already requested when the call returns; it is carried out in Settle.
    EXPECT_TRUE(env->switch_pending()) << won;
    EXPECT_EQ(rec["is_scr"], true);
    // The stored target room is used up by leaving, so it is switched off again.
    EXPECT_EQ(rec["MOD_MASTERSCR_GOTO_ROOM"], false);
    const eng::Json cleared = {{"done", 0}, {"start", 0}};
    // A game that was won is reset together with its opening event and can be played anew; an
    // unfinished one keeps its progress.
    EXPECT_EQ(rec["progress"]["scr"]["win_fxpuzzle"], won ? cleared : win);
    EXPECT_EQ(rec["progress"]["scr"]["opn_fxpuzzle"]["done"], won ? 0 : 1);
    env.Settle();
    EXPECT_TRUE(cmn().is_inmenunow.value_or(false));
  }
}

TEST(Gates, HoverSetsCursorPopupAndGlow) {
  qvtest::GameEnv env;
  ToPlaces(env);
  Spy popup("interface", {"PopupShow", "PopupHide"});
  CommonImpl* impl = CommonImpl::Get();
  // The glow is found by name: the gate's name followed by "_focus".
  eng::Obj glow = eng::Create(eng::Kind::Sprite, "grm_fxhall_fxyard_focus", eng::O("rm_fxhall"));
  glow.alpha(0);

  impl->Gate_MEnter("grm_fxhall_fxyard");
  EXPECT_EQ(Cursor(), game::CURSOR_UP);
  EXPECT_EQ(popup.calls(), std::vector<std::string>{"PopupShow(pop_fxyard)"});
  env->Advance(0.34);
  EXPECT_DOUBLE_EQ(glow.alpha(), 1) << "lit from dark in a third of a second";

  impl->Gate_MLeave("grm_fxhall_fxyard");
  EXPECT_EQ(Cursor(), game::CURSOR_DEFAULT);
  EXPECT_EQ(popup.calls().back(), "PopupHide()");
  env->Advance(0.5);
  EXPECT_GT(glow.alpha(), 0);
  env->Advance(0.51);
  EXPECT_DOUBLE_EQ(glow.alpha(), 0) << "a full glow fades out in 1 s";

  glow.alpha(0.5);
  impl->Gate_MEnter("grm_fxhall_fxyard");
  // The formula gives 0.707 / 3, about 0.236 s, so the glow is not yet full at 0.2 s and is full
  // at 0.25 s.
  env->Advance(0.2);
  EXPECT_LT(glow.alpha(), 1);
  env->Advance(0.05);
  EXPECT_DOUBLE_EQ(glow.alpha(), 1) << "half lit: (1 - 0.5)^0.5 / 3 s";

  struct Case {
    const char* gate;
    std::optional<int> given;
    int cursor;
  };
  // With no cursor given the kind decides, and an unknown kind gets the default. A given cursor
  // wins over the kind, as the last row shows.
  const Case cases[] = {
      {"gzz_fxhall_fxbox", {}, game::CURSOR_LOUPE},
      {"gmg_fxhall_fxpuzzle", {}, game::CURSOR_LOUPE},
      {"gho_fxhall_fxscene", {}, game::CURSOR_LOUPE},
      {"gxx_fxhall_fxyard", {}, game::CURSOR_DEFAULT},
      {"grm_fxhall_fxyard", game::CURSOR_HAND, game::CURSOR_HAND},
  };
  for (const Case& c : cases) {
    impl->Gate_MEnter(c.gate, c.given);
    EXPECT_EQ(Cursor(), c.cursor) << c.gate;
  }
  impl->Gate_MLeave("gzz_fxhall_fxbox", game::CURSOR_GET);
  EXPECT_EQ(Cursor(), game::CURSOR_GET);
  // The three are the first hover, the half-lit one and the last row of the table.
  EXPECT_EQ(popup.count("PopupShow(pop_fxyard)"), 3u) << "only room gates name their target";

  // In the replay: the up cursor and the glow, but no popup.
  env.save()["currentprogress"] = "scr";
  popup.clear();
  glow.alpha(0);
  impl->Gate_MEnter("grm_fxhall_fxyard");
  EXPECT_EQ(Cursor(), game::CURSOR_UP);
  EXPECT_TRUE(popup.calls().empty());
  env->Advance(0.34);
  EXPECT_DOUBLE_EQ(glow.alpha(), 1);

  // Custom mode without special cursors: the policy shows the default one.
  env.save()["gamemode"] = 3;
  env.save()["gamemode_custom"] = {{"cursor", false}};
  impl->Gate_MEnter("gzz_fxhall_fxbox");
  EXPECT_EQ(Cursor(), game::CURSOR_DEFAULT);
}

TEST(PlaceShortcuts, EnterPlacesClearHintsAndMissTargetsSafely) {
  qvtest::GameEnv env;
  ToPlaces(env);
  Spy popup("interface", {"PopupShow", "PopupHide"});
  CommonImpl* impl = CommonImpl::Get();
  // The framework clears the pointers again as it enters a place: the
  // shortcut's own clearing is the one before its request reaches it.
  auto order = std::make_shared<std::vector<std::string>>();
  // Wraps each operation so that it notes its name and then runs as before. All three write into
  // one list, which shows their order across two modules.
  for (const auto& [module, op] : {std::pair{"common_impl", "DeleteHintFx"}, std::pair{"interface", "CheaterUpdateRoom"},
                                   std::pair{"interface", "CheaterUpdateSubroom"}}) {
    eng::Module* m = eng::Mod(module);
    // Taken before Def puts the wrapper in its place, and empty if the module had no such
    // operation.
    eng::Fn own = m->Op(op);
    std::string name = op;
    // The wrapper holds the list through a shared pointer, so the list lives for as long as the
    // module keeps the wrapper.
    m->Def(op, [order, name, own](const eng::Args& a) -> eng::Value {
      order->push_back(name);
      return own ? own(a) : eng::Value();
    });
  }
  auto cleared_first = [order](const char* request) {
    // Guards the two index reads below. A failed ASSERT leaves only this lambda, and the test
    // itself goes on.
    ASSERT_GE(order->size(), 2u);
    EXPECT_EQ((*order)[0], "DeleteHintFx");
    EXPECT_EQ((*order)[1], request);
    order->clear();
  };
  struct Case {
    const char* what;
    std::function<void()> go;
    const char* place;
  };
  const Case cases[] = {
      {"GotoRm", [impl] { impl->GotoRm("fxyard"); }, "rm_fxyard"},
      {"GotoMg", [impl] { impl->GotoMg("fxpuzzle"); }, "mg_fxpuzzle"},
      {"GotoHo", [impl] { impl->GotoHo("fxscene"); }, "ho_fxscene"},
      {"GotoRm back", [impl] { impl->GotoRm("fxhall"); }, "rm_fxhall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Entering the previous place added entries of its own, which would otherwise stand first.
    order->clear();
    c.go();
    cleared_first("CheaterUpdateRoom");
    env.Settle();
    EXPECT_EQ(Shown(), c.place);
  }
  // Stands for a hint pointer that is still on screen; GotoZz must have deleted it by the time it
  // returns.
  eng::Create(eng::Kind::Sprite, "obj_hint_obj_int_frame_subroom_button", eng::LevelRoot());
  order->clear();
  impl->GotoZz("fxbox", eng::Point2{300, 310});
  cleared_first("CheaterUpdateSubroom");
  EXPECT_EQ(cmn().current_zz, "zz_fxbox");
  EXPECT_EQ(eng::O("zz_fxbox").x(), 300);
  EXPECT_FALSE(eng::Exists("obj_hint_obj_int_frame_subroom_button"));
  env.Settle();

  size_t before = ScriptErrors(env);
  impl->GotoRm("fxnowhere");
  impl->GotoZz("fxnowhere");
  EXPECT_EQ(ScriptErrors(env), before + 2);

  // The older hover pair sets the cursor directly, past the mode policy.
  env.save()["gamemode"] = 3;
  env.save()["gamemode_custom"] = {{"cursor", false}};
  impl->GateMouseEnter(game::CURSOR_HAND, "fxyard");
  EXPECT_EQ(Cursor(), game::CURSOR_HAND);
  impl->GateMouseLeave();
  EXPECT_EQ(Cursor(), game::CURSOR_DEFAULT);
  // One pair only: the shortcuts above showed no popup.
  EXPECT_EQ(popup.calls(), (std::vector<std::string>{"PopupShow(pop_fxyard)", "PopupHide()"}));
}

}  // namespace
