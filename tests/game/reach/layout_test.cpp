// The shipped layout played with a pointer: exits left by a click at their
// centre, the inventory bar's pin, arrows and slots beside the HUD buttons,
// and the two compound-item puzzles solved by presses where the hit
// test finds their pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "tests/game/reach/reach.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"
#include "tests/support/pointer.h"

namespace {

using rmtest::StoryRoom;

void Widen(StoryRoom& r, double w) {
  r->display().app_w = w;
  eng::Send(eng::msg::kTextureUpdate);
  r.Settle(5);
}

void PinBarOpen(StoryRoom& r) {
  eng::Call("int_inventory", "SetAutohide", {false, true});
  r.Settle(2);
}

// Presses where the hit test finds the object inside the field; what the
// press hit ("" when no point of it is reachable).
std::string Press(StoryRoom& r, const std::string& name, double settle = 30) {
  eng::Object* o = r->scene().Find(name);
  if (!o) return "(no " + name + ")";
  eng::Point2 at;
  if (!r->scene().ReachPoint(*o, reach::FieldOf(r->display().app_w), at)) return "";
  r->input().MoveTo(at);
  const eng::Object* hit = r->input().Down(at);
  std::string taken = hit ? hit->name : "";
  r->input().Up(at);
  r.Settle(settle);
  return taken;
}

// A drag by the pointer from where the hit test finds `obj` to the middle
// of `onto`.
bool DragOnto(StoryRoom& r, const std::string& obj, const std::string& onto) {
  eng::Object* o = r->scene().Find(obj);
  eng::Point2 from, to = qvtest::MiddleOf(r.engine(), onto);
  if (!o || !r->scene().ReachPoint(*o, reach::FieldOf(r->display().app_w), from)) return false;
  r->input().MoveTo(from);
  if (!r->input().DragStart(*o)) return false;
  for (int k = 1; k <= 20; ++k) {
    r->input().Move({from.x + (to.x - from.x) * k / 20, from.y + (to.y - from.y) * k / 20});
    r->Frame();
  }
  r->input().Release(to);
  r.Settle();
  return true;
}

// The bar's items in list order.
std::vector<std::string> Bar(StoryRoom& r) {
  std::vector<std::string> out;
  if (auto* bar = r.engine().modules().Find<game::IntInventory>("int_inventory"))
    for (const auto& e : bar->objects()) out.push_back(e.name);
  return out;
}

// The bar's items that the window shows now, in list order.
std::vector<std::string> Window(StoryRoom& r) {
  std::vector<std::string> shown;
  for (const std::string& item : Bar(r)) {
    eng::Object* o = r->scene().Find(item);
    if (o && r->scene().TakesInput(*o) && r->scene().Invertible(*o)) shown.push_back(item);
  }
  return shown;
}

TEST(Layout, ThePinTheArrowsAndEverySlotTakeTheirClicksWithTheBarOpen) {
  const char* const kItems[] = {"inv_crown", "inv_star2", "inv_magicwater", "inv_resinbranch", "inv_portalstone",
                                "inv_bucket", "inv_unlittorch", "inv_rod", "inv_handle", "inv_paper"};
  for (double w : {1024.0, 1366.0}) {
    SCOPED_TRACE(w);
    StoryRoom r;
    r.Enter("rm_square", "get_rod");
    for (const char* item : kItems) eng::Call("interface", "InventoryItemAdd", {item, ""});
    r.Settle();
    Widen(r, w);
    PinBarOpen(r);
    ASSERT_GT(Bar(r).size(), 8u);
    // The HUD beside the open bar still takes its presses.
    for (const char* hud : {"obj_int_button_menu", "obj_int_button_map", "obj_int_button_guide",
                            "obj_int_button_hint_button", "obj_helper_cursor_drag"}) {
      eng::Point2 at;
      EXPECT_TRUE(r->scene().ReachPoint(*r->scene().Find(hud), reach::FieldOf(w), at)) << hud;
    }

    // Every slot of the window, then the window moved a step each way.
    const std::vector<std::string> first = Window(r);
    ASSERT_EQ(first.size(), 7u);
    for (const std::string& item : first) EXPECT_EQ(qvtest::PressOn(r.engine(), item), item);
    for (const char* arrow : {"obj_int_inventory_btn_left", "obj_int_inventory_btn_right"}) {
      ASSERT_TRUE(r->scene().TakesInput(*r->scene().Find(arrow))) << arrow;
      const std::vector<std::string> before = Window(r);
      EXPECT_EQ(qvtest::PressOn(r.engine(), arrow), arrow);
      EXPECT_NE(Window(r), before) << arrow << " moved the window";
      for (const std::string& item : Window(r)) EXPECT_EQ(qvtest::PressOn(r.engine(), item), item);
    }

    // The pin lets the bar hide again; no hint is given.
    svtest::Spy hints("common_impl", {"ButtonHint_Click"});
    EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_lock"), "obj_int_button_lock");
    EXPECT_TRUE(eng::Call("int_inventory", "GetAutohide").truthy());
    EXPECT_EQ(hints.calls(), std::vector<std::string>{});
    EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_hint_button"), "obj_int_button_hint_button");
    EXPECT_EQ(hints.calls().size(), 1u);
  }
}

// The pin and the key-task button take their clicks wherever the bar
// stands, pinned open or slid down, beside the hint, a game's skip, the menu
// and the companion; the open bar's arrows too.
TEST(Layout, ThePinTakesItsClickWhereverTheBarStands) {
  for (double w : {1024.0, 1366.0})
    for (bool game : {false, true}) {
      SCOPED_TRACE(std::string(game ? "the door lock's skip" : "the hint") + " at " + std::to_string(int(w)));
      StoryRoom r;
      // A current objective: its button stands on the bar beside the pin.
      r.before_load = [&r] { r.save()["task_current_std"] = "leveltask_1"; };
      r.Enter("rm_hall", "win_roomdoors");
      for (const char* item : {"inv_crown", "inv_star2", "inv_magicwater", "inv_resinbranch", "inv_portalstone",
                               "inv_bucket", "inv_unlittorch", "inv_rod", "inv_handle"})
        eng::Call("interface", "InventoryItemAdd", {item, ""});
      r.Settle();
      Widen(r, w);
      if (game) {
        r.OpenZoom("gzz_hall_roomdoors");
        r.Press("gfx_roomdoors_win_roomdoors_zone");
        ASSERT_TRUE(r->scene().TakesInput(*r->scene().Find("obj_int_button_skip_button"))) << "the game's skip shows";
      }
      PinBarOpen(r);
      svtest::Spy buttons("common_impl", {"ButtonHint_Click", "ButtonSkip_Click"});
      for (const char* arrow : {"obj_int_inventory_btn_left", "obj_int_inventory_btn_right"})
        EXPECT_EQ(qvtest::PressOn(r.engine(), arrow), arrow);
      EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_task"), "obj_int_button_task");
      EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_lock"), "obj_int_button_lock");
      EXPECT_EQ(eng::O("int_inventory_impl").y(), 802) << "unpinned, the bar slides down";
      EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_task"), "obj_int_button_task");
      EXPECT_EQ(qvtest::PressOn(r.engine(), "obj_int_button_lock"), "obj_int_button_lock");
      EXPECT_FALSE(eng::Call("int_inventory", "GetAutohide").truthy()) << "pinned again from below";
      EXPECT_EQ(eng::O("int_inventory_impl").y(), 699);
      EXPECT_EQ(buttons.calls(), std::vector<std::string>{});
    }
}

TEST(Layout, EachExitIsLeftByAClickAtItsCentreAtBothWidthsWithTheBarOpen) {
  const struct {
    const char* room;
    const char* upto;  // every event before it done
    const char* exit;
    const char* to;
  } cases[] = {
      {"rm_square", "get_rod", "grm_square_entrypoint", "rm_entrypoint"},
      {"rm_square", "opn_lake", "grm_square_lake", "rm_lake"},
      {"rm_cave", "get_princessamulet", "grm_cave_entrypoint", "rm_entrypoint"},
      {"rm_gateway", "get_netting", "grm_gateway_square", "rm_square"},
      {"rm_entrypoint", "opn_cave", "grm_entrypoint_cave", "rm_cave"},
      {"rm_entrypoint", "opn_square", "grm_entrypoint_square", "rm_square"},
  };
  for (double w : {1024.0, 1366.0})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.exit) + " at " + std::to_string(int(w)));
      StoryRoom r;
      r.Enter(c.room, c.upto);
      ASSERT_EQ(r.Shown(), c.room);
      eng::Send(game::Event_Tutorial_Click, {{"button_id", "no"}});
      r.Settle();
      Widen(r, w);
      PinBarOpen(r);
      EXPECT_EQ(qvtest::PressOn(r.engine(), c.exit), c.exit);
      EXPECT_EQ(r.Shown(), c.to);
    }
}

