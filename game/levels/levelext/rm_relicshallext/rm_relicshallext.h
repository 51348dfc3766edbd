// The bonus chapter's relics hall: the video of the princess found and her
// first talk, which hands over the potion list; the trophy stand with its
// medals and cups; the spinning wheel, the bake that leads into the details
// game, and the balcony door that opens the way to the ruins.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kRelicshallextPath = "assets/levels/levelext/rm_relicshallext/mod_relicshallext";

class RmRelicshallext : public eng::Module {
 public:
  RmRelicshallext();
  ~RmRelicshallext() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void InitZz();
  void PreOpen();
  void Open();
  static kit::Table RoomRows();
  void EmptyStand();
  void Flower();
  void KeyTurn();

  kit::RoomKit kit_;
  bool reacting_ = false;  // the empty stand's reaction plays
};

}  // namespace game
