// The mirror: sixteen words in four stages, each announced by a talking
// mirror; the last find reveals a portal stone whose click wins the scene.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoMirrorho();
}
