// The order in which name-keyed tables are walked in one pass: a list of
// names and a table sorted by name go side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/kept_text.h"

namespace game {

// The positions of the names in the order of the names, equal names in
// their own order. A level's lists are the same at every start: the last
// few orders are kept for the run, each with the list it was made from.
std::vector<uint32_t> NameOrder(const std::vector<std::string>& names);

// A list of names beside its NameOrder and the run's record of each name.
struct OrderedNames {
  std::vector<std::string> names;
  std::vector<uint32_t> order;
  std::vector<const eng::KeptText*> kept;
};

// The kept copy of the list with its order (kept now if it is new; only for
// lists drawn from the level tables, as each name is kept for the run): a
// table of the list's names can point into it for as long as it holds it,
// also once the run keeps other lists instead.
std::shared_ptr<const OrderedNames> KeptNameOrder(const std::vector<std::string>& names);

namespace detail {
template <bool kMake, class Table, class Each>
void WalkListed(Table& table, const std::vector<std::string>& names, const std::vector<uint32_t>& order,
                Each&& each) {
  auto it = table.begin();
  for (uint32_t k : order) {
    const std::string& name = names[k];
    while (it != table.end() && it->first < name) ++it;
    if (it == table.end() || it->first != name) {
      if constexpr (!kMake) continue;
      else it = table.emplace_hint(it, name, typename Table::mapped_type());
    }
    each(k, it->second);
  }
}
}  // namespace detail

// Calls `each(position, value)` for every listed name that a table sorted
// by name holds, along `order` (the list's NameOrder): one walk of both.
template <class Table, class Each>
void ForEachListed(Table& table, const std::vector<std::string>& names, const std::vector<uint32_t>& order,
                   Each&& each) {
  detail::WalkListed<false>(table, names, order, each);
}

// The same for every listed name, a missing one put in first with a value
// made by default.
template <class Table, class Each>
void ForEachListedMade(Table& table, const std::vector<std::string>& names, const std::vector<uint32_t>& order,
                       Each&& each) {
  detail::WalkListed<true>(table, names, order, each);
}

}  // namespace game
