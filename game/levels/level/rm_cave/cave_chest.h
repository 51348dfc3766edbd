// The cave chest's two games: the dial lock that opens it, and the small
// hidden-object game of its contents.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

// --- the dial lock ---

struct DialState {
  std::array<int, 6> seq{};  // entered positions, 0 for a digit not yet entered
  double pointer = 0;        // the rest angle of the last entered digit
  int step = 1;              // the digit to enter next, 7 once all are in
  bool operator==(const DialState&) const = default;
};

inline constexpr std::array<int, 6> kDialCode = {6, 2, 5, 1, 8, 3};
// The positions each digit's sweep passes, from where the previous ended.
extern const std::array<std::vector<int>, 6> kDialSweeps;
// The position a pointer angle (radians) shows, 1 to 8.
int DialPosition(double angle);
// Where the pointer rests on a position, in 0 to 2π.
double DialRestAngle(int position);

class ChestDial : public MmgGame<DialState> {
 public:
  ChestDial();

  // A fresh view of the saved state, drawn without animation.
  void Load();
  void StartGame();
  void Quit();
  void Hover(bool enter);
  void PointerDown();
  void DragStart();
  void Drag();
  void Drop();
  // The slow show: animated, then the win or the save.
  void ShowAll(bool slow);
  bool WinCheck() const { return state.seq == kDialCode; }
  void Hint() const;
  int lit() const { return lit_; }

 protected:
  DialState Start() const override { return {}; }
  std::optional<DialState> Read(const eng::Json& saved) const override;
  eng::Json Write(const DialState& s) const override;
  void OnReset() override { ResetLock(); }
  void OnSkip() override;
  void OnWin() override;

 private:
  void ResetLock();
  double CursorAngle() const;

  int lit_ = 0;
  std::vector<int> sweep_;
  size_t next_ = 1;
  int current_ = 1;
  eng::Point2 centre_{};
  double cursor0_ = 0, pointer0_ = 0;
};

// --- the small hidden-object game ---

// The chest's contents, the member "chestminiho" of the small games.
using ChestHo = MiniHo;

// Both games, built on first need in a level load, and the room's
// operations that reach them.
class CaveChest {
 public:
  CaveChest(eng::Module& room, kit::RoomKit& kit);
  ChestDial* dial() { return dial_.get(); }
  ChestHo* ho() { return ho_.get(); }

  void LoadDial();
  void LoadHo();
  void CloseZoom();
  // The reward once the scene-won dialog closes.
  void Reward();
  void WinChest();

 private:
  void FinishWin();

  eng::Module& room_;
  kit::RoomKit& kit_;
  std::unique_ptr<ChestDial> dial_;
  std::unique_ptr<ChestHo> ho_;
  bool reward_pending_ = false;
};

}  // namespace game
