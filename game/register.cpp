#include "game/register.h"

#include "engine/module.h"

namespace game {

void RegisterModules(eng::Modules&) {}

}  // namespace game
