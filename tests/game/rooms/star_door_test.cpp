// The lake's star door on the real main story: its moves, the scripted
// solution, reset, skip and the saved board.
#include <gtest/gtest.h>

#include <functional>

#include "game/levels/level/rm_lake/rm_lake.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using eng::Json;
using game::StarBoard;
using rmtest::StoryRoom;
namespace stars = game::stars;

game::StarDoor& Door() {
  auto* lake = dynamic_cast<game::RmLake*>(eng::Mod("rm_lake"));
  EXPECT_NE(lake, nullptr);
  return *lake->door();
}

// Both stars placed, the door open: the puzzle as the player finds it.
void OpenDoor(StoryRoom& r, const Json& saved = nullptr) {
  r.Enter("rm_lake", "win_todarkstreet");
  if (!saved.is_null()) {
    r.Progress()["win_todarkstreet"]["state"] = saved;
    r.Reload();
  }
  r.OpenZoom("gzz_lake_todarkstreet");
  ASSERT_EQ(r.Zoom(), "zz_todarkstreet");
  ASSERT_TRUE(Door().built());
}

Json& Saved(StoryRoom& r) { return r.Progress()["win_todarkstreet"]["state"]; }

std::string Ray(int n) { return "obj_todarkstreet_win_todarkstreet_ray_" + std::to_string(n); }
std::string Star(int n) { return "obj_todarkstreet_win_todarkstreet_star_" + std::to_string(n); }

// The rules on the begin board: which second click swaps with a selected ray.
TEST(StarDoor, OnlyRaysFacingAcrossTheCentreSwap) {
  const StarBoard b = stars::Begin();
  // Begin board: below star 1 is ray 13, above star 3 is ray 5; left of
  // star 3 is ray 15, right of star 2 is ray 19.
  ASSERT_EQ(stars::RayAt(b, 1, 1), 13);
  ASSERT_EQ(stars::RayAt(b, 3, 3), 5);
  const struct {
    int first, second;
    bool facing;
    const char* why;
  } cases[] = {
      {13, 5, true, "below star 1 with above star 3"},
      {5, 13, true, "the other order"},
      {15, 19, true, "left of the centre with right of star 2"},
      {13, 20, false, "two rays of one star"},
      {13, 15, false, "star 1 and a centre ray that does not face it"},
      {19, 13, false, "two outer stars"},
      {13, 13, false, "the same ray"},
  };
  for (const auto& c : cases) EXPECT_EQ(stars::Facing(b, c.first, c.second), c.facing) << c.why;
  // A turn moves which rays face: star 1 turned once shows slot 2 below.
  StarBoard t = b;
  t.rot[0] = 3;
  EXPECT_EQ(stars::RayAt(t, 1, 1), 20);
  EXPECT_TRUE(stars::Facing(t, 20, 5));
  // Every ray home wins, whatever the slots and the turns.
  StarBoard odd = stars::Won();
  odd.rot = {1, 2, 3, 0, 1};
  std::swap(odd.rays[0], odd.rays[1]);
  EXPECT_EQ(stars::AtHome(odd), 20);
  EXPECT_EQ(stars::AtHome(b), 4);
}

