// Inputs the fuzz targets found crashing, each the smallest that showed the
// fault, run the way the target ran them. A new finding adds a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/textcall.h"
#include "tests/support/test_engine.h"

namespace {

using eng::Json;

// A handler text as the textual-call target runs it: the engine's guard
// reports a bad call and the game goes on.
TEST(TextCallFindings, BadHandlerTextsAreReportedNotThrown) {
  const std::string cases[] = {
      "\xf7",  // not UTF-8: the report's trace line could not be written
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text));
    qvtest::TestEngine e;
    std::vector<Json> errors;
    eng::Subscribe(eng::msg::kScriptError, [&](Json& p) { errors.push_back(p); });
    EXPECT_NO_THROW(e->Run(eng::Handler(text), "fuzz"));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(e->trace().Contains("script error: "));
  }
}

// Numbers the parser accepts keep their value through the canonical text;
// one too large for a number is refused.
TEST(TextCallFindings, NumbersReadBackAsTheSameValue) {
  struct Case {
    std::string text;
    Json value;  // null: refused
  };
  const Case cases[] = {
      {"m.Op(-11111111111111111113)", -11111111111111111113.0},  // was written with an exponent
      {"m.Op(0.12345678901234567)", 0.12345678901234567},         // lost digits past the 14th
      {"m.Op(1" + std::string(400, '0') + ")", nullptr},           // no double holds it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto call = eng::ParseTextCall(c.text);
    if (c.value.is_null()) {
      EXPECT_FALSE(call);
      continue;
    }
    ASSERT_TRUE(call);
    ASSERT_EQ(call->args.size(), 1u);
    EXPECT_EQ(call->args[0].json(), c.value);
    auto again = eng::ParseTextCall(eng::FormatTextCall(*call));
    ASSERT_TRUE(again) << eng::FormatTextCall(*call);
    ASSERT_EQ(again->args.size(), 1u);
    EXPECT_EQ(again->args[0].json(), c.value) << eng::FormatTextCall(*call);
  }
}

// Traces show tables as JSON whatever bytes their texts hold.
TEST(TextCallFindings, TablesWithBytesThatAreNotUtf8AreTraced) {
  eng::Value table(Json{{"name", "\xf7"}});
  EXPECT_EQ(table.debug(), "{\"name\":\"\xef\xbf\xbd\"}");
}

}  // namespace
