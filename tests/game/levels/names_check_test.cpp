// Every name the game reaches must exist in what ships: the objects its room
// kit tables and its places name, the string ids it shows, and the items its
// pick-ups give. A missing one costs the player silently (a raw id in a box,
// an item lost on its pick-up), so the check reads the tables and the code,
// and covers each place as it is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ho_frame.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/story_order.h"
#include "game/levels/common/story_places.h"
#include "game/levels/levelsgm/levelsgm.h"
#include "game/levels/levelsgm/rm_mastersgm/rm_mastersgm.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/interface/int_inventory.h"
#include "tests/game/levels/story_env.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"

namespace {

namespace fs = std::filesystem;
using game::kit::Look;
using game::kit::Name;
using game::kit::Step;
using game::kit::Table;

std::string Joined(const std::set<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

// The shipped tree, where the test's engine finds the game's assets.
fs::path SourceRoot() { return qvtest::Options("").asset_roots.back(); }

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A text that names a string id rather than standing for itself ("A").
const std::regex& IdLike() {
  static const std::regex re("[a-z]+_[a-z0-9_]+");
  return re;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Whether `obj` lies under `hub`.
bool Under(const std::string& obj, const std::string& hub) {
  if (!eng::Exists(obj)) return false;
  for (eng::Obj o = eng::O(obj).parent(); o.exists(); o = o.parent())
    if (o.name() == hub) return true;
  return false;
}

// The objects one step names: its zones, animations and looks.
void NamesOf(const Step& s, std::set<std::string>& out) {
  for (const Name* n : {&s.zone, &s.anim, &s.from, &s.get_obj, &s.use_place})
    if (!n->empty()) out.insert(*n);
  for (const auto* looks : {&s.begins, &s.looks, &s.opens})
    for (const Look& l : *looks) out.insert(l.obj);
  for (const auto* plays : {&s.then, &s.with})
    for (const auto& p : *plays)
      if (!p.obj.empty()) out.insert(p.obj);
}

// Whether the place has a scene of its own (else it runs on a stand-in).
bool Built(const std::string& level, const std::string& place) {
  return fs::exists(SourceRoot() / "assets/levels" / level / place / ("mod_" + game::ShortName(place) + ".scene.json"));
}

// Every object a scene file of the interface builds: the HUD and its
// widgets, loaded as the game needs them.
void SceneNames(const eng::Json& objs, std::set<std::string>& out) {
  if (!objs.is_array()) return;
  for (const eng::Json& o : objs) {
    if (!o.is_object()) continue;
    if (o.contains("name") && o["name"].is_string()) out.insert(o["name"].get<std::string>());
    if (o.contains("children")) SceneNames(o["children"], out);
  }
}
const std::set<std::string>& InterfaceNames() {
  static const std::set<std::string> names = [] {
    std::set<std::string> out;
    for (const char* dir : {"assets/interface", "assets/shared"})
      for (const auto& f : fs::recursive_directory_iterator(SourceRoot() / dir))
        if (f.is_regular_file() && f.path().string().find(".scene.json") != std::string::npos)
          SceneNames(eng::Json::parse(Read(f.path()), nullptr, false).value("objects", eng::Json::array()), out);
    return out;
  }();
  return names;
}

struct Level {
  const char* name;
  const char* hub;  // its inventory hub
};
const Level kLevels[] = {{"level", "level_inv_hub"}, {"levelext", "levelext_inv_hub"}};

// Every object that a kit table of the level names is in its loaded scenes,
// and every item a pick-up, a use or a hidden-object scene deals in is under
// the level's inventory hub and reaches the bar when given.
TEST(NamesCheck, EveryTableNameOfBothLevelsIsInTheShippedScenes) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    lvtest::StoryEnv env;
    env.Start();
    env.Settle();
    env.Switch(level.name);
    std::set<std::string> missing, items;
    for (const Table* t : game::order::RunningTables()) {
      std::set<std::string> names;
      // A gate lies in the parent room, which may not be built yet.
      if (StartsWith(t->zz_gate, "inv_"))
        items.insert(t->zz_gate);
      else if (!t->zz_gate.empty() && Built(level.name, t->room))
        names.insert(t->zz_gate);
      for (const Step& s : t->steps) {
        NamesOf(s, names);
        if (!s.reward.empty()) items.insert(s.reward);
        // A use of the companion drops an interface object, not an item.
        if (!s.item.empty()) (StartsWith(s.item, "inv_") ? items : names).insert(s.item);
      }
      const std::string place = t->zz.empty() ? t->room : t->zz;
      for (const std::string& n : names)
        if (!n.empty() && !eng::Exists(n) && !InterfaceNames().count(n)) missing.insert(place + ": " + n);
    }
    for (const game::ho::Row& r : game::ho::Scenes())
      if (!r.reward.empty() && r.level == level.name) items.insert(r.reward);
    for (const std::string& item : items)
      if (!Under(item, level.hub)) missing.insert("item " + item + " is not under " + level.hub);
    EXPECT_EQ(Joined(missing), "");

    // Given through the interface, as a pick-up gives it, each lands in the bar.
    auto* bar = eng::E().modules().Find<game::IntInventory>("int_inventory");
    ASSERT_NE(bar, nullptr);
    std::set<std::string> lost;
    for (const std::string& item : items) {
      if (!Under(item, level.hub)) continue;
      eng::Call("interface", "InventoryItemAdd", {item, "", eng::Value()});
      env.Settle();
      bool held = false;
      for (const auto& e : bar->objects()) held = held || e.name == item;
      if (!held) lost.insert(item);
      eng::Call("interface", "InventoryItemRemove", {item});
      env.Settle();
    }
    EXPECT_EQ(Joined(lost), "") << "items that never reached the bar";
  }
}

// A zone that a step switches on starts without input: the hint and the
// play bot take a zone that takes input for one the player can use now, so a
// zone left with input while hidden sends them to an item that does nothing.
TEST(NamesCheck, AZoneThatAStepSwitchesOnStartsWithoutInput) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    lvtest::StoryEnv env;
    env.Start();
    env.Settle();
    env.Switch(level.name);
    const std::string type = std::string(level.name) == "level" ? "std" : "ext";
    std::set<std::string> zones, switched_on, on_now;
    for (const Table* t : game::order::RunningTables())
      for (const Step& s : t->steps) {
        for (const Name* n : {&s.zone, &s.use_place})
          if (!n->empty()) zones.insert(*n);
        // The level's first entry has run by now: what it switched on is on.
        const bool done = lvtest::Done(s.event, type) == 1;
        for (const auto* looks : {&s.begins, &s.looks, &s.opens})
          for (const Look& l : *looks)
            if (l.kind == Look::On) (done ? on_now : switched_on).insert(l.obj);
      }
    std::set<std::string> live;
    for (const std::string& z : zones)
      if (switched_on.count(z) && !on_now.count(z) && eng::Exists(z) && eng::O(z).input()) live.insert(z);
    EXPECT_EQ(Joined(live), "");
  }
}

