/*
 * Grows the popup from one point to another and shrinks it away, animating the core's own object
 * and reporting the id to the core at the end, or at once if that object is missing.
 */
#include "game/interface/int_popup_impl.h"

#include "engine/engine.h"

namespace game {

IntPopupImpl::IntPopupImpl() : WidgetImpl("int_popup_impl") {
  Def("ShowAnim", this, &IntPopupImpl::ShowAnim);
  Def("HideAnim", this, &IntPopupImpl::HideAnim);
  Const("GRID_CORNER_W", GRID_CORNER_W);
  Const("GRID_CORNER_H", GRID_CORNER_H);
  Const("GRID_MID_W", GRID_MID_W);
  Const("GRID_MID_H", GRID_MID_H);
  Const("GRID_BORDER_W", GRID_BORDER_W);
  Const("GRID_BORDER_H", GRID_BORDER_H);
  Const("OFFSET_POS_X", OFFSET_POS_X);
  Const("OFFSET_POS_Y", OFFSET_POS_Y);
}

void IntPopupImpl::ShowAnim(const eng::Value& from, const eng::Value& to, const std::string& id) {
  eng::Obj o(core());
  if (!o.exists()) {
    eng::Log("popup: no object " + core() + " to show");
    Report(id);
    return;
  }
  // A from that is no point falls back to the present position, and a to that is no point falls
  // back to the start, so the popup then grows in place.
  eng::Point2 a = eng::PointOr(from, {o.x(), o.y()}), b = eng::PointOr(to, a);
  std::string self = core();
  o.animate(eng::ch::kPos, {{0, 1, {a.x, a.y}}, {kShowTime, 1, {b.x, b.y}}});
  o.animate(eng::ch::kScale, {{0, 1, {0, 0}}, {kShowTime, 1, {1, 1}}});
  // The three animations last equally long, so one callback on the alpha marks the end of all.
  o.animate(eng::ch::kAlpha, {{0, 1, {0}}, {kShowTime, 1, {1}}}, [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

void IntPopupImpl::HideAnim(const std::string& id) {
  eng::Obj o(core());
  if (!o.exists()) {
    Report(id);
    return;
  }
  std::string self = core();
  o.animate(eng::ch::kScale, {{0, 2, {1, 1}}, {kHideTime, 2, {0, 0}}});
  o.animate(eng::ch::kAlpha, {{0, 2, {1}}, {kHideTime, 2, {0}}}, [self, id] { eng::Call(self, "EventAnimEnd", {id}); });
}

}  // namespace game
