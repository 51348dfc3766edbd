// The panel scene of the bonus chapter: four objects found on a panel of
// silhouettes, four items used in a fixed order, four pairs matched, then a
// final object; an eye in the scene follows the cursor.
#pragma once

#include <memory>

namespace eng {
class Module;
}

namespace game {
std::unique_ptr<eng::Module> MakeHoOnpanelhoext();
}
