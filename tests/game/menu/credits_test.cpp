/*
 * Measures the credits screen on the test clock: when pages begin, when the titles change, from
 * when the quit button answers, and where leaving leads. ToCredits opens the screen from the menu
 * level, ShownPage and PageStarts read the running page from the alpha animations, and recorded
 * GotoRoom calls show that repeated requests to leave cause one room change. The last test opens
 * the credits inside a game level, where the record of the chapter's final step decides between a
 * switch to the menu and a return to the room.
 */
#include <gtest/gtest.h>

#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/menu/menu_env.h"

namespace {

using game::Json;
using menutest::MenuEnv;

std::string Page(int n) { return "obj_credits_screen_" + std::to_string(n); }

// The page now shown: the last one whose alpha animation has begun.
int ShownPage() {
  // Later numbers overwrite earlier ones, so of two pages fading at once the higher counts. The
  // result is 0 when no page is in a fade, so callers wait for a number with Until instead of
  // reading it once.
  int shown = 0;
  for (int n = 1; eng::Exists(Page(n)); ++n)
    if (eng::O(Page(n)).animating(eng::Prop::Alpha) && eng::O(Page(n)).alpha() < 1) shown = n;
  return shown;
}

std::string Lines(int n) {
  std::string text = "line";
  for (int i = 1; i < n; ++i) text += "\nline";
  return text;
}

// The credits from the main menu's button, opened; gives the time of Open.
void ToCredits(MenuEnv& env, const std::vector<int>& lines = {}) {
  env.Start("menu", "game");
  env.Until([] { return !game::Room::Get()->switching(); });
  // The texts go in before the screen opens, as the time a page lasts follows from its line count.
  // lines[0] belongs to page 1; pages beyond the list keep their own text.
  for (size_t i = 0; i < lines.size(); ++i)
    eng::O("txt_credits_" + std::to_string(i + 1) + "_1").text(Lines(lines[i]));
  game::Common::Get()->MenuCredits("credits");
  env.Until([] { return !game::Room::Get()->switching(); });
  ASSERT_EQ(env.Shown(), "rm_credits");
}

// The times, from the credits' Open, at which pages 2 to n + 1 begin.
std::vector<double> PageStarts(MenuEnv& env, int n) {
  std::vector<double> out;
  double t = 0;
  for (int page = 2; page <= n + 1; ++page) {
    // Until gives the time it took, and the sum turns these into times since Open. After a timeout
    // the list stays short, which the caller's size check reports.
    double took = env.Until([page] { return ShownPage() == page; }, 30);
    if (took < 0) break;
    t += took;
    out.push_back(t);
  }
  return out;
}

TEST(Credits, EachPageLastsItsLinesWithAFloorOfFourSecondsButTheFirst) {
  struct Case {
    std::vector<int> lines;
    std::vector<double> starts;
  };
  // A line lasts half a second: 12 lines take 6 s, 3 lines would take 1.5 s but are held for 4,
  // and 10 lines take 5, so the next pages begin at 6, 10 and 15. The first page has no floor of
  // four, as 6 lines give 3 s; but with 2 lines it lasts 1.5 s, not 1.
  const Case cases[] = {
      {{12, 3, 10}, {6, 10, 15}},
      {{6, 1, 9}, {3, 7, 11.5}},
      {{2, 3}, {1.5, 5.5}},  // a short first page still fades in whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.size() == 2 ? "short first page" : std::to_string(c.lines[0]) + " lines first");
    MenuEnv env;
    ToCredits(env, c.lines);
    std::vector<double> got = PageStarts(env, static_cast<int>(c.starts.size()));
    ASSERT_EQ(got.size(), c.starts.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.starts[i], 0.02) << "page " << i + 2;
  }
}

TEST(Credits, TheTitlesChangeAtPageFourteenAndGoAsTheLastPageBegins) {
  MenuEnv env;
  ToCredits(env);
  int pages = static_cast<int>(eng::O("obj_credits_screens").children().size());
  ASSERT_GE(pages, 23);
  EXPECT_NEAR(eng::O("txt_credits_23_1").font_size(), 22, 1e-9);
  env.Until([] { return ShownPage() == 13; }, 120);
  env.Advance(1);
  EXPECT_EQ(eng::O("txt_credits_title_1").alpha(), 1);
  EXPECT_EQ(eng::O("txt_credits_title_2").alpha(), 0);
  env.Until([] { return ShownPage() == 14; }, 30);
  // The wait ends just past a full second, so that the change of titles has reached its end values
  // when the alphas are compared exactly.
  env.Advance(1.01);
  EXPECT_EQ(eng::O("txt_credits_title_1").alpha(), 0);
  EXPECT_EQ(eng::O("txt_credits_title_2").alpha(), 1);
  env.Until([pages] { return ShownPage() == pages; }, 120);
  env.Advance(0.51);
  EXPECT_EQ(eng::O("txt_credits_title_2").alpha(), 0);
  // The screen fades and the main menu comes back.
  env.Advance(30);
  EXPECT_EQ(env.Shown(), "rm_menu");
}

TEST(Credits, TheQuitButtonTakesClicksFromThreeSecondsAndLeavesOnce) {
  MenuEnv env;
  ToCredits(env);
  env.Advance(2.5);
  env.Click("obj_credits_btn_quit");
  env.Advance(1);
  EXPECT_EQ(env.Shown(), "rm_credits") << "refused before 3 s";
  EXPECT_EQ(eng::O("obj_credits_btn_quit").alpha(), 1);
  menutest::Calls rooms("common_impl", "GotoRoom");
  env.Click("obj_credits_btn_quit");
  // The second request comes while the first is still leaving; the single recorded line shows that
  // it adds no room change.
  env.Advance(0.3);
  eng::Call("rm_credits", "Exit");
  env.Advance(0.6);
  EXPECT_EQ(rooms.lines(), std::vector<std::string>{"rm_menu false false"}) << "one leave";
  env.Advance(2);
  EXPECT_EQ(env.Shown(), "rm_menu");
}

TEST(Credits, TheBackKeyQuitsAtOnceAndAQuitInTheClosingFadeLeavesOnce) {
  MenuEnv env;
  ToCredits(env, {1});
  menutest::Calls rooms("common_impl", "GotoRoom");
  env.Advance(0.2);
  eng::Call("rm_credits", "Exit");
  env.Advance(1);
  EXPECT_EQ(rooms.size(), 1u) << "the back key quits before the button shows";

  // Past the last page: the closing fade leads out, a quit in it adds nothing.
  env.Until([] { return !game::Room::Get()->switching() && eng::CallIf("room", "GetCurrent").str() == "rm_menu"; });
  game::Common::Get()->MenuCredits("credits");
  env.Until([] { return !game::Room::Get()->switching(); });
  int pages = static_cast<int>(eng::O("obj_credits_screens").children().size());
  env.Until([pages] { return ShownPage() == pages; }, 200);
  // The alpha of the whole screen, not of a page, marks the closing fade.
  env.Until([] { return eng::O("rm_credits").animating(eng::Prop::Alpha); }, 30);
  size_t before = rooms.size();
  env.Click("obj_credits_btn_quit");
  eng::Call("rm_credits", "Exit");
  env.Advance(3);
  EXPECT_EQ(rooms.size(), before + 1);
}

// The credits at the end of a chapter, or opened mid-chapter, in a game level.
TEST(Credits, WhereTheCreditsLeadFromAGameLevel) {
  struct Case {
    const char* what;
    const char* type;
    std::function<void(Json&)> record;
    bool won;
  };
  const Case cases[] = {
      {"main story won", "std", [](Json& r) { r["progress"]["std"]["clk_outro3"]["done"] = 1; }, true},
      {"bonus chapter won", "ext", [](Json& r) { r["progress"]["ext"]["clk_outroext"] = {{"done", 1}, {"start", 1}}; },
       true},
      {"no final record", "std", [](Json& r) { r["progress"]["std"].erase("clk_outro3"); }, false},
      {"mid-chapter", "std", [](Json&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvtest::GameEnv env;
    env.hooks().events.push_back("clk_outro3");
    env.StartLevel();
    ASSERT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxhall");
    env.save()["currentprogress"] = c.type;
    c.record(env.save());
    // Trace lines before this mark belong to the level's start and stay out of the counts below.
    size_t mark = env->trace().lines().size();
    game::Common::Get()->MenuCredits("game");
    EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_fxhall") << "not recorded";
    // Written and on disk as the switch starts, before any page shows.
    Json disk = menutest::OnDisk(env.engine())["progress"][c.type]["common"];
    EXPECT_EQ(disk.value("gamewin", false), c.won);
    EXPECT_EQ(disk.value("gamestart", false), false);
    env->Advance(1.1);
    ASSERT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_credits");
    EXPECT_FALSE(eng::InterfaceRoot().visible());
    env->Advance(3.5);
    eng::Call("rm_credits", "QuitClk");
    env->Advance(0.3);
    eng::Call("rm_credits", "QuitClk");
    eng::Call("rm_credits", "Exit");
    env->Advance(0.6);
    size_t switches = 0, errors = 0;
    for (size_t i = mark; i < env->trace().lines().size(); ++i) {
      const std::string& line = env->trace().lines()[i];
      // rfind with position 0 matches just at the line's start, and each comparison adds 1 or 0.
      switches += line.rfind("LevelSwitch ", 0) == 0;
      errors += line.find("unexist progress") != std::string::npos;
    }
    // A win leaves through one level switch to the menu, however many of the three requests above
    // came; otherwise the room changes back within the same level and no switch is logged.
    EXPECT_EQ(switches, c.won ? 1u : 0u);
    EXPECT_EQ(errors, 0u);
    env.Settle();
    if (c.won) {
      EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_menu");
    } else {
      EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxhall");
      EXPECT_TRUE(eng::InterfaceRoot().visible()) << "the interface is back";
      EXPECT_TRUE(eng::InterfaceRoot().input());
    }
  }
}

}  // namespace
