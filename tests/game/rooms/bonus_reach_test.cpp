// The bonus chapter's places as a player meets them: for every step, at the
// moment the story reaches it and after each other step of its place that
// could come first, the object pressed for it (or the zone its item is
// dropped on) is taken at its middle, inside the field and clear of the
// HUD, at both screen widths with the bar pinned open and closed. Mini-games
// are checked the same way while they run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/story_places.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "tests/game/reach/reach.h"
#include "tests/game/rooms/bonus_room_env.h"

namespace {

using rmtest::BonusRoom;

// A step as the kit lays it out, copied: a level load makes the kits anew.
struct Target {
  std::string event, module, zz, gate, object;
};

// Takes input now, with its ancestors, in the scene.
bool Shown(const std::string& name) {
  if (!eng::Exists(name)) return false;
  eng::Object* o = eng::E().scene().Find(name);
  return o && eng::E().scene().TakesInput(*o) && eng::E().scene().Attached(*o);
}

// The steps of the chapter's kits in story order, each with what it presses.
std::vector<Target> Targets() {
  std::vector<Target> all;
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables()) {
      if (t.place == game::kit::Place::View) continue;
      for (const auto& s : t.steps) {
        if (s.zone.empty() || s.form == game::kit::Form::Talk) continue;
        all.push_back({s.event, kit->owner().name(), t.zz, t.zz_gate, s.zone});
      }
    }
  const std::vector<std::string>& names = game::G().progress_names;
  auto rank = [&names](const Target& t) { return std::find(names.begin(), names.end(), t.event) - names.begin(); };
  std::stable_sort(all.begin(), all.end(), [&](const Target& a, const Target& b) { return rank(a) < rank(b); });
  return all;
}

void PassShows(BonusRoom& r) {
  for (int i = 0; i < 4 && eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); ++i) {
    eng::Call("int_dialog_video", "SkipClick");
    r.Settle();
  }
  for (int i = 0; i < 4 && qvtest::Takes(r.engine(), "obj_int_dialog_character_skip"); ++i)
    qvtest::PressOn(r.engine(), "obj_int_dialog_character_skip");
}

// The place of the step entered with every event before it done (and
// `also`): a level load from the record so prepared, then its zoom-in
// opened by a press on its gate where the hit test finds it. "" or why the
// place did not open.
std::string EnterAt(BonusRoom& r, const Target& t, const std::vector<std::string>& also) {
  eng::Json& progress = r.Progress();
  bool before = true;
  for (const std::string& ev : game::G().progress_names) {
    if (ev == t.event) before = false;
    if (before || std::find(also.begin(), also.end(), ev) != also.end())
      progress[ev] = {{"done", 1}, {"start", 1}};
    else
      progress.erase(ev);
  }
  progress["common"]["currentroom"] = t.module;
  // Loops run for ever: a few seconds see the entry's fades and sequences out.
  r.Reload(false);
  r.Settle(5);
  PassShows(r);
  if (r.Shown() != t.module) return t.module + " did not open: " + r.Shown() + " shows";
  if (t.zz.empty()) return "";
  if (!qvtest::PressWhereReached(r.engine(), t.gate)) {
    const eng::Object* g = r->scene().Find(t.gate);
    return t.zz + ": no point of its gate is reached: " + (g ? reach::Describe(r.engine(), *g) : t.gate + " is missing");
  }
  PassShows(r);
  if (r.Zoom() != t.zz) return t.zz + ": a press on its gate " + t.gate + " did not open it";
  return "";
}

// Shown on the screen, through every ancestor, in the scene.
bool InView(const std::string& name) {
  const eng::Object* o = eng::E().scene().Find(name);
  if (!o || !eng::E().scene().Attached(*o)) return false;
  for (; o; o = o->parent)
    if (!o->visible || !o->active) return false;
  return true;
}

// The first ancestor (or the object) that takes no input.
std::string Closed(const std::string& name) {
  for (const eng::Object* o = eng::E().scene().Find(name); o; o = o->parent)
    if (!o->input) return o->name.str();
  return "";
}

// Where the middle of one of the objects is not taken by it, one line per
// object, width and bar state.
std::vector<std::string> Covered(BonusRoom& r, const std::vector<std::string>& objs, const std::string& when) {
  std::vector<std::string> out;
  if (objs.empty()) return out;
  for (double w : {1024.0, 1366.0}) {
    r->display().app_w = w;
    eng::Send(eng::msg::kTextureUpdate);
    r->Advance(0.1);
    for (bool open : {true, false}) {
      eng::Send(game::Event_Inventory_Lock_Change, {{"changeto", !open}});
      eng::Call("int_inventory", "SetAutohide", {!open, open});
      if (!open) eng::Call("int_inventory", "Hide", {false});
      r->Advance(1);
      for (const std::string& obj : objs) {
        const eng::Object* o = r->scene().Find(obj);
        if (!o) continue;
        const eng::Point2 mid = qvtest::MiddleOf(r.engine(), obj);
        const bool inside = reach::FieldOf(w).Contains(mid.x, mid.y);
        if (!inside || !qvtest::Takes(r.engine(), obj))
          out.push_back(when + " at " + std::to_string(int(w)) + (open ? ", bar open: " : ", bar closed: ") +
                        reach::Describe(r.engine(), *o) + (inside ? "" : " (outside the field)"));
      }
    }
  }
  r->display().app_w = 1024;
  eng::Send(eng::msg::kTextureUpdate);
  r->Advance(0.1);
  return out;
}
std::vector<std::string> Covered(BonusRoom& r, const std::string& obj, const std::string& when) {
  return Covered(r, std::vector<std::string>{obj}, when);
}

