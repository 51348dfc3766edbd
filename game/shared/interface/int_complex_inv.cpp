/*
 * Shows an item's close-up inside the look and takes it out again, with animation ends moving the
 * states on. `Show` works only from "hidden" and `Hide` only from "shown", so calls that come
 * during an animation are ignored. Input stays off until the opening has ended.
 */
#include "game/shared/interface/int_complex_inv.h"

#include "engine/api.h"
#include "engine/engine.h"

namespace game {

namespace {
constexpr const char* kLookNode = "int_complex_inv_impl";
}

IntComplexInv::IntComplexInv() : WidgetCore("int_complex_inv") {
  Def("Show", this, &IntComplexInv::Show);
  Def("Hide", this, &IntComplexInv::Hide);
  Def("GetCurrentName", this, &IntComplexInv::GetCurrentName);
  Def("IsOnScreen", this, &IntComplexInv::IsOnScreen);
  DefField("state", [this] { return eng::Value(state_); });
}

void IntComplexInv::Init(const eng::Value& z) {
  LoadImplementation("complex_inv");
  AttachToInterface(z.num(0));
  state_ = "hidden";
  current_.clear();
}

void IntComplexInv::Show(const std::string& view) {
  if (state_ != "hidden") return;
  eng::Obj v(view);
  if (!v.exists()) {
    eng::Log("int_complex_inv: no view " + view);
    return;
  }
  current_ = view;
  root().input(false).active(true).visible(true).alpha(0);
  v.pos(0, 0).input(false);
  v.attach(eng::O(kLookNode));
  // Set before `Animate`, since an end reported during that call would have its "shown"
  // overwritten.
  state_ = "showing";
  Animate("ShowAnim", "show");
}

void IntComplexInv::Hide() {
  if (state_ != "shown") return;
  root().input(false);
  // The look runs while still "shown", so that a close it asks for is taken.
  Animate("HideAnim", "hide");
  state_ = "hiding";
}

void IntComplexInv::OnAnimEnd(const std::string& id, const eng::Json&) {
  eng::Obj v(current_);
  if (id == "show") {
    root().input(true);
    state_ = "shown";
    if (v.exists()) v.pos(0, 0).input(true);
  } else if (id == "hide") {
    root().active(false).visible(false);
    // The view may be gone by now; the state goes back to "hidden" either way, so the next `Show`
    // is taken.
    if (v.exists()) v.detach();
    state_ = "hidden";
    current_.clear();
  }
}

}  // namespace game
