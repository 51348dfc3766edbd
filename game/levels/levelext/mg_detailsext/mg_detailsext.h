// The connector press in the relics hall: pins pressed around a mould cast a
// connector whose shape follows the pins; the cast piece is pushed into a
// 3 x 3 frame from one of eight lanes until the frame shows the stage's
// pattern. Three stages make the part the player takes away.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::detailsext {

inline constexpr const char* kPath = "assets/levels/levelext/mg_detailsext/mod_detailsext";

using Grid = std::array<std::array<int, 3>, 3>;  // rows top to bottom; 0 an empty cell
using Pins = std::array<bool, 4>;                // pin 1 above the mould, 2 right, 3 below, 4 left

inline constexpr double kSensitive = 100;  // the arrows' capture radius
inline constexpr double kTime = 0.4;
inline constexpr double kFlight = kTime / 1.5;

// The connector cast by a set of pins, 0 for none pressed.
int ConnectorId(const Pins& pins);

extern const std::array<Grid, 3> kStart;
extern const std::array<Grid, 3> kTarget;

struct Point {
  double x, y;
};
// The lane arrows by side (1 top, 2 right, 3 bottom, 4 left) and lane 1..3,
// around the frame node's origin; a dead lane stands far off.
Point ArrowAt(int side, int lane);
struct Lane {
  int side = 0, lane = 0;
  bool operator==(const Lane&) const = default;
};
// The arrow strictly within the radius of `cursor` (relative to the frame
// node), the nearest; of equal ones the lower side, then the lower lane.
std::optional<Lane> Choose(Point cursor);
// The frame after piece `id` enters `lane`: an empty entry takes it; a full
// entry pushes on into the middle, and a full middle on into the far cell.
Grid Insert(Grid g, Lane lane, int id);

struct State {
  int level = 1;  // 4 once the third stage is solved
  Grid rect = kStart[0];
  Pins press{};
  int press_save = 0;  // the cast piece waiting in the mould
  bool operator==(const State&) const = default;
};
std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::detailsext

namespace game {
std::unique_ptr<eng::Module> MakeMgDetailsext();
}
