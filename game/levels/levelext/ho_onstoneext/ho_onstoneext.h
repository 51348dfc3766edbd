// The stone of the bonus chapter: thirteen objects found in a strict order,
// each shown by an outline; a victory animation frees the last one.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoOnstoneext();
}
