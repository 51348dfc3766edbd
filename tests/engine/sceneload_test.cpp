// Scene files: checked whole, then built; loading again replaces.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/input.h"
#include "engine/sceneload.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Json;
using eng::Obj;

// The path also serves as the file's identity in the engine: the ownership messages checked
// further down spell it out, and a document built under this same path counts as an edit of the
// room file.
constexpr const char* kRoom = "assets/enginetest/room.scene.json";

// One document that must be refused. Its text has to parse as JSON, since Json::parse runs on it
// before the scene check; the fault belongs in what the JSON says, not in its syntax.
struct Malformed {
  const char* what;
  const char* doc;
  // Each text must occur somewhere in the error, in any order. The rest of the wording is left
  // free, so a message can be reworded without touching the table.
  std::vector<std::string> in_error;  // the object and the key, where there are ones
};

// The integers past an int are picked so that cutting them to 32 bits would give believable
// values: 4294967297 is 2^32 + 1 and would become 1 frame, and -9223372036854775807 would become
// blend 1. The range therefore has to be checked before the value is narrowed.
TEST(SceneCheck, RefusesMalformedDocumentsNamingWhatIsWrong) {
  const Malformed cases[] = {
      {"not an object", "[]", {"JSON object"}},
      {"no objects", "{}", {"objects"}},
      {"objects not a list", R"json({"objects": {}})json", {"objects"}},
      {"unknown top-level key", R"json({"objects": [], "level": 1})json", {"level"}},
      {"entry not an object", R"json({"objects": [5]})json", {"not a JSON object"}},
      {"missing name", R"json({"objects": [{"kind": "sprite"}]})json", {"no name"}},
      {"empty name", R"json({"objects": [{"name": ""}]})json", {"no name"}},
      {"name not a text", R"json({"objects": [{"name": 3}]})json", {"no name"}},
      {"child without a name", R"json({"objects": [{"name": "hub_a", "children": [{"x": 1}]}]})json", {"hub_a"}},
      {"unknown key", R"json({"objects": [{"name": "spr_a", "colour": [1, 1, 1]}]})json", {"spr_a", "colour"}},
      {"unknown key in a child", R"json({"objects": [{"name": "hub_a", "children": [{"name": "spr_kid", "sizee": 1}]}]})json",
       {"spr_kid", "sizee"}},
      {"bad kind", R"json({"objects": [{"name": "spr_a", "kind": "widget"}]})json", {"spr_a", "widget"}},
      {"kind not a text", R"json({"objects": [{"name": "spr_a", "kind": 2}]})json", {"spr_a", "kind"}},
      {"duplicate names", R"json({"objects": [{"name": "spr_a"}, {"name": "spr_a"}]})json", {"spr_a", "twice"}},
      {"duplicate in a child", R"json({"objects": [{"name": "spr_a", "children": [{"name": "spr_a"}]}]})json",
       {"spr_a", "twice"}},
      {"parent on a nested object",
       R"json({"objects": [{"name": "hub_a", "children": [{"name": "spr_b", "parent": "$level"}]}]})json",
       {"spr_b", "parent"}},
      {"parent not a name", R"json({"objects": [{"name": "spr_a", "parent": 1}]})json", {"spr_a", "parent"}},
      {"children not a list", R"json({"objects": [{"name": "hub_a", "children": {}}]})json", {"hub_a", "children"}},
      {"a root's name", R"json({"objects": [{"name": "__level_root", "x": 5}]})json", {"__level_root"}},
      {"x as text", R"json({"objects": [{"name": "spr_a", "x": "5"}]})json", {"spr_a", "\"x\""}},
      {"visible as number", R"json({"objects": [{"name": "spr_a", "visible": 1}]})json", {"spr_a", "visible"}},
      {"scale of one", R"json({"objects": [{"name": "spr_a", "scale": [1]}]})json", {"spr_a", "scale"}},
      {"colour of two", R"json({"objects": [{"name": "spr_a", "color": [1, 1]}]})json", {"spr_a", "color"}},
      {"rect of three", R"json({"objects": [{"name": "spr_a", "rect": [0, 0, 1]}]})json", {"spr_a", "rect"}},
      {"six params", R"json({"objects": [{"name": "txt_a", "params": ["1","2","3","4","5","6"]}]})json", {"txt_a", "params"}},
      {"param as number", R"json({"objects": [{"name": "txt_a", "params": [1]}]})json", {"txt_a", "params"}},
      {"outline as a switch", R"json({"objects": [{"name": "txt_a", "outline": true}]})json", {"txt_a", "outline"}},
      {"outline size as text", R"json({"objects": [{"name": "txt_a", "outline": {"size": "2"}}]})json",
       {"txt_a", "outline"}},
      {"outline colour of two", R"json({"objects": [{"name": "txt_a", "outline": {"color": [0, 0]}}]})json",
       {"txt_a", "outline"}},
      {"outline with an unknown key", R"json({"objects": [{"name": "txt_a", "outline": {"width": 2}}]})json",
       {"txt_a", "outline"}},
      {"fractional blend", R"json({"objects": [{"name": "spr_a", "blend": 1.5}]})json", {"spr_a", "blend"}},
      {"frame as text", R"json({"objects": [{"name": "anm_a", "frame": "2"}]})json", {"anm_a", "frame"}},
      {"sequence without frames", R"json({"objects": [{"name": "anm_a", "sequences": {"run": {"fps": 10}}}]})json",
       {"anm_a", "sequences"}},
      {"sequence of no frames", R"json({"objects": [{"name": "anm_a", "sequences": {"run": {"frames": 0}}}]})json",
       {"anm_a", "sequences"}},
      {"frame past an int", R"json({"objects": [{"name": "anm_a", "frame": 99999999999}]})json", {"anm_a", "frame"}},
      {"frames past an int", R"json({"objects": [{"name": "anm_a", "sequences": {"run": {"frames": 4294967297}}}]})json",
       {"anm_a", "sequences"}},
      {"blend of 1e300", R"json({"objects": [{"name": "spr_a", "blend": 1e300}]})json", {"spr_a", "blend"}},
      {"blend past an int", R"json({"objects": [{"name": "spr_a", "blend": -9223372036854775807}]})json",
       {"spr_a", "blend"}},
      {"negative duration", R"json({"objects": [{"name": "vid_a", "duration": -1}]})json", {"vid_a", "duration"}},
  };
  for (const Malformed& c : cases) {
    // All cases share one test, so a failed expectation would not say which document it came from
    // without this label.
    SCOPED_TRACE(c.what);
    Json doc = Json::parse(c.doc);
    std::string error;
    // The error string is new for each case, so text left by an earlier refusal cannot satisfy the
    // search below.
    EXPECT_FALSE(eng::ValidateScene(doc, error));
    for (const std::string& needle : c.in_error) EXPECT_NE(error.find(needle), std::string::npos) << error;
    // The straight reader must refuse as well, but it returns no reason. A caller that needs the
    // message has to go through ValidateScene.
    EXPECT_FALSE(eng::ReadSceneText(c.doc)) << "only the tree's check says what is wrong";
  }
}

