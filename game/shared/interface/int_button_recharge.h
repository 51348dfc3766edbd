// The recharging heads-up buttons: the hint button and the mini-game skip
// button. One generic half serves both; what differs is in its `Spec`. After
// a use the button recharges for a time that depends on the difficulty mode;
// every press sends the button's click message with its charge state, and
// the gameplay services decide what the press does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

class RechargeButton : public WidgetCore {
 public:
  struct Spec {
    std::string name;         // the widget's module and root object
    std::string word;         // its implementation's word ("button_hint")
    std::string mode_switch;  // "hint" or "skip": custom switch, config and custom keys
    int hot_key = 0;          // the debug key that charges the button at once
    std::string click_event;
    std::string click_key;    // the click payload's charge key
    bool multiplier = false;  // whether `Reload` takes a multiplier
    std::vector<std::string> videos;  // handed to the engine's debug list
    bool operator==(const Spec&) const = default;
  };

  explicit RechargeButton(const Spec& spec);

  void Show() { StandardShow(); }
  void Hide() { StandardHide(); }
  // Starts a recharge for that fraction (times the multiplier) of the full
  // time, or makes the button charged when that gives no whole second.
  void Reload(double fraction, double multiplier = 1);
  // Recomputes a running recharge for the current mode, keeping its fraction.
  void RechangeReload();
  // The remaining recharge over the span of the progress video; 0 while charged.
  double GetTime() const;
  // The most GetTime reports: a recharge from the beginning, just started
  // (above 1 while the begin allowance runs).
  double GetTimeMost() const;
  std::optional<double> GetTimeFull() const { return full_; }
  double GetTimeRemain() const;
  void MouseDown();

  bool charging() const { return charging_; }
  // The full recharge time of the current mode (before the begin allowance).
  double FullTime() const;
  std::string reload_timer() const { return "tmr_" + name() + "_reload"; }

  static constexpr double RELOAD_TIME_MIN = 0.03;

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string& id, const eng::Json& params) override;
  // What a press does before its message goes.
  virtual void BeforePress() {}

 private:
  void UpdateGameMode(int mode, int realmode);
  bool CustomSwitchOn() const;

  const Spec& spec_;  // kept for the run
  bool charging_ = false;
  std::optional<double> full_;
  double begin_time_ = 0;
};

class IntButtonHint : public RechargeButton {
 public:
  IntButtonHint();

 protected:
  void BeforePress() override;
};

class IntButtonSkip : public RechargeButton {
 public:
  IntButtonSkip();

 protected:
  void BeforePress() override;
};

}  // namespace game
