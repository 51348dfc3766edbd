// The throne room: the page boy who hides behind the throne and, for a
// cookie, hands over the crown part; the burning table whose fire the water
// bucket puts out; the lock of the hall door that takes the scepter; the
// castle model; and the royal hidden-object scene whose finds show here.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kThroneroomPath = "assets/levels/level/rm_throneroom/mod_throneroom";

class RmThroneroom : public eng::Module {
 public:
  RmThroneroom();
  ~RmThroneroom() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void DefineZoomIns();
  void PreOpen();

  kit::RoomKit kit_;
};

}  // namespace game
