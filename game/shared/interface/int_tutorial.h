// The tutorial bubble: one tip at a time, with its arrows and three
// buttons. A tip shows only from closed and hides only once fully shown;
// buttons count only while it is shown.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntTutorial : public WidgetCore {
 public:
  enum class Phase { Closed, Showing, Shown, Closing };

  IntTutorial();

  void Show(const std::string& text, bool blocking, const eng::Value& pos, const eng::Value& arrows);
  void Hide();
  void MouseDown(const std::string& button);
  bool GetTutorialActive();
  Phase phase() const { return phase_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  Phase phase_ = Phase::Closed;
  bool input_ = false;
  int arrows_amount_ = 0;
};

}  // namespace game
