// The hint and skip buttons: one recharge serves both.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/messages.h"
#include "game/interface/int_button_recharge_impl.h"
#include "game/shared/common/events.h"
#include "tests/game/hud/hud_env.h"

namespace {

using hudenv::Charging;
using hudenv::GetTime;
using hudenv::HintFrame;
using hudenv::Remaining;
using hudenv::Span;
// Checks how the hint and skip buttons recharge: how long they take, what their progress video
// shows, what is saved and what a press reports. A recharge has a timer, which counts down, and a
// span, against which progress is measured; the two differ on purpose, and the remaining time
// divided by the span is the fraction saved. The tests start a recharge through the interface, the
// save or a mini-game, move game time forward, and compare timer, span and video frame. The charge
// state is separate from the timer, which may still hold a remainder when a button is charged.
constexpr const char* kHint = "int_button_hint";
constexpr const char* kSkip = "int_button_skip";

// Matches the whole recorded call, so a sound played with further arguments would not be counted.
size_t Sounds(const svtest::Spy& spy, const std::string& sound) { return spy.count("SoundSfx(" + sound + ")"); }

TEST(ProgressFrame, SpreadsEvenlyThenRunsTheLastFramesAndStaysWithinTheVideo) {
  // Frames 0 to 801 cover the span less its last 5.5 s, and frames 801 to 900 cover those 5.5 s;
  // fractions are cut. With 30 s left of 60: 30 / 54.5 * 801 is 440.9, so 440. A span of 5.5 s or
  // less uses the tail alone: 7 s left gives 801 - 1.5 / 5.5 * 99 = 774. Results outside the video
  // are held at 0 or 900.
  const struct {
    double span, remaining;
    int frame;
  } cases[] = {
      {58.5, 60, 0},     // the begin allowance
      {58.5, 58.5, 0},   {58.5, 5.5, 801}, {58.5, 0, 900}, {60, 30, 440}, {60, 41, 279},
      {5.5, 7, 774},     // a span of the tail only: no division by nothing
      {5.5, 5.5, 801},   {0.03, 1, 882},   {6.5, 6, 400},  {6.5, 5.5, 801},
      {60, 1e9, 0},      {60, -5, 900},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::ProgressFrame(c.span, c.remaining), c.frame) << c.span << " with " << c.remaining << " left";
}

// One recharge to start and what it must look like. The timer is the mode's full time multiplied
// by the fraction and cut to whole seconds. If that equals the full time, the span is 1.5 s
// shorter, but at least 0.03 s; otherwise the span is the full time itself.
struct RechargeCase {
  const char* what;
  eng::Json mode;
  const char* config_key;  // "" for the shipped configuration
  double config_value;
  double fraction;
  double timer, span;
  bool hardcore;
  int first_frame;  // the progress video's frame at the start
};

// A recharge run to its end: the timer and span at its start, frames within
// the video and never going back, the charge found at the timer's end with
// one sound.
TEST(HintRecharge, TimeSpanAndFramesFollowTheModeAndTheFraction) {
  using hudenv::Mode;
  // Three rows traced: advanced 60 s at fraction 1 gives timer 60, equal to the full time, so span
  // 58.5. Casual 45 is halved to 22.5 and cut to 22, which is not the full time, so the span stays
  // 22.5 and the video starts at 0.5 / 17 * 801, frame 23. A fraction of 1.03 gives 61.8, cut to
  // 61 over a span of 60, and more time left than span holds the video at frame 0.
  const RechargeCase cases[] = {
      {"advanced, default time", Mode(1), "", 0, 1, 60, 58.5, false, 0},
      {"casual halves", Mode(0), "", 0, 1, 30, 28.5, false, 0},
      {"casual configured 45: 22 s is not the full time", Mode(0), "hint_time_casual", 45, 1, 22, 22.5, false, 23},
      {"custom with hints takes its seconds unhalved", Mode(3, {{"hint", true}, {"hint_value", 45}}), "", 0, 1, 45, 43.5,
       false, 0},
      {"custom without hints: the advanced time, hardcore look", Mode(3, {{"hint", false}, {"hint_value", 45}}), "", 0,
       1, 60, 58.5, true, 0},
      {"a full time of 1 s: the least span", Mode(1), "hint_time_adv", 1, 1, 1, 0.03, false, 882},
      {"1.5 s: 1 s is not the full time", Mode(1), "hint_time_adv", 1.5, 1, 1, 1.5, false, 882},
      {"7 s: a span of the tail only", Mode(1), "hint_time_adv", 7, 1, 7, 5.5, false, 774},
      {"6.5 s", Mode(1), "hint_time_adv", 6.5, 1, 6, 6.5, false, 400},
      {"half of a recharge", Mode(1), "", 0, 0.5, 30, 60, false, 440},
      {"a saved fraction above 1", Mode(1), "", 0, 1.03, 61, 60, false, 0},
      // A saved mode the game never writes reads as casual, as announced:
      // the casual time, halved.
      {"a saved mode 7", {{"gamemode", 7}}, "hint_time_casual", 45, 1, 22, 22.5, false, 23},
      {"a saved mode -1", {{"gamemode", -1}}, "hint_time_casual", 45, 1, 22, 22.5, false, 23},
      {"a saved mode 0.5", {{"gamemode", 0.5}}, "hint_time_casual", 45, 1, 22, 22.5, false, 23},
      {"a saved mode 1e300", {{"gamemode", 1e300}}, "hint_time_casual", 45, 1, 22, 22.5, false, 23},
      // Custom seconds are whole, 15 to 90 as the dialog sets them; any
      // other saved number reads as the default minute.
      {"custom seconds saved as 1e308", Mode(3, {{"hint", true}, {"hint_value", 1e308}}), "", 0, 1, 60, 58.5, false, 0},
      {"custom seconds saved negative", Mode(3, {{"hint", true}, {"hint_value", -30}}), "", 0, 1, 60, 58.5, false, 0},
      {"custom seconds past the dialog's 90", Mode(3, {{"hint", true}, {"hint_value", 600}}), "", 0, 1, 60, 58.5, false,
       0},
      {"custom seconds saved as text", Mode(3, {{"hint", true}, {"hint_value", "45"}}), "", 0, 1, 60, 58.5, false, 0},
      {"custom seconds with a fraction are cut", Mode(3, {{"hint", true}, {"hint_value", 45.7}}), "", 0, 1, 45, 43.5,
       false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    // The case's mode goes over the advanced mode that Load has just written, and before the level
    // loads, so the button starts in it.
    hudenv::Load(env, [&](eng::Json& rec) { rec.update(c.mode); });
    // Set after the level has loaded and still in force, because the times are worked out when the
    // recharge starts.
    if (*c.config_key) env->config().Set(c.config_key, c.config_value);
    EXPECT_EQ(eng::O("obj_int_button_hint_hardcore").visible(), c.hardcore);
    EXPECT_EQ(eng::O("obj_int_button_hint_active").visible(), !c.hardcore);
    svtest::Spy sound("common_impl", {"SoundSfx"});
    EXPECT_EQ(GetTime(kHint), 0) << "charged";

    eng::Call("interface", "ButtonHintReload", {c.fraction});
    EXPECT_TRUE(Charging(kHint));
    EXPECT_NEAR(Remaining(kHint), c.timer, 1e-9);
    EXPECT_NEAR(Span(kHint), c.span, 1e-9);
    // This is the value that gets saved. Right after a full start it lies above 1: 60 / 58.5 is
    // about 1.026.
    EXPECT_NEAR(eng::Call("interface", "ButtonHintGetTime").num(), c.timer / c.span, 1e-9);
    EXPECT_EQ(HintFrame(), c.first_frame);

    int last = HintFrame();
    double t = 0;
    // The time limit ends the loop even if the button never charges; the check after the loop then
    // reports it.
    while (Charging(kHint) && t < c.timer + 1) {
      env->Frame();
      t += env->step();
      // Reaching the charge puts the video back on frame 0, which the check below would take for a
      // step backwards.
      if (!Charging(kHint)) break;
      const int f = HintFrame();
      EXPECT_GE(f, last) << "at " << t;
      EXPECT_LE(f, 900) << "at " << t;
      last = f;
      // At 1.4 s there are 58.6 s left, still more than the span of 58.5 s, so the progress has
      // not begun.
      if (c.timer == 60 && c.span == 58.5 && std::fabs(t - 1.4) < 1e-6) {
        EXPECT_EQ(f, 0) << "the begin allowance";
      }
      if (c.timer == 60 && c.span == 58.5 && std::fabs(t - 54.5) < 1e-6) {
        EXPECT_EQ(f, 801) << "5.5 s left";
      }
    }
    EXPECT_FALSE(Charging(kHint));
    EXPECT_GE(t, c.timer - 1e-6);
    // The charge is noticed by a poll and not by the timer itself, so it may come up to one poll
    // interval late, plus a little for the frame step.
    EXPECT_LE(t, c.timer + game::RechargeButtonImpl::POLL_TIME + 0.02);
    EXPECT_EQ(Sounds(sound, "reserved/aud_hinton"), 1u);
    EXPECT_EQ(HintFrame(), 0) << "put back on its first frame";
    EXPECT_FALSE(eng::O("vid_int_button_hint_close").visible()) << "no discharge without a used hint";
    EXPECT_EQ(GetTime(kHint), 0);
  }
}

TEST(HintRecharge, AUsedHintSavedAtTheMainMenuGoesOnAfterTheLevelAndTheHotKeyChargesSilently) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = true;
  qvtest::GameEnv env(opt);
  hudenv::Load(env);
  // The hint's spend, as the gameplay services make it.
  eng::Call("interface", "ButtonHintReload", {1});
  // The reload alone shows no discharge, so the spend makes this second call; the progress video
  // stays hidden until the discharge is over.
  eng::Call("int_button_hint_impl", "StartAnimReloadBegin");
  eng::Obj discharge("vid_int_button_hint_close"), progress("vid_int_button_hint_loader");
  EXPECT_TRUE(discharge.visible() && discharge.video_playing());
  EXPECT_FALSE(progress.visible());
  env->Advance(1.5);
  EXPECT_FALSE(discharge.visible());
  EXPECT_TRUE(progress.visible());
  EXPECT_EQ(HintFrame(), 0);
  // With the 1.5 s above this makes 30 s used of 60, leaving the 30 s whose fraction of 58.5 is
  // saved below.
  env->Advance(28.5);

  eng::Send(eng::msg::kMainMenu);
  env->Advance(1);
  EXPECT_NEAR(game::Num(game::ProgressCommon("std"), "hinttimer", -1), 30 / 58.5, 1e-6);

  game::Common::Get()->LevelSwitch("level", {});
  env->Advance(1.5);
  // The saved 30 / 58.5 is taken of the full 60 s: 30.77, cut to 30. That is no longer the full
  // time, so the span is 60 and no begin allowance applies.
  EXPECT_TRUE(Charging(kHint));
  EXPECT_NEAR(Remaining(kHint), 30 - 1.5 + env->step(), 0.05) << "30 s restored, then the level's first moments";
  EXPECT_NEAR(Span(kHint), 60, 1e-9);
  EXPECT_FALSE(discharge.visible());

  svtest::Spy sound("common_impl", {"SoundSfx"});
  env->Advance(1);
  // The key changes only the charge state. The timer runs on, so its remainder and the reported
  // time differ from here.
  eng::Send(eng::msg::kDebugKey, {{"key", 72}});
  EXPECT_FALSE(Charging(kHint));
  EXPECT_GT(Remaining(kHint), 0) << "the cut-short recharge keeps its remainder";
  EXPECT_EQ(GetTime(kHint), 0) << "a charged button reports nothing left";
  env->Advance(1);
  EXPECT_FALSE(eng::O("tmr_int_button_hint_reload_anim").timer_playing()) << "no poll left";
  // Longer than the remainder, so the timer's own end falls within this wait and must not play the
  // sound late.
  env->Advance(60);
  EXPECT_EQ(Sounds(sound, "reserved/aud_hinton"), 0u);
  eng::Send(eng::msg::kMainMenu);
  env->Advance(1);
  // Saved as 0 because the button was charged; the -1 default would show that nothing had been
  // written.
  EXPECT_EQ(game::Num(game::ProgressCommon("std"), "hinttimer", -1), 0);
}

// Anyone may send the debug-key message: the hot keys act only with the
// debug switch, and only on their own whole key code.
TEST(RechargeButtons, TheHotKeysNeedTheDebugSwitchAndTheirWholeKey) {
  // The keys 72.9 and 83.5 would match if they were cut to whole numbers, so they show that the
  // code is compared uncut.
  const struct {
    const char* button;
    double key;
    bool debug, charges;
  } cases[] = {
      {kHint, 72, true, true},  {kHint, 72, false, false}, {kHint, 72.9, true, false},
      {kSkip, 83, true, true},  {kSkip, 83, false, false}, {kSkip, 83.5, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.key) + (c.debug ? " debug" : ""));
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = c.debug;
    qvtest::GameEnv env(opt);
    hudenv::Load(env);
    // The skip button begins recharging by itself when a mini-game is first entered, whereas the
    // hint needs an explicit reload.
    if (c.button == std::string(kSkip))
      hudenv::Enter(env, "mg_fxpuzzle");
    else
      eng::Call("interface", "ButtonHintReload", {1});
    // Without a running recharge the check below would find the button charged whatever the key
    // did.
    ASSERT_TRUE(Charging(c.button));
    eng::Send(eng::msg::kDebugKey, {{"key", c.key}});
    EXPECT_EQ(!Charging(c.button), c.charges);
  }
}