// Clicks on the board: reselect, clear, a turn that saves twice and never
// wins, and a swap that flies each ray to the other's slot and lights the
// one that arrives home.
TEST(StarDoor, ClicksSelectTurnAndSwapAndEachMoveIsSaved) {
  StoryRoom r;
  OpenDoor(r);
  game::StarDoor& d = Door();
  ASSERT_TRUE(qvtest::Takes(r.engine(), Ray(13))) << "the board takes clicks once both stars are in";
  EXPECT_EQ(qvtest::PressOn(r.engine(), Ray(13)), Ray(13));
  EXPECT_EQ(d.selected(), 13);
  EXPECT_EQ(eng::O(Ray(13) + "_light").alpha(), 1);
  qvtest::PressOn(r.engine(), Ray(20));
  EXPECT_EQ(d.selected(), 20) << "a ray that does not face it is selected instead";
  EXPECT_EQ(eng::O(Ray(13) + "_light").alpha(), 0);
  qvtest::PressOn(r.engine(), Ray(20));
  EXPECT_EQ(d.selected(), 0) << "the selected ray again clears it";

  // A turn of star 1: saved at once and after its 0.3 s, never a win.
  qvtest::PressOn(r.engine(), Ray(13));
  d.ClickStar(1);
  EXPECT_EQ(d.selected(), 0);
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(Saved(r)["stars_rot"], Json::array({3, 0, 0, 0, 0})) << "saved at once";
  Saved(r) = nullptr;
  r->Advance(0.35);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(Saved(r)["stars_rot"], Json::array({3, 0, 0, 0, 0})) << "and again after the turn";
  EXPECT_NEAR(eng::O(Star(1)).angle(), 3 * 1.5708, 1e-6);
  d.ClickStar(1);  // back to state 2 ... and on round to 0
  r->Advance(0.35);
  d.ClickStar(1);
  r->Advance(0.35);
  d.ClickStar(1);
  r->Advance(0.35);
  ASSERT_EQ(d.state.rot[0], 0);

  // Ray 13 (below star 1) with ray 5 (above star 3): each flies to the
  // other's slot; ray 13 has no home there, ray 5 has none on star 1.
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  Saved(r) = nullptr;
  d.ClickRay(13);
  d.ClickRay(5);
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(eng::O(Ray(13)).parent().name(), Star(3)) << "it moves in its new star's frame";
  EXPECT_EQ(eng::O(Ray(13) + "_tint").alpha(), 1) << "darkened at once";
  EXPECT_TRUE(Saved(r).is_null()) << "a swap is saved after its move";
  r->Advance(0.35);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(d.state.rays[12], (std::pair{3, 3}));
  EXPECT_EQ(d.state.rays[4], (std::pair{1, 1}));
  EXPECT_NEAR(eng::O(Ray(13)).x(), -2, 1e-6);
  EXPECT_NEAR(eng::O(Ray(13)).y(), -47, 1e-6);
  EXPECT_EQ(Saved(r)["rays_pos"][12], Json::array({3, 3}));
  // Star 2 turned twice shows ray 12 (home: the centre) on its right; swapped
  // with the centre's left ray 15 it arrives home, lit, and ray 15 goes dark.
  d.ClickStar(2);
  r->Advance(0.35);
  d.ClickStar(2);
  r->Advance(0.35);
  ASSERT_EQ(stars::RayAt(d.state, 2, 2), 12);
  qvtest::PressOn(r.engine(), Ray(12));
  qvtest::PressOn(r.engine(), Ray(15), 0);
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_glow3)"), 0u) << "only when it arrives";
  r->Advance(0.35);
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_glow3)"), 1u);
  EXPECT_EQ(d.state.rays[11], (std::pair{3, 0}));
  EXPECT_EQ(eng::O(Ray(12) + "_tint").alpha(), 0);
  EXPECT_EQ(eng::O(Ray(15) + "_tint").alpha(), 1);
  EXPECT_FALSE(r.Done("win_todarkstreet"));
}

