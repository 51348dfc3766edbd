// The old castle, where chapter 3 begins: the princess's talk and hairpin,
// the flute played on the snake and the prince's rescue, the broken mirror
// mended with three chips and glue, the shelf of old books, the skeleton's
// small hidden-object game, and the portal stone that leads on.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_oldcastle/flute.h"

namespace game {

inline constexpr const char* kOldcastlePath = "assets/levels/level/rm_oldcastle/mod_oldcastle";

class RmOldcastle : public eng::Module {
 public:
  RmOldcastle();
  ~RmOldcastle() override;

  kit::RoomKit& kit() { return kit_; }
  // The flute, once built in this level load.
  Flute* flute() { return flute_.get(); }
  // The skeleton's game, once built in this level load.
  MiniHo* skeleton() { return skeleton_.get(); }
  // The rescue video is over: the prince may talk.
  bool rescued() const { return rescued_; }
  void Rescued() { rescued_ = true; }
  // The skeleton's game, built once started; the room's pictures of its
  // found objects deleted.
  void LoadSkeleton();
  void TrashSet();

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();
  void PreClose();
  bool FlutePending() const;
  void LoadFlute();

  kit::RoomKit kit_;
  std::unique_ptr<Flute> flute_;
  std::unique_ptr<MiniHo> skeleton_;
  bool rescued_ = false;
};

// The tables of the two zoom-ins beside the mirror.
kit::Table OldBooksTable();
kit::Table SkeletonTable();

}  // namespace game