// A valid file is read straight from its text into the objects its tree
// would lay out, whatever order its members come in; a form the straight
// reader does not take is the tree's to read.
TEST(SceneCheck, AFileReadStraightLaysOutWhatItsTreeWould) {
  // One valid document, with the answer expected from the straight reader. Every form here must
  // pass ValidateScene, including those marked false.
  struct Form {
    const char* what;
    const char* doc;
    // False means that ReadSceneText returns nothing and the tree has to be used. It does not mean
    // the document is wrong, so an empty result alone must not be treated as a refusal.
    bool straight;
  };
  // The repeated keys show which value wins. In the sequences case, frame 6 lies past the 3 frames
  // of the first "walk" but inside the 9 of the second, so a reader that kept the first one would
  // lay out a different animation.
  const Form forms[] = {
      {"children before the parent's own keys",
       R"json({"objects": [{"children": [{"name": "spr_b", "x": 2}], "name": "hub_a", "x": 1, "kind": "node"},
                           {"name": "spr_c"}]})json",
       true},
      {"a key given twice keeps the last", R"json({"objects": [{"name": "spr_a", "x": 1, "x": 5}]})json", true},
      {"nested with siblings on every level",
       R"json({"objects": [{"name": "hub_a", "children": [{"name": "hub_b", "children": [{"name": "spr_c"},
           {"name": "spr_d"}]}, {"name": "spr_e"}]}, {"name": "hub_f", "children": []}, {"name": "spr_g"}]})json",
       true},
      {"a parent named and bindings, one bad",
       R"json({"objects": [{"name": "spr_a", "parent": "$level", "on": {"down": "a.b()", "click": "a.c()"}}]})json",
       true},
      {"space everywhere", "\n{ \"objects\" :\t[ { \"name\" : \"spr_a\" } ,{\"name\":\"spr_b\"}] }\r\n", true},
      {"no objects", R"json({"objects": []})json", true},
      {"texts beyond ASCII",
       "{\"objects\": [{\"name\": \"txt_a\", \"kind\": \"text\", \"text\": \"na\xc3\xafve \xe2\x9c\x93\"}]}", true},
      {"an animation past its last frame",
       R"json({"objects": [{"name": "anm_a", "kind": "anim", "seq": "run", "frame": 999,
                            "sequences": {"run": {"frames": 4}}}]})json",
       true},
      {"bindings refused one by one, an event given twice keeps the last",
       R"json({"objects": [{"name": "spr_a", "on": {"up": "a.up()", "click": "a.b()", "down": 5, "up": "a.c()",
                                                    "drop": "a.b(); c.d()"}}]})json",
       true},
      {"sequences with a name given twice, a key of no matter and texts given twice",
       R"json({"objects": [{"name": "anm_a", "kind": "anim", "seq": "walk", "res": "a", "res": "b", "frame": 6,
                            "sequences": {"walk": {"frames": 3, "fps": 2.5}, "run": {"frames": 2, "loop": [1]},
                                          "walk": {"fps": 5, "frames": 9}}}]})json",
       true},
      {"bindings given twice", R"json({"objects": [{"name": "spr_a", "on": {"up": "a.b()"}, "on": {"down": "a.c()"}}]})json",
       false},
      {"bindings that are no object", R"json({"objects": [{"name": "spr_a", "on": "a.b()"}]})json", false},
      {"an escape the straight reader leaves", R"json({"objects": [{"name": "txt_a", "text": "\u00e9"}]})json", false},
      {"children given twice", R"json({"objects": [{"name": "hub_a", "children": [{"name": "spr_b"}],
                                                    "children": [{"name": "spr_c"}]}]})json",
       false},
  };
  for (const Form& c : forms) {
    SCOPED_TRACE(c.what);
    const Json doc = Json::parse(c.doc);
    std::string error;
    ASSERT_TRUE(eng::ValidateScene(doc, error)) << error;
    const auto straight = eng::ReadSceneText(c.doc);
    // The check works both ways: a form marked false that begins to be read straight fails too,
    // and its flag must then be changed on purpose. Being an ASSERT, it ends the whole test at the
    // first mismatch.
    ASSERT_EQ(straight.has_value(), c.straight);
    if (straight) {
      // The templates are compared through their descriptions, so a field that DescribeTemplate
      // leaves out is not covered here. A new template field has to appear there before this test
      // can notice a difference.
      EXPECT_EQ(eng::DescribeTemplate(*straight), eng::DescribeTemplate(eng::LayOutScene(doc)));
    }
  }
}

