// The lock of the square's gate: four keys on a 6 x 4 grid, pushed by
// twenty levers along rows and columns until they stand in the centre.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

namespace game::gatemg {

inline constexpr const char* kPath = "assets/levels/level/mg_gatemg/mod_gatemg";

struct Cell {
  int col = 0, row = 0;
  bool operator==(const Cell&) const = default;
};

struct State {
  std::array<Cell, 4> keys;
  bool operator==(const State&) const = default;
};

enum Edge { Left = 0, Bottom = 1, Right = 2, Top = 3 };

struct Lever {
  int ang;   // the edge it stands on
  int dist;  // cells it pushes
  int row;   // a left or right lever's row, else 0
  int col;   // a bottom or top lever's column, else 0
};

extern const std::array<Lever, 20> kLevers;
State Begin();
State Solved();
bool InCentre(const Cell& c);
bool Open(const State& s);

// One key pushed by a move: it leaves `from` at `start` seconds and stands
// in `to` at the move's distance x 0.4 s.
struct Push {
  int key;  // 0..3
  Cell to;
  double start;
};
struct Move {
  int d = 0;
  std::string seq;  // "" when nothing plays
  std::vector<Push> pushes;
};
// The move of lever n (1..20) on `s`.
Move MoveOf(const State& s, int lever);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::gatemg

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeMgGatemg();
}
