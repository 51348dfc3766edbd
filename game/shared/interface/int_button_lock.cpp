/*
 * A press sends the click event and then opens or closes the inventory by the lock state, which
 * arrives from outside through SetLock.
 */
#include "game/shared/interface/int_button_lock.h"

#include "engine/engine.h"
#include "game/shared/common/events.h"

namespace game {

IntButtonLock::IntButtonLock() : WidgetCore("int_button_lock") {
  Def("MouseDown", this, &IntButtonLock::MouseDown);
  Def("SetLock", eng::Fn([this](const eng::Args& a) -> eng::Value { return SetLock(eng::Arg(a, 0).truthy()), eng::Value(); }));
  // Both hover calls are defined but empty, so calling them by name changes nothing.
  Def("MouseEnter", eng::Fn([](const eng::Args&) { return eng::Value(); }));
  Def("MouseLeave", eng::Fn([](const eng::Args&) { return eng::Value(); }));
}

void IntButtonLock::Init(const eng::Value& z) {
  LoadImplementation("button_lock");
  eng::Obj o = root();
  if (!o.exists()) {
    eng::Log("int_button_lock: no object " + name());
  } else if (!eng::Exists(kMount)) {
    eng::Log("int_button_lock: no mount " + std::string(kMount) + "; the button stays loose");
  } else {
    o.attach(eng::O(kMount));
    o.z(z.num(0));
  }
  AnchorOnTextureUpdate("button_lock");
}

// SetLock has to run before Send returns, or the branch goes by the old state. Until the first
// SetLock the button counts as unlocked and a press opens the inventory.
void IntButtonLock::MouseDown() {
  eng::Send(Event_ButtonLock_Click);
  // The route has given the new state back by now.
  if (lock_.value_or(false))
    eng::CallIf("interface", "InventoryClose");
  else
    eng::CallIf("interface", "InventoryOpen");
}

void IntButtonLock::SetLock(bool lock) {
  // Recorded before LockAnim gets the same id, so the record is there even if the animation ends
  // at once.
  Record("set_lock", {{"lock", lock}});
  eng::CallIf(impl(), "LockAnim", {lock, "set_lock"});
  eng::Send(Event_Inventory_Lock_Change, {{"changeto", lock}});
  lock_ = lock;
}

}  // namespace game
