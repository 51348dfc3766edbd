// The underwater maze: the companion helper walks a maze of 19 nodes,
// steered by a pad of four arrows, from node 1 to the victory node 18.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/value.h"

namespace game::subwater {

inline constexpr const char* kPath = "assets/levels/level/mg_subwater/mod_subwater";

inline constexpr int kNodes = 19;
inline constexpr int kStart = 1;
inline constexpr int kVictory = 18;

// Keys in the pad's order.
enum Key { Left, Right, Up, Down };
inline constexpr std::array<const char*, 4> kKeyNames = {"left", "right", "up", "down"};
Key Opposite(Key k);

struct Node {
  std::array<int, 4> links{};  // by key; 0 for none
  bool dead_end = false;
  bool victory = false;
};
const Node& NodeAt(int n);
// The node reached from `n` by `k`; 0 for none.
int Link(int n, Key k);

struct State {
  int node = kStart;
  std::array<bool, kNodes> map{};  // entry n - 1: node n shown on the mini-map
  bool operator==(const State&) const = default;
};
State Begin();

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::subwater

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeMgSubwater();
}
