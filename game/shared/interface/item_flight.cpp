/*
 * Passes flight and stop requests on to the engine runtime, and drops them when no engine runs.
 * The standard fly-in builds its request here.
 */
#include "game/shared/interface/item_flight.h"

#include "engine/api.h"
#include "engine/engine.h"

namespace game {

void ItemFlightRequest(const eng::FlightRequest& r) {
  if (!eng::Engine::current()) return;
  eng::E().runtime().Fly(r);
}

void ItemFlightStop(const std::string& obj_name) {
  if (!eng::Engine::current()) return;
  eng::E().runtime().StopFollow(obj_name);
}

eng::Handler HandlerOf(const eng::Value& v) {
  // The lambda holds its own copy of the value, so the handler outlives the caller's argument.
  if (v.is_fn()) return eng::Handler([v] { v(); });
  if (v.is_string() && !v.str().empty()) return eng::Handler(v.str());
  return {};
}

void StdItemFly(const std::string& obj, const std::string& target, const eng::Value& end, int first) {
  eng::Handler h = HandlerOf(end);
  ItemFlightRequest({.type = eng::FlightType::SceneToInventory,
                     .obj_name = obj,
                     .toobj_name = target,
                     .show = first == 1 ? 1 : 0,
                     .end_trig = eng::Handler([obj, h] {
                       // The object may be gone by the time it lands; the caller's end function
                       // runs either way.
                       if (eng::Exists(obj)) eng::O(obj).detach();
                       if (h) eng::E().Run(h, "flight end of " + obj);
                     })});
}

}  // namespace game
