// Story flashbacks over the story dialog in the fixture's hall, and the
// timed subtitles of cut-scene videos.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/flashback.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

using game::CommonImpl;
using game::Flashbacks;

// Gives each test a fresh game with three flashback steps in the hall. Calls go through the module
// names, as scripts make them, and the helpers read the outcome from the objects and from the
// sound tables of CommonImpl.
class FlashbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.StartLevel();
    // Comes after StartLevel, because the root and the videos are attached to the hall.
    eng::Create(eng::Kind::Node, "obj_fxhall_fb_root", eng::O("rm_fxhall"));
    // The number at the end ties a step together: step 2 owns vid_fxhall_fb_2, lasting 2 s, and
    // vid_fxhall_vid_fb_lip_2_voc, lasting 1 s.
    for (int n = 1; n <= 3; ++n) {
      Video("vid_fxhall_fb_" + std::to_string(n), 2);
      Video("vid_fxhall_vid_fb_lip_" + std::to_string(n) + "_voc", 1);
    }
  }
  static void Video(const std::string& name, double duration) {
    // The length is written directly into the object's data, so the tests can work out when
    // playback ends.
    eng::Create(eng::Kind::Video, name, eng::O("rm_fxhall")).get()->extra.mut().video_duration = duration;
  }
  // A flashback of the hall; `videos` false: text and lip-sync only.
  void Init(bool videos, const eng::Value& voice = {}, const eng::Value& sfx = {},
            const eng::Value& lip = "vid_fxhall_vid_fb_lip_") {
    // The end callback only counts. It does not close the flashback, so tests call FlashbackHide
    // themselves.
    eng::Value end([this] { ++ends; });
    // Without videos both the root name and the video prefix are switched off, while the text
    // prefix and the lip-sync prefix are still passed.
    eng::Call("common_impl", "FlashbackInit",
              {videos ? "obj_fxhall_fb_root" : "", end, videos ? eng::Value("vid_fxhall_fb_") : eng::Value(false),
               "str_fxhall_fb_", lip, 0, voice, sfx});
  }
  void Show(int n) {
    // Each step hands over a callback that shows the following one, so after Show(1) a Next()
    // leads to step 2 and another to step 3.
    eng::Value next([this, n] { Show(n + 1); });
    eng::Call("common_impl", "FlashbackShow", {n, next});
  }
  static bool Running() { return eng::Call("common_impl", "isFlashBackRuning").truthy(); }
  static bool Locked() { return eng::Call("int_lock", "IsAnyCustomNow").truthy(); }
  static bool RoomShown() {
    eng::Obj r("rm_fxhall");
    // All three must hold, so a room that is drawn but takes no input counts as not shown.
    return r.visible() && r.active() && r.input();
  }
  // An object without a parent gives an empty name, which is how the tests recognise a video that
  // was taken away.
  static std::string Parent(const std::string& o) { return eng::O(o).parent().name(); }
  static double Alpha(const std::string& o) { return eng::O(o).alpha(); }
  static void Next() { eng::Call("int_dialog_story", "ContinueClick"); }
  static void Skip() { eng::Call("int_dialog_story", "SkipClick"); }
  static std::string Text() { return eng::O("txt_int_dialog_story").text(); }
  // The voice playing, and whether an effect sound was started.
  static std::string Voice() {
    // Returns the first voice that is on; a second one playing at the same time would go
    // unnoticed.
    for (const auto& [name, on] : CommonImpl::Get()->sound.voice.entries())
      if (on) return name;
    return "";
  }
  // A sound with no entry in the table counts as not started.
  static bool Sfx(const std::string& name) { return CommonImpl::Get()->sound.sfx.Get(name).value_or(false); }
  // Lists the effects that are on apart from one expected name, so that a test can show nothing
  // else was started.
  static std::vector<std::string> SfxBut(const std::string& other) {
    std::vector<std::string> out;
    for (const auto& [name, on] : CommonImpl::Get()->sound.sfx.entries())
      if (on && name != other) out.push_back(name);
    return out;
  }
  static std::string Music() {
    for (const auto& [name, on] : CommonImpl::Get()->sound.soundtrack.entries())
      if (on) return name;
    return "";
  }

  qvtest::GameEnv env;
  int ends = 0;
};

