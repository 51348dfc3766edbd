// The grieving angel's crossbow target: eight buttons move the sight on a
// 20 px grid inside a circle until it sits on the target's centre, then two
// arrows swing one after the other and each shot stops one; both on their
// targets win, else they return and the attempt starts again.
#pragma once

#include <optional>
#include <string>

#include "game/levels/common/choose_load.h"

namespace game {

struct CrossbowState {
  int level = 1;  // 1 aiming, 2 shooting, 3 won (never saved)
  int x = -100, y = 40;
  bool operator==(const CrossbowState&) const = default;
};

namespace crossbow {

constexpr double kTime = 0.5;
constexpr int kUnit = 20;
constexpr int kBound = 45000;
constexpr double kArrowFrom = 410, kArrowTo = 610;
constexpr double kFollow = 30;
inline constexpr CrossbowState kBegin{1, -100, 40};
inline constexpr CrossbowState kWon{3, 0, 0};

// Button n's move in grid units; {0, 0} for no such button.
struct Step {
  int dx, dy;
};
Step MoveOf(int button);
bool Inside(int x, int y);
// A saved state, checked: level 1 or 2, the sight on the grid inside the
// bound.
std::optional<CrossbowState> Read(const eng::Json& j);
eng::Json Write(const CrossbowState& s);

}  // namespace crossbow

class Crossbow : public ChooseLoad<CrossbowState> {
 public:
  Crossbow();

  void Click(const std::string& button);
  void Shoot();
  int shots() const { return shots_; }
  int screenshots() const { return screenshots_; }
  void ScreenShot();

 protected:
  CrossbowState Start() const override { return crossbow::kBegin; }
  std::optional<CrossbowState> Read(const eng::Json& j) const override { return crossbow::Read(j); }
  eng::Json Write(const CrossbowState& s) const override { return crossbow::Write(s); }
  void Build() override;
  void Place(std::optional<double> time) override;
  CrossbowState Solution() const override { return crossbow::kWon; }
  bool Solved() const override { return state.level == 3; }
  void PlayWin(bool skipped, std::function<void()> end) override;
  void Move(int) override {}
  void ClearSelection() override { from_level_ = state.level; }
  void Unsolved() override;
  bool Busy() const override { return switching_ || shooting_; }

 private:
  void NextLevel(double slow);
  void Switch(std::optional<double> slow, bool checks);
  void StartArrow(int n);
  void StopArrow(int n);
  void ResetArrow(int n, std::optional<double> time);
  // The sight's three endless drifts: its root's place, its turn and its size.
  void DriftPlace();
  void DriftTurn();
  void DriftSize();
  void Pulse();

  int shots_ = 0;
  int screenshots_ = 0;
  int from_level_ = 1;
  bool switching_ = false;
  bool shooting_ = false;
  double drift_x_ = 0, drift_y_ = 0, drift_angle_ = 0, drift_scale_ = 1;
};

}  // namespace game
