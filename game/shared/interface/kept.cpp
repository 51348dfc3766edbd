#include "game/shared/interface/kept.h"

#include <unordered_set>

#include "engine/text_hash.h"

namespace game {

const std::string& KeptName(std::string_view name) {
  static auto* kept = new std::unordered_set<std::string, eng::TextHash, std::equal_to<>>;
  auto it = kept->find(name);
  if (it == kept->end()) it = kept->emplace(name).first;
  return *it;
}

}  // namespace game
