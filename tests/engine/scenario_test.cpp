// The front end's scenario commands, on a small fixture module and scene.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/quorvane/scenario.h"
#include "engine/api.h"
#include "engine/input.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Json;
using eng::Obj;
using Notes = std::vector<std::string>;

// The fixture module: its scene file lies beside its path in the fixture assets.
class Probe : public eng::Module {
 public:
  explicit Probe(Notes& notes) : Module("probe"), notes_(notes) {
    Def("Note", this, &Probe::Note);
    Def("Dropped", this, &Probe::Dropped);
    eng::Subscribe("Probe_Wait", [this](Json& p) {
      Obj("tmr_probe").timer_start(p.value("seconds", 0.0), "probe.Note('timer')");
    }, this);
    eng::Subscribe("Probe_Ping", [this](Json& p) { notes_.push_back("ping " + p.dump()); }, this);
    eng::Subscribe(eng::msg::kDebugKey, [this](Json& p) { notes_.push_back("key " + p.dump()); }, this);
  }

 private:
  void Note(std::string what) { notes_.push_back(what); }
  void Dropped() { notes_.push_back(eng::DropTest("spr_probe_key", "spr_probe_lock") ? "on lock" : "elsewhere"); }
  Notes& notes_;
};

class ScenarioRun : public ::testing::Test {
 protected:
  explicit ScenarioRun(bool debug = false) : e(Opts(debug)) {
    e->modules().Register("assets/enginetest/mod_probe", [this] { return std::make_unique<Probe>(notes); });
    e->modules().Load("assets/enginetest/mod_probe");
  }
  static eng::EngineOptions Opts(bool debug) {
    eng::EngineOptions o = qvtest::Options("");
    o.platform.debug = debug;
    return o;
  }
  // Runs lines one by one; gives what they printed.
  std::string Lines(const std::string& script) {
    out.str("");
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line)) sc.Line(line);
    return out.str();
  }
  Json Show(const std::string& what) { return Json::parse(Lines("show " + what)); }

  qvtest::TestEngine e;
  Notes notes;
  std::ostringstream out, err;
  qv::Scenario sc{*e, out, err};
};

TEST_F(ScenarioRun, ClickGoesThroughHitTestingSoABlockerTakesIt) {
  ASSERT_TRUE(eng::Exists("spr_probe_chest")) << "the module's scene file was loaded";
  Lines("click spr_probe_chest");
  EXPECT_EQ(notes, (Notes{"chest down", "chest up"}));
  Lines("show trace");

  notes.clear();
  Obj("spr_probe_curtain").visible(true);
  Lines("click spr_probe_chest");
  EXPECT_EQ(notes, (Notes{"chest leave", "curtain down"})) << "the hover moved onto the curtain";
  Json trace = Show("trace");
  EXPECT_NE(trace.dump().find("click on spr_probe_chest taken by spr_probe_curtain"), std::string::npos)
      << trace.dump();
  EXPECT_EQ(Show("trace"), Json::array()) << "only lines written since the last show";
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, HoverAndLeaveFireTheLeaveHandlerOnce) {
  Lines("hover spr_probe_chest\nleave spr_probe_chest");
  EXPECT_EQ(notes, Notes{"chest leave"});
  Lines("leave spr_probe_chest");
  EXPECT_EQ(notes, (Notes{"chest leave", "chest leave"})) << "an explicit leave fires even when not hovered";
}

TEST_F(ScenarioRun, DragCarriesTheObjectOntoTheTargetAndDrops) {
  Lines("drag spr_probe_key spr_probe_lock");
  EXPECT_EQ(notes, (Notes{"key start", "on lock"}));
  Json key = Show("object spr_probe_key");
  EXPECT_EQ(key["world"], Json::array({800, 300}));
  EXPECT_FALSE(sc.Line("drag spr_probe_chest spr_probe_lock"));
  EXPECT_NE(err.str().find("error: drag: spr_probe_chest is not draggable"), std::string::npos) << err.str();
}

TEST_F(ScenarioRun, AdvanceAndSettleMoveTheClock) {
  Lines("message Probe_Wait {\"seconds\": 1}\nadvance 0.5");
  EXPECT_TRUE(notes.empty());
  EXPECT_NEAR(Show("object tmr_probe")["remaining"].get<double>(), 0.5, 1e-9);
  Lines("advance 0.5");
  EXPECT_EQ(notes, Notes{"timer"});
  Lines("message Probe_Wait {\"seconds\": 7}\nsettle");
  EXPECT_EQ(notes, (Notes{"timer", "timer"}));
  EXPECT_NEAR(eng::Now(), 8, 1e-9);
  Lines("message Probe_Wait {\"seconds\": 7}\nsettle 2");
  EXPECT_EQ(notes.size(), 2u) << "settle stops at its limit";
  EXPECT_NEAR(eng::Now(), 10, 1e-9);
}

