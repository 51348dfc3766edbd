// The town square: its opening video, the fire and the bucket, the grill
// with the cat and the companion, the plate's ivy, the grille lock that leads
// to the gate game, and the chained angel with its talk.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kSquarePath = "assets/levels/level/rm_square/mod_square";

class RmSquare : public eng::Module {
 public:
  RmSquare();
  ~RmSquare() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();

  // After the key's turn: the gate game, once no zoom-in is in the way.
  void FollowGate();

  kit::RoomKit kit_;
  bool gate_pending_ = false;
};

}  // namespace game
