// The storm board walk: a figure walked tile by tile over a 7 x 7 board to
// the key in the centre and out at the far edge, while four flyers sweep
// their lines two tiles after every step.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::stormext {

inline constexpr const char* kPath = "assets/levels/levelext/mg_stormext/mod_stormext";

inline constexpr int kRows = 7, kCols = 7;
inline constexpr int kCycle = 12;       // the step counter's period
inline constexpr int kEnemySpeed = 2;   // enemy steps after each player step
inline constexpr double kAnimTime = 0.5;
inline constexpr double kHalfW = 72.5, kHalfH = 41;

// Tile codes.
enum Code { Free = 0, Key = 8, Exit = 9 };

struct Tile {
  int r = 0, c = 0;
  bool operator==(const Tile&) const = default;
};

struct Enemy {
  int idx;  // its code, 4..7
  Tile start;
  int dir;  // 1..4
  bool bird;
};

struct Step {
  int dr, dc;
};

using Field = std::array<std::array<int, kCols>, kRows>;

extern const Field kStartField;
extern const std::array<Enemy, 4> kEnemies;
extern const std::array<Step, 4> kWays;  // by direction 1..4 at [d - 1]
extern const std::array<int, 16> kDebugWalk;

inline int Reverse(int dir) { return (dir + 1) % 4 + 1; }
inline bool OnBoard(Tile t) { return t.r >= 1 && t.r <= kRows && t.c >= 1 && t.c <= kCols; }
inline Tile Ahead(Tile t, int dir) { return {t.r + kWays[size_t(dir - 1)].dr, t.c + kWays[size_t(dir - 1)].dc}; }
inline int At(const Field& f, Tile t) { return f[size_t(t.r - 1)][size_t(t.c - 1)]; }
// Where tile (r, c) stands in the frame of the tiles' parent.
inline double TileX(Tile t) { return (t.r + t.c - 2) * kHalfW; }
inline double TileY(Tile t) { return (t.r - t.c) * kHalfH; }
// The ring of a tile around the centre: 0 the centre, 3 the edge.
int Ring(Tile t);

struct Placed {
  Tile tile;
  int dir;
};
// An enemy after `step` moves: it turns back at an edge within the move.
Placed EnemyAt(const Enemy& e, int step);
// The working board at a step: the fixed codes, then the enemies in order.
Field FieldAt(int step);

struct State {
  Tile player{7, 4};
  int step = 0;
  bool key = false;
  bool operator==(const State&) const = default;
};
inline State Solved() { return {{1, 4}, 0, true}; }
// Whether the player may step onto the tile.
bool Walkable(const Field& f, Tile t, bool key);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::stormext

namespace game {
std::unique_ptr<eng::Module> MakeMgStormext();
}
