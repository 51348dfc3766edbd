/*
 * Turns hint messages into one animation call per valid target. The listener registered in Init
 * parses the list with HoHintTarget::From, drops the entries it rejects and passes the rest to
 * ShowHoHint, which calls the loaded implementation.
 */
#include "game/shared/interface/int_effects.h"

#include "engine/engine.h"
#include "game/shared/common/events.h"

namespace game {

std::optional<HoHintTarget> HoHintTarget::From(const eng::Json& j) {
  if (!j.is_object() || !j.contains("obj_name") || !j["obj_name"].is_string() ||
      j["obj_name"].get<std::string>().empty()) {
    eng::Log("hint sparkle: a target without obj_name skipped: " + j.dump());
    return std::nullopt;
  }
  HoHintTarget t;
  t.obj_name = j["obj_name"].get<std::string>();
  // A missing or non-numeric coordinate becomes 0, so an entry with only the obj_name "key" yields
  // a target at (0, 0).
  auto num = [&](const char* k) { return j.contains(k) && j[k].is_number() ? j[k].get<double>() : 0.0; };
  t.pos_x = num("pos_x");
  t.pos_y = num("pos_y");
  t.itempanel = j.contains("itempanel") && j["itempanel"].is_boolean() && j["itempanel"].get<bool>();
  return t;
}

IntEffects::IntEffects() : WidgetCore("int_effects") {}

void IntEffects::Init(const eng::Value& z) {
  LoadImplementation("effects");
  AttachToInterface(z.num(0));
  Listen(Command_Effect_ShowHoHint, [this](eng::Json& p) {
    std::vector<HoHintTarget> targets;
    const eng::Json* list = p.is_object() && p.contains("hint") ? &p["hint"] : nullptr;
    if (!list || !list->is_array()) {
      eng::Log("hint sparkle: a message without a hint list");
      return;
    }
    for (const eng::Json& entry : *list)
      if (auto t = HoHintTarget::From(entry)) targets.push_back(*t);
    ShowHoHint(targets);
  });
}

void IntEffects::ShowHoHint(const std::vector<HoHintTarget>& targets) {
  for (const HoHintTarget& t : targets) {
    // The id carries the object's name, so targets with different names are recorded apart: "key"
    // gets "ho_hint_show_key".
    std::string id = "ho_hint_show_" + t.obj_name;
    Record(id);
    eng::Call(impl(), "HoHintShowAnim", {t.obj_name, t.pos_x, t.pos_y, id, t.itempanel});
  }
}

}  // namespace game
