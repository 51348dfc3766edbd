// The regalia of the throne room: twelve tasks in a fixed chain that
// alternates a find in the scene with a piece dragged onto its place; the
// done tasks stay in the scene's state, which the throne room mirrors.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoRegaleho();
}
