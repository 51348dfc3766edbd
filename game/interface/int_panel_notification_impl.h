// The look of the notification panel: its content by the notification's
// text, the slides and the go-to button's hover.
#pragma once

#include "game/shared/interface/int_panel_notification.h"
#include "game/shared/interface/widget.h"

namespace game {

class IntPanelNotificationImpl : public WidgetImpl {
 public:
  IntPanelNotificationImpl();

  void SetExtended(const NotificationEntry& n);
  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void PauseLevel(const eng::Json& params);
  const std::string& type_nfction() const { return type_nfction_; }

  static constexpr double DELAY_TIME = 2.5;
  static constexpr double SLIDE_TIME = 0.6;
  static constexpr double HOVER_TIME = 0.3;
  static constexpr double X_HIDDEN = -219, X_SHOWN = 198;
  static constexpr const char* kIconDir = "assets/interface/int_achievements/img_achiev/std/";

 protected:
  void Init() override;

 private:
  void Hover(const std::string& group, bool enter);
  void Slide(double from, double to, int interp, const std::string& id);
  std::string type_nfction_;
};

}  // namespace game
