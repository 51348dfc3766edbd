// Values that every level start binds anew, kept once for the run.
#pragma once

#include <deque>
#include <string>
#include <string_view>

namespace game {

// Looks, names and rows that widgets bind anew at every level start are
// constants of the program: each is kept once for the run (never freed, since a
// binding may outlive the static objects at exit), so that a handler holds
// it by address and needs no heap block of its own. Only for values drawn
// from the program's tables: the store grows by each distinct one.
template <class T>
const T& Kept(const T& v) {
  static auto* kept = new std::deque<T>;
  for (const T& k : *kept)
    if (k == v) return k;
  return kept->emplace_back(v);
}
const std::string& KeptName(std::string_view name);

}  // namespace game
