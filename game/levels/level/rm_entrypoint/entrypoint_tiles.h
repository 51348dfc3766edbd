// The entry room's two tile puzzles: seven tiles put in order 1 to 7 by
// swapping two at a time, one under the window, one on the knight's shield.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/module.h"
#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

using TileLayout = std::array<int, 7>;

// What tells the two boards apart.
struct TileBoard {
  std::string game;     // "window" / "knight"
  std::string event;    // its win event
  std::string zz;       // the zoom-in it lies in
  std::string tile;     // the tiles' prefix, numbers 1 to 7 appended
  std::string light;    // the lights' prefix
  int lights;           // 6 between neighbours / 7 one per slot
  bool pairs;           // light n: tiles n, n+1 in slots n, n+1 / tile n home
  TileLayout start;
  std::vector<std::pair<int, int>> script;  // the debug swaps that solve it
};

extern const TileBoard kWindowBoard;
extern const TileBoard kKnightBoard;

// Whether a saved layout is an ordering of 1 to 7.
bool TileLayoutValid(const eng::Json& saved);

class TileGame : public MmgGame<TileLayout> {
 public:
  explicit TileGame(const TileBoard& board);

  const TileBoard& board() const { return board_; }
  // Places the tiles of the state, without animation; prepares them once.
  void Place();
  void Click(const std::string& tile);
  // The debug step: one scripted swap at a time.
  void AutoStep();
  int chosen() const { return chosen_; }
  bool LightRule(int n) const;

 protected:
  TileLayout Start() const override { return board_.start; }
  std::optional<TileLayout> Read(const eng::Json& saved) const override;
  eng::Json Write(const TileLayout& s) const override;
  void OnReset() override;
  void OnSkip() override;
  void OnWin() override;

 private:
  std::string TileName(int n) const { return board_.tile + std::to_string(n); }
  std::string LightName(int n) const { return board_.light + std::to_string(n); }
  int SlotOf(int tile) const;
  void Prepare();
  void Highlight(int tile, double alpha);
  void SetLight(int n, bool sound_if_lit);
  void Fly(int tile, int slot, double time);
  void Settle(bool skip);
  void Move(bool skip);
  void WinCheck(bool skip);

  const TileBoard& board_;
  std::array<eng::Point2, 7> slots_{};
  bool prepared_ = false;
  int chosen_ = 0;
  int auto_step_ = 0;
  bool auto_pending_ = false;
};

// The two games of the room, built on first need in a level load.
class EntrypointTiles {
 public:
  EntrypointTiles(eng::Module& room, kit::RoomKit& kit);
  // The HUD's reset or skip, for the open zoom-in.
  void Button(const std::string& zz, const std::string& op);
  TileGame* game(const std::string& zz);

 private:
  void LoadWindow();
  void LoadKnight();
  void WinWindow();
  void WinKnight();
  void Build(std::unique_ptr<TileGame>& slot, const TileBoard& board);

  eng::Module& room_;
  kit::RoomKit& kit_;
  std::unique_ptr<TileGame> window_, knight_;
};

}  // namespace game
