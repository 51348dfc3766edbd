/*
 * Starts a timer of zero length and checks that its callback waits for the next frame.
 */
#include <gtest/gtest.h>

#include "engine/api.h"
#include "tests/support/test_engine.h"

TEST(EngineSmoke, ZeroTimerEndsOnNextFrame) {
  qvtest::TestEngine e;
  eng::Obj t = eng::Create(eng::Kind::Timer, "tmr_x", eng::LevelRoot());
  int fired = 0;
  t.timer_start(0, [&] { ++fired; });
  EXPECT_EQ(fired, 0);
  e->Frame();
  EXPECT_EQ(fired, 1);
}
