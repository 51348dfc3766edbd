// The hall's cabinet-door lock on the real main story: its turns, the
// solution by the player's clicks, reset and skip, the saved grid and the
// win that runs once.
#include <gtest/gtest.h>

#include "game/levels/level/rm_hall/rm_hall.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using eng::Json;
using game::DoorGrid;
using rmtest::StoryRoom;
using rmtest::Until;
namespace doors = game::doors;

constexpr const char* kRoom = "rm_hall";

game::RoomDoors& Lock() {
  auto* hall = dynamic_cast<game::RmHall*>(eng::Mod(kRoom));
  EXPECT_NE(hall, nullptr);
  EXPECT_NE(hall->doors(), nullptr);
  return *hall->doors();
}

std::string Arrow(int n) { return "obj_roomdoors_arr_" + std::to_string(n); }
std::string Symbol(int k) { return "spr_roomdoors_symb_" + std::to_string(k); }
Json& Saved(StoryRoom& r) { return r.Progress()["win_roomdoors"]["state"]; }

// The chalk used, the zoom-in and its mini-zoom opened by the player's clicks.
void OpenLock(StoryRoom& r, const Json& saved = nullptr) {
  r.Enter(kRoom, "win_roomdoors");
  if (!saved.is_null()) {
    Saved(r) = saved;
    r.Reload();
  }
  r.OpenZoom("gzz_hall_roomdoors");
  ASSERT_EQ(r.Zoom(), "zz_roomdoors");
  r.Press("gfx_roomdoors_win_roomdoors_zone");
  ASSERT_TRUE(qvtest::Takes(r.engine(), Arrow(1))) << "the arrows take clicks in the mini-zoom";
}

// Where the grid puts each symbol, and whether the scene shows it there.
void ExpectPlaced(const DoorGrid& g) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const eng::Obj s(Symbol(g[size_t(r)][size_t(c)]));
      EXPECT_NEAR(s.x(), -166 + 100 * c, 1e-6) << s.name();
      EXPECT_NEAR(s.y(), -147 + 89 * r, 1e-6) << s.name();
    }
}

TEST(RoomDoors, TurnsAndTheWinningRow) {
  // A row's last entry comes to its front; a column's bottom to its top.
  EXPECT_EQ(doors::Turn(doors::kBegin, 1)[0], (std::array<int, 4>{4, 12, 2, 3}));
  const DoorGrid col = doors::Turn(doors::kBegin, 4);
  EXPECT_EQ(col[0][0], 9);
  EXPECT_EQ(col[1][0], 12);
  EXPECT_EQ(col[2][0], 5);
  // Four turns of a row, three of a column: back where it was.
  for (int arrow = 1; arrow <= 7; ++arrow) {
    DoorGrid g = doors::kBegin;
    for (int i = 0; i < (arrow <= 3 ? 4 : 3); ++i) g = doors::Turn(g, arrow);
    EXPECT_EQ(g, doors::kBegin) << "arrow " << arrow;
  }
  // Only the middle row counts.
  DoorGrid g = doors::kWon;
  std::swap(g[0], g[2]);
  EXPECT_TRUE(doors::Solved(g));
  g[1][0] = 9;
  g[1][3] = 10;
  EXPECT_FALSE(doors::Solved(g));
  // The scripted moves solve it, and none of their prefixes does.
  DoorGrid s = doors::kBegin;
  for (size_t i = 0; i < doors::kSolve.size(); ++i) {
    EXPECT_FALSE(doors::Solved(s)) << "after " << i << " moves";
    s = doors::Turn(s, doors::kSolve[i]);
  }
  EXPECT_EQ(s, (DoorGrid{{{3, 4, 7, 1}, {10, 12, 11, 9}, {5, 6, 2, 8}}}));
}

