/*
 * Follows hidden-object scenes and mini-games, awards achievements for speed, finds and unaided
 * play, and records collected objects. A scene's start operation fills entries in data_ and starts
 * named timers; events during play change those entries, and the closing operations turn them into
 * flags, counters and announcements. SaveAchievementsTimers puts remaining times and counts into
 * the save record, from which the next start takes them back. Install has to run first, since it
 * registers the operations and sets the scene totals that limit saved counters.
 */
#include "game/interface/achievements.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/interface/interface_impl.h"
#include "game/levels/common/achievement_record.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/port.h"
#include "game/shared/common/device.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

// These strings serve as keys of data_ and of the save record, as endings of timer names and as
// endings of announcement text names. Changing one cuts the link to progress already saved.
constexpr const char* kHoLess1 = "ho_less_1min";
constexpr const char* kHoLess3 = "ho_less_3min";
constexpr const char* kHoMore10 = "ho_more_10min";
constexpr const char* kNoHint = "ho_without_hint";
constexpr const char* kNoSkip = "mg_without_skip";
constexpr const char* kMgLess1 = "mg_less_1min";

constexpr double kOneMinute = 60;
constexpr double kThreeMinutes = 180;
// One second past ten minutes, so that exactly ten do not count.
constexpr double kOverTenMinutes = 601;


std::string FindsKey(int n) { return "ho_complete_task_" + std::to_string(n); }

bool IsBadge(double count, bool from_one) {
  // Counts are compared exactly, so 4 or 11 earns nothing. The callers pair this with BestOf,
  // which stops the same badge from being given twice.
  return (from_one && count == 1) || count == 3 || count == 5 || count == 10;
}

std::string ShownPlace() { return eng::CallIf("room", "GetCurrent").str(); }

// The chapter's counters of the current progress type; nothing outside the
// two story chapters.
Json* ChapterCounts() {
  // The pointer returned leads into the save record itself, so what CountChapter writes through it
  // is stored there directly.
  const std::string type = CurrentProgress();
  if (type != "std" && type != "ext") return nullptr;
  return &AchievementKey("counter_" + type);
}

int CountTrue(const Json& list) {
  int n = 0;
  for (const Json& v : list)
    if (Boolean(v).value_or(false)) ++n;
  return n;
}

void Put(eng::Module& m, const char* op, std::function<Value(const Args&)> f) { m.Def(op, eng::Fn(std::move(f))); }

}  // namespace

// Looked up afresh by timer callbacks and operations, so none of them has to trust a stored
// pointer. It is null when the interface module is not there.
Achievements* Achievements::Live() {
  auto* impl = eng::E().modules().Find<InterfaceImpl>("interface_impl");
  return impl ? &impl->achievements() : nullptr;
}

// --- the record --------------------------------------------------------------

bool Achievements::Flag(const std::string& name) { return Bool(&AchievementKey("flag"), name, false); }

void Achievements::SetFlag(const std::string& name) { AchievementKey("flag")[name] = true; }

int Achievements::TotalOf(const std::string& series) const {
  return StartsWith(series, "mg_") ? mg_count_ : ho_count_;
}

// A count that is absent or not accepted as a whole number in 0..most reads as 0, so a damaged
// record cannot push a series past its total.
double Achievements::SavedCount(const Json* j, const std::string& key, int most) {
  return static_cast<double>(Whole(j, key, 0, most).value_or(0));
}

double Achievements::BestOf(const std::string& series) const {
  return SavedCount(&AchievementKey("counter"), series, TotalOf(series));
}

void Achievements::Best(const std::string& series, double v) { AchievementKey("counter")[series] = v; }

// Raises the chapter's count on every call but lists the current place only once. Two successes in
// the same scene give a count of 2 and one entry in the rooms list.
void Achievements::CountChapter(const std::string& series) const {
  Json* c = ChapterCounts();
  if (!c) return;
  (*c)[series] = SavedCount(c, series, TotalOf(series)) + 1;
  Json& rooms = (*c)[series + "_rooms"];
  if (!rooms.is_array()) rooms = Json::array();
  const std::string place = ShownPlace();
  if (std::find(rooms.begin(), rooms.end(), Json(place)) == rooms.end()) rooms.push_back(place);
}

