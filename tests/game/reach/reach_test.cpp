// Every shipped place, with the real HUD and widgets of its level, at both
// screen widths and with the inventory bar open and closed: whatever a
// player must press, drag or drop onto is found by the engine's own hit
// test somewhere inside the field. Places come from the levels' own lists
// and the room kit's tables, so a new room is checked as soon as it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/story_places.h"
#include "game/levels/menu/menu.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/room/room.h"
#include "tests/game/levels/story_points.h"
#include "tests/game/reach/reach.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace {

using reach::CoveredByDesign;
using reach::UnderItsOwnZone;
using reach::UseZones;

struct Env : qvtest::GameEnv {
  Env() : qvtest::GameEnv(qvtest::Options(""), true, qvtest::kStoryLevels) {}
};

// Whether the object lies in the subtree of `root`.
bool Under(qvtest::GameEnv& env, const std::string& name, const std::string& root) {
  for (const eng::Object* o = env->scene().Find(name); o; o = o->parent)
    if (o->name == root) return true;
  return false;
}

// What the closed bar holds below the field: its slots, arrows and pin.
void BarContents(qvtest::GameEnv& env, std::set<std::string>& out) {
  std::function<void(const eng::Object&)> walk = [&](const eng::Object& o) {
    if (o.name != "spr_int_inventory") out.insert(o.name);
    for (const eng::Object* k : o.children) walk(*k);
  };
  if (const eng::Object* bar = env->scene().Find("int_inventory")) walk(*bar);
}

// The widths and bar states a place is checked in, each a line of faults.
std::vector<std::string> Check(qvtest::GameEnv& env, const std::string& place, const std::set<std::string>& apart,
                               bool hidden_too, bool own_only = false) {
  std::vector<std::string> faults;
  const std::set<std::string> zones = UseZones(), covered = CoveredByDesign();
  for (double w : {1024.0, 1366.0}) {
    env->display().app_w = w;
    eng::Send(eng::msg::kTextureUpdate);
    env.Settle(5);
    for (bool open : {true, false}) {
      std::set<std::string> apart_now = covered;
      if (eng::Mod("int_inventory")) {
        // As the pin sets it: the closed bar keeps only its back's top edge
        // in the field, where a press opens it.
        eng::Send(game::Event_Inventory_Lock_Change, {{"changeto", !open}});
        eng::Call("int_inventory", "SetAutohide", {!open, open});
        if (!open) eng::Call("int_inventory", "Hide", {false});
        env.Settle(2);
        if (!open) BarContents(env, apart_now);
      }
      const std::string at = place + " at " + std::to_string(static_cast<int>(w)) + (open ? ", bar open: " : ", bar closed: ");
      const eng::Rect field = reach::FieldOf(w);
      for (const std::string& f : reach::Unreached(env.engine(), field, zones, apart_now))
        if ((!own_only || Under(env, f.substr(0, f.find(' ')), place)) && !UnderItsOwnZone(f)) faults.push_back(at + f);
      if (hidden_too)
        for (const std::string& f : reach::UnreachedWhenShown(env.engine(), field, place, zones, apart, apart_now))
          if (!UnderItsOwnZone(f)) faults.push_back(at + f + " (once shown)");
    }
  }
  env->display().app_w = 1024;
  eng::Send(eng::msg::kTextureUpdate);
  return faults;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// A cut-scene or a dialog that a place's entry shows is passed as a player
// would pass it, so that the place itself is checked.
void PassEntryShows(qvtest::GameEnv& env) {
  for (int i = 0; i < 4 && eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); ++i) {
    eng::Call("int_dialog_video", "SkipClick");
    env.Settle();
  }
  // A talk that follows the cut-scene by itself is skipped.
  for (int i = 0; i < 4 && qvtest::Takes(env.engine(), "obj_int_dialog_character_skip"); ++i) {
    qvtest::PressOn(env.engine(), "obj_int_dialog_character_skip");
    env.Settle();
  }
  // A tutorial question is declined.
  for (int i = 0; i < 4 && qvtest::Takes(env.engine(), "obj_int_tutorial_buttons_right"); ++i)
    qvtest::PressOn(env.engine(), "obj_int_tutorial_buttons_right");
}

