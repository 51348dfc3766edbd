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
// what the press hit ("" for nothing), taken as it is pressed, since its
// handler may delete it.
inline std::string PressOn(eng::Engine& e, const std::string& name, double settle = 30) {
  if (!e.scene().Find(name)) return "(no " + name + ")";
  eng::Point2 p = MiddleOf(e, name);
  e.input().MoveTo(p);
  // A drag that outlived its release ends with this press, which reaches nothing.
  const eng::Object* held = e.input().dragged();
  const eng::Object* hit = held && !held->real_drag ? nullptr : e.scene().HitTest(p);
  std::string taken = hit ? hit->name.str() : "";
  e.input().Down(p);
  e.input().Up(p);
  e.Settle(settle);
  return taken;
}

// The field a player presses in at the screen's width.
inline eng::Rect FieldAt(double app_w) { return {(1024 - app_w) / 2, 0, app_w, 768}; }

// A point of the object that the hit test finds inside the field; false
// when there is none.
inline bool ReachedAt(eng::Engine& e, const std::string& name, eng::Point2& at) {
  eng::Object* o = e.scene().Find(name);
  return o && e.scene().ReachPoint(*o, FieldAt(e.display().app_w), at);
}

// Presses the object at a point of it that the hit test finds inside the
// field, then lets the game settle; false when no point of it is reached.
inline bool PressWhereReached(eng::Engine& e, const std::string& name, double settle = 5) {
  eng::Point2 at;
  if (!ReachedAt(e, name, at)) return false;
  e.input().MoveTo(at);
  e.input().Down(at);
  e.input().Up(at);
  e.Settle(settle);
  return true;
}

// The HUD's reset button, pressed as above.
inline std::string PressReset(eng::Engine& e, double settle = 30) { return PressOn(e, "obj_int_button_reset", settle); }

// Whether the HUD offers its reset or its skip button to a press.
inline bool OffersResetOrSkip(eng::Engine& e) {
  return Takes(e, "obj_int_button_reset") || Takes(e, "obj_int_button_skip_button");
}

// The HUD's skip button once its charge has run down (a minute of play at
// most), pressed as above.
inline std::string PressSkip(eng::Engine& e, double settle = 30) {
  for (int s = 0; s < 600 && eng::CallIf("int_button_skip", "GetTimeRemain").num(0) > 0; ++s) e.Advance(0.5);
  return PressOn(e, "obj_int_button_skip_button", settle);
}

}  // namespace qvtest
