// Files from outside that are broken, nest too deep or hold numbers out of
// range: refused with the reason, or held to range, and never a crash.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/api.h"
#include "engine/data.h"
#include "engine/engine.h"
#include "engine/sceneload.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using eng::Json;

// Feeds the JSON reader, the writer and the loaders with text that is broken, too deep or out of
// range, and compares what comes back with fixed expectations or with what the JSON library itself
// makes of the same text. The plain helpers build deep texts and trees without recursion. The
// fixture works on a temporary folder: a test writes its files there, Start builds an engine over
// them, and the trace is searched for the reason of a refusal. Configuration and settings are
// taken up while the engine starts, so those files have to be in place before Start is called.
std::string Nested(size_t n) { return std::string(n, '[') + std::string(n, ']'); }

// Arrays `n` deep, made without copies (a copy recurses per level).
Json Wrapped(int n) {
  Json deep = Json::array();
  // Starts at 1 because `deep` is already one level: n = 3 wraps it twice and gives [[[]]], while
  // n of 1 or less gives [].
  for (int i = 1; i < n; ++i) {
    Json up = Json::array();
    up.push_back(std::move(deep));
    deep = std::move(up);
  }
  return deep;
}

// Binary mode keeps line ends as they are, so that kept files can be compared byte for byte. A
// file that cannot be opened reads as an empty string, not as an error.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Makes the folders on the way and replaces what the file held. The stream is a temporary, so it
// is closed, and the text handed over, before the next statement runs.
void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// The text of a scene file `levels` objects deep (made without the writer,
// which would itself recurse per level).
std::string DeepSceneText(size_t levels) {
  std::string text = "{\"objects\": [";
  // The innermost object is written apart, so only levels - 1 objects are opened here: levels = 3
  // gives obj_1, obj_2 and obj_last. Each one adds two JSON levels, its own braces and its list of
  // children.
  for (size_t i = 1; i < levels; ++i) text += "{\"name\": \"obj_" + std::to_string(i) + "\", \"children\": [";
  text += "{\"name\": \"obj_last\"}";
  for (size_t i = 1; i < levels; ++i) text += "]}";
  return text + "]}";
}

// An object tree `levels` deep, each object the only child of the one above.
Json DeepScene(size_t levels, const Json& deepest) {
  Json cur = deepest;
  // Works from the inside out. The test compares before it counts down, so the body sees levels -
  // 1 down to 1: with levels = 3 `deepest` goes into obj_2 and that into obj_1. With levels = 1
  // the loop does not run and `deepest` is the only object.
  for (size_t i = levels; i-- > 1;) {
    Json up = {{"name", "obj_" + std::to_string(i)}, {"children", Json::array()}};
    // Moved and not copied, since copying the subtree at each step would walk it again, and
    // recursively.
    up["children"].push_back(std::move(cur));
    cur = std::move(up);
  }
  Json doc = {{"objects", Json::array()}};
  doc["objects"].push_back(std::move(cur));
  return doc;
}

class BadFiles : public ::testing::Test {
 protected:
  // An engine over the test's own asset root (searched first) and data folder.
  void Start() {
    eng::EngineOptions opt = qvtest::Options(data.string());
    opt.asset_roots.insert(opt.asset_roots.begin(), assets.string());
    // Without the reset, the new engine would be built while the old one still lives, and both
    // would work on the same data folder; the assignment alone destroys the old one last.
    e.reset();
    e = std::make_unique<eng::Engine>(opt);
  }
  // Looks only at the engine now running. Start replaces it, so a line told by the engine of an
  // earlier case cannot satisfy a later one.
  bool Traced(const std::string& needle) { return e->trace().Contains(needle); }
  std::string TraceText() {
    std::string all;
    for (const auto& l : e->trace().lines()) all += l + "\n";
    return all;
  }

  // Order matters: both paths below are initialised from `tmp`, and the engine comes last so that
  // it is destroyed first, while the folder object still exists.
  qvtest::TempDir tmp;
  fs::path assets = fs::path(tmp.path()) / "root";
  fs::path data = fs::path(tmp.path()) / "data";
  std::unique_ptr<eng::Engine> e;
};

