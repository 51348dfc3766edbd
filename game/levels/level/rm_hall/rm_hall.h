// The castle hall: the blazon that leads into its game, the floor's mosaic
// amulet before the hidden-object scene, the truck that blocks the cabinet
// doors with their symbol lock, and the balcony doors' triple key.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_hall/room_doors.h"

namespace game {

inline constexpr const char* kHallPath = "assets/levels/level/rm_hall/mod_hall";

class RmHall : public eng::Module {
 public:
  RmHall();
  ~RmHall() override;

  kit::RoomKit& kit() { return kit_; }
  // The cabinet doors' lock, once built in this level load.
  RoomDoors* doors() { return doors_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();
  void LoadDoors();
  void KeyTouch();
  // The cabinet doors move on from the frame they stand at.
  void AnimReverse(const std::string& obj, const std::string& seq, int frames = 12);

  kit::RoomKit kit_;
  std::unique_ptr<RoomDoors> doors_;
  // Set by a press on the cabinet exit: the leave that follows keeps the
  // doors open.
  bool crutch_ = false;
};

}  // namespace game
