// What every scene does the same way around its own mechanics, over the scenes
// built on the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/story_places.h"
#include "game/levels/level/level.h"
#include "game/levels/levelext/levelext.h"
#include "tests/game/hoscenes/ho_scenes_env.h"

namespace {

using hoscenes::HoEnv;
using eng::Json;

// One row for each scene played by the tests over Scenes(). A nullptr begin_state equals the null
// that a record without a state gives back, so scenes without one need no case of their own.
// mid_way is handed over as the whole record, not merged into another.
struct Scene {
  const char* name;
  Json begin_state;  // nullptr: the scene keeps none
  Json mid_way;      // a record left half played
  const char* probe;  // an object the restore handler deletes or takes away; "" for none
};

// A record of a scene that was started and not won.
Json Record(Json state, Json found, Json unmark = Json::object()) {
  return {{"done", 0}, {"start", 1}, {"state", std::move(state)}, {"found", std::move(found)}, {"unmark", std::move(unmark)}};
}

// Builds a state whose counts and flags agree. Flag n is true once n is above the number left:
// with 2 left the six flags are false, false and four times true, with 6 left they are all false.
// A new row should go through here rather than set the two apart.
Json Reaper(int stage, int ravens, int bats, Json obj) {
  auto flags = [](int left) {
    Json f = Json::array();
    for (int n = 1; n <= 6; ++n) f.push_back(n > left);
    return f;
  };
  // The size is taken before obj is moved into the result.
  const size_t count = obj.size();
  return {{"stage", stage}, {"ravens_count", ravens}, {"ravens", flags(ravens)}, {"bats_count", bats},
          {"bats", flags(bats)}, {"obj_count", count}, {"obj", std::move(obj)}};
}

// Built once and shared by the tests, which just read it. The numbers inside a mid_way record have
// to fit each other, or the scene may take it for damaged: treasuryho has 4 + 5 + 5 left of 15,
// which goes with an objCount of 1.
const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> s = {
      {"secrets", nullptr,
       {{"done", 0}, {"start", 1}, {"found", {{{"task", "bbb"}, {"object", "spr_secrets_bbb"}}}},
        {"unmark", Json::object()}},
       ""},
      {"den", nullptr,
       {{"done", 0}, {"start", 1}, {"found", {{{"item", "spr_den_bbb"}}}},
        {"unmark", {{"aaa", {{"done", 1}}}, {"jjj", {{"done", 0}}}}}},
       "spr_den_bat_beetle"},
      {"guardroom", {{"lll", 2}},
       Record({{"lll", 2}}, {{{"task", "bbb"}, {"object", "spr_guardroom_bbb"}}},
              {{"iii", {{"done", 1}}}, {"lll", {{"done", 0}}}}),
       "spr_guardroom_crowbar"},
      {"shine",
       {{"group_1", 0}, {"group_2", 0}, {"group_3", 0}, {"group_4", 0},
        {"shield_1", 1}, {"shield_2", 1}, {"shield_3", 1}, {"shield_4", 1}},
       Record({{"group_1", 0}, {"group_2", 0}, {"group_3", 0}, {"group_4", 0},
               {"shield_1", 1}, {"shield_2", 1}, {"shield_3", 1}, {"shield_4", 1}, {"bbb", 0}},
              {{{"task", "bbb"}, {"object", "spr_shine_bbb"}}}),
       ""},
      {"reaperho", Reaper(1, 6, 6, Json::object()),
       Record(Reaper(3, 0, 0, {{"bbb", true}}), {{{"item", "spr_reaperho_bbb"}, {"object", "spr_spr_reaperho_bbb"}}}),
       "spr_reaperho_bbb_sh"},
      {"floormosaic", 0, Record(1, {{{"item", "spr_floormosaic_bbb"}}}), ""},
      {"gryphonho", {{"objs", Json::object()}, {"count", 0}},
       Record({{"objs", {{"bbb", true}}}, {"count", 1}}, {{{"task", "bbb"}, {"object", "spr_gryphonho_bbb"}}},
              {{"lll", {{"done", 1}}}, {"iii", {{"done", 0}}}, {"jjj", {{"done", 0}}}}),
       "obj_gryphonho_anim_gryphon_l_branch"},
      {"mirrorho",
       {{"stage", 1}, {"stage_progress", 0}, {"obj_found", Json::object()}, {"finish", false}, {"key_last", "none"}},
       Record({{"stage", 1}, {"stage_progress", 1}, {"obj_found", {{"bbb", true}}}, {"finish", false}, {"key_last", "none"}},
              {{{"task", "bbb"}, {"object", "spr_mirrorho_bbb"}}}),
       ""},
      {"regaleho", {{"obj_count", 0}, {"activeTask", {"lll"}}, {"found", Json::object()}},
       Record({{"obj_count", 1}, {"activeTask", {"fff"}}, {"found", {{"lll", true}}}},
              {{{"task", "lll"}, {"object", "spr_regaleho_lll"}}}),
       ""},
      {"treasuryho", {{"group", {5, 5, 5}}, {"objCount", 0}, {"objs", Json::object()}},
       Record({{"group", {4, 5, 5}}, {"objCount", 1}, {"objs", {{"bbb", true}}}},
              {{{"task", "bbb"}, {"object", "spr_treasuryho_bbb"}}}, {{"aaa", {{"done", 1}}}, {"kkk", {{"done", 0}}}}),
       "obj_treasuryho_aaa_click_unmark"},
      {"onstoneext", {{"obj", {{"aaa", false}, {"bbb", false}, {"ccc", false}, {"ddd", false}, {"eee", false},
                               {"fff", false}, {"ggg", false}, {"hhh", false}, {"iii", false}, {"jjj", false},
                               {"kkk", false}, {"lll", false}, {"mmm", false}}}},
       Record({{"obj", {{"aaa", true}}}}, {{{"task", "aaa"}, {"object", "spr_onstoneext_aaa"}}}), ""},
      {"magicskullsext", {{"skull_state", 2}, {"task_index", 1}},
       Record({{"skull_state", 1}, {"task_index", 3}},
              {{{"task", "lll"}, {"object", "spr_magicskullsext_lll"}}, {{"task", "aaa"}, {"object", "spr_magicskullsext_aaa"}}}),
       ""},
      {"onpanelhoext", hoscenes::PanelState({}, 1),
       Record(hoscenes::PanelState({"bbb"}, 1), {{{"task", "bbb"}, {"object", "spr_onpanelhoext_bbb"}}}), ""},
  };
  return s;
}

