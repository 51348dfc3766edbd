/*
 * Checks the level toolkit's helpers for JSON tables, for pooled objects and for copying a
 * numbered scene object into a row or grid. Table helpers are judged by their return values, while
 * pool and copy calls are judged by the objects that then exist, their parents and their
 * positions. Faulty arguments are reported as trace lines, so those tests take a mark before the
 * call and read only what was traced after it. Each test starts its own level, since the helpers
 * are reached through the running level's hub.
 */
#include <gtest/gtest.h>

#include "tests/game/toolkit/toolkit_env.h"

namespace {

using eng::Json;
using game::ld;

Json J(const char* text) { return Json::parse(text); }

TEST(Table, EqualsCountsByTheGoalsKeysAndTracesOnlyTypeFaults) {
  qvtest::GameEnv env;
  env.StartLevel();
  struct Case {
    const char* t1;
    const char* t2;
    bool equal;
    // False when the comparison broke off on a difference in shape or type; same and compared are
    // then not checked.
    bool counted;
    int same, compared;
    const char* trace;  // "" when none
  };
  // Nested values count one by one: the first row compares 1, 2, 3 and 4 against 1, 2, 3 and 5,
  // giving 3 the same out of 4. Only the first table's keys are walked, so an empty one equals
  // anything keyed, while a key missing from the second ends the comparison.
  const Case cases[] = {
      {"[1, 2, [3, 4]]", "[1, 2, [3, 5]]", false, true, 3, 4, ""},
      {"[1, 2, [3, 4]]", "[1, 2, [3, 4]]", true, true, 4, 4, ""},
      {"{}", R"({"a": 1})", true, true, 0, 0, ""},
      {R"({"a": 1})", "{}", false, false, 0, 0, "different keys or types of values in comparable tables number ~= nil"},
      {"[1, 2]", "[1, 2, 3]", false, false, 0, 0, ""},
      {"1", "1", false, false, 0, 0, "Error: in common_impl.TableEquals, type is not a table"},
      {R"({"a": [1]})", R"({"a": 1})", false, false, 0, 0, "type is not a table"},
  };
  for (const Case& c : cases) {
    size_t mark = tktest::Mark(env);
    auto r = ld().Table.Equals(J(c.t1), J(c.t2));
    auto lines = env.TraceSince(mark);
    EXPECT_EQ(r.equal, c.equal) << c.t1 << " vs " << c.t2;
    EXPECT_EQ(r.counted, c.counted) << c.t1;
    if (c.counted) {
      EXPECT_EQ(r.same, c.same) << c.t1;
      EXPECT_EQ(r.compared, c.compared) << c.t1;
    }
    bool traced = false;
    // An empty string is found in every line, so the check for a non-empty expectation has to come
    // first.
    for (const auto& l : lines) traced = traced || (*c.trace && l.find(c.trace) != std::string::npos);
    EXPECT_EQ(traced, *c.trace != 0) << c.t1;
  }
}

TEST(Table, ContainsShuffleSumCountAndReverse) {
  qvtest::GameEnv env;
  env.StartLevel();
  const game::LdTable& t = ld().Table;
  EXPECT_EQ(t.Contains(J(R"(["a", ["b", "c"]])"), "c"), eng::Value(true));
  // With the flag set the answer is the place, counted from 1, of the top-level element holding
  // the value: "c" sits inside the second one. Not found is 0, and an object gives its key.
  EXPECT_EQ(t.Contains(J(R"(["a", ["b", "c"]])"), "c", true), eng::Value(2));
  EXPECT_EQ(t.Contains(J(R"(["a"])"), "z", true), eng::Value(0));
  EXPECT_EQ(t.Contains(J(R"({"k": "v"})"), "v", true), eng::Value("k"));
  // A shuffle must differ from its input where another order exists, so two elements can only
  // swap. The repeats are there because the order is random.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(t.Shuffle(J("[1, 2]")), J("[2, 1]"));
  EXPECT_EQ(t.Shuffle(J("[7]")), J("[7]"));
  // No other order exists: the shuffle ends.
  EXPECT_EQ(t.Shuffle(J("[5, 5, 5]")), J("[5, 5, 5]"));
  Json four = J("[1, 2, 3, 4]");
  for (int i = 0; i < 20; ++i) EXPECT_NE(t.Shuffle(four), four);
  // Shuffle works on a copy, unlike Reverse below, which changes its argument and leaves nested
  // lists as they are.
  EXPECT_EQ(four, J("[1, 2, 3, 4]"));
  EXPECT_EQ(t.Sum(J(R"([1, "2", 3.5])")), 6.5);
  EXPECT_EQ(t.Sum(J("[]")), 0);
  // Only leaves count, at any depth: "x", 1, 2 and 3 make 4.
  EXPECT_EQ(t.ValuesCount(J(R"({"a": "x", "l": [1, [2, [3]]]})")), 4);
  Json list = J("[1, [2], 3]");
  t.Reverse(list);
  EXPECT_EQ(list, J("[3, [2], 1]"));
  // The hub's shortcut and the textual call give the same answers.
  EXPECT_EQ(ld().TableSum(J("[1, 2]")), 3);
  EXPECT_EQ(eng::Call("common_impl", "TableEquals", {J("[1]"), J("[1]")}), eng::Value(J("[true, 1, 1]")));
}

TEST(Pool, ObjectsComeBackLastFreedFirstAndDieAfterDestroy) {
  qvtest::GameEnv env;
  env.StartLevel();
  // The pool attaches objects to this owner by name when they are taken out.
  tktest::Sprite("obj_owner");
  game::LdPool* pool = ld().Pool.New("sparks");
  ASSERT_TRUE(pool);
  size_t mark = tktest::Mark(env);
  EXPECT_EQ(ld().Pool.New("sparks"), nullptr);
  EXPECT_TRUE(tktest::Traced(env, mark, "ERROR: Pool.New >> sparks EXIST!!!"));
  pool->obj_new("fx", "partsys", "obj_owner", {{"z", 5}});
  const std::string first = pool->obj_get("fx");
  EXPECT_EQ(first, "obj_common_impl_pool_root_sparks_fx_1");
  EXPECT_EQ(eng::O(first).parent().name(), "obj_owner");
  EXPECT_EQ(eng::O(first).z(), 5);
  const std::string second = pool->obj_get("fx");
  pool->obj_put(first);
  pool->obj_put(second);
  // Objects given back are parked under the pool's root. They come out in reverse order, so the
  // second is handed out before the first.
  EXPECT_EQ(eng::O(first).parent().name(), pool->root());
  EXPECT_EQ(pool->obj_get("fx"), second);
  EXPECT_EQ(pool->obj_get("fx"), first);
  // A timed give-back.
  pool->obj_put(first, 0.5);
  // The object stays with its owner until the delay of 0.5 has run: still there at 0.4, back under
  // the root at 0.6.
  env->Advance(0.4);
  EXPECT_EQ(eng::O(first).parent().name(), "obj_owner");
  env->Advance(0.2);
  EXPECT_EQ(eng::O(first).parent().name(), pool->root());
  // Destroying deletes the root and the parked object but leaves alone the one still in use. The
  // pool stays callable afterwards, since that object has yet to be given back.
  pool->destroy();
  EXPECT_FALSE(eng::Exists(first));
  EXPECT_FALSE(eng::Exists(pool->root()));
  EXPECT_TRUE(eng::Exists(second));
  pool->obj_put(second);  // still out: deleted on its way back
  EXPECT_FALSE(eng::Exists(second));
  pool->destroy();
  EXPECT_EQ(pool->obj_get("fx"), "");
  EXPECT_TRUE(ld().Pool.New("sparks"));  // the name is free again
}

TEST(CopyStruct, EveryWrongArgumentHasItsNumberInOrder) {
  qvtest::GameEnv env;
  env.StartLevel();
  tktest::Sprite("obj_test_1_1");
  tktest::Sprite("obj_row_1");
  const Json grid = Json::array({2, 5});
  struct Case {
    eng::Value from, count, step;
    int error;
  };
  // Errors 1 to 8 concern the step, 9 to 16 the count and 17 a source that doesn't exist. A grid
  // needs a pair of whole numbers for each, a row a single one. A count of 1, or of 1 by 1, is
  // error 16 because the source already fills it.
  const Case cases[] = {
      {"obj_test_1_1", grid, 10, 1},
      {"obj_test_1_1", grid, Json::array({10}), 2},
      {"obj_test_1_1", grid, Json::array({"a", 10}), 3},
      {"obj_test_1_1", grid, Json::array({1.5, 10}), 4},
      {"obj_test_1_1", grid, Json::array({10, "b"}), 5},
      {"obj_test_1_1", grid, Json::array({10, 0.5}), 6},
      {"obj_row_1", 5, Json::array({10, 10}), 7},
      {"obj_row_1", 5, 2.5, 8},
      {"obj_test_1_1", Json::array({2, 5, 1}), {}, 9},
      {"obj_test_1_1", Json::array({"2", 5}), {}, 10},
      {"obj_test_1_1", Json::array({2.5, 5}), {}, 11},
      {"obj_test_1_1", Json::array({2, false}), {}, 12},
      {"obj_test_1_1", Json::array({2, 0.5}), {}, 13},
      {"obj_row_1", "5", {}, 14},
      {"obj_row_1", 2.5, {}, 15},
      {"obj_row_1", 1, {}, 16},
      {"obj_test_1_1", Json::array({1, 1}), {}, 16},
      {"obj_none_1", 3, {}, 17},
  };
  for (const Case& c : cases) {
    size_t mark = tktest::Mark(env);
    ld().CopyStruct(c.from, c.count, c.step);
    auto lines = env.TraceSince(mark);
    ASSERT_FALSE(lines.empty()) << c.error;
    // The text after the number is part of the match, so error 1 can't pass for error 16.
    EXPECT_EQ(lines[0].rfind("Error " + std::to_string(c.error) + " in ld.CopyStruct: ", 0), 0u) << lines[0];
  }
  // A refused call creates nothing, which also lets all the cases share one level.
  EXPECT_FALSE(eng::Exists("obj_row_2"));
  EXPECT_FALSE(eng::Exists("obj_test_1_2"));
}

TEST(CopyStruct, GridsAndRowsAreNamedByTheirIndexAndPlacedByTheStep) {
  qvtest::GameEnv env;
  env.StartLevel();
  tktest::Sprite("obj_cell_1_1", 100, 50);
  tktest::Sprite("spr_cell_1_1_glow", 3, 4, "obj_cell_1_1");
  tktest::Sprite("gfx_cell_1_1", 0, 0, "obj_cell_1_1");
  size_t mark = tktest::Mark(env);
  ld().CopyStruct("obj_cell_1_1", Json::array({2, 5}), Json::array({40, 60}));
  auto lines = env.TraceSince(mark);
  int copies = 0;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 5; ++j) copies += eng::Exists("obj_cell_" + std::to_string(i) + "_" + std::to_string(j));
  // The source is cell 1_1 and counts as one of the 2 * 5 = 10.
  EXPECT_EQ(copies, 10);
  // The step's first number moves rows down and its second moves columns right. Cell 2_3 is one
  // row and two columns away: x = 100 + 2 * 60 = 220 and y = 50 + 1 * 40 = 90.
  EXPECT_EQ(eng::O("obj_cell_2_3").x(), 100 + 120);
  EXPECT_EQ(eng::O("obj_cell_2_3").y(), 50 + 40);
  EXPECT_EQ(eng::O("spr_cell_2_3_glow").parent().name(), "obj_cell_2_3");
  // A child keeps its offset from its own parent, so the step isn't applied to it a second time.
  EXPECT_EQ(eng::O("spr_cell_2_3_glow").x(), 3);
  // The gfx child: error 18 with its prefix, then its name, copied as a plain object.
  EXPECT_EQ(eng::O("gfx_cell_2_3").get()->kind, eng::Kind::Node);
  const std::string e18 =
      "Error 18 in ld.CopyStruct: struct contains wrong prefix childs, registrate conversion rules; gfx in gfx_cell_1_1";
  EXPECT_TRUE(std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(e18, 0) == 0; }) !=
              lines.end());
  EXPECT_TRUE(std::find(lines.begin(), lines.end(), "gfx_cell_1_1 copied as obj") != lines.end());

  // A row source ending in "11": only the last digit counts.
  tktest::Sprite("obj_dial_11", 10, 20);
  // A count given as a floating-point number is accepted as long as it is whole.
  ld().CopyStruct("obj_dial_11", 3.0);
  EXPECT_TRUE(eng::Exists("obj_dial_12"));
  EXPECT_TRUE(eng::Exists("obj_dial_13"));
  EXPECT_EQ(eng::O("obj_dial_13").x(), 10);  // no step: on the source's place
  tktest::Sprite("fx_spark_1");
  // For a row a single step moves along x, so the second object lands at 0 + 30.
  ld().CopyStruct("fx_spark_1", 2, 30);
  EXPECT_EQ(eng::O("fx_spark_2").get()->kind, eng::Kind::Particles);
  EXPECT_EQ(eng::O("fx_spark_2").x(), 30);
}

}  // namespace
