// The final duel: fourteen floating skulls woken in the order of their
// symbols while the ones still to come trade places, then a ring of seven
// symbols moved into a slot to match three sets in turn. The win plays the
// outro and the credits, which record the bonus chapter as won.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::duelext {

inline constexpr const char* kPath = "assets/levels/levelext/mg_duelext/mod_duelext";
inline constexpr int kSymbols = 14;
inline constexpr int kMarks = 7;

// The skull that carries symbol s, at [s - 1].
extern const std::array<int, kSymbols> kSym2Skull;
// The three sets that must stand in the slot, in turn.
using Selection = std::array<bool, kMarks>;
extern const std::array<Selection, 3> kEtalon;

// The most pairs that trade places after symbol s is reached, given the
// symbol reached before it.
int MaxPairs(int previous);
// The pairs of candidate places (1..count) that trade, by the walk the
// shuffle takes; `rand(lo, hi)` draws a whole number.
std::vector<std::pair<int, int>> Pairing(int count, int most, const std::function<int(int, int)>& rand);

struct Home {
  double x = 0, y = 0;
  bool operator==(const Home&) const = default;
};

struct State {
  int stage = 1;
  bool intro_seen = false;
  int sym = 1;                        // the last symbol reached; its skull is awake
  std::array<Home, kSymbols> pos{};   // by skull number
  Selection selected{};
  int target = 1;                     // the set to match, 1..3
  bool operator==(const State&) const = default;
};
std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::duelext

namespace game {
std::unique_ptr<eng::Module> MakeMgDuelext();
}
