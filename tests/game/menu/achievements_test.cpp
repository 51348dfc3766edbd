/*
 * Checks that the saved achievements record decides what the achievements and collectibles screens
 * show, and that leaving them leads back to where the player came from. EarnedMenu starts the menu
 * level and then writes a fixed record into the live save; the tests enter a screen after that,
 * since its lights and sparkles depend on the record. A visit also writes back: marks under "done"
 * hold what has been seen, so the order of visits within a test matters. The last test runs in a
 * game level instead and enters through a notification click.
 */
#include <gtest/gtest.h>

#include "game/levels/menu/rm_achievements.h"
#include "game/levels/menu/rm_collectibles.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"

namespace {

using game::Common;
using game::Json;
using menutest::MenuEnv;

// The result of Until is dropped, so a switch that does not end in time goes unreported here and
// shows up in the checks that follow.
void Settled(MenuEnv& env) {
  env.Until([] { return !game::Room::Get()->switching(); });
}

// A failed ASSERT inside a helper returns from the helper alone: the wrong room is reported here
// while the calling test runs on.
void Goto(MenuEnv& env, const std::string& room) {
  Common::Get()->GotoRoom(room);
  Settled(env);
  ASSERT_EQ(env.Shown(), room);
}

// One profile's record: a five-game run without a skip, a count that jumped
// from nothing to three, a fast scene, 12 of the 30 changing objects and
// miniatures 1 and 6.
void Earned(Json& rec) {
  Json& ach = rec["achievements"];
  ach["counter"]["mg_without_skip"] = 5;
  ach["counter"]["ho_less_3min"] = 3;
  ach["flag"]["ho_less_1min"] = true;
  for (int i = 0; i < 12; ++i) ach["morphtrash"][i] = true;
  ach["miniature"][0] = true;
  // The array counts from 0 and the screen's names from 1, so index 5 is spr_collectibles_mouse_6.
  ach["miniature"][5] = true;
}

// The menu level with that record.
void EarnedMenu(MenuEnv& env) {
  env.Start("menu", "game");
  Settled(env);
  Earned(env.save());
}

bool On(const std::string& fx) { return eng::O(fx).active() && eng::O(fx).visible(); }

// The order is part of the check, because first_list() is compared with this as a whole vector.
// The count of 5 reaches the thresholds 1, 3 and 5 but not 10, the count of 3 reaches 1 and 3, and
// the flag gives ho_less_1min.
const std::vector<std::string> kLit = {"ho_less_1min",    "mg_without_skip_1", "mg_without_skip_3",
                                       "mg_without_skip_5", "ho_less_3min_1",  "ho_less_3min_3"};

TEST(Achievements, TheRecordLightsItsBadgesAndNewOnesSparkleOnce) {
  MenuEnv env;
  EarnedMenu(env);
  Goto(env, "rm_extra");
  eng::Call("rm_extra", "AchDown");
  Settled(env);
  ASSERT_EQ(env.Shown(), "rm_achievements");
  auto* screen = eng::E().modules().Find<game::RmAchievements>("rm_achievements");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->first_list(), kLit);
  for (const std::string& b : game::RmAchievements::Badges()) {
    bool lit = std::find(kLit.begin(), kLit.end(), b) != kLit.end();
    EXPECT_EQ(eng::O("spr_achievements_" + b).alpha(), lit ? 1 : 0) << b;
    // Every sparkle lies in the layer, where its badge stands.
    eng::Obj fx("fx_achievements_" + b);
    EXPECT_EQ(fx.parent().name(), "obj_achievements_appear_fxs") << b;
    EXPECT_EQ(fx.x(), eng::O("spr_achievements_" + b).x()) << b;
    EXPECT_EQ(On(fx.name()), lit) << b;
    // The default of false lets a badge without a mark pass as unlit; a lit one must have been
    // marked by this same visit.
    EXPECT_EQ(env.save()["achievements"]["done"].value(b, false), lit) << b;
  }
  // Back to the extras, then again: nothing new sparkles.
  eng::Call("rm_achievements", "Exit");
  Settled(env);
  EXPECT_EQ(env.Shown(), "rm_extra");
  // Going from 5 to 10 earns one more badge, while the marks left by the first visit keep those of
  // kLit from sparkling.
  env.save()["achievements"]["counter"]["mg_without_skip"] = 10;
  Goto(env, "rm_achievements");
  for (const std::string& b : kLit) EXPECT_FALSE(On("fx_achievements_" + b)) << b;
  EXPECT_TRUE(On("fx_achievements_mg_without_skip_10")) << "earned since the last visit";
  // A progress reset empties the marks: everything lit sparkles again.
  Goto(env, "rm_extra");
  // The counts and the flag have to outlive this reset: the same badges can sparkle again only if
  // they are still earned while their marks are gone.
  Common::Get()->ProgressReset("std", nullptr);
  Goto(env, "rm_achievements");
  for (const std::string& b : kLit) EXPECT_TRUE(On("fx_achievements_" + b)) << b;
}

