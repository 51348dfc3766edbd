// The bonus chapter's lake on the real level: the first entry's pulse, the
// signboard's three placements and its puzzle, the axe's spokes, the well's
// chain and the tower doors.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "game/levels/common/common_impl.h"
#include "game/levels/levelext/rm_lakeext/rm_lakeext.h"
#include "game/shared/common/hubs.h"
#include "game/shared/subroom/subroom.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/support/pointer.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;

constexpr const char* kRoom = "rm_lakeext";
constexpr const char* kSign = "gzz_lakeext_signboardext";
constexpr const char* kNode = "obj_signboardext_win_signboardext_zone";
const char* const kGates[] = {"gzz_lakeext_signboardext", "gzz_lakeext_wellext", "gzz_lakeext_towerdoorsext"};

struct Lake : StoryRoom {
  Lake() : StoryRoom("levelext", "ext") {}
  game::RmLakeext& Room() { return *engine().modules().Find<game::RmLakeext>(kRoom); }
  bool Until(const std::function<bool()>& cond, double max = 10) { return rmtest::Until(*this, cond, max); }
  game::Signboard* Game() { return Room().signboard(); }
  // A click on part n where the hit test finds it, and its turn.
  void Turn(int n) {
    Tap(game::SignParts()[size_t(n - 1)].clicked);
    Settle();
  }
  double AngleOf(int n) { return eng::O(game::SignParts()[size_t(n - 1)].turned).angle(); }
  double StopAngle(int n, int stop) { return game::SignParts()[size_t(n - 1)].stops[size_t(stop - 1)]; }
  bool HudGame() { return game::cmn().current_mg == "signboardext"; }
  void Place(const std::string& word) {
    StoryRoom::Give("inv_" + word);
    DragOn("inv_" + word, "gfx_signboardext_" + word + "_zone", false);
  }
};

TEST(Lakeext, TheFirstEntryPulsesThenMarksAndOpensTheGatesOnce) {
  Lake r;
  r.Enter(kRoom, "opn_lakeext", {}, {}, false);
  ASSERT_TRUE(r.Until([&] { return r.Locked(); }, 3));
  EXPECT_FALSE(r.Done("opn_lakeext")) << "marked at the pulse's end";
  for (const char* g : kGates) EXPECT_FALSE(r.On(g));
  ASSERT_TRUE(r.Until([&] { return r.Done("clk_firstenterlakeext"); }, 3));
  EXPECT_TRUE(r.Done("opn_lakeext"));
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
  EXPECT_FALSE(r.Locked());
  r->profiles().Save();
  r.Reload(false);
  r->Advance(1.2);
  EXPECT_FALSE(r.Locked()) << "no pulse at a later entry";
  for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
}

// The entry marked and its lean-in's click not (a damaged record, or a save
// written between the two marks): the next start leans in again and opens
// the gates, where it left the lake without a way into its zoom-ins.
TEST(Lakeext, AnEntryMarkedWithoutItsClickLeansInAgainAtTheNextStart) {
  const eng::Json damaged[] = {nullptr, eng::Json{{"done", "x"}, {"start", 1}}, eng::Json{{"done", 0}, {"start", 1}}};
  for (const eng::Json& value : damaged) {
    SCOPED_TRACE(value.dump());
    Lake r;
    r.Enter(kRoom, "get_hookropeext");
    ASSERT_TRUE(r.Done("clk_firstenterlakeext"));
    r.Progress()["clk_firstenterlakeext"] = value;
    ASSERT_EQ(r.QuitAndRestart(), "");
    ASSERT_EQ(r.Shown(), kRoom);
    ASSERT_TRUE(r.Until([&] { return r.Done("clk_firstenterlakeext") && !r.Locked(); }, 5));
    for (const char* g : kGates) EXPECT_TRUE(r.On(g)) << g;
    r.OpenZoom(kSign);
    r.Press("gfx_signboardext_hookropeext");
    EXPECT_TRUE(r.Done("get_hookropeext")) << "the story goes on by the player's presses";
  }
}

