// Inputs the fuzz targets found crashing, each the smallest that showed the
// fault, run the way the target ran them. A new finding adds a row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api.h"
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

// Traces show tables as JSON whatever bytes their texts hold.
TEST(TextCallFindings, TablesWithBytesThatAreNotUtf8AreTraced) {
  eng::Value table(Json{{"name", "\xf7"}});
  EXPECT_EQ(table.debug(), "{\"name\":\"\xef\xbf\xbd\"}");
}

}  // namespace
