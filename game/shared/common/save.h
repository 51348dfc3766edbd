// The save record of the current profile, and safe access to its parts.
// Readers never throw and never create keys; writers create what they need.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/value.h"

namespace game {

using eng::Json;

// The working save record (the profile store's, in memory).
Json& Save();

// The value at a path of object keys, or nothing when any step is missing
// or not an object.
const Json* Find(const Json& root, std::initializer_list<std::string_view> path);
Json* Find(Json& root, std::initializer_list<std::string_view> path);
// The value at a path, creating objects on the way (a non-object on the way
// is replaced).
Json& Ensure(Json& root, std::initializer_list<std::string_view> path);

// Typed reads of a member; a missing member or one of another kind gives `def`.
double Num(const Json* j, std::string_view key, double def = 0);
bool Bool(const Json* j, std::string_view key, bool def = false);
// A whole number of a member, checked (see eng::ToInt): outside [lo, hi], `def`.
int Int(const Json* j, std::string_view key, int lo, int hi, int def);
// The record's difficulty mode, 0 to 3; anything else reads as the first.
int GameModeOf(const Json& rec);
std::string Text(const Json* j, std::string_view key, const std::string& def = "");
// A JSON value as a condition: anything but nothing and false holds
// (numbers such as `done` are compared, never tested this way).
bool Truthy(const Json* j);

// progress[type][event] and progress[type].common.
Json* ProgressRecord(const std::string& type, const std::string& event);
Json* ProgressCommon(const std::string& type);
// The save record's current progress type ("std" when it names none).
std::string CurrentProgress();

}  // namespace game
