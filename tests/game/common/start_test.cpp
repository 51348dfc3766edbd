#include <gtest/gtest.h>

#include "engine/api.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "tests/support/game_env.h"

TEST(Start, FirstStartLoadsTheMenu) {
  qvtest::GameEnv env;
  env.Start();
  env.Settle();
  auto* c = game::Common::Get();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(game::cmn().is_inmenunow.value_or(false));
  EXPECT_EQ(eng::CallIf("room", "GetCurrent").str(), "rm_intro");
}
