/*
 * Tests a maze walked from node to node, first its table of links and then the game in a running
 * engine. A press on an arrow's glow starts a walk, during which the game is locked; reaching a
 * node saves it and marks it on the map. A dead end is marked too, but the helper returns and the
 * saved node stays the one it left. Seven moves lead to the victory node, where both items are
 * given and the room changes after a delay. The game tests need each walk to be over before the
 * next press.
 */
#include <gtest/gtest.h>

#include "game/levels/level/mg_subwater/mg_subwater.h"
#include "tests/game/levels/mg_play_env.h"
#include "tests/game/services/services_env.h"
#include "tests/support/pointer.h"

namespace {

using namespace game::subwater;
using mgtest::MgEnv;

TEST(SubwaterNet, EveryLinkLeadsBackAndTheRecordIsChecked) {
  for (int n = 1; n <= kNodes; ++n)
    for (int k = 0; k < 4; ++k)
      // Dead ends and the victory node have no links of their own.
      if (int to = Link(n, Key(k)); to && !NodeAt(to).dead_end && !NodeAt(to).victory) {
        EXPECT_EQ(Link(to, Opposite(Key(k))), n) << n << " " << kKeyNames[size_t(k)];
      }
  int at = kStart;
  // The shortest form of a win: seven links from the start to the victory node, the same way that
  // the winning game takes below.
  for (Key k : {Up, Left, Up, Up, Up, Right, Up}) at = Link(at, k);
  EXPECT_EQ(at, kVictory);
  EXPECT_EQ(Read(Write(Begin())), Begin());
  // Fills in a valid map unless one is given, so each bad record differs from a good one in a
  // single respect.
  auto with = [](eng::Json node, eng::Json map = Write(Begin())["map"]) { return eng::Json{{"node", node}, {"map", map}}; };
  const std::pair<const char*, eng::Json> bad[] = {
      {"a dead end", with(9)},
      {"the victory node", with(18)},
      {"node 0", with(0)},
      {"node 20", with(20)},
      {"a fractional node", with(1.5)},
      {"a short map", with(1, eng::Json::array({true, false}))},
      {"a map of numbers", with(1, eng::Json(std::vector<int>(19, 1)))},
      {"no map", eng::Json{{"node", 1}}},
  };
  for (const auto& [what, j] : bad) EXPECT_FALSE(Read(j).has_value()) << what;
  // Node 16 is the last stop before the victory node and can still be saved.
  EXPECT_TRUE(Read(with(16)).has_value());
}

struct MazeEnv : MgEnv {
  MazeEnv() : MgEnv("subwater") {}
  // Presses the glow of a key and lets the helper walk.
  void Go(const char* glow) {
    Press(glow);
    Settle();
  }
  bool Shows(const char* arrow) { return eng::O(arrow).visible(); }
};

// The sprite letters run against the keys for two of the four: the sprite with d goes up and the
// one with u goes down. Use these constants and not the sprite names when writing a route.
constexpr const char* kUp = "spr_subwater_arrow_d_light";
constexpr const char* kDown = "spr_subwater_arrow_u_light";
constexpr const char* kLeft = "spr_subwater_arrow_l_light";
constexpr const char* kRight = "spr_subwater_arrow_r_light";

TEST(SubwaterGame, ADeadEndIsMappedAndTheHelperWalksBack) {
  MazeEnv env;
  env.Enter();
  EXPECT_TRUE(env.Shows("spr_subwater_arrow_d"));
  EXPECT_TRUE(env.Shows("spr_subwater_arrow_l"));
  EXPECT_TRUE(env.Shows("spr_subwater_arrow_r"));
  EXPECT_FALSE(env.Shows("spr_subwater_arrow_u"));
  EXPECT_EQ(eng::O("obj_subwater_map_node_1").alpha(), 1);
  EXPECT_EQ(eng::O("obj_subwater_map_node_2").alpha(), 0);
  EXPECT_FALSE(eng::O("obj_subwater_node_11").parent().exists()) << "only the nodes around the helper";

  // Left of the start is node 9, a dead end.
  env.Press(kLeft);
  env.Advance(1.75);
  EXPECT_FALSE(env.Win().contains("state"));
  env.Advance(0.1);
  eng::Json map = Write(Begin())["map"];
  // The map counts from 0, so entry 8 stands for node 9. The node stays 1 in the same record,
  // since a dead end is not a place where a saved game may resume.
  map[8] = true;
  EXPECT_EQ(env.Win()["state"], (eng::Json{{"node", 1}, {"map", map}})) << "saved at 1.8 s, the node left";
  EXPECT_TRUE(env.Locked());
  env.Settle();
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(env.Win()["state"]["node"], 1);
  EXPECT_EQ(eng::O("obj_subwater_map_node_9").alpha(), 1);
  EXPECT_EQ(eng::O("obj_subwater_net").x(), 512) << "the view back on node 1";
  EXPECT_TRUE(env.Shows("spr_subwater_arrow_l"));
  EXPECT_TRUE(eng::O("vid_subwater_vid_right_down_stat").parent().name() == "obj_subwater_player")
      << "resting, turned back the way it came";
  // The start has no link down, so the press must leave the saved node alone.
  env.Go(kDown);
  EXPECT_EQ(env.Win()["state"]["node"], 1) << "no link: nothing";
}

// The cursor crosses every arrow of the node on its way, then the player
// presses one: a glow left by the cursor must still take the press.
TEST(SubwaterGame, AnArrowTheCursorCrossedStillTakesThePress) {
  MazeEnv env;
  env.Enter();
  eng::Input& in = env.engine().input();
  for (const char* glow : {kLeft, kRight, kUp}) {
    // The cursor is brought on and off without a press, so the glow has gone through a full fade
    // before it is tried. At alpha 0 it must still take input, or the arrow could not be used
    // again.
    in.MoveTo(qvtest::MiddleOf(env.engine(), glow));
    EXPECT_EQ(eng::O(glow).alpha(), 1) << glow << " lit under the cursor";
    in.MoveTo({512, 200});
    EXPECT_EQ(eng::O(glow).alpha(), 0) << glow << " dark again";
    EXPECT_TRUE(qvtest::Takes(env.engine(), glow)) << glow;
  }
  EXPECT_EQ(qvtest::PressOn(env.engine(), kUp), kUp);
  EXPECT_EQ(env.Win()["state"]["node"], 2);
  EXPECT_FALSE(env.Locked());
  for (const char* glow : {kUp, kDown}) {
    in.MoveTo(qvtest::MiddleOf(env.engine(), glow));
    in.MoveTo({512, 200});
  }
  EXPECT_EQ(qvtest::PressOn(env.engine(), kDown), kDown);
  EXPECT_EQ(env.Win()["state"]["node"], 1) << "and back";
}

TEST(SubwaterGame, SevenMovesWinGiveBothItemsAndReturnByATimer) {
  MazeEnv env;
  env.Enter();
  // The spies are set up before the first move, so that calls made during the win are recorded.
  svtest::Spy items("interface", {"InventoryItemAdd"});
  svtest::Spy helper("int_helper", {"HelperSetVisible", "HelperFlyReturn"});
  const char* way[] = {kUp, kLeft, kUp, kUp, kUp, kRight};
  for (const char* g : way) env.Go(g);
  EXPECT_EQ(env.Win()["state"]["node"], 16);
  env.Press(kUp);
  env.Advance(2);
  EXPECT_EQ(env.Win()["done"], 0);
  env.Settle(0.7);  // the walk plays out, the helper sits
  // Frames are run one at a time so that the loop stops on the frame of the win. Settling here
  // would run on into the room change and hide the state in between.
  for (int i = 0; i < 120 && env.Win()["done"] != 1; ++i) env->Frame();
  ASSERT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Progress()["common"]["currentroom"], "rm_nearcastle") << "at once";
  EXPECT_EQ(env.Progress()["get_keypart2"]["done"], 1);
  EXPECT_EQ(env.Progress()["get_magicdiadem"]["done"], 1);
  // The record already names the next room while the screen still shows the game, locked; the
  // change on screen follows about two seconds later.
  EXPECT_EQ(env.Shown(), "mg_subwater");
  EXPECT_TRUE(env.Locked());
  env.Advance(1.9);
  EXPECT_EQ(env.Shown(), "mg_subwater");
  env.Settle();
  EXPECT_EQ(env.Shown(), "rm_nearcastle");
  EXPECT_EQ(env.Win()["state"]["node"], 16) << "the win writes nothing";
  // The list fixes the order as well: the key part comes first and carries a callback, the diadem
  // has none.
  EXPECT_EQ(items.calls(), (std::vector<std::string>{"InventoryItemAdd(inv_keypart, spr_subwater_keypart2, function)",
                                                     "InventoryItemAdd(inv_magicdiadem, spr_subwater_magicdiadem, nil)"}));
  EXPECT_EQ(helper.count("HelperFlyReturn(obj_subwater_player, function)"), 1u);
  EXPECT_EQ(env.Traced("no target"), 0u) << "the figure flies to the map button's point";
  EXPECT_EQ(helper.count("HelperSetVisible(1)"), 1u) << "the win handlers after the helper's flight";

