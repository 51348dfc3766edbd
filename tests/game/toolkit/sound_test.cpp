/*
 * Runs the level's sound calls against the engine's list of running sounds and checks what plays,
 * on which channel and with which loop, stream and fade settings. Tests drive the free functions
 * in game, then read the result back through small query helpers and compare it with the records
 * the sound service keeps. Each test gets a freshly started level, so a rotation track is normally
 * already on the music channel before the first call. Hand-overs between tracks depend on one
 * timer object, so tests advance game time to just before or just after its end.
 */
#include <gtest/gtest.h>

#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using eng::SoundChannel;
using game::CommonImpl;

// Running sounds carry full paths while calls take short names. The trailing slash matters because
// names are appended directly, including ones with a subfolder such as "reserved/aud_get_inv_sfx".
constexpr const char* kRoot = "assets/levels/common/audio/";

// Gives a snapshot in the engine's own order, so a later call doesn't change a list already taken.
// The tests read back() as the sound started last.
std::vector<eng::SoundInfo> On(SoundChannel ch) {
  std::vector<eng::SoundInfo> out;
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.channel == ch) out.push_back(s);
  return out;
}

// Counts instances on every channel by exact path, so the same name playing as music and as an
// effect counts as 2.
size_t Playing(const std::string& name) {
  size_t n = 0;
  for (const auto& s : eng::E().runtime().Sounds()) n += s.path == kRoot + name;
  return n;
}

// The one music track that plays, "" when none or several.
std::string Music() {
  // Requiring exactly one makes a failed hand-over visible: two overlapping tracks give "" and
  // fail the comparison just as silence does.
  auto m = On(SoundChannel::Music);
  return m.size() == 1 ? m[0].path.substr(std::string(kRoot).size()) : "";
}

game::SoundService& Service() { return CommonImpl::Get()->sound; }

class Sound : public ::testing::Test {
 protected:
  void SetUp() override { env.StartLevel(); }
  qvtest::GameEnv env;
};

TEST_F(Sound, EffectsPlayTwiceRestartWithAFadeOrLayerWithMinusOne) {
  game::SoundSfx("aud_mmg_glow2");
  game::SoundSfx("aud_mmg_glow2");
  // Without a fade argument a repeated effect adds an instance. The 0.2 below ends both and leaves
  // one new instance fading in, and -1 layers another on top with a fade of 0.
  EXPECT_EQ(Playing("aud_mmg_glow2"), 2u);
  game::SoundSfx("aud_mmg_glow2", 0.2);
  ASSERT_EQ(Playing("aud_mmg_glow2"), 1u);
  EXPECT_EQ(On(SoundChannel::Effect).back().fade_in, 0.2);
  game::SoundSfx("aud_mmg_glow2", -1);
  EXPECT_EQ(Playing("aud_mmg_glow2"), 2u);
  EXPECT_EQ(On(SoundChannel::Effect).back().fade_in, 0);
  game::SoundSfx("aud_loop", {}, {}, 1);
  EXPECT_TRUE(On(SoundChannel::Effect).back().loop);
  game::SoundSfxStop("aud_loop");
  // Stopping a named effect leaves its record at false, whereas SoundSfx(0) below empties the
  // whole record.
  EXPECT_EQ(Service().sfx.Get("aud_loop"), std::optional<bool>(false));
  game::SoundSfx(0);
  EXPECT_TRUE(On(SoundChannel::Effect).empty());
  EXPECT_TRUE(Service().sfx.entries().empty());
}

TEST_F(Sound, AnEffectNamedAsMusicPlaysAsAOneShotCueUnlessFaded) {
  size_t mark = tktest::Mark(env);
  game::SoundSfx("aud_letter_mus");
  EXPECT_TRUE(tktest::Traced(env, mark, "WARNING: SoundTheme run as SFX >> aud_letter_mus"));
  EXPECT_EQ(Music(), "aud_letter_mus");
  EXPECT_FALSE(On(SoundChannel::Music)[0].loop);
  ASSERT_TRUE(eng::Exists(game::kThemeTimer));
  EXPECT_NEAR(eng::O(game::kThemeTimer).timer_remaining(), 25, 1e-9);
  // Even a fade of 0 counts as given, so this instance goes to the effect channel while the cue
  // keeps playing as music: 1 + 1 = 2.
  game::SoundSfx("aud_letter_mus", 0);
  EXPECT_EQ(Playing("aud_letter_mus"), 2u);
  EXPECT_EQ(On(SoundChannel::Effect).size(), 1u);
}