std::optional<double> Achievements::SavedTime(const std::string& name, double most) {
  return Real(FindObject(&AchievementKey("data"), {name}), "time", 0, most);
}

double Achievements::SavedCounter(const std::string& name, int most) {
  return SavedCount(FindObject(&AchievementKey("data"), {name}), "counter", most);
}

// Reads a saved field and removes it, so a value is resumed once and not found again at a later
// start. With zero_counts false a 0 is treated as absent and the caller's default applies. The
// field's neighbours in the same entry stay.
std::optional<double> Achievements::TakeSaved(const std::string& name, const char* field, double most,
                                              bool zero_counts) {
  std::optional<double> v = std::string_view(field) == "time" ? SavedTime(name, most)
                                                               : std::optional<double>(SavedCounter(name, int(most)));
  if (!v || (!zero_counts && *v == 0)) return {};
  AchievementKey("data")[name].erase(field);
  return v;
}

// --- runs and timers ---------------------------------------------------------

Achievements::Run* Achievements::Entry(const std::string& name) {
  // Looks up without creating, unlike data_[name], so asking about a run that was never started
  // leaves no empty entry behind.
  auto it = data_.find(name);
  return it == data_.end() ? nullptr : &it->second;
}

// Gives the timer's name, creating the timer if needed: a short name "lake" and ho_less_1min give
// tmr_lake_ho_less_1min. The made flag tells the caller that the timer is new, which is how a
// fresh run is told from one already under way.
std::string Achievements::Timer(const std::string& place, const std::string& short_name, const std::string& ach,
                                bool* made) {
  const std::string name = "tmr_" + short_name + "_" + ach;
  *made = false;
  if (eng::Exists(name)) return name;
  if (!eng::Exists(place)) eng::Log("achievements: no place " + place + " for " + name);
  eng::Create(eng::Kind::Timer, name, eng::Exists(place) ? eng::O(place) : eng::Obj());
  *made = true;
  // A left place stops counting; its next entry starts the runs again.
  if (paused_on_leave_.insert(place).second)
    if (CommonImpl* impl = CommonImpl::Get())
      impl->ZRMeventAdd("PreCloseBefore", place, [prefix = "tmr_" + short_name + "_"] {
        // Registered once for each place. The timers are looked up by name when the place closes,
        // so ones created after this registration are stopped as well.
        for (const char* ach : {kHoLess1, kHoLess3, kHoMore10, kMgLess1, "ho_complete_task_3", "ho_complete_task_5",
                                "ho_complete_task_10"})
          if (eng::Exists(prefix + ach)) eng::O(prefix + ach).timer_stop();
      });
  return name;
}

void Achievements::StartTimer(const std::string& timer, double time, std::function<void()> end) {
  if (!eng::Exists(timer)) {
    eng::Log("achievements: no timer " + timer);
    return;
  }
  eng::O(timer).timer_start(time, [this, end = std::move(end)] {
    // The callback may fire after this object has gone. Only the pointer's value is compared
    // before end runs, because end works on the object's members.
    if (Live() == this) end();
  });
}

void Achievements::DeleteTimer(const std::string& timer) {
  if (!timer.empty() && eng::Exists(timer)) eng::O(timer).del();
}

bool Achievements::WindowOpen(const Run& w) const {
  // Open only while its timer runs: an awarded window or a left scene is closed.
  return w.tmr_playing && eng::Exists(w.tmr_name) && eng::O(w.tmr_name).timer_playing();
}

// Lists the windows from the first one not yet awarded: with the flag for 3 set and the one for 5
// not, the answer is 5 and 10. A single find can therefore count towards several windows at once.
std::vector<int> Achievements::FindsOrder() {
  if (!Flag("ho_complete_task_3")) return {3, 5, 10};
  if (!Flag("ho_complete_task_5")) return {5, 10};
  if (!Flag("ho_complete_task_10")) return {10};
  return {};
}

void Achievements::Announce(const std::string& text, std::optional<double> count) {
  Json p{{"text", text}};
  if (count) p["count"] = *count;
  AchShow("achievement", Value(p));
}

// --- announcing and awarding -------------------------------------------------

void Achievements::AchShow(const std::string&, const Value& params) {
  if (!params.json().is_object()) return;
  // Works on a copy, as the caller's value is constant. The short name becomes a text name, so
  // "morph_all" turns into "str_achievement_morph_all".
  Json p = params.json();
  p["text"] = "str_achievement_" + Text(&p, "text");
  eng::CallIf("interface", "PanelNotificationShow", {"achievement", p});
}

