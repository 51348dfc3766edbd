/*
 * Stills a fixed set of dialogs and wakes them again, with several holds free to overlap. Each
 * DialogHold stands in a shared list while it lives, and Take and Release look through that list
 * for other holds on the same dialog. The destructor only leaves the list, so waking the dialogs
 * takes a Release before it.
 */
#include "game/shared/interface/dialog_hold.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"

namespace game {

namespace {
constexpr const char* kDialogs[] = {"int_dialog_character", "int_dialog_story", "int_dialog_video"};

std::vector<DialogHold*>& Holds() {
  static std::vector<DialogHold*> holds;
  return holds;
}
}  // namespace

DialogHold::DialogHold() { Holds().push_back(this); }

DialogHold::~DialogHold() { std::erase(Holds(), this); }

const DialogHold::Held* DialogHold::Holding(const std::string& dialog) const {
  if (!engine_ || engine_ != eng::Engine::current()) return nullptr;
  auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.dialog == dialog; });
  return it == held_.end() ? nullptr : &*it;
}

const DialogHold::Held* DialogHold::HeldElsewhere(const std::string& dialog) const {
  for (const DialogHold* h : Holds())
    if (h != this)
      if (const Held* held = h->Holding(dialog)) return held;
  return nullptr;
}

void DialogHold::Take() {
  eng::Engine* e = eng::Engine::current();
  // A hold of this engine that found no active dialog is still empty, so a later Take looks again.
  if (!e || (engine_ == e && !held_.empty())) return;
  held_.clear();
  engine_ = e;
  for (const char* dialog : kDialogs) {
    // Already held by another pause: this one keeps it too, as it was.
    if (const Held* other = HeldElsewhere(dialog)) {
      // The dialog is already inactive with its input off, so its state from before the first hold
      // can only come from the other hold's copy.
      held_.push_back(*other);
      continue;
    }
    eng::Obj d(dialog);
    if (!d.exists() || !d.active()) continue;
    held_.push_back({dialog, d.input()});
    d.active(false).input(false);
  }
}

// With holds A and B on one dialog, releasing A leaves it still, and releasing B then restores the
// input flag that A first read.
void DialogHold::Release() {
  std::vector<Held> held = std::move(held_);
  held_.clear();
  const bool same = engine_ && engine_ == eng::Engine::current();
  engine_ = nullptr;
  if (!same) return;
  for (const Held& h : held)
    if (!HeldElsewhere(h.dialog) && eng::Exists(h.dialog)) eng::O(h.dialog).active(true).input(h.input);
}

}  // namespace game
