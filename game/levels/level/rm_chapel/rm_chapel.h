// The chapel: the altar lit with the lighter, the chandelier that the frosty
// scroll freezes and whose small hidden-object game gives the plafond, and
// the ornament whose bas-relief opens the treasury's hidden-object scene.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kChapelPath = "assets/levels/level/rm_chapel/mod_chapel";

class RmChapel : public eng::Module {
 public:
  RmChapel();
  ~RmChapel() override;

  kit::RoomKit& kit() { return kit_; }
  // The chandelier's game, once built in this level load.
  MiniHo* chandelier() { return game_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void LoadGame();
  bool Running() const;

  kit::RoomKit kit_;
  std::unique_ptr<MiniHo> game_;
};

}  // namespace game