// Runs `check` once in each story level, every place of it loaded.
void InEachLevel(const std::function<void()>& check) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    lvtest::StoryEnv env;
    env.Start();
    env.Settle();
    env.Switch(level.name);
    check();
  }
}

// The zones a table's steps are pressed or dropped on.
std::set<std::string> ZonesOf(const Table& t) {
  std::set<std::string> out;
  for (const Step& s : t.steps)
    for (const Name* n : {&s.zone, &s.use_place})
      if (!n->empty()) out.insert(*n);
  return out;
}

struct Box {
  double x0, y0, x1, y1;
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The object's press area in the coordinates of `top`, an ancestor, by
// positions and scales alone (a closed zoom-in's zero scale is left out).
Box BoxIn(const eng::Obj& o, const eng::Obj& top) {
  const eng::Rect r =
      o.rect_custom() ? o.rect() : eng::Rect{-o.w() / 2 + o.off_x(), -o.h() / 2 + o.off_y(), o.w(), o.h()};
  Box b{r.x, r.y, r.x + r.w, r.y + r.h};
  for (eng::Obj p = o; p.exists() && p.get() != top.get(); p = p.parent()) {
    b = {p.x() + b.x0 * p.scale_x(), p.y() + b.y0 * p.scale_y(), p.x() + b.x1 * p.scale_x(),
         p.y() + b.y1 * p.scale_y()};
    if (b.x0 > b.x1) std::swap(b.x0, b.x1);
    if (b.y0 > b.y1) std::swap(b.y0, b.y1);
  }
  return b;
}

// A press reaches a zone only through ancestors that take input. A pick-up
// zone under a shown picture that takes none, and that no step switches on,
// cannot be picked up by a player, a hint pointing at it or the play bot.
// What some step's looks give input to.
std::set<std::string> SwitchedOn() {
  std::set<std::string> out;
  for (const Table* t : game::order::RunningTables())
    for (const Step& s : t->steps)
      for (const auto* looks : {&s.begins, &s.looks, &s.opens})
        for (const Look& l : *looks)
          if (l.kind == Look::On || l.kind == Look::Exit || (l.kind == Look::Input && l.value != 0))
            out.insert(l.obj);
  return out;
}

TEST(NamesCheck, EveryPickUpZoneIsReachedThroughAncestorsThatTakeInput) {
  InEachLevel([&] {
    const std::set<std::string> switched_on = SwitchedOn();
    std::set<std::string> shut;
    for (const Table* t : game::order::RunningTables()) {
      const std::string place = t->zz.empty() ? t->room : t->zz;
      for (const Step& s : t->steps) {
        if (s.form != game::kit::Form::Get || s.zone.empty() || !eng::Exists(s.zone)) continue;
        // A hidden picture comes with the step that shows it; a shown one
        // without input over a zone that takes it is the scene's slip.
        if (!eng::O(s.zone).input()) continue;
        for (eng::Obj o = eng::O(s.zone).parent(); o.exists() && o.name() != place; o = o.parent())
          if (o.visible() && o.active() && !o.input() && !switched_on.count(o.name()))
            shut.insert(s.event + ": " + o.name());
      }
    }
    EXPECT_EQ(Joined(shut), "");
  });
}

// The same for what a record names under a node that a step switches on:
// the hint and the play bot test the named object's own input, so while
// the node is still shut they would send the player to it.
TEST(NamesCheck, WhatARecordNamesUnderANodeAStepSwitchesOnStartsWithoutInput) {
  InEachLevel([&] {
    const std::set<std::string> switched_on = SwitchedOn();
    game::CommonImpl* impl = game::CommonImpl::Get();
    ASSERT_NE(impl, nullptr);
    std::set<std::string> early;
    for (const auto& [event, rec] : impl->hint) {
      if (game::cmn().IsEventDone(event)) continue;
      const std::string& named = rec.type == "get" ? rec.get_obj : rec.use_place;
      if (named.empty() || !eng::Exists(named) || !eng::O(named).input()) continue;
      for (eng::Obj o = eng::O(named).parent(); o.exists() && o.name() != rec.zz && o.name() != rec.room;
           o = o.parent())
        if (switched_on.count(o.name()) && (!o.visible() || !o.active() || !o.input()))
          early.insert(event + ": " + named + " under " + o.name());
    }
    EXPECT_EQ(Joined(early), "");
  });
}

// A pick-up zone that only a step's show makes visible keeps the input the
// scene gave it: without it the press falls to the picture behind, and
// where that has no handler the item can never be taken.
TEST(NamesCheck, APickUpZoneThatNoStepGivesInputTakesItFromTheScene) {
  // Given by their places' code at the end of another step, never pressed.
  const std::set<std::string> given = {"get_magicbroom", "get_catext"};
  InEachLevel([&] {
    const std::set<std::string> switched_on = SwitchedOn();
    std::set<std::string> dead;
    for (const Table* t : game::order::RunningTables())
      for (const Step& s : t->steps) {
        if (s.form != game::kit::Form::Get || s.zone.empty() || !eng::Exists(s.zone)) continue;
        // A zone without a handler of its own is given by code, not pressed.
        const eng::Obj zone = eng::O(s.zone);
        if (zone.input() || !zone.handler(eng::Ev::Down) || switched_on.count(s.zone) || given.count(s.event) ||
            game::cmn().IsEventDone(s.event))
          continue;
        // The press falls to the nearest ancestor that takes it; a picture
        // with its own handler takes the item as well.
        const std::string place = t->zz.empty() ? t->room : t->zz;
        eng::Obj under = zone.parent();
        while (under.exists() && under.name() != place && !under.input() && !switched_on.count(under.name()))
          under = under.parent();
        if (!under.exists() || !under.handler(eng::Ev::Down)) dead.insert(s.event + ": " + s.zone);
      }
    EXPECT_EQ(Joined(dead), "");
  });
}

// A compound item's view shows its parts under the view's close button,
// which lies above them: a press or a drop aimed at the middle of a part it
// covers closes the view instead.
TEST(NamesCheck, AViewsCloseButtonCoversNoPartToPressOrDropOn) {
  InEachLevel([&] {
    const eng::Obj button("btn_int_complex_inv_impl_close");
    ASSERT_TRUE(button.exists());
    const Box close = BoxIn(button, button.parent());
    std::set<std::string> covered;
    for (const Table* t : game::order::RunningTables()) {
      if (t->place != game::kit::Place::View || !eng::Exists(t->zz)) continue;
      const std::set<std::string> zones = ZonesOf(*t);
      const eng::Obj view(t->zz);
      std::function<void(const eng::Obj&)> walk = [&](const eng::Obj& o) {
        for (const eng::Obj& c : o.children()) {
          if ((zones.count(c.name()) || c.handler(eng::Ev::Down)) && c.w() > 0 && c.h() > 0) {
            // The view lies at the interface root's origin when shown.
            const Box b = BoxIn(c, view);
            const double mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2;
            if (close.x0 < mx && mx < close.x1 && close.y0 < my && my < close.y1)
              covered.insert(t->zz + ": " + c.name());
          }
          walk(c);
        }
      };
      walk(view);
    }
    EXPECT_EQ(Joined(covered), "");
  });
}

// An open note is closed by a click on it. Whatever of its place is drawn
// over it and takes a press (now, or once a step switches it on) catches
// that click instead, and the note stays open over the place, refusing
// every item dropped there.
TEST(NamesCheck, NothingThatTakesAPressLiesOverAnOpenNote) {
  InEachLevel([&] {
    auto* impl = dynamic_cast<game::CommonImpl*>(eng::Mod("common_impl"));
    ASSERT_NE(impl, nullptr);
    std::set<std::string> over;
    for (const auto& [closed, opened] : impl->notes.Registered()) {
      eng::Obj big(opened), place = big.parent();
      if (!place.exists()) continue;
      const Box note = BoxIn(big, place);
      bool above = false;
      std::function<void(const eng::Obj&)> presses = [&](const eng::Obj& o) {
        if ((o.w() > 0 && o.h() > 0) && (o.input() || o.handler(eng::Ev::Down)) && BoxIn(o, place).Meets(note))
          over.insert(opened + " under " + o.name());
        for (const eng::Obj& c : o.children()) presses(c);
      };
      // Drawn and hit in the engine's order: by depth, then as listed.
      std::vector<eng::Obj> kids = place.children();
      std::stable_sort(kids.begin(), kids.end(), [](const eng::Obj& a, const eng::Obj& b) { return a.z() < b.z(); });
      for (const eng::Obj& c : kids) {
        if (c.get() == big.get()) {
          above = true;
          continue;
        }
        if (above) presses(c);
      }
    }
    EXPECT_EQ(Joined(over), "");
  });
}

// Every string id a scene or the code shows is in the shipped string table:
// the texts of every scene file, every id the code writes whole, the boxes
// of every message type with their buttons, and each mini-game's rules.
TEST(NamesCheck, EveryShownStringIdIsInTheStringTable) {
  lvtest::StoryEnv env;
  env.Start();
  env.Settle();
  std::set<std::string> missing;
  auto need = [&](const std::string& id, const std::string& where) {
    if (!eng::HasStr(id)) missing.insert(id + " (" + where + ")");
  };
  const fs::path root = SourceRoot();

  // Scene texts that are ids, not literal texts.
  std::function<void(const eng::Json&, const std::string&)> walk = [&](const eng::Json& objs, const std::string& file) {
    if (!objs.is_array()) return;
    for (const eng::Json& o : objs) {
      if (!o.is_object()) continue;
      if (o.contains("text") && o["text"].is_string() && !o.value("literal", false)) {
        const std::string id = o["text"];
        if (std::regex_match(id, IdLike())) need(id, file);
      }
      if (o.contains("children")) walk(o["children"], file);
    }
  };
  for (const auto& f : fs::recursive_directory_iterator(root / "assets")) {
    const std::string name = f.path().filename().string();
    if (!f.is_regular_file() || name.size() < 11 || name.substr(name.size() - 11) != ".scene.json") continue;
    const eng::Json scene = eng::Json::parse(Read(f.path()), nullptr, false);
    ASSERT_FALSE(scene.is_discarded()) << f.path();
    walk(scene.value("objects", eng::Json::array()), fs::relative(f.path(), root).string());
  }

  // Whole ids in the code; a remark may be named without its "bbt_". An id
  // the code completes ("str_aboutbook_" and the page) needs at least one
  // text of its family, so that a family missing whole shows.
  const std::regex whole("\"((?:str|bbt|tsk|ifo)_[a-z0-9_]*[a-z0-9])\"");
  const std::regex family("\"((?:str|bbt|tsk|ifo)_[a-z0-9][a-z0-9_]*_)\"");
  std::set<std::string> ids;
  for (const char* table : {"assets/strings.json", "assets/strings_ce.json"}) {
    const eng::Json texts = eng::Json::parse(Read(root / table), nullptr, false);
    for (const auto& [id, text] : texts.items()) ids.insert(id);
  }
  const std::regex remark("ShowBbt\\(\"([a-z0-9_]*[a-z0-9])\"");
  const std::regex remarks("ShowBbt\\(\"([a-z0-9_]*_)\"\\s*\\+");
  for (const char* dir : {"game", "apps"})
    for (const auto& f : fs::recursive_directory_iterator(root / dir)) {
      const std::string ext = f.path().extension().string();
      if (!f.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = Read(f.path());
      const std::string where = fs::relative(f.path(), root).string();
      for (auto it = std::sregex_iterator(text.begin(), text.end(), whole); it != std::sregex_iterator(); ++it)
        need((*it)[1], where);
      std::vector<std::string> prefixes;
      for (auto it = std::sregex_iterator(text.begin(), text.end(), family); it != std::sregex_iterator(); ++it)
        prefixes.push_back((*it)[1]);
      for (auto it = std::sregex_iterator(text.begin(), text.end(), remarks); it != std::sregex_iterator(); ++it)
        if (const std::string id = (*it)[1]; !StartsWith(id, "bbt_") && !StartsWith(id, "str_")) prefixes.push_back("bbt_" + id);
      for (const std::string& prefix : prefixes) {
        auto next = ids.lower_bound(prefix);
        if (next == ids.end() || !StartsWith(*next, prefix)) missing.insert(prefix + "... (" + where + ")");
      }
      for (auto it = std::sregex_iterator(text.begin(), text.end(), remark); it != std::sregex_iterator(); ++it) {
        const std::string id = (*it)[1];
        need(StartsWith(id, "bbt_") || StartsWith(id, "str_") ? id : "bbt_" + id, where);
      }
    }

  // The message box shows "str_dialog_common_" plus its type, and its
  // buttons "str_common_" plus their labels; the menu adds its own types.
  auto boxes = [&] {
    auto* table = eng::E().modules().Find<game::DialogTable>("dialog");
    auto* box = table ? table->As<game::MessageBox>("common") : nullptr;
    ASSERT_NE(box, nullptr);
    for (const auto& [type, buttons] : box->buttons) {
      if (type != "loaddata") need("str_dialog_common_" + type, "message box");
      for (const auto* b : {&buttons.left, &buttons.center, &buttons.right})
        if (b->has_value()) need("str_common_" + (*b)->text, "message box " + type);
    }
  };
  boxes();
  env.Switch("menu");
  boxes();

  // The info button of a mini-game shows its rules; the key-task dialog a
  // header per state and a text per objective of the level; a task panel a
  // line per task of each hidden-object scene that uses the shared word
  // list (a scene with its own panel shows its own texts).
  for (const char* state : {"new_task", "current_task", "done_task"})
    need(std::string("str_dialog_task_header_") + state, "key task");
  for (const game::ho::Row& r : game::ho::Scenes())
    if (r.panel == game::ho::Panel::Tasks && !r.own_panel && Built(r.level, r.module()))
      for (const std::string& key : r.keys) need("tsk_" + r.name + "_" + key, r.module() + " task panel");
  for (const Level& level : kLevels) {
    env.Switch(level.name);
    const char* prefix = std::string(level.name) == "level" ? "leveltask_" : "leveltask_ce_";
    const eng::Json& tasks = game::G().level_tasks;
    for (size_t i = 0; tasks.is_array() && i < tasks.size(); ++i)
      need("str_dialog_task_" + std::string(prefix) + std::to_string(i + 1), std::string(level.name) + " objectives");
    // A refusal's remark names the item it waits for.
    for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
      for (const auto& [name, refusal] : kit->refusals())
        need("bbt_" + game::kit::RefusalRemark(refusal), kit->owner().name() + "." + name);
    for (const std::string& place : game::G().room_names)
      if (StartsWith(place, "mg_") && Built(level.name, place)) {
        const eng::Value id = eng::Has(place, "GetInfoId") ? eng::Call(place, "GetInfoId") : eng::Value();
        need(id.is_string() && !id.str().empty() ? id.str() : "ifo_" + game::ShortName(place), place + " rules");
      }
  }
  EXPECT_EQ(Joined(missing), "");
}

// A game the frame is given, and how a player starts it.
struct FramedGame {
  std::string event;  // its "win_" event
  std::string room;   // where the player stands
  std::string zz;     // its zoom-in or view ("" for one played in its room or place)
  std::string gate;   // the zoom-in's gate or the view's item
  std::string zone;   // pressed when the opening does not start it
  bool view = false;
};

std::vector<FramedGame> FramedGames() {
  std::vector<FramedGame> out;
  std::map<std::string, std::string> room_of;  // a step's event to its room
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (const auto& st : t.steps) {
        if (t.place != game::kit::Place::View) room_of[st.event] = t.room;
        if (st.form != game::kit::Form::Win) continue;
        out.push_back({st.event, t.place == game::kit::Place::View ? "" : std::string(t.room),
                       t.place == game::kit::Place::Room ? "" : std::string(t.zz), t.zz_gate, st.zone,
                       t.place == game::kit::Place::View});
      }
  for (const std::string& place : game::G().room_names)
    if (StartsWith(place, "mg_")) out.push_back({"win_" + game::ShortName(place), place, "", "", "", false});
  // A view opens over the room the story stands in then.
  std::string last;
  for (const std::string& ev : game::G().progress_names) {
    for (FramedGame& g : out)
      if (g.view && g.event == ev) g.room = last;
    if (auto it = room_of.find(ev); it != room_of.end() && StartsWith(it->second, "rm_")) last = it->second;
  }
  std::vector<FramedGame> listed;
  for (const FramedGame& g : out)
    if (!g.room.empty() && std::find(game::G().progress_names.begin(), game::G().progress_names.end(), g.event) !=
                               game::G().progress_names.end())
      listed.push_back(g);
  return listed;
}

// Every game given to the frame shows its rules: each is started as a
// player starts it (its place entered at its turn in the story, its zoom-in
// or view opened, its zone pressed), and the info button pressed.
TEST(NamesCheck, EveryGameGivenToTheFrameShowsItsRulesOnTheInfoButton) {
  std::set<std::string> missing, unopened;
  int framed = 0;
  for (const auto& [level, type] : {std::pair{"level", "std"}, std::pair{"levelext", "ext"}}) {
    std::vector<FramedGame> games;
    {
      rmtest::StoryRoom probe(level, type);
      probe.StartLevel();
      if (std::string(level) != "level") probe.Reload();
      games = FramedGames();
    }
    for (const FramedGame& g : games) {
      if (!Built(level, g.room)) continue;
      rmtest::StoryRoom r(level, type);
      r.Enter(g.room, g.event);
      eng::Send(game::Event_Tutorial_Click, {{"button_id", "no"}});
      r.Settle();
      if (g.view) {
        eng::Call("int_inventory", "SetAutohide", {false, true});
        eng::CallIf("interface", "InventoryShowObject", {g.gate});
        r.Settle(3);
        if (!r.InBar(g.gate)) continue;
        qvtest::PressOn(r.engine(), g.gate);
        if (eng::CallIf("interface", "GetCurrentComplexInv").str() != g.zz) unopened.insert(g.zz);
      } else if (!g.zz.empty() && r.Zoom() != g.zz) {
        qvtest::PressOn(r.engine(), g.gate);
        if (r.Zoom() != g.zz) unopened.insert(g.zz);
      }
      const auto shown_for = [] { return eng::CallIf("int_button_info", "ShowForGame").str(); };
      if (shown_for().empty() && !g.zone.empty() && qvtest::Takes(r.engine(), g.zone))
        qvtest::PressOn(r.engine(), g.zone);
      const std::string game = shown_for();
      if (game.empty()) continue;  // not one of the frame's
      ++framed;
      // Where no press reaches the button (a compound view's backdrop lies
      // on it), its handler runs as a press would run it.
      if (qvtest::Takes(r.engine(), "obj_int_button_info"))
        qvtest::PressOn(r.engine(), "obj_int_button_info");
      else
        eng::Call("common_impl", "ButtonInfo_Click");
      const std::string id = eng::Exists("txt_int_dialog") ? eng::O("txt_int_dialog").text() : "";
      if (!eng::HasStr(id)) missing.insert(id + " (" + game + ", " + g.event + ")");
    }
  }
  EXPECT_GT(framed, 0);
  EXPECT_EQ(Joined(unopened), "");
  EXPECT_EQ(Joined(missing), "");
}


// Every object name a place's own code writes whole is in a shipped scene
// of its level or of the interface. Names the code completes ("spr_x_" and
// a number) are left to the tables above.
TEST(NamesCheck, EveryObjectNameAPlaceWritesIsInTheShippedScenes) {
  // Written like object names, but none of a scene: fields of a record, a
  // lip-sync prefix that the page number completes, and a tile's part that
  // the storm board clones from its template tile, the match-three's two
  // roots that it makes itself, and the buffet doors' pounder nodes, which the
  // re-tag of the doors makes, and a track of the lake well's sequence that
  // a node takes as its tag.
  const std::set<std::string> not_objects = {"obj_name", "obj_found", "obj_count", "vid_aboutbook_magicbook_riselion",
                                             "spr_stormext_cell_1_4_block", "obj_magicext_block_root",
                                             "obj_magicext_root_fx", "obj_buffetext_pounderext",
                                             "obj_buffetext_pounderext_sh", "obj_7436"};
  const std::regex whole("\"((?:spr|gfx|anm|grm|gzz|gmg|gho|obj|vid)_[a-z0-9_]*[a-z0-9])\"(?!\\s*\\+)");
  const fs::path root = SourceRoot();
  std::set<std::string> missing;
  for (const char* level : {"level", "levelext", "menu", "levelscr", "levelsgm"}) {
    std::set<std::string> have = InterfaceNames();
    for (const auto& f : fs::recursive_directory_iterator(root / "assets/levels" / level))
      if (f.is_regular_file() && f.path().string().find(".scene.json") != std::string::npos)
        SceneNames(eng::Json::parse(Read(f.path()), nullptr, false).value("objects", eng::Json::array()), have);
    for (const auto& dir : fs::directory_iterator(root / "game/levels" / level)) {
      const std::string place = dir.path().filename().string();
      if (!dir.is_directory() || !Built(level, place)) continue;
      for (const auto& f : fs::directory_iterator(dir.path())) {
        const std::string text = Read(f.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), whole); it != std::sregex_iterator(); ++it)
          if (!have.count((*it)[1]) && !not_objects.count((*it)[1]))
            missing.insert(place + "/" + f.path().filename().string() + ": " + std::string((*it)[1]));
      }
    }
  }
  EXPECT_EQ(Joined(missing), "");
}

