// The compound inventory items of a chapter: their views' steps, puzzles and
// view hooks, held by the chapter's inventory module.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
  // The events of the views, in story order within each view (after Init).
  virtual std::vector<std::string> Events() const = 0;
};

// A chapter's own items, acting on its inventory module.
using CompoundItemsMaker = std::unique_ptr<CompoundItems> (*)(eng::Module& inv);

// The items `make` gives for `chapter`; never null: a chapter without a
// maker gets items that do nothing.
std::unique_ptr<CompoundItems> MakeCompoundItems(eng::Module& inv, const std::string& chapter,
                                                 CompoundItemsMaker make);

}  // namespace game
