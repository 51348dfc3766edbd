/*
 * Shows plain and voiced remarks through ShowBbt and reads back the caption's text, alpha and
 * input flag together with the voice, its video and the end function. The Caption fixture gives
 * each test a fresh hall, and the tests then move simulated time in fractions of a second between
 * calls. The lengths of those steps matter, because a call has a different result while a caption
 * fades in, fades out or stands fully shown. Advance stops inside such a phase, and Settle is used
 * where it should be over.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/hubs.h"
#include "tests/support/game_env.h"

namespace {

using game::CommonImpl;

constexpr const char* kRoot = "int_blackbartext";
constexpr const char* kLook = "int_blackbartext_impl";
constexpr const char* kText = "txt_int_blackbartext";
constexpr const char* kVoice = "aud_fxhall_guide_voc";
constexpr const char* kHallVideo = "vid_fxhall_vid_fxhall_guide_voc";
constexpr const char* kBoxVideo = "vid_fxbox_vid_fxhall_guide_voc";
constexpr const char* kStandIn = "spr_fxhall_guide";
constexpr const char* kPortrait = "spr_int_blackbartext_character_guide";

// The fixture's hall with a speaker: a portrait, the sprite that the
// lip-sync video replaces and the videos of the guide's voice.
class Caption : public ::testing::Test {
 protected:
  Caption() {
    env.hooks().rooms = {"rm_fxhall"};
    env.hooks().events = {"opn_fxhall"};
    env.StartLevel();
    env.Settle();
    eng::Create(eng::Kind::Sprite, kPortrait).size(80, 80);
    eng::Create(eng::Kind::Sprite, kStandIn, eng::O("rm_fxhall")).size(50, 50);
    for (const char* v : {kHallVideo, kBoxVideo}) {
      eng::Obj video = eng::Create(eng::Kind::Video, v);
      video.get()->extra.mut().video_duration = 2;
      video.alpha(0);
    }
  }
  CommonImpl& ci() { return *CommonImpl::Get(); }
  // The end function only counts, which lets a test tell a missing end, a single end and a
  // repeated end apart.
  void Voiced(const std::string& id) {
    ci().ShowBbt(id, "guide", kVoice, kStandIn, eng::Fn([this](const eng::Args&) {
                   ++ended;
                   return eng::Value();
                 }));
  }
  // Goes through the real pointer input at the object's position instead of calling a handler, so
  // the caption's input flag decides whether the click counts.
  void ClickCaption() {
    eng::Point2 p = eng::O("obj_int_blackbartext_transpanent").world();
    env->input().Down(p);
    env->input().Up(p);
  }
  std::string Text() { return eng::O(kText).text(); }

  qvtest::GameEnv env;
  // The two objects are checked separately: root carries the input flag that admits clicks, look
  // carries the alpha of the fade.
  eng::Obj root{kRoot};
  eng::Obj look{kLook};
  int ended = 0;
};

TEST_F(Caption, OfThreeQuickRemarksOnlyTheLastFollowsTheFirst) {
  ci().ShowBbt("fxone");
  EXPECT_EQ(Text(), "bbt_fxone");
  EXPECT_FALSE(root.input());
  env->Advance(0.1);
  // The calls come at 0, 0.1 and 0.12 s, so the second text is replaced while it still waits for
  // the first one to fade out.
  ci().ShowBbt("fxtwo");
  env->Advance(0.02);
  ci().ShowBbt("fxthree");
  // The fade-out restarts from the alpha reached and takes its share of 0.3 s.
  std::set<std::string> seen;
  double t = 0;
  // Sampling every 0.01 s catches a waiting text that shows even briefly, and the 0.5 s bound ends
  // the loop if the third text never comes.
  for (; t < 0.5 && Text() != "bbt_fxthree"; t += 0.01) {
    seen.insert(Text());
    env->Advance(0.01);
  }
  EXPECT_EQ(seen, std::set<std::string>{"bbt_fxone"});
  // On a linear fade, 0.1 s of 0.3 s reaches about a third of full alpha. The second call has
  // already spent 0.02 s fading out, which leaves about 0.08 s, inside the accepted 0.07 to 0.13.
  EXPECT_NEAR(t, 0.1, 0.03);
  env->Advance(0.3);
  EXPECT_DOUBLE_EQ(look.alpha(), 1);
  EXPECT_TRUE(root.input());
  // No end of an earlier fade hides the shown caption later on.
  env.Settle();
  EXPECT_EQ(Text(), "bbt_fxthree");
  EXPECT_DOUBLE_EQ(look.alpha(), 1);

  // A hide during a replacement drops the waiting text.
  ci().ShowBbt("fxfour");
  // The shown caption is a third of the way through its fade-out here, so the new text has not
  // been set yet.
  env->Advance(0.1);
  eng::CallIf(kRoot, "Hide");
  env.Settle();
  EXPECT_EQ(Text(), "bbt_fxthree");
  EXPECT_DOUBLE_EQ(look.alpha(), 0);
  EXPECT_FALSE(root.input());
  // Hiding a hidden caption has to change nothing.
  eng::CallIf(kRoot, "Hide");
  EXPECT_DOUBLE_EQ(look.alpha(), 0);
}

TEST_F(Caption, AClickHidesItOnlyOnceItIsShown) {
  ci().ShowBbt("fxone");
  ClickCaption();
  // Just past the 0.3 s fade-in. Had the first click counted, the caption would be on its way out
  // and root would take no input.
  env->Advance(0.31);
  EXPECT_TRUE(root.input());
  ClickCaption();
  EXPECT_FALSE(root.input());
  env.Settle();
  EXPECT_DOUBLE_EQ(look.alpha(), 0);
}

TEST_F(Caption, ALipSyncRemarkSpeaksAtOnceAndItsVideoEndsIt) {
  Voiced("fxhello");
  eng::Obj video(kHallVideo);
  EXPECT_TRUE(root.input()) << "clickable from the first frame";
  EXPECT_EQ(eng::O(kPortrait).parent().name(), "obj_int_blackbartext_character_root");
  // The portrait costs the text 100 of its 1024 units of width: 924 remain, and the text moves
  // left by half of the loss.
  EXPECT_DOUBLE_EQ(eng::O(kText).x(), -50);
  EXPECT_DOUBLE_EQ(eng::O(kText).max_w(), 924);
  EXPECT_EQ(video.parent().name(), "rm_fxhall");
  EXPECT_TRUE(video.video_playing());
  EXPECT_TRUE(game::SoundIsPlaying(kVoice));
  env->Advance(0.3);
  EXPECT_DOUBLE_EQ(video.alpha(), 1);
  EXPECT_DOUBLE_EQ(eng::O(kStandIn).alpha(), 0);
  EXPECT_DOUBLE_EQ(look.alpha(), 1);

  // The video's own end hides the caption and gives the scene back.
  env->Advance(1.75);
  // 0.3 s and 1.75 s make 2.05 s, just past the 2 s given to the video in the fixture.
  EXPECT_FALSE(root.input());
  EXPECT_EQ(ended, 1);
  env.Settle();
  // The fade-out that follows must not run the end function a second time.
  EXPECT_EQ(ended, 1);
  EXPECT_DOUBLE_EQ(look.alpha(), 0);
  EXPECT_FALSE(video.parent().exists());
  EXPECT_DOUBLE_EQ(eng::O(kStandIn).alpha(), 1);
  EXPECT_FALSE(game::SoundIsPlaying(kVoice));
  EXPECT_TRUE(ci().bbt_voice.empty() && ci().bbt_voice_vid_changer.empty());

  // A portrait serves one show: the next plain remark stands at full width.
  ci().ShowBbt("fxplain");
  EXPECT_TRUE(eng::O("obj_int_blackbartext_character_root").children().empty());
  EXPECT_DOUBLE_EQ(eng::O(kText).x(), 0);
  EXPECT_DOUBLE_EQ(eng::O(kText).max_w(), 1024);
}

TEST_F(Caption, TheSameVoiceWithinASecondShowsItsTextButStaysSilent) {
  Voiced("fxhello");
  env->Advance(0.4);
  ClickCaption();
  // The click ends the remark at 0.4 s, long before the 2 s video would.
  EXPECT_EQ(ended, 1);
  env->Advance(0.4);
  EXPECT_FALSE(game::SoundIsPlaying(kVoice));
  // This show comes 0.8 s after the first one, inside the guard's second. Text and portrait still
  // appear; only voice and video are held back.
  Voiced("fxagain");
  EXPECT_FALSE(game::SoundIsPlaying(kVoice));
  EXPECT_FALSE(eng::O(kHallVideo).video_playing());
  EXPECT_EQ(eng::O(kPortrait).parent().name(), "obj_int_blackbartext_character_root");
  env->Advance(0.3);
  EXPECT_EQ(Text(), "bbt_fxagain");
  EXPECT_DOUBLE_EQ(look.alpha(), 1);
  // The guard started again with the second show.
  env->Advance(0.5);
  // Now 1.6 s after the first show and 0.8 s after the second. A guard running from the first show
  // would be gone by now; the restarted one is gone at 1.1 s, checked below.
  EXPECT_TRUE(eng::Exists(std::string("tmr_int_blackbartext_voice_") + kVoice));
  env->Advance(0.3);
  EXPECT_FALSE(eng::Exists(std::string("tmr_int_blackbartext_voice_") + kVoice));
}

TEST_F(Caption, AVoicedRemarkReplacingAShownOneKeepsItsVoice) {
  ci().ShowBbt("fxplain");
  env.Settle();
  Voiced("fxhello");
  // The plain caption first needs its 0.3 s to fade out, and the voice has to survive that wait
  // and start with its own text.
  env->Advance(0.3);
  EXPECT_EQ(Text(), "bbt_fxhello");
  EXPECT_TRUE(game::SoundIsPlaying(kVoice));
  EXPECT_TRUE(eng::O(kHallVideo).video_playing());
  EXPECT_EQ(eng::O(kPortrait).parent().name(), "obj_int_blackbartext_character_root");
}

// A voiced remark that never showed gives nothing to what replaces it: a
// plain remark after it stays silent, a later voiced one speaks with its
// own voice; the dropped remark's end function never runs.
TEST_F(Caption, AVoicedRemarkDroppedBeforeItShowsTakesItsVoiceAlong) {
  struct Case {
    const char* name;
    bool replacement_voiced;  // else plain; with neither a hide drops it
    bool hide_instead = false;
  };
  const Case cases[] = {{"a plain remark replaces it", false},
                        {"a voiced remark replaces it", true},
                        {"a hide drops it", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the counter starts again for each of them.
    ended = 0;
    ci().ShowBbt("fxplain");
    env.Settle();
    Voiced("fxhello");
    env->Advance(0.1);
    if (c.hide_instead)
      eng::CallIf(kRoot, "Hide");
    else if (c.replacement_voiced)
      Voiced("fxagain");
    else
      ci().ShowBbt("fxother");
    // Covers the remaining 0.2 s of fade-out and 0.3 s of fade-in, yet stays well inside the 2 s
    // video, so a voiced replacement is still speaking.
    env->Advance(0.6);
    EXPECT_EQ(ended, 0) << "the dropped remark never spoke";
    EXPECT_EQ(game::SoundIsPlaying(kVoice), c.replacement_voiced);
    EXPECT_EQ(eng::O(kHallVideo).video_playing(), c.replacement_voiced);
    EXPECT_EQ(eng::O(kHallVideo).parent().exists(), c.replacement_voiced);
    EXPECT_DOUBLE_EQ(eng::O(kStandIn).alpha(), c.replacement_voiced ? 0 : 1);
    if (!c.hide_instead) {
      EXPECT_EQ(Text(), c.replacement_voiced ? "bbt_fxagain" : "bbt_fxother");
    }
    EXPECT_EQ(ci().bbt_voice.empty(), !c.replacement_voiced);
    // Ends whatever shows, before the next case; the guard runs out.
    eng::CallIf(kRoot, "Hide");
    env->Advance(2);
    env.Settle();
    // The one end belongs to the voiced replacement; a count of 2 would mean that the dropped
    // remark's function ran as well.
    EXPECT_EQ(ended, c.replacement_voiced ? 1 : 0);
  }
}

TEST_F(Caption, AClosingZoomInEndsItsLipSyncAndTheTextStays) {
  CommonImpl::Get()->Gate_MDown("gzz_fxhall_fxbox", eng::Point2{100, 200});
  env.Settle();
  eng::Obj video(kBoxVideo);
  Voiced("fxhello");
  EXPECT_EQ(video.parent().name(), "zz_fxbox");
  env->Advance(0.3);
  // Only about 0.3 s of the 2 s video has played, so the end counted below comes from the closing.
  // Unlike the video's own end, it leaves the caption shown and clickable.
  CommonImpl::Get()->CloseSubRoom();
  EXPECT_TRUE(video.video_paused());
  EXPECT_EQ(ended, 1);
  env->Advance(0.31);
  EXPECT_FALSE(video.parent().exists());
  EXPECT_FALSE(video.video_playing());
  env.Settle();
  EXPECT_FALSE(game::SoundIsPlaying(kVoice));
  EXPECT_EQ(Text(), "bbt_fxhello");
  EXPECT_DOUBLE_EQ(look.alpha(), 1);
  EXPECT_TRUE(root.input());
  EXPECT_EQ(ended, 1);
}

}  // namespace
