// The grieving angel on the real main story: the first click that also
// runs the companion's remark, the wrench that takes the tablet too, the
// seal's remark, the reloads around the crossbow game, and the game itself:
// its refused and accepted moves, the shots that hit and miss, reset and
// skip at both levels, the win that comes once, and saved states it refuses.
#include <gtest/gtest.h>

#include <limits>

#include "game/levels/level/rm_grievingangel/rm_grievingangel.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

constexpr const char* kRoom = "rm_grievingangel";
constexpr const char* kGame = "obj_grievingangel_win_bullseye_nozoom";
// This is the sight moved by the buttons at level 1. The shooting level has its own,
// `spr_grievingangel_sight`, which the miss test reads by its full name.
constexpr const char* kAim = "spr_grievingangel_sight_2";
constexpr const char* kAngel = "anm_grievingangel_anm_alive";

std::string Button(int n) { return "obj_grievingangel_win_bullseye_1_but_" + std::to_string(n); }

// Looked up afresh at each call, so no pointer outlives a reload. Null means either that the room
// isn't loaded or that it holds no game, as after the win.
game::Crossbow* Game() {
  auto* room = eng::E().modules().Find<game::RmGrievingangel>(kRoom);
  return room ? room->game() : nullptr;
}

// Returns a copy, so a value kept by a test does not change with later saves. With nothing saved
// it is a null Json, which equals no `State(...)`.
eng::Json Saved(StoryRoom& r) {
  const eng::Json& rec = r.Progress()["win_bullseye"];
  return rec.contains("state") ? rec["state"] : eng::Json();
}

// Builds the whole saved record, both to seed a game and to compare with what it wrote. The
// comparison covers the full object, so a level 2 record must still carry `lvl1pos`, there with x
// and y at 0.
eng::Json State(int level, int x, int y) { return {{"level", level}, {"lvl1pos", {{"x", x}, {"y", y}}}}; }

// Both conditions matter: a level still fading has its alpha below 1, and a faded-in one may not
// take input yet. `r.Shown()` in the tests below is another thing, the name of the current room.
bool Shown(const std::string& root) { return eng::O(root).alpha() > 0.99 && eng::O(root).input(); }

// In the room with the crossbow used and the game unwon; `state` is the
// saved game, if any.
struct Target : StoryRoom {
  // The hook has to be set before `Enter`, which loads the room. A null `state` leaves the
  // progress untouched, so the game begins at its default aim of (-100, 40). `undo` names steps
  // that are to count as not yet done.
  explicit Target(eng::Json state = nullptr, std::vector<std::string> undo = {}) {
    before_load = [this, state] {
      if (!state.is_null()) Progress()["win_bullseye"]["state"] = state;
    };
    Enter(kRoom, "win_bullseye", {}, undo);
  }
  void Move(int button) {
    Tap(Button(button));
    Settle();
  }
  // Shoots when the swinging arrow is on its target (or, for a miss, off it).
  void ShootAt(int arrow, bool on) {
    const std::string a = "spr_grievingangel_arrow_" + std::to_string(arrow);
    const std::string t = "spr_grievingangel_target_" + std::to_string(arrow);
    // The tap follows the wait directly, because time passing in between would let the arrow swing
    // on and turn a hit into a miss. `ASSERT_TRUE` leaves only this method, so a timeout fails the
    // test without shooting.
    ASSERT_TRUE(Until(*this, [&] { return eng::O(a).overlaps(eng::O(t)) == on; }, 4)) << a;
    Tap("obj_grievingangel_win_bullseye_shoot");
  }
};

TEST(Grievingangel, TheFirstClickOpensTheZoomInsAndTheCompanionSpeaksEvenWithTextsOff) {
  StoryRoom r;
  r.before_load = [&r] {
    r.save()["gamemode"] = 3;
    r.save()["gamemode_custom"]["text"] = false;
  };
  r.Enter(kRoom, "clk_firstclickgrievingangel");
  svtest::Spy bbt("interface", {"BBTShow"});
  r.Tap("gfx_grievingangel_clk_firstclickgrievingangel_zone");
  // Waits for the remark alone and looks at the picture before `Settle`, since the text bar may be
  // gone once everything has run out.
  ASSERT_TRUE(Until(r, [&r] { return r.Done("dlg_grievingangel_rupert2"); }, 5));
  r->Advance(0.05);
  EXPECT_EQ(eng::O("spr_int_blackbartext_character_rupert").parent().name(), "obj_int_blackbartext_character_root")
      << "the companion's picture beside the text";
  r.Settle();
  EXPECT_TRUE(r.Done("clk_firstclickgrievingangel"));
  EXPECT_TRUE(r.Done("dlg_grievingangel_rupert2")) << "both together";
  for (const char* o : {"gzz_grievingangel_wolf", "gzz_grievingangel_petrifiedguard", "gzz_grievingangel_stand",
                        "gfx_grievingangel_magiccrossbow_zone"})
    EXPECT_TRUE(r.On(o)) << o;
  EXPECT_EQ(bbt.count("BBTShow(bbt_grievingangel_rupert2, {})"), 1u);
  EXPECT_FALSE(r.Locked());
  EXPECT_EQ(eng::O(kAngel).seq(), "gave");
  EXPECT_EQ(eng::O(kAngel).frame(), 0);
}

