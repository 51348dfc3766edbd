/*
 * Starts the game in a fresh environment and checks that the menu comes up and that a click
 * message has one receiver, settling after each start or level switch.
 */
#include <gtest/gtest.h>

#include "engine/api.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/hubs.h"
#include "tests/support/game_env.h"

TEST(Start, FirstStartLoadsTheMenu) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  auto* c = game::Common::Get();
  ASSERT_NE(c, nullptr);
  // An unset flag counts as false, so it fails here too.
  EXPECT_TRUE(game::cmn().is_inmenunow.value_or(false));
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_intro");
}

// A widget's click message reaches its handler exactly once, however the run
// began and after any number of level switches.
TEST(Start, ClickMessagesAreRoutedOnceWhateverTheFirstStartNames) {
  const struct {
    const char* what;
    eng::Value level;
  } starts[] = {{"plain start", {}}, {"start naming the menu", "menu"}, {"start naming a level", "level"}};
  for (const auto& s : starts) {
    SCOPED_TRACE(s.what);
    qvtest::GameEnv env;
    env.Start(s.level);
    env.Settle();
    // Round 0 checks what the start left, round 1 what one switch to the menu left.
    for (int round = 0; round < 2; ++round) {
      size_t mark = 0;
      env.TraceSince(mark);
      eng::Send(game::Event_Tutorial_Click, {{"button_id", "bogus"}});
      int routed = 0;
      // Either line marks one delivery: a lost subscription gives 0, a doubled one 2.
      for (const std::string& l : env.TraceSince(mark))
        if (l == "impossible bogus" || l.rfind("Tutorial_Click: no level module", 0) == 0) ++routed;
      EXPECT_EQ(routed, 1) << "round " << round;
      game::Common::Get()->LevelSwitch("menu", "game");
      env.Settle();
    }
  }
}
