/*
 * Checks the level kit's click effects, gate masks, picture postfixes, tag-keeping deletion, typed
 * text and debug drawings on a started fixture level. Calls go in through CommonImpl or the ld()
 * tables, and results are read back from the engine by object name, so the names spelled here are
 * themselves under test. Time is moved by hand with Advance, Frame or Settle, which lets checks on
 * either side of a moment pin it down.
 */
#include <gtest/gtest.h>

#include "engine/input.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "tests/game/services/services_env.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::CommonImpl;
using game::ld;

// GoogleTest builds a new Touches for each test, so each test has its own env and its own level
// start.
class Touches : public ::testing::Test {
 protected:
  void SetUp() override { env.StartLevel(); }
  CommonImpl& impl() { return *CommonImpl::Get(); }
  qvtest::GameEnv env;
};

// The number ending a name counts effects made; refused clicks take none. Two are made at 0 and
// 0.25 s, the try at 0.5 s is refused while both live, and the one at 2.1 s, past the first one's
// life of 2 s, becomes number 2.
TEST_F(Touches, MicroClicksKeepTheirRateAndTheirLiveCount) {
  const std::string base = "fx_rm_fxhall_micro_click_click_fx_";
  impl().MicroClick("click_fx", {}, {}, 2, 2);
  ASSERT_TRUE(eng::Exists(base + "0"));
  EXPECT_EQ(eng::O(base + "0").parent().name(), "rm_fxhall");
  EXPECT_EQ(eng::O(base + "0").res(), "assets/levels/common/fx/fx_micro_click_click_fx");
  EXPECT_TRUE(eng::SoundPlaying("assets/levels/common/audio/aud_xx_dust"));
  impl().MicroClick("dust_small_wall");  // within 0.2 s of the last: refused, whatever the type
  EXPECT_FALSE(eng::Exists("fx_rm_fxhall_micro_click_dust_small_wall_0"));
  env->Advance(0.25);
  impl().MicroClick("click_fx", {}, {}, 2, 2);
  env->Advance(0.25);
  impl().MicroClick("click_fx", {}, {}, 2, 2);  // a third while two live
  EXPECT_FALSE(eng::Exists(base + "2"));
  env->Advance(1.6);  // the first has gone
  impl().MicroClick("click_fx", {}, {}, 2, 2);
  EXPECT_TRUE(eng::Exists(base + "2"));
  EXPECT_FALSE(eng::Exists(base + "0"));
}

