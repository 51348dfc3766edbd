// The sparkles of the effects widget: one per target name, each ending by
// its own timer.
#pragma once

#include <set>
#include <string>

#include "game/shared/interface/widget.h"

namespace game {

class IntEffectsImpl : public WidgetImpl {
 public:
  IntEffectsImpl();

  void HoHintShowAnim(const std::string& target, double x, double y, const std::string& id, bool itempanel);
  bool sparkling(const std::string& target) const;

  static constexpr double HINT_TIME = 3.0;
  static constexpr const char* kFxPrefix = "pfx_int_effects_ho_hint_";
  static constexpr const char* kTimerPrefix = "tmr_int_effects_ho_hint_";

 protected:
  void Init() override { records_.clear(); }

 private:
  void End(const std::string& target, const std::string& id);
  std::set<std::string> records_;
};

}  // namespace game
