// The top of the tower: chapter 1's last video, the hub of chapter 2 with
// its floor mosaic, the statue and its sphere, the big chest, and the
// princess whose portal carries the player on to the old castle.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kTowerPath = "assets/levels/level/rm_tower/mod_tower";

class RmTower : public eng::Module {
 public:
  RmTower();
  ~RmTower() override;

  kit::RoomKit& kit() { return kit_; }
  // The statue's stage the room view shows (0 for none).
  static int Stage();

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void React();
  void PreOpen();
  void Open();
  void Outro();
  void OutroEnd();
  void FirstLook();
  void Princess();

  kit::RoomKit kit_;
  bool outro_ending_ = false;
  bool reviving_ = false;
};

}  // namespace game