// A remark's caption takes the presses of the screen's top band while it
// shows, and the key-task dialog those of its panel below it: an exit there
// would be out of reach meanwhile.
TEST(Layout, AnExitIsLeftByAClickAtItsCentreWhileARemarkOrTheTaskDialogShows) {
  for (double w : {1024.0, 1366.0})
    for (const char* cover : {"obj_int_blackbartext_transpanent", "obj_int_dialog_task"}) {
      SCOPED_TRACE(std::string(cover) + " at " + std::to_string(int(w)));
      StoryRoom r;
      const bool task = std::string(cover) == "obj_int_dialog_task";
      r.Enter("rm_square", task ? "use_boltcutter" : "opn_gateway");
      Widen(r, w);
      if (task) {
        // The angel's release hands over the rose part that opens an objective.
        r.OpenZoom("gzz_square_angel");
        r.DragOn("inv_boltcutter", "gfx_angel_boltcutter_zone", false);
        ASSERT_TRUE(rmtest::Until(r, [&] {
          if (qvtest::Takes(r.engine(), "obj_int_dialog_character_skip")) r.Tap("obj_int_dialog_character_skip");
          return r.Zoom().empty() && qvtest::Takes(r.engine(), cover);
        }));
      } else {
        // A wrong drop, on the exit itself, brings a remark.
        const std::vector<std::string> bar = Bar(r);
        auto item = std::find_if(bar.begin(), bar.end(), [&](const std::string& n) { return r->scene().Find(n)->drag; });
        ASSERT_NE(item, bar.end());
        r.DragOn(*item, "grm_square_gateway", false);
        r.Settle(1);
        ASSERT_TRUE(qvtest::Takes(r.engine(), cover)) << "the remark shows";
      }
      EXPECT_EQ(qvtest::PressOn(r.engine(), "grm_square_gateway", 1), "grm_square_gateway");
      r.Settle();
      EXPECT_EQ(r.Shown(), "rm_gateway");
    }
}

