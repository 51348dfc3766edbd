// The grieving angel, who holds the seal of freedom: the first click that
// opens the wolf, the petrified guard and the stand, the companion's remark,
// and the crossbow target game played in the room itself.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_grievingangel/crossbow.h"

namespace game {

inline constexpr const char* kGrievingangelPath = "assets/levels/level/rm_grievingangel/mod_grievingangel";

class RmGrievingangel : public eng::Module {
 public:
  RmGrievingangel();
  ~RmGrievingangel() override;

  kit::RoomKit& kit() { return kit_; }
  // The crossbow game, once built in this level load.
  Crossbow* game() { return game_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void Load();

  kit::RoomKit kit_;
  std::unique_ptr<Crossbow> game_;
};

}  // namespace game
