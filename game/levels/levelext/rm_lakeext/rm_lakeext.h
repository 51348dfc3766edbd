// The bonus chapter's lake: the signboard that takes the paw, the wing and
// the gryphon's picture and holds the signboard puzzle, the well, and the
// tower doors that the tower key opens onto the first floor.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/levelext/rm_lakeext/signboard.h"

namespace game {

inline constexpr const char* kLakeextPath = "assets/levels/levelext/rm_lakeext/mod_lakeext";

class RmLakeext : public eng::Module {
 public:
  RmLakeext();
  ~RmLakeext() override;

  kit::RoomKit& kit() { return kit_; }
  // The signboard puzzle, once built in this level load.
  Signboard* signboard() { return board_.get(); }
  void LoadBoard(bool slow);

 private:
  void Init();
  void InitZz();
  void Open();
  void BoardWin();
  void Idle(const std::string& remark);
  void Sketch();
  void Spoke1();
  // The HUD's reset and skip reach the puzzle only while it can be played.
  bool BoardPlayable() const;

  kit::RoomKit kit_;
  std::unique_ptr<Signboard> board_;
};

}  // namespace game
