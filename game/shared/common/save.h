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
// The same for reading only (a read after a level switch copies nothing).
const Json& SaveView();

// The value at a path of object keys, or nothing when any step is missing
// or not an object.
const Json* Find(const Json& root, std::initializer_list<std::string_view> path);
Json* Find(Json& root, std::initializer_list<std::string_view> path);
// The value at a path, creating objects on the way (a non-object on the way
// is replaced).
Json& Ensure(Json& root, std::initializer_list<std::string_view> path);
// The same for a record that is written member by member: a value there that
// is no object is replaced by an empty one, with a trace line.
Json& EnsureObject(Json& root, std::initializer_list<std::string_view> path);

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

// Whether a recorded find of a hidden-object scene is the find of `key`: a
// task list's by its task, an item panel's when its item's name holds the
// key. The scenes and both panels go by this one rule.
bool FindIsOf(const Json& entry, const std::string& key);

// progress[type][event] and progress[type].common.
Json* ProgressRecord(const std::string& type, const std::string& event);
Json* ProgressCommon(const std::string& type);
// The save record's current progress type ("std" when it names none).
std::string CurrentProgress();

// Save values that end up in resource paths. A record can say anything, so
// each reader gives the value only when it names what it should, else `def`
// and a trace line.
// A chapter: one of the story levels' folders ("level", "levelext",
// "levelscr", "levelsgm").
bool IsKnownChapter(const std::string& chapter);
std::string SavedChapter(const std::string& chapter, const std::string& def = "");
// A place of a chapter: a name whose module that chapter's folder holds
// (every name of a level's room table has one).
std::string SavedPlace(const std::string& chapter, const std::string& place, const std::string& def = "");
// A picture postfix: letters, digits and "_" only (the empty one too).
std::string SavedPostfix(const std::string& postfix, const std::string& def = "");
// The small picture of a place, "assets/levels/CHAPTER/PLACE/miniback" +
// postfix, when all three pass the readers above; else `def`.
std::string SavedMinibackPath(const std::string& chapter, const std::string& place, const std::string& postfix,
                              const std::string& def);

}  // namespace game
