// The home: the intro, the two talks and the book game's gate, the
// fireplace where the drink is brewed, the shelf with its figurine doors,
// the table with the chess box's board, and the basement the companion
// visits.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_home/table_knight.h"

namespace game {

inline constexpr const char* kHomePath = "assets/levels/level/rm_home/mod_home";

class RmHome : public eng::Module {
 public:
  RmHome();
  ~RmHome() override;

  kit::RoomKit& kit() { return kit_; }
  // The table's board, once built in this level load.
  TableKnight* table() { return table_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();
  void LoadTable();
  void Grindstone();
  void SheriffWaits();

  kit::RoomKit kit_;
  std::unique_ptr<TableKnight> table_;
};

}  // namespace game
