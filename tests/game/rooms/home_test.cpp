// The home on the real main story: the intro and the first talk, the drink
// brewed in either order, Selena's bat, the floret's two triggers, the
// board's mini-zoom, the companion's basement visit, and the knight's board
// itself: its first marks, a move's timeline, the scripted solution, reset,
// skip and a damaged save.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/levels/level/rm_home/rm_home.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using eng::Json;
using rmtest::kTalkContinue;
using rmtest::kTalkSkip;
using rmtest::kVideoSkip;
using rmtest::StoryRoom;

constexpr const char* kRoom = "rm_home";

// The cast's result is dereferenced unchecked, so call this only while the module of rm_home is
// loaded. It is asked for anew at each call and not kept over a reload.
game::RmHome& Room() { return *dynamic_cast<game::RmHome*>(eng::Mod(kRoom)); }

// Like Enter, but the clock is left at the room's first moment.
void EnterAtOnce(StoryRoom& r, const std::string& upto, const std::vector<std::string>& undo = {}) {
  r.StartLevel();
  // The names are walked in story order and the walk stops before `upto`, so `upto` and all that
  // follows stay unmarked. A name that is not in the list would mark every step.
  for (const std::string& ev : game::G().progress_names) {
    if (ev == upto) break;
    r.Progress()[ev] = {{"done", 1}, {"start", 1}};
  }
  // This has to come after the loop, which would otherwise write the erased records again.
  for (const std::string& ev : undo) r.Progress().erase(ev);
  // The room and the progress are written before the switch, so that the level load finds them in
  // place.
  r.Progress()["common"]["currentroom"] = kRoom;
  game::Common::Get()->LevelSwitch("level", {});
  // A fixed stretch of time instead of Settle, which would run on until the intro has played out
  // and leave nothing to skip.
  r->Advance(1.6);
}

// Counts the recorded calls whose text starts with `prefix`; rfind from position 0 can match only
// at the very start. It serves where the arguments after the item's name do not matter, while the
// spy's own count is given the whole call text.
size_t Calls(const svtest::Spy& spy, const std::string& prefix) {
  return static_cast<size_t>(std::count_if(spy.calls().begin(), spy.calls().end(),
                                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

// Rows and columns run from 1 to 4 in the object names, but the saved rows count from 0: Cell(3,
// 3) belongs to state[2][2].
std::string Cell(int r, int c) { return "obj_table_mmg_cell_" + std::to_string(r) + "_" + std::to_string(c); }

// The cells a press on the board finds.
std::vector<std::string> Pressable() {
  // The cells come out row by row, left to right, so an expected list must be written in the same
  // order to compare equal.
  std::vector<std::string> out;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 4; ++c)
      if (qvtest::Takes(eng::E(), Cell(r, c))) out.push_back(std::to_string(r) + "," + std::to_string(c));
  return out;
}

// A reference into the save itself: writing through it changes what the next Save stores. A test
// that wants to compare with an earlier board has to copy the value first, as later moves change
// it in place.
Json& Board(StoryRoom& r) { return game::Ensure(r.save(), {"progress", "std", "win_table"}); }

TEST(Home, TheIntroEndsOnceWatchedOrSkippedAndALaterEntryPlaysNone) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped" : "watched");
    StoryRoom r;
    // opn_home is taken back explicitly because the walk up to clk_firstclickhome may mark it;
    // with both steps open the entry plays the intro.
    EnterAtOnce(r, "clk_firstclickhome", {"opn_home"});
    svtest::Spy bbt("interface", {"BBTShow"});
    ASSERT_EQ(r.Shown(), kRoom);
    EXPECT_EQ(eng::O("vid_home_vid_magic_246").parent().name(), kRoom);
    EXPECT_FALSE(r.Done("opn_home"));
    if (skip) {
      r.TapWhenOffered(kVideoSkip);
      // Long enough for the skip to mark both steps, yet too short for the video's fade to finish,
      // so the two can be told apart.
      r->Advance(0.3);
      EXPECT_TRUE(r.Done("opn_home") && r.Done("clk_firstclickhome")) << "the skip ends it at once";
      EXPECT_GT(eng::O("vid_home_vid_magic_246").alpha(), 0) << "the video fades out";
    }
    // In the watched case nothing has been pressed, so this is where the video plays to its own
    // end; in the skipped case only the fade is left.
    r.Settle();
    EXPECT_TRUE(r.Done("opn_home") && r.Done("clk_firstclickhome"));
    EXPECT_FALSE(eng::Exists("vid_home_vid_magic_246"));
    EXPECT_TRUE(r.On("gfx_home_dlg_home_risalon1_zone"));
    EXPECT_FALSE(r.Locked());
    // Counted over the whole run, so a skip that showed the hint a second time when the video goes
    // away would fail here.
    EXPECT_EQ(bbt.count("BBTShow(bbt_opn_home, {})"), 1u);
    r->profiles().Save();
    r.Reload();
    EXPECT_TRUE(r.On("gfx_home_dlg_home_risalon1_zone"));
    EXPECT_FALSE(eng::O("vid_home_vid_magic_246").parent().exists()) << "no intro at a later entry";
  }
}

