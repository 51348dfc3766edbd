/*
 * Animates the item panel for the widget named by core(), which passes an id with each animation
 * and gets it back through EventAnimEnd. Init hooks up the arrows and puts the panel at its hidden
 * height. Slides, slot moves and zooms run their tracks here and answer through Report when the
 * node is missing, while drags and drops go back to the panel's own Std animations.
 */
#include "game/interface/int_itempanel_impl.h"

#include "engine/engine.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {
constexpr const char* kRoot = "int_itempanel_impl";
}

IntItemPanelImpl::IntItemPanelImpl() : WidgetImpl("int_itempanel_impl") {
  Def("ShowAnim", this, &IntItemPanelImpl::ShowAnim);
  Def("HideAnim", this, &IntItemPanelImpl::HideAnim);
  Def("ItemSet", this, &IntItemPanelImpl::ItemSet);
  Def("ItemMoveAnim", this, &IntItemPanelImpl::ItemMoveAnim);
  Def("ItemDragAnim", this, &IntItemPanelImpl::ItemDragAnim);
  Def("ItemDropAnim", this, &IntItemPanelImpl::ItemDropAnim);
  Def("ItemMouseEnterAnim", this, &IntItemPanelImpl::ItemMouseEnterAnim);
  Def("ItemMouseLeaveAnim", this, &IntItemPanelImpl::ItemMouseLeaveAnim);
  Def("ForceHide", this, &IntItemPanelImpl::ForceHide);
  Const("ITEM_POSITION_OFFSET", ITEM_POSITION_OFFSET);
  Const("ITEM_SCALE", ITEM_SCALE);
  Const("ITEM_MOVE_ANIM_TIME", ITEM_MOVE_ANIM_TIME);
  // Scenes switch it while a withheld picture must survive its removal.
  DefField(
      "DONT_DELETE_ITEMS", [this] { return eng::Value(dont_delete_items_); },
      [this](const eng::Value& v) { dont_delete_items_ = v.truthy(); });
}

void IntItemPanelImpl::Init() {
  const std::string* self = &kept_core();
  for (const char* arrow : {"left", "right"}) {
    eng::Obj zone(std::string("obj_int_itempanel_btn_") + arrow);
    if (!zone.exists()) {
      eng::Log("item panel look: no arrow " + zone.name());
      continue;
    }
    // self is a captured pointer, so the name behind it has to stay alive as long as the arrow can
    // be clicked.
    zone.on(eng::Ev::Down, [self, arrow] { eng::Call(*self, "ArrowClick", {arrow}); });
    BindHover(zone.name(), KeptFor<HoverLook>(arrow, [arrow] {
                return HoverLook{{std::string("spr_int_itempanel_btn_") + arrow + "_focus"}, "", ""};
              }));
  }
  ForceHide();
}

// Jumps to y 845 with no sound and no report, and does nothing when the root is missing.
void IntItemPanelImpl::ForceHide() {
  if (eng::Exists(kRoot)) eng::O(kRoot).y(MOVE_ANIM_POS_Y_BOT);
}

// Copies the panel's name and the id into the handler, because it runs after the calling method
// has returned.
eng::Handler IntItemPanelImpl::Reporter(const std::string& id) const {
  std::string self = core();
  return [self, id] { eng::Call(self, "EventAnimEnd", {id}); };
}

// Both ends are fixed and not read from the node: a show runs from 845 to 699 wherever the panel
// stood before. The sound is asked for even when there is no root to move.
void IntItemPanelImpl::Slide(double from, double to, const char* sound, const std::string& id) {
  eng::CallIf("common_impl", "SoundSfx", {sound});
  eng::Obj r(kRoot);
  if (!r.exists()) return Report(id);
  r.animate(eng::ch::kY, {{0, 3, {from}}, {MOVE_ANIM_TIME, 3, {to}}}, Reporter(id));
}

void IntItemPanelImpl::ShowAnim(const std::string& id) {
  Slide(MOVE_ANIM_POS_Y_BOT, MOVE_ANIM_POS_Y_TOP, "reserved/aud_inv_slide_open", id);
}

void IntItemPanelImpl::HideAnim(const std::string& id) {
  Slide(MOVE_ANIM_POS_Y_TOP, MOVE_ANIM_POS_Y_BOT, "reserved/aud_inv_slide_close", id);
}

// visible serves as both alpha and scale: 1 gives a full-size slot, 0 one that is transparent and
// shrunk to nothing. It takes effect at once and reports nothing.
void IntItemPanelImpl::ItemSet(const std::string& hub, double x, int visible) {
  eng::Obj h(hub);
  if (!h.exists()) return;
  h.x(x).alpha(visible).scale(visible);
}

// Kind 1 ends at scale and alpha 0, kind 2 at 1, and other kinds only slide. Just the x track
// carries the Reporter; adding it to the others would report the same id up to three times.
void IntItemPanelImpl::ItemMoveAnim(const std::string& hub, int kind, double x, const std::string& id) {
  eng::Obj h(hub);
  if (!h.exists()) return Report(id);
  const double t = ITEM_MOVE_ANIM_TIME;
  h.animate(eng::ch::kX, {{0, 3, {h.x()}}, {t, 3, {x}}}, Reporter(id));
  if (kind == 1 || kind == 2) {
    double to = kind == 1 ? 0 : 1;
    int interp = kind == 1 ? 2 : 1;
    h.animate(eng::ch::kScale, {{0, interp, {h.scale_x(), h.scale_y()}}, {t, interp, {to, to}}});
    h.animate(eng::ch::kAlpha, {{0, interp, {h.alpha()}}, {t, interp, {to}}});
  }
}

void IntItemPanelImpl::ItemDragAnim(const std::string& node, const std::string& sub, const std::string& id) {
  eng::Call(core(), "StdItemDragAnimation", {node, sub, eng::Value([self = core(), id] {
                                                eng::Call(self, "EventAnimEnd", {id});
                                              })});
}

// Unlike the drag, the drop also passes 0.68, the same scale that ItemMouseLeaveAnim returns an
// item to.
void IntItemPanelImpl::ItemDropAnim(const std::string& node, const std::string& sub, const std::string& id) {
  eng::Call(core(), "StdItemDropAnimation", {node, sub, eng::Value([self = core(), id] {
                                                eng::Call(self, "EventAnimEnd", {id});
                                              }),
                                              ITEM_SCALE});
}

// Serves both hover directions and starts from the present scale: a pointer that leaves when the
// item has grown to 0.71 shrinks it from 0.71 to 0.68, without a jump to 0.75 first.
void IntItemPanelImpl::Zoom(const std::string& node, double to, const std::string& id) {
  eng::Obj n(node);
  if (!n.exists()) return Report(id);
  n.animate(eng::ch::kScale, {{0, 3, {n.scale_x(), n.scale_y()}}, {ITEM_MOUSE_OVER_ANIM_TIME, 3, {to, to}}}, Reporter(id));
}

void IntItemPanelImpl::ItemMouseEnterAnim(const std::string& node, const std::string& id) {
  Zoom(node, ITEM_SCALE_FOCUS, id);
}

void IntItemPanelImpl::ItemMouseLeaveAnim(const std::string& node, const std::string& id) {
  Zoom(node, ITEM_SCALE, id);
}

}  // namespace game
