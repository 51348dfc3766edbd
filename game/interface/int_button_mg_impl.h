// The looks of the info and reset buttons: they slide in from 150 px to the
// right of their anchored place and out again, x only. The info look also
// carries a hint sub-button that starts transparent and without input.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class MgButtonImpl : public WidgetImpl {
 public:
  // `base` is the widget's name ("int_button_info").
  explicit MgButtonImpl(const std::string& base);

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);

  static constexpr double MOVE_ANIM_POS_X_BEG = 150;
  static constexpr double MOVE_ANIM_POS_X_END = 0;
  static constexpr double MOVE_ANIM_TIME = 0.4;

 protected:
  void Init() override;
  virtual void AfterHideAnim() {}
  const std::string base_;
};

class IntButtonInfoImpl : public MgButtonImpl {
 public:
  IntButtonInfoImpl();

  void ShowAnimHint(const eng::Value& fn);
  void HideAnimHint();

 protected:
  void Init() override;
  void AfterHideAnim() override { HideAnimHint(); }
};

class IntButtonResetImpl : public MgButtonImpl {
 public:
  IntButtonResetImpl() : MgButtonImpl("int_button_reset") {}
};

}  // namespace game
