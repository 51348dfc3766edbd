#include "game/interface/int_effects_impl.h"
#include "game/shared/common/events.h"
#include "tests/game/interface/fixture.h"

namespace {

using qvtest::CountCalls;
using qvtest::InterfaceTest;

// The effects layer beside a recording stand-in of the item panel, with the
// hinted objects of a scene and of the panels.
class EffectsTest : public InterfaceTest {
 protected:
  EffectsTest() {
    PutModule("common_impl", {"SoundSfx"});
    RegisterSharedFake("int_itempanel", {"ShowObject"});
    game::Interface& itf = StartInterface();
    itf.WidgetAdd(game::InterfaceWidget_ItemPanel, 10);
    itf.WidgetAdd(game::InterfaceWidget_Effects);
    for (const char* n : {"gfx_ho_cup", "gfx_ho_key", "gfx_ho_rose"})
      eng::Create(eng::Kind::Sprite, n, eng::LevelRoot()).pos(100, 100);
    eng::Create(eng::Kind::Node, "txt_int_taskpanel_cup", eng::InterfaceRoot()).pos(300, 700);
    eng::Create(eng::Kind::Sprite, "gfx_ho_itempanel_bell", eng::O("int_itempanel")).pos(600, 720);
  }
  // The itempanel key is written only when true, so ordinary targets also cover a hint that lacks
  // it.
  static eng::Json Target(const std::string& name, double x = 10, double y = 20, bool itempanel = false) {
    eng::Json t{{"obj_name", name}, {"pos_x", x}, {"pos_y", y}};
    if (itempanel) t["itempanel"] = true;
    return t;
  }
  void Hint(eng::Json list) { eng::Send(game::Command_Effect_ShowHoHint, {{"hint", std::move(list)}}); }
  static eng::Obj Fx(const std::string& n) { return eng::O(game::IntEffectsImpl::kFxPrefix + n); }
  // Looks only for the five objects made in the constructor; a sparkle on another name would not
  // be counted.
  static size_t Sparkles() {
    size_t n = 0;
    for (const char* t : {"gfx_ho_cup", "gfx_ho_key", "gfx_ho_rose", "txt_int_taskpanel_cup", "gfx_ho_itempanel_bell"})
      n += eng::Exists(std::string(game::IntEffectsImpl::kFxPrefix) + t);
    return n;
  }
  static size_t Sounds() { return CountCalls("common_impl.SoundSfx(reserved/aud_hint)"); }
};

TEST_F(EffectsTest, OneSparkleAndOneSoundPerNewTarget) {
  const struct {
    const char* what;
    eng::Json list;
    size_t sparkles, sounds;
  } cases[] = {
      {"empty", eng::Json::array(), 0, 0},
      {"three new", {Target("gfx_ho_cup"), Target("gfx_ho_key"), Target("gfx_ho_rose")}, 3, 3},
      {"one twice", {Target("gfx_ho_cup", 10, 20), Target("gfx_ho_cup", 500, 500)}, 1, 1},
      {"nameless skipped", {eng::Json{{"pos_x", 1}}, Target("gfx_ho_key")}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Hint(c.list);
    EXPECT_EQ(Sparkles(), c.sparkles);
    EXPECT_EQ(Sounds(), c.sounds);
    // Just past the three-second life, so the next case starts without sparkles and its targets
    // count as new.
    e().Advance(3.01);
    EXPECT_EQ(Sparkles(), 0u);
    qvtest::Calls().clear();
  }
  EXPECT_TRUE(TraceHas("without obj_name"));
}

TEST_F(EffectsTest, ARenewalKeepsPlaceAndParentAndLivesThreeSecondsFromTheLastHint) {
  // The same name twice in one list: the first position, 10 and 20, is the one that must hold.
  Hint({Target("gfx_ho_cup", 10, 20), Target("gfx_ho_cup", 50, 60)});
  eng::Obj fx = Fx("gfx_ho_cup");
  ASSERT_TRUE(fx.exists());
  EXPECT_EQ(fx.res(), "assets/interface/resources/effects_ho_hint");
  EXPECT_EQ(fx.parent().name(), "int_effects_impl");
  EXPECT_EQ(eng::O("tmr_int_effects_ho_hint_gfx_ho_cup").parent().name(), fx.name());
  EXPECT_TRUE(fx.fx_playing());
  e().Advance(2);
  Hint({Target("gfx_ho_cup", 400, 400)});
  EXPECT_EQ(Sounds(), 1u);
  EXPECT_DOUBLE_EQ(fx.x(), 10);
  EXPECT_DOUBLE_EQ(fx.y(), 20);
  // The second hint came at 2 s, so the end moves from 3 s to 5 s: at 4.99 s the sparkle lives, at
  // 5.01 s it is gone.
  e().Advance(2.99);
  EXPECT_TRUE(fx.exists());
  e().Advance(0.02);
  EXPECT_FALSE(fx.exists());
  EXPECT_FALSE(eng::Exists("tmr_int_effects_ho_hint_gfx_ho_cup"));
  EXPECT_TRUE(
      e().modules().Find<game::WidgetCore>("int_effects")->event_anim_end().contains("ho_hint_show_gfx_ho_cup"));
}

TEST_F(EffectsTest, PanelTargetsCarryTheirSparkle) {
  Hint({Target("txt_int_taskpanel_cup", 300, 700), Target("gfx_ho_itempanel_bell", 600, 720, true),
        Target("gfx_ho_key", 100, 100)});
  EXPECT_EQ(Fx("txt_int_taskpanel_cup").parent().name(), "txt_int_taskpanel_cup");
  EXPECT_EQ(Fx("gfx_ho_itempanel_bell").parent().name(), "gfx_ho_itempanel_bell");
  // Position is relative to the parent: hinted at 600, where the bell itself stands, the sparkle
  // gets 0.
  EXPECT_DOUBLE_EQ(Fx("gfx_ho_itempanel_bell").x(), 0);
  EXPECT_EQ(CountCalls("int_itempanel.ShowObject(gfx_ho_itempanel_bell)"), 1u);
  // The shorter prefix counts ShowObject with whatever argument, so the other two targets caused
  // no call.
  EXPECT_EQ(CountCalls("int_itempanel.ShowObject"), 1u);
  // A riding sparkle moves with its target; another stays where it was put.
  eng::O("txt_int_taskpanel_cup").pos(320, 650);
  eng::O("gfx_ho_key").pos(700, 700);
  EXPECT_DOUBLE_EQ(Fx("txt_int_taskpanel_cup").world().x, 320);
  EXPECT_DOUBLE_EQ(Fx("gfx_ho_key").world().x, 100);
}

TEST_F(EffectsTest, ATargetDeletedWhileSparklingSparklesAnewWhenHintedAgain) {
  Hint({Target("txt_int_taskpanel_cup")});
  e().Advance(1);
  // The sparkle is a child of its target and goes with it, before its three seconds are over.
  eng::O("txt_int_taskpanel_cup").del();
  EXPECT_FALSE(Fx("txt_int_taskpanel_cup").exists());
  eng::Create(eng::Kind::Node, "txt_int_taskpanel_cup", eng::InterfaceRoot());
  Hint({Target("txt_int_taskpanel_cup")});
  EXPECT_TRUE(Fx("txt_int_taskpanel_cup").exists());
  // Unlike a renewal, the second hint finds no sparkle left and so sounds again.
  EXPECT_EQ(Sounds(), 2u);
  e().Advance(3.01);
  EXPECT_FALSE(Fx("txt_int_taskpanel_cup").exists());
}

}  // namespace
