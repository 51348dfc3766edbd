/*
 * Exercises the touch version of the console, which has to be loaded by hand, by tapping its
 * windows and keys as a player would. A tap passes through Tap, which also waits out the short
 * block after a press. The tests follow the progress list and its filter, the log window that
 * collects the engine's trace, and the button that finishes the game. Results are read from the
 * panel's objects, from the save and from the panel module itself.
 */
#include <gtest/gtest.h>

#include "engine/trace.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::ConsoleEnv;

// Needs a started level. The cast gives null when the module is absent or of another type, so a
// test that uses the pointer should check it first.
game::CheaterIos* Phone() {
  eng::Load(game::kCheaterIosPath);
  eng::Call("cheater_ios", "Init");
  return dynamic_cast<game::CheaterIos*>(eng::Mod("cheater_ios"));
}

// A press blocks taps for 0.1 s: the next one waits.
void Tap(ConsoleEnv& env, const std::string& obj) {
  // Click returns the name of the object that took the press, so a covered button fails here and
  // not later in the test.
  EXPECT_EQ(env.Click(obj), obj);
  env.engine().Advance(0.15);
}

std::vector<std::string> Events(int n) {
  std::vector<std::string> out;
  for (int i = 1; i <= n; ++i) out.push_back("use_fxthing" + std::to_string(i));
  return out;
}

TEST(PhonePanel, NothingLoadsItByItself) {
  ConsoleEnv env;
  env.StartLevel();
  EXPECT_EQ(eng::Mod("cheater_ios"), nullptr);
  EXPECT_NE(eng::Mod("cheater"), nullptr);
}

// Two events are done, which leaves 16 or 17 rows. Sixteen fit, so the bar stays hidden and value
// is 0; the seventeenth overflows by one row of 32, and value becomes 32 / 474.
TEST(PhonePanel, TheProgressListNamesRowsByEventAndScrollsPastSixteen) {
  for (int pending : {16, 17}) {
    ConsoleEnv env(cheatertest::Build(), Events(pending + 2));
    env.StartLevel();
    env.SetFlags("11");
    game::CheaterIos* phone = Phone();
    ASSERT_NE(phone, nullptr);
    Tap(env, "spr_dialog_cheater_visible");
    Tap(env, "wnd_dialog_cheater_progress");
    // The first pending event is the third, and its row keeps that number; the rows are still
    // placed without gaps, so row 4 is second, at y 32.
    EXPECT_TRUE(eng::Exists("obj_dialog_cheater_progress_3")) << "named by the event's index";
    EXPECT_FALSE(eng::Exists("obj_dialog_cheater_progress_1"));
    EXPECT_DOUBLE_EQ(eng::O("obj_dialog_cheater_progress_4").y(), 32);
    EXPECT_DOUBLE_EQ(phone->value, pending == 17 ? 32.0 / 474 : 0) << pending;
    EXPECT_DOUBLE_EQ(eng::O("obj_dialog_cheater_scroll_full").alpha(), pending == 17 ? 1 : 0);

    // Discards what ran up to here, so the list compared below holds just the events of the tap.
    env.Ran();
    Tap(env, "spr_dialog_cheater_progress_5");
    env.Settle();
    // The tap completes every pending event up to the chosen one, in story order. With 16 pending,
    // five ones and 13 zeros make up the 18 events.
    EXPECT_EQ(env.Flags(), "11111" + std::string(pending - 3, '0')) << "done written for 3 to 5";
    EXPECT_EQ(env.save()["progress"]["std"]["use_fxthing4"]["start"], 0) << "start stays";
    EXPECT_EQ(env.Ran(), (std::vector<std::string>{"use_fxthing3", "use_fxthing4", "use_fxthing5"}));
    EXPECT_DOUBLE_EQ(eng::O("obj_dialog_cheater_list_full").alpha(), 0) << "the row closes the list";
  }
}

