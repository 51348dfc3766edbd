/*
 * Exercises the name helpers and text output of the common game code. The first tests work on
 * plain containers: they sort lists through an index order that is kept between calls, then walk a
 * sorted map next to such an order. Later tests cut names at an underscore, check trace lines and
 * table text, and scale coordinates to the screen. Those that take Common or the hub from the
 * running game start an environment first, while the rest call static or free functions.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/api.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/name_order.h"
#include "tests/support/game_env.h"

using game::Common;

// The orders are kept for the run: a list must never get the order of
// another, also one of its length that differs in one name, nor one put out
// of the kept few.
TEST(Names, NameOrderSortsEachListAndKeepsNoStaleOrder) {
  using List = std::vector<std::string>;
  using Order = std::vector<uint32_t>;
  // Each order lists positions in the input, smallest name first. For use_b, get_a, opn_c the
  // sorted names are get_a (1), opn_c (2), use_b (0), so the order is {1, 2, 0}. The second list
  // changes the middle name alone and must give {2, 1, 0}.
  const std::pair<List, Order> cases[] = {
      {{"use_b", "get_a", "opn_c"}, {1, 2, 0}},
      {{"use_b", "opn_d", "opn_c"}, {2, 1, 0}},
      {{"get_a", "clk_x", "get_a"}, {1, 0, 2}},  // equal names in their own order
      {{}, {}},
  };
  // The second round asks again for lists already ordered. Three of the four have three names, so
  // an order looked up by length alone would fail here.
  for (int round = 0; round < 2; ++round)
    for (const auto& [names, order] : cases) EXPECT_EQ(game::NameOrder(names), order) << names.size();
  // Six new lists go in one after another to crowd out the earlier ones. "a0" to "a5" sort before
  // "m", hence position 1 before position 0 each time.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(game::NameOrder({"m", "a" + std::to_string(i)}), (Order{1, 0}));
  for (const auto& [names, order] : cases) EXPECT_EQ(game::NameOrder(names), order) << "after others";
}

// A table pointing into a kept list keeps it whole while the run keeps
// other lists in its place.
TEST(Names, AKeptOrderOutlivesItsPlaceAmongTheKept) {
  const std::vector<std::string> story{"use_b", "get_a", "opn_c"};
  const auto held = game::KeptNameOrder(story);
  EXPECT_EQ(game::KeptNameOrder(story), held) << "the same list finds the same copy";
  for (int i = 0; i < 6; ++i) game::NameOrder({"m", "a" + std::to_string(i)});
  EXPECT_EQ(held->names, story);
  EXPECT_EQ(held->order, (std::vector<uint32_t>{1, 2, 0}));
  // Compares the contents and not the handle: after six other lists the story may have been
  // ordered anew, and a fresh copy is as good as the held one.
  EXPECT_EQ(game::KeptNameOrder(story)->order, held->order);
}

// The walk pairs each listed name with its entry however the list and the
// table interleave: before the table, between its names, repeated, past it.
TEST(Names, ForEachListedPairsEveryNameWithItsEntry) {
  // Sorted, the list reads 0, a, b, b, d, zz, so the order is {5, 2, 1, 4, 3, 0}. The table holds
  // b, c and d, which leaves names on both sides of it and one entry, c, that no name asks for.
  const std::vector<std::string> names{"zz", "b", "a", "d", "b", "0"};
  const std::vector<uint32_t> order = game::NameOrder(names);
  std::map<std::string, int> table{{"b", 2}, {"c", 3}, {"d", 4}};
  std::vector<int> seen(names.size(), -1);
  // The callback gets k as the position in names, not in the order. Names without an entry are
  // passed over and keep their -1.
  game::ForEachListed(std::as_const(table), names, order, [&](uint32_t k, const int& v) { seen[k] = v; });
  EXPECT_EQ(seen, (std::vector<int>{-1, 2, -1, 4, 2, -1}));
  EXPECT_EQ(table.size(), 3u) << "looking makes nothing";
  std::vector<int*> made(names.size(), nullptr);
  // This walk adds a zero entry for each name the table lacks. Pointers gathered on the way stay
  // good because a std::map does not move its entries when others are inserted; both "b" positions
  // must get the same address.
  game::ForEachListedMade(table, names, order, [&](uint32_t k, int& v) { made[k] = &v; });
  EXPECT_EQ(table, (std::map<std::string, int>{{"0", 0}, {"a", 0}, {"b", 2}, {"c", 3}, {"d", 4}, {"zz", 0}}));
  for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(made[k], &table.at(names[k])) << names[k];
}

TEST(Names, PrefixAndShortName) {
  struct Case {
    const char* name;
    // An empty optional means there is no underscore to cut at, while an empty string means the
    // cut left nothing on that side. The first underscore counts: inv_complex_bag gives "inv" and
    // "complex_bag".
    std::optional<std::string> after, before;
  } cases[] = {
      {"rm_home", "home", "rm"},
      {"inv_complex_bag", "complex_bag", "inv"},
      {"zz_home_basement", "home_basement", "zz"},
      {"gzz_home_basement", "home_basement", "gzz"},
      {"cmn", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"_x", "x", ""},
      {"x_", "", "x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Common::GetObjectName(c.name), c.after) << c.name;
    EXPECT_EQ(Common::GetObjectPrefix(c.name), c.before) << c.name;
  }
}

TEST(Names, CheckRmMgZzAndConditionChoose) {
  qvtest::GameEnv env;
  env.Start();
  Common* c = Common::Get();
  for (const char* yes : {"rm_x", "mg_x", "ho_x", "zz_x", "int_x", "inv_x", "__x", "CURSOR_X", "Command_x", "Event_x",
                          "InterfaceWidget_x"})
    EXPECT_TRUE(c->CheckRmMgZz(yes)) << yes;
  // "gzz_x" contains a listed prefix but does not begin with it, and "rmx" lacks the underscore.
  for (const char* no : {"spr_x", "rmx", "", "gzz_x"}) EXPECT_FALSE(c->CheckRmMgZz(no)) << no;
  EXPECT_EQ(Common::ConditionChoose(eng::Value(0), "a", "b").str(), "a") << "0 holds, as any value but nothing and false";
  EXPECT_EQ(Common::ConditionChoose(eng::Value(false), "a", "b").str(), "b");
  EXPECT_EQ(Common::ConditionChoose(eng::Value(), "a", "b").str(), "b");
}

TEST(Trace, LogTraceForms) {
  qvtest::GameEnv env;
  env.Start();
  Common* c = Common::Get();
  // Reads the newest line at the moment of the call, so each check has to follow its own LogTrace
  // directly.
  auto last = [&] { return env->trace().lines().back(); };
  c->LogTrace({"a", 1, eng::Json{{"k", "v"}}});
  EXPECT_EQ(last(), "a; 1; \ntable\t\n\t\tk => v\n");
  c->LogTrace({eng::Json::array({eng::Json::array({1, 2}), eng::Json::array({3, 4})})});
  EXPECT_EQ(last(), "Вывод квадратного массива:\n1; 2; \n3; 4; \n");
  c->LogTrace({eng::Json::array({eng::Json::array({1, eng::Json::array({2})})})});
  EXPECT_EQ(last().rfind("Вывод", 0), std::string::npos) << "a nested table is no grid";
  c->LogTrace({eng::Json::object()});
  EXPECT_EQ(last(), "Вывод квадратного массива:\n");
  // Empty values are written as nil, also the last one, so the argument count stays visible in the
  // line.
  c->LogTrace({"x", eng::Value(), 2, eng::Value()});
  EXPECT_EQ(last(), "x; nil; 2; ");
  c->LogTrace({42});
  EXPECT_EQ(last(), "42");
}

TEST(Trace, TableStringNestsByIndent) {
  eng::Json t = {{"a", 1}, {"b", {{"c", "d"}}}};
  EXPECT_EQ(Common::TableString(t, ""), "\n\ta => 1\n\tb :: table\t\n\t\tc => d");
}

TEST(Screen, MetricsFollowTheScreenAtLevelStart) {
  eng::EngineOptions opt = qvtest::Options("");
  opt.screen_w = 1280;
  opt.screen_h = 800;
  qvtest::GameEnv env(opt);
  env.Start();
  game::CmnHub& cmn = game::cmn();
  // The scale follows the height: 800 / 768. The x values below follow the width instead: 1280 /
  // 1024 is 1.25, which takes 100 to 125 and 512 to 640.
  EXPECT_NEAR(cmn.GetInterfaceScale(), 800.0 / 768.0, 1e-12);
  eng::Json xy = cmn.CorrectCoordsTutorial({100, 600});
  EXPECT_NEAR(xy[0].get<double>(), 75, 1e-9);
  EXPECT_NEAR(xy[1].get<double>(), 600 * 800.0 / 768.0, 1e-9);
  eng::Json edge = cmn.CorrectCoordsTutorial({512, 384});
  EXPECT_NEAR(edge[0].get<double>(), 640, 1e-9) << "512 counts as the right half";
  eng::Json rec = {{"pos_x", 100}, {"pos_y", 100}};
  cmn.CorrectCoords(rec);
  EXPECT_NEAR(rec["pos_x"].get<double>(), 125, 1e-9) << "a record changes in place";
  eng::Json list = {100, 100};
  eng::Json out = cmn.CorrectCoords(list);
  EXPECT_EQ(list, (eng::Json{100, 100})) << "a list stays as it is";
  EXPECT_NEAR(out[0].get<double>(), 125, 1e-9);
}
