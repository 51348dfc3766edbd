/*
 * Gives a chapter the items its maker builds. Without a maker it logs the chapter's name and
 * returns an object with empty operations and no events, so the inventory module needs no special
 * case.
 */
#include "game/levels/common/compound_items.h"

#include "engine/engine.h"

namespace game {

namespace {

class NoItems : public CompoundItems {
 public:
  void Init() override {}
  void Reset() override {}
  void Skip() override {}
  std::vector<std::string> Events() const override { return {}; }
};

}  // namespace

std::unique_ptr<CompoundItems> MakeCompoundItems(eng::Module& inv, const std::string& chapter,
                                                 CompoundItemsMaker make) {
  if (make) return make(inv);
  eng::Log("Error: no compound items for the chapter " + chapter);
  return std::make_unique<NoItems>();
}

}  // namespace game
