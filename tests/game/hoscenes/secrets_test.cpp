/*
 * Drives the ho_secrets scene through a HoEnv and checks the text pages, the clicks, the hints,
 * the voices and the saved progress record against each other. A test prepares a record or none,
 * enters the scene, clicks an item and then steps the clock by exact amounts, so most expectations
 * are tied to a moment after the click. Eleven keys are spread over three pages, and finding them
 * opens a twelfth, lll, whose click wins the scene. The helpers read object state and sounds
 * through the eng globals, so they describe whichever environment is live.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "game/levels/common/common_impl.h"
#include "game/levels/level/ho_secrets/ho_secrets.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

// These opening tags must match the page text character for character, down to the number of
// digits. 230/255 prints here as 0.90196078431373, so a change of precision in the formatting
// fails the text checks though the colour is the same.
const std::string kNormal = "<color r='0.90196078431373' g='0.6078431372549' b='0.22352941176471'>";
const std::string kDone = "<color r='0.52941176470588' g='0.50196078431373' b='0.46666666666667'>";
// The same two colours as numbers, for the colour callback and for comparing an object's own
// colour, where a tolerance applies instead of an exact string.
constexpr std::array<double, 3> kNormalRgb = {230 / 255.0, 155 / 255.0, 57 / 255.0};
constexpr std::array<double, 3> kDoneRgb = {135 / 255.0, 128 / 255.0, 119 / 255.0};
// The page split does not follow the alphabet: iii belongs to page two, while ggg and hhh belong
// to page three.
const char* const kPageOne[] = {"aaa", "bbb", "ccc", "ddd"};
const char* const kPageTwo[] = {"eee", "fff", "iii"};
const char* const kPageThree[] = {"ggg", "hhh", "jjj", "kkk"};

std::string Item(const std::string& key) { return "spr_secrets_" + key; }
std::string Page(int p) { return "txt_secrets_page_" + std::to_string(p); }
std::string Text(int p) { return eng::O(Page(p)).text(); }
// The tag, the word and the closing tag must touch, so a colour that covers just part of the
// keyword does not count.
bool Shows(int p, const std::string& tag, const std::string& word) {
  return Text(p).find(tag + word + "</color>") != std::string::npos;
}
bool Voice(int p) {
  const std::string want = "aud_secrets_princess1_" + std::to_string(p) + "_voc";
  // Matches the end of the path, whatever folder comes before it. The size test goes first because
  // the subtraction is unsigned and would wrap for a path shorter than the wanted name.
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.path.size() >= want.size() && s.path.compare(s.path.size() - want.size(), want.size(), want) == 0) return true;
  return false;
}
bool AnyVoice() {
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.channel == eng::SoundChannel::Voice) return true;
  return false;
}
bool Locked() { return game::CommonImpl::Get()->LockStateNow(); }
// Compares channel by channel. The default tolerance suits settled colours; a colour caught in the
// middle of a fade needs a wider one.
bool Near(const std::array<double, 3>& a, const std::array<double, 3>& b, double eps = 1e-6) {
  for (size_t i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > eps) return false;
  return true;
}

// A record with these keys found, in this order.
Json Record(std::vector<std::string> keys) {
  // The order of the keys becomes the order of the found list, which the tests compare as a list.
  // The scene is marked started but not won, so a test that needs a won record sets done itself.
  Json found = Json::array();
  for (const std::string& k : keys) found.push_back({{"task", k}, {"object", Item(k)}});
  return {{"done", 0}, {"start", 1}, {"found", found}, {"unmark", Json::object()}};
}
// Keys come out in page order, page one first, and lll is never among them. A name that matches
// none of the keys leaves all eleven.
std::vector<std::string> AllBut(const std::string& left) {
  std::vector<std::string> keys;
  for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "iii", "ggg", "hhh", "jjj", "kkk"})
    if (k != left) keys.push_back(k);
  return keys;
}

// Into the scene with its first seconds still to come: its voice plays.
void Arrive(HoEnv& env) {
  env.Click(env.row.entry_gate());
  // A fixed two seconds instead of Settle, so that the entry voice can still be heard by the
  // checks that follow. The ASSERT below ends just this helper: the calling test runs on after a
  // failure.
  env->Advance(2);
  ASSERT_EQ(env.Shown(), "ho_secrets");
}

TEST(SecretsPages, KeywordsTakeTheirColourTagsAndTheTextKeepsEveryCharacter) {
  using game::secrets::PageText;
  // The keys list says which markers are looked for; done picks the subset that takes the found
  // colour.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> keys;
    std::set<std::string> done;
    std::string want;
  };
  // The Cyrillic rows put letters of several bytes at the very start and end of the text and right
  // beside the markers, where cutting at a wrong byte would damage them. In the row with a missing
  // end marker the lone start marker vanishes, its word stays uncoloured, and bbb after it is
  // still coloured.
  const Case cases[] = {
      {"colours", "A {{aaa_start}}mirror{{aaa_end}} and a {{bbb_start}}comb{{bbb_end}}.", {"aaa", "bbb"}, {"bbb"},
       "A " + kNormal + "mirror</color> and a " + kDone + "comb</color>."},
      {"Cyrillic to its last letter", "{{aaa_start}}Зеркало{{aaa_end}} лежит у {{bbb_start}}свечи{{bbb_end}}",
       {"aaa", "bbb"}, {},
       kNormal + "Зеркало</color> лежит у " + kNormal + "свечи</color>"},
      {"Cyrillic first letter", "Я спрятала {{aaa_start}}гребень{{aaa_end}}", {"aaa"}, {"aaa"},
       "Я спрятала " + kDone + "гребень</color>"},
      {"a missing end marker", "a {{aaa_start}}mirror and a {{bbb_start}}comb{{bbb_end}}", {"aaa", "bbb"}, {},
       "a mirror and a " + kNormal + "comb</color>"},
      {"no markers", "a mirror", {"aaa"}, {}, "a mirror"},
      {"empty", "", {"aaa"}, {}, ""},
  };
  // Builds the callback that PageText asks for a key's colour. The set is captured by copy, so the
  // callback does not depend on the argument's lifetime.
  auto colour = [](const std::set<std::string>& done) {
    return [done](const std::string& key) {
      return done.count(key) ? kDoneRgb : kNormalRgb;
    };
  };
  for (const Case& c : cases) EXPECT_EQ(PageText(c.text, c.keys, colour(c.done)), c.want) << c.name;
}

TEST(Secrets, TheFirstEntryShowsPageOneWithItsVoiceAndAFindRecoloursOnlyItsKeyword) {
  HoEnv env("secrets");
  env.Prepare();
  // Written before the Reload, so the level is loaded with this entry already in the progress.
  env.Progress()["tutorial_question"] = {{"done", 1}, {"start", 1}};
  env.Reload();
  Arrive(env);
  EXPECT_EQ(eng::Call("level", "tutorial_current").str(), "tutorial_newho1");
  EXPECT_TRUE(Voice(1));
  EXPECT_EQ(eng::O(Page(1)).alpha(), 1);
  for (int p : {2, 3, 4}) EXPECT_EQ(eng::O(Page(p)).alpha(), 0) << p;
  for (const char* w : {"mirror", "comb", "candle", "ring"}) EXPECT_TRUE(Shows(1, kNormal, w)) << Text(1);
  EXPECT_EQ(Text(1).find("{{"), std::string::npos);
  // The first letter survives: neither a marker nor a colour tag has taken its place.
  EXPECT_EQ(Text(1).front(), 'I');
  EXPECT_TRUE(Near(eng::O(Page(4)).color(), kNormalRgb));
  std::set<std::string> page_one(std::begin(kPageOne), std::end(kPageOne));
  // An equality, so it checks both ways: page one's items take input and the items of later pages
  // do not.
  for (const std::string& k : env.row.keys) EXPECT_EQ(env.Input(Item(k)), page_one.count(k) == 1) << k;
  EXPECT_FALSE(env.Input("spr_secrets_hhh_mull_1"));
  EXPECT_EQ(eng::O("spr_secrets_lll").alpha(), 0);
  eng::Call("level", "tutorial_newho1.click");
  env.Settle();
  // Only the page's items are hinted, whatever the draw.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    env->random().Seed(seed);
    hoscenes::Heard hints("Command_Effect_ShowHoHint");
    eng::Call("int_taskpanel", "ShowHoHint");
    ASSERT_EQ(hints.payloads.size(), 1u);
    // The prefix spr_secrets_ is 12 characters long, so substr(12) turns spr_secrets_aaa into aaa.
    for (const Json& t : hints.payloads[0]["hint"]) EXPECT_EQ(page_one.count(t["obj_name"].get<std::string>().substr(12)), 1u) << t;
  }

  env.Click(Item("ccc"));
  EXPECT_TRUE(Locked());
  // The keyword changes colour at the click itself, while the find is recorded 0.6 s later.
  EXPECT_TRUE(Shows(1, kDone, "candle"));
  for (const char* w : {"mirror", "comb", "ring"}) EXPECT_TRUE(Shows(1, kNormal, w)) << w;
  env->Advance(0.3);
  // Under the lock a second keyword waits.
  env.Click(Item("bbb"));
  // Now 0.55 s after the click: still not recorded, and the item is still visible. The next 0.05 s
  // completes the 0.6 s.
  env->Advance(0.25);
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{});
  EXPECT_TRUE(eng::O(Item("ccc")).visible());
  env->Advance(0.05);
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"ccc"});
  EXPECT_EQ(env.Win()["found"][0]["object"], Item("ccc"));
  EXPECT_FALSE(eng::O(Item("ccc")).visible() || eng::O(Item("ccc")).active());
  EXPECT_FALSE(Locked());
  EXPECT_EQ(eng::O(Page(1)).alpha(), 1);
  EXPECT_EQ(eng::O(Page(2)).alpha(), 0);
  // Once the scene has settled, bbb is still unfound: the click made under the lock was dropped,
  // not queued for later.
  env.Settle();
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"ccc"});
  EXPECT_TRUE(eng::O(Item("bbb")).visible());
}

TEST(Secrets, ThePagesLastFindTurnsThePageOnItsTimeline) {
  HoEnv env("secrets");
  // Three of page one's four keys are found, so ddd is the one that completes the page.
  env.Prepare(Record({"aaa", "bbb", "ccc"}));
  env.Enter();
  ASSERT_TRUE(env.Input(Item("ddd")));
  env.Click(Item("ddd"));
  env->Advance(0.45);
  EXPECT_NEAR(eng::O(Item("ddd")).alpha(), 0.5, 0.02);
  EXPECT_TRUE(eng::O(Item("ddd")).visible());
  EXPECT_EQ(eng::O(Page(1)).alpha(), 1);
  env->Advance(0.15);  // 0.6 s: hidden, the switch starts
  EXPECT_FALSE(eng::O(Item("ddd")).visible() || eng::O(Item("ddd")).active());
  EXPECT_TRUE(eng::Exists("fx_item_name_collect_spr_secrets_list2"));
  env->Advance(0.25);  // 0.85 s
  // The switch began at 0.6 s and is 0.25 s old here. The pages are half crossfaded, as a 0.5 s
  // fade gives, while the lists stand at 0.25 / 0.7, about 0.357. A 0.7 s fade from 0.6 s ends at
  // 1.3 s, the moment the page settles.
  EXPECT_NEAR(eng::O(Page(2)).alpha(), 0.5, 1e-6);
  EXPECT_NEAR(eng::O(Page(1)).alpha(), 0.5, 1e-6);
  EXPECT_NEAR(eng::O("obj_secrets_list_2").alpha(), 0.25 / 0.7, 1e-6);
  EXPECT_NEAR(eng::O("spr_secrets_list2").alpha(), 0.25 / 0.7, 1e-6);
  env->Advance(0.3);  // 1.15 s
  // An ordinary find is recorded at 0.6 s. The one that ends a page waits for the switch, so at
  // 1.15 s the record still holds three.
  EXPECT_EQ(env.FoundKeys().size(), 3u);
  EXPECT_TRUE(Locked());
  env->Advance(0.05);  // 1.2 s: the find, the lock free
  EXPECT_EQ(env.FoundKeys().size(), 4u);
  EXPECT_FALSE(Locked());
  // Between 1.2 and 1.3 s the lock is already free, yet the new page's items are still closed and
  // its voice has not begun. Code that takes the free lock as a sign that the page is ready would
  // be too early.
  EXPECT_FALSE(env.Input(Item("eee")));
  EXPECT_FALSE(Voice(2));
  env->Advance(0.1);  // 1.3 s: the page settles
  for (const char* k : kPageTwo) EXPECT_TRUE(env.Input(Item(k))) << k;
  EXPECT_TRUE(Voice(2));
  EXPECT_EQ(eng::O(Page(2)).alpha(), 1);
  EXPECT_EQ(eng::O(Page(1)).alpha(), 0);
  EXPECT_FALSE(eng::O("obj_secrets_list_1").input());
  EXPECT_TRUE(eng::O("obj_secrets_list_2").input());
  EXPECT_EQ(eng::O("obj_secrets_list_2").alpha(), 1);
  EXPECT_EQ(eng::O("obj_secrets_list_3").alpha(), 0);
}

TEST(Secrets, EitherPartOfTheVaseFindsItOnceAndAReloadDeletesBoth) {
  HoEnv env("secrets");
  // With hhh alone missing, pages one and two are full and the scene opens on page three. This
  // find is also the eleventh, which is why lll opens further down.
  env.Prepare(Record(AllBut("hhh")));
  env.Enter();
  EXPECT_EQ(eng::O(Page(3)).alpha(), 1);
  EXPECT_TRUE(env.Input("spr_secrets_hhh_mull_1"));
  {
    hoscenes::Heard hints("Command_Effect_ShowHoHint");
    eng::Call("int_taskpanel", "ShowHoHint");
    ASSERT_EQ(hints.payloads.size(), 1u);
    std::set<std::string> targets;
    for (const Json& t : hints.payloads[0]["hint"]) targets.insert(t["obj_name"].get<std::string>());
    // One key with two objects: the hint has to name both of them.
    EXPECT_EQ(targets, (std::set<std::string>{Item("hhh"), "spr_secrets_hhh_mull_1"}));
  }
  env.Click("spr_secrets_hhh_mull_1");
  // Clicking one part lifts and closes both, so the other cannot start a second find of the same
  // key.
  for (const std::string& o : {Item("hhh"), std::string("spr_secrets_hhh_mull_1")}) {
    EXPECT_EQ(eng::O(o).parent().name(), "int_top") << o;
    EXPECT_FALSE(eng::O(o).input()) << o;
  }
  env->Advance(0.3);
  env.Click(Item("hhh"));
  env.Settle();
  const std::vector<std::string> keys = env.FoundKeys();
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "hhh"), 1);
  // The second part was clicked, but the record names the key's main object.
  EXPECT_EQ(env.Win()["found"].back(), (Json{{"task", "hhh"}, {"object", Item("hhh")}}));
  EXPECT_TRUE(Shows(3, kDone, "vase"));
  EXPECT_FALSE(eng::O("spr_secrets_hhh_mull_1").visible());

  EXPECT_TRUE(Shows(3, kDone, "crown"));
  EXPECT_TRUE(env.Input(Item("lll")));

  env.Leave();
  env.Reload();
  env.Enter();
  // After the reload neither part is created again, though the record names just one of them.
  EXPECT_FALSE(eng::Exists(Item("hhh")) || eng::Exists("spr_secrets_hhh_mull_1"));
  EXPECT_TRUE(env.Input(Item("lll")));
  EXPECT_TRUE(Shows(3, kDone, "vase"));
}

TEST(Secrets, BackAfterFiveFindsShowsPageTwoAgainWithItsVoiceAndNoVoiceFollowsTheLeaving) {
  HoEnv env("secrets");
  env.Prepare();
  env.Enter();
  for (const char* k : {"aaa", "bbb", "ccc"}) env.Tap(Item(k));
  // Left between the page's find and its settle: nothing speaks after the leaving.
  env.Click(Item("ddd"));
  // At 1.2 s the fourth find is recorded, but the voice of page two is due at 1.3 s. The 0.2 s
  // after the gate click carries the clock past that moment, so a voice that outlived the leaving
  // would show.
  env->Advance(1.2);
  env.Click(env.row.back_gate());
  env->Advance(0.2);
  EXPECT_FALSE(AnyVoice());
  env.Settle();
  ASSERT_EQ(env.Shown(), "rm_cave");
  EXPECT_FALSE(AnyVoice());

  env.Enter();
  env.Tap(Item("eee"));
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"aaa", "bbb", "ccc", "ddd", "eee"}));
  env.Leave();
  // Taken after leaving, as a copy to compare with. Returning to the scene must not change the
  // record in any way.
  const Json before = env.Win();
  // Run twice, once after a plain return and once after a reload, since both must rebuild the same
  // page. It captures by reference and so has to stay within this test.
  auto check = [&env, &before] {
    EXPECT_EQ(env.Win(), before);
    EXPECT_TRUE(Voice(2));
    EXPECT_EQ(eng::O(Page(2)).alpha(), 1);
    for (int p : {1, 3, 4}) EXPECT_EQ(eng::O(Page(p)).alpha(), 0) << p;
    EXPECT_TRUE(Shows(2, kDone, "letter"));
    EXPECT_TRUE(Shows(2, kNormal, "key"));
    EXPECT_TRUE(Shows(2, kNormal, "feather"));
    EXPECT_FALSE(env.Input(Item("eee")));
    EXPECT_TRUE(env.Input(Item("fff")) && env.Input(Item("iii")));
    // Found items are gone altogether. For the items of page three the check asks just that they
    // take no input.
    for (const char* k : kPageOne) EXPECT_FALSE(eng::Exists(Item(k))) << k;
    for (const char* k : kPageThree) EXPECT_FALSE(env.Input(Item(k))) << k;
  };
  // Arrive and not Enter, because the check listens for the voice of page two.
  Arrive(env);
  check();
  env.Settle();
  env.Leave();
  env.Reload();
  Arrive(env);
  check();
}

TEST(Secrets, TheEleventhFindRaisesTheFinalItemSilentlyAndItWinsTheScene) {
  {
    HoEnv env("secrets");
    env.Prepare(Record(AllBut("kkk")));
    env.Enter();
    env.Click(Item("kkk"));
    env->Advance(0.6);
    // At 0.6 s, when the switch starts, the list has moved under another parent.
    EXPECT_EQ(eng::O("spr_secrets_list3").parent().name(), "obj_secrets_crutch");
    env->Advance(0.35);
    EXPECT_NEAR(eng::O("spr_secrets_list3").alpha(), 1, 1e-6);
    // 0.35 s into the switch: 1 - 0.35 / 0.5 = 0.3 fits a 0.5 s fade out of the head, and 0.35 /
    // 0.7 = 0.5 fits a 0.7 s fade in of lll and its shadow.
    EXPECT_NEAR(eng::O("spr_secrets_taskpanel_head").alpha(), 0.3, 1e-6);
    EXPECT_NEAR(eng::O(Item("lll")).alpha(), 0.5, 1e-6);
    EXPECT_NEAR(eng::O("spr_secrets_lll_shadow").alpha(), 0.5, 1e-6);
    EXPECT_FALSE(env.Input(Item("lll")));
    env->Advance(0.35);  // 1.3 s
    EXPECT_EQ(env.FoundKeys().size(), 11u);
    EXPECT_FALSE(eng::Exists("spr_secrets_taskpanel_head"));
    EXPECT_TRUE(env.Input(Item("lll")));
    EXPECT_EQ(eng::O(Item("lll")).alpha(), 1);
    EXPECT_EQ(eng::O("spr_secrets_lll_shadow").alpha(), 1);
    EXPECT_FALSE(eng::O("spr_secrets_list3").visible());
    EXPECT_EQ(eng::O("obj_secrets_list_3").alpha(), 0);
    EXPECT_EQ(eng::O(Page(4)).alpha(), 1);
    EXPECT_EQ(eng::O(Page(3)).alpha(), 0);
    EXPECT_FALSE(AnyVoice());

    env.Click(Item("lll"));
    EXPECT_FALSE(eng::Exists("spr_secrets_lll_shadow"));
    // The win is written at the click, before the recolouring and the dialog, so it does not
    // depend on either being finished.
    EXPECT_EQ(env.Win()["done"], 1);
    env->Advance(0.15);
    std::array<double, 3> half;
    // The recolouring takes 0.3 s, so at 0.15 s each channel is at its midpoint. Red, for example,
    // is (230 + 135) / 2 / 255, about 0.716.
    for (size_t i = 0; i < 3; ++i) half[i] = (kNormalRgb[i] + kDoneRgb[i]) / 2;
    EXPECT_TRUE(Near(eng::O(Page(4)).color(), half, 1e-3));
    env->Advance(0.15);
    EXPECT_TRUE(Near(eng::O(Page(4)).color(), kDoneRgb));
    env.Settle();
    EXPECT_TRUE(eng::O("int_dialog_ho").visible());
    env.CloseDialog();
    EXPECT_EQ(env.Shown(), "rm_cave");
    EXPECT_TRUE(env.InBar("inv_shawl"));
    EXPECT_FALSE(eng::Exists("gho_cave_secrets"));
    // The eleven page finds plus lll.
    EXPECT_EQ(env.Win()["found"].size(), 12u);
  }

  // Back with eleven finds: straight to the final item, no voice.
  HoEnv env("secrets");
  env.Prepare(Record(AllBut("")));
  // Arrive stops early enough that an entry voice would still be heard, which gives the silence
  // checked next its meaning.
  Arrive(env);
  EXPECT_FALSE(AnyVoice());
  EXPECT_EQ(eng::O(Page(4)).alpha(), 1);
  EXPECT_FALSE(eng::Exists("spr_secrets_taskpanel_head"));
  EXPECT_TRUE(env.Input(Item("lll")));
  for (const std::string& k : AllBut("")) EXPECT_FALSE(eng::Exists(Item(k))) << k;
}

// A won flag damaged in a record that holds every find, at the next start
// from the menu: nothing is left to find, so the load counts the scene won,
// tells it, and the reward is the player's.
TEST(Secrets, ADamagedWonFlagBesideEveryFindCountsTheSceneWonAtTheNextStart) {
  // The eleven page keys plus lll make up the full set, so no find is left that could win the
  // scene again.
  std::vector<std::string> every = AllBut("");
  every.push_back("lll");
  // Four values that are not a whole number: a string, a fraction, an object and an array.
  for (const Json& d : {Json("x"), Json(2.5), Json::object(), Json::array()}) {
    SCOPED_TRACE(d.dump());
    HoEnv env("secrets");
    Json rec = Record(every);
    rec["done"] = 1;
    env.Prepare(rec);
    // A baseline: the undamaged record gives the reward, so a failure further down comes from the
    // damage and not from the setup.
    ASSERT_TRUE(env.InBar("inv_shawl")) << "undamaged, the reward is in the bar";
    // The damage goes in after Prepare, so it is the restart that has to cope with it.
    env.Win()["done"] = d;
    ASSERT_EQ(env.QuitAndRestart(), "");
    // The damaged value is replaced by a plain 1, not merely treated as true.
    EXPECT_EQ(env.Win()["done"], 1);
    const auto& lines = env->trace().lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("/progress/std/win_secrets done, as every find of its scene is") != std::string::npos;
    }));
    EXPECT_TRUE(env.InBar("inv_shawl")) << "the scene's reward";
  }
}

}  // namespace
