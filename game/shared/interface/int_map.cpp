/*
 * Opens and closes the map through the look's animations. Show and Close start one and leave the
 * catcher taking input in place of the map; OnAnimEnd completes the change by id, handing input to
 * the map after "show" and hiding and detaching it after "hide".
 */
#include "game/shared/interface/int_map.h"

#include "engine/engine.h"
#include "game/shared/common/device.h"

namespace game {

namespace {
constexpr const char* kImpl = "int_map_impl";
constexpr const char* kCatcher = "int_map_input";

void SetInMap(int v) {
  if (eng::Module* m = eng::Mod("common_impl")) m->CallIf("is_in_map", {v});
}
}  // namespace

IntMap::IntMap() : WidgetCore("int_map") {
  Def("Show", this, &IntMap::Show);
  Def("Close", this, &IntMap::Close);
}

void IntMap::Init(const eng::Value& z) {
  LoadImplementation("map");
  AttachToInterface(z.num(0));
  // The map hangs under the root only from Show until the hide animation ends.
  if (eng::Exists(kImpl)) eng::O(kImpl).detach();
  AnchorOnTextureUpdate("map");
}

void IntMap::Show() {
  SetInMap(1);
  eng::Obj impl(kImpl);
  if (impl.exists()) impl.attach(root());
  root().active(true).visible(true).input(true);
  impl.input(false);
  eng::O(kCatcher).input(true);
  Animate("ShowAnim", "show");
}

void IntMap::Close() {
  SetInMap(0);
  eng::O(kImpl).input(false);
  eng::O(kCatcher).input(true);
  Animate("HideAnim", "hide");
}

void IntMap::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show") {
    eng::O(kImpl).input(true);
    eng::O(kCatcher).input(false);
  } else if (id == "hide") {
    root().active(false).visible(false).input(false);
    if (eng::Exists(kImpl)) eng::O(kImpl).detach();
    // Comes after the detach, when the map is no longer on display.
    if (InDevices()) eng::E().platform().Service("release_graphics", {{"object", kImpl}});
  }
}

}  // namespace game