using storytest::FirstEvent;
using storytest::StoryPlace;
using storytest::StoryPlaces;

// Starts the level with every event before `upto` done, in `room`.
void EnterAt(Env& env, const StoryPlace& p, const std::string& room, const std::string& upto) {
  // Only the events before it: an earlier entry's later events go.
  eng::Json& progress = env.save()["progress"][p.type];
  bool before = true;
  for (const std::string& ev : game::G().progress_names) {
    if (ev == upto) before = false;
    if (before)
      progress[ev] = {{"done", 1}, {"start", 1}};
    else
      progress.erase(ev);
  }
  progress["common"]["currentroom"] = room;
  game::Common::Get()->LevelSwitch(p.level, {});
  env.Settle();
  PassEntryShows(env);
}

// Presses the object where the hit test finds it inside the field; false
// when no point of it is reachable.
bool PressWhereFound(Env& env, const std::string& name) {
  eng::Object* o = env->scene().Find(name);
  eng::Point2 at;
  if (!o || !env->scene().ReachPoint(*o, reach::FieldOf(env->display().app_w), at)) return false;
  env->input().MoveTo(at);
  env->input().Down(at);
  env->input().Up(at);
  env.Settle();
  return true;
}

using storytest::Opened;
using storytest::TablesOf;

// The fixture's start-up, then the level.
void StartIn(Env& env, const std::string& level) {
  env.StartLevel();
  if (level != "level") {
    game::Common::Get()->LevelSwitch(level, {});
    env.Settle();
  }
}

// Pick-ups that lie in view, free to take, of the place's own tables (a
// zoom-in's, or with "" the room's), whose zone a press cannot reach because
// an ancestor takes no input: the forced-on check above cannot see these.
std::vector<std::string> LyingOutOfReach(qvtest::GameEnv& env, const std::string& place, const std::string& zz) {
  std::set<std::string> out;
  const eng::Scene& scene = env->scene();
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All()) {
    if (kit->owner().name() != place) continue;
    for (const auto& t : kit->tables()) {
      if (t.zz != zz || (zz.empty() && t.place != game::kit::Place::Room)) continue;
      for (const auto& st : t.steps) {
        if (st.form != game::kit::Form::Get || !st.needs.events.empty() || game::cmn().IsEventDone(st.event)) continue;
        const eng::Object* zone = scene.Find(st.zone);
        if (!zone || !zone->input) continue;
        bool shown = true;
        const eng::Object* closed = nullptr;
        for (const eng::Object* o = zone; o; o = o->parent) {
          shown &= o->visible && o->active;
          if (!o->input && !closed) closed = o;
        }
        if (shown && closed && scene.Attached(*zone))
          out.insert(place + (zz.empty() ? "" : "/" + zz) + ": " + st.zone + " lies in view, but " + closed->name +
                     " takes no input");
      }
    }
  }
  return {out.begin(), out.end()};
}

// The exits and gates under `root` whose middle lies in the caption bar's
// click band, where a remark takes the presses while it shows.
std::vector<std::string> InCaptionBand(qvtest::GameEnv& env, const std::string& root) {
  constexpr double kBand = 80;
  std::vector<std::string> out;
  eng::Scene& s = env->scene();
  std::function<void(eng::Object&)> walk = [&](eng::Object& o) {
    const eng::Rect r = s.HitArea(o);
    if (reach::IsGate(o.name) && o.handlers[static_cast<size_t>(eng::Ev::Down)] && r.w > 0 && r.h > 0) {
      const eng::Point2 c = s.LocalToWorld(o, {r.x + r.w / 2, r.y + r.h / 2});
      if (c.y < kBand)
        out.push_back(root + ": " + o.name.str() + " at y " + std::to_string(int(c.y)) +
                      " lies in the caption bar's click band");
    }
    for (eng::Object* k : o.children) walk(*k);
  };
  if (eng::Object* top = s.Find(root)) walk(*top);
  return out;
}

