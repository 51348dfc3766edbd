// The store's rack of five weights: a weight dragged up or down moves some
// of the others by a fixed coupling; every weight resting in its own band
// opens the door to the wrench.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/module.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

using WeightHeights = std::array<double, 5>;

namespace weights {

// Band boundaries, downwards from band 1's floor: band b runs from
// kGrid[b] up to kGrid[b - 1], both ends included.
inline constexpr std::array<double, 6> kGrid = {150, 108, 37, -35, -109, -185};
inline constexpr double kRailLow = -185, kRailHigh = 150;
// The band each weight must rest in.
inline constexpr std::array<int, 5> kTarget = {2, 3, 1, 5, 4};
inline constexpr double kStep = 78;
inline constexpr double kRest = 108 + kStep / 2;
// The share of a dragged weight's move (row) passed to each other (column).
inline constexpr std::array<std::array<double, 5>, 5> kCoupling = {{
    {0, 0, 0.2, 0.4, 0},
    {0, 0, 0.2, 0.2, 0.2},
    {0, 0, 0, 0, -0.2},
    {0, 0, 0, 0, -0.2},
    {0, 0.2, 0.4, -0.2, 0},
}};
inline constexpr int kCouplingSteps = 5;
// The debug step's layouts, bands of weights 1 to 5; the last one wins.
inline constexpr std::array<std::array<int, 5>, 5> kDebugLayouts = {{
    {2, 1, 2, 3, 1},
    {2, 4, 5, 1, 4},
    {2, 3, 4, 1, 3},
    {2, 3, 4, 5, 1},
    {2, 3, 1, 5, 4},
}};

// The band holding y (a shared boundary counts for the higher band), 0 when
// none does.
int BandOf(double y);
// Where a weight put straight into band b stands.
double BandHeight(int band);
bool OnRail(double y);
// One drag event's move of weight w (0-based) to `to`, coupling included;
// nothing moves unless `to` lies on the rail.
WeightHeights Drag(const WeightHeights& s, int w, double to);
// Five finite heights on the rail, else nothing.
std::optional<WeightHeights> ReadHeights(const eng::Json& saved);

}  // namespace weights

class StoreWeights : public MmgGame<WeightHeights> {
 public:
  explicit StoreWeights(kit::RoomKit& kit);

  // The loader: constants, band memory cleared, the saved heights shown at
  // once. Handlers are bound on the first call of a level load.
  void Load();
  // The room's win action.
  void WinAction() { Win(); }
  // The debug step: the next layout of the table, shown slowly.
  void DebugStep();

  // The weights' and the drag object's handlers (public for the tests).
  void WeightDown(int w);
  void WeightUp(int w);
  void DragStart(int w);
  void DragMove(int w);
  void DragEnd();

  // Shows the heights: at once, or moved in 0.5 s under the lock, then the
  // win or a save.
  void SetAll(bool slow);
  // Sets the lights by the bands; animated over `time` when above 0. True
  // when every weight rests in its band.
  bool WinCheck(double time);

 protected:
  WeightHeights Start() const override;
  std::optional<WeightHeights> Read(const eng::Json& saved) const override;
  eng::Json Write(const WeightHeights& s) const override;
  void OnReset() override;
  void OnSkip() override;
  void OnWin() override;

 private:
  void Bind();
  void WinSequence();
  void WinEnd();

  kit::RoomKit& kit_;
  bool bound_ = false;
  std::array<int, 5> band_{};  // the band each weight was last found in
  bool reset_flag_ = false;
  double grab_ = 0;
  std::optional<double> sound_y_;
  int dragging_ = -1;  // the weight whose drag has not ended, or -1
  int debug_step_ = 0;
};

}  // namespace game
