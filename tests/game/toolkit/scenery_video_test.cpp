// Scenery videos of the fixture hall: a candle in two variants that plays
// with a gap while the hall is shown, pauses under the box's zoom-in and
// runs again when the hall is entered again.
#include <gtest/gtest.h>

#include <map>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::CommonImpl;
using game::ld;

const eng::Json kCandle = {"vid_fxhall_candle_1", "vid_fxhall_candle_2"};

// The box is the hall's zoom-in, so its videos pause under it.
void Declare(qvtest::GameEnv& env, eng::Value stop_after = {}, eng::Value owners = "rm_fxhall") {
  env.hooks().init["rm_fxhall"] = [stop_after, owners] {
    CommonImpl::Get()->hint["use_fxkey"] = {"use", "", "inv_fxkey", "gfx_fxbox_coin", "rm_fxhall", "zz_fxbox",
                                            "gzz_fxhall_fxbox", {}};
    ld().VidStaticInit(kCandle, owners, eng::Json{"", "aud_fxcandle"}, eng::Json{1, 2}, {}, stop_after);
  };
  env.StartLevel();
}

std::string Current() {
  for (const eng::Json& v : kCandle) {
    eng::Obj o(v.get<std::string>());
    if (o.parent().exists()) return o.name();
  }
  return "";
}

bool Running(const std::string& v) {
  eng::Obj o(v);
  return o.video_playing() || o.animating(eng::Prop::Angle);
}

TEST(SceneryVideos, TheHallPlaysItsCandleAndTheZoomInPausesIt) {
  qvtest::GameEnv env;
  Declare(env);
  const std::string candle = Current();
  ASSERT_EQ(candle, "vid_fxhall_candle_1") << "the first variant is attached first";
  EXPECT_TRUE(eng::O(candle).video_playing());
  EXPECT_EQ(CommonImpl::Get()->videos.Find(game::SceneryVideos::Key(kCandle))->owners,
            (std::vector<std::string>{"rm_fxhall", "zz_fxbox"}));

  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  EXPECT_TRUE(eng::O(Current()).video_paused());
  game::Common::Get()->CloseSubRoom();
  env->Advance(0.6);
  EXPECT_TRUE(Running(Current()));
}

