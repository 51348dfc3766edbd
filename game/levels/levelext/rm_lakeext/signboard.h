// The lake's signboard: seven parts of a gryphon, each turning between a few
// stops; every part on its goal stop opens the gryphon's jaws.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "engine/value.h"
#include "game/levels/common/mmg_game.h"

namespace game {

inline constexpr int kSignParts = 7;
inline constexpr int kSignHead = 3;  // the part that never turns by a click

// Each part's stop, from 1, in part order.
struct SignState {
  std::array<int, kSignParts> pos{};
  bool operator==(const SignState&) const = default;
};

inline constexpr SignState kSignBegin{{3, 1, 3, 4, 2, 5, 1}};
inline constexpr SignState kSignGoal{{2, 3, 3, 2, 4, 2, 3}};

struct SignPart {
  const char* clicked;  // the sprite that takes the click
  const char* turned;   // the object that turns
  std::vector<double> stops;
};
const std::array<SignPart, kSignParts>& SignParts();

// The stop a click on part `n` (from 1) goes to: back from its last stop,
// on from its first, else on in `dir`, which the click turns as it goes.
int SignStep(int n, int stop, int& dir);
// A saved state: seven whole stops, each within its part's stops.
std::optional<SignState> ReadSign(const eng::Json& saved);

class Signboard : public MmgGame<SignState> {
 public:
  // `win` runs the room's win.
  explicit Signboard(std::function<void()> win);

  // Builds the game once per level load: the parts take their clicks, and
  // show the saved stops (the goal once won). `slow`: the parts swing to
  // the begin stops, then the state is saved.
  void Build(bool slow);
  bool built() const { return built_; }
  void Click(int n);
  void Idle();
  const std::array<int, kSignParts>& dirs() const { return dirs_; }

 protected:
  SignState Start() const override { return kSignBegin; }
  std::optional<SignState> Read(const eng::Json& saved) const override { return ReadSign(saved); }
  eng::Json Write(const SignState& s) const override;
  bool Busy() const override { return setting_; }
  bool LoadedSolved() const override { return state == kSignGoal; }
  void OnReset() override;
  void OnSkip() override;
  void OnWin() override;

 private:
  // Every part to its stop: at once, or swung over half a second, after
  // which the win is tested.
  void SetAll(bool slow);
  void Hover(int n, bool on) const;

  std::function<void()> win_;
  std::array<int, kSignParts> dirs_{1, 1, 1, 1, 1, 1, 1};
  bool built_ = false;
  bool setting_ = false;
};

}  // namespace game
