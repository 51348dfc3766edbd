// The first room of the main story: the intro, the companion, the ladder,
// the gate with its minotaur, and three zoom-ins with the window's and the
// knight's tile puzzles.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_entrypoint/entrypoint_tiles.h"

namespace game {

inline constexpr const char* kEntrypointPath = "assets/levels/level/rm_entrypoint/mod_entrypoint";

class RmEntrypoint : public eng::Module {
 public:
  RmEntrypoint();
  ~RmEntrypoint() override;

  kit::RoomKit& kit() { return kit_; }
  EntrypointTiles* tiles() { return puzzles_.get(); }

 private:
  void Init();
  void DefineZoomIns();
  void DefineSequences();
  void PreOpen();
  void Open();

  // The intro.
  void IntroStart();
  void IntroLetter();
  void IntroContinue();
  void IntroEnd();
  // The scripted actions.
  void GetHelper();
  void ClkFirstclick1();
  void FlashbackEnd();
  void RunesSet();

  kit::RoomKit kit_;
  bool intro_ending_ = false;
  std::shared_ptr<void> flashback_show_;
  std::unique_ptr<EntrypointTiles> puzzles_;
};

}  // namespace game
