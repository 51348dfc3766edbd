// The town gates' wagon: the heart half, the door the handle opens, the
// small hidden-object game behind it, and the box that takes two figurines.
#pragma once

#include <memory>

#include "engine/module.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/room_kit.h"

namespace game {

class TowngatesWagon {
 public:
  TowngatesWagon(eng::Module& room, kit::RoomKit& kit);

  // Kept for the run: its handlers reach the wagon of the unit loaded.
  static kit::Table Rows();
  // Built once per level load; the room's own call keeps the panel off.
  void Load(bool room);
  MiniHo* game() { return game_.get(); }
  void PanelHideFast();

 private:
  void Hint() const;
  void Win(MiniHo& g);
  void Reward();

  eng::Module& room_;
  kit::RoomKit& kit_;
  MiniHoRow row_;
  std::unique_ptr<MiniHo> game_;
};

}  // namespace game