TEST(HintRecharge, RestoredFromTheSaveAtLevelLoadTakesNoAllowance) {
  qvtest::GameEnv env;
  // Written before the level loads, as if left by an earlier session: 30 s of a 58.5 s span, which
  // restores as 30 s of 60.
  hudenv::Load(env, [](eng::Json& rec) { rec["progress"]["std"]["common"]["hinttimer"] = 30 / 58.5; });
  EXPECT_TRUE(Charging(kHint));
  EXPECT_NEAR(Span(kHint), 60, 1e-9);
  EXPECT_NEAR(Remaining(kHint), 30 - 1.5 + env->step(), 0.05);
}

// The saved recharge is a fraction of the full time, up to the little above
// 1 that the button saves just after a used hint. Anything else is damaged:
// the player finds the hint charged at a press, and the trace names the value.
TEST(HintRecharge, ADamagedSavedRechargeLeavesTheHintChargedAndIsTold) {
  // The upper limit is 60 / 58.5, about 1.0256, so 1.03 is refused here although a direct reload
  // call accepts it. Text, null, true and an array are refused as well, even an array that holds a
  // good fraction.
  const struct {
    eng::Json saved;
    double timer;  // the recharge restored; 0: charged
  } cases[] = {
      {2147483648LL, 0}, {1e308, 0},  {-1, 0},   {2.5, 0},        {1.03, 0},
      {"x", 0},          {nullptr, 0}, {true, 0}, {eng::Json::array({0.5}), 0},
      {0, 0},            {0.5, 30},   {1, 60},   {60 / 58.5, 61},  // the most the button saves
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved.dump());
    qvtest::GameEnv env;
    hudenv::Load(env, [&](eng::Json& rec) { rec["progress"]["std"]["common"]["hinttimer"] = c.saved; });
    const bool told = env->trace().Contains("save: \"hinttimer\" holds " + c.saved.dump() + ", refused");
    // A saved 0 is the ordinary charged state and leaves no trace line; every other row that ends
    // up charged must be reported.
    EXPECT_EQ(told, c.timer == 0 && c.saved != 0);
    EXPECT_EQ(Charging(kHint), c.timer > 0);
    if (c.timer > 0) {
      EXPECT_NEAR(Remaining(kHint), c.timer - 1.5 + env->step(), 0.05);
    }
    hudenv::Heard hint(game::Event_ButtonHint_Click);
    hudenv::Click(env, "obj_int_button_hint_button");
    // Stops the test here if no message came, since the next line reads the first payload.
    ASSERT_EQ(hint.payloads.size(), 1u);
    EXPECT_EQ(hint.payloads[0]["hint_state"], c.timer == 0) << "charged at the press";
  }
}

