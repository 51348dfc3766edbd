// The chess box's board on the home's table: a knight's chip on a 4 x 4
// board flips every cell it lands on; all sixteen off wins.
#pragma once

#include <array>
#include <optional>

#include "game/levels/common/choose_load.h"

namespace game {

struct KnightBoard {
  std::array<std::array<bool, 4>, 4> cell{};  // [row - 1][column - 1]
  int r = 4, c = 1;                           // the chip's cell
  bool operator==(const KnightBoard&) const = default;
};

class TableKnight : public ChooseLoad<KnightBoard> {
 public:
  TableKnight();

  // One move of the chip to (r, c), from a cell's press or the script.
  void Click(int r, int c);
  // Whether (r, c) is a knight's move from the chip.
  bool Reachable(int r, int c) const;

 protected:
  KnightBoard Start() const override;
  std::optional<KnightBoard> Read(const eng::Json& saved) const override;
  eng::Json Write(const KnightBoard& b) const override;
  void Build() override;
  void Place(std::optional<double> time) override;
  KnightBoard Solution() const override;
  bool Solved() const override;
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void ClearSelection() override { Marks(false); }
  void Unsolved() override { Marks(true); }

 private:
  void Marks(bool show);
  void ChipTo(double time, bool knight);
};

}  // namespace game
