// The bonus chapter's fountain: the fairy's video at the first entry, then
// the duel's music, and the fire amulet that opens the way into the duel.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kFountextPath = "assets/levels/levelext/rm_fountext/mod_fountext";

class RmFountext : public eng::Module {
 public:
  RmFountext();
  ~RmFountext() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void PreOpen();
  void Open();
  void Close();

  kit::RoomKit kit_;
};

}  // namespace game
