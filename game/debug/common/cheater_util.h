// Small helpers the console's pieces share.
#pragma once

#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/value.h"

namespace game::cheat {

// A number as the trace shows it: whole numbers without a fraction.
std::string Num(double v);
// A number with two decimals ("0.50").
std::string Fixed2(double v);
bool StartsWith(const std::string& s, const std::string& prefix);
// The place on screen ("" before the first).
std::string ShownRoom();
// The level's tables; empty outside a playable level.
const std::vector<std::string>& ProgressNames();
const std::vector<std::string>& RoomNames();
bool LevelBuilt();
// The record of an event in the current progress type, or nothing.
eng::Json* Record(const std::string& event);
bool IsDone(const std::string& event);
bool IsTutorial(const std::string& event);
void SetCursorShape(int id);
void LevelSwitchTo(const std::string& level);
void GotoPlace(const std::string& place, bool fade = true);
std::string CurrentRoom();
std::string CurrentSubRoom();
std::string CurrentComplexInv();
// The engine's game-time scale, switched with the test mode.
void TimeScale(bool on, double factor = 1);
bool TimeScaleOn();
// Removes the last UTF-8 character of a text.
void PopCharacter(std::string& s);

}  // namespace game::cheat

namespace game::cheat {
// A copy of a template object (its properties and handlers, without its
// children) under `parent`; a missing template gives the copy the kind's
// defaults and a trace line.
eng::Obj Copy(const std::string& from, const std::string& name, eng::Kind kind, const eng::Obj& parent);
}  // namespace game::cheat
