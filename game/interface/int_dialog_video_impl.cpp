/*
 * Animates the cut-scene frame: two bars slide while the whole widget fades, and the skip label
 * and subtitle have fades of their own. Every animation operation takes an id and reports it to
 * the core's EventAnimEnd through the end callback of its fade. Init binds the skip label, sending
 * clicks to the core and hover events back to this widget's own operations.
 */
#include "game/interface/int_dialog_video_impl.h"

#include "engine/engine.h"
#include "game/levels/common/sound.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/interface/dialog_look.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {
constexpr const char* kTop = "spr_int_dialog_video_top";
constexpr const char* kBot = "spr_int_dialog_video_bot";
constexpr const char* kSkip = "obj_int_dialog_video_skip";
constexpr const char* kSubtitle = "txt_int_dialog_video_subtitle";
const HoverLook kSkipHover{{"txt_int_dialog_video_skip_focus"}, "", ""};

// Runs y from one fixed value to another, wherever the bar stands at the time. On show the top bar
// goes from -400 to -368 and the bottom one from 400 to 369.
void Slide(const char* bar, double from, double to, double time) {
  eng::Obj b(bar);
  if (b.exists()) b.animate(eng::ch::kY, {{0, 0, {from}}, {time, 0, {to}}});
}
}  // namespace

IntDialogVideoImpl::IntDialogVideoImpl() : WidgetImpl("int_dialog_video_impl") {
  // Plain functions, so that each operation fits in its own storage.
  auto anim = [this](const char* op, void (*f)(const std::string& self, std::function<void()> end)) {
    Def(op, eng::Fn([this, f](const eng::Args& a) -> eng::Value {
          const std::string self = core(), id = eng::Arg(a, 0).str();
          // The callback owns copies of the core's name and the id, so it can outlive this call.
          f(self, [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
          return {};
        }));
  };
  anim("ShowAnim", [](const std::string& self, std::function<void()> end) {
    if (Interface::Present("int_blackbartext")) eng::Call("int_blackbartext", "Hide");
    // The fade alone carries the end callback; the bars take the same SHOW_TIME, so that they
    // arrive as the end is reported.
    FadeFixed(self, 0, 1, SHOW_TIME, std::move(end));
    Slide(kTop, TOP_HIDDEN, TOP_SHOWN, SHOW_TIME);
    Slide(kBot, BOT_HIDDEN, BOT_SHOWN, SHOW_TIME);
  });
  anim("HideAnim", [](const std::string& self, std::function<void()> end) {
    // The subtitle goes through the core, which is skipped if absent, before the frame starts to
    // fade.
    eng::CallIf(self, "HideSubtitle");
    SoundVoice(0);
    FadeFixed(self, 1, 0, SHOW_TIME, std::move(end));
    Slide(kTop, TOP_SHOWN, TOP_HIDDEN, SHOW_TIME);
    Slide(kBot, BOT_SHOWN, BOT_HIDDEN, SHOW_TIME);
  });
  anim("SkipShowAnim", [](const std::string&, std::function<void()> end) { FadeFixed(kSkip, 0, 1, SKIP_SHOW_TIME, end); });
  anim("SubtitleShowAnim", [](const std::string&, std::function<void()> end) { FadeShare(kSubtitle, 1, SUBTITLE_TIME, end); });
  anim("SubtitleHideAnim", [](const std::string&, std::function<void()> end) { FadeShare(kSubtitle, 0, SUBTITLE_TIME, end); });
  Def("WideScreenUpdate", [](const eng::Args&) -> eng::Value {
    // Starts from the constant SKIP_X, so repeated updates don't drift: an offset of 50 gives 515
    // each time.
    if (eng::Exists(kSkip)) eng::O(kSkip).x(SKIP_X + WideScreenOffset());
    return {};
  });
  Def("SkipMouseEnterAnim", [](const eng::Args&) -> eng::Value { return ButtonHover(kSkipHover, true), eng::Value(); });
  Def("SkipMouseLeaveAnim",
      [](const eng::Args&) -> eng::Value { return ButtonHover(kSkipHover, false), eng::Value(); });
}

void IntDialogVideoImpl::Init() {
  Anchor(0);
  const std::string *self = &kept_core(), *me = &kept_name();
  eng::Obj skip(kSkip);
  // Without the label there is nothing to bind; the operations defined in the constructor stay
  // available.
  if (!skip.exists()) {
    eng::Log("int_dialog_video_impl: no skip label " + std::string(kSkip));
    return;
  }
  skip.on(eng::Ev::Down, [self] { eng::CallIf(*self, "SkipClick"); });
  // Down calls the core, while Enter and Leave call this widget by its own name.
  skip.on(eng::Ev::Enter, [me] { eng::CallIf(*me, "SkipMouseEnterAnim"); });
  skip.on(eng::Ev::Leave, [me] { eng::CallIf(*me, "SkipMouseLeaveAnim"); });
}

}  // namespace game