TEST(HintRecharge, AModeChangeWhileChargingRecomputesUnlessHardcore) {
  // The save is written before the change is announced, so whatever reacts to the announcement
  // already finds the new mode and its custom settings.
  auto to = [](int mode, eng::Json custom = eng::Json::object()) {
    game::Save()["gamemode"] = mode;
    game::Save()["gamemode_custom"] = custom;
    game::Common::Get()->UpdateGameMode(mode);
  };
  {
    SCOPED_TRACE("casual to advanced with 10 s of a used hint left");
    qvtest::GameEnv env;
    hudenv::Load(env, [](eng::Json& rec) { rec["gamemode"] = 0; });
    eng::Call("interface", "ButtonHintReload", {1});
    env->Advance(20);
    to(1);
    // Casual gives 30 s over a span of 28.5, so 10 s are left: 10 / 28.5 of the new 60 s is 21.05,
    // cut to 21. The share of the recharge is kept, not the seconds.
    EXPECT_NEAR(Remaining(kHint), 21, 1e-9);
    EXPECT_NEAR(Span(kHint), 60, 1e-9);
  }
  {
    SCOPED_TRACE("to hardcore: the look only");
    qvtest::GameEnv env;
    hudenv::Load(env);
    eng::Call("interface", "ButtonHintReload", {1});
    env->Advance(10);
    const double left = Remaining(kHint);
    to(2);
    EXPECT_TRUE(eng::O("obj_int_button_hint_hardcore").visible());
    EXPECT_FALSE(eng::O("obj_int_button_hint_active").visible());
    EXPECT_TRUE(eng::O("obj_int_button_hint_button").visible() && eng::O("obj_int_button_hint_button").input());
    // A recompute would have shown: 50 / 58.5 of 60 s would give a timer of 51 and a span of 60.
    EXPECT_NEAR(Remaining(kHint), left, 1e-9);
    EXPECT_NEAR(Span(kHint), 58.5, 1e-9);
  }
  // The sparkle setting changes only which mode is announced; the look and the recomputed time
  // must be the same both ways.
  for (bool sparkle : {false, true}) {
    SCOPED_TRACE(sparkle ? "custom without hints, announced as casual" : "custom without hints");
    qvtest::GameEnv env;
    hudenv::Load(env, [](eng::Json& rec) { rec["gamemode"] = 0; });
    eng::Call("interface", "ButtonHintReload", {1});
    env->Advance(20);
    to(3, {{"hint", false}, {"sparkle_area", sparkle}});
    EXPECT_TRUE(eng::O("obj_int_button_hint_hardcore").visible());
    EXPECT_NEAR(Remaining(kHint), 21, 1e-9) << "recomputed for the advanced time";
  }
}

