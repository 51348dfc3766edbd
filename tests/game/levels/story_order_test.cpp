// The story order of both levels: every table of the room kit in its
// level's list once, in table order, after what opens it, and a debug jump
// that leaves the bar and the companion as the story has them there.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/engine.h"
#include "game/interface/int_helper.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/story_order.h"
#include "game/levels/level/level.h"
#include "game/levels/levelext/levelext.h"
#include "game/shared/common/game_table.h"
#include "game/shared/interface/int_inventory.h"
#include "tests/game/levels/story_env.h"

namespace {

using game::kit::Form;
using game::kit::Step;
using game::kit::Table;
using game::order::Story;
using game::order::TableFaults;

Step S(const std::string& event, int either = 0) {
  Step s;
  s.event = event;
  s.either = either;
  return s;
}

Table View(std::vector<Step> steps) {
  Table t;
  t.module = "level_inv";
  t.room = "inv_complex_inv";
  t.zz = "inv_complex_box";
  t.zz_gate = "inv_box";
  t.steps = std::move(steps);
  return t;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += s + "\n";
  return out;
}

TEST(StoryOrder, ATableIsHeldToItsListOrderItsBaseAndItsChapter) {
  // Chapter 2 opens with "opn_tower".
  const std::vector<std::string> chapters = {"opn_tower"};
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<Step> steps;
    const char* fault;  // a part of the one fault expected, "" for none
  };
  const Case cases[] = {
      {"in order", {"get_box", "use_a", "use_b", "get_c"}, {S("use_a"), S("use_b"), S("get_c")}, ""},
      {"others between", {"get_box", "use_a", "opn_x", "use_b", "get_c"}, {S("use_a"), S("use_b"), S("get_c")}, ""},
      {"two swapped", {"get_box", "use_b", "use_a", "get_c"}, {S("use_a"), S("use_b"), S("get_c")},
       "use_b stands before use_a"},
      {"not listed", {"get_box", "use_a", "get_c"}, {S("use_a"), S("use_b"), S("get_c")}, "use_b is not listed"},
      {"listed twice", {"get_box", "use_a", "use_b", "use_b", "get_c"}, {S("use_a"), S("use_b"), S("get_c")},
       "use_b is listed 2 times"},
      {"before the base", {"use_a", "get_box", "use_b", "get_c"}, {S("use_a"), S("use_b"), S("get_c")},
       "use_a stands before get_box"},
      {"in another chapter", {"get_box", "use_a", "use_b", "opn_tower", "get_c"}, {S("use_a"), S("use_b"), S("get_c")},
       "get_c stands in chapter 2, get_box in chapter 1"},
      {"an either group in either order", {"get_box", "use_a", "use_c", "use_b", "get_d"},
       {S("use_a"), S("use_b", 1), S("use_c", 1), S("get_d")}, ""},
      {"an either group before the step above it", {"get_box", "use_b", "use_a", "use_c", "get_d"},
       {S("use_a"), S("use_b", 1), S("use_c", 1), S("get_d")}, "use_b stands before use_a"},
      {"a step after an either group before its last member", {"get_box", "use_a", "use_b", "get_d", "use_c"},
       {S("use_a"), S("use_b", 1), S("use_c", 1), S("get_d")}, "get_d stands before use_c"},
      {"two either groups side by side", {"get_box", "use_b", "use_a", "get_d", "get_c"},
       {S("use_a", 1), S("use_b", 1), S("get_c", 2), S("get_d", 2)}, ""},
      {"two either groups mixed", {"get_box", "use_a", "get_c", "use_b", "get_d"},
       {S("use_a", 1), S("use_b", 1), S("get_c", 2), S("get_d", 2)}, "use_b"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = TableFaults(View(c.steps), Story{c.names, chapters}, "get_box", true);
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << c.what << ":\n" << Joined(faults);
    } else {
      ASSERT_EQ(faults.size(), 1u) << c.what << ":\n" << Joined(faults);
      EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.what << ": " << faults[0];
    }
  }
  // Without a base, a table is held to its own order alone.
  EXPECT_TRUE(TableFaults(View({S("use_a"), S("use_b")}), Story{{"use_a", "use_b"}, chapters}).empty());
}