// A remark's band across the top takes the presses under it while it shows.
void ShowRemark(StoryRoom& r) {
  eng::Call("common_impl", "ShowBbt", {"bbt_opn_hall"});
  r.Settle(3);
  ASSERT_TRUE(qvtest::Takes(r.engine(), "obj_int_blackbartext_transpanent")) << "the remark shows";
}

// The gates under `root` whose middle a press does not reach, each switched
// on alone with its ancestors while it is tested; subtrees in `apart` are
// places of their own.
std::vector<std::string> GatesMissed(StoryRoom& r, const std::string& root, const std::set<std::string>& apart) {
  std::vector<std::string> out;
  eng::Scene& s = r->scene();
  eng::Object* top = s.Find(root);
  if (!top) return {root + " is missing"};
  std::vector<eng::Object*> gates;
  std::function<void(eng::Object&)> walk = [&](eng::Object& o) {
    if (&o != top && apart.count(o.name)) return;
    if (reach::IsGate(o.name) && !o.name.str().ends_with("_focus")) gates.push_back(&o);
    for (eng::Object* k : o.children) walk(*k);
  };
  walk(*top);
  for (eng::Object* g : gates)
    reach::WhileShown(*g, top, [&] {
      if (!qvtest::Takes(r.engine(), g->name)) out.push_back(reach::Describe(r.engine(), *g));
    });
  return out;
}

