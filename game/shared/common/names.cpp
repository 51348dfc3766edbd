/*
 * Splits names at their first underscore, tests beginnings and endings, and lists the menu
 * screens.
 */
#include "game/shared/common/names.h"

#include <algorithm>

namespace game {

std::optional<std::string> NameAfterPrefix(const std::string& name) {
  size_t p = name.find('_');
  if (p == std::string::npos) return std::nullopt;
  // Later underscores stay in the result: "rm_old_hall" gives "old_hall", while "rm_" gives an
  // empty string rather than nothing.
  return name.substr(p + 1);
}

std::optional<std::string> NamePrefix(const std::string& name) {
  size_t p = name.find('_');
  if (p == std::string::npos) return std::nullopt;
  return name.substr(0, p);
}

std::string ShortName(const std::string& name) { return NameAfterPrefix(name).value_or(""); }

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

bool EndsWith(const std::string& s, const std::string& suffix) {
  // The size test comes first, or the subtraction would wrap round and compare would throw.
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

const std::vector<std::string>& MenuScreens() {
  static const std::vector<std::string> kScreens = {"rm_intro",  "rm_menu",  "rm_moregames",    "rm_credits",
                                                    "rm_sequel", "rm_extra", "rm_achievements", "rm_collectibles"};
  return kScreens;
}

bool IsMenuScreen(const std::string& place) {
  const auto& s = MenuScreens();
  return std::find(s.begin(), s.end(), place) != s.end();
}

}  // namespace game