// The running story is the level's list as it stands: every change is seen,
// in place or by a new list of the same length, and a table checked
// against another list in between leaves it the level's.
TEST(StoryOrder, TheRunningStoryFollowsEveryChangeOfTheLevelsList) {
  lvtest::StoryEnv env;
  game::EventList& list = game::G().progress_names;
  auto running = [] { return Joined(game::order::RunningStory().names); };
  list = {"use_a", "use_b", "get_c"};
  EXPECT_EQ(running(), "use_a\nuse_b\nget_c\n");
  list.Edit()[1] = "use_x";
  EXPECT_EQ(running(), "use_a\nuse_x\nget_c\n");
  EXPECT_FALSE(TableFaults(View({S("use_b")}), Story{{"use_q", "use_r"}, {}}).empty());
  EXPECT_EQ(running(), "use_a\nuse_x\nget_c\n");
  list = {"use_a", "use_y", "get_c"};
  EXPECT_EQ(running(), "use_a\nuse_y\nget_c\n");
  game::EventList copy = list;
  copy.Edit().clear();
  EXPECT_EQ(running(), "use_a\nuse_y\nget_c\n") << "a copy is a list of its own";
  list = std::move(copy);
  EXPECT_EQ(running(), "");
}

struct Level {
  const char* name;
  std::vector<std::string> tables;  // some of the places whose tables it must hold
};

const Level kLevels[] = {
    {"level", {"inv_complex_bag", "inv_complex_flaregunbase", "zz_grill", "mg_subwater"}},
    {"levelext", {"inv_complex_bagext", "inv_complex_parchmentext"}},
};

// Every table of a level's places and of its inventory module, rooms and
// compound views alike, and every use after a pick-up of its item.
TEST(StoryOrder, EveryTableOfBothLevelsKeepsTheStoryOrder) {
  for (const Level& level : kLevels) {
    SCOPED_TRACE(level.name);
    lvtest::StoryEnv env;
    env.Start();
    env.Settle();
    env.Switch(level.name);
    std::set<std::string> places;
    for (const Table* t : game::order::RunningTables()) places.insert(t->zz.empty() ? t->room : t->zz);
    for (const std::string& p : level.tables) EXPECT_TRUE(places.count(p)) << "no table of " << p;
    EXPECT_EQ(Joined(game::order::LevelFaults()), "");
    // Only a room's or a scene's entry marks a first-entry event: one listed
    // for a mini-game stays open for ever, and the play bot stops at it.
    const auto& rooms = game::G().room_names;
    for (const std::string& ev : game::G().progress_names) {
      if (ev.rfind("opn_", 0) != 0) continue;
      const std::string place = ev.substr(4);
      EXPECT_TRUE(std::count(rooms.begin(), rooms.end(), "rm_" + place) ||
                  std::count(rooms.begin(), rooms.end(), "ho_" + place))
          << ev << " names no room or hidden-object scene";
    }
  }
}

