/*
 * Steps the notification panel through its cycle on the test clock: 0.6 s sliding in, a 2.5 s
 * hold, then 0.6 s sliding out, after which the next queued notification starts. Notifications
 * enter through the interface by name, and the tests read back the panel's state, slider position,
 * text, icon and the kind sent by a go-to click. The times passed to Advance are chosen against
 * these three spans, so a change of the panel's timing moves nearly every expectation here.
 */
#include "engine/messages.h"
#include "game/interface/int_panel_notification_impl.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_panel_notification.h"
#include "tests/game/interface/fixture.h"

namespace {

using qvtest::InterfaceTest;

class NotificationTest : public InterfaceTest {
 protected:
  NotificationTest() {
    PutModule("common_impl", {"SetButtonTextColor"});
    eng::Call(StartInterface().name(), "PanelNotificationAdd", {10});
    // Keeps the kind carried by each click event in arrival order, so a test can compare a whole
    // sequence of clicks at once.
    eng::Subscribe(game::Event_PanelNotification_Click, [this](eng::Json& p) {
      clicks.push_back(p["notification_type"].get<std::string>());
    });
  }
  // The extra parameters are taken by value, so writing the text into them leaves the caller's
  // object unchanged.
  void Notify(const std::string& text, eng::Json extra = eng::Json::object()) {
    extra["text"] = text;
    eng::Call("interface", "PanelNotificationShow", {"achievement", extra});
  }
  // Dereferences the lookup unchecked, which relies on the constructor having added the panel.
  game::IntPanelNotification& panel() {
    return *e().modules().Find<game::IntPanelNotification>("int_panel_notification");
  }
  std::string Shown() { return eng::O("txt_int_panel_notification_achievement").text(); }
  double SliderX() { return eng::O("int_panel_notification_impl_root").x(); }
  std::vector<std::string> clicks;
};

TEST_F(NotificationTest, QueuedNotificationsFollowOneAnotherInOrder) {
  Notify("str_achievement_a");
  Notify("str_achievement_b");
  Notify("str_achievement_c");
  // The first of the three is already on the panel and no longer counts as queued.
  EXPECT_EQ(panel().queued(), 2u);
  EXPECT_EQ(eng::O("int_panel_notification").z(), 10);
  for (const char* text : {"str_achievement_a", "str_achievement_b", "str_achievement_c"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(panel().state(), "showing");
    EXPECT_EQ(Shown(), text);
    EXPECT_DOUBLE_EQ(SliderX(), -219);
    e().Advance(0.6);
    EXPECT_EQ(panel().state(), "show");
    EXPECT_DOUBLE_EQ(SliderX(), 198);
    EXPECT_TRUE(eng::O("int_panel_notification").input());
    // Hide does nothing while sliding in; only the timer sends it away.
    e().Advance(2.49);
    EXPECT_EQ(panel().state(), "show");
    e().Advance(0.01);
    EXPECT_EQ(panel().state(), "hiding");
    // No time passes between the end of this slide out and the next round's checks, so the next
    // text must already be showing at -219 by then.
    e().Advance(0.6);
  }
  EXPECT_EQ(panel().state(), "hide");
  EXPECT_FALSE(eng::O("int_panel_notification").visible());
  // With the queue empty the content group goes back under the storage node instead of staying on
  // the panel.
  EXPECT_EQ(eng::O("obj_int_panel_notification_achievement").parent().name(), "int_panel_notification_storage");
}

TEST_F(NotificationTest, AGoToClickSendsTheKindAndTheNextOneFollows) {
  Notify("str_achievement_a");
  Notify("str_achievement_b");
  Notify("str_achievement_c");
  // The first notification takes 3.7 s in full; the other 1.6 s bring the second one 1 s into its
  // hold, with 1.5 s of it left.
  e().Advance(0.6 + 2.5 + 0.6 + 0.6 + 1);
  ASSERT_EQ(Shown(), "str_achievement_b");
  eng::Point2 at = eng::O("btn_int_panel_notification_achievement_goto").world();
  ASSERT_NE(ClickAt(at.x, at.y), nullptr);
  e().input().Up(at);
  // The click has to stop the hold timer, or it could still run out during the slide out or under
  // the next notification.
  EXPECT_FALSE(eng::O("tmr_int_panel_notification").timer_playing());
  EXPECT_EQ(clicks, std::vector<std::string>{"achievement"});
  EXPECT_EQ(panel().state(), "hiding");
  // A second Hide while sliding out changes nothing.
  eng::Call("interface", "PanelNotificationHide");
  e().Advance(0.6);
  EXPECT_EQ(Shown(), "str_achievement_c");
  EXPECT_EQ(panel().state(), "showing");
  // The third gets a full hold of its own.
  e().Advance(0.6 + 2.49);
  // Had the timer gone on with the 1.5 s left from the second notification, the third would
  // already be sliding out here.
  EXPECT_EQ(panel().state(), "show");
  e().Advance(0.01);
  EXPECT_EQ(panel().state(), "hiding");
}

TEST_F(NotificationTest, ContentFollowsTheText) {
  eng::Json& ach = game::Save()["achievements"];
  // The array lengths are the totals in the texts: 3 puzzle entries give "1/3", 14 miniatures
  // "4/14" and 30 morphtrash entries "7/30".
  ach = {{"puzzle", eng::Json::array({0, 0, 0})}, {"miniature", eng::Json::array()}, {"morphtrash", eng::Json::array()}};
  for (int i = 0; i < 14; ++i) ach["miniature"].push_back(false);
  for (int i = 0; i < 30; ++i) ach["morphtrash"].push_back(false);
  // With a bare template both parameters show up in the text, so a swapped or missing one is
  // noticed.
  for (const char* id : {"str_achievement_puzzle", "str_achievement_morphing", "str_achievement_morphtrash"})
    e().strings().Set(id, "%1/%2");
  // For ho_without_hint the count goes into the names: 3 gives the suffix _3 on both text id and
  // icon, and no count leaves both bare. For morphing, num picks the icon, so 5 gives coll_5.
  const struct {
    const char* text;
    eng::Json extra;
    const char* id;
    const char* shown;  // nullptr: the parameters are not the panel's
    const char* icon;
    const char* kind;
    bool go_to;
  } cases[] = {
      {"str_achievement_puzzle", {{"count", 1}}, "str_achievement_puzzle", "1/3", "puzzle", "puzzle", true},
      {"str_achievement_morphing", {{"count", 4}, {"num", 5}}, "str_achievement_morphing", "4/14", "coll_5",
       "morphing", true},
      {"str_achievement_morphtrash", {{"count", 7}, {"num", 2}}, "str_achievement_morphtrash", "7/30", "simple",
       "achievement", false},
      {"str_achievement_ho_without_hint", {{"count", 3}}, "str_achievement_ho_without_hint_3", nullptr,
       "ho_without_hint_3", "achievement", true},
      {"str_achievement_ho_without_hint", eng::Json::object(), "str_achievement_ho_without_hint", nullptr,
       "ho_without_hint", "achievement", true},
  };
  auto* impl = e().modules().Find<game::IntPanelNotificationImpl>("int_panel_notification_impl");
  eng::Obj text("txt_int_panel_notification_achievement");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Notify(c.text, c.extra);
    // text() is the string id that was set, while shown() further down is the string with its
    // parameters filled in.
    EXPECT_EQ(text.text(), c.id);
    if (c.shown) {
      EXPECT_EQ(text.shown(), c.shown);
    }
    EXPECT_EQ(eng::O("spr_int_panel_notification_achievement_icon").res(),
              std::string(game::IntPanelNotificationImpl::kIconDir) + c.icon);
    EXPECT_EQ(impl->type_nfction(), c.kind);
    EXPECT_EQ(eng::O("btn_int_panel_notification_achievement_goto").input(), c.go_to);
    // A full cycle of 3.7 s empties the panel, so the next row starts at once instead of waiting
    // in the queue.
    e().Advance(0.6 + 2.5 + 0.6);
  }
}

// A content group without its text or icon still sends its own kind.
TEST_F(NotificationTest, WithoutItsTextOrIconAGoToClickSendsItsOwnKind) {
  // Each 0.7 s step covers one 0.6 s slide, first in and then out, so the panel is free for the
  // next call. A failed ASSERT leaves just this lambda, not the whole test.
  auto show_and_click = [&](const std::string& text) {
    Notify(text);
    e().Advance(0.7);
    eng::Point2 at = eng::O("btn_int_panel_notification_achievement_goto").world();
    ASSERT_NE(ClickAt(at.x, at.y), nullptr) << text;
    e().input().Up(at);
    e().Advance(0.7);
  };
  show_and_click("str_achievement_morphing");
  eng::O("spr_int_panel_notification_achievement_icon").del();
  // The kind sent before was "morphing"; with the icon gone this one must still send "achievement"
  // and not the leftover.
  show_and_click("str_achievement_a");
  show_and_click("str_achievement_morphing");
  eng::O("txt_int_panel_notification_achievement").del();
  show_and_click("str_achievement_a");
  EXPECT_EQ(clicks, (std::vector<std::string>{"morphing", "achievement", "morphing", "achievement"}));
  // The simple collectible keeps its go-to button away.
  Notify("str_achievement_morphtrash");
  EXPECT_FALSE(eng::O("btn_int_panel_notification_achievement_goto").input());
}

TEST_F(NotificationTest, ALevelPauseHoldsThePanel) {
  Notify("str_achievement_a");
  e().Advance(1);
  eng::Send(eng::msg::kLevelPause, {{"pause", 1}});
  EXPECT_FALSE(eng::O("int_panel_notification").active());
  e().Advance(10);
  EXPECT_EQ(panel().state(), "show");
  eng::Send(eng::msg::kLevelPause, {{"pause", 0}});
  // One second before the pause was 0.6 s of slide and 0.4 s of hold, so 2.1 s are left. The 10 s
  // spent paused do not count.
  e().Advance(2.1);
  EXPECT_EQ(panel().state(), "hiding");
}

TEST_F(NotificationTest, TheGameHalfStandsAtTheWideScreensLeftEdge) {
  e().display().app_w = 1366;
  eng::Send(eng::msg::kTextureUpdate);
  // A width of 1366 exceeds the 1024 game area by 342, half of it on each side, which puts the
  // left edge at -171.
  EXPECT_DOUBLE_EQ(eng::O("int_panel_notification_impl").x(), -171);
}

}  // namespace
