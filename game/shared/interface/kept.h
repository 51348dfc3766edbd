// Values that every level start binds anew, kept once for the run.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/text_hash.h"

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
    if (&k == &v || k == v) return k;
  return kept->emplace_back(v);
}
const std::string& KeptName(std::string_view name);

// What `make` gives the first time `key` is asked for at this call site
// (each lambda type has its own store): for values that depend only on a
// widget's fixed name.
template <class T, class F>
const T& KeptFor(std::string_view key, F make) {
  static auto* kept = new std::unordered_map<std::string, T, eng::TextHash, std::equal_to<>>;
  auto it = kept->find(key);
  if (it == kept->end()) it = kept->emplace(std::string(key), make()).first;
  return it->second;
}

}  // namespace game
