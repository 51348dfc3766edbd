// The floor mosaic: thirteen pictures; the last find lies under a cover that
// opens after the twelfth, and a mouse scurries about meanwhile.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoFloormosaic();
}
