// The square before the castle: the defeated angel's cut-scene and the two
// talks with the prince and the princess, the castle gate with its two
// amulets, the king's statue, the rose fountain where the companion pours
// water, and the channels that lead into the underwater maze.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kNearcastlePath = "assets/levels/level/rm_nearcastle/mod_nearcastle";

class RmNearcastle : public eng::Module {
 public:
  RmNearcastle();
  ~RmNearcastle() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();
  // The first entry's cut-scene of the defeated angel, then the first talk.
  void CutScene();
  void PourWater(const std::string& item);

  kit::RoomKit kit_;
};

}  // namespace game