TEST(JsonFromOutside, DepthIsBoundedAndParseErrorsSayWhereAndWhy) {
  struct Case {
    std::string text;
    bool ok;
    std::vector<std::string> in_error;
  };
  // Bytes, lines and columns count from 1: in {"a": [1, 2} the stray brace is character 12, and an
  // empty text fails at byte 1. The depth counts objects as well as arrays, and the bound itself
  // is still accepted: 256 levels pass, 257 do not.
  const Case cases[] = {
      {Nested(eng::kMaxJsonDepth), true, {}},
      {Nested(eng::kMaxJsonDepth + 1), false, {"nested deeper than 256 levels"}},
      {Nested(100000), false, {"nested deeper than 256 levels"}},
      {"{\"a\": " + Nested(300) + "}", false, {"nested deeper"}},
      {"{\"a\": [1, 2}", false, {"at byte 12", "line 1, column 12", "unexpected '}'"}},
      {"[1]\n  x", false, {"line 2, column 3"}},
      {"", false, {"at byte 1", "end of input"}},
  };
  for (const Case& c : cases) {
    // Cut short, or a failure would print up to 200000 brackets.
    SCOPED_TRACE(c.text.substr(0, 40));
    std::string error;
    auto j = eng::ParseJson(c.text, &error);
    EXPECT_EQ(j.has_value(), c.ok) << error;
    // Only parts of the message are matched, so the wording around them is free. An accepted text
    // lists no parts and checks nothing here.
    for (const auto& part : c.in_error) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  // The same bound on trees that never went through the parser, as when a record is built in
  // memory.
  Json deep = Wrapped(eng::kMaxJsonDepth);
  EXPECT_TRUE(eng::DepthWithin(deep));
  EXPECT_FALSE(eng::DepthWithin(Wrapped(eng::kMaxJsonDepth + 1)));
}

// Types too: the library's equality holds 5 and 5u and 5.0 alike.
bool SameJson(const Json& a, const Json& b) {
  // Comparing the types first tells a signed number from an unsigned or a floating one before the
  // library's looser equality is asked.
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // Walks both objects in step, so the keys must also come in the same order. The equal sizes
    // checked above keep `y` from running past its end.
    for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
      if (x.key() != y.key() || !SameJson(*x, *y)) return false;
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameJson(a[i], b[i])) return false;
    return true;
  }
  // -0.0 == 0.0 holds, so the sign is compared by itself; otherwise a reader that drops the minus
  // of "-0.0" would go unnoticed.
  if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
  return a == b;
}

// Files read by a reader of our own where it can, by the library where it
// cannot: either way what is read, and what is refused, is the library's.
TEST(JsonFromOutside, TextsReadAsTheLibraryReadsThem) {
  // The long integers stand on either side of the 64-bit ends: 18446744073709551615 still fits an
  // unsigned number, one more does not and the library turns it into a double. The strings hold
  // sound UTF-8 as well as cut, overlong and surrogate bytes. At the end an object around 255
  // arrays is 256 deep and accepted, around 256 arrays it is one too many.
  const std::string texts[] = {
      "0", "5", "-5", "-0", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
      "-9223372036854775809", "1.5", "-0.0", "1e5", "1E+5", "2.5e-3", "0.1", "5e-324", "1e-400", "1e400",
      "123456789012345678901234567890", "01", "1.", ".5", "-", "+1", "1e", "0x10", "1 2", "-a",
      R"("a\"b\\c\/d\b\f\n\r\t")", R"("\u00e9\ud83c\udfb2")", R"("\ud800")", R"("\x")", "\"tab\there\"",
      "\"caf\xc3\xa9 \xf0\x9f\x8e\xb2 \xe2\x82\xac\"", "\"\xff\"", "\"\xc3\"", "\"\xc3(\"", "\"\xe0\x80\x80\"",
      "\"\xed\xa0\x80\"", "\"\xf4\x90\x80\x80\"", "\"\xc1\xbf\"", "\"abc", "\"\\",
      "{}", "[]", R"({"a":1,"a":{"b":2}})", R"({"b":1,"a":[1,2,{}],"c":"x"})", " \n\t{ \"a\" : [ ] } \r\n",
      R"({"a":1,})", "[1,]", R"({"a" 1})", "{1:2}", "[", "]", "{", "", "   ", "\xef\xbb\xbf{}", "true", "nul",
      "truex", "[true,false,null]", "[1]x", "[1] ,", "\"a\"\"b\"", Nested(eng::kMaxJsonDepth),
      Nested(eng::kMaxJsonDepth + 1), "{\"a\":" + Nested(eng::kMaxJsonDepth - 1) + "}",
      "{\"a\":" + Nested(eng::kMaxJsonDepth) + "}",
  };
  auto same_as_library = [](const std::string& text) {
    // With exceptions turned off, the library marks a text it refuses as discarded instead of
    // throwing.
    Json library = Json::parse(text, nullptr, false);
    // The library sets no bound on depth, so its finished tree is measured afterwards and one that
    // is too deep counts as a refusal. A discarded value has no depth worth asking for.
    const bool deep = !library.is_discarded() && !eng::DepthWithin(library);
    auto j = eng::ParseJson(text);
    // A failed ASSERT leaves only this lambda, so the remaining texts are still compared.
    ASSERT_EQ(j.has_value(), !library.is_discarded() && !deep);
    if (j) {
      EXPECT_TRUE(SameJson(*j, library)) << j->dump();
    }
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    same_as_library(text);
  }
  size_t files = 0;
  for (const std::string& root : qvtest::Options("").asset_roots)
    for (const auto& f : fs::recursive_directory_iterator(fs::path(root) / "assets")) {
      if (f.path().extension() != ".json") continue;
      SCOPED_TRACE(f.path().string());
      same_as_library(Read(f.path()));
      ++files;
    }
  // Guards against a walk that finds next to nothing and so passes without having compared much.
  EXPECT_GT(files, 100u);
}