// With a remark showing, no exit of the castle's rooms and zoom-ins has its
// middle under the band, nor has a zoom-in's close button.
TEST(Layout, ARemarkCoversNoExitAndNoCloseButtonInTheCastle) {
  const char* const kRooms[] = {"rm_oldcastle", "rm_nearcastle", "rm_throneroom",
                                "rm_hall",      "rm_cabinet",    "rm_balcony"};
  for (double w : {1024.0, 1366.0})
    for (const char* room : kRooms) {
      SCOPED_TRACE(std::string(room) + " at " + std::to_string(int(w)));
      StoryRoom r;
      r.Enter(room, "clk_outro3");
      ASSERT_EQ(r.Shown(), room);
      Widen(r, w);
      std::vector<std::pair<std::string, std::string>> zooms;
      for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
        if (kit->owner().name() == room)
          for (const auto& t : kit->tables())
            if (t.place == game::kit::Place::ZoomIn) zooms.push_back({t.zz, t.zz_gate});
      std::set<std::string> apart;
      for (const auto& z : zooms) apart.insert(z.first);
      ShowRemark(r);
      std::vector<std::string> missed = GatesMissed(r, room, apart);
      for (const auto& [zz, gate] : zooms) {
        game::CommonImpl::Get()->Gate_MDown(gate);
        r.Settle();
        if (r.Zoom() != zz) {
          missed.push_back(zz + " did not open");
          continue;
        }
        ShowRemark(r);
        for (const std::string& m : GatesMissed(r, zz, {})) missed.push_back(zz + ": " + m);
        if (!qvtest::Takes(r.engine(), "obj_int_frame_subroom_button"))
          missed.push_back(zz + ": " + reach::Describe(r.engine(), *r->scene().Find("obj_int_frame_subroom_button")));
        r.CloseZoom();
      }
      EXPECT_EQ(missed, std::vector<std::string>{});
    }
}

// Nor does a remark cover the close button of a compound item's view, of
// the map or of the guide, each opened by its press.
TEST(Layout, ARemarkCoversNoCloseButtonOfTheViewTheMapOrTheGuide) {
  const struct {
    const char* open;
    const char* close;
  } cases[] = {{"inv_bag", "btn_int_complex_inv_impl_close"},
               {"obj_int_button_map", "obj_map_btn_close"},
               {"obj_int_button_guide", "btn_int_strategy_guide_button_close"}};
  for (double w : {1024.0, 1366.0})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.open) + " at " + std::to_string(int(w)));
      StoryRoom r;
      r.Enter("rm_square", "use_crown");
      Widen(r, w);
      PinBarOpen(r);
      ASSERT_EQ(Press(r, c.open), c.open);
      ASSERT_TRUE(r->scene().TakesInput(*r->scene().Find(c.close))) << "open";
      ShowRemark(r);
      EXPECT_TRUE(qvtest::Takes(r.engine(), c.close)) << reach::Describe(r.engine(), *r->scene().Find(c.close));
      EXPECT_EQ(qvtest::PressOn(r.engine(), c.close), c.close);
      EXPECT_FALSE(r->scene().TakesInput(*r->scene().Find(c.close))) << "closed";
    }
}
std::string OpenNote() {
  const eng::Value v = eng::CallIf("common_impl", "NoteOpened");
  return v.truthy() ? v.str() : "";
}

