// Every built room is entered as the player enters it: by a click on the exit
// that leads there, where the hit test finds it, at its first entry.
#include <gtest/gtest.h>

#include "tests/game/rooms/story_room_env.h"

namespace {

TEST(RoomExits, EachBuiltRoomIsEnteredByAClickOnItsWayIn) {
  struct Way {
    const char* from;
    const char* exit;
    const char* to;
  };
  const Way ways[] = {
      {"rm_entrypoint", "grm_entrypoint_cave", "rm_cave"},
      {"rm_entrypoint", "grm_entrypoint_square", "rm_square"},
      {"rm_square", "grm_square_gateway", "rm_gateway"},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.exit);
    rmtest::StoryRoom r;
    const std::string opening = std::string("opn_") + (w.to + 3);
    r.Enter(w.from, opening);
    ASSERT_EQ(r.Shown(), w.from);
    // A tip shown at the entry is closed first, as the player closes it.
    for (int i = 0; i < 4 && qvtest::Takes(r.engine(), "obj_int_tutorial_input"); ++i)
      qvtest::PressOn(r.engine(),
                      qvtest::Takes(r.engine(), "obj_int_tutorial_buttons_center") ? "obj_int_tutorial_buttons_center"
                                                                                   : "obj_int_tutorial_input");
    EXPECT_EQ(qvtest::PressOn(r.engine(), w.exit), w.exit);
    r.Settle();
    EXPECT_EQ(r.Shown(), w.to);
    EXPECT_TRUE(r.Done(opening)) << "the first entry";
  }
}

}  // namespace
