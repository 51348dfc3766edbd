#include "game/shared/common/name_order.h"

#include <algorithm>

namespace game {

namespace {

std::vector<uint32_t> Sorted(const std::vector<std::string>& names) {
  std::vector<uint32_t> order(names.size());
  for (uint32_t k = 0; k < order.size(); ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [&names](uint32_t a, uint32_t b) {
    const int c = names[a].compare(names[b]);
    return c < 0 || (c == 0 && a < b);
  });
  return order;
}

struct Kept {
  std::vector<std::string> names;
  std::vector<uint32_t> order;
};

// The main story, the bonus chapter and a few more.
constexpr size_t kKept = 4;

}  // namespace

std::vector<uint32_t> NameOrder(const std::vector<std::string>& names) {
  static std::vector<Kept> kept;
  static size_t oldest = 0;
  for (const Kept& k : kept)
    if (k.names == names) return k.order;
  std::vector<uint32_t> order = Sorted(names);
  if (names.empty()) return order;
  if (kept.size() < kKept) {
    kept.push_back({names, order});
  } else {
    kept[oldest] = {names, order};
    oldest = (oldest + 1) % kKept;
  }
  return order;
}

}  // namespace game