TEST(RechargeButtons, APressSendsTheChargeStateInEveryModeWithTheirOwnExtras) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = "android";
  qvtest::GameEnv env(opt);
  // Hardcore is the mode in which the hint could be expected to stay silent, so the presses are
  // tried there.
  hudenv::Load(env, [](eng::Json& rec) { rec["gamemode"] = 2; });
  hudenv::Heard hint(game::Event_ButtonHint_Click), skip(game::Event_ButtonSkip_Click),
      zoom(eng::msg::kHoZoomReset);
  hudenv::Click(env, "obj_int_button_hint_button");
  eng::Call("interface", "ButtonHintReload", {1});
  // The backing sprite is a second place to press and must send the same message; by now the
  // recharge runs, so the state is false.
  hudenv::Click(env, "spr_int_button_hint_button_back");
  ASSERT_EQ(hint.payloads.size(), 2u) << "sent in hardcore too";
  EXPECT_EQ(hint.payloads[0]["hint_state"], true);
  EXPECT_EQ(hint.payloads[1]["hint_state"], false);
  // Each hint press resets the zoom, whether the hint was charged or not.
  EXPECT_EQ(zoom.payloads.size(), 2u);
  EXPECT_EQ(env->platform().Count("analytics"), 2u);
  EXPECT_EQ(env->platform().log().back().second["code"], 19);

  // The skip button stands only in a mini-game; `port` tells a skipped win.
  eng::Module* port = env->modules().Put(std::make_unique<eng::Module>("port"));
  bool skip_mg = false;
  // Stands in for the field that the skip button writes, so the local flag shows whether a press
  // set it.
  port->DefField("skip_mg", [&] { return eng::Value(skip_mg); }, [&](const eng::Value& v) { skip_mg = v.truthy(); });
  hudenv::Enter(env, "mg_fxpuzzle");
  env->Advance(0.3);
  hudenv::Click(env, "obj_int_button_skip_button");
  ASSERT_EQ(skip.payloads.size(), 1u);
  EXPECT_EQ(skip.payloads[0]["skip_ready"], false);
  EXPECT_TRUE(skip_mg);
  EXPECT_EQ(zoom.payloads.size(), 2u) << "the skip resets no zoom";
  // Still the two from the hint presses: the skip press reports nothing.
  EXPECT_EQ(env->platform().Count("analytics"), 2u);
}

