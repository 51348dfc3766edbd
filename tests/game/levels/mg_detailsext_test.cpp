/*
 * Checks the connector press: pins cast a numbered piece, and the piece is pushed into a 3 by 3
 * grid along a lane until the grid matches the stage's target. ConnectorId, Insert, Choose, Read
 * and Write are tested on plain values first. PressEnv then plays the same path on screen, from
 * pins to press, cast piece, drag to an arrow and saved State. In a grid 0 is an empty cell and 2
 * to 16 are pieces.
 */
#include <gtest/gtest.h>

#include "game/levels/levelext/mg_detailsext/mg_detailsext.h"
#include "tests/game/levels/mg_env.h"
#include "tests/support/pointer.h"

namespace {

using namespace game::detailsext;
using eng::Json;

TEST(ConnectorPress, EachPinSetCastsItsConnector) {
  struct Case {
    Pins pins;
    int id;
  };
  // All sixteen pin sets are here. No set gives 1, which is why a saved 1 is refused further down,
  // and no pins at all give 0, the same value as an empty cell.
  const Case cases[] = {
      {{1, 0, 0, 0}, 2},  {{0, 1, 0, 0}, 3},  {{0, 0, 1, 0}, 4},  {{0, 0, 0, 1}, 5},  {{1, 0, 0, 1}, 6},
      {{1, 1, 0, 0}, 7},  {{0, 1, 1, 0}, 8},  {{0, 0, 1, 1}, 9},  {{1, 0, 1, 0}, 15}, {{0, 1, 0, 1}, 16},
      {{1, 1, 0, 1}, 10}, {{1, 1, 1, 0}, 11}, {{0, 1, 1, 1}, 12}, {{1, 0, 1, 1}, 13}, {{1, 1, 1, 1}, 14},
      {{0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConnectorId(c.pins), c.id) << c.pins[0] << c.pins[1] << c.pins[2] << c.pins[3];
}

TEST(ConnectorPress, ALaneTakesThePieceAndPushesOnlyWhatTouches) {
  const Grid mixed = {{{0, 5, 0}, {0, 0, 0}, {7, 8, 9}}};
  struct Case {
    const char* what;
    Grid from;
    Lane lane;
    Grid to;
  };
  // A Lane is a side and a row or column from 1; side 1 is the top, 2 the right, 3 the bottom, 4
  // the left. The push runs up to the first empty cell: from the top of column 2 the 5 moves down
  // one and the 8 stays. In the full row 7, 8, 9 a 6 from the left gives 6, 7, 8 and the 9 is
  // gone.
  const Case cases[] = {
      {"an empty entry takes it", mixed, {1, 1}, {{{6, 5, 0}, {0, 0, 0}, {7, 8, 9}}}},
      {"an empty middle stops the push", mixed, {1, 2}, {{{0, 6, 0}, {0, 5, 0}, {7, 8, 9}}}},
      {"a full lane loses its far piece", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, {4, 3}, {{{1, 2, 3}, {4, 5, 6}, {6, 7, 8}}}},
      {"from below", mixed, {3, 3}, {{{0, 5, 0}, {0, 0, 9}, {7, 8, 6}}}},
      {"from the right", mixed, {2, 3}, {{{0, 5, 0}, {0, 0, 0}, {8, 9, 6}}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Insert(c.from, c.lane, 6), c.to) << c.what;
  // Stage 1 ends with a 6 through either arrow of the empty corner.
  EXPECT_EQ(Insert(kStart[0], {3, 3}, 6), kTarget[0]);
  EXPECT_EQ(Insert(kStart[0], {2, 3}, 6), kTarget[0]);
}

TEST(ConnectorPress, TheNearestLiveArrowWithinReachIsChosen) {
  struct Case {
    Point cursor;
    std::optional<Lane> lane;
  };
  // Cursor positions are relative to the centre of the frame. (159, 159) is about 75 px from both
  // (106, 212) and (212, 106), so the tie falls to side 2. (-212, -6) is 100 px from the arrow of
  // lane {4, 1}, and a distance equal to the reach no longer counts.
  const Case cases[] = {
      {{106, 212}, Lane{3, 3}},      {{100, 190}, Lane{3, 3}},  {{-212, -20}, Lane{4, 1}},
      {{0, -212}, std::nullopt},     // a dead lane: its live neighbours are 106 px off
      {{212, -106}, std::nullopt},   {{0, -400}, std::nullopt},
      {{-212, -6}, std::nullopt},    // exactly at the radius is outside
      {{159, 159}, Lane{2, 3}},      // as near the right as the bottom arrow: the lower side
      {{-106, -190}, Lane{1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Choose(c.cursor), c.lane) << c.cursor.x << "," << c.cursor.y;
}

TEST(ConnectorPress, ASavedStateIsTakenOnlyWithTheGamesOwnTargets) {
  State s;
  s.level = 3;
  s.rect = {{{3, 0, 9}, {0, 14, 0}, {16, 0, 2}}};
  s.press_save = 11;
  EXPECT_EQ(Read(Write(s)), s);
  // Returns whether Read still accepts the record after one change, so each call below must give
  // false. The unchanged record passes just above.
  auto broken = [&](auto change) {
    Json j = Write(s);
    change(j);
    return Read(j).has_value();
  };
  EXPECT_FALSE(broken([](Json& j) { j["level"] = 5; }));
  EXPECT_FALSE(broken([](Json& j) { j["level"] = 0; }));
  // 1 is no piece and 17 is past the last one, so both are refused in a cell; press_save refuses 1
  // as well.
  EXPECT_FALSE(broken([](Json& j) { j["rect"][1][1] = 1; }));
  EXPECT_FALSE(broken([](Json& j) { j["rect"][1][1] = 17; }));
  EXPECT_FALSE(broken([](Json& j) { j["rect"][2].erase(0); }));
  EXPECT_FALSE(broken([](Json& j) { j["press"][2] = 1; }));
  EXPECT_FALSE(broken([](Json& j) { j["press"].erase(0); }));
  EXPECT_FALSE(broken([](Json& j) { j["press_save"] = 1; }));
  // The record carries the stages' grids too. One that was altered or left out makes the whole
  // record invalid.
  EXPECT_FALSE(broken([](Json& j) { j["level_2"][0][0] = 9; }));
  EXPECT_FALSE(broken([](Json& j) { j.erase("level_3"); }));
}

struct PressEnv : lvtest::MgEnv {
  PressEnv() : lvtest::MgEnv("detailsext", qvtest::Options(""), "levelext") {}
  std::string Press(const std::string& obj) { return qvtest::PressOn(engine(), obj, 0); }
  // Pins pressed and the press worked: the piece waits in the mould.
  void Cast(std::initializer_list<int> pins) {
    for (int n : pins) {
      EXPECT_EQ(Press("spr_details_line_" + std::to_string(n)), "spr_details_line_" + std::to_string(n));
      engine().Advance(0.5);
    }
    EXPECT_EQ(Press("obj_details_but_press2"), "obj_details_but_press2");
    Settle();
  }
  // The cast piece dragged to `at`, relative to the frame node.
  void DragTo(Point at) {
    // ArrowAt and Choose count from the frame node, the drag needs world coordinates, so the
    // node's position is added.
    const eng::Point2 o = eng::O("obj_details_st_pos").world();
    lvtest::MgEnv::DragTo("spr_details_bake_center", {o.x + at.x, o.y + at.y});
    Settle();
  }
  // Needs a record that Read accepts: the optional is dereferenced unchecked, so a missing or
  // refused record must not reach this call.
  State Now() { return *Read(Saved()); }
};

TEST(ConnectorGame, StageOneEndsWithASixThroughEitherCornerArrow) {
  for (Point arrow : {ArrowAt(3, 3), ArrowAt(2, 3)}) {
    PressEnv env;
    env.Enter();
    ASSERT_EQ(env.Shown(), "mg_detailsext");
    // Pins 1 and 4 cast piece 6, which finishes stage 1 from below or from the right, as Insert
    // showed for kStart[0].
    env.Cast({1, 4});
    EXPECT_EQ(env.Now().press_save, 6);
    EXPECT_TRUE(eng::O("spr_details_but_res").input());
    env.DragTo(arrow);
    const State s = env.Now();
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.rect, kStart[1]) << "the refill after the solved stage saves the new grid";
    EXPECT_EQ(s.press_save, 0);
  }
}

TEST(ConnectorGame, ADropAwayFromTheLanesFliesBackAndTheCastSurvivesAReload) {
  PressEnv env;
  env.Enter();
  env.Cast({2});
  // 400 px above the frame's centre no arrow is within reach. The piece goes back to its holder,
  // and neither the grid nor the saved cast changes.
  env.DragTo({0, -400});
  EXPECT_EQ(env.Now().press_save, 3);
  EXPECT_EQ(eng::O("spr_details_bake_center").parent().name(), "obj_details_bake");
  EXPECT_EQ(env.Now().rect, kStart[0]);
  env.Reload();
  env.Settle();
  EXPECT_EQ(eng::O("spr_details_bake_center").res(), "assets/levels/levelext/mg_detailsext/3");
  EXPECT_TRUE(eng::O("spr_details_bake_center").input());
  EXPECT_TRUE(eng::O("spr_details_but_res").input());
  // While a cast piece waits, also after a reload, the pins take no input, so a second piece can't
  // be set up over it.
  EXPECT_FALSE(eng::O("spr_details_line_1").input());
  // A wrong piece through the bottom of column 3 fills the corner with a 3.
  env.DragTo(ArrowAt(3, 3));
  EXPECT_EQ(env.Now().rect[2][2], 3);
  EXPECT_EQ(env.Now().level, 1);
  EXPECT_EQ(eng::O("spr_details_bake_center").res(), "assets/levels/levelext/mg_detailsext/detail_bake");
}

TEST(ConnectorGame, ResetRestoresTheStageAndSkipWinsThenThePartIsTaken) {
  PressEnv env;
  State mid;
  mid.level = 2;
  // A stage 2 grid that differs from kStart[1], so Reset has something to undo. It must restore
  // this stage and not fall back to stage 1.
  mid.rect = {{{8, 9, 0}, {0, 14, 0}, {0, 0, 0}}};
  env.Enter(Write(mid));
  env.Settle();
  ASSERT_EQ(qvtest::PressReset(env.engine()), "obj_int_button_reset");
  EXPECT_EQ(env.Now().rect, kStart[1]);
  EXPECT_EQ(env.Now().level, 2);
  // Leaves a cast piece waiting, so that Skip is tried in the middle of a move.
  env.Cast({3});
  ASSERT_EQ(qvtest::PressSkip(env.engine()), "obj_int_button_skip_button");
  EXPECT_EQ(env.Record()["done"], 1);
  // Level 4 is one past the last stage and marks the finished game; Read accepts it but refuses 5.
  EXPECT_EQ(env.Now().level, 4);
  EXPECT_EQ(env.Shown(), "mg_detailsext") << "the part waits to be taken";
  EXPECT_FALSE(qvtest::Takes(env.engine(), "obj_int_button_reset")) << "won: no reset offered";
  EXPECT_EQ(env.Now().level, 4);
  EXPECT_TRUE(qvtest::Takes(env.engine(), "gfx_detailsext_detailsext"));
  qvtest::PressOn(env.engine(), "gfx_detailsext_detailsext");  // the pick-up takes its zone away
  env.Settle();
  EXPECT_FALSE(eng::Exists("gfx_detailsext_detailsext"));
  EXPECT_EQ(env.Progress()["get_detailsext"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_relicshallext");
}

}  // namespace
