/*
 * Plays the fades of the story dialog and passes clicks on to the core widget. Each animation
 * operation takes an id, starts one fade and hands it a callback that reports the same id to the
 * core's EventAnimEnd. Init binds the skip and input objects to SkipClick and ContinueClick, and
 * stores the label positions that WideScreenUpdate shifts, so it has to run before the first
 * update.
 */
#include "game/interface/int_dialog_story_impl.h"

#include "engine/engine.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/dialog_look.h"

namespace game {

namespace {
constexpr const char* kText = "txt_int_dialog_story";
constexpr const char* kSkip = "obj_int_dialog_story_skip";
constexpr const char* kContinue = "obj_int_dialog_story_continue";
constexpr const char* kInput = "obj_int_dialog_story_input";

// Holds copies of both strings, because the callback may run after the operation and its arguments
// are gone.
std::function<void()> AnimEnd(const std::string& self, const std::string& id) {
  return [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); };
}
}  // namespace

IntDialogStoryImpl::IntDialogStoryImpl() : WidgetImpl("int_dialog_story_impl") {
  // Plain functions, so that each operation fits in its own storage.
  auto anim = [this](const char* op, void (*f)(const std::string& self, const std::string& id)) {
    Def(op, eng::Fn([this, f](const eng::Args& a) -> eng::Value {
          f(core(), eng::Arg(a, 0).str());
          return {};
        }));
  };
  anim("ShowAnim", [](const std::string& self, const std::string& id) {
    FadeFixed(self, 0, 1, SHOW_TIME, AnimEnd(self, id));
  });
  anim("HideAnim", [](const std::string& self, const std::string& id) {
    FadeFixed(self, 1, 0, SHOW_TIME, AnimEnd(self, id));
  });
  anim("ChangeBeginAnim", [](const std::string& self, const std::string& id) {
    FadeShare(kText, 0, TEXT_FADE_TIME, AnimEnd(self, id));
  });
  anim("ChangeProcAnim", [](const std::string& self, const std::string& id) {
    FadeShare(kText, 1, TEXT_FADE_TIME, AnimEnd(self, id));
  });
  anim("SkipShowAnim", [](const std::string& self, const std::string& id) {
    FadeFixed(kSkip, 0, 1, SKIP_SHOW_TIME, AnimEnd(self, id));
  });
  Def("WideScreenUpdate", eng::Fn([this](const eng::Args&) -> eng::Value {
        // Offsets the stored x, not the current one, so repeated updates don't add up: a stored
        // 400 with an offset of 50 gives 450 each time.
        if (eng::Exists(kSkip)) eng::O(kSkip).x(skip_x_ + WideScreenOffset());
        if (eng::Exists(kContinue)) eng::O(kContinue).x(continue_x_ + WideScreenOffset());
        return {};
      }));
}

void IntDialogStoryImpl::Init() {
  // Has to be read before any offset is applied, or WideScreenUpdate would count the offset twice.
  skip_x_ = eng::Obj(kSkip).x();
  continue_x_ = eng::Obj(kContinue).x();
  // The handlers keep this pointer, so the string must outlive the bindings.
  const std::string* self = &kept_core();
  eng::Obj skip(kSkip);
  if (skip.exists()) skip.on(eng::Ev::Down, [self] { eng::CallIf(*self, "SkipClick"); });
  static const HoverLook skip_look{{"txt_int_dialog_story_skip_focus"}, "", ""};
  BindHover(kSkip, skip_look);
  eng::Obj input(kInput);
  if (input.exists()) input.on(eng::Ev::Down, [self] { eng::CallIf(*self, "ContinueClick"); });
}

}  // namespace game
