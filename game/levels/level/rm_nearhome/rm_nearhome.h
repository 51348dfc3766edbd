// The place before the home: the fountain figure that gives the key and
// fills the helmet, the house door, and the wicket whose pumpkin puzzle opens
// the way to the chapel.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_nearhome/wicket.h"

namespace game {

inline constexpr const char* kNearhomePath = "assets/levels/level/rm_nearhome/mod_nearhome";

class RmNearhome : public eng::Module {
 public:
  RmNearhome();
  ~RmNearhome() override;

  kit::RoomKit& kit() { return kit_; }
  // The wicket's board, once built in this level load.
  Wicket* wicket() { return wicket_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();
  void LoadWicket();
  void UseSkull(const std::string& item);
  void HelmetWithWater();

  kit::RoomKit kit_;
  std::unique_ptr<Wicket> wicket_;
};

}  // namespace game