TEST(Home, TheFirstTalkLeadsIntoTheBookGameHalfASecondAfterItEndsReadOrSkipped) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped at its first phrase" : "read to its end");
    StoryRoom r;
    r.Enter(kRoom, "dlg_home_risalon1");
    r.Tap("gfx_home_dlg_home_risalon1_zone");
    r->Advance(0.5);
    if (skip) {
      r.TapWhenOffered(kTalkSkip);
    } else {
      for (int phrase = 1; phrase <= 3; ++phrase) {
        if (phrase == 3) {
          EXPECT_EQ(eng::O("spr_home_risalon1_book").alpha(), 1) << "the book faded in at the second phrase";
        }
        r.TapWhenOffered(kTalkContinue);
        // There is no wait after the third press: it ends the talk, and the delay checked below is
        // counted from that moment.
        if (phrase < 3) r->Advance(0.6);
      }
    }
    // Traced from the end of the talk: at 0.3 s the half second is not over and the home still
    // shows; the next 0.3 s bring it to 0.6 s, past the delay, and Settle then finishes the change
    // of room.
    r->Advance(0.3);
    EXPECT_TRUE(r.Done("dlg_home_risalon1"));
    EXPECT_EQ(r.Shown(), kRoom) << "the book game waits half a second";
    EXPECT_TRUE(r.Locked());
    r->Advance(0.3);
    r.Settle();
    EXPECT_EQ(r.Shown(), "mg_aboutbook");
    r.Reload();
    for (const char* g : {"gzz_home_homefireplace", "gzz_home_shelf", "gzz_home_table", "gzz_home_basement"})
      EXPECT_TRUE(r.On(g)) << g;
  }
}

