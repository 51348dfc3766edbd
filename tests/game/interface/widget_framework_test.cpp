/*
 * Runs the interface module in a test engine and checks the machinery its widgets share: z orders,
 * the show and hide handshake, message subscriptions, fades, input, frame grids and the cropping
 * on a phone. A test registers the modules it needs before it adds a widget, because adding loads
 * the widget's module by its path. For the handshake, FakePanel acts as the widget and loads
 * FakePanelImpl as its look; the look receives an id with an animation and reports that id when
 * the animation ends. Time passes through Advance, so state is read shortly before and shortly
 * after such an end. The table-driven tests keep their inputs and expected results in one row, and
 * googletest builds a new fixture per row, so the widget count starts again from zero.
 */
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/messages.h"
#include "tests/game/interface/fixture.h"

namespace {

using game::Interface;
using qvtest::InterfaceTest;

// --- z orders -------------------------------------------------------------------

struct AddStep {
  const char* what;  // a type id, an adder, or "-" + type id for a removal
  // Empty means the step gives no z: a widget gets an empty value, an adder an empty argument
  // list.
  std::optional<double> z;
  // Null for a step that is there to move the count and whose own z is not checked.
  const char* object;  // whose z is checked
  double expect;
};

// The steps run in order on one interface, so an expected z without an explicit one depends on all
// the steps above it.
struct LevelOrder {
  const char* level;
  std::vector<AddStep> steps;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LevelOrder; without it a failure would print the raw bytes of the struct.
void PrintTo(const LevelOrder& c, std::ostream* os) { *os << c.level; }


class WidgetOrderTest : public InterfaceTest, public ::testing::WithParamInterface<LevelOrder> {};

// A widget added without z gets the number of widgets present, itself included. An explicit z does
// not change that count, but its widget still adds one to it.
TEST_P(WidgetOrderTest, WidgetsWithoutZTakeTheRunningCount) {
  // The fakes are registered before the first step, since WidgetAdd loads the module at once.
  for (const char* name :
       {"int_button_menu", "int_button_hint", "int_button_skip", "int_button_info", "int_button_reset",
        "int_inventory", "int_taskpanel", "int_effects", "int_dialog_ho", "int_button_lock", "int_frame_subroom",
        "int_itempanel", "int_popup", "int_blackbartext", "int_dialog_video", "int_strategy_guide"})
    RegisterSharedFake(name);
  Interface& itf = StartInterface();
  for (const AddStep& s : GetParam().steps) {
    std::string what = s.what;
    eng::Value z = s.z ? eng::Value(*s.z) : eng::Value();
    // The dash is tested first and cut off, so "-InterfaceWidget_TaskPanel" removes
    // InterfaceWidget_TaskPanel. The two lock names are operations of the interface and not widget
    // types, so they go by name.
    if (what[0] == '-')
      itf.WidgetRemove(what.substr(1));
    else if (what == "LockAdd" || what == "ButtonLockAdd")
      eng::Call("interface", what, s.z ? eng::Args{z} : eng::Args{});
    else
      itf.WidgetAdd(what, z);
    if (s.object) {
      // The level and the step go into the message because one test body runs a whole list of
      // steps.
      EXPECT_EQ(eng::O(s.object).z(), s.expect) << GetParam().level << ": " << what;
    }
  }
}

// In "main story" eight widgets come before the effects, which therefore get 9. In "replay" six
// come before them, giving 7; the dialog, the lock and the item panel then bring the count to 10,
// so the popup gets 11. The two removals there name widgets that were not added, and they must not
// lower the count. The lock, the button lock and the window have defaults of their own, 1490, 0
// and 1444, yet count like the others: in the last row a window and a button lock put the popup at
// 3.
INSTANTIATE_TEST_SUITE_P(
    Levels, WidgetOrderTest,
    ::testing::Values(
        LevelOrder{"main story",
                   {{game::InterfaceWidget_Pause, 1800, "int_pause", 1800},
                    {game::InterfaceWidget_BtnMenu, 12, "int_button_menu", 12},
                    {game::InterfaceWidget_BtnHint, 11, "int_button_hint", 11},
                    {game::InterfaceWidget_BtnSkip, 11, "int_button_skip", 11},
                    {game::InterfaceWidget_BtnInfo, 9, "int_button_info", 9},
                    {game::InterfaceWidget_BtnReset, 9, "int_button_reset", 9},
                    {game::InterfaceWidget_Inventory, 9, "int_inventory", 9},
                    {game::InterfaceWidget_TaskPanel, 9, "int_taskpanel", 9},
                    {game::InterfaceWidget_Effects, {}, "int_effects", 9},
                    {game::InterfaceWidget_DialogHo, 30, "int_dialog_ho", 30},
                    {"ButtonLockAdd", {}, "int_button_lock", 0},
                    {"LockAdd", {}, "int_lock", 1490},
                    {game::InterfaceWidget_FrameSubroom, 8, "int_frame_subroom", 8},
                    {game::InterfaceWidget_Window, {}, "int_window_hub", 1444}}},
        LevelOrder{"replay",
                   {{game::InterfaceWidget_Pause, 2000, "int_pause", 2000},
                    {game::InterfaceWidget_BtnHint, 11, nullptr, 0},
                    {game::InterfaceWidget_BtnSkip, 11, nullptr, 0},
                    {game::InterfaceWidget_BtnInfo, 9, nullptr, 0},
                    {game::InterfaceWidget_BtnReset, 9, nullptr, 0},
                    {"-InterfaceWidget_TaskPanel", {}, nullptr, 0},
                    {game::InterfaceWidget_TaskPanel, 9, nullptr, 0},
                    {game::InterfaceWidget_Effects, {}, "int_effects", 7},
                    {game::InterfaceWidget_DialogHo, 30, nullptr, 0},
                    {"LockAdd", {}, "int_lock", 1490},
                    {"-InterfaceWidget_ItemPanel", {}, nullptr, 0},
                    {game::InterfaceWidget_ItemPanel, 9, nullptr, 0},
                    {game::InterfaceWidget_Popup, {}, "int_popup", 11},
                    {game::InterfaceWidget_Window, 1444, "int_window_hub", 1444}}},
        LevelOrder{"secret game",
                   {{game::InterfaceWidget_Pause, 1800, nullptr, 0},
                    {game::InterfaceWidget_BtnHint, 11, nullptr, 0},
                    {game::InterfaceWidget_BtnInfo, 9, nullptr, 0},
                    {game::InterfaceWidget_BtnReset, 9, nullptr, 0},
                    {game::InterfaceWidget_TaskPanel, 9, nullptr, 0},
                    {game::InterfaceWidget_Effects, {}, "int_effects", 6}}},
        LevelOrder{"menu",
                   {{game::InterfaceWidget_Window, {}, "int_window_hub", 1444},
                    {game::InterfaceWidget_Pause, 2000, "int_pause", 2000},
                    {game::InterfaceWidget_DialogVideo, {}, "int_dialog_video", 3},
                    {game::InterfaceWidget_Popup, {}, "int_popup", 4},
                    {"LockAdd", {}, "int_lock", 1490},
                    {game::InterfaceWidget_StrategyGuide, {}, "int_strategy_guide", 6}}},
        LevelOrder{"explicit z on the stack and adders",
                   {{game::InterfaceWidget_Window, 77, "int_window_hub", 77},
                    {"ButtonLockAdd", 5, "int_button_lock", 5},
                    {game::InterfaceWidget_Popup, {}, "int_popup", 3}}}),
    [](const auto& info) {
      // googletest accepts only letters, digits and underscores in a parameter's name, so "main
      // story" becomes "main_story". Names must also stay distinct after this change.
      std::string n = info.param.level;
      // The cast to unsigned char is needed because isalnum is undefined for negative values other
      // than EOF.
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// The top overlay is put up by the start itself and is not counted, otherwise the running z of the
// first widget would begin at 2.
TEST_F(InterfaceTest, InitPutsTheTopOverlayAndStartsAnEmptyRegistry) {
  Interface& itf = StartInterface();
  EXPECT_EQ(eng::O("int_top").parent().name(), eng::InterfaceRoot().name());
  EXPECT_EQ(eng::O("int_top").z(), 665);
  EXPECT_EQ(itf.count(), 0);
  EXPECT_EQ(itf.ModuleOf(game::InterfaceWidget_Inventory), "int_inventory");
  // The overlay's type has no module behind it, and the answer for that is an empty name.
  EXPECT_EQ(itf.ModuleOf(game::InterfaceWidget_Top), "");
  // A custom type has no entry before its adder has run.
  itf.WidgetAdd(game::InterfaceWidget_Cube);
  // A refused addition leaves a trace and no count, so the widgets added after it keep their z.
  EXPECT_TRUE(TraceHas("no widget registered for InterfaceWidget_Cube"));
  EXPECT_EQ(itf.count(), 0);
}

// --- the handshake ------------------------------------------------------------------

class FakePanel : public game::WidgetCore {
 public:
  // Def makes the two operations callable by name, which is how the tests reach them through
  // eng::Call.
  FakePanel() : WidgetCore("int_fakepanel") {
    Def("Show", this, &FakePanel::Show);
    Def("Hide", this, &FakePanel::Hide);
  }
  void Show() { StandardShow(); }
  void Hide() { StandardHide(); }

 protected:
  // The look is loaded first, so it exists by the time the panel is attached and anchored. The
  // name "fakepanel" leads to the module int_fakepanel_impl.
  void Init(const eng::Value& z) override {
    LoadImplementation("fakepanel");
    AttachToInterface(z.num(0));
    // Subscribes the panel to the texture update, on which its look is placed again for the
    // current screen width.
    AnchorOnTextureUpdate("fakepanel");
  }
};

// Right-anchored; slides in from 150 px beyond its anchor in 0.4 s.
class FakePanelImpl : public game::WidgetImpl {
 public:
  // Direction 1 ties the look to the right edge: 900 is its x on a screen 1024 wide, and wider
  // screens add the offset.
  FakePanelImpl() : WidgetImpl("int_fakepanel_impl") {
    Anchor(1, 900);
    Def("ShowAnim", this, &FakePanelImpl::ShowAnim);
    Def("HideAnim", this, &FakePanelImpl::HideAnim);
  }
  // The offsets are relative to the anchor: showing runs from 150 to 0, hiding from 0 to 150.
  void ShowAnim(std::string id) { Slide(150, 0, id); }
  void HideAnim(std::string id) { Slide(0, 150, id); }

 private:
  void Slide(double from, double to, const std::string& id) {
    // The offset is read as the slide starts. At a width of 1366 it is 171, so showing moves the
    // look from 1221 to 1071.
    double x = 900 + AnchorOffset();
    // The id is captured by copy, because the string it refers to belongs to the caller and is
    // gone when the animation ends 0.4 s later.
    root().animate(0, {{0, 0, {x + from}}, {0.4, 0, {x + to}}}, [this, id] { Report(id); });
  }
};

// Registers the panel and its look under the paths from which they are loaded. The factories build
// a new module on loading, so registering alone creates nothing.
class HandshakeTest : public InterfaceTest {
 protected:
  HandshakeTest() {
    e().modules().Register("assets/shared/interface/int_fakepanel", [] { return std::make_unique<FakePanel>(); });
    e().modules().Register("assets/interface/int_fakepanel_impl", [] { return std::make_unique<FakePanelImpl>(); });
  }
  void AddPanel() {
    // The type is unknown to the interface's own registry, so the path and the module name are
    // given with it.
    StartInterface().CustomWidgetAdd("InterfaceWidget_FakePanel", "assets/shared/interface/int_fakepanel",
                                     "int_fakepanel", 9);
  }
};

// Input must stay off during both slides, or a click could reach a panel that is still moving.
// Hiding also keeps the panel visible until its slide has ended.
TEST_F(HandshakeTest, ShowAndHideTakeNoInputWhileTheLookAnimates) {
  // Set before the panel is added, so that its first placing already uses the wide screen.
  e().display().app_w = 1366;
  AddPanel();
  eng::Obj w("int_fakepanel"), look("int_fakepanel_impl");
  ASSERT_EQ(look.parent().name(), "int_fakepanel");
  // 171 is half of the extra width, (1366 - 1024) / 2.
  EXPECT_DOUBLE_EQ(look.x(), 900 + 171);

  eng::Call("int_fakepanel", "Show");
  EXPECT_TRUE(w.active() && w.visible());
  EXPECT_FALSE(w.input());
  // The slide takes 0.4 s: at 0.38 it still runs, at 0.42 it has reported its end.
  e().Advance(0.38);
  EXPECT_FALSE(w.input());
  e().Advance(0.04);
  EXPECT_TRUE(w.input());
  EXPECT_DOUBLE_EQ(look.x(), 1071);

  eng::Call("int_fakepanel", "Hide");
  EXPECT_FALSE(w.input());
  EXPECT_TRUE(w.visible());
  // Visibility and activity go together once the look has reported; dropping them earlier would
  // cut the slide short.
  e().Advance(0.42);
  EXPECT_FALSE(w.active());
  EXPECT_FALSE(w.visible());
}

TEST_F(HandshakeTest, OnlyRecordedChangesComplete) {
  AddPanel();
  eng::Obj w("int_fakepanel");
  eng::Call("int_fakepanel", "Show");
  // Longer than the 0.4 s slide, so the show has completed and no change is waiting for a report.
  e().Advance(0.5);
  ASSERT_TRUE(w.visible());
  // An unknown id, and a known one that nothing recorded, change nothing.
  eng::Call("int_fakepanel", "EventAnimEnd", {"bogus"});
  // Were this report accepted, it would finish a hide nobody asked for and the panel would vanish.
  eng::Call("int_fakepanel", "EventAnimEnd", {"hide"});
  EXPECT_TRUE(w.visible() && w.active() && w.input());
}

TEST_F(HandshakeTest, AnchoredLookFollowsTheTextureUpdate) {
  e().display().app_w = 1366;
  AddPanel();
  // The width goes from 1366 back to 1024, which takes the offset from 171 to 0 once the message
  // has been sent.
  e().display().app_w = 1024;
  eng::Send(eng::msg::kTextureUpdate);
  EXPECT_DOUBLE_EQ(eng::O("int_fakepanel_impl").x(), 900);
  // Its destruction ends the anchoring.
  eng::Call("interface", "WidgetRemove", {"InterfaceWidget_FakePanel"});
  EXPECT_FALSE(eng::Exists("int_fakepanel"));
  // A subscription left behind would be delivered to a panel that no longer exists.
  EXPECT_EQ(e().messages().Count(eng::msg::kTextureUpdate), 0u);
}

// --- subscriptions ----------------------------------------------------------------

// A widget whose handlers listen anew, and drop and renew its subscriptions,
// while a message is being delivered to them.
class Listener : public game::WidgetCore {
 public:
  Listener() : WidgetCore("int_fxlistener") {}
  using WidgetCore::DropSubscriptions;
  // Opens Listen to the tests, whose handlers are lambdas outside the class.
  void On(const std::string& message, std::function<void(eng::Json&)> h) { Listen(message, std::move(h)); }
  // Log of the handlers that ran, in order of delivery; the test clears it between its stages.
  std::vector<std::string> heard;
};

TEST_F(InterfaceTest, WidgetHandlersEachHearTheirOwnMessagesWhileTheyListenAnew) {
  // The module registry takes ownership, and the plain pointer stays valid for as long as the
  // module is registered.
  auto* w = static_cast<Listener*>(e().modules().Put(std::make_unique<Listener>()));
  // The object carries the module's name. Deleting it at the end of the test is what silences the
  // handlers.
  eng::Create(eng::Kind::Node, "int_fxlistener", eng::InterfaceRoot());
  w->On("fx_grow", [w](eng::Json&) {
    // Past the room reserved: the list moves while this handler runs, and
    // the handler reads its capture afterwards.
    for (int i = 0; i < 6; ++i)
      w->On("fx_each", [w, i](eng::Json& p) { w->heard.push_back(std::to_string(i) + p.value("v", "")); });
    w->heard.push_back("grown");
  });
  w->On("fx_renew", [w](eng::Json&) {
    // This drops the subscription of the handler that is running too, yet the next line still
    // reads the captured pointer. Delivery therefore has to keep a handler alive until it returns.
    w->DropSubscriptions();
    w->On("fx_new", [w](eng::Json&) { w->heard.push_back("new"); });
  });
  eng::Send("fx_grow");
  EXPECT_EQ(w->heard, (std::vector<std::string>{"grown"}));
  // The two made above and the six that fx_grow added.
  EXPECT_EQ(w->subscriptions(), 8u);
  w->heard.clear();
  eng::Send("fx_each", {{"v", "!"}});
  // All six ran, in the order they subscribed, and the payload reached each of them.
  EXPECT_EQ(w->heard, (std::vector<std::string>{"0!", "1!", "2!", "3!", "4!", "5!"}));

  // Renewed: the places refilled hear only what their new handlers listen to.
  w->heard.clear();
  eng::Send("fx_renew");
  for (const char* m : {"fx_grow", "fx_each", "fx_renew"}) eng::Send(m);
  // None of the eight old handlers may answer, not even through a place in the list that the new
  // one has taken over.
  EXPECT_TRUE(w->heard.empty());
  eng::Send("fx_new");
  EXPECT_EQ(w->heard, (std::vector<std::string>{"new"}));
  EXPECT_EQ(w->subscriptions(), 1u);

  // Its object gone, the widget has no say.
  eng::O("int_fxlistener").del();
  // The subscription was not dropped by hand, so the log staying as it was shows that the missing
  // object stops delivery.
  eng::Send("fx_new");
  EXPECT_EQ(w->heard, (std::vector<std::string>{"new"}));
}

// Direction 0 leaves x at 40, while -1 ties the look to the left edge, which lies at -171 on a
// screen 1366 wide. The look's own WideScreenUpdate runs in both cases.
TEST_F(InterfaceTest, UnanchoredLookKeepsItsXButRunsItsOwnUpdate) {
  e().display().app_w = 1366;
  Interface& itf = StartInterface();
  for (double direction : {0.0, -1.0}) {
    // The call log is emptied per round so that the count of 1 below belongs to this direction
    // alone.
    qvtest::Calls().clear();
    auto& impl = PutModule("int_plain_impl", {"WideScreenUpdate"});
    impl.Def("DIRECTION", eng::Fn([direction](const eng::Args&) { return eng::Value(direction); }));
    if (!eng::Exists("int_plain_impl")) eng::Create(eng::Kind::Node, "int_plain_impl");
    eng::Obj o("int_plain_impl");
    // Set again in both rounds, since the object is created once and kept.
    o.x(40);
    itf.WideScreenUpdate("plain");
    EXPECT_DOUBLE_EQ(o.x(), direction == 0 ? 40 : -171);
    EXPECT_EQ(qvtest::CountCalls("int_plain_impl.WideScreenUpdate"), 1u);
  }
}

// --- visibility and input of one widget or the whole layer -------------------------

TEST_F(InterfaceTest, SecondFadeDecidesTheVisibilityAtTheEnd) {
  RegisterSharedFake("int_inventory");
  Interface& itf = StartInterface();
  itf.WidgetAdd(game::InterfaceWidget_Inventory, 9);
  eng::Obj inv("int_inventory");

  itf.WidgetSetVisible(game::InterfaceWidget_Inventory, false, true);
  e().Advance(0.25);
  EXPECT_TRUE(inv.visible());
  // Half gone after 0.25 s, so a full fade takes 0.5 s.
  EXPECT_NEAR(inv.alpha(), 0.5, 0.02);
  itf.WidgetSetVisible(game::InterfaceWidget_Inventory, true, true);
  // Long enough to pass the moment when the first fade would have ended and hidden the widget.
  e().Advance(0.6);
  EXPECT_TRUE(inv.visible());
  EXPECT_DOUBLE_EQ(inv.alpha(), 1);

  // Without a fade the change is at once, and a running fade does not undo it.
  itf.WidgetSetVisible(game::InterfaceWidget_Inventory, false, true);
  e().Advance(0.1);
  // The fade out has 0.4 s left here, and the wait of 0.6 s covers its end. If it still ran, it
  // would hide the widget after all.
  itf.WidgetSetVisible(game::InterfaceWidget_Inventory, true);
  e().Advance(0.6);
  EXPECT_TRUE(inv.visible());
  EXPECT_DOUBLE_EQ(inv.alpha(), 1);
}

// Input switched off on the root also stops everything beneath it, so the pause overlay moves to
// the outer node for that time.
TEST_F(InterfaceTest, LayerWithoutInputKeepsThePauseOverlayTakingInput) {
  Interface& itf = StartInterface();
  itf.WidgetAdd(game::InterfaceWidget_Pause, 1800);
  // Uneven factors, so that mixing up the two axes would show.
  eng::InterfaceRoot().scale(0.8, 0.75);

  itf.InterfaceSetInput(false);
  EXPECT_FALSE(eng::InterfaceRoot().input());
  EXPECT_EQ(eng::O("int_pause").parent().name(), eng::InterfaceOuter().name());
  // Outside the root the overlay no longer inherits its scale and has to carry it itself to keep
  // its size.
  EXPECT_DOUBLE_EQ(eng::O("int_pause").scale_x(), 0.8);
  EXPECT_DOUBLE_EQ(eng::O("int_pause").scale_y(), 0.75);

  itf.InterfaceSetInput(true);
  EXPECT_TRUE(eng::InterfaceRoot().input());
  EXPECT_EQ(eng::O("int_pause").parent().name(), eng::InterfaceRoot().name());
  // Back under the root its own scale must return to 1, or the root's factor would apply twice.
  EXPECT_DOUBLE_EQ(eng::O("int_pause").scale_x(), 1);
  EXPECT_DOUBLE_EQ(eng::O("int_pause").scale_y(), 1);
}

TEST_F(InterfaceTest, LayerFadesOutOverSixTenths) {
  Interface& itf = StartInterface();
  itf.InterfaceSetVisible(false, true);
  // The two readings, at 0.55 and 0.65 s, lie on either side of the end at 0.6 s. The layer stays
  // visible until the fade is complete.
  e().Advance(0.55);
  EXPECT_TRUE(eng::InterfaceRoot().visible());
  e().Advance(0.1);
  EXPECT_FALSE(eng::InterfaceRoot().visible());
  EXPECT_DOUBLE_EQ(eng::InterfaceRoot().alpha(), 0);
}

TEST_F(InterfaceTest, AbsentWidgetsGiveNeutralAnswers) {
  Interface& itf = StartInterface();
  // The fallback of -1 tells a real answer of 0 from an empty one; "x" does the same for the text
  // below.
  EXPECT_EQ(eng::Call("interface", "ButtonHintGetTime").num(-1), 0);
  EXPECT_EQ(eng::Call("interface", "ButtonSkipGetTime").num(-1), 0);
  EXPECT_TRUE(eng::Call("interface", "InventoryAutoHideGet").truthy());
  EXPECT_EQ(eng::Call("interface", "GetCurrentComplexInv").str("x"), "");
  EXPECT_FALSE(eng::Call("interface", "WidgetGetInput", {game::InterfaceWidget_Inventory}).truthy());
  itf.WidgetRemove(game::InterfaceWidget_Inventory);
  itf.WidgetSetVisible(game::InterfaceWidget_Inventory, false, true);
  eng::Call("interface", "DialogShow", {"str_x"});
  // Fails the test if it is called: an item that cannot be added must not report that it has
  // arrived.
  eng::Value end([] { ADD_FAILURE() << "end function ran"; });
  eng::Call("interface", "InventoryItemAdd", {"inv_key", "obj_key", end});
  // Gives anything that was wrongly started, such as a fade or a flight, time to show itself.
  e().Advance(1);
  // A widget module whose object is gone (an ended level) counts as absent.
  RegisterSharedFake("int_dialog", {"Show"});
  eng::Load("assets/shared/interface/int_dialog");
  // The module stays loaded, so a check for the module alone would still forward the call.
  eng::O("int_dialog").del();
  eng::Call("interface", "DialogShow", {"str_x"});
  EXPECT_EQ(qvtest::CountCalls("int_dialog.Show"), 0u);
}

// --- frame grids and small queries -------------------------------------------------------

struct GridCase {
  // The inputs: the width asked for, the width of one corner and the least width of the middle.
  double grid_w, corner_w, mid_w;
  // The outer grid points come first, then the object's rectangle. They are kept apart because
  // they differ for an odd width.
  double left, right, rect_x, rect_w;
};
void PrintTo(const GridCase& c, std::ostream* os) { *os << "width " << c.grid_w; }


class FrameGridTest : public InterfaceTest, public ::testing::WithParamInterface<GridCase> {};

// Lays out a grid of four by four points around the origin and moves the anchor points to the
// edges of the rectangle.
TEST_P(FrameGridTest, LaysOutPointsRectangleAndAnchors) {
  const GridCase& c = GetParam();
  Interface& itf = StartInterface();
  eng::Create(eng::Kind::Grid, "grd_frame");
  for (const char* s : {"_mid", "_lft", "_rgt_bot"}) eng::Create(eng::Kind::Point, std::string("pnt_frame") + s);
  // The sizes come in pairs of width and height: the whole grid, one corner, the middle.
  itf.FrameGridSet("frame", {c.grid_w, 100, c.corner_w, 30, c.mid_w, 10});

  eng::Obj g("grd_frame");
  // The inner columns stand one corner width in from the edges: for a width of 300 they are -150,
  // -140, 140 and 150.
  const double xs[4] = {c.left, c.left + c.corner_w, c.right - c.corner_w, c.right};
  // The height is the same in all rows of the table: half of 100 is 50, and a corner of 30 leads
  // to 20.
  const double ys[4] = {-50, -20, 20, 50};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      // Points are numbered row by row, so row 2, column 1 is point 9.
      EXPECT_DOUBLE_EQ(g.grid_point(r * 4 + col)[0], xs[col]) << r << "," << col;
      EXPECT_DOUBLE_EQ(g.grid_point(r * 4 + col)[1], ys[r]) << r << "," << col;
    }
  EXPECT_DOUBLE_EQ(g.rect().x, c.rect_x);
  EXPECT_DOUBLE_EQ(g.rect().w, c.rect_w);
  EXPECT_DOUBLE_EQ(eng::O("pnt_frame_lft").x(), c.rect_x);
  EXPECT_DOUBLE_EQ(eng::O("pnt_frame_rgt_bot").x(), c.rect_w / 2);
  EXPECT_DOUBLE_EQ(eng::O("pnt_frame_rgt_bot").y(), 50);
}

// The least width is two corners and the middle: 2 * 20 + 4 = 44, so a request for 10 gives edges
// at -22 and 22. For 45 the points stay on whole numbers at 22, while the rectangle keeps its
// exact half of 22.5.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameGridTest,
                         ::testing::Values(GridCase{10, 20, 4, -22, 22, -22, 44},      // raised to the least size
                                           GridCase{45, 10, 4, -22, 22, -22.5, 45},    // odd width
                                           GridCase{300, 10, 4, -150, 150, -150, 300}),
                         [](const auto& info) { return "width_" + std::to_string(int(info.param.grid_w)); });

struct GridParamsCase {
  // Names the constants the look defines; one that is not listed is absent from its module, which
  // differs from being zero.
  std::map<std::string, double> constants;
  double text_w, expect_w;
};
void PrintTo(const GridParamsCase& c, std::ostream* os) { *os << "text width " << c.text_w; }


class GridParamsTest : public InterfaceTest, public ::testing::WithParamInterface<GridParamsCase> {};

// The look offers its constants as functions of its module, and the width is worked out from those
// that exist. The height passes through unchanged.
TEST_P(GridParamsTest, SizesByTheLooksConstants) {
  Interface& itf = StartInterface();
  auto& table = PutModule("int_look_impl", {});
  // The value is copied into the function, which outlives this turn of the loop.
  for (const auto& [k, v] : GetParam().constants)
    table.Def(k, eng::Fn([v = v](const eng::Args&) { return eng::Value(v); }));
  game::GridSize s = itf.GetParamsForGrid("int_look_impl", GetParam().text_w, 40);
  EXPECT_DOUBLE_EQ(s.width, GetParam().expect_w);
  EXPECT_DOUBLE_EQ(s.height, 40);
}

// A fixed width wins over everything, here 300 in spite of a maximum of 100. Otherwise the border
// is added to the text, 100 + 40 = 140, then raised to a minimum of 200 or cut to a maximum of
// 120. With no constants the text width stands.
INSTANTIATE_TEST_SUITE_P(
    Constants, GridParamsTest,
    ::testing::Values(GridParamsCase{{{"GRID_FIXED_W", 300}, {"GRID_BORDER_W", 50}, {"GRID_MAX_W", 100}}, 20, 300},
                      GridParamsCase{{{"GRID_BORDER_W", 40}}, 100, 140},
                      GridParamsCase{{{"GRID_BORDER_W", 40}, {"GRID_MIN_W", 200}}, 100, 200},
                      GridParamsCase{{{"GRID_BORDER_W", 40}, {"GRID_MAX_W", 120}}, 100, 120},
                      GridParamsCase{{}, 77, 77}),
    [](const auto& info) { return "case_" + std::to_string(info.index); });

// "x_" gives an empty name, while a text without an underscore gives none at all, so a caller can
// tell the two apart.
TEST(InterfaceNames, ObjectNameIsTheTextAfterTheFirstUnderscore) {
  EXPECT_EQ(Interface::GetObjectName("ho_den"), "den");
  EXPECT_EQ(Interface::GetObjectName("spr_int_button_reset"), "int_button_reset");
  EXPECT_EQ(Interface::GetObjectName("x_"), "");
  EXPECT_EQ(Interface::GetObjectName("room"), std::nullopt);
}

// --- the cropped phone ---------------------------------------------------------------

class IPhoneXTest : public InterfaceTest {
 protected:
  // Static because it runs while the base class is still being constructed, before there is an
  // object to call it on.
  static eng::EngineOptions Phone() {
    eng::EngineOptions o = qvtest::Options("");
    o.platform.name = "ios";
    o.platform.device_model = "iPhone X";
    return o;
  }
  IPhoneXTest() : InterfaceTest(Phone()) {}
};

// The three widgets cover three outcomes: the inventory is cropped to 1024 and squeezed to 0.96,
// the popup is left alone, and the helper is squeezed without a crop.
TEST_F(IPhoneXTest, HeadsUpWidgetsAreCroppedAndSqueezed) {
  for (const char* n : {"int_inventory", "int_popup"}) RegisterSharedFake(n);
  RegisterFake("assets/interface/int_helper", "int_helper");
  Interface& itf = StartInterface();
  itf.WidgetAdd(game::InterfaceWidget_Inventory, 9);
  itf.WidgetAdd(game::InterfaceWidget_Popup, 17);
  itf.CustomWidgetAdd(game::InterfaceWidget_Helper, "assets/interface/int_helper", "int_helper", 14);

  EXPECT_TRUE(eng::O("int_inventory").crop_on());
  EXPECT_DOUBLE_EQ(eng::O("int_inventory").crop().w, 1024);
  EXPECT_DOUBLE_EQ(eng::O("int_inventory").scale_y(), 0.96);
  EXPECT_FALSE(eng::O("int_popup").crop_on());
  EXPECT_DOUBLE_EQ(eng::O("int_popup").scale_y(), 1);
  EXPECT_FALSE(eng::O("int_helper").crop_on());
  EXPECT_DOUBLE_EQ(eng::O("int_helper").scale_y(), 0.96);
}

}  // namespace
