#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/events.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::Heard;
using hoscenes::HoEnv;
using eng::Json;

// The chain: key, whether the player drags an item, the face it needs (0 any).
struct Step {
  const char* key;
  bool use;
  int face;
};
const Step kChain[] = {{"lll", false, 0}, {"aaa", true, 1},  {"ddd", false, 3}, {"bbb", true, 0},
                       {"jjj", false, 0}, {"ccc", true, 0},  {"kkk", false, 1}, {"fff", true, 0},
                       {"eee", false, 1}, {"hhh", true, 0},  {"iii", false, 3}, {"ggg", true, 1}};
const Step& At(int n) { return kChain[n - 1]; }

std::string Obj(const std::string& key) { return "spr_magicskullsext_" + key; }
std::string Item(const std::string& key) { return "spr_magicskullsext_tr_" + key; }
std::string Zone(const std::string& key) { return "obj_magicskullsext_use_" + key; }
std::string Lamp(int n) { return "spr_magicskullsext_light_lamp_" + std::to_string(n); }
std::string Face(int s) { return "obj_magicskullsext_skull_" + std::to_string(s); }
std::string Button(int b) { return "spr_magicskullsext_button" + std::to_string(b) + "tr"; }
constexpr const char* kRoot = "ho_magicskullsext";
constexpr const char* kText = "txt_magicskullsext_task";

// Task n current on face s, the tasks before it found.
Json Rec(int n, int face, int found) {
  Json f = Json::array();
  for (int i = 1; i <= found; ++i) f.push_back({{"task", At(i).key}, {"object", Obj(At(i).key)}});
  return {{"done", 0}, {"start", 1}, {"state", {{"skull_state", face}, {"task_index", n}}}, {"found", f},
          {"unmark", Json::object()}};
}

struct Skulls : HoEnv {
  Skulls() : HoEnv("magicskullsext") { wait = 4; }
  int Index() { return State()["task_index"]; }
  int SkullFace() { return State()["skull_state"]; }
  // Turns the skull with its buttons to face s.
  void TurnTo(int s) {
    while (SkullFace() != s) Tap(Button(SkullFace() > s ? 1 : 2));
  }
  // The player's move of task n, whatever the skull shows.
  void Try(int n) {
    if (At(n).use)
      Drag(Item(At(n).key), Zone(At(n).key));
    else
      Tap(Obj(At(n).key));
  }
  void Play(int n) {
    if (At(n).face) TurnTo(At(n).face);
    Try(n);
  }
  // The faces hanging under the scene root.
  std::vector<int> FacesShown() {
    std::vector<int> out;
    for (int s = 1; s <= 3; ++s)
      if (eng::O(Face(s)).parent().name() == kRoot) out.push_back(s);
    return out;
  }
  // The look of n tasks done and task n + 1 current.
  void ExpectLook(int done, int face) {
    for (int i = 1; i <= done; ++i) {
      SCOPED_TRACE(At(i).key);
      if (At(i).use) {
        EXPECT_EQ(eng::O("anm_magicskullsext_anm_use_" + std::string(At(i).key)).frame(), 9);
        EXPECT_FALSE(eng::O(Zone(At(i).key)).visible());
        // Deleted at its use, hidden when the look was rebuilt.
        EXPECT_FALSE(eng::Exists(Item(At(i).key)) && eng::O(Item(At(i).key)).visible());
      } else {
        EXPECT_FALSE(eng::O(Obj(At(i).key)).visible());
        EXPECT_FALSE(eng::Exists(Obj(At(i).key) + "_sh"));
      }
    }
    for (int i = 1; i <= 11; ++i) EXPECT_EQ(eng::O(Lamp(i)).alpha(), i <= done ? 1 : 0) << i;
    const Step& next = At(done + 1);
    const bool live = next.face == 0 || next.face == face;
    if (next.use) {
      EXPECT_TRUE(Input(Item(next.key)));
      EXPECT_EQ(Input(Zone(next.key)), live);
      EXPECT_EQ(eng::O(kText).alpha(), 0);
    } else {
      EXPECT_EQ(Input(Obj(next.key)), live);
      EXPECT_EQ(eng::O(kText).text(), "tsk_magicskullsext_" + std::string(next.key));
      EXPECT_EQ(eng::O(kText).alpha(), 1);
    }
    EXPECT_EQ(FacesShown(), std::vector<int>{face});
    EXPECT_TRUE(eng::O(Face(face)).visible());
    EXPECT_EQ(Input(Button(1)), face > 1);
    EXPECT_EQ(Input(Button(2)), face < 3);
  }
};

