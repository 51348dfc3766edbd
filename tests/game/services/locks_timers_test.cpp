/*
 * Checks the input locks and the delayed calls that can hold them. Locks are switched through the
 * level hub and seen from two sides: the answer of the call and the blocker operations that a spy
 * records on the interface. Timers are objects under cmn_timers, so tests look them up, delete
 * them and move the engine's clock to make them fire. The two meet in locked timers, which take
 * the general lock at the start and give it back just before their function runs.
 */
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "tests/game/services/services_env.h"

namespace {

using game::CommonImpl;
using game::ld;
using svtest::Spy;

const std::vector<std::string> kLockOps = {"LockShow",   "LockHide",       "LockShowRm",
                                           "LockHideRm", "LockShowCustom", "LockHideCustom"};

TEST(Locks, TheGeneralLockIsAFlagNotACounter) {
  qvtest::GameEnv env;
  env.StartLevel();
  Spy blockers("interface", kLockOps);
  EXPECT_TRUE(ld().Lock(1));
  EXPECT_FALSE(ld().Lock(1)) << "a second lock while locked is refused";
  // The refused second lock still asks the interface to show its blocker.
  EXPECT_EQ(blockers.calls(), (std::vector<std::string>{"LockShow()", "LockShow()"}));
  // One release from anyone frees it; the next lock is taken again.
  EXPECT_TRUE(ld().Lock(0));
  EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
  EXPECT_TRUE(ld().Lock(1));
  EXPECT_TRUE(ld().Lock(0));
  EXPECT_TRUE(ld().Lock(0)) << "releasing a free lock is fine";
  // Each of the three releases hides the blocker, even the one made while nothing was locked.
  EXPECT_EQ(blockers.count("LockHide()"), 3u);
  // Other values switch nothing.
  blockers.clear();
  // Calling with no value at all also answers true and leaves the lock alone.
  EXPECT_TRUE(eng::Call("common_impl", "Lock", {}).truthy());
  EXPECT_TRUE(ld().Lock(5));
  EXPECT_TRUE(blockers.calls().empty());
}

TEST(Locks, RoomAndNamedBlockersAndTheDebugIndicators) {
  qvtest::GameEnv env;
  env.StartLevel();
  Spy blockers("interface", kLockOps);
  // The indicators are found by name. They are created here so that the lock has something to
  // colour: (1, 0, 1) while locked and (0, 1, 1) when free.
  eng::Obj lamp = eng::Create(eng::Kind::Sprite, "spr_cheater_current_lock", eng::LevelRoot());
  eng::Obj rmlamp = eng::Create(eng::Kind::Sprite, "spr_cheater_current_rmlock", eng::LevelRoot());
  ld().Lock(1);
  EXPECT_EQ(lamp.color(), (std::array<double, 3>{1, 0, 1}));
  ld().Lock(0);
  EXPECT_EQ(lamp.color(), (std::array<double, 3>{0, 1, 1}));
  ld().LockRm(1);
  ld().LockCustom("complex", 1);
  ld().LockCustom("complex", 0);
  EXPECT_EQ(rmlamp.color(), (std::array<double, 3>{0, 1, 1}));
  ld().LockRm(0);
  EXPECT_EQ(blockers.calls(), (std::vector<std::string>{"LockShow()", "LockHide()", "LockShowRm()",
                                                        "LockShowCustom(complex)", "LockHideCustom(complex)",
                                                        "LockHideRm()"}));
}

// The delayed calls, without the music rotation's hand-over that runs beside them.
std::vector<std::string> TimerNames() {
  std::vector<std::string> out;
  for (const eng::Obj& t : eng::O("cmn_timers").children())
    if (t.name() != "tmr_sound_theme") out.push_back(t.name());
  return out;
}

TEST(Timers, AnAnonymousTimerIsGoneBeforeItsFunctionRuns) {
  qvtest::GameEnv env;
  env.StartLevel();
  int calls = 0;
  std::vector<std::string> inside;
  ld().StartTimer(0.5, [&] {
    ++calls;
    inside = TimerNames();
  });
  std::vector<std::string> pending = TimerNames();
  // An ASSERT, because the next lines read the first entry.
  ASSERT_EQ(pending.size(), 1u);
  const std::string prefix = "tmr_global_temp_timer_";
  ASSERT_EQ(pending[0].rfind(prefix, 0), 0u) << pending[0];
  // The rest of the name is a number from 1 to 10000.
  int n = std::stoi(pending[0].substr(prefix.size()));
  EXPECT_TRUE(n >= 1 && n <= 10000);
  // The two advances bracket the 0.5 s: nothing has run at 0.45 s, and the function has run once
  // at 0.55 s.
  env->Advance(0.45);
  EXPECT_EQ(calls, 0);
  env->Advance(0.1);
  EXPECT_EQ(calls, 1);
  // The list was taken inside the function and is empty, so the timer had already left cmn_timers
  // by then.
  EXPECT_TRUE(inside.empty());
  env->Advance(1);
  EXPECT_EQ(calls, 1);
}

TEST(Timers, AZeroTimerFiresOnTheNextFrame) {
  qvtest::GameEnv env;
  env.StartLevel();
  int calls = 0;
  ld().StartTimer(0, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  env->Frame();
  EXPECT_EQ(calls, 1);
}

TEST(Timers, ALockedTimerHoldsTheLockUntilItsFunction) {
  qvtest::GameEnv env;
  env.StartLevel();
  Spy blockers("interface", kLockOps);
  // Starts as true, so that the later false can only come from the function having run.
  bool locked_inside = true;
  std::vector<std::string> before;
  ld().StartTimer(0.3, [&] {
    locked_inside = CommonImpl::Get()->LockStateNow();
    before = blockers.calls();
  }, true);
  EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
  EXPECT_FALSE(ld().Lock(1)) << "the timer holds the general lock";
  env->Advance(0.4);
  EXPECT_FALSE(locked_inside);
  // Stops here if the function did not run or nothing was recorded, since back() needs an entry.
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(before.back(), "LockHide()");
}

TEST(Timers, NamedTimersCanBeTestedAndCancelled) {
  qvtest::GameEnv env;
  env.StartLevel();
  int first = 0, second = 0, cancelled = 0;
  ld().StartTimer("tmr_fx_door", 0.5, [&] { ++first; });
  EXPECT_EQ(eng::O("tmr_fx_door").parent().name(), "cmn_timers");
  // A second call while one is pending does not start.
  ld().StartTimer("tmr_fx_door", 0.1, [&] { ++second; });
  ld().StartTimer("tmr_fx_gone", 0.2, [&] { ++cancelled; }, true);
  // Deleting the object is the way to cancel: the function then does not run, and neither does the
  // release of the lock.
  eng::O("tmr_fx_gone").del();
  env->Advance(1);
  EXPECT_EQ(first, 1);
  // The first timer keeps both its delay and its function; the later request with the shorter
  // delay is dropped.
  EXPECT_EQ(second, 0);
  EXPECT_EQ(cancelled, 0);
  EXPECT_FALSE(eng::Exists("tmr_fx_door"));
  EXPECT_TRUE(CommonImpl::Get()->LockStateNow()) << "a cancelled locked timer leaves its lock on";
}

TEST(Timers, ByNameAndWithoutTheTemplate) {
  qvtest::GameEnv env;
  env.StartLevel();
  int calls = 0;
  eng::Value f([&] { ++calls; });
  // The delay may arrive as text. In the next call the number comes first, so that timer is
  // anonymous, and the 1 at the end asks for the lock.
  eng::Call("common_impl", "StartTimer", {"tmr_fx_named", "0.2", f});
  eng::Call("common_impl", "StartTimer", {0.2, f, 1});
  EXPECT_TRUE(eng::Exists("tmr_fx_named"));
  EXPECT_TRUE(CommonImpl::Get()->LockStateNow());
  // Timers are normally copied from this object. Without it the failed copy is traced, but the
  // delayed call must still happen.
  eng::O("tmr_common_timer").del();
  ld().StartTimer(0.2, [&] { ++calls; });
  EXPECT_TRUE(svtest::Traced(env, "Error in CopyObj: fromname not exist; tmr_common_timer; "));
  env->Advance(0.3);
  // One call each from the named timer, the locked one and the one started without the template.
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(CommonImpl::Get()->LockStateNow());
}

}  // namespace