void Achievements::GetAchievement(const std::string& name) {
  const Json& flags = AchievementKey("flag");
  auto it = flags.find(name);
  // Awards only a flag that the record already holds as false. Unknown names are ignored, and a
  // flag already true is not announced again. SetFlag, by contrast, creates a flag that is
  // missing.
  if (it == flags.end() || !it->is_boolean() || it->get<bool>()) return;
  SetFlag(name);
  Announce(name);
}

// --- hidden-object scenes ----------------------------------------------------

void Achievements::StartHoAchievements(const std::string& s) {
  // Runs are kept by achievement and not by scene, so the entries below describe one scene at a
  // time. The blocks share a pattern: take back what was saved, get the timer, and start it if the
  // run is active.
  const std::string place = "ho_" + s;
  bool made = false;
  Json& data = AchievementKey("data");
  // Scenes where the minute ran out are remembered here, and the test below keeps them from trying
  // again.
  if (!data[std::string(kHoLess1) + "_miss"].is_object()) data[std::string(kHoLess1) + "_miss"] = Json::object();
  if (!Flag(kHoLess1) && !data[std::string(kHoLess1) + "_miss"].contains(s)) {
    Run& r = data_[kHoLess1];
    // A run interrupted with 25 seconds left goes on with 25; with nothing saved it gets the full
    // minute.
    double time = TakeSaved(kHoLess1, "time", kOneMinute, false).value_or(kOneMinute);
    r.tmr_name = Timer(place, s, kHoLess1, &made);
    // A new timer means a new run, taken as won until the time is up. With an existing timer the
    // old state stands, so a run already lost is not revived.
    if (made) r.is_active = r.is_completed = true;
    if (r.is_active)
      StartTimer(r.tmr_name, time, [this, s] {
        AchievementKey("data")[std::string(kHoLess1) + "_miss"][s] = true;
        data_[kHoLess1].is_active = data_[kHoLess1].is_completed = false;
      });
  }
  {
    Run& r = data_[kHoLess3];
    r.counter = SavedCounter(kHoLess3, ho_count_);
    // Zero counts as a real value here: a run saved with no time left must not be given three new
    // minutes.
    double time = TakeSaved(kHoLess3, "time", kThreeMinutes, true).value_or(kThreeMinutes);
    r.tmr_name = Timer(place, s, kHoLess3, &made);
    if (made) r.is_active = true;
    r.is_completed = true;
    if (r.is_active)
      StartTimer(r.tmr_name, time, [this] { data_[kHoLess3].is_active = data_[kHoLess3].is_completed = false; });
  }
  {
    Run& r = data_[kHoMore10];
    if (!Flag(kHoMore10)) {
      double time = TakeSaved(kHoMore10, "time", kOverTenMinutes, false).value_or(kOverTenMinutes);
      r.tmr_name = Timer(place, s, kHoMore10, &made);
      if (made) r.is_active = true;
      if (r.is_active)
        StartTimer(r.tmr_name, time, [this] {
          Run& run = data_[kHoMore10];
          // This timer works the other way round from the two above, as running out is what earns
          // the award. StopHoAchievements clears is_active, so a timer ending after the scene is
          // finished does nothing.
          if (!run.is_active) return;
          DeleteTimer(run.tmr_name);
          SetFlag(kHoMore10);
          Announce(kHoMore10);
          run.is_active = false;
        });
    }
  }
  for (int n : FindsOrder()) {
    const std::string key = FindsKey(n);
    Run& w = data_[key];
    w.ho_name = s;
    w.need_count = n;
    w.tmr_time = n;
    // A fresh start begins with an empty window. The count and the open state are taken from the
    // save only by the block that follows.
    w.counter = 0;
    w.tmr_name = Timer(place, s, key, &made);
    if (const Json* saved = Find(AchievementKey("data"), {key}); saved && saved->is_object()) {
      // A window is n finds within n seconds.
      double counter = TakeSaved(key, "counter", n, false).value_or(0);
      // With n of 5, a saved counter of 2 and a saved time of 3.5, three more finds within 3.5
      // seconds earn the award. Closed windows are saved as zeros, which TakeSaved leaves out
      // here.
      std::optional<double> time = TakeSaved(key, "time", n, false);
      if (counter != 0) w.counter = counter;
      if (time) {
        // The restored window runs out its saved time; later ones last n s.
        w.tmr_playing = true;
        StartTimer(w.tmr_name, *time, [this, key] { data_[key].counter = 0, data_[key].tmr_playing = false; });
      }
    }
  }
  Run& r = data_[kNoHint];
  // The count carries over from scene to scene through the record. The run is active from the
  // start, and a single hint ends it through CountHintHoAchievement.
  r.counter = SavedCounter(kNoHint, ho_count_);
  r.is_active = true;
}

