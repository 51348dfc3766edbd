/*
 * Shows and hides dialog windows through the interface facade and follows what the window stack
 * does with them, with the backdrop, input and the level pause. A shown window is attached to the
 * hub, grows from a given point and takes input once it has grown; a second window shades the one
 * below, and hiding reverses this. Growth and shrinking are over within 0.31 s of Advance, so
 * shorter waits catch them half way. The last tests press the back key through GetIntShown, which
 * closes one thing per call and answers whether it found any.
 */
#include "game/shared/common/game_table.h"
#include "game/shared/interface/int_window.h"
#include "tests/game/interface/fixture.h"

namespace {

using game::IntWindow;
using qvtest::CountCalls;
using qvtest::InterfaceTest;

// Used both to register the fixture's module and in WindowShow, which loads the module from this
// path, so the two must agree.
constexpr const char* kDialogsPath = "assets/tests/mod_fixture_dialogs";
constexpr const char* kOptions = "wnd_dialog_options";
constexpr const char* kGameMode = "wnd_dialog_gamemode";

// The window stack of a level, and a module that owns two dialog windows.
class WindowStackTest : public InterfaceTest {
 protected:
  WindowStackTest() {
    e().modules().Register(kDialogsPath, [] {
      return std::make_unique<qvtest::FakeModule>("fixture_dialogs", std::vector<std::string>{"Init"});
    });
    // The widget has to be added first: this loads the module int_window, which the next line
    // looks up.
    StartInterface().WidgetAdd(game::InterfaceWidget_Window);
    stack_ = e().modules().Find<IntWindow>("int_window");
  }

  // The window grows from `beg` and later shrinks back to it; `func` runs when the window is
  // shown.
  void Show(const char* window, eng::Json beg = {{"x", 512}, {"y", 384}}, eng::Value func = {}) {
    eng::Call("interface", "WindowShow", {kDialogsPath, "fixture_dialogs", window, func, beg});
  }
  void Hide(const char* window) { eng::Call("interface", "WindowHide", {window}); }
  // A hidden window still exists, so being parented to the hub is what tells whether it is in use.
  bool Attached(const char* o) { return eng::O(o).parent().name() == IntWindow::kHub; }

