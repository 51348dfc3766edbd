// The cover check over order runs' files: every pair seen open together
// must be taken both ways by the runs together, with no pair let off; and
// the pair notion on the shipped game's tables, and what the order sweep
// counts open where a game holds the bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/api.h"
#include "game/debug/bot/botcontroller.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/port.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/smart_hint.h"
#include "game/shared/common/game_table.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"
#include "tests/support/watch.h"
#include "tests/sweeps/order.h"
#include "tests/sweeps/order_gaps.h"
#include "tests/sweeps/sweep.h"

namespace {

struct RunFile {
  std::vector<std::string> pairs, done;
  std::vector<size_t> moments = {};  // the choice each pair was first seen at
};

class CoverTest : public testing::Test {
 protected:
  std::string Write(const RunFile& r) {
    const std::string f = (dir_ / ("run" + std::to_string(files_.size()) + ".txt")).string();
    std::ofstream out(f);
    out << "seed " << files_.size() + 1 << "\nwindow 40\n";
    for (size_t i = 0; i < r.pairs.size(); ++i)
      out << "pair " << r.pairs[i] << "\n" << (i < r.moments.size() ? "moment " + std::to_string(r.moments[i]) + "\n" : "");
    for (const std::string& d : r.done) out << "done " << d << "\n";
    files_.push_back(f);
    return f;
  }
  // The check's exit and what it printed.
  std::pair<int, std::string> Check(const std::vector<std::string>& files) {
    testing::internal::CaptureStdout();
    const int code = sweep::Cover(files);
    return {code, testing::internal::GetCapturedStdout()};
  }
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("qv-cover-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::vector<std::string> files_;
};

TEST_F(CoverTest, NamesEachPairTakenOneWayOnly) {
  // The first run saw both pairs; the second turned only a/b.
  Write({{"get_a/get_b", "get_c/use_d"}, {"get_a", "get_b", "get_c", "use_d"}});
  Write({{}, {"get_b", "get_a", "get_c", "use_d"}});
  const auto [code, out] = Check(files_);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("no run took use_d first of get_c/use_d"), std::string::npos) << out;
  EXPECT_EQ(out.find("get_a/get_b,"), std::string::npos) << out;
  EXPECT_NE(out.find("1 of 2 pairs"), std::string::npos) << out;
}

TEST_F(CoverTest, PassesWhenEveryPairIsTakenBothWays) {
  Write({{"get_a/get_b"}, {"get_a", "get_b"}});
  Write({{"get_a/get_b"}, {"get_b", "get_a"}});
  EXPECT_EQ(Check(files_).first, 0);
}

// A listed gap that the runs take both ways, or no longer see, is told, so
// that the list keeps to what the runs leave.
TEST_F(CoverTest, TellsAListedGapThatIsOneNoMore) {
  const std::string gap = sweep::kOrderGaps[0];
  const std::string a = gap.substr(0, gap.find('/')), b = gap.substr(gap.find('/') + 1);
  Write({{"get_a/get_b"}, {"get_a", "get_b"}});
  Write({{"get_a/get_b"}, {"get_b", "get_a"}});
  auto [code, out] = Check(files_);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find(gap + " is seen open together no more"), std::string::npos) << out;
  Write({{gap}, {a, b}});
  Write({{gap}, {b, a}});
  std::tie(code, out) = Check(files_);
  EXPECT_EQ(code, 0);
  EXPECT_NE(out.find(gap + " is taken both ways now"), std::string::npos) << out;
  EXPECT_EQ(out.find("seen open together no more"), std::string::npos) << out;
}

TEST_F(CoverTest, FailsOnAFileNoRunWrote) {
  Write({{"get_a/get_b"}, {"get_a", "get_b"}});
  Write({{}, {"get_b", "get_a"}});
  std::vector<std::string> files = files_;
  files.push_back((dir_ / "missing.txt").string());
  const auto [code, out] = Check(files);
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("no order run wrote"), std::string::npos) << out;
}