TEST(Home, TheFireplaceGivesTheDrinkOnceWithTheMintFirstOrTheBowlBeforeTheHelmet) {
  for (bool mint_first : {true, false}) {
    SCOPED_TRACE(mint_first ? "mint first" : "bowl before the helmet");
    StoryRoom r;
    r.Enter(kRoom, "use_helmetwithwater");
    StoryRoom::Give("inv_helmetwithwater");
    StoryRoom::Give("inv_mint");
    // The bowl is not given by the test as the helmet and the mint are; it must come from the
    // steps already done.
    ASSERT_TRUE(r.InBar("inv_bowl"));
    svtest::Spy inv("interface", {"InventoryItemAdd"});
    r.OpenZoom("gzz_home_homefireplace");
    ASSERT_EQ(r.Zoom(), "zz_homefireplace");
    // The helmet goes before the mint in both cases. What differs is whether the bowl is dropped
    // after this pair or before it.
    auto helmet_and_mint = [&] {
      r.DragOn("inv_helmetwithwater", "gfx_homefireplace_helmetwithwater_zone");
      EXPECT_TRUE(r.Done("use_helmetwithwater"));
      r.DragOn("inv_mint", "gfx_homefireplace_mint_zone");
      EXPECT_TRUE(r.Done("use_mint"));
    };
    if (mint_first) {
      // With the brew ready, the bowl's drop does everything in one go: it scoops, ends
      // clk_droptocup and gives the drink, so no press on that zone is needed and the zone must be
      // gone.
      helmet_and_mint();
      r.DragOn("inv_bowl", "gfx_homefireplace_bowl_homefireplace_zone");
      EXPECT_TRUE(r.Done("clk_droptocup")) << "the scoop ends the cup step itself";
      EXPECT_FALSE(eng::Exists("gfx_homefireplace_clk_droptocup_zone"));
    } else {
      // Anywhere on the open zoom-in: the level's extra drop row.
      r.DragOn("inv_bowl", "zz_homefireplace");
      // The bowl counts as used although there is nothing to scoop yet. The cup stands waiting and
      // get_drink stays open until the helmet, the mint and a last press have followed.
      EXPECT_TRUE(r.Done("use_bowl_homefireplace"));
      EXPECT_TRUE(r.On("anm_homefireplace_anm_idle_drink")) << "the cup set down";
      EXPECT_EQ(eng::O("anm_homefireplace_anm_idle_drink").z(), 1);
      EXPECT_FALSE(r.Done("get_drink"));
      helmet_and_mint();
      EXPECT_FALSE(eng::Exists("anm_homefireplace_anm_idle_drink"));
      r.Press("gfx_homefireplace_clk_droptocup_zone");
    }
    EXPECT_TRUE(r.Done("get_drink"));
    EXPECT_TRUE(r.InBar("inv_drink"));
    EXPECT_FALSE(r.InBar("inv_bowl"));
    // Both orders must give the drink through one path only; a second add would show here even
    // though the bar would look the same.
    EXPECT_EQ(Calls(inv, "InventoryItemAdd(inv_drink"), 1u) << "the drink once";
    EXPECT_EQ(r.Zoom(), "") << "complete, it closes";
    EXPECT_FALSE(eng::O("gzz_home_homefireplace").visible());
  }
}

TEST(Home, SelenaHandsTheBatOnceReadSkippedOrLeftMidTalk) {
  for (int way : {0, 1, 2}) {
    SCOPED_TRACE(way == 0 ? "read" : way == 1 ? "skipped at its first phrase" : "left mid-talk");
    StoryRoom r;
    r.Enter(kRoom, "use_drink");
    ASSERT_TRUE(r.InBar("inv_drink"));
    // Back with the book: both residents stand, the book game's gate is gone.
    EXPECT_TRUE(eng::O("anm_home_anm_static_pers").visible() && eng::O("anm_home_anm_static_selen").visible());
    EXPECT_FALSE(eng::O("gmg_home_aboutbook").visible());
    EXPECT_FALSE(eng::Exists("anm_home_anm_mg_static"));
    svtest::Spy spy("interface", {"InventoryItemAdd", "BBTShow"});
    // The last argument keeps the drag from running on until all is at rest, so the talk is still
    // open when the clock has moved 1.5 s.
    r.DragOn("inv_drink", "gfx_home_drink_zone", false);
    r->Advance(1.5);
    EXPECT_FALSE(r.Done("use_drink")) << "the talk marks the drink";
    EXPECT_FALSE(r.InBar("inv_drink"));
    if (way == 2) {
      // The drink has left the bar but use_drink is still unmarked. The load therefore has to put
      // the drink back and arm its zone again, and must not give the bat.
      r.Reload();
      EXPECT_TRUE(r.InBar("inv_drink")) << "nothing lost: the drink is back";
      EXPECT_FALSE(r.Done("get_bat"));
      EXPECT_TRUE(r.On("gfx_home_drink_zone"));
      continue;
    }
    if (way == 1) {
      r.TapWhenOffered(kTalkSkip);
    } else {
      for (int phrase = 1; phrase <= 2; ++phrase) {
        r.TapWhenOffered(kTalkContinue);
        r->Advance(0.6);
      }
    }
    r.Settle();
    for (const char* ev : {"use_drink", "get_bat", "dlg_home_selena1"}) EXPECT_TRUE(r.Done(ev)) << ev;
    EXPECT_TRUE(r.InBar("inv_bat"));
    EXPECT_EQ(Calls(spy, "InventoryItemAdd(inv_bat"), 1u) << "the bat once";
    EXPECT_EQ(spy.count("BBTShow(bbt_home_after_selena1, {})"), 1u);
    EXPECT_FALSE(r.Locked());
    // She rests as the hand-over left her, and a reload shows the same.
    EXPECT_EQ(eng::O("anm_home_selena1").seq(), "give_end");
    // LookDiff tells the differences as text, so an empty string means the reloaded room looks
    // just as the live one did.
    const auto live = rmtest::SceneLook({kRoom});
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(rmtest::LookDiff(live, rmtest::SceneLook({kRoom})), "");
  }
}

