/*
 * Runs a button that recharges over time, and builds its hint and skip forms from constant specs.
 * `Reload` turns a fraction into whole seconds, starts the engine timer and switches the look; the
 * timer then calls `EventAnimEnd` with "reload", the id that `OnAnimEnd` answers by making the
 * button charged. `GetTime` and `RechangeReload` divide the timer's remainder by `full_`, so they
 * give nothing useful before a `Reload` has set it. Mode changes come in as messages and rescale a
 * running recharge.
 */
#include "game/shared/interface/int_button_recharge.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/device.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/kept.h"

namespace game {

namespace {
constexpr double kDefaultTime = 60;

// A payload that is no object or lacks the key gives -1, which `UpdateGameMode` takes for neither
// mode 2 nor real mode 3.
int IntParam(const eng::Json& p, const char* key) {
  auto it = p.is_object() ? p.find(key) : p.end();
  return it != p.end() ? eng::ToInt(*it, INT_MIN, INT_MAX, -1) : -1;
}
}  // namespace

// `spec_` is a reference, so what `Kept` returns has to outlive the button.
RechargeButton::RechargeButton(const Spec& spec) : WidgetCore(spec.name), spec_(Kept(spec)) {
  Def("Show", this, &RechargeButton::Show);
  Def("Hide", this, &RechargeButton::Hide);
  if (spec_.multiplier)
    Def("Reload", eng::Fn([this](const eng::Args& a) -> eng::Value {
          const eng::Value& m = eng::Arg(a, 1);
          // A nil multiplier counts as 1, so the fraction alone decides.
          Reload(eng::Arg(a, 0).num(0), m.is_nil() ? 1 : m.num(1));
          return {};
        }));
  else
    Def("Reload", eng::Fn([this](const eng::Args& a) -> eng::Value {
          Reload(eng::Arg(a, 0).num(0));
          return {};
        }));
  Def("RechangeReload", this, &RechargeButton::RechangeReload);
  Def("GetTime", this, &RechargeButton::GetTime);
  Def("GetTimeFull", eng::Fn([this](const eng::Args&) -> eng::Value {
        return full_ ? eng::Value(*full_) : eng::Value();
      }));
  Def("GetTimeMost", this, &RechargeButton::GetTimeMost);
  Def("GetTimeMin", eng::Fn([](const eng::Args&) -> eng::Value { return RELOAD_TIME_MIN; }));
  Def("GetTimeRemain", this, &RechargeButton::GetTimeRemain);
  Def("MouseDown", this, &RechargeButton::MouseDown);
  DefField("charging", [this] { return eng::Value(charging_); });
}

void RechargeButton::Init(const eng::Value& z) {
  LoadImplementation(spec_.word);
  AttachToInterface(z.num(0));
  AnchorOnTextureUpdate(spec_.word);
  Listen(eng::msg::kDebugKey, [this](eng::Json& p) {
    // A fraction of 0 gives no seconds, which `Reload` treats as charged.
    if (DebugKeyOf(p) == spec_.hot_key) Reload(0);
  });
  Listen(eng::msg::kGameModeUpdate,
         [this](eng::Json& p) { UpdateGameMode(IntParam(p, "mode"), IntParam(p, "realmode")); });
  // The pause handler holds only this address, so the kept name must live as long as the listener.
  const std::string* look = &KeptName(impl());
  Listen(eng::msg::kLevelPause, [look](eng::Json& p) {
    eng::CallIf(*look, "PauseLevel", {IntParam(p, "pause")});
  });
  charging_ = false;
  full_.reset();
  eng::Call(*look, "ChangeToStatic");
  for (const std::string& v : spec_.videos) eng::E().platform().DebugVideoAdd(v);
}

bool RechargeButton::CustomSwitchOn() const { return Truthy(Find(Save(), {"gamemode_custom", spec_.mode_switch})); }

// The config key joins the switch word and the mode's description, as in "hint_time_" plus that
// text; without an entry the time is 60. In mode 3 with the custom switch on, the saved custom
// time replaces it. Mode 0 halves the result, so 60 becomes 30. A time that is not finite falls
// back to 60, but zero and negative times pass through, and callers test for them.
double RechargeButton::FullTime() const {
  const eng::Config& config = eng::E().config();
  const std::string key = spec_.mode_switch + "_time_" + Interface::GetGameModeDesc();
  double t = config.Has(key) ? config.Num(key, kDefaultTime) : kDefaultTime;
  const Json& rec = Save();
  const int mode = GameModeOf(rec);
  if (mode == 3 && CustomSwitchOn()) t = CustomRechargeOf(rec, spec_.mode_switch);
  if (mode == 0) t /= 2;
  return std::isfinite(t) ? t : kDefaultTime;
}

void RechargeButton::Reload(double fraction, double multiplier) {
  charging_ = false;
  double t = FullTime();
  double f = fraction * multiplier;
  // Rounds down to whole seconds: 0.5 of 45 gives 22, and 0.01 of 60 gives 0, which means charged.
  // The fraction is not capped at 1.
  const double r = t > 0 && std::isfinite(f) && f > 0 ? std::floor(f * t) : 0;
  if (r <= 0) {
    eng::Call(impl(), "ChangeToStatic");
    return;
  }
  charging_ = true;
  Record("reload");
  // The callback carries the name and no pointer, so the widget is looked up when the timer fires.
  const std::string self = name();
  eng::Obj timer(reload_timer());
  if (timer.exists())
    timer.timer_start(r, [self] { eng::CallIf(self, "EventAnimEnd", {"reload"}); });
  else
    eng::Log(name() + ": no recharge timer " + timer.name());
  // A recharge from the beginning leaves the look's allowance to its
  // discharge or begin video before the progress moves.
  const bool from_begin = r == t;
  // True when the rounded time equals the full time, as for fraction 1 of 60. With an allowance of
  // 2, `full_` becomes 58 while the timer still runs 60, so `GetTime` starts at 60/58.
  if (from_begin) {
    begin_time_ = eng::CallIf(impl(), "RELOAD_BEGIN_ANIM_TIME").num(0);
    t -= begin_time_;
    // An allowance longer than the recharge would make `full_` negative.
    if (t < 0) t = RELOAD_TIME_MIN;
  }
  // Set before the look changes, so that a look asking for the time during that call gets the new
  // value.
  full_ = t;
  eng::Call(impl(), "ChangeToReload", {from_begin});
}

// Repeats the sum `Reload` does for a start from the beginning: 60 seconds with an allowance of 2
// give 60/58, about 1.03. The result is never below 1, also when the mode has no recharge time.
double RechargeButton::GetTimeMost() const {
  const double t = FullTime();
  if (!(t > 0)) return 1;
  const double span = t - eng::CallIf(impl(), "RELOAD_BEGIN_ANIM_TIME").num(0);
  return std::max(1.0, t / (span > 0 ? span : RELOAD_TIME_MIN));
}

void RechargeButton::RechangeReload() {
  if (!full_ || *full_ <= 0) return;
  // 29 seconds left of 58 make a fraction of 0.5, so a new full time of 40 gives 20 seconds. The
  // multiplier is not applied again, since the remainder already contains it.
  Reload(GetTimeRemain() / *full_);
}

// A recharge cut short leaves its remainder on the timer: a charged button
// reports nothing left, or a mini-game would save another's recharge.
double RechargeButton::GetTime() const {
  if (!charging_ || !full_ || *full_ <= 0) return 0;
  return GetTimeRemain() / *full_;
}

double RechargeButton::GetTimeRemain() const {
  eng::Obj timer(reload_timer());
  return timer.exists() ? timer.timer_remaining() : 0;
}

void RechargeButton::MouseDown() {
  BeforePress();
  // The flag is true for a charged button. `BeforePress` has run by now, so its own messages go
  // out ahead of this one.
  eng::Send(spec_.click_event, {{spec_.click_key, !charging_}});
}

void RechargeButton::OnAnimEnd(const std::string& id, const eng::Json& params) {
  if (id == "reload") {
    charging_ = false;
    eng::Call(impl(), "ChangeToStatic");
    return;
  }
  WidgetCore::OnAnimEnd(id, params);
}

// `FullTime` reads the mode from the save and not from these arguments, so the save must hold the
// new mode when the message arrives. In mode 2 a running recharge is left as it is.
void RechargeButton::UpdateGameMode(int mode, int realmode) {
  eng::Call(impl(), "SetHardcore", {mode == 2 || (realmode == 3 && !CustomSwitchOn())});
  if (charging_ && mode != 2) RechangeReload();
}

// --- the two buttons -------------------------------------------------------------

namespace {
// The two buttons' specs, made once for the run.
const RechargeButton::Spec& HintSpec() {
  static const RechargeButton::Spec spec{"int_button_hint",
                                         "button_hint",
                                         "hint",
                                         72,
                                         Event_ButtonHint_Click,
                                         "hint_state",
                                         false,
                                         {"vid_int_button_hint_static", "vid_int_button_hint_static_2",
                                          "vid_int_button_hint_static_3", "vid_int_button_hint_loader",
                                          "vid_int_button_hint_close"}};
  return spec;
}
const RechargeButton::Spec& SkipSpec() {
  static const RechargeButton::Spec spec{"int_button_skip",
                                         "button_skip",
                                         "skip",
                                         83,
                                         Event_ButtonSkip_Click,
                                         "skip_ready",
                                         true,
                                         {"vid_int_button_skip_static", "vid_int_button_skip_static_2",
                                          "vid_int_button_skip_static_3", "vid_int_button_skip_reload",
                                          "vid_int_button_skip_reload_begin"}};
  return spec;
}
}  // namespace

IntButtonHint::IntButtonHint() : RechargeButton(HintSpec()) {}

void IntButtonHint::BeforePress() {
  Analytics(19);
  eng::Send(eng::msg::kHoZoomReset);
}

IntButtonSkip::IntButtonSkip() : RechargeButton(SkipSpec()) {}

// The next mini-game-won report counts the game as skipped.
void IntButtonSkip::BeforePress() { eng::CallIf("port", "skip_mg", {true}); }

}  // namespace game
