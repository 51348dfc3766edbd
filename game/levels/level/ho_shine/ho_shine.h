// The shine shield: twelve finds in four groups of three; each group frees a
// shield part that is dragged onto the shield, and the open shield shows the
// thirteenth find.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoShine();
}