// From the begin board the 47 scripted moves win on the last; a press while
// one is pending is dropped, so no move is lost.
TEST(StarDoor, TheScriptedSolutionWinsOnItsLastMove) {
  StoryRoom r;
  OpenDoor(r);
  game::StarDoor& d = Door();
  svtest::Spy wins("rm_lake", {"win_todarkstreet"});
  for (int n = 1; n <= stars::kMoves; ++n) {
    eng::Call("zz_todarkstreet", "SmartScreenShotStep");
    eng::Call("zz_todarkstreet", "SmartScreenShotStep");  // dropped: one is pending
    r->Advance(0.5);
    if (n < stars::kMoves) {
      ASSERT_LT(stars::AtHome(d.state), 20) << "won early at move " << n;
    }
  }
  EXPECT_EQ(stars::AtHome(d.state), 20);
  EXPECT_EQ(d.state.rot, (std::array<int, 5>{3, 1, 2, 2, 3}));
  EXPECT_TRUE(r.Lines("47 step autogame"));
  r.Settle();
  EXPECT_EQ(wins.count("win_todarkstreet()"), 1u);
  EXPECT_TRUE(r.Done("win_todarkstreet"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(eng::O("gzz_lake_todarkstreet").visible());
  EXPECT_TRUE(r.On("grm_lake_darkstreet"));
  EXPECT_FALSE(r.Locked());
  eng::Call("zz_todarkstreet", "SmartScreenShotStep");
  r.Settle();
  EXPECT_FALSE(r.Lines("48 step autogame"));
}

// A reset animates to the begin board and is saved at once; a skip wins
// once, however often it is pressed, and writes nothing before the win.
TEST(StarDoor, ResetAndSkipActOnlyWhileUnwonAndTheWinRunsOnce) {
  StoryRoom r;
  OpenDoor(r);
  game::StarDoor& d = Door();
  d.ClickStar(2);
  r->Advance(0.35);
  eng::Call("rm_lake", "Reset");
  EXPECT_EQ(Saved(r), stars::Write(stars::Begin())) << "saved at once";
  EXPECT_TRUE(r.Locked());
  r->Advance(0.65);
  EXPECT_FALSE(r.Locked());
  EXPECT_NEAR(eng::O(Star(2)).angle(), 0, 1e-6);

  svtest::Spy wins("rm_lake", {"win_todarkstreet"});
  eng::Call("rm_lake", "Skip");
  EXPECT_EQ(Saved(r), stars::Write(stars::Begin())) << "a skip writes nothing";
  r->Advance(0.65);
  eng::Call("rm_lake", "Skip");  // in the win
  eng::Call("rm_lake", "Reset");
  r->Advance(1.0);
  eng::Call("rm_lake", "Skip");  // late in the win
  d.WinTest(true);
  r.Settle();
  EXPECT_EQ(wins.count("win_todarkstreet()"), 1u) << "one win";
  EXPECT_TRUE(r.Done("win_todarkstreet"));
  EXPECT_TRUE(r.On("grm_lake_darkstreet"));
  // Won: the board is never built again.
  r.Reload();
  r.Settle();
  EXPECT_FALSE(eng::O("gzz_lake_todarkstreet").visible());
  EXPECT_FALSE(Door().built());
  EXPECT_EQ(eng::O("anm_lake_anm").frame(), 9) << "the door stays open";
}

// Elsewhere the built board takes neither button: the HUD offers none, and
// their clicks change nothing.
TEST(StarDoor, ResetAndSkipElsewhereDoNothing) {
  StoryRoom r;
  Json moved = stars::Write(stars::Begin());
  moved["stars_rot"] = Json::array({1, 0, 2, 0, 3});
  OpenDoor(r, moved);
  r->Advance(120);
  ASSERT_TRUE(qvtest::Takes(r.engine(), "obj_int_button_skip_button")) << "in its zoom-in the HUD has both";
  const StarBoard before = Door().state;
  r.CloseZoom();
  EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_skip_button"));
  EXPECT_FALSE(qvtest::Takes(r.engine(), "obj_int_button_reset"));
  eng::Send(game::Event_ButtonSkip_Click, {{"skip_ready", true}});
  eng::Send(game::Event_ButtonReset_Click, Json::object());
  r.Settle();
  EXPECT_FALSE(r.Done("win_todarkstreet"));
  EXPECT_EQ(Door().state, before);
  EXPECT_EQ(Saved(r), moved);
}

// A saved board comes back unanimated; a damaged one gives the begin board
// and a trace line.
TEST(StarDoor, ASavedBoardIsCheckedOnLoad) {
  Json moved = stars::Write(stars::Begin());
  moved["stars_rot"] = Json::array({1, 0, 2, 0, 3});
  Json dup = stars::Write(stars::Begin());
  dup["rays_pos"][1] = dup["rays_pos"][0];
  Json bad_slot = stars::Write(stars::Begin());
  bad_slot["rays_pos"][3] = Json::array({2, 4});
  Json bad_turn = stars::Write(stars::Begin());
  bad_turn["stars_rot"][4] = 7;
  Json short_list = stars::Write(stars::Begin());
  short_list["rays_pos"].erase(19);
  const struct {
    const char* what;
    Json saved;
    bool kept;
  } cases[] = {{"a board in play", moved, true},
               {"a pair twice", dup, false},
               {"a slot off the star", bad_slot, false},
               {"a turn out of range", bad_turn, false},
               {"a ray missing", short_list, false},
               {"not a board", Json::array({1, 2}), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoryRoom r;
    size_t mark = r->trace().lines().size();
    OpenDoor(r, c.saved);
    const std::vector<std::string> lines = r.TraceSince(mark);
    const bool traced = std::any_of(lines.begin(), lines.end(),
                                    [](const std::string& l) { return l.find("win_todarkstreet") != std::string::npos; });
    if (c.kept) {
      EXPECT_EQ(Door().state.rot, (std::array<int, 5>{1, 0, 2, 0, 3}));
      EXPECT_NEAR(eng::O(Star(5)).angle(), 3 * 1.5708, 1e-6) << "placed without animation";
    } else {
      EXPECT_EQ(Door().state, stars::Begin());
      EXPECT_TRUE(traced);
    }
  }
}

}  // namespace
