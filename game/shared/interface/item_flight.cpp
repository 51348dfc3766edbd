#include "game/shared/interface/item_flight.h"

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
  if (v.is_fn()) return eng::Handler([v] { v(); });
  if (v.is_string() && !v.str().empty()) return eng::Handler(v.str());
  return {};
}

}  // namespace game
