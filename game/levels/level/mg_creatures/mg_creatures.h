// The dark street's ring of creatures: eight tokens on a closed ring of
// eight slots; a click makes a token leap two slots on while the two it
// passes step back one, until every token stands on its home slot.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene.h"
#include "engine/value.h"

namespace game::creatures {

inline constexpr const char* kPath = "assets/levels/level/mg_creatures/mod_creatures";

// Entry t - 1: the slot (1..8) on which token t stands; a permutation.
using State = std::array<int, 8>;

State Begin();
State Solved();
// The slot a leap from `slot` lands on, two on around the ring.
int LeapTarget(int slot);
// The state after a click on `token` (1..8): slots s, s + 1, s + 2 turn
// from (a, b, c) to (b, c, a).
State Click(const State& s, int token);
// The token standing on `slot`, 0 when none.
int TokenOn(const State& s, int slot);
bool Home(const State& s);

// The drawn leap path of a start slot (1..8), both ends included.
const std::vector<eng::Point2>& Way(int slot);
// The slot positions the paths are drawn for.
eng::Point2 SlotAt(int slot);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::creatures

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeMgCreatures();
}
