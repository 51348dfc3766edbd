// The achievements of the hidden-object scenes and the mini-games, and the
// collectibles: the runs and their timers, kept for one level load (the
// record that outlives them is game/levels/common/achievement_record.h).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/module.h"
#include "engine/value.h"

namespace game {

class Achievements {
 public:
  // One run, shared by every place of the level.
  struct Run {
    bool is_active = false;
    bool is_completed = false;
    double counter = 0;
    std::string tmr_name;
    double tmr_time = 0;
    bool tmr_playing = false;
    int need_count = 0;
    std::string ho_name;
  };

  // Empties the runs and places the operations on `interface` and on `host`.
  void Install(eng::Module& host, int ho_count, int mg_count);

  // The runs of the running level's achievements, or nothing.
  static Achievements* Live();

  void AchShow(const std::string& kind, const eng::Value& params);
  void GetAchievement(const std::string& name);

  void StartHoAchievements(const std::string& scene);
  void StopHoAchievements();
  void ShowHoAchievements();
  void CountTaskHoAchievement();
  void CountHintHoAchievement();
  void StartMgAchievements(const std::string& game);
  void ShowMgAchievements();
  void CountSkipMgAchievement();
  void SaveAchievementsTimers(const std::string& place);

  void GetMorphing(const std::string& obj, bool simple);
  void CheckMorphing();
  void CheckPuzzles();

  const std::map<std::string, Run>& runs() const { return data_; }
  // The finds windows in the order the flags give.
  static std::vector<int> FindsOrder();

 private:
  Run* Entry(const std::string& name);
  void Announce(const std::string& text, std::optional<double> count = {});
  static bool Flag(const std::string& name);
  static void SetFlag(const std::string& name);
  // Adds one to the chapter count and records the shown place.
  void CountChapter(const std::string& series) const;
  static void Best(const std::string& series, double v);
  double BestOf(const std::string& series) const;
  // The places of the level that a series can score: its scenes or its games.
  int TotalOf(const std::string& series) const;
  // A saved count, whole from 0 to `most`; anything else counts nothing.
  static double SavedCount(const eng::Json* j, const std::string& key, int most);
  // A saved field of an entry of the record's `data`, taken once: a start
  // that takes it clears it. A time runs from 0 to `most` seconds, the
  // achievement's own window; a counter is a count to `most`.
  static std::optional<double> TakeSaved(const std::string& name, const char* field, double most, bool zero_counts);
  static std::optional<double> SavedTime(const std::string& name, double most);
  static double SavedCounter(const std::string& name, int most);
  // The place's run timer, made when missing; counting stops whenever the
  // place is left.
  std::string Timer(const std::string& place, const std::string& short_name, const std::string& ach, bool* made);
  void StartTimer(const std::string& timer, double time, std::function<void()> end);
  static void DeleteTimer(const std::string& timer);
  bool WindowOpen(const Run& w) const;

  std::map<std::string, Run> data_;
  std::set<std::string> paused_on_leave_;
  int ho_count_ = 13;
  int mg_count_ = 13;
};

}  // namespace game