// The run's order is the order the game marked its events in: a use's end
// and the press of a pick-up right after it, counted at one stop, go in
// that order, not in the list's, or the cover reads the pick-up first.
TEST(RunOrder, IsTheOrderTheGameMarkedTheEventsIn) {
  // The first seed drops the pendant in the treasury and presses the amulet
  // as the use ends.
  sweep::Config c;
  c.order = 1;
  c.budget = 900;
  sweep::Game g(c);
  sweep::ChooseOrder(c.order, 40);
  ASSERT_EQ(g.Begin(), "");
  while (g.events() < 40) {
    const sweep::Game::Stop s = g.Advance();
    ASSERT_NE(s, sweep::Game::Stop::Fault) << g.fault();
    ASSERT_NE(s, sweep::Game::Stop::End) << g.end_reason();
  }
  // The trace tells the marks of all but a hidden-object scene's win.
  static const std::string kSet = "SetEventDone; ";
  std::vector<std::string> marked, done;
  for (const std::string& l : g.e().trace().lines())
    if (l.rfind(kSet, 0) == 0) {
      const std::string ev = "std/" + l.substr(kSet.size(), l.find(';', kSet.size()) - kSet.size());
      if (std::find(marked.begin(), marked.end(), ev) == marked.end()) marked.push_back(ev);
    }
  auto in = [](const std::vector<std::string>& v, const std::string& ev) {
    return std::find(v.begin(), v.end(), ev) != v.end();
  };
  for (const std::string& ev : g.done_order())
    if (in(marked, ev)) done.push_back(ev);
  std::erase_if(marked, [&](const std::string& ev) { return !in(done, ev); });
  EXPECT_EQ(done, marked);
  game::BotTestSeams().next = {};
  game::BotTestSeams().touches = {};
}

// A follower turns where a run first saw the most owed orders open: there
// it takes the owed ones, those owed the first place before another owed
// one ahead of it; the runs side by side take the next best turns.
TEST_F(CoverTest, AFollowerTurnsWhereTheMostOwedOrdersWereOpen) {
  // Owed: b before a, d before c, d before b (choice 3 of the first run), f
  // before e (its choice 7), h before g and l before k (the second's choice
  // 5); i/j went both ways and a/b was seen open sooner by the second run
  // too.
  Write({{"a/b", "c/d", "b/d", "e/f"}, {"a", "b", "c", "d", "e", "f", "j", "i"}, {3, 3, 3, 7}});
  Write({{"a/b", "g/h", "i/j", "k/l"}, {"g", "h", "a", "b", "i", "j", "k", "l"}, {2, 5, 5, 5}});
  struct Case {
    size_t follow, run, moment;
    std::vector<std::string> first;
  };
  for (const Case& c : {Case{1, 0, 3, {"d", "b"}}, Case{2, 1, 5, {"h", "l"}}, Case{3, 0, 7, {"f"}}}) {
    const std::optional<sweep::Turn> t = sweep::ChooseTurn(files_, c.follow);
    ASSERT_TRUE(t) << c.follow;
    EXPECT_EQ(t->run, c.run) << c.follow;
    EXPECT_EQ(t->moment, c.moment) << c.follow;
    EXPECT_EQ(t->first, c.first) << c.follow;
  }
  EXPECT_FALSE(sweep::ChooseTurn(files_, 4));
}

// Up to its turn the follower takes exactly what the run followed chose,
// an owed one open on the way too; there the owed ones, then the free choice.
TEST(Follow, KeepsToTheRunFollowedUntilItsTurnThenTakesTheOwedOnes) {
  int kept = 0;
  std::vector<std::string> now = {"b", "d", "x"};
  const sweep::Choice follow = sweep::Follow(
      [&](const std::vector<std::string>&) { return "kept" + std::to_string(++kept); }, sweep::Turn{0, 4, {"d", "b"}, 3},
      [&](const std::vector<std::string>&) { return now; },
      [](const std::vector<std::string>&) { return std::optional<std::string>("free"); });
  const std::vector<std::string> open = {"b", "d", "x"};
  for (int i = 1; i < 4; ++i) EXPECT_EQ(follow(open), "kept" + std::to_string(i));
  EXPECT_EQ(follow(open), "d");
  EXPECT_EQ(follow(open), "d");  // held till done
  now = {"b", "x"};
  EXPECT_EQ(follow({"b", "x"}), "b");
  EXPECT_EQ(follow({"x"}), "free");
  EXPECT_EQ(kept, 3);
}