// The maximum left out is the life over the delay: without a delay, no bound.
TEST_F(Touches, MicroClickLiveCountsFollowLifeOverDelay) {
  // For puff_c the bound is 1e300 / 0.1 = 1e301, more than an integer type holds; so large a bound
  // must still refuse nothing.
  const struct {
    const char* type;
    double delay, life;
    int clicks, live;
  } cases[] = {
      {"puff_a", 0.3, 1, 4, 3},  // 3.33 gives 3: the fourth waits for the first to go
      {"puff_b", 0, 1, 4, 4},
      {"puff_c", 0.1, 1e300, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string base = std::string("fx_rm_fxhall_micro_click_") + c.type + "_";
    // The clicks of puff_a fall at about 0, 0.32, 0.63 and 0.95 s, all inside the first one's life
    // of 1 s, so the fourth meets the bound of 3. The extra frame in each wait keeps the delay
    // itself from refusing a click.
    for (int i = 0; i < c.clicks; ++i) {
      if (i > 0) env->Advance(c.delay + 1.0 / 60);
      impl().MicroClick(c.type, {}, c.delay, {}, c.life);
    }
    int live = 0;
    for (int i = 0; i < c.clicks; ++i) live += eng::Exists(base + std::to_string(i));
    EXPECT_EQ(live, c.live);
    env->Advance(2);
  }
}

// 1001 clicks use the numbers 0 to 1000, so the next is 0 again. Delay 0 and a maximum of 2000
// keep both limits out of the way while the numbers are used up.
TEST_F(Touches, MicroClickSerialsWrapAfterAThousandAndFollowTheZoomIn) {
  CommonImpl& c = impl();
  eng::Obj hall("rm_fxhall");
  for (int i = 0; i < 1001; ++i) {
    c.MicroClick("puff", {}, 0, 2000, 0.01);
    env->Frame();
  }
  c.MicroClick("puff", {}, 0, 2000, 5);
  EXPECT_TRUE(eng::Exists("fx_rm_fxhall_micro_click_puff_0"));
  env->Advance(0.1);
  env->input().Move({600, 500});
  game::cmn().GotoSubRoom("zz_fxbox");
  env.Settle();
  c.MicroClick("puff");
  // Under the zoom-in's name the numbers start at 0 again, and x is local to the new parent: the
  // pointer's 600 less the zoom-in's own x.
  eng::Obj fx("fx_zz_fxbox_micro_click_puff_0");
  ASSERT_TRUE(fx.exists());
  EXPECT_EQ(fx.parent().name(), "zz_fxbox");
  EXPECT_EQ(fx.x(), 600 - eng::O("zz_fxbox").x());
  EXPECT_EQ(fx.z(), 39);
}

TEST_F(Touches, GateMasksAreMadeOncePerLevelToTheGatesArea) {
  eng::Obj gate = tktest::Sprite("gho_fxhall_fxscene", 100, 100, "rm_fxhall");
  gate.rect(-50, -80, 200, 300);
  // SetGHOMask takes no argument, so the gate has to reach it through shared state, filled in
  // before the call.
  game::G().room_names.push_back("ho_fxscene");
  impl().hint["win_fxscene"] = game::HintRecord{"win", "", "", "", "rm_fxhall", "ho_fxscene", "gho_fxhall_fxscene", {}};
  ld().SetGHOMask();
  eng::Obj mask("spr_fxhall_fxscene_ghomask");
  ASSERT_TRUE(mask.exists());
  EXPECT_EQ(mask.parent().name(), "gho_fxhall_fxscene");
  EXPECT_DOUBLE_EQ(mask.scale_x(), 2.5);
  EXPECT_DOUBLE_EQ(mask.scale_y(), 2.5);
  // In the gate's coordinates the mask is centred across the width, -50 + 100 = 50, but stands at
  // y 120, lower than the area's middle at -80 + 150 = 70.
  EXPECT_EQ(mask.x(), -50 + 100);
  EXPECT_EQ(mask.y(), -80 + 200);
  EXPECT_EQ(gate.get()->fx_mask, mask.name());
  // The middle of this narrower area is 32; a mask still at 50 shows that the second call left the
  // first one alone.
  gate.rect(0, 0, 64, 164);
  ld().SetGHOMask();
  EXPECT_DOUBLE_EQ(mask.scale_x(), 2.5);
  EXPECT_EQ(mask.x(), 50);
}

TEST_F(Touches, PicturePostfixesAreStoredPerTypeAndOnlyPlainWordsComeBack) {
  EXPECT_EQ(ld().GetMinibackPostfixForRoom("rm_fxhall", "std"), "");
  ld().SetMinibackPostfixForRoom("rm_fxhall", "_night2", "std");
  EXPECT_EQ(ld().GetMinibackPostfixForRoom("rm_fxhall", "std"), "_night2");
  EXPECT_EQ(ld().GetMinibackPostfixForRoom("rm_fxhall", "ext"), "");
  // After this set the earlier _night2 does not come back either: the answer is empty, and the
  // trace names the value.
  size_t mark = tktest::Mark(env);
  ld().SetMinibackPostfixForRoom("rm_fxhall", "/../../secret", "std");
  EXPECT_EQ(eng::Call("common_impl", "GetMinibackPostfixForRoom", {"rm_fxhall", "std"}), eng::Value(""));
  EXPECT_TRUE(tktest::Traced(env, mark, "/../../secret"));
}

TEST_F(Touches, ATaggedObjectLeavesABareTaggedNode) {
  tktest::Sprite("spr_tagged", 0, 0, "rm_fxhall").tag("wing");
  tktest::Sprite("spr_plain", 0, 0, "rm_fxhall");
  impl().TagedObjDel("spr_tagged");
  impl().TagedObjDel("spr_plain");
  EXPECT_FALSE(eng::Exists("spr_tagged"));
  EXPECT_EQ(eng::O("taged_spr_tagged").tag(), "wing");
  EXPECT_EQ(eng::O("taged_spr_tagged").parent().name(), "rm_fxhall");
  EXPECT_TRUE(eng::Exists("spr_plain"));
}

// While it types, the object shows its prefix as it stands: a mark the text
// holds is not filled in, nor is the prefix looked up as an id. Once typed,
// the id is back and the string table's text with its parameters shows.
TEST_F(Touches, TypedTextGrowsByteByByteAndEndsBeforeTheIdShowsAgain) {
  const std::string whole = "Take %1 to the gate, then run.";  // 30 bytes
  env->strings().Set("str_task", whole);
  env->strings().Set("Ta", "looked up");
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_task", eng::LevelRoot());
  t.param(0, "the key");
  std::string at_end;
  bool end_literal = false;
  // Both values are read inside the callback because the id is put back once it has run.
  impl().PrintText("txt_task", "str_task", {}, [&] { at_end = t.shown(), end_literal = t.literal(); });
  EXPECT_EQ(t.text(), "T");
  EXPECT_TRUE(eng::Exists("tmr_txt_task"));
  env->Advance(0.1);
  EXPECT_EQ(t.text(), "Ta");
  EXPECT_EQ(t.shown(), "Ta") << "a prefix that is an id is not looked up";
  bool mark_seen = false;
  // Two bytes already stand, so 28 steps of 0.1 s reach all 30. The end comes a step later, so
  // at_end is still empty after the loop.
  for (int step = 0; step < 28; ++step) {
    env->Advance(0.1);
    SCOPED_TRACE(t.text());
    EXPECT_TRUE(t.literal());
    EXPECT_EQ(t.shown(), t.text());
    mark_seen |= t.text().find("%1") != std::string::npos;
  }
  EXPECT_TRUE(mark_seen);
  EXPECT_EQ(t.shown(), whole);
  EXPECT_TRUE(at_end.empty());
  env->Advance(0.15);
  EXPECT_EQ(at_end, whole) << "still as it stands when the end runs";
  EXPECT_TRUE(end_literal);
  EXPECT_EQ(t.text(), "str_task");
  EXPECT_FALSE(t.literal());
  EXPECT_EQ(t.shown(), "Take the key to the gate, then run.");
  EXPECT_FALSE(eng::Exists("tmr_txt_task"));
}

TEST_F(Touches, TypingNeverShowsHalfACharacterAndARestartDropsTheOldEnd) {
  env->strings().Set("str_ru", "Привет");  // 12 bytes
  env->strings().Set("str_other", "xy");
  env->strings().Set("Пр", "looked up");
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_ru", eng::LevelRoot());
  int first_end = 0, second_end = 0;
  // 1.2 s over 12 bytes is 0.1 s a byte, and each letter takes two: one byte shows nothing, two
  // show П, three still П, four Пр.
  impl().PrintText("txt_ru", "str_ru", 1.2, [&] { ++first_end; });
  EXPECT_EQ(t.shown(), "");
  EXPECT_TRUE(t.literal());
  env->Advance(0.1);
  EXPECT_EQ(t.shown(), "П");
  env->Advance(0.1);
  EXPECT_EQ(t.shown(), "П");
  env->Advance(0.1);
  EXPECT_EQ(t.shown(), "Пр");
  EXPECT_TRUE(t.literal());
  impl().PrintText("txt_ru", "str_other", 0.2, [&] { ++second_end; });
  EXPECT_EQ(t.shown(), "x");
  EXPECT_TRUE(t.literal());
  env->Advance(2);
  EXPECT_EQ(first_end, 0);
  EXPECT_EQ(second_end, 1);
  EXPECT_EQ(t.text(), "str_other");
  EXPECT_FALSE(t.literal());
  EXPECT_EQ(t.shown(), "xy");
  // An empty text completes at once; ShowText of an idle object does nothing.
  env->strings().Set("str_empty", "");
  int empty_end = 0;
  impl().PrintText("txt_ru", "str_empty", {}, [&] { ++empty_end; });
  EXPECT_EQ(empty_end, 1);
  EXPECT_EQ(t.text(), "str_empty");
  impl().ShowText("txt_ru");
  EXPECT_EQ(empty_end, 1);
}

TEST_F(Touches, DebugDrawingsAndTheStopwatch) {
  ld().Debag.Line("edge", 0, 0, 100, 0, 1, 1, 0, 0);
  const std::string place = eng::Call("common_impl", "GetCurrentPlace").str();
  eng::Obj line("spr_common_impl_debag_line_" + place + "_edge");
  ASSERT_TRUE(line.exists());
  // A line running straight to the right gets a full turn as its angle, not 0. Its length of 100
  // gives a scale of 50, and x stays at the line's start.
  EXPECT_NEAR(line.angle(), 2 * 3.14159265358979, 1e-9);
  EXPECT_EQ(line.scale_x(), 50);
  EXPECT_EQ(line.x(), 0);
  ld().Debag.Text("note", 10, 20, "Take %1 ");
  eng::Obj note("txt_common_impl_debag_text_" + place + "_note");
  ASSERT_TRUE(note.exists());
  EXPECT_EQ(note.shown(), "Take %1 ") << "shown as given, never looked up";
  env->Advance(1.3);
  EXPECT_FALSE(line.exists());
  EXPECT_FALSE(note.exists());
  size_t mark = tktest::Mark(env);
  ld().Clock.Start("load");
  ld().Clock.Show();
  EXPECT_TRUE(tktest::Traced(env, mark, "Clock load"));
}

}  // namespace