TEST_F(Sound, AmbienceReplacesAddsAndRemovesByItsRecord) {
  game::SoundEnv("aud_cave_env");
  game::SoundEnv("aud_fire_env", 1);
  ASSERT_EQ(On(SoundChannel::Ambience).size(), 2u);
  // The id tells a sound that played on from one that was stopped and started again under the same
  // path.
  const uint64_t cave = On(SoundChannel::Ambience)[0].id;
  EXPECT_TRUE(On(SoundChannel::Ambience)[0].loop);
  EXPECT_TRUE(On(SoundChannel::Ambience)[0].stream);
  EXPECT_EQ(On(SoundChannel::Ambience)[0].fade_in, 0.75);
  game::SoundEnv("aud_fire_env", 1);  // already on
  EXPECT_EQ(On(SoundChannel::Ambience).size(), 2u);
  // The same main ambience again: it plays on, and every other one ends.
  game::SoundEnv("aud_cave_env");
  ASSERT_EQ(On(SoundChannel::Ambience).size(), 1u);
  EXPECT_EQ(On(SoundChannel::Ambience)[0].id, cave);
  game::SoundEnv("aud_fire_env", 0);  // not on: nothing
  // Extra ambience by conditions.
  game::SoundEnv("aud_rain_env", 1, "get_fxkey");
  EXPECT_EQ(Playing("aud_rain_env"), 0u);
  game::cmn().SetEventDone("get_fxkey");
  // The third argument is the event to wait for and the fourth the event that ends it. With both
  // done the end wins, so nothing plays.
  game::SoundEnv("aud_rain_env", 1, "get_fxkey", "get_fxkey");
  EXPECT_EQ(Playing("aud_rain_env"), 0u);
  game::SoundEnv("aud_rain_env", 1, "get_fxkey");
  EXPECT_EQ(Playing("aud_rain_env"), 1u);
  game::SoundEnv("aud_rain_env", 0);
  EXPECT_EQ(Playing("aud_rain_env"), 0u);
  game::SoundEnv(0);
  EXPECT_TRUE(On(SoundChannel::Ambience).empty());
}

TEST_F(Sound, APlaceBoundAmbiencePlaysInItsRoomAndHoldsInItsZoomIn) {
  game::SoundEnvInit("aud_hall_env", eng::Json::array({"rm_fxhall", "zz_fxbox"}));
  // SoundEnvInit only registers the ambience; this call has to come before the room events for
  // them to have an effect.
  Service().EnvInitAll();
  CommonImpl* impl = CommonImpl::Get();
  impl->ZRMeventRun("PreOpenAfter", "rm_fxhall");
  EXPECT_EQ(Playing("aud_hall_env"), 1u);
  // The second place in the list silences the ambience while it is open, and closing it brings the
  // sound back as long as the room itself is open.
  impl->ZRMeventRun("PreOpenAfter", "zz_fxbox");
  EXPECT_EQ(Playing("aud_hall_env"), 0u);
  impl->ZRMeventRun("PreCloseAfter", "zz_fxbox");
  EXPECT_EQ(Playing("aud_hall_env"), 1u);
  impl->ZRMeventRun("PreCloseAfter", "rm_fxhall");
  EXPECT_EQ(Playing("aud_hall_env"), 0u);
}

TEST_F(Sound, VoicesPlayOneAtATime) {
  game::SoundVoice("aud_a_voc");
  game::SoundVoice("aud_b_voc", 0.1);
  auto v = On(SoundChannel::Voice);
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].path, std::string(kRoot) + "aud_b_voc");
  EXPECT_TRUE(v[0].stream);
  game::SoundVoice(0);
  EXPECT_TRUE(On(SoundChannel::Voice).empty());
}

TEST_F(Sound, TheRotationStartsAtTheRoomEntryAndNeverRepeatsATrack) {
  const std::string first = Music();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, Service().SoundBackThemePlaying);
  EXPECT_FALSE(On(SoundChannel::Music)[0].loop);
  EXPECT_EQ(game::SoundBackTheme(true), std::optional<bool>(false));  // already on
  std::vector<std::string> heard = {first};
  for (int i = 0; i < 12; ++i) {
    // The extra 0.02 carries the clock just past the timer's end, so each turn of the loop crosses
    // exactly one hand-over.
    env->Advance(eng::O(game::kThemeTimer).timer_remaining() + 0.02);
    heard.push_back(Music());
    ASSERT_FALSE(heard.back().empty());
    EXPECT_NE(heard[heard.size() - 2], heard.back());
  }
  // A draw equal to the last pick takes the next track; after 6 comes 1.
  Service().SoundBackThemePlaying_rnd_old = 6;
  // The draw is random, so one start would prove little. The last pick is set back to 6 before
  // each start because a start may change it.
  for (int i = 0; i < 40; ++i) {
    game::SoundBackTheme(false);
    Service().SoundBackThemePlaying_rnd_old = 6;
    game::SoundBackTheme(true);
    EXPECT_NE(Music(), "aud_track6_mus_env");
  }
}

