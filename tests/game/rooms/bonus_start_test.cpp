// The bonus chapter's first start from the won main story, as the player
// comes to it: the credits quit, the menu's notice, the play choice and the
// chapter's opening intro, with a quit and the next start through the menu.
#include <gtest/gtest.h>

#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kIntro = "vid_entrypointext_vid_intro";

// The menu's play, then the play choice's bonus chapter.
void PlayBonus(StoryRoom& r) {
  ASSERT_TRUE(qvtest::PressWhereReached(r.engine(), "menu_but_play", 3)) << r.Shown();
  ASSERT_TRUE(qvtest::PressWhereReached(r.engine(), "dialog_playchoice_ext_button_play", 0)) << r.Shown();
}

TEST(BonusStart, AQuitInTheFrameTheIntroMarksTheEntryKeepsIt) {
  StoryRoom r;
  r.Enter("rm_balcony", "use_magicchains");
  StoryRoom::Give("inv_magicchains");
  r.DragOn("inv_magicchains", "gfx_balcony_magicchains_zone");
  ASSERT_TRUE(Until(r, [&] { return r.Shown() == "rm_credits"; }, 60));
  r->Advance(2);
  r.QuitToMenu();
  PlayBonus(r);
  // The intro watched to its end; the quit comes in the frame that marks the entry.
  ASSERT_TRUE(Until(r, [&] { return r.Shown() == "rm_entrypointext" && rmtest::Playing(kIntro); }, 10));
  for (double t = 0; t < 60 && !r.Done("opn_entrypointext"); t += r->step()) r->Frame();
  ASSERT_TRUE(r.Done("opn_entrypointext"));
  r.QuitToMenu();
  PlayBonus(r);
  ASSERT_TRUE(Until(r, [&] { return r.Shown() == "rm_entrypointext"; }, 10));
  r->Advance(2);
  EXPECT_TRUE(r.Done("opn_entrypointext"));
  EXPECT_FALSE(rmtest::Playing(kIntro)) << "the intro plays again";
}

}  // namespace
