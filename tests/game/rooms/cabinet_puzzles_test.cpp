// The study's two puzzles on the real main story: the figurines swapped in
// the artifacts shelf's mini-zoom, and the chips led along the secretaire's
// track by a drag that outlives its release.
#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/common/sound.h"
#include "game/levels/level/rm_cabinet/rm_cabinet.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;
namespace mages = game::mages;
namespace chips = game::chips3;

game::RmCabinet* Cabinet() { return dynamic_cast<game::RmCabinet*>(eng::Mod("rm_cabinet")); }

const eng::Json* Saved(const std::string& event) {
  const eng::Json* rec = game::ProgressRecord("std", event);
  return rec ? game::Find(*rec, {"state"}) : nullptr;
}

// --- the figurines -------------------------------------------------------------

TEST(Figurines, TheScriptedSwapsLightTheirGlowsAndWin) {
  mages::Board b = mages::Begin();
  EXPECT_EQ(mages::Glows(b), (std::set<int>{3, 5, 8}));
  const std::set<int> after[] = {{1, 3, 5, 8, 11},
                                 {1, 5, 8, 10, 11},
                                 {1, 2, 3, 5, 10, 11},
                                 {1, 2, 3, 4, 5, 10, 11},
                                 {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}};
  for (int n = 1; n <= 5; ++n) {
    const auto [x, y] = mages::Swap(n);
    auto sx = std::find(b.begin(), b.end(), x), sy = std::find(b.begin(), b.end(), y);
    std::iter_swap(sx, sy);
    EXPECT_EQ(mages::Glows(b), after[n - 1]) << "after swap " << n;
  }
  EXPECT_EQ(b, mages::Won());
  // The first row's last slot links to the second row's first; slot 12 has
  // no next slot.
  mages::Board edge = mages::Won();
  std::swap(edge[5], edge[4]);  // mage 5 in slot 6
  std::swap(edge[6], edge[7]);  // mage 8 in slot 7
  EXPECT_TRUE(mages::Glows(edge).count(6));
  EXPECT_FALSE(mages::Glows(mages::Won()).count(12));
}

TEST(Figurines, ASavedBoardIsTakenOnlyWithTwelveMagesEachOnce) {
  EXPECT_TRUE(mages::Read(mages::Write(mages::Begin())));
  const char* bad[] = {"[1,2,3]", "[1,1,3,4,5,6,7,8,9,10,11,12]", "[0,2,3,4,5,6,7,8,9,10,11,12]",
                       "[1,2,3,4,5,6,7,8,9,10,11,13]", "[1,2,3,4,5,6,7,8,9,10,11,\"12\"]", "{\"state\":1}", "null"};
  for (const char* j : bad) EXPECT_FALSE(mages::Read(eng::Json::parse(j))) << j;
}

// The shelf on a record with the figurine placed, its zone pressed open.
void AtTheShelf(StoryRoom& r) {
  r.Enter("rm_cabinet", "win_artifacts");
  r.OpenZoom("gzz_cabinet_artifacts");
  r.Press("gfx_artifacts_win_artifacts_zone");
  ASSERT_NE(Cabinet(), nullptr);
  ASSERT_NE(Cabinet()->figurines(), nullptr);
  ASSERT_TRUE(Cabinet()->figurines()->built());
}

void Mage(StoryRoom& r, int n) { r.Tap("spr_artifacts_win_artifacts_mage_" + std::to_string(n)); }

bool GlowOn(int k) {
  const std::string g = "anm_artifacts_anm_ball_" + std::to_string(k);
  return eng::Exists(g) && eng::O(g).alpha() > 0.99;
}

