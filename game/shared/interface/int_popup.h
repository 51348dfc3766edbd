// The tooltip popup: a framed text beside the cursor, shown a moment after it
// is asked for so that a passing cursor shows nothing. Item and place names
// show at the bottom centre and hide themselves on touch devices' timer.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntPopup : public WidgetCore {
 public:
  IntPopup();

  // Text id and up to five parameters.
  void Show(const eng::Args& a);
  void Hide();
  bool hidden() const { return hidden_; }

  static constexpr double SHOW_DELAY = 0.35;
  static constexpr double CURSOR_W = 32;

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  void Layout(const std::string& text, const std::vector<std::string>& params);
  bool hidden_ = true;
};

// Where the popup settles for a start point and its frame size.
eng::Point2 PopupEndPoint(eng::Point2 start, double w, double h, double edge);

}  // namespace game
