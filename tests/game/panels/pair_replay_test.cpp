// The pair-matching panel restoring a scene with four matched pairs and
// playing a match, and the replay panel's win with its best time.
#include "game/interface/int_panelhopair.h"
#include "game/interface/int_panelscr.h"
#include "game/levels/common/held_lock.h"
#include "game/shared/common/events.h"
#include "tests/game/panels/ho_env.h"

namespace {

// The order carries meaning: the index gives a pair its column in the scene and its light in the
// panel. The first four serve as pairs already found, "eee" is the one matched and "fff" supplies
// the wrong partner.
const char* const kKeys[] = {"aaa", "bbb", "ccc", "ddd", "eee", "fff"};

// The six pairs of a scene "fxpairs" in the hall: covers, objects under
// them, cover animations and glows.
void MakePairs() {
  eng::Obj hall("rm_fxhall");
  for (int i = 0; i < 6; ++i) {
    std::string k = kKeys[i];
    for (int n : {1, 2}) {
      std::string num = std::to_string(n);
      // Columns run from x = -400 for the first pair to 300 for the sixth, with the first object
      // of a pair at y = -100 and the second at 100. Covers are 60 wide and stand 140 apart, so
      // they never overlap and a click hits exactly one.
      double x = -400 + 140 * i, y = n == 1 ? -100 : 100;
      // The object takes no input, so a press at its point goes to the larger cover created at the
      // same place, whose handler passes the cover's own name to ItemHoPairOpen.
      eng::Create(eng::Kind::Sprite, "spr_fxpairs_" + k + "_" + num, hall).pos(x, y).size(50, 50).input(false);
      eng::Create(eng::Kind::Sprite, "obj_fxpairs_" + k + "_close_" + num, hall)
          .pos(x, y)
          .size(60, 60)
          .input(true)
          .on(eng::Ev::Down, "interface.ItemHoPairOpen('obj_fxpairs_" + k + "_close_" + num + "', false)");
      eng::Obj a = eng::Create(eng::Kind::Anim, "anm_fxpairs_anim_open_" + k + "_" + num, hall);
      // The object's name has an underscore before the number and the sequence names have none:
      // anm_fxpairs_anim_open_aaa_1 holds anim_open_aaa1 and anim_close_aaa1. One object carries
      // both directions.
      a.get()->sequences["anim_open_" + k + num] = {10, 25};
      a.get()->sequences["anim_close_" + k + num] = {10, 25};
    }
    // The glow belongs to the pair and not to a single object, so it has no number.
    eng::Create(eng::Kind::Sprite, "anm_fxpairs_anim_glow_" + k, hall);
  }
}

// Each entry is a key followed by the array of its two objects, such as "aaa" with
// spr_fxpairs_aaa_1 and spr_fxpairs_aaa_2. The entries keep the order of kKeys, which the lights
// are checked against.
eng::Json PairList() {
  eng::Json list = eng::Json::array();
  for (const char* k : kKeys)
    list.push_back({k, {std::string("spr_fxpairs_") + k + "_1", std::string("spr_fxpairs_") + k + "_2"}});
  return list;
}

// The lights are counted from 1, unlike the indices of kKeys.
double LightAlpha(int i) { return eng::O("spr_int_panelhopair_check_light_" + std::to_string(i)).alpha(); }

// The saved record alone tells the panel what was matched before. The test first checks what the
// restore removes, lights and counts, then opens both covers of the fifth pair and checks that the
// record, its light and the remaining count move together.
TEST(PairPanel, FourMatchedPairsAreRestoredAndTheFifthIsMatched) {
  qvtest::GameEnv env;
  hoenv::Load(env, [] {
    eng::Call("interface", "PanelhopairAdd", {9});
    // A scene that is started but not done, with its matched keys listed under "found". This list
    // is what the panel restores from.
    game::Ensure(game::Save(), {"progress", "std"})["win_fxpairs"] = {
        {"start", 1}, {"done", 0}, {"found", {"aaa", "bbb", "ccc", "ddd"}}};
    eng::E().profiles().Save();
  });
  // The objects must exist before the panel starts, because restoring removes the covers, objects
  // and glows of the found pairs.
  MakePairs();
  eng::Call("interface", "PanelHoPair_Show", {"fxpairs", PairList()});
  eng::Call("interface", "ProcessHoPairStart", {"fxpairs", false});
  env.Settle(5);
  EXPECT_EQ(eng::O("int_panelhopair").y(), game::IntPanelHoPair::MOVE_ANIM_POS_Y_TOP);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(LightAlpha(i), i <= 4 ? 1 : 0) << i;
  EXPECT_EQ(eng::O("txt_int_panelhopair").text(), "str_int_panelhopair");
  // The first text parameter is the number of pairs still to match: 6 - 4 = 2 here, and 1 after
  // the next match.
  EXPECT_EQ(hoenv::Params("txt_int_panelhopair")[0], "2");
  EXPECT_FALSE(eng::Exists("spr_fxpairs_aaa_1"));
  EXPECT_FALSE(eng::Exists("obj_fxpairs_ddd_close_2"));
  EXPECT_FALSE(eng::Exists("anm_fxpairs_anim_glow_bbb"));
  // The cover animation of a matched pair is not removed with the rest. It stays in the scene on
  // its closing sequence.
  EXPECT_EQ(eng::O("anm_fxpairs_anim_open_aaa_1").seq(), "anim_close_aaa1");
  EXPECT_TRUE(eng::Exists("anm_fxpairs_anim_glow_eee"));

  // With one cover open the hint points at its partner only.
  hoenv::Heard hint(game::Command_Effect_ShowHoHint);
  hoenv::Click(env, "obj_fxpairs_eee_close_1");
  EXPECT_TRUE(eng::O("obj_int_lock").input()) << "locked while the cover opens";
  env.Settle(5);
  EXPECT_FALSE(eng::O("obj_int_lock").input());
  eng::Call("interface", "PanelHoPairHintShow");
  ASSERT_EQ(hint.size(), 1u);
  ASSERT_EQ(hint.payloads[0]["hint"].size(), 1u);
  EXPECT_EQ(hint.payloads[0]["hint"][0]["obj_name"], "spr_fxpairs_eee_2");

  hoenv::Click(env, "obj_fxpairs_eee_close_2");
  env.Settle(5);
  EXPECT_EQ(game::ProgressRecord("std", "win_fxpairs")->at("found").size(), 5u);
  EXPECT_EQ(LightAlpha(5), 1);
  EXPECT_EQ(hoenv::Params("txt_int_panelhopair")[0], "1");
  EXPECT_FALSE(eng::O("obj_int_lock").input());
  EXPECT_EQ(eng::Call("interface", "panelhopair").json()["taskname_pair"], 0);
}

// The panel's covers free only their own lock as their animations end: an
// action that takes the input meanwhile keeps it, on a match (the pair's
// flight to the panel) and on a miss (both covers closing).
TEST(PairPanel, ItsAnimationsFreeOnlyTheirOwnLock) {
  // Both cases open eee_1 first. Only "aaa" is already found, so eee_2 completes a pair and fff_2
  // is a valid cover that does not fit.
  const struct {
    const char* name;
    const char* second;
  } cases[] = {{"a match", "obj_fxpairs_eee_close_2"}, {"a miss", "obj_fxpairs_fff_close_2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::GameEnv env;
    hoenv::Load(env, [] {
      eng::Call("interface", "PanelhopairAdd", {9});
      game::Ensure(game::Save(), {"progress", "std"})["win_fxpairs"] = {{"start", 1}, {"done", 0}, {"found", {"aaa"}}};
      eng::E().profiles().Save();
    });
    MakePairs();
    eng::Call("interface", "PanelHoPair_Show", {"fxpairs", PairList()});
    eng::Call("interface", "ProcessHoPairStart", {"fxpairs", false});
    env.Settle(5);
    hoenv::Click(env, "obj_fxpairs_eee_close_1");
    env.Settle(5);
    hoenv::Click(env, c.second);
    // A short step and not Settle: the second lock has to be taken while the panel's animations
    // still run. After a full settle the panel would have freed its lock already, and the check
    // would pass without testing anything.
    env->Advance(0.2);
    game::HeldLock other = game::HeldLock::Take();
    env.Settle(5);
    EXPECT_TRUE(other.held()) << "the panel's end freed the other action's lock";
    EXPECT_TRUE(eng::O("obj_int_lock").input());
    // With the animations over, this is the last lock, so the input must come free at once. If it
    // stayed blocked, the panel would have left its own lock behind.
    other.Release();
    EXPECT_FALSE(eng::O("obj_int_lock").input()) << "nothing else holds the input";
  }
}

// All runs share one environment, so the best time carries over and the order of the rows matters.
// 125.4 s sets the record and reads 02:05, 200 s leaves it alone, 6000 s is 100 minutes and shows
// as 99:59, and 61 s beats it.
TEST(ReplayPanel, TheFirstWinSetsTheBestTimeAndOnlyAFasterRunBeatsIt) {
  qvtest::GameEnv env;
  hoenv::Load(env, [] {
    eng::Call("interface", "CustomWidgetAdd",
              {"InterfaceWidget_Panelscr", "assets/interface/int_panelscr", "int_panelscr", 9});
  });
  const struct {
    double run;
    const char* time_text;
    double best;
    const char* best_text;
  } runs[] = {{125.4, "02:05", 125.4, "02:05"}, {200, "03:20", 125.4, "02:05"}, {6000, "99:59", 125.4, "02:05"},
              {61, "01:01", 61, "01:01"}};
  for (const auto& r : runs) {
    SCOPED_TRACE(r.run);
    // Showing the win resets "done" to 0, as checked below, so each run has to mark the scene as
    // won again.
    game::Ensure(game::Save(), {"progress", "scr"})["win_holidayscr"] = {{"done", 1}, {"start", 1}};
    // No time is advanced between starting the timer and showing the win, so the run's time is
    // exactly the given one and can be compared for equality.
    eng::Call("int_panelscr", "StartTimer", {r.run});
    eng::Call("int_panelscr", "ShowWinPanel");
    const eng::Json& common = game::Save()["progress"]["scr"]["common"];
    EXPECT_EQ(common["besttime"], r.best);
    EXPECT_EQ(common["time"], 0);
    EXPECT_EQ(common["cur_room"], "rm_entrypointscr");
    EXPECT_EQ(game::Save()["progress"]["scr"]["win_holidayscr"]["done"], 0);
    EXPECT_EQ(hoenv::Params("txt_panelscr_winpanel")[0], r.time_text);
    EXPECT_EQ(hoenv::Params("txt_panelscr_winpanel")[1], r.best_text);
    EXPECT_TRUE(eng::O("obj_int_lock").input());
    env->Advance(0.3);
    // Taken in the middle of the fade. No time passes before the second read, so a restarted fade
    // would show as a changed alpha.
    const double half = eng::O("int_panelscr_root").alpha();
    eng::Call("int_panelscr", "ShowAnim", {"show"});
    EXPECT_EQ(eng::O("int_panelscr_root").alpha(), half) << "a second fade waits for the first";
    env.Settle(5);
    EXPECT_FALSE(eng::O("obj_int_lock").input());
    EXPECT_EQ(eng::O("int_panelscr_root").alpha(), 1);
  }
}

}  // namespace
