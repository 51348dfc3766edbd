// The bonus chapter's town gates: the eagle's flight at the first entry, the
// arch that opens the way to the square, the loophole, the wagon with its
// small hidden-object game and the warrior with its symbol swap.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kTowngatesextPath = "assets/levels/levelext/rm_towngatesext/mod_towngatesext";

class RmTowngatesext : public eng::Module {
 public:
  RmTowngatesext();
  ~RmTowngatesext() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  void EagleEnd();

  kit::RoomKit kit_;
  bool eagle_ = false;  // the first entry's flight is playing
};

}  // namespace game
