// The frame: what runs in which order, when things fall due, and how the
// clock turns seconds into frames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/api.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Kind;
using eng::Obj;
using Seen = std::vector<std::string>;

// Runs an engine frame by frame, with no real waiting, and notes in `seen` the order in which
// callbacks fire. A test starts timers, animations, sounds and the like with callbacks from Mark,
// moves time on with Frame, Advance or Settle, and compares the whole list, so that an extra,
// missing or misplaced call shows. Times are mostly given in multiples of step(), the length of
// one frame, a sixtieth of a second.
class FrameOrder : public ::testing::Test {
 protected:
  eng::Handler Mark(const std::string& what) {
    // The word is copied into the callback, because the reference it came by is gone when the
    // callback fires frames later.
    return [this, what] { seen.push_back(what); };
  }
  Obj Timer(const std::string& name) { return eng::Create(Kind::Timer, name, eng::LevelRoot()); }
  double step() { return e->step(); }

  qvtest::TestEngine e;
  Seen seen;
};

TEST_F(FrameOrder, NextFrameCallsComeFirstThenEachGroupInItsFixedOrder) {
  Obj lvl = eng::LevelRoot();
  // Flight, video, sound, timer and animation get no duration, and the sequence has one frame at
  // 60 a second. So everything falls due in the first frame and only the order of the groups
  // decides.
  e->runtime().SetFlightTime(0);
  eng::Create(Kind::Sprite, "spr_bird", lvl);
  eng::Create(Kind::Sprite, "spr_nest", lvl).pos(100, 100);
  Obj film = eng::Create(Kind::Video, "vid_film", lvl);
  film.get()->extra.mut().video_duration = 0;
  Obj walker = eng::Create(Kind::Anim, "anm_walker", lvl);
  walker.get()->sequences["step"] = {1, 60};
  Obj box = eng::Create(Kind::Sprite, "spr_box", lvl);

  // Started in the reverse of the order they must fire in.
  e->runtime().Fly({.obj_name = "spr_bird", .toobj_name = "spr_nest", .end_trig = Mark("flight")});
  eng::PlaySound("sfx/click", eng::SoundChannel::Effect, false, false, 0, Mark("sound"), 0);
  film.video_play(Mark("video"));
  walker.play("step", Mark("sprite"));
  box.animate(8, {{0, 0, {0.5}}}, Mark("animation"));
  Timer("tmr_a").timer_start(0, Mark("timer"));
  eng::NextFrame([this] { seen.push_back("next frame"); });

  EXPECT_TRUE(seen.empty()) << "nothing may fire before a frame runs";
  e->Frame();
  EXPECT_EQ(seen, (Seen{"next frame", "timer", "animation", "sprite", "video", "sound", "flight"}));
}

TEST_F(FrameOrder, WithinAGroupTheOneThatRanOverMostFiresFirstThenStartOrder) {
  // All four fall due in the second frame, having run over by different amounts.
  Timer("tmr_a").timer_start(0.030, Mark("a"));
  // Two frames make 0.0333 s, so "b" and "d" have run over by 0.0133, "c" by 0.0083 and "a" by
  // 0.0033. "b" and "d" tie, and "b" was started first.
  Timer("tmr_b").timer_start(0.020, Mark("b"));
  Timer("tmr_c").timer_start(0.025, Mark("c"));
  Timer("tmr_d").timer_start(0.020, Mark("d"));
  e->Frame();
  EXPECT_TRUE(seen.empty());
  e->Frame();
  EXPECT_EQ(seen, (Seen{"b", "d", "c", "a"}));
}

TEST_F(FrameOrder, DueAtTheSameMomentFiresInStartOrderHoweverTheyWereStarted) {
  // Every timer falls due at frame 10, each started at another time and
  // some from inside a callback. Objects are made in the opposite order so
  // that creation order cannot pass for start order.
  Obj t4 = Timer("tmr_4"), t3 = Timer("tmr_3"), t2 = Timer("tmr_2"), t1 = Timer("tmr_1"), go = Timer("tmr_go");
  // The sums all reach frame 10: 0 + 10, 3 + 7, 4 + 6 and 5 + 5. They are reached by different
  // additions, so a tiny rounding difference must not be taken for one timer being later than
  // another.
  t1.timer_start(10 * step(), Mark("1"));
  e->Advance(3 * step());
  t2.timer_start(7 * step(), Mark("2"));
  go.timer_start(0, [&] { t3.timer_start(6 * step(), Mark("3")); });  // starts during frame 4
  e->Advance(2 * step());
  t4.timer_start(5 * step(), Mark("4"));
  // Brings the count to frame 9, one short of the moment they share.
  e->Advance(4 * step());
  EXPECT_TRUE(seen.empty());
  e->Frame();
  EXPECT_EQ(seen, (Seen{"1", "2", "3", "4"}));
}

