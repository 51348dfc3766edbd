// The town gates' warrior: the paw, the heart that frees the star, the ring
// that opens the symbol swap in its overlay, and the blade and the crystal
// skull behind the cover the solved swap opens.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/module.h"
#include "game/levels/common/choose_load.h"
#include "game/levels/common/room_kit.h"

namespace game {

// Slot i (from 0) holds symbol board[i] (1 to 8).
struct SwapBoard {
  std::array<int, 8> board{};
  bool operator==(const SwapBoard&) const = default;
};

inline constexpr SwapBoard kSwapBegin{{3, 8, 7, 6, 2, 4, 5, 1}};
inline constexpr SwapBoard kSwapSolved{{1, 2, 3, 4, 5, 6, 7, 8}};

// The lights of a board: a symbol glows on its own slot or a neighbour of
// its row; oval k lights when pair k holds its two symbols in either order,
// and each half of its chain when its slot holds one of them.
struct SwapLights {
  std::array<bool, 8> glow{};    // by slot
  std::array<bool, 6> oval{};    // by pair
  std::array<bool, 12> chain{};  // halves 2k-1 and 2k of pair k
};
SwapLights LightsOf(const SwapBoard& b);
// The board as saved: a permutation of 1 to 8, else nothing.
std::optional<SwapBoard> ReadBoard(const eng::Json& saved);

class WarriorSwap : public ChooseLoad<SwapBoard> {
 public:
  WarriorSwap();

  void Click(int slot);
  void Enter(int slot);
  void Leave(int slot);
  // The selected slot, 0 for none.
  int chosen() const { return chosen_; }

 protected:
  SwapBoard Start() const override { return kSwapBegin; }
  std::optional<SwapBoard> Read(const eng::Json& saved) const override { return ReadBoard(saved); }
  eng::Json Write(const SwapBoard& s) const override;
  void Build() override;
  void Place(std::optional<double> time) override;
  SwapBoard Solution() const override { return kSwapSolved; }
  bool Solved() const override { return state == kSwapSolved; }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void ClearSelection() override { chosen_ = 0; }

 private:
  struct Pose {
    double x = 0, y = 0, angle = 0;
  };
  void SetPos(int slot, std::optional<double> time);
  void Lights(std::optional<double> time);

  std::array<Pose, 8> pos_{};
  int chosen_ = 0;
};

}  // namespace game