TEST(Figurines, SwapsLightTheGlowsSaveTheBoardAndTheWinComesUnsaved) {
  StoryRoom r;
  AtTheShelf(r);
  std::set<int> lit;
  for (int k = 1; k <= 12; ++k)
    if (GlowOn(k)) lit.insert(k);
  EXPECT_EQ(lit, (std::set<int>{3, 5, 8}));
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  // A second click on the chosen one lets it go, without a sound.
  Mage(r, 11);
  EXPECT_EQ(Cabinet()->figurines()->selected(), 11);
  Mage(r, 11);
  EXPECT_EQ(Cabinet()->figurines()->selected(), 0);
  EXPECT_EQ(sfx.count("SoundSfx(aud_mmg_clk10)"), 1u);
  EXPECT_EQ(sfx.count("SoundSfx(aud_clk_magfigurine_cabinet)"), 0u);
  for (int n = 1; n <= 5; ++n) {
    const auto [a, b] = mages::Swap(n);
    Mage(r, a);
    Mage(r, b);
    EXPECT_TRUE(r.Locked());
    r->Advance(1.05);
    if (n < 5) {
      EXPECT_FALSE(r.Locked());
      ASSERT_NE(Saved("win_artifacts"), nullptr);
      EXPECT_EQ(*Saved("win_artifacts"), mages::Write(Cabinet()->figurines()->state));
    }
    if (n == 2) {
      // A reload after two swaps puts the saved order back.
      const mages::Board two = Cabinet()->figurines()->state;
      r->profiles().Save();
      r.Reload();
      r.OpenZoom("gzz_cabinet_artifacts");
      r.Press("gfx_artifacts_win_artifacts_zone");
      EXPECT_EQ(Cabinet()->figurines()->state, two);
      EXPECT_EQ(eng::O("spr_artifacts_win_artifacts_mage_11").x(), eng::O("pnt_artifacts_slot_11").x());
    }
  }
  // The win plays 3 s from the last swap's end, unsaved.
  EXPECT_TRUE(r.Locked());
  EXPECT_NE(*Saved("win_artifacts"), mages::Write(mages::Won()));
  r->Advance(2.4);
  EXPECT_FALSE(eng::O("anm_artifacts_anm_mmg").visible());
  r->Advance(0.2);
  EXPECT_TRUE(eng::O("anm_artifacts_anm_mmg").visible()) << "the win action starts";
  r.Settle();
  EXPECT_TRUE(r.Done("win_artifacts"));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(r.On("spr_artifacts_brokenkey") && r.On("spr_artifacts_decoy"));
  EXPECT_FALSE(eng::Exists("gfx_artifacts_win_artifacts_zone"));
  // The opened case stays over the shelf, and a reload shows the same shelf.
  EXPECT_TRUE(eng::O("anm_artifacts_anm_mmg").visible());
  auto shelf = [] { return rmtest::SceneLook({"zz_artifacts"}, {"obj_artifacts_win_artifacts_zoom"}); };
  const auto live = shelf();
  r->profiles().Save();
  r.Reload();
  r.OpenZoom("gzz_cabinet_artifacts");
  EXPECT_EQ(rmtest::LookDiff(live, shelf()), "");
}

TEST(Figurines, SkipWinsAfterFourSecondsOnceAndAResetOnTheBeginMovesNothing) {
  {
    SCOPED_TRACE("a skip, and a second skip and a reset while it wins");
    StoryRoom r;
    AtTheShelf(r);
    svtest::Spy hide("common_impl", {"MiniGameHide"});
    eng::Call("rm_cabinet", "Skip");
    r->Advance(2);
    eng::Call("rm_cabinet", "Skip");
    eng::Call("rm_cabinet", "Reset");
    r->Advance(1.9);
    EXPECT_FALSE(eng::O("anm_artifacts_anm_mmg").visible());
    r->Advance(0.2);
    EXPECT_TRUE(eng::O("anm_artifacts_anm_mmg").visible());
    r.Settle();
    EXPECT_TRUE(r.Done("win_artifacts"));
    EXPECT_EQ(hide.count("MiniGameHide(artifacts, mute_win)"), 1u) << "one win";
    EXPECT_NE(Saved("win_artifacts") ? *Saved("win_artifacts") : eng::Json(), mages::Write(mages::Won()));
  }
  {
    SCOPED_TRACE("a reset on the begin board");
    StoryRoom r;
    AtTheShelf(r);
    const double x = eng::O("spr_artifacts_win_artifacts_mage_11").x();
    eng::Call("rm_cabinet", "Reset");
    EXPECT_TRUE(r.Locked());
    ASSERT_NE(Saved("win_artifacts"), nullptr);
    EXPECT_EQ(*Saved("win_artifacts"), mages::Write(mages::Begin()));
    r->Advance(0.3);
    EXPECT_FALSE(GlowOn(3)) << "the glows go off";
    EXPECT_EQ(eng::O("spr_artifacts_win_artifacts_mage_11").x(), x);
    r->Advance(0.25);
    EXPECT_FALSE(r.Locked()) << "unlocked after 0.5 s";
    r->Advance(0.6);
    EXPECT_TRUE(GlowOn(3) && GlowOn(5) && GlowOn(8));
  }
}