  // A level load replays the handlers; the zones go at the next entry.
  env.Reload();
  env.Goto("mg_subwater");
  EXPECT_FALSE(eng::Exists("gfx_subwater_keypart2"));
  EXPECT_FALSE(eng::Exists("spr_subwater_magicdiadem_sh"));
}

TEST(SubwaterGame, ResetWritesNothingAndSkipWalksIntoTheVictoryNode) {
  MazeEnv env;
  env.Enter();
  env.Go(kUp);
  env.Go(kLeft);
  const eng::Json saved = env.Win()["state"];
  eng::Call("mg_subwater", "Reset");
  env.Advance(0.9);
  EXPECT_TRUE(env.Locked());
  env.Settle();
  EXPECT_FALSE(env.Locked());
  // The screen is back at the start, but the record still holds the position from before; a load
  // therefore undoes the reset.
  EXPECT_EQ(env.Win()["state"], saved);
  EXPECT_EQ(eng::O("obj_subwater_map_node_2").alpha(), 0);
  EXPECT_TRUE(eng::O("obj_subwater_node_1").parent().exists());
  EXPECT_FALSE(eng::O("obj_subwater_node_8").parent().exists());
  env.Reload();
  EXPECT_EQ(eng::O("obj_subwater_map_node_8").alpha(), 1) << "the position before the reset";

  eng::Call("mg_subwater", "Skip");
  env.Advance(1.05);
  EXPECT_EQ(eng::O("obj_subwater_map_node_13").alpha(), 1) << "the whole map";
  for (int i = 0; i < 600 && env.Win()["done"] != 1; ++i) env->Frame();
  EXPECT_EQ(env.Win()["done"], 1);
  eng::Json full = eng::Json(std::vector<bool>(19, true));
  // Unlike a win by hand, Skip does write: the whole map and node 16, the last node that a saved
  // state may hold, though the helper goes on into the victory node.
  EXPECT_EQ(env.Win()["state"], (eng::Json{{"node", 16}, {"map", full}}));
  env.Settle();
  EXPECT_EQ(env.Shown(), "rm_nearcastle");
}

}  // namespace