// The paw, the wing and the picture go in in any order; the first two give
// the input back at their end, the third starts the puzzle slowly.
TEST(Lakeext, ThePlacementsGoInInAnyOrderAndTheThirdStartsThePuzzle) {
  const std::array<std::array<const char*, 3>, 3> orders = {{{"pawext", "wingext", "gryphonpicext"},
                                                             {"gryphonpicext", "pawext", "wingext"},
                                                             {"wingext", "gryphonpicext", "pawext"}}};
  for (const auto& order : orders) {
    SCOPED_TRACE(order[0]);
    Lake r;
    r.Enter(kRoom, "use_pawext", {}, {"use_wingext", "use_gryphonpicext"});
    r.OpenZoom(kSign);
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(eng::Exists("gfx_signboardext_dop_idle"));
      r.Place(order[i]);
      ASSERT_TRUE(r.Until([&] { return r.Done("use_" + std::string(order[i])); }, 4)) << order[i];
      if (i < 2) {
        EXPECT_FALSE(r.Locked());
        EXPECT_FALSE(r.Game());
      }
    }
    EXPECT_FALSE(eng::Exists("gfx_signboardext_dop_idle"));
    EXPECT_TRUE(r.On(kNode));
    ASSERT_TRUE(r.Game() && r.Game()->built());
    EXPECT_TRUE(r.HudGame());
    EXPECT_TRUE(r.Locked()) << "the parts swing in";
    r->Advance(0.55);
    EXPECT_FALSE(r.Locked());
    for (int n = 1; n <= 7; ++n) EXPECT_NEAR(r.AngleOf(n), r.StopAngle(n, game::kSignBegin.pos[size_t(n - 1)]), 1e-9);
    EXPECT_EQ(r.Progress()["win_signboardext"]["state"]["pos"], eng::Json({3, 1, 3, 4, 2, 5, 1}));
    EXPECT_EQ(r.Zoom(), "zz_signboardext");
  }
}

// The third placement hands the lock to the puzzle's start: with the room
// gone while the part swings in, the lock still goes.
TEST(Lakeext, TheThirdPlacementsLockGoesEvenWhenTheRoomIsGoneBeforeThePuzzle) {
  Lake r;
  r.Enter(kRoom, "use_pawext", {}, {"use_wingext", "use_gryphonpicext"});
  r.OpenZoom(kSign);
  for (const char* word : {"pawext", "wingext"}) {
    r.Place(word);
    ASSERT_TRUE(r.Until([&] { return r.Done("use_" + std::string(word)); }, 4)) << word;
  }
  r.Place("gryphonpicext");
  ASSERT_TRUE(r.Locked());
  r.engine().modules().Unload(kRoom);
  r->Advance(5);
  EXPECT_TRUE(r.Done("use_gryphonpicext"));
  EXPECT_FALSE(r.Locked());
}

// The spokes fly in 3.75 s and 6.80 s after the drop, while the signboard
// stays open; its closing hands over the second at once, and nothing of the
// axe reaches the well that the player opens next.
TEST(Lakeext, TheAxesSpokesComeOnTheirTimesOrWithTheSignboardsClosing) {
  for (bool stay : {true, false}) {
    SCOPED_TRACE(stay ? "left open" : "closed before the second");
    Lake r;
    r.Enter(kRoom, "use_axeext", {}, {"get_spokeext1"});
    r.OpenZoom(kSign);
    StoryRoom::Give("inv_axeext");
    r.DragOn("inv_axeext", "gfx_signboardext_axeext_zone", false);
    r->Advance(3.7);
    EXPECT_FALSE(r.Done("get_spokeext3"));
    r->Advance(0.1);
    EXPECT_TRUE(r.Done("get_spokeext3"));
    if (stay) {
      r->Advance(2.9);
      EXPECT_FALSE(r.Done("get_spokeext4"));
      r->Advance(0.15);
      EXPECT_TRUE(r.Done("get_spokeext4"));
      r.Settle();
    } else {
      r.Until([&] { return !r.Locked(); }, 2);
      game::CommonImpl::Get()->CloseSubRoom();
      r->Advance(0.6);
      EXPECT_EQ(r.Zoom(), "");
      EXPECT_TRUE(r.Done("get_spokeext4")) << "handed over as the signboard closes";
      r.OpenZoom("gzz_lakeext_wellext");
      ASSERT_EQ(r.Zoom(), "zz_wellext");
      svtest::Spy gets(kRoom, {"get_spokeext3", "get_spokeext4"});
      r->Advance(4);
      r.Settle();
      EXPECT_TRUE(gets.calls().empty()) << "no timer outlives the signboard";
      EXPECT_EQ(r.Zoom(), "zz_wellext");
    }
    EXPECT_TRUE(r.InBar("inv_spokeext"));
    EXPECT_EQ(eng::O("anm_spokeext").frame(), 2) << "parts 3 and 4 counted";
    EXPECT_TRUE(r.On("spr_signboardext_southext"));
  }
}

