// Textual calls: the one accepted form, everything refused, and handlers
// that fail without taking the game down.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/input.h"
#include "engine/textcall.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Json;

// One text with the parts it must be read into. The arguments are kept as a JSON array so that
// they compare in one step, types included.
struct Accepted {
  std::string text;
  bool star;
  std::string module, op;
  Json args;
};

// Turns the parsed arguments into a JSON array in their order, the form in which the cases state
// what they expect.
Json ArgsOf(const eng::TextCall& c) {
  Json out = Json::array();
  for (const auto& a : c.args) out.push_back(a.json());
  return out;
}

TEST(TextCall, AcceptsTheCallFormInAllItsSpellings) {
  // The rows cover what the form allows beyond the plain call: a star in front, one closing
  // semicolon, blanks between the parts, either quote, escaped quotes and backslashes, and lists
  // of strings. A plus sign is dropped, so +7 equals 7, and nil becomes null. Commas, brackets and
  // semicolons inside quotes are plain text.
  const Accepted cases[] = {
      {"common_impl.Gate_MDown('gzz_cave_treasury')", false, "common_impl", "Gate_MDown", {"gzz_cave_treasury"}},
      {"*common_impl.StopProvidence();", true, "common_impl", "StopProvidence", Json::array()},
      {"m.Op()", false, "m", "Op", Json::array()},
      {"_m2.op_3();", false, "_m2", "op_3", Json::array()},
      {"m.Op(5, -3, 2.5, -0.25, 0, +7)", false, "m", "Op", {5, -3, 2.5, -0.25, 0, 7}},
      {"m.Op(true, false, nil)", false, "m", "Op", {true, false, nullptr}},
      {R"(m.Op("say \"hi\"", 'it\'s', 'back\\slash', "it's"))", false, "m", "Op",
       {"say \"hi\"", "it's", "back\\slash", "it's"}},
      {"m.Op('', 'a, b); c.d()')", false, "m", "Op", {"", "a, b); c.d()"}},
      {" \t*  m . Op ( 'a' ,\n 1 ) ; \n", true, "m", "Op", {"a", 1}},
      {"m.Op('\xd0\x9a\xd0\xbe\xd1\x82')", false, "m", "Op", {"\xd0\x9a\xd0\xbe\xd1\x82"}},
      {"ho.event_mdown('aaa', ['spr_a', \"it's\", 'x]'], true)", false, "ho", "event_mdown",
       {"aaa", {"spr_a", "it's", "x]"}, true}},
      {"m.Op([], [ 'a' ,\n'b' ])", false, "m", "Op", {Json::array(), {"a", "b"}}},
  };
  for (const Accepted& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto call = eng::ParseTextCall(c.text, &error);
    ASSERT_TRUE(call) << error;
    EXPECT_EQ(call->star, c.star);
    EXPECT_EQ(call->module, c.module);
    EXPECT_EQ(call->op, c.op);
    EXPECT_EQ(ArgsOf(*call), c.args);
    // Parsed arguments are data, not functions. The test for empty comes first because args[0]
    // must not be read on a call without arguments.
    EXPECT_TRUE(call->args.empty() || !call->args[0].is_fn());
    // The canonical text reads back as the same call.
    auto again = eng::ParseTextCall(eng::FormatTextCall(*call));
    ASSERT_TRUE(again) << eng::FormatTextCall(*call);
    EXPECT_EQ(ArgsOf(*again), c.args);
    EXPECT_EQ(again->module + "." + again->op, c.module + "." + c.op);
  }
}