// The gates under the place's root (the open zoom-in, else the room) that
// take input now.
std::vector<std::string> GatesIn(const Target& t) {
  std::vector<std::string> out;
  const std::string root = t.zz.empty() ? t.module : t.zz;
  std::function<void(const eng::Obj&)> walk = [&](const eng::Obj& o) {
    if (reach::IsGate(o.name()) && Shown(o.name())) out.push_back(o.name());
    for (const eng::Obj& k : o.children()) walk(k);
  };
  if (eng::Exists(root)) walk(eng::O(root));
  return out;
}

// Zones that are a step's record but never a press.
const std::set<std::string> kNeverPressed = {
    // The talk hands the bird over at its last phrase.
    "gfx_entrypointext_rubybirdext",
    // The hint's place for the globe's game, whose objects are pressed.
    "gfx_globeext_win_globeext_zone",
    // The pounder's press takes the potion along: the pick-up ends it.
    "gfx_potionsext_levitationext",
};

class BonusRoomReach : public ::testing::TestWithParam<std::string> {};

// The objects under `root` that take a press or start a drag now; a
// picture under its own pick-up zone is pressed through the zone.
std::vector<std::string> PressesUnder(const std::string& root) {
  std::vector<std::string> out;
  std::function<void(const eng::Obj&)> walk = [&](const eng::Obj& o) {
    const eng::Object* obj = eng::E().scene().Find(o.name());
    const std::string& n = o.name();
    const bool own_zone = n.rfind("spr_", 0) == 0 && eng::Exists("gfx_" + n.substr(4));
    if (obj && n != root && !own_zone && !kNeverPressed.count(n) && reach::Pressable(*obj, {}) && Shown(n) &&
        eng::E().scene().HitArea(*obj).w > 0 && eng::E().scene().HitArea(*obj).h > 0)
      out.push_back(n);
    for (const eng::Obj& k : o.children()) walk(k);
  };
  if (eng::Exists(root)) walk(eng::O(root));
  return out;
}

TEST_P(BonusRoomReach, EveryStepsObjectIsTakenAtItsMiddleInEachOrderItsPlaceAllows) {
  std::set<std::string> seen;
  std::vector<std::string> faults;
  auto add = [&](const std::vector<std::string>& lines) {
    for (const std::string& f : lines)
      if (seen.insert(f).second) faults.push_back(f);
  };
  BonusRoom r;
  r.Fresh();
  r.Settle();
  std::vector<Target> targets = Targets();
  const std::string room = GetParam();
  targets.erase(std::remove_if(targets.begin(), targets.end(), [&room](const Target& t) { return t.module != room; }),
                targets.end());
  ASSERT_FALSE(targets.empty()) << room;
  for (size_t i = 0; i < targets.size(); ++i) {
    const Target& t = targets[i];
    if (kNeverPressed.count(t.object)) continue;
    if (const std::string f = EnterAt(r, t, {}); !f.empty()) {
      add({t.event + ": " + f});
      continue;
    }
    std::vector<std::string> objs = GatesIn(t);
    if (Shown(t.object)) objs.push_back(t.object);
    // In a zoom-in, whatever else of it a press or a drag starts from:
    // the pieces of a game played there among them.
    if (!t.zz.empty())
      for (const std::string& p : PressesUnder(t.zz))
        if (std::find(objs.begin(), objs.end(), p) == objs.end()) objs.push_back(p);
    add(Covered(r, objs, "in " + (t.zz.empty() ? t.module : t.zz)));
    if (!Shown(t.object)) continue;
    // Each later step of the same place that is open now may come first.
    std::vector<std::string> sooner;
    for (size_t j = i + 1; j < targets.size(); ++j)
      if (targets[j].module == t.module && targets[j].zz == t.zz && Shown(targets[j].object))
        sooner.push_back(targets[j].event);
    for (const std::string& ev : sooner) {
      if (const std::string f = EnterAt(r, t, {ev}); !f.empty()) {
        add({t.event + " after " + ev + ": " + f});
        continue;
      }
      if (InView(t.object) && !Shown(t.object))
        add({t.event + " after " + ev + ": " + t.object + " lies in view, but " + Closed(t.object) +
             " takes no input"});
      else if (Shown(t.object))
        add(Covered(r, t.object, t.event + " after " + ev));
    }
  }
  std::string text;
  for (const std::string& f : faults) text += f + "\n";
  EXPECT_TRUE(faults.empty()) << text;
}

std::vector<std::string> Rooms() {
  std::vector<std::string> out;
  for (const std::string& p : game::BonusPlaces())
    if (p.rfind("rm_", 0) == 0 && !game::IsStandIn(p)) out.push_back(p);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Rooms, BonusRoomReach, ::testing::ValuesIn(Rooms()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// Each mini-game and scene of the chapter as it starts, its game running:
// whatever of it a player presses is taken at its middle.
TEST(BonusReach, EveryPressOfAGameIsTakenAtItsMiddleWhileItRuns) {
  std::vector<std::string> faults;
  BonusRoom r;
  r.Fresh();
  r.Settle();
  for (const std::string& place : game::BonusPlaces()) {
    if (game::IsStandIn(place) || place.rfind("rm_", 0) == 0) continue;
    if (const std::string f = EnterAt(r, {"win_" + game::ShortName(place), place, "", "", ""}, {}); !f.empty()) {
      faults.push_back(f);
      continue;
    }
    for (const std::string& f : Covered(r, PressesUnder(place), place)) faults.push_back(f);
  }
  std::string text;
  for (const std::string& f : faults) text += f + "\n";
  EXPECT_TRUE(faults.empty()) << text;
}

}  // namespace