TEST(RechargeButtons, TheIdleCycleKeepsOneTimerWithinItsDelaysAndALevelPauseHoldsTheRecharge) {
  qvtest::GameEnv env;
  hudenv::Load(env);
  // The hint waits 3 to 5 s in steps of 0.1 s, the skip 3, 4 or 5 whole
  // seconds; many draws meet every allowed delay and no other.
  std::set<int> tenths;
  for (int t = 30; t <= 50; ++t) tenths.insert(t);
  const struct {
    const char* button;
    std::set<int> tenths;
  } idles[] = {{"int_button_hint", tenths}, {"int_button_skip", {30, 40, 50}}};
  for (const auto& c : idles) {
    SCOPED_TRACE(c.button);
    const std::string b = c.button;
    std::set<int> delays;
    // With 21 possible hint delays, 400 draws make it very unlikely that one is missed, so the set
    // of delays can be compared exactly.
    for (int i = 0; i < 400; ++i) {
      eng::Call(b + "_impl", "ChangeToStatic");
      // The second call comes while the first delay is still running; one timer and one visible
      // video must remain.
      eng::Call(b + "_impl", "ChangeToStatic");
      eng::Obj timer("tmr_" + b + "_static");
      ASSERT_TRUE(timer.exists());
      const double tenth = timer.get()->extra->timer_time * 10;
      // Shows that the delay is a whole number of tenths before it is rounded into the set.
      EXPECT_NEAR(tenth, std::round(tenth), 1e-9);
      delays.insert(int(std::lround(tenth)));
      size_t shown = 0;
      for (const char* v : {"_static", "_static_2", "_static_3"}) shown += eng::O("vid_" + b + v).visible();
      EXPECT_EQ(shown, 1u);
    }
    EXPECT_EQ(delays, c.tenths);
  }
  eng::Call("int_button_hint_impl", "ChangeToStatic");

  // The idle video plays after its delay and starts the next delay at its end.
  const double delay = eng::O("tmr_int_button_hint_static").get()->extra->timer_time;
  env->Advance(delay + 0.05);
  EXPECT_FALSE(eng::Exists("tmr_int_button_hint_static"));
  // Long enough for the idle video to end, after which a new delay timer must exist.
  env->Advance(2);
  EXPECT_TRUE(eng::Exists("tmr_int_button_hint_static"));

  eng::Call("interface", "ButtonHintReload", {1});
  EXPECT_FALSE(eng::Exists("tmr_int_button_hint_static")) << "no idle cycle while charging";
  env->Advance(5);
  const double left = Remaining(kHint);
  // The pause makes the button inactive and stops its timer, so 10 s pass without shortening the
  // recharge; after the pause it goes on from the same remainder.
  env->SetLevelPause(true);
  EXPECT_FALSE(eng::O(kHint).active());
  env->Advance(10);
  EXPECT_NEAR(Remaining(kHint), left, 1e-9);
  env->SetLevelPause(false);
  EXPECT_TRUE(eng::O(kHint).active());
  env->Advance(1);
  EXPECT_NEAR(Remaining(kHint), left - 1, 1e-6);
}