// One owner's name takes in the zoom-ins over it; a list, even of one, is
// used as it stands.
TEST(SceneryVideos, OneOwnerNameTakesItsZoomInsAndAListStandsAsGiven) {
  const struct {
    const char* name;
    eng::Value owners;
    std::vector<std::string> installed;
    bool paused_under_zoom_in;
  } cases[] = {
      {"a name", eng::Value("rm_fxhall"), {"rm_fxhall", "zz_fxbox"}, true},
      {"a list of one", eng::Value(eng::Json{"rm_fxhall"}), {"rm_fxhall"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::GameEnv env;
    Declare(env, {}, c.owners);
    EXPECT_EQ(CommonImpl::Get()->videos.Find(game::SceneryVideos::Key(kCandle))->owners, c.installed);
    const std::string candle = Current();
    ASSERT_TRUE(eng::O(candle).video_playing());
    env.Click("gzz_fxhall_fxbox");
    env.Settle();
    ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
    EXPECT_EQ(eng::O(candle).video_paused(), c.paused_under_zoom_in);
  }
}

// A pause in the gap cancels the next play; entering again starts the loop.
TEST(SceneryVideos, LeftInAGapAndEnteredAgainItRuns) {
  qvtest::GameEnv env;
  Declare(env);
  env->Advance(1.05);  // the play ended: the gap runs
  ASSERT_FALSE(eng::O(Current()).video_playing());
  ASSERT_TRUE(eng::O(Current()).animating(eng::Prop::Angle));
  game::Common::Get()->GotoRoom("rm_fxyard");
  env.Settle();
  EXPECT_FALSE(Running(Current()));
  game::Common::Get()->GotoRoom("rm_fxhall");
  env->Advance(1);
  EXPECT_TRUE(Running(Current()));
}

// The sounds are {"", "aud_fxcandle"}: every play of the second variant
// sounds once, the first never.
TEST(SceneryVideos, EachPlayAttachesOnlyItsVariantAndSoundsWithTheSecond) {
  qvtest::GameEnv env;
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  Declare(env);
  sounds.Install();
  sounds.clear();
  std::map<std::string, int> starts;
  bool was_playing = true;  // the first play began with the load
  for (int step = 0; step < 1200; ++step) {
    env->Advance(0.05);
    const std::string cur = Current();
    int attached = 0;
    for (const eng::Json& v : kCandle) attached += eng::O(v.get<std::string>()).parent().exists();
    ASSERT_EQ(attached, 1) << "at step " << step;
    EXPECT_EQ(eng::O(cur).parent().name(), "rm_fxhall");
    const bool playing = eng::O(cur).video_playing();
    if (playing && !was_playing) ++starts[cur];
    was_playing = playing;
  }
  EXPECT_GT(starts["vid_fxhall_candle_1"], 2);
  EXPECT_GT(starts["vid_fxhall_candle_2"], 2);
  EXPECT_EQ(sounds.count("SoundSfx(aud_fxcandle)"), size_t(starts["vid_fxhall_candle_2"]));
  EXPECT_EQ(sounds.calls().size(), size_t(starts["vid_fxhall_candle_2"])) << "the first variant is silent";
}

TEST(SceneryVideos, StopAfterDoneAtLoadInstallsNothingAndTakesNoPlayOrDetach) {
  qvtest::GameEnv env;
  Declare(env, eng::Json{"get_fxkey"});
  EXPECT_TRUE(Running(Current())) << "before the event it runs";
  game::cmn().SetEventDone("get_fxkey");
  eng::E().profiles().Save();
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  ASSERT_TRUE(game::cmn().IsEventDone("get_fxkey"));
  env->Advance(2);
  for (const eng::Json& v : kCandle) EXPECT_FALSE(Running(v.get<std::string>()));
  // Nor does a room's live switch bring it back or move it.
  eng::O("vid_fxhall_candle_1").attach(eng::O("rm_fxhall"));
  ld().VidStaticDetach(kCandle);
  EXPECT_EQ(eng::O("vid_fxhall_candle_1").parent().name(), "rm_fxhall");
  ld().VidStaticPlay(kCandle);
  env->Advance(2);
  for (const eng::Json& v : kCandle) EXPECT_FALSE(Running(v.get<std::string>()));
}

// What rooms call as the story changes the scene, through the hub's members.
TEST(SceneryVideos, DetachedThenPlayedGoesBackAndShowFadesIn) {
  qvtest::GameEnv env;
  Declare(env);
  const std::string cur = Current();
  eng::Obj video(cur);
  ld().VidStaticDetach(kCandle);
  EXPECT_FALSE(video.parent().exists());
  EXPECT_FALSE(Running(cur));
  ld().VidStaticShow(kCandle, 0.5, 0);
  EXPECT_EQ(video.parent().name(), "rm_fxhall");
  EXPECT_TRUE(video.video_playing());
  EXPECT_DOUBLE_EQ(video.alpha(), 0);
  env->Advance(0.5);
  EXPECT_DOUBLE_EQ(video.alpha(), 1);
  ld().VidStaticHide(kCandle, 0.2);
  EXPECT_TRUE(video.video_paused());
  env->Advance(0.2);
  EXPECT_DOUBLE_EQ(video.alpha(), 0);
  ld().VidStaticContinue(kCandle);
  EXPECT_TRUE(video.video_playing()) << "a paused video resumes";
  ld().VidStaticReset(kCandle);
  EXPECT_FALSE(Running(cur));
  ld().VidStaticDetach(kCandle);
  ld().VidStaticAttach(kCandle);
  EXPECT_EQ(video.parent().name(), "rm_fxhall");
  EXPECT_DOUBLE_EQ(video.alpha(), 1);
  EXPECT_FALSE(video.video_playing());
  // A run-after list not yet done keeps the play back; none given plays.
  ld().VidStaticPlay(kCandle, eng::Json{"get_fxkey"});
  EXPECT_FALSE(Running(cur));
  ld().VidStaticPlay(kCandle, {}, {}, true);
  EXPECT_TRUE(video.video_playing());
  ld().VidStaticPause(kCandle, eng::Json{"get_fxkey"});
  EXPECT_TRUE(video.video_playing());
  ld().VidStaticPause(kCandle, false, eng::Json{"get_fxkey"});
  EXPECT_TRUE(video.video_paused());
  size_t mark = tktest::Mark(env);
  ld().VidStaticPlay("vid_fxnothing");
  EXPECT_TRUE(tktest::Traced(env, mark, "no scenery video vid_fxnothing"));
}

}  // namespace
