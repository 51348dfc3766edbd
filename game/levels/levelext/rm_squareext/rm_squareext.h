// The bonus chapter's town square: the guard's video at the first entry, the
// ravens once the sun is found, the town gates that the saw opens towards
// the lake, the magic stone whose three symbols open the way into its scene,
// the tree whose scarf opens the way to the gateway, and the upper window
// that the hook rope opens.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kSquareextPath = "assets/levels/levelext/rm_squareext/mod_squareext";

class RmSquareext : public eng::Module {
 public:
  RmSquareext();
  ~RmSquareext() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void InitZz();
  void DefineActions();
  void PreOpen();
  void Open();

  void TreeRefusal();
  // The skull crown and the knob part: the last of the two closes the window.
  void UpperPick(const std::string& event);

  kit::RoomKit kit_;
};

}  // namespace game
