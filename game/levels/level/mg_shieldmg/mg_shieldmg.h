// The balcony's shield: three concentric rings of sockets around a centre,
// turned by dragging, and the row on the horizontal diameter slid into an
// empty buffer at its ends, until the gems make the target picture.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/value.h"

namespace game::shieldmg {

inline constexpr const char* kPath = "assets/levels/level/mg_shieldmg/mod_shieldmg";

// Cell values: 0 an empty socket, 1 a gem, 2 nothing.
// Groups: ring 1 (12 places), ring 2 (8), ring 3 (4 and the centre as its
// fifth), the two buffers.
using Picture = std::array<std::vector<int>, 4>;
inline constexpr std::array<int, 4> kSizes = {12, 8, 5, 2};

struct State {
  Picture pos, eta, win;
  std::array<double, 3> degr{30, 45, 90};
  std::array<double, 3> rad{251, 167, 84};
  double time = 0.2;
  double step = 84;
  bool operator==(const State&) const = default;
};

State Begin();

// Ring n (1..3) turned by k steps: the new value of place i is the old one
// of place i + k, cyclic over its places; the centre keeps its value.
void Rewrite(State& s, int ring, int k);
// The steps a ring turned to `degrees` (0..360) snaps to: half up, taken
// modulo its places.
int Snap(double degrees, double step, int places);
// The chain slid by arrow 1 (left) or 2 (right); false when its receiving
// buffer is not empty.
bool Slide(State& s, int arrow);
bool Won(const State& s);

// Cell i (1..27) as a group (0..3) and place (0-based).
std::pair<int, int> CellAt(int cell);
// The nine cells of the diameter, left to right.
inline constexpr std::array<int, 9> kChain = {26, 3, 14, 21, 25, 23, 18, 9, 27};

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::shieldmg

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeMgShieldmg();
}