// The writer takes its own path for plain texts and whole numbers and hands
// the rest to the library: the text must stay the library's to the byte,
// wherever the two paths meet.
TEST(JsonFromOutside, TheWriterGivesTheLibrarysCompactText) {
  Json many = Json::array();
  // Every third text, from the first on, holds a non-ASCII letter and a line end that must be
  // escaped; the two after it are plain. A long value thus switches between the two paths again
  // and again.
  for (int i = 0; i < 3000; ++i) many.push_back(i % 3 ? Json("t" + std::to_string(i)) : Json("caf\xc3\xa9\n"));
  // Covers the ends of the integer types, numbers that JSON has no form for (the library writes
  // null for NaN and infinity), control characters, and broken UTF-8 both as value and as key.
  const Json cases[] = {
      nullptr, true, false, 0, -1, INT64_MIN, INT64_MAX, UINT64_MAX,
      0.1, 1.0, -0.0, 1e300, 5e-324, std::nan(""), HUGE_VAL,
      "", "plain text", "quote \" and \\ backslash", "\x01\x1f\b\f\n\r\t\x7f",
      "caf\xc3\xa9 \xf0\x9f\x8e\xb2", "bad \xff byte", "cut \xc3", "\xc0\xaf overlong", "\xed\xa0\x80 surrogate",
      Json::object(), Json::array(), Json::array({Json::object(), Json::array()}),
      {{"b", 1}, {"a", {{"x", "y"}}}, {"c\"", "\xff"}, {"\xc3\xa9", 2.5}, {"d", {1, "e\n", 3}}, {"z", nullptr}},
      many,
  };
  for (const Json& j : cases) {
    // Compact, with non-ASCII letters left as they are. Broken UTF-8 becomes the replacement
    // character; by default the library would throw on it.
    const std::string want = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    SCOPED_TRACE(want.substr(0, 60));
    // Starting with text already in `out` shows that the writer appends and does not overwrite.
    std::string out = "kept ";
    ASSERT_TRUE(eng::WriteJson(j, out));
    EXPECT_EQ(out, "kept " + want);
  }
  std::string out = "kept";
  EXPECT_TRUE(eng::WriteJson(Wrapped(eng::kMaxJsonDepth), out));
  EXPECT_EQ(out, "kept" + Nested(eng::kMaxJsonDepth));
  for (int max : {1, eng::kMaxJsonDepth}) {
    out = "kept";
    // The object adds a level to Wrapped(max), so the value is one deeper than allowed: with max =
    // 1 it is {"a":1,"b":[]}, two levels. The harmless "a" comes first, so a writer that notices
    // the depth only at "b" has to take back what it already wrote.
    EXPECT_FALSE(eng::WriteJson(Json{{"a", 1}, {"b", Wrapped(max)}}, out, max));
    EXPECT_EQ(out, "kept") << "nothing of a refused value is left behind";
  }
}

