/*
 * Checks the treasuryho scene: fifteen finds in three groups of five, each flying to its
 * silhouette in a panel. Two of them, aaa and kkk, lie in closed places that must be opened by a
 * click first. The tests follow one chain with the clock: flight, fading of the silhouette,
 * sliding of a completed group's panel, and joining of the amulet after the last find. The record
 * is written at the end of that chain, and a lock refuses other clicks meanwhile, so the step
 * sizes add up to exact moments after a click.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

std::string Item(const std::string& key) { return "spr_treasuryho_" + key; }
std::string Sil(int n) { return "spr_treasuryho_tr" + std::to_string(n) + "tr"; }
std::string Panel(int g) { return "spr_treasuryho_panel_" + std::to_string(g); }
std::string Part(int n) { return "spr_treasuryho_amulet" + std::to_string(n) + "tr"; }
// The clickable cover of a closed place. It exists until the place is opened; the item and the
// animation below share its key.
std::string Zone(const std::string& key) { return "obj_treasuryho_" + key + "_click_unmark"; }
std::string Anim(const std::string& key) { return "anm_treasuryho_anm_" + key + "_click_unmark"; }
constexpr const char* kAmulet = "spr_treasuryho_guardianamulet";

bool Heard(const std::string& sound) {
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.path.find(sound) != std::string::npos) return true;
  return false;
}

// A record with these keys found and these places opened.
Json Record(const std::vector<std::string>& found, bool aaa_open, bool kkk_open) {
  Json group = {5, 5, 5}, objs = Json::object(), entries = Json::array();
  for (const std::string& k : found) {
    // The first letter gives the group: aaa to eee are 0, fff to jjj 1, kkk to ooo 2. For hhh it
    // is 7 / 5 = 1. A key outside a to o would give an index beyond the three counters.
    const int g = (k[0] - 'a') / 5;
    // The counters hold what is left to find in a group, starting at 5 and reaching 0 when it is
    // full.
    group[size_t(g)] = group[size_t(g)].get<int>() - 1;
    objs[k] = true;
    entries.push_back({{"task", k}, {"object", Item(k)}});
  }
  return {{"done", 0},
          {"start", 1},
          {"state", {{"group", group}, {"objCount", found.size()}, {"objs", objs}}},
          {"found", entries},
          {"unmark", {{"aaa", {{"done", aaa_open ? 1 : 0}}}, {"kkk", {{"done", kkk_open ? 1 : 0}}}}}};
}

std::vector<std::string> AllBut(const std::string& left) {
  std::vector<std::string> out;
  for (const std::string& k : game::ho::Keys(15))
    if (k != left) out.push_back(k);
  return out;
}

TEST(Treasury, AaaOpensByItsClickAndFliesAtAlphaOneToItsSilhouette) {
  HoEnv env("treasuryho");
  env.Prepare();
  env.Enter();
  for (const std::string& k : env.row.keys) EXPECT_EQ(env.Input(Item(k)), k != "aaa" && k != "kkk") << k;
  EXPECT_TRUE(env.Input(Zone("aaa")) && env.Input(Zone("kkk")));
  EXPECT_EQ(eng::O(kAmulet).alpha(), 0);
  EXPECT_EQ(eng::O("obj_treasuryho_taskpanel").parent().name(), "int_taskpanel_impl");
  // Further zones hang under their find, so they take no click before it does.
  EXPECT_EQ(eng::O("obj_treasuryho_aaa_1").parent().name(), Item("aaa"));
  // Click returns the name of the object that took it, so this shows the click went elsewhere.
  EXPECT_NE(env.Click("obj_treasuryho_aaa_1"), "obj_treasuryho_aaa_1");

  // A hint on a closed place points at its zone.
  {
    hoscenes::Heard hints("Command_Effect_ShowHoHint");
    // Each call draws one target, so it takes many of them before both zones and an ordinary item
    // have turned up.
    for (int i = 0; i < 150; ++i) eng::Call("int_taskpanel", "ShowHoHint");
    std::set<std::string> pointed;
    for (const Json& p : hints.payloads) pointed.insert(p["hint"][0]["obj_name"].get<std::string>());
    EXPECT_TRUE(pointed.count(Zone("aaa")) && pointed.count(Zone("kkk")) && pointed.count(Item("bbb")));
    EXPECT_FALSE(pointed.count(Item("aaa")) || pointed.count(Item("kkk")));
    env.Settle();
  }

  env.Click(Zone("aaa"));
  EXPECT_EQ(eng::O(Anim("aaa")).seq(), "click");
  EXPECT_TRUE(eng::O(Anim("aaa")).playing());
  EXPECT_TRUE(Heard("aud_treasuryho_clk1"));
  // The mark is written when the opening animation is over, not at the click.
  EXPECT_EQ(env.Win()["unmark"]["aaa"]["done"], 0);
  env.Settle();
  EXPECT_FALSE(eng::Exists(Zone("aaa")));
  EXPECT_EQ(env.Win()["unmark"], (Json{{"aaa", {{"done", 1}}}, {"kkk", {{"done", 0}}}}));
  EXPECT_TRUE(env.Input(Item("aaa")) && eng::O(Item("aaa")).visible());
  // After opening, the item takes input and counts as visible although its alpha is 0. It turns to
  // 1 when clicked.
  EXPECT_EQ(eng::O(Item("aaa")).alpha(), 0);
  EXPECT_EQ(eng::O(Anim("aaa")).frame(), 11);

  // Both ends are read before the click, which moves the item under int_top and sets it flying.
  const eng::Point2 from = eng::O(Item("aaa")).world(), to = eng::O(Sil(1)).world();
  env.Click(Item("aaa"));
  EXPECT_EQ(eng::O(Item("aaa")).alpha(), 1);
  EXPECT_EQ(eng::O(Item("aaa")).parent().name(), "int_top");
  EXPECT_FALSE(eng::Exists(Item("aaa") + "_sh"));
  EXPECT_EQ(eng::O(Anim("aaa")).seq(), "click_end");
  env->Advance(0.2);
  // The flight is linear and lasts 0.35 s, so after 0.2 s it has covered about 0.571 of the way on
  // both axes.
  const double f = 0.2 / 0.35;
  EXPECT_NEAR(eng::O(Item("aaa")).world().x, from.x + f * (to.x - from.x), 1e-6);
  EXPECT_NEAR(eng::O(Item("aaa")).world().y, from.y + f * (to.y - from.y), 1e-6);
  env->Advance(0.15);
  EXPECT_NEAR(eng::O(Item("aaa")).world().x, to.x, 1e-6);
  EXPECT_EQ(eng::O(Sil(1)).blend(), 2);
  EXPECT_FALSE(env.Input(Sil(1)));
  env->Advance(0.3);
  // 0.3 s after landing the silhouette is halfway from 1 to 0.37: 1 - 0.63 / 2 = 0.685. The fade
  // ends 0.6 s after landing, at 0.95 s, together with the find.
  EXPECT_NEAR(eng::O(Sil(1)).alpha(), 1 - 0.63 / 2, 1e-6);
  // The lock holds until the find: another click waits, and aaa's further
  // zone, fired past the lock, starts no second flight.
  env.Click(Item("bbb"));
  // The count is taken before the extra event and compared later. If it grew, a second flight
  // would have run and been turned down just at the end.
  const size_t dropped = env.Count("a second report");
  env->input().Fire(*eng::O("obj_treasuryho_aaa_1").get(), eng::Ev::Down);
  EXPECT_TRUE(env.Win()["found"].empty());
  env->Advance(0.3);
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"aaa"});
  env.Settle();
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"aaa"});
  EXPECT_EQ(env.Count("a second report"), dropped);
  // Compared as a whole, so an unexpected extra entry in the state fails too.
  EXPECT_EQ(env.State(), (Json{{"group", {4, 5, 5}}, {"objCount", 1}, {"objs", {{"aaa", true}}}}));
  EXPECT_NEAR(eng::O(Sil(1)).alpha(), 0.37, 1e-6);
  EXPECT_FALSE(eng::O(Item("aaa")).visible());
  EXPECT_EQ(eng::O(Panel(1)).y(), 712);

  // An empty silhouette bounces; a filled one takes no click.
  EXPECT_NE(env.Click(Sil(1)), Sil(1));
  const double y0 = eng::O(Sil(2)).y();
  EXPECT_EQ(env.Click(Sil(2)), Sil(2));
  EXPECT_TRUE(Heard("aud_mmg_clk1"));
  env->Advance(0.2);
  // The bounce lifts the silhouette by 5 and must bring it back to exactly where it started.
  EXPECT_NEAR(eng::O(Sil(2)).y(), y0 - 5, 1e-6);
  env.Settle();
  EXPECT_EQ(eng::O(Sil(2)).y(), y0);
  env.Tap(Item("bbb"));
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"aaa", "bbb"}));
}

TEST(Treasury, AGroupsFifthFindSlidesItsPanelDownBeforeItIsReported) {
  HoEnv env("treasuryho");
  // Four of the first group are found, so eee is its fifth.
  env.Prepare(Record({"aaa", "bbb", "ccc", "ddd"}, true, false));
  env.Enter();
  env.Click(Item("eee"));
  env->Advance(0.95);
  // At 0.95 s an ordinary find would be recorded. Here the panel starts its slide instead and the
  // record still holds four.
  EXPECT_EQ(eng::O(Panel(1)).y(), 712);
  EXPECT_EQ(env.FoundKeys().size(), 4u);
  env->Advance(0.35);
  // Halfway through a 0.7 s slide from 712 to 832: 712 + 60 = 772. The find follows at 0.95 + 0.7
  // = 1.65 s.
  EXPECT_NEAR(eng::O(Panel(1)).y(), 772, 1e-6);
  env.Click(Item("fff"));
  EXPECT_EQ(env.FoundKeys().size(), 4u);
  env->Advance(0.35);
  EXPECT_EQ(eng::O(Panel(1)).y(), 832);
  EXPECT_EQ(env.FoundKeys().back(), "eee");
  EXPECT_EQ(env.State()["group"], (Json{0, 5, 5}));
  EXPECT_EQ(env.State()["objCount"], 5);
  EXPECT_EQ(eng::O(Panel(2)).y(), 712);
  env.Settle();
  EXPECT_EQ(env.FoundKeys().size(), 5u) << "the click during the slide was taken by the lock";
}

TEST(Treasury, TheFifteenthFindJoinsTheAmuletAndWinsAfterSevenSeconds) {
  HoEnv env("treasuryho");
  // Fourteen finds: the first two groups are full, and ooo completes both the third group and the
  // scene.
  env.Prepare(Record(AllBut("ooo"), true, true));
  env.Enter();
  // Full groups lost their panels without a slide.
  EXPECT_FALSE(eng::O(Panel(1)).parent().exists() || eng::O(Panel(2)).parent().exists());
  EXPECT_EQ(eng::O(Panel(3)).y(), 712);

  env.Click(Item("ooo"));
  // The last panel is down at 1.65 s, but this find is not reported yet, because the amulet's
  // sequence comes in between.
  env->Advance(1.65);
  EXPECT_EQ(eng::O(Panel(3)).y(), 832);
  EXPECT_EQ(eng::O(Part(1) + "_light").alpha(), 0);
  env->Advance(0.6);
  const double l1 = eng::O(Part(1) + "_light").alpha(), l3 = eng::O(Part(3) + "_light").alpha();
  EXPECT_GT(l1, 0.9);
  EXPECT_GT(l3, 0);
  // At 2.25 s the lights of the parts are staggered: the first is nearly full while the third is
  // still rising.
  EXPECT_LT(l3, l1);
  env->Advance(0.9);
  EXPECT_NEAR(eng::O(Part(3) + "_light").alpha(), 0, 1e-6);
  // Read at 3.15 s, when the third light is out and the parts have not moved yet.
  const eng::Point2 from = eng::O(Part(1)).world(), to = eng::O(kAmulet).world();
  env->Advance(0.25);
  // Halfway through the 0.5 s join: the scene darkens from 1 to 0.7, so it stands at 0.85, and the
  // part is midway to the amulet.
  EXPECT_NEAR(eng::O("ho_treasuryho").color()[0], 0.85, 1e-6);
  EXPECT_NEAR(eng::O(Part(1)).world().x, (from.x + to.x) / 2, 1e-6);
  EXPECT_TRUE(eng::Exists("fx_item_name_collectblick_" + Part(1)));
  EXPECT_EQ(eng::O(kAmulet).alpha(), 0);
  env->Advance(0.25);
  EXPECT_NEAR(eng::O(Part(2)).world().x, to.x, 1e-6);
  // At 3.65 s the parts have faded out in the amulet's place, and the amulet appears in full at
  // that same moment.
  EXPECT_EQ(eng::O(Part(2)).alpha(), 0);
  EXPECT_NEAR(eng::O(Part(2)).scale_x(), 1.2, 1e-6);
  EXPECT_EQ(eng::O(Part(2) + "_sh").alpha(), 0);
  EXPECT_EQ(eng::O(kAmulet).alpha(), 1);
  EXPECT_NEAR(eng::O("ho_treasuryho").color()[2], 0.7, 1e-6);
  env->Advance(2.0);
  EXPECT_EQ(eng::O(kAmulet).parent().name(), "int_top") << "the flash has begun";
  // Stops one frame short of the end, so that the next single frame shows exactly when the find
  // and the win are written. The steps add up to 1.65 + 0.6 + 0.9 + 0.5 + 2 + 1.5 = 7.15 s.
  env->Advance(1.5 - 1 / 60.0);
  EXPECT_EQ(env.FoundKeys().size(), 14u);
  EXPECT_EQ(env.Win()["done"], 0);
  env->Advance(1 / 60.0);
  // 7.15 s after the click.
  EXPECT_EQ(env.FoundKeys().size(), 15u);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.State()["objCount"], 15);
  EXPECT_EQ(env.State()["group"], (Json{0, 0, 0}));
  // The scene's own fade ended the effect's, which would have hidden it.
  EXPECT_TRUE(eng::O(kAmulet).visible());
  EXPECT_EQ(eng::O(kAmulet).alpha(), 0);
  env.Settle();
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_chapel");
  EXPECT_TRUE(env.InBar("inv_guardianamulet"));
  EXPECT_FALSE(eng::Exists("gho_chapel_treasuryho"));
}

TEST(Treasury, AReloadKeepsOpenedPlacesOpenAndFoundItemsShownFound) {
  {
    HoEnv env("treasuryho");
    // The place of aaa is open but its item not yet found, a state that needs the mark as well as
    // the found list to be restored.
    env.Prepare(Record({"bbb"}, true, false));
    env.Enter();
    EXPECT_FALSE(eng::Exists(Zone("aaa")));
    EXPECT_TRUE(env.Input(Item("aaa")) && eng::O(Item("aaa")).visible());
    EXPECT_EQ(eng::O(Item("aaa")).alpha(), 0);
    EXPECT_EQ(eng::O(Anim("aaa")).seq(), "click");
    // The animation stands on the frame it has after being played, so the place looks open without
    // the opening running again.
    EXPECT_EQ(eng::O(Anim("aaa")).frame(), 11);
    EXPECT_TRUE(env.Input(Zone("kkk")));
    EXPECT_FALSE(env.Input(Item("kkk")));
    EXPECT_FALSE(eng::Exists(Item("bbb")));
    EXPECT_NEAR(eng::O(Sil(2)).alpha(), 0.37, 1e-6);
    EXPECT_EQ(eng::O(Sil(2)).blend(), 2);
    EXPECT_FALSE(env.Input(Sil(2)));
    EXPECT_TRUE(env.Input(Sil(1)));
    env.Click(Item("aaa"));
    EXPECT_EQ(eng::O(Item("aaa")).alpha(), 1);
    env.Settle();
    // The new find goes behind the restored one.
    EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"bbb", "aaa"}));
    EXPECT_EQ(env.State()["objCount"], 2);
  }
  HoEnv env("treasuryho");
  env.Prepare(Record({"aaa", "bbb", "ccc", "ddd", "eee"}, true, true));
  env.Enter();
  EXPECT_FALSE(eng::O(Panel(1)).parent().exists());
  // With aaa found, its animation shows the sequence that follows the taking of the item.
  EXPECT_EQ(eng::O(Anim("aaa")).seq(), "click_end");
  EXPECT_FALSE(eng::Exists(Zone("kkk")));
  EXPECT_TRUE(env.Input(Item("kkk")));
  // Unlike aaa, which stays at alpha 0 until its click, an opened kkk is shown at full alpha.
  EXPECT_EQ(eng::O(Item("kkk")).alpha(), 1);
  EXPECT_EQ(eng::O(Anim("kkk")).frame(), 11);
  for (int n = 1; n <= 5; ++n) EXPECT_NEAR(eng::O(Sil(n)).alpha(), 0.37, 1e-6) << n;
  EXPECT_EQ(eng::O(Sil(6)).alpha(), 1);
}

}  // namespace

// A damaged mark of a closed place leaves its place to open again and its
// find to be found, as a player presses them.
TEST(Treasury, ADamagedMarkOfAPlaceLetsItOpenAndItsFindBeFound) {
  // A huge number, a string, a null, an array and an object with a negative done: none of these is
  // a proper mark, and each must be taken as a closed place.
  for (const Json& damaged : {Json(1e308), Json("x"), Json(), Json::array(), Json{{"done", -1}}}) {
    SCOPED_TRACE(damaged.dump());
    HoEnv env("treasuryho");
    Json rec = Record({"bbb"}, true, false);
    rec["unmark"]["kkk"] = damaged;
    env.Prepare(rec);
    env.Enter();
    // Opening has to settle before the item is clicked, since it takes no input while its place is
    // closed.
    env.Click(Zone("kkk"));
    env.Settle();
    env.Click(Item("kkk"));
    env.Settle();
    // The damaged mark touches neither the earlier find nor the order of the list.
    EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"bbb", "kkk"}));
  }
}
