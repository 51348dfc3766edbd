// The cave's chest on the shipped game: the dial's win against the phone's
// back key and a quit.
#include <gtest/gtest.h>

#include <string>

#include "engine/api.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"

namespace {

using rmtest::StoryRoom;

// The skip's win runs 1.5 s of lights, a fade and the lid: the back key
// inside it closes the chest, and the win completes with the close.
TEST(CaveChest, TheBackKeyInsideTheSkipsWinStillWinsAndFreesTheInput) {
  for (double at : {0.1, 1.1, 1.8}) {
    SCOPED_TRACE(at);
    StoryRoom r("level", "std", "android");
    r.Enter("rm_cave", "win_chest");
    r.OpenZoom("gzz_cave_chest");
    ASSERT_EQ(r.Zoom(), "zz_chest");
    ASSERT_EQ(qvtest::PressOn(r.engine(), "gfx_chest_win_chest_zone"), "gfx_chest_win_chest_zone");
    ASSERT_TRUE(qvtest::OffersResetOrSkip(r.engine()));
    r.PressSkip();
    r->Advance(at);
    ASSERT_FALSE(r.Done("win_chest"));
    r->input().Back();
    r.Settle();
    EXPECT_TRUE(r.Done("win_chest"));
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(r.Zoom(), "");
    EXPECT_FALSE(qvtest::OffersResetOrSkip(r.engine())) << "no game left on the HUD";
  }
}

// The HUD's buttons reach the dial lock only, and only while it plays.
TEST(CaveChest, TheHudsResetAndSkipReachOnlyAStartedUnwonDial) {
  struct Case {
    const char* name;
    const char* upto;
    const char* gate;
    bool offered;
  } cases[] = {{"none open", "win_chest", "", false},
               {"chest before the code", "use_code", "gzz_cave_chest", false},
               {"treasury", "win_chest", "gzz_cave_treasury", false},
               {"chest with the dial", "win_chest", "gzz_cave_chest", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    StoryRoom r;
    r.Enter("rm_cave", k.upto);
    if (*k.gate) r.OpenZoom(k.gate);
    if (qvtest::Takes(r.engine(), "gfx_chest_win_chest_zone")) r.Press("gfx_chest_win_chest_zone");
    EXPECT_EQ(qvtest::OffersResetOrSkip(r.engine()), k.offered);
    if (!k.offered) continue;
    r.PressSkip();
    r.Settle();
    ASSERT_TRUE(r.Done("win_chest"));
    EXPECT_FALSE(r.Locked());
    // Won, it stays won: neither button is there to start it again.
    const size_t opened = r->trace().Count("aud_opn_chest");
    EXPECT_FALSE(r.PressHud("skip", 30));
    EXPECT_FALSE(r.PressHud("reset", 30));
    EXPECT_EQ(r->trace().Count("aud_opn_chest"), opened);
  }
}

}  // namespace
