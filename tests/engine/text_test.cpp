// Shown texts: string table lookup, parameters and the text metric.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/api.h"
#include "engine/sceneload.h"
#include "tests/support/test_engine.h"

namespace {

// The repeated loads stand for repeated starts of a game on the same Strings object: what an
// earlier round left behind must not change what the next merge gives.
TEST(StringTables, EachMergeLeavesTheLaterTableOverTheEarlierAndASetTextGivesWayAtTheNext) {
  qvtest::TempDir dir;
  const std::filesystem::path assets = std::filesystem::path(dir.path()) / "assets";
  std::filesystem::create_directories(assets);
  // The number under "n" is there to be skipped by the merge, and "b" stands in both tables so
  // that the order of the two names shows in the result.
  std::ofstream(assets / "base.json") << R"({"a": "base a", "b": "base b", "n": 3})";
  std::ofstream(assets / "over.json") << R"({"b": "over b", "c": "over c"})";
  eng::EngineOptions opt = qvtest::Options("");
  // The temporary directory becomes an asset root before the engine is built, so that names such
  // as assets/base lead to the files just written.
  opt.asset_roots.insert(opt.asset_roots.begin(), dir.path());
  qvtest::TestEngine e(opt);
  eng::Strings& s = e->strings();
  auto texts = [&s] { return s.Get("a") + "|" + s.Get("b") + "|" + s.Get("c"); };
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(s.Load(e->assets(), {"assets/base", "assets/over"}, e->trace()));
    EXPECT_EQ(texts(), "base a|over b|over c");
    EXPECT_FALSE(s.Has("n")) << "only texts are merged";
    // Overwriting "a" at the end of a round gives the next round something to undo: its first
    // check passes only if Load put the table's text back.
    s.Set("a", "set a");
    EXPECT_EQ(s.Get("a"), "set a");
  }
  // One table alone is another merge: its texts stand over the later one's.
  ASSERT_TRUE(s.Load(e->assets(), "assets/base", e->trace()));
  // "c" does not occur in the base table and still reads "over c", so a load writes over single
  // entries and does not empty the table first.
  EXPECT_EQ(texts(), "base a|base b|over c");
  ASSERT_TRUE(s.Load(e->assets(), {"assets/base", "assets/over"}, e->trace()));
  EXPECT_EQ(texts(), "base a|over b|over c");
  // A missing table is traced at every merge, and the others still merge.
  for (int start = 0; start < 2; ++start) {
    // Setting "c" anew in each round shows that the good table was really merged again, although
    // Load returns false for the missing one.
    s.Set("c", "set c");
    EXPECT_FALSE(s.Load(e->assets(), {"assets/over", "assets/gone"}, e->trace()));
    EXPECT_EQ(s.Get("c"), "over c");
  }
  EXPECT_EQ(e->trace().Count("string table assets/gone not loaded"), 2u);
}

// Width and height are read straight after each setter, with no frame run between, so the
// measuring must happen within the setters.
TEST(ShownText, ParametersFillTheirMarksOnceAndTheSizeFollowsAtOnce) {
  qvtest::TestEngine e;
  e->strings().Set("greet", "Hello %1, %2!");
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_greet", eng::InterfaceRoot());
  // The first value looks like a mark itself. Filling the marks one after another over the whole
  // text would put the second value into it as well.
  t.text("greet").param(0, "%2").param(1, "Ёжик");
  EXPECT_EQ(t.shown(), "Hello %2, Ёжик!") << "a parameter is not read for marks";
  // "Hello %2, Ёжик!" has 15 code points but 19 bytes in UTF-8, so a count of bytes would give 190
  // here instead of 150.
  EXPECT_EQ(t.w(), 15 * 10) << "code points, half the font size each";
  EXPECT_EQ(t.h(), 25);
  t.font_size(40);
  EXPECT_EQ(t.w(), 15 * 20);

  t.text("line one\nline two, longer");
  EXPECT_EQ(t.shown(), "line one\nline two, longer") << "a missing id shows itself";
  EXPECT_FALSE(eng::HasStr("line one\nline two, longer"));
  // The longest line sets the width: 8 code points against 16, at 20 each for font size 40. The
  // height is 50 for each of the two lines.
  EXPECT_EQ(t.w(), 16 * 20);
  EXPECT_EQ(t.h(), 2 * 50);

  // A wrap width breaks each line after as many code points as fit.
  t.font_size(20).max_w(100);
  // At 10 a code point, 100 holds ten. "line one" fits whole, and the 16 of the second line break
  // into 10 and 6, which makes three lines of 25.
  EXPECT_EQ(t.w(), 10 * 10);
  EXPECT_EQ(t.h(), 3 * 25) << "8 code points, then 16 in two lines";
  t.max_w(5);
  EXPECT_EQ(t.w(), 10) << "at least one code point a line";
  // A negative wrap width is stored as 0, and 0 means no wrapping, so the width returns to that of
  // the 16 code points.
  t.max_w(-3);
  EXPECT_EQ(t.max_w(), 0);
  EXPECT_EQ(t.w(), 16 * 10);
}