// An open note lies over its whole place: every press of the place lands on
// the note or its backdrop and closes it; then the place takes presses again.
TEST(Layout, AnOpenNoteTakesEveryPressOfItsPlaceUntilItCloses) {
  const struct {
    const char* place;
    const char* upto;
    const char* small;
    const char* big;
  } cases[] = {
      {"rm_cave", "use_secretkey", "spr_cave_portrait_small", "spr_cave_portrait_big"},
      {"ho_guardroom", "win_guardroom", "spr_guardroom_small_plate", "spr_guardroom_big_plate"},
  };
  for (double w : {1024.0, 1366.0})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.place) + " at " + std::to_string(int(w)));
      StoryRoom r;
      r.Enter(c.place, c.upto);
      eng::Send(game::Event_Tutorial_Click, {{"button_id", "no"}});
      r.Settle();
      Widen(r, w);
      ASSERT_EQ(r.Shown(), c.place);
      ASSERT_EQ(qvtest::PressOn(r.engine(), c.small), c.small);
      ASSERT_EQ(OpenNote(), c.big);
      // What the place offers to press, each at its centre.
      eng::Scene& s = r->scene();
      std::vector<std::string> beside;
      s.ForEachInDrawOrder([&](eng::Object& o) {
        bool under = false;
        for (const eng::Object* p = o.parent; p; p = p->parent) under |= p->name == c.place;
        if (under && o.name != c.big && s.TakesInput(o) && s.HitArea(o).w > 0 && o.handlers[size_t(eng::Ev::Down)])
          beside.push_back(o.name);
      });
      ASSERT_FALSE(beside.empty());
      std::vector<std::string> reached, on_backdrop;
      for (const std::string& n : beside) {
        const eng::Object* hit = s.HitTest(qvtest::MiddleOf(r.engine(), n));
        if (hit && hit->name == n) reached.push_back(n);
        if (hit && hit->name == "spr_note_init_black_back") on_backdrop.push_back(n);
      }
      EXPECT_EQ(reached, std::vector<std::string>{}) << "reached past the open note";
      // A press beside the note closes it and reaches nothing else.
      ASSERT_FALSE(on_backdrop.empty());
      const std::string shown = r.Shown(), zoom = r.Zoom();
      EXPECT_EQ(qvtest::PressOn(r.engine(), on_backdrop.front()), "spr_note_init_black_back");
      EXPECT_EQ(OpenNote(), "");
      EXPECT_EQ(r.Shown(), shown);
      EXPECT_EQ(r.Zoom(), zoom);
      EXPECT_TRUE(qvtest::Takes(r.engine(), c.small)) << "the place takes presses again";
    }
}

// The chest's dial lies over the zone that opens it: while the dial is open
// every control of the chest is where a press finds it, and once the dial
// is quit its zone opens it again.
TEST(Layout, TheChestsDialCoversNoControlWhileOpenAndItsZoneOpensItAgainOnceQuit) {
  const std::set<std::string> zones = reach::UseZones(), covered = reach::CoveredByDesign();
  for (double w : {1024.0, 1366.0}) {
    SCOPED_TRACE(w);
    StoryRoom r;
    r.Enter("rm_cave", "win_chest");
    Widen(r, w);
    PinBarOpen(r);
    r.OpenZoom("gzz_cave_chest");
    ASSERT_EQ(r.Zoom(), "zz_chest");
    for (int round = 0; round < 2; ++round) {
      ASSERT_EQ(Press(r, "gfx_chest_win_chest_zone"), "gfx_chest_win_chest_zone") << round;
      ASSERT_EQ(eng::CallIf("int_button_info", "ShowForGame").str(), "chest") << round;
      std::vector<std::string> faults;
      for (const std::string& f : reach::Unreached(r.engine(), reach::FieldOf(w), zones, covered))
        for (const eng::Object* o = r->scene().Find(f.substr(0, f.find(' '))); o; o = o->parent)
          if (o->name == "zz_chest") faults.push_back(f);
      EXPECT_EQ(faults, std::vector<std::string>{}) << round;
      EXPECT_EQ(Press(r, "obj_chest_quit"), "obj_chest_quit") << round;
      EXPECT_EQ(eng::CallIf("int_button_info", "ShowForGame").str(), "") << round;
    }
  }
}

// The bag's cells hold a first and a second piece; the arrow at a (1 to 7,
// 0 standing for 7) makes cells 3 + a and 7 + a active, and a press on a
// piece of an active cell swaps that layer between the two. The first move
// towards the solved bag: the arrow's position to swap at, and the layer.
struct Move {
  int arrow, layer;
};
using Cells = std::array<int, 7>;

int Wrap(int c) { return (c - 1) % 7 + 1; }

