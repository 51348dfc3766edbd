/*
 * Moves, scales and fades the inventory bar's nodes for the bar widget, which calls in by the
 * names registered in the constructor and hears back through its EventAnimEnd with the id it
 * passed. Init wires the arrows, the background and the lock event, then puts the bar at its
 * hidden height. Slides, slot moves and the hover zoom are animated here, while item flights,
 * drags and drops are handed to the bar's own Std animations. Delayed callbacks that need this
 * object look it up again by name rather than holding a pointer to it.
 */
#include "game/interface/int_inventory_impl.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kBack = "spr_int_inventory";
constexpr const char* kFairy = "obj_int_inventory_fairy";
constexpr const char* kFairyLeft = "anm_int_inventory_fairy_left";
constexpr const char* kFairyRight = "anm_int_inventory_fairy_right";
constexpr const char* kSoundDir = "assets/levels/common/audio/";

// The glow is the arrow's own focus sprite, so "left" gives spr_int_inventory_btn_left_focus.
HoverLook ArrowLook(const std::string& arrow) {
  HoverLook look;
  look.glows = {"spr_int_inventory_btn_" + arrow + "_focus"};
  look.time = IntInventoryImpl::ARROW_ANIM_TIME;
  return look;
}

}  // namespace

IntInventoryImpl::IntInventoryImpl() : IntInventoryImpl(kValues) {}

// values_ is filled before the body runs, so the registered constants carry the variant's offset,
// scale and delete flag; the move time is the same for each variant.
IntInventoryImpl::IntInventoryImpl(const InventoryLookValues& values)
    : WidgetImpl("int_inventory_impl"), values_(values) {
  Const("ITEM_POSITION_OFFSET", values_.item_position_offset);
  Const("ITEM_SCALE", values_.item_scale);
  Const("ITEM_MOVE_ANIM_TIME", ITEM_MOVE_ANIM_TIME);
  Const("DONT_DELETE_ITEMS", values_.dont_delete_items);
  Def("TempLock", this, &IntInventoryImpl::TempLock);
  Def("ForceHide", this, &IntInventoryImpl::ForceHide);
  Def("ForceShow", this, &IntInventoryImpl::ForceShow);
  Def("ShowAnim", this, &IntInventoryImpl::ShowAnim);
  Def("HideAnim", this, &IntInventoryImpl::HideAnim);
  Def("ItemFlyAnim", this, &IntInventoryImpl::ItemFlyAnim);
  Def("ItemDragAnim", this, &IntInventoryImpl::ItemDragAnim);
  Def("ItemDropAnim", this, &IntInventoryImpl::ItemDropAnim);
  Def("ItemMoveAnim", this, &IntInventoryImpl::ItemMoveAnim);
  Def("ItemMouseEnterAnim", this, &IntInventoryImpl::ItemMouseEnterAnim);
  Def("ItemMouseLeaveAnim", this, &IntInventoryImpl::ItemMouseLeaveAnim);
}

void IntInventoryImpl::Init() {
  // Not anchored: the bar keeps the x of its scene, centred.
  const std::string* bar = &kept_core();
  for (const char* arrow : {"left", "right"}) {
    const std::string& area =
        KeptFor<std::string>(arrow, [arrow] { return std::string("obj_int_inventory_btn_") + arrow; });
    eng::Obj a(area);
    // A scene without one arrow is only logged, and the other arrow is still wired.
    if (!a.exists()) {
      eng::Log(name() + ": no arrow " + area);
      continue;
    }
    // The handler captures the pointer bar and not the string, so the name it points at has to
    // outlive Init; the address of a local copy would dangle by the first click.
    a.on(eng::Ev::Down, [bar, arrow] { eng::CallIf(*bar, "ArrowClick", {arrow}); });
    BindHover(area, KeptFor<HoverLook>(arrow, [arrow] { return ArrowLook(arrow); }));
  }
  eng::Obj back(kBack);
  if (back.exists())
    back.on(eng::Ev::Down, [bar] { eng::CallIf(*bar, "Show", {true}); });
  else
    eng::Log(name() + ": no background " + std::string(kBack));
  const std::string* self = &kept_name();
  eng::Subscribe(
      Event_Inventory_Lock_Change,
      [self](eng::Json& p) {
        // The look is found afresh at each event, and both the module and its node must exist
        // before the background is touched.
        auto* look = eng::E().modules().Find<IntInventoryImpl>(*self);
        // Only a switch is taken; anything else counts as auto-hide on.
        const eng::Json* to = Find(p, {"changeto"});
        if (look && eng::Exists(*self)) look->LockChange(to && to->is_boolean() ? to->get<bool>() : true);
      },
      this);
  // Set without animation, sound or report, so the bar simply starts out closed.
  ForceHide();
}

