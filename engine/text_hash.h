// Hashing for tables keyed by text that are looked up by views, so that a
// look-up builds no string.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class V>
using TextMap = std::unordered_map<std::string, V, TextHash, std::equal_to<>>;

}  // namespace eng