bool FirstMove(const std::array<Cells, 2>& layers, Move& out) {
  for (int layer = 0; layer < 2; ++layer) {
    const Cells solved = {1, 2, 3, 4, 5, 6, 7};
    if (layers[layer] == solved) continue;
    // Breadth first over the layer's orders, each swap one arrow position.
    std::map<Cells, int> first{{layers[layer], 0}};
    std::queue<Cells> todo;
    todo.push(layers[layer]);
    while (!todo.empty()) {
      Cells c = todo.front();
      todo.pop();
      if (c == solved) {
        out = {first[c], layer};
        return true;
      }
      for (int a = 1; a <= 7; ++a) {
        Cells n = c;
        std::swap(n[Wrap(3 + a) - 1], n[Wrap(7 + a) - 1]);
        if (first.emplace(n, c == layers[layer] ? a : first[c]).second) todo.push(n);
      }
    }
  }
  return false;
}

TEST(Layout, TheBagPuzzleIsSolvedByPressesWhereThePiecesAre) {
  for (double w : {1024.0, 1366.0}) {
    SCOPED_TRACE(w);
    StoryRoom r;
    r.Enter("rm_square", "use_crown");
    Widen(r, w);
    PinBarOpen(r);
    ASSERT_TRUE(r.InBar("inv_bag") && r.InBar("inv_crown"));
    EXPECT_EQ(Press(r, "inv_bag"), "inv_bag");
    ASSERT_TRUE(eng::O("inv_complex_bag").visible());
    size_t mark = r->trace().lines().size();
    ASSERT_TRUE(DragOnto(r, "inv_crown", "gfx_bag_crown_zone"));
    ASSERT_TRUE(r.Done("use_crown")) << testing::PrintToString(r.TraceSince(mark));

    int presses = 0;
    while (!r.Done("win_bag") && presses < 200) {
      const eng::Json* rec = game::ProgressRecord("std", "win_bag");
      if (!rec || !rec->contains("state")) {
        // Nothing saved before the first move: a turn of the arrow saves it.
        ASSERT_EQ(Press(r, "spr_bag_arrow", 5), "spr_bag_arrow");
        ++presses;
        continue;
      }
      const eng::Json& state = (*rec)["state"];
      std::array<Cells, 2> layers{};
      for (int c = 0; c < 7; ++c)
        for (int l = 0; l < 2; ++l) layers[l][c] = state["cells"][c][l];
      const int arrow = state["arrow"].get<int>() == 0 ? 7 : state["arrow"].get<int>();
      Move m;
      if (!FirstMove(layers, m)) break;  // solved: the win runs
      std::string target = "spr_bag_arrow";
      if (m.arrow == arrow) {
        const int cell = Wrap(3 + arrow);
        target = "spr_bag_" + std::to_string(layers[m.layer][cell - 1]) + (m.layer ? "_1" : "");
      }
      ASSERT_EQ(Press(r, target, 5), target) << state.dump();
      ++presses;
    }
    r.Settle();
    EXPECT_TRUE(r.Done("win_bag")) << presses << " presses";
  }
}

TEST(Layout, TheBonusBagsLockOpensToItsFourButtonsPressedInTurn) {
  for (double w : {1024.0, 1366.0}) {
    SCOPED_TRACE(w);
    StoryRoom r;
    r.StartLevel();
    game::Common::Get()->LevelSwitch("levelext", {});
    r.Settle();
    ASSERT_EQ(game::G().progress_names.front(), "opn_entrypointext");
    eng::Json& progress = r.save()["progress"]["ext"];
    for (const std::string& ev : game::G().progress_names) {
      if (ev == "win_bagext") break;
      progress[ev] = {{"done", 1}, {"start", 1}};
    }
    game::Common::Get()->LevelSwitch("levelext", {});
    r.Settle();
    Widen(r, w);
    PinBarOpen(r);
    // Its rooms are stand-ins still: the bag is handed over as their pick-up would.
    eng::Call("interface", "InventoryItemAdd", {"inv_bagext", ""});
    r.Settle();
    ASSERT_TRUE(r.InBar("inv_bagext"));
    EXPECT_EQ(Press(r, "inv_bagext"), "inv_bagext");
    ASSERT_TRUE(eng::O("inv_complex_bagext").visible());
    for (int n : {1, 4, 3, 2}) {
      const std::string button = "obj_anm_bagext_but_" + std::to_string(n);
      EXPECT_EQ(Press(r, button, 5), button);
    }
    r.Settle();
    EXPECT_TRUE(game::cmn().IsEventDone("win_bagext"));
  }
}

}  // namespace
