// Registers every game module with the engine's registry, by the paths the
// game loads them from.
#pragma once

namespace eng {
class Modules;
}

namespace game {
void RegisterModules(eng::Modules& modules);
}