// A quit between the axe's drop and its spokes' fall loses their timers:
// after the restart the spokes lie on the signboard and a press takes each.
TEST(Lakeext, SpokesLeftByAQuitAreTakenByAPressAfterTheRestart) {
  Lake r;
  r.Enter(kRoom, "use_axeext", {}, {"get_spokeext1"});
  r.OpenZoom(kSign);
  StoryRoom::Give("inv_axeext");
  r.DragOn("inv_axeext", "gfx_signboardext_axeext_zone", false);
  ASSERT_TRUE(r.Until([&] { return r.Done("use_axeext"); }, 3.5));
  ASSERT_FALSE(r.Done("get_spokeext3"));
  r->profiles().Save();
  r.Reload();
  r.OpenZoom(kSign);
  for (const char* n : {"3", "4"}) {
    SCOPED_TRACE(n);
    const std::string spoke = std::string("spr_signboardext_spokeext") + n;
    EXPECT_NE(qvtest::PressOn(r.engine(), spoke), "zz_signboardext") << "the spoke takes the press";
    r.Settle();
    EXPECT_TRUE(r.Done(std::string("get_spokeext") + n));
  }
  EXPECT_TRUE(r.InBar("inv_spokeext"));
}

// The well's chain, each zone on only after the step before; the water
// stays in play after the spoke, and goes with a level load.
TEST(Lakeext, TheWellsChainLiveAndReloaded) {
  Lake r;
  r.Enter(kRoom, "use_oilext");
  r.OpenZoom("gzz_lakeext_wellext");
  EXPECT_FALSE(r.On("gfx_wellext_clk_bucketext_zone"));
  StoryRoom::Give("inv_oilext");
  r.DragOn("inv_oilext", "gfx_wellext_oilext_zone");
  EXPECT_TRUE(r.Done("use_oilext"));
  EXPECT_FALSE(r.On("gfx_wellext_clk_bucketext2_zone"));
  r.Press("gfx_wellext_clk_bucketext_zone");
  EXPECT_TRUE(r.Done("clk_bucketext"));
  r.Press("gfx_wellext_clk_bucketext2_zone");
  EXPECT_TRUE(r.Done("clk_bucketext2"));
  EXPECT_EQ(eng::O("anm_wellext_anm").seq(), "end2_bucket");
  r.Press("gfx_wellext_spokeext1");
  EXPECT_TRUE(r.Done("get_spokeext1"));
  EXPECT_TRUE(eng::O("spr_wellext_anm_buckwater").visible()) << "the live spoke leaves the water";
  EXPECT_TRUE(r.On("spr_wellext_bucketext"));
  r.Press("gfx_wellext_bucketext");
  EXPECT_TRUE(r.Done("get_bucketext"));
  EXPECT_TRUE(r.Zoom().empty()) << "the well is done";
  EXPECT_FALSE(eng::O("gzz_lakeext_wellext").visible());
  r->profiles().Save();
  r.Reload();
  EXPECT_FALSE(eng::O("gzz_lakeext_wellext").visible());
  EXPECT_FALSE(eng::O("spr_wellext_anm_buckwater").visible());
  EXPECT_TRUE(r.InBar("inv_bucketext"));
}

