// The replay panel: a stopwatch, an item slot dragged onto the scene, a win
// panel with the run's time and the best time, and the reset of the run's
// records. No level adds it; a replay quest master would drive it.
#pragma once

#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntPanelscr : public WidgetCore {
 public:
  IntPanelscr();

  void Enabled(bool on);
  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void EnabledSlot(bool on);
  void ShowSlot();
  void HideSlot();
  void PopupShow(const std::string& text_id);
  void PopupHide();
  void ItemStartDrag(const std::string& item);
  void UseItem(const std::string& item);
  void StartTimer(double seconds);
  double GetTime();
  void ButtonMouseEnter(const std::string& glow);
  void ButtonMouseLeave(const std::string& glow);
  void MouseDownClose();
  void ShowWinPanel();
  void HideWinPanel();

  static constexpr double ITEM_SCALE = 0.8, ITEM_SCALE_FOCUS = 0.9, ITEM_SCALE_FLY = 1.0;
  static constexpr double SHOW_ANIM_TIME = 0.3, SHOW_TIME = 0.6, MOUSE_OVER_ANIM_TIME = 0.3;
  // "mm:ss", "99:59" from 6000 s on.
  static std::string TimeText(double seconds);
  // The run's records that a won run starts afresh.
  static const char* const kRunRecords[10];

  bool show_running() const { return show_running_; }
  bool hide_running() const { return hide_running_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  void ScaleItem(const std::string& item, double to);
  void FadeSlotBack(double from, double to);
  std::string hovered_;
  bool show_running_ = false;
  bool hide_running_ = false;
};

}  // namespace game
