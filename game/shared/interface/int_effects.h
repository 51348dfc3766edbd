// The effects widget: shows the sparkles of a hidden-object hint on every
// target that a `Command_Effect_ShowHoHint` message lists.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/shared/interface/widget.h"

namespace game {

// One target of a hint message.
struct HoHintTarget {
  std::string obj_name;
  double pos_x = 0;
  double pos_y = 0;
  bool itempanel = false;
  // Nothing, with a trace line, when the entry names no object.
  static std::optional<HoHintTarget> From(const eng::Json& j);
};

class IntEffects : public WidgetCore {
 public:
  IntEffects();

  void ShowHoHint(const std::vector<HoHintTarget>& targets);

 protected:
  void Init(const eng::Value& z) override;
  void OnAnimEnd(const std::string&, const eng::Json&) override {}
};

}  // namespace game
