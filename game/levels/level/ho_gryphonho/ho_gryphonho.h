// The gryphon: twelve words; three finds hide behind branches clicked away
// first, and the last find lets the gryphon shake itself clean.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoGryphonho();
}
