// The racks' code door: three wheels of the numbers 1 to 4, each turned up
// or down by its own arrows; the three on the goal open the door.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "engine/value.h"
#include "game/levels/common/mmg_game.h"

namespace game {

inline constexpr int kRackWheels = 3;
inline constexpr int kRackValues = 4;

// The value of each wheel, wheel 1 first.
struct RackState {
  std::array<int, kRackWheels> wheel{};
  bool operator==(const RackState&) const = default;
};

inline constexpr RackState kRackBegin{{1, 2, 3}};
inline constexpr RackState kRackGoal{{3, 1, 4}};
// The base time: a roll takes twice it, the win lights take it.
inline constexpr double kRackTime = 0.2;

// One step up (4 becomes 1) or down (1 becomes 4).
int RackTurn(int value, bool up);
// A saved state: three whole numbers from 1 to 4, else nothing.
std::optional<RackState> ReadRack(const eng::Json& saved);

class RacksLock : public MmgGame<RackState> {
 public:
  // `win` runs the room's win action.
  explicit RacksLock(std::function<void()> win);

  // The arrows take their clicks and the wheels show the state: the saved
  // one when the record holds one.
  void Build();
  bool built() const { return built_; }
  // Each wheel's pictures at the value of `s`.
  static void Show(const RackState& s);
  void Move(int wheel, bool up);
  void Hover(int wheel, bool up) const;
  static void HoverEnd();
  // The win test: the win, else the input back and the state saved.
  void WinCheck();

 protected:
  RackState Start() const override { return kRackBegin; }
  std::optional<RackState> Read(const eng::Json& saved) const override { return ReadRack(saved); }
  eng::Json Write(const RackState& s) const override;
  bool Busy() const override { return rolling_ > 0; }
  void OnReset() override;
  void OnSkip() override;
  void OnWin() override;

 private:
  // The wheel's new value rolls in with its roll sprite, then shows.
  void Roll(int wheel, bool up, std::function<void()> end);
  // Every wheel rolls down to the state, then `end`.
  void RollAll(std::function<void()> end);

  std::function<void()> win_;
  std::array<double, kRackWheels * 2> rest_y_{};
  bool built_ = false;
  int rolling_ = 0;
};

}  // namespace game
