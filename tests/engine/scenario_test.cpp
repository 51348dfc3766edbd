// The front end's scenario commands, on a small fixture module and scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/quorvane/scenario.h"
#include "engine/api.h"
#include "engine/input.h"
#include "tests/support/front_run.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Json;
using eng::Obj;
using Notes = std::vector<std::string>;

// The fixture module: its scene file lies beside its path in the fixture assets.
class Probe : public eng::Module {
 public:
  // Def gives each handler the name that scene bindings and timers call it by, as in
  // "probe.Note('chest down')". All results go into the caller's vector through a reference, so
  // the tests can read and clear the notes while the module keeps running.
  explicit Probe(Notes& notes) : Module("probe"), notes_(notes) {
    Def("Note", this, &Probe::Note);
    Def("Dropped", this, &Probe::Dropped);
    Def("Moved", this, &Probe::Moved);
    Def("Grab", this, &Probe::Grab);
    eng::Subscribe("Probe_Wait", [this](Json& p) {
      // The timer ends by running a binding text, not a C++ callback, so its end shows up as a
      // "timer" note. A message without "seconds" starts it with 0.
      Obj("tmr_probe").timer_start(p.value("seconds", 0.0), "probe.Note('timer')");
    }, this);
    eng::Subscribe("Probe_Ping", [this](Json& p) { notes_.push_back("ping " + p.dump()); }, this);
    // The game closing itself, as its quit button does.
    eng::Subscribe("Probe_Close", [](Json&) { eng::E().Close(); }, this);
    // The two kinds of key press get different prefixes, "key " and "console key ", so a test can
    // tell which message came and that the other did not.
    eng::Subscribe(eng::msg::kDebugKey, [this](Json& p) { notes_.push_back("key " + p.dump()); }, this);
    eng::Subscribe(eng::msg::kConsoleKey, [this](Json& p) { notes_.push_back("console key " + p.dump()); }, this);
  }

 private:
  void Note(std::string what) { notes_.push_back(what); }
  void Dropped() { notes_.push_back(eng::DropTest("spr_probe_key", "spr_probe_lock") ? "on lock" : "elsewhere"); }
  // The stream prints numbers with its default six significant digits, so the expected texts are
  // rounded: a cursor at 602.8169... is noted as "move 602.817 ...".
  void Moved() {
    std::ostringstream s;
    s << "move " << eng::Cursor().x << " " << eng::Cursor().y;
    notes_.push_back(s.str());
  }
  // A press that drags another object, as some mini-games do.
  void Grab() {
    notes_.push_back("grab");
    // Starts the drag from inside the press handler and on an object other than the one pressed,
    // so the later drop is noted by obj_probe_null and not by the handle.
    eng::StartDrag("obj_probe_null");
  }
  Notes& notes_;
};

// Runs scenario lines against a live engine with the Probe module loaded. A test reads three
// channels: notes for what the game saw, out for what a command printed and err for why a line was
// refused.
class ScenarioRun : public ::testing::Test {
 protected:
  // The debug switch is an engine option, so it has to be known before the engine is built. The
  // module is registered and loaded in the body, when notes and the other members already exist
  // for the factory to use.
  explicit ScenarioRun(bool debug = false) : e(Opts(debug)) {
    e->modules().Register("assets/enginetest/mod_probe", [this] { return std::make_unique<Probe>(notes); });
    e->modules().Load("assets/enginetest/mod_probe");
  }
  // Static because it runs in the initialiser list, before any member of the fixture has been
  // built.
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
  // Parses the whole output, so the command must print exactly one JSON value. Anything else, such
  // as the empty output of a refused show, makes parse throw and fails the test.
  Json Show(const std::string& what) { return Json::parse(Lines("show " + what)); }

  qvtest::TestEngine e;
  Notes notes;
  std::ostringstream out, err;
  // Declared last: it takes the engine and both streams, which must be built before it.
  qv::Scenario sc{*e, out, err};
};