// The names of the hint targets sent, the item marked "+panel".
std::vector<std::string> Targets(const Heard& h) {
  std::vector<std::string> out;
  for (const Json& p : h.payloads) {
    EXPECT_EQ(p["hint"].size(), 1u);
    const Json& t = p["hint"][0];
    const std::string name = t["obj_name"];
    // Own positions: the scene's targets lie directly under a root at the
    // field's origin, so they are also their places on the field.
    EXPECT_EQ(t["pos_x"], eng::O(name).x());
    EXPECT_EQ(t["pos_y"], eng::O(name).y());
    if (t.contains("itempanel")) {
      out.push_back(name + "+panel");
    } else {
      EXPECT_EQ(eng::O(name).parent().name(), kRoot);
      EXPECT_EQ(eng::O(name).world().x, eng::O(name).x()) << name;
      EXPECT_EQ(eng::O(name).world().y, eng::O(name).y()) << name;
      out.push_back(name);
    }
  }
  return out;
}

TEST(Skulls, TheFaceDecidesWhichTaskCountsAndWhereTheHintPoints) {
  // Task n entered on a face: where the hint points and whether the move
  // counts; on a wrong face, then again once the buttons turned the skull.
  struct Case {
    int task, face;
    std::vector<std::string> wrong, right;  // the hints; wrong empty: the face is right
  };
  const std::vector<std::string> none;
  const Case cases[] = {
      {1, 2, none, {Obj("lll")}},
      {2, 2, {Button(1)}, {Zone("aaa"), Item("aaa") + "+panel"}},
      {3, 1, {Button(2)}, {Obj("ddd")}},
      {4, 3, none, {Zone("bbb"), Item("bbb") + "+panel"}},
      {5, 1, none, {Obj("jjj")}},
      {9, 3, {Button(1)}, {Obj("eee")}},
      {11, 2, {Button(2)}, {Obj("iii")}},
      {12, 3, {Button(1)}, {Zone("ggg"), Item("ggg") + "+panel"}},
  };
  for (const Case& c : cases) {
    const Step& t = At(c.task);
    SCOPED_TRACE(std::string(t.key) + " on face " + std::to_string(c.face));
    Skulls env;
    env.Prepare(Rec(c.task, c.face, c.task - 1));
    env.Enter();
    env.ExpectLook(c.task - 1, c.face);
    auto hint = [&env] {
      Heard h(game::Command_Effect_ShowHoHint);
      eng::Call(kRoot, "clk_hint");
      return Targets(h);
    };
    if (!c.wrong.empty()) {
      EXPECT_EQ(hint(), c.wrong);
      env.Try(c.task);
      EXPECT_EQ(env.Win()["found"].size(), size_t(c.task - 1));
      if (t.use) {
        // A refused item is back on the panel for the next try.
        EXPECT_EQ(eng::O(Item(t.key)).y(), 699);
        EXPECT_TRUE(env.Input(Item(t.key)));
      }
      env.TurnTo(t.face);
      env.ExpectLook(c.task - 1, t.face);
    }
    EXPECT_EQ(hint(), c.right);
    env.Try(c.task);
    EXPECT_EQ(env.Win()["found"].size(), size_t(c.task));
    if (c.task < 12) {
      EXPECT_EQ(env.Index(), c.task + 1);
    } else {
      EXPECT_TRUE(eng::O("int_dialog_ho").visible());
    }
  }
}

