// A value per kept text, found by the text's index.
#pragma once

#include <memory>
#include <vector>

#include "engine/kept_text.h"

namespace eng {

// The value of that text in `table`, which `make` gives the first time. It
// stays where it is: callers may hold it by address, as long as the table
// lives (the tables of the run are never freed).
template <class V, class Make>
const V& KeptValue(std::vector<std::unique_ptr<V>>& table, const KeptText& text, Make make) {
  if (text.id >= table.size()) table.resize(text.id + 1);
  std::unique_ptr<V>& at = table[text.id];
  if (!at) at = std::make_unique<V>(make());
  return *at;
}

}  // namespace eng
