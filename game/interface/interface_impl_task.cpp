// The key task's facades on `interface`: the current objective kept in the
// save record, its button and its announcing dialog.
#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/interface/interface_impl.h"
#include "game/interface/interface_ops.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;
using interface_ops::Put;
using interface_ops::PutAdder;

// These names are at once the names the widgets are added under in Init_KeyTask and the targets of
// the forwarded calls, so both uses must stay the same.
constexpr const char* kButtonTask = "int_button_task";
constexpr const char* kDialogTask = "int_dialog_task";
constexpr const char* kWindowSound = "assets/levels/common/audio/aud_task_window";

// One objective is kept per progress type: with a current progress of "std" the key is
// "task_current_std". ProgressReset erases the key by building the same text, so a change of form
// has to be made in both places.
std::string TaskKey() { return "task_current_" + CurrentProgress(); }

// "" when the record keeps none.
std::string SavedTask() {
  // A value that is not a string reads the same as a missing key, so callers only have to deal
  // with text.
  const eng::Json* t = Find(Save(), {TaskKey()});
  return t && t->is_string() ? t->get<std::string>() : "";
}

// The button is never sent an empty task: "" goes out as "none", the word that also marks a
// finished task in the record.
void ButtonUpdate(bool state, const std::string& task) {
  Interface::Forward(kButtonTask, "Update", {state, task.empty() ? std::string("none") : task});
}

bool DialogShown() { return Interface::Forward(kDialogTask, "show").truthy(); }

void DialogTaskHide(bool force) {
  // Force skips only the question whether the dialog is shown; without the widget nothing happens,
  // not even the stopping of the sound.
  if (!Interface::Present(kDialogTask) || !(force || DialogShown())) return;
  eng::StopSound(kWindowSound, 0.5);
  eng::Call(kDialogTask, "Hide");
}

// A task that is not a string falls back to the saved one and a state that is not a string to
// "current_task", while `end` is handed to the dialog as it came.
void DialogTaskShow(const Value& task, const Value& state, const Value& end) {
  if (eng::Mod("cheater") && eng::CallIf("cheater", "is_progress_executing_now").truthy()) return;
  eng::Json data{{"task", task.is_string() ? task.str() : SavedTask()},
                 {"state", state.is_string() ? state.str() : std::string("current_task")}};
  if (DialogShown()) {
    // A second call toggles the dialog away.
    DialogTaskHide(false);
    return;
  }
  // Checked before the sound, so that an absent dialog is not announced by its effect alone.
  if (!Interface::Present(kDialogTask)) return;
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_global_task"});
  eng::Call(kDialogTask, "Show", {data, end});
}

// Only an object whose "loading" equals 0 means that loading is over. No answer, or one of another
// shape, counts as still loading, which keeps SetTask quiet.
bool LevelLoading() {
  eng::Json answer = eng::Send(eng::msg::kLevelLoading);
  return !(answer.is_object() && answer.contains("loading") && answer["loading"] == 0);
}

// The record is written first because the dialog is given no task here and reads it back through
// SavedTask. While a level loads, only the record and the button change.
void SetTask(const std::string& id) {
  Save()[TaskKey()] = id;
  ButtonUpdate(true, id);
  if (!LevelLoading()) DialogTaskShow(Value(), "new_task", Value());
}

// The dialog has to come before the record is overwritten, or it would announce "none" in place of
// the task just finished.
void KeyTaskDone(bool show) {
  if (show) DialogTaskShow(SavedTask(), "done_task", Value());
  ButtonUpdate(false, "none");
  Save()[TaskKey()] = "none";
}

// Unlike SetTask it does not ask whether a level is loading, and it passes the caller's `end` on
// to the dialog.
void KeyTaskAdd(const std::string& id, const Value& end) {
  Save()[TaskKey()] = id;
  ButtonUpdate(true, id);
  DialogTaskShow(id, "new_task", end);
}

// Brings the button in line with the record without touching either the record or the dialog; both
// "" and "none" switch it off.
void KeyUpdate() {
  const std::string saved = SavedTask();
  ButtonUpdate(!saved.empty() && saved != "none", saved);
}

}  // namespace

// Put installs nothing when there is no `interface` module, so that module has to exist before
// this runs. The comma in each lambda runs a void function and then returns an empty Value.
void InterfaceImpl::Init_KeyTask() {
  PutAdder("ButtonTaskAdd", InterfaceWidget_Button_Task, "assets/interface/int_button_task", kButtonTask);
  PutAdder("DialogTaskAdd", InterfaceWidget_Dialog_Task, "assets/interface/int_dialog_task", kDialogTask);
  Put("DialogTaskShow", [](const Args& a) -> Value { return DialogTaskShow(Arg(a, 0), Arg(a, 1), Arg(a, 2)), Value(); });
  Put("DialogTaskHide", [](const Args& a) -> Value { return DialogTaskHide(Arg(a, 0).truthy()), Value(); });
  Put("SetTask", [](const Args& a) -> Value { return SetTask(Arg(a, 0).str()), Value(); });
  Put("KeyTaskDone", [](const Args& a) -> Value { return KeyTaskDone(Arg(a, 0).truthy()), Value(); });
  // The end callback is the third argument; the second is not read.
  Put("KeyTaskAdd", [](const Args& a) -> Value { return KeyTaskAdd(Arg(a, 0).str(), Arg(a, 2)), Value(); });
  Put("KeyUpdate", [](const Args&) -> Value { return KeyUpdate(), Value(); });
}

}  // namespace game
