// The town gateway: the store with its weights, the coach, the fountain that
// fills the bucket, and the guard house that leads to the guardroom.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_gateway/store_weights.h"

namespace game {

inline constexpr const char* kGatewayPath = "assets/levels/level/rm_gateway/mod_gateway";

class RmGateway : public eng::Module {
 public:
  RmGateway();
  ~RmGateway() override;

  kit::RoomKit& kit() { return kit_; }
  // The weights game, once built in this level load.
  StoreWeights* weights() { return weights_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void Open();
  // The weights game built (once) and shown from its saved state.
  void LoadWeights();

  kit::RoomKit kit_;
  std::unique_ptr<StoreWeights> weights_;
};

}  // namespace game
