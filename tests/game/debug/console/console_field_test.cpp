/*
 * Drives the debug console through clicks, typed text and key presses, then checks what the field,
 * the panel and the overlay show and what reaches the trace. Every test builds its own ConsoleEnv
 * and starts the level before touching the console, because the room, the trace and the engine's
 * display state are read back through it. Text reaches the field either from the on-screen
 * keyboard or from the engine's input, and both routes end in a command that changes the room. The
 * later tests follow the panel's buttons, the list of test functions and the overlay of recent
 * animations and actions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::ConsoleEnv;

// The field both keyboards write to; its text is the result the typing tests compare.
constexpr const char* kField = "ted_cheater_execute";

// Row and column count from 1, so Key(3, 1) is "spr_cheater_console_keyboard_keys_3_1". The
// caption of the same key has the same name with txt_ in place of spr_.
std::string Key(int r, int c) { return "spr_cheater_console_keyboard_keys_" + std::to_string(r) + "_" + std::to_string(c); }

// Needs a started level with the panel still closed, since Alt+F1 also closes it. The ASSERT
// leaves this helper alone on failure, so the calling test would run on.
void OpenConsole(ConsoleEnv& env) {
  env.AltF1();
  env.Click("spr_cheater_execute_back");
  ASSERT_TRUE(eng::O("cheater_execute_list").visible());
}

// Shift holds for one key: after "A" the next letter comes out small, and a space uses the shift
// up as well.
TEST(ConsoleField, TheOnScreenKeyboardTypesWithAOneShotShift) {
  ConsoleEnv env;
  env.StartLevel();
  OpenConsole(env);
  env.Click("spr_cheater_console_keyboard");
  ASSERT_TRUE(eng::O("cheater_console_keyboard_keys").visible());
  struct Case {
    std::vector<std::string> keys;
    std::string typed;
  };
  // In the third case Key(4, 1) switches layouts, then each of three keys gets its own shift:
  // slash turns into backslash, the double quote into a single one, and 1 stays 1. The fourth case
  // presses the first two unshifted for comparison.
  const Case cases[] = {
      {{Key(3, 1), Key(2, 1), Key(3, 6)}, "Ab"},              // shift, a, b
      {{Key(3, 1), Key(4, 3), Key(2, 1)}, " a"},              // Space ends the shift
      // "123" shifted: only the backslash and the single quote differ.
      {{Key(4, 1), Key(3, 1), Key(2, 2), Key(3, 1), Key(2, 9), Key(3, 1), Key(1, 1)}, "\\'1"},
      {{Key(4, 1), Key(2, 2), Key(2, 9)}, "/\""},
  };
  for (const Case& c : cases) {
    // The field keeps its text from one case to the next, so it is emptied first. The keyboard is
    // open at this point, and the two presses that follow close and reopen it, which also drops
    // the layout the last case left.
    env.Click("spr_cheater_console_clear");
    // Every case starts from the letters.
    env.Click("spr_cheater_console_keyboard");
    env.Click("spr_cheater_console_keyboard");
    for (const std::string& k : c.keys) env.Click(k);
    EXPECT_EQ(eng::O(kField).text(), c.typed);
  }
  // Relies on the last case having ended on the "123" layout; a final case that stays on the
  // letters would break this check.
  EXPECT_EQ(eng::O("txt_cheater_console_keyboard_keys_4_1").text(), "abc") << "the switch names the layout it leads to";
  env.Click("spr_cheater_console_keyboard");
  env.Click("spr_cheater_console_keyboard");
  EXPECT_EQ(eng::O("txt_cheater_console_keyboard_keys_2_1").text(), "a") << "reopened on the letters";
  EXPECT_TRUE(env.Traced("ConsoleClearDown"));
}

// The last letter typed is two bytes in UTF-8, so the text has five bytes and four characters. One
// backspace must take both bytes and leave "caf".
TEST(ConsoleField, BackspaceTakesAWholeCharacter) {
  ConsoleEnv env;
  env.StartLevel();
  OpenConsole(env);
  EXPECT_EQ(env.Click(kField), kField);
  env.engine().input().Type("caf\xC3\xA9");
  env.Click("spr_cheater_console_keyboard");
  env.Click(Key(1, 11));
  EXPECT_EQ(eng::O(kField).text(), "caf");
  // Three characters are left for four presses: the fourth meets an empty field and must leave it
  // empty.
  for (int i = 0; i < 4; ++i) env.Click(Key(1, 11));
  EXPECT_EQ(eng::O(kField).text(), "");
}

TEST(ConsoleField, ACommandIsOneTextualCall) {
  struct Case {
    std::string text;
    bool runs;
  };
  // The second text lacks its closing parenthesis and the third joins two calls with a semicolon.
  // Neither runs even in part: the room stays rm_fxhall, where the level starts.
  const Case cases[] = {
      {"common.GotoRoom('rm_fxyard')", true},
      {"rm_x.Foo(", false},
      {"common.GotoRoom('rm_fxyard'); common.GotoRoom('rm_fxhall')", false},
  };
  for (const Case& c : cases) {
    // A new environment for each case, or the room and the error line of one case would answer for
    // the next.
    ConsoleEnv env;
    env.StartLevel();
    OpenConsole(env);
    env.Click(kField);
    env.engine().input().Type(c.text);
    env.engine().input().Fire(*eng::O(kField).get(), eng::Ev::TextEnter);
    env.Settle();
    EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), c.runs ? "rm_fxyard" : "rm_fxhall") << c.text;
    // Checked both ways: the error must be traced for a refused text and must be absent for one
    // that runs.
    EXPECT_EQ(env.Traced("ERROR console can't execute '" + c.text + "'"), !c.runs) << c.text;
    EXPECT_FALSE(env.Traced("ConsoleDown")) << "the field's own Enter traces nothing more";
    EXPECT_EQ(eng::O(kField).text(), c.text) << "kept for the next run";
  }
}

TEST(ConsoleField, TheOnScreenEnterRunsTracesAndHidesTheKeyboard) {
  ConsoleEnv env;
  env.StartLevel();
  OpenConsole(env);
  env.Click(kField);
  env.engine().input().Type("common.GotoRoom('rm_fxyard')");
  env.Click("spr_cheater_console_keyboard");
  // This key is the keyboard's Enter. Unlike the field's own Enter it traces ConsoleDown and the
  // executed code, and it closes the keyboard.
  env.Click(Key(3, 9));
  env.Settle();
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_fxyard");
  EXPECT_TRUE(env.Traced("ConsoleDown"));
  EXPECT_TRUE(env.Traced("Code executed: common.GotoRoom('rm_fxyard')"));
  EXPECT_FALSE(eng::O("cheater_console_keyboard_keys").visible());
}

TEST(ConsolePanel, ButtonsToggleListsHeightAndSound) {
  ConsoleEnv env;
  env.StartLevel();
  EXPECT_FALSE(eng::O("cheater").visible());
  env.AltF1();
  EXPECT_TRUE(eng::O("cheater").visible());
  // rfind with position 0 tests the start of the text, so whatever follows the draw count is left
  // unchecked.
  EXPECT_TRUE(eng::O("txt_cheater_current_fps").text().rfind("fps: 60.0; draws: 0;", 0) == 0);
  env.Click("spr_cheater_progress_back");
  // Opening the room list must close the progress list opened just before.
  env.Click("spr_cheater_room_back");
  EXPECT_FALSE(eng::O("cheater_progress_list").visible());
  EXPECT_TRUE(eng::O("cheater_room_list").visible());
  EXPECT_DOUBLE_EQ(eng::O("spr_cheater_room_back").color()[2], 0);
  env.Click("cheater_close");
  EXPECT_FALSE(eng::O("cheater_room_list").visible());
  EXPECT_FALSE(eng::O("cheater_close").input());

  env.Click("spr_cheater_mode_back");
  EXPECT_DOUBLE_EQ(eng::O("spr_cheater_progress_back").scale_y(), 30);
  EXPECT_DOUBLE_EQ(eng::O("cheater_progress_list").y(), 40);
  env.Click("spr_cheater_mode_back");
  EXPECT_DOUBLE_EQ(eng::O("spr_cheater_progress_back").scale_y(), 10);

  // One channel is silenced beforehand to show that the button keeps no volume per channel: the
  // first click leaves all at 0, the second puts all at 0.7, this one included.
  env.engine().display().volume[0] = 0;
  env.Click("spr_cheater_sound_back");
  for (double v : env.engine().display().volume) EXPECT_DOUBLE_EQ(v, 0);
  env.Click("spr_cheater_sound_back");
  for (double v : env.engine().display().volume) EXPECT_DOUBLE_EQ(v, 0.7);

  env.AltF1();
  EXPECT_FALSE(eng::O("cheater").visible());
}

TEST(ConsolePanel, TheMainButtonOpensTheTestFunctions) {
  ConsoleEnv env;
  env.StartLevel();
  env.AltF1();
  env.Click("spr_cheater_but");
  const std::string first = "spr_cheater_but_brindle_FPS_lower", last = "spr_cheater_but_brindle_ShowMgsListInLevel";
  ASSERT_TRUE(eng::O(first).visible());
  EXPECT_EQ(eng::O("txt_" + first).text(), "1) FPS_lower >> вкл/выкл жесточайшие тормоза)");
  EXPECT_EQ(eng::O("txt_spr_cheater_but_brindle_TimeWarp").text(), "2) TimeWarp >> ускоритель времени");
  // World positions are compared, so the result does not depend on how the buttons are parented.
  const double pitch = eng::O("spr_cheater_but_brindle_TimeWarp").world().y - eng::O(first).world().y;
  EXPECT_DOUBLE_EQ(pitch, 20) << "one button height apart";
  // Fifteen steps of 20 put the last button 300 below the first, which makes it the sixteenth row.
  EXPECT_DOUBLE_EQ(eng::O(last).world().y - eng::O(first).world().y, 15 * pitch);
  EXPECT_EQ(env.Click("spr_cheater_but_brindle_TimeWarp"), "spr_cheater_but_brindle_TimeWarp");
  EXPECT_DOUBLE_EQ(env.engine().runtime().time_scale(), 2.5);
  EXPECT_TRUE(eng::O(first).visible()) << "the list stays open";
  env.Click("spr_cheater_but_brindle_TimeWarp");
  EXPECT_DOUBLE_EQ(env.engine().runtime().time_scale(), 1);
}

TEST(ConsoleOverlay, AnimationsAndActionsShowNewestOnTop) {
  ConsoleEnv env;
  // The hook has to be set before StartLevel, so that the hint is there once the room has been
  // initialised.
  env.hooks().init["rm_fxhall"] = [] {
    game::CommonImpl::Get()->hint["get_fxkey"] = cheatertest::Hint("get", "rm_fxhall");
  };
  env.StartLevel();
  eng::Obj anim = eng::Create(eng::Kind::Anim, "anm_fxprobe", eng::LevelRoot());
  // Frames and rate give the length shown: 91 frames end on frame 90, and 90 / 60 = 1.5 s. For
  // "hop" it is 10 / 60, shown as 0.17.
  anim.get()->sequences["spin"] = {91, 60};  // ends on frame 90
  anim.get()->sequences["hop"] = {11, 60};
  game::ld().AnimPlay("anm_fxprobe", "spin");
  env.Settle();
  EXPECT_EQ(eng::O("txt_cheater_soundhelper_AnimPlay_1_1").text(), "spin > 1.5");
  // Four plays would move "spin" down to slot 5; the fifth moves it out, and the slot then holds
  // the first "hop".
  for (int i = 0; i < 5; ++i) {
    game::ld().AnimPlay("anm_fxprobe", "hop");
    env.Settle();
  }
  EXPECT_EQ(eng::O("txt_cheater_soundhelper_AnimPlay_1_5").text(), "hop > 0.17") << "the first pushed out";
  // The overlay lists the action without the _end of its handler.
  game::cmn().CallEventHandler("get_fxkey_end");
  EXPECT_EQ(eng::O("txt_cheater_soundhelper_ActionsDone_2_1").text(), "get_fxkey");
  EXPECT_DOUBLE_EQ(eng::O("txt_cheater_soundhelper_UsePlace_3_0").y(), 280);
}

}  // namespace
