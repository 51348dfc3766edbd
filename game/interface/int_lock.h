// The input locks: full-screen click catchers above every widget but the
// black-bar caption and the pause overlay. Each blocker's input flag is its
// whole state; blockers switch on and off and never count.
#pragma once

#include <map>
#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntLock : public WidgetCore {
 public:
  IntLock();

  void Show() { Switch(kGeneral, true); }
  void Hide() { Switch(kGeneral, false); }
  void ShowRm() { Switch(kRoom, true); }
  void HideRm() { Switch(kRoom, false); }
  void ShowTask() { Switch(kTask, true); }
  void HideTask() { Switch(kTask, false); }
  void ShowCustom(const std::string& name);
  void HideCustom(const std::string& name);
  bool IsAnyCustomNow() const;

  static constexpr const char* kGeneral = "obj_int_lock";
  static constexpr const char* kRoom = "obj_int_lock_room";
  static constexpr const char* kTask = "obj_int_lock_task";
  static std::string CustomName(const std::string& name) { return "obj_int_lock_custom_" + name; }

 protected:
  void Init(const eng::Value& z) override;
  void Destroy() override {}

 private:
  static void Switch(const std::string& blocker, bool on);
  std::map<std::string, bool> custom_locks_;
};

}  // namespace game