// A key given twice in one object is named with both its lines; the same
// key in another object, or a value that reads like a key, is no repeat.
TEST(JsonFromOutside, KeysGivenTwiceInOneObjectAreNamedWithBothLines) {
  struct Case {
    std::string text;
    std::vector<std::string> want;  // key:first line:line
  };
  const Case cases[] = {
      {R"({"a": 1, "a": 2})", {"a:1:1"}},
      {"{\n \"a\": 1,\n \"b\": {\"a\": 1, \"c\": [\"a\", {\"a\": 0}]},\n \"a\": 3\n}", {"a:2:4"}},
      {R"([{"a": 1}, {"a": 2}])", {}},
      {R"({"a": "b", "b": "a", "c": ["c", "c"]})", {}},
      {R"({"a": [1, {"b": 2}, 3], "a": 0})", {"a:1:1"}},
      {"{\"k\": 1,\n\"k\": 2,\n\"k\": 3}", {"k:1:2", "k:1:3"}},
      {R"({"\u0061": 1, "a": 2, "x\"y": 3, "x\"y": 4, "x\\": 5, "x\\\\": 6})", {"a:1:1", "x\"y:1:1"}},
      {"{\"a\": {\"b\": 1,\r\n\"b\": 2}, \"a\": {}}", {"b:1:2", "a:1:2"}},
      // The parser ends a text at a zero byte: what follows is no part of it.
      {std::string("{\"a\": 1}\0{\"a\": 1, \"a\": 2}", 25), {}},
      {std::string("1\0{\"a\": \"", 9), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<eng::RepeatedKey> repeats;
    ASSERT_TRUE(eng::ParseJson(c.text, nullptr, &repeats));
    std::vector<std::string> got;
    for (const auto& r : repeats)
      got.push_back(r.key + ":" + std::to_string(r.first_line) + ":" + std::to_string(r.line));
    EXPECT_EQ(got, c.want);
  }
  std::vector<eng::RepeatedKey> repeats;
  EXPECT_EQ(eng::ParseJson(R"({"a": 1, "a": 2})", nullptr, &repeats)->at("a"), 2) << "the last is kept";
  // The list is seeded by hand, and the text repeats "a" before it breaks off, so a reader that
  // reports as it goes would leave a second entry behind.
  repeats = {{"kept", 1, 1}};
  EXPECT_FALSE(eng::ParseJson(R"({"a": 1, "a": )", nullptr, &repeats));
  EXPECT_EQ(repeats.size(), 1u) << "a text that is no JSON leaves the list as it was";
}

// No shipped data file gives a key twice in one object: the readers keep the
// last value only, and the other one is lost without a word.
TEST(JsonFromOutside, NoShippedFileGivesAKeyTwice) {
  // Takes the last root only. The fixture puts a test's own root at the front of the list, never
  // at the back.
  const fs::path shipped = fs::path(qvtest::Options("").asset_roots.back()) / "assets";
  size_t files = 0;
  for (const auto& f : fs::recursive_directory_iterator(shipped)) {
    if (!f.is_regular_file() || f.path().extension() != ".json") continue;
    ++files;
    std::string error;
    std::vector<eng::RepeatedKey> repeats;
    // A file that does not parse is reported and the walk goes on, so one run names all the files
    // at fault.
    if (!eng::ParseJson(Read(f.path()), &error, &repeats)) {
      ADD_FAILURE() << f.path().string() << ": " << error;
      continue;
    }
    for (const auto& r : repeats)
      ADD_FAILURE() << f.path().string() << ": key \"" << r.key << "\" at line " << r.first_line << " and again at line "
                    << r.line;
  }
  EXPECT_GT(files, 100u);
}

