// The lock service's hold kept under a name (a panel's lock that one call
// takes and a later one frees) and the free of a lock handed on: each frees
// its own, never a step's hold, on the fixture level.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/api.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/held_lock.h"
#include "tests/support/game_env.h"

namespace {

using game::CommonImpl;

// A press on a spot of the hall: whether it reaches the hall's button or
// the lock's blocker takes it.
struct Hall {
  qvtest::GameEnv env;
  Hall() {
    env.StartLevel();
    eng::Create(eng::Kind::Sprite, "spr_fxhall_button", eng::O("rm_fxhall")).pos(10, 10).size(60, 60).input(true);
  }
  bool Free() { return env.Click("spr_fxhall_button") == "spr_fxhall_button"; }
};

TEST(NamedHold, FreesOnlyItselfAndOnlyByItsName) {
  struct Case {
    const char* name;
    std::function<void(Hall&)> play;
    bool free;  // the press reaches the button after the play
  };
  const Case cases[] = {
      {"taken twice, one hold: its one free frees it",
       [](Hall&) {
         game::HoldAs("panel");
         game::HoldAs("panel");
         game::FreeHold("panel");
       },
       true},
      {"another name frees nothing of it",
       [](Hall&) {
         game::HoldAs("panel");
         game::FreeHold("map");
       },
       false},
      {"its free leaves a step's hold on",
       [](Hall& h) {
         game::HeldLock step = game::HeldLock::Take();
         game::HoldAs("panel");
         game::FreeHold("panel");
         EXPECT_TRUE(step.held());
         EXPECT_FALSE(h.Free()) << "the step still holds the input";
         step.Release();
       },
       true},
      {"a bare unlock (the back key's) frees it, and it is taken anew",
       [](Hall&) {
         game::HoldAs("panel");
         CommonImpl::Get()->Lock(0);
         EXPECT_FALSE(game::HeldAs("panel"));
         game::HoldAs("panel");
       },
       false},
      {"the level's end frees it; the next level's hold is not freed by the old one",
       [](Hall& h) {
         game::HoldAs("panel");
         h.env.StartLevel();
         eng::Create(eng::Kind::Sprite, "spr_fxhall_button", eng::O("rm_fxhall")).pos(10, 10).size(60, 60).input(true);
         EXPECT_FALSE(game::HeldAs("panel"));
         game::HeldLock step = game::HeldLock::Take();
         game::FreeHold("panel");
         EXPECT_TRUE(step.held());
       },
       true},
      {"the handed-on lock goes, a step's hold stays",
       [](Hall& h) {
         game::HeldLock step = game::HeldLock::Take();
         CommonImpl::Get()->Lock(1);
         game::FreeHanded();
         EXPECT_TRUE(step.held());
         EXPECT_FALSE(h.Free());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Hall h;
    ASSERT_TRUE(h.Free()) << "the hall takes presses at the start";
    c.play(h);
    EXPECT_EQ(h.Free(), c.free);
    game::FreeHold("panel");
  }
}

}  // namespace
