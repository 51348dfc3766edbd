// The waterfall's six stones, lit by clicks in their fixed order, stone 1 to
// stone 6. Every load, reset and wrong click lights them one after the other
// to show the order; the sixth right click wins.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/levels/common/mmg_game.h"
#include "game/levels/common/room_kit.h"

namespace game {

namespace stones {

inline constexpr int kStones = 6;
inline constexpr double kStep = 0.5;        // from one stone of a lighting run to the next
inline constexpr double kRunUnlock = 4.1;   // a lighting run's unlock
inline constexpr double kLoadUnlock = 1.0;  // a load lets the player in before its run ends
inline constexpr double kLight = 0.3;       // a right click's light
inline constexpr double kFlash = 0.6;       // a wrong click's flash
inline constexpr double kSkipWin = 1.1;
inline constexpr const char* kEvent = "win_waterfall";
inline constexpr const char* kNode = "obj_waterfall_win_waterfall";

// The count of lit stones as saved: a whole number 0 to 6, else nothing.
std::optional<int> Read(const eng::Json& saved);
std::string Light(int n);  // the stone's light, 1 to 6
std::string Flash(int n);  // its error flash

}  // namespace stones

class WaterfallStones : public MmgGame<int> {
 public:
  explicit WaterfallStones(kit::RoomKit& kit);

  // The loader: builds once, shows the game, restarts it from the save.
  void Load();
  // A click on stone n (1 to 6).
  void Click(int n);

 protected:
  int Start() const override { return 0; }
  std::optional<int> Read(const eng::Json& saved) const override { return stones::Read(saved); }
  eng::Json Write(const int& lit) const override { return lit; }
  void OnReset() override;
  void OnSkip() override;
  void OnWin() override;

 private:
  void Build();
  // Lights every stone in turn; the lit ones stay lit, the others go dark.
  void Run();

  kit::RoomKit& kit_;
  bool built_ = false;
};

}  // namespace game
