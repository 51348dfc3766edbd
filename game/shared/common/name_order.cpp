/*
 * Works out the sorted positions of a name list and keeps the last four results for the run. A
 * request is first compared with the kept lists; a new one is sorted, its names go through
 * eng::Keep, and it replaces the entry made longest ago, however recently that was used.
 */
#include "game/shared/common/name_order.h"

#include <algorithm>

namespace game {

namespace {

std::vector<uint32_t> Sorted(const std::vector<std::string>& names) {
  std::vector<uint32_t> order(names.size());
  for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&names](uint32_t a, uint32_t b) {
    const int c = names[a].compare(names[b]);
    // Equal names fall back to their positions, as std::sort does not keep their order: {"b", "a",
    // "b"} gives 1, 0, 2.
    return c < 0 || (c == 0 && a < b);
  });
  return order;
}

std::vector<const eng::KeptText*> Kept(const std::vector<std::string>& names) {
  std::vector<const eng::KeptText*> kept;
  kept.reserve(names.size());
  for (const std::string& n : names) kept.push_back(&eng::Keep(n));
  return kept;
}

// The main story, the bonus chapter and a few more.
constexpr size_t kKept = 4;

}  // namespace

std::shared_ptr<const OrderedNames> KeptNameOrder(const std::vector<std::string>& names) {
  static std::vector<std::shared_ptr<const OrderedNames>> kept;
  static size_t oldest = 0;
  for (const auto& k : kept)
    if (k->names == names) return k;
  auto made = std::make_shared<const OrderedNames>(OrderedNames{names, Sorted(names), Kept(names)});
  // An empty list is not kept, so it cannot push out a real one.
  if (names.empty()) return made;
  if (kept.size() < kKept) {
    kept.push_back(made);
  } else {
    kept[oldest] = made;
    oldest = (oldest + 1) % kKept;
  }
  return made;
}

std::vector<uint32_t> NameOrder(const std::vector<std::string>& names) { return KeptNameOrder(names)->order; }

}  // namespace game