// A plain number is summed or parsed as it is read: the value is the one the
// tree's number gives, whatever its form; a form past the reader is the tree's.
TEST(SceneCheck, NumbersReadStraightAreTheTreesNumbers) {
  // The long numbers sit at the edges of exact arithmetic. 9007199254740993 is 2^53 + 1, which a
  // double cannot hold, so both readers must round it alike; 18446744073709551615 is the largest
  // unsigned 64-bit value and -9223372036854775808 the smallest signed one. 1e400 is beyond any
  // double, and the 30-digit number beyond 64 bits.
  const std::pair<const char*, bool> numbers[] = {
      {"0", true}, {"-0", true}, {"7", true}, {"-12", true}, {"1.5", true}, {"-0.25", true}, {"1e3", true},
      {"2.5E-3", true}, {"5e-324", true}, {"123456789012345678", true}, {"-123456789012345678", true},
      {"9007199254740993", true}, {"1234567890123456789", true}, {"18446744073709551615", true},
      {"-9223372036854775808", true}, {"1e400", false}, {"123456789012345678901234567890", false},
  };
  for (const auto& [number, straight] : numbers) {
    SCOPED_TRACE(number);
    // A second key follows the number, so the reader must stop exactly at its last digit; taking
    // one character too many would spoil the comma and the "y" after it.
    const std::string text = std::string(R"({"objects": [{"name": "spr_a", "x": )") + number + ", \"y\": 2}]}";
    const auto t = eng::ReadSceneText(text);
    ASSERT_EQ(t.has_value(), straight);
    // A number the reader leaves to the tree ends its case here, so the tree's own handling of
    // 1e400 is not tested.
    if (!t) continue;
    const auto doc = eng::ParseJson(text);
    ASSERT_TRUE(doc);
    const double tree = eng::LayOutScene(*doc).entries[0].proto.x;
    EXPECT_EQ(t->entries[0].proto.x, tree);
    // Zero and minus zero compare equal, so the line above cannot tell them apart. The sign only
    // has to match the tree's, whichever that is for "-0".
    EXPECT_EQ(std::signbit(t->entries[0].proto.x), std::signbit(tree));
  }
  // The first four are not numbers in JSON's grammar: a leading zero, a point with no digit after
  // it, a lone minus and a leading plus. The last two are valid JSON values of the wrong type for
  // "x".
  for (const char* bad : {"01", "1.", "-", "+1", "\"1\"", "true"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(eng::ReadSceneText(std::string(R"({"objects": [{"name": "spr_a", "x": )") + bad + "}]}"));
  }
}

// Every scene file the game and the tests ship: read straight, it is the
// tree's layout; the game's own are all read straight.
TEST(SceneCheck, EveryShippedFileReadsStraightAsItsTree) {
  namespace fs = std::filesystem;
  // The order of the roots matters below: the last one is taken to be the game's own, and only its
  // files are required to be read straight.
  const auto roots = qvtest::Options("").asset_roots;
  size_t files = 0;
  for (const auto& root : roots)
    for (const auto& f : fs::recursive_directory_iterator(root)) {
      const std::string path = f.path().string();
      if (!f.is_regular_file() || !path.ends_with(".scene.json")) continue;
      SCOPED_TRACE(path);
      // Binary mode hands over the bytes as they are on disk, with no translation of line ends, so
      // both readers see the file's real text.
      std::ifstream in(f.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      const auto straight = eng::ReadSceneText(text.str());
      const auto doc = eng::ParseJson(text.str());
      std::string error;
      // ParseJson can come back empty, and the test of doc guards the dereference. In that case
      // ValidateScene does not run and error stays empty.
      const bool valid = doc && eng::ValidateScene(*doc, error);
      // The other roots may hold files that are broken on purpose or use forms left to the tree,
      // so they are let through without a straight read. A valid file in the last root has no such
      // excuse, as reading it through the tree is the slower way round.
      if (root == roots.back() && valid) {
        EXPECT_TRUE(straight) << "read through the tree";
      }
      if (!straight) continue;
      // The straight reader must not be more lenient than the check: whatever it accepts has to be
      // valid by the tree's rules too.
      ASSERT_TRUE(valid) << error;
      EXPECT_EQ(eng::DescribeTemplate(*straight), eng::DescribeTemplate(eng::LayOutScene(*doc)));
      ++files;
    }
  // Without a lower bound, a wrong root or a changed file ending would leave the loop with nothing
  // to compare and the test would still pass. Only files whose two layouts were compared are
  // counted.
  EXPECT_GT(files, 100u);
}

// A bad binding is refused alone: the object, its other bindings and the
// rest of the file are built, so a place is never lost to one typo.
TEST(SceneCheck, ABadBindingIsRefusedAloneAndTheSceneKept) {
  // Each pair holds a label and the JSON text of the "on" value given to spr_a. Where there is an
  // object, it puts one bad binding beside a good "up".
  const std::pair<const char*, const char*> bad[] = {
      {"bindings not an object", R"json("a.b()")json"},
      {"unknown event", R"json({"click": "a.b()", "up": "a.up()"})json"},
      {"handler not a text", R"json({"down": 5, "up": "a.up()"})json"},
      {"two calls in a handler", R"json({"down": "a.b(); c.d()", "up": "a.up()"})json"},
      {"a handler that is no call", R"json({"down": "print('x')()", "up": "a.up()"})json"},
  };
  for (const auto& [what, on] : bad) {
    SCOPED_TRACE(what);
    // A new engine for each case keeps the object names free and starts the trace empty, which the
    // exact count of 1 at the end relies on.
    qvtest::TestEngine e;
    Json doc = {{"objects", Json::array({{{"name", "spr_a"}, {"kind", "sprite"}, {"on", Json::parse(on)}},
                                         {{"name", "spr_b"}, {"kind", "sprite"}, {"on", {{"down", "b.down()"}}}}})}};
    std::string error;
    // Bad bindings pass the check that refuses the file as a whole; they are dealt with one at a
    // time during the build. Moving this rule into ValidateScene would cost the whole scene for
    // one binding.
    ASSERT_TRUE(eng::ValidateScene(doc, error)) << error;
    eng::BuildScene(*e, doc, "bad.scene.json");
    ASSERT_TRUE(eng::Exists("spr_a"));
    ASSERT_TRUE(eng::Exists("spr_b"));
    const eng::Object& a = *Obj("spr_a").get();
    // This holds in all five cases: "down" is either refused or, in the first two, not given at
    // all.
    EXPECT_TRUE(a.handlers[size_t(eng::Ev::Down)].call.empty());
    // When "on" is no object there is no good "up" to keep, so that case alone expects an empty
    // call. Both sides are made into std::string so that the text is compared and not the
    // pointers.
    EXPECT_EQ(a.handlers[size_t(eng::Ev::Up)].call, std::string(what) == std::string("bindings not an object") ? "" : "a.up()")
        << "the good binding beside it stays";
    EXPECT_EQ(Obj("spr_b").get()->handlers[size_t(eng::Ev::Down)].call, "b.down()");
    // The message must appear exactly once, so the good binding on the same object is not reported
    // and the bad one is not reported twice.
    EXPECT_EQ(e->trace().Count("scene file bad.scene.json: object spr_a: bad binding"), 1u);
  }
}

// Gives each test its own engine with a loaded "cellar" module. Scene handlers and timers that
// call cellar.Touch leave a record in touched, which is how a test sees that script text from a
// scene file really ran.
class SceneLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    e->modules().Register("enginetest/mod_cellar", [this] {
      auto m = std::make_unique<eng::Module>("cellar");
      m->Def("Touch", [this](const eng::Args& a) {
        // One argument is recorded as it is, and a second is joined with a slash: Touch('lamp')
        // gives "lamp", while 'lamp dropped' with 2 gives "lamp dropped/2". Arguments after the
        // second are ignored.
        touched.push_back(eng::Arg(a, 0).str() + (a.size() > 1 ? "/" + eng::Arg(a, 1).str() : ""));
        return eng::Value();
      });
      return m;
    });
    ASSERT_TRUE(e->modules().Load("enginetest/mod_cellar"));
    // The sign's text is looked up under this key, so it must be set before the room is loaded.
    // With 7 in place of %1 it gives the "Sign 7" expected below.
    e->strings().Set("enginetest_sign", "Sign %1");
  }

  qvtest::TestEngine e;
  std::vector<std::string> touched;
};

