#include "game/levels/common/compound_items.h"

namespace game {

namespace {

class NoItems : public CompoundItems {
 public:
  void Init() override {}
  void Reset() override {}
  void Skip() override {}
};

}  // namespace

std::unique_ptr<CompoundItems> MakeCompoundItems(eng::Module&, const std::string&) {
  return std::make_unique<NoItems>();
}

}  // namespace game