// Two events open together make a pair only where a player could take
// either first: not where one comes with the other by the game's own tables.
TEST(PairNotion, ReadsWhatTheTablesHandOverAndKeepsTruePairs) {
  sweep::Config c;
  c.budget = 900;
  sweep::Game g(c);
  ASSERT_EQ(g.Begin(), "");
  struct Case {
    const char *a, *b;
    bool pair;
  } const cases[] = {
      {"use_unlittorch", "get_torch", false},       // the use chains the pick-up
      {"get_gem", "use_glowshard1", false},         // the shard takes the gem along as it begins
      {"dlg_square_angel1", "get_rose5", false},    // the talk hands the rose over
      {"clk_flashback3", "use_osvaldportrait", false},  // the click marks the portrait
      {"get_guardkey", "get_star1", true},
      {"get_handle", "get_rose2", true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(sweep::Orderable(k.a, k.b), k.pair) << k.a << "/" << k.b;
    EXPECT_EQ(sweep::Orderable(k.b, k.a), k.pair) << k.b << "/" << k.a;
  }
}

// The statue's stick and butterfly take input while the statue holds them,
// but at the statue its click covers them and hands both over: a press of
// a player takes the click, never either alone. From the room both count
// open, and they make no pair once the statue is looked at; the click's
// pairs stay.
TEST(PairNotion, AnEventCoveredAtItsPlaceByTheStepThatHandsItOverMakesNoPair) {
  rmtest::StoryRoom r;
  r.Enter("rm_tower", "use_bluecrystal", {}, {"clk_statue", "get_stick", "get_goldbutterfly"});
  std::vector<std::string> open;
  for (const std::string& ev : game::G().progress_names)
    if (!r.Done(ev)) open.push_back(ev);
  sweep::ChooseOrder(1, 40);
  const auto& next = game::BotTestSeams().next;
  ASSERT_TRUE(next);
  auto in = [](const std::vector<std::string>& v, const std::string& ev) {
    return std::find(v.begin(), v.end(), ev) != v.end();
  };
  const std::vector<std::string> from_room = sweep::OpenNow(open, 40);
  ASSERT_TRUE(in(from_room, "get_stick") && in(from_room, "get_goldbutterfly") && in(from_room, "clk_statue"));
  next(open);
  r.OpenZoom("gzz_tower_statue");
  next(open);
  bool statue = false;
  for (const sweep::Group& g : sweep::Groups()) {
    EXPECT_FALSE(in(g.story, "get_stick") || in(g.story, "get_goldbutterfly")) << g.name;
    statue = statue || in(g.story, "clk_statue");
  }
  EXPECT_TRUE(statue);
  game::BotTestSeams().next = {};
  game::BotTestSeams().touches = {};
}

// An item view's close takes the pick-ups it has left once its other steps
// are done: standing in it, a player takes nothing outside it before them,
// and such two make no pair there. What lies in the view itself, or a view
// whose close takes nothing yet, keeps its pairs.
TEST(PairNotion, APickUpThatLeavingItsViewHandsOverMakesNoPairWithWhatLiesOutside) {
  struct Pairing {
    const char *a, *b;
    bool pair;
  };
  struct Case {
    const char *name, *level, *type, *room, *upto;
    std::vector<std::string> also, undo;
    const char* view;  // the item opened from the bar
    const char* part = nullptr;  // dropped in the view first
    std::vector<Pairing> pairs = {};
  } const cases[] = {
      {"the medallion's base with two parts in", "levelext", "ext", "rm_firstfloorext", "use_appleext",
       {"use_sparklingstoneext", "use_crystaldropext"}, {}, "inv_medalionbaseext", nullptr,
       {{"use_appleext", "use_medalionwingsext", true}}},
      {"the medallion's base with its three parts in", "levelext", "ext", "rm_firstfloorext", "use_appleext",
       {"use_sparklingstoneext", "use_crystaldropext"}, {}, "inv_medalionbaseext", "use_medalionwingsext",
       {{"use_appleext", "get_medalionext", false}}},
      {"the bag won, its spoke and rose left", "level", "std", "rm_entrypoint", "get_rune1", {"get_rune1"},
       {"get_spoke", "use_spoke"}, "inv_bag", nullptr,
       {{"get_rose2", "use_rune1", false}, {"get_spoke", "use_rune1", false}, {"get_spoke", "get_rose2", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rmtest::StoryRoom r(c.level, c.type);
    r.Enter(c.room, c.upto, c.also, c.undo);
    const std::vector<std::string> names = std::string(c.level) == "levelext" ? game::BonusProgressNames()
                                                                              : game::G().progress_names;
    auto open = [&] {
      std::vector<std::string> undone;
      for (const std::string& ev : names)
        if (!r.Done(ev)) undone.push_back(ev);
      return undone;
    };
    // A tip the room shows first is tapped away, as a player does.
    for (int i = 0; i < 4 && qvtest::Takes(r.engine(), "obj_int_tutorial_input"); ++i)
      r.Press(qvtest::Takes(r.engine(), "obj_int_tutorial_buttons_center") ? "obj_int_tutorial_buttons_center"
                                                                          : "obj_int_tutorial_input");
    const std::string view = r.OpenView(c.view);
    ASSERT_EQ(view, "inv_complex_" + std::string(c.view).substr(4));
    if (c.part) {
      const game::HintRecord* h = game::CommonImpl::Get()->Hint(c.part);
      ASSERT_TRUE(h);
      r.DragOn(h->inv_obj.str(), h->use_place.str());
      ASSERT_TRUE(r.Done(c.part));
      ASSERT_EQ(eng::CallIf("interface", "GetCurrentComplexInv").str(), view);
    }
    sweep::ChooseOrder(1, 300);
    ASSERT_TRUE(game::BotTestSeams().next);
    const std::vector<std::string> now = sweep::OpenNow(open(), 300);
    // In a view whose close hands over its pick-ups only what lies in it
    // is open.
    for (const Pairing& p : c.pairs)
      for (const char* ev : {p.a, p.b})
        EXPECT_EQ(std::find(now.begin(), now.end(), ev) != now.end(), p.pair || std::string(ev).rfind("get_", 0) == 0)
            << ev << " open in the view";
    game::BotTestSeams().next(open());
    const std::vector<sweep::Group> groups = sweep::Groups();
    for (const Pairing& p : c.pairs) {
      const bool noted = std::any_of(groups.begin(), groups.end(), [&](const sweep::Group& g) {
        return g.name == std::string(p.a) + "/" + p.b || g.name == std::string(p.b) + "/" + p.a;
      });
      EXPECT_EQ(noted, p.pair) << p.a << "/" << p.b;
    }
    game::BotTestSeams().next = {};
    game::BotTestSeams().touches = {};
  }
}

// The first of the skull's four parts flies into the bar with the bar's
// drag flag up, but the item takes no press until it is whole: the skull's
// use is not open then. Whole (from the start), it is.
TEST(PairNotion, AUseIsOpenOnlyWhileItsItemInTheBarTakesAPress) {
  for (const bool whole : {false, true}) {
    SCOPED_TRACE(whole ? "the skull whole" : "the skull's first part flying in");
    rmtest::StoryRoom r;
    auto open = [&r] {
      std::vector<std::string> undone;
      for (const std::string& ev : game::G().progress_names)
        if (!r.Done(ev)) undone.push_back(ev);
      return sweep::OpenNow(undone, 60);
    };
    auto in = [](const std::vector<std::string>& v) { return std::find(v.begin(), v.end(), "use_skull") != v.end(); };
    if (whole) {
      r.Enter("rm_nearhome", "use_skull");
      EXPECT_TRUE(in(open()));
      continue;
    }
    r.Enter("rm_nearhome", "get_skull1", {}, {"get_skull2"});
    r.OpenZoom("gzz_nearhome_doortohome");
    const game::kit::Step* step = nullptr;
    for (const game::kit::RoomKit* kit : game::kit::RoomKit::All())
      if (const game::kit::Step* s = kit->Find("get_skull1")) step = s;
    ASSERT_TRUE(step);
    r.Tap(step->zone.str());
    int flying = 0;
    for (double t = 0; t < 6 && !r.Done("get_skull1"); t += 0.05) {
      r.engine().Advance(0.05);
      if (!eng::Exists("inv_skull") || !eng::O("inv_skull").drag()) continue;
      ++flying;
      EXPECT_FALSE(in(open())) << "at " << t << " s";
    }
    EXPECT_GT(flying, 0) << "the part never flew with the drag flag up";
    EXPECT_TRUE(r.Done("get_skull1"));
  }
}

// Under a lock (or the tap blocker) what lies under it takes no press: a
// pair first met there was never open together for a player.
TEST(PairNotion, NotesNoPairWhileTheInputIsLockedOrBlocked) {
  sweep::Config c;
  c.order = 1;
  c.budget = 900;
  sweep::Game g(c);
  std::vector<std::string> noted, blocked;
  sweep::ChooseOrder(c.order, 40, {}, 1, [&](const std::string& line) {
    if (!line.ends_with(" seen open together")) return;
    noted.push_back(line);
    if (qvtest::Locked() || (eng::Exists(game::Port::kTapBlocker) && eng::O(game::Port::kTapBlocker).input()))
      blocked.push_back(line);
  });
  ASSERT_EQ(g.Begin(), "");
  for (int until = 150; g.events() < until;) {
    const sweep::Game::Stop s = g.Advance();
    ASSERT_NE(s, sweep::Game::Stop::Fault) << g.fault();
    ASSERT_NE(s, sweep::Game::Stop::End) << g.end_reason();
  }
  EXPECT_FALSE(noted.empty());
  EXPECT_TRUE(blocked.empty()) << blocked.front();
  game::BotTestSeams().next = {};
  game::BotTestSeams().touches = {};
}

// The old castle's flute game hides the bar until it is won, in the mirror's
// zoom-in too, which a player still opens by the corner of its gate the
// game leaves free: the glue's use is open only where a player's hand can
// take the glue out of the bar.
TEST(OpenNow, AnItemsUseWaitsForTheGameThatHoldsTheBarOverItsRoom) {
  struct Case {
    const char* name;
    std::vector<std::string> done;
    bool open;
  } cases[] = {
      {"the flute's game running", {"use_fluteandnotes"}, false},
      {"the flute's game won",
       {"use_fluteandnotes", "win_onnotes", "dlg_oldcastle_princwithprincess", "get_chip3"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rmtest::StoryRoom r;
    r.Enter("rm_oldcastle", "use_glue_mirror", c.done, {}, false);
    rmtest::StoryRoom::Give("inv_glue");
    r->Advance(3);
    auto open = [] {
      const std::vector<std::string> now = sweep::OpenNow({"use_glue_mirror"}, 1);
      return std::find(now.begin(), now.end(), "use_glue_mirror") != now.end();
    };
    EXPECT_EQ(open(), c.open) << "in the room";
    ASSERT_TRUE(qvtest::PressWhereReached(r.engine(), "gzz_oldcastle_mirror", 0));
    r->Advance(2);
    ASSERT_EQ(r.Zoom(), "zz_mirror");
    EXPECT_EQ(open(), c.open) << "in the mirror";
    EXPECT_EQ(r.ShowInBar("inv_glue"), c.open) << "a player's hand reaches the glue";
  }
}

// The won bag's view hands over the three things left in it as it closes:
// while it is shown, whatever lies outside it (the spoke's use, the grill)
// comes after them, and is not open together with them.
TEST(OpenNow, AViewWhoseCloseHandsOverItsPickUpsHoldsWhatLiesOutsideIt) {
  rmtest::StoryRoom r;
  r.Enter("rm_square", "get_spoke", {}, {"use_helper_grill"});
  auto open = [&r] {
    std::vector<std::string> undone;
    for (const std::string& ev : game::G().progress_names)
      if (!r.Done(ev)) undone.push_back(ev);
    return sweep::OpenNow(undone, 60);
  };
  auto outside = [](const std::vector<std::string>& now) {
    std::vector<std::string> out;
    for (const std::string& ev : now)
      if (ev != "get_spoke" && ev != "get_rune1" && ev != "get_rose2") out.push_back(ev);
    return out;
  };
  ASSERT_FALSE(outside(open()).empty()) << "the square offers more than the bag";
  ASSERT_EQ(r.OpenView("inv_bag"), "inv_complex_bag");
  std::vector<std::string> now = open();
  EXPECT_EQ(std::count(now.begin(), now.end(), "get_rune1"), 1) << testing::PrintToString(now);
  EXPECT_EQ(outside(now), std::vector<std::string>{});
  r.Press("gfx_bag_spoke");
  ASSERT_TRUE(r.Done("get_spoke"));
  ASSERT_EQ(eng::CallIf("interface", "GetCurrentComplexInv").str(), "inv_complex_bag");
  EXPECT_EQ(outside(open()), std::vector<std::string>{}) << "the spoke's use waits for the close";
  ASSERT_EQ(qvtest::PressOn(r.engine(), "btn_int_complex_inv_impl_close"), "btn_int_complex_inv_impl_close");
  r.Settle();
  EXPECT_TRUE(r.Done("get_rune1") && r.Done("get_rose2")) << "the close handed them over";
  now = open();
  EXPECT_EQ(std::count(now.begin(), now.end(), "use_spoke"), 1) << testing::PrintToString(now);
}

// Where the chooser leaves the choice to the bot, its hint's nearest stands
// while a player could take it; the weights game laid over the store hides
// the empty bucket under its back, so the game is taken instead.
TEST(OpenNow, TheBotsOwnNextGivesWayToTheGameLaidOverIt) {
  struct Case {
    const char* name;
    bool game_open;
    std::optional<std::string> left;
  } cases[] = {
      {"the game closed", false, std::nullopt},
      {"the game open", true, "win_store"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rmtest::StoryRoom r;
    r.Enter("rm_gateway", "win_store", {}, {"get_emptybucket"});
    r.OpenZoom("gzz_gateway_store");
    ASSERT_EQ(r.Zoom(), "zz_store");
    if (c.game_open) {
      ASSERT_EQ(qvtest::PressOn(r.engine(), "gfx_store_win_store_zone"), "gfx_store_win_store_zone");
      r->Advance(2);
      ASSERT_TRUE(eng::O("obj_store_win_store_zoom").input()) << "the game shows";
    }
    EXPECT_EQ(game::CommonImpl::Get()->smart_hint.GetNearestPrg(), "get_emptybucket") << "the bot's own next";
    eng::Point2 at;
    EXPECT_EQ(qvtest::ReachedAt(r.engine(), "spr_store_emptybucket", at) ||
                  qvtest::ReachedAt(r.engine(), "gfx_store_emptybucket", at),
              !c.game_open)
        << "a press takes the bucket";
    EXPECT_EQ(sweep::LeftToTheBot({"get_emptybucket", "win_store", "get_wrench"}, 40), c.left);
  }
}

// The armlet's first touch is marked done only with the flashback it leads
// to. A follower that takes it first, owed before an undone partner, lets it
// go once pressed: its zone is off, and the bot would press it again.
TEST(Follow, LetsAnOwedClickGoOnceItsPressSwitchedItsZoneOff) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "qv-order-armlet.txt";
  {
    std::ofstream out(file);
    out << "seed 1\nwindow 40\npair get_emptybucket/clk_preflashback1\n"
        << "done get_emptybucket\ndone clk_preflashback1\n";
  }
  rmtest::StoryRoom r;
  r.Enter("rm_cave", "clk_preflashback1", {}, {"get_emptybucket"});
  std::vector<std::string> open;
  for (const std::string& ev : game::G().progress_names)
    if (!r.Done(ev)) open.push_back(ev);
  sweep::ChooseOrder(1, 40, {file.string()}, 1);
  const auto& next = game::BotTestSeams().next;
  ASSERT_TRUE(next);
  r.OpenZoom("gzz_cave_treasury");
  ASSERT_EQ(r.Zoom(), "zz_treasury");
  EXPECT_EQ(next(open), "clk_preflashback1");
  r.Press("gfx_treasury_clk_preflashback1_zone");
  ASSERT_FALSE(r.Done("clk_preflashback1"));
  ASSERT_TRUE(eng::O("gfx_treasury_clk_flashback1_zone").input());
  EXPECT_NE(next(open), "clk_preflashback1");
  game::BotTestSeams().next = {};
  game::BotTestSeams().touches = {};
  std::filesystem::remove(file);
}

}  // namespace

