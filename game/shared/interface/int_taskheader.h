// The task header: a layout of the bottom panels in which a header with two
// tabs, "inventory" and "taskpanel", rises above the bar and the task list,
// and the player switches between them. No level of the game adds it.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntTaskHeader : public WidgetCore {
 public:
  IntTaskHeader();

  void Show();
  void Hide();
  void MouseDown(const std::string& tab);

  const std::string& state() const { return state_; }
  bool tasks_in_front() const { return tasks_front_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;

 private:
  void TasksToFront();
  void InventoryToFront();
  std::string state_ = "hide";
  bool tasks_front_ = true;
};

}  // namespace game
