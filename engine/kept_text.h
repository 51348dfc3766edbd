// Texts kept once for the run with their hashes. The names that every level
// start binds or looks up anew (operations, events, steps) come from the
// program's own tables: a text asked for from the same address as the last
// time is found by its bytes alone, any other by one hash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct KeptText {
  std::string text;
  size_t hash;
  // 0, 1, 2... in the order kept: an index for tables of a value per text.
  uint32_t id;
};

// The record of that text, made the first time. Never freed, so that a
// record may be held by address for the run: only for texts drawn from the
// program's tables and data, as the store grows by each distinct one.
const KeptText& Keep(std::string_view text);
// The record of a text kept before, or null; keeps nothing.
const KeptText* FindKept(std::string_view text);

}  // namespace eng
