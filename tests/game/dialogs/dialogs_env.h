// What the dialog tests share: the fixture's hall entered, and clicks on
// objects where the player would click them.
#pragma once

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "tests/support/game_env.h"

namespace dlgtest {

inline void StartHall(qvtest::GameEnv& env) {
  env.hooks().rooms = {"rm_fxhall"};
  env.hooks().events = {"opn_fxhall"};
  env.StartLevel();
  env.Settle();
}

// The middle of an object's input area on screen (for unscaled parents).
inline eng::Point2 Middle(const std::string& name) {
  eng::Obj o(name);
  eng::Point2 w = o.world();
  if (!o.rect_custom()) return w;
  eng::Rect r = o.rect();
  return {w.x + r.x + r.w / 2, w.y + r.y + r.h / 2};
}

inline eng::Object* Click(qvtest::GameEnv& env, eng::Point2 p) {
  env->input().MoveTo(p);
  eng::Object* hit = env->input().Down(p);
  env->input().Up(p);
  return hit;
}

inline eng::Object* Click(qvtest::GameEnv& env, const std::string& name) { return Click(env, Middle(name)); }

}  // namespace dlgtest
