// The one way a widget flies an object: every flight request and every stop
// request goes to the engine's flight service from here. End functions are
// C++ callables, so requests never travel as message tables.
#pragma once

#include <string>

#include "engine/runtime.h"
#include "engine/value.h"

namespace game {

void ItemFlightRequest(const eng::FlightRequest& r);
// The stop request: the object stops following the cursor.
void ItemFlightStop(const std::string& obj_name);
// An end function as callers pass it (a function, a textual call or
// nothing) as a handler the engine runs in its guard.
eng::Handler HandlerOf(const eng::Value& v);
// The standard fly-in: the object flies to the target; when it lands it is
// detached from its parent, then `end` runs. `first` 1 reveals the target.
void StdItemFly(const std::string& obj, const std::string& target, const eng::Value& end, int first = 0);

}  // namespace game
