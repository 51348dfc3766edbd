// The game's answers to the HUD's click messages that are neither the hint
// button nor the mini-game and hidden-object buttons, and the debug keys.
#pragma once

#include <set>
#include <string>

namespace game {

class CommonImpl;

class HudClicks {
 public:
  explicit HudClicks(CommonImpl& impl) : impl_(impl) {}

  void Reset() {
    loaded_screens_.clear();
    start_providence_ = false;
  }
  void PanelNotification_Click(const std::string& notification_type);
  void ButtonMap_Click();
  // The level module offers `tutorial_current` and, per tip, the operations
  // "<tip>.click" and optionally "<tip>.click_no".
  void Tutorial_Click(const std::string& button_id);
  void HoHint_NoObjects();
  void CheaterKeyPress(int code);
  void StartProvidence();
  void StopProvidence();
  bool start_providence() const { return start_providence_; }

 private:
  CommonImpl& impl_;
  // The notification screens loaded in this level.
  std::set<std::string> loaded_screens_;
  bool start_providence_ = false;
};

}  // namespace game
