/*
 * Returns the engine's kept text for a name, by reference.
 */
#include "game/shared/interface/kept.h"

#include "engine/kept_text.h"

namespace game {

const std::string& KeptName(std::string_view name) { return eng::Keep(name).text; }

}  // namespace game
