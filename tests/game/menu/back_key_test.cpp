// The phone back key at the moments of the menu screens where a press once
// left the player without a way on: each is followed by the pointer going on.
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/menu/rm_extra.h"
#include "game/shared/common/common.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"
#include "tests/support/pointer.h"

namespace {

using menutest::MenuEnv;
using qvtest::PressOn;
using qvtest::Takes;

bool Switching() { return game::Room::Get()->switching(); }
std::string Shown() { return eng::CallIf("room", "GetCurrent").str(); }

// The main menu after the program's start, which subscribes the key.
void ToMainMenu(MenuEnv& env) {
  // Set before Start: with consent already given, the start can go on to the menu instead of
  // stopping at the dialog that the first case waits for.
  env.e().platform().facts.consent = "1";
  env.Start();
  env.Until([] { return !Switching(); });
  game::Common::Get()->GotoRoom("rm_menu");
  env.Until([] { return !Switching(); });
}

TEST(MenuBackKey, APressAtAnAwkwardMomentLeavesAWayOn) {
  struct Case {
    const char* moment;
    std::function<void(MenuEnv&)> reach;    // up to the moment of the press
    std::function<void(MenuEnv&)> way_on;   // what the pointer does after it
  };
  const Case cases[] = {
      {"the consent dialog asks",
       [](MenuEnv& env) {
         env.Start();
         // Until gives a negative time when its condition has not come true within the limit, so
         // comparing with 0 is the check for a timeout.
         ASSERT_GE(env.Until([] { return Takes(eng::E(), "dialog_gdpr_button_accept"); }, 10), 0);
       },
       [](MenuEnv& env) {
         EXPECT_TRUE(Takes(env.e(), "dialog_gdpr_button_accept")) << "the question stays";
         // The name that comes back is compared with the button's own, so a press that lands on
         // something else fails the case.
         EXPECT_EQ(PressOn(env.e(), "dialog_gdpr_button_accept", 0), "dialog_gdpr_button_accept");
         EXPECT_GE(env.Until([] { return eng::O("obj_intro_logo").input(); }, 5), 0) << "the first card";
       }},
      {"the credits fade in before they open",
       [](MenuEnv& env) {
         ToMainMenu(env);
         game::Common::Get()->MenuCredits("credits");
         ASSERT_GE(env.Until([] { return Shown() == "rm_credits"; }), 0);
         // Shown() already names the new room while the switch still runs, so both are checked to
         // be sure the press falls between the two.
         ASSERT_TRUE(Switching()) << "pressed before the screen's Open";
       },
       [](MenuEnv& env) {
         EXPECT_GE(env.Until([] { return Shown() == "rm_menu" && !Switching(); }, 5), 0) << "the credits left";
         EXPECT_TRUE(Takes(env.e(), "menu_but_play"));
       }},
      {"the main menu fades out to the credits",
       [](MenuEnv& env) {
         ToMainMenu(env);
         ASSERT_EQ(PressOn(env.e(), "menu_but_credits", 0), "menu_but_credits");
         // A tenth of a second into the fade the menu is still the current room though the switch
         // to the credits is running, so the press falls on a screen that is being left.
         env.Advance(0.1);
         ASSERT_EQ(Shown(), "rm_menu");
         ASSERT_TRUE(Switching());
       },
       [](MenuEnv& env) {
         EXPECT_GE(env.Until([] { return Shown() == "rm_credits" && !Switching(); }, 5), 0);
         env.Advance(1);
         // No quit question waits behind the credits: the next back leaves them.
         env.e().input().Back();
         EXPECT_GE(env.Until([] { return Shown() == "rm_menu" && !Switching(); }, 5), 0) << "the credits left";
         EXPECT_FALSE(Takes(env.e(), "dialog_common_button_left")) << "no quit question over the menu";
         EXPECT_TRUE(Takes(env.e(), "menu_but_play"));
       }},
      {"an extras section fades in",
       [](MenuEnv& env) {
         ToMainMenu(env);
         game::Common::Get()->MenuExtra();
         env.Until([] { return !Switching(); });
         ASSERT_EQ(PressOn(env.e(), "spr_extra_button_art", 0), "spr_extra_button_art");
         env.Advance(0.1);
       },
       [](MenuEnv& env) {
         env.Advance(1);
         // An empty active_screen means the press has closed the section although it was still
         // fading in.
         EXPECT_FALSE(game::RmExtra::Get()->active_screen.has_value());
         EXPECT_EQ(PressOn(env.e(), "spr_extra_button_music", 0), "spr_extra_button_music");
         env.Advance(0.5);
         EXPECT_EQ(game::RmExtra::Get()->active_screen, 2) << "the main buttons take presses again";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    MenuEnv env(menutest::Platform("android"));
    c.reach(env);
    // An ASSERT that fails inside reach ends just that lambda. Without this check the back key
    // would be pressed at the wrong moment; returning also skips the cases that follow.
    if (::testing::Test::HasFatalFailure()) return;
    env.e().input().Back();
    c.way_on(env);
  }
}

}  // namespace
