// The pause overlay: covers the game while the application is paused. On
// phones it also pauses the level, every sound, a running cut-scene video and
// the open conversation, story or video dialog, and resumes them afterwards.
#pragma once

#include "game/shared/interface/dialog_hold.h"
#include "game/shared/interface/widget.h"

namespace game {

class IntPause : public WidgetCore {
 public:
  IntPause();

  void Start();
  // Ends the pause (also the public `Hide`).
  void End();

  bool level_paused_by_overlay() const { return paused_level_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  static bool OnPhone();
  DialogHold dialogs_;
  // Whether the level pause is the overlay's own: a pause that someone
  // else set (the options dialog) must outlast the overlay.
  bool paused_level_ = false;
};

}  // namespace game
