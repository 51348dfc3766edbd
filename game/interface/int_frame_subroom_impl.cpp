/*
 * Publishes the frame's grid sizes as named constants and binds its close controls. The button and
 * the four fields all send a click to ButtonCloseClick on the core; they differ in hover, which
 * goes to the interface module for the button and to the core for the fields. All of it happens in
 * Init.
 */
#include "game/interface/int_frame_subroom_impl.h"

#include "engine/engine.h"

namespace game {

namespace {
constexpr const char* kGrid = "grd_int_frame_subroom";
constexpr const char* kButton = "obj_int_frame_subroom_button";
constexpr const char* kGlow = "spr_int_frame_subroom_button_focus";
// Each of these closes the frame just as the button does.
constexpr const char* kFields[] = {"obj_int_frame_subroom_top", "obj_int_frame_subroom_bot",
                                   "obj_int_frame_subroom_left", "obj_int_frame_subroom_right"};
}  // namespace

IntFrameSubroomImpl::IntFrameSubroomImpl() : WidgetImpl("int_frame_subroom_impl") {}

void IntFrameSubroomImpl::Init() {
  Const("GRID_CORNER_W", GRID_CORNER_W);
  Const("GRID_CORNER_H", GRID_CORNER_H);
  Const("GRID_MID_W", GRID_MID_W);
  Const("GRID_MID_H", GRID_MID_H);
  Const("GRID_BORDER_W", GRID_BORDER_W);
  Const("GRID_BORDER_H", GRID_BORDER_H);
  Const("BUTTON_CLOSE_MOUSE_OVER_TIME", BUTTON_CLOSE_MOUSE_OVER_TIME);
  if (eng::Exists(kGrid)) eng::O(kGrid).pos(0, 0);
  // The handlers keep this pointer, so the string must outlive the bindings.
  const std::string* self = &kept_core();
  if (eng::Object* button = Standing(kButton)) {
    BindOn(*button, eng::Ev::Down, [self] { eng::CallIf(*self, "ButtonCloseClick"); });
    // Captures nothing, since the names are file constants that last for the whole run.
    BindOn(*button, eng::Ev::Enter, [] { eng::CallIf("interface", "ButtonMouseEnterAnim", {kButton, {}, kGlow}); });
    BindOn(*button, eng::Ev::Leave, [] { eng::CallIf("interface", "ButtonMouseLeaveAnim", {kButton, {}, kGlow}); });
  } else {
    eng::Log("int_frame_subroom_impl: no close button " + std::string(kButton));
  }
  for (const char* name : kFields) {
    eng::Object* f = Standing(name);
    if (!f) {
      eng::Log("int_frame_subroom_impl: no close field " + std::string(name));
      // A missing field is logged and passed over, so that the remaining ones still get their
      // bindings.
      continue;
    }
    BindOn(*f, eng::Ev::Down, [self] { eng::CallIf(*self, "ButtonCloseClick"); });
    BindOn(*f, eng::Ev::Enter, [self] { eng::CallIf(*self, "FieldCloseMouseEnter"); });
    BindOn(*f, eng::Ev::Leave, [self] { eng::CallIf(*self, "FieldCloseMouseLeave"); });
  }
}

}  // namespace game