// The parser has to consume the whole text: a good call followed by a second call, a word, a
// comment or an extra semicolon is refused rather than cut short.
TEST(TextCall, RefusesEverythingThatIsNotExactlyOneCall) {
  // Nested calls, bare names and table literals are refused as arguments, and lists may hold
  // strings only. Of the escapes, \n and \x41 are refused. The last row passes its length of 7
  // because the constructor that takes only a pointer would stop at the zero byte and leave a
  // valid call.
  const std::string cases[] = {
      "",
      "   ",
      "m.Op(); m.Op()",
      "m.Op();;",
      "m.Op",
      "m.Op(",
      "m.Op(1",
      "m.Op 'a'",
      "m.Op('\\n')",
      "m.Op('\\x41')",
      "a.b.c()",
      "a:b()",
      "m:Op('x')",
      "m.Op('abc)",
      "m.Op(\"abc')",
      "m.Op('abc\\",
      "m.Op() x",
      "m.Op() -- comment",
      "m.Op()*",
      "m.Op(n.Get())",
      "m.Op(other)",
      "m.Op(True)",
      "m.Op(1,)",
      "m.Op(,1)",
      "m.Op(1 2)",
      "m.Op(-)",
      "m.Op(1.2.3)",
      "m.Op({})",
      "m.Op([1])",
      "m.Op([true])",
      "m.Op([nil])",
      "m.Op([['a']])",
      "m.Op(['a',])",
      "m.Op([,'a'])",
      "m.Op(['a' 'b'])",
      "m.Op(['a')",
      "m.Op(['a'",
      "m.Op([m.Get()])",
      "m.Op({'a'})",
      "Op()",
      ".Op()",
      "m.()",
      "m.1Op()",
      "**m.Op()",
      "local x = m.Op()",
      "return m.Op()",
      "m['Op']()",
      "m.Op[1]()",
      "(m.Op)()",
      "m.Op()\n m.Op()",
      std::string("m.Op()\0", 7),
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Declared inside the loop, so a reason left by an earlier case cannot satisfy the check for
    // this one.
    std::string error;
    EXPECT_FALSE(eng::ParseTextCall(text, &error));
    EXPECT_FALSE(error.empty()) << "a refusal says why";
  }
}

// --- failing handlers ------------------------------------------------------------

class FailingHandlers : public ::testing::Test {
 protected:
  // Registers a module under a path and loads it. The handler texts below address it by the name
  // given to its constructor, "calls", not by that path. The subscriber then copies the payload of
  // each script error into errors.
  void SetUp() override {
    e->modules().Register("enginetest/mod_calls", [this] {
      auto m = std::make_unique<eng::Module>("calls");
      // Records its first argument, so hits tells which calls really ran and in what order.
      m->Def("Hit", [this](const eng::Args& a) {
        hits.push_back(eng::Arg(a, 0).str());
        return eng::Value();
      });
      // The return type is spelled out because the body only throws, and a lambda without a return
      // statement would be deduced as void.
      m->Def("Boom", [](const eng::Args&) -> eng::Value { throw std::runtime_error("the vault jammed"); });
      return m;
    });
    ASSERT_TRUE(e->modules().Load("enginetest/mod_calls"));
    eng::Subscribe(eng::msg::kScriptError, [this](Json& p) { errors.push_back(p); });
  }

  qvtest::TestEngine e;
  std::vector<std::string> hits;
  std::vector<Json> errors;
};