// Which place holds which collectible: the one table, read as the game's
// data, with the object each row names.
struct Collectible {
  std::string object, place;
  bool simple;
  int number;
};
std::vector<Collectible> CollectibleTable() {
  std::vector<Collectible> out;
  const eng::Json t = eng::Json::parse(Read(SourceRoot() / "assets/levels/common/collectibles.json"), nullptr, false);
  for (const auto& [kind, prefix] : {std::pair{"morphing", "anm_morphcollect_"}, std::pair{"simple", "anm_simplemorphcollect_"}})
    for (const eng::Json& r : t.value(kind, eng::Json::array())) {
      const int n = r.value("number", 0);
      out.push_back({prefix + std::to_string(n), r.value("place", ""), std::string(kind) == "simple", n});
    }
  return out;
}

// The place an object lies in: its nearest ancestor that is a room, a
// zoom-in, a mini-game or a hidden-object scene.
std::string OwnerPlace(const std::string& obj) {
  for (eng::Obj o = eng::O(obj).parent(); o.exists(); o = o.parent())
    for (const char* p : {"rm_", "zz_", "mg_", "ho_"})
      if (StartsWith(o.name(), p)) return o.name();
  return "";
}

// Every number of both kinds once, each in a place of the main story; each
// built place holds its own, and no scene holds one the table gives
// elsewhere.
TEST(NamesCheck, EveryCollectibleLiesWhereTheTableSays) {
  lvtest::StoryEnv env;
  env.Start();
  env.Settle();
  const std::vector<Collectible> table = CollectibleTable();
  const eng::Json& record = env.save()["achievements"];
  std::set<std::string> faults;
  for (const auto& [simple, list] : {std::pair{false, "miniature"}, std::pair{true, "morphtrash"}}) {
    std::vector<int> seen(record[list].size() + 1, 0);
    ASSERT_GT(seen.size(), 1u) << list;
    for (const Collectible& c : table)
      if (c.simple == simple) {
        if (c.number < 1 || c.number >= int(seen.size())) faults.insert(c.object + " has no entry in " + list);
        else ++seen[size_t(c.number)];
      }
    for (size_t n = 1; n < seen.size(); ++n)
      if (seen[n] != 1) faults.insert(std::string(list) + " " + std::to_string(n) + " is in the table " + std::to_string(seen[n]) + " times");
  }
  const std::vector<std::string>& main = game::MainPlaces();
  std::map<std::string, std::string> where;
  for (const Collectible& c : table) {
    where[c.object] = c.place;
    if (std::find(main.begin(), main.end(), c.place) == main.end()) faults.insert(c.object + ": " + c.place + " is no place of the main story");
  }
  env.Switch("level");
  for (const Collectible& c : table)
    if (Built("level", c.place) && OwnerPlace(c.object) != c.place)
      faults.insert(c.object + " is not in the scene of " + c.place);
  std::function<void(const eng::Json&, const std::string&)> walk = [&](const eng::Json& objs, const std::string& place) {
    for (const eng::Json& o : objs) {
      const std::string name = o.value("name", "");
      if (StartsWith(name, "anm_morphcollect_") || StartsWith(name, "anm_simplemorphcollect_"))
        if (where[name] != place) faults.insert(name + " lies in " + place + ", the table puts it in " + where[name]);
      if (o.contains("children")) walk(o["children"], place);
    }
  };
  for (const auto& f : fs::recursive_directory_iterator(SourceRoot() / "assets"))
    if (f.is_regular_file() && f.path().string().find(".scene.json") != std::string::npos)
      walk(eng::Json::parse(Read(f.path()), nullptr, false).value("objects", eng::Json::array()),
           f.path().parent_path().filename().string());
  EXPECT_EQ(Joined(faults), "");
}