TEST(JsonFromOutside, NumbersBecomeIntsOnlyInRange) {
  struct Case {
    eng::Value v;
    int want;
  };
  // The fallback -7 is a number that no good case gives, so a refusal cannot pass for a result.
  // 2147483647 still fits an int and 2147483648 gives the fallback. Fractions are cut towards
  // zero, 3.9 to 3 and -3.9 to -3, and a string counts when it reads as a finite number.
  const Case cases[] = {
      {1e300, -7},       {-1e300, -7},      {"nan", -7},         {"inf", -7},
      {2147483648.0, -7}, {-2147483649.0, -7}, {-2147483648.0, INT_MIN}, {2147483647.0, INT_MAX},
      {3.9, 3},          {-3.9, -3},        {"12", 12},          {"twelve", -7},
      {Json::array(), -7}, {true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v.debug());
    EXPECT_EQ(c.v.integer(-7), c.want);
  }
  // The arguments are lowest, highest and fallback. 4 lies above 3 and gives the fallback 0, not
  // the nearest end 3. The string "3" is not converted here, unlike in integer() above.
  EXPECT_EQ(eng::ToInt(Json(1e300), 0, 3, 0), 0);
  EXPECT_EQ(eng::ToInt(Json(4), 0, 3, 0), 0);
  EXPECT_EQ(eng::ToInt(Json(3), 0, 3, 0), 3);
  EXPECT_EQ(eng::ToInt(Json("3"), 0, 3, 0), 0);
  // NaN lies on neither side of a range, so it gives the fallback 0.5; -1e300 is merely too low
  // and is held to 0.
  EXPECT_EQ(eng::Clamp(NAN, 0, 1, 0.5), 0.5);
  EXPECT_EQ(eng::Clamp(-1e300, 0, 1, 0.5), 0);
}

TEST_F(BadFiles, EveryAssetLoaderRefusesADeepOrBrokenFileWithTheReason) {
  const std::string deep = "{\"a\": " + Nested(100000) + "}";
  struct Case {
    const char* file;
    std::string text;
    std::vector<std::string> in_trace;
  };
  // The positions can be counted out: in the second text the value is missing at character 25,
  // where the closing brace stands. The unfinished {"objects": [ has 13 characters, so its end is
  // reported at byte 14.
  const Case cases[] = {
      {"assets/config.json", deep, {"configuration assets/config.json not loaded", "nested deeper"}},
      {"assets/config.json", "{\"engine.max_profiles\": }", {"configuration", "line 1, column 25"}},
      {"assets/sounds.json", deep, {"sound manifest assets/sounds.json not loaded", "nested deeper"}},
      {"assets/strings.json", deep, {"string table assets/strings not loaded", "nested deeper"}},
      {"assets/strings.json", "{\"a\": \"b\",}", {"string table", "at byte 11"}},
      {"assets/t/deep.scene.json", DeepSceneText(50000), {"scene file", "nested deeper"}},
      {"assets/t/deep.scene.json", "{\"objects\": [", {"scene file", "at byte 14"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text.substr(0, 30));
    // Each case must see its own file alone; a broken configuration left from the case before
    // would be read again.
    fs::remove_all(assets);
    Write(assets / c.file, c.text);
    Start();
    // Configuration and sound manifest are told about by Start alone. String tables and scenes are
    // loaded by an explicit call, which must also give false.
    if (std::string(c.file) == "assets/strings.json") {
      EXPECT_FALSE(e->strings().Load(e->assets(), "assets/strings", e->trace()));
    }
    if (std::string(c.file).find("scene") != std::string::npos) {
      EXPECT_FALSE(eng::LoadSceneFile(*e, c.file));
      // A refused scene leaves nothing behind, not even part of its tree.
      EXPECT_EQ(e->scene().Find("obj_last"), nullptr);
    }
    for (const auto& part : c.in_trace) EXPECT_TRUE(Traced(part)) << part << "\n" << TraceText();
  }
}

// A table that gives a key twice still loads, with the last value as
// before, and says so once.
TEST_F(BadFiles, ATableGivingAKeyTwiceLoadsItsLastAndSaysSoOnce) {
  Write(assets / "assets/strings.json", "{\"ifo_x\": \"old\",\n\"str_y\": \"y\",\n\"ifo_x\": \"new\"}");
  Write(assets / "assets/config.json", "{\"engine.k\": 1,\n\"engine.k\": 2}");
  Start();
  // The second round loads the same files again, to show that the repeated key is not told a
  // second time.
  for (int round = 0; round < 2; ++round) {
    e->strings().Set("str_z", "z");  // a merge that walks the table again
    ASSERT_TRUE(e->strings().Load(e->assets(), "assets/strings", e->trace()));
    ASSERT_TRUE(e->config().Load(e->assets(), "assets/config.json", e->trace()));
  }
  EXPECT_EQ(e->strings().Get("ifo_x"), "new");
  EXPECT_EQ(e->config().Num("engine.k", 0), 2);
  const std::string strings_line =
      "string table assets/strings: key \"ifo_x\" given again at line 3 (first at line 1); the last is kept";
  const std::string config_line =
      "configuration assets/config.json: key \"engine.k\" given again at line 2 (first at line 1); the last is kept";
  // Each of the two messages is expected on one line, which makes 2; a report in both rounds would
  // give more.
  int told = 0;
  for (const auto& l : e->trace().lines())
    told += (l.find(strings_line) != std::string::npos) + (l.find(config_line) != std::string::npos);
  EXPECT_EQ(told, 2) << TraceText();
}

TEST_F(BadFiles, SceneTreesAreCheckedAndBuiltWithoutRecursion) {
  // Deeper than any file may be, so only a walk that keeps its own stack gets through.
  Start();
  std::string error;
  // The misspelt property sits on the innermost of 30000 objects, so the error can name it only
  // when the walk has gone all the way down.
  EXPECT_FALSE(eng::ValidateScene(DeepScene(30000, {{"name", "obj_last"}, {"sizee", 1}}), error));
  EXPECT_NE(error.find("object obj_last: unknown property \"sizee\""), std::string::npos) << error;
  const Json doc = DeepScene(2000, {{"name", "obj_last"}, {"kind", "sprite"}});
  ASSERT_TRUE(eng::ValidateScene(doc, error)) << error;
  eng::BuildScene(*e, doc, "deep.scene.json");
  eng::Object* last = e->scene().Find("obj_last");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->kind, eng::Kind::Sprite);
  ASSERT_NE(last->parent, nullptr);
  // With 2000 levels the named objects run from obj_1 to obj_1999, and the last of them holds
  // obj_last.
  EXPECT_EQ(last->parent->name, "obj_1999");
  EXPECT_EQ(e->scene().Find("obj_1")->parent, nullptr) << "no parent named: loose";
}