  // Owned by the module registry, not by the fixture.
  IntWindow* stack_ = nullptr;
};

TEST_F(WindowStackTest, WindowOverAnotherShadesItUntilThePop) {
  eng::Obj back(IntWindow::kBlackback), options(kOptions), mode(kGameMode);
  // Starts away from the resting place at x 512, so that growth and shrinking show up in the
  // position.
  Show(kOptions, {{"x", 100}, {"y", 100}});
  EXPECT_EQ(CountCalls("fixture_dialogs.Init"), 1u);
  EXPECT_TRUE(Attached(IntWindow::kBlackback));
  EXPECT_TRUE(back.active() && back.visible() && back.input());
  EXPECT_FALSE(options.input());
  e().Advance(0.31);
  EXPECT_NEAR(back.alpha(), 0.8, 1e-9);
  EXPECT_TRUE(options.input());
  EXPECT_DOUBLE_EQ(options.x(), 512);
  EXPECT_DOUBLE_EQ(options.scale_x(), 1);

  Show(kGameMode);
  // The lower window loses input at once, before the upper one has grown.
  EXPECT_FALSE(options.input());
  e().Advance(0.31);
  EXPECT_NEAR(options.color()[0], 0.1, 1e-9);
  EXPECT_TRUE(mode.input());
  EXPECT_EQ(stack_->stack(), (std::vector<std::string>{kOptions, kGameMode}));

  Hide(kGameMode);
  e().Advance(0.15);
  // Half way through the pop the lower window is still without input; it returns with the full
  // colour.
  EXPECT_FALSE(options.input());
  e().Advance(0.16);
  EXPECT_TRUE(options.input());
  EXPECT_NEAR(options.color()[0], 1, 1e-9);
  EXPECT_FALSE(Attached(kGameMode));
  // The backdrop stays for the window that is left and goes with the last one.
  EXPECT_TRUE(Attached(IntWindow::kBlackback));

  // Moved meanwhile, it still shrinks back to where it grew from.
  options.pos(600, 500);
  e().SetLevelPause(true);
  Hide(kOptions);
  e().Advance(0.31);
  EXPECT_DOUBLE_EQ(options.x(), 100);
  EXPECT_DOUBLE_EQ(options.y(), 100);
  EXPECT_FALSE(Attached(kOptions));
  EXPECT_FALSE(Attached(IntWindow::kBlackback));
  EXPECT_FALSE(back.active() || back.visible() || back.input());
  // Hiding through the facade leaves the level pause alone.
  EXPECT_TRUE(e().level_paused());
}

// During growth a click on the button's place lands on the backdrop, so it neither triggers the
// button nor falls through to the level.
TEST_F(WindowStackTest, ClicksWaitForTheGrowthToEnd) {
  int clicks = 0;
  Show(kOptions);
  eng::O("btn_dialog_options_ok").on(eng::Ev::Down, [&] { ++clicks; });
  e().Advance(0.2);
  eng::Point2 p = eng::O("btn_dialog_options_ok").world();
  eng::Object* hit = ClickAt(p.x, p.y);
  EXPECT_EQ(clicks, 0);
  // Stops the test here, because the next line reads through the pointer.
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, IntWindow::kBlackback);
  e().Advance(0.11);
  // Read again, since the growing window has moved its button in the meantime.
  p = eng::O("btn_dialog_options_ok").world();
  ClickAt(p.x, p.y);
  EXPECT_EQ(clicks, 1);
  // Nothing beneath the backdrop takes a click.
  eng::Create(eng::Kind::Sprite, "gfx_room_door", eng::LevelRoot()).pos(50, 50).size(60, 60).input(true);
  EXPECT_EQ(ClickAt(50, 50)->name, IntWindow::kBlackback);
}

// The windows must not depend on level time, which stands still during a pause.
TEST_F(WindowStackTest, WindowAnimatesWhileTheLevelIsPaused) {
  e().SetLevelPause(true);
  Show(kOptions, {{"x", 200}, {"y", 600}});
  e().Advance(0.31);
  EXPECT_DOUBLE_EQ(eng::O(kOptions).x(), 512);
  EXPECT_DOUBLE_EQ(eng::O(kOptions).scale_x(), 1);
  EXPECT_DOUBLE_EQ(eng::O(kOptions).alpha(), 1);
  EXPECT_TRUE(eng::O(kOptions).input());
  EXPECT_TRUE(e().level_paused());
}

TEST_F(WindowStackTest, ShowingAShownWindowOnlyRunsItsOpenFunctionAgain) {
  int opened = 0;
  eng::Value open([&] { ++opened; });
  Show(kOptions, {{"x", 512}, {"y", 384}}, open);
  e().Advance(0.31);
  // Other coordinates on purpose: starting the growth again from 0, 0 would take x away from 512.
  Show(kOptions, {{"x", 0}, {"y", 0}}, open);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(stack_->stack().size(), 1u);
  EXPECT_EQ(CountCalls("fixture_dialogs.Init"), 1u);
  EXPECT_TRUE(eng::O(kOptions).input());
  EXPECT_DOUBLE_EQ(eng::O(kOptions).x(), 512);
}

TEST_F(WindowStackTest, ReshownWhileShrinkingStaysShown) {
  Show(kOptions);
  e().Advance(0.31);
  Hide(kOptions);
  e().Advance(0.1);
  // The shrink has begun but not ended. Its end must no longer detach the window or the backdrop,
  // and the wait below runs well past it.
  Show(kOptions);
  e().Advance(0.5);
  EXPECT_TRUE(Attached(kOptions));
  EXPECT_TRUE(Attached(IntWindow::kBlackback));
  EXPECT_TRUE(eng::O(IntWindow::kBlackback).visible());
  EXPECT_TRUE(eng::O(kOptions).input());
  EXPECT_DOUBLE_EQ(eng::O(kOptions).scale_x(), 1);
}

