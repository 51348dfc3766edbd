/*
 * Shows a two-state button through two sprites and passes its presses and hovers on to the core
 * widget. Init ties three mouse events of the click object to handlers that look this module up by
 * name each time, so an event that finds no module does nothing. The sprites themselves hold the
 * state: LockAnim sets their alphas, and Click reads one back to pick its sound.
 */
#include "game/interface/int_button_lock_impl.h"

#include "engine/engine.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {
constexpr const char* kClick = "obj_int_button_lock";
constexpr const char* kAutoHide = "spr_int_button_lock";
constexpr const char* kPinned = "spr_int_button_lock_1";
constexpr const char* kLight = "spr_int_button_lock_light";
}  // namespace

IntButtonLockImpl::IntButtonLockImpl() : WidgetImpl("int_button_lock_impl") {
  Def("LockAnim", this, &IntButtonLockImpl::LockAnim);
  Const("MOUSE_OVER_ANIM_TIME", MOUSE_OVER_ANIM_TIME);
}

void IntButtonLockImpl::Init() {
  // The button moves with the bar, never with the screen edge.
  Anchor(0);
  if (root().exists()) root().pos(0, 0);
  eng::Obj click(kClick);
  if (!click.exists()) {
    eng::Log("int_button_lock_impl: no click object " + std::string(kClick));
    return;
  }
  // The handlers hold this name by address, so the string must outlive them.
  const std::string* self = &kept_name();
  auto me = [self] { return eng::E().modules().Find<IntButtonLockImpl>(*self); };
  click.on(eng::Ev::Down, [me] {
    if (auto* i = me()) i->Click();
  });
  click.on(eng::Ev::Enter, [me] {
    if (auto* i = me()) i->Hover(true);
  });
  click.on(eng::Ev::Leave, [me] {
    if (auto* i = me()) i->Hover(false);
  });
}

// Click tests for an alpha of exactly 1, so a partial fade here would change its sound.
void IntButtonLockImpl::LockAnim(bool lock, const std::string&) {
  if (eng::Exists(kAutoHide)) eng::O(kAutoHide).alpha(lock ? 1 : 0);
  if (eng::Exists(kPinned)) eng::O(kPinned).alpha(lock ? 0 : 1);
}

void IntButtonLockImpl::Click() {
  // The sprite on show tells what the click is about to do.
  bool pins = eng::Exists(kAutoHide) && eng::O(kAutoHide).alpha() == 1;
  eng::CallIf("common_impl", "SoundSfx", {pins ? "reserved/aud_inv_lock" : "reserved/aud_inv_unlock"});
  eng::Call(core(), "MouseDown");
}

void IntButtonLockImpl::Hover(bool enter) {
  eng::CallIf(core(), enter ? "MouseEnter" : "MouseLeave");
  SetCursor(enter ? CURSOR_HAND : CURSOR_DEFAULT);
  eng::Obj light(kLight);
  if (!light.exists()) return;
  double a = light.alpha();
  // The time follows the alpha still to cover, which keeps one speed when the pointer turns back:
  // from 0.4, entering takes 0.6 x 0.3 = 0.18 s and leaving 0.12 s.
  if (enter)
    light.animate(eng::ch::kAlpha, {{0, 2, {a}}, {(1 - a) * MOUSE_OVER_ANIM_TIME, 2, {1}}});
  else
    light.animate(eng::ch::kAlpha, {{0, 2, {a}}, {a * MOUSE_OVER_ANIM_TIME, 2, {0}}});
}

}  // namespace game
