#include <gtest/gtest.h>

#include <cmath>

#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/mg_magicext/mg_magicext.h"
#include "game/shared/interface/int_inventory.h"
#include "tests/game/levels/mg_env.h"
#include "tests/support/pointer.h"

namespace {

using namespace game::magicext;
using eng::Json;

// A board from six rows of six play cells, top to bottom.
Board Of(const std::vector<std::string>& rows) {
  Board b = Frame();
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 6; ++c) b.Set({r + 2, c + 2}, rows[size_t(r)][size_t(c)] - '0');
  return b;
}

const std::vector<std::string> kQuiet = {"343434", "434343", "343434", "434343", "343434", "434343"};
std::vector<std::string> With(std::vector<std::string> rows, const std::string& fifth, const std::string& sixth) {
  rows[4] = fifth;
  rows[5] = sixth;
  return rows;
}

TEST(MatchThreeBoard, RunsJoinIntoGroupsListedOncePerBlock) {
  // An L of five and, apart, two parallel runs of 6 side by side.
  const Board b = Of({"111434", "134343", "143434", "666343", "666434", "434343"});
  const std::vector<Group> groups = Groups(b);
  // The L is listed once for each of its five blocks, the two runs of 6
  // three times each, and a group never mixes the two rows.
  ASSERT_EQ(groups.size(), 11u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(groups[i].size(), 5u) << i;
  EXPECT_EQ(groups[5], (Group{{5, 2}, {5, 3}, {5, 4}}));
  EXPECT_EQ(groups[8], (Group{{6, 2}, {6, 3}, {6, 4}}));
  EXPECT_FALSE(GroupOf(b, {2, 5}).has_value());
  EXPECT_FALSE(Groups(Of(kQuiet)).size());
}

TEST(MatchThreeBoard, AMoveIsFoundOnlyWhereASwapMakesARun) {
  const std::vector<std::string> stuck = {"123123", "456456", "123123", "456456", "123123", "456456"};
  EXPECT_FALSE(HasMove(Of(stuck)));
  EXPECT_FALSE(HasMove(Of({"121212", "343434", "565656", "212121", "434343", "656565"})));
  // A pair with a third one step off its end, and a gap that a neighbour fills.
  EXPECT_TRUE(HasMove(Of({"113123", "456456", "123123", "456456", "123123", "456456"})));
  EXPECT_TRUE(HasMove(Of({"123123", "456456", "123123", "456456", "143123", "454656"})));
  EXPECT_TRUE(HasMove(Of(kQuiet)));
}

TEST(MatchThreeBoard, GroupsAreWorthTheirSquareTimesTheCombo) {
  struct Case {
    int type, n, combo;
    double value;
    const char* text;
  };
  for (Case c : {Case{1, 3, 1, 9, "9"}, Case{1, 3, 2, 18, "9x2"}, Case{2, 4, 1, 16, "16"}, Case{2, 5, 3, 75, "25x3"},
                 Case{3, 3, 1, 0, "0"}, Case{5, 3, 1, -4.5, "-4"}, Case{6, 3, 2, -9, "-4x2"}}) {
    EXPECT_EQ(GroupValue(c.type, c.n, c.combo), c.value) << c.type << " " << c.n << " " << c.combo;
    EXPECT_EQ(ValueText(c.value, c.combo), c.text);
  }
  // A 5 or a 6 is drawn a second time.
  std::vector<int> draws = {5, 2, 3, 6, 6};
  size_t next = 0;
  auto rand = [&](int, int) { return draws[next++]; };
  EXPECT_EQ(DrawType(rand), 2);
  EXPECT_EQ(DrawType(rand), 3);
  EXPECT_EQ(DrawType(rand), 6);
}

TEST(MatchThreeBoard, GravityDropsBlocksAndStacksTheRefill) {
  Board b = Of(kQuiet);
  for (Pos p : {Pos{7, 2}, Pos{6, 2}, Pos{4, 3}}) b.Set(p, kEmpty);
  const Drop d = Gravity(b);
  // Column 2 falls by two from row 5 up, column 3 by one from row 3 up.
  EXPECT_EQ(d.falls.size(), 6u);
  EXPECT_EQ(d.falls.front().from, (Pos{5, 2}));
  EXPECT_EQ(d.falls.front().to, (Pos{7, 2}));
  EXPECT_EQ(d.falls.front().row, 6);
  EXPECT_EQ(d.stack, 2);
  EXPECT_EQ(d.fresh, (std::vector<Pos>{{3, 2}, {2, 3}, {2, 2}}));
  EXPECT_EQ(b.At({7, 2}), 4);
  EXPECT_EQ(FreshHeight(d.stack), 292);
  EXPECT_DOUBLE_EQ(FallTime(196), std::sqrt(2 * 196.0 / 3000));
  EXPECT_DOUBLE_EQ(FallDelay(7), 0.04);
}

Json Saved(const Board& b, double score) {
  return Write(State{b, score}, [](Pos p) { return p.r * 10 + p.c; });
}

TEST(MatchThreeBoard, ASavedBoardIsTakenOnlyWithWallsWhereTheFrameHasThem) {
  const Board b = Of(kQuiet);
  ASSERT_TRUE(Read(Saved(b, 12.5)).has_value());
  EXPECT_EQ(Read(Saved(b, 12.5))->board.t, b.t);
  EXPECT_EQ(Read(Saved(b, 12.5))->score, 12.5);
  auto broken = [&](auto change) {
    Json j = Saved(b, 3);
    change(j);
    return Read(j).has_value();
  };
  EXPECT_FALSE(broken([](Json& j) { j["map"][0][0]["type"] = 1; }));
  EXPECT_FALSE(broken([](Json& j) { j["map"][3][3] = {{"type", 0}}; }));
  EXPECT_FALSE(broken([](Json& j) { j["map"][3][3]["type"] = 7; }));
  EXPECT_FALSE(broken([](Json& j) { j["map"][3][3]["type"] = -1; }));
  EXPECT_FALSE(broken([](Json& j) { j["map"][3].erase(3); }));
  EXPECT_FALSE(broken([](Json& j) { j["map"].erase(7); }));
  EXPECT_FALSE(broken([](Json& j) { j["score"] = "3"; }));
  EXPECT_FALSE(broken([](Json& j) { j.erase("score"); }));
  EXPECT_FALSE(broken([](Json& j) { j["score"] = nullptr; }));
}

struct MatchEnv : lvtest::MgEnv {
  MatchEnv() : lvtest::MgEnv("magicext", qvtest::Options(""), "levelext") {}
  std::string Zone(Pos p) { return "obj_magicext_control_" + std::to_string(p.r) + "_" + std::to_string(p.c); }
  void Press(Pos p) { EXPECT_EQ(qvtest::PressOn(engine(), Zone(p), 0), Zone(p)); }
  void Swap(Pos a, Pos b) {
    Press(a);
    Press(b);
    Settle(60);
  }
  Board BoardSaved() { return Read(Saved())->board; }
  double Score() { return Saved()["score"].get<double>(); }
  bool InBar(const std::string& item) {
    if (auto* bar = engine().modules().Find<game::IntInventory>("int_inventory"))
      for (const auto& e : bar->objects())
        if (e.name == item) return true;
    return false;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (int i = 1; eng::Exists("txt_magicext_charge_txt_" + std::to_string(i)); ++i)
      out.push_back(eng::O("txt_magicext_charge_txt_" + std::to_string(i)).shown());
    return out;
  }
};

TEST(MatchThreeGame, SwapsBurstScoreAndWinFrom195) {
  struct Case {
    std::vector<std::string> rows;
    double from;
    double score;
    std::string text;
    bool won;
    int bonus;  // the type left in the moved-into cell by a run of four, or 0
  };
  const std::vector<Case> cases = {
      {With(kQuiet, "341434", "115343"), 186, 200, "9", true, 0},
      {With(kQuiet, "341434", "115343"), 185.5, 194.5, "9", false, 0},
      {With(kQuiet, "345434", "556343"), 2, 0, "-4", false, 0},
      {With(kQuiet, "342434", "225243"), 0, 16, "16", false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " from " + std::to_string(c.from));
    MatchEnv env;
    env.Enter(Saved(Of(c.rows), c.from));
    ASSERT_EQ(env.Shown(), "mg_magicext");
    env.Settle();
    // The block at (6, 4) moves down into (7, 4); the first burst shows its value.
    env.Press({6, 4});
    env.Press({7, 4});
    env->Advance(0.25);
    ASSERT_TRUE(eng::Exists("txt_magicext_charge_txt_1"));
    EXPECT_EQ(eng::O("txt_magicext_charge_txt_1").shown(), c.text);
    if (c.bonus) {
      // A run of four leaves its bonus where the player moved the block.
      const eng::Point2 at = eng::O(env.Zone({7, 4})).world();
      bool found = false;
      for (const eng::Obj& b : eng::O("obj_magicext_block_root").children())
        if (b.visible() && lvtest::Same(b.world(), at) && b.name().rfind("obj_magicext_block_", 0) == 0 &&
            eng::Exists(b.name() + "_block"))
          found = eng::O(b.name() + "_block").res() == "assets/levels/levelext/mg_magicext/" + std::to_string(c.bonus);
      EXPECT_TRUE(found);
    }
    env.Settle(60);
    EXPECT_EQ(env.Record()["done"], c.won ? 1 : 0);
    if (c.won) {
      EXPECT_EQ(env.Shown(), "rm_firstfloorext");
      EXPECT_TRUE(env.InBar("inv_fireamuletext"));
      continue;
    }
    // Runs the refill forms burst and score too: the first group is a floor.
    if (c.score > 0)
      EXPECT_GE(env.Score(), c.score);
    else
      EXPECT_EQ(env.Score(), c.score);
    // The bar eases towards the score and halts once a step is below a
    // ten-thousandth: it may stop one frame short of the score's own.
    const int full = std::max(1, int(std::ceil(192 * env.Score() / 200)));
    EXPECT_LE(eng::O("vid_magicext_vid_life_24").video_frame(), full);
    EXPECT_GE(eng::O("vid_magicext_vid_life_24").video_frame(), full - 1);
  }
}

TEST(MatchThreeGame, ASwapWithoutARunTurnsBackAndSavesNothing) {
  const std::vector<std::string> stuck = {"123123", "456456", "123123", "456456", "123123", "456456"};
  MatchEnv env;
  env.Enter(Saved(Of(stuck), 40));
  env.Settle();
  env.Swap({3, 3}, {3, 4});
  EXPECT_EQ(env.BoardSaved().t, Of(stuck).t);
  EXPECT_EQ(env.Score(), 40);
  // A click and the same block again select nothing; a diagonal click moves
  // the selection, and the neighbour after it swaps with the moved one.
  env.Press({2, 2});
  env.Press({2, 2});
  env.Press({3, 3});
  env.Press({4, 4});
  env.Press({4, 5});
  env->Advance(0.25);
  EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow()) << "the swap of (4, 4) and (4, 5) runs";
  env.Settle();
  EXPECT_EQ(env.BoardSaved().t, Of(stuck).t);
}

