// The den: twelve pictures; two finds lie behind a chain of two pieces each
// dragged onto its place.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoDen();
}
