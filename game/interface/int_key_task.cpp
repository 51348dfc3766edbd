/*
 * Turns finished events into the current objective and announces it in a timed dialog.
 * Update_FromSetEventDone matches an event against the level's list and tells interface to set a
 * task or count it as done, while Update stores the task's id and shows or hides the button. A
 * click on the button opens the dialog with that id or closes it. The dialog passes through Show,
 * TypingEnd, a hold timer, Hide and FadedOut, and its two flags tell the button which clicks
 * count.
 */
#include "game/interface/int_key_task.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/device.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
constexpr const char* kButton = "int_button_task";
constexpr const char* kDialog = "int_dialog_task";
constexpr const char* kClickZone = "obj_int_button_task";
constexpr const char* kPanel = "obj_int_dialog_task";
constexpr const char* kHeader = "txt_int_dialog_task_header";
constexpr const char* kDescription = "txt_int_dialog_task_description";

// By the saved chapter (kit::Done reads the loaded level's): a chapter jump marks before its level loads.
bool Done(const std::string& event) { return eng::CallIf("common_impl", "CheckRequirements", {event}).truthy(); }

// May be null, so each caller checks the result before using it.
IntDialogTask* Dialog() { return eng::E().modules().Find<IntDialogTask>(kDialog); }
}  // namespace

// --- the button ----------------------------------------------------------------

IntButtonTask::IntButtonTask() : WidgetCore(kButton) {
  Def("Update", eng::Fn([this](const eng::Args& a) {
        Update(eng::Arg(a, 0).truthy(), eng::Arg(a, 1).str("none"));
        return eng::Value();
      }));
  Def("Update_FromSetEventDone", this, &IntButtonTask::Update_FromSetEventDone);
  Def("MouseDown", this, &IntButtonTask::MouseDown);
  DefField("task", [this] { return eng::Value(task_); });
}

void IntButtonTask::Init(const eng::Value& z) {
  eng::Obj o = root();
  if (o.exists() && eng::Exists(kMount)) {
    o.attach(eng::O(kMount));
    // Set after the attach, so that the button sits at the mount's own origin.
    o.pos(0, 0).z(z.num(0));
  } else {
    eng::Log("int_button_task: no mount " + std::string(kMount) + "; the button stays loose");
  }
  if (eng::Exists(kClickZone))
    eng::O(kClickZone).on(eng::Ev::Down, [] { eng::CallIf(kButton, "MouseDown"); });
  else
    eng::Log("int_button_task: no click zone " + std::string(kClickZone));
  Update(false, "none");
}

// The task is stored even when the button has no node. Input follows visibility, so a hidden
// button takes no clicks.
void IntButtonTask::Update(bool state, const std::string& task) {
  eng::Log("int_button_task: Update " + task + " " + (state ? "true" : "false"));
  task_ = task;
  if (root().exists()) root().active(state).visible(state).input(state);
}

// Walks the list in order and stops at the first objective that fits. An entry is one event name,
// or a pair of begin and end events. The id is a prefix plus the entry's place counted from one:
// the third entry gives leveltask_3 for "std" and leveltask_ce_3 for the other types let through.
void IntButtonTask::Update_FromSetEventDone(const std::string& event) {
  const std::string type = CurrentProgress();
  if (type == "scr" || type == "sgm") return;
  const std::string prefix = type == "std" ? "leveltask_" : "leveltask_ce_";
  const eng::Json& tasks = G().level_tasks;
  if (!tasks.is_array()) {
    eng::Log("int_button_task: the level's objectives are no list");
    return;
  }
  for (size_t i = 0; i < tasks.size(); ++i) {
    const eng::Json& t = tasks[i];
    const std::string id = prefix + std::to_string(i + 1);
    if (t.is_string()) {
      if (t.get<std::string>() != event) continue;
      eng::CallIf("interface", "SetTask", {id});
      return;
    }
    // A malformed entry is skipped but keeps its number, so the ids of later objectives don't
    // shift.
    if (!t.is_array() || t.size() != 2 || !t[0].is_string() || !t[1].is_string()) {
      eng::Log("int_button_task: objective " + std::to_string(i + 1) + " is malformed: " + t.dump());
      continue;
    }
    const std::string begin = t[0], end = t[1];
    // For a pair of a and b, a alone sets the task, and b after a reports it done. If b comes
    // first the pair is passed over; when a follows, both are done and the objective is reported
    // as done without being set.
    if ((begin != event && end != event) || !Done(begin)) continue;
    if (Done(end))
      eng::CallIf("interface", "KeyTaskDone");
    else
      eng::CallIf("interface", "SetTask", {id});
    return;
  }
}

