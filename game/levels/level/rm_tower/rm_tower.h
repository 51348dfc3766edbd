// The top of the tower: chapter 1's last video, the hub of chapter 2 with
// its floor mosaic, the statue and its sphere, the big chest, and the
// princess whose portal carries the player on to the old castle.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

class MiniHo;

inline constexpr const char* kTowerPath = "assets/levels/level/rm_tower/mod_tower";

class RmTower : public eng::Module {
 public:
  RmTower();
  ~RmTower() override;

  kit::RoomKit& kit() { return kit_; }
  // The statue's stage the room view shows (0 for none).
  static int Stage();
  // The mosaic's small hidden-object game, once the zoom-in has been opened
  // in this level load (null before).
  MiniHo* mosaic() { return mosaic_.get(); }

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
  void LoadMosaic();

  kit::RoomKit kit_;
  std::unique_ptr<MiniHo> mosaic_;
};

}  // namespace game