// The debug console's step: one scripted swap per press, 0.1 s after it;
// a press while one waits is dropped, and none acts before the figurine
// stands in its place.
TEST(Figurines, TheDebugStepSwapsOnePairPerPressAndWins) {
  {
    SCOPED_TRACE("before the figurine");
    StoryRoom r;
    r.Enter("rm_cabinet", "use_magfigurine");
    r.OpenZoom("gzz_cabinet_artifacts");
    ASSERT_TRUE(Cabinet()->figurines() && Cabinet()->figurines()->built());
    eng::Call("zz_artifacts", "SmartScreenShotStep");
    r->Advance(0.7);
    EXPECT_EQ(Cabinet()->figurines()->state, mages::Begin());
  }
  StoryRoom r;
  AtTheShelf(r);
  mages::Board b = mages::Begin();
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("step " + std::to_string(n));
    eng::Call("zz_artifacts", "SmartScreenShotStep");
    eng::Call("zz_artifacts", "SmartScreenShotStep");
    r->Advance(0.05);
    EXPECT_EQ(Cabinet()->figurines()->state, b) << "it waits 0.1 s";
    r->Advance(0.1);
    const auto [x, y] = mages::Swap(n);
    std::iter_swap(std::find(b.begin(), b.end(), x), std::find(b.begin(), b.end(), y));
    EXPECT_EQ(Cabinet()->figurines()->state, b) << "one swap for the two presses";
    EXPECT_TRUE(r.Lines(std::to_string(n) + " step autogame"));
    r->Advance(0.6);
  }
  r.Settle();
  EXPECT_TRUE(r.Done("win_artifacts"));
}

TEST(Figurines, ATamperedStateGivesTheBeginBoardAndATraceLine) {
  StoryRoom r;
  r.before_load = [&r] { r.Progress()["win_artifacts"] = {{"done", 0}, {"start", 1}, {"state", {1, 1, 1}}}; };
  AtTheShelf(r);
  EXPECT_EQ(Cabinet()->figurines()->state, mages::Begin());
  EXPECT_TRUE(r.Lines("win_artifacts"));
}

// --- the chips -------------------------------------------------------------------

TEST(Chips, ASavedBoardIsTakenOnlyWithTenDistinctPockets) {
  EXPECT_TRUE(chips::Read(chips::Write(chips::Begin())));
  const char* bad[] = {"[104,106,111,110,114,113,102,105,112]", "[104,104,111,110,114,113,102,105,112,103]",
                       "[104,106,111,110,114,113,102,105,112,107]", "[4,106,111,110,114,113,102,105,112,103]",
                       "{\"find\":[]}"};
  for (const char* j : bad) EXPECT_FALSE(chips::Read(eng::Json::parse(j))) << j;
}

// The secretaire open, its puzzle's mini-zoom opened by its zone.
void AtTheTrack(StoryRoom& r) {
  r.Enter("rm_cabinet", "win_secretaire");
  r.OpenZoom("gzz_cabinet_secretaire");
  r.Press("gfx_secretaire_win_secretaire_zone");
  ASSERT_NE(Cabinet(), nullptr);
  ASSERT_NE(Cabinet()->chips(), nullptr);
  ASSERT_TRUE(Cabinet()->chips()->built());
}

eng::Point2 At(int point) {
  const auto& pts = Cabinet()->chips()->track().points;
  const eng::Point2 p = pts.count(point) ? pts.at(point) : eng::Point2{};
  return {p.x + 512, p.y + 350};
}

std::string Chip(int i) { return "spr_secretaire_win_secretaire_chip_" + std::to_string(i); }

// The cursor led to a point in small steps, the chip given time to follow.
void LeadTo(StoryRoom& r, eng::Point2 to) {
  eng::Input& in = r->input();
  const eng::Point2 from = in.cursor();
  const int n = std::max(1, int(std::hypot(to.x - from.x, to.y - from.y) / 8));
  for (int k = 1; k <= n; ++k) {
    in.Move({from.x + (to.x - from.x) * k / n, from.y + (to.y - from.y) * k / n});
    r->Advance(0.05);
  }
  // Held there, the chip reaches it and the next move captures it.
  for (int k = 0; k < 6; ++k) {
    r->Advance(0.15);
    in.Move({to.x + (k % 2 ? 0.5 : 0), to.y});
  }
}