// The first pick-up of a mini-game's screen after its win, or "" for none.
std::string FirstPickUpAfterWin(const std::string& mg) {
  const game::CommonImpl* impl = game::CommonImpl::Get();
  bool won = false;
  for (const std::string& ev : game::G().progress_names) {
    won |= ev == "win_" + game::ShortName(mg);
    const game::HintRecord* h = won && impl ? impl->Hint(ev) : nullptr;
    if (h && h->type == "get" && h->zz == mg) return ev;
  }
  return "";
}

// Whether the pick-up waits on the screen for the player's press (a game
// that takes its own pick-ups leaves none).
bool LeftToThePlayer(qvtest::GameEnv& env, const std::string& event) {
  const game::HintRecord* h = game::CommonImpl::Get() ? game::CommonImpl::Get()->Hint(event) : nullptr;
  const std::string obj = h ? h->get_obj.str() : "";
  if (obj.rfind("spr_", 0) != 0) return false;
  const eng::Object* zone = env->scene().Find("gfx_" + obj.substr(4));
  return zone && env->scene().TakesInput(*zone);
}

class ReachStory : public ::testing::TestWithParam<StoryPlace> {};

// A room, a scene or a mini-game at its first moment, then each of its
// zoom-ins at theirs, entered by a press on its gate.
TEST_P(ReachStory, EverythingToPressIsFoundInsideTheField) {
  const StoryPlace& p = GetParam();
  if (game::IsStandIn(p.place)) GTEST_SKIP() << p.place << " has no module of its own yet";
  Env env;
  StartIn(env, p.level);
  const std::vector<Opened> zooms = TablesOf(game::kit::Place::ZoomIn, p.place);
  std::set<std::string> apart;
  for (const Opened& z : zooms) apart.insert(z.zz);

  EnterAt(env, p, p.place, FirstEvent(p.place));
  ASSERT_EQ(game::Common::Get()->GetCurrentRoom(), p.place);
  std::vector<std::string> faults = Check(env, p.place, apart, true);
  for (const std::string& f : LyingOutOfReach(env, p.place, "")) faults.push_back(f);
  for (const std::string& f : InCaptionBand(env, p.place)) faults.push_back(f);

  // A mini-game that leaves its pick-ups on its screen, right after its win:
  // the inventory bar is back and the way out stays at hand.
  if (const std::string pick = p.place.rfind("mg_", 0) == 0 ? FirstPickUpAfterWin(p.place) : ""; !pick.empty()) {
    EnterAt(env, p, p.place, pick);
    if (LeftToThePlayer(env, pick))
      for (const std::string& f : Check(env, p.place, apart, false)) faults.push_back("after its win: " + f);
  }

  for (const Opened& z : zooms) {
    EnterAt(env, p, p.place, z.first);
    eng::Call("int_inventory", "SetAutohide", {false, true});
    env.Settle(2);
    if (!PressWhereFound(env, z.gate)) {
      const eng::Object* g = env->scene().Find(z.gate);
      faults.push_back(z.zz + ": no point of its gate is reached: " +
                       (g ? reach::Describe(env.engine(), *g) : z.gate + " is missing"));
      eng::Call("common_impl", "Gate_MDown", {z.gate});
      env.Settle();
    }
    if (game::Common::Get()->GetCurrentSubRoom() != z.zz) {
      faults.push_back(z.zz + ": a press on its gate " + z.gate + " did not open it");
      continue;
    }
    for (const std::string& f : Check(env, z.zz, {}, true)) faults.push_back(f);
    for (const std::string& f : LyingOutOfReach(env, p.place, z.zz)) faults.push_back(f);
    for (const std::string& f : InCaptionBand(env, z.zz)) faults.push_back(f);
  }
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

std::string PlaceName(const ::testing::TestParamInfo<StoryPlace>& info) { return info.param.place; }

INSTANTIATE_TEST_SUITE_P(Places, ReachStory, ::testing::ValuesIn(StoryPlaces()), PlaceName);

// The menu's screens, each entered as its button enters it, with the menu
// level's widgets.
TEST(ReachMenu, EveryScreenOffersItsButtonsInsideTheField) {
  qvtest::GameEnv env(qvtest::Options(""), true, {"menu", "rm_intro", "rm_menu"});
  env.Start("menu", "game");
  env.Settle();
  std::vector<std::string> faults;
  for (const char* screen : {"rm_menu", "rm_extra", "rm_achievements", "rm_collectibles", "rm_sequel", "rm_credits"}) {
    game::Common::Get()->GotoRoom(screen);
    env.Settle(3);
    if (!game::Room::Get() || game::Room::Get()->GetCurrent() != screen) {
      faults.push_back(std::string(screen) + " did not open");
      continue;
    }
    for (const std::string& f : Check(env, screen, {}, true)) faults.push_back(f);
  }
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

bool InBar(qvtest::GameEnv& env, const std::string& item) {
  if (auto* bar = env.engine().modules().Find<game::IntInventory>("int_inventory"))
    for (const auto& e : bar->objects())
      if (e.name == item) return true;
  return false;
}

// Whether a built place's pick-up gives the item.
bool Given(const std::string& item) {
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (const auto& st : t.steps)
        if (st.form == game::kit::Form::Get && st.item == item) return true;
  return false;
}

// Every compound item's view, opened by a press on its item in the bar at
// its first moment in the story.
class ReachViews : public ::testing::TestWithParam<const char*> {};

TEST_P(ReachViews, EachViewOpensFromTheBarAndOffersItsPartsInsideTheField) {
  const StoryPlace level{GetParam(), std::string(GetParam()) == "level" ? "std" : "ext", ""};
  Env env;
  StartIn(env, level.level);
  const std::vector<Opened> views = TablesOf(game::kit::Place::View, "");
  ASSERT_FALSE(views.empty());
  // The view lies over whichever place the player stands in: the level's
  // first built room, else its first built place.
  std::string room;
  for (const StoryPlace& p : StoryPlaces())
    if (p.level == std::string(level.level) && !game::IsStandIn(p.place) &&
        (room.empty() || (p.place.rfind("rm_", 0) == 0 && room.rfind("rm_", 0) != 0)))
      room = p.place;
  if (room.empty()) GTEST_SKIP() << "no built room in " << level.level;
  std::vector<std::string> faults;
  for (const Opened& v : views) {
    if (v.first.empty()) continue;
    EnterAt(env, level, room, v.first);
    eng::Send(game::Event_Inventory_Lock_Change, {{"changeto", false}});
    eng::Call("int_inventory", "SetAutohide", {false, true});
    eng::Call("interface", "InventoryShowObject", {v.gate});
    env.Settle(2);
    // An item that only a place still to be built gives is not in the bar yet.
    if (!InBar(env, v.gate) && !Given(v.gate)) continue;
    if (!PressWhereFound(env, v.gate)) {
      const eng::Object* o = env->scene().Find(v.gate);
      faults.push_back(v.zz + ": no point of " + (o ? reach::Describe(env.engine(), *o) : v.gate + " (missing)"));
      continue;
    }
    if (eng::CallIf("interface", "GetCurrentComplexInv").str() != v.zz) {
      faults.push_back(v.zz + ": a press on " + v.gate + " did not open it");
      continue;
    }
    // The view is modal: the room below it is out of play meanwhile.
    for (const std::string& f : Check(env, v.zz, {}, true, true)) faults.push_back(f);
  }
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReachViews, ::testing::Values("level", "levelext"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
