/*
 * Follows the reaperho scene through its four stages: six ravens, six bats, twelve items, and a
 * thirteenth item that wins. Record builds a saved state for a chosen point, Reap adds readers for
 * the counter, the panel's pictures, the countdown and the lock, and the tests step time to see
 * when each change happens. Creatures count when their animation ends, items at the click itself.
 * A stage turns after the last animation belonging to it, which is why many checks are made under
 * the lock.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/levels/common/common_impl.h"
#include "game/shared/interface/interface.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

constexpr const char* kCounter = "txt_reaperho_tsknum";
constexpr const char* kOverlay = "obj_reaperho_taskpanel";

// The helpers build object names from a key or a number. Fang and Bead are kept apart because a
// fang goes by its item's key and a bead by its own number: ddd belongs to bead 9.
std::string Item(const std::string& key) { return "spr_reaperho_" + key; }
std::string Fang(const std::string& key) { return "spr_reaperho_canine_" + key; }
std::string Bead(int b) { return "anm_reaperho_anm_beads" + std::to_string(b); }
std::string Zone(const char* word, int n) { return "obj_reaperho_" + std::string(word) + std::to_string(n); }
std::string Anim(const char* word, int n) { return "anm_reaperho_anm_" + std::string(word) + std::to_string(n); }

// Matches a part of the sound's path, so the folder and the file ending need not be known.
bool Playing(const std::string& sound) {
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.path.find(sound) != std::string::npos) return true;
  return false;
}

// Stage, ravens and bats gone (by number) and the items found.
Json Record(int stage, std::vector<int> ravens, std::vector<int> bats, std::vector<std::string> found) {
  Json st = {{"stage", stage}, {"ravens", Json::array()}, {"bats", Json::array()}, {"obj", Json::object()}};
  auto flags = [](const std::vector<int>& gone, Json& list) {
    for (int n = 1; n <= 6; ++n) list.push_back(std::find(gone.begin(), gone.end(), n) != gone.end());
    return int(6 - gone.size());
  };
  st["ravens_count"] = flags(ravens, st["ravens"]);
  st["bats_count"] = flags(bats, st["bats"]);
  Json list = Json::array();
  for (const std::string& k : found) {
    // Only found keys are entered, with no false flags for the rest, in the same shape the scene
    // saves after a find.
    st["obj"][k] = true;
    list.push_back({{"item", Item(k)}, {"object", "spr_" + Item(k)}});
  }
  st["obj_count"] = found.size();
  return {{"done", 0}, {"start", 1}, {"state", st}, {"found", list}};
}
const std::vector<int> kAll = {1, 2, 3, 4, 5, 6};

struct Reap : HoEnv {
  Reap() : HoEnv("reaperho") { wait = 4; }
  // The counter's string id and its first parameter.
  std::pair<std::string, std::string> Counter() {
    return {eng::O(kCounter).text(), eng::O(kCounter).get()->params.get()[0]};
  }
  // Goes by whether the picture object exists, in key order, with the thirteenth key included.
  std::vector<std::string> Pictures() {
    std::vector<std::string> out;
    for (const std::string& k : game::ho::Keys(13))
      if (eng::Exists("itm_int_itempanel_reaperho_" + k)) out.push_back(k);
    return out;
  }
  // Returns -1 when there is no interface or no countdown set, which keeps that apart from a
  // countdown of 0.
  int Countdown() {
    auto* i = engine().modules().Find<game::Interface>("interface");
    return i && i->itempanel_countdown() ? *i->itempanel_countdown() : -1;
  }
  // Asked, not taken: a probe's bare lock would outlive the step's hold.
  bool Locked() { return game::CommonImpl::Get() && game::CommonImpl::Get()->LockStateNow(); }
};

// One creature left has its own string without a number, so the parameter is empty. Zero still
// gives "0", which the check after the last bat relies on.
std::pair<std::string, std::string> Count(const char* id, int n) {
  return {id, n == 1 ? "" : std::to_string(n)};
}
const char* Id(int stage, int left) {
  if (stage == 1) return left == 1 ? "tsk_reaperho_stage_1dop" : "tsk_reaperho_stage_1";
  return left == 1 ? "tsk_reaperho_stage_2dop" : "tsk_reaperho_stage_2";
}

TEST(Reaperho, RavensThenBatsCountDownAtTheirAnimationsEndsEachInItsOwnStage) {
  Reap env;
  env.Prepare();
  env.Enter();
  EXPECT_EQ(eng::O(kOverlay).parent().name(), "obj_int_itempanel_impl");
  EXPECT_TRUE(eng::O("obj_reaperho_stage_1").visible());
  EXPECT_EQ(eng::O("obj_reaperho_stage_1").alpha(), 1);
  EXPECT_FALSE(eng::O("obj_reaperho_stage_2").visible());
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(env.Input(Item(game::ho::Key(i))));

  // A bat in stage 1 takes no click.
  EXPECT_NE(env.Tap(Zone("bat", 1)), Zone("bat", 1));
  EXPECT_EQ(env.State()["bats_count"], 6);
  EXPECT_TRUE(eng::Exists(Anim("bat", 1)));

  // One row for each kind of creature. From number lifted_from on, the animation is moved out of
  // its home group to the scene's root with depth z; the ones below that number stay at home with
  // depth 0.
  struct Kind {
    const char* word;
    const char* seq;
    const char* sound;
    const char* count;
    const char* flags;
    int stage, lifted_from, z;
    const char* home;
  };
  const Kind kinds[] = {{"bird", "bird_click", "aud_clk_crow", "ravens_count", "ravens", 1, 6, -55, "obj_reaperho_birds"},
                        {"bat", "bat_click", "aud_clk_bat", "bats_count", "bats", 2, 3, 55, "obj_reaperho_bats"}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.word);
    // As each kind's turn starts, both kinds are probed: the current one's six zones take input
    // and the other's do not.
    for (const Kind& other : kinds)
      for (int n = 1; n <= 6; ++n) EXPECT_EQ(env.Input(Zone(other.word, n)), other.stage == k.stage) << other.word << n;
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE(n);
      // Before creature n is clicked, 7 - n are left. For n = 6 that is one, which selects the
      // "dop" string and an empty parameter.
      EXPECT_EQ(env.Counter(), Count(Id(k.stage, 7 - n), 7 - n));
      env.Click(Zone(k.word, n));
      EXPECT_EQ(eng::O(Anim(k.word, n)).seq(), k.seq + std::to_string(n));
      EXPECT_TRUE(eng::O(Anim(k.word, n)).playing());
      // There are three sounds for six creatures, so the numbers run 1, 2, 3, 3, 3, 3.
      EXPECT_TRUE(Playing(k.sound + std::to_string(std::min(n, 3))));
      EXPECT_EQ(eng::O(Anim(k.word, n)).parent().name(), n >= k.lifted_from ? "ho_reaperho" : k.home);
      EXPECT_EQ(eng::O(Anim(k.word, n)).z(), n >= k.lifted_from ? k.z : 0);
      // Counted when the animation ends, under the lock till then.
      EXPECT_EQ(env.State()[k.count], 7 - n);
      EXPECT_TRUE(env.Locked());
      // The sixth bat leaves the loop before time runs on, because the overlay's fade after it is
      // checked in steps below.
      if (k.stage == 2 && n == 6) break;
      env.Settle(env.wait);
      EXPECT_FALSE(env.Locked());
      EXPECT_EQ(env.State()[k.count], 6 - n);
      EXPECT_EQ(env.State()[k.flags][n - 1], true);
      EXPECT_FALSE(eng::Exists(Anim(k.word, n)));
      EXPECT_FALSE(env.Input(Zone(k.word, n)));
    }
  }
  // After the sixth raven: the bats' counter from 6, with its own overlay.
  // (Checked above at the bats' first turn: "tsk_reaperho_stage_2" with 6.)
  EXPECT_TRUE(eng::O("obj_reaperho_stage_2").visible());
  EXPECT_EQ(eng::O("obj_reaperho_stage_2").alpha(), 1);
  EXPECT_EQ(env.State()["stage"], 2);

  // The last bat: the overlay fades and slides away under the lock.
  env->Advance(0.8);
  EXPECT_EQ(env.State()["stage"], 3);
  EXPECT_EQ(env.State()["bats_count"], 0);
  EXPECT_EQ(env.Counter(), Count("tsk_reaperho_stage_2", 0));
  const double a = eng::O(kOverlay).alpha();
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 1);
  // Slide and fade share one progress: y is 9 at full alpha and would reach 70 at zero, so an
  // alpha of 0.5 belongs to 39.5. Computing y from the alpha read frees the check from the exact
  // frame.
  EXPECT_NEAR(eng::O(kOverlay).y(), 9 + 61 * (1 - a), 1e-6);
  EXPECT_TRUE(env.Locked());
  // The items open as soon as stage 3 is set, while the overlay is still fading; the thirteenth
  // does not.
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(env.Input(Item(game::ho::Key(i))));
  EXPECT_FALSE(env.Input(Item("mmm")));
  env.Settle(env.wait);
  EXPECT_FALSE(eng::O(kOverlay).parent().exists());
  EXPECT_FALSE(env.Locked());
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(env.Input(Zone("bat", n)));
}

TEST(Reaperho, ReEntryInStageTwoShowsTheBatOverlayWithTheBatsLeft) {
  Reap env;
  env.Prepare();
  env.Enter();
  for (int n = 1; n <= 6; ++n) env.Tap(Zone("bird", n));
  for (int n = 1; n <= 3; ++n) env.Tap(Zone("bat", n));
  // The second pass leaves again and reloads before entering, so the same checks cover the scene
  // kept in memory and the one rebuilt from the save.
  for (const char* way : {"left and back", "after a reload"}) {
    SCOPED_TRACE(way);
    env.Leave();
    EXPECT_FALSE(eng::O(kOverlay).parent().exists());
    if (std::string(way) == "after a reload") env.Reload();
    env.Enter();
    EXPECT_EQ(eng::O(kOverlay).parent().name(), "obj_int_itempanel_impl");
    EXPECT_TRUE(eng::O("obj_reaperho_stage_2").visible());
    EXPECT_EQ(env.Counter(), Count("tsk_reaperho_stage_2", 3));
    for (int n = 1; n <= 6; ++n) {
      // A driven-off creature may be either removed or hidden, and both count as gone.
      EXPECT_FALSE(eng::Exists(Anim("bird", n)) && eng::O(Anim("bird", n)).visible()) << n;
      EXPECT_FALSE(env.Input(Zone("bird", n)));
      EXPECT_EQ(eng::Exists(Anim("bat", n)) && eng::O(Anim("bat", n)).visible(), n > 3) << n;
      EXPECT_EQ(env.Input(Zone("bat", n)), n > 3) << n;
    }
    EXPECT_EQ(env.Pictures().size(), 12u);
  }
  env.Tap(Zone("bat", 4));
  EXPECT_EQ(env.State()["bats_count"], 2);
}

TEST(Reaperho, AFlagThatDisagreesWithItsCountStartsTheSceneAfreshAndItIsPlayedThrough) {
  struct Damage {
    const char* what;
    int stage;
    std::vector<int> ravens;
    const char* flags;  // the one flag set true beside what its count says
  };
  const Damage damages[] = {{"a raven in stage one", 1, {}, "ravens"}, {"a bat in stage two", 2, kAll, "bats"}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Reap env;
    Json rec = Record(d.stage, d.ravens, {}, {});
    // Record has written a flag list and a count that agree; setting the first flag breaks the
    // match. In the first case one raven is marked gone while the count still says six.
    rec["state"][d.flags][0] = true;
    env.Prepare(rec);
    env.Enter();
    EXPECT_EQ(env.Count("is damaged; the scene starts afresh"), 1u);
    // Both cases go back to stage 1, even the one saved in stage 2, so the ravens must be driven
    // off again.
    EXPECT_EQ(env.State()["stage"], 1);
    for (const char* word : {"bird", "bat"})
      for (int n = 1; n <= 6; ++n) {
        env.Tap(Zone(word, n));
        env.Settle(env.wait);
      }
    EXPECT_EQ(env.State()["stage"], 3) << "the creatures are all driven off";
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(env.Input(Item(game::ho::Key(i))));
  }
}

TEST(Reaperho, AFindCountsAtTheClickAndItsFangFliesAfterOnePointThreeSecondsThenItsBeadPlays) {
  Reap env;
  env.Prepare(Record(3, kAll, kAll, {}));
  env.Enter();
  EXPECT_FALSE(eng::O(kOverlay).parent().exists());
  // The fang's start and its goal are read before the click, because the fang's own coordinates
  // change during the flight.
  const eng::Point2 from = {eng::O(Fang("ddd")).x(), eng::O(Fang("ddd")).y()};
  const eng::Point2 pivot = {eng::O("obj_reaperho_pivot").x(), eng::O("obj_reaperho_pivot").y()};
  env.Click(Item("ddd"));
  EXPECT_EQ(env.State()["obj_count"], 1);
  EXPECT_EQ(env.State()["obj"], (Json{{"ddd", true}}));
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"ddd"});
  EXPECT_FALSE(eng::Exists(Item("ddd") + "_sh"));
  EXPECT_FALSE(eng::Exists(Fang("ddd") + "_sh"));
  EXPECT_EQ(eng::O(Fang("ddd")).z(), 66);
  EXPECT_EQ(env.Countdown(), 12);
  // The steps trace the fang: at 1.25 s it has not moved, at 1.55 s it is halfway and half faded,
  // and at 1.85 s it has arrived. That fits a start at 1.3 s and a flight of 0.5 s.
  env->Advance(1.25);
  EXPECT_EQ(eng::O(Fang("ddd")).x(), from.x);
  EXPECT_EQ(eng::O(Fang("ddd")).y(), from.y);
  EXPECT_EQ(eng::O(Fang("ddd")).alpha(), 1);
  // Another find waits for the bead.
  EXPECT_TRUE(env.Locked());
  env->Advance(0.3);
  EXPECT_NEAR(eng::O(Fang("ddd")).x(), from.x + (pivot.x - from.x) * 0.5, 1e-6);
  EXPECT_NEAR(eng::O(Fang("ddd")).alpha(), 0.5, 1e-6);
  EXPECT_FALSE(eng::O(Bead(9)).playing());
  env->Advance(0.3);
  EXPECT_EQ(eng::O(Fang("ddd")).x(), pivot.x);
  EXPECT_EQ(eng::O(Fang("ddd")).y(), pivot.y);
  EXPECT_EQ(eng::O(Fang("ddd")).alpha(), 0);
  EXPECT_EQ(eng::O(Bead(9)).seq(), "beads9");
  EXPECT_TRUE(eng::O(Bead(9)).playing());
  // The lock lasts past the flight until the bead has finished, so two finds cannot overlap.
  EXPECT_TRUE(env.Locked());
  env.Settle(env.wait);
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(env.State()["stage"], 3);

  // lll's extra part fades out with it.
  env.Click(Item("lll"));
  EXPECT_TRUE(eng::Exists("fx_item_name_collectblick_spr_reaperho_lll_tr"));
  // Half the alpha at 0.45 s puts the extra part midway through its fade.
  env->Advance(0.45);
  EXPECT_NEAR(eng::O("spr_reaperho_lll_tr").alpha(), 0.5, 1e-6);
  env.Settle(env.wait);
  EXPECT_EQ(eng::O("spr_reaperho_lll_tr").alpha(), 0);
  EXPECT_EQ(eng::O(Bead(11)).frame(), 11);
  EXPECT_EQ(env.State()["obj_count"], 2);
}

TEST(Reaperho, AReloadInStageThreeWithFiveFoundShowsSevenPicturesAndCountsEight) {
  Reap env;
  const std::vector<std::string> five = {"aaa", "ddd", "fff", "iii", "lll"};
  env.Prepare(Record(3, kAll, kAll, five));
  env.Enter();
  EXPECT_EQ(env.Pictures(), (std::vector<std::string>{"bbb", "ccc", "eee", "ggg", "hhh", "jjj", "kkk"}));
  // Five of thirteen found leaves eight to count, yet seven pictures: the thirteenth item is
  // counted from the start but has no picture before the last stage.
  EXPECT_EQ(env.Countdown(), 8);
  const std::set<int> beads = {1, 9, 12, 8, 11};
  // The beads of found items stand on frame 11, where a played bead ends, and the rest on frame 0.
  for (int b = 1; b <= 12; ++b) EXPECT_EQ(eng::O(Bead(b)).frame(), beads.count(b) ? 11 : 0) << b;
  for (int i = 0; i < 12; ++i) {
    const std::string k = game::ho::Key(i);
    const bool found = std::find(five.begin(), five.end(), k) != five.end();
    SCOPED_TRACE(k);
    // The fang and the shadow of a found item are absent altogether, while the item itself still
    // exists, hidden and inactive.
    EXPECT_EQ(eng::Exists(Fang(k)), !found);
    EXPECT_EQ(eng::Exists(Item(k) + "_sh"), !found);
    EXPECT_EQ(eng::O(Item(k)).visible(), !found);
    EXPECT_EQ(eng::O(Item(k)).active(), !found);
    EXPECT_EQ(env.Input(Item(k)), !found);
  }
  EXPECT_FALSE(eng::O("spr_reaperho_lll_tr").visible());
  EXPECT_FALSE(eng::O(kOverlay).parent().exists());
  for (int n = 1; n <= 6; ++n) EXPECT_FALSE(eng::O(Anim("bird", n)).visible() || eng::O(Anim("bat", n)).visible());
}

TEST(Reaperho, TheThirteenthComesOnlyAfterTheTwelfthBeadAndWinsTheScene) {
  Reap env;
  std::vector<std::string> eleven = game::ho::Keys(12);
  eleven.erase(eleven.begin() + 10);  // kkk, bead 6
  env.Prepare(Record(3, kAll, kAll, eleven));
  env.Enter();
  EXPECT_EQ(env.Pictures(), std::vector<std::string>{"kkk"});
  // Two remain, kkk and the thirteenth, though the panel shows a picture for kkk alone.
  EXPECT_EQ(env.Countdown(), 2);
  EXPECT_FALSE(eng::O(Item("mmm")).visible());
  EXPECT_FALSE(env.Input("obj_reaperho_mmm"));

  env.Click(Item("kkk"));
  EXPECT_EQ(env.State()["obj_count"], 12);
  // Far enough past the 1.3 s wait and the 0.5 s flight for the bead to be playing. The item count
  // is already 12, but the stage must still be 3.
  env->Advance(1.85);
  EXPECT_TRUE(eng::O(Bead(6)).playing());
  EXPECT_EQ(env.State()["stage"], 3);
  EXPECT_TRUE(env.Pictures().empty());
  env->Advance(0.55);
  // The bead has ended: the last stage, under the lock until "victory" ends.
  EXPECT_EQ(env.State()["stage"], 4);
  EXPECT_EQ(env.Pictures(), std::vector<std::string>{"mmm"});
  EXPECT_GT(eng::O("itm_reaperho_mmm").alpha(), 0);
  EXPECT_LT(eng::O("itm_reaperho_mmm").alpha(), 1);
  EXPECT_EQ(eng::O("anm_reaperho_anm_static_sinisterlantern").seq(), "victory");
  EXPECT_TRUE(eng::O("anm_reaperho_anm_static_sinisterlantern").playing());
  EXPECT_TRUE(Playing("aud_xx_lamp"));
  EXPECT_FALSE(eng::Exists("anm_reaperho_anm_idle_click_sinisterlantern"));
  EXPECT_FALSE(eng::O(Item("mmm")).visible());
  EXPECT_TRUE(env.Locked());
  env.Settle(env.wait);
  EXPECT_FALSE(env.Locked());
  EXPECT_TRUE(eng::O("anm_reaperho_anm_victory").visible());
  EXPECT_FALSE(eng::O("anm_reaperho_anm_static_sinisterlantern").visible());
  EXPECT_TRUE(env.Input(Item("mmm")));
  EXPECT_EQ(eng::O("itm_reaperho_mmm").alpha(), 1);
  EXPECT_EQ(env.Win()["done"], 0);

  // Its second zone finds it as well.
  EXPECT_EQ(env.Click("obj_reaperho_mmm"), "obj_reaperho_mmm");
  EXPECT_EQ(eng::O("anm_reaperho_anm_victory").seq(), "victory_end");
  EXPECT_EQ(env.State()["obj_count"], 13);
  EXPECT_EQ(env.State()["obj"]["mmm"], true);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.Settle(env.wait);
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_atchapel");
  EXPECT_TRUE(env.InBar("inv_sinisterlantern"));
  EXPECT_FALSE(eng::O("inv_sinisterlantern").drag()) << "the lantern opens on a click";
}

TEST(Reaperho, AllTwelveSavedBeforeTheLastBeadEndedStartTheLastStageAtEntry) {
  Reap env;
  // Twelve items with stage 3 is the state left when the game is saved between the last click and
  // the end of its bead. No bead will end after loading, so entry has to begin the last stage.
  env.Prepare(Record(3, kAll, kAll, game::ho::Keys(12)));
  // The trace line is counted before and after, so an earlier one could not make the check pass.
  const size_t before = env.Count("the last stage begins");
  env.Enter();
  EXPECT_EQ(env.Count("the last stage begins"), before + 1);
  EXPECT_EQ(env.State()["stage"], 4);
  EXPECT_EQ(env.Pictures(), std::vector<std::string>{"mmm"});
  EXPECT_EQ(env.Countdown(), 1);
  EXPECT_TRUE(eng::O("anm_reaperho_anm_victory").visible());
  EXPECT_EQ(env.Tap(Item("mmm")), Item("mmm"));
  EXPECT_EQ(env.Win()["done"], 1);
}

TEST(Reaperho, TheHintPointsAtACreatureStillThereWhateverTheRandomStart) {
  // Holds a record and the zones a hint may name. An empty set means that no hint is expected at
  // all, as in stage 3.
  struct Case {
    Json record;
    std::set<std::string> left;
  };
  const Case cases[] = {
      {Record(1, {1, 2, 3, 5, 6}, {}, {}), {Zone("bird", 4)}},
      {Record(2, kAll, {1, 3, 4, 6}, {}), {Zone("bat", 2), Zone("bat", 5)}},
      {Record(3, kAll, kAll, {"aaa"}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record["state"].dump());
    Reap env;
    env.Prepare(c.record);
    env.Enter();
    if (c.record["state"]["stage"] == 1) {
      EXPECT_EQ(env.Counter(), Count("tsk_reaperho_stage_1dop", 1));
    }
    std::set<std::string> hinted;
    // The pick depends on the random state, so 24 seeds are tried. Together they must name each
    // creature still there and none that has gone: for the bats, 2 and 5.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
      env->random().Seed(seed);
      // A new listener for each seed starts with an empty list, so exactly one message can be
      // required.
      hoscenes::Heard hints("Command_Effect_ShowHoHint");
      eng::Call("ho_reaperho", "CustomHint");
      if (c.left.empty()) {
        EXPECT_TRUE(hints.payloads.empty());
        continue;
      }
      ASSERT_EQ(hints.payloads.size(), 1u);
      const Json& t = hints.payloads[0]["hint"];
      ASSERT_EQ(t.size(), 1u);
      const std::string zone = t[0]["obj_name"];
      // The position sent is the zone's place on the field, not its place within its parent group.
      EXPECT_EQ(t[0]["pos_x"], eng::O(zone).world().x);
      EXPECT_EQ(t[0]["pos_y"], eng::O(zone).world().y);
      EXPECT_FALSE(t[0].contains("itempanel"));
      hinted.insert(zone);
    }
    EXPECT_EQ(hinted, c.left);
  }
  // The hint button comes to it when no picture can be pointed at.
  Reap env;
  env.Prepare();
  env.Enter();
  hoscenes::Heard hints("Command_Effect_ShowHoHint");
  eng::Call("int_itempanel", "ShowHoHint");
  ASSERT_EQ(hints.payloads.size(), 1u);
  // rfind with position 0 tests for a prefix, so any of the six ravens is accepted.
  EXPECT_EQ(hints.payloads[0]["hint"][0]["obj_name"].get<std::string>().rfind("obj_reaperho_bird", 0), 0u);
}

}  // namespace