TEST_F(SceneLoad, AValidFileBuildsTheTreeWithItsPropertiesSequencesAndHandlers) {
  std::string error;
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom, &error)) << error;

  Obj room("room_cellar");
  EXPECT_EQ(room.parent().name(), eng::kLevelRoot);
  EXPECT_EQ(room.z(), 2);
  std::vector<std::string> kids;
  // The names are collected in the order children() gives them, so the comparison checks the order
  // of siblings as well as their presence.
  for (const Obj& k : room.children()) kids.push_back(k.name());
  EXPECT_EQ(kids, (std::vector<std::string>{"spr_cellar_bg", "spr_cellar_lamp", "txt_cellar_sign", "anm_cellar_rat",
                                            "vid_cellar_drip", "tmr_cellar", "fx_cellar_dust", "hub_cellar_shelf"}));
  EXPECT_EQ(Obj("spr_cellar_jar").parent().name(), "hub_cellar_shelf");
  EXPECT_TRUE(eng::Exists("pnt_cellar_loose"));
  EXPECT_EQ(Obj("pnt_cellar_loose").parent().name(), "") << "no parent: loose";

  eng::Object& lamp = *Obj("spr_cellar_lamp").get();
  EXPECT_EQ(lamp.kind, eng::Kind::Sprite);
  EXPECT_EQ(lamp.x, 300);
  EXPECT_EQ(lamp.y, 200);
  EXPECT_EQ(lamp.scale_x, 0.5);
  EXPECT_EQ(lamp.scale_y, 2);
  EXPECT_EQ(lamp.angle, 0.25);
  EXPECT_EQ(lamp.alpha, 0.75);
  EXPECT_EQ(lamp.g, 0.5);
  EXPECT_EQ(lamp.b, 0.25);
  EXPECT_FALSE(lamp.visible);
  EXPECT_FALSE(lamp.active);
  EXPECT_TRUE(lamp.input);
  EXPECT_TRUE(lamp.rect_custom);
  EXPECT_EQ(lamp.extra->rect.h, 40);
  EXPECT_TRUE(lamp.crop_on);
  EXPECT_EQ(lamp.extra->crop.w, 3);
  EXPECT_EQ(lamp.extra->off_x, 5);
  EXPECT_EQ(lamp.blend, 1);
  EXPECT_TRUE(lamp.drag);
  EXPECT_EQ(lamp.tag, "swing");
  EXPECT_TRUE(lamp.baked);
  EXPECT_FALSE(Obj("spr_cellar_jar").input()) << "a sprite takes no input unless told";

  Obj sign("txt_cellar_sign");
  EXPECT_EQ(sign.shown(), "Sign 7");
  EXPECT_EQ(sign.font(), "serif");
  // "Sign 7" has six characters, so the expected width is 5 for each. No frame is run between the
  // load and this line, so a size worked out only on drawing would fail.
  EXPECT_EQ(sign.w(), 6 * 5) << "measured as soon as it is built";
  EXPECT_EQ(sign.h(), 12.5);

  eng::Object& rat = *Obj("anm_cellar_rat").get();
  // Asserted before the lookups, because indexing by a name that is not there adds it, and the
  // count would then no longer describe what was built.
  ASSERT_EQ(rat.sequences.size(), 2u);
  EXPECT_EQ(rat.sequences["run"].frames, 8);
  EXPECT_EQ(rat.sequences["run"].fps, 16);
  EXPECT_EQ(rat.sequences["idle"].fps, 25);
  EXPECT_EQ(rat.seq, "run");
  // Frames count from 0, so with 8 frames in "run" the last is 7, and 999 is brought down to it.
  EXPECT_EQ(rat.frame, 7) << "frame 999 shows the last";
  EXPECT_EQ(Obj("vid_cellar_drip").get()->extra->video_duration, 2.5);
  EXPECT_EQ(Obj("vid_cellar_drip").get()->extra->video_fps, 30);
  EXPECT_EQ(Obj("tmr_cellar").get()->extra->timer_time, 4);
  EXPECT_EQ(Obj("fx_cellar_dust").get()->fx_mask, "cellar/mask");

  // The file builds the lamp hidden and inactive, as checked above, so both are switched on before
  // it is given input. The press and the drop use its own position of 300, 200.
  lamp.visible = lamp.active = true;
  e->input().Down({300, 200});
  e->input().DragStart(lamp);
  e->input().Drop({300, 200});
  EXPECT_EQ(touched, (std::vector<std::string>{"lamp", "lamp dropped/2"}));
}

