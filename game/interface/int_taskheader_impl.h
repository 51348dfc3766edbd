// The task header's look: its tabs with their glows, and its rise and fall;
// and the two looks that stand in for the task list's and the inventory
// bar's while a task header exists.
#pragma once

#include <string>

#include "game/interface/int_inventory_impl.h"
#include "game/interface/int_taskpanel_impl.h"
#include "game/shared/interface/widget.h"

namespace game {

class IntTaskHeaderImpl : public WidgetImpl {
 public:
  IntTaskHeaderImpl();

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void InventoryActivateAnim() { Activate("inventory"); }
  void TaskPanelActivateAnim() { Activate("taskpanel"); }

  static constexpr double MOVE_ANIM_TIME_BEG = 0.6;
  static constexpr double MOVE_ANIM_TIME_END = 1.2;
  static constexpr double MOVE_ANIM_POS_Y_TOP = 676;
  static constexpr double MOVE_ANIM_POS_Y_BOT = 854;

  const std::string& active() const { return active_; }

 protected:
  void Init() override;

 private:
  void Activate(const std::string& tab);
  void Hover(const std::string& tab, bool enter);
  std::string active_;
};

// The task list's look in the header layout, reached as `int_taskpanel_impl`:
// the found object flies to its line.
class IntTaskHeaderTaskPanelImpl : public IntTaskPanelImpl {
 public:
  IntTaskHeaderTaskPanelImpl();

  void ShowAnim(const std::string& id) override;
  void HideAnim(const std::string& id) override;
  void TaskHeaderShowAnim(const std::string& id);
  void TaskHeaderHideAnim(const std::string& id);
  void SetTask(int index, const eng::Json& line) override;
  void CompleteTaskAnim(const std::string& obj, int index, int remaining, const std::string& id,
                        bool no_anim) override;

  static constexpr TaskLookValues kVariantValues{
      {1.0, 0.89411, 0.78}, {1.0, 0.705882, 0.368627}, {0.552941, 0.454902, 0.443137}};
  static constexpr double SLIDE_TIME = 0.6;
  static constexpr double SHOWN_Y = 714, HIDDEN_Y = 888;
  static constexpr double HEADER_Y_TOP = 661, HEADER_Y_BOT = 839;

 protected:
  void Init() override;
  double ShownY() const override { return HEADER_Y_TOP; }
};

// The inventory bar's look in the header layout, reached as
// `int_inventory_impl`: hovering opens the bar, and it rises with the header.
class IntTaskHeaderInventoryImpl : public IntInventoryImpl {
 public:
  IntTaskHeaderInventoryImpl();

  void ShowAnim(const std::string& id) override;
  void HideAnim(const std::string& id) override;
  void TaskHeaderShowAnim(const std::string& id);
  void TaskHeaderHideAnim(const std::string& id);
  void ArrowSetVisible(const std::string& arrow, bool visible);
  void ItemMoveAnim(const std::string& hub, int kind, double x, const std::string& id) override;

  static constexpr InventoryLookValues kVariantValues{110, 0.6, 714, 803, 0.7, 0.8, false};
  static constexpr double HEADER_Y_TOP = 713, HEADER_Y_BOT = 891;

 protected:
  void Init() override;

 private:
  void HeaderSlide(bool up, const std::string& id);
};

}  // namespace game
