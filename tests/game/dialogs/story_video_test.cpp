/*
 * Checks the story and video dialogs: when their skip appears and takes clicks, which functions
 * their buttons call, and what happens when a show and a hide overlap. Tests go through the
 * interface facade and then step the engine to chosen moments of the 0.6 s opening or closing.
 * Callbacks count or record their calls, so a replaced or ignored request shows up as a missing
 * entry. A background or video starts without a parent, is hung under its dialog while shown and
 * is detached again at the end, which is why many checks ask for the parent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/sound.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/game/services/services_env.h"

namespace {

using dlgtest::Click;

constexpr const char* kBack = "obj_fxflashback";
// The sound that belongs to this video is "aud_fxhall_vid_cutscene": the same name with the first
// prefix changed. The sound tests below rely on that pairing.
constexpr const char* kVideo = "vid_fxhall_vid_cutscene";

// The two narrated dialogs with a delayed skip, shown through their facades.
struct Narrated {
  const char* what;
  const char* skip;
  // The two facades take the skip function and the delay at different positions, so each dialog
  // wraps its own call and the timing test can treat them alike.
  std::function<void(double delay, eng::Value skip_fn)> show;
};

const Narrated kStory{"story", "obj_int_dialog_story_skip", [](double delay, eng::Value f) {
                        // The empty fourth-from-last slot is not needed here: the third argument
                        // is the function of the continue button, and the fourth is the one the
                        // skip calls.
                        eng::Call("interface", "DialogStoryShow", {kBack, "str_fxflashback_1", {}, f, delay});
                      }};
const Narrated kVideoDialog{"video", "obj_int_dialog_video_skip", [](double delay, eng::Value f) {
                              eng::Call("interface", "DialogVideoShow", {kVideo, 1, f, delay});
                            }};

void Props(qvtest::GameEnv& env) {
  // The hall has to run before the props are made, since they are created in its engine. The video
  // gets a length of 5 s, longer than the 3 s the timing test watches.
  dlgtest::StartHall(env);
  eng::Create(eng::Kind::Node, kBack);
  eng::Create(eng::Kind::Video, kVideo).get()->extra.mut().video_duration = 5;
}

// The skip counts its delay from the end of the 0.6 s opening, then fades
// in over 0.3 s before it takes clicks.
TEST(NarratedDialogs, TheSkipShowsAfterItsDelayFromTheEndOfTheOpening) {
  // For a delay of 0.5 the skip shows at 0.6 + 0.5 = 1.1 s and takes clicks at 1.1 + 0.3 = 1.4 s.
  // A delay of 0 is a case of its own: the skip is visible from the start and has no fade to wait
  // for, so it is clickable at 0.6 s, not 0.9 s.
  const struct {
    double delay, visible_at, clickable_at;
  } cases[] = {{0, 0, 0.6}, {0.5, 1.1, 1.4}, {1, 1.6, 1.9}};
  for (const Narrated* d : {&kStory, &kVideoDialog}) {
    for (const auto& c : cases) {
      qvtest::GameEnv env;
      Props(env);
      int skips = 0;
      d->show(c.delay, eng::Value([&] { ++skips; }));
      eng::Obj skip(d->skip);
      // The value -1 means not seen yet. If the skip never shows or never takes input, it stays
      // and fails the comparison below.
      double visible = -1, clickable = -1;
      for (double t = 0; t < 3 && clickable < 0; t += 0.01) {
        if (visible < 0 && skip.visible()) visible = t;
        if (clickable < 0 && skip.input()) clickable = t;
        // A click is tried at each 10 ms step until the skip takes input, to prove that early
        // clicks are not counted or kept for later. The tolerance of 0.025 s leaves room for two
        // such steps.
        if (clickable < 0) Click(env, d->skip);
        env->Advance(0.01);
      }
      EXPECT_NEAR(visible, c.visible_at, 0.025) << d->what << " " << c.delay;
      EXPECT_NEAR(clickable, c.clickable_at, 0.025) << d->what << " " << c.delay;
      EXPECT_EQ(skips, 0) << "no skip before it takes clicks";
      Click(env, d->skip);
      EXPECT_EQ(skips, 1) << d->what;
      EXPECT_TRUE(eng::CallIf("port", "skip_click").truthy());
      env.Settle();
      // The dialog stays open after the skip because closing it is the job of the function it
      // calls, and the one given here only counts.
      EXPECT_TRUE(skip.visible()) << d->what << ": a skip closes nothing itself";
    }
  }
}

TEST(StoryDialog, TheSameBackgroundChangesTheTextAndTheFunctionsNotTheSkip) {
  qvtest::GameEnv env;
  Props(env);
  std::vector<std::string> calls;
  auto fn = [&](std::string what) { return eng::Value([&calls, what] { calls.push_back(what); }); };
  eng::Call("interface", "DialogStoryShow", {kBack, "str_fxflashback_1", fn("next 1"), fn("end 1"), 0.5});
  EXPECT_EQ(eng::O(kBack).parent().name(), "int_dialog_story");
  EXPECT_DOUBLE_EQ(eng::O(kBack).z(), -1000);
  // With a delay of 0.5 the skip takes clicks from 1.4 s on, so 1.5 s is just past it. The second
  // show must then leave it clickable and not run the delay again.
  env->Advance(1.5);
  ASSERT_TRUE(eng::O("obj_int_dialog_story_skip").input());
  eng::Call("interface", "DialogStoryShow", {kBack, "str_fxflashback_2", fn("next 2"), fn("end 2"), 0.5});
  EXPECT_TRUE(eng::O("obj_int_dialog_story_skip").input()) << "the skip keeps its state";
  env->Advance(0.1);
  EXPECT_EQ(eng::O("txt_int_dialog_story").text(), "str_fxflashback_1") << "the text fades out first";
  // At 0.4 s after the second show the old text has faded out and the new one is fully in. The
  // text is swapped between the two fades, so it can't be expected right after the call.
  env->Advance(0.3);
  EXPECT_EQ(eng::O("txt_int_dialog_story").text(), "str_fxflashback_2");
  EXPECT_DOUBLE_EQ(eng::O("txt_int_dialog_story").alpha(), 1);
  Click(env, "obj_int_dialog_story_continue");
  Click(env, "obj_int_dialog_story_skip");
  // Only the second pair is called: a show with the same background replaces both functions,
  // though the skip itself was never rebuilt.
  EXPECT_EQ(calls, (std::vector<std::string>{"next 2", "end 2"}));

  eng::Call("interface", "DialogStoryHide");
  // Both objects are clicked while the box is still closing. The count stays at 2, so the
  // functions are out of reach from the moment of the hide, not from its end.
  Click(env, "obj_int_dialog_story_continue");
  Click(env, "obj_int_dialog_story_input");
  env.Settle();
  EXPECT_EQ(calls.size(), 2u) << "no clicks while it closes";
  EXPECT_FALSE(eng::O(kBack).parent().exists());
  EXPECT_FALSE(eng::O("int_dialog_story").visible());
  // Hiding a dialog that is already closed must leave it closed.
  eng::Call("int_dialog_story", "Hide");
  EXPECT_FALSE(eng::O("int_dialog_story").visible());
}

// A story told page after page hides the box and shows the next page at
// once: the next page stays, and its continue answers.
TEST(StoryDialog, AShowWhileTheBoxClosesCallsTheCloseOff) {
  qvtest::GameEnv env;
  Props(env);
  std::vector<std::string> calls;
  auto fn = [&](std::string what) { return eng::Value([&calls, what] { calls.push_back(what); }); };
  eng::Call("interface", "DialogStoryShow", {kBack, "str_fxflashback_1", fn("next 1"), fn("end 1"), 0.5});
  env.Settle();
  eng::Call("interface", "DialogStoryHide");
  env->Advance(0.1);
  eng::Call("interface", "DialogStoryShow", {kBack, "str_fxflashback_2", fn("next 2"), fn("end 2"), 0.5});
  // Settling runs well past the moment the first close would have ended. If that close were still
  // pending, it would hide the box and detach the background here.
  env.Settle();
  EXPECT_TRUE(eng::O("int_dialog_story").visible());
  EXPECT_EQ(eng::O(kBack).parent().name(), "int_dialog_story");
  EXPECT_EQ(eng::O("txt_int_dialog_story").text(), "str_fxflashback_2");
  Click(env, "obj_int_dialog_story_continue");
  EXPECT_EQ(calls, (std::vector<std::string>{"next 2"}));
}

TEST(VideoDialog, OneCutSceneAtATimeAndOneAskedForDuringTheCloseFollows) {
  qvtest::GameEnv env;
  Props(env);
  eng::Create(eng::Kind::Video, "vid_fxhall_vid_second");
  std::vector<std::string> skips;
  auto fn = [&](std::string what) { return eng::Value([&skips, what] { skips.push_back(what); }); };
  eng::Call("interface", "DialogVideoShow", {"", 1, fn("first")});
  // An empty name is a valid active video and differs from nil, which means that none is active.
  // Code that tests the name for emptiness would take this state for a free dialog.
  EXPECT_EQ(eng::Call("int_dialog_video", "GetDialogVideoActive"), eng::Value(""));
  EXPECT_TRUE(eng::O("obj_int_dialog_video_input").input()) << "the empty name blocks too";
  // A show while another video is active is dropped: its function is never recorded and its video
  // never gets a parent.
  eng::Call("interface", "DialogVideoShow", {kVideo, 0, fn("ignored")});
  env.Settle();
  Click(env, "obj_int_dialog_video_skip");
  EXPECT_EQ(skips, std::vector<std::string>{"first"});
  EXPECT_FALSE(eng::O(kVideo).parent().exists());

  eng::Call("interface", "DialogVideoHide");
  env->Advance(0.3);
  eng::Call("interface", "DialogVideoShow", {kVideo, 1, fn("second")});
  // Both requests fall into the close, 0.3 s after the hide. The first one takes the waiting place
  // and the later one is dropped, so "third" is never recorded.
  eng::Call("interface", "DialogVideoShow", {"vid_fxhall_vid_second", 1, fn("third")});
  // 0.3 + 0.35 = 0.65 s after the hide, just past the 0.6 s close, the waiting video has its frame
  // and the blocker takes input again.
  env->Advance(0.35);
  EXPECT_EQ(eng::Call("int_dialog_video", "GetDialogVideoActive"), eng::Value(kVideo));
  EXPECT_EQ(eng::O(kVideo).parent().name(), "int_dialog_video");
  EXPECT_TRUE(eng::O("int_dialog_video").visible());
  EXPECT_TRUE(eng::O("obj_int_dialog_video_input").input());
  // A click on the scene reaches the blocker.
  EXPECT_EQ(Click(env, eng::Point2{300, 300}), eng::O("obj_int_dialog_video_input").get());
  env.Settle();
  Click(env, "obj_int_dialog_video_skip");
  EXPECT_EQ(skips, (std::vector<std::string>{"first", "second"}));
  eng::Call("interface", "DialogVideoHide");
  env.Settle();
  // Nil after the last hide also shows that the dropped third request was not kept to follow
  // later.
  EXPECT_EQ(eng::Call("int_dialog_video", "GetDialogVideoActive"), eng::Value());
  EXPECT_FALSE(eng::O("int_dialog_video").visible());
  EXPECT_FALSE(eng::O(kVideo).parent().exists());
}

// A cut-scene asked for during the last one's 0.6 s close waits for its
// frame; hidden before it got one, it never gets it, wherever its hide falls.
TEST(VideoDialog, ACutSceneHiddenWhileItWaitsIsNeverFramed) {
  // B is asked for 0.2 s after A's hide. At 0.3 and 0.55 s A's close still runs and B only waits;
  // at 0.8 s the close has ended at 0.6 s and B is framed.
  const struct {
    double hide_b_at;  // seconds after A's hide
    bool framed_after_a;
  } cases[] = {{0.3, false}, {0.55, false}, {0.8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hide_b_at);
    qvtest::GameEnv env;
    Props(env);
    eng::Create(eng::Kind::Video, "vid_fxhall_vid_second");
    eng::Call("interface", "DialogVideoShow", {kVideo, 1, {}});
    env.Settle();
    eng::Call("interface", "DialogVideoHide");
    env->Advance(0.2);
    eng::Call("interface", "DialogVideoShow", {"vid_fxhall_vid_second", 1, {}});
    env->Advance(c.hide_b_at - 0.2);
    // Until its close ends, A is still reported as the active video, even though B already waits.
    EXPECT_EQ(eng::Call("int_dialog_video", "GetDialogVideoActive").str(),
              c.framed_after_a ? "vid_fxhall_vid_second" : kVideo);
    eng::Call("interface", "DialogVideoHide");
    env.Settle();
    EXPECT_TRUE(eng::Call("int_dialog_video", "GetDialogVideoActive").is_nil());
    EXPECT_FALSE(eng::O("int_dialog_video").visible());
    EXPECT_FALSE(eng::O("vid_fxhall_vid_second").parent().exists());
    // Click returns the object it hit. A blocker left with input on would swallow clicks on the
    // scene even with the dialog invisible, so this is checked apart from the visibility.
    EXPECT_NE(Click(env, eng::Point2{300, 300}), eng::O("obj_int_dialog_video_input").get()) << "input is free";
  }
}

TEST(VideoDialog, ItsShowHidesTheCaptionAndSubtitlesFollowTheEngine) {
  qvtest::GameEnv env;
  Props(env);
  eng::Call("interface", "BBTShow", {"bbt_fxone"});
  env.Settle();
  ASSERT_DOUBLE_EQ(eng::O("int_blackbartext_impl").alpha(), 1);
  eng::Call("interface", "DialogVideoShow", {kVideo, 1, {}});
  env.Settle();
  EXPECT_DOUBLE_EQ(eng::O("int_blackbartext_impl").alpha(), 0);
  EXPECT_DOUBLE_EQ(eng::O("spr_int_dialog_video_top").y(), -368);
  EXPECT_DOUBLE_EQ(eng::O("spr_int_dialog_video_bot").y(), 369);

  eng::Obj sub("txt_int_dialog_video_subtitle");
  eng::Send("Engine_Subtitles", {{"show", 1}, {"text_id", "str_fxsub_1"}});
  env->Advance(0.15);
  eng::Send("Engine_Subtitles", {{"show", 1}, {"text_id", "str_fxsub_2"}});
  EXPECT_EQ(sub.text(), "str_fxsub_2") << "the text changes at once";
  // The alpha is read after the second text has arrived, so the growth measured next belongs to
  // the fade that goes on under the new text.
  const double a = sub.alpha();
  env->Advance(0.05);
  EXPECT_GT(sub.alpha(), a) << "and keeps fading in";
  env.Settle();
  EXPECT_DOUBLE_EQ(sub.alpha(), 1);
  // The message that ends a subtitle carries no text, only show 0, and the line fades to alpha 0.
  eng::Send("Engine_Subtitles", {{"show", 0}});
  env.Settle();
  EXPECT_DOUBLE_EQ(sub.alpha(), 0);
}

// A skip stops the video's sound, except in the intro, whose video keeps
// its sound through its own ending.
TEST(VideoDialog, ASkipStopsTheVideosSoundExceptInTheIntro) {
  for (bool intro : {false, true}) {
    qvtest::GameEnv env;
    if (intro) {
      // The intro is reached by a plain start, without the hall, so Props is not used and the
      // video is created by hand. The assert on the room keeps the case from passing in some other
      // room.
      env.Start();
      env.Settle();
      ASSERT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_intro");
      eng::Create(eng::Kind::Video, kVideo);
    } else {
      Props(env);
    }
    int skipped = 0;
    eng::Call("interface", "DialogVideoShow", {kVideo, 1, eng::Value([&] { ++skipped; })});
    game::SoundVid(kVideo);
    // No delay was given, so the skip takes clicks once the 0.6 s opening is over; 0.61 s is the
    // first moment the click below can count.
    env->Advance(0.61);
    ASSERT_TRUE(game::SoundIsPlaying("aud_fxhall_vid_cutscene")) << intro;
    Click(env, "obj_int_dialog_video_skip");
    EXPECT_EQ(skipped, 1) << intro;
    // The expected value is the flag itself: outside the intro the sound has stopped, inside it
    // still plays.
    EXPECT_EQ(game::SoundIsPlaying("aud_fxhall_vid_cutscene"), intro) << intro;
  }
}

// The dialog reaches the sound service by name: without it, a skip still
// ends the video and says why its sound stays.
TEST(VideoDialog, ASkipWithoutTheSoundServiceEndsTheVideoAndTracesIt) {
  qvtest::GameEnv env;
  Props(env);
  int skipped = 0;
  eng::Call("interface", "DialogVideoShow", {kVideo, 1, eng::Value([&] { ++skipped; })});
  env->Advance(0.61);
  // The service is unloaded only after the opening, so the dialog is already up and just the skip
  // has to do without it.
  env->modules().Unload("common_impl");
  ASSERT_EQ(eng::Mod("common_impl"), nullptr);
  size_t mark = 0;
  // The result of this first call is dropped: it moves the mark past the lines already traced, so
  // the second call returns only what the skip adds.
  env.TraceSince(mark);
  Click(env, "obj_int_dialog_video_skip");
  EXPECT_EQ(skipped, 1);
  const std::vector<std::string> lines = env.TraceSince(mark);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SoundVid: no sound service runs"), lines.end());
}

}  // namespace