TEST_F(FlashbackTest, StepsSwitchAtOnceBeforeTheVideoEndsAndCrossFadeAfter) {
  Init(true);
  // The checks from here to the click sound run before any time passes, so all of this must be in
  // place when the call returns.
  Show(1);
  EXPECT_TRUE(Running());
  EXPECT_TRUE(Locked());
  EXPECT_EQ(Music(), "aud_flashback_mus");
  EXPECT_TRUE(eng::SoundPlaying("assets/levels/common/audio/aud_flashback_mus"));
  EXPECT_EQ(Parent("obj_fxhall_fb_root"), "int_dialog_story");
  EXPECT_EQ(Parent("vid_fxhall_fb_1"), "obj_fxhall_fb_root");
  EXPECT_TRUE(eng::O("vid_fxhall_fb_1").video_playing());
  EXPECT_EQ(Parent("vid_fxhall_vid_fb_lip_1_voc"), "obj_int_dialog_story");
  EXPECT_DOUBLE_EQ(eng::O("vid_fxhall_vid_fb_lip_1_voc").x(), 360);
  EXPECT_DOUBLE_EQ(eng::O("vid_fxhall_vid_fb_lip_1_voc").y(), 220);
  EXPECT_DOUBLE_EQ(eng::O("vid_fxhall_vid_fb_lip_1_voc").z(), 33);
  // The voice name comes from the lip-sync video: "vid_fxhall_vid_fb_lip_1_voc" loses
  // "vid_fxhall_vid_" and gains "aud_".
  EXPECT_EQ(Voice(), "aud_fb_lip_1_voc");
  EXPECT_TRUE(Sfx("aud_flashback_clk"));
  // The two advances bracket the opening: at 0.7 s the room is still shown and the lock on, at 0.8
  // s both are gone.
  env->Advance(0.7);
  EXPECT_EQ(Text(), "str_fxhall_fb_1");
  EXPECT_TRUE(RoomShown());
  EXPECT_TRUE(Locked());
  env->Advance(0.1);
  EXPECT_FALSE(RoomShown());
  EXPECT_FALSE(Locked());

  // Continue before the first video has ended: the next one stands at once.
  Next();
  env->Advance(1.0 / 60);
  // One frame is far less than the 0.5 s of a cross-fade, so a full alpha here proves that no fade
  // is running.
  EXPECT_DOUBLE_EQ(Alpha("vid_fxhall_fb_2"), 1);
  EXPECT_TRUE(eng::O("vid_fxhall_fb_1").parent().name().empty());
  EXPECT_DOUBLE_EQ(Alpha("vid_fxhall_vid_fb_lip_2_voc"), 1);
  EXPECT_TRUE(eng::O("vid_fxhall_vid_fb_lip_1_voc").parent().name().empty());
  // The flag belongs to the current step, and step 2 has only just begun.
  EXPECT_FALSE(CommonImpl::Get()->flashbacks.vid_ended());

  // Played to its end, the video grows a little and then drifts.
  env->Advance(2.1);
  // 2.1 s is just past the 2 s length of the video.
  EXPECT_TRUE(CommonImpl::Get()->flashbacks.vid_ended());
  env->Advance(1);
  EXPECT_NEAR(eng::O("vid_fxhall_fb_2").scale_x(), 2.05, 0.01);
  // Samples the drift at four moments over 18 s. Its exact course is left open; only the bounds
  // count, with 1e-9 allowed for rounding in the scale.
  for (int i = 0; i < 4; ++i) {
    env->Advance(4.5);
    eng::Obj v("vid_fxhall_fb_2");
    EXPECT_GE(v.scale_x(), 2.05 - 1e-9);
    EXPECT_LE(v.scale_x(), 2.15 + 1e-9);
    EXPECT_LE(std::abs(v.x() - 512), 25);
    EXPECT_LE(std::abs(v.y() - 384), 25);
  }

  // After the end both cross-fade over 0.5 s.
  Next();
  env->Advance(0.25);
  // Half of the 0.5 s has passed, so alpha is 0.25 / 0.5 = 0.5. The old video stays attached until
  // the fade is over.
  EXPECT_NEAR(Alpha("vid_fxhall_fb_3"), 0.5, 0.02);
  EXPECT_EQ(Parent("vid_fxhall_fb_2"), "obj_fxhall_fb_root");
  EXPECT_GT(Alpha("vid_fxhall_vid_fb_lip_3_voc"), 0);
  EXPECT_LT(Alpha("vid_fxhall_vid_fb_lip_3_voc"), 1);
  env->Advance(0.3);
  EXPECT_DOUBLE_EQ(Alpha("vid_fxhall_fb_3"), 1);
  EXPECT_TRUE(eng::O("vid_fxhall_fb_2").parent().name().empty());
  EXPECT_TRUE(eng::O("vid_fxhall_vid_fb_lip_2_voc").parent().name().empty());
  EXPECT_EQ(CommonImpl::Get()->flashbacks.played(), (std::vector<int>{1, 2, 3}));
}

