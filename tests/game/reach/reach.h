// What a player's pointer can reach: an object is reached when the engine's
// own hit test finds it at some point of its input area inside the field of
// the screen's width.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <map>

#include "engine/engine.h"
#include "engine/scene.h"
#include "game/levels/common/room_kit.h"

namespace reach {

// The game field of a screen `app_w` wide: the 4:3 middle grows to both sides.
inline eng::Rect FieldOf(double app_w) { return {(1024 - app_w) / 2, 0, app_w, 768}; }

inline bool IsGate(const std::string& name) {
  for (const char* p : {"grm_", "gzz_", "gmg_", "gho_"})
    if (name.rfind(p, 0) == 0) return true;
  return false;
}

// Presses, drags, gates and use zones: what a player must be able to reach.
inline bool Pressable(const eng::Object& o, const std::set<std::string>& zones) {
  return o.handlers[static_cast<size_t>(eng::Ev::Down)] || o.handlers[static_cast<size_t>(eng::Ev::Up)] ||
         o.handlers[static_cast<size_t>(eng::Ev::DragStart)] || o.drag || IsGate(o.name) || zones.count(o.name);
}

// "name at x, y under cover": what takes the middle of an unreached object.
inline std::string Describe(eng::Engine& e, const eng::Object& o) {
  eng::Scene& s = e.scene();
  const eng::Rect r = s.HitArea(o);
  const eng::Point2 c = s.LocalToWorld(o, {r.x + r.w / 2, r.y + r.h / 2});
  const eng::Object* hit = s.HitTest(c);
  return o.name + " at " + std::to_string(static_cast<int>(c.x)) + ", " + std::to_string(static_cast<int>(c.y)) +
         " under " + (hit ? hit->name.str() : std::string("nothing"));
}

// Every pressable object that takes input now and that no point reaches.
// An object scaled to nothing is put away by design (a bar item beyond the
// window) and takes no input.
inline std::vector<std::string> Unreached(eng::Engine& e, const eng::Rect& field, const std::set<std::string>& zones,
                                          const std::set<std::string>& covered_by_design) {
  eng::Scene& s = e.scene();
  std::vector<std::string> out;
  s.ForEachInDrawOrder([&](eng::Object& o) {
    if (s.IsRoot(&o) || !Pressable(o, zones) || covered_by_design.count(o.name)) return;
    if (!s.TakesInput(o) || !s.Invertible(o) || s.HitArea(o).w <= 0 || s.HitArea(o).h <= 0) return;
    eng::Point2 at;
    if (!s.ReachPoint(o, field, at)) out.push_back(Describe(e, o));
  });
  return out;
}

// Runs `f` with the object and its ancestors up to `top` visible, active and
// taking input, then puts their flags back.
template <class F>
void WhileShown(eng::Object& o, const eng::Object* top, F f) {
  struct Saved {
    eng::Object* o;
    bool visible, active, input;
  };
  std::vector<Saved> saved;
  for (eng::Object* p = &o; p; p = p->parent) {
    saved.push_back({p, p->visible, p->active, p->input});
    p->visible = p->active = p->input = true;
    if (p == top) break;
  }
  f();
  for (const Saved& v : saved) {
    v.o->visible = v.visible;
    v.o->active = v.active;
    v.o->input = v.input;
  }
}

// The pressable objects under `root` that take no input now, each switched
// on alone with its ancestors up to `root` while it is tested: a handler may
// switch it on with the rest as it stands. Subtrees whose root is in `apart`
// (places of their own) are left out.
inline std::vector<std::string> UnreachedWhenShown(eng::Engine& e, const eng::Rect& field, const std::string& root,
                                                   const std::set<std::string>& zones,
                                                   const std::set<std::string>& apart,
                                                   const std::set<std::string>& covered_by_design) {
  eng::Scene& s = e.scene();
  eng::Object* top = s.Find(root);
  std::vector<std::string> out;
  if (!top) return out;
  std::vector<eng::Object*> candidates;
  std::function<void(eng::Object&)> walk = [&](eng::Object& o) {
    if (&o != top && apart.count(o.name)) return;
    if (&o != top && Pressable(o, zones) && !covered_by_design.count(o.name) && !s.TakesInput(o) &&
        s.HitArea(o).w > 0 && s.HitArea(o).h > 0)
      candidates.push_back(&o);
    for (eng::Object* k : o.children) walk(*k);
  };
  walk(*top);
  for (eng::Object* o : candidates)
    WhileShown(*o, top, [&] {
      eng::Point2 at;
      if (s.TakesInput(*o) && s.Invertible(*o) && !s.ReachPoint(*o, field, at)) out.push_back(Describe(e, *o));
    });
  return out;
}

// Objects a place shows covered at a moment on purpose, each with the reason.
inline const std::map<std::string, std::string> kCoveredByDesign = {
    {"obj_int_helper", "the companion's grab area lies on it and takes its presses"},
    // Rewards under the lid, which loses its input as they show.
    {"spr_blazon_goldenwheel", "the lid of the board lies on it until the win takes the lid's input"},
    {"spr_blazon_signet", "the lid of the board lies on it until the win takes the lid's input"},
    // Finds under a zone that is pressed first and then deleted.
    {"spr_gryphonho_lll", "its branch lies on it until pulled, and goes then"},
    {"spr_gryphonho_jjj", "its branch lies on it until pulled, and goes then"},
    {"spr_gryphonho_iii", "its branch lies on it until pulled, and goes then"},
    {"anm_gryphonho_anim_gryphon_iii_stat", "its branch lies on it until pulled, and goes then"},
    {"spr_treasuryho_aaa", "its unmark zone lies on it until pressed, and goes then"},
    {"spr_treasuryho_kkk", "its unmark zone lies on it until pressed, and goes then"},
    // The statue holds them: its click takes both, and its zone goes then.
    {"gfx_statue_stick", "the statue's click zone lies on it until pressed, and goes then"},
    {"gfx_statue_goldbutterfly", "the statue's click zone lies on it until pressed, and goes then"},
    // Menu screens.
    {"spr_extra_button_ho", "its door lies on it and is its press area"},
    {"spr_extra_button_collectibles", "its door lies on it and is its press area"},
    {"spr_extra_button_music_track1_play", "play and pause share the spot, one shown at a time"},
};

// A picture under its own pick-up zone ("spr_X" under "gfx_X"), or a
// pick-up's object under the zone its step names, is pressed through the
// zone.
inline bool UnderItsOwnZone(const std::string& fault) {
  const size_t at = fault.find(" at "), under = fault.find(" under ");
  if (at == std::string::npos || under == std::string::npos) return false;
  const std::string rest = fault.substr(under + 7);
  const std::string obj = fault.substr(0, at), cover = rest.substr(0, rest.find(' '));
  if (obj.rfind("spr_", 0) == 0 && cover == "gfx_" + obj.substr(4)) return true;
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (const auto& s : t.steps)
        if (s.form == game::kit::Form::Get && s.get_obj == obj && s.zone == cover) return true;
  return false;
}

inline std::set<std::string> CoveredByDesign() {
  std::set<std::string> out;
  for (const auto& [name, why] : kCoveredByDesign) out.insert(name);
  return out;
}

// The use zones of every kit table of the running level.
inline std::set<std::string> UseZones() {
  std::set<std::string> out;
  for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
    for (const auto& t : kit->tables())
      for (const auto& s : t.steps)
        if (s.form == game::kit::Form::Use && !s.zone.empty()) out.insert(s.zone);
  return out;
}

}  // namespace reach