TEST(Skulls, TheFirstEntryShowsTheMiddleFaceAndTheChainWinsWithTheTipOnce) {
  Skulls env;
  env.Prepare();
  for (const char* tip : {"tutorial_question", "tutorial_newho3_1"}) env.Progress()[tip] = {{"done", 1}, {"start", 1}};
  std::vector<int> tips;  // task_index at each ask for the tip
  eng::Module* level = eng::Mod("levelext");
  ASSERT_NE(level, nullptr);
  eng::Fn own = level->Op("tutorial_newho3_2.first");
  level->Def("tutorial_newho3_2.first", [&env, &tips, own](const eng::Args& a) -> eng::Value {
    tips.push_back(env.Index());
    return own(a);
  });
  env.Enter();
  EXPECT_EQ(env.State(), (Json{{"skull_state", 2}, {"task_index", 1}}));
  env.ExpectLook(0, 2);
  // The face is written at the click, and the turn holds input meanwhile.
  eng::Point2 at = eng::O(Button(1)).world();
  env->input().MoveTo(at);
  EXPECT_EQ(eng::O("spr_magicskullsext_button_light1tr").alpha(), 1);
  env.Click(Button(1));
  EXPECT_EQ(env.SkullFace(), 1);
  EXPECT_NE(env.Click(Button(2)), Button(2));
  env.Settle(env.wait);
  EXPECT_EQ(env.SkullFace(), 1);
  env->input().MoveTo({at.x, at.y + 200});
  EXPECT_EQ(eng::O("spr_magicskullsext_button_light1tr").alpha(), 0);
  // A task that needs no face keeps its input.
  env.ExpectLook(0, 1);

  // Saved in place: the find is recorded at the click, the chain moves on
  // when its transition ends.
  env.Click(Obj("lll"));
  EXPECT_EQ(env.Win()["found"].size(), 1u);
  EXPECT_EQ(env.Index(), 1);
  env.Settle(env.wait);
  EXPECT_EQ(env.Index(), 2);
  EXPECT_EQ(tips, std::vector<int>{2});
  EXPECT_EQ(eng::Call("levelext", "tutorial_current").str(), "tutorial_newho3_2");
  eng::Call("levelext", "TutorialHide");
  env.Settle(env.wait);

  for (int n = 2; n <= 11; ++n) {
    SCOPED_TRACE(At(n).key);
    if (n == 11) {
      // The spider's second area hangs under it: dead on another face, the
      // same find on its own.
      EXPECT_NE(env.Click("spr_magicskullsext_iii_dop_1"), "spr_magicskullsext_iii_dop_1");
      env.TurnTo(3);
      env.Tap("spr_magicskullsext_iii_dop_1");
    } else {
      env.Play(n);
    }
    ASSERT_EQ(env.Index(), n + 1);
  }
  // Re-entry changes nothing and asks for no tip.
  env.Leave();
  env.Enter();
  env.ExpectLook(11, 3);
  env.Play(12);
  EXPECT_EQ(env.Win()["found"].size(), 12u);
  EXPECT_EQ(env.Win()["done"], 1);
  EXPECT_EQ(env.Index(), 12);
  // No transition after the last task.
  EXPECT_EQ(eng::O(kText).text(), "tsk_magicskullsext_iii");
  EXPECT_FALSE(eng::Exists("fx_private_collectblick"));
  EXPECT_EQ(tips, std::vector<int>{2});
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  env.CloseDialog();
  EXPECT_EQ(env.Shown(), "rm_firstfloorext");
  EXPECT_TRUE(env.InBar("inv_appleext"));
}

