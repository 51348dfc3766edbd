// The place before the tower: the tiger and the magic lantern, the shining
// shields and their hidden-object scene, the tower door with its two glow
// shards, the waterfall with its stones game, the grotto, the flowers, the
// stone stash that the treasure map opens, and the hippogriff's second ride.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_neartower/waterfall_stones.h"

namespace game {

inline constexpr const char* kNeartowerPath = "assets/levels/level/rm_neartower/mod_neartower";

class RmNeartower : public eng::Module {
 public:
  RmNeartower();
  ~RmNeartower() override;

  kit::RoomKit& kit() { return kit_; }
  // The waterfall's game, once loaded in this level load.
  WaterfallStones* stones() { return stones_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void SubscribeOthers();
  void PreOpen();
  void Open();
  void PreClose();
  void Arrive();
  void Shields();
  void LoadStones();
  void Preview();
  void GetAddress();

  kit::RoomKit kit_;
  std::unique_ptr<WaterfallStones> stones_;
  // The carried map's bob: where the item rests while it runs.
  bool bobbing_ = false;
  double rest_y_ = 0;
};

}  // namespace game