// The key turned: the zoom-in closes, 0.51 s later the doors open in the
// room, and only their end gives the input back and the way on.
TEST(Lakeext, TheTowerDoorsCloseTheZoomInThenOpenInTheRoom) {
  Lake r;
  r.Enter(kRoom, "get_sketchext1");
  r.OpenZoom("gzz_lakeext_towerdoorsext");
  r.Press("gfx_towerdoorsext_sketchext1");
  EXPECT_TRUE(r.Done("get_sketchext1"));
  EXPECT_TRUE(r.InBar("inv_sketchext"));
  StoryRoom::Give("inv_towerkeyext");
  r.DragOn("inv_towerkeyext", "gfx_towerdoorsext_towerkeyext_zone");
  EXPECT_TRUE(r.Done("use_towerkeyext"));
  r.Tap("gfx_towerdoorsext_clk_towerkeyext_zone");
  ASSERT_TRUE(r.Until([&] { return game::Subroom::Get()->close_anim; }, 3)) << "the zoom-in closes first";
  EXPECT_FALSE(eng::O("anm_lakeext_anm_doors_open").playing());
  ASSERT_TRUE(r.Until([] { return eng::O("anm_lakeext_anm_doors_open").playing(); }, 2));
  EXPECT_TRUE(r.Zoom().empty());
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.Done("clk_towerkeyext"));
  ASSERT_TRUE(r.Until([&] { return r.Done("clk_towerkeyext"); }, 3));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.On("grm_lakeext_firstfloorext"));
  r.Press("grm_lakeext_firstfloorext");
  EXPECT_EQ(r.Shown(), "rm_firstfloorext");
}

struct OnBoard : Lake {
  OnBoard() {
    Enter(kRoom, "win_signboardext");
    OpenZoom(kSign);
  }
};

// From the begin stops with fresh directions: 3, 2, 6, 2, 5 and 2 clicks on
// parts 1, 2, 4, 5, 6 and 7; the win hands out the spindle.
TEST(Signboard, TwentyClicksSolveItAndTheWinHandsOutTheSpindle) {
  OnBoard r;
  ASSERT_TRUE(r.Game() && r.Game()->built());
  EXPECT_FALSE(qvtest::Takes(r.engine(), "spr_signboardext_board2_tr_head")) << "the head takes no click";
  const std::pair<int, int> clicks[] = {{1, 3}, {2, 2}, {4, 6}, {5, 2}, {6, 5}, {7, 1}};
  int total = 0;
  for (const auto& [n, k] : clicks)
    for (int i = 0; i < k; ++i, ++total) r.Turn(n);
  EXPECT_FALSE(r.Done("win_signboardext")) << "one click to go";
  EXPECT_EQ(r.Progress()["win_signboardext"]["state"]["pos"], eng::Json({2, 3, 3, 2, 4, 2, 2}));
  r.Tap("spr_signboardext_wing");
  ++total;
  EXPECT_EQ(total, 20);
  r->Advance(0.45);
  EXPECT_TRUE(r.Locked());
  EXPECT_FALSE(r.HudGame());
  EXPECT_FALSE(r.Done("get_spindleext"));
  r->Advance(1);
  EXPECT_TRUE(r.Done("get_spindleext"));
  EXPECT_TRUE(r.Done("win_signboardext"));
  EXPECT_FALSE(r.Locked());
  r.Settle();
  EXPECT_TRUE(r.InBar("inv_spindleext"));
  EXPECT_FALSE(r.On(kNode)) << "the board takes no click once won";
  EXPECT_TRUE(eng::Exists("gfx_signboardext_win_signboardext_zone")) << "the zone stays until a load";
  // Won and reloaded: the goal stops, no game on the HUD.
  r->profiles().Save();
  r.Reload();
  r.OpenZoom(kSign);
  EXPECT_FALSE(r.HudGame());
  for (int n = 1; n <= 7; ++n) EXPECT_NEAR(r.AngleOf(n), r.StopAngle(n, game::kSignGoal.pos[size_t(n - 1)]), 1e-9);
  EXPECT_FALSE(eng::Exists("gfx_signboardext_win_signboardext_zone"));
}