TEST_F(WindowStackTest, ShadedWindowGetsNoInputFromItsOwnGrowth) {
  Show(kOptions);
  // The first window is still growing when the second covers it, so the end of that growth falls
  // in the time when it is shaded and must not turn its input on.
  e().Advance(0.1);
  Show(kGameMode);
  e().Advance(0.5);
  EXPECT_FALSE(eng::O(kOptions).input());
  EXPECT_TRUE(eng::O(kGameMode).input());
}

// DialogClose gets the name without its prefix, "gamemode" for wnd_dialog_gamemode. If it answers
// false, as for the options dialog, the stack hides the window itself.
TEST_F(WindowStackTest, BackKeyClosesTheTopWindowAndLiftsThePauseWhenNoneIsLeft) {
  auto& common = PutModule("common", {"DialogClose"});
  common.hooks["DialogClose"] = [&](const eng::Args& a) {
    // The game-mode dialog has its own close, which hides its window.
    bool has = a[0].str() == "gamemode";
    common.answers["DialogClose"] = has;
    if (has) eng::Call("interface", "WindowHide", {kGameMode});
  };
  e().SetLevelPause(true);
  Show(kOptions);
  Show(kGameMode);
  e().Advance(0.31);

  EXPECT_TRUE(stack_->GetIntShown());
  EXPECT_EQ(CountCalls("common.DialogClose(gamemode)"), 1u);
  // The stack is shorter at once, without waiting for the window to shrink.
  EXPECT_EQ(stack_->stack(), std::vector<std::string>{kOptions});
  EXPECT_TRUE(e().level_paused());

  EXPECT_TRUE(eng::Call("int_window", "GetIntShown").truthy());
  EXPECT_TRUE(stack_->stack().empty());
  // Unlike a hide through the facade, the back key lifts the level pause, but not before the last
  // window has gone.
  EXPECT_FALSE(e().level_paused());

  // Nothing open and no story level: nothing to close.
  EXPECT_FALSE(stack_->GetIntShown());
}

// With no window open the panels are asked in a fixed order, and one press closes one panel: the
// inventory goes first although the guide is open as well.
TEST_F(WindowStackTest, BackKeyInAStoryPlaceClosesTheFirstOpenPanel) {
  // These two values make the level count as a story place, without which the panels would not be
  // asked.
  game::G().built = true;
  game::G().room_names = {"rm_home"};
  RegisterSharedFake("int_complex_inv", {"IsOnScreen", "Hide"});
  eng::Call("interface", "ComplexInvAdd", {9});
  auto& guide = PutModule("int_strategy_guide", {"isActive", "Hide"});
  guide.answers["isActive"] = true;
  Fake("int_complex_inv")->answers["IsOnScreen"] = true;

  EXPECT_TRUE(eng::Call("int_window", "GetIntShown").truthy());
  EXPECT_EQ(CountCalls("int_complex_inv.Hide"), 1u);
  EXPECT_EQ(CountCalls("int_strategy_guide.Hide"), 0u);

  // The fake does not change its answer when it is hidden, so the test does it before the next
  // press.
  Fake("int_complex_inv")->answers["IsOnScreen"] = false;
  EXPECT_TRUE(eng::Call("int_window", "GetIntShown").truthy());
  EXPECT_EQ(CountCalls("int_strategy_guide.Hide"), 1u);

  // With both panels closed the key finds nothing, and the false answer leaves it to the caller.
  guide.answers["isActive"] = false;
  EXPECT_FALSE(eng::Call("int_window", "GetIntShown").truthy());
}

}  // namespace