// Counts a find in each open window and opens the closed ones with this find as their first. Of
// three quick finds, the first opens the window at 1 and the third brings it to 3, which earns the
// award for three.
void Achievements::CountTaskHoAchievement() {
  // The list is built once before the loop, so a flag set during it does not change which windows
  // this find reaches.
  for (int n : FindsOrder()) {
    const std::string key = FindsKey(n);
    Run& w = data_[key];
    if (WindowOpen(w)) {
      w.counter += 1;
      if (w.counter == n && !Flag(key)) {
        SetFlag(key);
        Announce(key);
        DeleteTimer(w.tmr_name);
      }
      continue;
    }
    // The scene's name is set at the start and wiped at the stop, so a find outside that span has
    // no place to hang a timer on.
    if (w.ho_name.empty()) {
      eng::Log("achievements: a find outside a started scene");
      continue;
    }
    bool made = false;
    w.tmr_name = Timer("ho_" + w.ho_name, w.ho_name, key, &made);
    w.tmr_playing = true;
    w.counter = 1;
    // The window is timed from its first find and does not slide: for 5 the other four must come
    // within five seconds of it.
    StartTimer(w.tmr_name, w.tmr_time > 0 ? w.tmr_time : n,
               [this, key] { data_[key].counter = 0, data_[key].tmr_playing = false; });
  }
}

void Achievements::CountHintHoAchievement() {
  if (Run* r = Entry(kNoHint)) r->is_active = r->is_completed = false;
}

// Settles the scene's runs. The awards for one and three minutes are only recorded here, and
// ShowHoAchievements announces them later from is_completed, so this method has to run before that
// one.
void Achievements::StopHoAchievements() {
  if (Run* r = Entry(kHoLess1); r && r->is_completed) {
    SetFlag(kHoLess1);
    r->is_active = false;
    DeleteTimer(r->tmr_name);
  }
  if (Run* r = Entry(kHoLess3); r && r->is_completed) {
    r->counter += 1;
    CountChapter(kHoLess3);
    // Assigning the whole entry also drops a saved time, so a finished run leaves no remainder for
    // the next scene.
    AchievementKey("data")[kHoLess3] = {{"counter", r->counter}};
    // Here is_completed stays set only when the count reaches a badge not given before. A count of
    // 3 with a best of 0 is kept for announcement, while a count of 4 is not.
    if (IsBadge(r->counter, false) && r->counter > BestOf(kHoLess3))
      Best(kHoLess3, r->counter);
    else
      r->is_completed = false;
    r->is_active = false;
    DeleteTimer(r->tmr_name);
  }
  if (Run* r = Entry(kHoMore10)) r->is_active = r->is_completed = false;
  // Emptying the entries clears the scene's name as well, which makes CountTaskHoAchievement turn
  // later finds away.
  for (int n : FindsOrder()) data_[FindsKey(n)] = Run{};
  if (Run* r = Entry(kNoHint); r && r->is_active) {
    r->counter += 1;
    CountChapter(kNoHint);
    AchievementKey("data")[kNoHint] = {{"counter", r->counter}};
    // This series also gives a badge for the first scene, so the steps are 1, 3, 5 and 10.
    if (IsBadge(r->counter, true) && r->counter > BestOf(kNoHint)) {
      Best(kNoHint, r->counter);
      Announce(kNoHint, r->counter);
    }
    // The award for doing every scene is separate from the badges and needs the count to equal the
    // total given to Install.
    if (r->counter == ho_count_) {
      SetFlag("ho_without_hint_all");
      Announce("ho_without_hint_all");
    }
    r->is_active = r->is_completed = false;
  }
}

