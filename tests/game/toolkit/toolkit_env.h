// Helpers of the toolkit tests: a started fixture level, plain objects on
// it, and the trace lines written since a mark.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "tests/support/game_env.h"

namespace tktest {

inline eng::Obj Sprite(const std::string& name, double x = 0, double y = 0, const std::string& parent = "") {
  eng::Obj p = parent.empty() ? eng::LevelRoot() : eng::Obj(parent);
  eng::Obj o = eng::Create(eng::Kind::Sprite, name, p);
  o.pos(x, y);
  return o;
}

// Whether a trace line written since `mark` holds `part`.
inline bool Traced(qvtest::GameEnv& env, size_t& mark, const std::string& part) {
  auto lines = env.TraceSince(mark);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

inline size_t Mark(qvtest::GameEnv& env) {
  size_t m = 0;
  env.TraceSince(m);
  return m;
}

}  // namespace tktest
