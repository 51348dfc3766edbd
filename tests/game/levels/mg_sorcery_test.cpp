/*
 * Checks a board on which one mirror is dragged from place to place, setting or clearing a mark
 * beside a numbered stone, with a counter of how many are left. The first tests work on the board
 * functions alone: which cells are places, which cell a point falls in, and which saved records
 * are accepted. The later ones drag in the running game and read the saved map, the counter and
 * the sprites. Cells are given as column and row from 1, while the map and the sprite names put
 * the row first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/levels/level/mg_sorcery/mg_sorcery.h"
#include "game/levels/common/ld_hub.h"
#include "tests/game/levels/mg_play_env.h"
#include "tests/game/services/services_env.h"

namespace {

using namespace game::sorcery;
using mgtest::MgEnv;

TEST(SorceryBoard, TheNeighbourRuleGivesTheThirtyFourPlaces) {
  // stone: (column, row, side) of its places.
  const std::map<int, std::vector<std::tuple<int, int, std::string>>> want = {
      {1, {{3, 1, "left"}, {2, 2, "up"}}},
      {2, {{4, 1, "right"}, {6, 1, "left"}, {5, 2, "up"}}},
      {3, {{7, 1, "right"}, {9, 1, "left"}, {8, 2, "up"}}},
      {4, {{10, 1, "right"}, {11, 2, "up"}}},
      {5, {{3, 4, "left"}, {2, 3, "down"}, {2, 5, "up"}}},
      {6, {{4, 4, "right"}, {6, 4, "left"}, {5, 3, "down"}, {5, 5, "up"}}},
      {7, {{7, 4, "right"}, {9, 4, "left"}, {8, 3, "down"}, {8, 5, "up"}}},
      {8, {{10, 4, "right"}, {11, 3, "down"}, {11, 5, "up"}}},
      {9, {{3, 7, "left"}, {2, 6, "down"}}},
      {10, {{4, 7, "right"}, {6, 7, "left"}, {5, 6, "down"}}},
      {11, {{7, 7, "right"}, {9, 7, "left"}, {8, 6, "down"}}},
      {12, {{10, 7, "right"}, {11, 6, "down"}}},
  };
  std::map<int, std::vector<std::tuple<int, int, std::string>>> got;
  for (const Place& p : Places()) got[p.stone].push_back({p.col, p.row, p.side});
  ASSERT_EQ(Places().size(), 34u);
  // Both lists are sorted, so the order in which Places gives them is not a rule.
  for (auto& [stone, places] : got) std::sort(places.begin(), places.end());
  for (auto [stone, places] : want) {
    std::sort(places.begin(), places.end());
    EXPECT_EQ(got[stone], places) << "stone " << stone;
  }
  // The border columns have no places, even where they touch a stone, as (1, 1) does.
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_FALSE(PlaceAt(BeginBoard(), 1, row)) << row;
    EXPECT_FALSE(PlaceAt(BeginBoard(), 12, row)) << row;
  }
  EXPECT_FALSE(PlaceAt(BeginBoard(), 3, 2)) << "beside no stone";
  // Every mirror of the target stands on a place beside its stone.
  int mirrors = 0;
  // A mirror is stored as minus the number of its stone, so -6 is a mirror beside stone 6. Codes
  // of -80 and below are not mirrors and are passed over.
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      if (int code = TargetBoard()[size_t(row - 1)][size_t(col - 1)]; code < 0 && code > -80) {
        ++mirrors;
        auto p = PlaceAt(BeginBoard(), col, row);
        ASSERT_TRUE(p) << col << "," << row;
        EXPECT_EQ(code, -p->stone);
      }
  EXPECT_EQ(mirrors, 12);
  // A cell is 71 wide around its centre, with (1, 1) at (135, 159). Its low edge belongs to it and
  // its high edge to the next: 35.5 above the centre is still row 1, but 35.5 to the right is
  // column 2.
  EXPECT_EQ(CellOf({135 + 35.4, 159 - 35.5}), std::make_pair(1, 1));
  EXPECT_EQ(CellOf({135 + 35.5, 159}), std::make_pair(2, 1));
}

TEST(SorceryBoard, SavedStateIsAcceptedOnlyInItsShape) {
  EXPECT_EQ(Read(Write(Begin())), Begin());
  State won{TargetBoard(), 0};
  EXPECT_EQ(Read(Write(won)), won);
  // Changes one cell of a valid record. For the bad counters the cell gets -1 at (3, 1), a proper
  // mirror of stone 1, so the mirror's code is not what is refused.
  auto with = [](int col, int row, int code, int value = 12) {
    eng::Json j = Write(Begin());
    j["map"][size_t(row - 1)][size_t(col - 1)] = code;
    j["value"] = value;
    return j;
  };
  const std::pair<const char*, eng::Json> bad[] = {
      {"a stone moved", with(2, 1, 0)},
      {"a border changed", with(12, 4, -88)},
      {"a mirror of another stone", with(3, 1, -2)},
      {"a mirror beside no stone", with(3, 2, -1)},
      {"a code out of range", with(3, 3, 7)},
      {"a counter above 12", with(3, 1, -1, 13)},
      {"a counter below 0", with(3, 1, -1, -1)},
      {"a fractional counter", [&] {
         eng::Json j = with(3, 1, -1);
         j["value"] = 1.5;
         return j;
       }()},
      {"a short row", [] {
         eng::Json j = Write(Begin());
         j["map"][2].erase(0);
         return j;
       }()},
      {"no counter", eng::Json{{"map", Write(Begin())["map"]}}},
      {"a list", eng::Json::array()},
  };
  for (const auto& [what, j] : bad) EXPECT_FALSE(Read(j).has_value()) << what;
  // One mirror on the board and 11 left make the full 12.
  EXPECT_TRUE(Read(with(3, 1, -1, 11)).has_value());
}

struct MirrorEnv : MgEnv {
  MirrorEnv() : MgEnv("sorcery") {}
  void Open(const eng::Json& state = nullptr) {
    Enter(state);
    // Waits for the entry to finish, so that the mirror can be picked up.
    Advance(1);
  }
  // The mirror pressed and dragged so that its hot point, 75 px above the
  // cursor, ends `off` from the place's centre; then released.
  void DragTo(int col, int row, double off_x = 0, double off_y = 0) {
    eng::Input& in = engine().input();
    eng::Point2 at = eng::O("anm_sorcery_mirror").world();
    in.MoveTo(at);
    in.Down(at);
    const eng::Point2 c = CellCentre(col, row);
    // Screen y grows downwards, so the cursor has to end 75 below the point where the hot point
    // should be.
    const eng::Point2 to{c.x + off_x, c.y + off_y + 75};
    for (int k = 1; k <= 10; ++k) {
      in.Move({at.x + (to.x - at.x) * k / 10, at.y + (to.y - at.y) * k / 10});
      engine().Frame();
    }
    in.Release(to);
    // Gives the mirror time to reach its place or fly home before the caller looks at it.
    Advance(0.5);
  }
  int Code(int col, int row) { return Win()["state"]["map"][size_t(row - 1)][size_t(col - 1)].get<int>(); }
  eng::Point2 Mirror() { return {eng::O("anm_sorcery_mirror").x(), eng::O("anm_sorcery_mirror").y()}; }
};

// Column and row of the twelve mirrors that win. The tests also place the first eleven alone and
// then spoil the last.
const std::pair<int, int> kTargetPlaces[] = {{9, 1}, {10, 1}, {8, 2}, {11, 2}, {8, 3}, {11, 3},
                                            {8, 5}, {8, 6}, {3, 7}, {4, 7}, {6, 7}, {7, 7}};

TEST(SorceryGame, DropsSnapUnderTheMarginAndToggleTheirPlace) {
  struct Case {
    const char* what;
    double off_x, off_y;
    bool snaps;
  };
  // The margin is checked on each axis by itself: 28 on both is almost 40 px from the centre and
  // still snaps, while 28.4 on one axis does not. All of these points lie inside the cell, whose
  // half width is 35.5, so it is the margin that refuses them.
  const Case cases[] = {
      {"28 px on both axes snaps", 28, 28, true},
      {"28.4 px across goes home", 28.4, 0, false},
      {"28.4 px down goes home", 0, -28.4, false},
  };
  for (const Case& c : cases) {
    MirrorEnv env;
    env.Open();
    const eng::Point2 home = env.Mirror();
    env.DragTo(5, 3, c.off_x, c.off_y);
    if (c.snaps) {
      // Place (5, 3) lies above stone 6, hence -6, and its sprite is map_3_5 with the row first.
      EXPECT_EQ(env.Code(5, 3), -6) << c.what;
      EXPECT_EQ(env.Win()["state"]["value"], 11) << c.what;
      EXPECT_EQ(env.Mirror().x, CellCentre(5, 3).x) << c.what;
      EXPECT_EQ(eng::O("spr_sorcery_map_3_5").alpha(), 1) << c.what;
      EXPECT_EQ(eng::O("txt_sorcery_counter_1").text(), "11");
    } else {
      // A new game has no saved state yet, so the missing key proves that a mirror going home
      // writes nothing.
      EXPECT_FALSE(env.Win().contains("state")) << c.what;
      EXPECT_EQ(env.Mirror().x, home.x) << c.what;
    }
  }
  // Taken away again: the counter comes back; pressed again without a move,
  // the same place toggles once more.
  MirrorEnv env;
  env.Open();
  // After the first drop the mirror stays on the place, so the second drag starts and ends there.
  // The toggle comes from the drop, not from a change of place.
  env.DragTo(8, 2);
  env.DragTo(8, 2);
  EXPECT_EQ(env.Code(8, 2), 0);
  EXPECT_EQ(env.Win()["state"]["value"], 12);
  EXPECT_EQ(eng::O("spr_sorcery_map_2_8").alpha(), 0);
}

TEST(SorceryGame, TheTwelfthMirrorWinsOrEmptiesTheBoard) {
  {
    MirrorEnv env;
    env.Open();
    svtest::Spy sounds("common_impl", {"SoundSfx"});
    for (size_t i = 0; i < 11; ++i) env.DragTo(kTargetPlaces[i].first, kTargetPlaces[i].second);
    // (2, 2) is a proper place of stone 1, so the mirror is accepted and the counter runs out;
    // only then does the board fail against the target. The board is emptied and the counter
    // returns to 12.
    env.DragTo(2, 2);  // a wrong twelfth
    EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_wrong)"), 1u);
    EXPECT_EQ(eng::O("anm_sorcery_anm_mg_fihish").seq(), "wrong");
    EXPECT_EQ(env.Win()["state"], Write(Begin())) << "the begin board saved";
    EXPECT_FALSE(env.Locked());
    EXPECT_EQ(eng::O("txt_sorcery_counter_1").text(), "12");
  }
  MirrorEnv env;
  env.Open();
  for (auto [col, row] : kTargetPlaces) env.DragTo(col, row);
  EXPECT_EQ(eng::O("anm_sorcery_anm_mg_fihish").seq(), "fihish");
  env.Advance(4);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_tower");
  // The last save was made after the eleventh mirror, and 12 - 11 = 1.
  EXPECT_EQ(env.Win()["state"]["value"], 1) << "the win writes nothing";
  EXPECT_NEAR(eng::O("anm_sorcery_mirror").angle(), 2 * 3.14159265358979 - 0.26, 1e-9);
  EXPECT_FALSE(game::ld().Pool.Find("mg_sorcery")) << "the pool goes with the won game";
}

TEST(SorceryGame, ResetAndSkipWaitForAFreeLockAndSkipFliesEveryParticle) {
  MirrorEnv env;
  env.Open();
  env.DragTo(2, 2);
  // With the lock held from outside, both calls must be dropped and not queued: after a whole
  // second the mirror at (2, 2) is still there. Once the lock is free the same Reset works.
  game::ld().Lock(1);
  eng::Call("mg_sorcery", "Reset");
  eng::Call("mg_sorcery", "Skip");
  env.Advance(1);
  EXPECT_EQ(env.Code(2, 2), -1) << "held lock: nothing";
  EXPECT_EQ(env.Win()["done"], 0);
  game::ld().Lock(0);

  eng::Call("mg_sorcery", "Reset");
  EXPECT_TRUE(env.Locked());
  env.Advance(1);
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(env.Win()["state"], Write(Begin()));

  const eng::Point2 mirror = env.Mirror();
  eng::Call("mg_sorcery", "Skip");
  env.Advance(0.8);  // every flight over, none back in the pool yet
  int in = 0, out = 0;
  // Reset and Skip each send out 34 particles, one for each place, so 68 names are in use and 80
  // covers them. A particle whose x still moves is not counted.
  for (int n = 1; n <= 80; ++n) {
    const std::string fx = "obj_common_impl_pool_root_mg_sorcery_fly_" + std::to_string(n);
    if (!eng::Exists(fx) || eng::O(fx).animating(eng::Prop::X)) continue;
    const double x = eng::O(fx).x(), y = eng::O(fx).y();
    if (x == 47 && y == 377) ++out;
    for (auto [col, row] : kTargetPlaces)
      if (x == CellCentre(col, row).x && y == CellCentre(col, row).y) ++in;
  }
  // Skip sends 12 of its particles to the target places and the other 34 - 12 = 22 to (47, 377).
  EXPECT_EQ(in, 12);
  EXPECT_EQ(out, 22 + 34);  // the reset's 34 went home too
  EXPECT_EQ(env.Mirror().x, mirror.x) << "the mirror stays";
  env.Advance(4);
  EXPECT_EQ(env.Shown(), "rm_tower");
}

TEST(SorceryGame, ALoadedBoardShowsAtOnceAndAnUnwonGameReloadsCleanly) {
  MirrorEnv env;
  State s = Begin();
  // The map counts from 0 with the row first: [0][8] is column 9 of row 1, a place of stone 3, and
  // [6][2] is column 3 of row 7, a place of stone 9. Two mirrors used leave the counter at 10.
  s.map[0][8] = -3;
  s.map[6][2] = -9;
  s.value = 10;
  env.Open(Write(s));
  EXPECT_EQ(eng::O("spr_sorcery_map_1_9").alpha(), 1);
  EXPECT_EQ(eng::O("spr_sorcery_map_7_3").alpha(), 1);
  EXPECT_EQ(eng::O("spr_sorcery_map_1_10").alpha(), 0);
  EXPECT_EQ(eng::O("txt_sorcery_counter_2").text(), "10");
  // As long as the game is open it holds touch dragging off and the reset button out of the way;
  // going to the tower restores both.
  EXPECT_FALSE(eng::E().platform().touch_drag);
  EXPECT_EQ(eng::O("int_button_reset_impl").y(), -350);
  env.Goto("rm_tower");
  EXPECT_TRUE(eng::E().platform().touch_drag);
  EXPECT_EQ(eng::O("int_button_reset_impl").y(), 0);
  env.Reload();
  env.Goto("mg_sorcery");
  // Entering again after the reload must leave no trace of Pool.New, and the board has to come
  // back from the record.
  EXPECT_EQ(env.Traced("Pool.New"), 0u);
  EXPECT_EQ(eng::O("spr_sorcery_map_1_9").alpha(), 1);
}

}  // namespace
