#include "game/shared/interface/int_taskheader.h"

#include "engine/engine.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {
void BarInput(bool on) { eng::CallIf("interface", "WidgetSetInput", {InterfaceWidget_Inventory, on}); }
}  // namespace

IntTaskHeader::IntTaskHeader() : WidgetCore("int_taskheader") {
  Def("Show", this, &IntTaskHeader::Show);
  Def("Hide", this, &IntTaskHeader::Hide);
  Def("MouseDown", this, &IntTaskHeader::MouseDown);
  DefField("state", [this] { return eng::Value(state_); });
  DefField("front", [this] { return eng::Value(tasks_front_ ? "taskpanel" : "inventory"); });
}

void IntTaskHeader::Init(const eng::Value& z) {
  LoadImplementation("taskheader");
  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate("taskheader");
  state_ = "hide";
  tasks_front_ = true;
}

void IntTaskHeader::TasksToFront() {
  if (tasks_front_) return;
  tasks_front_ = true;
  eng::Send(Command_TaskPanel_IncreaseZ);
  eng::Send(Command_Inventory_DecreaseZ);
}

void IntTaskHeader::InventoryToFront() {
  if (!tasks_front_) return;
  tasks_front_ = false;
  eng::Send(Command_TaskPanel_DecreaseZ);
  eng::Send(Command_Inventory_IncreaseZ);
}

void IntTaskHeader::Show() {
  if (state_ == "show") return;
  TasksToFront();
  state_ = "show";
  BarInput(false);
  StandardShow();
}

void IntTaskHeader::Hide() {
  if (state_ == "hiding") return;
  TasksToFront();
  state_ = "hiding";
  BarInput(false);
  StandardHide();
}

void IntTaskHeader::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show") {
    root().input(true);
  } else if (id == "hide" && state_ == "hiding") {
    state_ = "hide";
    TasksToFront();
    BarInput(true);
    root().active(false).visible(false);
  }
}

void IntTaskHeader::MouseDown(const std::string& tab) {
  if (state_ != "show") return;
  if (tab == "inventory") {
    InventoryToFront();
    BarInput(true);
    eng::Call(impl(), "InventoryActivateAnim");
  } else if (tab == "taskpanel") {
    TasksToFront();
    BarInput(false);
    eng::Call(impl(), "TaskPanelActivateAnim");
  }
}

}  // namespace game
