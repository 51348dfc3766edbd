// The guardroom: twelve words, a crowbar dragged onto its place frees one
// find, and a paper torn away lets an amulet in that frees another.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoGuardroom();
}