// Gives the file names of the sounds on the music channel. A path without a slash comes out whole,
// as npos + 1 wraps round to 0.
std::vector<std::string> Music() {
  std::vector<std::string> out;
  for (const auto& s : eng::E().runtime().Sounds())
    if (s.channel == eng::SoundChannel::Music) out.push_back(s.path.substr(s.path.rfind('/') + 1));
  return out;
}

TEST(HoFrame, TheFirstEntryStartsTheRecordsAndShowsThePanelWithTheSceneMusicAlone) {
  for (const Scene& sc : Scenes()) {
    SCOPED_TRACE(sc.name);
    HoEnv env(sc.name);
    env.wait = 4;
    env.Prepare();
    // Before the first entry the record has neither finds nor a state; the entry adds them.
    EXPECT_EQ(env.Win(), (Json{{"done", 0}, {"start", 0}}));
    env.Enter();
    EXPECT_EQ(env.Progress()[env.row.opn()]["done"], 1);
    EXPECT_EQ(env.Win()["start"], 1);
    EXPECT_EQ(env.Win()["found"], Json::array());
    EXPECT_EQ(env.Win()["state"], sc.begin_state);
    Json unmark = Json::object();
    // Each marked key starts with no step done. A scene without marked keys is left with an empty
    // object, not with a missing one.
    for (const std::string& k : env.row.marked) unmark[k] = {{"done", 0}};
    EXPECT_EQ(env.Win()["unmark"], unmark);
    // The whole list is compared, so music of the exit room still playing beside the scene's own
    // would fail here.
    EXPECT_EQ(Music(), std::vector<std::string>{"aud_ho_mus"});
    // The hint record names the way in.
    const game::HintRecord& hint = game::CommonImpl::Get()->hint.at(env.row.win());
    EXPECT_EQ(hint.type, "win");
    EXPECT_EQ(hint.room, env.row.exit);
    EXPECT_EQ(hint.zz, env.row.module());
    EXPECT_EQ(hint.zz_gate, env.row.entry_gate());
    EXPECT_EQ(game::G().relations[env.row.module()]["exitroom"], env.row.exit);
    if (env.row.panel == game::ho::Panel::Items) {
      size_t shown = 0;
      // Each picture that exists adds 1. For floormosaic that makes 12 out of 13 keys.
      for (const std::string& k : env.row.keys) shown += eng::Exists("itm_int_itempanel_" + env.row.name + "_" + k);
      // The last picture of these two waits for the others.
      const bool held_back = env.row.name == "reaperho" || env.row.name == "floormosaic";
      EXPECT_EQ(shown, env.row.keys.size() - (held_back ? 1 : 0));
    }

    // A copy of the record, to show that a second entry starts nothing over.
    const Json before = env.Win();
    env.Leave();
    EXPECT_EQ(env.Shown(), env.row.exit);
    const std::vector<std::string> music = Music();
    EXPECT_EQ(std::count(music.begin(), music.end(), "aud_ho_mus"), 0);
    env.Enter();
    EXPECT_EQ(env.Win(), before);
  }
}

