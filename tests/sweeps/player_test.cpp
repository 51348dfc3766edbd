// The player oracle on the shipped game: it enters the story from the menu
// and plays on through the hit test, and an act by name while it plays fails
// the run with the call and the place.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/api.h"
#include "game/debug/bot/botcontroller.h"
#include "tests/support/pointer.h"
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

// What a run did: its events in turn and the game time of each stop that
// saw events done.
struct Played {
  std::vector<std::string> order;
  std::vector<double> at;
};

// Plays up to `stops` stops at events done with `at_stop` run at each of
// the run's stops, up to `until` s of game time.
Played Play(size_t stops, double until, const std::function<void(sweep::Game&)>& at_stop) {
  sweep::Game g(PlayerConfig());
  Played out;
  if (g.Begin() != "") return out;
  while (out.at.size() < stops && g.e().runtime().now() < until) {
    if (at_stop) at_stop(g);
    const sweep::Game::Stop s = g.Advance();
    if (s == sweep::Game::Stop::Fault || s == sweep::Game::Stop::End) break;
    if (s == sweep::Game::Stop::Event) out.at.push_back(g.e().runtime().now());
  }
  out.order = g.done_order();
  return out;
}

// A run's replay sets only the moments that interrupted the run: a moment
// that ends in no interruption (its place not to be interrupted, its drag
// dropped, its kill left out), and an in-game menu not to be opened, must
// leave the run as it plays without them.
TEST(PlayerOracle, MomentsAndMenuTriesThatInterruptNothingLeaveTheRunAsItIs) {
  const Played plain = Play(8, 1e9, {});
  ASSERT_EQ(plain.at.size(), 8u);
  const double until = plain.at.back() + 60;
  struct Case {
    const char* name;
    bool menu;
  } cases[] = {{"a moment at every frame", false}, {"and the menu tried wherever its button is out of reach", true}};
  for (const Case& c : cases) {
    const Played tried = Play(8, until, [&](sweep::Game& g) {
      g.ArmIn(0, "look");
      eng::Point2 at;
      if (c.menu && !qvtest::ReachedAt(g.e(), "obj_int_button_menu", at)) {
        EXPECT_FALSE(g.OpenGameMenu());
      }
    });
    EXPECT_EQ(tried.order, plain.order) << c.name;
    EXPECT_EQ(tried.at, plain.at) << c.name;
  }
}

// A game with no skip button is passed by the hint's moves: while the tap
// blocker of a zoom-in opening lies over the hint button, a player waits for
// it to lift, then presses the hint.
TEST(PlayerOracle, WaitsForTheTapBlockerOverTheHintButtonAndThenPressesIt) {
  sweep::Config cfg = PlayerConfig();
  cfg.platform = "android";
  sweep::Game g(cfg);
  ASSERT_EQ(g.Begin(), "");
  std::vector<std::string> lines;
  sweep::Player hands(g.e(), [&](const std::string& l) { lines.push_back(l); });
  constexpr const char* kHint = "obj_int_button_hint_button";
  auto blocked = [&] { return hands.Offered("obj_port_tap_down"); };
  // The bot plays on until a zoom-in's opening or closing raises the blocker
  // while the hint is charged.
  auto charged = [] { return eng::CallIf("int_button_hint", "GetTimeRemain").num(0) <= 0; };
  for (int i = 0; i < 40000 && !(blocked() && charged()); ++i) {
    g.ArmIn(0, "look");
    ASSERT_NE(g.Advance(), sweep::Game::Stop::Fault) << g.fault();
  }
  ASSERT_TRUE(blocked() && charged()) << "no tap blocker with the hint charged";
  if (game::BotController* b = game::Bot()) b->BotStop();
  ASSERT_FALSE(hands.Reaches(kHint));
  EXPECT_TRUE(hands.Act("win", "win_secretaire")) << hands.declined();
  EXPECT_EQ(hands.declined(), "");
  for (double t = 0; t < 5 && blocked(); t += g.e().step()) g.e().Frame();
  ASSERT_FALSE(blocked());
  lines.clear();
  EXPECT_TRUE(hands.Act("win", "win_secretaire")) << hands.declined();
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("player presses ") + kHint), lines.end());
}

}  // namespace
