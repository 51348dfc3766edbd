/*
 * Checks the onstoneext scene, where twelve keys must be found strictly in order and a thirteenth,
 * mmm, ends it. The saved state holds one flag per key beside the list of finds, and the tests
 * build both from a count with Flags and FoundOf. They then enter the scene, click the next key
 * and see whether the order moved on. The closing tests cover a last find whose report waits for
 * its animation, and flags that disagree with the list.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

std::string Outline(const std::string& key) { return "spr_onstoneext_" + key + "tr"; }

// Lists all 13 keys, but mmm at index 12 is false whatever the count. Flags(5) sets aaa to eee;
// the keys after them are present and false.
Json Flags(int found) {
  Json obj = Json::object();
  for (int i = 0; i < 13; ++i) obj[game::ho::Key(i)] = i < found && i < 12;
  return {{"obj", obj}};
}
Json FoundOf(int n) {
  Json out = Json::array();
  for (int i = 0; i < n; ++i) {
    const std::string k = game::ho::Key(i);
    out.push_back({{"task", k}, {"object", "spr_onstoneext_" + k}});
  }
  return out;
}

TEST(Onstone, OnlyTheCurrentKeyTakesAClickAndItsOutlineShows) {
  HoEnv env("onstoneext");
  env.Prepare();
  env.Enter();
  EXPECT_EQ(env.State(), Flags(0));
  EXPECT_TRUE(env.Input("spr_onstoneext_aaa"));
  EXPECT_EQ(eng::O(Outline("aaa")).alpha(), 1);
  EXPECT_FALSE(env.Input("spr_onstoneext_bbb"));
  EXPECT_EQ(eng::O("spr_onstoneext_bbb").alpha(), 0);
  // A click on another key's handler is out of order and counts nothing.
  env->input().Fire(*eng::O("spr_onstoneext_ccc").get(), eng::Ev::Down);
  EXPECT_TRUE(env.Win()["found"].empty());
  env.Tap("spr_onstoneext_aaa");
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"aaa"});
  EXPECT_EQ(eng::O("spr_onstoneext_aaa").alpha(), 1);
  EXPECT_FALSE(env.Input("spr_onstoneext_aaa"));
  EXPECT_TRUE(env.Input("spr_onstoneext_bbb"));
  EXPECT_EQ(eng::O(Outline("bbb")).alpha(), 1);
  EXPECT_EQ(eng::O(Outline("aaa")).alpha(), 0);
}

TEST(Onstone, AReloadRebuildsTheOrderAfterFiveAndAfterTwelve) {
  {
    HoEnv env("onstoneext");
    env.Prepare({{"done", 0}, {"start", 1}, {"state", Flags(5)}, {"found", FoundOf(5)}});
    env.Enter();
    // After five finds, eee is drawn and its outline no longer exists, and the sixth key, fff, is
    // the one to click.
    EXPECT_EQ(eng::O("spr_onstoneext_eee").alpha(), 1);
    EXPECT_FALSE(eng::Exists(Outline("eee")));
    EXPECT_TRUE(env.Input("spr_onstoneext_fff"));
    EXPECT_EQ(eng::O(Outline("fff")).alpha(), 1);
  }
  HoEnv env("onstoneext");
  env.Prepare({{"done", 0}, {"start", 1}, {"state", Flags(12)}, {"found", FoundOf(12)}});
  env.Enter();
  // With twelve finds the stone animation is set to its victory frame on entry, and mmm is open at
  // once.
  EXPECT_EQ(eng::O("anm_onstoneext_anm").seq(), "victory");
  EXPECT_EQ(eng::O("anm_onstoneext_anm").frame(), 14);
  EXPECT_FALSE(eng::Exists("obj_onstoneext_anm"));
  EXPECT_FALSE(eng::Exists("spr_onstoneext_taskpanel_dialog"));
  EXPECT_TRUE(env.Input("spr_onstoneext_mmm"));
}

TEST(Onstone, TheLastFindWinsAfterItsAnimationWithOneReportAndTheRemarkFirst) {
  HoEnv env("onstoneext");
  env.Prepare({{"done", 0}, {"start", 1}, {"state", Flags(11)}, {"found", FoundOf(11)}});
  env.Enter();
  env.Tap("spr_onstoneext_lll");
  EXPECT_EQ(env.Win()["found"].size(), 12u);
  EXPECT_TRUE(env.Input("spr_onstoneext_mmm"));
  EXPECT_FALSE(eng::Exists("obj_onstoneext_anm"));
  env.Click("spr_onstoneext_mmm");
  // Saved now, the record still offers the last key.
  EXPECT_EQ(env.State()["obj"]["mmm"], false);
  // The click on mmm changes neither the list nor done; both move when its animation has ended.
  EXPECT_EQ(env.Win()["found"].size(), 12u);
  EXPECT_EQ(env.Win()["done"], 0);
  env.WatchRemarks();
  bool shown_first = false;
  // The order cannot be read from the end result, so the dialog's event notes whether the remark
  // had already come. The handler refers to local variables and is therefore unsubscribed within
  // the test.
  const uint64_t heard = eng::Subscribe("Event_DialogHo_Show", [&](Json&) { shown_first = !env.remarks.empty(); });
  env.Settle();
  eng::Unsubscribe(heard);
  EXPECT_EQ(env.Win()["found"].size(), 13u);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.remarks, std::vector<std::string>{"bbt_after_get_fireamulet"});
  EXPECT_TRUE(shown_first);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_squareext");
  EXPECT_TRUE(env.InBar("inv_fireamuletext"));
}

TEST(Onstone, ARecordSavedBeforeTheLastReportOffersTheLastKeyOnce) {
  HoEnv env("onstoneext");
  env.Prepare({{"done", 0}, {"start", 1}, {"state", Flags(12)}, {"found", FoundOf(12)}});
  env.Enter();
  env.Tap("spr_onstoneext_mmm");
  EXPECT_EQ(env.Win()["found"].size(), 13u);
  EXPECT_EQ(env.Win()["done"], 1);
}

// A saved flag that disagrees with the finds reported, on the next start
// from the menu: the order is rebuilt from the finds, with a trace line, and
// the next find takes the press.
TEST(Onstone, ADamagedFlagGoesOnFromTheFindsReported) {
  Json never_found = Flags(0);
  never_found["obj"]["aaa"] = true;
  // In the second case the flags name bbb as next while three finds name ddd; the finds must
  // decide.
  const struct {
    const char* what;
    Json state;
    int found;
  } cases[] = {
      {"a flag set for a find never reported", never_found, 0},
      {"a flag cleared for a find reported", Flags(1), 3},
      {"the state lost", nullptr, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HoEnv env("onstoneext");
    env.Prepare({{"done", 0}, {"start", 1}, {"state", Flags(c.found)}, {"found", FoundOf(c.found)}});
    // The record is prepared whole and then its state is replaced in place, so the restart is what
    // meets the damage.
    env.State() = c.state;
    ASSERT_EQ(env.QuitAndRestart(), "");
    env.Enter();
    const auto& lines = env->trace().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("ho_onstoneext: the saved state") != std::string::npos;
    })) << "the damage is told";
    // Keys count from zero, so the number of finds is also the index of the next one: 3 gives ddd.
    const std::string next = "spr_onstoneext_" + game::ho::Key(c.found);
    EXPECT_TRUE(env.Input(next));
    env.Tap(next);
    EXPECT_EQ(env.FoundKeys().size(), size_t(c.found + 1)) << "the next find is reported";
  }
}

}  // namespace