void PickUp(StoryRoom& r, int chip) {
  const eng::Point2 p = At(Cabinet()->chips()->state[size_t(chip - 1)]);
  r->input().MoveTo(p);
  r->input().Down(p);
  r->input().Release(p);
  ASSERT_TRUE(Cabinet()->chips()->dragging()) << "chip " << chip;
}

// The next press: the drop, then the landing.
void DropAt(StoryRoom& r, eng::Point2 p) {
  r->input().Down(p);
  r->input().Up(p);
}

// A chip led from its pocket along the track into another pocket: through
// the pocket's track point, across the loop's chords, into the target.
void Carry(StoryRoom& r, int chip, int to) {
  const int from = Cabinet()->chips()->state[size_t(chip - 1)];
  PickUp(r, chip);
  // Track points 1-7 are joined to each other, and so are 9-15; 8 joins 7
  // and 9, and 7 and 9 are joined too.
  const int a = from - 100, b = to - 100;
  auto group = [](int p) { return p <= 7 ? 0 : p == 8 ? 1 : 2; };
  std::vector<int> path = {a};
  auto add = [&path](int p) {
    if (path.back() != p) path.push_back(p);
  };
  if (group(a) != group(b)) {
    if (group(a) != 1) add(group(a) == 0 ? 7 : 9);
    if (group(b) == 1)
      add(8);
    else
      add(group(b) == 0 ? 7 : 9);
  }
  add(b);
  for (int p : path) LeadTo(r, At(p));
  LeadTo(r, At(to));
  DropAt(r, At(to));
  r->Advance(1);
}

const int kScript[13][2] = {{4, 108}, {6, 110}, {9, 113}, {8, 112}, {4, 105}, {7, 108}, {1, 102},
                            {3, 104}, {7, 111}, {2, 108}, {5, 106}, {10, 114}, {2, 103}};

TEST(Chips, TheThirteenMovesWinAndTheStoredBoardStaysTheTwelfth) {
  StoryRoom r;
  AtTheTrack(r);
  EXPECT_EQ(Cabinet()->chips()->state, chips::Begin());
  EXPECT_DOUBLE_EQ(eng::O("spr_secretaire_stop_108").x(), 17);
  EXPECT_DOUBLE_EQ(eng::O("spr_secretaire_stop_104").x(), 0);
  for (int n = 0; n < 13; ++n) {
    SCOPED_TRACE("move " + std::to_string(n + 1));
    Carry(r, kScript[n][0], kScript[n][1]);
    ASSERT_EQ(Cabinet()->chips()->state, chips::Scripted(n + 1));
    if (n < 12) {
      ASSERT_NE(Saved("win_secretaire"), nullptr);
      EXPECT_EQ(*Saved("win_secretaire"), chips::Write(chips::Scripted(n + 1)));
    }
  }
  EXPECT_EQ(*Saved("win_secretaire"), chips::Write(chips::Scripted(12)));
  r.Settle();
  EXPECT_TRUE(r.Done("win_secretaire"));
  EXPECT_TRUE(r.On("spr_secretaire_poison"));
}