TEST_F(SceneLoad, ARefusedFileBuildsNothing) {
  // Counting the whole scene also catches an object built under a name that the test does not
  // think to look for.
  const size_t before = e->scene().size();
  std::string error;
  EXPECT_FALSE(eng::LoadSceneFile(*e, "assets/enginetest/broken.scene.json", &error));
  EXPECT_NE(error.find("spr_attic_trunk"), std::string::npos) << error;
  EXPECT_EQ(e->scene().size(), before);
  EXPECT_FALSE(eng::Exists("room_attic")) << "objects before the bad one are not built either";
  EXPECT_TRUE(e->trace().Contains("broken.scene.json refused"));

  e->trace().Clear();
  EXPECT_FALSE(eng::LoadSceneFile(*e, "assets/enginetest/notjson.scene.json", &error));
  // The first count still serves, since neither refused file may have added anything.
  EXPECT_EQ(e->scene().size(), before);
  EXPECT_TRUE(e->trace().Contains("notjson.scene.json")) << "a file that is not JSON is traced too";
}

TEST_F(SceneLoad, LoadingAgainReplacesTheNamedObjects) {
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  // Taken before the game changes anything, so the second load must return to exactly this number,
  // with no leftovers and no doubles.
  const size_t count = e->scene().size();
  Obj("spr_cellar_lamp").x(-1).visible(true);
  // The jar now lies outside room_cellar, so deleting the room's subtree would not remove it. The
  // second load has to find it by its own name and put it back under the shelf.
  Obj("spr_cellar_jar").attach(eng::InterfaceRoot());  // the game moved it elsewhere
  eng::Create(eng::Kind::Sprite, "spr_game_made", Obj("room_cellar"));
  Obj("tmr_cellar").timer_start(0.5, "cellar.Touch('timer')");
  // Objects made from one entry share its sequences until one changes its own.
  eng::Object& rat = *Obj("anm_cellar_rat").get();
  // The clone is not named in the room file, so the second load leaves it in place, and it is
  // deleted by hand before the objects are counted.
  eng::Object* twin = e->scene().Clone(rat, "anm_cellar_twin", nullptr);
  ASSERT_NE(twin, nullptr);
  twin->sequences["run"].frames = 3;
  EXPECT_EQ(rat.sequences.find("run")->second.frames, 8) << "the twin's change is its own";
  // The change is now made on the other side, to show that neither object writes through to the
  // other. The rat has 2 frames, the twin 3 and the file 8, so the value found after the reload
  // tells which of them it came from.
  rat.sequences["run"].frames = 2;
  EXPECT_EQ(twin->sequences.find("run")->second.frames, 3);

  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  EXPECT_EQ(Obj("anm_cellar_rat").get()->sequences.find("run")->second.frames, 8) << "the file's, not the last object's";
  Obj("anm_cellar_twin").del();
  EXPECT_EQ(e->scene().size(), count);
  EXPECT_EQ(Obj("spr_cellar_lamp").x(), 300);
  EXPECT_FALSE(Obj("spr_cellar_lamp").visible());
  EXPECT_EQ(Obj("spr_cellar_jar").parent().name(), "hub_cellar_shelf");
  EXPECT_FALSE(eng::Exists("spr_game_made")) << "replaced with its subtree";
  // An empty list proves something only once the engine has been run on; checked straight after
  // the load, a surviving timer would not yet have had its chance to call Touch.
  e->Settle();
  EXPECT_TRUE(touched.empty()) << "the old timer went with its object";
}

