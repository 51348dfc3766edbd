/*
 * Reads and repairs the player's saved record, a JSON tree in which a value may be missing or of
 * the wrong type. Find and the readers built on it leave the tree as it is, while Ensure and
 * EnsureObject build the path they are given. Readers that take a record pointer and a key accept
 * a null pointer, and many report an unusable value through RefusedValue; those given a bare value
 * stay silent. The last part checks saved chapter, place and postfix names before they go into
 * asset paths.
 */
#include "game/shared/common/save.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <iterator>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/names.h"

namespace game {

Json& Save() {
  Json& r = eng::E().profiles().Record();
  // Anything but an object is replaced here, so callers can look up and add keys at once. The
  // reference is to the engine's own record, and writes through it change that record.
  if (!r.is_object()) r = Json::object();
  return r;
}

// Gives null as soon as a step is missing or its parent is not an object. A stored JSON null is
// still found, so callers have to test for it themselves; an empty path gives the root.
const Json* Find(const Json& root, std::initializer_list<std::string_view> path) {
  const Json* j = &root;
  for (std::string_view k : path) {
    if (!j->is_object()) return nullptr;
    auto it = j->find(k);
    if (it == j->end()) return nullptr;
    j = &*it;
  }
  return j;
}

Json* Find(Json& root, std::initializer_list<std::string_view> path) {
  // The root came in writable, so the cast only gives back the right to write.
  return const_cast<Json*>(Find(static_cast<const Json&>(root), path));
}

Json& Ensure(Json& root, std::initializer_list<std::string_view> path) {
  Json* j = &root;
  for (std::string_view k : path) {
    // A plain value in the middle of the path is overwritten without a trace line: with "progress"
    // holding 5, asking for progress/std drops the 5. The value at the end of the path is left
    // alone, and is null if it was just made.
    if (!j->is_object()) *j = Json::object();
    j = &(*j)[std::string(k)];
  }
  return *j;
}

Json& EnsureObject(Json& root, std::initializer_list<std::string_view> path) {
  Json& j = Ensure(root, path);
  if (j.is_object()) return j;
  // Null is what Ensure leaves for a missing key, so a first use is not logged as damage.
  if (!j.is_null()) {
    std::string where;
    for (std::string_view k : path) where += "/" + std::string(k);
    eng::Log("save: " + where + " is " + std::string(j.type_name()) + ", not a record; it starts afresh");
  }
  j = Json::object();
  return j;
}

namespace {
const Json* Member(const Json* j, std::string_view key) { return j ? Find(*j, {key}) : nullptr; }

// A saved value the game cannot use: the reader's default, when it has one,
// stands in and the trace says so (the record itself is left as it is). A
// value read at every check is told once, not at every frame.
void RefusedValue(std::string_view key, const Json& v, const std::string& def) {
  // With the replace handler, a string holding invalid UTF-8 is still printed; the default handler
  // would throw.
  std::string shown = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  // A dump of 60 bytes keeps its first 37 and gains "...", 40 in all.
  if (shown.size() > 40) shown.replace(37, std::string::npos, "...");
  std::string line = "save: \"";
  line.append(key).append("\" holds ").append(shown).append(", refused");
  if (!def.empty()) line.append(": ").append(def).append(" used instead");
  eng::Engine* e = eng::Engine::current();
  // The comparison is with the last trace line alone, so a refusal is written again once another
  // line has come between.
  if (!e || e->trace().lines().empty() || e->trace().lines().back() != line) eng::Log(line);
}
}  // namespace

const Json* FindObject(const Json* j, std::initializer_list<std::string_view> path) {
  const Json* v = j ? Find(*j, path) : nullptr;
  return v && v->is_object() ? v : nullptr;
}

const Json* FindList(const Json* j, std::initializer_list<std::string_view> path) {
  const Json* v = j ? Find(*j, path) : nullptr;
  return v && v->is_array() ? v : nullptr;
}

double Num(const Json* j, std::string_view key, double def) {
  const Json* v = Member(j, key);
  if (!v) return def;
  if (v->is_number()) return v->get<double>();
  // Booleans count as 1 and 0; a stored null is refused and gives the default.
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  RefusedValue(key, *v, eng::Value(def).str());
  return def;
}

namespace {
// The test is made on the double, so nothing out of range is ever converted.
std::optional<int> IntIn(const Json& v, int lo, int hi) {
  if (!v.is_number() && !v.is_boolean()) return std::nullopt;
  // The fraction is cut before the range test: with a range of 0 to 3, 3.9 gives 3 and -0.5 gives
  // 0, while 4 is refused.
  const double d = v.is_boolean() ? (v.get<bool>() ? 1 : 0) : std::trunc(v.get<double>());
  if (!std::isfinite(d) || d < lo || d > hi) return std::nullopt;
  return static_cast<int>(d);
}
}  // namespace

int Int(const Json& v, int lo, int hi, int def) { return IntIn(v, lo, hi).value_or(def); }

int Int(const Json* j, std::string_view key, int lo, int hi, int def) {
  // A missing key gives the default silently; a value that is present but unusable is also
  // reported.
  const Json* v = Member(j, key);
  if (!v) return def;
  const std::optional<int> n = IntIn(*v, lo, hi);
  if (!n) RefusedValue(key, *v, std::to_string(def));
  return n.value_or(def);
}

std::optional<long long> Whole(const Json& v, long long lo, long long hi) {
  long long n = 0;
  if (v.is_number_unsigned()) {
    const unsigned long long u = v.get<unsigned long long>();
    // Tested before the cast, which would otherwise turn a large unsigned value negative.
    if (u > static_cast<unsigned long long>(LLONG_MAX)) return std::nullopt;
    n = static_cast<long long>(u);
  } else if (v.is_number_integer()) {
    n = v.get<long long>();
  } else if (v.is_number_float()) {
    // Only doubles inside [-2^63, 2^63) convert; the test is made on doubles.
    const double d = v.get<double>();
    // LLONG_MAX rounds up to 2^63 as a double, hence the strict upper bound. A fraction is
    // refused, not cut as in IntIn: 5.0 gives 5, 5.5 gives nothing.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
      return std::nullopt;
    n = static_cast<long long>(d);
  } else {
    return std::nullopt;
  }
  if (n < lo || n > hi) return std::nullopt;
  return n;
}

std::optional<int> SavedWhole(const Json& v, int lo, int hi) {
  const auto n = Whole(v, lo, hi);
  // The bounds were ints, so a value that passed them fits the narrower type.
  return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

std::optional<int> SavedWhole(const Json& obj, std::string_view key, int lo, int hi) {
  const Json* v = SavedMember(obj, key);
  return v ? SavedWhole(*v, lo, hi) : std::nullopt;
}

// A length of 0 means that any length will do, not that the list has to be empty.
const Json* SavedList(const Json& v, size_t n) { return v.is_array() && (n == 0 || v.size() == n) ? &v : nullptr; }

const Json* SavedMember(const Json& obj, std::string_view key) {
  if (!obj.is_object()) return nullptr;
  auto it = obj.find(std::string(key));
  return it == obj.end() ? nullptr : &*it;
}

std::optional<long long> Whole(const Json* j, std::string_view key, long long lo, long long hi) {
  const Json* v = Member(j, key);
  if (!v) return std::nullopt;
  auto n = Whole(*v, lo, hi);
  if (!n) RefusedValue(key, *v, "");
  return n;
}

std::optional<double> Real(const Json& v, double lo, double hi) {
  if (!v.is_number()) return std::nullopt;
  const double d = v.get<double>();
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(d >= lo && d <= hi)) return std::nullopt;
  return d;
}

std::optional<double> Real(const Json* j, std::string_view key, double lo, double hi) {
  const Json* v = Member(j, key);
  if (!v) return std::nullopt;
  auto d = Real(*v, lo, hi);
  if (!d) RefusedValue(key, *v, "");
  return d;
}

std::optional<bool> Boolean(const Json& v) {
  if (!v.is_boolean()) return std::nullopt;
  return v.get<bool>();
}

std::optional<bool> Boolean(const Json* j, std::string_view key) {
  const Json* v = Member(j, key);
  if (!v) return std::nullopt;
  auto b = Boolean(*v);
  if (!b) RefusedValue(key, *v, "");
  return b;
}

// Stricter than Bool: a stored 1 is refused and reads as false, whereas Bool takes it as true.
bool Flag(const Json* j, std::string_view key) {
  const Json* v = Member(j, key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  RefusedValue(key, *v, "false");
  return false;
}

std::vector<std::string> Texts(const Json* j, std::string_view key) {
  std::vector<std::string> out;
  const Json* v = Member(j, key);
  if (!v) return out;
  if (!v->is_array()) {
    RefusedValue(key, *v, "[]");
    return out;
  }
  for (const Json& e : *v)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

int GameModeOf(const Json& rec) { return Int(&rec, "gamemode", 0, 3, 0); }

int CustomRechargeOf(const Json& rec, std::string_view button) {
  // A value out of range is not moved to the nearest bound: 10 gives 60, not 15. A missing
  // "gamemode_custom" gives 60 as well, since Int accepts the null pointer.
  return Int(FindObject(&rec, {"gamemode_custom"}), std::string(button) + "_value", 15, 90, 60);
}

bool Bool(const Json* j, std::string_view key, bool def) {
  const Json* v = Member(j, key);
  if (!v || v->is_null()) return def;
  return Truthy(v);
}

std::string Text(const Json* j, std::string_view key, const std::string& def) {
  const Json* v = Member(j, key);
  if (!v) return def;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number() || v->is_boolean()) return eng::Value(*v).str(def);
  RefusedValue(key, *v, "\"" + def + "\"");
  return def;
}

bool FindIsOf(const Json& entry, const std::string& key) {
  // An empty key has to be turned away here, because find("") succeeds on every item text.
  if (!entry.is_object() || key.empty()) return false;
  if (Text(&entry, "task") == key) return true;
  // The task has to equal the key, but the item only has to contain it: "lamp" matches the item
  // "lamp_oil".
  return Text(&entry, "item").find(key) != std::string::npos;
}

// Only null, false and a missing value are false; 0 and an empty string count as true.
bool Truthy(const Json* j) {
  if (!j || j->is_null()) return false;
  if (j->is_boolean()) return j->get<bool>();
  return true;
}

// Three outcomes: a missing record or key is 0, a stored 0 or 1 is itself, and anything else, such
// as 2 or a boolean, gives nothing, so callers can tell damage from "not yet".
std::optional<int> EventFlag(const Json* rec, std::string_view key) {
  const Json* v = rec ? Find(*rec, {key}) : nullptr;
  if (!v) return 0;
  if (!v->is_number()) return std::nullopt;
  const double d = v->get<double>();
  if (d == 0 || d == 1) return static_cast<int>(d);
  return std::nullopt;
}

// An empty optional does not equal 1, so a damaged flag reads as not set.
bool FlagSet(const Json* rec, std::string_view key) { return EventFlag(rec, key) == 1; }

Json* ProgressRecord(const std::string& type, const std::string& event) {
  return Find(Save(), {"progress", type, event});
}

// Null when the record is absent; CommonRecord is the variant that creates it.
Json* ProgressCommon(const std::string& type) { return Find(Save(), {"progress", type, "common"}); }

const Json* ProgressState(const std::string& type, const std::string& event) {
  return FindObject(ProgressRecord(type, event), {"state"});
}
Json& CommonRecord(const std::string& type) { return EnsureObject(Save(), {"progress", type, "common"}); }

const Json& SaveView() { return eng::E().profiles().View(); }

std::string CurrentProgress() {
  const Json* cp = Find(SaveView(), {"currentprogress"});
  return cp && cp->is_string() ? cp->get<std::string>() : std::string("std");
}

namespace {
// Paired with kTypes by index, so both arrays have to keep the same order and length: "ext" stands
// at 1 and gives "levelext".
const char* const kChapters[] = {"level", "levelext", "levelscr", "levelsgm"};
const char* const kTypes[] = {"std", "ext", "scr", "sgm"};

bool IsWord(const std::string& s) {
  // The unsigned type matters: isalnum is undefined for the negative values a plain char can hold.
  // An empty string passes, which is why SavedPlace tests for it separately and SavedPostfix
  // accepts it.
  for (unsigned char c : s)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

std::string Refused(const std::string& what, const std::string& value, const std::string& def) {
  eng::Log("save: " + what + " \"" + value + "\" names nothing known, \"" + def + "\" used instead");
  return def;
}
}  // namespace

bool IsKnownChapter(const std::string& chapter) {
  for (const char* c : kChapters)
    if (chapter == c) return true;
  return false;
}

std::string ChapterOfType(const std::string& type) {
  for (size_t i = 0; i < std::size(kTypes); ++i)
    if (type == kTypes[i]) return kChapters[i];
  return "";
}

std::string SavedChapter(const std::string& chapter, const std::string& def) {
  return IsKnownChapter(chapter) ? chapter : Refused("chapter", chapter, def);
}

// A place passes only if its module is known in that chapter: "rm_hall" in "level" is looked up as
// assets/levels/level/rm_hall/mod_hall.
std::string SavedPlace(const std::string& chapter, const std::string& place, const std::string& def) {
  // The name is checked before it is put into a path that is looked up.
  bool known = !place.empty() && IsWord(place) && NamePrefix(place) && IsKnownChapter(chapter) &&
               eng::E().modules().Known("assets/levels/" + chapter + "/" + place + "/mod_" + ShortName(place));
  return known ? place : Refused("place", place, def);
}

std::string SavedPostfix(const std::string& postfix, const std::string& def) {
  return IsWord(postfix) ? postfix : Refused("picture postfix", postfix, def);
}

std::string SavedMinibackPath(const std::string& chapter, const std::string& place, const std::string& postfix,
                              const std::string& def) {
  static const std::string kBad = "/";  // no checked value is ever this
  // After the first refusal the marker is handed down and the remaining checks are skipped, so one
  // bad part leaves one trace line and the whole path becomes the default.
  std::string c = SavedChapter(chapter, kBad);
  std::string p = c == kBad ? kBad : SavedPlace(c, place, kBad);
  std::string x = p == kBad ? kBad : SavedPostfix(postfix, kBad);
  if (x == kBad) return def;
  return "assets/levels/" + c + "/" + p + "/miniback" + x;
}

}  // namespace game
