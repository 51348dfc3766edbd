// Numbers in a save record reach the game only through the checked conversion.
#include <gtest/gtest.h>

#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

TEST(RecordNumbers, AGameModeOutOfRangeReadsAsTheFirst) {
  qvtest::GameEnv env;
  env.StartLevel();
  struct Case {
    game::Json stored;
    int mode;
  };
  const Case cases[] = {{1e300, 0}, {-1e300, 0}, {-1, 0}, {4, 0}, {"2", 0}, {game::Json::array({2}), 0},
                        {2.5, 2},  {3, 3},      {1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    env.save()["gamemode"] = c.stored;
    EXPECT_EQ(game::Common::Get()->GetGameMode(), c.mode);
    EXPECT_EQ(game::GameModeOf(env.save()), c.mode);
  }
}

}  // namespace
