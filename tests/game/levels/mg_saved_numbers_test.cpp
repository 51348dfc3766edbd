// A whole number past the int range in a mini-game's saved state is damage,
// never the small number it would wrap to.
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "tests/game/levels/mg_env.h"

namespace {

// Each case puts one number past the int range among small ones. 4294967297 is 2^32 + 1, so its
// low 32 bits read 1; in the same way 4294967300 would read 4 and 4294967296 would read 0. A range
// check made after narrowing to int would let them through, so the check has to see the wide
// value.
TEST(SavedMiniGames, ANumberThatWouldWrapToAPlayableOneStartsTheGameAfresh) {
  struct Case {
    const char* game;
    const char* level;
    const char* state;  // 2^32 + n stands where n would be played
  };
  const Case cases[] = {
      {"aboutbook", "level", R"({"lvl":4294967297,"state":[[1,0],[6,0]]})"},
      {"gatemg", "level", "[[4294967300,1],[2,2],[5,3],[3,4]]"},
      {"totower", "level",
       R"([{"pos":115.0,"rot":4294967297,"scale":0.6},{"pos":60.0,"rot":3,"scale":1.3},)"
       R"({"pos":60.0,"rot":2,"scale":0.8},{"pos":180.0,"rot":3,"scale":0.5}])"},
      {"blazon", "level",
       R"({"pin":[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false],)"
       R"("place":[4294967296,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
       R"("up":[false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false,false]})"},
      {"detailsext", "levelext",
       R"({"level":4294967297,"level_1":[[8,12,9],[15,11,13],[7,10,6]],"level_2":[[8,9,4],[11,14,13],[2,7,6]],)"
       R"("level_3":[[3,12,9],[8,14,13],[7,6,2]],"press":[false,false,false,false],"press_save":0,)"
       R"("rect":[[8,12,9],[15,11,13],[7,10,0]]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.game);
    lvtest::MgEnv env(c.game, qvtest::Options(""), c.level);
    env.Enter(eng::Json::parse(c.state));
    // Exactly one trace line shows that the state was refused on entry, and refused once.
    EXPECT_EQ(env->trace().Count("is damaged; the game starts afresh"), 1u);
    // A free lock shows that the fresh start left the game open to input.
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  }
}

}  // namespace
