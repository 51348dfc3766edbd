#include "game/register.h"

#include "engine/module.h"
#include "game/shared/interface/register.h"

namespace game {

void RegisterModules(eng::Modules& modules) { RegisterInterfaceModules(modules); }

}  // namespace game
