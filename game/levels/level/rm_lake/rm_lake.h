// The lake: its intro, the goblin's cage raised by the well's handle and
// hook and opened by the file, the goblin's talk, the star door with its
// puzzle, the treasure chest, and the hippogriff's flight.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_lake/star_door.h"

namespace game {

inline constexpr const char* kLakePath = "assets/levels/level/rm_lake/mod_lake";

class RmLake : public eng::Module {
 public:
  RmLake();
  ~RmLake() override;

  kit::RoomKit& kit() { return kit_; }
  StarDoor* door() { return door_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void PreOpen();
  void Open();

  kit::RoomKit kit_;
  std::unique_ptr<StarDoor> door_;
};

}  // namespace game
