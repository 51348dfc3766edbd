// The king's study: the king in his fetters and his two talks, the
// collection case with its small hidden-object game, the desk and its
// flashback, the artifacts shelf with the figurine puzzle, and the
// secretaire with the chips-on-track puzzle.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/mini_ho.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/level/rm_cabinet/chips_track.h"
#include "game/levels/level/rm_cabinet/figurines.h"

namespace game {

inline constexpr const char* kCabinetPath = "assets/levels/level/rm_cabinet/mod_cabinet";

class RmCabinet : public eng::Module {
 public:
  RmCabinet();
  ~RmCabinet() override;

  kit::RoomKit& kit() { return kit_; }
  MiniHo* collection() { return collection_.get(); }
  Figurines* figurines() { return figurines_.get(); }
  ChipsTrack* chips() { return chips_.get(); }

  // The collection's game: built at the first opening of its zoom-in.
  void CollectionLoad();
  void CollectionHint() const;
  // The third portrait's flashback, then the box opens.
  void Flashback(std::function<void()> go);

 private:
  void Init();
  void DefineZoomIns();
  void PreOpen();
  void Open();

  void CollectionWin(MiniHo& g);
  void CollectionReward();
  void FlashbackFinish(std::function<void()> go);
  void Portrait(const std::string& event, const std::string& item);
  void TakeLetter();

  kit::RoomKit kit_;
  std::unique_ptr<MiniHo> collection_;
  std::unique_ptr<Figurines> figurines_;
  std::unique_ptr<ChipsTrack> chips_;
  std::shared_ptr<void> pages_;
};

}  // namespace game