TEST_F(ScenarioRun, ClickGoesThroughHitTestingSoABlockerTakesIt) {
  ASSERT_TRUE(eng::Exists("spr_probe_chest")) << "the module's scene file was loaded";
  Lines("click spr_probe_chest");
  EXPECT_EQ(notes, (Notes{"chest down", "chest up"}));
  // The output is dropped on purpose. Showing the trace moves its mark past the first click, so
  // the later show holds just what the blocked click wrote.
  Lines("show trace");

  notes.clear();
  Obj("spr_probe_curtain").visible(true);
  Lines("click spr_probe_chest");
  // The first click left the cursor on the chest. The second moves it to the same point, where the
  // curtain now lies on top, so the chest gets a leave and neither a down nor an up.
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

// The moves a drag delivered, and the other notes in their order.
struct DragNotes {
  Notes moves, others;
};

// Parts the notes by the prefix "move "; rfind with position 0 matches at the start alone. Order
// is kept within each list, but how moves and other notes interleaved is lost.
DragNotes Split(const Notes& notes) {
  DragNotes d;
  for (const auto& n : notes) (n.rfind("move ", 0) == 0 ? d.moves : d.others).push_back(n);
  return d;
}

// The key is pressed at (600, 500) and each leg is cut into equal steps of at most 4 px, rounded
// up. 6 px gives 2 moves of 3 px. To (800, 300) is 282.84 px, so 71 moves of 200 / 71 = 2.817 px
// along each axis. By way of (600, 520) it is 20 / 4 = 5 moves, then 297.32 px in 75.
TEST_F(ScenarioRun, ADragMovesAlongItsPathAFrameEachAndDropsAtTheEnd) {
  struct Case {
    const char* line;
    size_t moves;  // one every 4 px, a frame after each
    Notes first;   // the first moves, in order
    const char* last;
    const char* drop;
  };
  const Case cases[] = {
      {"drag spr_probe_key 608 500 608 520", 7,
       {"move 604 500", "move 608 500", "move 608 504", "move 608 508", "move 608 512", "move 608 516"}, "move 608 520",
       "elsewhere"},
      {"drag spr_probe_key 606,500", 2, {"move 603 500"}, "move 606 500", "elsewhere"},
      {"drag spr_probe_key spr_probe_lock", 71, {"move 602.817 497.183"}, "move 800 300", "on lock"},
      {"drag spr_probe_key 600, 520 spr_probe_lock", 5 + 75, {"move 600 504", "move 600 508"}, "move 800 300",
       "on lock"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    notes.clear();
    // Every case drops the key somewhere else, so it is put back first; the expected moves all
    // start from (600, 500).
    Obj("spr_probe_key").pos(600, 500);
    double t0 = eng::Now();
    EXPECT_TRUE(sc.Line(c.line)) << err.str();
    DragNotes d = Split(notes);
    // Must be an ASSERT: the next check steps c.first.size() moves into the list, which would run
    // past its end if too few had come.
    ASSERT_EQ(d.moves.size(), c.moves);
    EXPECT_EQ(Notes(d.moves.begin(), d.moves.begin() + c.first.size()), c.first);
    EXPECT_EQ(d.moves.back(), c.last) << "the drop moves nothing more";
    EXPECT_EQ(d.others, (Notes{"key start", c.drop}));
    // Measured from t0 because the clock runs on from case to case. Only moves take time, a frame
    // of 1/60 s each: 7 moves take 7/60 s, and the press and the release add nothing.
    EXPECT_NEAR(eng::Now() - t0, c.moves / 60.0, 1e-9);
    // Drops the five characters of "move ". Every path in the table ends on whole numbers, so the
    // cursor read back as integers gives the same text.
    std::string at = d.moves.back().substr(5);
    Json cursor = Show("cursor");
    EXPECT_EQ(std::to_string(cursor["x"].get<int>()) + " " + std::to_string(cursor["y"].get<int>()), at);
  }
  Json key = Show("object spr_probe_key");
  EXPECT_EQ(key["world"], Json::array({800, 300})) << "the object kept its grab offset to the cursor";
}

// Positions are centres. A curtain at x 450 reaches 450 + 150 = 600 and hides the key's left half,
// 580 to 600; at (600, 500) it spans 450 to 750 and hides all of it. A key at x 1100 starts at
// 1080, beyond the 1024 wide field.
TEST_F(ScenarioRun, ADragPressesWhereTheHitTestFindsTheObject) {
  struct Case {
    const char* name;
    std::function<void()> cover;
    bool reached;
  };
  // The curtain is 300 wide at (200, 200); the key 40 wide.
  const Case cases[] = {
      {"uncovered", [] {}, true},
      {"its left half covered", [] { Obj("spr_probe_curtain").visible(true).pos(450, 450); }, true},
      {"covered whole", [] { Obj("spr_probe_curtain").visible(true).pos(600, 500); }, false},
      {"outside the field", [] { Obj("spr_probe_key").pos(1100, 500); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes.clear();
    err.str("");
    // Undoes what the case before set up, so that each cover starts from a hidden curtain and a
    // free key.
    Obj("spr_probe_curtain").visible(false).pos(200, 200);
    Obj("spr_probe_key").pos(600, 500);
    c.cover();
    const bool ok = sc.Line("drag spr_probe_key 800 300");
    if (!c.reached) {
      EXPECT_FALSE(ok);
      EXPECT_TRUE(err.str().starts_with("<stdin>:")) << err.str();
      EXPECT_TRUE(err.str().ends_with(": drag: no point of spr_probe_key is reachable\n")) << err.str();
      EXPECT_EQ(notes, Notes{}) << "nothing pressed, nothing dragged";
      continue;
    }
    EXPECT_TRUE(ok) << err.str();
    DragNotes d = Split(notes);
    ASSERT_FALSE(d.moves.empty());
    // stod reads the x after "move " and stops at the space before the y.
    EXPECT_GT(std::stod(d.moves.front().substr(5)), 600) << d.moves.front() << ": pressed beside the curtain";
    EXPECT_EQ(d.others, (Notes{"key start", "on lock"}));
  }
  // Widening to 1366 makes the field run from -171 to 1195, so the key's 1080 to 1120 lies inside
  // and the drag refused above now works.
  e->display().app_w = 1366;
  Obj("spr_probe_curtain").visible(false);
  Obj("spr_probe_key").pos(1100, 500);
  EXPECT_TRUE(sc.Line("drag spr_probe_key 800 300")) << "a wide screen's field reaches it";
}

TEST_F(ScenarioRun, ADragThatAPressStartedIsFollowedToItsDrop) {
  // The handle is pressed at (100, 600): 12 px give the moves to 104, 108 and 112, and the 4 px
  // down give one more.
  Lines("drag spr_probe_handle 112 600 112 604");
  EXPECT_EQ(notes, (Notes{"grab", "move 104 600", "move 108 600", "move 112 600", "move 112 604", "null drop"}))
      << "the release is the drop, not a mouse up";

  notes.clear();
  Lines("down spr_probe_handle\nhover 130 600\nup 140,600\nup spr_probe_handle");
  EXPECT_EQ(notes, (Notes{"grab", "move 130 600", "move 140 600", "null drop", "handle up"}))
      << "by hand: the cursor moves the drag, the release drops it, a later up is a mouse up";
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, APressThatStartsNoDragMovesTheMouseHeldDown) {
  // The chest is pressed at (200, 200) both times. A release 20 px below is still on it and gives
  // "chest up"; 200 px below is off it, so a leave comes on the way and no up.
  Lines("show trace\ndrag spr_probe_chest 200 220\ndrag spr_probe_chest 200 400");
  EXPECT_EQ(notes, (Notes{"chest down", "chest up", "chest down", "chest leave"}));
  // 20 / 4 = 5 moves and 200 / 4 = 50 moves at a frame each: the held mouse takes the same steps
  // as a real drag.
  EXPECT_NEAR(eng::Now(), (5 + 50) / 60.0, 1e-9);
  EXPECT_NE(Show("trace").dump().find("drag of spr_probe_chest: its press started no drag"), std::string::npos);
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, HoverMovesTheCursorToAPointOrAnObject) {
  Lines("hover spr_probe_chest\nhover 700 700");
  EXPECT_EQ(notes, Notes{"chest leave"});
  EXPECT_EQ(Show("cursor")["x"], 700);
  Lines("click 200,200");
  EXPECT_EQ(notes, (Notes{"chest leave", "chest down", "chest up"}));
}

// The clock adds up over the test: two advances of 0.5 end the first timer at 1, settle runs the 7
// s timer out at 8, and settle 2 stops at 10 with 5 s of the last timer still to go.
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

  // The name is the whole rest of the line, so it may hold spaces.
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
}

// A refusal says why, as the profile store answered.
TEST_F(ScenarioRun, ARefusedProfileSaysWhy) {
  Lines("profile add Anna");
  const std::string dir = e->profiles().dir();
  struct Case {
    std::string line;
    std::string why;
    // A row without its own step does nothing here and runs in the state the rows before it left.
    std::function<void()> before = [] {};
  };
  // The order of the rows matters. The limit of 1 stays until the next row raises it to 8, and the
  // folder made there also blocks the select after it, until the last row removes it.
  const Case cases[] = {
      {"profile add Anna", "profile add Anna: the name is taken"},
      {"profile add " + std::string(257, 'n'), "profile add " + std::string(257, 'n') + ": the name is longer than 256 bytes"},
      {"profile add caf\xc3", "profile add caf\xc3: the name is not UTF-8 text"},
      {"profile add Bert", "profile add Bert: the list is full (1 profiles)", [this] { e->profiles().SetMax(1); }},
      // The list's next file cannot be made: the folder takes no new list.
      {"profile add Bert", "profile add Bert: the profile list cannot be written in " + dir,
       [&] {
         e->profiles().SetMax(8);
         std::filesystem::create_directory(dir + "/profiles.json.tmp");
       }},
      {"profile select Anna", "profile select Anna: the profile list cannot be written in " + dir},
      {"profile select Nobody", "profile select Nobody: no profile of that name",
       [&] { std::filesystem::remove(dir + "/profiles.json.tmp"); }},
  };
  int line = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    err.str("");
    c.before();
    EXPECT_FALSE(sc.Line(c.line));
    EXPECT_EQ(err.str(), "<stdin>:" + std::to_string(++line) + ": " + c.why + "\n");
  }
  // A refused add must leave nothing behind in the list, even when it failed only at the writing.
  EXPECT_EQ(e->profiles().List(), std::vector<std::string>{"Anna"});
}

TEST_F(ScenarioRun, MessageSendsItsParameterTable) {
  Lines("message Probe_Ping {\"room\": \"cellar\", \"n\": [1, 2]}\nmessage Probe_Ping");
  // Keys are dumped in sorted order, so "n" comes before "room" although the script gave them the
  // other way round. A message without a table arrives as an empty object.
  EXPECT_EQ(notes, (Notes{"ping {\"n\":[1,2],\"room\":\"cellar\"}", "ping {}"}));
}

class DebugScenarioRun : public ScenarioRun {
 protected:
  DebugScenarioRun() : ScenarioRun(true) {}
};

// One press, one message: the console's "I" is not also the game's cheat key.
TEST_F(DebugScenarioRun, AKeyReachesTheGameAndAConsoleKeyTheConsoleOnce) {
  Lines("key 73");
  EXPECT_EQ(notes, (Notes{"key {\"key\":73}"}));
  notes.clear();
  Lines("consolekey 73");
  EXPECT_EQ(notes, (Notes{"console key {\"key\":73}"}));
  EXPECT_EQ(sc.errors(), 0);
}

TEST_F(ScenarioRun, ErrorsAreReportedAndTheRunGoesOn) {
  struct Case {
    const char* line;
    const char* reason;
  };
  // The limit on moves holds for the whole path, not for a leg: 29500 px is 7375 moves, and going
  // there, back and there again makes 22125. In the unclosed table, {"a": 1 has 7 characters, so
  // the parser reports column 8, where the text ends.
  const Case cases[] = {
      {"fly spr_probe_key", "unknown command 'fly'"},
      {"click", "an object name or a point is needed"},
      {"click spr_missing", "no object spr_missing"},
      {"drag spr_probe_key", "an object and where to drag it"},
      {"drag spr_probe_key spr_missing", "no object spr_missing"},
      {"drag spr_probe_key 10", "bad point 10"},
      {"drag spr_probe_key 10 x", "bad point 10 x"},
      {"drag spr_probe_key 10 1e999", "bad point 10 1e999"},
      {"drag spr_probe_key -1e300 1e300", "bad point -1e300 1e300"},
      {"drag spr_probe_key 600 30000 600 500 600 30000", "the path needs 22125 moves, at most 16384"},
      {"drag spr_probe_key 10 20 30", "bad point 30"},
      {"drag 10 20 30 40", "10 is a point, not an object"},
      {"hover", "an object name or a point"},
      {"hover 5", "bad point 5"},
      {"hover 1 2 3 4", "one object or one point"},
      {"down spr_missing", "no object spr_missing"},
      {"platform", "set FACT VALUE"},
      {"platform get language", "set FACT VALUE"},
      {"platform set", "a fact name"},
      {"platform set volume 3", "unknown fact volume"},
      {"platform set sound_device maybe", "takes 1, 0, true or false"},
      {"platform set language", "a value is needed"},
      {"advance soon", "advance"},
      {"advance -1", "advance"},
      {"advance inf", "advance"},
      {"advance nan", "advance"},
      {"advance 1e9", "at most 3600 seconds"},
      {"advance 3600.5", "at most 3600 seconds"},
      {"settle 1e9", "at most 3600 seconds"},
      {"settle forever", "settle"},
      {"settle inf", "settle"},
      {"key", "key"},
      {"key A", "key"},
      {"key 1e30", "key"},
      {"key 6.5", "key"},
      // Without the debug switch the engine drops them: no chapter jump, no cheat.
      {"key 112", "key: debug keys need --debug"},
      {"consolekey 66", "consolekey: debug keys need --debug"},
      {"back", "back: the back key is a phone's (--platform android)"},
      {"message", "a name is needed"},
      {"message Probe_Ping [1]", "JSON object"},
      {"message Probe_Ping {bad", "JSON object"},
      {"message Probe_Ping {\"a\": 1", "line 1, column 8"},
      {"message Probe_Pong", "message: nothing listens to Probe_Pong"},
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
  int line = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    err.str("");
    EXPECT_FALSE(sc.Line(c.line));
    EXPECT_EQ(err.str().rfind("<stdin>:" + std::to_string(++line) + ": ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find(c.reason), std::string::npos) << err.str();
  }
  // Each refused line counts as one error, and the run carries on after it.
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
  EXPECT_EQ(err.str(), "<stdin>:2: click: no object spr_missing\n");
}

TEST_F(ScenarioRun, ALineLeftWhenTheGameClosedItselfIsAnError) {
  std::istringstream script("message Probe_Close\n# the end\n\nclick spr_probe_chest\nshow room\n");
  EXPECT_EQ(sc.Run(script), 1);
  EXPECT_EQ(err.str(), "<stdin>:4: the game has closed: 'click' and the lines after it did not run\n");
  EXPECT_TRUE(notes.empty());
}

TEST_F(ScenarioRun, AGameThatClosesAtTheScriptsEndExitsWithZero) {
  std::istringstream script("message Probe_Close\n# the end\n\n");
  EXPECT_EQ(sc.Run(script), 0);
  EXPECT_EQ(err.str(), "");
}

TEST_F(ScenarioRun, ACleanScriptExitsWithZeroAndQuitStopsIt) {
  std::istringstream script("click spr_probe_chest\nquit\nclick spr_probe_chest\n");
  // Unlike a game that closes itself, quit ends the script on purpose: the click after it neither
  // runs nor counts as an error.
  EXPECT_EQ(sc.Run(script), 0);
  EXPECT_EQ(notes, (Notes{"chest down", "chest up"}));
}

TEST_F(ScenarioRun, OutputStaysValidJsonWhateverTheTextHolds) {
  Obj field = eng::Create(eng::Kind::TextEntry, "txt_probe_field", eng::InterfaceRoot());
  field.size(100, 30).input(true);
  // Pressing on the field makes it the one typed into; without such a field, type is refused.
  e->input().Down({0, 0});
  // The byte c3 opens a two-byte UTF-8 character that never ends, so the field holds text that is
  // not valid UTF-8, and show must still print JSON that parses.
  Lines("type caf\xc3\n");
  EXPECT_NO_THROW(Show("object txt_probe_field"));
  Obj("spr_\xff").x(1);  // traced under its broken name
  EXPECT_NO_THROW(Show("trace"));
}

}  // namespace

namespace {

using qvtest::FrontRun;

// Runs the front end with a callback that registers no modules, so these tests cover the command
// line and the engine's own commands.
FrontRun Front(std::vector<std::string> args) { return qvtest::Front(std::move(args), [](eng::Modules&) {}, {QV_FIXTURE_ROOT}); }

TEST(FrontEnd, PlatformFactsFromTheCommandLine) {
  qvtest::TempDir dir;
  std::string script = dir.path() + "/facts.qvs";
  // The temporary stream closes at the end of the statement, so the script is fully written before
  // the front end opens it.
  std::ofstream(script) << "show platform\nplatform set internet 0\nshow platform\n";
  FrontRun r = Front({"--data-dir", dir.path(), "--platform-fact", "sound_device=0", "--platform-fact",
                      "device_model=Tab 7=2", "--platform-fact", "consent=1", "run", script});
  ASSERT_EQ(r.rc, 0) << r.err;
  std::istringstream lines(r.out);
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  Json a = Json::parse(first), b = Json::parse(second);
  EXPECT_EQ(a["sound_device"], false);
  EXPECT_EQ(a["device_model"], "Tab 7=2") << "the value is all after the first =";
  // Facts keep their own types: consent stays the text "1", while sound_device and internet turn 0
  // and 1 into booleans.
  EXPECT_EQ(a["consent"], "1");
  EXPECT_EQ(a["internet"], true);
  EXPECT_EQ(b["internet"], false) << "the script's change is the answer from then on";
  EXPECT_EQ(b["sound_device"], false);

  struct Bad {
    const char* fact;
    const char* reason;
  };
  for (const Bad& bad : {Bad{"volume=3", "unknown fact volume"}, Bad{"sound_device", "takes FACT=VALUE"},
                         Bad{"internet=yes", "takes 1, 0, true or false"}, Bad{"language=", "a value is needed"}}) {
    SCOPED_TRACE(bad.fact);
    FrontRun f = Front({"--data-dir", dir.path(), "--platform-fact", bad.fact, "run", script});
    // A bad command line exits with 2, apart from the 1 of a script that ran with errors.
    EXPECT_EQ(f.rc, 2);
    EXPECT_EQ(f.err.rfind("error: --platform-fact", 0), 0u) << f.err;
    EXPECT_NE(f.err.find(bad.reason), std::string::npos) << f.err;
    EXPECT_EQ(f.out, "") << "nothing ran";
  }

  FrontRun help = Front({"--help"});
  for (const char* form : {"--platform-fact FACT=VALUE", "drag NAME WHERE...", "hover WHERE", "platform set FACT VALUE",
                           "at most 3600 s at a time", "MAX at most 3600"})
    EXPECT_NE(help.out.find(form), std::string::npos) << form;
}

// The wide screen from the command line: the engine lays the field out for
// the width given, within a desktop window's bounds, and a width outside
// them is refused before anything runs.
TEST(FrontEnd, TheScreensWidthWithinTheDesktopsBounds) {
  qvtest::TempDir dir;
  std::string script = dir.path() + "/wide.qvs";
  std::ofstream(script) << "show screen\n";
  FrontRun wide = Front({"--data-dir", dir.path(), "--width", "1366", "run", script});
  ASSERT_EQ(wide.rc, 0) << wide.err;
  // The extra width is shared by both sides: (1024 - 1366) / 2 = -171 is the field's left edge.
  EXPECT_EQ(Json::parse(wide.out), Json::parse(R"({"w":1366,"h":768,"field":[-171,0,1366,768]})"));
  FrontRun plain = Front({"--data-dir", dir.path(), "run", script});
  EXPECT_EQ(Json::parse(plain.out), Json::parse(R"({"w":1024,"h":768,"field":[0,0,1024,768]})"));
  // The values just outside each bound, then texts that are not whole numbers: "1366px" must not
  // pass for its leading digits.
  for (const char* bad : {"1023", "1367", "wide", "1366px", ""}) {
    SCOPED_TRACE(bad);
    FrontRun f = Front({"--data-dir", dir.path(), "--width", bad, "run", script});
    EXPECT_EQ(f.rc, 2);
    EXPECT_NE(f.err.find("error: --width takes 1024 to 1366"), std::string::npos) << f.err;
    EXPECT_EQ(f.out, "") << "nothing ran";
  }
  EXPECT_NE(Front({"--help"}).out.find("--width W"), std::string::npos);
}

TEST(FrontEnd, WhatWentWrongAtStartUpIsPrintedWithOrWithoutTheTrace) {
  qvtest::TempDir dir;
  std::ofstream(dir.path() + "/settings.json") << "{\"gamma\": oops}";
  // The brackets balance, so the list is well-formed JSON and is refused for its depth alone, 300
  // levels against 256.
  std::ofstream(dir.path() + "/profiles.json") << std::string(300, '[') + std::string(300, ']');
  std::string script = dir.path() + "/empty.qvs";
  std::ofstream(script) << "quit\n";
  // Bytes are counted from 1: {"gamma": and the space take 10, so the stray word starts at byte
  // 11.
  const std::string settings = "settings unreadable: " + dir.path() + "/settings.json: not valid JSON at byte 11";
  const std::string list = "profile list damaged: " + dir.path() + "/profiles.json: nested deeper than 256 levels";

  FrontRun quiet = Front({"--data-dir", dir.path(), "run", script});
  // Damaged files are warned about but do not stop the run or change its exit code.
  EXPECT_EQ(quiet.rc, 0) << quiet.err;
  EXPECT_NE(quiet.err.find("warning: " + settings), std::string::npos) << quiet.err;
  EXPECT_NE(quiet.err.find("warning: " + list), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.out, "");

  std::ofstream(dir.path() + "/settings.json") << "{\"gamma\": oops}";  // the close wrote fresh settings
  FrontRun traced = Front({"--data-dir", dir.path(), "--trace", "run", script});
  EXPECT_NE(traced.out.find("trace: " + settings), std::string::npos) << traced.out;
  EXPECT_LT(traced.out.find("trace: " + settings), traced.out.find("trace: damaged file kept as"))
      << "in the order written";
}

}  // namespace
