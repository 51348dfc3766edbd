// The look of the compound-item view: the fade, the growth out of the item's
// slot, the hooks of the place and of the level's inventory logic, and the
// close button, exit zone and backdrop.
#pragma once

#include <set>
#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntComplexInvImpl : public WidgetImpl {
 public:
  IntComplexInvImpl();

  static constexpr double SHOW_ANIM_TIME = 0.5;
  static constexpr double SKIP_MOUSE_OVER_ANIM_TIME = 0.5;

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void DisableCropRect(const std::string& short_name) { disabled_crops_.insert(short_name); }
  void EnableCropRect(const std::string& short_name) { disabled_crops_.erase(short_name); }
  const std::string& inv_module() const { return inv_module_; }

  // Its close hands over the pick-ups left in it: every one of them may be
  // taken and one is not yet.
  static bool CloseHandsOver(const std::string& view);

  // "inv_complex_bag" gives "bag".
  static std::string ViewShortName(const std::string& view);

 protected:
  void Init() override;

 private:
  void Hook(const std::string& kind, const std::string& view, const std::string& own);
  void Close(const std::string& view, const std::string& id);
  // Runs the view's pending pickups; false when one has no action.
  bool TakePickups(const std::string& view);
  // Where the view grows from and shrinks to: above the item's slot.
  static double SlotX(const std::string& view);

  std::set<std::string> disabled_crops_;
  std::string inv_module_ = "level_inv";
  int closes_ = 0;
};

}  // namespace game
