// Shown texts: string table lookup, parameters and the text metric.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "tests/support/test_engine.h"

namespace {

TEST(ShownText, ParametersFillTheirMarksOnceAndTheSizeFollowsAtOnce) {
  qvtest::TestEngine e;
  e->strings().Set("greet", "Hello %1, %2!");
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_greet", eng::InterfaceRoot());
  t.text("greet").param(0, "%2").param(1, "Ёжик");
  EXPECT_EQ(t.shown(), "Hello %2, Ёжик!") << "a parameter is not read for marks";
  EXPECT_EQ(t.w(), 15 * 10) << "code points, half the font size each";
  EXPECT_EQ(t.h(), 25);
  t.font_size(40);
  EXPECT_EQ(t.w(), 15 * 20);

  t.text("line one\nline two, longer");
  EXPECT_EQ(t.shown(), "line one\nline two, longer") << "a missing id shows itself";
  EXPECT_FALSE(eng::HasStr("line one\nline two, longer"));
  EXPECT_EQ(t.w(), 16 * 20);
  EXPECT_EQ(t.h(), 2 * 50);
}

}  // namespace
