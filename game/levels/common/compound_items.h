// The compound inventory items of a chapter: their views' steps, puzzles and
// view hooks, held by the chapter's inventory module.
#pragma once

#include <memory>
#include <string>

#include "engine/module.h"

namespace game {

class CompoundItems {
 public:
  virtual ~CompoundItems() = default;
  // Records, handlers, actions and view hooks; run at the end of the
  // inventory module's Init, at every level start.
  virtual void Init() = 0;
  // The HUD's buttons while a view is shown: passed to the view's puzzle.
  virtual void Reset() = 0;
  virtual void Skip() = 0;
};

// The items of a chapter ("level" or "levelext"), acting on `inv`; never
// null: a chapter without items gets one that does nothing.
std::unique_ptr<CompoundItems> MakeCompoundItems(eng::Module& inv, const std::string& chapter);

}  // namespace game
