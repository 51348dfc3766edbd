// The bonus chapter's town gates: the eagle's flight at the first entry, the
// arch that opens the way to the square, the loophole, the wagon with its
// small hidden-object game and the warrior with its symbol swap.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/levelext/rm_towngatesext/wagonext.h"
#include "game/levels/levelext/rm_towngatesext/warriorext.h"

namespace game {

inline constexpr const char* kTowngatesextPath = "assets/levels/levelext/rm_towngatesext/mod_towngatesext";

class RmTowngatesext : public eng::Module {
 public:
  RmTowngatesext();
  ~RmTowngatesext() override;

  kit::RoomKit& kit() { return kit_; }
  // The wagon's small game, once built in this level load.
  MiniHo* wagon() { return wagon_ ? wagon_->game() : nullptr; }
  // The symbol swap, once built in this level load.
  WarriorSwap* warrior() { return warrior_.get(); }
  // The wagon's zoom-in, which its kept rows' handlers reach by the unit.
  TowngatesWagon* wagon_zoom() { return wagon_.get(); }

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  void EagleEnd(HeldLock& lock);
  static kit::Table WarriorRows();
  void LoadWarrior();
  void WarriorWin();
  // The HUD's reset and skip reach the swap only while it can be played.
  bool WarriorPlayable() const;

  kit::RoomKit kit_;
  std::unique_ptr<TowngatesWagon> wagon_;
  std::unique_ptr<WarriorSwap> warrior_;
  bool eagle_ = false;  // the first entry's flight is playing
};

}  // namespace game