// The handler owns copies of the bar's name and the id, so it still works if this object is gone
// when the animation ends.
eng::Handler IntInventoryImpl::ReportEnd(const std::string& id) const {
  const std::string bar = core();
  return [bar, id] { eng::CallIf(bar, "EventAnimEnd", {id}); };
}

// The flag is the opposite of pinned: true drops the custom click rectangle, false sets it.
void IntInventoryImpl::LockChange(bool autohide) {
  eng::Obj back(kBack);
  if (autohide)
    back.rect_off();
  else
    back.rect(-374, -22, 750, 102);
}

// Opens the bar for a while and leaves its auto-hide setting as it was.
void IntInventoryImpl::TempLock(bool flag) {
  const std::string bar = core();
  const bool autohide = eng::CallIf(bar, "GetAutohide").truthy();
  if (flag) {
    temp_locked_ = true;
    // A pinned bar needs no Show, but the lock is remembered all the same.
    if (!autohide) return;
    // Show runs with auto-hide off and the setting is put back right after it; autohide is known
    // to be true here.
    eng::CallIf(bar, "SetAutohide", {false});
    eng::CallIf(bar, "Show");
    eng::CallIf(bar, "SetAutohide", {autohide});
    return;
  }
  // A release without an earlier lock, or with auto-hide off, does nothing, so a pinned bar is
  // left alone.
  if (temp_locked_ && autohide) {
    temp_locked_ = false;
    eng::CallIf(bar, "Hide");
  }
}

void IntInventoryImpl::ForceHide() { root().y(values_.hide_pos_y); }

void IntInventoryImpl::ForceShow() { root().y(values_.show_pos_y); }

void IntInventoryImpl::ShowAnim(const std::string& id) { Slide(id, true); }

void IntInventoryImpl::HideAnim(const std::string& id) { Slide(id, false); }

void IntInventoryImpl::Slide(const std::string& id, bool open) {
  eng::CallIf("common_impl", "SoundSfx", {open ? "reserved/aud_inv_slide_open" : "reserved/aud_inv_slide_close"});
  // The other slide's sound, by its full path.
  eng::StopSound(std::string(kSoundDir) + (open ? "reserved/aud_inv_slide_close" : "reserved/aud_inv_slide_open"), 0.5);
  eng::O(kFairy).active(true);
  // Must be set before the first FairyStep, which reads the flag and would otherwise switch the
  // node straight off again.
  fairies_ = true;
  FairyStep();
  const int curve = open ? 2 : 1;
  const double to = open ? SHOW_POS_Y : HIDE_POS_Y;
  const std::string self = name();
  eng::Handler report = ReportEnd(id);
  // Starts at the bar's present y, so a slide that turns round half way doesn't jump: closing from
  // 750 runs from 750 to 802.
  root().animate(eng::ch::kY, {{0, curve, {root().y()}}, {SHOW_ANIM_TIME, curve, {to}}}, [self, report] {
    // Clearing the flag doesn't cut the fairies short: the round in progress plays out and the
    // next FairyStep hides them. The report runs even when the look is no longer found.
    if (auto* look = eng::E().modules().Find<IntInventoryImpl>(self)) look->fairies_ = false;
    eng::E().Run(report, "inventory slide");
  });
}

// One round of a loop that goes on while fairies_ is set. Only the left fairy's end calls the next
// step; a second callback on the right one would start two steps per round.
void IntInventoryImpl::FairyStep() {
  if (!fairies_) {
    eng::O(kFairy).active(false);
    return;
  }
  const std::string self = name();
  eng::O(kFairyLeft).play("DoAnim", [self] {
    if (auto* look = eng::E().modules().Find<IntInventoryImpl>(self)) look->FairyStep();
  });
  eng::O(kFairyRight).play("DoAnim");
}

