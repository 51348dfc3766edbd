// The secret game's panel on a level of that progress type: the clock from
// the saved time, its second tick, the progress bar and the way out.
#include <fstream>

#include "game/interface/int_panelsgm.h"
#include "tests/game/panels/ho_env.h"

namespace {

using game::IntPanelsgm;

constexpr const char* kPanel = "int_panelsgm";
// The timer object itself. The tests read and set its clock directly, beside the calls that go
// through the panel's module.
constexpr const char* kClock = "tmr_panelsgm_timer_state";

// Brings up a level of the "sgm" progress type with the given time in its save, then makes the
// calls that start the clock, set the quest, put the bar at step 1 and enable the panel. Callers
// get a running clock, or a halted one when the saved time is at or past the limit.
void LoadWithClock(qvtest::GameEnv& env, double saved) {
  fx::HoLevel(env.hooks());
  env.hooks().progress = "sgm";
  // The hook runs later, during the start, so the time is captured by value.
  env.hooks().before_load = [saved] {
    eng::Call("interface", "PanelsgmAdd", {9});
    eng::CallIf("interface", "LockAdd");
    game::Ensure(game::Save(), {"progress", "sgm", "common"})["time"] = saved;
    eng::E().profiles().Save();
  };
  env.Start();
  env.Settle();
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  // What the quest master does at the first room opening.
  double t = game::Num(game::ProgressCommon("sgm"), "time", 0);
  // A time at or past the limit is cut down to it: 5000 saved gives a halted clock that shows
  // 59:59. StartTimer is not called on this path, so SetTimer has to bring the text up to date.
  if (t >= IntPanelsgm::kClockStop) {
    eng::O(kClock).clock_start(IntPanelsgm::kClockStop);
    eng::O(kClock).timer_stop();
    eng::Call(kPanel, "SetTimer");
  } else {
    eng::Call(kPanel, "StartTimer", {t});
  }
  eng::Call(kPanel, "SetCurQuest", {"portrait", "0/4"});
  eng::Call(kPanel, "SetPrgBar", {1});
  eng::Call(kPanel, "Enabled", {true});
}

std::string ClockText() { return eng::O("txt_panelsgm_timer").text(); }
// The default of -1 keeps a missing time apart from a saved 0.
double SavedTime() { return game::Num(game::ProgressCommon("sgm"), "time", -1); }

// The text drops the fraction while the saved time keeps it: 61.7 shows as 01:01, and two seconds
// later 63.7 is saved and 01:03 shown. The first two rows start at or above the limit and do not
// move.
TEST(SecretGame, TheClockRunsFromTheSavedTimeAndIsWrittenEverySecond) {
  const struct {
    double saved;
    const char* first;
    const char* later;
    double later_time;
  } rows[] = {
      {3599, "59:59", "59:59", 3599},
      {5000, "59:59", "59:59", 3599},
      {61.7, "01:01", "01:03", 63.7},
      {0, "00:00", "00:02", 2},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.saved);
    qvtest::GameEnv env;
    LoadWithClock(env, r.saved);
    EXPECT_EQ(ClockText(), r.first);
    env->Advance(1);
    env->Advance(1);
    EXPECT_EQ(ClockText(), r.later);
    EXPECT_NEAR(SavedTime(), r.later_time, 1e-6);
    EXPECT_NEAR(eng::Call(kPanel, "GetTime").num(), r.later_time, 1e-6);
  }
}

TEST(SecretGame, TheClockStopsAtItsLastSecondButKeepsTicking) {
  qvtest::GameEnv env;
  LoadWithClock(env, 3597.5);
  env->Advance(3);
  EXPECT_EQ(ClockText(), "59:59");
  EXPECT_FALSE(eng::O(kClock).timer_playing());
  double stopped = SavedTime();
  // A bound and not an equality: counted in whole seconds from 3597.5, the clock passes from
  // 3598.5 to 3599.5, so it can be stopped a little beyond the limit.
  EXPECT_GE(stopped, 3599);
  eng::O(kClock).clock_start(10);  // the tick reads the clock again
  env->Advance(1);
  EXPECT_EQ(ClockText(), "00:11");
}

TEST(SecretGame, TheLastBarStepLocksForItsAnimationAndSlidesTheIconOut) {
  qvtest::GameEnv env;
  LoadWithClock(env, 0);
  env->Advance(0.5);
  eng::Obj bar("spr_panelsgm_progress_bar"), holder("spr_panelsgm_ico_panel_anm");
  EXPECT_EQ(holder.x(), 0) << "the first quest slid in";
  eng::Call(kPanel, "SetPrgBar", {5});
  EXPECT_EQ(bar.crop().w, IntPanelsgm::BarWidth(5));
  bool ended = false;
  // The callback drops the lock itself, so the input is checked as free only after it has run.
  eng::Call(kPanel, "AnimPrgBar", {eng::Value([&ended] {
              ended = true;
              eng::CallIf("common_impl", "Lock", {0});
            })});
  EXPECT_TRUE(eng::O("obj_int_lock").input());
  env->Advance(0.25);
  // Halfway between the two widths after 0.25 s means an even pace over half a second, so the 0.55
  // s reached below lies past the end.
  EXPECT_NEAR(bar.crop().w, (IntPanelsgm::BarWidth(5) + IntPanelsgm::BarWidth(6)) / 2, 1);
  env->Advance(0.3);
  EXPECT_TRUE(ended);
  EXPECT_EQ(bar.crop().w, 411);
  EXPECT_FALSE(eng::O("obj_int_lock").input());
  EXPECT_EQ(holder.x(), -holder.w()) << "step 6 slides the icon out";
}

// The file must hold the exact time of the stop, 61.7 + 2.5 = 64.2, and not the 63.7 of the last
// full second. The is_sgm mark is in memory but missing on disk, which shows that it is set after
// the profile is written.
TEST(SecretGame, LeavingSavesTheStoppedClockAndMarksTheGameAfterTheSave) {
  // Declared before the environment, so that it is destroyed after it and the profile's directory
  // lasts as long as its user.
  qvtest::TempDir dir;
  qvtest::GameEnv env(qvtest::Options(dir.path()));
  LoadWithClock(env, 61.7);
  env->Advance(2.5);
  hoenv::Click(env, "spr_panelsgm_panel_close");
  const double stopped = eng::O(kClock).clock_value();
  EXPECT_FALSE(eng::O(kClock).timer_playing());
  EXPECT_EQ(game::Save()["is_sgm"], true);
  EXPECT_EQ(game::Save()["MOD_MASTERSCR_GOTO_ROOM"], false);
  std::ifstream file(dir.path() + "/p1.json");
  eng::Json disk = eng::Json::parse(file);
  EXPECT_NEAR(disk["record"]["progress"]["sgm"]["common"]["time"].get<double>(), stopped, 1e-9);
  EXPECT_NEAR(stopped, 64.2, 1e-6);
  EXPECT_FALSE(disk["record"].contains("is_sgm"));
}

// Time spent in the pause is dropped and not made up later: 3 s paused and 1 s running take the
// clock from 10 to 11.
TEST(SecretGame, TheClockHoldsWhileTheLevelIsPaused) {
  qvtest::GameEnv env;
  LoadWithClock(env, 10);
  eng::Send(eng::msg::kLevelPause, {{"pause", 1}});
  env->Advance(3);
  EXPECT_NEAR(eng::O(kClock).clock_value(), 10, 1e-9);
  eng::Send(eng::msg::kLevelPause, {{"pause", 0}});
  env->Advance(1);
  EXPECT_NEAR(eng::O(kClock).clock_value(), 11, 1e-6);
}

}  // namespace
