/*
 * Checks the console's progress and room lists: which rows are shown, how they are marked and
 * coloured, how paging moves them and what a click does. The tests choose the events or the room
 * names, open a list from the panel and look rows up by number. Rows are filled when a list opens,
 * so flags and names are set while it is closed. Since a row's object may exist without being on
 * the panel, presence is tested by walking up its parents.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/game_table.h"
#include "tests/game/debug/console_env.h"
#include "tests/support/pointer.h"

namespace {

using cheatertest::ConsoleEnv;
using game::HintRecord;

// On the panel: every ancestor up to the display root is there.
bool Attached(const std::string& name) {
  // A row taken off the panel has a parent chain that ends before the display root, and a name
  // with no object ends the loop at once; both give false.
  for (eng::Obj o(name); o.exists(); o = o.parent())
    if (o.name() == eng::DisplayRoot().name()) return true;
  return false;
}

// Each marker letter adds 1/21 to the bar behind it, so "M" gives 1/21 and "DM" 2/21. Without
// letters the bar is transparent.
TEST(ConsoleLists, RowsCarryTheirMarkersAndFrames) {
  const std::vector<std::string> events = {"get_keypart1", "get_keypart2", "get_keypart3", "use_keypart",
                                           "use_stick",    "use_stick_wire", "get_saddlebag", "get_bag_strap"};
  ConsoleEnv env(cheatertest::Build(), events);
  env.hooks().init["rm_fxhall"] = [] {
    auto& hint = game::CommonImpl::Get()->hint;
    for (const char* k : {"get_keypart1", "get_keypart2", "get_keypart3"}) hint[k] = cheatertest::Hint("get", "rm_fxhall");
    hint["use_keypart"] = cheatertest::Hint("use", "rm_fxhall", "inv_keypart");
    hint["use_stick"] = cheatertest::Hint("use", "rm_fxhall", "inv_stick");
    // Shares its item with use_stick, and both rows carry an M; this one, whose place is
    // inv_complex_inv, also gets the D.
    hint["use_stick_wire"] = cheatertest::Hint("use", "inv_complex_inv", "inv_stick");
    hint["get_saddlebag"] = cheatertest::Hint("get", "rm_fxhall");
    hint["get_bag_strap"] = cheatertest::Hint("get", "rm_fxhall");
    // The frame needs the item's whole name to match: inv_complex_saddlebag frames get_saddlebag,
    // but inv_complex_bag must not frame get_bag_strap, which merely begins with the same word.
    eng::Create(eng::Kind::Node, "inv_complex_saddlebag", eng::LevelRoot());
    eng::Create(eng::Kind::Node, "inv_complex_bag", eng::LevelRoot());
  };
  env.StartLevel();
  env.AltF1();
  env.Click("spr_cheater_progress_back");
  struct Row {
    int n;
    std::string text;
    double bar_alpha, bar_scale;
    double frame;
  };
  const Row rows[] = {
      {1, "Mget_keypart1", 1, 1 / 21.0, 0}, {2, "Mget_keypart2", 1, 1 / 21.0, 0}, {3, "Mget_keypart3", 1, 1 / 21.0, 0},
      {4, "use_keypart", 0, 1, 0},          {5, "Muse_stick", 1, 1 / 21.0, 0},    {6, "DMuse_stick_wire", 1, 2 / 21.0, 0},
      {7, "get_saddlebag", 0, 1, 1},        {8, "get_bag_strap", 0, 1, 0},
  };
  for (const Row& r : rows) {
    const std::string n = std::to_string(r.n);
    EXPECT_EQ(eng::O("txt_cheater_progress_" + n).text(), r.text);
    EXPECT_DOUBLE_EQ(eng::O("spr_cheater_progress_" + n + "_dm").alpha(), r.bar_alpha) << r.text;
    // A hidden bar keeps a scale of 1, which says nothing about markers, so the scale is compared
    // just for the bars that show.
    if (r.bar_alpha > 0) {
      EXPECT_DOUBLE_EQ(eng::O("spr_cheater_progress_" + n + "_dm").scale_x(), r.bar_scale) << r.text;
    }
    EXPECT_DOUBLE_EQ(eng::O("obj_cheater_progress_" + n + "_complex").alpha(), r.frame) << r.text;
  }
  // Kinds by colour: a use, and a done pick-up once done rows are shown.
  EXPECT_EQ(eng::O("spr_cheater_progress_4").color(), (std::array<double, 3>{1, 0.8, 0.8}));

  env.Click("spr_cheater_room_back");
  EXPECT_FALSE(eng::O("cheater_progress_list").visible()) << "one list open at a time";
  EXPECT_EQ(eng::O("txt_cheater_room_1").text(), "rm_fxhall");
  EXPECT_DOUBLE_EQ(eng::O("spr_cheater_room_1_dm").alpha(), 0);
}

TEST(ConsoleLists, AllDoneAndHiddenLeavesAnEmptyList) {
  ConsoleEnv env;
  env.StartLevel();
  env.AltF1();
  env.Click("spr_cheater_progress_back");
  EXPECT_TRUE(Attached("spr_cheater_progress_10"));
  // Closes the list, so that the changed flags are met by a fresh opening.
  env.Click("spr_cheater_progress_back");
  env.SetFlags("1111111111");
  env.Click("spr_cheater_progress_back");
  // With every event done and done rows hidden, none of the ten rows from the first opening may
  // stay behind, neither back nor text.
  for (int n = 1; n <= 10; ++n) {
    EXPECT_FALSE(Attached("spr_cheater_progress_" + std::to_string(n))) << n;
    EXPECT_FALSE(Attached("txt_cheater_progress_" + std::to_string(n))) << n;
  }
  // Shows the done rows. The label names what the next click would do, hence "hide done".
  env.Click("spr_cheater_progress_check_back");
  EXPECT_EQ(eng::O("txt_cheater_progress_check").text(), "hide done");
  EXPECT_TRUE(Attached("spr_cheater_progress_10"));
  EXPECT_EQ(eng::O("spr_cheater_progress_3").color(), (std::array<double, 3>{0.4, 0.6, 0.4})) << "a done pick-up";
}

// Done events are number 3 and the even ones from 182 to 260, 41 in all, which leaves 219 pending.
TEST(ConsoleLists, PagingAHiddenListListsEveryPendingEventOnce) {
  std::vector<std::string> events;
  for (int i = 1; i <= 260; ++i) events.push_back("clk_fx" + std::to_string(i));
  ConsoleEnv env(cheatertest::Build(), events);
  env.StartLevel();
  std::string flags;
  std::vector<std::string> pending;
  for (int i = 1; i <= 260; ++i) {
    // Done events bunch up late in the story, so the hidden count of a page
    // differs from the whole build's.
    const bool done = (i > 180 && i % 2 == 0) || i == 3;
    flags += done ? '1' : '0';
    if (!done) pending.push_back(events[i - 1]);
  }
  env.SetFlags(flags);
  env.AltF1();
  env.Click("spr_cheater_progress_back");
  EXPECT_FALSE(eng::O("obj_cheater_progress_arrow_left").visible());
  EXPECT_TRUE(eng::O("obj_cheater_progress_arrow_right").visible());
  // Rows are numbered over the pending events without gaps, and the numbers run on from page to
  // page, so row n must carry pending[n - 1] on either page. With number 3 done, row 3 shows
  // clk_fx4.
  for (int page = 0; page < 2; ++page) {
    // Made anew for each page, because paging may keep some columns in view; a text may repeat
    // across pages but not within one.
    std::set<std::string> seen;
    for (int n = 1; n <= 300; ++n) {
      eng::Obj t("txt_cheater_progress_" + std::to_string(n));
      if (!Attached(t.name())) continue;
      EXPECT_EQ(t.text(), pending[static_cast<size_t>(n - 1)]) << "row " << n << " page " << page;
      // insert reports false in second when the text was already there.
      EXPECT_TRUE(seen.insert(t.text()).second) << t.text();
    }
    env.Click("obj_cheater_progress_arrow_right");
  }
  EXPECT_TRUE(eng::O("obj_cheater_progress_arrow_left").visible());
}

TEST(ConsoleLists, TheRoomListFillsASixthColumnOnlyForTheLastModule) {
  // A column holds 35 rows, so five columns take 175. One room more goes into a sixth column; with
  // two more that column stays empty and the arrow appears instead.
  for (int count : {176, 177}) {
    ConsoleEnv env;
    env.StartLevel();
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.push_back("rm_fx" + std::to_string(i));
    game::G().room_names = names;
    env.AltF1();
    env.Click("spr_cheater_room_back");
    EXPECT_EQ(Attached("txt_cheater_room_176"), count == 176) << count;
    EXPECT_TRUE(Attached("txt_cheater_room_175")) << count;
    EXPECT_EQ(eng::O("obj_cheater_room_arrow_right").visible(), count == 177) << count;
  }
}

TEST(ConsoleLists, ARoomRowEntersItsPlace) {
  ConsoleEnv env;
  env.StartLevel();
  env.AltF1();
  env.Click("spr_cheater_room_back");
  // Row 2 is the second place of the test level. Entering it closes the list, and the close button
  // gives up its input with it.
  env.Click("spr_cheater_room_2");
  env.Settle();
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxyard");
  EXPECT_FALSE(eng::O("cheater_room_list").visible());
  EXPECT_FALSE(eng::O("cheater_close").input()) << "the close button waits for a list";
}

// The lists stand where the panel's scene lays them, on every page, and a
// hover over the rows gives each its colour back when it ends.
TEST(ConsoleLists, PagesStandOnTheScreenAndAHoverLeavesNoTrace) {
  std::vector<std::string> events;
  for (int i = 1; i <= 200; ++i) events.push_back("get_fx" + std::to_string(i));
  ConsoleEnv env(cheatertest::Build(), events);
  env.StartLevel();
  // Every event is done, so the rows appear only after the check button below has been clicked.
  env.SetFlags(std::string(200, '1'));
  env.AltF1();
  env.Click("spr_cheater_progress_back");
  env.Click("spr_cheater_progress_check_back");
  ASSERT_TRUE(Attached("spr_cheater_progress_1"));
  // A row's x is its middle, and half its width is taken off to get the edge.
  auto left_edge = [](const std::string& row) {
    eng::Obj o(row);
    return o.world().x - 80;
  };
  const double first = left_edge("spr_cheater_progress_1");
  EXPECT_GE(first, 0) << "the first column lies on the screen";
  // Paging moves on by one column: row 36, the first of the second column, must now stand where
  // row 1 stood.
  env.Click("obj_cheater_progress_arrow_right");
  EXPECT_DOUBLE_EQ(left_edge("spr_cheater_progress_36"), first) << "a page's first column stands where the first did";
  env.Click("obj_cheater_progress_arrow_left");
  EXPECT_DOUBLE_EQ(left_edge("spr_cheater_progress_1"), first);

  // Done pick-ups: 0.4 on two channels, which the darkening takes to 0.2.
  const std::array<double, 3> done{0.4, 0.6, 0.4};
  ASSERT_EQ(eng::O("spr_cheater_progress_3").color(), done);
  env->input().MoveTo(qvtest::MiddleOf(env.engine(), "spr_cheater_progress_3"));
  EXPECT_NE(eng::O("spr_cheater_progress_1").color(), done) << "the run up to the row darkens";
  // Goes straight from row 3 to row 5, so rows 1 to 3 are already dark when the second hover
  // begins. If the colour to restore were taken then, they would come back at 0.2 and not at 0.4.
  env->input().MoveTo(qvtest::MiddleOf(env.engine(), "spr_cheater_progress_5"));
  // A point away from the rows, which ends the hover.
  env->input().MoveTo({1000, 760});
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(eng::O("spr_cheater_progress_" + std::to_string(n)).color(), done) << n;
}

}  // namespace
