/*
 * Animates the scene-won dialog and passes its clicks on to the core module. Two animations run
 * side by side: the frame's scale and the root's alpha. Only the scale animation reports
 * EventAnimEnd with the caller's id, so it marks the end of both showing and hiding.
 */
#include "game/interface/int_dialog_ho_impl.h"

#include "engine/engine.h"
#include "game/shared/common/cursors.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {
constexpr const char* kFrame = "obj_int_dialog_ho_root";
constexpr const char* kButton = "obj_int_dialog_ho_button";
constexpr const char* kExit = "obj_int_dialog_ho_exit";
constexpr const char* kBackground = "spr_int_dialog_ho";
}  // namespace

IntDialogHoImpl::IntDialogHoImpl() : WidgetImpl("int_dialog_ho_impl") {
  Def("ShowAnim", this, &IntDialogHoImpl::ShowAnim);
  Def("HideAnim", this, &IntDialogHoImpl::HideAnim);
}

void IntDialogHoImpl::Init() {
  Const("SHOW_ANIM_TIME", SHOW_ANIM_TIME);
  Const("MOUSE_OVER_ANIM_TIME", MOUSE_OVER_ANIM_TIME);
  const std::string* self = &kept_core();
  // The button, the exit zone and the background act alike: a click on any of them reaches the
  // core's MouseDown. A missing one is logged and skipped, and the others still work.
  for (const char* area : {kButton, kExit, kBackground}) {
    eng::Object* o = Standing(area);
    if (!o) {
      eng::Log("int_dialog_ho_impl: no " + std::string(area));
      continue;
    }
    BindOn(*o, eng::Ev::Down, [self] { eng::CallIf(*self, "MouseDown"); });
  }
  static const HoverLook look{{"spr_int_dialog_ho_button_focus"}, "txt_int_dialog_ho_button", ""};
  BindHover(kButton, look);
  // The exit has no glow, so it gets only its cursor, set on entering and put back on leaving.
  if (eng::Object* exit = Standing(kExit)) {
    BindOn(*exit, eng::Ev::Enter, [] { SetCursor(CURSOR_DOWN); });
    BindOn(*exit, eng::Ev::Leave, [] { SetCursor(CURSOR_DEFAULT); });
  }
  // The caption's look, as the arguments of its call: made once for the run.
  static const auto* caption = new eng::Args{eng::Json::array({"txt_int_dialog_ho_button"}), 20, 2};
  eng::CallIf("common_impl", "SetButtonTextColor", *caption);
}

void IntDialogHoImpl::ShowAnim(const std::string& id) {
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_ho_win"});
  const std::string self = core();
  // Frame and root take the same 0.6, so by the time the end is reported the dialog is also fully
  // opaque. The alpha stays 0 until 0.3 and climbs to 1 in the rest.
  eng::Obj(kFrame).animate(eng::ch::kScale, {{0, 2, {0, 0}}, {SHOW_ANIM_TIME, 2, {1, 1}}},
                           [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
  // The frame grows unseen for the first half and fades in for the second.
  root().animate(eng::ch::kAlpha, {{0, 2, {0}}, {SHOW_ANIM_TIME / 2, 2, {0}}, {SHOW_ANIM_TIME, 2, {1}}});
}

void IntDialogHoImpl::HideAnim(const std::string& id) {
  const std::string self = core();
  // Mirrors the showing: alpha reaches 0 at 0.3, and the frame goes on shrinking unseen until 0.6.
  // The alpha is held at 0 for the second half, and the end is reported only when the scale is
  // done.
  eng::Obj(kFrame).animate(eng::ch::kScale, {{0, 1, {1, 1}}, {SHOW_ANIM_TIME, 1, {0, 0}}},
                           [self, id] { eng::CallIf(self, "EventAnimEnd", {id}); });
  root().animate(eng::ch::kAlpha, {{0, 1, {1}}, {SHOW_ANIM_TIME / 2, 1, {0}}, {SHOW_ANIM_TIME, 1, {0}}});
}

}  // namespace game
