// The game's look of the inventory bar: slides with sounds and fairies,
// the slot moves, the item flights, the hover zoom, lit paging arrows, the
// narrower input area while pinned and the tutorial's temporary opening.
#pragma once

#include "game/shared/interface/widget.h"

namespace game {

// What the task header's variant of the look changes.
struct InventoryLookValues {
  double item_position_offset;
  double show_anim_time;
  double show_pos_y, hide_pos_y;
  double item_scale, item_scale_focus;
  bool dont_delete_items;
};

class IntInventoryImpl : public WidgetImpl {
 public:
  IntInventoryImpl();

  static constexpr double ITEM_POSITION_OFFSET = 106;
  static constexpr double SHOW_ANIM_TIME = 0.4;
  static constexpr double SHOW_POS_Y = 699;
  static constexpr double HIDE_POS_Y = 802;
  static constexpr double ITEM_MOVE_ANIM_TIME = 0.3;
  static constexpr double ITEM_MOUSE_OVER_ANIM_TIME = 0.15;
  static constexpr double ITEM_SCALE = 0.85;
  static constexpr double ITEM_SCALE_FOCUS = 0.95;
  static constexpr double ARROW_ANIM_TIME = 0.3;
  static constexpr bool DONT_DELETE_ITEMS = true;
  static constexpr InventoryLookValues kValues{ITEM_POSITION_OFFSET, SHOW_ANIM_TIME, SHOW_POS_Y,  HIDE_POS_Y,
                                               ITEM_SCALE,           ITEM_SCALE_FOCUS, DONT_DELETE_ITEMS};

  void TempLock(bool flag);
  void ForceHide();
  void ForceShow();
  virtual void ShowAnim(const std::string& id);
  virtual void HideAnim(const std::string& id);
  void ItemFlyAnim(const std::string& carrier, const std::string& sub, int count, const std::string& id);
  void ItemDragAnim(const std::string& node, const std::string& sub, const std::string& id);
  void ItemDropAnim(const std::string& node, const std::string& sub, const std::string& id);
  virtual void ItemMoveAnim(const std::string& hub, int kind, double x, const std::string& id);
  void ItemMouseEnterAnim(const std::string& node, const std::string& id);
  void ItemMouseLeaveAnim(const std::string& node, const std::string& id);
  // The pin state: the background takes clicks over a narrower area while pinned.
  void LockChange(bool autohide);

  bool temp_locked() const { return temp_locked_; }
  bool fairies() const { return fairies_; }

 protected:
  explicit IntInventoryImpl(const InventoryLookValues& values);
  void Init() override;
  const InventoryLookValues& values() const { return values_; }

 private:
  void Slide(const std::string& id, bool open);
  void FairyStep();
  // The animation operations report to the bar when they end.
  eng::Handler ReportEnd(const std::string& id) const;

  const InventoryLookValues values_;
  bool temp_locked_ = false;
  bool fairies_ = false;
};

}  // namespace game
