/*
 * Checks a game in which levers push keys along the lines of a grid of six columns and four rows.
 * MoveOf, Read and Write are tested first as plain functions; the later tests play through GateEnv
 * and compare sprite places, sounds and the saved record with results worked out by hand. A cell
 * is {column, row} counted from 1, while a key is indexed from 0 in the state and from 1 in its
 * sprite's name. The kSolution table gives the expected keys for the full solution and for single
 * moves in other tests.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/levels/level/mg_gatemg/mg_gatemg.h"
#include "game/shared/common/events.h"
#include "tests/game/levels/mg_env.h"

namespace {

using namespace game::gatemg;

State With(std::array<Cell, 4> keys) { return State{keys}; }

TEST(GateLevers, PushesFollowTheChainRule) {
  struct Case {
    const char* what;
    State from;
    int lever;
    // Cells the lever travels. Keys in its line cut it short when they leave less room: four keys
    // in a column of four leave 0.
    int d;
    // In the cases below it begins with the distance, and it is empty when the lever cannot move.
    std::string seq;
    std::vector<std::pair<int, Cell>> moved;  // key, end cell
  };
  // In the first case lever 3 enters row 3 from the left and covers columns 1 to 3. The key at 1
  // ends at 4, and on its way it meets the key at 3, which ends at 5. In the second case the other
  // key already stands at 5, just past where the first one stops, so it stays.
  const Case cases[] = {
      {"a chain of two on row 3", With({{{1, 3}, {3, 3}, {1, 1}, {6, 4}}}), 3, 3, "3", {{0, {4, 3}}, {1, {5, 3}}}},
      {"the second key out of reach", With({{{1, 3}, {5, 3}, {1, 1}, {6, 4}}}), 3, 3, "3", {{0, {4, 3}}}},
      {"three keys shorten lever 1", With({{{1, 1}, {2, 1}, {3, 1}, {6, 4}}}), 1, 3, "3",
       {{0, {4, 1}}, {1, {5, 1}}, {2, {6, 1}}}},
      {"three keys shorten lever 13", With({{{6, 2}, {5, 2}, {4, 2}, {1, 4}}}), 13, 3, "3_2",
       {{0, {3, 2}}, {1, {2, 2}}, {2, {1, 2}}}},
      {"lever 11 reaches no key", With({{{2, 4}, {3, 4}, {1, 1}, {6, 1}}}), 11, 2, "2_2", {}},
      {"a full column does not move", With({{{2, 1}, {2, 2}, {2, 3}, {2, 4}}}), 6, 0, "", {}},
      {"an empty line plays its full push", Begin(), 10, 2, "2_3", {}},
      {"a top lever pushes down", Begin(), 17, 3, "3_1", {{0, {4, 4}}}},
  };
  for (const Case& c : cases) {
    Move mv = MoveOf(c.from, c.lever);
    EXPECT_EQ(mv.d, c.d) << c.what;
    EXPECT_EQ(mv.seq, c.seq) << c.what;
    // Ends the test on a wrong count, because the loop below indexes pushes by the expected size.
    ASSERT_EQ(mv.pushes.size(), c.moved.size()) << c.what;
    for (size_t i = 0; i < c.moved.size(); ++i) {
      EXPECT_EQ(mv.pushes[i].key, c.moved[i].first) << c.what;
      EXPECT_EQ(mv.pushes[i].to, c.moved[i].second) << c.what << " key " << i;
    }
  }
  // Each key waits until the chain reaches it.
  Move mv = MoveOf(With({{{2, 3}, {4, 3}, {1, 1}, {6, 4}}}), 3);
  // A cell takes 0.4 s. The key at column 2 has one empty cell before it and starts at 0.4; the
  // key at column 4 has two, columns 1 and 3, and starts at 0.8.
  ASSERT_EQ(mv.pushes.size(), 2u);
  EXPECT_DOUBLE_EQ(mv.pushes[0].start, 0.4);
  EXPECT_DOUBLE_EQ(mv.pushes[1].start, 0.8);
  // 0 and 21 lie on either side of the lever numbers, and MoveOf answers them with no pushes.
  EXPECT_TRUE(MoveOf(Begin(), 0).pushes.empty());
  EXPECT_TRUE(MoveOf(Begin(), 21).pushes.empty());
}

TEST(GateLevers, SavedStateIsAcceptedOnlyInItsShape) {
  EXPECT_EQ(Read(Write(Begin())), Begin());
  // The rules broken here: a list of exactly four cells, two whole numbers in a cell, columns 1 to
  // 6, rows 1 to 4, and no two keys on one cell.
  const char* bad[] = {
      "null", "{}", "[[4,1],[2,2],[5,3]]", "[[4,1],[2,2],[5,3],[3,4],[1,1]]", "[[4,1],[2,2],[5,3],[3]]",
      "[[4,1],[2,2],[5,3],[7,4]]", "[[4,1],[2,2],[5,3],[3,0]]", "[[4,1],[2,2],[5,3],[4,1]]",
      "[[4,1],[2,2],[5,3],[\"3\",4]]", "[[4,1],[2,2],[5,3],[3.5,4]]",
  };
  for (const char* j : bad) EXPECT_FALSE(Read(eng::Json::parse(j)).has_value()) << j;
}

// The seven levers of a solution and the keys after each, worked out by hand
// from the chain rule: {column, row} of the four keys.
const struct {
  // Each step starts from the keys of the step before, and the first from Begin. Lever 12 comes in
  // from the right along row 3 and travels 3 cells, so key 3 goes from column 5 to column 3. After
  // lever 18 the keys fill columns 3 and 4 of rows 2 and 3, which wins.
  int lever;
  const char* keys;
} kSolution[] = {
    {12, "[[4,1],[2,2],[3,3],[3,4]]"}, {7, "[[4,1],[2,2],[3,1],[3,2]]"}, {17, "[[4,4],[2,2],[3,1],[3,2]]"},
    {19, "[[4,4],[2,3],[3,1],[3,2]]"}, {3, "[[4,4],[4,3],[3,1],[3,2]]"}, {8, "[[4,3],[4,2],[3,1],[3,2]]"},
    {18, "[[4,3],[4,2],[3,2],[3,3]]"},
};

struct GateEnv : lvtest::MgEnv {
  GateEnv() : lvtest::MgEnv("gatemg") {}
  // Settles after the click, so the move has ended and its state can be compared when this
  // returns.
  void Press(int lever) {
    Click("obj_gatemg_button_" + std::to_string(lever));
    Settle();
  }
  // Returns a copy, so a test that changes the save has to go through Progress or Record instead.
  eng::Json Win() { return Record(); }
  eng::Point2 KeyAt(int k) { return eng::O("spr_gatemg_key_" + std::to_string(k)).world(); }
};

TEST(GateGame, SolvedInSevenMovesOpensTheWayAndReturnsToTheSquare) {
  GateEnv env;
  env.Enter();
  ASSERT_EQ(env.Shown(), "mg_gatemg");
  // Column 1 stands at x 251 and columns are 94 apart, so key 1 in column 4 is at 533.
  EXPECT_EQ(env.KeyAt(1).x, 251 + 3 * 94);
  for (size_t i = 0; i < 7; ++i) {
    const eng::Json keys = eng::Json::parse(kSolution[i].keys);
    env.Press(kSolution[i].lever);
    for (int k = 0; k < 4; ++k) {
      const eng::Point2 at = env.KeyAt(k + 1);
      EXPECT_EQ(at.x, 251 + (keys[size_t(k)][0].get<int>() - 1) * 94) << "key " << k + 1 << " after " << i + 1;
      // Rows start at y 189 and are 93 apart. The comparison is exact: a move must end right on
      // its cell.
      EXPECT_EQ(at.y, 189 + (keys[size_t(k)][1].get<int>() - 1) * 93) << "key " << k + 1 << " after " << i + 1;
    }
    if (i < 6) {
      EXPECT_EQ(env.Win()["state"], keys) << "after lever " << kSolution[i].lever;
      EXPECT_EQ(env.Shown(), "mg_gatemg");
    }
  }
  // The winning move writes nothing: the event is done.
  EXPECT_EQ(env.Win()["state"], eng::Json::parse(kSolution[5].keys));
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Progress()["clk_gatemgwin"]["done"], 1);
  EXPECT_EQ(env.Shown(), "rm_square");
  // ResetMgGame belongs to the end of a replayed game, so a win in the story must not call it.
  EXPECT_EQ(env->trace().Count("ResetMgGame"), 0u);
}

// A press sounds its start, runs the lever's loop while it moves, sounds the
// lever's end after its reach (3 cells of 0.4 s for lever 12) and the move's
// end, and stops the loop.
TEST(GateGame, ALeverPressSoundsItsMoveAndStopsTheLoopAtTheEnd) {
  GateEnv env;
  env.Enter();
  std::set<uint64_t> seen;
  std::vector<std::pair<std::string, double>> started;  // sound, when
  bool looped = false;
  auto listen = [&](double t) {
    for (const auto& snd : eng::E().runtime().Sounds()) {
      // A sound's id is taken once, so a sound that plays over many frames is noted only when it
      // is first heard.
      if (!seen.insert(snd.id).second) continue;
      const std::string name = snd.path.substr(snd.path.rfind('/') + 1);
      if (name.rfind("aud_m", 0) != 0) continue;
      started.push_back({name, t});
      if (name == "aud_move_lever") looped = snd.loop;
    }
  };
  // Takes the ids of what already sounds, then empties the list, so that only sounds begun after
  // this point are compared.
  listen(0);
  started.clear();
  env.Click("obj_gatemg_button_12");
  double t = 0;
  listen(t);
  // Goes on frame by frame, so that a noted time lies close to the sound's real start.
  while (t < 4) {
    env->Frame();
    t += env->step();
    listen(t);
  }
  // Key 3 comes to the centre: its light's sound follows the move's end.
  std::vector<std::string> names;
  for (const auto& [name, when] : started)
    if (name != "aud_mmg_menter2") names.push_back(name);  // the hover's own
  // The hover's sound leaves this list too, so that its indexes match names and index 2 is the
  // lever's end.
  std::erase_if(started, [](const auto& s) { return s.first == "aud_mmg_menter2"; });
  ASSERT_EQ(names, (std::vector<std::string>{"aud_mmg_clk6", "aud_move_lever", "aud_mmg_clk7", "aud_mmg_clk8",
                                             "aud_mmg_clk9"}));
  EXPECT_TRUE(looped);
  EXPECT_NEAR(started[2].second, 1.2, 0.05);
  for (const auto& snd : eng::E().runtime().Sounds())
    EXPECT_EQ(snd.path.find("aud_move_lever"), std::string::npos) << "the loop stopped";
}

TEST(GateGame, ReloadRebuildsFromTheSavedStateAndRefusesABadOne) {
  GateEnv env;
  State mid = With({{{3, 2}, {2, 2}, {5, 3}, {3, 4}}});
  env.Enter(Write(mid));
  ASSERT_EQ(env.Shown(), "mg_gatemg");
  EXPECT_EQ(env.KeyAt(1).x, 251 + 2 * 94);
  EXPECT_EQ(env.KeyAt(1).y, 189 + 93);
  // Key 1 at {3, 2} is in the centre and shows its light; key 2 at {2, 2}, one column to the left,
  // does not.
  EXPECT_EQ(eng::O("spr_gatemg_key_1_open").alpha(), 1);
  EXPECT_EQ(eng::O("spr_gatemg_key_2_open").alpha(), 0);

  size_t before = env->trace().Count("is damaged; the game starts afresh");
  // Keys 1 and 2 share the cell {4, 1}, which Read refuses. The board must then show Begin, with
  // key 1 in column 4 of row 1.
  env.Progress()["win_gatemg"]["state"] = eng::Json::parse("[[4,1],[4,1],[5,3],[3,4]]");
  env.Reload();
  EXPECT_EQ(env->trace().Count("is damaged; the game starts afresh"), before + 1);
  EXPECT_EQ(env.KeyAt(1).x, 251 + 3 * 94);
  EXPECT_EQ(env.KeyAt(1).y, 189);
}

TEST(GateGame, SkipWinsOnceAndLeavesTheStateUnwritten) {
  GateEnv env;
  env.Enter();
  env.Press(12);
  const eng::Json saved = env.Win()["state"];
  // No time is advanced between the three calls, so the second skip and the reset come right after
  // the first skip. The state must stay as lever 12 left it.
  eng::Call("mg_gatemg", "Skip");
  eng::Call("mg_gatemg", "Skip");
  eng::Call("mg_gatemg", "Reset");
  env.Settle();
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Win()["state"], saved);
  EXPECT_EQ(env.Shown(), "rm_square");
  // A later skip of the won game does nothing.
  eng::Call("mg_gatemg", "Skip");
  env.Settle();
  EXPECT_EQ(env.Shown(), "rm_square");
}

TEST(GateGame, ResetPutsTheBeginStateBackAndWritesIt) {
  GateEnv env;
  env.Enter();
  env.Press(12);
  env.Press(7);
  eng::Call("mg_gatemg", "Reset");
  env.Settle();
  EXPECT_EQ(env.Win()["state"], Write(Begin()));
  // Begin has key 3 in column 5.
  EXPECT_EQ(env.KeyAt(3).x, 251 + 4 * 94);
  // Left and entered again in the same level load: as it was left.
  env.Press(12);
  env.Goto("rm_square");
  env.Goto("mg_gatemg");
  // Column 3 is where lever 12 put key 3, so coming back has not returned the board to Begin.
  EXPECT_EQ(env.KeyAt(3).x, 251 + 2 * 94);
  EXPECT_EQ(env.Win()["state"], eng::Json::parse(kSolution[0].keys));
}

// The reset and skip buttons' messages are refused while a lever moves:
// the move ends where it meant to, and the saved state is what shows.
TEST(GateGame, AResetOrSkipDuringAMoveIsRefused) {
  for (const char* message : {game::Event_ButtonReset_Click, game::Event_ButtonSkip_Click}) {
    SCOPED_TRACE(message);
    GateEnv env;
    env.Enter();
    env.Click("obj_gatemg_button_12");
    // Lever 12 needs 1.2 s for its 3 cells, so it is still moving at 0.3 s when the message
    // arrives.
    env->Advance(0.3);
    eng::Send(message, {{"skip_ready", true}});
    env.Settle();
    EXPECT_EQ(env.Shown(), "mg_gatemg");
    EXPECT_NE(env.Win()["done"], 1);
    const eng::Json keys = eng::Json::parse(kSolution[0].keys);
    EXPECT_EQ(env.Win()["state"], keys);
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(env.KeyAt(k + 1).x, 251 + (keys[size_t(k)][0].get<int>() - 1) * 94) << "key " << k + 1;
      EXPECT_EQ(env.KeyAt(k + 1).y, 189 + (keys[size_t(k)][1].get<int>() - 1) * 93) << "key " << k + 1;
    }
    // Between moves the same message acts.
    eng::Send(message, {{"skip_ready", true}});
    env.Settle();
    // The conversion to std::string makes this compare the text and not the two pointers.
    if (std::string(message) == game::Event_ButtonReset_Click)
      EXPECT_EQ(env.Win()["state"], Write(Begin()));
    else
      EXPECT_EQ(env.Shown(), "rm_square");
  }
}

}  // namespace