// The last value passed is 1 for a count of exactly one and 0 otherwise, so a count of 3 passes 0.
void IntInventoryImpl::ItemFlyAnim(const std::string& carrier, const std::string& sub, int count,
                                   const std::string& id) {
  const std::string bar = core();
  eng::Call(bar, "StdItemFlyAnimation", {carrier, sub, Value([bar, id] { eng::CallIf(bar, "EventAnimEnd", {id}); }),
                                         count == 1 ? 1 : 0});
}

void IntInventoryImpl::ItemDragAnim(const std::string& node, const std::string& sub, const std::string& id) {
  const std::string bar = core();
  eng::Call(bar, "StdItemDragAnimation", {node, sub, Value([bar, id] { eng::CallIf(bar, "EventAnimEnd", {id}); })});
}

void IntInventoryImpl::ItemDropAnim(const std::string& node, const std::string& sub, const std::string& id) {
  const std::string bar = core();
  eng::Call(bar, "StdItemDropAnimation",
            {node, sub, Value([bar, node, id] {
               // The table is copied, changed and written back, since a change to the local copy
               // alone wouldn't reach the bar. This comes before the report, so that EventAnimEnd
               // already finds false for the node.
               eng::Json fly = eng::CallIf(bar, "fly_items").json();
               if (!fly.is_object()) fly = eng::Json::object();
               fly[node] = false;
               eng::CallIf(bar, "fly_items", {fly});
               eng::CallIf(bar, "EventAnimEnd", {id});
             }),
             values_.item_scale});
}

// Kind 1 also shrinks and fades the slot to nothing, kind 2 brings it to full scale and alpha, and
// other kinds only move it. The tracks last equally long and just the x track reports, so the bar
// gets one end per call.
void IntInventoryImpl::ItemMoveAnim(const std::string& hub, int kind, double x, const std::string& id) {
  eng::Obj h(hub);
  if (!h.exists()) {
    eng::Log(name() + ": no slot " + hub);
    // With no node there is no animation to end, so the end is reported by hand and the bar isn't
    // left waiting.
    eng::E().Run(ReportEnd(id), "slot move");
    return;
  }
  h.animate(eng::ch::kX, {{0, 3, {h.x()}}, {ITEM_MOVE_ANIM_TIME, 3, {x}}}, ReportEnd(id));
  if (kind == 1) {
    h.animate(eng::ch::kScale, {{0, 2, {h.scale_x(), h.scale_y()}}, {ITEM_MOVE_ANIM_TIME, 2, {0, 0}}});
    h.animate(eng::ch::kAlpha, {{0, 2, {h.alpha()}}, {ITEM_MOVE_ANIM_TIME, 2, {0}}});
  } else if (kind == 2) {
    h.animate(eng::ch::kScale, {{0, 1, {h.scale_x(), h.scale_y()}}, {ITEM_MOVE_ANIM_TIME, 1, {1, 1}}});
    h.animate(eng::ch::kAlpha, {{0, 1, {h.alpha()}}, {ITEM_MOVE_ANIM_TIME, 1, {1}}});
  }
}

// Grows from the present scale, so a pointer that returns during the shrink picks up from there;
// at rest the base values go from 0.85 to 0.95.
void IntInventoryImpl::ItemMouseEnterAnim(const std::string& node, const std::string& id) {
  eng::Obj n(node);
  n.animate(eng::ch::kScale, {{0, 3, {n.scale_x(), n.scale_y()}}, {ITEM_MOUSE_OVER_ANIM_TIME, 3, {values_.item_scale_focus, values_.item_scale_focus}}},
            ReportEnd(id));
}

void IntInventoryImpl::ItemMouseLeaveAnim(const std::string& node, const std::string& id) {
  eng::Obj n(node);
  n.animate(eng::ch::kScale, {{0, 3, {n.scale_x(), n.scale_y()}}, {ITEM_MOUSE_OVER_ANIM_TIME, 3, {values_.item_scale, values_.item_scale}}},
            ReportEnd(id));
}

}  // namespace game
