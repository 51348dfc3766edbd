// The bonus chapter's first room: the intro, the talk that hands over the
// ruby bird, the bookshelf search in the room itself, the sofa, the buffet
// with its chip puzzle, and the windowsill that opens the way into the storm.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/module.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/levelext/rm_entrypointext/bookshelf_search.h"
#include "game/levels/levelext/rm_entrypointext/buffet_chips.h"

namespace game {

inline constexpr const char* kEntrypointextPath = "assets/levels/levelext/rm_entrypointext/mod_entrypointext";

class RmEntrypointext : public eng::Module {
 public:
  RmEntrypointext();
  ~RmEntrypointext() override;

  kit::RoomKit& kit() { return kit_; }
  BookshelfSearch* search() { return search_.get(); }
  BuffetChips* chips() { return chips_.get(); }
  // After the talk: the bird if it was skipped, then the window's video.
  void TalkClosing(std::function<void()> end);

 private:
  void Init();
  void DefineZoomIns();
  void DefineActions();
  void PreOpen();
  void Open();

  void TalkFinish(std::function<void()> end);
  void SearchFinish();
  void ChipsFinish();
  void LoadSearch();
  void LoadChips();

  kit::RoomKit kit_;
  std::unique_ptr<BookshelfSearch> search_;
  std::unique_ptr<BuffetChips> chips_;
  // The roads that two callers may end (a skip and the video's end): once.
  bool talk_finishing_ = false;
};

}  // namespace game
