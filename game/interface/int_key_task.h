// The key task: the player's current objective, picked from the level's
// objective list whenever an event is done. The button on the inventory bar
// shows while there is one and toggles the dialog that announces it. Both
// are single widgets; `interface` reaches them through its task facades.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntButtonTask : public WidgetCore {
 public:
  IntButtonTask();

  void Update(bool state, const std::string& task);
  // Picks the objective that the done event starts or completes.
  void Update_FromSetEventDone(const std::string& event);
  void MouseDown();
  const std::string& task() const { return task_; }

  static constexpr const char* kMount = "obj_int_inventory_task";

 protected:
  void Init(const eng::Value& z) override;
  // It hangs on the inventory bar and listens to nothing.
  void Destroy() override {}

 private:
  std::string task_ = "none";
};

// States by the two flags: hidden (hide), busy (neither: fading in and
// typing, or fading out) and shown (show).
class IntDialogTask : public WidgetCore {
 public:
  IntDialogTask();

  // `data`: {task, state}; `end` runs once the dialog has faded out.
  void Show(const eng::Json& data, eng::Value end);
  void Hide();
  bool show() const { return show_; }
  bool hide() const { return hide_; }

  static constexpr double PANEL_FADE_IN = 2.0, TYPING_TIME = 3.0, HOLD_TIME = 3.0, FADE_OUT = 0.5;
  static constexpr double PANEL_X = 663;
  static constexpr const char* kTimer = "tmr_int_dialog_task_showing_timer";

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  void TypingEnd();
  void FadedOut();
  void Anchor();
  bool show_ = false, hide_ = true;
  eng::Value end_;
};

}  // namespace game
