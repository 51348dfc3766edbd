// The wicket's pumpkins: eight pumpkins and a gap on nine places joined by a
// fixed graph; a pumpkin next to the gap swaps with it, and the board is
// solved when every piece stands on its home place.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "game/levels/common/choose_load.h"

namespace game {

struct WicketPos {
  double x = 0, y = 0;
  bool operator==(const WicketPos&) const = default;
};

// Entry k - 1 is piece k's position; piece 9 is the gap.
struct WicketBoard {
  std::array<WicketPos, 9> pos{};
  bool operator==(const WicketBoard&) const = default;
};

class Wicket : public ChooseLoad<WicketBoard> {
 public:
  static constexpr int kGap = 9;
  // The scramble, applied to the solved board in this order.
  static constexpr std::array<int, 51> kHash = {8, 6, 2, 1, 3, 7, 8, 6, 2, 1, 3, 7, 8, 6, 5, 3, 7,
                                                4, 5, 2, 1, 7, 3, 2, 1, 7, 3, 4, 8, 6, 1, 5, 8, 6,
                                                1, 5, 8, 6, 1, 5, 8, 7, 3, 4, 1, 6, 7, 2, 1, 4, 3};
  // Whether places a and b (1 to 9) are joined.
  static bool Joined(int a, int b);

  Wicket();

  // Every opening of the zoom-in, and the end of the skull's use.
  void Open();
  // The layer fades in and the pumpkin out; then the game is shown and
  // reset to its start, and `end` runs.
  // `handover` frees the caller's lock just before the reset takes its own.
  void Preview(std::function<void()> handover, std::function<void()> end);
  // The win's faces, lit one after the other over 2.4 s.
  void Lights();

  // A press on pumpkin k (1 to 9).
  void Press(int k);
  // The place (1 to 9) whose home is at p, 0 for none.
  int PlaceAt(const WicketPos& p) const;
  const std::array<WicketPos, 9>& homes() const;

 protected:
  WicketBoard Start() const override;
  std::optional<WicketBoard> Read(const eng::Json& saved) const override;
  eng::Json Write(const WicketBoard& b) const override;
  void Build() override;
  void Place(std::optional<double> time) override;
  WicketBoard Solution() const override;
  bool Solved() const override;
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void OnReset() override;
  void OnSkip() override;
  bool Busy() const override { return previewing_; }

 private:
  void ReadHomes() const;
  void Enter(int k);
  void Leave(int k);
  bool Home(int k) const;
  void Wrong(int k);

  mutable bool homes_read_ = false;
  mutable std::array<WicketPos, 9> homes_{};
  bool previewing_ = false;
};

}  // namespace game
