// The artifacts shelf's figurine puzzle: twelve mages in two rows of six
// slots; two clicked in turn swap places, and a slot glows while its mage
// links to the mage in the slot after it. Solved in numeric order.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>

#include "game/levels/common/choose_load.h"

namespace game {

namespace mages {

inline constexpr int kSlots = 12;
inline constexpr double kMove = 0.5;
inline constexpr double kTurn = 0.25;
inline constexpr double kWin = 3;

// Entry k - 1 is the mage standing in slot k.
using Board = std::array<int, kSlots>;

Board Begin();
Board Won();
// The slots whose glow is on: the mage there links to the one in the next
// slot (slot 6's next is slot 7; slot 12 has none).
std::set<int> Glows(const Board& b);
bool Links(int from, int to);
// The scripted solution's swap n (1 to 5).
std::pair<int, int> Swap(int n);
// Twelve mages, each once; else nothing.
std::optional<Board> Read(const eng::Json& saved);
eng::Json Write(const Board& b);

}  // namespace mages

class Figurines : public ChooseLoad<mages::Board> {
 public:
  Figurines();

  void Click(int n);
  int selected() const { return selected_; }

 protected:
  mages::Board Start() const override { return mages::Begin(); }
  std::optional<mages::Board> Read(const eng::Json& saved) const override { return mages::Read(saved); }
  eng::Json Write(const mages::Board& b) const override { return mages::Write(b); }
  void Build() override;
  void Place(std::optional<double> time) override;
  mages::Board Solution() const override { return mages::Won(); }
  bool Solved() const override { return state == mages::Won(); }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int n) override;
  void ClearSelection() override;
  bool AtStart() const override { return state == mages::Begin(); }
  double PlaceTime(Choice c, bool fake) const override;
  void Placed() override { Links(0.5); }

 private:
  int SlotOf(int mage) const;
  void MoveTo(int mage, std::optional<double> time, bool spiral);
  // The glows and link markers: every slot, or only `slots`, to what the
  // board gives or to `forced`.
  void Links(std::optional<double> time, std::optional<int> forced = {}, const std::set<int>& slots = {});
  void Hover(int n, bool in);

  std::array<eng::Point2, mages::kSlots> at_{};
  int selected_ = 0;
};

}  // namespace game
