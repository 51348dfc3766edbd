/*
 * Checks how the smart hint picks the next event for the player: the tables it builds from the
 * story order and the hint records, the pruning of done events, and the searches that read them. A
 * test loads a level with a set of done events, changes the scene or the save, and queries
 * common_impl by name. The answer is an event name, or false when nothing can be done. Changes to
 * done events reach the tables through SmartHint_Refresh or SmartHint_Init, whereas shut zones and
 * gates are seen by the next query without a rebuild.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/services3/hint_env.h"

namespace {

using eng::Json;
using game::cmn;
using game::CommonImpl;

// Takes no place: the search starts from where the player is, including an open zoom-in or
// compound view.
eng::Value Nearest() { return eng::Call("common_impl", "SmartHint_GetNearestPrg"); }
Json Table(const char* name) { return eng::Call("common_impl", name).json(); }

// The hint level with a click on the porch's bell that comes last in the
// story, after every action of the porch's inner places.
void ToBellLevel(qvtest::GameEnv& env, std::initializer_list<const char*> done = {}) {
  // The order matters: Prepare sets up the hooks, the lines below change them, and Load then
  // starts the level with the result.
  hintenv::Prepare(env);
  // Goes in before the last event, so the bell becomes number 9 and tutorial_map1 moves to 10.
  env.hooks().events.insert(env.hooks().events.end() - 1, "clk_fxbell");
  // This takes the place of the room's init hook, so the usual records have to be registered here
  // too before the bell's is added.
  env.hooks().init["rm_fxporch"] = [] {
    hintenv::RegisterRecords();
    game::HintRecord bell = hintenv::Record("click", "rm_fxporch");
    bell.use_place = "gfx_fxporch_bell";
    CommonImpl::Get()->hint["clk_fxbell"] = bell;
  };
  hintenv::Load(env, done);
}

TEST(SmartHint, BuildsPerPlaceListsAndAForwardGateGraphAtLevelLoad) {
  qvtest::GameEnv env;
  ToBellLevel(env, {"opn_fxporch", "get_fxlamp"});
  EXPECT_EQ(Table("smart_hint"), Json::parse(R"({
    "rm_fxporch": ["clk_fxbell"], "zz_fxdrawer": ["get_fxring"], "rm_fxattic": ["use_fxring"],
    "mg_fxlock": ["win_fxlock"], "ho_fxshelf": ["win_fxshelf"], "inv_complex_fxpouch": ["clk_fxpouch"]})"))
      << "done events are left out";
  // The full list keeps the done get_fxlamp that the list above has dropped; both are in story
  // order.
  EXPECT_EQ(Table("smart_hint_full")["rm_fxporch"], Json::parse(R"(["get_fxlamp", "clk_fxbell"])"));
  // This graph ties a room to its inner places in both directions. The way on to the attic is in
  // the full graph below instead.
  EXPECT_EQ(Table("smart_hint_connections"), Json::parse(R"({
    "zz_fxdrawer": "rm_fxporch", "mg_fxlock": "rm_fxporch", "ho_fxshelf": "rm_fxporch",
    "rm_fxporch": ["zz_fxdrawer", "mg_fxlock", "ho_fxshelf"]})"))
      << "a compound view's room is no room of the level";
  // The attic's gate back to the porch leads backwards in the story.
  EXPECT_EQ(Table("smart_hint_connections_full"), Json::parse(R"({
    "rm_fxporch": ["zz_fxdrawer", "rm_fxattic", "mg_fxlock", "ho_fxshelf"], "rm_fxattic": [],
    "inv_complex_inv": []})"));
  // Numbers are places in the story, counted from 1.
  EXPECT_EQ(Table("smart_hint_prg_id")["opn_fxporch"], 1);
  EXPECT_EQ(Table("smart_hint_prg_id")["clk_fxbell"], 9);

  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetRoomParent", {"rm_fxattic"}), eng::Value("rm_fxporch"));
  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetRoomParent", {"rm_fxporch"}), eng::Value(false))
      << "reached only through a gate of a place that comes later";
  // Lists the gates to other rooms that stand in the given place. A zoom-in without any and an
  // unknown name both give an empty array, not false.
  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetObjGates", {"rm_fxattic"}).json(),
            Json::array({"grm_fxattic_fxporch"}));
  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetObjGates", {"zz_fxdrawer"}).json(), Json::array());
  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetObjGates", {"rm_nowhere"}).json(), Json::array());
}

// The story walk keeps a copy of the tables across the level starts it
// makes: the copy holds its names apart from the records and the module.
TEST(SmartHint, ACopyOfTheTablesStaysWholeOnceItsLevelIsGone) {
  qvtest::GameEnv env;
  ToBellLevel(env, {"opn_fxporch", "get_fxlamp"});
  // A copy by value, taken while the level is alive. If it merely referred to names in the records
  // or the module, they would be gone after the clear and the level switch below.
  const game::SmartHint copy = CommonImpl::Get()->smart_hint;
  // The expected values are fixed as JSON now, because the module's own tables change with the new
  // level.
  const Json lists = Table("smart_hint"), full = Table("smart_hint_full"), links = Table("smart_hint_connections");
  CommonImpl::Get()->hint.clear();
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_EQ(copy.SmartHintJson(), lists);
  EXPECT_EQ(copy.SmartHintFullJson(), full);
  EXPECT_EQ(copy.ConnectionsJson(), links);
}

TEST(SmartHint, PrunesDoneEventsFromTheFrontOnlyAndNeverGivesThem) {
  qvtest::GameEnv env;
  ToBellLevel(env, {"opn_fxporch"});
  // The bell comes after get_fxlamp in the porch's list. Pruning stops at the first open event, so
  // the done bell stays behind it and the search has to skip it.
  hintenv::SetDone("clk_fxbell");
  eng::Call("common_impl", "SmartHint_Refresh");
  EXPECT_EQ(Table("smart_hint")["rm_fxporch"], Json::parse(R"(["get_fxlamp", "clk_fxbell"])"))
      << "a done event behind an open one stays";
  // Shuts the lamp and the three gates to inner places, which leaves the done bell as the one
  // candidate.
  eng::O("spr_fxporch_lamp").input(false);
  eng::O("gzz_fxporch_fxdrawer").input(false);
  eng::O("gmg_fxporch_fxlock").input(false);
  eng::O("gho_fxporch_fxshelf").input(false);
  EXPECT_EQ(Nearest(), eng::Value(false)) << "the done bell is never given";
  // With the lamp done as well, pruning runs through both entries and empties the list.
  hintenv::SetDone("get_fxlamp");
  eng::Call("common_impl", "SmartHint_Refresh");
  EXPECT_FALSE(Table("smart_hint").contains("rm_fxporch")) << "an emptied list loses its key";
}

TEST(SmartHint, GivesTheNearestDoableEventOfThePlayersPlace) {
  struct Case {
    const char* what;
    std::function<void(qvtest::GameEnv&)> setup;
    eng::Value answer;
  };
  // Picks the call by the name's prefix: zz_ places are zoom-ins inside a room, the others are
  // entered as rooms.
  auto enter = [](const char* place) {
    return [place](qvtest::GameEnv& env) {
      if (std::string(place).rfind("zz_", 0) == 0)
        cmn().GotoSubRoom(place);
      else
        game::Common::Get()->GotoRoom(place);
      env.Settle();
    };
  };
  // The names are copied into a vector because the array behind an initializer_list is gone by the
  // time the returned function runs.
  auto shut = [](std::initializer_list<const char*> objs) {
    std::vector<std::string> names(objs.begin(), objs.end());
    return [names](qvtest::GameEnv&) {
      for (const auto& n : names) eng::O(n).input(false);
    };
  };
  // All cases start with the porch open and the lamp taken. The bell is number 9 and the drawer's
  // ring number 3, yet the bell wins because it is in the player's own place. Once it is shut, the
  // inner places compete by story number: ring 3, then lock 6, then shelf 7, each while its gate
  // is open.
  const Case cases[] = {
      {"the room's own action before an earlier one in its zoom-in", nullptr, "clk_fxbell"},
      {"else the earliest of its inner places", shut({"gfx_fxporch_bell"}), "get_fxring"},
      {"a zoom-in whose gate is shut gives nothing", shut({"gfx_fxporch_bell", "gzz_fxporch_fxdrawer"}), "win_fxlock"},
      {"a mini-game with nothing doable gives its own win while its gate is open",
       shut({"gfx_fxporch_bell", "gzz_fxporch_fxdrawer", "mg_fxlock"}), "win_fxlock"},
      {"a scene without a record to act on gives its win",
       shut({"gfx_fxporch_bell", "gzz_fxporch_fxdrawer", "gmg_fxporch_fxlock"}), "win_fxshelf"},
      {"nothing open", shut({"gfx_fxporch_bell", "gzz_fxporch_fxdrawer", "gmg_fxporch_fxlock", "gho_fxporch_fxshelf"}),
       false},
      {"a started click counts though its zone is shut",
       [](qvtest::GameEnv& env) {
         eng::O("gfx_fxporch_bell").input(false);
         // The event is started but not done, which keeps it on offer even with its zone shut.
         env.save()["progress"]["std"]["clk_fxbell"]["start"] = 1;
       },
       "clk_fxbell"},
      {"inside the zoom-in: its action", enter("zz_fxdrawer"), "get_fxring"},
      {"inside the zoom-in with nothing doable there: the room's answer",
       [enter](qvtest::GameEnv& env) {
         // Shut before the zoom-in is entered, so the search finds nothing there and has to fall
         // back to the room around it.
         eng::O("spr_fxdrawer_ring").input(false);
         enter("zz_fxdrawer")(env);
       },
       "clk_fxbell"},
      {"in the mini-game", enter("mg_fxlock"), "win_fxlock"},
      {"in a room whose item is not in the bar", enter("rm_fxattic"), false},
      {"in that room with the item in the bar",
       [enter](qvtest::GameEnv& env) {
         // Having the item in the bar is the one difference from the case before, and it turns
         // false into use_fxring.
         hintenv::GiveItem("inv_fxring");
         enter("rm_fxattic")(env);
       },
       "use_fxring"},
      {"with a compound view open and nothing to do in it: the room's answer",
       [](qvtest::GameEnv&) {
         // Replaces the interface's answer so that the compound view counts as open, without
         // building the view. The clasp its action needs is absent, so the answer comes from the
         // room.
         eng::Mod("interface")->Def("GetCurrentComplexInv", [](const eng::Args&) -> eng::Value {
           return "inv_complex_fxpouch";
         });
       },
       "clk_fxbell"},
      {"with its clasp there: the view's action",
       [](qvtest::GameEnv&) {
         eng::Mod("interface")->Def("GetCurrentComplexInv", [](const eng::Args&) -> eng::Value {
           return "inv_complex_fxpouch";
         });
         // The zone of the view's action now exists and takes input, so the view's event goes
         // before the room's.
         eng::Create(eng::Kind::Sprite, "gfx_fxpouch_clasp").input(true);
       },
       "clk_fxpouch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    ToBellLevel(env, {"opn_fxporch", "get_fxlamp"});
    // The first case has no setup and runs on the level as loaded.
    if (c.setup) c.setup(env);
    EXPECT_EQ(Nearest(), c.answer);
  }
}

TEST(SmartHint, AMiniGameOrSceneWonGivesNothing) {
  qvtest::GameEnv env;
  hintenv::ToHintLevel(env, {"opn_fxporch"});
  // Asks about a place by name, so the player doesn't have to be in it.
  auto in = [](const char* place) { return eng::Call("common_impl", "SmartHint_GetNearestPrg_InMgHo", {place}); };
  EXPECT_EQ(in("ho_fxshelf"), eng::Value("win_fxshelf"));
  hintenv::SetDone("win_fxshelf");
  eng::Call("common_impl", "SmartHint_Refresh");
  EXPECT_EQ(in("ho_fxshelf"), eng::Value(false));
}

TEST(SmartHint, AnItemIsUsableOnlyInTheBarAndDraggableAndTheHelperWhileShown) {
  struct Case {
    const char* what;
    const char* item;
    std::function<void()> setup;
    bool usable;
  };
  // Being in the bar and being draggable are both needed: each has a case where it alone is
  // missing. The helper instead needs its widget module and a visible object.
  const Case cases[] = {
      {"in the bar, draggable", "inv_fxring", [] { hintenv::GiveItem("inv_fxring"); }, true},
      {"in the bar, held back", "inv_fxring",
       [] {
         hintenv::GiveItem("inv_fxring");
         // Still in the bar, but it can't be dragged now.
         eng::O("inv_fxring").drag(false);
       },
       false},
      {"not in the bar", "inv_fxring", [] { eng::Create(eng::Kind::Sprite, "inv_fxring").drag(true); }, false},
      {"a hub outside the bar", "inv_fxring",
       [] {
         // The hub is named like a slot of the bar but hangs directly on the interface root, so a
         // matching name isn't enough to count as being in the bar.
         eng::Obj hub = eng::Create(eng::Kind::Node, "hub_int_inventory_fxring", eng::InterfaceRoot());
         eng::Create(eng::Kind::Sprite, "inv_fxring", hub).drag(true);
       },
       false},
      {"in the replay mode", "inv_fxring",
       [] {
         hintenv::GiveItem("inv_fxring");
         game::Save()["currentprogress"] = "scr";
       },
       false},
      {"the helper without its widget", "obj_helper_cursor_drag",
       [] { eng::Create(eng::Kind::Sprite, "obj_helper_cursor_drag"); }, false},
      {"the helper shown", "obj_helper_cursor_drag",
       [] {
         // The module's presence is what tells the shown helper from the case above, where the
         // same object exists without it.
         eng::E().modules().Put(std::make_unique<eng::Module>("int_helper"));
         eng::Create(eng::Kind::Sprite, "obj_helper_cursor_drag");
       },
       true},
      {"the helper hidden", "obj_helper_cursor_drag",
       [] {
         eng::E().modules().Put(std::make_unique<eng::Module>("int_helper"));
         eng::Create(eng::Kind::Sprite, "obj_helper_cursor_drag").visible(false);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    hintenv::ToHintLevel(env, {"opn_fxporch"});
    c.setup();
    EXPECT_EQ(eng::Call("common_impl", "SmartHint_IsInvItemUsable", {c.item}), eng::Value(c.usable));
  }
}

TEST(SmartHint, TheWiderSearchGoesThroughOpenRoomGatesAndNeverLoops) {
  qvtest::GameEnv env;
  // Leaves use_fxring as the next thing to do; it lies in the attic, one room gate away from the
  // porch.
  hintenv::ToHintLevel(env, {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic", "win_fxlock", "win_fxshelf"});
  hintenv::GiveItem("inv_fxring");
  auto full = [] { return eng::Call("common_impl", "SmartHint_GetNearestPrg_Full", {"rm_fxporch"}); };
  // The search starts at the porch, finds nothing to do there and goes on through the open gate to
  // the attic.
  EXPECT_EQ(full(), eng::Value("use_fxring"));
  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetConnectedActiveRooms", {"rm_fxporch", ""}).json(),
            Json::array({"rm_fxattic"}));

  // Gate data that leads round in a circle, with nothing to do anywhere.
  hintenv::SetDone("use_fxring");
  // A reference to the live table, so the edit below is what the next search sees.
  auto& links = CommonImpl::Get()->smart_hint.connections_full;
  // The porch already leads to the attic, so this closes the circle. The search has to remember
  // the rooms it has visited, or it would go round without end once use_fxring is done.
  links.targets["rm_fxattic"] = {"rm_fxporch"};
  EXPECT_EQ(full(), eng::Value(false));
  // A shut gate takes its room out of the connected ones although the link stays in the table.
  eng::O("grm_fxporch_fxattic").input(false);
  EXPECT_EQ(eng::Call("common_impl", "SmartHint_GetConnectedActiveRooms", {"rm_fxporch", ""}).json(), Json::array());
}

// The tables are built from look-ups in name order; they must answer for the
// story order all the same, a repeated event and a lost record included.
TEST(SmartHint, TablesKeepTheStoryOrderWithARepeatedEventAndALostRecord) {
  qvtest::GameEnv env;
  hintenv::Prepare(env);
  // Puts get_fxlamp in twice, at places 2 and 9, with tutorial_map1 pushed to 10.
  env.hooks().events.insert(env.hooks().events.end() - 1, "get_fxlamp");
  hintenv::Load(env, {"use_fxring"});
  // The record is removed after loading, and the tables are then built again by the Init call so
  // that they meet the gap.
  env.save()["progress"]["std"].erase("get_fxring");
  eng::Call("common_impl", "SmartHint_Init");

  // Exactly one trace: the missing record is reported once for the whole build, not for each
  // look-up.
  EXPECT_EQ(svtest::TracedCount(env, "ERROR! You try to check unexist progress get_fxring in std"), 1u);
  EXPECT_EQ(Table("smart_hint")["zz_fxdrawer"], Json::array({"get_fxring"})) << "no record reads as not done";
  EXPECT_FALSE(Table("smart_hint").contains("rm_fxattic")) << "its only event is done";
  // The list keeps both occurrences, while the number table below can hold one number for the
  // name.
  EXPECT_EQ(Table("smart_hint_full")["rm_fxporch"], Json::parse(R"(["get_fxlamp", "get_fxlamp"])"));
  // The numbers go from 8 to 10: place 9 belongs to the repeated lamp, which stays at 2, and later
  // events are not moved up to fill the gap.
  EXPECT_EQ(Table("smart_hint_prg_id"), Json::parse(R"({"opn_fxporch": 1, "get_fxlamp": 2, "get_fxring": 3,
    "opn_fxattic": 4, "use_fxring": 5, "win_fxlock": 6, "win_fxshelf": 7, "clk_fxpouch": 8, "tutorial_map1": 10})"))
      << "a repeated event keeps its first place";
}

}  // namespace
