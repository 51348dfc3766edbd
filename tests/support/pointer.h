// A player's pointer for tests: presses go where the engine's hit test
// finds things, at the middle of an object's input area.
#pragma once

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"

namespace qvtest {

// The middle of the object's input area, in the world.
inline eng::Point2 MiddleOf(eng::Engine& e, const std::string& name) {
  eng::Object* o = e.scene().Find(name);
  if (!o) return {};
  eng::Rect r = e.scene().HitArea(*o);
  if (r.w <= 0 || r.h <= 0) return e.scene().WorldPos(*o);
  return e.scene().LocalToWorld(*o, {r.x + r.w / 2, r.y + r.h / 2});
}

// The hit test finds the object at the middle of its input area.
inline bool Takes(eng::Engine& e, const std::string& name) {
  if (!e.scene().Find(name)) return false;
  const eng::Object* hit = e.scene().HitTest(MiddleOf(e, name));
  return hit && hit->name == name;
}

// Moves there, presses and releases, then lets the game settle: the name of
// what the press hit ("" for nothing).
inline std::string PressOn(eng::Engine& e, const std::string& name, double settle = 30) {
  if (!e.scene().Find(name)) return "(no " + name + ")";
  eng::Point2 p = MiddleOf(e, name);
  e.input().MoveTo(p);
  const eng::Object* hit = e.input().Down(p);
  std::string taken = hit ? hit->name : "";
  e.input().Up(p);
  e.Settle(settle);
  return taken;
}

}  // namespace qvtest
