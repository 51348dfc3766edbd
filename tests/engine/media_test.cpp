// Sprite animations, videos, sounds and item flights.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/input.h"
#include "engine/sceneload.h"
#include "tests/support/test_engine.h"

namespace {

using eng::FlightType;
using eng::Kind;
using eng::Obj;
using eng::SoundChannel;
using Seen = std::vector<std::string>;

// Checks the timing of sprite sequences, videos, sounds and item flights, and above all when their
// end actions run: once, silently dropped, or replaced. Tests start something with a marking
// handler, move the engine's clock by exact amounts, and compare the list of marks in order.
// Advance runs a given time, while Settle runs until nothing it waits for is pending and returns
// the time that took. Each group derives its own fixture, whose SetUp gives the lengths and
// positions that the numbers in its tests rely on.
class Media : public ::testing::Test {
 protected:
  // The handler holds its own copy of the text and writes to the fixture's list, so it may run at
  // any later point of the test.
  eng::Handler Mark(const std::string& what) {
    return [this, what] { seen.push_back(what); };
  }
  eng::Runtime& rt() { return e->runtime(); }

  qvtest::TestEngine e;
  Seen seen;
  Obj level = eng::LevelRoot();
};

// --- sprite animations -----------------------------------------------------

class Sprites : public Media {
 protected:
  // SetUp runs after the members are built, so the object already exists. Each entry is a frame
  // count and a rate: 8 / 16 = 0.5 s for run, 3 / 25 = 0.12 s for idle.
  void SetUp() override {
    rat.get()->sequences["run"] = {8, 16};  // half a second
    rat.get()->sequences["idle"] = {3, 25};
  }
  Obj rat = eng::Create(Kind::Anim, "anm_rat", level);
};

TEST_F(Sprites, PlayRunsFramesOverFpsThenShowsTheLastFrameAndEndsOnce) {
  rat.play("run", Mark("end"));
  EXPECT_TRUE(rat.playing());
  EXPECT_EQ(rat.seq(), "run");
  EXPECT_EQ(rat.frame(), 0);
  // 0.25 s at 16 fps is 4 frames. After the full 0.5 s the count would be 8, one past the end, so
  // frame 7 stays on show.
  e->Advance(0.25);
  EXPECT_EQ(rat.frame(), 4);
  EXPECT_TRUE(seen.empty());
  e->Advance(0.25);
  EXPECT_EQ(seen, Seen{"end"});
  EXPECT_EQ(rat.frame(), 7);
  EXPECT_FALSE(rat.playing());
  // A further second shows that the end action is not run again.
  e->Advance(1);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Sprites, SettingAFrameShowsItWithoutPlayingAndPastTheEndShowsTheLast) {
  // The sequence has frames 0 to 7, so 8 and 999 are held at 7 and -4 at 0.
  const std::pair<int, int> cases[] = {{0, 0}, {3, 3}, {7, 7}, {8, 7}, {999, 7}, {-4, 0}};
  for (const auto& [set, shown] : cases) {
    SCOPED_TRACE(set);
    // Each round starts a sequence anew, so that setting the frame has a pending end to cancel.
    // The check after the loop covers all rounds at once.
    rat.play("idle", Mark("idle end"));
    rat.set_frame("run", set);
    EXPECT_EQ(rat.frame(), shown);
    EXPECT_EQ(rat.seq(), "run");
    EXPECT_FALSE(rat.playing());
  }
  e->Settle();
  EXPECT_TRUE(seen.empty()) << "setting a frame ends a playing sequence silently";
}

TEST_F(Sprites, AnUnknownSequenceIsTracedAndStillReachesItsEnd) {
  rat.play("jump", Mark("end"));
  EXPECT_TRUE(e->trace().Contains("anm_rat has no sequence jump"));
  // Whatever waits for the end of a sequence still gets it when the name is wrong. The end can
  // only fall on an engine step, hence the tolerance of one step.
  e->Settle();
  EXPECT_EQ(seen, Seen{"end"});
  EXPECT_NEAR(eng::Now(), 0.04, e->step()) << "one frame at 25 fps";
  EXPECT_EQ(rat.frame(), 0);
}

TEST_F(Sprites, ALoopWrapsItsFramesAndNeverEnds) {
  rat.play("run", Mark("end"), true);
  // A loop is nothing to wait for, so Settle returns without using any time; otherwise it would
  // run up to its limit of 2.
  EXPECT_DOUBLE_EQ(e->Settle(2), 0);
  // One and a half passes: the first wraps, and half of the second is frame 4.
  e->Advance(0.75);
  EXPECT_EQ(rat.frame(), 4);
  rat.stop();
  EXPECT_FALSE(rat.playing());
  e->Advance(1);
  EXPECT_TRUE(seen.empty());
}

// A waiting action: the idle loop is not cut; its pass under way plays out,
// then the new end action runs, once, and the frames never jump back.
TEST_F(Sprites, APlayingSequenceTakesANewEndActionWithoutRestarting) {
  rat.play("run", Mark("idle"), true);
  e->Advance(1.75);  // three and a half passes
  ASSERT_EQ(rat.frame(), 4);
  rat.play_loop(false, Mark("then"));
  EXPECT_EQ(rat.frame(), 4) << "no restart";
  EXPECT_TRUE(rat.playing());
  // The pass stands at 0.25 s when the action is swapped and reaches 0.45 s here, so its end at
  // 0.5 s falls in the next advance. The action given to the first play is never run.
  e->Advance(0.2);
  EXPECT_TRUE(seen.empty()) << "the pass under way plays to its end";
  EXPECT_GE(rat.frame(), 4);
  e->Advance(0.1);
  EXPECT_EQ(seen, Seen{"then"});
  EXPECT_EQ(rat.frame(), 7);
  e->Advance(1);
  EXPECT_EQ(seen.size(), 1u);

  rat.play("run", Mark("first"));
  rat.play_loop(false, Mark("second"));  // a plain play's end is replaced
  e->Settle();
  EXPECT_EQ(seen, (Seen{"then", "second"}));
  // The call on a finished sequence neither starts it nor runs the action, so no mark is added.
  rat.play_loop(false, Mark("idle again"));  // nothing plays: nothing happens
  e->Settle();
  EXPECT_EQ(seen.size(), 2u);
}

// --- videos ------------------------------------------------------------------

class Videos : public Media {
 protected:
  // One second is the pass length the times below count on; tests that need a longer clip
  // overwrite it.
  void SetUp() override { film.get()->extra.mut().video_duration = 1; }
  Obj film = eng::Create(Kind::Video, "vid_film", level);
};

TEST_F(Videos, PausedTimeDoesNotCountAndStopEndsSilently) {
  film.video_play(Mark("end"));
  e->Advance(0.5);
  film.video_pause();
  EXPECT_TRUE(film.video_paused());
  EXPECT_FALSE(film.video_playing());
  // Three seconds is well beyond the clip's length, so a clock that ran on during the pause would
  // bring the end here. After resuming, the remaining 0.5 s is still due.
  e->Advance(3);
  EXPECT_TRUE(seen.empty());
  film.video_resume();
  e->Advance(0.5);
  EXPECT_EQ(seen, Seen{"end"});
  EXPECT_FALSE(film.video_playing());

  film.video_play(Mark("second"));
  e->Advance(0.5);
  // Stopped halfway, the clip drops its end action, and the list keeps only the mark of the first
  // play.
  film.video_stop();
  e->Settle();
  EXPECT_EQ(seen, Seen{"end"});
}

TEST_F(Videos, TheLoopFlagMayChangeMidPlay) {
  film.video_play(Mark("looped"), true);
  // This stops in the middle of the fourth pass, so once the loop is off the end comes at 4 s, two
  // quarter seconds later. The action given at the start is the one that runs.
  e->Advance(3.5);
  EXPECT_TRUE(seen.empty());
  film.video_loop(false);
  EXPECT_FALSE(film.get()->video_loop);
  e->Advance(0.25);
  EXPECT_TRUE(seen.empty()) << "the pass under way plays to its end";
  e->Advance(0.25);
  EXPECT_EQ(seen, Seen{"looped"});

  film.video_play(Mark("once"));
  e->Advance(0.5);
  // The other way round: a single play that turns into a loop halfway no longer reaches its end.
  film.video_loop(true);
  EXPECT_TRUE(film.get()->video_loop);
  e->Advance(5);
  EXPECT_EQ(seen, Seen{"looped"});
  EXPECT_TRUE(film.video_playing());
}

// A clip played looped without an end action gets one when its loop is
// switched off; the pass under way plays out first.
TEST_F(Videos, ALoopSwitchedOffTakesItsEndActionThen) {
  film.video_play({}, true);
  // The third pass is a quarter through, so it has 0.75 s left and the new action runs at 3 s.
  e->Advance(2.25);
  film.video_loop(false, Mark("walked"));
  e->Advance(0.5);
  EXPECT_TRUE(seen.empty());
  e->Advance(0.25);
  EXPECT_EQ(seen, Seen{"walked"});
  EXPECT_FALSE(film.video_playing());

  // An action offered to a stopped video is not stored for later: the play that follows does not
  // run it.
  film.video_loop(false, Mark("idle"));  // nothing plays: nothing to give it to
  film.video_play({}, true);
  e->Advance(3);
  EXPECT_EQ(seen, Seen{"walked"});
}

TEST_F(Videos, ALoopSetWhileTheEndWaitsKeepsItPlaying) {
  // The timer falls due in the same frame and, being first, holds the video back.
  Obj tmr = eng::Create(Kind::Timer, "tmr_hold", level);
  tmr.timer_start(1, [&] {
    film.video_pause();
    film.video_loop(true);
  });
  film.video_play(Mark("end"));
  e->Advance(1);
  // The clip resumes with its full second already played and the loop flag set, so it has to wrap;
  // the extra 3 s would bring out an end that was merely late.
  film.video_resume();
  e->Advance(3);
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(film.video_playing());
}

TEST_F(Videos, SeekMovesToAFrame) {
  film.get()->extra.mut().video_duration = 4;
  film.video_play(Mark("end"));
  // With 3 of 4 seconds behind it the clip needs one more second, taken in two halves to show that
  // the end comes neither early nor late.
  film.video_seek(75);  // 3 s at 25 fps
  EXPECT_NEAR(e->runtime().VideoTime(*film.get()), 3, 1e-9);
  e->Advance(0.5);
  EXPECT_TRUE(seen.empty());
  e->Advance(0.5);
  EXPECT_EQ(seen, Seen{"end"});
}

TEST_F(Videos, AFrameIsStateThatASeekSetsPlayingOrNotWithinTheFrames) {
  // 900 frames: 36 s at 25 fps.
  film.get()->extra.mut().video_duration = 36;
  // Frame 900 is itself a valid position, the very end of the clip; below 0 and above 900 the
  // value is held at the limit.
  const struct {
    int seek, frame;
  } cases[] = {{440, 440}, {-3, 0}, {0, 0}, {900, 900}, {1200, 900}};
  for (const auto& c : cases) {
    film.video_seek(c.seek);
    EXPECT_EQ(film.video_frame(), c.frame) << "seek " << c.seek;
    // The object's description has to report the same frame as the handle, including for a video
    // that never played.
    EXPECT_EQ(eng::DescribeObject(*e, "vid_film")["frame"], c.frame) << "seek " << c.seek;
    EXPECT_FALSE(film.video_playing());
  }
  e->Advance(2);
  EXPECT_EQ(film.video_frame(), 900) << "a video not playing stays on its frame";

  // The clip stands on frame 900 at this point, so play has to rewind it first. Two seconds then
  // give frame 50.
  film.video_play(Mark("end"));
  EXPECT_EQ(film.video_frame(), 0) << "play starts from the beginning";
  e->Advance(2);
  EXPECT_EQ(film.video_frame(), 50);
  film.video_seek(850);  // 34 s
  // One second adds 25 frames to the sought 850.
  e->Advance(1);
  EXPECT_EQ(film.video_frame(), 875);
  film.video_stop();
  e->Advance(1);
  EXPECT_EQ(film.video_frame(), 875) << "a stopped video keeps its frame";
  film.video_play(Mark("end"));
  // Frame 890 is 35.6 s, which leaves 0.4 s. The advance overshoots the end, and the frame must
  // stop at 900 rather than count on. The stopped play before it left no mark.
  film.video_seek(890);
  e->Advance(1);
  EXPECT_EQ(seen, Seen{"end"});
  EXPECT_EQ(film.video_frame(), 900) << "a played video ends on its last frame";
}

// --- sounds ------------------------------------------------------------------

class Sounds : public Media {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test measures lengths without
  // the manifest.
  void SetUp() override { ASSERT_TRUE(e->sounds().Load(e->assets(), "assets/enginetest/sounds.json", e->trace())); }
};

TEST_F(Sounds, LengthsComeFromTheManifestElseItsDefault) {
  eng::PlaySound("vo/intro", SoundChannel::Voice, false, false, 0, Mark("intro"));
  eng::PlaySound("sfx/door", SoundChannel::Effect, false, false, 0, Mark("door"));
  // This name tests the default length. It ends after the other two, between 2.25 and 3 s from the
  // start.
  eng::PlaySound("sfx/unlisted", SoundChannel::Effect, false, false, 0, Mark("unlisted"));
  e->Advance(0.5);
  EXPECT_EQ(seen, Seen{"door"});
  EXPECT_FALSE(eng::SoundPlaying("sfx/door"));
  EXPECT_TRUE(eng::SoundPlaying("vo/intro"));
  e->Advance(1.75);
  EXPECT_EQ(seen, (Seen{"door", "intro"}));
  e->Advance(0.75);
  EXPECT_EQ(seen, (Seen{"door", "intro", "unlisted"}));
}

TEST_F(Sounds, ChannelsStopAndPauseApart) {
  eng::PlaySound("amb/wind", SoundChannel::Ambience, true, false, 0, Mark("wind"));
  // The arguments after the channel are loop, stream and fade-in time, followed by the end action;
  // the last checks of this test read the stream flag and the fade back.
  eng::PlaySound("mus/theme", SoundChannel::Music, true, true, 2, Mark("theme"));
  eng::PlaySound("vo/intro", SoundChannel::Voice, false, false, 0, Mark("intro"));
  eng::PlaySound("sfx/door", SoundChannel::Effect, false, false, 0, Mark("door"));
  for (SoundChannel c : {SoundChannel::Effect, SoundChannel::Ambience, SoundChannel::Music, SoundChannel::Voice})
    EXPECT_TRUE(rt().ChannelPlaying(c)) << eng::SoundChannelName(c);

  // The fade of one second does not delay the answer: the channel counts as silent from the call
  // on.
  rt().SoundStopChannel(SoundChannel::Ambience, 1);
  EXPECT_FALSE(rt().ChannelPlaying(SoundChannel::Ambience)) << "gone at once, fade or not";
  EXPECT_FALSE(eng::SoundPlaying("amb/wind"));
  eng::StopSound("sfx/door", 0.5);
  EXPECT_FALSE(rt().ChannelPlaying(SoundChannel::Effect));

  // A paused sound does not count as playing, and the pause leaves the other channels alone.
  rt().SoundPause("vo/intro", true);
  EXPECT_FALSE(rt().ChannelPlaying(SoundChannel::Voice));
  EXPECT_TRUE(rt().ChannelPlaying(SoundChannel::Music));
  e->Advance(5);
  EXPECT_TRUE(seen.empty()) << "stopped sounds end silently, paused ones wait, loops never end";
  rt().SoundPauseAll(true);
  // Lifting the pause for all also releases the voice that was paused on its own. It was paused
  // before any time had passed, so its whole 2.25 s are still to run.
  rt().SoundPauseAll(false);
  e->Advance(2.25);
  EXPECT_EQ(seen, Seen{"intro"});
  EXPECT_TRUE(eng::SoundPlaying("mus/theme"));
  auto all = rt().Sounds();
  // Stopped and finished sounds leave the list, so only the looping music is left in it.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_TRUE(all[0].stream);
  EXPECT_EQ(all[0].fade_in, 2);
}

TEST_F(Sounds, SoundsOutliveALevelSwitchAndTheLevelPause) {
  // A module with a Start that does nothing is enough of a level to switch to.
  e->modules().Register("enginetest/mod_frame", [] {
    auto m = std::make_unique<eng::Module>("frame");
    m->Def("Start", [](const eng::Args&) { return eng::Value(); });
    return m;
  });
  eng::PlaySound("vo/intro", SoundChannel::Voice, false, false, 0, Mark("intro"));
  e->SwitchLevel("enginetest/mod_frame", {false, "frame", "Start", {}});
  e->Frame();
  e->SetLevelPause(true);
  EXPECT_TRUE(eng::SoundPlaying("vo/intro"));
  // The whole length of the voice runs while the level is paused, and its end action still arrives
  // after the switch.
  e->Advance(2.25);
  EXPECT_EQ(seen, Seen{"intro"});
}

TEST_F(Sounds, SettleWaitsForNoMusicAndNoBackgroundTimerOrVideo) {
  eng::PlaySound("mus/once", SoundChannel::Music, false, false, 0, Mark("music"));
  Obj handover = eng::Create(Kind::Timer, "tmr_handover", level);
  handover.timer_start(50, Mark("handover"));
  handover.timer_background();
  // An idle loop: each pass ends in the next, marked anew each time.
  Obj idle = eng::Create(Kind::Video, "vid_idle", level);
  int passes = 0;
  // The function refers to itself by reference so that each pass can start the next. The
  // background mark belongs to a single play, so every pass has to set it again.
  std::function<void()> pass = [&] {
    ++passes;
    idle.video_play(pass);
    idle.video_background();
  };
  idle.video_play(pass);
  idle.video_background();
  // Music, timer and video are all pending here, yet none of them holds Settle up for even one
  // step.
  EXPECT_DOUBLE_EQ(e->Settle(10), 0);
  // Played again without the mark, the video is waited for.
  idle.video_play([&] { ++passes; });
  EXPECT_NEAR(e->Settle(10), 1, 1e-9);
  // The new end action has run once, and the old one, replaced before its first pass was over,
  // never did.
  EXPECT_EQ(passes, 1);
  // Marking a video that does not exist must pass without effect.
  Obj("vid_gone").video_background();
  eng::PlaySound("sfx/door", SoundChannel::Effect, false, false, 0, Mark("door"));
  EXPECT_NEAR(e->Settle(10), 0.5, 1e-9);
  EXPECT_EQ(seen, Seen{"door"});
  // 1.5 s have gone by so far, so 50 more take the timer past its 50. What Settle did not wait for
  // still ends normally.
  e->Advance(50);
  EXPECT_EQ(seen, (Seen{"door", "music", "handover"}));
}

// --- flights -------------------------------------------------------------------

class Flights : public Media {
 protected:
  void SetUp() override {
    item.pos(100, 100).scale(0.5);
    holder.pos(500, 400).scale(2);
    // 500 + 50 * 2 = 600 and 400 + 50 * 2 = 500. The item is under the level and the slot under a
    // scaled interface node, so a flight aimed at the slot's local position would land in the
    // wrong place.
    slot.pos(50, 50);  // world (600, 500)
  }
  Obj item = eng::Create(Kind::Sprite, "obj_key", level);
  Obj holder = eng::Create(Kind::Node, "hub_inv", eng::InterfaceRoot());
  Obj slot = eng::Create(Kind::Sprite, "spr_inv_slot", holder);
};

TEST_F(Flights, AnItemFliesEasedToTheTargetAndItsEndRunsOnce) {
  slot.visible(false);
  rt().Fly({.type = FlightType::SceneToInventory, .obj_name = "obj_key", .toobj_name = "spr_inv_slot", .show = 1,
            .end_trig = Mark("landed")});
  // The default flight lasts 0.6 s. Halfway from (100, 100) to (600, 500) is (350, 300); symmetric
  // easing passes through the same midpoint as a linear move.
  e->Advance(0.3);
  EXPECT_NEAR(item.world().x, 350, 1e-6) << "half the time, half the way (eased in and out)";
  EXPECT_NEAR(item.world().y, 300, 1e-6);
  EXPECT_FALSE(slot.visible());
  e->Advance(0.3);
  EXPECT_EQ(seen, Seen{"landed"});
  EXPECT_NEAR(item.world().x, 600, 1e-9);
  EXPECT_NEAR(item.world().y, 500, 1e-9);
  EXPECT_TRUE(slot.visible()) << "show 1 reveals the target on landing";
  e->Advance(2);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Flights, SceneToTaskTakesItsRedTimeWhenAboveZero) {
  rt().SetFlightTime(2);
  // 0.25 s replaces the flight time of 2 s set just before, for this flight only.
  rt().Fly({.type = FlightType::SceneToTask, .obj_name = "obj_key", .toobj_name = "spr_inv_slot", .red_time = 0.25,
            .end_trig = Mark("task")});
  e->Advance(0.25);
  EXPECT_EQ(seen, Seen{"task"});
  // The item already lies on the target, yet the flight takes its full 2 s: the time does not
  // depend on the distance.
  rt().Fly({.type = FlightType::SceneToTask, .obj_name = "obj_key", .toobj_name = "spr_inv_slot",
            .end_trig = Mark("task, no red time")});
  e->Advance(1.9);
  EXPECT_EQ(seen.size(), 1u);
  e->Advance(0.1);
  EXPECT_EQ(seen.back(), "task, no red time");
}

TEST_F(Flights, AMissingObjectEndsAtOnceAndAVanishedTargetStillLands) {
  // The action runs inside the call itself, so whatever waits for the landing is not left hanging.
  // Settling afterwards shows that it is not run a second time.
  rt().Fly({.obj_name = "obj_gone", .toobj_name = "spr_inv_slot", .end_trig = Mark("no object")});
  EXPECT_EQ(seen, Seen{"no object"}) << "at once, without a frame";
  e->Settle();
  EXPECT_EQ(seen.size(), 1u);

  rt().Fly({.obj_name = "obj_key", .toobj_name = "spr_inv_slot", .show = 1, .end_trig = Mark("landed")});
  e->Advance(0.3);
  // The target goes at half time. The flight keeps its destination, still runs its end, and has to
  // cope with having nothing left to reveal.
  slot.del();
  e->Settle();
  EXPECT_EQ(seen, (Seen{"no object", "landed"}));
  EXPECT_NEAR(item.world().x, 600, 1e-9) << "where the target was";
}

TEST_F(Flights, ADeletedOrReplacedFlightNeverRunsItsEnd) {
  rt().Fly({.obj_name = "obj_key", .toobj_name = "spr_inv_slot", .end_trig = Mark("first")});
  e->Advance(0.2);
  // A second flight for the same object takes over from the first at 0.2 s, and the first one's
  // end action is dropped with it.
  rt().Fly({.type = FlightType::CursorToInventory, .obj_name = "obj_key", .toobj_name = "spr_inv_slot", .scale = 2,
            .end_trig = Mark("second")});
  e->Settle();
  EXPECT_EQ(seen, Seen{"second"});
  EXPECT_EQ(item.scale_x(), 2) << "cursor to inventory lands at its scale";

  rt().Fly({.obj_name = "obj_key", .toobj_name = "spr_inv_slot", .end_trig = Mark("deleted")});
  e->Advance(0.2);
  // Deleting the object in mid-flight is silent, unlike naming a missing object at the start,
  // which runs the end action at once.
  item.del();
  e->Settle();
  EXPECT_EQ(seen, Seen{"second"});
}

TEST_F(Flights, InventoryToCursorTakesHalfTheTimeThenFollowsUntilStopped) {
  e->input().MoveTo({300, 200});
  rt().Fly({.type = FlightType::InventoryToCursor, .obj_name = "obj_key", .end_trig = Mark("at cursor")});
  e->Advance(0.3);
  EXPECT_EQ(seen, Seen{"at cursor"});
  EXPECT_TRUE(rt().Follows(*item.get()));
  // The item moves with the cursor within the call; no time is advanced between the move and the
  // check.
  e->input().MoveTo({420, 310});
  EXPECT_NEAR(item.world().x, 420, 1e-9);
  EXPECT_NEAR(item.world().y, 310, 1e-9);
  rt().StopFollow("obj_key");
  e->input().MoveTo({0, 0});
  EXPECT_NEAR(item.world().x, 420, 1e-9);
  EXPECT_FALSE(e->Busy()) << "following is not pending";
}

}  // namespace
