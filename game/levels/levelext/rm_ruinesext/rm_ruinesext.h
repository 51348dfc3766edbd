// The bonus chapter's ruins: the princess waving from above, the levitation
// potion's cloud and the ropes' magic ladder to the near fountain, the
// breakage behind its grid, the guard with the compass base and the phoenix
// amulet, and the potions table where the potion is brewed.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kRuinesextPath = "assets/levels/levelext/rm_ruinesext/mod_ruinesext";

class RmRuinesext : public eng::Module {
 public:
  RmRuinesext();
  ~RmRuinesext() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  void CompassBase();

  kit::RoomKit kit_;
};

}  // namespace game
