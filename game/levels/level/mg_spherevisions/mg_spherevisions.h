// The crystal ball of the tower: three visions, each a picture split into
// fragments that come together as the player drags the sphere onto the
// vision's point; each solved vision tells its story page.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/api.h"
#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::spherevisions {

inline constexpr const char* kPath = "assets/levels/level/mg_spherevisions/mod_spherevisions";
inline constexpr eng::Point2 kCentre{453, 342};
inline constexpr double kRadius = 288;
inline constexpr int kVisions = 3;
inline constexpr std::array<int, kVisions> kFragments = {20, 16, 18};
inline constexpr std::array<eng::Point2, kVisions> kTargets = {{{340, 210}, {500, 410}, {350, 460}}};
inline constexpr double kSolveBox = 5;
inline constexpr int kPieces = 16;
inline constexpr int kIndicatorFrames = 240;

// A fragment's shift and scale divisors.
struct Coef {
  double shift, scale;
};
const Coef& CoefOf(int vision, int fragment);  // both from 1

struct State {
  int lvl = 1;
  eng::Point2 pos = kCentre;  // the model point of the sphere
  bool operator==(const State& o) const { return lvl == o.lvl && pos.x == o.pos.x && pos.y == o.pos.y; }
};

// A point held to the disc about the centre.
eng::Point2 Clamp(eng::Point2 p);
// Where fragment j of vision i stands and how it is scaled for a point.
struct FragmentView {
  eng::Point2 pos;
  double scale_x, scale_y;
};
FragmentView ViewOf(int vision, int fragment, eng::Point2 rest, eng::Point2 point);
// The indicator's angle and frame for a model point.
struct Indicator {
  double angle;
  int frame;
};
Indicator IndicatorOf(eng::Point2 point);
bool Solves(int vision, eng::Point2 point);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::spherevisions

namespace game {
std::unique_ptr<eng::Module> MakeMgSpherevisions();
}