TEST(Achievements, ABadgeTellsItsNameAndTheCollectorCountsTheObjects) {
  MenuEnv env;
  EarnedMenu(env);
  Goto(env, "rm_achievements");
  eng::Obj panel("spr_achievements_achievement_back"), name("txt_achievements_name"),
      description("txt_achievements_description");
  EXPECT_EQ(panel.scale_x(), 0);
  eng::Call("rm_achievements", "ClkAch", {"morph_all"});
  EXPECT_EQ(name.text(), "str_achievement_morph_all");
  // With 12 of 30 found, the badge takes the counting text. text() gives the string's id and
  // shown() the words with the numbers filled in, so both are checked.
  EXPECT_EQ(description.text(), "str_achievement_morphtrash");
  EXPECT_EQ(description.shown(), "Changing objects found: 12 of 30.");
  env.Advance(0.6);
  EXPECT_EQ(panel.scale_x(), 1);
  // An unlit badge answers the same; the panel is not grown again.
  eng::Call("rm_achievements", "ClkAch", {"ho_more_10min"});
  EXPECT_FALSE(panel.animating(eng::Prop::ScaleX));
  EXPECT_EQ(name.text(), "str_achievement_ho_more_10min");
  EXPECT_EQ(description.text(), "str_achievement_ho_more_10min_description");
  // This adds entries 12 to 29 to the twelve already set; at 30 of 30 the badge turns from the
  // counting text to its plain description.
  for (int i = 0; i < 30; ++i) env.save()["achievements"]["morphtrash"][i] = true;
  eng::Call("rm_achievements", "ClkAch", {"morph_all"});
  EXPECT_EQ(description.text(), "str_achievement_morph_all_description");
  EXPECT_EQ(description.shown(), eng::Str("str_achievement_morph_all_description"));
}

TEST(Collectibles, FoundMiniaturesShowWithTheirCaptionsAndSparkleOnce) {
  MenuEnv env;
  EarnedMenu(env);
  // Entries past the fourteen miniatures lead to nothing.
  for (size_t i = 14; i < 17; ++i) env.save()["achievements"]["miniature"][i] = true;
  Goto(env, "rm_extra");
  eng::Call("rm_extra", "Collectibles");
  Settled(env);
  ASSERT_EQ(env.Shown(), "rm_collectibles");
  for (int n = 1; n <= 14; ++n) {
    eng::Obj pic("spr_collectibles_mouse_" + std::to_string(n));
    bool found = n == 1 || n == 6;
    EXPECT_EQ(pic.visible() && pic.input(), found) << n;
    EXPECT_EQ(eng::Exists("fx_rm_collectibles_col_" + std::to_string(n)), found) << n;
  }
  EXPECT_EQ(eng::O("fx_rm_collectibles_col_6").parent().name(), "spr_collectibles_mouse_6");
  EXPECT_TRUE(On("fx_rm_collectibles_col_6"));
  EXPECT_EQ(env.save()["achievements"]["done"].value("coll6", false), true);
  for (const char* mark : {"coll15", "coll16", "coll17"}) EXPECT_FALSE(env.save()["achievements"]["done"].contains(mark));

  eng::Call("rm_collectibles", "CollMouseEnter", {"spr_collectibles_mouse_6"});
  eng::Obj popup("grd_collectibles_popup");
  EXPECT_EQ(popup.x(), 394);
  EXPECT_EQ(popup.y(), 465);
  EXPECT_EQ(eng::O("txt_collectibles_popup").text(), "str_collectibles_6");
  EXPECT_DOUBLE_EQ(popup.rect().w, eng::O("txt_collectibles_popup").w() + 50);
  eng::Call("rm_collectibles", "CollMouseLeave", {"spr_collectibles_mouse_6"});
  EXPECT_EQ(popup.x(), 394) << "the caption stays";
  // The last row's caption keeps the rule; the scene's grid brings it into view.
  eng::Call("rm_collectibles", "PopupShow", {"spr_collectibles_mouse_14", "str_collectibles_14"});
  EXPECT_EQ(popup.y(), 915);
  // The popup's own y of 915 lies past 768; world() includes the offset of what holds the popup,
  // and that offset must bring it back above this limit.
  EXPECT_LT(popup.world().y, 768);
  eng::Call("rm_collectibles", "CollMouseEnter", {"spr_collectibles"});
  EXPECT_EQ(popup.y(), 915) << "a name without a number changes nothing";

  eng::Call("rm_collectibles", "Hide");
  Settled(env);
  EXPECT_EQ(env.Shown(), "rm_extra");
  Goto(env, "rm_collectibles");
  EXPECT_FALSE(On("fx_rm_collectibles_col_6")) << "seen before";
  EXPECT_FALSE(env->trace().Contains("fx_rm_collectibles_col_6 exists")) << "the copy is made once";
}

TEST(Achievements, FromANotificationInAGameLevelAndBackToTheStoryRoom) {
  for (const char* kind : {"achievement", "morphing"}) {
    SCOPED_TRACE(kind);
    qvtest::GameEnv env;
    env.StartLevel();
    const std::string room = eng::CallIf("room", "GetCurrent").str();
    ASSERT_FALSE(room.empty());
    eng::Send(game::Event_PanelNotification_Click, {{"notification_type", kind}});
    env.Settle();
    const std::string screen = std::string(kind) == "achievement" ? "rm_achievements" : "rm_collectibles";
    EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), screen);
    // Two notions of the current room part here: the room module names the screen on show, while
    // Common keeps the story room, which is where Exit leads below.
    EXPECT_EQ(Common::Get()->GetCurrentRoom(), room) << "not recorded";
    EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentmaproom"), room) << "the map keeps the story room";
    EXPECT_EQ(eng::InterfaceRoot().alpha(), 0);
    EXPECT_FALSE(eng::InterfaceRoot().input());
    eng::Call(screen, "Exit");
    env.Settle();
    EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), room);
    EXPECT_EQ(Common::Get()->GetCurrentRoom(), room) << "entered as a room change again";
    EXPECT_EQ(game::Text(game::ProgressCommon("std"), "currentroom"), room);
    EXPECT_EQ(eng::InterfaceRoot().alpha(), 1);
    EXPECT_TRUE(eng::InterfaceRoot().input());
  }
}

}  // namespace