// The player's clicks: each move saved when its 0.25 s are over, the winning
// one never; the doors open 2 s after it, the cabinet exit shows.
TEST(RoomDoors, TheSolutionByClicksOpensTheCabinetExit) {
  StoryRoom r;
  OpenLock(r);
  svtest::Spy wins(kRoom, {"win_roomdoors"});
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  r.Tap(Arrow(4));
  EXPECT_TRUE(r.Locked());
  EXPECT_TRUE(Saved(r).is_null()) << "saved at the move's end";
  r->Advance(0.3);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(Saved(r), doors::Write(doors::Turn(doors::kBegin, 4)));
  r.Tap(Arrow(5));
  r->Advance(0.3);
  EXPECT_EQ(Saved(r), doors::Write(doors::Turn(doors::Turn(doors::kBegin, 4), 5)));
  ExpectPlaced(Lock().state);
  for (int n : {1, 1, 6, 7, 2}) {
    r.Tap(Arrow(n));
    r->Advance(0.3);
  }
  const Json before = Saved(r);
  r.Tap(Arrow(6));
  r->Advance(0.24);
  EXPECT_TRUE(r.Locked());
  r->Advance(0.02);
  EXPECT_EQ(Saved(r), before) << "the winning move is not saved";
  EXPECT_TRUE(r.Locked()) << "locked through the hold";
  r->Advance(1.95);
  EXPECT_EQ(wins.count("win_roomdoors()"), 0u);
  r->Advance(0.1);
  EXPECT_EQ(wins.count("win_roomdoors()"), 1u) << "2.25 s after the last click";
  r.Settle();
  EXPECT_TRUE(r.Done("win_roomdoors"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(eng::O("gzz_hall_roomdoors").visible());
  EXPECT_FALSE(eng::Exists("spr_hall_anm_doors_chalk"));
  EXPECT_TRUE(r.On("grm_hall_cabinet"));
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(wins.count("win_roomdoors()"), 1u);
  // The symbols' glow has its win sound; the doors open to their own.
  EXPECT_EQ(sounds.count("SoundSfx(reserved/aud_mmg_win)"), 1u);
  EXPECT_EQ(sounds.count("SoundSfx(aud_win_roomdoors)"), 0u);
  EXPECT_EQ(sounds.count("SoundSfx(aud_opn_door3)"), 1u);
  r->profiles().Save();
  r.Reload();
  EXPECT_TRUE(r.On("grm_hall_cabinet"));
  EXPECT_EQ(eng::O("anm_hall_anm_doors_cabinet_hol").seq(), "doors_cabinet_grm_open");
  EXPECT_EQ(eng::O("anm_hall_anm_doors_cabinet_hol").frame(), 0);
  EXPECT_EQ(static_cast<game::RmHall*>(eng::Mod(kRoom))->doors(), nullptr) << "a won lock is never built";
}

// The reset blinks the symbols only when nothing moved since they were
// last placed; it is saved at once and again after its slide.
TEST(RoomDoors, AResetBlinksOnlyWhenNothingMovedSinceThePlacing) {
  const Json restored = doors::Write(doors::Turn(doors::kBegin, 3));
  const struct {
    const char* what;
    Json saved;
    std::function<void(StoryRoom&)> before;
    bool blinks;
  } cases[] = {
      {"at once after the build", nullptr, [](StoryRoom&) {}, true},
      {"after a click", nullptr, [](StoryRoom& r) { r.Tap(Arrow(2)); r->Advance(0.3); }, false},
      {"a restored grid before any click", restored, [](StoryRoom&) {}, true},
      {"more than 1 s after a blinking one", nullptr, [](StoryRoom& r) {
         eng::Call(kRoom, "Reset");
         r->Advance(1.2);
       }, false},
      {"the one after that", nullptr, [](StoryRoom& r) {
         eng::Call(kRoom, "Reset");
         r->Advance(1.2);
         eng::Call(kRoom, "Reset");
         r->Advance(1.2);
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoryRoom r;
    OpenLock(r, c.saved);
    c.before(r);
    Saved(r) = nullptr;
    eng::Call(kRoom, "Reset");
    EXPECT_EQ(Saved(r), doors::Write(doors::kBegin)) << "saved at once";
    EXPECT_TRUE(r.Locked());
    r->Advance(0.25);
    const double alpha = eng::O(Symbol(12)).alpha();
    EXPECT_EQ(alpha < 0.9, c.blinks) << alpha;
    r->Advance(0.3);
    EXPECT_FALSE(r.Locked());
    ExpectPlaced(doors::kBegin);
    r.Settle();
    EXPECT_FALSE(r.Done("win_roomdoors"));
  }
}

// A skip slides to the win grid and wins once, unsaved; reset or skip in
// the win's hold changes nothing.
TEST(RoomDoors, ASkipWinsOnceAndNothingBreaksIntoTheHold) {
  StoryRoom r;
  OpenLock(r);
  r.Tap(Arrow(1));
  r->Advance(0.3);
  const Json saved = Saved(r);
  svtest::Spy wins(kRoom, {"win_roomdoors"});
  eng::Call(kRoom, "Skip");
  r->Advance(0.55);
  ExpectPlaced(doors::kWon);
  EXPECT_EQ(Saved(r), saved) << "a skip writes nothing";
  eng::Call(kRoom, "Skip");
  eng::Call(kRoom, "Reset");
  r->Advance(1.0);
  eng::Call(kRoom, "Reset");
  Lock().WinTest(true);
  EXPECT_EQ(Saved(r), saved) << "nor a reset in the hold";
  ExpectPlaced(doors::kWon);
  r.Settle();
  EXPECT_EQ(wins.count("win_roomdoors()"), 1u);
  EXPECT_TRUE(r.Done("win_roomdoors"));
  EXPECT_TRUE(r.On("grm_hall_cabinet"));
}

// Leaving and reopening keeps the grid; a level load places the saved one
// without a slide; a damaged one gives the begin grid and a trace line.
TEST(RoomDoors, TheGridSurvivesAndASavedOneIsChecked) {
  {
    StoryRoom r;
    OpenLock(r);
    r.Tap(Arrow(7));
    r->Advance(0.3);
    r.CloseZoom();
    r.OpenZoom("gzz_hall_roomdoors");
    EXPECT_EQ(Lock().state, doors::Turn(doors::kBegin, 7));
    ExpectPlaced(Lock().state);
  }
  Json dup = doors::Write(doors::kBegin);
  dup[0][0] = 2;
  Json range = doors::Write(doors::kBegin);
  range[2][3] = 13;
  Json short_row = doors::Write(doors::kBegin);
  short_row[1].erase(3);
  const struct {
    const char* what;
    Json saved;
    bool kept;
  } cases[] = {{"a grid in play", doors::Write(doors::Turn(doors::kBegin, 6)), true},
               {"a symbol twice", dup, false},
               {"a symbol out of range", range, false},
               {"a short row", short_row, false},
               {"not a grid", Json::object({{"a", 1}}), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoryRoom r;
    size_t mark = r->trace().lines().size();
    OpenLock(r, c.saved);
    const std::vector<std::string> lines = r.TraceSince(mark);
    const bool traced = std::any_of(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("win_roomdoors") != std::string::npos; });
    EXPECT_EQ(Lock().state, c.kept ? doors::Turn(doors::kBegin, 6) : doors::kBegin);
    EXPECT_EQ(traced, !c.kept);
    ExpectPlaced(Lock().state);
  }
}

// The debug console's screenshot key plays the scripted solution.
TEST(RoomDoors, TheScriptedSolutionWinsOnItsLastStep) {
  StoryRoom r;
  OpenLock(r);
  for (size_t n = 0; n < doors::kSolve.size(); ++n) {
    eng::Call("zz_roomdoors", "SmartScreenShotStep");
    r->Advance(0.4);
  }
  EXPECT_TRUE(doors::Solved(Lock().state));
  r.Settle();
  EXPECT_TRUE(r.Done("win_roomdoors"));
}

}  // namespace

namespace {

// A lock saved solved, its win cut short by a quit: it wins as it shows, it
// never waits for one more turn.
TEST(RoomDoors, ALockSavedSolvedWinsAsItShows) {
  StoryRoom r;
  r.Enter(kRoom, "win_roomdoors");
  Saved(r) = doors::Write(doors::kWon);
  r.Reload();
  r.OpenZoom("gzz_hall_roomdoors");
  r.Settle();
  EXPECT_TRUE(r.Done("win_roomdoors"));
  EXPECT_FALSE(r.Locked());
}

}  // namespace