// A copy of the properties sets what a set of the description would, and
// refuses what it would refuse, with its text.
TEST_F(SceneLoad, CopyingPropertiesSetsWhatTheDescriptionWould) {
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  std::string error;
  // The sign gets a literal flag and an outline first, so that the comparison below covers these
  // with values of their own.
  ASSERT_TRUE(eng::ApplyProperties(*e, "txt_cellar_sign",
                                   {{"literal", true}, {"outline", {{"on", true}, {"size", 2}, {"color", {1, 0, 0}}}}},
                                   error))
      << error;
  Obj("tmr_cellar").get()->extra.mut().timer_time = 9;  // a timer describes its own duration
  // Gives the description of an object without the keys that are not to be set. CopyProperties
  // must leave the same things alone: the final comparison drops only the name, so a copied parent
  // or binding would show up as a difference.
  auto described = [&](const std::string& from) {
    Json props = eng::DescribeObject(*e, from);
    for (const char* k : {"name", "kind", "parent", "children", "world", "shown", "playing", "remaining", "on"})
      props.erase(k);
    return props;
  };
  auto target = [&](const std::string& name, eng::Kind kind) {
    eng::Obj t = eng::Create(kind, name);
    // Both targets start with this extra sequence, so a copy that replaced the whole set of
    // sequences, where a set adds to it, would differ.
    t.get()->sequences["own"] = {2, 5};  // kept beside the copied ones, as a set keeps it
    return name;
  };
  for (const char* from : {"spr_cellar_lamp", "txt_cellar_sign", "anm_cellar_rat", "vid_cellar_drip", "tmr_cellar",
                           "fx_cellar_dust", "pnt_cellar_loose"}) {
    const eng::Kind kind = Obj(from).get()->kind;
    const std::string by_set = target(std::string(from) + "_set", kind);
    const std::string by_copy = target(std::string(from) + "_copy", kind);
    ASSERT_TRUE(eng::ApplyProperties(*e, by_set, described(from), error)) << from << ": " << error;
    ASSERT_TRUE(eng::CopyProperties(*e, from, by_copy, error)) << from << ": " << error;
    Json want = eng::DescribeObject(*e, by_set), got = eng::DescribeObject(*e, by_copy);
    want.erase("name");
    got.erase("name");
    EXPECT_EQ(got, want) << from;
  }
  // A value the game set that no set may give: refused both ways, alike.
  Obj("vid_cellar_drip").get()->extra.mut().video_fps = 0;
  // Each way writes its reason into its own string, so the equality below compares two separately
  // made messages.
  std::string by_set, by_copy;
  target("vid_refused", eng::Kind::Video);
  const Json before = eng::DescribeObject(*e, "vid_refused");
  EXPECT_FALSE(eng::ApplyProperties(*e, "vid_refused", described("vid_cellar_drip"), by_set));
  EXPECT_FALSE(eng::CopyProperties(*e, "vid_cellar_drip", "vid_refused", by_copy));
  EXPECT_EQ(by_copy, by_set);
  // Refusal is all or nothing: a copy that applied the good properties before reaching the bad
  // frame rate would leave the target changed.
  EXPECT_EQ(eng::DescribeObject(*e, "vid_refused"), before) << "nothing set";
  // The source exists and the target does not, so the message must name the target.
  EXPECT_FALSE(eng::CopyProperties(*e, "spr_cellar_lamp", "spr_absent", by_copy));
  EXPECT_EQ(by_copy, "no object spr_absent");
}