TEST(HoFrame, AReloadMidWayRestoresTheLookBeforePreOpenAndTheFindsStayFound) {
  for (const Scene& sc : Scenes()) {
    SCOPED_TRACE(sc.name);
    HoEnv env(sc.name);
    env.wait = 4;
    env.Prepare(sc.mid_way);
    // What PreOpen finds when it starts.
    bool probe_gone = false;
    eng::Module* m = eng::Mod(env.row.module());
    ASSERT_NE(m, nullptr);
    // The scene's own PreOpen is fetched before Def puts the watching one in its place, otherwise
    // there would be nothing left to pass the call on to.
    eng::Fn own = m->Op("PreOpen");
    const std::string probe = sc.probe;
    m->Def("PreOpen", [own, probe, &probe_gone](const eng::Args& a) -> eng::Value {
      // Deleted and inactive both count as gone, since scenes take their objects away in either
      // manner. With an empty probe the flag stays false, which is what the check after the entry
      // expects.
      probe_gone = !probe.empty() && (!eng::Exists(probe) || !eng::O(probe).active());
      return own(a);
    });
    env.Enter();
    // The watcher holds probe_gone by reference, and env outlives that variable, so the own
    // handler goes back before the block ends.
    m->Def("PreOpen", own);
    EXPECT_EQ(probe_gone, !probe.empty());
    EXPECT_EQ(env.Win()["found"], sc.mid_way["found"]);
    // onstoneext has aaa as its find. In regaleho and magicskullsext the record does not list bbb,
    // yet it takes no click there either.
    const std::string bbb = env.row.name == "onstoneext" ? "spr_onstoneext_aaa" : "spr_" + env.row.name + "_bbb";
    // Found objects are gone, hidden or shown found, and take no click.
    EXPECT_FALSE(env.Input(bbb));
  }
}

