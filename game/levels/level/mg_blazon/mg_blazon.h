// The coat of arms in the castle hall: seventeen flags dragged from a tray
// into seventeen slots until every light of the board burns.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/value.h"

namespace eng {
class Module;
}

namespace game::blazon {

inline constexpr const char* kPath = "assets/levels/level/mg_blazon/mod_blazon";
inline constexpr int kFull = 17;
inline constexpr int kLights = 20;

struct State {
  std::array<int, kFull> place{};  // per slot the flag standing there, 0 for none
  std::array<bool, kFull> pin{};   // per flag: in a slot, or being moved
  std::array<bool, kFull> up{};    // per tray flag: lifted by the hover
  std::optional<bool> run;         // the tray laid out since the board was built
  bool operator==(const State&) const = default;
};

// A light position: lit when all its slots are right; its glow's alpha.
struct LightRow {
  std::vector<int> slots;
  double glow;
};
extern const std::array<LightRow, kLights> kLightRows;
// A chain light: its sprites, lit when all its slots are right.
struct ChainRow {
  std::vector<std::string> sprites;
  std::vector<int> slots;
};
extern const std::vector<ChainRow> kChainRows;

// Slot `slot` (1..17) holds its own flag, or the other flag of its pair.
bool Right(const State& s, int slot);
bool Lit(const State& s, const LightRow& row);
bool Lit(const State& s, const std::vector<int>& slots);
// Every slot right: one of the eight winning arrangements.
bool AllLit(const State& s);
// The tray's x of the flag of rank a (1-based) among c, for a flag w wide.
double TrayX(int a, int c, double w);

std::optional<State> Read(const eng::Json& j);
eng::Json Write(const State& s);

}  // namespace game::blazon

namespace game {
std::unique_ptr<eng::Module> MakeMgBlazon();
}