TEST(Home, TheFloretRunsOnceWhetherTheNoteIsReadOrItsZonePressed) {
  for (bool by_note : {true, false}) {
    SCOPED_TRACE(by_note ? "the note read" : "the zone pressed");
    StoryRoom r;
    r.Enter(kRoom, "clk_floret");
    r.OpenZoom("gzz_home_table");
    ASSERT_TRUE(eng::O("spr_table_note_min").input()) << "the win gave the note its input";
    if (by_note) {
      // Reading takes two presses, one on the small note and one on spr_table_note; the step is
      // checked only after both.
      r.Press("spr_table_note_min");
      r.Press("spr_table_note");
    } else {
      r.Press("gfx_table_clk_floret_zone");
    }
    EXPECT_TRUE(r.Done("clk_floret"));
    // Either trigger must retire the other one too. If the zone or the small note stayed behind,
    // the floret could be run a second time.
    EXPECT_FALSE(eng::Exists("gfx_table_clk_floret_zone"));
    EXPECT_FALSE(eng::Exists("spr_table_note_min"));
    EXPECT_TRUE(r.On("spr_table_basreliefpart1") && r.On("spr_table_magicglove"));
    EXPECT_FALSE(r.Locked());
  }
}

TEST(Home, TheBoardsMiniZoomIsDeadBeforeTheFigurineAndAStartedBoardSurvivesAReload) {
  StoryRoom r;
  r.Enter(kRoom, "use_raderfigurine");
  r.OpenZoom("gzz_home_table");
  ASSERT_NE(Room().table(), nullptr) << "built at the first opening";
  EXPECT_FALSE(r.On("gfx_table_win_table_zone"));
  // The record may lack "start" altogether or hold another value; both count as a board not yet
  // started.
  EXPECT_FALSE(Board(r).contains("start") && Board(r)["start"] == 1);
  StoryRoom::Give("inv_raderfigurine");
  r.DragOn("inv_raderfigurine", "gfx_table_raderfigurine_zone");
  EXPECT_TRUE(r.Done("use_raderfigurine"));
  EXPECT_TRUE(eng::O("obj_table_win_table_zoom").visible()) << "the mini-zoom opens by itself";
  EXPECT_EQ(Board(r).value("start", 0), 1);
  r.Press(Cell(3, 3));
  // Row 3, column 3 on the board is index [2][2] in the save, and false is the value of a flipped
  // cell.
  EXPECT_EQ(Board(r)["state"][2][2], false);
  r->profiles().Save();
  r.Reload();
  EXPECT_FALSE(r.Done("win_table"));
  EXPECT_TRUE(r.On("gfx_table_win_table_zone")) << "armed again";
  r.OpenZoom("gzz_home_table");
  r.Press("gfx_table_win_table_zone");
  // Of the eight knight's moves from (3, 3), four leave the 4 by 4 board. (4,1), where the chip
  // began, is among the other four: a cell already flipped can still be stepped on.
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"1,2", "1,4", "2,1", "4,1"})) << "the knight's moves from (3, 3)";
  EXPECT_EQ(eng::O("obj_table_mmg_chip").x(), eng::O(Cell(3, 3)).x()) << "the saved board";
}

