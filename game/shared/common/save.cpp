#include "game/shared/common/save.h"

#include <cctype>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/names.h"

namespace game {

Json& Save() {
  Json& r = eng::E().profiles().Record();
  if (!r.is_object()) r = Json::object();
  return r;
}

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
  return const_cast<Json*>(Find(static_cast<const Json&>(root), path));
}

Json& Ensure(Json& root, std::initializer_list<std::string_view> path) {
  Json* j = &root;
  for (std::string_view k : path) {
    if (!j->is_object()) *j = Json::object();
    j = &(*j)[std::string(k)];
  }
  return *j;
}

Json& EnsureObject(Json& root, std::initializer_list<std::string_view> path) {
  Json& j = Ensure(root, path);
  if (j.is_object()) return j;
  if (!j.is_null()) {
    std::string where;
    for (std::string_view k : path) where += "/" + std::string(k);
    eng::Log("save: " + where + " is " + std::string(j.type_name()) + ", not a record; it starts afresh");
  }
  j = Json::object();
  return j;
}

double Num(const Json* j, std::string_view key, double def) {
  const Json* v = j ? Find(*j, {key}) : nullptr;
  if (!v) return def;
  if (v->is_number()) return v->get<double>();
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  return def;
}

int Int(const Json* j, std::string_view key, int lo, int hi, int def) {
  return eng::ToInt(Num(j, key, def), lo, hi, def);
}

int GameModeOf(const Json& rec) { return Int(&rec, "gamemode", 0, 3, 0); }

bool Bool(const Json* j, std::string_view key, bool def) {
  const Json* v = j ? Find(*j, {key}) : nullptr;
  if (!v || v->is_null()) return def;
  return Truthy(v);
}

std::string Text(const Json* j, std::string_view key, const std::string& def) {
  const Json* v = j ? Find(*j, {key}) : nullptr;
  if (!v) return def;
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number() || v->is_boolean()) return eng::Value(*v).str(def);
  return def;
}

bool FindIsOf(const Json& entry, const std::string& key) {
  if (!entry.is_object() || key.empty()) return false;
  if (Text(&entry, "task") == key) return true;
  return Text(&entry, "item").find(key) != std::string::npos;
}

bool Truthy(const Json* j) {
  if (!j || j->is_null()) return false;
  if (j->is_boolean()) return j->get<bool>();
  return true;
}

Json* ProgressRecord(const std::string& type, const std::string& event) {
  return Find(Save(), {"progress", type, event});
}

Json* ProgressCommon(const std::string& type) { return Find(Save(), {"progress", type, "common"}); }

const Json& SaveView() { return eng::E().profiles().View(); }

std::string CurrentProgress() {
  const Json* cp = Find(SaveView(), {"currentprogress"});
  return cp && cp->is_string() ? cp->get<std::string>() : std::string("std");
}

namespace {
const char* const kChapters[] = {"level", "levelext", "levelscr", "levelsgm"};

bool IsWord(const std::string& s) {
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

std::string SavedChapter(const std::string& chapter, const std::string& def) {
  return IsKnownChapter(chapter) ? chapter : Refused("chapter", chapter, def);
}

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
  std::string c = SavedChapter(chapter, kBad);
  std::string p = c == kBad ? kBad : SavedPlace(c, place, kBad);
  std::string x = p == kBad ? kBad : SavedPostfix(postfix, kBad);
  if (x == kBad) return def;
  return "assets/levels/" + c + "/" + p + "/miniback" + x;
}

}  // namespace game