TEST(Grievingangel, TheWrenchAlsoTakesTheTabletAndTheStandStaysOpenForTheBolts) {
  StoryRoom r;
  r.Enter(kRoom, "use_wrench_stand");
  StoryRoom::Give("inv_wrench");
  r.OpenZoom("gzz_grievingangel_stand");
  r.DragOn("inv_wrench", "gfx_stand_wrench_stand_zone");
  EXPECT_TRUE(r.Done("use_wrench_stand"));
  EXPECT_TRUE(r.Done("get_oldtablet"));
  EXPECT_TRUE(r.InBar("inv_oldtablet"));
  // The bolts are still inside, so the zoom-in must not close after the wrench. Taking them
  // empties the stand, and only then does it close by itself and vanish from the room.
  EXPECT_EQ(r.Zoom(), "zz_stand");
  EXPECT_TRUE(r.On("spr_stand_crossbowbolts"));
  r.Press("gfx_stand_crossbowbolts");
  EXPECT_TRUE(r.Done("get_crossbowbolts"));
  EXPECT_EQ(r.Zoom(), "");
  EXPECT_FALSE(eng::O("gzz_grievingangel_stand").visible());
}

TEST(Grievingangel, TheSealsRemarkShowsOnlyWhenItIsTheLastOfTheThree) {
  for (bool last : {true, false}) {
    SCOPED_TRACE(last ? "the last seal" : "the seal of love still to take");
    StoryRoom r;
    // With an empty list the other two seals count as taken, which makes this one the last. Naming
    // `get_sealoflove` leaves that one to take, and the remark must stay away.
    r.Enter(kRoom, "get_sealoffreedom", {}, last ? std::vector<std::string>{} : std::vector<std::string>{"get_sealoflove"});
    svtest::Spy bbt("interface", {"BBTShow"});
    r.Tap("gfx_grievingangel_sealoffreedom");
    EXPECT_TRUE(r.Locked());
    r.Settle();
    EXPECT_TRUE(r.Done("get_sealoffreedom"));
    EXPECT_TRUE(r.InBar("inv_sealoffreedom"));
    EXPECT_EQ(bbt.count("BBTShow(bbt_after_get_sealoffreedom, {})"), last ? 1u : 0u);
    EXPECT_EQ(eng::O(kAngel).seq(), "dove");
  }
}

TEST(Grievingangel, AReloadShowsTheGameAsSavedOrTheSealOnceWon) {
  {
    // The saved aim differs from the default (-100, 40) in both coordinates, so a game that
    // ignored the save would fail here.
    Target r(State(1, -60, 20));
    EXPECT_TRUE(r.On(kGame) || (eng::O(kGame).visible() && eng::O(kGame).input()));
    EXPECT_EQ(eng::O(kGame).alpha(), 1);
    EXPECT_TRUE(Shown("obj_grievingangel_win_bullseye_1"));
    EXPECT_EQ(eng::O(kAim).x(), -60);
    EXPECT_EQ(eng::O(kAim).y(), 20);
    EXPECT_TRUE(r.Lines("MiniGameShow") || eng::O("obj_int_button_skip").visible());
  }
  {
    Target r(State(2, 0, 0));
    EXPECT_TRUE(Shown("obj_grievingangel_win_bullseye_2"));
    EXPECT_FALSE(Shown("obj_grievingangel_win_bullseye_1"));
    EXPECT_TRUE(eng::O("spr_grievingangel_arrow_1").animating(eng::Prop::X)) << "arrow 1 swings";
    EXPECT_EQ(Game()->shots(), 0);
  }
  {
    StoryRoom r;
    // Entering at the step after the game means `win_bullseye` counts as done, so this block sees
    // the room as it is after a win.
    r.Enter(kRoom, "get_sealoffreedom");
    EXPECT_FALSE(eng::O(kGame).visible());
    EXPECT_TRUE(r.On("spr_grievingangel_sealoffreedom"));
    EXPECT_EQ(eng::O(kAngel).seq(), "gave1");
    EXPECT_GE(eng::O(kAngel).frame(), 9);
    EXPECT_EQ(Game(), nullptr) << "never built once won";
  }
}