TEST(PhonePanel, TheFilterTakesFifteenCharactersAndSaysWhatItFound) {
  ConsoleEnv env(cheatertest::Build(), {"use_fxkey", "get_fxkey", "use_fxcoin"});
  env.StartLevel();
  Phone();
  Tap(env, "spr_dialog_cheater_visible");
  Tap(env, "wnd_dialog_cheater_progress");
  // "fxk" is found anywhere in a name, so both key events match and use_fxcoin, the third row, is
  // dimmed.
  for (const char* k : {"f", "x", "k"}) Tap(env, std::string("wnd_cheater_ios_keyboard_") + k);
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard_info").text(), "Found: 2");
  EXPECT_EQ(eng::O("obj_dialog_cheater_progress_3").color(), (std::array<double, 3>{0.3, 0.3, 0.3}));
  // With "fxkz" nothing matches, and the rows get their full colour back instead of all going
  // dark.
  Tap(env, "wnd_cheater_ios_keyboard_z");
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard_info").text(), "Not Found");
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard_info").color(), (std::array<double, 3>{1, 0, 0}));
  EXPECT_EQ(eng::O("obj_dialog_cheater_progress_3").color(), (std::array<double, 3>{1, 1, 1})) << "undimmed";
  Tap(env, "wnd_cheater_ios_keyboard_backspace");
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard_info").text(), "Found: 2");
  // Three letters are there already, so 14 more make 17 presses against a limit of 15.
  for (int i = 0; i < 14; ++i) Tap(env, "wnd_cheater_ios_keyboard_a");
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard").text(), "fxk" + std::string(12, 'a')) << "the 16th is ignored";
  // One press more than there are characters; the last finds the field empty.
  for (int i = 0; i < 16; ++i) Tap(env, "wnd_cheater_ios_keyboard_backspace");
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard").text(), "");
  EXPECT_EQ(eng::O("txt_dialog_cheater_keyboard_info").text(), "");
}

TEST(PhonePanel, TheLogCollectsTheTraceWithinItsBound) {
  ConsoleEnv env;
  env.StartLevel();
  game::CheaterIos* phone = Phone();
  Tap(env, "spr_dialog_cheater_visible");
  Tap(env, "wnd_dialog_cheater_log");
  eng::Log("a\tb");
  // Each entry begins with a space and a line break, and a tab is written out as four spaces.
  EXPECT_NE(phone->log_text.find(" \na    b"), std::string::npos);
  EXPECT_TRUE(env.Traced("a\tb")) << "the lines tests read stay";
  std::string big;
  // An entry longer than the whole bound has to be cut inside, where a cut by bytes could split a
  // two-byte character.
  for (int i = 0; i < 3000; ++i) big += "\xC3\xA9";  // 6000 bytes
  eng::Log(big);
  EXPECT_LE(phone->log_text.size(), 5000u);
  // A UTF-8 byte that continues a character has 10 as its top two bits, so the first byte must not
  // match that.
  EXPECT_NE(static_cast<unsigned char>(phone->log_text[0]) & 0xC0, 0x80) << "cut where a character begins";
  for (int i = 0; i < 400; ++i) eng::Log("line " + std::to_string(i));
  EXPECT_LE(phone->log_text.size(), 5000u);
  // " \nline 399" is 10 bytes long, so finding it 10 before the end means the newest entry closes
  // the text.
  EXPECT_EQ(phone->log_text.rfind(" \nline 399"), phone->log_text.size() - 10);
  EXPECT_EQ(phone->log_text.substr(0, 6), " \nline") << "whole lines go from the start";
  Tap(env, "wnd_dialog_cheater_log");
  EXPECT_FALSE(eng::O("wnd_dialog_cheater_log_win").visible());
  EXPECT_TRUE(env.engine().trace().collecting()) << "closing leaves the collector in place";
  // Closing the log does not take the collector off, so the test removes it before the panel goes
  // away.
  env.engine().trace().SetCollector({});
}

TEST(PhonePanel, FinishMarksBothStoriesWonAndTheStripShowsThePlace) {
  ConsoleEnv env;
  env.StartLevel();
  Phone();
  Tap(env, "spr_dialog_cheater_visible");
  EXPECT_EQ(eng::O("txt_dialog_cheater_fps").text(), "Hide");
  EXPECT_EQ(eng::O("txt_dialog_cheater_room").text(), "rm_fxhall");
  EXPECT_EQ(eng::O("txt_dialog_cheater_info_prog").text(), "tutorial_fxa");
  EXPECT_EQ(eng::O("txt_dialog_cheater_fps_check").text(), "60");
  // One tap marks the standard and the extended story as won, though the level has only just
  // started.
  Tap(env, "wnd_dialog_cheater_finish");
  EXPECT_EQ(env.save()["progress"]["std"]["common"]["gamewin"], true);
  EXPECT_EQ(env.save()["progress"]["ext"]["common"]["gamewin"], true);
}

}  // namespace