void Achievements::ShowHoAchievements() {
  // The entry is reset after the announcement, so calling this again does not repeat it.
  if (Run* r = Entry(kHoLess1); r && r->is_completed) {
    Announce(kHoLess1);
    *r = Run{};
  }
  if (Run* r = Entry(kHoLess3); r && r->is_completed) Announce(kHoLess3, r->counter);
}

// --- mini-games --------------------------------------------------------------

void Achievements::StartMgAchievements(const std::string& g) {
  {
    Run& r = data_[kNoSkip];
    r.counter = SavedCounter(kNoSkip, mg_count_);
    r.is_active = true;
  }
  Json& data = AchievementKey("data");
  const std::string miss = std::string(kMgLess1) + "_miss";
  if (!data[miss].is_object()) data[miss] = Json::object();
  // Comes after the no-skip run has been set up, so a game that can no longer win the one-minute
  // award still counts for that series.
  if (Flag(kMgLess1) || data[miss].contains(g)) return;
  Run& r = data_[kMgLess1];
  double time = TakeSaved(kMgLess1, "time", kOneMinute, false).value_or(kOneMinute);
  bool made = false;
  r.tmr_name = Timer("mg_" + g, g, kMgLess1, &made);
  if (made) r.is_active = r.is_completed = true;
  if (r.is_active)
    StartTimer(r.tmr_name, time, [this, g, miss] {
      AchievementKey("data")[miss][g] = true;
      // Replacing the whole run clears is_completed, on which ShowMgAchievements relies to tell a
      // win from a run that took too long.
      data_[kMgLess1] = Run{};
    });
}

void Achievements::CountSkipMgAchievement() {
  // A skip ends both runs: the no-skip series does not count this game, and a quick finish no
  // longer earns the one-minute award.
  if (Run* r = Entry(kNoSkip)) r->is_active = false;
  if (Run* r = Entry(kMgLess1)) r->is_active = r->is_completed = false;
}

// Settles and announces in one step, where hidden-object scenes use a stop and a show. The runs
// are closed at the end, so a second call for the same game adds nothing.
void Achievements::ShowMgAchievements() {
  if (Run* r = Entry(kNoSkip); r && r->is_active) {
    r->counter += 1;
    CountChapter(kNoSkip);
    AchievementKey("data")[kNoSkip] = {{"counter", r->counter}};
    if (IsBadge(r->counter, true) && r->counter > BestOf(kNoSkip)) {
      Best(kNoSkip, r->counter);
      Announce(kNoSkip, r->counter);
      r->is_completed = true;
    }
    if (r->counter == mg_count_) {
      SetFlag("mg_without_skip_all");
      Announce("mg_without_skip_all");
    }
    r->is_active = false;
  }
  if (Run* r = Entry(kMgLess1); r && r->is_completed) {
    Announce(kMgLess1);
    SetFlag(kMgLess1);
    DeleteTimer(r->tmr_name);
    *r = Run{};
    // Clears the saved entry so that no remaining time from this game is left in it.
    AchievementKey("data")[kMgLess1] = Json::object();
  }
  if (InDevices()) {
    std::string shown = ShownPlace();
    size_t us = shown.find('_');
    // Takes what follows the first underscore, so "mg_lake" reports "lake". A place without an
    // underscore is reported as "void".
    std::string short_name = us == std::string::npos ? "void" : shown.substr(us + 1);
    Port* port = Port::Get();
    bool skipped = port && port->skip_mg;
    Analytics(15, short_name, skipped ? "yes" : "no");
    // The skip mark is used up here, so that it is not reported for the next game too.
    if (skipped) port->skip_mg = false;
  }
}

// --- saving ------------------------------------------------------------------

