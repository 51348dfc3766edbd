// The look of the hidden-object item panel: the slides with their sounds,
// the slot moves and fades, the hover zoom, the arrow glows, and the drag
// flights handed to the panel.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntItemPanelImpl : public WidgetImpl {
 public:
  IntItemPanelImpl();

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void ItemSet(const std::string& hub, double x, int visible);
  void ItemMoveAnim(const std::string& hub, int kind, double x, const std::string& id);
  void ItemDragAnim(const std::string& node, const std::string& sub, const std::string& id);
  void ItemDropAnim(const std::string& node, const std::string& sub, const std::string& id);
  void ItemMouseEnterAnim(const std::string& node, const std::string& id);
  void ItemMouseLeaveAnim(const std::string& node, const std::string& id);
  void ForceHide();

  static constexpr double ITEM_POSITION_OFFSET = 105;
  static constexpr double ITEM_SCALE = 0.68;
  static constexpr double ITEM_MOVE_ANIM_TIME = 0.3;
  static constexpr double MOVE_ANIM_TIME = 0.5;
  static constexpr double MOVE_ANIM_POS_Y_TOP = 699;
  static constexpr double MOVE_ANIM_POS_Y_BOT = 845;
  static constexpr double ITEM_MOUSE_OVER_ANIM_TIME = 0.15;
  static constexpr double ITEM_SCALE_FOCUS = 0.75;

  bool dont_delete_items() const { return dont_delete_items_; }

 protected:
  void Init() override;

 private:
  void Slide(double from, double to, const char* sound, const std::string& id);
  void Zoom(const std::string& node, double to, const std::string& id);
  eng::Handler Reporter(const std::string& id) const;
  bool dont_delete_items_ = false;
};

}  // namespace game
