// The order in which name-keyed tables are walked in one pass: a list of
// names and a table sorted by name go side by side.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The positions of the names in the order of the names, equal names in
// their own order. A level's lists are the same at every start: the last
// few orders are kept for the run, each with the list it was made from.
std::vector<uint32_t> NameOrder(const std::vector<std::string>& names);

}  // namespace game