TEST(Skulls, ATransitionFliesTheNextTaskOntoThePanelAndLightsItsLamp) {
  // After a find the next item swings out away from the field's edge it
  // comes from; after its use the next name rises from the item's zone.
  struct Case {
    int task, face;
    double d;
  };
  const Case cases[] = {{3, 3, 66}, {5, 2, -66}};
  for (const Case& c : cases) {
    const std::string found = Obj(At(c.task).key), next = At(c.task + 1).key, item = Item(next);
    SCOPED_TRACE(found);
    Skulls env;
    env.Prepare(Rec(c.task, c.face, c.task - 1));
    env.Enter();
    const eng::Point2 p = eng::O(found).pos_in(eng::O("obj_magicskullsext_taskpanel_pivot"));
    const eng::Point2 sparkle = eng::O(found).pos_in(eng::O("obj_magicskullsext_taskpanel"));
    const eng::Point2 home{eng::O(item).x(), eng::O(item).y()};
    ASSERT_EQ(p.x > 512, c.d < 0);
    env.Click(found);
    EXPECT_EQ(eng::O(item).x(), p.x);
    EXPECT_EQ(eng::O(item).y(), p.y);
    EXPECT_EQ(eng::O(item).alpha(), 0);
    ASSERT_TRUE(eng::Exists("fx_private_collectblick"));
    EXPECT_EQ(eng::O("fx_private_collectblick").parent().name(), "obj_magicskullsext_taskpanel");
    EXPECT_EQ(eng::O("fx_private_collectblick").x(), sparkle.x);
    EXPECT_EQ(eng::O("fx_private_collectblick").y(), sparkle.y);
    env->Advance(0.75);
    EXPECT_NEAR(eng::O(item).x(), p.x + c.d, 1e-6);
    EXPECT_NEAR(eng::O(item).y(), p.y - 66, 1e-6);
    EXPECT_NEAR(eng::O(item).scale_x(), 1.5, 1e-6);
    EXPECT_NEAR(eng::O(kText).alpha(), 0, 1e-6);
    EXPECT_NEAR(eng::O(Lamp(c.task)).alpha(), 0.5, 1e-6);
    EXPECT_EQ(env.Index(), c.task);
    env->Advance(0.5);
    EXPECT_FALSE(eng::Exists("fx_private_collectblick"));
    env.Settle(env.wait);
    EXPECT_EQ(env.Index(), c.task + 1);
    EXPECT_EQ(eng::O(item).x(), home.x);
    EXPECT_EQ(eng::O(item).y(), home.y);
    env.ExpectLook(c.task, c.face);

    const eng::Point2 text{eng::O(kText).x(), eng::O(kText).y()};
    const eng::Point2 zone = eng::O(Zone(next)).pos_in(eng::O("obj_magicskullsext_taskpanel"));
    hoscenes::DragOnto(env, item, Zone(next), 0);
    EXPECT_FALSE(eng::Exists(item));
    env->Advance(1);  // the use animation
    EXPECT_EQ(env.Win()["found"].size(), size_t(c.task + 1));
    EXPECT_EQ(eng::O(kText).text(), "tsk_magicskullsext_" + std::string(At(c.task + 2).key));
    EXPECT_EQ(eng::O(kText).x(), zone.x);
    EXPECT_EQ(eng::O(kText).y(), zone.y);
    env->Advance(0.75);
    EXPECT_NEAR(eng::O(kText).x(), zone.x, 1e-6);
    EXPECT_NEAR(eng::O(kText).y(), zone.y - 30, 1e-6);
    EXPECT_NEAR(eng::O(kText).scale_x(), 1.5, 1e-6);
    env.Settle(env.wait);
    EXPECT_EQ(env.Index(), c.task + 2);
    EXPECT_EQ(eng::O(kText).x(), text.x);
    EXPECT_EQ(eng::O(kText).y(), text.y);
    env.ExpectLook(c.task + 1, c.face);
  }
}