TEST(SkipRecharge, EachMiniGameKeepsItsOwnFractionAndAChargedOneSavesNothingLeft) {
  qvtest::GameEnv env;
  // Adds a second mini-game with its own win event before the environment starts, so two saved
  // fractions can be kept apart.
  hudenv::Load(env, {}, [](fx::Hooks& h) {
    h.rooms.push_back("mg_fxlock");
    h.events.push_back("win_fxlock");
  });
  // The fraction is filed under the game's win event, not its room; -1 stands for no saved value.
  auto skiptimer = [](const char* game) { return game::Num(game::ProgressRecord("std", game), "skiptimer", -1); };
  eng::Obj begin("vid_int_button_skip_reload_begin");

  hudenv::Enter(env, "mg_fxpuzzle");
  EXPECT_TRUE(eng::O(kSkip).visible());
  EXPECT_FALSE(eng::O(kHint).input()) << "the hint button leaves";
  EXPECT_TRUE(begin.visible() && begin.video_playing()) << "the first show begins from the beginning";
  EXPECT_NEAR(Span(kSkip), 58.5, 1e-9);
  // The recharge starts as Enter returns, since 59.9 s later exactly 0.1 s is left.
  env->Advance(59.9);
  EXPECT_TRUE(Charging(kSkip));
  // 0.1 s left of a 58.5 s span: 5.4 s into the last 5.5 s, whose 99 frames
  // follow the first 801.
  EXPECT_NEAR(Remaining(kSkip), 0.1, 1e-6);
  EXPECT_EQ(hudenv::SkipFrame(), 898);
  env->Advance(0.2);
  EXPECT_FALSE(Charging(kSkip));
  // Unlike the hint's video, which goes back to frame 0, the skip's stays at its end.
  EXPECT_EQ(hudenv::SkipFrame(), 900) << "left on its last frame";
  hudenv::Enter(env, "rm_fxhall");
  EXPECT_EQ(skiptimer("win_fxpuzzle"), 0);

  hudenv::Enter(env, "mg_fxlock");
  // The other game's finished recharge does not carry over: this one has no saved fraction and
  // starts in full.
  EXPECT_TRUE(begin.video_playing());
  env->Advance(19.5);
  hudenv::Enter(env, "rm_fxhall");
  // 60 less 19.5 would be 40.5; the recharge runs half a second more while the room is left, so 40
  // s are saved.
  EXPECT_NEAR(skiptimer("win_fxlock"), 40 / 58.5, 1e-9);

  hudenv::Enter(env, "mg_fxlock");
  EXPECT_FALSE(begin.video_playing()) << "a restored fraction starts on the progress";
  // 40 / 58.5 of 60 s is 41.03, cut to 41; with the span now 60, 19 / 54.5 * 801 gives frame 279.
  EXPECT_NEAR(Remaining(kSkip), 41, 1e-9);
  EXPECT_NEAR(Span(kSkip), 60, 1e-9);
  EXPECT_EQ(hudenv::SkipFrame(), 279);
  env->Advance(5);
  hudenv::Enter(env, "rm_fxhall");
  const double lock_left = skiptimer("win_fxlock");
  // 41 less 5 less the half second of leaving is 35.5, now divided by the span of 60.
  EXPECT_NEAR(lock_left, 35.5 / 60, 1e-9);

  // The charged game comes after a recharging one: the timer still holds
  // the other game's remainder.
  hudenv::Enter(env, "mg_fxpuzzle");
  EXPECT_FALSE(Charging(kSkip));
  // The remainder belongs to the lock game. Saving it on leaving would turn this charged game into
  // a recharging one, so the charge state must decide and 0 is written.
  EXPECT_GT(Remaining(kSkip), 0);
  hudenv::Enter(env, "rm_fxhall");
  EXPECT_EQ(skiptimer("win_fxpuzzle"), 0);
  EXPECT_NEAR(skiptimer("win_fxlock"), lock_left, 1e-9);
}

