#include "game/levels/common/compound_items.h"

#include "engine/engine.h"
#include "game/levels/level/level_inv_items.h"
#include "game/levels/levelext/levelext_inv_items.h"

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

std::unique_ptr<CompoundItems> MakeCompoundItems(eng::Module& inv, const std::string& chapter) {
  if (chapter == "level") return std::make_unique<MainItems>(inv);
  if (chapter == "levelext") return std::make_unique<BonusItems>(inv);
  eng::Log("Error: no compound items for the chapter " + chapter);
  return std::make_unique<NoItems>();
}

}  // namespace game