// Files are read and parsed once per run; a refused one stays refused for
// the same reason without being read again.
TEST_F(SceneLoad, EachFileIsReadOnceAndJudgedAlikeEveryTime) {
  // The fixture may already have read files of its own, so reads are counted from here.
  const size_t start = e->assets().reads();
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
    std::string error;
    EXPECT_FALSE(eng::LoadSceneFile(*e, "assets/enginetest/broken.scene.json", &error));
    EXPECT_NE(error.find("spr_attic_trunk"), std::string::npos) << "pass " << pass << ": " << error;
    EXPECT_FALSE(eng::LoadSceneFile(*e, "assets/enginetest/notjson.scene.json", &error));
    EXPECT_FALSE(eng::LoadSceneFile(*e, "assets/enginetest/absent.scene.json", &error));
    // Four files are asked for in each pass but the total grows by three, in the first pass only:
    // the absent file adds no read, and later passes answer for all four from what is remembered.
    EXPECT_EQ(e->assets().reads(), start + 3) << "pass " << pass;
  }
  // Remembering the verdict does not silence it: the refusal is traced on each of the three loads
  // although the file was read once.
  EXPECT_EQ(e->trace().Count("broken.scene.json refused"), 3u);
  // The kept tree is never the built objects' own: the last load built the
  // file's values afresh over what the game changed.
  Obj("spr_cellar_lamp").x(-1);
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  EXPECT_EQ(Obj("spr_cellar_lamp").x(), 300);
}