TEST(Crossbow, MovesAreRefusedOutsideTheCircleAndTheAimSwitchesToShootingAndSaves) {
  Target r;
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(eng::O(kAim).x(), -100);
  // Installed after the room is entered, so the entry's own sounds are not counted.
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  r.Tap(Button(4));
  EXPECT_FALSE(r.Locked()) << "refused: no lock";
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_menter2)"), 1u) << "the hover's";
  EXPECT_EQ(sounds.calls().size(), 1u) << "refused: no sound of its own";
  r.Settle();
  EXPECT_EQ(eng::O(kAim).x(), -100);
  // Button 8 moves the aim by +20 in x and -20 in y. Five presses from (-100, 40) give (0, -60),
  // the position expected in the save below.
  for (int i = 0; i < 5; ++i) {
    r.Tap(Button(8));
    EXPECT_TRUE(r.Locked());
    r->Advance(0.5);
    r.Settle();
  }
  EXPECT_EQ(Saved(r), State(1, 0, -60));
  r.Tap(Button(5));
  r->Advance(0.5);
  // The first half second is the move itself, and this short step reaches into the switch that
  // follows. Checking here shows that the lock is not let go between the two.
  r->Advance(0.05);
  EXPECT_TRUE(r.Locked()) << "the switch holds the lock";
  r->Advance(0.5);
  r.Settle(0);
  EXPECT_EQ(Saved(r), State(2, 0, 0));
  EXPECT_TRUE(Shown("obj_grievingangel_win_bullseye_2"));
  // Five moves with button 8 and the press of button 5 make six. The refused press of button 4
  // adds none.
  EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_clk2)"), 6u);
}

TEST(Crossbow, AMissReturnsTheArrowsAndTwoHitsWinOnce) {
  Target r(State(2, 0, 0));
  svtest::Spy room("rm_grievingangel", {"win_bullseye"});
  r.ShootAt(1, false);
  EXPECT_FALSE(eng::O("spr_grievingangel_arrow_1").animating(eng::Prop::X)) << "stopped";
  // Kept to compare after the second shot, which must not shift the sight again.
  const double stopped = eng::O("spr_grievingangel_sight").x();
  EXPECT_TRUE(eng::O("spr_grievingangel_arrow_2").animating(eng::Prop::X));
  r.ShootAt(2, false);
  EXPECT_TRUE(r.Locked());
  EXPECT_EQ(eng::O("spr_grievingangel_sight").x(), stopped) << "the sight keeps where arrow 1 stopped it";
  r->Advance(1.05);
  EXPECT_FALSE(r.Locked());
  EXPECT_NEAR(eng::O("spr_grievingangel_arrow_2").x(), 410, 1);
  EXPECT_TRUE(eng::O("spr_grievingangel_arrow_1").animating(eng::Prop::X)) << "the attempt starts again";
  EXPECT_EQ(Saved(r), State(2, 0, 0)) << "a miss writes nothing";

  // Both arrows are shot anew: the miss has put the attempt back to its first arrow.
  r.ShootAt(1, true);
  r.ShootAt(2, true);
  r->Advance(1.05);  // the hit, then the switch to the won level
  r.Settle();
  EXPECT_EQ(room.count("win_bullseye()"), 1u);
  EXPECT_TRUE(r.Done("win_bullseye"));
  EXPECT_FALSE(eng::O(kGame).visible());
  EXPECT_TRUE(r.On("spr_grievingangel_sealoffreedom"));
  EXPECT_EQ(Saved(r), State(2, 0, 0)) << "the win writes nothing";

  // The console's skip after the win replays nothing.
  eng::Call(kRoom, "Skip");
  eng::Call(kRoom, "Reset");
  r.Settle();
  EXPECT_EQ(room.count("win_bullseye()"), 1u);
  EXPECT_GE(eng::O(kAngel).frame(), 9);
}

