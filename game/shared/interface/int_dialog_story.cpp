/*
 * Shows narration over a background and runs the caller's functions for continue and skip. Each
 * `Show` starts a text change, but opens the box only for another background or for one that is
 * closing. `OnAnimEnd` carries the chains on, from "change_begin" to "change_proc" and from "show"
 * through an optional timer to "skip_show". `object_` marks an open box and `closing_` one on its
 * way out; the "hide" end clears both.
 */
#include "game/shared/interface/int_dialog_story.h"

#include "engine/engine.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_dialog_story";
constexpr const char* kSkip = "obj_int_dialog_story_skip";
constexpr const char* kSkipText = "txt_int_dialog_story_skip";
constexpr const char* kContinue = "obj_int_dialog_story_continue";
constexpr const char* kContinueText = "txt_int_dialog_story_continue";
constexpr const char* kSkipTimer = "tmr_int_dialog_story_skip";
}  // namespace

IntDialogStory::IntDialogStory() : WidgetCore("int_dialog_story") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).str(), eng::Arg(a, 1).str(), eng::Arg(a, 2), eng::Arg(a, 3), eng::Arg(a, 4).num(0));
        return {};
      }));
  Def("Hide", this, &IntDialogStory::Hide);
  Def("ContinueClick", this, &IntDialogStory::ContinueClick);
  Def("SkipClick", this, &IntDialogStory::SkipClick);
}

void IntDialogStory::Init(const eng::Value& z) {
  LoadImplementation("dialog_story");
  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate("dialog_story");
  object_.reset();
  closing_ = false;
  click_ = skip_ = eng::Value();
  SetSkipClicked(false);
}

void IntDialogStory::Show(const std::string& text, const std::string& object, const eng::Value& click,
                          const eng::Value& skip, double delay) {
  // Comes before the test for the same background because both cases need it; the end of this
  // animation sets the text. The two functions below are likewise replaced on every call.
  Animate("ChangeBeginAnim", "change_begin", {}, eng::Json{{"text", text}});
  click_ = click;
  skip_ = skip;
  // The same background only changes the text: the skip keeps its state. A
  // box on its way out is shown afresh, and the new show calls the close off.
  if (object_ && *object_ == object && !closing_) return;
  // Another background takes the place of the one still attached.
  if (object_ && eng::Exists(*object_) && eng::O(*object_).parent().name() == name()) eng::O(*object_).detach();
  ReportDialogOpened(object);
  object_ = object;
  // Lets the click functions run again when a closing box is shown anew.
  closing_ = false;
  eng::Obj back(object);
  if (back.exists()) {
    back.z(-1000);
    back.attach(root());
  } else {
    eng::Log("int_dialog_story: no background " + object);
  }
  root().active(true).visible(true).input(true);
  eng::Obj skip_label(kSkip), timer(kSkipTimer);
  // Without a delay the label is seen from the start but takes no clicks until the opening ends.
  skip_label.input(false).visible(delay == 0);
  // A timer still running from an earlier show would bring the skip in too early.
  if (timer.exists()) timer.timer_stop();
  eng::Obj(kContinue).input(false);
  FitLabelRect(kSkip, kSkipText);
  FitLabelRect(kContinue, kContinueText);
  Animate("ShowAnim", "show", {}, eng::Json{{"delay", delay}});
}

void IntDialogStory::Hide() {
  if (!object_) return;
  eng::Obj(kSkip).input(false);
  eng::Obj(kContinue).input(false);
  // Set before `Animate`, so that an end reported during that call can clear it for good.
  closing_ = true;
  Animate("HideAnim", "hide");
}

// A box told to close runs none of its caller's functions any more.
void IntDialogStory::ContinueClick() {
  if (!closing_) RunIf(click_);
}

void IntDialogStory::SkipClick() {
  if (closing_) return;
  // Set before the caller's function, which may ask whether the skip was clicked.
  SetSkipClicked(true);
  RunIf(skip_);
}

void IntDialogStory::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "change_begin") {
    eng::Obj(kText).text(params.value("text", ""));
    Animate("ChangeProcAnim", "change_proc");
  } else if (id == "show") {
    const std::string self = name();
    eng::Obj go(kContinue);
    go.input(true).on(eng::Ev::Down, [self] { eng::CallIf(self, "ContinueClick"); });
    const double delay = params.value("delay", 0.0);
    // With a delay of 3 the timer starts now, when the opening is over; 3 seconds later the label
    // appears, and it takes clicks once "skip_show" ends. With 0 it takes them at once.
    if (delay > 0) {
      eng::Obj timer(kSkipTimer);
      if (!timer.exists()) {
        eng::Log("int_dialog_story: no skip timer " + std::string(kSkipTimer));
        return;
      }
      timer.timer_start(delay, [self] {
        if (!eng::Exists(kSkip)) return;
        eng::O(kSkip).visible(true);
        // The widget is looked up by name, as it may be gone when the timer fires; the cast then
        // gives null and nothing plays.
        if (auto* me = dynamic_cast<IntDialogStory*>(eng::Mod(self))) me->Animate("SkipShowAnim", "skip_show");
      });
    } else {
      eng::Obj(kSkip).input(true);
    }
  } else if (id == "skip_show") {
    eng::Obj(kSkip).input(true);
  } else if (id == "hide") {
    // Copied because the report below still needs the name.
    const std::string object = object_.value_or("");
    if (eng::Exists(object)) eng::O(object).detach();
    ReportDialogClosed(object);
    object_.reset();
    closing_ = false;
    click_ = skip_ = eng::Value();
    root().active(false).visible(false).input(false);
  }
}

}  // namespace game
