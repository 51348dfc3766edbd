// The mini-game environment with the player's hand on the game: presses,
// the clock and the input lock.
#pragma once

#include <string>

#include "game/levels/common/common_impl.h"
#include "tests/game/levels/mg_env.h"

namespace mgtest {

struct MgEnv : lvtest::MgEnv {
  using lvtest::MgEnv::MgEnv;

  eng::Json& Win() { return Record(); }
  bool Locked() { return game::CommonImpl::Get() && game::CommonImpl::Get()->LockStateNow(); }
  // Mouse down and up on the object's place, no frame between.
  void Press(const std::string& obj) {
    eng::Point2 at = eng::O(obj).world();
    engine().input().MoveTo(at);
    engine().input().Down(at);
    engine().input().Up(at);
  }
  void Advance(double t) { engine().Advance(t); }
  size_t Traced(const std::string& part) { return engine().trace().Count(part); }
};

}  // namespace mgtest