// A valid file in a form the straight reader leaves is built from its tree,
// still read from the disk once.
TEST_F(BadFiles, AValidFileTheStraightReaderLeavesIsBuiltFromItsTree) {
  // The object gives "children" twice and the text holds an escaped letter. As in any tree read
  // here the later list wins, so txt_odd_old must not appear.
  Write(assets / "assets/t/odd.scene.json", R"json({"objects": [{"name": "hub_odd", "parent": "$level",
      "children": [{"name": "txt_odd_old"}], "children": [{"name": "txt_odd", "kind": "text", "text": "caf\u00e9"}]}]})json");
  Start();
  // Taken after Start, so that what the engine reads for itself while starting is not counted.
  const size_t reads = e->assets().reads();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    ASSERT_TRUE(eng::LoadSceneFile(*e, "assets/t/odd.scene.json"));
    ASSERT_NE(e->scene().Find("txt_odd"), nullptr);
    EXPECT_EQ(e->scene().Find("txt_odd")->text.str(), "caf\xc3\xa9");
    EXPECT_EQ(e->scene().Find("txt_odd")->parent, e->scene().Find("hub_odd"));
    EXPECT_EQ(e->scene().Find("txt_odd_old"), nullptr) << "the last list of children, as the tree keeps it";
  }
  // One read for two passes: the second load works from what the first one kept.
  EXPECT_EQ(e->assets().reads(), reads + 1);
}

