// The reaper before the chapel: six ravens to drive off, then six bats, then
// twelve finds that each send a fang to the lantern, and a thirteenth that
// shows only after the twelfth bead.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoReaperho();
}