TEST(Crossbow, ResetAndSkipAtEitherLevel) {
  struct Case {
    int level;
    bool skip;
  };
  for (const Case c : {Case{1, false}, Case{2, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(std::string(c.skip ? "skip" : "reset") + " at level " + std::to_string(c.level));
    // The level 1 state is away from the start, so a reset that did nothing would show. For a skip
    // the same state proves that the record was left alone.
    const eng::Json saved = c.level == 1 ? State(1, 20, -20) : State(2, 0, 0);
    Target r(saved);
    svtest::Spy room("rm_grievingangel", {"win_bullseye"});
    if (c.skip)
      r.PressSkip();
    else
      r.Tap(rmtest::kHudReset);
    EXPECT_TRUE(r.Locked());
    if (!c.skip) {
      // A reset goes back to level 1 from either level, so even the level 2 run expects the level
      // 1 start here.
      EXPECT_EQ(Saved(r), State(1, -100, 40)) << "saved at once";
      EXPECT_EQ(eng::O(Button(8)).animating(eng::Prop::ScaleX), c.level == 1) << "the pulse only from level 1";
    }
    // This press falls under the lock of the first. For a skip, the single `win_bullseye` call
    // counted below shows that it did not win a second time.
    qvtest::PressOn(r.engine(), c.skip ? rmtest::kHudSkip : rmtest::kHudReset, 0);  // a second press meanwhile
    r->Advance(0.55);
    r.Settle();
    EXPECT_FALSE(r.Locked());
    if (c.skip) {
      EXPECT_EQ(room.count("win_bullseye()"), 1u);
      EXPECT_TRUE(r.Done("win_bullseye"));
      EXPECT_EQ(Saved(r), saved) << "a skip rewrites nothing";
    } else {
      EXPECT_TRUE(Shown("obj_grievingangel_win_bullseye_1"));
      EXPECT_EQ(eng::O(kAim).x(), -100);
      EXPECT_EQ(eng::O(kAim).y(), 40);
      EXPECT_EQ(room.count("win_bullseye()"), 0u);
    }
  }
}

TEST(Crossbow, ResetAndSkipLeaveTheGameAloneWhileAZoomInIsOpen) {
  // Leaves `get_crossbowlaunchpad` undone so that the wolf's zoom-in can still be opened. The two
  // checks after the presses tell the failures apart: a skip would mark the game won, a reset
  // would save (-100, 40).
  Target r(State(1, 20, -20), {"get_crossbowlaunchpad"});
  r.OpenZoom("gzz_grievingangel_wolf");
  // The game's buttons stay on the HUD; pressed there, they leave it alone.
  r.PressSkip();
  r.Tap(rmtest::kHudReset);
  r.Settle();
  EXPECT_FALSE(r.Done("win_bullseye"));
  EXPECT_EQ(Saved(r), State(1, 20, -20));
  r.CloseZoom();
  // Entering again makes it the current game once more.
  svtest::Spy mg("common_impl", {"MiniGameShow"});
  r.Press("grm_grievingangel_atchapel");
  EXPECT_EQ(r.Shown(), "rm_atchapel");
  r.Press("grm_atchapel_grievingangel");
  EXPECT_EQ(r.Shown(), kRoom);
  EXPECT_EQ(mg.count("MiniGameShow(bullseye)"), 1u);
  EXPECT_EQ(eng::O(kAim).x(), 20) << "the table kept its state";
}

TEST(Crossbow, ASavedStateIsTakenOnlyInItsShape) {
  const std::pair<const char*, eng::Json> cases[] = {
      {"level 3", State(3, 0, 0)},
      {"off the grid", State(1, -90, 40)},
      {"beyond the bound", State(1, -220, 160)},
      {"a text for the level", {{"level", "2"}, {"lvl1pos", {{"x", 0}, {"y", 0}}}}},
      {"no position", {{"level", 1}}},
      // Squared, these wrap round to a point inside the circle.
      {"x at 2^63 - 8", State(1, 0, 0)},
      {"y at 8 - 2^63", State(1, 0, 0)},
      {"x a huge whole float", {{"level", 1}, {"lvl1pos", {{"x", 1e300}, {"y", 0}}}}},
  };
  // `auto` copies each pair, so the state can be changed below though the table is const.
  for (auto [name, state] : cases) {
    SCOPED_TRACE(name);
    // `State` takes int, so these two values are put in here over the table's 0. The maximum less
    // 7 is 9223372036854775800, a multiple of the step of 20, so it lies on the grid. Its square
    // modulo 2^64 is 64, which looks close to the centre. Only a check made before squaring, or in
    // a wider type, refuses it.
    if (std::string(name) == "x at 2^63 - 8") state["lvl1pos"]["x"] = std::numeric_limits<long long>::max() - 7;
    if (std::string(name) == "y at 8 - 2^63") state["lvl1pos"]["y"] = std::numeric_limits<long long>::min() + 8;
    Target r(state);
    // Each refused state must give the same fresh start at level 1, and the trace line tells this
    // apart from a game with nothing saved.
    EXPECT_TRUE(Shown("obj_grievingangel_win_bullseye_1"));
    EXPECT_EQ(eng::O(kAim).x(), -100);
    EXPECT_EQ(eng::O(kAim).y(), 40);
    EXPECT_TRUE(r.Lines("is damaged"));
  }
}

}  // namespace