// A file laid out straight has no tree until a reader that needs one asks:
// it is then read again and parsed in place, and the layout kept.
TEST_F(BadFiles, AFileReadStraightStillGivesItsTreeToAReaderOfJson) {
  Write(assets / "assets/t/plain.scene.json", R"json({"objects": [{"name": "spr_plain", "parent": "$level", "x": 3}]})json");
  Start();
  const size_t reads = e->assets().reads();
  ASSERT_TRUE(eng::LoadSceneFile(*e, "assets/t/plain.scene.json"));
  const eng::AssetDoc* straight = e->assets().Document("assets/t/plain.scene.json");
  ASSERT_NE(straight, nullptr);
  // The tree is there as soon as the document is asked for, which costs the second read. ReadJson
  // below finds it ready and adds none.
  EXPECT_EQ(straight->json["objects"][0]["x"], 3);
  EXPECT_EQ(e->assets().ReadJson("assets/t/plain.scene.json").value_or(Json())["objects"][0]["name"], "spr_plain");
  EXPECT_EQ(e->assets().reads(), reads + 2) << "read straight, then once more for the tree";
  // Moved by hand, so that the 3 seen after the next load proves the object was laid out again and
  // not just left alone.
  e->scene().Find("spr_plain")->x = 9;
  ASSERT_TRUE(eng::LoadSceneFile(*e, "assets/t/plain.scene.json"));
  EXPECT_EQ(e->scene().Find("spr_plain")->x, 3);
  // The tree was added to the document already held; a pointer taken earlier still points at it.
  EXPECT_EQ(e->assets().Document("assets/t/plain.scene.json"), straight) << "the same document throughout";
  EXPECT_EQ(e->assets().reads(), reads + 2);
}

TEST_F(BadFiles, AHugeFrameRateRunsToTheLastFrameOrLoopsWithinTheSequence) {
  Write(assets / "assets/t/fast.scene.json", R"json({"objects": [
      {"name": "anm_fast", "kind": "anim", "parent": "$level", "seq": "run",
       "sequences": {"run": {"frames": 4, "fps": 1e300}}}]})json");
  Start();
  ASSERT_TRUE(eng::LoadSceneFile(*e, "assets/t/fast.scene.json"));
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop);
    // At 1e300 frames a second, a single step passes far more frames than an int can hold. Played
    // once, the sequence must stop on its last frame, 3; looped, it may land anywhere from 0 to 3,
    // so only the range is checked.
    eng::Obj("anm_fast").play("run", {}, loop);
    e->Frame();
    const int frame = eng::Obj("anm_fast").frame();
    EXPECT_TRUE(frame >= 0 && frame <= 3) << frame;
    if (!loop) {
      EXPECT_EQ(frame, 3);
    }
  }
}

TEST_F(BadFiles, NumbersInTheConfigurationAreCheckedAndSettingsHeldToTheirRange) {
  struct Limit {
    const char* value;
    int want;
  };
  // A number out of range is not held to the nearest end here: 0, -3 and 1001 all give the default
  // 8, as does a value of the wrong type. A fraction is cut, so 2.7 gives 2.
  for (const Limit& c : std::initializer_list<Limit>{
           {"1e300", 8}, {"-1e300", 8}, {"0", 8}, {"-3", 8}, {"1001", 8}, {"\"x\"", 8}, {"[3]", 8}, {"3", 3}, {"2.7", 2}}) {
    SCOPED_TRACE(c.value);
    Write(assets / "assets/config.json", std::string("{\"engine.max_profiles\": ") + c.value + "}");
    Start();
    EXPECT_EQ(e->profiles().max(), c.want);
  }

  struct Setting {
    const char* json;
    double music, gamma;
    int performance;
  };
  // Here a number out of range goes to the nearest end: volume 7 becomes 1 and -3 becomes 0, gamma
  // ends at 0.5 and 1.5. A value of the wrong type gives the default instead, so the string "0.2"
  // leaves the volume at 1. The last row is in range and passes unchanged.
  for (const Setting& c : std::initializer_list<Setting>{
           {"{\"volume_soundtrack\": 7, \"gamma\": 1e300, \"performance\": 1e300}", 1, 1.5, 1},
           {"{\"volume_soundtrack\": -3, \"gamma\": 0, \"performance\": -4}", 0, 0.5, 0},
           {"{\"volume_soundtrack\": -1e300, \"gamma\": -1e300, \"performance\": 0.5}", 0, 0.5, 0},
           {"{\"volume_soundtrack\": \"0.2\", \"gamma\": [1], \"performance\": \"1\"}", 1, 1, 0},
           {"{\"volume_soundtrack\": 0.25, \"gamma\": 1.2, \"performance\": 1}", 0.25, 1.2, 1},
       }) {
    SCOPED_TRACE(c.json);
    Write(data / "settings.json", c.json);
    Start();
    EXPECT_EQ(e->display().volume[static_cast<int>(eng::SoundChannel::Music)], c.music);
    EXPECT_EQ(e->display().gamma, c.gamma);
    EXPECT_EQ(e->display().performance, c.performance);
  }
}