TEST_F(FrameOrder, ZeroSecondsEndsOnTheNextFrameAndWhatACallbackStartsWaitsAFrame) {
  Obj box = eng::Create(Kind::Sprite, "spr_box", eng::LevelRoot());
  Obj later = Timer("tmr_later");
  Timer("tmr_first").timer_start(0, [&] {
    seen.push_back("first");
    later.timer_start(0, Mark("later"));
    // Moves from 10 to 70 in one second, which is 60 a second or 1 a frame: still 10 after the
    // frame that started it, 11 after the next.
    box.animate(0, {{0, 0, {10}}, {1, 0, {70}}});
    eng::NextFrame([this] { seen.push_back("queued in frame 1"); });
  });
  box.animate(8, {{0, 0, {0.25}}}, Mark("zero animation"));
  EXPECT_TRUE(seen.empty());
  EXPECT_DOUBLE_EQ(box.alpha(), 0.25) << "the first values apply at once";

  e->Frame();
  EXPECT_EQ(seen, (Seen{"first", "zero animation"}));
  EXPECT_DOUBLE_EQ(box.x(), 10) << "an animation started in a callback has not advanced";

  e->Frame();
  // Both were asked for in frame 1; the queued call comes first although the timer was started
  // before it, since next-frame calls run ahead of the timers.
  EXPECT_EQ(seen, (Seen{"first", "zero animation", "queued in frame 1", "later"}));
  EXPECT_NEAR(box.x(), 10 + 60 * step(), 1e-9);
}

TEST_F(FrameOrder, NextFrameCallQueuedByANextFrameCallRunsAFrameLater) {
  // A call queued while the queue is being run has to wait, or one that queues itself again would
  // keep the frame from ending.
  eng::NextFrame([&] {
    seen.push_back("outer");
    eng::NextFrame([this] { seen.push_back("inner"); });
  });
  e->Frame();
  EXPECT_EQ(seen, (Seen{"outer"}));
  e->Frame();
  EXPECT_EQ(seen, (Seen{"outer", "inner"}));
}

TEST_F(FrameOrder, AdvanceRunsWholeFramesAndCarriesTheRemainder) {
  const uint64_t start = e->runtime().frame();
  auto frames = [&] { return e->runtime().frame() - start; };
  e->Advance(0.4 * step());
  EXPECT_EQ(frames(), 0u);
  e->Advance(0.4 * step());
  EXPECT_EQ(frames(), 0u);
  e->Advance(0.4 * step());
  EXPECT_EQ(frames(), 1u) << "three partial advances make one frame";
  // In steps, 1.2 were given and one frame ran, leaving 0.2. Adding 2.5 gives 2.7, so two more
  // frames run and 0.7 stays; the 0.3 below completes the fourth.
  e->Advance(2.5 * step());
  EXPECT_EQ(frames(), 3u);
  e->Advance(0.3 * step());
  EXPECT_EQ(frames(), 4u);
  // Ten seconds are 600 frames on top of the 4. A tenth is not exact in binary, so the remainder
  // must not lose or gain a frame over 100 additions.
  for (int i = 0; i < 100; ++i) e->Advance(0.1);
  EXPECT_EQ(frames(), 604u) << "tenths of a second must not drift";
}

TEST_F(FrameOrder, AnAdvanceThatIsNoTimeLosesNothing) {
  const uint64_t start = e->runtime().frame();
  // A NaN or an infinity added to the carried remainder would stay in it and spoil each later sum,
  // so such a value must not reach it at all.
  for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
    e->Advance(bad);
  EXPECT_EQ(e->runtime().frame(), start);
  e->Advance(step());
  EXPECT_EQ(e->runtime().frame(), start + 1) << "a refused advance must not swallow later time";
}

