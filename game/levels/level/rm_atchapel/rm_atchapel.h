// The square before the chapel: the reaper who takes four items and opens
// his hidden-object scene, the chapel door with its bat, and the thickets
// that the nettle and the axe clear towards the grieving angel.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kAtchapelPath = "assets/levels/level/rm_atchapel/mod_atchapel";

class RmAtchapel : public eng::Module {
 public:
  RmAtchapel();

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void MirrorScene();
  void Nettle(const std::string& item);
  void Axe(const std::string& item);

  kit::RoomKit kit_;
};

}  // namespace game