TEST_F(FlashbackTest, AStepWithoutItsVideoTakesThePreviousOneAway) {
  // Only the main video goes; the step keeps its text and its lip-sync.
  eng::O("vid_fxhall_fb_2").del();
  Init(true);
  Show(1);
  env->Advance(1);
  Next();
  env->Advance(0.6);
  EXPECT_TRUE(eng::O("vid_fxhall_fb_1").parent().name().empty()) << "step 1's video is gone";
  // A step with no video has nothing to wait for and counts as ended.
  EXPECT_TRUE(CommonImpl::Get()->flashbacks.vid_ended());
  Next();
  env->Advance(0.6);
  EXPECT_EQ(Parent("vid_fxhall_fb_3"), "obj_fxhall_fb_root");
  EXPECT_DOUBLE_EQ(Alpha("vid_fxhall_fb_3"), 1);
}

TEST_F(FlashbackTest, TheEndGivesTheRoomBackAndDeletesTheStepsLater) {
  Init(true);
  Show(1);
  env->Advance(1);
  // Called directly instead of through Next(), so the step changes without a click in the dialog.
  Show(2);
  env->Advance(1);
  Skip();
  EXPECT_EQ(ends, 1);
  eng::Call("common_impl", "FlashbackHide");
  EXPECT_FALSE(Running());
  // Closing has two stages. The room, its music and the running flag change at once, while the
  // lock stays on until the delayed deletion between 0.7 and 0.8 s.
  EXPECT_TRUE(Locked());
  EXPECT_TRUE(RoomShown());
  EXPECT_FALSE(eng::SoundPlaying("assets/levels/common/audio/aud_flashback_mus"));
  EXPECT_FALSE(CommonImpl::Get()->sound.SoundBackThemePlaying.empty());
  env->Advance(0.7);
  EXPECT_TRUE(eng::Exists("vid_fxhall_fb_2"));
  env->Advance(0.1);
  EXPECT_FALSE(Locked());
  for (const char* gone : {"vid_fxhall_fb_1", "vid_fxhall_fb_2", "vid_fxhall_vid_fb_lip_1_voc",
                           "vid_fxhall_vid_fb_lip_2_voc"})
    EXPECT_FALSE(eng::Exists(gone)) << gone;
  // Step 3 was not reached, so its video stays: the deletion covers the steps that were shown.
  EXPECT_TRUE(eng::Exists("vid_fxhall_fb_3"));
}

TEST_F(FlashbackTest, AnEndWithinTheFirstStepsLockTimeLeavesTheRoomShown) {
  Init(true);
  Show(1);
  // At 0.3 s the opening has not yet hidden the room. The wait below goes past 0.8 s, when the
  // hiding would have come, to show that the end cancels it.
  env->Advance(0.3);
  eng::Call("common_impl", "FlashbackHide");
  env->Advance(0.5);
  EXPECT_TRUE(RoomShown());
}

TEST_F(FlashbackTest, ARoomFadeOutStartsNoMusicUntilTheEnd) {
  svtest::Spy back{"common_impl", {"SoundBackTheme"}};
  Init(false);
  Show(1);
  // A room change normally starts the back theme, as the last check of this test confirms; during
  // a flashback it must leave the music alone.
  game::Common::Get()->GotoRoom("rm_fxyard");
  env->Advance(1.5);
  EXPECT_EQ(Music(), "aud_flashback_mus");
  EXPECT_EQ(back.count("SoundBackTheme(true)"), 0u);
  eng::Call("common_impl", "FlashbackHide");
  env->Advance(1);
  // Drops whatever the end of the flashback itself recorded, so that the count of 1 belongs to the
  // second room change.
  back.clear();
  game::Common::Get()->GotoRoom("rm_fxhall");
  env->Advance(1.5);
  EXPECT_EQ(back.count("SoundBackTheme(true)"), 1u);
}

