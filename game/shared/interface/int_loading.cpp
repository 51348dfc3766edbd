/*
 * Loads the widget's game half by name, runs its Init and hangs it under the root, stopping if the
 * load fails.
 */
#include "game/shared/interface/int_loading.h"

#include "engine/engine.h"
#include "game/shared/interface/widget_types.h"

namespace game {

IntLoading::IntLoading() : WidgetCore("int_loading") {}

void IntLoading::Init(const eng::Value&) {
  if (!eng::Load(std::string(kGameWidgetDir) + impl())) return;
  eng::Call(impl(), "Init");
  eng::Obj o(impl());
  if (o.exists() && root().exists()) o.attach(root());
}

}  // namespace game
