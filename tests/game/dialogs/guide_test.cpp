/*
 * Opens the strategy guide on small fixture documents and checks page turning, the contents list,
 * text and picture layout, the picture window and the page kept in the save. The Guide helper adds
 * the widget before the level loads, points it at a document and settles after each button, so a
 * test reads the finished page. Page -1 is the contents, 0 the empty page, and real pages count
 * from 1. The last tests check the document parser on its own and then use the guide by pointer in
 * the story levels.
 */
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/guide.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_strategy_guide.h"
#include "game/shared/interface/widget_types.h"
#include "tests/support/game_env.h"
#include "tests/support/pointer.h"

namespace {

using eng::Json;

// The fixture document "nav": chapters Alpha (pages 1 and 2), Beta (3),
// Alpha again (4) and Gamma (5 to 8); the contents list Alpha, Beta,
// Nowhere and Gamma.
struct Guide {
  qvtest::GameEnv env;
  explicit Guide(const std::string& doc = "nav", eng::EngineOptions opt = qvtest::Options(""))
      : env(std::move(opt)) {
    // The hook has to be in place before StartLevel, since the widget is added just before the
    // load.
    env.hooks().before_load = [] {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_StrategyGuide, 30});
    };
    env.StartLevel();
    // The document is chosen before the first Open, so each Guide can run on a different one.
    eng::O("int_strategy_guide").res("assets/tests/guide/" + doc);
  }
  // Dereferences the lookup directly, so it may be called only while the guide's module is loaded.
  game::IntStrategyGuide& g() {
    return *env->modules().Find<game::IntStrategyGuide>("int_strategy_guide");
  }
  // Without a page the call gets no argument at all, and the guide goes to the saved page or, in a
  // new profile, to the contents.
  void Open(eng::Value page = {}) {
    eng::Call("interface", "StrategyGuideShow", page.is_nil() ? eng::Args{} : eng::Args{page});
    env.Settle();
  }
  void Press(const std::string& button) {
    eng::Call("int_strategy_guide", button);
    env.Settle();
  }
  // -99 means that no page is set; -1 and 0 are real answers, so neither could serve as the
  // default.
  int page() { return g().current_page_num().value_or(-99); }
  Json saved() { return game::Save().value("strategy_guide_page", Json()); }
  std::string counter() { return eng::O("txt_int_strategy_guide_count").text(); }
  std::string title() { return eng::O("txt_int_strategy_guide_title").text(); }
};

TEST(StrategyGuide, TurnsPagesByItsTable) {
  Guide guide;
  guide.Open();
  EXPECT_EQ(guide.page(), -1) << "a new profile opens at the contents";
  EXPECT_EQ(guide.saved(), -1);
  EXPECT_EQ(guide.counter(), "");
  EXPECT_EQ(guide.title(), "Contents");
  EXPECT_EQ(guide.g().last_page_type(), "toc");
  // The steps form a chain in which each one starts where the one before ended. The counter is the
  // page number plus one, so page 8 shows "9", while the contents show none. From the contents,
  // back leads to the last page, and next on the last page leads to the contents again.
  const struct {
    int from;
    const char* button;
    int to;
    const char* counter;
  } steps[] = {
      {-1, "ButtonNextMouseDown", 1, "2"}, {1, "ButtonPrevMouseDown", -1, ""},
      {-1, "ButtonPrevMouseDown", 8, "9"}, {8, "ButtonNextMouseDown", -1, ""},
      {-1, "ButtonNextMouseDown", 1, "2"}, {1, "ButtonNextMouseDown", 2, "3"},
      {2, "ButtonPrevMouseDown", 1, "2"},  {1, "ButtonTOCMouseDown", -1, ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.button) + " from " + std::to_string(s.from));
    // Stops at the first broken link of the chain, since the later steps would fail only as a
    // consequence.
    ASSERT_EQ(guide.page(), s.from);
    guide.Press(s.button);
    EXPECT_EQ(guide.page(), s.to);
    EXPECT_EQ(guide.saved(), s.to);
    EXPECT_EQ(guide.counter(), s.counter);
  }
  // The empty page turns back to the contents both ways.
  for (const char* b : {"ButtonNextMouseDown", "ButtonPrevMouseDown"}) {
    // Chapter page 0 is the empty page: it has the counter "1" but no title.
    eng::Call("int_strategy_guide", "ButtonChapterMouseDown", {0});
    guide.env.Settle();
    EXPECT_EQ(guide.counter(), "1");
    EXPECT_EQ(guide.title(), "");
    guide.Press(b);
    EXPECT_EQ(guide.page(), -1) << b;
  }
}

