// Names are taken apart at their underscores.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game {

// The part after the first "_"; nothing when there is none.
std::optional<std::string> NameAfterPrefix(const std::string& name);
// The part before the first "_"; nothing when there is none.
std::optional<std::string> NamePrefix(const std::string& name);
// The short name of a place or object: the part after its first "_", or ""
// when it has none.
std::string ShortName(const std::string& name);
bool StartsWith(const std::string& s, const std::string& prefix);
bool EndsWith(const std::string& s, const std::string& suffix);

// The menu level's screens, in the order it loads them; some are entered
// from game levels too, and none of them is a story room.
const std::vector<std::string>& MenuScreens();
bool IsMenuScreen(const std::string& place);

}  // namespace game
