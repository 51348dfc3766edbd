// The look of the recharging buttons: a progress video moved frame by frame
// so that it reaches its end when the recharge ends, short idle videos at
// random intervals while charged, the hardcore look, the hover glow and the
// show and hide fades. The hint's look plays a discharge video after a used
// hint and finds the end of a recharge itself, with a sound; the skip's look
// plays a begin video at the start of a full recharge and leaves the end to
// the recharge timer.
#pragma once

#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

// The frame of a progress video of 900 frames for a span S with r seconds
// left: the first 801 frames spread evenly until 5.5 s remain, the last 99
// at 18 frames per second. Below 0 during a begin allowance, 900 at the end;
// always within 0..900.
int ProgressFrame(double span, double remaining);

class RechargeButtonImpl : public WidgetImpl {
 public:
  struct Spec {
    std::string core;                     // "int_button_hint"
    std::string progress;                 // the progress video
    std::string begin;                    // the discharge or begin video
    bool hint = false;                    // the hint's look, else the skip's
    std::vector<std::string> press_areas;
    bool operator==(const Spec&) const = default;
  };

  explicit RechargeButtonImpl(const Spec& spec);

  void ShowAnim(const std::string& id);
  void HideAnim(const std::string& id);
  void ChangeToStatic();
  void ChangeToReload(bool from_begin);
  void ReloadAnim(bool first_step);
  void StartAnimStaticCicle();
  void StopAnimStaticCicle();
  void SetHardcore(bool on);
  void PauseLevel(int pause);
  void WideScreenUpdate();
  // The hint's discharge video (the gameplay services start it).
  void StartAnimReloadBegin();
  void EndAnimReloadBegin();
  void EndAnimReload();
  static void StartAnimReload();

  static constexpr int RELOAD_ANIM_FRAME_COUNT = 900;
  static constexpr double RELOAD_BEGIN_ANIM_TIME = 1.5;
  static constexpr double SHOW_ANIM_TIME = 0.3;
  static constexpr double POLL_TIME = 0.03;

 protected:
  void Init() override;

 private:
  void Fade(const std::string& id, double from, double to);
  eng::Obj Part(const std::string& suffix) const { return eng::O("obj_" + spec_.core + suffix); }
  bool Charging() const;
  const std::string& StaticTimer() const;

  const Spec& spec_;  // kept for the run
  std::vector<std::string> statics_;
  int current_static_ = 0;
};

class IntButtonHintImpl : public RechargeButtonImpl {
 public:
  IntButtonHintImpl();
};

class IntButtonSkipImpl : public RechargeButtonImpl {
 public:
  IntButtonSkipImpl();
};

}  // namespace game