TEST(Home, TheCompanionStaysAwayFromItsBasementVisitToTheGrindstoneAlsoOverAReload) {
  StoryRoom r;
  r.Enter(kRoom, "use_helper_basement");
  auto drag_companion = [&](const std::string& target) {
    eng::Input& in = r->input();
    // Both points are measured before the drag starts, so the path stays a straight line even if
    // something moves on the way.
    const eng::Point2 at = qvtest::MiddleOf(r.engine(), "obj_helper_cursor_drag"),
                      to = qvtest::MiddleOf(r.engine(), target);
    in.MoveTo(at);
    in.DragStart(*r->scene().Find("obj_helper_cursor_drag"));
    // Twenty even steps with a frame after each, so the scene sees the pointer travel instead of
    // jump: k = 10 is the midpoint, and k = 20 lands exactly on the target before the release.
    for (int k = 1; k <= 20; ++k) {
      in.Move({at.x + (to.x - at.x) * k / 20, at.y + (to.y - at.y) * k / 20});
      r->Frame();
    }
    in.Release(to);
    r.Settle();
  };
  // It takes two drops: the first, on the gate, only opens the zoom-in and leaves the step open,
  // and the second, on the zone inside, does the step.
  drag_companion("gzz_home_basement");
  EXPECT_EQ(r.Zoom(), "zz_basement") << "dropped on the gate, it opens the basement";
  EXPECT_FALSE(r.Done("use_helper_basement"));
  drag_companion("gfx_basement_helper_basement_zone");
  EXPECT_TRUE(r.Done("use_helper_basement"));
  EXPECT_TRUE(eng::O("obj_helper_no_helper").visible()) << "away";
  EXPECT_TRUE(r.On("gfx_basement_potionofdecrease_zone"));
  r->profiles().Save();
  r.Reload();
  EXPECT_TRUE(eng::O("obj_helper_no_helper").visible()) << "still away after a reload";

  StoryRoom g;
  // The last argument takes get_stoneofforce back out of the done steps. The basement thus still
  // has something to fetch, which is why its gate must stay although the zoom-in closes.
  g.Enter(kRoom, "use_grindstone", {}, {"get_stoneofforce"});
  ASSERT_TRUE(g.InBar("inv_grindstone"));
  g.OpenZoom("gzz_home_basement");
  g.DragOn("inv_grindstone", "gfx_basement_grindstone_zone");
  // One drop of the grindstone finishes both steps, puts the axe in the bar and brings the
  // companion back.
  EXPECT_TRUE(g.Done("use_grindstone") && g.Done("get_axe"));
  EXPECT_TRUE(g.InBar("inv_axe"));
  EXPECT_EQ(g.Zoom(), "") << "closed with the stone of force still there";
  EXPECT_TRUE(g.On("gzz_home_basement")) << "its gate stays";
  EXPECT_FALSE(eng::O("obj_helper_no_helper").visible()) << "back";
  EXPECT_FALSE(g.Locked());
}

// The board from its begin state in the open mini-zoom.
void OpenBoard(StoryRoom& r) {
  // win_table is the step to be played, so the steps before it are done and the board has no move
  // on it yet.
  r.Enter(kRoom, "win_table");
  r.OpenZoom("gzz_home_table");
  r.Press("gfx_table_win_table_zone");
  // A failed ASSERT returns from this helper only; the calling test carries on and will fail at
  // its own checks.
  ASSERT_TRUE(eng::O("obj_table_win_table_zoom").visible());
}