TEST_F(Sound, TheHiddenObjectThemeFreezesTheRotationUntilItEnds) {
  EXPECT_TRUE(game::SoundHoTheme(true));
  game::SoundHoTheme(true);
  EXPECT_EQ(Music(), "aud_ho_mus");
  EXPECT_TRUE(On(SoundChannel::Music)[0].loop);
  // A looping theme needs no hand-over, so the rotation's timer must be gone; otherwise a track
  // would cut in during the 200 seconds advanced below.
  EXPECT_FALSE(eng::Exists(game::kThemeTimer));
  game::cmn().SetEventDone("get_fxkey");
  // No value means the rotation is refused while the theme holds the music, unlike false, which
  // means it is already on.
  EXPECT_EQ(game::SoundBackTheme(true), std::nullopt);
  EXPECT_EQ(Music(), "aud_ho_mus");
  env->Advance(200);
  EXPECT_EQ(Music(), "aud_ho_mus");
  game::SoundHoTheme(false);
  const std::string track = Music();
  // rfind with position 0 matches only at the start, so any rotation track passes, whichever one
  // was drawn.
  EXPECT_EQ(track.rfind("aud_track", 0), 0u) << track;
  EXPECT_EQ(track, Service().SoundBackThemePlaying);
  // The mini-game theme the same way.
  game::SoundMgTheme(true);
  EXPECT_EQ(Music(), "aud_mg_mus");
  game::SoundMgTheme(false);
  EXPECT_EQ(Music().rfind("aud_track", 0), 0u);
}

TEST_F(Sound, ACueAskedTwiceStillHandsOverAfterItsLength) {
  game::SoundTheme("aud_tention2_mus");
  const std::string rotation_before = Service().SoundBackThemePlaying;
  EXPECT_FALSE(rotation_before.empty());  // displaced, still set
  EXPECT_EQ(game::SoundBackTheme(true), std::optional<bool>(false));
  env->Advance(10);
  game::SoundTheme("aud_tention2_mus");
  EXPECT_EQ(Playing("aud_tention2_mus"), 1u);
  // The time runs from the first request: 10 + 9.4 = 19.4 seconds and the cue still plays, then
  // 19.6 and it has handed over. Had the second request restarted the timer, the cue would still
  // be playing.
  env->Advance(9.4);
  EXPECT_EQ(Music(), "aud_tention2_mus");
  env->Advance(0.2);
  EXPECT_EQ(Music().rfind("aud_track", 0), 0u) << Music();
  // A cue during the hidden-object theme gives the theme back.
  game::SoundHoTheme(true);
  game::SoundTheme("aud_minitrack2");
  env->Advance(11.1);
  EXPECT_EQ(Music(), "aud_ho_mus");
  // A looping place theme has no hand-over.
  game::SoundHoTheme(false);
  game::SoundTheme("aud_flashback_mus", true);
  EXPECT_FALSE(eng::Exists(game::kThemeTimer));
  game::SoundTheme(0);
  EXPECT_TRUE(On(SoundChannel::Music).empty());
  // Stopping the theme with 0 also clears the rotation's name, which a cue leaves set.
  EXPECT_EQ(Service().SoundBackThemePlaying, "");
}

TEST_F(Sound, AVideosSoundStopsTheMusicAndItsEndBringsTheRotationBack) {
  // The video's name is turned into its sound's name by its prefix: vid_fxhall_intro plays
  // aud_fxhall_intro, streamed on the effect channel.
  game::SoundVid("vid_fxhall_intro");
  EXPECT_TRUE(On(SoundChannel::Music).empty());
  ASSERT_EQ(Playing("aud_fxhall_intro"), 1u);
  EXPECT_TRUE(On(SoundChannel::Effect).back().stream);
  game::SoundVid(0);
  EXPECT_EQ(Playing("aud_fxhall_intro"), 0u);
  EXPECT_EQ(Music().rfind("aud_track", 0), 0u);
}

