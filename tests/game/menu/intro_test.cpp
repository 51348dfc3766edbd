/*
 * Follows the intro from its first fade to the main menu: the wait until the game may start, the
 * consent dialog, three logo cards, the video and the change to rm_menu. Tests set platform facts
 * in the options before MenuEnv is built, then ToOpen runs the first fade and the clock is stepped
 * to just before or after an expected moment. A card lasts 0.8 s in, 2.5 s held and 0.8 s out, and
 * many steps are sums of these times.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/shared/common/common.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"

namespace {

using menutest::MenuEnv;
using menutest::Platform;

// Alpha has to be exactly 1, so the dialog does not count as shown while its back is still fading.
bool ConsentShown() { return eng::O("spr_dialog_gdpr_back").alpha() == 1 && eng::O("wnd_dialog_gdpr").visible(); }
// Input separates the two states: a moving card has it off and a held card has it on, so
// CardFading and CardHeld cannot both be true.
bool CardFading() { return eng::O("obj_intro_logo").animating(eng::Prop::Alpha) && !eng::O("obj_intro_logo").input(); }
bool CardHeld() { return eng::O("obj_intro_logo").input(); }
std::string CardLogo() { return eng::O("spr_intro_logo").res(); }

// Waits for the intro's Open, which follows the first fade.
double ToOpen(MenuEnv& env) {
  env.Start();
  return env.Until([] { return !game::Room::Get()->switching(); });
}

TEST(Intro, TheRoadToTheMainMenuOnEachPlatform) {
  struct Case {
    const char* platform;
    bool can_start;     // at first; else it turns 1 after 2.5 s
    const char* consent;
    double consent_at;  // after the intro opened; -1 for never
    bool skip;
    std::vector<std::string> analytics;
  };
  const Case cases[] = {
      {"pc", true, "unknown", -1, false, {}},
      {"pc", true, "unknown", -1, true, {}},
      {"android", false, "unknown", 3, false, {"2", "3 no"}},
      {"ios", true, "1", -1, true, {"2", "3 yes"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + (c.skip ? " skip" : ""));
    eng::EngineOptions opt = Platform(c.platform);
    opt.platform.can_start = c.can_start;
    opt.platform.consent = c.consent;
    MenuEnv env(opt);
    ASSERT_GE(ToOpen(env), 0);
    EXPECT_EQ(env.Shown(), "rm_intro");
    if (!c.can_start) {
      // The permission comes at 2.5 s, between two polls, so the dialog is due at 3 s: 2.5 s here
      // and about 0.5 s in Until.
      env.Advance(2.5);
      EXPECT_FALSE(ConsentShown()) << "nothing while the game may not start";
      EXPECT_FALSE(CardFading());
      env.e().platform().facts.can_start = true;
    }
    if (c.consent_at >= 0) {
      double t = env.Until(ConsentShown, 5);
      EXPECT_NEAR((c.can_start ? 0 : 2.5) + t, c.consent_at, 0.05) << "found by the poll of each second";
      env.Advance(3);
      EXPECT_FALSE(CardFading()) << "no card before the consent";
      EXPECT_FALSE(CardHeld());
      game::DialogTable::Get()->As<game::GdprDialog>("gdpr")->Accept();
      EXPECT_EQ(env.e().platform().facts.consent, "1");
    } else {
      EXPECT_FALSE(ConsentShown());
    }
    EXPECT_TRUE(CardFading()) << "card 1 comes at once";
    EXPECT_NE(CardLogo().find("logo_vantor"), std::string::npos);

    // Three cards of 0.8 + 2.5 + 0.8 s, then the video.
    env.Advance(3 * 4.1 + 0.1);
    ASSERT_TRUE(eng::O("vid_intro_video").video_playing());
    menutest::Calls menu_entries("rm_menu", "PreOpen");
    // A skip starts the way to the menu while the video plays on and ends later by itself. The
    // recorder above covers both moments, and its single entry shows that the second end has no
    // effect.
    if (c.skip) {
      env.Advance(2);
      eng::Call("rm_intro", "IntroVideoEnd", {"skip"});
    } else {
      env.Until([] { return !eng::O("vid_intro_video").video_playing(); });
    }
    env.Advance(0.58);
    EXPECT_FALSE(game::Room::Get()->switching()) << "the menu waits 0.6 s";
    env.Advance(0.05);
    EXPECT_TRUE(game::Room::Get()->switching());
    env.Advance(40);  // a skipped video still runs to its end
    EXPECT_EQ(env.Shown(), "rm_menu");
    EXPECT_EQ(menu_entries.size(), 1u) << "entered once";
    EXPECT_EQ(env.Analytics(), c.analytics);
  }
}

TEST(Intro, ACardTakesItsClickOnlyInItsHoldAndTheCardsComeInOrder) {
  MenuEnv env;
  ASSERT_GE(ToOpen(env), 0);
  // Halfway through the 0.8 s fade alpha is 0.5, and at 0.9 s the card is in its hold and takes
  // the click.
  env.Advance(0.4);
  env.Click("obj_intro_logo");
  EXPECT_NEAR(eng::O("obj_intro_logo").alpha(), 0.5, 0.05) << "a click in the fade-in does nothing";
  env.Advance(0.5);
  ASSERT_TRUE(CardHeld());
  env.Click("obj_intro_logo");
  EXPECT_FALSE(CardHeld()) << "the fade-out starts at once";
  env.Advance(0.4);
  EXPECT_NEAR(eng::O("obj_intro_logo").alpha(), 0.5, 0.05);
  env.Click("obj_intro_logo");
  env.Advance(0.45);
  EXPECT_NE(CardLogo().find("logo_mirel"), std::string::npos) << "card 2 after the fade-out";
  EXPECT_TRUE(CardFading());

  // Card 3 fades two objects in at once: one activation.
  env.Advance(4.1);
  ASSERT_NE(CardLogo().find("logo_music"), std::string::npos);
  env.Advance(0.85);
  ASSERT_TRUE(CardHeld());
  EXPECT_EQ(eng::O("obj_intro_logo_music").parent().name(), "obj_intro_logo");
  EXPECT_EQ(eng::O("obj_intro_logo_music").alpha(), 1);
  EXPECT_TRUE(env.e().runtime().SoundPlaying("assets/levels/common/audio/reserved/aud_play_with_sound"));
  // About 2.4 s of the hold are left and the fade-out takes 0.8 s, so 3.35 s reach the video.
  env.Advance(2.5 + 0.85);
  EXPECT_TRUE(eng::O("vid_intro_video").video_playing());
  EXPECT_FALSE(eng::O("obj_intro_logo_music").parent().exists()) << "taken off the card for the video";
  EXPECT_NE(CardLogo().find("logo_music"), std::string::npos) << "no fourth card";
  size_t setups = 0;
  for (const std::string& line : env.e().trace().lines()) setups += line.rfind("rm_intro: w ", 0) == 0;
  EXPECT_EQ(setups, 3u);
}

TEST(Intro, DeletingThePersonalDataStartsTheIntroAgainFromTheFirstCard) {
  eng::EngineOptions opt = Platform("android");
  opt.platform.consent = "1";
  MenuEnv env(opt);
  ASSERT_GE(ToOpen(env), 0);
  // Long enough for the cards and the video, as the consent is already given.
  env.Advance(60);
  ASSERT_EQ(env.Shown(), "rm_menu");
  game::DialogTable::Get()->As<game::MessageBox>("common")->RunAction("DeleteData");
  env.Advance(1.05);
  EXPECT_EQ(env.Shown(), "rm_intro");
  EXPECT_NE(CardLogo().find("logo_vantor"), std::string::npos);
  EXPECT_TRUE(ConsentShown()) << "the consent was withdrawn";
  EXPECT_FALSE(CardFading());
}

// The expected logo_x is the vertical stretch divided by the horizontal one: 1 / (1366 / 1024) is
// about 0.75, and 1.465 / 2.137 is about 0.686 on the phone. A back 1366 wide is scaled to the
// layout width, while the 2x2 back of card 2 needs 1024 / 2 = 512 and 768 / 2 = 384.
TEST(Intro, LogoScalesKeepTheLogoInShapeOnEveryDisplay) {
  struct Case {
    const char* what;
    const char* platform;
    const char* model;
    double w, h;  // the screen, or the application size on iOS
    int card;
    double back_x, back_y, logo_x;
  };
  const Case cases[] = {
      {"1024x768", "pc", "PC", 1024, 768, 1, 1024 / 1366.0, 1, 1},
      {"1366x768", "pc", "PC", 1366, 768, 1, 1024 / 1366.0, 1, 1024 / 1366.0},
      {"768x1366 as if turned", "android", "Pixel", 768, 1366, 1, 1024 / 1366.0, 1, 1024 / 1366.0},
      {"music keeps its shape", "pc", "PC", 1366, 768, 3, 1, 1, 1},
      {"card 2's 2x2 back", "pc", "PC", 1366, 768, 2, 512, 384, 1024 / 1366.0},
      {"width 1140", "ios", "iPhone X", 2436, 1125, 1, 1140 / 1366.0, 1, (1125 / 768.0) / (2436 / 1140.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eng::EngineOptions opt = Platform(c.platform, static_cast<int>(c.w), static_cast<int>(c.h));
    opt.platform.device_model = c.model;
    MenuEnv env(opt);
    env->display().app_w = c.w;
    env->display().app_h = c.h;
    env.Start();
    // Each call moves on by one card, so card 1 needs none and card 3 needs two.
    for (int n = 1; n < c.card; ++n) eng::Call("rm_intro", "UpdateLogoToNextRes");
    EXPECT_NEAR(eng::O("spr_intro_logo_back").scale_x(), c.back_x, 1e-9);
    EXPECT_NEAR(eng::O("spr_intro_logo_back").scale_y(), c.back_y, 1e-9);
    EXPECT_NEAR(eng::O("spr_intro_logo").scale_x(), c.logo_x, 1e-9);
    double width = std::string(c.model) == "iPhone X" ? 1140 : 1024;
    EXPECT_NEAR(eng::O("obj_intro_logo").rect().w, width, 1e-9);
  }
}

}  // namespace
