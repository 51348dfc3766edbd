/*
 * Slides a button in and out sideways and tells its core widget when the slide ends. The base
 * class derives its object names from one base name, and the info look adds a hint sub-button with
 * its own fade. Hiding the info button also hides that hint, through the AfterHideAnim hook.
 */
#include "game/interface/int_button_mg_impl.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {
constexpr const char* kHintButton = "spr_int_button_info_hint";

// Starts from the hint's present alpha, so a fade that turns back midway does not jump. It takes
// the full 0.4 s however little is left to cover.
void FadeHint(double to) {
  eng::Obj hint(kHintButton);
  if (!hint.exists()) return;
  hint.animate(eng::ch::kAlpha, {{0, 0, {hint.alpha()}}, {MgButtonImpl::MOVE_ANIM_TIME, 0, {to}}});
}
}  // namespace

MgButtonImpl::MgButtonImpl(const std::string& base) : WidgetImpl(base + "_impl"), base_(base) {
  Def("ShowAnim", this, &MgButtonImpl::ShowAnim);
  Def("HideAnim", this, &MgButtonImpl::HideAnim);
  Def("WideScreenUpdate", eng::Fn([](const eng::Args&) -> eng::Value { return {}; }));
  Const("MOUSE_OVER_ANIM_TIME", kHoverFadeTime);
  Const("MOVE_ANIM_POS_X_BEG", MOVE_ANIM_POS_X_BEG);
  Const("MOVE_ANIM_POS_X_END", MOVE_ANIM_POS_X_END);
  Const("MOVE_ANIM_TIME", MOVE_ANIM_TIME);
}

void MgButtonImpl::Init() {
  Anchor(1, 0);
  const std::string& area = KeptFor<std::string>(base_, [this] { return "obj_" + base_; });
  const HoverLook& look =
      KeptFor<HoverLook>(base_, [this] { return HoverLook{{"spr_" + base_ + "_focus"}, "txt_" + base_, ""}; });
  BindButton(area, base_, look);
}

// Both slides start from their fixed ends, so a slide that turns back
// restarts from the far end of the other.
void MgButtonImpl::ShowAnim(const std::string& id) {
  eng::Obj root(name());
  // With no object to move there is no slide to end, so the id goes to Report instead.
  if (!root.exists()) return Report(id);
  // The slide's ends are relative to the anchor: with an offset of 100 the button moves from x 250
  // to x 100.
  const double o = AnchorOffset();
  const std::string core = base_;
  root.animate(eng::ch::kX, {{0, 2, {o + MOVE_ANIM_POS_X_BEG}}, {MOVE_ANIM_TIME, 2, {o + MOVE_ANIM_POS_X_END}}},
               [core, id] { eng::CallIf(core, "EventAnimEnd", {id}); });
}

void MgButtonImpl::HideAnim(const std::string& id) {
  eng::Obj root(name());
  if (!root.exists()) {
    Report(id);
  } else {
    const double o = AnchorOffset();
    const std::string core = base_;
    root.animate(eng::ch::kX, {{0, 1, {o + MOVE_ANIM_POS_X_END}}, {MOVE_ANIM_TIME, 1, {o + MOVE_ANIM_POS_X_BEG}}},
                 [core, id] { eng::CallIf(core, "EventAnimEnd", {id}); });
  }
  // Runs as soon as the slide has begun, not at its end, and also when the root object is absent.
  AfterHideAnim();
}

IntButtonInfoImpl::IntButtonInfoImpl() : MgButtonImpl("int_button_info") {
  Def("ShowAnimHint", this, &IntButtonInfoImpl::ShowAnimHint);
  Def("HideAnimHint", this, &IntButtonInfoImpl::HideAnimHint);
}

void IntButtonInfoImpl::Init() {
  MgButtonImpl::Init();
  eng::Obj hint(kHintButton);
  if (!hint.exists()) return;
  hint.alpha(0).input(false);
  hint.on(eng::Ev::Down, "common_impl.ButtonInfoHint_Click()");
  static const HoverLook look{{"spr_int_button_info_hint_focus"}, "txt_int_button_info_hint", ""};
  BindHover(kHintButton, look);
}

void IntButtonInfoImpl::ShowAnimHint(const eng::Value& fn) {
  eng::CallIf("common_impl", "ButtonInfoHintFunc", {fn});
  eng::Obj hint(kHintButton);
  // Input changes before the fade in both directions: the hint can be pressed while it appears,
  // and no longer once it starts to vanish.
  if (hint.exists()) hint.input(true);
  FadeHint(1);
}

void IntButtonInfoImpl::HideAnimHint() {
  eng::Obj hint(kHintButton);
  if (hint.exists()) hint.input(false);
  FadeHint(0);
}

}  // namespace game
