/*
 * Runs one tutorial tip through four phases: closed, showing, shown and closing. Show and Hide
 * start an animation and move the phase at once; OnAnimEnd finishes the step, and only then hands
 * input to the bubble or switches the root off. A request that comes in the wrong phase is
 * dropped, not queued. Clicks go out as an event and do not close the tip, which stays up until
 * Hide is called.
 */
#include "game/shared/interface/int_tutorial.h"

#include "engine/engine.h"
#include "game/shared/common/events.h"
#include "game/shared/interface/dialog_look.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {
constexpr const char* kBubble = "int_tutorial_impl";
constexpr const char* kText = "txt_int_tutorial";
constexpr const char* kLeftLabel = "txt_int_tutorial_buttons_left";
constexpr const char* kBlocker = "obj_int_tutorial_input";
constexpr const char* kCatcher = "obj_int_tutorial_transpanent";
constexpr const char* kRetryTimer = "tmr_int_tutorial";
constexpr const char* kQuestion = "str_tutorial_question";
}  // namespace

IntTutorial::IntTutorial() : WidgetCore("int_tutorial") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).str(), eng::Arg(a, 1).truthy(), eng::Arg(a, 2), eng::Arg(a, 3));
        return {};
      }));
  Def("Hide", this, &IntTutorial::Hide);
  Def("IsActive", eng::Fn([this](const eng::Args&) -> eng::Value { return phase_ != Phase::Closed; }));
  Def("MouseDown", this, &IntTutorial::MouseDown);
  Def("GetTutorialActive", this, &IntTutorial::GetTutorialActive);
  // Only the phase moves here, so that Hide and clicks are accepted at once. The input switches
  // still wait for the end of the show animation, which is why OnAnimEnd also takes phase Shown.
  Def("ForceShowEnd", eng::Fn([this](const eng::Args&) -> eng::Value {
        if (phase_ == Phase::Showing) phase_ = Phase::Shown;
        return {};
      }));
  Def("ForceHideEnd", eng::Fn([this](const eng::Args&) -> eng::Value {
        if (phase_ == Phase::Closing) phase_ = Phase::Closed;
        return {};
      }));
}

void IntTutorial::Init(const eng::Value& z) {
  LoadImplementation("tutorial");
  AttachToInterface(z.num(0));
  phase_ = Phase::Closed;
  input_ = false;
  arrows_amount_ = 0;
  // The retry of a refused tip must run while the bubble itself is hidden.
  eng::Obj timer(kRetryTimer), top(InterfaceWidget_Top_Name);
  if (timer.exists() && top.exists())
    timer.attach(top);
  else
    eng::Log("int_tutorial: no retry timer under " + std::string(InterfaceWidget_Top_Name));
}

void IntTutorial::Show(const std::string& text, bool blocking, const eng::Value& pos, const eng::Value& arrows) {
  if (phase_ != Phase::Closed) return;
  phase_ = Phase::Showing;
  input_ = blocking;
  arrows_amount_ = 0;
  if (arrows.json().is_array()) {
    // Arrows are numbered from 1 in list order; Hide counts up to the same total to take them
    // down.
    for (const eng::Json& entry : arrows.json()) {
      ++arrows_amount_;
      eng::CallIf(impl(), "ArrowShow", {arrows_amount_, entry});
    }
  }
  eng::Obj t(kText);
  // The text must be set before the layout, which works from its measured width and height.
  t.text(text);
  eng::Obj(kLeftLabel).text(text == kQuestion ? "str_int_tutorial_yes" : "str_int_tutorial_ok");
  GridSize s = LayOutGrid(impl(), name(), t.w(), t.h());
  root().active(true).visible(true).input(true);
  eng::Point2 at = eng::PointOr(pos, {512, 384});
  eng::Obj bubble(kBubble);
  // The rect is centred on the bubble's own origin, so pos is the middle of the tip.
  bubble.input(false).rect(-s.width / 2, -s.height / 2, s.width, s.height).pos(at.x, at.y).z(1);
  eng::Obj(kBlocker).input(blocking);
  eng::Obj(kCatcher).input(false);
  Animate("ShowAnim", "show");
}

void IntTutorial::Hide() {
  if (phase_ != Phase::Shown) return;
  for (int n = 1; n <= arrows_amount_; ++n) eng::CallIf(impl(), "ArrowHide", {n});
  arrows_amount_ = 0;
  eng::Obj(kBubble).input(false);
  eng::Obj(kBlocker).input(true);
  eng::Obj(kCatcher).input(false);
  phase_ = Phase::Closing;
  Animate("HideAnim", "hide");
}

void IntTutorial::MouseDown(const std::string& button) {
  if (phase_ != Phase::Shown) return;
  eng::Send(Event_Tutorial_Click, eng::Json{{"button_id", button}});
}

bool IntTutorial::GetTutorialActive() {
  if (phase_ != Phase::Shown) return false;
  // Answers the tip as a click on yes; true tells the caller that the request is used up.
  MouseDown("yes");
  return true;
}

void IntTutorial::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show") {
    // A tip hidden meanwhile keeps its hide.
    if (phase_ != Phase::Showing && phase_ != Phase::Shown) return;
    phase_ = Phase::Shown;
    eng::Obj(kBubble).input(true);
    if (!input_) {
      eng::Obj(kBlocker).input(false);
      eng::Obj(kCatcher).input(true);
    }
  } else if (id == "hide") {
    // A new tip may have started after ForceHideEnd; the late end of the old hide must not switch
    // its root off.
    if (phase_ != Phase::Closing && phase_ != Phase::Closed) return;
    phase_ = Phase::Closed;
    root().active(false).visible(false).input(false);
    input_ = false;
  }
}

}  // namespace game