// One drag each, from the begin board: where the chip lands and how.
TEST(Chips, ADragLandsWhereItsWayLeadsOrGoesHome) {
  struct Case {
    const char* name;
    std::function<void(StoryRoom&)> play;
    int chip, pocket;  // where the chip ends
  };
  const Case cases[] = {
      {"toward a held pocket: never into it", [](StoryRoom& r) {
         PickUp(r, 1);  // 104
         LeadTo(r, At(4));
         LeadTo(r, At(5));
         LeadTo(r, At(105));  // chip 8's pocket
         DropAt(r, At(105));
       }, 1, 104},
      {"out and back", [](StoryRoom& r) {
         PickUp(r, 1);
         LeadTo(r, At(4));
         LeadTo(r, At(104));
         DropAt(r, At(104));
       }, 1, 104},
      {"both ends near, a track point first: home", [](StoryRoom& r) {
         PickUp(r, 2);  // 106
         LeadTo(r, At(6));
         LeadTo(r, At(7));
         LeadTo(r, At(8));
         const eng::Point2 a = At(8), b = At(108);
         LeadTo(r, {(a.x + b.x) / 2, (a.y + b.y) / 2});
         DropAt(r, {(a.x + b.x) / 2, (a.y + b.y) / 2});
       }, 2, 106},
      {"both ends near, the pocket first: taken", [](StoryRoom& r) {
         PickUp(r, 2);
         for (int p : {6, 7, 8, 108}) LeadTo(r, At(p));
         const eng::Point2 a = At(8), b = At(108);
         LeadTo(r, {(a.x + b.x) / 2, (a.y + b.y) / 2});
         DropAt(r, {(a.x + b.x) / 2, (a.y + b.y) / 2});
       }, 2, 108},
      {"a drop before any step", [](StoryRoom& r) {
         PickUp(r, 3);
         DropAt(r, At(111));
       }, 3, 111},
      {"the dropping press over another chip takes neither", [](StoryRoom& r) {
         PickUp(r, 1);
         LeadTo(r, At(4));
         DropAt(r, At(Cabinet()->chips()->state[6]));  // over chip 7
         EXPECT_FALSE(Cabinet()->chips()->dragging()) << "chip 7 is not picked up";
       }, 1, 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoryRoom r;
    AtTheTrack(r);
    c.play(r);
    r.Settle();
    EXPECT_EQ(Cabinet()->chips()->state[size_t(c.chip - 1)], c.pocket);
    ASSERT_NE(Saved("win_secretaire"), nullptr) << "every drop saves";
    EXPECT_EQ(*Saved("win_secretaire"), chips::Write(Cabinet()->chips()->state));
    const eng::Point2 home = At(c.pocket);
    EXPECT_NEAR(eng::O(Chip(c.chip)).world().x, home.x, 0.5);
    EXPECT_NEAR(eng::O(Chip(c.chip)).world().y, home.y, 0.5);
    EXPECT_FALSE(r.Locked());
  }
}

// A landing farther than 100 px fades out and in; a nearer one flies.
TEST(Chips, AFarLandingFadesAndANearOneFlies) {
  for (bool far : {true, false}) {
    SCOPED_TRACE(far ? "far" : "near");
    StoryRoom r;
    AtTheTrack(r);
    PickUp(r, 1);
    LeadTo(r, At(4));
    if (far) LeadTo(r, At(2));
    const eng::Point2 c = eng::O(Chip(1)).world(), h = At(104);
    const double d = std::hypot(c.x - h.x, c.y - h.y);
    EXPECT_TRUE(far ? d > 100 : d <= 100) << d;
    DropAt(r, r->input().cursor());
    r->Advance(0.15);
    if (far)
      EXPECT_LT(eng::O(Chip(1)).alpha(), 1);
    else
      EXPECT_DOUBLE_EQ(eng::O(Chip(1)).alpha(), 1);
    r.Settle();
    EXPECT_EQ(Cabinet()->chips()->state[0], 104);
  }
}

// The debug console's step sets the scripted boards one by one, with the
// placing's fade, neither saving nor testing the win; a press while one
// waits counts, and the waiting step shows the latest board.
TEST(Chips, TheDebugStepSetsTheScriptedBoardsUnsavedAndUntested) {
  {
    SCOPED_TRACE("before the secretaire is opened");
    StoryRoom r;
    r.Enter("rm_cabinet", "clk_opensecretaire");
    r.OpenZoom("gzz_cabinet_secretaire");
    ASSERT_TRUE(Cabinet()->chips() && Cabinet()->chips()->built());
    eng::Call("zz_secretaire", "SmartScreenShotStep");
    r->Advance(0.7);
    EXPECT_EQ(Cabinet()->chips()->state, chips::Begin());
  }
  StoryRoom r;
  AtTheTrack(r);
  eng::Call("zz_secretaire", "SmartScreenShotStep");
  eng::Call("zz_secretaire", "SmartScreenShotStep");
  r->Advance(0.15);
  EXPECT_EQ(Cabinet()->chips()->state, chips::Scripted(2));
  EXPECT_TRUE(r.Lines("2 step autogame"));
  EXPECT_FALSE(r.Lines("1 step autogame"));
  EXPECT_LT(eng::O(Chip(4)).alpha(), 1) << "the board fades in";
  r->Advance(0.6);
  for (int n = 3; n <= 14; ++n) {
    eng::Call("zz_secretaire", "SmartScreenShotStep");
    r->Advance(0.7);
  }
  EXPECT_EQ(Cabinet()->chips()->state, chips::Won());
  EXPECT_TRUE(r.Lines("13 step autogame"));
  EXPECT_FALSE(r.Lines("14 step autogame"));
  r.Settle();
  EXPECT_FALSE(r.Done("win_secretaire"));
  EXPECT_EQ(Saved("win_secretaire"), nullptr);
}

TEST(Chips, SkipWinsUnsavedAFakeResetMovesNothingAndAReloadKeepsTheBoard) {
  {
    SCOPED_TRACE("skip");
    StoryRoom r;
    AtTheTrack(r);
    eng::Call("rm_cabinet", "Skip");
    r->Advance(0.55);
    EXPECT_EQ(Cabinet()->chips()->state, chips::Won());
    EXPECT_FALSE(r.Done("win_secretaire"));
    r.Settle();
    EXPECT_TRUE(r.Done("win_secretaire"));
    EXPECT_EQ(Saved("win_secretaire"), nullptr) << "a skip saves nothing";
  }
  {
    SCOPED_TRACE("a reset on the begin board, then a move and a reload");
    StoryRoom r;
    AtTheTrack(r);
    eng::Call("rm_cabinet", "Reset");
    ASSERT_NE(Saved("win_secretaire"), nullptr);
    r->Advance(0.6);
    EXPECT_TRUE(r.Locked()) << "the fake reset's wave holds 1 s";
    r->Advance(0.5);
    EXPECT_FALSE(r.Locked());
    Carry(r, 4, 108);
    r->profiles().Save();
    r.Reload();
    r.OpenZoom("gzz_cabinet_secretaire");
    EXPECT_EQ(Cabinet()->chips()->state, chips::Scripted(1));
    EXPECT_NEAR(eng::O(Chip(4)).world().x, At(108).x, 0.5);
  }
}

// The phone's back key with a chip in hand: the chip goes back to its
// pocket, its move sound stops, and the next press is a press, not a drop.
TEST(Chips, TheBackKeyMidDragSendsTheChipHome) {
  StoryRoom r("level", "std", "android");
  AtTheTrack(r);
  const int pocket = Cabinet()->chips()->state[3];
  PickUp(r, 4);
  LeadTo(r, At(pocket - 100));
  ASSERT_TRUE(game::SoundIsPlaying("aud_mmg_move4"));
  r->input().Back();
  r.Settle();
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(Cabinet()->chips()->dragging());
  EXPECT_FALSE(game::SoundIsPlaying("aud_mmg_move4"));
  EXPECT_FALSE(r.Locked());
  r.OpenZoom("gzz_cabinet_secretaire");
  r.Press("gfx_secretaire_win_secretaire_zone");
  EXPECT_EQ(Cabinet()->chips()->state, chips::Begin());
  const eng::Point2 home = At(pocket);
  EXPECT_NEAR(eng::O(Chip(4)).x() + 512, home.x, 1e-6);
  EXPECT_NEAR(eng::O(Chip(4)).y() + 350, home.y, 1e-6);
  PickUp(r, 1);
  EXPECT_EQ(Cabinet()->chips()->state, chips::Begin()) << "the press took chip 1, it dropped nothing";
}

// A board saved solved whose win a quit cut short wins as the game shows;
// none waits for one more move.
TEST(CabinetPuzzles, ABoardSavedSolvedWinsAtItsLoad) {
  const struct {
    const char* win;
    eng::Json solved;
    const char* gate;
  } cases[] = {{"win_artifacts", mages::Write(mages::Won()), "gzz_cabinet_artifacts"},
               {"win_secretaire", chips::Write(chips::Won()), "gzz_cabinet_secretaire"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win);
    StoryRoom r;
    r.before_load = [&r, &c] { r.Progress()[c.win] = {{"done", 0}, {"start", 1}, {"state", c.solved}}; };
    r.Enter("rm_cabinet", c.win);
    r.OpenZoom(c.gate);
    r.Settle();
    EXPECT_TRUE(r.Done(c.win));
    EXPECT_FALSE(r.Locked());
  }
}

}  // namespace