TEST_F(FlashbackTest, WithoutVideosTheRoomStaysAndTheLipSyncCrossFades) {
  Init(false);
  Show(1);
  env->Advance(0.8);
  EXPECT_TRUE(RoomShown());
  EXPECT_FALSE(Locked());
  EXPECT_FALSE(Sfx("aud_flashback_clk"));
  Show(2);
  // Step 2 began at 0.8 s, before the 1 s lip-sync video was over, yet it fades: without main
  // videos there is no video end to wait for.
  env->Advance(0.25);
  EXPECT_GT(Alpha("vid_fxhall_vid_fb_lip_2_voc"), 0);
  EXPECT_LT(Alpha("vid_fxhall_vid_fb_lip_2_voc"), 1);
  EXPECT_EQ(Parent("vid_fxhall_vid_fb_lip_1_voc"), "obj_int_dialog_story");
  env->Advance(0.3);
  EXPECT_TRUE(eng::O("vid_fxhall_vid_fb_lip_1_voc").parent().name().empty());
  eng::Call("common_impl", "FlashbackHide");
  EXPECT_TRUE(RoomShown());
}

TEST_F(FlashbackTest, VoicesAndEffectsOfAStep) {
  // Voice and effect can each be empty, a prefix or a list. A prefix gets the step number, so
  // "aud_fb_" gives "aud_fb_2_voc" and "aud_fb_sfx_" gives "aud_fb_sfx_2". A list is read by
  // position, and "none" or a list that is too short means silence. The last row gives both
  // prefixes but no lip-sync, and then neither sound plays.
  const struct {
    const char* what;
    eng::Value voice, sfx, lip;
    const char* voice_played;  // "" for none
    const char* sfx_played;
  } cases[] = {
      {"derived", {}, {}, "vid_fxhall_vid_fb_lip_", "aud_fb_lip_2_voc", ""},
      {"prefixes", "aud_fb_", "aud_fb_sfx_", "vid_fxhall_vid_fb_lip_", "aud_fb_2_voc", "aud_fb_sfx_2"},
      {"lists", eng::Json{"a", "aud_second"}, eng::Json{"none", "aud_fx2"}, "vid_fxhall_vid_fb_lip_", "aud_second",
       "aud_fx2"},
      {"none", eng::Json{"none", "none"}, eng::Json{"x", "none"}, "vid_fxhall_vid_fb_lip_", "", ""},
      {"short list", eng::Json{"a"}, eng::Json{"b"}, "vid_fxhall_vid_fb_lip_", "", ""},
      {"no lip-sync", "aud_fb_", "aud_fb_sfx_", {}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Init(false, c.voice, c.sfx, c.lip);
    // The sound tables still hold the previous case's entries, which would be mistaken for sounds
    // of this step.
    CommonImpl::Get()->sound.voice.Clear();
    CommonImpl::Get()->sound.sfx.Clear();
    // Every case shows step 2, so the first entry of a list must not be the one that plays.
    Show(2);
    EXPECT_EQ(Voice(), c.voice_played);
    std::vector<std::string> want;
    // An empty expected name stands for no effect, so the wanted list then stays empty.
    if (*c.sfx_played) want.push_back(c.sfx_played);
    std::vector<std::string> got = SfxBut("aud_flashback_clk");
    EXPECT_EQ(got, want);
    eng::Call("common_impl", "FlashbackHide");
    // Lets the delayed clean-up, due within 0.8 s, finish before the next case starts.
    env->Advance(1);
  }
}

TEST(FlashbackVoice, TheLipSyncVideoNamesTheVoice) {
  // The part up to the second "vid_" is replaced by "aud_", whichever room is current. In the last
  // row no second "vid_" follows the place, and the name comes back unchanged.
  const struct {
    const char* lip;
    const char* prefix;
    const char* room;
    const char* voice;
  } cases[] = {
      {"vid_forestglade_vid_flashback_rupert3_2_voc", "vid_forestglade_vid_flashback_rupert3_", "forestglade",
       "aud_flashback_rupert3_2_voc"},
      // Told in another room: the prefix's place names it.
      {"vid_forestglade_vid_flashback_rupert3_2_voc", "vid_forestglade_vid_flashback_rupert3_", "mgclock",
       "aud_flashback_rupert3_2_voc"},
      {"vid_x_2_voc", "vid_x_", "hall", "vid_x_2_voc"},
  };
  for (const auto& c : cases) EXPECT_EQ(Flashbacks::VoiceOf(c.lip, c.prefix, c.room), c.voice) << c.room;
}

TEST_F(FlashbackTest, SubtitlesShowAndHideOnTimeAndAStartCancelsTheLast) {
  svtest::Spy subtitles{"interface", {"DialogVideoSubtitleShow", "DialogVideoSubtitleHide"}};
  // An entry holds text, voice, start and end, with false for a part left out. The end is a time
  // from the start of the list, not a length: srt_a shows at 1 s and hides at 2 s. The third entry
  // is no list; it is traced by its position and the other two still run.
  eng::Json entries = eng::Json::parse(R"([["srt_a", false, 1, 2], [false, "aud_sub_voc", 1.5, false], "bad"])");
  eng::Call("common_impl", "VideoSubtitleVocStart", {entries});
  EXPECT_TRUE(env->trace().Contains("subtitle 3 is malformed"));
  env->Advance(1.05);
  EXPECT_EQ(subtitles.calls(), std::vector<std::string>{"DialogVideoSubtitleShow(srt_a)"});
  env->Advance(0.5);
  EXPECT_EQ(Voice(), "aud_sub_voc");
  env->Advance(0.5);
  EXPECT_EQ(subtitles.calls().back(), "DialogVideoSubtitleHide()");

  // Started again mid-way: the earlier timers go.
  subtitles.clear();
  eng::Call("common_impl", "VideoSubtitleVocStart", {entries});
  // Stops at 1.05 s, when srt_a is showing while its hide at 2 s and the voice at 1.5 s are still
  // pending.
  env->Advance(1.05);
  eng::Call("common_impl", "VideoSubtitleVocStart", {eng::Json::parse(R"([["srt_b", false, 3, false]])")});
  for (const char* t : {"tmr_video_subtitle_voc_hide_1", "tmr_video_subtitle_voc_show_2"})
    EXPECT_FALSE(eng::Exists(t)) << t;
  env->Advance(3.1);
  // No hide is recorded: the one for srt_a was cancelled with its list, and srt_b has no end time.
  EXPECT_EQ(subtitles.calls(),
            (std::vector<std::string>{"DialogVideoSubtitleShow(srt_a)", "DialogVideoSubtitleShow(srt_b)"}));
  // The cut-scene frame's hide stops what is left.
  eng::Call("common_impl", "VideoSubtitleVocStart", {entries});
  eng::Call("interface", "DialogVideoHide");
  EXPECT_FALSE(eng::Exists("tmr_video_subtitle_voc_show_1"));
}

TEST_F(FlashbackTest, TheObjectTreeIsListedDepthFirst) {
  eng::Obj root = eng::Create(eng::Kind::Node, "obj_tree", eng::O("rm_fxhall")).pos(1, 2);
  eng::Obj a = eng::Create(eng::Kind::Node, "obj_tree_a", root);
  eng::Create(eng::Kind::Sprite, "obj_tree_a1", a).pos(5, 0);
  eng::Create(eng::Kind::Node, "obj_tree_b", root);
  // Remembers the length of the trace, so that only the lines written by ShowObjTree are compared.
  size_t mark = env->trace().lines().size();
  eng::Call("common_impl", "ShowObjTree", {"obj_tree", eng::Json{"x", "kind"}});
  std::vector<std::string> lines(env->trace().lines().begin() + static_cast<long>(mark), env->trace().lines().end());
  // Each level of depth adds one "| ", and a child's own children come before its next sibling.
  // Only the properties asked for are printed, so the y of 2 on the root does not appear.
  EXPECT_EQ(lines, (std::vector<std::string>{"obj_tree x = 1.0 kind = \"node\"", "| obj_tree_a x = 0.0 kind = \"node\"",
                                             "| | obj_tree_a1 x = 5.0 kind = \"sprite\"",
                                             "| obj_tree_b x = 0.0 kind = \"node\""}));
}

}  // namespace