// A player finds each collectible of the built places by a click: it is
// marked in the profile, leaves the scene and stays away at the next load.
TEST(NamesCheck, ACollectibleOfEachBuiltPlaceIsFoundByAClick) {
  lvtest::StoryEnv env;
  env.Start();
  env.Settle();
  env.Switch("level");
  // The story played up to the square before the castle, whose arrival
  // runs a cut-scene and a talk over the field: the rooms have no first-look
  // blockers left; a mode without tutorials, whose tips would cover the field.
  env.save()["gamemode"] = 1;
  eng::Json& progress = env.save()["progress"]["std"];
  for (const std::string& ev : game::G().progress_names) {
    if (ev == "get_blazonpart1") break;
    progress[ev] = {{"done", 1}, {"start", 1}};
  }
  env.Switch("level");
  std::set<std::string> found, faults;
  for (const Collectible& c : CollectibleTable()) {
    if (!Built("level", c.place)) continue;
    game::Common::Get()->GotoRoom(c.place);
    env.Settle();
    // A talk that the first entry starts is skipped.
    if (game::CommonImpl::Get() && game::CommonImpl::Get()->conversation.running()) {
      eng::Call("common_impl", "SkipClick");
      env.Settle();
    }
    const std::string hit = env.Click(c.object);
    env.Settle();
    const eng::Json& list = env.save()["achievements"][c.simple ? "morphtrash" : "miniature"];
    if (hit != c.object) faults.insert(c.object + " in " + c.place + ": the click hit " + (hit.empty() ? "nothing" : hit));
    else if (eng::Exists(c.object) || list[size_t(c.number) - 1] != true) faults.insert(c.object + " was not taken");
    else found.insert(c.object);
  }
  EXPECT_EQ(Joined(faults), "");
  EXPECT_FALSE(found.empty());
  env.Switch("level");
  for (const std::string& obj : found) EXPECT_FALSE(eng::Exists(obj)) << obj << " came back";
}

