/*
 * Shows a particle sparkle for a named target and ends it after HINT_TIME. The target's name keys
 * everything: the record, the particle object and its timer. A new request creates the sparkle, a
 * repeated one restarts it, and the timer's handler leads to End, which deletes the object, drops
 * the record and reports the id.
 */
#include "game/interface/int_effects_impl.h"

#include "engine/engine.h"

namespace game {

namespace {
constexpr const char* kResource = "assets/interface/resources/effects_ho_hint";

// Puts the sparkle at the target's own origin, so that it moves with it.
void Ride(eng::Obj& fx, const std::string& target) {
  eng::Obj t(target);
  if (!t.exists()) {
    eng::Log("hint sparkle: no target object " + target + " to ride on");
    return;
  }
  fx.pos(0, 0);
  fx.attach(t);
}
}  // namespace

IntEffectsImpl::IntEffectsImpl() : WidgetImpl("int_effects_impl") {
  Def("HoHintShowAnim", this, &IntEffectsImpl::HoHintShowAnim);
}

bool IntEffectsImpl::sparkling(const std::string& target) const {
  // The record alone isn't enough, as the sparkle may have been deleted together with its target.
  return records_.count(target) > 0 && eng::Exists(kFxPrefix + target);
}

void IntEffectsImpl::HoHintShowAnim(const std::string& target, double x, double y, const std::string& id,
                                    bool itempanel) {
  const std::string fx_name = kFxPrefix + target, timer_name = kTimerPrefix + target;
  // A sparkle that went with its target counts as none.
  if (records_.count(target) && !eng::Exists(fx_name)) records_.erase(target);

  eng::Obj fx(fx_name);
  if (!records_.count(target)) {
    fx = eng::Create(eng::Kind::Particles, fx_name);
    if (!fx.exists()) {
      eng::Log("hint sparkle: cannot create " + fx_name);
      return;
    }
    // Recorded after the creation succeeded, so a failed attempt leaves no record and the next
    // call tries again.
    records_.insert(target);
    fx.res(kResource).pos(x, y).visible(true).active(true).input(false);
    fx.fx_start();
    eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_hint"});
    // A target in a task panel carries its sparkle, which replaces x and y; otherwise the sparkle
    // stays at x, y on the effects layer.
    if (target.find("_taskpanel_") != std::string::npos) {
      Ride(fx, target);
    } else if (root().exists()) {
      fx.attach(root());
    } else {
      eng::Log("hint sparkle: no effects layer " + name());
    }
    eng::Create(eng::Kind::Timer, timer_name, fx);
  } else {
    eng::Obj timer(timer_name);
    // A repeat gets the full time again: asked for 2 seconds into the first run, the sparkle ends
    // at 5 seconds instead of 3.
    if (timer.exists()) timer.timer_stop();
    fx.fx_stop();
    fx.fx_start();
  }
  if (itempanel) {
    eng::CallIf("interface", "ItemShowObject", {target});
    Ride(fx, target);
  }
  eng::Obj timer(timer_name);
  if (!timer.exists()) {
    eng::Log("hint sparkle: no timer " + timer_name);
    return;
  }
  std::string self = name();
  // The widget is looked up by name when the timer fires, so nothing happens if it is gone by
  // then.
  timer.timer_start(HINT_TIME, [self, target, id] {
    if (auto* impl = eng::E().modules().Find<IntEffectsImpl>(self)) impl->End(target, id);
  });
}

void IntEffectsImpl::End(const std::string& target, const std::string& id) {
  // The timer is the sparkle's child and goes with it.
  eng::Obj fx(kFxPrefix + target);
  // The record is dropped and the id reported even if the sparkle has already gone.
  if (fx.exists()) fx.del();
  records_.erase(target);
  Report(id);
}

}  // namespace game