// The literal flag decides whether the same stored string is shown as it stands or looked up as an
// id, and the measured width has to follow each change.
TEST(ShownText, ALiteralTextStandsAsGivenUntilAnIdIsSetAgain) {
  qvtest::TestEngine e;
  e->strings().Set("greet", "Hello %1!");
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_literal", eng::InterfaceRoot());
  t.param(0, "Ann");
  t.literal("Take %1 ");
  EXPECT_EQ(t.shown(), "Take %1 ") << "marks stay as they are";
  EXPECT_EQ(t.w(), 8 * 10) << "measured from the literal text";
  // "greet" is also an id in the table, so showing the bare word proves that the lookup is
  // skipped.
  t.literal("greet");
  EXPECT_EQ(t.shown(), "greet") << "never looked up";
  EXPECT_TRUE(t.literal());
  // Setting an id clears the literal flag. The parameter given before the literal text was kept,
  // so it fills the mark now.
  t.text("greet");
  EXPECT_FALSE(t.literal());
  EXPECT_EQ(t.shown(), "Hello Ann!");
  EXPECT_EQ(t.w(), 10 * 10);

  // The same by the properties a scene file or the front end sets.
  std::string error;
  // Only the flag is passed here. The string "greet", set last as an id, stays and is now shown as
  // it is, 5 code points wide.
  ASSERT_TRUE(eng::ApplyProperties(*e, "txt_literal", {{"literal", true}}, error)) << error;
  EXPECT_EQ(t.shown(), "greet");
  EXPECT_EQ(t.w(), 5 * 10);
  EXPECT_EQ(eng::DescribeObject(*e, "txt_literal")["literal"], true);
}

TEST(ShownText, AnOutlineIsSwitchedApartFromItsSizeAndColourAndNeverResizesTheText) {
  qvtest::TestEngine e;
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_rim", eng::InterfaceRoot());
  t.literal("rim");
  EXPECT_FALSE(eng::DescribeObject(*e, "txt_rim").contains("outline")) << "no outline given, none reported";
  std::string error;
  // The outline is one nested property with three parts. The width checked below stays at 3 code
  // points of 10, so a rim of 2 adds nothing to the box.
  ASSERT_TRUE(eng::ApplyProperties(*e, "txt_rim", {{"outline", {{"on", true}, {"size", 2}, {"color", {1, 0, 0}}}}},
                                   error))
      << error;
  EXPECT_TRUE(t.outline());
  EXPECT_EQ(t.outline_size(), 2);
  EXPECT_EQ(t.outline_color(), (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(t.w(), 3 * 10);
  // A part given alone leaves the others.
  ASSERT_TRUE(eng::ApplyProperties(*e, "txt_rim", {{"outline", {{"on", false}}}}, error)) << error;
  EXPECT_FALSE(t.outline());
  EXPECT_EQ(t.outline_size(), 2) << "switched off, the size is kept";
  EXPECT_EQ(eng::DescribeObject(*e, "txt_rim")["outline"],
            (eng::Json{{"on", false}, {"size", 2}, {"color", {1, 0, 0}}}));
  // Negative sizes end as 0. NaN gets its own check because it fails each ordered comparison, so a
  // plain test for "less than zero" would let it through.
  t.outline_size(-4);
  EXPECT_EQ(t.outline_size(), 0);
  t.outline_size(std::nan(""));
  EXPECT_EQ(t.outline_size(), 0);
  // No object has this name. The setter must still return a handle that can be chained, and the
  // getter then answers false.
  eng::Obj gone("txt_gone");
  EXPECT_FALSE(gone.outline(true).outline());
}

}  // namespace

namespace {

// Each kind gets the same text, parameter and font calls, first through the handle and then
// through properties, since either way could trigger a measuring.
TEST(ShownText, OnlyTextObjectsAreMeasured) {
  qvtest::TestEngine e;
  e->strings().Set("label", "A rather long label");
  struct Case {
    eng::Kind kind;
    bool measured;
  };
  const Case cases[] = {{eng::Kind::Sprite, false}, {eng::Kind::Node, false}, {eng::Kind::Anim, false},
                        {eng::Kind::Video, false},  {eng::Kind::Text, true},  {eng::Kind::TextEntry, true}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "obj_" + std::to_string(n++);
    SCOPED_TRACE(name);
    eng::Obj o = eng::Create(c.kind, name, eng::LevelRoot());
    o.size(80, 60).input(true);
    o.text("label");
    o.param(0, "x");
    o.font_size(30);
    std::string error;
    ASSERT_TRUE(eng::ApplyProperties(*e, name, {{"text", "label"}, {"font_size", 40}}, error)) << error;
    if (c.measured) {
      EXPECT_EQ(o.w(), 19 * 20);
      EXPECT_EQ(o.h(), 50);
    } else {
      EXPECT_EQ(o.w(), 80) << "the drawn size, and so the hit area, stays its own";
      EXPECT_EQ(o.h(), 60);
      // The object is centred on the origin, so 80 by 60 reaches to 40 and 30 and the point lies
      // just inside. The text's box, 380 by 50, would end at 25 and miss it.
      EXPECT_EQ(e->scene().HitTest({39, 29}), o.get());
    }
    // The next object stands at the same place, so this one is hidden to keep it out of the next
    // hit test.
    o.visible(false);
  }
}

}  // namespace