TEST(HoFrame, ADamagedSavedStateStartsTheSceneAfreshWithATraceLine) {
  // Each state breaks its scene's rules in its own way: a value out of range (guardroom starts lll
  // at 2, here it is 3), a wrong type ("twelve", "yes"), an unknown key (zzz) or parts that do not
  // fit together.
  const std::pair<const char*, Json> bad[] = {
      {"guardroom", {{"lll", 3}}},
      {"floormosaic", "twelve"},
      {"gryphonho", {{"objs", {{"aaa", 1}}}, {"count", 1}}},
      {"mirrorho", {{"stage", 5}, {"stage_progress", 0}, {"obj_found", Json::object()}, {"finish", false}, {"key_last", "none"}}},
      {"regaleho", {{"obj_count", 1}, {"activeTask", {"zzz"}}, {"found", Json::object()}}},
      {"onstoneext", {{"obj", {{"aaa", "yes"}}}}},
      {"magicskullsext", {{"skull_state", 0}, {"task_index", 3}}},
      {"reaperho", [] {
         Json s = Reaper(2, 0, 6, Json::object());
         // Six flags less the last one leave five, while the rest of the state stays well formed.
         s["ravens"].erase(5);
         return s;
       }()},
      {"treasuryho", {{"group", {5, 6, 5}}, {"objCount", 0}, {"objs", Json::object()}}},
      // A stage reached before the last one is done.
      {"onpanelhoext", hoscenes::PanelState({"aaa"}, 2)},
  };
  for (const auto& [name, state] : bad) {
    SCOPED_TRACE(name);
    HoEnv env(name);
    env.wait = 4;
    env.Prepare({{"done", 0}, {"start", 1}, {"found", Json::array()}, {"state", state}});
    // The count is taken before the entry, so that exactly one new line is asked for, not one or
    // more.
    const size_t before = env.Count("is damaged; the scene starts afresh");
    env.Enter();
    EXPECT_EQ(env.Count("is damaged; the scene starts afresh"), before + 1);
    // The state is compared where the names match, so a scene listed in bad needs its row in
    // Scenes() too.
    for (const Scene& sc : Scenes())
      if (std::string(sc.name) == name) {
        EXPECT_EQ(env.State(), sc.begin_state);
      }
  }
}

// A typo in one binding of a scene's file costs that binding alone: the
// scene is there to play and to leave.
TEST(HoFrame, AScenesFileWithOneBadBindingIsPlayedAndLeft) {
  namespace fs = std::filesystem;
  const std::string file = "assets/levels/level/ho_den/mod_den.scene.json";
  eng::EngineOptions opt = qvtest::Options("");
  std::string text;
  // The first root that holds the file is the one read.
  for (const std::string& root : opt.asset_roots)
    if (std::ifstream in(fs::path(root) / file); in) {
      text.assign(std::istreambuf_iterator<char>(in), {});
      break;
    }
  const std::string good = "\"ho_den.unmark_aaa_1()\"";
  // Stops the test if the binding is no longer written like this, as replacing at npos would
  // throw.
  ASSERT_NE(text.find(good), std::string::npos);
  // The closing bracket is dropped and the quotes stay, so the file is still proper JSON and just
  // this one binding can not be read.
  text.replace(text.find(good), good.size(), "\"ho_den.unmark_aaa_1(\"");
  // Made before env and so removed after it; the engine has the folder for as long as it runs.
  qvtest::TempDir dir;
  fs::create_directories((fs::path(dir.path()) / file).parent_path());
  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // engine starts.
  std::ofstream(fs::path(dir.path()) / file) << text;
  // Put in front of the other roots, so the changed copy is found before the good one.
  opt.asset_roots.insert(opt.asset_roots.begin(), dir.path());

  HoEnv env("den", std::move(opt));
  env.Prepare();
  env.Enter();
  // The bad binding is traced under its object, whereas a refused file would have cost the scene
  // all its objects.
  EXPECT_GE(env.Count("object spr_den_bat_beetle: bad binding"), 1u);
  EXPECT_EQ(env.Count("refused: "), 0u) << "the file is kept";
  EXPECT_TRUE(eng::Exists("spr_den_bat_beetle"));
  EXPECT_EQ(env.Tap("spr_den_bbb"), "spr_den_bbb");
  EXPECT_EQ(env.FoundKeys(), (std::vector<std::string>{"bbb"}));
  env.Leave();
  EXPECT_EQ(env.Shown(), env.row.exit);
}

// An exit room still without a scene of its own, holding the entry gate as
// its scene will.
class GatedRoom : public eng::Module {
 public:
  // The room's node is made only if it is missing, so a second Init does not make another. The
  // gate is put on that node, which therefore has to exist first.
  GatedRoom(const std::string& room, std::string gate) : eng::Module(room), gate_(std::move(gate)) {
    Def("Init", [this](const eng::Args&) -> eng::Value {
      if (!eng::Exists(name())) eng::Create(eng::Kind::Node, name(), eng::O("room_hub"));
      fx::Gate(gate_, name(), 512, 300);
      return {};
    });
  }

 private:
  std::string gate_;
};

