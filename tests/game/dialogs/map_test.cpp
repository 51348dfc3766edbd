/*
 * Drives the travel map through a running level and checks how it opens, marks rooms, travels,
 * turns pages and plays its magnifier. The Map fixture sets the level's hooks, starts it in the
 * lake room and marks the given events done. Tests then open the map with the button's message, or
 * press objects at their world position. Time moves only when a test advances or settles the
 * engine, so the checks between steps see half-finished fades. Save data, room table and replaced
 * operations have to be in place before the map is opened, because its markers are checked
 * straight after that.
 */
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/interface/int_map_impl.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/widget_types.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/support/game_env.h"

namespace {

using eng::Json;
using game::CommonImpl;

// A place of the map's first page with nothing in it.
class StandInPlace : public eng::Module {
 public:
  // The node is created only when no object of that name exists, so building the module again does
  // not duplicate it. It hangs under room_hub when there is one, else it gets an empty parent.
  explicit StandInPlace(const std::string& name) : eng::Module(name) {
    if (!eng::Exists(name)) eng::Create(eng::Kind::Node, name, eng::Exists("room_hub") ? eng::O("room_hub") : eng::Obj());
  }
};

// The square, the lake (with its gate to the dark street) and the dark
// street, the hall with its zoom-in, and a scene whose room is on page 2.
struct Map {
  qvtest::GameEnv env;
  explicit Map(std::vector<std::string> done = {"opn_square", "opn_lake"}) {
    for (const char* r : {"rm_square", "rm_darkstreet"}) {
      // The module path drops the three characters of "rm_": "rm_square" registers as
      // "assets/levels/level/rm_square/mod_square". The string is captured by value because the
      // factory runs after this loop has ended.
      std::string name = r;
      env->modules().Register("assets/levels/level/" + name + "/mod_" + name.substr(3),
                              [name] { return std::make_unique<StandInPlace>(name); });
    }
    // The hooks are filled in before StartLevel, which builds the level from them. The done flags
    // come after it, since they are written into the progress records of the started level.
    env.hooks().rooms = {"rm_square", "rm_lake", "rm_darkstreet", "rm_fxhall", "ho_fxscene"};
    env.hooks().events = {"opn_square",      "opn_lake",     "opn_darkstreet",
                          "opn_neartower",   "opn_forestglade", "win_fxscene"};
    env.hooks().start_room = "rm_lake";
    // The lake's door to the dark street stands open.
    env.hooks().init["rm_lake"] = [] {
      if (eng::Exists("grm_lake_darkstreet")) eng::O("grm_lake_darkstreet").enable(true);
    };
    env.hooks().init["ho_fxscene"] = [] {
      // The win record names rm_forestglade as its room. That is how a map opened inside
      // ho_fxscene comes to show page 2.
      CommonImpl::Get()->hint["win_fxscene"] = {"win", "", "", "", "rm_forestglade", "ho_fxscene", "", {}};
    };
    env.hooks().before_load = [] { eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Map, 16}); };
    env.StartLevel();
    for (const std::string& e : done) (*game::ProgressRecord("std", e))["done"] = 1;
    env.Settle();
  }
  // Looks the module up on each call instead of keeping a reference, as a level switch builds the
  // map anew.
  game::IntMapImpl& impl() { return *env->modules().Find<game::IntMapImpl>("int_map_impl"); }
  void Open() {
    // The 0.3 s is enough for the opening fade to end and the lock to go, but a room being
    // revealed is still at its starting alpha of 0.25. Tests that need it at rest settle
    // afterwards.
    eng::Send(game::Event_ButtonMap_Click);
    env->Advance(0.3);
  }
  int InMap() { return eng::Call("common_impl", "is_in_map").integer(); }
  bool Locked() { return CommonImpl::Get()->LockStateNow(); }
  void Down(const std::string& obj) { env->input().Down(eng::O(obj).world()); }
  void Up(const std::string& obj) { env->input().Up(eng::O(obj).world()); }
};

