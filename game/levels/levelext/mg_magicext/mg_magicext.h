// The match-three on the first floor: six types of blocks on a 6 x 6 board
// in a wall frame; runs of three or more burst, what stands above falls and
// new blocks drop in. Types 1 and 2 earn points, 3 and 4 nothing, 5 and 6
// cost points; the game is won near a score of 200.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::magicext {

inline constexpr const char* kPath = "assets/levels/levelext/mg_magicext/mod_magicext";

inline constexpr int kSize = 8;   // the board with its wall frame
inline constexpr int kTypes = 6;
inline constexpr double kScoreWin = 200;
inline constexpr double kWinFrom = kScoreWin - 5;
inline constexpr double kX = -36, kY = -44, kW = 96;
inline constexpr double kScaleLeave = 0.98;
inline constexpr int kPoolSpares = 12;
inline constexpr int kBarFrames = 192;

// Rows top to bottom: "x" a wall, a blank a play cell.
extern const std::array<const char*, kSize> kPole;

inline constexpr int kWall = 0, kEmpty = -1;

// A cell, 1-based as in the names of its zone.
struct Pos {
  int r = 0, c = 0;
  bool operator==(const Pos&) const = default;
  bool operator<(const Pos& o) const { return r != o.r ? r < o.r : c < o.c; }
};

// The board's types: 0 a wall, -1 empty, 1..6 a block.
using Types = std::array<std::array<int, kSize>, kSize>;

inline bool IsWall(Pos p) { return kPole[size_t(p.r - 1)][size_t(p.c - 1)] == 'x'; }
inline double CellX(Pos p) { return kX + p.c * kW; }
inline double CellY(Pos p) { return kY + p.r * kW; }
// The family key of a type: "12", "34" or "56".
std::string Family(int type);

struct Board {
  Types t{};
  int At(Pos p) const;  // a wall outside the board
  void Set(Pos p, int type) { t[size_t(p.r - 1)][size_t(p.c - 1)] = type; }
};

// The walls of the frame with every play cell empty.
Board Frame();

using Group = std::vector<Pos>;
// The run group a cell lies on, or nothing.
std::optional<Group> GroupOf(const Board& b, Pos p);
// Every cell's group, by type and then by cell: a group comes once per block.
std::vector<Group> Groups(const Board& b);
// Whether some swap of neighbours forms a run.
bool HasMove(const Board& b);

// A group's points: n² C for types 1 and 2, none for 3 and 4, -n² C / 2 for
// 5 and 6; and its floating text.
double GroupValue(int type, int n, int combo);
std::string ValueText(double value, int combo);

// One type drawn for a new block: a 5 or a 6 is drawn again once.
int DrawType(const std::function<int(int, int)>& rand);

// The gravity of one step: blocks that fall and where new blocks appear.
struct Fall {
  Pos from, to;
  int row;  // the row of the first empty cell under its old place
};
struct Drop {
  std::vector<Fall> falls;
  std::vector<Pos> fresh;  // cells that get new blocks, bottom up
  int stack = 0;           // the most new blocks in one column
};
// Moves the blocks down on `b` and marks the refill cells (type -1 kept for
// the caller to fill, in the order given).
Drop Gravity(Board& b);
// The height new blocks start above their cell, and a fall's times.
inline double FreshHeight(int stack) { return 196 + 96 * (stack - 1); }
double FallTime(double height);
inline double FallDelay(int row) { return 0.04 * (8 - row); }

struct State {
  Board board;
  double score = 0;
};
std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s, const std::function<int(Pos)>& id_of);

}  // namespace game::magicext

namespace game {
std::unique_ptr<eng::Module> MakeMgMagicext();
}