TEST_F(Sound, TheTickGuardAndThePickUpSound) {
  EXPECT_TRUE(game::SoundSfxTick("aud_mmg_clk10", 0.3));
  EXPECT_FALSE(game::SoundSfxTick("aud_mmg_clk10", 0.3));
  env->Advance(0.25);
  // A refused tick doesn't renew the guard. The call at 0.35 passes because it is measured from
  // the accepted one at 0; measured from this refusal at 0.25 it would be only 0.1 later.
  EXPECT_FALSE(game::SoundSfxTick("aud_mmg_clk10", 0.3));
  env->Advance(0.1);
  EXPECT_TRUE(game::SoundSfxTick("aud_mmg_clk10", 0.3));
  game::ld().PlayGetSound();
  game::ld().PlayGetSound();
  // Two pick-ups in the same frame give one sound. After a frame has passed the next one layers a
  // second instance.
  EXPECT_EQ(Playing("reserved/aud_get_inv_sfx"), 1u);
  env->Frame();
  game::ld().PlayGetSound();
  EXPECT_EQ(Playing("reserved/aud_get_inv_sfx"), 2u);
  EXPECT_FALSE(Service().sfx.Get("reserved/aud_get_inv_sfx"));
}

TEST_F(Sound, TheOlderPathCallsKeepTheirOwnLists) {
  eng::Call("common_impl", "PlayAudio", {"mus", "menu/rm_extra/aud_one_mus", 1});
  eng::Call("common_impl", "PlayAudio", {"mus", "menu/rm_extra/aud_one_mus", 1});
  EXPECT_EQ(eng::SoundPlaying("assets/levels/menu/rm_extra/aud_one_mus"), true);
  // The repeated PlayAudio adds nothing, so the second entry is the rotation track. SoundTheme(0)
  // then ends only that one, and StopAllMus is needed for the path-based track.
  EXPECT_EQ(On(SoundChannel::Music).size(), 2u);  // beside the rotation track
  game::SoundTheme(0);
  EXPECT_TRUE(eng::SoundPlaying("assets/levels/menu/rm_extra/aud_one_mus"));
  eng::Call("common_impl", "StopAllMus");
  EXPECT_TRUE(On(SoundChannel::Music).empty());
}

TEST_F(Sound, NoOldMusicOutlivesALevelSwitch) {
  game::SoundEnv("aud_cave_env");
  game::SoundVoice("aud_a_voc");
  ASSERT_FALSE(Music().empty());
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  // Exactly one track shows that the old level's music ended and that the new level started its
  // own rotation.
  EXPECT_EQ(On(SoundChannel::Music).size(), 1u);
  EXPECT_TRUE(On(SoundChannel::Ambience).empty());
  EXPECT_TRUE(On(SoundChannel::Voice).empty());
  EXPECT_EQ(Music(), Service().SoundBackThemePlaying);
}

TEST_F(Sound, DuckingLowersMusicUnderVoicesAndRestoresIt) {
  // A reference to the live volumes, so the loop both sets the starting levels and sees what the
  // service changes.
  auto& vol = eng::E().display().volume;
  const int mus = static_cast<int>(SoundChannel::Music), voc = static_cast<int>(SoundChannel::Voice),
            amb = static_cast<int>(SoundChannel::Ambience);
  // The first three are the music, voice and ambience levels before ducking, the last three the
  // levels expected during it.
  struct Case {
    double m, v, e, nm, nv, ne;
  };
  // In the first case music drops from 0.5 to 0.2 while voice and ambience each gain 0.1. In the
  // second voice is already at 1.0, so it goes down to 0.8 and music up to 0.3. In the third
  // nothing moves.
  for (const Case& c : {Case{0.5, 0.6, 0.5, 0.2, 0.7, 0.6}, Case{0.2, 1.0, 0.05, 0.3, 0.8, 0.05},
                        Case{0.1, 1.0, 0.5, 0.1, 1.0, 0.5}}) {
    vol[mus] = c.m;
    vol[voc] = c.v;
    vol[amb] = c.e;
    Service().VolumeFadingOn();
    EXPECT_EQ(vol[mus], c.nm);
    EXPECT_EQ(vol[voc], c.nv);
    EXPECT_EQ(vol[amb], c.ne);
    // Restoring must give back the exact starting values, also where ducking changed nothing.
    Service().VolumeFadingOff();
    EXPECT_EQ(vol[mus], c.m);
    EXPECT_EQ(vol[voc], c.v);
    EXPECT_EQ(vol[amb], c.e);
  }
}

}  // namespace
