// The player oracle on the shipped game: it enters the story from the menu
// and plays on through the hit test, and an act by name while it plays fails
// the run with the call and the place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/debug/bot/botcontroller.h"
#include "tests/sweeps/sweep.h"

namespace {

sweep::Config PlayerConfig() {
  sweep::Config c;
  c.oracle = "player";
  c.budget = 900;
  return c;
}

// Plays until `events` more story events are done; "" or the fault.
std::string PlayEvents(sweep::Game& g, int events) {
  const int until = g.events() + events;
  while (g.events() < until) {
    const sweep::Game::Stop s = g.Advance();
    if (s == sweep::Game::Stop::Fault) return g.fault();
    if (s == sweep::Game::Stop::End) return "the bot stopped: " + g.end_reason();
  }
  return "";
}

TEST(PlayerOracle, EntersTheStoryFromTheMenuAndPlaysWithoutActsByName) {
  sweep::Game g(PlayerConfig());
  ASSERT_EQ(g.Begin(), "");
  EXPECT_EQ(g.Type(), "std");
  // The profile is the one named on the menu's profile dialog.
  const auto& trace = g.e().trace().lines();
  EXPECT_TRUE(std::find(trace.begin(), trace.end(), "addprofile: create") != trace.end())
      << "the profile was not made on the profile dialog";
  EXPECT_EQ(g.e().profiles().Current().name, "Sweep");
  EXPECT_EQ(PlayEvents(g, 6), "");
}

// Hands that decline every act: the bot goes down its by-name paths, and the
// first of them is the run's fault.
TEST(PlayerOracle, AnActByNameFailsTheRunNamingTheCallAndThePlace) {
  sweep::Game g(PlayerConfig());
  ASSERT_EQ(g.Begin(), "");
  game::BotTestSeams().player = [](const std::string&, const std::string&) { return false; };
  std::string fault;
  for (int i = 0; i < 60 && fault.empty(); ++i) {
    const sweep::Game::Stop s = g.Advance();
    if (s == sweep::Game::Stop::Fault) fault = g.fault();
    ASSERT_NE(s, sweep::Game::Stop::End);
  }
  ASSERT_NE(fault, "");
  // The chapter's first tutorial, whose button the bot fires without the hit test.
  EXPECT_EQ(fault.rfind("the bot acted by name while the player plays: the tutorial's button fired directly in "
                        "rm_entrypoint at ",
                        0),
            0u)
      << fault;
}

}  // namespace
