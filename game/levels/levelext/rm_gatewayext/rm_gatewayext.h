// The bonus chapter's gateway: the guardian that the fire amulet destroys,
// the crane with the water valve, the window with its box of two shields,
// the barrel with the cat, and the fire-hose game the valve starts.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/levelext/rm_gatewayext/fire_hose.h"

namespace game {

inline constexpr const char* kGatewayextPath = "assets/levels/levelext/rm_gatewayext/mod_gatewayext";

class RmGatewayext : public eng::Module {
 public:
  RmGatewayext();
  ~RmGatewayext() override;

  kit::RoomKit& kit() { return kit_; }
  // The fire-hose game, once loaded in this level load.
  FireHose* fire() { return fire_.get(); }
  // The game runs in the room shown.
  bool fire_running() const { return fire_mmg_; }
  void LoadFire(bool slow);

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  void PreClose();
  void Close();
  void UseAmulet(const std::string& item);
  void AmuletEnd();
  void FireWin();
  void FireWinEnd();
  // The inventory and the map button while the game holds the room.
  static void Hud(bool on);

  kit::RoomKit kit_;
  std::unique_ptr<FireHose> fire_;
  bool fire_mmg_ = false;
  std::string amulet_item_;
};

}  // namespace game
