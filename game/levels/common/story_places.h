// The place modules of the two story levels, in the order their level loads
// them, and the places that still run on an empty stand-in module.
#pragma once

#include <string>
#include <vector>

namespace eng {
class Modules;
}

namespace game {

// `room_names` of the main story and of the bonus chapter.
const std::vector<std::string>& MainPlaces();
const std::vector<std::string>& BonusPlaces();

// Whether the place still runs on the empty stand-in module.
bool IsStandIn(const std::string& place);

// Registers an empty place (an Init that registers nothing, a root node
// named like the place) at the module path of every place that has no
// module of its own yet.
void RegisterStandInPlaces(eng::Modules& m);

}  // namespace game
