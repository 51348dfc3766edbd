// A scene replayed alone: the level load's replay branch on a fixture level
// whose progress type is "scr", with the extras screen's return recorded.
#include <gtest/gtest.h>

#include "game/levels/level/ho_den/ho_den.h"
#include "tests/game/hoscenes/ho_scenes_env.h"
#include "tests/game/services/services_env.h"

namespace {

using eng::Json;

// The regalia's record after the first `turns` turns of its chain.
Json Regale(size_t turns) {
  // The same order as kChain in regaleho_test.cpp, repeated because that one is local to its file;
  // a change to the chain has to be made in both.
  static const char* const chain[] = {"lll", "fff", "kkk", "eee", "jjj", "ddd", "iii", "ccc", "hhh", "bbb", "ggg", "aaa"};
  Json found = Json::array(), done = Json::object();
  for (size_t t = 0; t < turns; ++t) {
    found.push_back({{"task", chain[t]}, {"object", std::string("spr_regaleho_") + chain[t]}});
    done[chain[t]] = true;
  }
  return {{"done", 0}, {"start", 1}, {"found", found}, {"unmark", Json::object()},
          {"state", {{"obj_count", turns}, {"activeTask", {chain[std::min<size_t>(turns, 11)]}}, {"found", done}}}};
}

// Runs the game on a fixture level with scr as its progress type and records what a replay reports
// outward: go_back counts returns to the extras screen, tips counts tutorial calls. Play comes
// before any check, and the handlers it installs capture this, so the object must stay where it
// was made.
struct Replay : qvtest::GameEnv {
  explicit Replay(const std::string& scene) : row(*game::ho::SceneRow(scene)) {}
  // Refers into the scene table rather than copying a row: Play finds this scene among Scenes() by
  // comparing addresses.
  const game::ho::Row& row;
  int go_back = 0;
  int tips = 0;
  // Filled only for den, the one scene whose module Play wraps.
  std::vector<std::string> order;

  eng::Json& Scr() { return save()["progress"]["scr"]; }