void IntButtonTask::MouseDown() {
  const IntDialogTask* d = Dialog();
  if (!d) return;
  // While the dialog fades or types both flags are false, and the click does nothing.
  if (d->show()) {
    eng::CallIf("interface", "DialogTaskHide");
  } else if (d->hide()) {
    Analytics(18);
    eng::CallIf("interface", "DialogTaskShow", {task_, "current_task"});
  }
}

// --- the dialog ----------------------------------------------------------------

IntDialogTask::IntDialogTask() : WidgetCore(kDialog) {
  Def("Show", eng::Fn([this](const eng::Args& a) {
        Show(eng::Arg(a, 0).json(), eng::Arg(a, 1));
        return eng::Value();
      }));
  Def("Hide", this, &IntDialogTask::Hide);
  DefField("show", [this] { return eng::Value(show_); });
  DefField("hide", [this] { return eng::Value(hide_); });
}

void IntDialogTask::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  // The x depends on the wide-screen offset, so it is worked out again at each texture update.
  Listen(eng::msg::kTextureUpdate, [](eng::Json&) {
    if (IntDialogTask* d = Dialog()) d->Anchor();
  });
  HoldOnLevelPause();
  show_ = false;
  hide_ = true;
  if (!eng::Exists(kPanel)) {
    eng::Log("int_dialog_task: no panel " + std::string(kPanel));
    return;
  }
  // Unseen, the panel must not catch the clicks meant for the room: it takes
  // them from a show until the next hide.
  eng::O(kPanel).on(eng::Ev::Down, [] { eng::CallIf(kDialog, "Hide"); }).alpha(0).input(false);
  Anchor();
}

// Computed from the constant and not added to the present x, so repeated calls don't make the
// panel drift.
void IntDialogTask::Anchor() {
  if (eng::Exists(kPanel)) eng::O(kPanel).x(PANEL_X + WideScreenOffset());
}

void IntDialogTask::Show(const eng::Json& data, eng::Value end) {
  // Busy from here on: the button ignores clicks until TypingEnd sets show_.
  show_ = hide_ = false;
  const std::string task = Text(&data, "task"), state = Text(&data, "state");
  end_ = std::move(end);
  if (!eng::Exists(kHeader) || !eng::Exists(kDescription) || !eng::Exists(kPanel)) {
    eng::Log("int_dialog_task: no header, description or panel to show");
    return;
  }
  eng::O(kHeader).text("str_dialog_task_header_" + state);
  eng::Obj desc(kDescription);
  // Emptied before the fade begins, so the previous objective's text doesn't come up with it.
  desc.text("");
  desc.animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.5, 0, {1}}});
  // The end of the typing moves the dialog on, not the end of the panel's fade; the typing is
  // given 3 seconds, the fade 2.
  eng::CallIf("common_impl", "PrintText", {kDescription, "str_dialog_task_" + task, TYPING_TIME, eng::Value([] {
                                             if (IntDialogTask* d = Dialog()) d->TypingEnd();
                                           })});
  eng::Obj panel(kPanel);
  // Fades in from the present alpha, so a show that interrupts a fade-out doesn't flash.
  panel.input(true).animate(eng::ch::kAlpha, {{0, 3, {panel.alpha()}}, {PANEL_FADE_IN, 3, {1}}});
}

void IntDialogTask::TypingEnd() {
  // Also after a Hide: the dialog then counts as shown until its timer.
  show_ = true;
  hide_ = false;
  // A timer left over from an earlier show would hide this one too soon.
  if (eng::Exists(kTimer)) eng::O(kTimer).del();
  eng::CallIf("common_impl", "StartTimer", {kTimer, HOLD_TIME, eng::Value([] { eng::CallIf(kDialog, "Hide"); })});
}

void IntDialogTask::Hide() {
  // A click may close the dialog before the hold time is up; the timer goes first so that it can't
  // call Hide again later.
  if (eng::Exists(kTimer)) eng::O(kTimer).del();
  show_ = hide_ = false;
  if (!eng::Exists(kPanel)) {
    // With no panel there is no fade to wait for, so the closing step runs at once.
    FadedOut();
    return;
  }
  eng::Obj panel(kPanel);
  // Input goes off as the fade starts, so the fading panel no longer catches clicks.
  panel.input(false).animate(eng::ch::kAlpha, {{0, 3, {panel.alpha()}}, {FADE_OUT, 3, {0}}}, [] {
    if (IntDialogTask* d = Dialog()) d->FadedOut();
  });
}

void IntDialogTask::FadedOut() {
  show_ = false;
  hide_ = true;
  // Out of the slot before the call: the end may show the dialog again with
  // an end of its own.
  eng::Value end = std::move(end_);
  end_ = eng::Value();
  // Show may have been given no end, in which case there is nothing to call.
  if (end.is_fn()) end();
}

}  // namespace game
