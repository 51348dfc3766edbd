/*
 * Shows a won scene's picture in a frame and sends a message when the frame is closed. The exit
 * button gets its press handler only when the opening has ended, and `MouseDown` removes it before
 * anything else, so a second press on the button does not send the message again. The "hide" end
 * then just switches the look and the root off.
 */
#include "game/shared/interface/int_dialog_ho.h"

#include "engine/engine.h"
#include "game/shared/common/events.h"

namespace game {

namespace {
constexpr const char* kHolder = "obj_int_dialog_ho";
constexpr const char* kExit = "obj_int_dialog_ho_exit";

// The handler goes through the module's name and captures nothing, so it holds no pointer to the
// widget.
void ArmExit(bool on) {
  eng::Obj exit(kExit);
  if (!exit.exists()) return;
  if (on)
    exit.on(eng::Ev::Down, [] { eng::CallIf("int_dialog_ho", "MouseDown"); });
  else
    exit.off(eng::Ev::Down);
}
}  // namespace

IntDialogHo::IntDialogHo() : WidgetCore("int_dialog_ho") {
  Def("Show", this, &IntDialogHo::Show);
  Def("MouseDown", this, &IntDialogHo::MouseDown);
}

void IntDialogHo::Init(const eng::Value& z) {
  LoadImplementation("dialog_ho");
  AttachToInterface(z.num(0));
  item_object_name_.clear();
}

void IntDialogHo::Show(const std::string& picture) {
  eng::Log("int_dialog_ho: " + picture);
  item_object_name_ = picture;
  eng::Obj pic(picture), holder(kHolder);
  if (pic.exists() && holder.exists()) {
    pic.attach(holder);
    pic.active(true).visible(true).input(false).pos(0, 0);
  } else {
    // The frame opens without its picture too: the close is what sends the hide message.
    eng::Log("int_dialog_ho: no picture " + picture);
  }
  root().active(true).visible(true).input(true);
  eng::O(impl()).active(true).visible(true).input(false);
  Animate("ShowAnim", "show");
}

void IntDialogHo::MouseDown() {
  ArmExit(false);
  eng::O(impl()).input(false);
  Animate("HideAnim", "hide");
  // The scene's ending starts while the frame still shrinks.
  eng::Send(Event_DialogHo_Hide, eng::Json::object());
}

void IntDialogHo::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show") {
    ArmExit(true);
    eng::O(impl()).input(true);
  } else if (id == "hide") {
    eng::O(impl()).active(false).visible(false);
    root().active(false).visible(false).input(false);
  }
}

}  // namespace game