// A board saved at its goal, its win cut short by a quit: it wins as it
// shows, with no turn to wait for.
TEST(Signboard, ABoardSavedAtItsGoalWinsAsItShows) {
  Lake r;
  r.before_load = [&r] {
    r.Progress()["win_signboardext"] = {{"done", 0}, {"start", 1}, {"state", {{"pos", {2, 3, 3, 2, 4, 2, 3}}}}};
  };
  r.Enter(kRoom, "win_signboardext");
  r.OpenZoom(kSign);
  r.Settle();
  EXPECT_TRUE(r.Done("win_signboardext"));
  EXPECT_TRUE(r.Done("get_spindleext"));
  EXPECT_FALSE(r.Locked());
}

// A part turns back only from an end stop, and keeps its way across a reset.
TEST(Signboard, DirectionsTurnOnlyAtAnEndAndSurviveAReset) {
  OnBoard r;
  r.Turn(1);
  r.Turn(1);
  EXPECT_EQ(r.Game()->state.pos[0], 3) << "up to 4, back to 3";
  ASSERT_EQ(qvtest::PressReset(r.engine(), 0), "obj_int_button_reset");
  EXPECT_TRUE(r.Locked());
  r.Settle();
  EXPECT_EQ(r.Game()->state, game::kSignBegin);
  r.Turn(1);
  EXPECT_EQ(r.Game()->state.pos[0], 2) << "on down, the way it went before the reset";
  // A saved state survives closing, reopening and a level load.
  r.CloseZoom();
  r.OpenZoom(kSign);
  EXPECT_EQ(r.Game()->state.pos[0], 2);
  r->profiles().Save();
  r.Reload();
  r.OpenZoom(kSign);
  EXPECT_EQ(r.Game()->state.pos[0], 2);
  EXPECT_NEAR(r.AngleOf(1), r.StopAngle(1, 2), 1e-9);
  EXPECT_TRUE(r.HudGame()) << "an unwon game announces itself at every opening";
}

TEST(Signboard, SkipWinsHalfASecondLaterAndTheButtonsActOnlyInTheSignboard) {
  OnBoard r;
  r.CloseZoom();
  r.OpenZoom("gzz_lakeext_wellext");
  EXPECT_FALSE(qvtest::OffersResetOrSkip(r.engine())) << "the HUD offers neither";
  // No press reaches the room's dispatch here; asked all the same, it refuses.
  eng::Call(kRoom, "Skip");
  eng::Call(kRoom, "Reset");
  r.Settle();
  EXPECT_FALSE(r.Done("win_signboardext"));
  EXPECT_EQ(r.Game()->state, game::kSignBegin);
  r.CloseZoom();
  r.OpenZoom(kSign);
  ASSERT_EQ(qvtest::PressSkip(r.engine(), 0), "obj_int_button_skip_button");
  r->Advance(0.45);
  EXPECT_FALSE(r.Done("win_signboardext"));
  r->Advance(1.2);
  EXPECT_TRUE(r.Done("win_signboardext"));
  EXPECT_TRUE(r.Done("get_spindleext"));
}

// Only seven whole stops, each within its part's stops, are read back.
TEST(Signboard, ADamagedSavedStateGivesTheBeginStops) {
  EXPECT_EQ(game::ReadSign({{"pos", {2, 3, 3, 2, 4, 2, 3}}}), game::kSignGoal);
  for (const eng::Json& bad : {eng::Json{{"pos", {2, 3, 3, 2, 4, 2}}}, eng::Json{{"pos", {5, 3, 3, 2, 4, 2, 3}}},
                               eng::Json{{"pos", {0, 3, 3, 2, 4, 2, 3}}}, eng::Json{{"pos", {2, 3, 3, 2, 4, 2, 2.5}}},
                               eng::Json{{"pos", {2, 3, 3, 7, 4, 2, 3}}}, eng::Json{{"pos", "x"}}, eng::Json::array()})
    EXPECT_FALSE(game::ReadSign(bad)) << bad.dump();
  Lake r;
  r.before_load = [&r] { r.Progress()["win_signboardext"]["state"] = {{"pos", {9, 9, 9, 9, 9, 9, 9}}}; };
  r.Enter(kRoom, "win_signboardext");
  r.OpenZoom(kSign);
  EXPECT_EQ(r.Game()->state, game::kSignBegin);
  EXPECT_TRUE(r.Lines("is damaged"));
}

}  // namespace
