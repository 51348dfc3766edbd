// The twelve finds hidden in the entry room itself, behind the talk: a
// count of those left on the room's own panel, the books as the reward.
#pragma once

#include <functional>

#include "game/levels/common/mini_ho.h"

namespace game {

const MiniHoRow& BookshelfRow();

class BookshelfSearch : public MiniHo {
 public:
  BookshelfSearch();
  // The talk's start: no finds, saved at once, every find back in place.
  void Empty();
  // The panel on the room, the inventory bar out of the way meanwhile.
  void Show(std::function<void()> end, double time = 0.35);
  void Hide(std::function<void()> end = {}, double time = 0.35);
  // The hint button's pointer: one of those left, never the first in task
  // order while two or more are left.
  void Hint() const;

 protected:
  void OnWin() override;
};

}  // namespace game