TEST(StrategyGuide, ContentsLeadToTheLastChapterOfATitleOrToTheEmptyPage) {
  Guide guide;
  guide.Open();
  const auto& toc = guide.g().toc_data();
  ASSERT_EQ(toc.size(), 4u);
  // Alpha starts at page 1 and again at page 4, and the later chapter wins.
  EXPECT_EQ(toc[0].page, 4) << "the later Alpha moved the entry";
  EXPECT_EQ(toc[1].page, 3);
  // No chapter is called Nowhere, so its entry leads to the empty page.
  EXPECT_EQ(toc[2].page, 0);
  EXPECT_EQ(toc[3].page, 5);
  EXPECT_EQ(eng::O("txt_int_strategy_guide_toc_chapter_2").text(), "Beta");
  // The list has four entries, so the fifth line gets no handler and cannot be clicked.
  EXPECT_FALSE(eng::O("obj_int_strategy_guide_toc_chapter_5").handler(eng::Ev::Down));
  eng::Point2 at = eng::O("obj_int_strategy_guide_toc_chapter_3").world();
  guide.env->input().Down(at);
  guide.env.Settle();
  EXPECT_EQ(guide.page(), 0);
  EXPECT_EQ(guide.g().last_page_type(), "empty");
  // pages_data is indexed from 0: index 3 is page 4, the first page of the second Alpha.
  EXPECT_EQ(guide.g().pages_data()[3].header, "Alpha");
  EXPECT_EQ(guide.g().pages_data()[0].images[0], "assets/tests/guide/screens/shot_1");
}

TEST(StrategyGuide, ContentsLinesTakeTheTitlesLookButKeepTheirOutlineColour) {
  Guide guide;
  eng::Obj title("txt_int_strategy_guide_title");
  title.font("assets/fonts/times").font_size(31).color(0.9, 0.8, 0.1);
  title.outline(true).outline_size(3).outline_color(1, 0, 0);
  eng::O("txt_int_strategy_guide_toc_chapter_8").outline_color(0, 0, 1);
  // Init is run again because the title's look was changed after the level had started.
  eng::Call("int_strategy_guide_impl", "Init");
  for (int j : {1, 8}) {
    eng::Obj line("txt_int_strategy_guide_toc_chapter_" + std::to_string(j));
    SCOPED_TRACE(line.name());
    EXPECT_EQ(line.font(), "assets/fonts/times");
    EXPECT_EQ(line.font_size(), 31);
    EXPECT_EQ(line.color(), (std::array<double, 3>{0.9, 0.8, 0.1}));
    EXPECT_TRUE(line.outline());
    EXPECT_EQ(line.outline_size(), 3);
  }
  EXPECT_EQ(eng::O("txt_int_strategy_guide_toc_chapter_8").outline_color(), (std::array<double, 3>{0, 0, 1}));
  EXPECT_EQ(eng::O("txt_int_strategy_guide_toc_chapter_1").outline_color(), (std::array<double, 3>{0, 0, 0}));
  // Switched off on the title, the lines follow.
  title.outline(false);
  eng::Call("int_strategy_guide_impl", "Init");
  EXPECT_FALSE(eng::O("txt_int_strategy_guide_toc_chapter_1").outline());
}

TEST(StrategyGuide, ItemsBecomeLinesAndAContinuationIsIndented) {
  // Each &nl& starts a new item with "- ". An item that begins with {{-}} is set on a new line
  // with three blanks in place of the dash, as with "three". At the very start of the text there
  // is nothing to continue, so there the mark stays as it is.
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"one&nl&two&nl&{{-}}three", "- one\n- two\n   three"},
      {"plain", "- plain"},
      {"{{-}}lead&nl&next", "- {{-}}lead\n- next"},
  };
  for (const auto& c : cases) EXPECT_EQ(game::IntStrategyGuide::PageText(c.text), c.shown) << c.text;
  Guide guide;
  guide.Open(1);
  EXPECT_EQ(eng::O("txt_int_strategy_guide_page").text(), "- one\n- two\n   three");
}

