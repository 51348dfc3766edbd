// The treasury: fifteen finds in three groups of five, each flown to its
// silhouette on the scene's panel; a full group's panel slides away, two
// finds lie hidden until their places are opened, and the fifteenth joins the
// three amulet parts into the whole amulet before the win.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoTreasuryho();
}
