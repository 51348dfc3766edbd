// The bonus chapter's fountain: the fairy's video at the first entry, then
// the duel's music, and the fire amulet that opens the way into the duel.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"

namespace game {

inline constexpr const char* kFountextPath = "assets/levels/levelext/rm_fountext/mod_fountext";

class RmFountext : public eng::Module {
 public:
  RmFountext();
  ~RmFountext() override;

  kit::RoomKit& kit() { return kit_; }

 private:
  void Init();
  void PreOpen();
  void Open();
  void Close();
  void FirstVideo();
  void FirstVideoEnd();

  kit::RoomKit kit_;
  // This entry's video: started, and its end step run (by its end or the
  // skip, whichever came first).
  bool video_started_ = false;
  bool video_ended_ = false;
};

}  // namespace game