// While the game runs its back gate lies beside the board, below the caption
// band, at both widths: every top-row block takes its click, and the gate
// still leaves.
TEST(MatchThreeGame, TheTopRowTakesItsClicksBesideTheBackGate) {
  for (double w : {1024.0, 1366.0}) {
    SCOPED_TRACE(w);
    MatchEnv env;
    env.Enter(Saved(Of(kQuiet), 10));
    env->display().app_w = w;
    eng::Send(eng::msg::kTextureUpdate);
    env.Settle();
    for (int c = 2; c <= 7; ++c) {
      env.Press({2, c});
      env.Press({2, c});  // and let go of it again
    }
    EXPECT_EQ(env.Shown(), "mg_magicext");
    EXPECT_EQ(qvtest::PressOn(env.engine(), "grm_magicext_firstfloorext"), "grm_magicext_firstfloorext");
    EXPECT_EQ(env.Shown(), "rm_firstfloorext");
  }
}

TEST(MatchThreeGame, AReloadKeepsBoardAndScoreAndADamagedStateDealsAfresh) {
  {
    MatchEnv env;
    env.Enter(Saved(Of(With(kQuiet, "342434", "225243")), 30));
    env.Swap({6, 4}, {7, 4});
    const Json saved = env.Saved();
    EXPECT_GE(env.Score(), 46);
    env.Reload();
    env.Settle();
    EXPECT_EQ(env.Saved(), saved) << "a load takes the board as it was, and writes nothing";
    EXPECT_TRUE(qvtest::Takes(env.engine(), env.Zone({7, 4})));
  }
  MatchEnv env;
  Json bad = Saved(Of(kQuiet), 30);
  bad["map"][0][0]["type"] = 3;
  env.Enter(bad);
  EXPECT_EQ(env->trace().Count("saved state of mg_magicext"), 1u);
  EXPECT_EQ(env.Score(), 0);
  EXPECT_TRUE(Groups(env.BoardSaved()).empty());
}

