/*
 * Sends key codes to the game and checks which of them the debug console obeys. Whether a key acts
 * depends on the build, on the width of a marker object that picks the console's mode, on the
 * review mode and on the command panel being open. The effect is read from the event flags, the
 * trace, the time scale or a moved object. Several keys change state that later presses depend on,
 * so the order of the presses is part of each test.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "apps/quorvane/scenario.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "tests/game/debug/console_env.h"

namespace {

using cheatertest::Build;
using cheatertest::ConsoleEnv;

// A new console with the marker at `width`, read at the first mode test.
void Rebuild(double width) {
  // The mode is read once per console, so the reset and the new width must both come before the
  // first key or mode question.
  game::Common::Get()->CheaterReset();
  eng::O("editor_super_cheater").size(width, 10);
}

TEST(ConsoleHotKeys, TablesActByBuildModeAndReview) {
  struct Case {
    const char* what;
    bool editor;
    double width;
    bool review;
    bool execute_open;
    int key;
    std::string after;
  };
  // One event is done at the start. A key that acts completes the second, giving "1100000000"; a
  // key that is blocked leaves "1000000000".
  const Case cases[] = {
      {"table A in any debug build", false, 120, false, false, 81, "1100000000"},
      {"no table B without the editor switch", false, 120, false, false, 34, "1000000000"},
      {"table B in the level-designer mode", true, 120, false, false, 34, "1100000000"},
      {"no table B in the sound mode", true, 126, false, false, 34, "1000000000"},
      {"B runs an event in the sound mode", true, 126, false, false, 66, "1100000000"},
      {"B does nothing while the command panel is open", true, 126, false, true, 66, "1000000000"},
      {"another width is neither mode", true, 0, false, false, 34, "1000000000"},
      {"review mode blocks table A", true, 120, true, false, 81, "1000000000"},
      {"review mode blocks table B", true, 120, true, false, 34, "1000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleEnv env(Build(true, c.editor));
    env.StartLevel();
    Rebuild(c.width);
    env.SetFlags("1000000000");
    // Turns the review mode on, so it has to come before the key under test.
    if (c.review) env.Key(19);
    if (c.execute_open) {
      env.AltF1();
      env.Click("spr_cheater_execute_back");
      ASSERT_TRUE(eng::O("cheater_execute_list").visible());
    }
    env.Key(c.key);
    env.Settle();
    EXPECT_EQ(env.Flags(), c.after);
    // Both conditions count: the first row has width 120 but no editor switch, and is in neither
    // mode.
    EXPECT_EQ(env.console()->IsLdCheater(), c.editor && c.width == 120);
    EXPECT_EQ(env.console()->IsSoundCheater(), c.editor && c.width == 126);
  }
}

TEST(ConsoleHotKeys, ABuildWithoutTheDebugSwitchHasNoConsole) {
  ConsoleEnv env(Build(false, true));
  env.StartLevel();
  EXPECT_EQ(eng::Mod("cheater"), nullptr);
  EXPECT_FALSE(eng::Exists("cheater"));
  // The hub can still be asked without a console and answers no.
  EXPECT_FALSE(game::ld().IsLdCheater());
  env.SetFlags("1000000000");
  env.Key(81);
  env.AltF1();
  EXPECT_EQ(env.Flags(), "1000000000");
  EXPECT_TRUE(env.Traced("console key 81 ignored: not a debug build"));
  std::ostringstream out, err;
  qv::Scenario front(env.engine(), out, err);
  EXPECT_FALSE(front.Line("show object cheater"));
  EXPECT_EQ(err.str(), "<stdin>:1: show object: no object cheater\n");
}

TEST(ConsoleHotKeys, TheSkipKeyLocksForASecondAndAHalf) {
  std::vector<std::string> events = cheatertest::kEvents;
  events.push_back("opn_entrypoint");
  ConsoleEnv env(Build(), events);
  env.StartLevel();
  // A reference into the save, so the test can both read the mark and take it back; without
  // clearing it, a second skip could not be told from the first.
  auto& rec = env.save()["progress"]["std"]["opn_entrypoint"];
  env.Key(83);
  EXPECT_EQ(rec["done"], 1) << "the opening shortcut";
  rec["done"] = 0;
  // The lock runs from the press that worked. The ignored press at 1.4 s must not start it again,
  // or the one at 1.6 s would be refused as well.
  env.engine().Advance(1.4);
  env.Key(83);
  EXPECT_EQ(rec["done"], 0) << "locked";
  env.engine().Advance(0.2);
  env.Key(83);
  EXPECT_EQ(rec["done"], 1);
}

TEST(ConsoleHotKeys, AltAndADigitRunsATestFunction) {
  struct Case {
    std::vector<int> keys;
    bool runs;
  };
  // Alt is a press that arms the next digit, not a key held down. A second Alt disarms it, and so
  // does a digit without an entry, after which the 3 does nothing.
  const Case cases[] = {
      {{18, 51}, true},       // Alt, "3"
      {{18, 18, 51}, false},  // Alt, Alt: disarmed
      {{18, 48, 51}, false},  // Alt, "0": no entry, disarmed
  };
  for (const Case& c : cases) {
    ConsoleEnv env;
    env.StartLevel();
    for (int k : c.keys) env.Key(k);
    EXPECT_EQ(env.Traced(">>>> ChangeFontForScreenObjs"), c.runs) << c.keys.size();
  }
}

TEST(ConsoleHotKeys, ToggleKeysComeBackAfterTwoPresses) {
  ConsoleEnv env;
  env.StartLevel();
  // One key switches both the test mode and the slow motion, so both are checked after each press.
  env.Key(144);
  EXPECT_TRUE(env.engine().platform().facts.test_mode);
  EXPECT_DOUBLE_EQ(env.engine().runtime().time_scale(), 0.2);
  env.Key(144);
  EXPECT_FALSE(env.engine().platform().facts.test_mode);
  EXPECT_DOUBLE_EQ(env.engine().runtime().time_scale(), 1);
  EXPECT_TRUE(env.Traced("SlowMotion disabled; false"));

  // Z selects nothing here, and X and the keypad need a selection first.
  env.Key(88);
  env.Key(102);
  env.Key(90);
  env.Key(67);
  EXPECT_TRUE(env.Traced("keycodes_logging_off"));
  // Counted while the key trace is off. The next press turns it on without being counted, and the
  // one after that is counted although it turns the trace off again: the press is traced by the
  // state it finds.
  const size_t before = env.engine().trace().Count("CheaterKeyPress");
  env.Key(67);
  EXPECT_EQ(env.engine().trace().Count("CheaterKeyPress"), before) << "the key that turns the trace back on is not traced";
  env.Key(67);
  EXPECT_EQ(env.engine().trace().Count("CheaterKeyPress"), before + 1);
}

TEST(ConsoleHotKeys, TheTrackedObjectMovesByTheKeypad) {
  ConsoleEnv env;
  env.StartLevel();
  eng::Obj chips = eng::Create(eng::Kind::Node, "obj_secretaire_win_secretaire_chips", eng::LevelRoot());
  eng::Create(eng::Kind::Sprite, "spr_chip_a", chips).pos(10, 20);
  // The console is made anew after the objects exist, so that Z can find the chip.
  game::Common::Get()->CheaterReset();
  env.Key(90);
  EXPECT_TRUE(env.Traced(">>; spr_chip_a @ obj_secretaire_win_secretaire_chips;  pos_x:10;  pos_y:20;  ang:0.00; "));
  // A plain step is 1, which takes x from 10 to 11. The next key, 16, raises the step to 10, so 98
  // takes y from 20 to 30. The last key turns the object by -0.1.
  env.Key(102);
  env.Key(16);
  env.Key(98);
  env.Key(105);
  EXPECT_DOUBLE_EQ(eng::O("spr_chip_a").x(), 11);
  EXPECT_DOUBLE_EQ(eng::O("spr_chip_a").y(), 30);
  EXPECT_NEAR(eng::O("spr_chip_a").angle(), -0.1, 1e-12);
}

}  // namespace
