// Registers the interface framework and its widgets by the paths the game
// loads them from.
#pragma once

namespace eng {
class Modules;
}

namespace game {
void RegisterInterfaceModules(eng::Modules& modules);
}