  // The replay of the scene from these "scr" records (none: a fresh one).
  void Play(const Json& win = nullptr) {
    fx::Hooks& h = hooks();
    h = fx::Hooks();
    h.rooms = {"rm_fxhall"};
    h.events = {};
    // Rows of the main level take part, and the tested scene is added by its address even when it
    // belongs to another level.
    for (const game::ho::Row& r : game::ho::Scenes())
      if (r.level == "level" || &r == &row) h.events.insert(h.events.end(), {r.opn(), r.win()});
    h.progress = "scr";
    h.start_room = row.module();
    h.before_load = [] {
      for (const char* type : {"InterfaceWidget_TaskPanel", "InterfaceWidget_ItemPanel"})
        eng::CallIf("interface", "WidgetAdd", {type, 9});
      eng::CallIf("interface", "WidgetAdd", {"InterfaceWidget_Effects"});
    };
    // Whether the restore handler runs before or after PreOpen.
    if (row.name == "den")
      engine().modules().Register(row.path(), [this] {
        std::unique_ptr<eng::Module> m = game::MakeHoDen();
        // The original operations are taken out before Def replaces them; fetched later, they
        // would be the wrappers themselves and call each other without end.
        eng::Fn open = m->Op("PreOpen"), init = m->Op("Init");
        m->Def("PreOpen", [this, open](const eng::Args& a) {
          order.push_back("PreOpen");
          return open(a);
        });
        m->Def("Init", [this, init](const eng::Args& a) {
          // The original Init runs first, so this subscriber is added after those that Init adds,
          // and restore is noted when the win event reaches its subscribers.
          eng::Value v = init(a);
          game::cmn().AddSubscriber(row.win(), [this] { order.push_back("restore"); }, row.module());
          return v;
        });
        return m;
      });
    Start();
    Settle();
    // The records go in after Start and before LevelSwitch loads the level that reads them. With a
    // null win nothing is written, which makes a fresh replay.
    if (!win.is_null()) {
      Scr()[row.opn()] = {{"done", 1}, {"start", 1}};
      Scr()[row.win()] = win;
    }
    // The main game's record of the same scene, open and empty. The win test copies std and
    // expects it unchanged, so a replay that wrote to the wrong place would show here.
    save()["progress"]["std"][row.win()] = {{"done", 0}, {"start", 1}, {"found", Json::array()}};
    game::Common::Get()->LevelSwitch("level", {});
    Settle();
    // The extras screen's return and the level's tips, recorded.
    auto extra = std::make_unique<eng::Module>("rm_extra");
    extra->Def("go_back", [this](const eng::Args&) { return ++go_back, eng::Value(); });
    engine().modules().Put(std::move(extra));
    // The level module may be absent, hence the check; where it is loaded, its tip operations are
    // replaced by counters that still return a Value through the comma operator.
    if (eng::Module* level = eng::Mod("level"))
      for (const char* tip : {"tutorial_newho1.first", "tutorial_newho2.first"})
        level->Def(tip, [this](const eng::Args&) { return ++tips, eng::Value(); });
    // The bonus chapter's tip, which its skull scene asks for.
    auto bonus = std::make_unique<eng::Module>("levelext");
    bonus->Def("tutorial_newho3_2.first", [this](const eng::Args&) { return ++tips, eng::Value(); });
    engine().modules().Put(std::move(bonus));
  }
  std::string Shown() { return game::Room::Get() ? game::Room::Get()->GetCurrent() : ""; }
};

TEST(HoReplay, AResumedReplayRestoresAfterPreOpenAndShowsNoTip) {
  Replay env("den");
  env.Play({{"done", 0}, {"start", 1}, {"found", {{{"item", "spr_den_bbb"}}}},
            {"unmark", {{"aaa", {{"done", 1}}}, {"jjj", {{"done", 0}}}}}});
  EXPECT_EQ(env.Shown(), "ho_den");
  // Exact equality also proves that restore ran once, not just that it came later.
  EXPECT_EQ(env.order, (std::vector<std::string>{"PreOpen", "restore"}));
  EXPECT_FALSE(eng::Exists("spr_den_bat_beetle"));
  EXPECT_FALSE(eng::O("spr_den_bbb").visible());
  eng::Call("ho_den", "Open");
  EXPECT_EQ(env.tips, 0);
}

TEST(HoReplay, AReplayedWinResetsItsRecordsAndReturnsToTheExtrasWithoutAReward) {
  // A record one find short of the win plus the input that finishes it; the guardroom case instead
  // starts with no finds and clicks twelve keys. Clicks come first and then drags, and settle is
  // raised for the scene with a finale.
  struct Case {
    const char* scene;
    Json win;
    std::vector<std::string> clicks;
    std::vector<std::pair<std::string, std::string>> drags = {};  // after the clicks
    double settle = 4;  // after each click
  };
  Json twelve = Json::array();
  for (int i = 0; i < 12; ++i) twelve.push_back({{"item", "spr_floormosaic_" + game::ho::Key(i)}});
  Json shine_found = Json::array();
  // The loop below sets the twelve found tasks to 0 while mmm stays at 1, the one left to click.
  Json shine_state = {{"shield_1", 0}, {"shield_2", 0}, {"shield_3", 0}, {"shield_4", 0}, {"mmm", 1}};
  for (int i = 0; i < 12; ++i) {
    shine_found.push_back({{"task", game::ho::Key(i)}, {"object", "spr_shine_" + game::ho::Key(i)}});
    shine_state[game::ho::Key(i)] = 0;
  }
  Json secrets_found = Json::array();
  for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee", "fff", "iii", "ggg", "hhh", "jjj", "kkk"})
    secrets_found.push_back({{"task", k}, {"object", std::string("spr_secrets_") + k}});
  Json reaper_obj = Json::object();
  for (int i = 0; i < 12; ++i) reaper_obj[game::ho::Key(i)] = true;
  const Json gone = Json::array({true, true, true, true, true, true});
  const Json reaper_state = {{"stage", 4},        {"ravens_count", 0}, {"ravens", gone},      {"bats_count", 0},
                             {"bats", gone},      {"obj_count", 12},   {"obj", reaper_obj}};
  Json reaper_found = Json::array();
  for (int i = 0; i < 12; ++i) reaper_found.push_back({{"item", "spr_reaperho_" + game::ho::Key(i)}});
  // Fourteen found, both places open: the last find runs the amulet's finale.
  Json treasury_found = Json::array(), treasury_objs = Json::object();
  for (int i = 0; i < 14; ++i) {
    treasury_found.push_back({{"task", game::ho::Key(i)}, {"object", "spr_treasuryho_" + game::ho::Key(i)}});
    treasury_objs[game::ho::Key(i)] = true;
  }
  // Fourteen of fifteen: the group counts add up to 0 + 0 + 1 = 1, the one object still to find,
  // ooo. In an untouched record they are 5 + 5 + 5 with objCount 0.
  const Json treasury = {{"done", 0}, {"start", 1},
                         {"state", {{"group", {0, 0, 1}}, {"objCount", 14}, {"objs", treasury_objs}}},
                         {"found", treasury_found}, {"unmark", {{"aaa", {{"done", 1}}}, {"kkk", {{"done", 1}}}}}};
  // Regale(11) leaves aaa, a piece, so that case ends with a drag while the others end with a
  // click.
  const Case cases[] = {
      {"secrets", {{"done", 0}, {"start", 1}, {"found", secrets_found}}, {"lll"}},
      {"guardroom",
       {{"done", 0}, {"start", 1}, {"state", {{"lll", 0}}}, {"found", Json::array()},
        {"unmark", {{"iii", {{"done", 1}}}, {"lll", {{"done", 1}}}}}},
       game::ho::Keys(12)},
      {"floormosaic", {{"done", 0}, {"start", 1}, {"state", 12}, {"found", twelve}}, {"mmm"}},
      {"shine", {{"done", 0}, {"start", 1}, {"state", shine_state}, {"found", shine_found}}, {"mmm"}},
      {"reaperho", {{"done", 0}, {"start", 1}, {"state", reaper_state}, {"found", reaper_found}}, {"mmm"}},
      {"regaleho", Regale(11), {}, {{"spr_regaleho_tr_aaa", "obj_regaleho_usezone_aaa"}}},
      {"treasuryho", treasury, {"ooo"}, {}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Replay env(c.scene);
    env.Play(c.win);
    ASSERT_EQ(env.Shown(), env.row.module());
    const Json std_before = env.save()["progress"]["std"];
    const size_t errors = env.engine().trace().Count("ERROR");
    // Set up before the last find, so that the reward would be caught whether it is given at the
    // win or when the dialog closes.
    svtest::Spy given("interface", {"InventoryItemAdd"});
    for (const std::string& k : c.clicks) {
      env.Click("spr_" + env.row.name + "_" + k);
      env.Settle(c.settle);
    }
    for (const auto& [from, onto] : c.drags) hoscenes::DragOnto(env, from, onto, 4);
    EXPECT_TRUE(eng::O("int_dialog_ho").visible());
    // Whole-object equality: state, found and unmark have to be gone, not only the two flags at 0.
    EXPECT_EQ(env.Scr()[env.row.win()], (Json{{"done", 0}, {"start", 0}}));
    EXPECT_EQ(env.Scr()[env.row.opn()]["done"], 0);
    EXPECT_EQ(env.engine().trace().Count("ERROR"), errors);
    env.Click("obj_int_dialog_ho_exit");
    env.Settle(4);
    EXPECT_EQ(env.go_back, 1);
    EXPECT_EQ(env.save()["progress"]["std"], std_before);
    for (const std::string& call : given.calls()) EXPECT_EQ(call.find(env.row.reward), std::string::npos) << call;
  }
}

// The skull scene's record: task n current on face s, the tasks before it found.
Json SkullsRecord(int n, int face) {
  static const char* const chain[] = {"lll", "aaa", "ddd", "bbb", "jjj", "ccc", "kkk", "fff", "eee", "hhh", "iii", "ggg"};
  Json found = Json::array();
  // n counts from 1, so n - 1 tasks are found: 1 gives an empty list, 12 gives eleven finds with
  // ggg current. Regale takes the number of finished turns instead, so Regale(11) corresponds to n
  // = 12.
  for (int i = 0; i < n - 1; ++i) found.push_back({{"task", chain[i]}, {"object", std::string("spr_magicskullsext_") + chain[i]}});
  return {{"done", 0}, {"start", 1}, {"state", {{"skull_state", face}, {"task_index", n}}}, {"found", found},
          {"unmark", Json::object()}};
}

TEST(HoReplay, TheSkullsReplayAsksForNoTipAndItsWinWritesNothingAfterTheReset) {
  {
    Replay env("magicskullsext");
    env.Play();
    ASSERT_EQ(env.Shown(), "ho_magicskullsext");
    EXPECT_EQ(env.Scr()["win_magicskullsext"]["state"], (Json{{"skull_state", 2}, {"task_index", 1}}));
    env.Click("spr_magicskullsext_lll");
    env.Settle(4);
    EXPECT_EQ(env.Scr()["win_magicskullsext"]["state"]["task_index"], 2);
    EXPECT_EQ(env.tips, 0);
  }
  Replay env("magicskullsext");
  // Task 12 is the last, and finding it must not store a new state after the reset; a late write
  // would add a state field and break the equality below.
  env.Play(SkullsRecord(12, 1));
  hoscenes::DragOnto(env, "spr_magicskullsext_tr_ggg", "obj_magicskullsext_use_ggg", 4);
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());
  EXPECT_EQ(env.Scr()["win_magicskullsext"], (Json{{"done", 0}, {"start", 0}}));
  env.Click("obj_int_dialog_ho_exit");
  env.Settle(4);
  EXPECT_EQ(env.go_back, 1);
  EXPECT_EQ(env.tips, 0);
}

// A second click zone of a find: fired out of turn, or while or after its
// find's answer runs, it reports nothing and writes nothing.
TEST(HoReplay, ASecondZoneOutOfTurnOrAfterItsFindChangesNothing) {
  struct Case {
    const char* scene;
    Json record;        // the scene's record when it is entered
    const char* first;  // clicked first, the zone fired while its answer runs; "" for none
    const char* zone;
    bool first_ends = false;  // the zone fired once the first click's answer has ended
  };
  auto treasury = [](bool aaa_open) {
    return Json{{"done", 0}, {"start", 1},
                {"state", {{"group", {5, 5, 5}}, {"objCount", 0}, {"objs", Json::object()}}},
                {"found", Json::array()},
                {"unmark", {{"aaa", {{"done", aaa_open ? 1 : 0}}}, {"kkk", {{"done", 0}}}}}};
  };
  // iii is the eleventh skull task: n = 5 is too early, n = 11 on face 2 is its turn with another
  // face up than 3, and n = 12 is after it. In the regalia, jjj is fifth and so out of turn at the
  // start, while Regale(1) and Regale(9) have just finished lll and hhh.
  const Case cases[] = {
      {"regaleho", nullptr, "", "obj_regaleho_jjj"},
      {"regaleho", Regale(1), "", "obj_regaleho_lll"},
      {"regaleho", Regale(9), "", "obj_regaleho_hhh"},
      {"magicskullsext", SkullsRecord(5, 3), "", "spr_magicskullsext_iii_dop_1"},
      {"magicskullsext", SkullsRecord(11, 2), "", "spr_magicskullsext_iii_dop_1"},
      {"magicskullsext", SkullsRecord(11, 3), "spr_magicskullsext_iii", "spr_magicskullsext_iii_dop_1"},
      {"magicskullsext", SkullsRecord(12, 3), "", "spr_magicskullsext_iii_dop_1"},
      {"treasuryho", treasury(false), "", "obj_treasuryho_aaa_1"},
      {"treasuryho", treasury(false), "", "obj_treasuryho_kkk_1"},
      {"treasuryho", treasury(false), "spr_treasuryho_bbb", "obj_treasuryho_bbb_2", true},
      {"treasuryho", treasury(true), "spr_treasuryho_aaa", "obj_treasuryho_aaa_1", true},
      {"onpanelhoext", nullptr, "spr_onpanelhoext_aaa", "obj_onpanelhoext_aaa_dop"},
      {"onpanelhoext", hoscenes::PanelRecord({"aaa"}, 1), "", "obj_onpanelhoext_aaa_dop"},
      {"onpanelhoext", hoscenes::PanelRecord(game::ho::Keys(8), 3), "", "obj_onpanelhoext_aaa_dop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " " + c.zone + " " + c.record.dump());
    hoscenes::HoEnv env(c.scene);
    env.wait = 4;
    env.Prepare(c.record);
    env.Enter();
    if (*c.first) env.Click(c.first);
    if (c.first_ends) env.Settle(env.wait);
    // Taken after the first click, so the changes it has made by then are already in and the
    // zone's effect can be told apart.
    const Json before = env.Win();
    const size_t dropped = env.Count("a second report");
    ASSERT_TRUE(eng::Exists(c.zone));
    env->input().Fire(*eng::O(c.zone).get(), eng::Ev::Down);
    EXPECT_EQ(env.Win(), before);
    env.Settle(env.wait);
    EXPECT_EQ(env.Win()["found"], before["found"]);
    // While the first answer is still running, its end may change other fields of the record, so
    // there only found is compared after the wait; the full record is compared where nothing else
    // was under way.
    if (!*c.first || c.first_ends) {
      EXPECT_EQ(env.Win(), before);
    }
    EXPECT_EQ(env.Count("a second report"), dropped);
  }
}

}  // namespace
