#include "game/shared/interface/int_popup.h"
#include "tests/game/interface/fixture.h"

namespace {

using qvtest::InterfaceTest;

// A text drawn 150 x 30 at the popup's font: two lines of 25 characters.
const std::string kTwoLines = std::string(25, 'a') + "\n" + std::string(25, 'b');

class PopupTest : public InterfaceTest {
 protected:
  PopupTest() {
    port_ = &PutModule("port", {"ShowPopUp"});
    port_->Def("active_popup", eng::Fn([this](const eng::Args&) { return eng::Value(active_popup_); }));
    port_->hooks["ShowPopUp"] = [this](const eng::Args&) { active_popup_ = true; };
  }
  void Add(double app_w = 1024) {
    e().display().app_w = app_w;
    StartInterface().WidgetAdd(game::InterfaceWidget_Popup, 17);
  }
  void Show(const std::string& text, const eng::Args& params = {}) {
    eng::Args a{text};
    for (const auto& p : params) a.push_back(p);
    eng::Call("interface", "PopupShow", a);
  }
  eng::Obj popup{"int_popup"};
  eng::Obj text{"txt_int_popup"};
  qvtest::FakeModule* port_ = nullptr;
  bool active_popup_ = false;
};

TEST_F(PopupTest, SettlesBesideTheCursorAndKeepsOnScreen) {
  const struct {
    double app_w;
    eng::Point2 cursor;
    eng::Point2 end;
  } cases[] = {
      {1024, {500, 400}, {500, 355}},  // above the cursor
      {1024, {10, 400}, {120, 355}},   // off the left edge
      {1024, {1020, 400}, {904, 355}}, // off the right edge
      {1024, {100, 30}, {252, 75}},    // near the top, in the left strip: right of the arrow
      {1024, {900, 30}, {780, 75}},    // near the top elsewhere: left of the cursor
      {1366, {-150, 400}, {-51, 355}}, // a wide screen's left edge is -171
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor.x << "," << c.cursor.y << " on " << c.app_w);
    Add(c.app_w);
    e().input().MoveTo(c.cursor);
    Show(kTwoLines);
    e().Advance(0.35);
    EXPECT_TRUE(popup.visible() && popup.active());
    EXPECT_DOUBLE_EQ(popup.x(), c.cursor.x);  // grows out of the cursor
    EXPECT_DOUBLE_EQ(popup.scale_x(), 0);
    e().Advance(0.2);
    EXPECT_DOUBLE_EQ(popup.x(), c.end.x);
    EXPECT_DOUBLE_EQ(popup.y(), c.end.y);
    EXPECT_DOUBLE_EQ(popup.alpha(), 1);
    EXPECT_DOUBLE_EQ(popup.scale_x(), 1);
    eng::Rect r = eng::O("grd_int_popup").rect();
    EXPECT_DOUBLE_EQ(r.w, 200);
    EXPECT_DOUBLE_EQ(r.h, 52);  // never laid out below two corners
    EXPECT_DOUBLE_EQ(eng::O("grd_int_popup").grid_point(5)[0], -100 + 34);
    EXPECT_DOUBLE_EQ(eng::O("grd_int_popup").grid_point(5)[1], -26 + 26);
  }
}

TEST_F(PopupTest, PlaceAndItemNamesShowAtTheBottomAndArmTheAutoHideOnce) {
  Add();
  e().input().MoveTo({100, 100});
  Show("pop_rm_cave\n" + std::string(33, 'x'));
  e().Advance(0.35);
  EXPECT_DOUBLE_EQ(popup.x(), 512);
  EXPECT_DOUBLE_EQ(popup.y(), 645);
  e().Advance(0.2);
  EXPECT_DOUBLE_EQ(popup.x(), 512);
  EXPECT_DOUBLE_EQ(popup.y(), 600);
  EXPECT_EQ(qvtest::CountCalls("port.ShowPopUp"), 1u);
  // A later item name while the auto-hide is pending hides with it.
  Show("inv_key");
  e().Advance(0.6);
  EXPECT_EQ(qvtest::CountCalls("port.ShowPopUp"), 1u);
  EXPECT_EQ(text.text(), "inv_key");
  // Any other text follows the cursor and arms nothing.
  active_popup_ = false;
  Show("int_hint");
  e().Advance(0.6);
  EXPECT_EQ(qvtest::CountCalls("port.ShowPopUp"), 1u);
  EXPECT_DOUBLE_EQ(popup.y(), 100 - 35.0 / 2 - 20);
}

TEST_F(PopupTest, OnlyTheLastRequestOfABurstShowsAndHideDropsAPendingOne) {
  Add();
  e().input().MoveTo({500, 400});
  Show("first");
  e().Advance(0.2);
  Show("second %1", {"x"});
  e().Advance(0.34);
  EXPECT_FALSE(popup.visible());
  e().Advance(0.01);
  EXPECT_TRUE(popup.visible());
  EXPECT_EQ(text.text(), "second %1");
  EXPECT_EQ(text.shown(), "second x");

  // Shown, then hidden: it shrinks away and goes inactive.
  e().Advance(0.2);
  eng::Call("interface", "PopupHide");
  e().Advance(0.1);
  EXPECT_TRUE(popup.visible());
  EXPECT_LT(popup.alpha(), 1);
  e().Advance(0.1);
  EXPECT_FALSE(popup.visible() || popup.active());

  Show("third");
  e().Advance(0.3);
  eng::Call("interface", "PopupHide");
  e().Advance(1);
  EXPECT_FALSE(popup.visible());
  EXPECT_EQ(text.text(), "second %1");
  // The delay runs outside the popup, which is inactive while hidden.
  EXPECT_EQ(eng::O("tmr_int_popup_show").parent().name(), game::InterfaceWidget_Top_Name);
}

}  // namespace