TEST(MatchThreeGame, ResetDealsOneBoardAndSkipWinsOnlyAtRest) {
  MatchEnv env;
  env.Enter(Saved(Of(With(kQuiet, "341434", "115343")), 50));
  env.Settle();
  ASSERT_EQ(qvtest::PressReset(env.engine()), "obj_int_button_reset");
  const Board first = env.BoardSaved();
  EXPECT_EQ(env.Score(), 0);
  EXPECT_TRUE(Groups(first).empty());
  ASSERT_EQ(qvtest::PressReset(env.engine()), "obj_int_button_reset");
  EXPECT_EQ(env.BoardSaved().t, first.t);
  // A turn runs: Skip waits for nothing and does nothing.
  Board quiet = Of(With(kQuiet, "341434", "115343"));
  env.Record()["state"] = Saved(quiet, 10);
  env.Reload();
  env.Settle();
  env.Press({6, 4});
  env.Press({7, 4});
  env->Advance(0.3);
  EXPECT_NE(qvtest::PressOn(env.engine(), "obj_int_button_skip_button", 0), "obj_int_button_skip_button");
  env.Settle(60);
  EXPECT_EQ(env.Record()["done"], 0);
  EXPECT_EQ(env.Score(), 19);
  ASSERT_EQ(qvtest::PressSkip(env.engine(), 0), "obj_int_button_skip_button");
  env.Settle(60);
  EXPECT_EQ(env.Record()["done"], 1);
  EXPECT_EQ(env.Score(), 19) << "the win writes no state";
}

}  // namespace