void Achievements::SaveAchievementsTimers(const std::string& given) {
  // Without a given place the one on screen is used. The part before the first underscore picks
  // the group, "ho_lake" giving "ho"; a place of another kind saves nothing.
  const std::string place = given.empty() ? ShownPlace() : given;
  const std::string prefix = place.substr(0, place.find('_'));
  Json& data = AchievementKey("data");
  auto remaining = [](const Run& r) {
    return eng::Exists(r.tmr_name) ? eng::O(r.tmr_name).timer_remaining() : 0.0;
  };
  auto timed = [&](const char* name) {
    const Run* r = Entry(name);
    // An inactive or absent run writes an empty object, which wipes a time saved earlier instead
    // of leaving it to be resumed.
    data[name] = r && r->is_active ? Json{{"time", remaining(*r)}} : Json::object();
  };
  auto series = [&](const char* name) {
    const Run* r = Entry(name);
    // A completed run is passed over, its count having been written when it was settled.
    if (r && !r->is_completed) data[name] = {{"counter", r->counter}};
  };
  if (prefix == "ho") {
    timed(kHoLess1);
    // This entry carries the series count and the current run's time together. The time is written
    // only while the run is active; without it the next start uses the full three minutes.
    if (const Run* r = Entry(kHoLess3)) {
      Json e{{"counter", r->counter}};
      if (r->is_active) e["time"] = remaining(*r);
      data[kHoLess3] = e;
    }
    timed(kHoMore10);
    for (int n : FindsOrder()) {
      const std::string key = FindsKey(n);
      const Run* w = Entry(key);
      if (w && w->tmr_playing && eng::Exists(w->tmr_name))
        data[key] = {{"time", remaining(*w)}, {"counter", w->counter}};
      else
        data[key] = {{"time", 0}, {"counter", 0}};
    }
    series(kNoHint);
  } else if (prefix == "mg") {
    series(kNoSkip);
    timed(kMgLess1);
  }
}

// --- collectibles ------------------------------------------------------------

void Achievements::GetMorphing(const std::string& obj, bool simple) {
  const char* list_key = simple ? "morphtrash" : "miniature";
  Json& list = AchievementKey(list_key);
  std::vector<std::string> words;
  // Splits the name at underscores and keeps empty pieces, so positions stay fixed. In
  // "anm_morphcollect_7" the third word gives 7, which is element 6 of the list.
  for (size_t b = 0;;) {
    size_t e = obj.find('_', b);
    words.push_back(obj.substr(b, e == std::string::npos ? std::string::npos : e - b));
    if (e == std::string::npos) break;
    b = e + 1;
  }
  int n = 0;
  // At most six digits are accepted, so the largest value is 999999 and std::stoi can neither
  // overflow nor meet a stray character.
  if (words.size() >= 3 && !words[2].empty() && words[2].size() <= 6 &&
      std::all_of(words[2].begin(), words[2].end(), [](char c) { return c >= '0' && c <= '9'; }))
    n = std::stoi(words[2]);
  if (n < 1 || n > static_cast<int>(list.size())) {
    eng::Log("GetMorphing: " + obj + " has no number in 1.." + std::to_string(list.size()));
    return;
  }
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_get_collectibles"});
  // The find is recorded before the object is looked for, so it counts even when there is nothing
  // to animate. Recording the same number twice does not raise the count.
  list[static_cast<size_t>(n - 1)] = true;
  const int found = CountTrue(list);
  AchShow("achievement", Value(Json{{"text", simple ? "morphtrash" : "morphing"}, {"count", found}, {"num", n}}));
  if (simple && found == static_cast<int>(list.size())) GetAchievement("morph_all");

  eng::Obj o(obj);
  if (!o.exists()) {
    eng::Log("GetMorphing: no object " + obj);
    return;
  }
  // Input goes off at once, as the object stays on screen for another 0.6 seconds while it fades
  // and could be pressed again.
  o.input(false);
  const std::string fx_name = "fx_item_name_collect_" + obj + (simple ? "true" : "false");
  eng::Obj fx = eng::Create(eng::Kind::Particles, fx_name);
  if (fx.exists()) {
    fx.res("assets/levels/common/particle_collect").pos(o.x(), o.y()).active(true).visible(true).input(false).z(10);
    // The effect hangs on the object's parent, so it can outlive the object, which is deleted
    // first.
    fx.attach(o.parent());
    fx.blend(2).z(50);
    fx.fx_start();
  }
  // The object holds for 0.3 seconds and is gone at 0.6. The effect then fades for another 0.3
  // before it is deleted. The callbacks keep names and not handles, and look the objects up when
  // they run.
  o.animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.3, 0, {1}}, {0.6, 0, {0}}}, [obj, fx_name] {
    if (eng::Exists(fx_name))
      eng::O(fx_name).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.3, 0, {0}}}, [fx_name] { eng::O(fx_name).del(); });
    eng::O(obj).del();
  });
}

