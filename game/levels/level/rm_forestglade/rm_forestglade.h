// The forest glade: the flashback, the harness that opens the gryphon's
// hidden-object scene, the spiny thickets, the wounded gryphon whose healing
// opens the exits and the map, and the fallen knight's amulet door.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kForestgladePath = "assets/levels/level/rm_forestglade/mod_forestglade";

class RmForestglade : public eng::Module {
 public:
  RmForestglade();
  ~RmForestglade() override;

  kit::RoomKit& kit() { return kit_; }
  // Set while the pouring's own end step runs its handlers.
  bool pour_live() const { return pour_live_; }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();
  void Flashback();
  void FlashbackEnd();
  void Pour();
  void PourEnd();

  kit::RoomKit kit_;
  std::shared_ptr<void> pages_;
  // The pouring's own end step gives the bowl back by its timer, not by
  // the logic handler that a level load replays.
  bool pour_live_ = false;
};

}  // namespace game
