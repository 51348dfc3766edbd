/*
 * Drives the sequel room with its three screenshots, and the store buttons of the more-games
 * panel, through the real menu units. Tests enter the room with ToSequel, then act either by a
 * press at a hit area (MenuEnv::Click) or by a direct call of a room operation (Down), and let
 * engine time pass before they look at the result. Results are read from the scene nodes, from the
 * RmSequel module and from the platform's log. The module reference that ToSequel hands out
 * belongs to the running engine, so it is used only while its MenuEnv lives.
 */
#include <gtest/gtest.h>

#include "game/levels/menu/rm_sequel.h"
#include "game/shared/common/common.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"

namespace {

using game::Common;
using game::RmSequel;
using menutest::MenuEnv;

// Runs frames until the room change is over. Until gives up after 60 s and its result is dropped
// here, so a change that hangs shows up in the checks that follow.
void Settled(MenuEnv& env) {
  env.Until([] { return !game::Room::Get()->switching(); });
}

RmSequel& ToSequel(MenuEnv& env) {
  env.Start("menu", "game");
  Settled(env);
  Common::Get()->MenuSneakPeak();
  Settled(env);
  EXPECT_EQ(env.Shown(), "rm_sequel");
  return *eng::E().modules().Find<RmSequel>("rm_sequel");
}

// Calls the operation without a hit test, so a test can send a click while taps are blocked or the
// node is covered.
void Down(const std::string& op, const eng::Args& a = {}) { eng::Call("rm_sequel", op, a); }

void ExpectZoomed(int n) {
  eng::Obj shot("spr_sequel_screen_" + std::to_string(n));
  EXPECT_EQ(shot.x(), 512) << n;
  EXPECT_EQ(shot.y(), 384) << n;
  EXPECT_EQ(shot.scale_x(), 1) << n;
  EXPECT_EQ(shot.z(), 11) << n;
}

// Screenshots count from 1 and the array from 0: screenshot 3 is compared with screen_arr_pos[2].
void ExpectHome(int n) {
  const RmSequel::Slot& home = RmSequel::screen_arr_pos[static_cast<size_t>(n - 1)];
  eng::Obj shot("spr_sequel_screen_" + std::to_string(n));
  EXPECT_EQ(shot.x(), home.x) << n;
  EXPECT_EQ(shot.y(), home.y) << n;
  EXPECT_DOUBLE_EQ(shot.scale_x(), 0.3) << n;
  EXPECT_EQ(shot.z(), home.z) << n;
}

double CircleX() { return eng::O("spr_sequel_circle").x(); }

TEST(Sequel, ScreenshotsZoomAndSlideAroundAndIgnoreClicksMeanwhile) {
  MenuEnv env;
  RmSequel& s = ToSequel(env);
  EXPECT_EQ(eng::O("txt_sequel_text").text(), eng::Str("str_sequel_text_1") + "Quorvane?");
  EXPECT_EQ(eng::O("txt_sequel_sneakpeak").alpha(), 0);
  EXPECT_EQ(s.screen_curr(), 0);
  Down("ArrowDown", {1});
  EXPECT_FALSE(s.sliding()) << "nothing zoomed: no slide";

  env.Click("spr_sequel_screen_2");
  EXPECT_TRUE(s.sliding());
  // Both calls arrive while screenshot 2 is still zooming, so the number must still be 2 at the
  // end.
  Down("ScreenDown", {3});
  Down("ArrowDown", {1});
  env.Advance(0.4);
  EXPECT_FALSE(s.sliding());
  EXPECT_EQ(s.screen_curr(), 2) << "the clicks in the zoom changed nothing";
  env.Advance(0.4);  // taps come back after 0.7 s
  ExpectZoomed(2);
  EXPECT_TRUE(eng::O("spr_sequel_screen_black").input());
  EXPECT_DOUBLE_EQ(eng::O("spr_sequel_screen_black").alpha(), 0.6);
  EXPECT_TRUE(eng::O("obj_sequel_btn_screen_hub").input());
  EXPECT_EQ(eng::O("obj_sequel_btn_screen_hub").alpha(), 1);
  EXPECT_EQ(CircleX(), 0);

  struct Step {
    int way;
    int shown;
    double circle;
  };
  // The slides wrap at both ends: from 2 right to 3, from 3 right to 1, from 1 left to 3.
  const Step steps[] = {{1, 3, 47}, {1, 1, -48}, {-1, 3, 47}};
  int before = 2;
  for (const Step& st : steps) {
    SCOPED_TRACE(st.shown);
    env.Click(st.way > 0 ? "spr_sequel_btn_arrow_right" : "spr_sequel_btn_arrow_left");
    EXPECT_EQ(s.screen_curr(), st.shown);
    env.Advance(0.2);
    // 0.2 s into the slide the number has changed but the circle has not moved. In the first pass
    // before is 2, so this reads circle_arr_pos[1].
    EXPECT_EQ(CircleX(), RmSequel::circle_arr_pos[static_cast<size_t>(before - 1)]) << "still the old one";
    Down("ArrowDown", {st.way});
    Down("ScreenDown");
    // Long enough for a wrongly accepted second slide to show in the number and the positions.
    env.Advance(1.2);
    EXPECT_FALSE(s.sliding());
    EXPECT_EQ(s.screen_curr(), st.shown) << "no second slide";
    EXPECT_EQ(CircleX(), st.circle);
    ExpectZoomed(st.shown);
    ExpectHome(before);
    before = st.shown;
  }
  // The default 0 differs from 3, so a missing key fails too.
  EXPECT_EQ(eng::CallIf("port", "sequel").json().value("screen_curr", 0), 3);

  // Out, then in again without a number: the last one.
  env.Click("spr_sequel_btn_close");
  env.Advance(0.4);
  ExpectHome(3);
  EXPECT_EQ(s.screen(), "");
  // Closing empties screen() but keeps the number, which the ScreenDown without an argument below
  // relies on.
  EXPECT_EQ(s.screen_curr(), 3);
  EXPECT_FALSE(eng::O("spr_sequel_screen_black").input());
  EXPECT_FALSE(eng::O("obj_sequel_btn_screen_hub").visible());
  Down("ArrowDown", {1});
  EXPECT_FALSE(s.sliding());
  Down("ScreenDown");
  env.Advance(0.4);
  ExpectZoomed(3);
}

TEST(Sequel, AZoomedScreenshotWaitsForTheReturn) {
  MenuEnv env;
  RmSequel& s = ToSequel(env);
  Down("ScreenDown", {1});
  env.Advance(0.4);
  Common::Get()->GotoRoom("rm_menu");
  Settled(env);
  Common::Get()->MenuSneakPeak();
  Settled(env);
  ExpectZoomed(1);
  EXPECT_DOUBLE_EQ(eng::O("spr_sequel_screen_black").alpha(), 0.6);
  // The same call that zoomed screenshot 1 in now zooms it out, because it is the one shown.
  Down("ScreenDown", {1});
  env.Advance(0.4);
  ExpectHome(1);
  EXPECT_EQ(s.screen_curr(), 1);
}

TEST(Sequel, TheButtonsAskThePlatformAndGoBackToTheMainMenu) {
  struct Case {
    const char* button;
    const char* service;
  };
  const Case cases[] = {{"spr_sequel_button_rate", "rating_prompt"},
                        {"spr_sequel_button_feedback", "feedback"},
                        {"spr_sequel_button_back", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Each button leaves the room, so each case gets a fresh environment.
    MenuEnv env;
    ToSequel(env);
    env.engine().platform().ClearLog();
    env.Click(c.button);
    Settled(env);
    EXPECT_EQ(env.Shown(), "rm_menu");
    // The platform hears of exactly the button's own service, the back
    // button's of none.
    std::vector<std::string> asked;
    for (const auto& entry : env.engine().platform().log()) asked.push_back(entry.first);
    // An empty service string means an empty list, so for the back button a single log entry of
    // any kind fails.
    EXPECT_EQ(asked, *c.service ? std::vector<std::string>{c.service} : std::vector<std::string>{});
  }
}

TEST(MoreGames, EachGameOpensTheStorePageOfThePlatform) {
  for (const char* platform : {"pc", "mac"}) {
    SCOPED_TRACE(platform);
    MenuEnv env(menutest::Platform(platform));
    env.Start("menu", "game");
    Settled(env);
    env.engine().platform().ClearLog();
    for (int i = 1; i <= 3; ++i)
      eng::E().Run(eng::O("btn_moregames_button_" + std::to_string(i)).handler(eng::Ev::Down), "test");
    const auto& log = env.engine().platform().log();
    const std::string os = std::string(platform) == "mac" ? "mac" : "win";
    const char* const games[] = {"ember-crown", "tides-of-aldermere", "glass-orchard"};
    // Fatal on purpose: the loop below indexes three entries.
    ASSERT_EQ(log.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(log[i].first, "browser");
      EXPECT_EQ(log[i].second.value("url", ""), "https://games.example.com/" + std::string(games[i]) + "/" + os) << i;
    }
  }
}

}  // namespace
