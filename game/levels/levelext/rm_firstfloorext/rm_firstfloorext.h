// The bonus chapter's first floor: milena's two talks and her lightning,
// the fire-amulet barrier that leads into the magic game, the skulls,
// unicorn and wall zoom-ins and the globe with its find-and-place game.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/levelext/rm_firstfloorext/globeext.h"

namespace game {

inline constexpr const char* kFirstfloorextPath = "assets/levels/levelext/rm_firstfloorext/mod_firstfloorext";

class RmFirstfloorext : public eng::Module {
 public:
  RmFirstfloorext();
  ~RmFirstfloorext() override;

  kit::RoomKit& kit() { return kit_; }
  GlobeGame* globe() { return globe_.get(); }

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  bool BarrierDue() const;
  static kit::Table RoomRows();
  static kit::Table GlobeRows();
  void Lightning(std::function<void()> end);
  void WrongAmulet();
  void Wings(const std::string& obj);
  void Awl();
  void SubscribeWins();

  kit::RoomKit kit_;
  std::unique_ptr<GlobeGame> globe_;
  bool blockage_ = false;  // the amulet's failed try on the blockage plays
};

}  // namespace game
