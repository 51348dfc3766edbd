#include "game/shared/interface/kept.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>

#include "engine/text_hash.h"

namespace game {

const std::string& KeptName(std::string_view name) {
  static auto* kept = new std::unordered_set<std::string, eng::TextHash, std::equal_to<>>;
  // Most names are the program's constants, asked for by the same text at
  // every level start: the copy last found for a text at that address is
  // tried first, by its bytes, before any hash.
  struct Seen {
    const char* at = nullptr;
    const std::string* name = nullptr;
  };
  static std::array<Seen, 4096> seen;
  Seen& last = seen[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % seen.size()];
  if (last.at && last.at == name.data() && last.name->size() == name.size() &&
      std::memcmp(last.name->data(), name.data(), name.size()) == 0)
    return *last.name;
  auto it = kept->find(name);
  if (it == kept->end()) it = kept->emplace(name).first;
  last = {name.data(), &*it};
  return *it;
}

}  // namespace game