TEST(HoFrame, AWonSceneGivesItsRewardAgainAfterAReloadAndItsGateStaysGone) {
  for (const Scene& sc : Scenes()) {
    SCOPED_TRACE(sc.name);
    HoEnv env(sc.name);
    env.Prepare();
    ASSERT_TRUE(eng::Exists(env.row.entry_gate()));
    if (env.gate_put) {
      // Copied into the factory by value, since it is called later, when the reload builds the
      // room.
      const std::string exit = env.row.exit, gate = env.row.entry_gate();
      env->modules().Register("assets/levels/" + env.row.level + "/" + exit + "/mod_" + env.row.exit_short(),
                              [exit, gate] { return std::make_unique<GatedRoom>(exit, gate); });
    }
    // The win is written straight into the records instead of being played, with an empty found
    // list: done alone has to bring the reward.
    env.Progress()[env.row.opn()] = {{"done", 1}, {"start", 1}};
    env.Win() = {{"done", 1}, {"start", 1}, {"found", Json::array()}};
    // The records have to be in place before this, as the rooms and the bar are built anew from
    // them.
    env.Reload();
    EXPECT_TRUE(env.InBar(env.row.reward));
    EXPECT_FALSE(eng::Exists(env.row.entry_gate())) << "the reward takes the gate";
  }
}

// Each scene of the two chapters as a player meets it: its exit room holds
// the gate a press opens it by, and its own way back leads to that room.
TEST(HoFrame, EveryChaptersSceneOpensFromItsExitRoomsOwnGateAndLeadsBackThere) {
  for (const auto* places : {&game::MainPlaces(), &game::BonusPlaces()})
    for (const std::string& p : *places)
      if (p.rfind("ho_", 0) == 0) {
        // Cutting three letters takes off "ho_", so "ho_den" is looked up as "den".
        EXPECT_NE(game::ho::SceneRow(p.substr(3)), nullptr) << p << " plays on no frame";
      }
  // These are the game's own rows and not the Scenes() list of this test, so a scene without a row
  // there is covered here as well.
  for (const game::ho::Row& r : game::ho::Scenes()) {
    SCOPED_TRACE(r.name);
    HoEnv env(r.name);
    env.wait = 4;
    env.Prepare();
    if (!game::IsStandIn(r.exit)) {
      EXPECT_FALSE(env.gate_put) << r.exit << " holds no gate " << r.entry_gate();
    }
    env.Enter();
    env.Leave();
    EXPECT_EQ(env.Shown(), r.exit);
  }
}

TEST(HoFrame, EveryScenesEventsStandInItsStoryBeforeTheRewardIsUsed) {
  for (const game::ho::Row& r : game::ho::Scenes()) {
    SCOPED_TRACE(r.name);
    const std::vector<std::string>& names =
        r.level == "level" ? game::MainProgressNames() : game::BonusProgressNames();
    // An event that is not in the story gives the size of the list, one past its last place.
    auto at = [&](const std::string& ev) { return std::find(names.begin(), names.end(), ev) - names.begin(); };
    const long opn = at(r.opn()), win = at(r.win()), end = long(names.size());
    // With win known to be in the list, the two comparisons that follow also prove that the other
    // events are there, as a missing one would come out at end.
    ASSERT_LT(win, end);
    EXPECT_LT(opn, win);
    EXPECT_LT(at("opn_" + r.exit_short()), opn) << "the exit room comes first";
    // The first four letters give way to "use_": inv_magicwater becomes use_magicwater. It is
    // matched as the beginning of an event, so each use of the reward is checked, whatever follows
    // its name.
    const std::string use = "use_" + r.reward.substr(4);
    for (long i = 0; i < end; ++i)
      if (names[size_t(i)].rfind(use, 0) == 0) {
        EXPECT_LT(win, i) << names[size_t(i)];
      }
  }
  // The steps of marked keys are kept in the scene's record and must not appear as story events.
  for (const auto* names : {&game::MainProgressNames(), &game::BonusProgressNames()})
    for (const std::string& ev : *names) EXPECT_EQ(ev.find("_unmark"), std::string::npos) << ev;
}

}  // namespace
