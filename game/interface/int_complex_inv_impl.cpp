/*
 * Opens and closes a close-up view of an inventory item, growing it out of its slot and shrinking
 * it back while the surrounding widget fades. Around each move Hook runs the framework's events
 * and an optional operation of the inventory module: the "Pre" pair as the animation starts, the
 * plain pair when the fade ends. HideAnim may first take the pickups left in the view, and since
 * one of those can itself close the view, closes_ counts the closes so that it is not done twice.
 */
#include "game/interface/int_complex_inv_impl.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kWidget = "int_complex_inv";
constexpr const char* kClose = "btn_int_complex_inv_impl_close";
constexpr const char* kExit = "obj_int_complex_inv_impl_exit";
constexpr const char* kBack = "spr_int_complex_inv_impl_back";
constexpr double kSlotRowX = -264;
constexpr double kBottom = 384;

}  // namespace

IntComplexInvImpl::IntComplexInvImpl() : WidgetImpl("int_complex_inv_impl") {
  Const("SHOW_ANIM_TIME", SHOW_ANIM_TIME);
  Const("SKIP_MOUSE_OVER_ANIM_TIME", SKIP_MOUSE_OVER_ANIM_TIME);
  Def("ShowAnim", this, &IntComplexInvImpl::ShowAnim);
  Def("HideAnim", this, &IntComplexInvImpl::HideAnim);
  Def("DisableCropRect", this, &IntComplexInvImpl::DisableCropRect);
  Def("EnableCropRect", this, &IntComplexInvImpl::EnableCropRect);
}

// Returns the third part of a name split at underscores: "a_b_c" and "a_b_c_d" both give "c". With
// fewer than two underscores the result is empty.
std::string IntComplexInvImpl::ViewShortName(const std::string& view) {
  size_t a = view.find('_');
  size_t b = a == std::string::npos ? a : view.find('_', a + 1);
  if (b == std::string::npos) return "";
  size_t c = view.find('_', b + 1);
  return view.substr(b + 1, c == std::string::npos ? std::string::npos : c - b - 1);
}

void IntComplexInvImpl::Init() {
  // Settled at Init and then used by Hook and TakePickups, so a change of progress takes effect
  // only with the next Init.
  inv_module_ = CurrentProgress() == "ext" ? "levelext_inv" : "level_inv";
  for (const char* control : {kClose, kExit, kBack}) {
    eng::Obj c(control);
    if (!c.exists()) {
      eng::Log(name() + ": no control " + control);
      continue;
    }
    c.on(eng::Ev::Down, [] { eng::CallIf(kWidget, "Hide"); });
  }
  static const HoverLook close = [] {
    HoverLook l{{"spr_int_complex_inv_impl_close_focus"}, "", ""};
    l.time = SKIP_MOUSE_OVER_ANIM_TIME;
    return l;
  }();
  // Copies the close look for its hover time, then replaces the glow and the cursor, so it must be
  // made after that one.
  static const HoverLook exit = [] {
    HoverLook l = close;
    l.glows = {"spr_int_complex_inv_impl_exit_focus"};
    l.cursor = CURSOR_DOWN;
    return l;
  }();
  if (eng::Exists(kClose)) BindHover(kClose, close);
  if (eng::Exists(kExit)) BindHover(kExit, exit);
}

// The module's operation is optional and runs between the two events: for view "a_b_c" and own
// "open" it is "c_open". Without the framework only the operation runs.
void IntComplexInvImpl::Hook(const std::string& kind, const std::string& view, const std::string& own) {
  CommonImpl* impl = CommonImpl::Get();
  if (impl) impl->ZRMeventRun(kind + "Before", view);
  const std::string op = ViewShortName(view) + "_" + own;
  if (eng::Has(inv_module_, op)) eng::Call(inv_module_, op);
  if (impl) impl->ZRMeventRun(kind + "After", view);
}

// A hub at x 100 in the inventory row gives -264 + 100 = -164. An item whose hub is absent or has
// another parent uses 0, so its view moves straight up and down.
double IntComplexInvImpl::SlotX(const std::string& view) {
  eng::Obj hub("hub_int_inventory_" + ViewShortName(view));
  if (hub.exists() && hub.parent().name() == "obj_int_inventory") return kSlotRowX + hub.x();
  return 0;
}