TEST(TableBoard, OnlyKnightMovesTakeInputAndAMoveFlipsItsCellOnItsTimeline) {
  StoryRoom r;
  OpenBoard(r);
  // The chip starts at (4, 1), in a corner, where only two knight's moves stay on the board.
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"2,2", "3,3"}));
  const std::string value = "spr_table_mmg_cell_3_3_sh";
  EXPECT_EQ(eng::O(value).alpha(), 0);
  // Tap leaves the clock to the test, while Press would carry the move to its end. The steps below
  // add up from here: 0.55 s, 0.75 s and 1.0 s.
  r.Tap(Cell(3, 3));
  EXPECT_TRUE(r.Locked());
  EXPECT_TRUE(Pressable().empty()) << "no cell takes a press while the chip moves";
  r->Advance(0.55);
  EXPECT_EQ(eng::O(value).alpha(), 0) << "the flip shows from 0.6 s";
  r->Advance(0.2);
  EXPECT_GT(eng::O(value).alpha(), 0);
  EXPECT_TRUE(r.Locked());
  // The save is written only when the move is over, so a quit during it would find the board from
  // before the move.
  EXPECT_FALSE(Board(r).contains("state")) << "saved after the move";
  r->Advance(0.25);
  EXPECT_FALSE(r.Locked());
  // Four rows of cells, then the chip's place counted from 1. After the first move two cells are
  // false: (4, 1), which was so from the start, and (3, 3), where the chip now stands.
  EXPECT_EQ(Board(r)["state"], Json::parse("[[true,true,true,true],[true,true,true,true],[true,true,false,true],"
                                           "[false,true,true,true],[3,3]]"));
  EXPECT_EQ(eng::O("obj_table_mmg_chip").x(), eng::O(Cell(3, 3)).x());
  r.Settle();
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"1,2", "1,4", "2,1", "4,1"}));
}

TEST(TableBoard, TheScriptSolvesItInTwentyThreeMovesDroppingAPressWhileOneIsPending) {
  StoryRoom r;
  OpenBoard(r);
  eng::Call("zz_table", "SmartScreenShotStep");
  // Called with no time in between, while the first move is still pending: this call must be
  // dropped and not queued, or the count below would be off.
  eng::Call("zz_table", "SmartScreenShotStep");
  r->Advance(1.05);
  // The state's fifth element is the chip's pair of numbers. The size check leaves it out, so only
  // the four rows of cells are counted.
  int flipped = 0;
  for (const auto& row : Board(r)["state"].get<std::vector<Json>>())
    if (row.is_array() && row.size() == 4)
      for (const Json& v : row) flipped += v == false;
  EXPECT_EQ(flipped, 2) << "one move: the start cell and (3, 3)";
  // Starts at 2 because the two calls above made one move, so 22 more make 23. Each wait of 1.05 s
  // outlasts a move of 1.0 s; a shorter one would get the next call dropped. With 16 cells on the
  // board, a path of 23 moves has to visit some more than once.
  for (int i = 2; i <= 23; ++i) {
    eng::Call("zz_table", "SmartScreenShotStep");
    r->Advance(1.05);
  }
  EXPECT_TRUE(r.Lines("23 step autogame"));
  r.Settle();
  EXPECT_TRUE(r.Done("win_table"));
  EXPECT_TRUE(r.On("gfx_table_clk_floret_zone"));
  EXPECT_FALSE(eng::O("obj_table_win_table_zoom").visible());
  // A copy, kept to show that the skip and the script step called after the win leave the saved
  // board as it was.
  const Json saved = Board(r)["state"];
  EXPECT_NE(saved[4], Json::array({4, 1})) << "the winning move writes nothing";
  // The spy starts after the real win has played out, so it records only what the two late calls
  // cause.
  svtest::Spy hide("common_impl", {"MiniGameHide"});
  eng::Call(kRoom, "Skip");
  eng::Call("zz_table", "SmartScreenShotStep");
  r.Settle();
  EXPECT_EQ(hide.calls().size(), 0u) << "a skip after the win plays no second win";
  EXPECT_EQ(Board(r)["state"], saved);
}

