/*
 * Plays the onpanelhoext scene through its three stages and its final object. Four single finds
 * come first, then four items dragged from the panel to their zones, then four pairs matched by
 * two clicks, and after a victory animation the object mmm ends the scene. Most tests start at a
 * chosen point by handing PanelRecord the keys found and the stage, then compare FoundKeys with
 * PanelState. The two are checked apart because a find that closes a stage is reported at once,
 * while the state follows when the transition ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/common/common_impl.h"
#include "game/shared/common/events.h"
#include "game/shared/interface/interface.h"
#include "tests/game/hoscenes/ho_scenes_env.h"
#include "tests/support/pointer.h"

namespace {

using eng::Json;
using hoscenes::HoEnv;
using hoscenes::PanelState;
using hoscenes::PanelRecord;

// The helpers below turn a key into the scene's object names. For "eee", Item gives
// "spr_onpanelhoext_treee" and Zone gives "obj_onpanelhoext_use_eee".
std::string Spr(const std::string& part) { return "spr_onpanelhoext_" + part; }
std::string Sil(const std::string& key) { return Spr(key + "_trsh"); }
std::string Item(const std::string& key) { return Spr("tr" + key); }
std::string Zone(const std::string& key) { return "obj_onpanelhoext_use_" + key; }
std::string Panel(int k) { return "obj_onpanelhoext_taskpanel_stage" + std::to_string(k); }

// Finds in these tests mostly follow key order, so a count is enough to name them: First(3) is
// aaa, bbb, ccc.
std::vector<std::string> First(int n) { return game::ho::Keys(n); }


// Adds to the shared environment the probes this scene needs. The inherited wait is set in the
// constructor's body, since a base's member cannot stand in the initializer list, and the tests
// pass it to Settle.
struct Env : HoEnv {
  Env() : HoEnv("onpanelhoext") { wait = 4; }
  // A drag let go at the zone, with no time after it.
  void Drop(const std::string& item, const std::string& zone) {
    // Both points are read before the press, so nothing the drag moves can shift the target. A
    // failed ASSERT below leaves Drop alone, and the calling test runs on.
    const eng::Point2 from = eng::O(item).world(), to = eng::O(zone).world();
    eng::Object* hit = engine().input().Down(from);
    ASSERT_NE(hit, nullptr);
    ASSERT_TRUE(engine().input().DragStart(*hit));
    engine().input().Move(to);
    engine().input().Release(to);
  }
  bool Locked() { return game::CommonImpl::Get()->LockStateNow(); }
  // A missing object counts as not on, just like a hidden or inactive one. Alpha is not looked at,
  // so an object that is still fading in already counts as on.
  bool On(const std::string& obj) { return eng::Exists(obj) && eng::O(obj).visible() && eng::O(obj).active(); }
  // The hint's targets, one message each: object and itempanel ("-" absent).
  std::vector<std::string> Hint() {
    // The listener has to exist before the hint is asked for, because the payloads are read as
    // soon as the call returns.
    hoscenes::Heard heard(game::Command_Effect_ShowHoHint);
    eng::Call(row.module(), "clk_hint");
    std::vector<std::string> out;
    for (const Json& p : heard.payloads) {
      EXPECT_EQ(p["hint"].size(), 1u);
      const Json& t = p["hint"][0];
      const std::string obj = t["obj_name"];
      EXPECT_EQ(t["pos_x"], eng::O(obj).x());
      EXPECT_EQ(t["pos_y"], eng::O(obj).y());
      // A target in the scene stands where the sparkle goes: its own place
      // is its place on the field.
      if (!t.value("itempanel", false)) {
        EXPECT_EQ(eng::O(obj).world().x, eng::O(obj).x()) << obj;
        EXPECT_EQ(eng::O(obj).world().y, eng::O(obj).y()) << obj;
      }
      // The suffix keeps three cases apart: itempanel true gives " panel", false gives " scene",
      // and a message without the field gives " -", as the final object's hint does.
      out.push_back(obj + (t.contains("itempanel") ? (t["itempanel"].get<bool>() ? " panel" : " scene") : " -"));
    }
    return out;
  }
};

TEST(Onpanel, TheSilhouettesOfTheKeysNotFoundSpreadEvenlyOverThePanel) {
  struct Case {
    std::vector<std::string> found;
    std::vector<double> xs;  // of the others, in key order
  };
  // With n silhouettes left, the i-th, counted from 1, stands at -350 + 700 * i / (n + 1). For n =
  // 4 the step is 140 and the first is at -210; for n = 3 the step is 175 and the middle one is at
  // 0.
  const Case cases[] = {
      {{}, {-210, -70, 70, 210}},
      {{"bbb"}, {-175, 0, 175}},
      {{"aaa", "ccc"}, {-350.0 / 3, 350.0 / 3}},
      {{"aaa", "bbb", "ddd"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.found.size());
    Env env;
    // An empty case passes a null Json instead of a record with no keys.
    env.Prepare(c.found.empty() ? Json() : PanelRecord(c.found, 1));
    env.Enter();
    size_t at = 0;
    for (const std::string& key : First(4)) {
      const bool found = std::find(c.found.begin(), c.found.end(), key) != c.found.end();
      EXPECT_EQ(eng::O(Sil(key)).alpha(), found ? 0 : 1) << key;
      EXPECT_EQ(env.Input(Spr(key)), !found) << key;
      if (!found) {
        // The index moves on for missing keys alone, so xs stays in step with the silhouettes that
        // remain.
        EXPECT_NEAR(eng::O(Sil(key)).x(), c.xs[at++], 1e-9) << key;
      }
    }
    EXPECT_TRUE(env.On(Panel(1)));
    EXPECT_FALSE(env.On(Panel(2)) || env.On(Panel(3)));
    // The pair counter stands at 4 whatever was found here, because these finds are not pairs.
    EXPECT_EQ(eng::O("txt_onpanelhoext_task").shown(), "Pairs left: 4");
    auto* itf = env->modules().Find<game::Interface>("interface");
    ASSERT_NE(itf, nullptr);
    // The countdown covers the twelve staged keys and the final object: with two found it reads
    // 11.
    EXPECT_EQ(itf->task_countdown(), 13 - int(c.found.size()));
  }

  // A find spreads the others in 0.3 s and shrinks its own silhouette away.
  Env env;
  env.Prepare();
  env.Enter();
  EXPECT_EQ(eng::O("obj_onpanelhoext_aaa_dop").parent().name(), Spr("aaa"));
  env.Click(Spr("bbb"));
  env->Advance(0.15);
  // Halfway through the 0.3 s, aaa is midway from its place among four, -210, to its place among
  // three, -175, which is -192.5. The tolerance allows for frame steps.
  EXPECT_NEAR(eng::O(Sil("aaa")).x(), -192.5, 1);
  EXPECT_NEAR(eng::O(Sil("bbb")).scale_x(), 0.5, 0.1);
  env.Settle(env.wait);
  EXPECT_EQ(eng::O(Sil("aaa")).x(), -175);
  EXPECT_EQ(eng::O(Sil("ccc")).x(), 0);
  EXPECT_EQ(eng::O(Sil("ddd")).x(), 175);
  EXPECT_EQ(eng::O(Sil("bbb")).scale_x(), 0);
  EXPECT_FALSE(eng::Exists(Spr("bbb_sh")));
  EXPECT_EQ(env.FoundKeys(), std::vector<std::string>{"bbb"});
  EXPECT_EQ(env.State(), PanelState({"bbb"}, 1));
  EXPECT_FALSE(env.Locked());
}

TEST(Onpanel, TheFourthFindSlidesTheItemPanelInAndTheStageIsSavedOnlyAtItsEnd) {
  Env env;
  env.Prepare(PanelRecord(First(3), 1));
  env.Enter();
  // aaa's second zone went with it.
  env.Click("obj_onpanelhoext_aaa_dop");
  EXPECT_EQ(env.FoundKeys(), First(3));
  env.Click(Spr("ddd"));
  EXPECT_EQ(env.FoundKeys(), First(4));
  EXPECT_TRUE(env.Locked());
  // The fourth find is already in the found list, but the state still holds three keys and stage 1
  // until the panels have changed.
  EXPECT_EQ(env.State(), PanelState(First(3), 1));
  EXPECT_EQ(eng::O(Sil("ddd")).parent().name(), "obj_onpanelhoext_taskpanel");
  EXPECT_TRUE(env.On(Item("eee")));
  env->Advance(0.25);
  EXPECT_NEAR(eng::O(Panel(2)).y(), 100, 5);
  EXPECT_NEAR(eng::O(Panel(2)).alpha(), 0.5, 0.05);
  // The state is an array, and its element at index 3 carries the stage number.
  EXPECT_EQ(env.State()[3]["stage"], 1);
  env.Settle(env.wait);
  EXPECT_EQ(env.State(), PanelState(First(4), 2));
  EXPECT_FALSE(env.Locked());
  EXPECT_FALSE(env.On(Panel(1)));
  EXPECT_TRUE(env.On(Panel(2)));
  // The four zones open together, while the items come one at a time: eee is on the panel and the
  // other three are not yet.
  for (const char* k : {"eee", "fff", "ggg", "hhh"}) EXPECT_TRUE(env.Input(Zone(k))) << k;
  for (const char* k : {"fff", "ggg", "hhh"}) EXPECT_FALSE(env.On(Item(k))) << k;
  // In this stage a hint is two messages, the zone first and then the item to drag there.
  EXPECT_EQ(env.Hint(), (std::vector<std::string>{Zone("eee") + " scene", Item("eee") + " panel"}));
}

TEST(Onpanel, ItemsAreUsedStrictlyInOrderEachOnItsOwnZone) {
  Env env;
  env.Prepare(PanelRecord(First(4), 2));
  env.Enter();
  // Before the valve is used its idle does nothing.
  eng::Call(env.row.module(), "idle_valve");
  EXPECT_FALSE(eng::O("anm_onpanelhoext_anm_use_ggg").playing());

  // On another key's zone the drop counts nothing, and the item is back
  // in its place on the panel.
  const eng::Point2 home = eng::O(Item("eee")).world();
  env.Drag(Item("eee"), Zone("fff"));
  EXPECT_TRUE(eng::Exists(Item("eee")));
  EXPECT_EQ(eng::O(Item("eee")).world().x, home.x);
  EXPECT_EQ(eng::O(Item("eee")).world().y, home.y);
  EXPECT_EQ(env.FoundKeys(), First(4));
  EXPECT_EQ(env.State(), PanelState(First(4), 2));

  // Drag is checked here with the use already finished; Drop, used further down, stops at the
  // release so that the steps in between can be seen.
  env.Drag(Item("eee"), Zone("eee"));
  EXPECT_FALSE(eng::Exists(Item("eee")));
  EXPECT_FALSE(eng::Exists("anm_onpanelhoext_anm_static_eee"));
  EXPECT_EQ(env.FoundKeys(), First(5));
  EXPECT_EQ(env.State(), PanelState(First(5), 2));
  EXPECT_EQ(eng::O(Item("fff")).alpha(), 1);
  EXPECT_FALSE(env.On(Item("ggg")));

  // The next item fades in from the drop on, the use under the lock.
  env.Drop(Item("fff"), Zone("fff"));
  EXPECT_TRUE(env.Locked());
  EXPECT_TRUE(env.On(Item("ggg")));
  env->Advance(0.2);
  // Half the alpha after 0.2 s means the item is midway through its fade while fff is still being
  // used.
  EXPECT_NEAR(eng::O(Item("ggg")).alpha(), 0.5, 0.1);
  EXPECT_EQ(env.FoundKeys(), First(5)) << "reported when the use ends";
  env.Settle(env.wait);
  EXPECT_EQ(env.FoundKeys(), First(6));
  EXPECT_FALSE(env.Locked());

  env.Drag(Item("ggg"), Zone("ggg"));
  EXPECT_EQ(env.State(), PanelState(First(7), 2));
  // The valve idles once at a time.
  eng::Call(env.row.module(), "idle_valve");
  env->Advance(0.3);
  // The frame must be above zero, or a restart by the second call could not be told from an
  // animation left alone. No time passes between that call and the comparison.
  const int frame = eng::O("anm_onpanelhoext_anm_use_ggg").frame();
  EXPECT_GT(frame, 0);
  eng::Call(env.row.module(), "idle_valve");
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_use_ggg").frame(), frame);
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_use_ggg").seq(), "idle_auto_click_ggg");
  env.Settle(env.wait);
  // The gear answers its idle call before hhh has been used, unlike the valve, which stayed still
  // until ggg was used.
  eng::Call(env.row.module(), "idle_gear");
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_use_hhh").seq(), "idle_auto_click_hhh");
  env.Settle(env.wait);

  // The gear's idle does not cut its use short.
  env.Drop(Item("hhh"), Zone("hhh"));
  // Called right after the drop, while the use is running. The find must still be reported and the
  // animation must end on "static_hhh", not on an idle sequence.
  eng::Call(env.row.module(), "idle_gear");
  env.Settle(env.wait);
  EXPECT_EQ(env.FoundKeys(), First(8));
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_use_hhh").seq(), "static_hhh");
  EXPECT_EQ(env.State(), PanelState(First(8), 3));
  EXPECT_FALSE(env.Locked()) << "the last use and the stage's change both end";
  EXPECT_TRUE(qvtest::Takes(env.engine(), Spr("iii"))) << "the next stage takes a press";
  EXPECT_TRUE(env.On(Panel(3)));
  EXPECT_FALSE(env.On(Panel(2)));
  for (const char* k : {"eee", "fff", "ggg", "hhh"}) EXPECT_FALSE(env.Input(Zone(k))) << k;
  for (const std::string& o : {Spr("iii"), Spr("iii_tr"), Spr("lll_tr")}) EXPECT_TRUE(env.Input(o)) << o;
  // With the stage over, a late idle call must leave no idle object behind.
  eng::Call(env.row.module(), "idle_gear");
  EXPECT_FALSE(eng::Exists("obj_onpanelhoext_idle_gear"));
}

TEST(Onpanel, PairsMatchEitherWayAChoiceUndoesAndAMismatchLocksForItsLights) {
  Env env;
  env.Prepare(PanelRecord(First(8), 3));
  env.Enter();
  // A second click on the choice undoes it.
  env.Tap(Spr("iii"));
  EXPECT_TRUE(eng::O(Spr("iii_light")).animating(eng::Prop::Alpha));
  env.Tap(Spr("iii"));
  EXPECT_FALSE(eng::O(Spr("iii_light")).animating(eng::Prop::Alpha));
  EXPECT_EQ(eng::O(Spr("iii_light")).alpha(), 0);
  // With nothing chosen, the hint names both halves of the first open pair. Once one half is
  // chosen it names the partner alone, as the test about leaving shows.
  EXPECT_EQ(env.Hint(), (std::vector<std::string>{Spr("iii") + " scene", Spr("iii_tr") + " scene"}));

  // The partner first, then the object: the object is reported.
  env.Tap(Spr("iii_tr"));
  env.Tap(Spr("iii"));
  EXPECT_EQ(env.FoundKeys(), First(9));
  EXPECT_EQ(env.State(), PanelState(First(9), 3));
  EXPECT_EQ(eng::O(Spr("iii_tr")).alpha(), 0);
  EXPECT_FALSE(env.Input(Spr("iii_tr")));
  EXPECT_EQ(eng::O(Spr("iii_tr_light")).alpha(), 0);
  // Nine finds are eight from the earlier stages and one pair, so three of the four pairs remain.
  EXPECT_EQ(eng::O("txt_onpanelhoext_task").shown(), "Pairs left: 3");
  env.Tap(Spr("jjj"));
  env.Tap(Spr("jjj_tr"));
  EXPECT_EQ(env.FoundKeys(), First(10));

  // Another pair's object: red lights and a shake, no record, 1.3 s locked.
  const Json before = env.Win();
  env.Tap(Spr("kkk"));
  env.Click(Spr("lll_tr"));
  EXPECT_TRUE(env.Locked());
  EXPECT_EQ(eng::O(Spr("lll_tr_light")).color(), (std::array<double, 3>{1, 0, 0}));
  env->Advance(0.2);
  // The chosen object, its shadow and the wrongly clicked partner turn together.
  for (const std::string& o : {Spr("kkk"), Spr("kkk_sh"), Spr("lll_tr")}) EXPECT_NEAR(eng::O(o).angle(), 0.4, 0.02) << o;
  env->Advance(0.1);
  EXPECT_EQ(eng::O(Spr("kkk_light")).color(), (std::array<double, 3>{1, 0, 0}));
  // The steps add up to 0.2 + 0.1 + 0.9 = 1.2 s, still inside the 1.3 s lock; the next 0.15 s goes
  // past its end.
  env->Advance(0.9);
  EXPECT_TRUE(env.Locked());
  env->Advance(0.15);
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(eng::O(Spr("lll_tr_light")).color(), (std::array<double, 3>{1, 1, 1}));
  env.Settle(env.wait);
  EXPECT_EQ(eng::O(Spr("kkk_light")).alpha(), 0);
  EXPECT_EQ(eng::O(Spr("kkk")).angle(), 0);
  EXPECT_EQ(env.Win(), before);
  // No choice is left: kkk's partner is now a first choice.
  env.Tap(Spr("kkk_tr"));
  EXPECT_EQ(env.FoundKeys(), First(10));
  env.Tap(Spr("kkk"));
  EXPECT_EQ(env.FoundKeys(), First(11));
}

TEST(Onpanel, AChoiceStaysAcrossLeavingAndItsPartnerMatchesOnReturn) {
  Env env;
  env.Prepare(PanelRecord(First(8), 3));
  env.Enter();
  env.Tap(Spr("lll"));
  env.Leave();
  EXPECT_EQ(env.Shown(), "rm_nearfountext");
  EXPECT_FALSE(eng::Exists("tmr_onpanelhoext_eye"));
  env.Enter();
  // The hint shows that the choice outlived the exit: it names lll's partner, not both halves of
  // the first open pair, iii.
  EXPECT_EQ(env.Hint(), std::vector<std::string>{Spr("lll_tr") + " scene"});
  env.Tap(Spr("lll_tr"));
  // lll follows hhh directly in the list, so pairs can be found out of key order.
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh", "lll"}));
}

TEST(Onpanel, TheFourthPairPlaysTheVictoryAndOnlyThenTheFinalObjectWins) {
  Env env;
  env.Prepare(PanelRecord(First(11), 3));
  env.Enter();
  env.Tap(Spr("lll"));
  env.Click(Spr("lll_tr"));
  EXPECT_EQ(env.FoundKeys(), First(12));
  EXPECT_TRUE(env.Locked());
  // The final object stays closed during the victory, although the twelfth key is already
  // reported.
  EXPECT_FALSE(env.Input(Spr("mmm")));
  EXPECT_EQ(env.State(), PanelState(First(11), 3));
  env->Advance(0.75);
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_static6").alpha(), 0);
  EXPECT_EQ(eng::O(Panel(3)).alpha(), 0);
  EXPECT_TRUE(eng::O("anm_onpanelhoext_anm_victory").playing());
  EXPECT_FALSE(env.Input(Spr("mmm")));
  env.Settle(env.wait);
  EXPECT_EQ(eng::O("txt_onpanelhoext_task_last").alpha(), 1);
  // The third argument stands for the finished victory. It enters the state together with the
  // twelfth key, after the animation.
  EXPECT_EQ(env.State(), PanelState(First(12), 3, true));
  EXPECT_TRUE(env.Input(Spr("mmm")));
  EXPECT_FALSE(env.Locked());
  EXPECT_EQ(env.Hint(), std::vector<std::string>{Spr("mmm") + " -"});

  // The last find takes the task list's own effect before the dialog.
  env.Click(Spr("mmm"));
  EXPECT_FALSE(eng::Exists(Spr("mmm_sh")));
  // The win is recorded at the click itself, while the dialog waits until the object's own effect
  // has run.
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_FALSE(eng::O("int_dialog_ho").visible());
  env->Advance(0.3);
  EXPECT_NEAR(eng::O(Spr("mmm")).alpha(), 1, 0.01);
  env.Settle(env.wait);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  EXPECT_EQ(eng::O(Spr("mmm")).alpha(), 0);
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_nearfountext");
  EXPECT_TRUE(env.InBar("inv_sphereext"));
  EXPECT_FALSE(eng::Exists("tmr_onpanelhoext_eye"));
}

TEST(Onpanel, AReloadRebuildsStageTwoAndTheFinalObjectWaiting) {
  {
    Env env;
    env.Prepare(PanelRecord(First(6), 2));
    env.Enter();
    for (const char* k : {"eee", "fff"}) {
      // Used items are not played again on entry; their animations are put straight on frame 9 of
      // the use sequence, and their zones are closed.
      EXPECT_EQ(eng::O(std::string("anm_onpanelhoext_anm_use_") + k).seq(), std::string("use_") + k);
      EXPECT_EQ(eng::O(std::string("anm_onpanelhoext_anm_use_") + k).frame(), 9);
      EXPECT_FALSE(env.Input(Zone(k))) << k;
    }
    for (const char* k : {"ggg", "hhh"}) EXPECT_TRUE(env.Input(Zone(k))) << k;
    EXPECT_FALSE(eng::Exists("anm_onpanelhoext_anm_static_eee"));
    EXPECT_TRUE(env.On(Item("ggg")));
    EXPECT_FALSE(env.On(Item("hhh")));
    EXPECT_TRUE(env.On(Panel(2)));
    EXPECT_EQ(eng::O(Panel(2)).alpha(), 1);
    EXPECT_FALSE(env.On(Panel(1)));
    EXPECT_FALSE(env.Input(Spr("iii")));
    env.Drag(Item("ggg"), Zone("ggg"));
    EXPECT_EQ(env.State(), PanelState(First(7), 2));
  }
  Env env;
  env.Prepare(PanelRecord(First(12), 3, true));
  env.Enter();
  EXPECT_EQ(eng::O("txt_onpanelhoext_task_last").alpha(), 1);
  EXPECT_FALSE(eng::Exists("anm_onpanelhoext_anm_static6"));
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_victory").frame(), 19);
  EXPECT_EQ(eng::O("anm_onpanelhoext_anm_use_hhh").seq(), "static_hhh");
  EXPECT_TRUE(env.Input(Spr("mmm")));
  // Either being hidden or refusing input is enough here for an object of the finished stage.
  for (const std::string& o : {Spr("iii"), Spr("lll_tr")}) EXPECT_FALSE(env.On(o) && env.Input(o)) << o;
  env.Tap(Spr("mmm"));
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
}

TEST(Onpanel, TheEyeLooksTowardTheCursorAStepBehindUntilTheSceneIsLeft) {
  Env env;
  env.Prepare();
  env.Enter();
  // The two cursor places give the rule by numbers. The eye rests at (761, 348); a cursor 100 to
  // the right moves it 5 right, to 766, and one 248 above moves it 5 up, to 343. The distance does
  // not scale the shift.
  env->input().Move({861, 348});
  env->Advance(0.35);
  EXPECT_NEAR(eng::O(Spr("eye")).x(), 766, 1e-6);
  EXPECT_NEAR(eng::O(Spr("eye")).y(), 348, 1e-6);
  // Straight up from the centre.
  env->input().Move({761, 100});
  env->Advance(0.35);
  EXPECT_NEAR(eng::O(Spr("eye")).x(), 761, 1e-6);
  EXPECT_NEAR(eng::O(Spr("eye")).y(), 343, 1e-6);
  EXPECT_TRUE(eng::Exists("tmr_onpanelhoext_eye"));
  env.Leave();
  EXPECT_FALSE(eng::Exists("tmr_onpanelhoext_eye"));
  // The eye's place is noted after leaving, then the cursor moves and half a second passes. An
  // equal position proves that nothing follows the cursor any more.
  const eng::Point2 left = {eng::O(Spr("eye")).x(), eng::O(Spr("eye")).y()};
  env->input().Move({861, 348});
  env->Advance(0.5);
  EXPECT_EQ(eng::O(Spr("eye")).x(), left.x);
  EXPECT_EQ(eng::O(Spr("eye")).y(), left.y);
}

}  // namespace

