/*
 * Tests a turn-based board game, first its rules as plain functions and then whole games in a
 * running engine. The player moves one tile by an arrow, the flyers then take two steps on fixed
 * tracks, and the state of player tile, flyer step and key is saved. Flyer positions follow from
 * the step number alone, so a reload can rebuild the board from that small state. The walk leads
 * over the key at (4, 4) to the exit at (1, 4), and a capture puts the game back to its start.
 */
#include <gtest/gtest.h>

#include "game/interface/int_map_impl.h"
#include "game/levels/levelext/mg_stormext/mg_stormext.h"
#include "tests/game/levels/mg_env.h"
#include "tests/support/pointer.h"

namespace {

using namespace game::stormext;
using eng::Json;

// Tiles are row and column, both from 1. Directions 1 and 3 lower and raise the row, 4 and 2 lower
// and raise the column. A flyer goes back and forth over seven tiles, which takes 12 steps: the
// first stands at row 4 at step 1, turns at row 7 at step 4 and is at row 4 again at step 7. On
// the turning tile it still has the direction it came with.
TEST(StormBoard, FlyersFollowFromTheStepAlone) {
  struct Case {
    int enemy, step;
    Tile tile;
    int dir;
  };
  const Case cases[] = {
      {0, 1, {4, 4}, 3},  {0, 4, {7, 4}, 3},  {0, 6, {5, 4}, 1},  {0, 7, {4, 4}, 1},
      {0, 10, {1, 4}, 1}, {0, 12, {3, 4}, 3}, {1, 1, {4, 7}, 1},  {1, 4, {1, 7}, 1},
      {1, 6, {3, 7}, 3},  {1, 12, {5, 7}, 1}, {2, 6, {2, 1}, 4},  {2, 7, {2, 2}, 2},
      {2, 12, {2, 7}, 2}, {3, 1, {6, 4}, 4},  {3, 4, {6, 1}, 4},  {3, 6, {6, 3}, 2},
      {3, 10, {6, 7}, 2}, {3, 12, {6, 5}, 4},
  };
  for (const Case& c : cases) {
    const Placed p = EnemyAt(kEnemies[size_t(c.enemy)], c.step);
    EXPECT_EQ(p.tile, c.tile) << c.enemy << " at " << c.step;
    EXPECT_EQ(p.dir, c.dir) << c.enemy << " at " << c.step;
  }
  // A flyer on the key or the exit closes that tile, key or not.
  const Field at1 = FieldAt(1), at10 = FieldAt(10);
  // The first flyer is on the key's tile at step 1 and on the exit at step 10. The exit test
  // passes the key as taken, so it is the flyer that closes the tile.
  EXPECT_FALSE(Walkable(at1, {4, 4}, false));
  EXPECT_FALSE(Walkable(at10, {1, 4}, true));
  EXPECT_TRUE(Walkable(FieldAt(0), {1, 4}, true));
  EXPECT_FALSE(Walkable(FieldAt(0), {1, 4}, false));
  EXPECT_FALSE(Walkable(FieldAt(0), {0, 4}, true));
  // None of the flyers listed above is on (5, 5) at step 0, so here the board itself closes the
  // tile.
  EXPECT_FALSE(Walkable(FieldAt(0), {5, 5}, true));
}

TEST(StormBoard, ASavedStateIsTakenOnlyWhenItFitsTheBoard) {
  EXPECT_EQ(Read(Write(State{})), State{});
  EXPECT_EQ(Read(Write(State{{4, 4}, 11, true})), (State{{4, 4}, 11, true}));
  // The exit is refused even with the key, because the winning step is not saved. Steps run from 0
  // to 11, so 12 is refused and not wrapped round to 0.
  for (const char* bad : {R"({"playerPos":[3,6],"step":0,"keyTaken":false})",
                          R"({"playerPos":[1,4],"step":0,"keyTaken":true})",
                          R"({"playerPos":[0,4],"step":0,"keyTaken":false})",
                          R"({"playerPos":[7,8],"step":0,"keyTaken":false})",
                          R"({"playerPos":[7,4],"step":12,"keyTaken":false})",
                          R"({"playerPos":[7,4],"step":-1,"keyTaken":false})",
                          R"({"playerPos":[7,4],"step":1.5,"keyTaken":false})",
                          R"({"playerPos":[7,4],"step":1,"keyTaken":1})",
                          R"({"playerPos":[7],"step":1,"keyTaken":false})",
                          R"({"playerPos":["7",4],"step":1,"keyTaken":false})",
                          R"({"step":1,"keyTaken":false})", R"([7,4])"})
    EXPECT_FALSE(Read(Json::parse(bad)).has_value()) << bad;
  // No game leaves the player where a flyer stands at that step.
  for (const game::stormext::Enemy& e : game::stormext::kEnemies)
    for (int step = 0; step < game::stormext::kCycle; ++step) {
      const game::stormext::Tile t = game::stormext::EnemyAt(e, step).tile;
      EXPECT_FALSE(Read(Write(State{t, step, false})).has_value()) << t.r << "," << t.c << " at " << step;
    }
  // The number is 2^32 + 7. The range has to be checked on the full value, since after narrowing
  // it would pass as row 7.
  EXPECT_FALSE(Read(Json::parse(R"({"playerPos":[4294967303,4],"step":0,"keyTaken":false})")).has_value())
      << "7 once cut to 32 bits";
}

struct StormEnv : lvtest::MgEnv {
  StormEnv() : lvtest::MgEnv("stormext", qvtest::Options(""), "levelext") {}
  // A step by the player's pointer, and the turn played out.
  void Step(int d, double wait = 3) {
    // The press must be taken by the arrow's own input zone; a hidden or covered arrow fails here
    // and not later in the board checks.
    EXPECT_EQ(qvtest::PressOn(engine(), "spr_stormext_arrow_" + std::to_string(d) + "_input", 0),
              "spr_stormext_arrow_" + std::to_string(d) + "_input");
    engine().Advance(wait);
  }
  eng::Point2 PlayerAt() { return eng::O("obj_stormext_player").world(); }
  eng::Point2 TileAt(Tile t) {
    // The board's origin is read from the parent of the cells, so the expected points follow the
    // board wherever it is placed.
    const eng::Point2 o = eng::O("obj_stormext_cell_1_1").parent().world();
    return {o.x + TileX(t), o.y + TileY(t)};
  }
  bool Arrow(int d) { return eng::O("obj_stormext_arrow_" + std::to_string(d)).visible(); }
};

int MapLock(const std::string& key) {
  auto* map = dynamic_cast<game::IntMapImpl*>(eng::Mod("int_map_impl"));
  const game::MapRoom* row = map ? map->Row(key) : nullptr;
  // The -1 for a missing map or row matches neither 0 nor 1, so an absent row cannot pass as an
  // unlocked one.
  return row ? row->locked : -1;
}

TEST(StormGame, TheScriptedWalkTakesTheKeyAndLeavesForTheTownGates) {
  StormEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_stormext");
  env->Advance(3);
  EXPECT_TRUE(lvtest::Same(env.PlayerAt(), env.TileAt({7, 4})));
  // The start is in the bottom row, so there is no tile for the arrow down.
  EXPECT_FALSE(env.Arrow(3));
  for (int n = 0; n < 15; ++n) {
    env.Step(kDebugWalk[size_t(n)]);
    if (n == 8) {
      // Nine turns make 18 flyer steps, and 18 mod 12 is 6. After all fifteen it is 30 mod 12,
      // which is 6 again.
      EXPECT_EQ(Read(env.Saved()), (State{{4, 4}, 6, true}));
    }
  }
  EXPECT_EQ(Read(env.Saved()), (State{{2, 4}, 6, true}));
  EXPECT_EQ(MapLock("entrypointext"), 0);
  // The sixteenth step goes up from (2, 4) onto the exit and wins. It is not waited for here
  // because the room changes by itself afterwards.
  env.Step(1, 0);
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(Read(env.Saved()), (State{{2, 4}, 6, true})) << "the last step writes nothing";
  EXPECT_EQ(env.Shown(), "rm_towngatesext");
  EXPECT_EQ(MapLock("entrypointext"), 1);
  // The lock comes back with every later load.
  env.Reload();
  EXPECT_EQ(MapLock("entrypointext"), 1);
}

TEST(StormGame, ACaptureEndsTheTurnAtOnceAndStartsAfresh) {
  StormEnv env;
  env.Enter(Write(State{{7, 4}, 0, false}));
  env->Advance(3);
  const size_t deaths = env->trace().Count("aud_mmg_death");
  // The flyer 7 enters (6, 4) with its first step.
  env.Step(1, 1.05);
  EXPECT_EQ(eng::O("anm_stormext_player_explosion").seq(), "explosion");
  EXPECT_EQ(eng::O("obj_stormext_obstacle_7").world().x, env.TileAt({6, 4}).x) << "no second step";
  // The fresh start is saved at the moment of capture, before the explosion has played out, so
  // leaving now does not bring the lost position back.
  EXPECT_EQ(Read(env.Saved()), State{});
  EXPECT_GE(env->trace().Count("aud_mmg_death"), deaths);
  env->Advance(4);
  EXPECT_TRUE(lvtest::Same(env.PlayerAt(), env.TileAt({7, 4})));
  EXPECT_EQ(eng::O("obj_stormext_player").alpha(), 1);
  EXPECT_TRUE(lvtest::Same(eng::O("obj_stormext_obstacle_7").world(), env.TileAt({6, 5})));
  EXPECT_EQ(Read(env.Saved()), State{});
  // A full turn after the capture shows that the input is free again and that the flyers count
  // from step 0.
  env.Step(2);
  EXPECT_EQ(Read(env.Saved()), (State{{7, 5}, 2, false}));
}

TEST(StormGame, AReloadMidWayRestoresTheBoardAndADamagedStateStartsAfresh) {
  {
    // The inner block ends the first environment before the second is built.
    StormEnv env;
    env.Enter(Write(State{{4, 4}, 6, true}));
    env->Advance(3);
    EXPECT_TRUE(lvtest::Same(env.PlayerAt(), env.TileAt({4, 4})));
    for (const Enemy& e : kEnemies)
      EXPECT_TRUE(lvtest::Same(eng::O("obj_stormext_obstacle_" + std::to_string(e.idx)).world(),
                               env.TileAt(EnemyAt(e, 6).tile)))
          << e.idx;
    EXPECT_EQ(eng::O("spr_stormext_cell_9_add").alpha(), 1);
    EXPECT_EQ(eng::O("spr_stormext_obstacle_8").alpha(), 0);
    EXPECT_EQ(eng::O("anm_stormext_sky_town").seq(), "sky_town_2");
    // (4, 3) holds a volcano, (5, 4) the first flyer at step 6.
    EXPECT_FALSE(env.Arrow(4));
    EXPECT_FALSE(env.Arrow(3));
    EXPECT_TRUE(env.Arrow(1));
    // One turn to the right takes the restored step from 6 to 8, so play goes on from the loaded
    // state.
    env.Step(2);
    EXPECT_EQ(Read(env.Saved()), (State{{4, 5}, 8, true}));
  }
  StormEnv env;
  // (3, 6) is closed by the board, so the state has the right form but cannot be played. It is
  // reported once and the game begins at the start tile.
  env.Enter(Json{{"playerPos", {3, 6}}, {"step", 2}, {"keyTaken", false}});
  env->Advance(3);
  EXPECT_EQ(env->trace().Count("saved state of mg_stormext"), 1u);
  EXPECT_TRUE(lvtest::Same(env.PlayerAt(), env.TileAt({7, 4})));
  EXPECT_EQ(eng::O("spr_stormext_cell_1_4_block").alpha(), 1);
}

TEST(StormGame, ResetSavesTheStartAndSkipWinsAfterTwoSecondsUnsaved) {
  StormEnv env;
  env.Enter(Write(State{{5, 4}, 3, false}));
  env->Advance(3);
  ASSERT_EQ(qvtest::PressReset(env.engine(), 0), "obj_int_button_reset");
  // Reset saves before its animation runs; the figure reaches the start tile later.
  EXPECT_EQ(Read(env.Saved()), State{});
  env->Advance(2.5);
  EXPECT_TRUE(lvtest::Same(env.PlayerAt(), env.TileAt({7, 4})));
  env.Step(2);
  const Json saved = env.Saved();
  ASSERT_EQ(qvtest::PressSkip(env.engine(), 0), "obj_int_button_skip_button");
  // This reset comes while the skip is running and must do nothing, as the unchanged save and the
  // win below show.
  qvtest::PressReset(env.engine(), 0);
  env->Advance(1.9);
  EXPECT_NE(env.Record()["done"], 1);
  // After 1.9 s the figure already stands on the exit, yet the win is not recorded: it waits for
  // the full delay.
  EXPECT_TRUE(lvtest::Same(env.PlayerAt(), env.TileAt({1, 4})));
  EXPECT_FALSE(eng::O("obj_stormext_player_arrows").visible());
  env.Settle();
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(env.Saved(), saved);
  EXPECT_EQ(env.Shown(), "rm_towngatesext");
}

TEST(StormGame, TheExitWithoutTheKeyOnlyStirsTheSkyTown) {
  StormEnv env;
  env.Enter();
  env->Advance(3);
  EXPECT_EQ(qvtest::PressOn(env.engine(), "obj_stormext_exit_1", 0.2), "obj_stormext_exit_1");
  EXPECT_EQ(eng::O("anm_stormext_sky_town").seq(), "sky_town_active");
  env->Advance(2);
  EXPECT_EQ(eng::O("anm_stormext_sky_town").seq(), "sky_town");
  // A refused exit is not a turn, so not even a first state is written.
  EXPECT_TRUE(env.Saved().is_null());
}

}  // namespace