TEST(TravelMap, OpensAtThePageOfThePlaceAndUnlocksAfterItsFade) {
  Map m;
  eng::Send(game::Event_ButtonMap_Click);
  // Right after the message the map already counts as open, yet it is locked: the root is baked
  // for the fade and int_map_input holds the input. When the fade ends, the input passes to
  // int_map_impl and the root is unbaked.
  EXPECT_EQ(m.InMap(), 1);
  EXPECT_TRUE(m.Locked());
  EXPECT_TRUE(eng::O("obj_map_impl_root").baked());
  EXPECT_FALSE(eng::O("pfx_map_impl_pm_global").fx_playing());
  EXPECT_TRUE(eng::O("int_map_input").input());
  m.env->Advance(0.3);
  EXPECT_FALSE(m.Locked());
  EXPECT_FALSE(eng::O("obj_map_impl_root").baked());
  EXPECT_TRUE(eng::O("int_map_impl").input());
  EXPECT_FALSE(eng::O("int_map_input").input());
  EXPECT_EQ(m.impl().shown_page(), 1);
  EXPECT_EQ(eng::O("obj_map_impl_screen_1_root").parent().name(), "obj_map_impl_root");

  // A scene shows the page of the room its win record names.
  eng::Call("int_map", "Close");
  m.env.Settle();
  EXPECT_EQ(m.InMap(), 0);
  EXPECT_FALSE(eng::O("int_map").visible());
  // Closing takes the map's content out of the tree instead of only hiding it, so the parent is
  // checked as well as the visibility.
  EXPECT_FALSE(eng::O("int_map_impl").parent().exists());
  game::Common::Get()->GotoRoom("ho_fxscene");
  m.env.Settle();
  m.Open();
  EXPECT_EQ(m.impl().shown_page(), 2);
  eng::Call("int_map", "Close");
  m.env.Settle();

  // A zoom-in is closed; a place without a row opens page 1.
  game::Common::Get()->GotoRoom("rm_fxhall");
  m.env.Settle();
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  m.env.Settle();
  m.Open();
  m.env.Settle();
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "");
  // shown_page is empty because the hall has no row in the map's table, while attached_page still
  // tells which page hangs under the root. The two values answer different questions and must not
  // be merged.
  EXPECT_FALSE(m.impl().shown_page().has_value());
  EXPECT_EQ(m.impl().attached_page(), 1);
}

TEST(TravelMap, AnOpenPassageRevealsItsRoomOnceForTheRun) {
  Map m;
  m.Open();
  eng::Obj pic("spr_map_impl_darkstreet");
  // The default done list leaves out opn_darkstreet, so it is the open gate in the lake that makes
  // the street reachable. The trace line is counted to prove that the reveal starts exactly once.
  EXPECT_EQ(m.env->trace().Count("NEW BLOCK SHOWING darkstreet"), 1u);
  EXPECT_DOUBLE_EQ(pic.alpha(), 0.25);
  m.env->Advance(0.8);
  EXPECT_DOUBLE_EQ(pic.alpha(), 1);
  EXPECT_DOUBLE_EQ(eng::O("spr_map_impl_darkstreet_block").alpha(), 0);
  EXPECT_TRUE(pic.input());
  eng::Call("int_map", "Close");
  m.env.Settle();
  m.Open();
  EXPECT_DOUBLE_EQ(pic.alpha(), 1) << "shown at once";
  // Alpha 1 alone could also be the end of a quick fade; the missing animation shows that the room
  // was not revealed a second time.
  EXPECT_FALSE(pic.animating(eng::Prop::Alpha));
  eng::Call("int_map", "Close");
  m.env.Settle();
  // The set outlives a level switch; the new map is built anew.
  eng::Call("common", "LevelSwitch", {"level"});
  m.env.Settle();
  // The two records are marked done again after the switch and opn_darkstreet is again left out,
  // so the street's full alpha comes from the remembered reveal.
  for (const char* e : {"opn_square", "opn_lake"}) (*game::ProgressRecord("std", e))["done"] = 1;
  m.Open();
  m.env.Settle();
  EXPECT_DOUBLE_EQ(eng::O("spr_map_impl_darkstreet").alpha(), 1);
  EXPECT_FALSE(eng::O("spr_map_impl_darkstreet").animating(eng::Prop::Alpha));
}

