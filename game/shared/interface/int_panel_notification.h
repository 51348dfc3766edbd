// The notification panel: achievements and collectibles slide in from the
// left one after another; the rest wait in a queue.
#pragma once

#include <deque>
#include <string>

#include "game/shared/interface/widget.h"

namespace game {

// One notification, as shown or queued.
struct NotificationEntry {
  std::string type;
  struct Data {
    std::string text;
    std::optional<double> count;
    std::optional<double> num;
  } data;
  static NotificationEntry From(const std::string& type, const eng::Json& data);
};

class IntPanelNotification : public WidgetCore {
 public:
  IntPanelNotification();

  void Show(const std::string& type, const eng::Value& data);
  void Hide();
  void MouseDown();

  const std::string& state() const { return state_; }
  size_t queued() const { return queue_.size(); }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  void ShowEntry(const NotificationEntry& n);
  std::deque<NotificationEntry> queue_;
  std::string type_;
  std::string state_ = "hide";
};

}  // namespace game