TEST_F(FrameOrder, TheTimeScaleMultipliesTheStep) {
  e->runtime().SetTimeScale(2);
  int fired = 0;
  Timer("tmr_a").timer_start(1.0, [&] { ++fired; });
  // Each frame counts for two steps: 29 frames are 58 of the 60 steps in a second, and the
  // thirtieth completes it.
  e->Advance(29 * step());
  EXPECT_EQ(fired, 0);
  e->Frame();
  EXPECT_EQ(fired, 1) << "one second of game time is thirty doubled frames";
  EXPECT_NEAR(eng::Now(), 60 * step(), 1e-9);
}

TEST_F(FrameOrder, ALongTimerFallsDueOnTheFrameItsTimeIsReached) {
  // Half an hour of sixtieths of a second: naive summing drifts past a frame.
  int fired = 0;
  Timer("tmr_session").timer_start(1800, [&] { ++fired; });
  // Gives 108000. Rounded and not cut, because the quotient may come out a hair below the whole
  // number.
  const int frames = static_cast<int>(std::lround(1800 / step()));
  for (int i = 1; i < frames; ++i) e->Frame();
  EXPECT_EQ(fired, 0);
  e->Frame();
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(eng::Now(), 1800, 1e-9);
}

TEST_F(FrameOrder, SettleRunsUntilNothingEndsByItselfAndIgnoresLoops) {
  int fired = 0;
  Timer("tmr_a").timer_start(0.5, [&] { ++fired; });
  Obj spin = eng::Create(Kind::Sprite, "spr_spin", eng::LevelRoot());
  // The loop and the ambience never end by themselves. If they counted as pending, Settle would go
  // on to its limit of 10 seconds instead of stopping at 0.5.
  spin.animate(7, {{0, 0, {0}}, {1, 0, {6.28}}}, {}, {.loop = true});
  eng::PlaySound("amb/wind", eng::SoundChannel::Ambience, true, false, 0, {}, 2);
  double spent = e->Settle(10);
  EXPECT_EQ(fired, 1);
  EXPECT_NEAR(spent, 0.5, step() / 2);
  EXPECT_FALSE(e->Busy());
}

// --- active subtrees and the level pause -------------------------------------

TEST_F(FrameOrder, NothingOfAnObjectUnderAnInactiveAncestorAdvances) {
  Obj room = eng::Create(Kind::Node, "room_a", eng::LevelRoot());
  Obj holder = eng::Create(Kind::Node, "hub_a", room);
  Obj tmr = eng::Create(Kind::Timer, "tmr_a", holder);
  Obj box = eng::Create(Kind::Sprite, "spr_box", holder);
  Obj film = eng::Create(Kind::Video, "vid_a", holder);
  Obj walker = eng::Create(Kind::Anim, "anm_a", holder);
  // Ten frames at ten a second last one second, as do the timer, the animation and the video, so a
  // quarter of each has passed when the room is switched off.
  walker.get()->sequences["walk"] = {10, 10};
  eng::Create(Kind::Point, "pnt_target", eng::LevelRoot()).pos(600, 0);

  tmr.timer_start(1, Mark("timer"));
  box.animate(0, {{0, 0, {0}}, {1, 0, {100}}}, Mark("animation"));
  film.get()->extra.mut().video_duration = 1;
  film.video_play(Mark("video"));
  walker.play("walk", Mark("sprite"));
  e->runtime().Fly({.obj_name = "spr_box", .toobj_name = "pnt_target", .end_trig = Mark("flight")});
  e->Advance(0.25);
  const double x = box.x();
  const int frame = walker.frame();

  room.active(false);
  // Gives 0 at once, although five things are unfinished, because they cannot end while the room
  // is inactive.
  EXPECT_DOUBLE_EQ(e->Settle(5), 0) << "things under an inactive object are not pending";
  e->Advance(5);
  EXPECT_TRUE(seen.empty());
  EXPECT_NEAR(tmr.timer_remaining(), 0.75, 1e-9);
  EXPECT_DOUBLE_EQ(box.x(), x);
  EXPECT_EQ(walker.frame(), frame);
  EXPECT_NEAR(e->runtime().VideoTime(*film.get()), 0.25, 1e-9);

  room.active(true);
  e->Advance(0.75);
  // Within one frame flights come last, so "flight" at the front means that it ended in an earlier
  // frame. The other four complete their second together and follow the order of the groups.
  EXPECT_EQ(seen, (Seen{"flight", "timer", "animation", "sprite", "video"}));
}

