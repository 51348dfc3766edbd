// The module `interface_impl`: the game's own extension of the interface
// layer. Its `Init` installs the game's facade operations on `interface`.
#pragma once

#include <string>

#include "engine/module.h"
#include "game/interface/achievements.h"

namespace game {

class InterfaceImpl : public eng::Module {
 public:
  InterfaceImpl();
  ~InterfaceImpl() override;

  void Init();

  // The totals the achievements count against.
  int ho_count() const { return ho_count_; }
  int mg_count() const { return mg_count_; }
  Achievements& achievements() { return achievements_; }

 private:
  void Init_Deploy();
  void Init_DialogHint();
  void Init_BtnProvide();
  void Init_Lock();
  void Init_InvestigationButton();
  void Init_Diary();
  void Init_Btn_Diary();
  // The key task's widgets and its facades (interface_impl_task.cpp).
  void Init_KeyTask();

  int ho_count_ = 0;
  int mg_count_ = 0;
  Achievements achievements_;
};

}  // namespace game
