/*
 * Supplies the default shape of the save's `achievements` record and repairs the record one key at
 * a time as it is read. AchievementDefaults builds the whole shape, while AchievementKey compares
 * a single key with it and returns a reference into the live save. A caller's write through that
 * reference therefore changes the record directly.
 */
#include "game/levels/common/achievement_record.h"

#include <vector>

#include "game/shared/common/save.h"

namespace game {

namespace {

Json Falses(int n) { return Json(std::vector<bool>(static_cast<size_t>(n), false)); }

Json SeriesCounters() { return {{"ho_without_hint", 0}, {"mg_without_skip", 0}, {"ho_less_3min", 0}}; }

// Keys an older record lacks, at any depth, take their defaults.
void FillMissing(Json& v, const Json& defaults) {
  // Values already present are kept, whatever their type, and arrays are not lengthened. A flag
  // object holding only "ho_complete_task_3": true keeps it and gains the other twelve flags as
  // false.
  for (auto it = defaults.begin(); it != defaults.end(); ++it) {
    auto have = v.find(it.key());
    if (have == v.end())
      v[it.key()] = it.value();
    else if (have->is_object() && it->is_object())
      FillMissing(*have, *it);
  }
}

// Adds to each series counter a list under the same name with "_rooms" appended; ProgressReset
// relies on that suffix when it clears the two together.
Json ChapterCounters() {
  Json c = SeriesCounters();
  for (const char* k : {"ho_without_hint_rooms", "mg_without_skip_rooms", "ho_less_3min_rooms"}) c[k] = Json::array();
  return c;
}

}  // namespace

// The type of each value matters as much as its content, since AchievementKey replaces a stored
// value whose type differs from the one here.
Json AchievementDefaults() {
  Json flags = Json::object();
  for (const char* f : {"ho_complete_task_3", "ho_complete_task_5", "ho_complete_task_10", "ho_less_1min", "ho_more_10min",
                        "mg_less_1min", "ho_without_hint_all", "mg_without_skip_all", "morph_all", "scr_complete_simple",
                        "scr_complete_less6", "scr_complete_less12", "scr_complete_nohint"})
    flags[f] = false;
  return {{"flag", flags},
          {"counter", SeriesCounters()},
          {"counter_std", ChapterCounters()},
          {"counter_ext", ChapterCounters()},
          {"data", Json::object()},
          {"done", Json::object()},
          {"miniature", Falses(14)},
          {"morphtrash", Falses(30)},
          {"puzzle", Json::array()},
          {"puzzle_done", Json::array()},
          {"puzzle_screen", Falses(3)},
          {"done_puzzle_screen", Falses(3)},
          {"show_miniature", Json::array()}};
}

// The defaults are built once, on the first call. The record and its `achievements` part are
// turned into objects first, because indexing another type by key would throw.
Json& AchievementKey(const std::string& key) {
  static const Json defaults = AchievementDefaults();
  Json& rec = Save();
  if (!rec.is_object()) rec = Json::object();
  Json& ach = rec["achievements"];
  if (!ach.is_object()) ach = Json::object();
  // Indexing creates a missing key as null, which then fails the type test below and so takes its
  // default.
  Json& v = ach[key];
  auto it = defaults.find(key);
  // A key without a default is treated as an object: kept if it is one, otherwise replaced by an
  // empty one.
  if (it == defaults.end()) {
    if (!v.is_object()) v = Json::object();
    return v;
  }
  // Only the outer type is compared, so a stored array passes at any length.
  if (v.type() != it->type())
    v = *it;
  else if (v.is_object())
    FillMissing(v, *it);
  return v;
}

}  // namespace game
