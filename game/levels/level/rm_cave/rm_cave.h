// The cave beside the first room: the bag, the way into the secrets scene,
// and three zoom-ins: the treasury with its flashback, the chest with its
// dial lock and small hidden-object game, and the fireplace.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_cave/cave_chest.h"

namespace game {

inline constexpr const char* kCavePath = "assets/levels/level/rm_cave/mod_cave";

class RmCave : public eng::Module {
 public:
  RmCave();
  ~RmCave() override;

  kit::RoomKit& kit() { return kit_; }
  CaveChest* chest() { return chest_.get(); }
  // The diamond's end: the flashback's click is free again.
  void FlashbackDone();

 private:
  void Init();
  void DefineZoomIns();
  void Open();
  // The armlet and the story flashback.
  void ClkFlashback();
  void FlashbackEnd();
  void FlashbackReopen();

  kit::RoomKit kit_;
  std::unique_ptr<CaveChest> chest_;
  std::shared_ptr<void> flashback_show_;
};

}  // namespace game
