// The balcony, where the story ends: the eagle shot down, Osvald's two
// talks and the chains key, the king's arrival, the shield and the rod's
// amulet and stone, the shield game's victory, and the chains that end the
// story in the credits. Its tub and aquarium hold items for other places.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kBalconyPath = "assets/levels/level/rm_balcony/mod_balcony";

class RmBalcony : public eng::Module {
 public:
  RmBalcony();
  ~RmBalcony() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void DefineZoomIns();
  void DeclareLoops();
  void PreOpen();
  void Open();
  void FirstEntry();

  kit::RoomKit kit_;
};

}  // namespace game