TEST_F(BadFiles, PlayerFilesTooDeepAreDamagedAndKeptWhole) {
  const std::string deep = Nested(100000);
  // The record is well formed except for its depth, so nothing else can be the reason it is
  // refused.
  const std::string record = "{\"format\": 1, \"name\": \"Anna\", \"record\": {\"a\": " + deep + "}}";
  Start();
  // The first engine makes the profile list and the slot whose file, p1.json, is then replaced by
  // the deep one.
  ASSERT_EQ(e->profiles().Add("Anna"), 1);
  ASSERT_TRUE(e->profiles().Select("Anna"));
  Write(data / "p1.json", record);
  Write(data / "settings.json", "{\"gamma\": 1.2, \"x\": " + deep + "}");
  Start();
  EXPECT_TRUE(Traced("save record unreadable")) << TraceText();
  EXPECT_TRUE(Traced("nested deeper"));
  EXPECT_EQ(e->profiles().Load(), eng::LoadResult::Failed);
  EXPECT_EQ(e->display().gamma, 1) << "damaged settings give the defaults";
  // Saving over a damaged file has to put the old one aside first, under its name with .damaged-1
  // added; that copy is compared below.
  e->profiles().NewRecord() = {{"fresh", true}};
  ASSERT_TRUE(e->profiles().Save());
  ASSERT_TRUE(e->profiles().SaveSettings());
  EXPECT_EQ(Read(data / "p1.json.damaged-1"), record) << "the player's file is kept as it was";
  EXPECT_EQ(Read(data / "settings.json.damaged-1"), "{\"gamma\": 1.2, \"x\": " + deep + "}");

  Write(data / "profiles.json", deep);
  Start();
  EXPECT_EQ(e->profiles().Current().answer, eng::ProfileAnswer::Damaged);
  EXPECT_TRUE(Traced("profile list damaged")) << TraceText();
}

TEST_F(BadFiles, ARecordTooDeepToReadBackIsNeverWritten) {
  Start();
  ASSERT_EQ(e->profiles().Add("Anna"), 1);
  ASSERT_TRUE(e->profiles().Select("Anna"));
  e->profiles().NewRecord() = {{"chapter", 1}};
  ASSERT_TRUE(e->profiles().Save());
  // The last good save, which the refused ones below must leave untouched to the byte.
  const std::string before = Read(data / "p1.json");

  // Built in memory, so no parser has checked its depth; the bound has to be kept when saving, or
  // the next start could not read the file.
  e->profiles().Record()["deep"] = Wrapped(100000);
  EXPECT_FALSE(e->profiles().Save());
  EXPECT_TRUE(Traced("save refused: the record nests too deep to be read back"));
  e->profiles().Settings()["deep"] = Wrapped(100000);
  EXPECT_FALSE(e->profiles().SaveSettings());
  e->Close();  // saves again at the close, refused the same way
  EXPECT_EQ(Read(data / "p1.json"), before);

  // One level short of the bound inside the file is still written and read back.
  Json edge = Wrapped(eng::kMaxJsonDepth - 2);
  Start();
  ASSERT_TRUE(e->profiles().Select("Anna"));
  // The record object and the file's own object around it add two levels, so 254 arrays come to
  // 256, the deepest text still accepted.
  e->profiles().NewRecord() = {{"edge", edge}};
  ASSERT_TRUE(e->profiles().Save());
  // A new engine, so that the record comes from the disk and not from the memory of the one that
  // saved it.
  Start();
  ASSERT_EQ(e->profiles().Load(), eng::LoadResult::Ok);
  EXPECT_EQ(e->profiles().Record()["edge"], edge);
}

}  // namespace
