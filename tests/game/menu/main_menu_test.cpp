/*
 * Checks the main menu after a return from a game level: the notice for a won story, the target of
 * each button, the delay of a press, the turning gear and the texts. ToMenu returns while the room
 * is still switching, so a test can change the record or set up recorders before Settled lets the
 * screen open. A Calls recorder is made just before the step it watches, and its place decides
 * what it counts.
 */
#include <gtest/gtest.h>

#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"

namespace {

using game::Json;
using menutest::Calls;
using menutest::MenuEnv;

// The main menu as a game level returns to it; `Open` has not run yet.
void ToMenu(MenuEnv& env) {
  env.Start("menu", "game");
  ASSERT_EQ(env.Shown(), "rm_menu");
}

void Settled(MenuEnv& env) {
  env.Until([] { return !game::Room::Get()->switching(); });
}

bool WindowShown(const std::string& dialog) {
  eng::Obj w("wnd_dialog_" + dialog);
  // The alpha limit keeps a window that is nearly faded out, or has hardly begun to fade in, from
  // counting as shown.
  return w.exists() && w.parent().exists() && w.visible() && w.alpha() > 0.5;
}

TEST(MainMenu, TheWonStoryIsAnnouncedOnceAndSavedWithTheProfile) {
  struct Case {
    const char* what;
    std::function<void(Json&)> record;
    bool notice;
  };
  const Case cases[] = {
      {"won, not restarted", [](Json& r) { r["progress"]["std"]["common"]["gamewin"] = true; }, true},
      {"won and restarted",
       [](Json& r) {
         r["progress"]["std"]["common"]["gamewin"] = true;
         r["progress"]["std"]["common"]["gamestart"] = true;
       },
       false},
      {"no progress", [](Json& r) { r.erase("progress"); }, false},
      {"already told",
       [](Json& r) {
         r["progress"]["std"]["common"]["gamewin"] = true;
         r["bonusunlock"] = true;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuEnv env;
    ToMenu(env);
    // The record is changed while the room still switches, because the opening of the screen reads
    // it. The recorder is also made before Settled, or the notice would be missed.
    c.record(env.save());
    Json before = env.save();
    Calls opened("dialog", "HandlerOpen");
    Settled(env);
    env.Advance(1);
    EXPECT_EQ(WindowShown("common"), c.notice);
    if (c.notice) {
      // The first 21 characters are the dialog, its type and the opening bracket; the position
      // after them is left out of the comparison.
      EXPECT_EQ(opened.lines().at(0).substr(0, 21), "common complete_std [");
      EXPECT_EQ(menutest::OnDisk(env.engine()).value("bonusunlock", false), true);
      // Closing the box, leaving for the credits and coming back opens the screen a second time.
      // The recorder still holds one call, so the saved bonusunlock stops a repeat.
      game::Common::Get()->DialogWindowHide("common");
      game::Common::Get()->GotoRoom("rm_credits");
      env.Advance(2);
      game::Common::Get()->GotoRoom("rm_menu");
      env.Advance(2);
      EXPECT_EQ(opened.size(), 1u) << "nothing the next time";
    } else {
      EXPECT_TRUE(opened.lines().empty());
      EXPECT_EQ(env.save(), before) << "nothing changes";
    }
  }
}

TEST(MainMenu, EachButtonOpensItsPlace) {
  struct Case {
    const char* button;
    bool in_sub_menu;
    std::function<bool(MenuEnv&)> opened;
    bool click_sound;
  };
  // These helpers return closures that hold the name by value, so the table can keep them after
  // the helper call has ended.
  auto window = [](const char* d) { return [d](MenuEnv&) { return WindowShown(d); }; };
  auto room = [](const char* r) { return [r](MenuEnv& env) { return env.Shown() == r; }; };
  auto service = [](const char* s) { return [s](MenuEnv& env) { return env->platform().Count(s) == 1; }; };
  const Case cases[] = {
      {"menu_but_play", false, window("gamemode"), true},
      {"menu_but_options", false, window("options"), true},
      {"menu_but_credits", false, room("rm_credits"), false},
      {"menu_but_profile", false, window("profile"), true},
      {"menu_but_extra", false, room("rm_extra"), true},
      {"menu_but_moregames", false, service("moregames"), true},
      {"menu_but_sequel", false, room("rm_sequel"), true},
      {"menu_but_personaldata", true, window("common"), true},
      {"menu_but_support", true, service("support"), true},
      {"menu_but_terms", true, service("terms"), true},
      {"menu_but_privacy", true, service("privacy"), true},
      {"menu_but_gear", false, [](MenuEnv&) { return eng::Call("rm_menu", "sub_menu_active").truthy(); }, true},
      {"spr_menu_but_back_button", true,
       [](MenuEnv&) { return !eng::Call("rm_menu", "sub_menu_active").truthy() && !eng::O("menu_port_hub_sub_menu").visible(); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    MenuEnv env;
    ToMenu(env);
    Settled(env);
    if (c.in_sub_menu) {
      // The sub menu is opened by a direct call before the recorders exist, so the first sound
      // recorded belongs to the button under test.
      eng::Call("rm_menu", "openGearSubMenu");
      env.Advance(0.6);
    }
    Calls sounds("common_impl", "SoundSfx");
    Calls opened("dialog", "HandlerOpen");
    env.Click(c.button);
    // Long enough for the half second of the press and for the window or room change after it.
    env.Advance(1.6);
    EXPECT_TRUE(c.opened(env));
    // The first recorded sound decides, and the check for an empty list comes before the access to
    // its first entry.
    EXPECT_EQ(!sounds.lines().empty() && sounds.lines()[0] == "reserved/aud_click_menu", c.click_sound);
    if (std::string(c.button) == "menu_but_personaldata") {
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened.lines()[0], "common personaldata [512.0,384.0]") << "from the centre";
      // The box and its two buttons say something, not their ids.
      for (const char* text : {"txt_dialog_common", "txt_dialog_common_button_left", "txt_dialog_common_button_right"})
        EXPECT_TRUE(eng::HasStr(eng::O(text).text())) << text << " shows " << eng::O(text).text();
    }
    if (std::string(c.button) == "menu_but_play") {
      eng::Point2 cur = env->input().cursor();
      EXPECT_EQ(opened.lines().at(0), "gamemode newgame " + Json::array({cur.x, cur.y}).dump()) << "from the cursor";
    }
  }
}

TEST(MainMenu, APressedButtonActsOnceAfterItsHalfSecond) {
  for (const char* button : {"menu_but_play", "menu_but_extra", "menu_but_gear"}) {
    SCOPED_TRACE(button);
    MenuEnv env;
    ToMenu(env);
    Settled(env);
    Calls clicks("common_impl", "SoundSfx");
    Calls opened("dialog", "HandlerOpen");
    Calls rooms("common_impl", "GotoRoom");
    // The press enlarges the button to 1.1 and acts after 0.5 s. The second click falls at 0.3 s,
    // the check for no action at 0.45 s, and the button is back to scale 1 at 0.55 s.
    env.Click(button);
    EXPECT_NEAR(eng::O(button).scale_x(), 1.1, 1e-9);
    env.Advance(0.3);
    env.Click(button);
    EXPECT_EQ(clicks.size(), 1u) << "the second click is swallowed";
    env.Advance(0.15);
    EXPECT_TRUE(opened.lines().empty() && rooms.lines().empty()) << "nothing before the half second";
    EXPECT_FALSE(eng::Call("rm_menu", "sub_menu_active").truthy());
    env.Advance(0.1);
    EXPECT_NEAR(eng::O(button).scale_x(), 1, 1e-9);
    env.Advance(1.5);
    // The gear opens neither a window nor a room, so its sub menu is added to the two counts. The
    // sum has to be 1 for each of the buttons.
    EXPECT_EQ(opened.size() + rooms.size() + (eng::Call("rm_menu", "sub_menu_active").truthy() ? 1 : 0), 1u)
        << "acted once";
  }
}

TEST(MainMenu, TheGearTurnsRestsAndTurnsAgainAfterAReopening) {
  MenuEnv env;
  ToMenu(env);
  Settled(env);  // the screen runs from its Open
  eng::Obj gear("spr_menu_but_gear");
  EXPECT_TRUE(gear.animating(eng::Prop::Angle)) << "the first step is a turn";
  EXPECT_NEAR(gear.angle(), 0, 0.02);
  // A turn of 0.785 takes 1 s and a rest 0.5 s. The checks fall at 1.001 s, 1.499 s and 2.501 s,
  // close to the end of the first turn, of the rest and of the second turn.
  env.Advance(1 + 1e-3);
  EXPECT_NEAR(gear.angle(), 0.785, 1e-9);
  env.Advance(0.5 - 2e-3);
  EXPECT_NEAR(gear.angle(), 0.785, 1e-9) << "at rest";
  env.Advance(1 + 2e-3);
  EXPECT_NEAR(gear.angle(), 1.57, 1e-9);

  // Leaving stops it where it is; the next opening turns from there at once.
  env.Advance(0.6);
  game::Common::Get()->GotoRoom("rm_sequel");
  double left = gear.angle();
  env.Advance(3);
  EXPECT_EQ(env.Shown(), "rm_sequel");
  EXPECT_NEAR(gear.angle(), left, 1e-9);
  EXPECT_FALSE(gear.animating(eng::Prop::Angle));
  game::Common::Get()->GotoRoom("rm_menu");
  env.Advance(0.6);
  Settled(env);
  EXPECT_TRUE(gear.animating(eng::Prop::Angle)) << "a turn, not a rest";
  EXPECT_NEAR(gear.angle(), left, 0.02);
  env.Advance(1 + 1e-3);
  EXPECT_NEAR(gear.angle(), left + 0.785, 1e-9);
}

TEST(MainMenu, TextsAndTheSequelButtonAreSetForTheScreen) {
  for (const char* platform : {"pc", "mac"}) {
    SCOPED_TRACE(platform);
    MenuEnv env(menutest::Platform(platform));
    ToMenu(env);
    // There is no Settled before these checks, so texts and visibility must be in place before the
    // screen opens.
    EXPECT_EQ(eng::O("menu_but_sequel").visible(), std::string(platform) == "pc");
    EXPECT_EQ(eng::O("txt_menu_but_sequel").text(), eng::Str("str_btn_sneakpeak_like") + "Quorvane?");
    EXPECT_EQ(eng::O("txt_menu_sub_menu_version_txt").text(), eng::Str("txt_sub_menu_version") + "1.0.0");
    EXPECT_FALSE(eng::O("menu_port_hub_sub_menu").visible());
  }
}

}  // namespace