TEST(SkipRecharge, TheHotKeyChargesAtOnceAndTheTimerRunsOutUnheard) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.debug = true;
  qvtest::GameEnv env(opt);
  hudenv::Load(env);
  hudenv::Enter(env, "mg_fxpuzzle");
  // Created after the mini-game is entered, so the sounds of entering are not in its list.
  svtest::Spy sound("common_impl", {"SoundSfx"});
  env->Advance(10);
  eng::Send(eng::msg::kDebugKey, {{"key", 83}});
  EXPECT_FALSE(Charging(kSkip));
  // The look changes with the key and does not wait for the timer, which still has about 50 s to
  // run.
  EXPECT_FALSE(eng::O("obj_int_button_skip_reload").visible());
  EXPECT_TRUE(eng::O("obj_int_button_skip_static").visible());
  EXPECT_EQ(GetTime(kSkip), 0);
  // With the 10 s above this passes the full 60 s, so the timer ends while the button is already
  // charged.
  env->Advance(52);
  EXPECT_EQ(Remaining(kSkip), 0);
  EXPECT_EQ(sound.calls(), std::vector<std::string>{}) << "no sound at a skip's end";
  // The idle cycle that began with the early charge is still going after the timer's end.
  EXPECT_TRUE(eng::Exists("tmr_int_button_skip_static"));
}

}  // namespace