TEST_F(FrameOrder, LevelPauseFreezesTheLevelButNotTheInterface) {
  Obj level_tmr = Timer("tmr_level");
  Obj ui_tmr = eng::Create(Kind::Timer, "tmr_ui", eng::InterfaceRoot());
  int paused_msgs = 0;
  // A message without the field would count -1, so a total of 1 also shows that the field was
  // sent.
  eng::Subscribe(eng::msg::kLevelPause, [&](eng::Json& p) { paused_msgs += p.value("pause", -1); });
  level_tmr.timer_start(0.5, Mark("level"));
  ui_tmr.timer_start(0.5, Mark("interface"));
  eng::PlaySound("vo/line", eng::SoundChannel::Voice, false, false, 0, Mark("voice"), 0.5);

  e->SetLevelPause(true);
  EXPECT_TRUE(e->level_paused());
  EXPECT_EQ(paused_msgs, 1);
  e->Advance(1);
  // Both end at 0.5 s, the timer ahead of the sound. The voice line plays on through the pause;
  // only the level's timer is held, with its whole 0.5 s still to run.
  EXPECT_EQ(seen, (Seen{"interface", "voice"}));

  e->SetLevelPause(false);
  e->Advance(0.5);
  EXPECT_EQ(seen, (Seen{"interface", "voice", "level"}));
}

TEST_F(FrameOrder, WhatIsPausedOrFrozenByAnEarlierCallbackWaitsEvenWhenDue) {
  // All fall due in the same frame; the first callback pauses one timer and
  // the level. Neither may fire until it runs again.
  Obj first = eng::Create(Kind::Timer, "tmr_first", eng::InterfaceRoot());
  Obj stopped = Timer("tmr_stopped");
  Obj frozen = Timer("tmr_frozen");
  // Started before the other two and due at the same moment, so it fires first and can still hold
  // them back. It hangs under the interface and would run during a level pause.
  first.timer_start(0.5, [&] {
    seen.push_back("first");
    stopped.timer_stop();
    e->SetLevelPause(true);
  });
  stopped.timer_start(0.5, Mark("stopped"));
  frozen.timer_start(0.5, Mark("frozen"));
  e->Advance(2);
  EXPECT_EQ(seen, (Seen{"first"}));

  e->SetLevelPause(false);
  // One frame is enough: the timer was already due when the level was frozen, and it fires as soon
  // as it may run. The same holds for the stopped one after its resume.
  e->Frame();
  EXPECT_EQ(seen, (Seen{"first", "frozen"}));
  stopped.timer_resume();
  e->Frame();
  EXPECT_EQ(seen, (Seen{"first", "frozen", "stopped"}));
}

TEST_F(FrameOrder, ACallbackThatDeletesWhatElseIsDueSilencesItAndSparesTheRest) {
  // All fall due on one frame; the first callback deletes the holder of two.
  Obj holder = eng::Create(Kind::Node, "hub_doomed", eng::LevelRoot());
  Obj box = eng::Create(Kind::Sprite, "spr_doomed", holder);
  // Started first so that it fires first, while the timer and the animation under the holder are
  // due in the same frame and still waiting for their turn.
  Timer("tmr_first").timer_start(0.5, [&] {
    seen.push_back("first");
    holder.del();
  });
  eng::Create(Kind::Timer, "tmr_doomed", holder).timer_start(0.5, Mark("doomed timer"));
  box.animate(0, {{0, 0, {0}}, {0.5, 0, {10}}}, Mark("doomed animation"));
  Timer("tmr_kept").timer_start(0.5, Mark("kept"));
  e->Settle();
  EXPECT_EQ(seen, (Seen{"first", "kept"}));

  // What takes the deleted objects' places runs as its own.
  Obj again = eng::Create(Kind::Sprite, "spr_doomed", eng::LevelRoot());
  // Takes the name of the deleted sprite and the same movement. Halfway through its half second it
  // must be at 5, with nothing carried over from the old animation, whose callback stays silent.
  again.animate(0, {{0, 0, {0}}, {0.5, 0, {10}}}, Mark("new animation"));
  e->Advance(0.25);
  EXPECT_NEAR(again.x(), 5, 1e-9);
  e->Settle();
  EXPECT_EQ(seen, (Seen{"first", "kept", "new animation"}));
  EXPECT_DOUBLE_EQ(again.x(), 10);
}

}  // namespace