// The replay hub and the secret game build their places from lists: every
// scene a hub picture offers has its picture and a module that loads, every
// object the master's quests count on stands in one of the four rooms, and
// every gate there leads to one of them and has its glow.
TEST(NamesCheck, TheReplayHubAndTheSecretGameReachOnlyWhatShips) {
  lvtest::StoryEnv env;
  env.Start();
  env.Settle();
  env.Switch("levelscr");
  std::set<std::string> missing;
  const struct {
    const char* tab;
    const std::array<game::ReplayScene, game::kReplayCount>& list;
  } tabs[] = {{"minigames", game::ReplayMiniGames()}, {"hogames", game::ReplayHoScenes()}};
  for (const auto& t : tabs)
    for (int n = 1; n <= game::kReplayCount; ++n) {
      const std::string scene = t.list[static_cast<size_t>(n - 1)].name;
      const std::string picture = "spr_secretroomscr_" + std::string(t.tab) + "_" + std::to_string(n);
      if (!eng::Exists(picture)) missing.insert("hub picture " + picture);
      const std::string path = "assets/levels/level" + game::ReplayFolderSuffix(scene) + "/" + scene + "/mod_" +
                               game::ShortName(scene);
      if (!eng::E().modules().Known(path)) missing.insert("replayed module " + path);
    }

  env.Switch("levelsgm");
  for (const auto& q : game::RmMastersgm::Quests())
    for (int n = 1; n <= q.count; ++n) {
      const std::string m = game::RmMastersgm::Morph(q.name, n);
      for (const char* prefix : {"anm_", "obj_", "spr_"})
        if (!eng::Exists(prefix + m)) missing.insert(std::string("quest object ") + prefix + m);
      if (eng::Exists("spr_" + m) && !game::IsSecretRoom(OwnerPlace("spr_" + m)))
        missing.insert("spr_" + m + " lies outside the four rooms");
    }
  for (const game::SecretRoom& r : game::SecretRooms()) {
    std::vector<eng::Obj> todo = {eng::O(r.name)};
    while (!todo.empty()) {
      eng::Obj o = todo.back();
      todo.pop_back();
      for (const eng::Obj& k : o.children()) todo.push_back(k);
      const std::string glow = "_focus";
      if (!StartsWith(o.name(), "grm_") || o.name().ends_with(glow)) continue;
      if (!eng::Exists(o.name() + glow)) missing.insert("gate " + o.name() + " has no glow");
      const std::string rest = o.name().substr(4);
      const std::string target = "rm_" + rest.substr(rest.find('_') + 1);
      if (rest.rfind(game::ShortName(r.name) + "_", 0) != 0 || !game::IsSecretRoom(target))
        missing.insert("gate " + o.name() + " in " + r.name);
    }
  }
  EXPECT_EQ(Joined(missing), "");
}

}  // namespace

