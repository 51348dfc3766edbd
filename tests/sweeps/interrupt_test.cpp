// The interruption's check on the shipped game: what the game held before a
// quit, and the events it set done, against the restart through the menu.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/shared/common/save.h"
#include "tests/sweeps/sweep.h"

namespace {

int Times(const std::map<std::string, int>& set, const std::string& ev) {
  auto it = set.find(ev);
  return it == set.end() ? 0 : it->second;
}

// The bonus chapter started from the menu: its intro, watched in the frames
// the driver plays itself before the bot takes over, marks the entry. A quit
// then and the restart through the menu, which finds the entry saved, must
// not read as the entry set done a second time, as the check after an
// interruption holds the tally it took before it against the one after.
TEST(InterruptCheck, AnEntryMarkedAsTheChapterStartsIsSetOnceAcrossAQuit) {
  sweep::Config c;
  c.oracle = "player";
  sweep::Game g(c);
  ASSERT_EQ(g.Begin("ext"), "");
  const sweep::Holding before = g.HoldingNow();
  ASSERT_EQ(game::Num(game::Find(before.progress, {"opn_entrypointext"}), "done"), 1) << "the intro marked the entry";
  const int marked = Times(g.SetDoneNow(), "ext/opn_entrypointext");
  EXPECT_EQ(marked, 1) << "the entry's mark before the quit";
  ASSERT_EQ(g.QuitAndRestart(), "");
  EXPECT_EQ(Times(g.set_done(), "ext/opn_entrypointext"), marked) << "the entry set done again after the quit";
  EXPECT_EQ(sweep::Compare(before, g.HoldingNow(), "the quit", true), "");
}

// The main story with the tutorial answered "no", as the player oracle
// answers it: every tip is marked done. The first room offers its tips at
// every entry and marks each one done again, as the game marks any done tip
// it offers, shown nothing; a quit and the restart into that room must not
// read as the tips set done again, while a story event marked again still
// does, and so does a done tip the bubble shows again.
TEST(InterruptCheck, TipsMarkedAgainAsTheFirstRoomOpensAreNoStepSetAgain) {
  sweep::Config c;
  c.oracle = "player";
  sweep::Game g(c);
  ASSERT_EQ(g.Begin("std"), "");
  auto done = [&](const char* ev) { return game::Num(game::Find(g.HoldingNow().progress, {ev}), "done") == 1; };
  for (int i = 0; i < 40 && !done("tutorial_task"); ++i) ASSERT_EQ(g.Advance(), sweep::Game::Stop::Event) << g.fault();
  ASSERT_TRUE(done("tutorial_task")) << "the tutorial answered";
  ASSERT_EQ(g.HoldingNow().place, "rm_entrypoint");
  const sweep::Holding before = g.HoldingNow();
  const std::map<std::string, int> marks = g.SetDoneNow();
  ASSERT_EQ(g.QuitAndRestart(), "");
  EXPECT_GT(Times(g.set_done(), "std/tutorial_task"), Times(marks, "std/tutorial_task"))
      << "the room's offer of the done tip, counted as the restart hands the game back";
  EXPECT_EQ(g.handed().tip, "") << "a done tip shown again";
  EXPECT_EQ(sweep::Compare(before, g.handed(), "the quit", true), "");
  EXPECT_EQ(sweep::SetAgain(before, marks, g.set_done(), "the quit"), "");

  std::map<std::string, int> story_again = g.set_done();
  ++story_again["std/opn_entrypoint"];
  EXPECT_NE(sweep::SetAgain(before, marks, story_again, "the quit").find("std/opn_entrypoint"), std::string::npos);
  sweep::Holding shown = g.handed();
  shown.tip = "tutorial_task";
  EXPECT_NE(sweep::Compare(before, shown, "the quit", true).find("tutorial_task"), std::string::npos);
}

}  // namespace