// The events that both lists must open with, in this order.
TEST(StoryOrder, EachListOpensWithItsFixedEvents) {
  const std::vector<std::string> main = {
      "opn_entrypoint", "get_helper", "clk_firstclick1", "use_helper_entrypoint", "get_lasso", "use_lasso",
      "get_shieldpart", "get_goldpendant", "use_shieldpart", "win_knight", "opn_cave", "get_princessamulet",
      "use_goldpendant", "get_secretkey", "get_bag", "use_secretkey", "opn_secrets", "win_secrets", "get_cup1",
      "use_shawl", "get_glass", "use_glass", "get_rose1", "get_cup2", "use_cup1", "use_cup2", "get_jack", "use_jack",
      "dlg_entrypoint_minotaur1", "opn_square"};
  const std::vector<std::string> bonus = {
      "opn_entrypointext", "dlg_entrypointext_risalionext1", "get_rubybirdext", "win_bookshoext", "get_booksext",
      "use_booksext", "get_emeraldbirdext", "get_pounderext", "use_rubybirdext", "use_emeraldbirdext",
      "get_crystaldropext", "get_sofalegext", "use_sofalegext", "clk_booksremoveext", "clk_sofamovingext",
      "get_veggieamuletext", "use_veggieamuletext", "win_buffetext", "get_limonext", "use_limonext",
      "clk_windowsilext", "win_stormext", "opn_towngatesext", "get_heartext1", "get_bagext", "get_pawext",
      "get_handleext", "use_handleext", "win_wagonext", "get_pickext", "use_pickext", "opn_squareext",
      "clk_firstentersquareext", "get_foxext", "get_heartext2", "clk_firstentertreeext", "get_dryadext",
      "use_foxext", "use_dryadext", "get_codeext", "get_clayext", "get_gryphonpicext", "use_codeext", "win_bagext",
      "get_forcepsext", "get_scarfext", "get_ringext1"};
  const std::pair<const std::vector<std::string>*, const std::vector<std::string>*> lists[] = {
      {&game::MainProgressNames(), &main}, {&game::BonusProgressNames(), &bonus}};
  for (const auto& [list, opening] : lists) {
    ASSERT_GE(list->size(), opening->size());
    EXPECT_EQ(std::vector<std::string>(list->begin(), list->begin() + long(opening->size())), *opening);
  }
  EXPECT_EQ(game::MainProgressNames().back(), "clk_outro3");
  EXPECT_EQ(game::BonusProgressNames().back(), "clk_outroext");
}

// What the bar holds that the story has finished with: a compound item
// whose view is complete, or an item whose every use is done.
std::vector<std::string> FinishedItems() {
  std::vector<std::string> out;
  game::CommonImpl* impl = game::CommonImpl::Get();
  auto* bar = eng::E().modules().Find<game::IntInventory>("int_inventory");
  if (!impl || !bar) return {"no bar"};
  for (const auto& entry : bar->objects()) {
    const std::string& item = entry.name;
    bool view = false, view_done = true, used = false, all_used = true;
    for (const auto& [event, rec] : impl->hint) {
      const bool done = lvtest::Done(event, game::CurrentProgress()) == 1;
      if (rec.zz_gate == item && rec.room == "inv_complex_inv") view = true, view_done = view_done && done;
      if (rec.type == "use" && rec.inv_obj == item) used = true, all_used = all_used && done;
    }
    if ((view && view_done) || (used && all_used)) out.push_back(item);
  }
  return out;
}

// A debug jump marks the events before its chapter and starts there: the
// bar holds nothing finished and the companion, once given, is there.
TEST(StoryOrder, ADebugJumpLeavesNoFinishedItemAndTheCompanionShown) {
  const std::pair<const char*, const char*> jumps[] = {{"level", "2"}, {"level", "3"}, {"levelext", "4"}};
  for (const auto& [level, key] : jumps) {
    SCOPED_TRACE(std::string(level) + " key " + key);
    eng::EngineOptions opt = qvtest::Options("");
    opt.platform.debug = true;
    lvtest::StoryEnv env(std::move(opt));
    env.Start();
    env.Settle();
    env.Switch(level, eng::Value(key));
    env.Settle();
    EXPECT_EQ(Joined(FinishedItems()), "");
    if (std::string(level) == "level") {
      EXPECT_EQ(lvtest::Done("get_helper"), 1);
      ASSERT_TRUE(eng::Exists(game::IntHelper::kDrag));
      EXPECT_TRUE(eng::O(game::IntHelper::kDrag).visible() && eng::O(game::IntHelper::kDrag).input());
      EXPECT_FALSE(eng::O(game::IntHelper::kPlaceholder).visible());
    }
  }
}

}  // namespace