TEST(Skulls, AReloadRebuildsTheChainAndAFindSavedMidTransitionCountsOnce) {
  const std::pair<int, int> reloads[] = {{1, 2}, {5, 1}, {11, 1}};
  for (const auto& [done, face] : reloads) {
    SCOPED_TRACE(done);
    Skulls env;
    env.Prepare(Rec(done + 1, face, done));
    env.Enter();
    env.ExpectLook(done, face);
    env.Play(done + 1);
    EXPECT_EQ(env.Win()["found"].size(), size_t(done + 1));
    // The countdown covered only what was left.
    EXPECT_EQ(env.Win()["done"], done == 11 ? 1 : 0);
  }
  // Saved between a find and the end of its transition: the entry ends the
  // transition (and asks for the tip after the first task).
  for (int n : {1, 5}) {
    SCOPED_TRACE(At(n).key);
    Json saved;
    {
      Skulls env;
      env.Prepare(Rec(n, 2, n - 1));
      env.Enter();
      env.Click(Obj(At(n).key));
      saved = env.Win();
    }
    ASSERT_EQ(saved["found"].size(), size_t(n));
    ASSERT_EQ(saved["state"]["task_index"], n);
    Skulls env;
    env.Prepare(saved);
    std::vector<int> tips;
    eng::Module* level = eng::Mod("levelext");
    ASSERT_NE(level, nullptr);
    level->Def("tutorial_newho3_2.first", [&env, &tips](const eng::Args&) { return tips.push_back(env.Index()), eng::Value(); });
    env.Enter();
    EXPECT_EQ(tips, n == 1 ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(env.Index(), n + 1);
    env.ExpectLook(n, 2);
    env->input().Fire(*eng::O(Obj(At(n).key)).get(), eng::Ev::Down);
    env.Settle(env.wait);
    env.Play(n + 1);
    std::vector<std::string> keys;
    for (int i = 1; i <= n + 1; ++i) keys.push_back(At(i).key);
    EXPECT_EQ(env.FoundKeys(), keys);
  }
}

}  // namespace

namespace {

// The cursor over a skull button lights that button alone, with the hand and
// a click; over the current task's item it lights the item's glow. Leaving
// puts the light out.
TEST(Skulls, HoverLightsOnlyWhatIsUnderTheCursor) {
  struct Case {
    std::string over, light, other;
    int cursor;
    bool sounds;
    Json record;  // null: the first entry
  };
  const Case cases[] = {
      {Button(1), "spr_magicskullsext_button_light1tr", "spr_magicskullsext_button_light2tr", game::CURSOR_HAND, true,
       nullptr},
      {Button(2), "spr_magicskullsext_button_light2tr", "spr_magicskullsext_button_light1tr", game::CURSOR_HAND, true,
       nullptr},
      {Item("aaa"), Item("aaa") + "_add", "spr_magicskullsext_button_light1tr", game::CURSOR_GET, false, Rec(2, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.over);
    Skulls env;
    env.Prepare(c.record);
    env.Enter();
    ASSERT_TRUE(env.Input(c.over));
    const eng::Point2 at = eng::O(c.over).world();
    env->input().MoveTo(at);
    EXPECT_EQ(eng::O(c.light).alpha(), 1);
    EXPECT_EQ(eng::O(c.other).alpha(), 0);
    EXPECT_EQ(env->display().cursor, c.cursor);
    bool clicked = false;
    for (const auto& snd : eng::E().runtime().Sounds()) clicked = clicked || snd.path.find("aud_mmg_clk10") != std::string::npos;
    EXPECT_EQ(clicked, c.sounds);
    env->input().MoveTo({at.x, at.y - 300});
    EXPECT_EQ(eng::O(c.light).alpha(), 0);
    EXPECT_EQ(env->display().cursor, game::CURSOR_DEFAULT);
  }
}

}  // namespace