TEST(TravelMap, MarkersByModeAndRoomState) {
  struct Case {
    const char* what;
    Json mode;  // gamemode, then the custom tasks switch
    // square: task and an uncollected piece; lake: locked with a task;
    // darkstreet: a collected piece only.
    double square_action, square_place, square_puzzle, lake_lock, lake_action, legend;
  } cases[] = {
      {"casual", {0, false}, 1, 0, 1, 1, 0, 1},
      {"hardcore", {2, false}, 0, 1, 0, 1, 0, 0},
      {"custom without tasks", {3, false}, 0, 1, 0, 1, 0, 0},
      {"custom with tasks", {3, true}, 1, 0, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Map m;
    // Mode and task switch are saved before the map opens. In mode 3 the switch decides: with
    // tasks on, the expected markers equal those of mode 0, with tasks off those of mode 2.
    game::Save()["gamemode"] = c.mode[0];
    game::Save()["gamemode_custom"]["tasks"] = c.mode[1];
    // Replaces the search for the nearest task: the square and the lake report one, any other room
    // reports false.
    eng::Mod("common_impl")->Def("SmartHint_GetNearestPrg_InRoom", [](const eng::Args& a) -> eng::Value {
      return a[0].str() == "rm_square" || a[0].str() == "rm_lake" ? eng::Value("use_thing") : eng::Value(false);
    });
    Json rooms = eng::Call("int_map_impl", "map_rooms").json();
    // Element 1 of a room's row is its lock. The edit is made on a local Json value, so the table
    // is handed back through the same operation.
    rooms["lake"][1] = 1;
    eng::Call("int_map_impl", "map_rooms", {rooms});
    eng::Create(eng::Kind::Anim, "anm_morphcollect_2", eng::O("rm_square"));
    eng::Create(eng::Kind::Anim, "anm_morphcollect_1", eng::O("rm_square"));
    eng::Create(eng::Kind::Anim, "anm_morphcollect_3", eng::O("rm_darkstreet"));
    // The flags count from 0 and the pieces from 1: flags 1 and 2 mark pieces 2 and 3 as
    // collected. Piece 1 stays open in the square, and the dark street has only the collected
    // piece 3.
    game::Save()["achievements"]["miniature"][1] = true;
    game::Save()["achievements"]["miniature"][2] = true;
    m.Open();
    // A missing object gives -1, which equals none of the expected alphas, so a marker that was
    // never built fails the check. The puzzle marker is the exception: its absence counts as 0.
    auto a = [](const std::string& o) { return eng::Exists(o) ? eng::O(o).alpha() : -1; };
    EXPECT_EQ(a("spr_map_impl_square_pointer_screen_action"), c.square_action);
    EXPECT_EQ(a("spr_map_impl_square_pointer_screen_place"), c.square_place);
    EXPECT_EQ(eng::Exists("spr_map_impl_square_pointer_screen_puzzle") ? a("spr_map_impl_square_pointer_screen_puzzle") : 0,
              c.square_puzzle);
    EXPECT_EQ(a("spr_map_impl_lake_pointer_screen_lock"), c.lake_lock);
    EXPECT_EQ(a("spr_map_impl_lake_pointer_screen_action"), c.lake_action);
    EXPECT_EQ(eng::O("obj_map_legend_3").visible(), c.legend == 1);
    EXPECT_DOUBLE_EQ(a("spr_map_impl_lake"), 0.25) << "a locked room looks unreached";
    EXPECT_FALSE(eng::O("spr_map_impl_lake").input());
    EXPECT_TRUE(m.env->trace().Contains("map_error: locked room have tasks: lake"));
    EXPECT_EQ(eng::O("spr_map_impl_pointer_screen_player").parent().name(), "obj_map_impl_lake_pointers");
  }
}

TEST(TravelMap, ARoomPressTravelsOnItsRelease) {
  Map m;
  m.Open();
  m.env.Settle();
  const std::string zone = "spr_map_impl_square2";
  m.Down(zone);
  m.env->Advance(0.3);
  EXPECT_DOUBLE_EQ(eng::O(zone).alpha(), 1);
  // Held past 2 s the highlight ends by itself; the release still travels.
  m.env->Advance(2);
  EXPECT_DOUBLE_EQ(eng::O(zone).alpha(), 0);
  m.Up(zone);
  // The room changes at once on the release, under the map that still covers it. Counted from
  // there, the checks fall at 0.49, 0.51, 0.96 and 1.01 s, close around the fade-out at 0.5 s and
  // the unlock at 1 s.
  EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_square");
  EXPECT_TRUE(m.Locked());
  EXPECT_FALSE(eng::O("int_map_impl").input());
  m.env->Advance(0.49);
  EXPECT_EQ(m.InMap(), 1);
  m.env->Advance(0.02);
  EXPECT_EQ(m.InMap(), 0) << "the map fades out at 0.5 s";
  m.env->Advance(0.45);
  EXPECT_TRUE(m.Locked());
  m.env->Advance(0.05);
  EXPECT_FALSE(m.Locked()) << "input comes back at 1 s";
}

TEST(TravelMap, ALockedRoomOnlyEndsItsHighlight) {
  Map m;
  Json rooms = eng::Call("int_map_impl", "map_rooms").json();
  rooms["square"][1] = 1;
  eng::Call("int_map_impl", "map_rooms", {rooms});
  m.Open();
  m.env.Settle();
  // A locked room's picture takes no input: its zone is pressed by hand.
  m.impl().MapButtonEnter("spr_map_impl_square2", "square");
  // Jump is called without a travel: the room stays the lake, the map stays open and the highlight
  // returns to alpha 0.
  m.impl().MapButtonJump("square");
  m.env.Settle();
  EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_lake");
  EXPECT_EQ(m.InMap(), 1);
  EXPECT_DOUBLE_EQ(eng::O("spr_map_impl_square2").alpha(), 0);
}

TEST(TravelMap, AUsableArrowTurnsThePageLockedToItsEnd) {
  // The two extra events open places on page 2, which makes the right arrow usable. With the
  // default list there would be no page to turn to.
  Map m({"opn_square", "opn_lake", "opn_neartower", "opn_forestglade"});
  m.Open();
  m.env.Settle();
  EXPECT_TRUE(eng::O("obj_map_arrow_right").input());
  EXPECT_FALSE(eng::O("obj_map_arrow_left").input());
  m.Down("obj_map_arrow_right");
  EXPECT_TRUE(m.Locked());
  // The eight rooms of page 1 fade out one after another: 0.2 + 0.025 x 8 s out.
  m.env->Advance(0.2 + 0.025 * 8);
  EXPECT_EQ(m.impl().shown_page(), 2);
  EXPECT_EQ(eng::O("obj_map_impl_screen_2_root").parent().name(), "obj_map_impl_root");
  // The page that left goes back to int_map_impl_obj_root, where it waits while the other one
  // hangs under the map's root.
  EXPECT_EQ(eng::O("obj_map_impl_screen_1_root").parent().name(), "int_map_impl_obj_root");
  EXPECT_TRUE(m.Locked());
  // The way in takes 0.2 + 0.025 x 6 = 0.35 s, so the whole turn lasts 0.75 s, and the lock is
  // held across both halves.
  m.env->Advance(0.2 + 0.025 * 6);
  EXPECT_FALSE(m.Locked());
  m.env.Settle();
  EXPECT_TRUE(eng::O("obj_map_arrow_left").input()) << "bound to the new page";
  EXPECT_FALSE(eng::O("obj_map_arrow_right").input());
}

// The magnifier over a room turns back from the frame it reached: leaving
// a third of the way in plays the way out from two thirds.
TEST(TravelMap, TheMagnifierTurnsBackFromTheMirroredFrame) {
  Map m;
  m.Open();
  m.env.Settle();
  eng::Obj anim("anm_map_impl_anm_map_magnifer");
  // Pressed, the room lights up; the pointer then slides onto the close button.
  m.env->input().MoveTo(dlgtest::Middle("spr_map_impl_square2"));
  m.Down("spr_map_impl_square2");
  m.env->Advance(0.2);
  EXPECT_EQ(anim.seq(), "magnifer1");
  // 0.2 s brings frame 6, which is 30 frames a second. The way back starts at 18 - 6 = 12, reaches
  // 15 after 0.1 s and stops on 17, the last frame, within the next 0.1 s.
  EXPECT_EQ(anim.frame(), 6);
  m.env->input().MoveTo(dlgtest::Middle("obj_map_btn_close"));
  EXPECT_EQ(anim.seq(), "magnifer2");
  EXPECT_EQ(anim.frame(), 12);
  EXPECT_TRUE(anim.playing());
  m.env->Advance(0.1);
  EXPECT_EQ(anim.frame(), 15);
  m.env->Advance(0.1);
  EXPECT_FALSE(anim.playing()) << "only the frames left to the end";
  EXPECT_EQ(anim.frame(), 17);
}

}  // namespace