// Covers handlers given as text and as C++ functions. Each one must yield exactly one error that
// names both the cause and the object it ran for.
TEST_F(FailingHandlers, EachFailureIsReportedAndTheGameGoesOn) {
  struct Case {
    const char* what;
    eng::Handler handler;
    const char* in_error;
  };
  // The text with two calls is refused before anything runs, so its 'a' never shows up in hits.
  // The thrown 42 is no std::exception and has no what(), hence the general wording expected for
  // it.
  const Case cases[] = {
      {"missing module", eng::Handler("nowhere.Hit('a')"), "no module nowhere"},
      {"missing operation", eng::Handler("calls.Missing('a')"), "no operation Missing"},
      {"bad textual call", eng::Handler("calls.Hit('a'); calls.Hit('b')"), "bad textual call"},
      {"throwing operation", eng::Handler("*calls.Boom();"), "the vault jammed"},
      {"throwing C++ handler", eng::Handler([] { throw std::logic_error("bent key"); }), "bent key"},
      {"throwing anything", eng::Handler([] { throw 42; }), "unknown failure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    hits.clear();
    eng::Obj tmr = eng::Create(eng::Kind::Timer, "tmr_fail", eng::LevelRoot());
    eng::Obj after = eng::Create(eng::Kind::Timer, "tmr_after", eng::LevelRoot());
    // Both timers have zero length and end in the same frame. The failing one is started first, so
    // that the second has a failure to survive.
    tmr.timer_start(0, c.handler);
    after.timer_start(0, "calls.Hit('after')");
    e->Frame();
    ASSERT_EQ(errors.size(), 1u);
    // The search runs over the whole payload, so the cause may stand in any field, while the
    // object's name must stand in "context".
    EXPECT_NE(errors[0].dump().find(c.in_error), std::string::npos) << errors[0].dump();
    EXPECT_NE(errors[0].value("context", "").find("tmr_fail"), std::string::npos) << errors[0].dump();
    EXPECT_EQ(hits, std::vector<std::string>{"after"}) << "the next callback of the frame still runs";
    // The next round creates timers with the same names, so these are deleted first.
    tmr.del();
    after.del();
  }
}

// Takes three further ways into a handler: a pointer press, a message and a call put off to the
// next frame. The errors must arrive in that order.
TEST_F(FailingHandlers, InputEventsMessagesAndNextFrameCallsAreGuardedToo) {
  eng::Obj button = eng::Create(eng::Kind::Sprite, "spr_button", eng::LevelRoot());
  button.size(50, 50).input(true).on(eng::Ev::Down, "calls.Boom()");
  // The button is 50 by 50 around the origin, so this press hits its centre and runs Boom at once.
  e->input().Down({0, 0});
  eng::Subscribe("Game_Ping", [](Json&) { throw std::runtime_error("bad subscriber"); });
  int later = 0;
  // Subscribed after the throwing one to the same message, so its count shows that one bad
  // subscriber does not cut off the others.
  eng::Subscribe("Game_Ping", [&](Json&) { ++later; });
  eng::Send("Game_Ping");
  eng::NextFrame([] { throw std::runtime_error("bad deferred call"); });
  // Runs the deferred call, which is why its error is the third, after those of the press and the
  // message.
  e->Frame();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].dump().find("down on spr_button"), std::string::npos);
  EXPECT_NE(errors[1].dump().find("bad subscriber"), std::string::npos);
  EXPECT_EQ(later, 1);
  EXPECT_NE(errors[2].dump().find("bad deferred call"), std::string::npos);
}

// Reporting the reporter's own failure as another script error would call it again without end. So
// that failure goes to the trace alone, and errors holds just the timer's.
TEST_F(FailingHandlers, AFailingErrorSubscriberDoesNotReportItselfForever) {
  eng::Subscribe(eng::msg::kScriptError, [](Json&) { throw std::runtime_error("the reporter fails"); });
  eng::Obj tmr = eng::Create(eng::Kind::Timer, "tmr_fail", eng::LevelRoot());
  tmr.timer_start(0, "nowhere.Op()");
  e->Frame();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(e->trace().Contains("the reporter fails"));
}

TEST_F(FailingHandlers, AFrameworkThatFailsToLoadIsReportedAndTheLevelSwitchEnds) {
  // The failure happens while the module is being built, before there is an operation to call. The
  // return type is written out because the body has no return statement.
  e->modules().Register("enginetest/mod_broken", []() -> std::unique_ptr<eng::Module> {
    throw std::runtime_error("no such room");
  });
  // This only asks for the switch, and the next frame carries it out. After the failure the
  // request must be gone, not left pending.
  e->SwitchLevel("enginetest/mod_broken", {false, "broken", "Start", {}});
  e->Frame();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].dump().find("no such room"), std::string::npos);
  EXPECT_FALSE(e->switch_pending());
}

}  // namespace