TEST_F(ScenarioRun, ShowObjectAndShowSave) {
  Json chest = Show("object spr_probe_chest");
  EXPECT_EQ(chest["name"], "spr_probe_chest");
  EXPECT_EQ(chest["kind"], "sprite");
  EXPECT_EQ(chest["x"], 200);
  EXPECT_EQ(chest["parent"], "room_probe");
  EXPECT_EQ(chest["on"]["down"], "probe.Note('chest down')");

  Lines("profile add Anna Maria\nprofile select Anna Maria");
  e->profiles().Record() = {{"currentprogress", "std"}, {"progress", {{"std", {{"chapter", "level"}}}}}};
  EXPECT_EQ(Show("save"), e->profiles().Record());
  EXPECT_EQ(Show("save /progress/std/chapter"), "level");
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, ProfileCommands) {
  EXPECT_EQ(Lines("profile list"), "[]\n");
  Lines("profile add Anna\nprofile add Jean Luc\nprofile select Jean Luc");
  EXPECT_EQ(Json::parse(Lines("profile list")), Json::array({"Anna", "Jean Luc"}));
  EXPECT_EQ(e->profiles().Current().name, "Jean Luc");
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(sc.Line("profile add Anna"));
  EXPECT_FALSE(sc.Line("profile select Nobody"));
  EXPECT_EQ(sc.errors(), 2);
}

TEST_F(ScenarioRun, MessageSendsItsParameterTable) {
  Lines("message Probe_Ping {\"room\": \"cellar\", \"n\": [1, 2]}\nmessage Probe_Ping");
  EXPECT_EQ(notes, (Notes{"ping {\"n\":[1,2],\"room\":\"cellar\"}", "ping {}"}));
}

TEST_F(ScenarioRun, KeyIsIgnoredWithoutTheDebugSwitch) {
  Lines("key 65\nshow trace");
  EXPECT_TRUE(notes.empty());
  EXPECT_TRUE(e->trace().Contains("key 65 ignored"));
}

class DebugScenarioRun : public ScenarioRun {
 protected:
  DebugScenarioRun() : ScenarioRun(true) {}
};

TEST_F(DebugScenarioRun, KeyReachesTheGameWithTheDebugSwitch) {
  Lines("key 65");
  EXPECT_EQ(notes, Notes{"key {\"key\":65}"});
}

TEST_F(ScenarioRun, ErrorsAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"fly spr_probe_key", "unknown command fly"},
      {"click", "an object name is needed"},
      {"click spr_missing", "no object spr_missing"},
      {"drag spr_probe_key", "an object and a target"},
      {"drag spr_probe_key spr_missing", "no object spr_missing"},
      {"advance soon", "advance"},
      {"advance -1", "advance"},
      {"advance inf", "advance"},
      {"advance nan", "advance"},
      {"settle forever", "settle"},
      {"settle inf", "settle"},
      {"key", "key"},
      {"key A", "key"},
      {"key 1e30", "key"},
      {"key 6.5", "key"},
      {"message", "a name is needed"},
      {"message Probe_Ping [1]", "JSON object"},
      {"message Probe_Ping {bad", "JSON object"},
      {"message Probe_Ping {\"a\": 1", "line 1, column 8"},
      {"show", "what to show"},
      {"show everything", "unknown item everything"},
      {"show object spr_missing", "no object spr_missing"},
      {"show save /nowhere", "nothing at /nowhere"},
      {"show save nowhere", "bad JSON pointer"},
      {"profile", "add, select or list"},
      {"profile add", "a name is needed"},
      {"profile rename Anna", "unknown operation rename"},
      {"type hello", "no text-entry field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    err.str("");
    EXPECT_FALSE(sc.Line(c.line));
    EXPECT_EQ(err.str().rfind("error: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
  }
  EXPECT_EQ(sc.errors(), static_cast<int>(std::size(cases)));
  EXPECT_DOUBLE_EQ(eng::Now(), 0) << "no refused advance moved the clock";
  EXPECT_TRUE(notes.empty());
}

TEST_F(ScenarioRun, AScriptWithAnErrorRunsToItsEndAndExitsWithOne) {
  std::istringstream script(
      "# a comment\n"
      "click spr_missing\n"
      "\n"
      "click spr_probe_chest\r\n"
      "profile add Anna\n"
      "profile select Anna\n");
  EXPECT_EQ(sc.Run(script), 1);
  EXPECT_EQ(notes, (Notes{"chest down", "chest up"}));
  EXPECT_TRUE(e->closed());
  EXPECT_EQ(sc.errors(), 1);
}

TEST_F(ScenarioRun, ACleanScriptExitsWithZeroAndQuitStopsIt) {
  std::istringstream script("click spr_probe_chest\nquit\nclick spr_probe_chest\n");
  EXPECT_EQ(sc.Run(script), 0);
  EXPECT_EQ(notes, (Notes{"chest down", "chest up"}));
}

TEST_F(ScenarioRun, OutputStaysValidJsonWhateverTheTextHolds) {
  Obj field = eng::Create(eng::Kind::TextEntry, "txt_probe_field", eng::InterfaceRoot());
  field.size(100, 30).input(true);
  e->input().Down({0, 0});
  Lines("type caf\xc3\n");
  EXPECT_NO_THROW(Show("object txt_probe_field"));
  Obj("spr_\xff").x(1);  // traced under its broken name
  EXPECT_NO_THROW(Show("trace"));
}

}  // namespace