TEST(TableBoard, AResetIsSavedTwiceASkipWinsUnsavedAndNeitherActsOffTheTable) {
  StoryRoom r;
  OpenBoard(r);
  r.Press(Cell(3, 3));
  r.Press(Cell(1, 2));
  const Json two = Board(r)["state"];
  // The skip is charged first, so that its refusal below can only come from the reset still
  // playing and not from a button that was not ready.
  r.Charge("int_button_skip");
  r.Tap(rmtest::kHudReset);
  // Checked before the clock moves: the chip's saved place is (4, 1) again while the reset is
  // still being shown and the input is locked.
  EXPECT_EQ(Board(r)["state"][4], Json::array({4, 1})) << "saved at once";
  EXPECT_TRUE(r.Locked());
  qvtest::PressOn(r.engine(), rmtest::kHudSkip, 0);
  r->Advance(0.95);
  EXPECT_FALSE(r.Locked());
  EXPECT_FALSE(r.Done("win_table")) << "no skip while the reset plays";
  EXPECT_EQ(Pressable(), (std::vector<std::string>{"2,2", "3,3"}));
  r.Press(Cell(2, 2));
  // The board after one move is the measure for the rest of the test: neither the calls made from
  // the shelf nor the winning skip may change it.
  const Json one = Board(r)["state"];
  r.CloseZoom();
  r.OpenZoom("gzz_home_shelf");
  // No button is offered there; asked by name, the room leaves the board.
  EXPECT_FALSE(qvtest::Takes(r.engine(), rmtest::kHudReset) || qvtest::Takes(r.engine(), rmtest::kHudSkip));
  // Called on the room directly, since the HUD offers no button here; the room itself has to see
  // that the open zoom-in is not the table.
  eng::Call(kRoom, "Reset");
  eng::Call(kRoom, "Skip");
  r.Settle();
  EXPECT_EQ(Board(r)["state"], one) << "another zoom-in's buttons leave the board";
  r.CloseZoom();
  r.OpenZoom("gzz_home_table");
  r.Press("gfx_table_win_table_zone");
  r.PressSkip();
  r.Settle();
  EXPECT_TRUE(r.Done("win_table"));
  EXPECT_EQ(Board(r)["state"], one) << "a skip saves nothing";
}

TEST(TableBoard, ADamagedSaveStartsFromTheBeginBoardWithATraceLine) {
  // Each text spoils the begin board in one way: a column of 5 where 4 is the last, a place that
  // is not a whole number, a first row of three cells, a 1 in place of true, and an object in
  // place of the list. A single fault must discard the whole state, not just the bad value.
  const char* damaged[] = {
      R"([[true,true,true,true],[true,true,true,true],[true,true,true,true],[false,true,true,true],[4,5]])",
      R"([[true,true,true,true],[true,true,true,true],[true,true,true,true],[false,true,true,true],[2.5,1]])",
      R"([[true,true,true],[true,true,true,true],[true,true,true,true],[false,true,true,true],[4,1]])",
      R"([[1,true,true,true],[true,true,true,true],[true,true,true,true],[false,true,true,true],[4,1]])",
      R"({"r": 4})",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    StoryRoom r;
    r.Enter(kRoom, "win_table");
    // The damage goes into the save after entering and is then stored and loaded again, so it
    // reaches the board the way a player's file would.
    Board(r)["state"] = Json::parse(text);
    r->profiles().Save();
    r.Reload();
    // The board is built when its zoom-in first opens, so the trace line is looked for only after
    // this.
    r.OpenZoom("gzz_home_table");
    EXPECT_TRUE(r.Lines("the saved state of table (win_table) is damaged"));
    r.Press("gfx_table_win_table_zone");
    EXPECT_EQ(Pressable(), (std::vector<std::string>{"2,2", "3,3"}));
  }
}

