// The magic skulls of the bonus chapter: twelve tasks in a fixed chain of
// finds and item uses, six of them bound to a face of a three-faced skull.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoMagicskullsext();
}
