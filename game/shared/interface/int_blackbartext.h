// The caption bar of remarks. Only the latest text waits: a remark asked for
// while one shows fades the shown one out first, and a newer one replaces
// the waiting one.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

class IntBlackBarText : public WidgetCore {
 public:
  IntBlackBarText();

  void Show(const std::string& text, const eng::Json& options);
  void Hide();
  bool showing() const { return isalreadyshow_; }
  // The text the running fade-out gives way to; "" for none.
  std::string PendingText() const;

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  void ShowNow(const std::string& text, const eng::Json& options);
  bool isalreadyshow_ = false;
};

}  // namespace game