void Achievements::CheckPuzzles() {
  const Json& list = AchievementKey("puzzle");
  // Object numbers count from 1 and list places from 0, so spr_puzzle_1 belongs to the first
  // element. Both limits are needed, as the saved list may be shorter than 36.
  for (size_t n = 1; n <= 36 && n <= list.size(); ++n)
    if (Truthy(&list[n - 1]) && eng::Exists("spr_puzzle_" + std::to_string(n)))
      eng::O("spr_puzzle_" + std::to_string(n)).del();
}

void Achievements::CheckMorphing() {
  // Removes objects already collected when a scene is set up again. The names must match those
  // GetMorphing takes apart, as the number at the end is the same list position in both.
  for (const auto& [key, prefix] : {std::pair{"miniature", "anm_morphcollect_"},
                                    std::pair{"morphtrash", "anm_simplemorphcollect_"}}) {
    const Json& list = AchievementKey(key);
    for (size_t n = 1; n <= list.size(); ++n)
      if (Truthy(&list[n - 1]) && eng::Exists(prefix + std::to_string(n)))
        eng::O(prefix + std::to_string(n)).del();
  }
}

// --- the operations ----------------------------------------------------------

void Achievements::Install(eng::Module& host, int ho_count, int mg_count) {
  // Starts from nothing: old runs are dropped, and forgetting the places lets Timer register its
  // leave handlers anew.
  data_.clear();
  paused_on_leave_.clear();
  ho_count_ = ho_count;
  mg_count_ = mg_count;
  // Each operation holds only what it runs, small enough for no heap block.
  auto on_self = [](auto f) {
    return [f](const Args& a) -> Value {
      // The object is found when the operation is called and not when it is registered. If it is
      // not there, the call does nothing and answers with an empty value.
      if (Achievements* ach = Live()) f(*ach, a);
      return {};
    };
  };
  // These operations are added to the interface module and are left out when it is absent. The
  // scene operations below go to the host in either case.
  if (eng::Module* itf = eng::Mod("interface")) {
    Put(*itf, "AchShow", on_self([](Achievements& s, const Args& a) { s.AchShow(Arg(a, 0).str(), Arg(a, 1)); }));
    Put(*itf, "GetAchievement", on_self([](Achievements& s, const Args& a) { s.GetAchievement(Arg(a, 0).str()); }));
    Put(*itf, "ArrPuzzles", [](const Args&) -> Value { return {}; });
    Put(*itf, "CheckPuzzles", on_self([](Achievements& s, const Args&) { s.CheckPuzzles(); }));
    Put(*itf, "GetMorphing",
        on_self([](Achievements& s, const Args& a) { s.GetMorphing(Arg(a, 0).str(), Arg(a, 1).truthy()); }));
    Put(*itf, "CheckMorphing", on_self([](Achievements& s, const Args&) { s.CheckMorphing(); }));
  }
  // The table is static because each registered operation keeps a pointer to its row and uses it
  // long after Install has returned.
  static const struct Plain {
    const char* op;
    void (Achievements::*f)();
  } plain[] = {
      {"StopHoAchievements", &Achievements::StopHoAchievements},
      {"ShowHoAchievements", &Achievements::ShowHoAchievements},
      {"CountTaskHoAchievement", &Achievements::CountTaskHoAchievement},
      {"CountHintHoAchievement", &Achievements::CountHintHoAchievement},
      {"ShowMgAchievements", &Achievements::ShowMgAchievements},
      {"CountSkipMgAchievement", &Achievements::CountSkipMgAchievement},
  };
  for (const Plain& p : plain) Put(host, p.op, on_self([row = &p](Achievements& s, const Args&) { (s.*row->f)(); }));
  Put(host, "TaskHoWithoutHintFailed", [](const Args&) -> Value { return {}; });
  Put(host, "StartHoAchievements",
      on_self([](Achievements& s, const Args& a) { s.StartHoAchievements(Arg(a, 0).str()); }));
  Put(host, "StartMgAchievements",
      on_self([](Achievements& s, const Args& a) { s.StartMgAchievements(Arg(a, 0).str()); }));
  Put(host, "SaveAchievementsTimers",
      on_self([](Achievements& s, const Args& a) { s.SaveAchievementsTimers(Arg(a, 0).str()); }));
}

}  // namespace game
