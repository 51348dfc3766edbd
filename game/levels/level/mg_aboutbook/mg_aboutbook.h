// The magic book in the home: three pages, on each seven symbols dragged
// into two groups of two slots; a solved page tells a part of the story.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::aboutbook {

inline constexpr const char* kPath = "assets/levels/level/mg_aboutbook/mod_aboutbook";
inline constexpr int kLvlMax = 3;
inline constexpr int kSymbols = 7;

// Per group its two slots, each a symbol or 0.
using Board = std::array<std::array<int, 2>, 2>;

struct State {
  int lvl = 1;
  Board board{};
  bool operator==(const State&) const = default;
};

// The two symbols of each group, per page (index 0 for page 1).
extern const std::array<Board, kLvlMax> kPlaces;
// The order of the scale wave of a reset on an empty page.
extern const std::array<int, kSymbols> kWave;

State Begin(int page);
// The group (0 or 1) a symbol belongs to on a page; -1 when it fits no slot.
int GroupOf(int page, int symbol);
// Each group holds its two symbols, in either order.
bool Solved(const State& s);
// Page 1's first symbols, which a reset does not flash red.
bool Pinned(const State& s, int symbol);
// The board with every target in place, in target order.
Board Solution(int page);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::aboutbook

namespace game {
std::unique_ptr<eng::Module> MakeMgAboutbook();
}
