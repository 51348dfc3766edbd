// The tower's sorcery mirror: a board of 7 x 12 cells with twelve symbol
// stones; one mirror dragged over the board leaves a mirror beside a stone
// or takes one away, until twelve mirrors make the target pattern.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/value.h"

namespace game::sorcery {

inline constexpr const char* kPath = "assets/levels/level/mg_sorcery/mod_sorcery";

inline constexpr int kRows = 7;
inline constexpr int kCols = 12;
inline constexpr int kSteps = 12;
using Board = std::array<std::array<int, kCols>, kRows>;  // [row - 1][column - 1]

struct State {
  Board map{};
  int value = kSteps;  // mirrors still free
  bool operator==(const State&) const = default;
};

const Board& BeginBoard();
const Board& TargetBoard();
State Begin();

// A cell beside a stone that may hold a mirror: its stone and the side the
// stone lies on ("right", "up", "left", "down").
struct Place {
  int col = 0, row = 0;
  int stone = 0;
  std::string side;
};
// The stone beside cell (col, row) by the neighbour rule, if it is a place.
std::optional<Place> PlaceAt(const Board& b, int col, int row);
// Every place of the board, row by row.
const std::vector<Place>& Places();

eng::Point2 CellCentre(int col, int row);
// The cell of a point: column and row, which may lie off the board.
std::pair<int, int> CellOf(eng::Point2 p);
// A point snaps to its cell's place when it lies under this on both axes.
inline constexpr double kSnap = 28.4;

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::sorcery

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeMgSorcery();
}