TEST(StrategyGuide, PicturesFollowTheLayoutOfTheirCount) {
  Guide guide;
  guide.Open(1);
  // Two columns at -75 and 108 and three rows at -145, 0 and 145. The fifth picture stands alone
  // in the right column.
  const double five[][2] = {{-75, -145}, {108, -145}, {-75, 0}, {108, 0}, {108, 145}};
  for (int i = 0; i < 5; ++i) {
    eng::Obj slot("obj_int_strategy_guide_page_image_" + std::to_string(i + 1));
    EXPECT_EQ(slot.x(), five[i][0]) << i;
    EXPECT_EQ(slot.y(), five[i][1]) << i;
    EXPECT_TRUE(slot.input());
  }
  EXPECT_FALSE(eng::O("obj_int_strategy_guide_page_image_6").visible());
  // Five pictures leave the text 520 wide; the two on the next page leave it 650.
  EXPECT_EQ(eng::O("txt_int_strategy_guide_page").max_w(), 520);
  EXPECT_EQ(eng::O("spr_int_strategy_guide_page_image_5").res(), "assets/tests/guide/screens/shot_5");

  guide.Press("ButtonNextMouseDown");
  for (int i = 1; i <= 6; ++i) {
    eng::Obj slot("obj_int_strategy_guide_page_image_" + std::to_string(i));
    // Slots filled on the page before have to be hidden and closed to input again, or old pictures
    // would stay clickable.
    EXPECT_EQ(slot.visible(), i <= 2) << i;
    EXPECT_EQ(slot.input(), i <= 2) << i;
  }
  EXPECT_EQ(eng::O("obj_int_strategy_guide_page_image_2").x(), 50);
  EXPECT_EQ(eng::O("txt_int_strategy_guide_page").max_w(), 650);

  // Eight pictures: the first six are laid out.
  guide.Press("ButtonNextMouseDown");
  EXPECT_TRUE(eng::O("obj_int_strategy_guide_page_image_6").visible());
  // With six pictures the last row is full, so the fifth one moves from 108 to the left column at
  // -75.
  EXPECT_EQ(eng::O("obj_int_strategy_guide_page_image_5").x(), -75);
  EXPECT_TRUE(guide.env->trace().Contains("page 3 has more than six pictures"));
}

TEST(StrategyGuide, APictureOpensInAWindowFromItsPlace) {
  Guide guide;
  guide.Open(1);
  eng::Point2 slot = eng::O("obj_int_strategy_guide_page_image_2").world();
  // Pictures count from 1 here, so 2 opens shot_2. Nothing advances time before the position is
  // read, which catches the window at its starting point over the slot.
  eng::Call("int_strategy_guide", "ImageShow", {2});
  eng::Obj w("wnd_int_strategy_guide_image");
  EXPECT_EQ(eng::O("spr_int_strategy_guide_image").res(), "assets/tests/guide/screens/shot_2");
  EXPECT_DOUBLE_EQ(w.world().x, slot.x);
  EXPECT_DOUBLE_EQ(w.world().y, slot.y);
  guide.env.Settle();
  EXPECT_DOUBLE_EQ(w.world().x, 512);
  EXPECT_TRUE(w.input());
  eng::Call("int_strategy_guide", "ImageHide");
  guide.env.Settle();
  EXPECT_FALSE(w.input());
}

TEST(StrategyGuide, ReopensAtTheSavedPageAlsoAfterARestart) {
  qvtest::TempDir dir;
  {
    // Both guides use the same directory. The inner scope closes and destroys the first before the
    // second one starts, so page 7 can reach it only through the saved files.
    Guide guide("nav", qvtest::Options(dir.path()));
    guide.Open(7);
    guide.Press("ButtonCloseMouseDown");
    EXPECT_FALSE(guide.g().isActive());
    EXPECT_FALSE(eng::O("int_strategy_guide").parent().exists());
    guide.Open();
    EXPECT_EQ(guide.page(), 7);
    guide.env->Close();
  }
  Guide again("nav", qvtest::Options(dir.path()));
  again.Open();
  EXPECT_EQ(again.page(), 7);
  EXPECT_EQ(again.counter(), "8");
}

