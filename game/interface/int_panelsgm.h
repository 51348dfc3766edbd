// The secret game's heads-up panel: the current quest's icon and count, a
// progress bar of six steps, a stopwatch shown as minutes and seconds that
// stops at 59:59 and is written into the save record every second, and the
// way out to the replay hub.
#pragma once

#include <optional>
#include <string>

#include "game/shared/interface/widget.h"

namespace game {

// Whole minutes and seconds, each with at least two digits ("02:05").
std::string MinutesSeconds(double seconds);

class IntPanelsgm : public WidgetCore {
 public:
  IntPanelsgm();

  void Enabled(bool on);
  void SetCurQuest(const std::string& quest, const std::string& text);
  void SetCurQuestGray(bool gray);
  void StartTimer(double seconds);
  void SetTimer();
  double GetTime();
  void SetPrgBar(int step);
  void AnimPrgBar(const eng::Value& end);
  void MouseDownClose();
  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);

  static constexpr double SHOW_POSITION = 215, HIDE_POSITION = -215;
  static constexpr double SHOW_TIME = 0.6;
  static constexpr double kQuestSlideTime = 0.4;
  static constexpr double kBarStep = 492.0 / 6;
  static constexpr double kClockStop = 3599;
  // The bar's crop width at a step: 1 for the first quest, 493 when all are done.
  static double BarWidth(int step) { return kBarStep * (step - 1) + 1; }
  // "mm:ss" of whole seconds, 00:00 to 59:59.
  static std::string ClockText(double seconds);
  static double SavedClock();

  const std::optional<std::string>& shown_quest() const { return quest_; }
  int bar_step() const { return bar_step_; }

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}

 private:
  void Anchor();
  void PutQuest(const std::string& quest, const std::string& text);
  void SlideQuestIn();
  void SlideQuestOut(std::optional<std::string> next, const std::string& text);

  std::optional<std::string> quest_;
  int bar_step_ = 0;
};

}  // namespace game