// A board saved with every cell dark, its win cut short by a quit: it wins
// as the table shows it, with no move to wait for.
TEST(TableBoard, ABoardSavedSolvedWinsAsItShows) {
  StoryRoom r;
  r.Enter(kRoom, "win_table");
  // All sixteen cells are false, and the chip stands at (2, 3), away from its starting cell, so
  // the state cannot pass for a fresh board.
  Board(r)["state"] = Json::parse(
      R"([[false,false,false,false],[false,false,false,false],[false,false,false,false],[false,false,false,false],[2,3]])");
  r->profiles().Save();
  r.Reload();
  r.OpenZoom("gzz_home_table");
  // Nothing on the board is pressed: opening the table's zoom-in alone must bring the win and
  // release the input.
  r.Settle();
  EXPECT_TRUE(r.Done("win_table"));
  EXPECT_FALSE(r.Locked());
}

}  // namespace

namespace {

// A step's damaged record counts as done where a later done step shows it:
// one of its table waits for it (the book game's pick-up for its win), a
// use drops the one item it gives, a step that runs it by itself is done,
// or it is an intro whose room's first entry is done. Otherwise it is
// played again.
TEST(LoadRepair, ADamagedStepIsDoneWhereALaterStepShowsIt) {
  struct Case {
    const char* what;
    // The step whose record is spoiled before the load.
    const char* damaged;
    Json value;  // the record, or its done when `whole` is false
    // True puts `value` in place of the entire record; false changes only its "done" and leaves
    // whatever else the record holds.
    bool whole;
    const char* upto;  // every step before it done
    // Whether the load should count the damaged step as done.
    bool done;
  };
  // The firefly shows the rule: its record is -1 in three cases. With the steps before
  // get_bonywings or before get_horn2 done, a later step proves the catch and it counts as done;
  // with only those before use_nettle done, nothing proves it and it has to be played again.
  const Case cases[] = {
      {"the book's win, its pick-up done", "win_aboutbook", nullptr, false, "get_skull3", true},
      {"the book's win as a number, its pick-up done", "win_aboutbook", 7, true, "get_skull3", true},
      {"the book's win, nothing after it done", "win_aboutbook", "x", false, "win_aboutbook", false},
      {"the book's win saved as null, nothing after it done", "win_aboutbook", nullptr, true, "win_aboutbook", false},
      {"the book's win emptied of its flags, its pick-up done", "win_aboutbook", Json::object(), true, "get_skull3", true},
      {"the firefly, its use done", "get_firefly", -1, true, "get_bonywings", true},
      {"the firefly, the net not yet used", "get_firefly", -1, true, "use_nettle", false},
      {"the lake's intro, marked with its first entry", "clk_firstclick3", 2.5, false, "get_twig", true},
      {"the firefly, caught by the net's use", "get_firefly", -1, true, "get_horn2", true},
      {"the companion, given by the entry's intro", "get_helper", 2147483648LL, true, "clk_firstclick1", true},
      {"the chest's game, the horse it hands over used", "win_chestminiho", nullptr, true, "get_carpenter", true},
      {"the cellar's game, the meat it hands over used", "win_cellarminiho", "x", false, "use_file_stable", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoryRoom r;
    // The hook must be set before Enter, which fills in the progress and then loads; damage
    // written any earlier would be overwritten by that filling. It holds `r` and `c` by reference,
    // and both live to the end of the loop's pass.
    r.before_load = [&r, &c] {
      if (c.whole)
        r.Progress()[c.damaged] = c.value;
      else
        r.Progress()[c.damaged]["done"] = c.value;
    };
    r.Enter(kRoom, c.upto);
    EXPECT_EQ(r.Done(c.damaged), c.done);
    // The trace line about counting the step as done must appear exactly when the step was
    // repaired, and be absent when it is to be played again.
    EXPECT_EQ(r.Lines(std::string("/") + c.damaged + " done, as "), c.done);
    // The damage is reported in either outcome. The path in the line ends at the step when the
    // whole record is bad, and at its "done" when only that is.
    EXPECT_TRUE(r.Lines(std::string("/") + c.damaged + (c.whole ? " is " : "/done is "))) << "the damage is told";
  }
}

}  // namespace