TEST(StrategyGuide, APagePastTheEndShowsTheContents) {
  Guide guide;
  // The document ends at page 8. Opening also writes -1 over the 12, so the bad number does not
  // come back next time.
  game::Save()["strategy_guide_page"] = 12;
  guide.Open();
  EXPECT_EQ(guide.page(), -1);
  EXPECT_EQ(guide.g().last_page_type(), "toc");
  EXPECT_EQ(guide.saved(), -1);
}

TEST(StrategyGuide, TheLanguageDocumentFirstThenTheDefault) {
  const struct {
    const char* doc;
    const char* title;
  } cases[] = {{"lang", "Russian"}, {"nav", "Contents"}, {"bad", "Fallback"}, {"none", ""}};
  // A document that cannot be used falls back to the default one. With none at all the guide still
  // opens at the contents, only without a title.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    Guide guide(c.doc);
    guide.Open();
    EXPECT_EQ(guide.title(), c.title);
    EXPECT_EQ(guide.page(), -1);
  }
}

TEST(GuideDocument, MalformedValuesRefuseTheDocument) {
  // Each document breaks one rule: a list at the top, no toc, a number as a contents entry, a
  // number inside a text, an object as a picture, and chapters that are not a list.
  const char* bad[] = {
      R"([])",
      R"({"chapters": []})",
      R"({"toc": {"chapters": [1]}})",
      R"({"toc": {}, "chapters": [{"pages": [{"text": [1]}]}]})",
      R"({"toc": {}, "chapters": [{"pages": [{"images": [{}]}]}]})",
      R"({"toc": {}, "chapters": {"a": 1}})",
  };
  for (const char* b : bad) EXPECT_FALSE(eng::GuideTree(Json::parse(b))) << b;
  auto ok = eng::GuideTree(Json::parse(R"({"toc": {}, "chapters": [{"pages": [{"text": ["a", "b"]}]}]})"));
  ASSERT_TRUE(ok);
  // A text given as a list is joined with &nl&, the separator that PageText splits on, and a
  // missing header becomes an empty string.
  EXPECT_EQ((*ok)["chapters"][0]["pages"][0]["text"], "a&nl&b");
  EXPECT_EQ((*ok)["chapters"][0]["header"], "");
}

}  // namespace

namespace {

using qvtest::PressOn;
using qvtest::Takes;

TEST(StrategyGuide, APictureOpensAndClosesByPointerInTheStory) {
  qvtest::GameEnv env(qvtest::Options(""), true, qvtest::kStoryLevels);
  env.StartLevel();
  env->Advance(2);
  ASSERT_EQ(PressOn(env.engine(), "obj_int_dialog_video_skip"), "obj_int_dialog_video_skip") << "the opening cut-scene";
  // The first tips are answered where their buttons take the press.
  for (int t = 0; t < 120 && !Takes(env.engine(), "obj_int_button_guide"); ++t) {
    // Either button may show, depending on the tip, so both are tried each half second. The loop
    // gives up after 120 rounds, 60 s of game time, and the check after it then fails.
    for (const char* b : {"obj_int_tutorial_buttons_center", "obj_int_tutorial_buttons_left"})
      if (Takes(env.engine(), b)) PressOn(env.engine(), b);
    env->Advance(0.5);
  }
  ASSERT_EQ(PressOn(env.engine(), "obj_int_button_guide"), "obj_int_button_guide");
  // A new profile opens at the contents, which have no pictures, so one turn leads to page 1
  // first.
  ASSERT_EQ(PressOn(env.engine(), "btn_int_strategy_guide_button_next"), "btn_int_strategy_guide_button_next");
  ASSERT_EQ(PressOn(env.engine(), "obj_int_strategy_guide_page_image_1"), "obj_int_strategy_guide_page_image_1");
  eng::Obj w("wnd_int_strategy_guide_image");
  EXPECT_TRUE(w.visible());
  EXPECT_EQ(PressOn(env.engine(), "wnd_int_strategy_guide_image"), "wnd_int_strategy_guide_image") << "the picture closes it";
  EXPECT_FALSE(w.parent().exists());
  EXPECT_EQ(PressOn(env.engine(), "btn_int_strategy_guide_button_close"), "btn_int_strategy_guide_button_close");
  EXPECT_FALSE(eng::Call("int_strategy_guide", "isActive").truthy());
}

}  // namespace