TEST_F(SceneLoad, AParentInsideAReplacedObjectIsLookedUpAfterTheReplacement) {
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  // Each names, as its parent, an object that the replacement itself deletes.
  const char* docs[] = {
      R"json({"objects": [{"name": "hub_cellar_shelf", "parent": "spr_cellar_jar"}]})json",
      R"json({"objects": [{"name": "spr_new", "parent": "spr_cellar_jar",
                       "children": [{"name": "hub_cellar_shelf"}]}]})json",
  };
  // In the first document the shelf is to hang under the jar, which is its own child and goes when
  // the old shelf is deleted. In the second the deletion comes from a nested entry, so the old
  // objects of the whole entry must be gone before its parent is looked up; a pointer taken
  // earlier would be left dangling.
  for (const char* text : docs) {
    SCOPED_TRACE(text);
    Json doc = Json::parse(text);
    std::string error;
    ASSERT_TRUE(eng::ValidateScene(doc, error)) << error;
    e->trace().Clear();
    // The path decides ownership: under another name the shelf would be refused as the room
    // file's, and no replacement would take place.
    eng::BuildScene(*e, doc, kRoom);  // the same file, edited
    EXPECT_TRUE(eng::Exists("hub_cellar_shelf"));
    EXPECT_FALSE(eng::Exists("spr_cellar_jar"));
    // The lost parent is reported, yet the object is still built, as the check for the shelf above
    // shows.
    EXPECT_TRUE(e->trace().Contains("no parent spr_cellar_jar"));
    // Restores the shelf and the jar, which the next document needs as its starting point.
    ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  }
}

TEST_F(SceneLoad, AFileNeverReplacesAnObjectThatAnotherFileBuiltOrTheGameMade) {
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  Obj("room_cellar").x(7);  // what the game changed stays
  eng::Create(eng::Kind::Sprite, "spr_game_made", eng::LevelRoot()).x(3);
  const Json other = Json::parse(R"json({"objects": [
      {"name": "room_cellar", "parent": "$level", "children": [{"name": "spr_other_kid"}]},
      {"name": "hub_other", "parent": "$level", "children": [
         {"name": "spr_cellar_jar"}, {"name": "spr_game_made"}, {"name": "spr_other_ok"}]}]})json");
  e->trace().Clear();
  // The document clashes at both levels: room_cellar is a top entry and is refused with its child,
  // while the jar and the game's sprite are nested in a new hub, where only they are dropped and
  // their sibling is built.
  eng::BuildScene(*e, other, "assets/enginetest/other.scene.json");
  EXPECT_EQ(Obj("room_cellar").x(), 7);
  EXPECT_TRUE(eng::Exists("spr_cellar_bg")) << "its subtree is untouched";
  EXPECT_FALSE(eng::Exists("spr_other_kid")) << "the refused entry brings no children";
  EXPECT_EQ(Obj("spr_cellar_jar").parent().name(), "hub_cellar_shelf");
  EXPECT_EQ(Obj("spr_game_made").x(), 3);
  EXPECT_EQ(Obj("spr_other_ok").parent().name(), "hub_other") << "the rest of the file is built";
  // The messages tell two owners apart: an object built from a file is reported with that file's
  // path, and one made by eng::Create as the game's.
  for (const char* line : {"scene file assets/enginetest/other.scene.json: object room_cellar belongs to "
                           "assets/enginetest/room.scene.json; refused",
                           "object spr_cellar_jar belongs to assets/enginetest/room.scene.json; refused",
                           "object spr_game_made belongs to the game; refused"})
    EXPECT_TRUE(e->trace().Contains(line)) << line;

  // The file that built them still replaces its own.
  ASSERT_TRUE(eng::LoadSceneFile(*e, kRoom));
  // The refusal left ownership as it was, so the room file can still replace the room, and the 7
  // set by the game is gone.
  EXPECT_EQ(Obj("room_cellar").x(), 0);
}

TEST_F(SceneLoad, LoadingAModuleBringsItsSceneFile) {
  // The module's name is the room file's path without ".scene.json", and that match is what ties
  // the two together. The module itself defines nothing, so the lamp found below can only come
  // from the scene file.
  e->modules().Register("assets/enginetest/room", [] { return std::make_unique<eng::Module>("room_mod"); });
  ASSERT_TRUE(e->modules().Load("assets/enginetest/room"));
  EXPECT_TRUE(eng::Exists("spr_cellar_lamp"));
}

}  // namespace
