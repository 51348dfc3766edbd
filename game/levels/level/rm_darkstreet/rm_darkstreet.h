// The dark street: the broom and the netting, the signboard with its tokens
// and the creatures game's gate, the shop, the cellar with its small
// hidden-object game, and the stable where the hippogriff is freed, bridled
// and saddled.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kDarkstreetPath = "assets/levels/level/rm_darkstreet/mod_darkstreet";

// The cellar's six finds; its reward is the meat.

class RmDarkstreet : public eng::Module {
 public:
  RmDarkstreet();
  ~RmDarkstreet() override;

  kit::RoomKit& kit() { return kit_; }
  // The cellar's game, once built in this level load.
  MiniHo* cellar() { return cellar_.get(); }
  // The netting's catch starts when the broom's running pass ends.
  void WaitForBroom(std::function<void()> go);
  // The second token's way into the creatures game.
  void EnterCreatures();

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void DefineStable();
  void InitVideos();
  void PreOpen();
  void BroomStatic();
  void IdleToken();
  void CellarDoorIdle();
  void LoadCellar();
  void CellarReward();
  void GetHippogriff();

  kit::RoomKit kit_;
  std::unique_ptr<MiniHo> cellar_;
  // The netting's catch, waiting for the broom's running pass to end.
  std::function<void()> broom_next_;
};

}  // namespace game
