// The gateway's fire-hose game: the hose follows the cursor, and every tick
// the first burning fire under its spray loses strength while the bar grows.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/value.h"
#include "game/levels/common/mmg_game.h"

namespace game {

inline constexpr int kFires = 9;
inline constexpr double kFireTick = 0.2;
inline constexpr double kFireStep = 0.025;
inline constexpr double kFireLoss = kFireStep * kFires;
inline constexpr double kFireGoal = 1 - 0.5 / kFires;

struct FireState {
  double progress = 0;
  std::array<double, kFires> fire{1, 1, 1, 1, 1, 1, 1, 1, 1};
  bool operator==(const FireState&) const = default;
};

// One hit on fire `f` (from 0): the bar grows by a step, the fire loses its
// share down to nothing.
FireState Hit(FireState s, int f);
// A saved state: the bar and nine strengths, each a number from 0 to 1.
std::optional<FireState> ReadFire(const eng::Json& saved);
// The hose's y for a cursor at `y`: the cursor's band mapped onto the hose's.
double HoseY(double y);

class FireHose : public MmgGame<FireState> {
 public:
  // `win` runs the room's win step.
  explicit FireHose(std::function<void()> win);

  // Puts the state on the bar and the fires; with `start`, the ticks run.
  void Show(bool start);
  void Tick();
  // Ends the ticks (no end step runs).
  static void StopHose();
  // The win's fades of the bar and the fires.
  static void WinFades();

 protected:
  FireState Start() const override { return {}; }
  std::optional<FireState> Read(const eng::Json& saved) const override { return ReadFire(saved); }
  eng::Json Write(const FireState& s) const override;
  void OnReset() override;
  void OnSkip() override;
  void OnWin() override;

 private:
  void EndFires();
  void Bar(double from, double to, double time) const;

  std::function<void()> win_;
};

}  // namespace game
