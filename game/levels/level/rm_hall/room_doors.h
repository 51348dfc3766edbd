// The cabinet doors' lock in the hall: twelve symbols in three rows of four;
// an arrow turns a row one place right or a column one place down. Solved
// when the middle row reads 10, 12, 11, 9.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "game/levels/common/choose_load.h"

namespace game {

using DoorGrid = std::array<std::array<int, 4>, 3>;  // [row - 1][column - 1]: symbol 1-12

namespace doors {

constexpr int kRows = 3, kCols = 4, kArrows = 7, kWinLine = 2;
constexpr double kPlace = 0.5, kMove = 0.25, kHold = 2;
constexpr DoorGrid kBegin = {{{12, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 1}}};
constexpr DoorGrid kWon = {{{1, 2, 3, 4}, {10, 12, 11, 9}, {5, 6, 7, 8}}};
// The scripted solution from the begin grid.
constexpr std::array<int, 8> kSolve = {4, 5, 1, 1, 6, 7, 2, 6};

// Arrows 1-3 turn their row right, 4-7 column n - 3 down; others do nothing.
DoorGrid Turn(DoorGrid g, int arrow);
bool Solved(const DoorGrid& g);
// Three rows of four whole numbers holding 1 to 12 once each, else nothing.
std::optional<DoorGrid> Read(const eng::Json& j);
eng::Json Write(const DoorGrid& g);

}  // namespace doors

class RoomDoors : public ChooseLoad<DoorGrid> {
 public:
  RoomDoors();

  // An arrow's press.
  void Click(int arrow);
  // Set by a press or a reset's blink, cleared by every placing: a reset
  // blinks only when nothing was pressed since the symbols were placed.
  bool start() const { return start_; }

 protected:
  DoorGrid Start() const override { return doors::kBegin; }
  std::optional<DoorGrid> Read(const eng::Json& j) const override { return doors::Read(j); }
  eng::Json Write(const DoorGrid& g) const override { return doors::Write(g); }
  void Build() override;
  void Place(std::optional<double> time) override;
  DoorGrid Solution() const override { return doors::kWon; }
  bool Solved() const override { return doors::Solved(state); }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void Unsolved() override { UnlockInput(); }

 private:
  bool start_ = false;
};

}  // namespace game
