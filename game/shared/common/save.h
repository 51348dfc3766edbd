// The save record of the current profile, and safe access to its parts.
// Readers never throw and never create keys; writers create what they need.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Containers at a path, checked as containers: nothing when `j` is none,
// a step is missing, or the end is not an object (an array).
const Json* FindObject(const Json* j, std::initializer_list<std::string_view> path);
const Json* FindList(const Json* j, std::initializer_list<std::string_view> path);

// Typed reads of a member; a missing member or one of another kind gives
// `def`. A member that is there but refused also writes a trace line, as
// every member form below does (Bool and Truthy refuse nothing).
double Num(const Json* j, std::string_view key, double def = 0);
bool Bool(const Json* j, std::string_view key, bool def = false);
// A number of a member held to an int range (see eng::ToInt: a fraction is
// cut off): outside [lo, hi], `def`. The value form reads a list's entry.
int Int(const Json* j, std::string_view key, int lo, int hi, int def);
int Int(const Json& v, int lo, int hi, int def);
// The entries of a saved state, checked before any conversion: the value
// when it is of the kind asked for and inside [lo, hi], else nothing. The
// value forms write no trace (the state's own reader refuses the whole
// state and says so); the member forms do.
// A whole number: no fraction; integers compared as stored (an unsigned
// 2^64-1 is not -1).
std::optional<long long> Whole(const Json& v, long long lo, long long hi);
std::optional<long long> Whole(const Json* j, std::string_view key, long long lo, long long hi);
// The same held to an int range, as a game's board takes it.
std::optional<int> SavedWhole(const Json& v, int lo, int hi);
std::optional<int> SavedWhole(const Json& obj, std::string_view key, int lo, int hi);
// A saved array of exactly `n` entries (0: any length), else null.
const Json* SavedList(const Json& v, size_t n = 0);
// A saved object's member, or null when either is missing.
const Json* SavedMember(const Json& obj, std::string_view key);
// A number; by default any of sensible size.
std::optional<double> Real(const Json& v, double lo = -1e300, double hi = 1e300);
std::optional<double> Real(const Json* j, std::string_view key, double lo = -1e300, double hi = 1e300);
std::optional<bool> Boolean(const Json& v);
std::optional<bool> Boolean(const Json* j, std::string_view key);
inline std::optional<bool> SavedFlag(const Json& v) { return Boolean(v); }
// The member is the boolean true (a find list's mark, a saved switch);
// anything else, 1 and "true" included, is not.
bool Flag(const Json* j, std::string_view key);
// The texts of a list member, in order; entries of another kind are left out.
std::vector<std::string> Texts(const Json* j, std::string_view key);
// The record's difficulty mode, 0 to 3; anything else reads as the first.
int GameModeOf(const Json& rec);
// The custom mode's recharge seconds of a button ("hint" or "skip"): whole
// seconds from 15 to 90, as its dialog sets them; anything else reads as 60.
int CustomRechargeOf(const Json& rec, std::string_view button);
std::string Text(const Json* j, std::string_view key, const std::string& def = "");
// A JSON value as a condition: anything but nothing and false holds
// (numbers such as `done` are compared, never tested this way).
bool Truthy(const Json* j);

// Whether a recorded find of a hidden-object scene is the find of `key`: a
// task list's by its task, an item panel's when its item's name holds the
// key. The scenes and both panels go by this one rule.
bool FindIsOf(const Json& entry, const std::string& key);

// A progress record's "done" or "start": 0 when missing, 0 or 1 as saved
// (1.0 too), and nothing for anything else (a damaged flag).
std::optional<int> EventFlag(const Json* rec, std::string_view key);
// The flag is set: exactly 1. A damaged flag is not set.
bool FlagSet(const Json* rec, std::string_view key);

// progress[type][event] and progress[type].common.
Json* ProgressRecord(const std::string& type, const std::string& event);
Json* ProgressCommon(const std::string& type);
// progress[type][event].state when it is an object, else nothing.
const Json* ProgressState(const std::string& type, const std::string& event);
// progress[type].common to write into (see EnsureObject).
Json& CommonRecord(const std::string& type);
// The save record's current progress type ("std" when it names none).
std::string CurrentProgress();

// Save values that end up in resource paths. A record can say anything, so
// each reader gives the value only when it names what it should, else `def`
// and a trace line.
// A chapter: one of the story levels' folders ("level", "levelext",
// "levelscr", "levelsgm").
bool IsKnownChapter(const std::string& chapter);
// The chapter of a progress type ("std": "level"), "" for no type.
std::string ChapterOfType(const std::string& type);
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
