/*
 * Switches input blockers on and off and makes named ones on demand by copying the general
 * blocker. ShowCustom builds a blocker when none of that name exists and reuses it afterwards,
 * while custom_locks_ remembers which names are on for IsAnyCustomNow.
 */
#include "game/interface/int_lock.h"

#include "engine/engine.h"

namespace game {

IntLock::IntLock() : WidgetCore("int_lock") {
  Def("Show", this, &IntLock::Show);
  Def("Hide", this, &IntLock::Hide);
  Def("ShowRm", this, &IntLock::ShowRm);
  Def("HideRm", this, &IntLock::HideRm);
  Def("ShowTask", this, &IntLock::ShowTask);
  Def("HideTask", this, &IntLock::HideTask);
  Def("ShowCustom", this, &IntLock::ShowCustom);
  Def("HideCustom", this, &IntLock::HideCustom);
  Def("IsAnyCustomNow", eng::Fn([this](const eng::Args&) { return eng::Value(IsAnyCustomNow()); }));
}

void IntLock::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  custom_locks_.clear();
}

void IntLock::Switch(const std::string& blocker, bool on) {
  eng::Obj b(blocker);
  if (!b.exists()) {
    eng::Log("int_lock: no blocker " + blocker);
    return;
  }
  b.input(on);
}

void IntLock::ShowCustom(const std::string& name) {
  std::string blocker = CustomName(name);
  if (!eng::Exists(blocker)) {
    eng::Object* general = eng::O(kGeneral).get();
    if (!general || !root().exists()) {
      eng::Log("int_lock: no general blocker to copy for " + blocker);
      return;
    }
    // A plain object with every property of the general blocker but its name,
    // so that it covers exactly the same area.
    eng::Obj made = eng::Create(eng::Kind::Node, blocker);
    eng::Object* o = made.get();
    if (!o) return;
    eng::Object copy = *general;
    // The copy would also take over the general blocker's identity and its links to parent and
    // children, so the new node's name and serial are put back and the links cut before it is
    // overwritten.
    copy.name = o->name;
    copy.serial = o->serial;
    copy.kind = eng::Kind::Node;
    copy.parent = nullptr;
    copy.children.clear();
    copy.focused = false;
    *o = std::move(copy);
    // Attached only now, because the overwrite has just cleared the parent.
    made.attach(root());
  }
  custom_locks_[blocker] = true;
  // A new copy carries the general blocker's input flag, so its own is set explicitly.
  Switch(blocker, true);
}

// The node stays for the next ShowCustom; hiding a name that was never shown just records false.
void IntLock::HideCustom(const std::string& name) {
  std::string blocker = CustomName(name);
  custom_locks_[blocker] = false;
  if (eng::Exists(blocker)) Switch(blocker, false);
}

bool IntLock::IsAnyCustomNow() const {
  for (const auto& [n, on] : custom_locks_)
    if (on) return true;
  return false;
}

}  // namespace game
