// The mini-games' plain alpha fade: from the present alpha to `to` over
// `time`, by the curve `interp` (linear by default); a missing object is
// left alone.
#pragma once

#include <string>

#include "engine/api.h"

namespace game {

inline void FadeAlpha(const std::string& obj, double to, double time, int interp = 0) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  o.animate(eng::ch::kAlpha, {{0, 0, {o.alpha()}}, {time, interp, {to}}});
}

}  // namespace game
