// The hidden-object panels, the task header and the timed-mode panels, by
// the paths the game loads them from.
#include <memory>

#include "engine/module.h"
#include "game/interface/int_itempanel_impl.h"
#include "game/interface/int_panelhopair.h"
#include "game/interface/int_panelscr.h"
#include "game/interface/int_panelsgm.h"
#include "game/interface/int_taskpanel_impl.h"
#include "game/shared/interface/int_itempanel.h"
#include "game/shared/interface/int_taskpanel.h"
#include "game/shared/interface/register.h"

namespace game {

namespace {
// T needs a default constructor, since the factory passes no arguments, and its unique_ptr must
// convert to what Register expects of a factory.
template <class T>
void Add(eng::Modules& m, const std::string& path) {
  // Registering builds no panel: the lambda captures nothing and makes a new T each time it is
  // called.
  m.Register(path, [] { return std::make_unique<T>(); });
}
}  // namespace

// The task and item panels each take two entries, a shared module and its _impl under
// assets/interface, while the other three have a single entry.
void RegisterHoPanelModules(eng::Modules& m) {
  Add<IntTaskPanel>(m, "assets/shared/interface/int_taskpanel");
  Add<IntTaskPanelImpl>(m, "assets/interface/int_taskpanel_impl");
  Add<IntItemPanel>(m, "assets/shared/interface/int_itempanel");
  Add<IntItemPanelImpl>(m, "assets/interface/int_itempanel_impl");
  Add<IntPanelHoPair>(m, "assets/interface/int_panelhopair");
  Add<IntPanelsgm>(m, "assets/interface/int_panelsgm");
  Add<IntPanelscr>(m, "assets/interface/int_panelscr");
}

}  // namespace game
