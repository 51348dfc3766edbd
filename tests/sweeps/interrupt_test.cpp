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

}  // namespace
