/*
 * Runs the main story's inventory module against the real bar and the drop handling on the fixture
 * level. Items reach the bar through `InventoryItemAdd`, either handed over directly or replayed
 * from saved events, and the checks read the result off sprites, counters and drag flags. Where an
 * outcome is a call into another module, a `Spy` records it as text such as `use_meat(inv_meat)`.
 * Setup put into `before_load` has to be in place before the level starts, and `Settle` has to run
 * before anything that waits for a flight or an animation is checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/level_inv.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

using svtest::Spy;

// The fixture level with the real bar and the main story's inventory
// module, the items of one multi-part item waiting in its holder.
struct InvEnv : qvtest::GameEnv {
  // The first four characters, `inv_`, are cut off to name everything else: `inv_rose` with 5
  // parts gives the events `get_rose1` to `get_rose5`, the layers `inv_rose1` to `inv_rose5` and
  // the counter `anm_rose`. The names must match what the collectors in `level_inv` look up.
  InvEnv(const std::string& item, int parts) {
    hooks().events = {"opn_fxhall"};
    const std::string short_name = item.substr(4);
    for (int n = 1; n <= parts; ++n) hooks().events.push_back("get_" + short_name + std::to_string(n));
    // Captured by value, because the hook runs at the level start, after the constructor's
    // arguments are gone.
    hooks().before_load = [item, short_name, parts] {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Inventory, 9});
      eng::Obj hub = eng::Create(eng::Kind::Node, "level_inv_hub", eng::LevelRoot()).visible(false);
      eng::Create(eng::Kind::Sprite, item, hub).size(60, 60).input(true);
      for (int n = 1; n <= parts; ++n) eng::Create(eng::Kind::Sprite, item + std::to_string(n), hub).visible(false);
      eng::Obj counter = eng::Create(eng::Kind::Anim, "anm_" + short_name, hub);
      // One frame more than there are parts, so the frame number is the number of parts found: 0
      // for none, 5 for a whole rose.
      counter.get()->sequences["parts"] = {parts + 1, 25};
      counter.set_frame("parts", 0);
      if (eng::Load(game::kLevelInvPath)) eng::Call("level_inv", "Init");
    };
  }
  // A part's pick-up as a room's handler does it: the item flies in from
  // `from` (at once without one) and its collector follows.
  static void PickUp(const std::string& collector, const std::string& item, const std::string& event,
                     const std::string& from = "") {
    // The event is done at once, but the collector waits for the landing. While a part flies, the
    // done events are therefore ahead of the counter, which is the state the overlap test needs.
    game::cmn().SetEventDone(event);
    eng::Call("interface", "InventoryItemAdd",
              {item, from, eng::Value([collector, event] { eng::Call("level_inv", collector, {event}); })});
  }
};

// Only makes the sprite that a flight starts from; it marks no event and adds nothing to the bar.
void Pickup(const std::string& name, double x) {
  eng::Create(eng::Kind::Sprite, name, eng::O("rm_fxhall")).pos(x, 0).size(40, 40).input(true);
}

// Runs the item's enter handler directly, so the pointer's position plays no part.
void Hover(const std::string& item) { eng::E().Run(eng::O(item).handler(eng::Ev::Enter), "test hover"); }

}  // namespace

// Two rose petals in the air at once: the first to land leaves the rose as
// it was, the last one completes it; a complete rose names itself once per
// hover, however often it was checked.
TEST(MultiPartItems, OverlappingFlightsLetTheLastLandingDecide) {
  InvEnv env("inv_rose", 5);
  env.StartLevel();
  // No source sprite is given, so all three land at once and the counter can be read without
  // advancing time.
  for (const char* ev : {"get_rose1", "get_rose2", "get_rose3"}) InvEnv::PickUp("ProcessGetRoseAll", "inv_rose", ev);
  EXPECT_EQ(eng::O("anm_rose").frame(), 3);
  EXPECT_FALSE(eng::O("inv_rose").drag());
  Pickup("spr_rose4", -100);
  Pickup("spr_rose5", 100);
  InvEnv::PickUp("ProcessGetRoseAll", "inv_rose", "get_rose4", "spr_rose4");
  // The head start of the fourth petal. After the next 0.5 s it has flown for 0.7 s and must be
  // down, while the fifth has flown for 0.5 s and must not be; a changed flight time can break
  // this window.
  env->Advance(0.2);
  InvEnv::PickUp("ProcessGetRoseAll", "inv_rose", "get_rose5", "spr_rose5");
  env->Advance(0.5);
  EXPECT_EQ(eng::O("anm_rose").frame(), 4) << "the fourth petal has landed";
  EXPECT_FALSE(eng::O("inv_rose").drag()) << "the fifth is still in the air";
  env.Settle();
  EXPECT_EQ(eng::O("anm_rose").frame(), 5);
  EXPECT_TRUE(eng::O("inv_rose").drag());
  EXPECT_FALSE(eng::O("inv_rose4").visible()) << "the rose has no layers";

  eng::Call("level_inv", "ProcessDragChecker", {"inv_rose", "get_rose5",
                                                eng::Json::array({"get_rose1", "get_rose2", "get_rose3", "get_rose4",
                                                                  "get_rose5"})});
  // Set after the repeated check above, so the count holds only what the hover itself shows. A
  // check that added its popup handler a second time would give 2 here.
  Spy popup("interface", {"PopupShow"});
  Hover("inv_rose");
  EXPECT_EQ(popup.count("PopupShow(pop_inv_rose_all)"), 1u);
}

// A reload with three of four skull pieces rebuilds the skull from the
// replayed pick-ups: three layers, three counter frames, not draggable.
TEST(MultiPartItems, ReloadRebuildsAPartlyFoundItem) {
  InvEnv env("inv_skull", 4);
  // Stands in for the room's own subscriptions: on a reload each done event calls its subscriber,
  // which adds the skull again and then runs the collector for that piece.
  env.hooks().init["rm_fxhall"] = [] {
    for (int n = 1; n <= 4; ++n) {
      const std::string ev = "get_skull" + std::to_string(n);
      game::cmn().AddSubscriber(ev, [ev] {
        eng::Call("interface", "InventoryItemAdd",
                  {"inv_skull", "", eng::Value([ev] { eng::Call("level_inv", "ProcessGetSkullAll", {ev}); })});
      });
    }
  };
  env.Start();
  env.Settle();
  // Written straight into the save, past the event calls, so the running level collects nothing
  // and the skull can only come from the replay in the level switch.
  for (const char* ev : {"get_skull1", "get_skull2", "get_skull3"})
    env.save()["progress"]["std"][ev] = {{"done", 1}, {"start", 0}};
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_EQ(eng::O("anm_skull").frame(), 3);
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(eng::O("inv_skull" + std::to_string(n)).visible(), n <= 3) << n;
  EXPECT_FALSE(eng::O("inv_skull").drag());
}

// Drops that no hint record takes: the extra reactions of the main story,
// each on its own zone, and none while a compound-item view is shown.
TEST(ExtraDropReactions, RowsReachTheirRoomsRemarksAndAnimations) {
  struct Case {
    const char* item;
    const char* zone;
    const char* module;
    const char* call;
  };
  // The last column is the exact text the spy must record. An empty module marks the row whose
  // reaction is an animation instead of a call.
  const Case cases[] = {
      {"inv_saddle", "gfx_stable_meat_zone", "rm_darkstreet", "idle_meat()"},
      {"inv_saddle", "gfx_stable_file_stable_zone", "rm_darkstreet", "idle_file_stable()"},
      {"inv_saddle", "gfx_stable_bridle_zone", "rm_darkstreet", "idle_bridle()"},
      {"inv_cup2", "gfx_basrelief_cup1_zone", "rm_entrypoint", "use_cup2(inv_cup2)"},
      {"inv_meat", "obj_stable_meat_zone_dop", "rm_darkstreet", "use_meat(inv_meat)"},
      {"obj_helper_cursor_drag", "gfx_balcony_flaregun_zone", "interface", "BBTShow(bbt_wrong_sherif_on_griffin, {})"},
      {"inv_kingamulet", "obj_castlegate_wrongzone", "", ""},
  };
  // Every row runs in both modes, each time in a new environment, so no lock, sound or moved item
  // carries over from the row before.
  for (bool view : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.item) + " on " + c.zone + (view ? " in a view" : ""));
      qvtest::GameEnv env;
      env.StartLevel();
      eng::Load(game::kLevelInvPath);
      eng::Create(eng::Kind::Sprite, c.zone, eng::O("rm_fxhall")).pos(0, 0).size(100, 100).input(true);
      // An item of the level's inventory is brought out of its hub.
      if (eng::Exists(c.item))
        eng::O(c.item).attach(eng::O("rm_fxhall"));
      else
        eng::Create(eng::Kind::Sprite, c.item, eng::O("rm_fxhall"));
      // Small and close to the zone's position, so that the item overlaps the zone when it is
      // dropped.
      eng::O(c.item).pos(10, 10).size(20, 20);
      if (view) {
        // A minimal view module: it answers that it is on screen and which item it shows.
        auto* v = env->modules().Put(std::make_unique<eng::Module>("int_complex_inv"));
        v->Def("IsOnScreen", [](const eng::Args&) -> eng::Value { return true; });
        v->Def("GetCurrentName", [](const eng::Args&) -> eng::Value { return "inv_complex_bag"; });
        eng::Create(eng::Kind::Node, "int_complex_inv", eng::InterfaceRoot());
      }
      const std::string call = c.call;
      // The spy takes a bare method name, so the text is cut at the bracket: `use_cup2(inv_cup2)`
      // becomes `use_cup2`.
      Spy room(*c.module ? c.module : "rm_castle", {call.substr(0, call.find('('))});
      Spy helper("interface", {"HelperWrongApply"});
      // Created for every row, so that the view mode can also prove the gate stayed still.
      eng::Obj gate = eng::Create(eng::Kind::Anim, "anm_castlegate_anm_castlegate", eng::O("rm_fxhall"));
      gate.get()->sequences["hhflags"] = {10, 25};
      eng::Call("common_impl", "UseItem", {c.item});
      // The wrong-apply sound tells a refused drop from one that a row took.
      const bool wrong = eng::SoundPlaying("assets/levels/common/audio/reserved/aud_wrong_apply");
      if (view) {
        EXPECT_EQ(room.count(call), 0u) << "no row of the main story applies inside a view";
        EXPECT_NE(gate.seq(), "hhflags");
        EXPECT_TRUE(wrong);
        continue;
      }
      EXPECT_FALSE(wrong);
      if (*c.module) {
        // Compares the whole list, so a second call fails as well as a missing one.
        EXPECT_EQ(room.calls(), std::vector<std::string>{call});
      }
      if (std::string(c.item) == "obj_helper_cursor_drag") {
        EXPECT_EQ(helper.calls().size(), 1u);
      }
      if (std::string(c.item) == "inv_kingamulet") {
        // Input is locked as soon as the drop is taken and must be free again once the gate's
        // animation has run out.
        EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow());
        EXPECT_EQ(gate.seq(), "hhflags");
        EXPECT_TRUE(gate.playing());
        env.Settle();
        EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
      }
    }
  }
}

// The treasure map unfolds as it leaves the bar and folds back when it is
// dropped where it does not belong; over the near-tower's zone it is used.
TEST(TreasureMap, UnfoldsOnTheDragAndFoldsBackOrIsUsedAtTheDrop) {
  // Both rounds share the same drag and part only at the release point.
  for (bool on_zone : {false, true}) {
    SCOPED_TRACE(on_zone ? "on its zone" : "elsewhere");
    qvtest::GameEnv env;
    env.hooks().before_load = [] {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Inventory, 9});
      if (eng::Load(game::kLevelInvPath)) eng::Call("level_inv", "Init");
    };
    env.StartLevel();
    eng::Create(eng::Kind::Sprite, "gfx_neartower_treasuremap_zone", eng::O("rm_fxhall")).pos(0, 0).size(200, 200)
        .input(true);
    Spy remarks("interface", {"BBTShow"});
    Spy use("common_impl", {"UseItem"});
    eng::Call("interface", "InventoryItemAdd", {"inv_treasuremap"});
    env.Settle();
    eng::Object* hit = env->input().Down(eng::O("inv_treasuremap").world());
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(env->input().DragStart(*hit)) << "hit " << hit->name;
    // Time for the unfolding to finish: the open map is then fully visible and the folded back
    // fully hidden.
    env->Advance(0.5);
    EXPECT_EQ(eng::O("inv_treasuremap_mmg").alpha(), 1);
    EXPECT_EQ(eng::O("inv_treasuremap_back").alpha(), 0);
    const eng::Point2 to = on_zone ? eng::O("gfx_neartower_treasuremap_zone").world() : eng::Point2{900, 100};
    env->input().Move(to);
    env->input().Release(to);
    env.Settle();
    // Over the zone the drop must reach `UseItem` exactly once; folding back is checked only for
    // the other round.
    if (on_zone) {
      EXPECT_EQ(use.calls(), std::vector<std::string>{"UseItem(inv_treasuremap)"});
      continue;
    }
    EXPECT_EQ(remarks.count("BBTShow(bbt_treasuremap_wrong, {})"), 1u);
    EXPECT_TRUE(use.calls().empty());
    EXPECT_EQ(eng::O("inv_treasuremap_mmg").alpha(), 0);
    EXPECT_EQ(eng::O("inv_treasuremap_back").alpha(), 1);
  }
}