void IntComplexInvImpl::ShowAnim(const std::string& id) {
  const std::string view = eng::CallIf(kWidget, "GetCurrentName").str();
  CommonImpl* impl = CommonImpl::Get();
  Subroom* sub = Subroom::Get();
  // A subroom that is already playing its closing animation is left to finish; otherwise it is
  // closed here.
  if (impl && !(sub && sub->close_anim)) impl->CloseSubRoom();
  // Held for the length of the fade: the callback below releases it with 0, so the two calls must
  // stay paired.
  if (impl) impl->LockCustom("complex", 1);
  eng::Obj widget(kWidget);
  widget.input(true);
  const std::string self = name();
  widget.animate(eng::ch::kAlpha, {{0, 3, {0}}, {SHOW_ANIM_TIME, 3, {1}}}, [self, view, id] {
    if (CommonImpl* c = CommonImpl::Get()) c->LockCustom("complex", 0);
    eng::CallIf(kWidget, "EventAnimEnd", {id});
    if (auto* look = eng::E().modules().Find<IntComplexInvImpl>(self)) look->Hook("Open", view, "open");
  });
  eng::Obj v(view);
  // The crop rectangle is 1366 x 768 centred on the view's origin, hence -683 and -384. Exceptions
  // are looked up by the short name, not the full one.
  if (disabled_crops_.contains(ViewShortName(view)))
    v.crop_off();
  else
    v.crop(-683, -384, 1366, 768);
  v.animate(eng::ch::kScale, {{0, 0, {0, 0}}, {SHOW_ANIM_TIME, 0, {1, 1}}});
  v.animate(eng::ch::kPos, {{0, 0, {SlotX(view), kBottom}}, {SHOW_ANIM_TIME, 0, {0, 0}}});
  Hook("PreOpen", view, "preopen");
}

bool IntComplexInvImpl::TakePickups(const std::string& view) {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return true;
  // The events are gathered before any is run, because an operation may change the hint table and
  // so upset a loop over it.
  std::vector<std::string> pending;
  for (const auto& [event, rec] : impl->hint)
    if (rec.type == "get" && rec.zz == view && !impl->IsEventDone(event).value_or(false)) pending.push_back(event);
  bool all = true;
  for (const std::string& event : pending) {
    if (!eng::Has(inv_module_, event)) {
      // As a failed drop reports it: the pickup cannot be taken.
      eng::E().ScriptError({{"context", "int_complex_inv_impl.HideAnim"},
                            {"handler", inv_module_ + "." + event + "()"},
                            {"error", eng::Mod(inv_module_) ? "no operation " + event + " in " + inv_module_
                                                             : "no module " + inv_module_}});
      // One pickup that cannot be taken does not hold up the others; it only turns the result
      // false.
      all = false;
      continue;
    }
    eng::Call(inv_module_, event);
  }
  return all;
}

// True only when the view counts as complete with the last argument true but not with it false.
// Without the framework it is false, which leaves the ordinary close.
bool IntComplexInvImpl::CloseHandsOver(const std::string& view) {
  CommonImpl* impl = CommonImpl::Get();
  return impl && impl->ZzCompleteCheck(view, "get", true) && !impl->ZzCompleteCheck(view, "get", false);
}

void IntComplexInvImpl::HideAnim(const std::string& id) {
  const std::string view = eng::CallIf("interface", "GetCurrentComplexInv").str();
  if (view.empty() || !eng::Exists(view)) return;
  if (CloseHandsOver(view)) {
    // Taking a pickup can lead back into Close, which raises the count: 3 before and 4 after means
    // the view is already closing, and a second Close would repeat its hooks and animations.
    const int before = closes_;
    TakePickups(view);
    // Pickups that did not close the view leave it to the ordinary close.
    if (closes_ != before || eng::CallIf(kWidget, "state").str() == "hidden") return;
  }
  Close(view, id);
}

void IntComplexInvImpl::Close(const std::string& view, const std::string& id) {
  ++closes_;
  eng::Obj widget(kWidget);
  const std::string self = name();
  // The view and id are captured by value, as the callback runs after this call has returned.
  widget.animate(eng::ch::kAlpha, {{0, 3, {1}}, {SHOW_ANIM_TIME, 3, {0}}}, [self, view, id] {
    eng::CallIf(kWidget, "EventAnimEnd", {id});
    if (auto* look = eng::E().modules().Find<IntComplexInvImpl>(self)) look->Hook("Close", view, "close");
  });
  eng::Obj v(view);
  v.animate(eng::ch::kScale, {{0, 0, {1, 1}}, {SHOW_ANIM_TIME, 0, {0, 0}}});
  Hook("PreClose", view, "preclose");
  // The framework keeps the game's short name ("blazon"), as its "win_" event takes it.
  const std::string mg = cmn().current_mg;
  if (!mg.empty()) {
    // A mini-game that was started but not finished is hidden along with the view; for "blazon"
    // the record read is "win_blazon".
    const eng::Json* win = ProgressRecord(CurrentProgress(), "win_" + mg);
    if (FlagSet(win, "start") && !FlagSet(win, "done")) eng::CallIf("common_impl", "MiniGameHide", {mg});
  }
  // Retraces the opening path, with the slot looked up again in case the hub has moved since.
  v.animate(eng::ch::kPos, {{0, 0, {0, 0}}, {SHOW_ANIM_TIME, 0, {SlotX(view), kBottom}}});
}

}  // namespace game