// A level load touches only what its record leaves: the handlers it replays
// never reach for an object that a pick-up or a step of another place has
// taken away. With the whole story done, every place of both levels is
// entered, and an object a handler could not find there is a fault.
TEST(NamesCheck, AReloadTouchesOnlyWhatItsRecordLeaves) {
  InEachLevel([] {
    const std::string type = game::CurrentProgress();
    eng::Json& progress = game::Save()["progress"][type];
    for (const std::string& ev : game::G().progress_names) progress[ev] = {{"done", 1}, {"start", 1}};
    progress["common"]["currentroom"] = "";
    std::set<std::string> faults;
    const auto& lines = eng::E().trace().lines();
    size_t mark = lines.size();
    auto gather = [&](const std::string& where) {
      for (size_t i = mark; i < lines.size(); ++i)
        if (StartsWith(lines[i], "no object ")) faults.insert(where + ": " + lines[i]);
      mark = lines.size();
    };
    game::Common::Get()->LevelSwitch(type == "std" ? "level" : "levelext", {});
    eng::E().Settle(30);
    gather("the load");
    for (const std::string& place : type == "std" ? game::MainPlaces() : game::BonusPlaces())
      if (!game::IsStandIn(place)) {
        game::Common::Get()->GotoRoom(place);
        eng::E().Settle(30);
        gather(place);
      }
    EXPECT_EQ(Joined(faults), "");
  });
}
