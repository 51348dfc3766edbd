/*
 * Shows notifications one at a time and queues those that arrive meanwhile. state_ runs from
 * "hide" through "showing", "show" and "hiding" back to "hide"; Show and Hide start the
 * animations, and OnAnimEnd makes the other two steps. A timer or a click calls Hide, and the end
 * of hiding starts the next entry in order of arrival.
 */
#include "game/shared/interface/int_panel_notification.h"

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/events.h"

namespace game {

namespace {
constexpr const char* kTimer = "tmr_int_panel_notification";
constexpr const char* kStorage = "int_panel_notification_storage";
constexpr const char* kSlider = "int_panel_notification_impl_root";

// A missing or non-numeric value stays empty, so the look can tell it from a real zero.
std::optional<double> Number(const eng::Json& j, const char* k) {
  if (j.is_object() && j.contains(k) && j[k].is_number()) return j[k].get<double>();
  return std::nullopt;
}

eng::Obj Group(const std::string& type) { return eng::O("obj_int_panel_notification_" + type); }
}  // namespace

NotificationEntry NotificationEntry::From(const std::string& type, const eng::Json& data) {
  NotificationEntry n;
  n.type = type;
  if (data.is_object() && data.contains("text") && data["text"].is_string()) n.data.text = data["text"];
  n.data.count = Number(data, "count");
  n.data.num = Number(data, "num");
  return n;
}

IntPanelNotification::IntPanelNotification() : WidgetCore("int_panel_notification") {
  Def("Show", eng::Fn([this](const eng::Args& a) -> eng::Value {
        Show(eng::Arg(a, 0).str(), eng::Arg(a, 1));
        return {};
      }));
  Def("Hide", this, &IntPanelNotification::Hide);
  Def("MouseDown", this, &IntPanelNotification::MouseDown);
  Def("state", eng::Fn([this](const eng::Args&) -> eng::Value { return state_; }));
}

void IntPanelNotification::Init(const eng::Value& z) {
  LoadImplementation("panel_notification");
  AttachToInterface(z.num(0));
  eng::Obj impl_store("int_panel_notification_storage_impl");
  if (impl_store.exists() && eng::Exists(kStorage)) impl_store.attach(eng::O(kStorage));
  AnchorOnTextureUpdate("panel_notification");
  std::string impl_name = impl();
  Listen(eng::msg::kLevelPause, [impl_name](eng::Json& p) { eng::CallIf(impl_name, "PauseLevel", {"", p}); });
  queue_.clear();
  type_.clear();
  state_ = "hide";
}

void IntPanelNotification::Show(const std::string& type, const eng::Value& data) {
  NotificationEntry n = NotificationEntry::From(type, data.json());
  if (state_ == "hide")
    ShowEntry(n);
  else
    queue_.push_back(std::move(n));
}

void IntPanelNotification::ShowEntry(const NotificationEntry& n) {
  // Set before the animation starts, since OnAnimEnd ignores an end of "show" in any other state.
  state_ = "showing";
  type_ = n.type;
  eng::Obj g = Group(type_);
  if (g.exists() && eng::Exists(kSlider))
    g.attach(eng::O(kSlider));
  else
    eng::Log("notification panel: no content group " + g.name());
  eng::Json data{{"text", n.data.text}};
  if (n.data.count) data["count"] = *n.data.count;
  if (n.data.num) data["num"] = *n.data.num;
  eng::CallIf(impl(), "SetExtended", {n.type, data});
  root().active(true).visible(true).input(false);
  Animate("ShowAnim", "show");
}

void IntPanelNotification::Hide() {
  // Hiding starts only from a fully shown panel, so a late timer or a second click does nothing
  // here.
  if (state_ != "show") return;
  state_ = "hiding";
  root().input(false);
  Animate("HideAnim", "hide");
}

void IntPanelNotification::MouseDown() {
  // Without the stop, a panel clicked 1 second into a 2.5 second delay would leave 1.5 seconds
  // running, and that timer could close the next notification early.
  if (eng::Exists(kTimer)) eng::O(kTimer).timer_stop();
  Hide();
  eng::Send(Event_PanelNotification_Click, {{"notification_type", eng::CallIf(impl(), "type_nfction").str()}});
}

void IntPanelNotification::OnAnimEnd(const std::string& id, const eng::Json&) {
  if (id == "show" && state_ == "showing") {
    state_ = "show";
    root().input(true);
    eng::Obj timer(kTimer);
    if (!timer.exists()) {
      eng::Log("notification panel: no timer " + std::string(kTimer));
      return;
    }
    // A running timer is neither restarted nor extended.
    if (timer.timer_playing()) return;
    double delay = eng::CallIf(impl(), "DELAY_TIME").num(2.5);
    std::string self = name();
    timer.timer_start(delay, [self] { eng::CallIf(self, "Hide"); });
  } else if (id == "hide" && state_ == "hiding") {
    state_ = "hide";
    root().active(false).visible(false).input(false);
    // type_ still names the entry that just closed; its group must go back to storage before
    // ShowEntry overwrites the name and attaches the next group.
    eng::Obj g = Group(type_);
    if (g.exists() && eng::Exists(kStorage)) g.attach(eng::O(kStorage));
    if (queue_.empty()) return;
    NotificationEntry next = std::move(queue_.front());
    queue_.pop_front();
    ShowEntry(next);
  }
}

}  // namespace game
