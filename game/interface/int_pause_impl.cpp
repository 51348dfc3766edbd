/*
 * Shows the pause overlay at once or fades it out over 0.3 seconds, and tells the core widget by
 * id when either is finished, also when there is no overlay.
 */
#include "game/interface/int_pause_impl.h"

#include "engine/engine.h"

namespace game {

namespace {
constexpr const char* kOverlay = "obj_int_pause_pause";
}

IntPauseImpl::IntPauseImpl() : WidgetImpl("int_pause_impl") {
  Def("ShowAnim", this, &IntPauseImpl::ShowAnim);
  Def("HideAnim", this, &IntPauseImpl::HideAnim);
}

void IntPauseImpl::ShowAnim(const std::string& id) {
  eng::Obj o(kOverlay);
  if (o.exists()) {
    // A fade-out still running would hide the overlay again.
    o.stop_animation(eng::ch::kAlpha);
    o.enable(true).alpha(1);
  }
  Report(id);
}

void IntPauseImpl::HideAnim(const std::string& id) {
  eng::Obj o(kOverlay);
  if (!o.exists()) {
    Report(id);
    return;
  }
  std::string self = core();
  o.animate(eng::ch::kAlpha, {{0, 3, {1}}, {HIDE_ANIM_TIME, 3, {0}}}, [id, self] {
    // Disabled only after the fade, as it must stay visible until then.
    if (eng::Exists(kOverlay)) eng::O(kOverlay).enable(false);
    eng::Call(self, "EventAnimEnd", {id});
  });
}

}  // namespace game
