// The king's study on the real main story: the king's two talks and the
// chains key, the collection case with its small game, the desk with its
// flashback and the letter, the secretaire's strands.
#include <gtest/gtest.h>

#include "game/levels/common/sound.h"
#include "game/levels/level/rm_cabinet/rm_cabinet.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::In;
using rmtest::Playing;
using rmtest::PlayingIn;
using rmtest::StoryRoom;
using rmtest::Until;

// The king's looks are told apart by three video objects: chained, sitting freed, and the clip
// that plays between the two. The tests read the state of the story from which of them plays in
// the room.
constexpr const char* kFettered = "vid_cabinet_vid_king_in_fetters_stat_71";
constexpr const char* kFreedLoop = "vid_cabinet_vid_king_stat_61";
constexpr const char* kFreed = "vid_cabinet_vid_king_freed_126";

// The module is looked up afresh at each call, so no pointer is kept across a reload. The cast
// gives null when the module is of another type.
game::RmCabinet* Cabinet() { return dynamic_cast<game::RmCabinet*>(eng::Mod("rm_cabinet")); }

// This is also false while there is no CommonImpl, so a check that nobody talks passes in that
// case too.
bool Talking() { return game::CommonImpl::Get() && game::CommonImpl::Get()->conversation.running(); }

// Counts the entries with this name instead of asking whether one is there, so an item handed over
// twice shows up as 2. Without an inventory module the answer is 0.
int BarCount(StoryRoom& r, const std::string& item) {
  int n = 0;
  if (auto* bar = r.engine().modules().Find<game::IntInventory>("int_inventory"))
    for (const auto& e : bar->objects()) n += e.name == item;
  return n;
}

// One click on the talk's continue button, then half a second for the next phrase to come up.
void Next(StoryRoom& r) {
  eng::Call("common_impl", "ContinueClick");
  r->Advance(0.5);
}

// The chains key dropped on the king, the freed video played to its end.
void FreeTheKing(StoryRoom& r) {
  StoryRoom::Give("inv_chainskey");
  r.Settle();
  // The final false is passed where a test goes on to watch the steps after the drop. Drags
  // without it are followed at once by checks of the end state.
  r.DragOn("inv_chainskey", "gfx_cabinet_chainskey_zone", false);
  // A failed ASSERT returns from this helper alone; the calling test goes on with its next line.
  ASSERT_TRUE(Until(r, [] { return Playing(kFreed); }, 3));
  EXPECT_TRUE(r.Locked());
  ASSERT_TRUE(Until(r, Talking, 8));
}

// Both events stay open until the talk has ended, so a talk broken off counts as never held. With
// both marked, the second reload starts nothing.
TEST(Cabinet, TheFirstTalkStartsOnEntryAndMarksItsEventsOnlyAtItsEnd) {
  StoryRoom r;
  // The second argument names the event the story stands at: what comes before it is done, and it
  // is still open itself.
  r.Enter("rm_cabinet", "opn_cabinet");
  ASSERT_TRUE(Talking()) << "the first entry starts the talk";
  // The negation covers both conditions together, so it holds for a king already hidden as well as
  // for one that is still partly faded.
  EXPECT_FALSE(eng::O(kFettered).visible() && eng::O(kFettered).alpha() == 1) << "the king fades while he talks";
  Next(r);
  // Quit during the talk: the next entry starts it again.
  r.Reload();
  EXPECT_FALSE(r.Done("opn_cabinet"));
  ASSERT_TRUE(Talking());
  // The talk has begun again from its first phrase, so the click made before the reload does not
  // count towards these three.
  for (int n = 1; n <= 3; ++n) Next(r);
  EXPECT_TRUE(game::SoundIsPlaying("aud_minitrack2"));
  r.Settle();
  EXPECT_FALSE(Talking());
  EXPECT_TRUE(r.Done("opn_cabinet") && r.Done("dlg_cabinet_king1"));
  // The end of the talk swaps the zones: the place for the key becomes live, and the talk's own
  // zone is gone altogether, not merely switched off.
  EXPECT_TRUE(r.On("gfx_cabinet_chainskey_zone"));
  EXPECT_FALSE(eng::Exists("gfx_cabinet_dlg_cabinet_king1_zone"));
  EXPECT_TRUE(PlayingIn(kFettered, "rm_cabinet"));
  r.Reload();
  EXPECT_FALSE(Talking()) << "once";
}

// The second talk skipped at each phrase, played through, or clicked
// through while the chains still fly: both items once, all four marked.
TEST(Cabinet, TheSecondTalkHandsOverBothItemsOnceWhereverItEnds) {
  struct Case {
    const char* name;
    int skip_at;  // 0: played through
    double pause; // after each click
  };
  const Case cases[] = {{"skipped at phrase 1", 1, 0.5}, {"skipped at phrase 2", 2, 0.5},
                        {"skipped at phrase 3", 3, 0.5}, {"skipped at phrase 4", 4, 0.5},
                        {"played through", 0, 0.5},      {"clicked through with the chains flying", 0, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own room, so the item counts start from nothing and an exact 1 can be
    // expected every time.
    StoryRoom r;
    r.Enter("rm_cabinet", "use_chainskey");
    FreeTheKing(r);
    EXPECT_FALSE(r.Locked());
    EXPECT_FALSE(eng::Exists("gfx_cabinet_chainskey_zone"));
    // With skip_at 3 the loop clicks at n = 1 and 2 and stops, so the skip falls on phrase 3. With
    // 0 it never stops early and clicks four times; at a pause of 0.02 that is 0.08 s in all, too
    // short for the chains to land.
    for (int n = 1; n < 5 && n != c.skip_at; ++n) {
      eng::Call("common_impl", "ContinueClick");
      r->Advance(c.pause);
    }
    if (c.skip_at) eng::Call("common_impl", "SkipClick");
    r.Settle();
    EXPECT_FALSE(Talking());
    for (const char* ev : {"use_chainskey", "get_magicchains", "get_mothermedalion", "dlg_cabinet_king2"})
      EXPECT_TRUE(r.Done(ev)) << ev;
    EXPECT_EQ(BarCount(r, "inv_magicchains"), 1);
    EXPECT_EQ(BarCount(r, "inv_mothermedalion"), 1);
    EXPECT_FALSE(r.InBar("inv_chainskey"));
    // The clip must be removed and its loop must take over. A clip left behind would put a second
    // king in the room.
    EXPECT_FALSE(eng::Exists(kFreed));
    EXPECT_TRUE(PlayingIn(kFreedLoop, "rm_cabinet")) << "the freed king sits in the study";
    EXPECT_FALSE(In(kFettered, "rm_cabinet"));
    EXPECT_FALSE(r.Locked());
  }
}

// After a reload the king follows from the marked events, not from the video that was running:
// chained while use_chainskey is open, freed once it is done, and absent once clk_goonbalcony is
// done.
TEST(Cabinet, AReloadKeepsTheKingAsTheStoryLeftHim) {
  {
    SCOPED_TRACE("in the middle of the freed video: chained, the key's place live");
    StoryRoom r;
    r.Enter("rm_cabinet", "use_chainskey");
    StoryRoom::Give("inv_chainskey");
    r.Settle();
    r.DragOn("inv_chainskey", "gfx_cabinet_chainskey_zone", false);
    ASSERT_TRUE(Until(r, [] { return Playing(kFreed); }, 3));
    // The save falls while the clip plays. The key has been dropped by then, but use_chainskey is
    // not yet marked, so the reload goes back to the state before the drop.
    r->profiles().Save();
    r.Reload();
    EXPECT_FALSE(r.Done("use_chainskey"));
    EXPECT_TRUE(PlayingIn(kFettered, "rm_cabinet"));
    EXPECT_TRUE(r.On("gfx_cabinet_chainskey_zone"));
    EXPECT_FALSE(Talking());
  }
  {
    SCOPED_TRACE("after the talk");
    StoryRoom r;
    // The third argument lists events to count as done on top of the story's place, and the fourth
    // lists events to keep open. The balcony is held open here because, once done, it takes the
    // king away.
    r.Enter("rm_cabinet", "dlg_cabinet_king2", {"dlg_cabinet_king2", "get_magicchains", "get_mothermedalion"},
            {"clk_goonbalcony"});
    EXPECT_FALSE(In(kFettered, "rm_cabinet")) << "no chained king after the chains key";
    EXPECT_TRUE(PlayingIn(kFreedLoop, "rm_cabinet"));
    EXPECT_EQ(BarCount(r, "inv_magicchains"), 1);
  }
  {
    SCOPED_TRACE("after the story went on at the balcony: no king");
    StoryRoom r;
    r.Enter("rm_cabinet", "use_mothermedalion");
    // Checks the premise first: unless the balcony event is done, the missing king below would
    // prove nothing about it.
    ASSERT_TRUE(r.Done("clk_goonbalcony"));
    EXPECT_FALSE(In(kFettered, "rm_cabinet")) << "no king at all";
    EXPECT_FALSE(In(kFreedLoop, "rm_cabinet"));
    EXPECT_FALSE(Playing(kFettered) || Playing(kFreedLoop));
  }
}


// The case with its box open and both gems in the bar, the zoom-in open.
void AtTheCase(StoryRoom& r) {
  // The two events named last are kept open so that the small game is still to be played when the
  // gems go in.
  r.Enter("rm_cabinet", "use_gembettle", {}, {"win_collection", "get_stoneforce"});
  StoryRoom::Give("inv_gembettle");
  StoryRoom::Give("inv_gemdragonfly");
  r.Settle();
  r.OpenZoom("gzz_cabinet_collection");
  ASSERT_EQ(r.Zoom(), "zz_collection");
}

// Null means that no game has been recorded, while an empty object means a started game with
// nothing found. The door test depends on that difference. Call it again for each check, as the
// record changes during play.
const eng::Json* SavedFinds() {
  const eng::Json* rec = game::ProgressRecord("std", "win_collection");
  return rec ? game::Find(*rec, {"state", "find"}) : nullptr;
}

TEST(Cabinet, TheDoorsOpenOnlyAfterTheSecondGemInEitherOrder) {
  for (bool beetle_first : {true, false}) {
    SCOPED_TRACE(beetle_first ? "beetle first" : "dragonfly first");
    StoryRoom r;
    AtTheCase(r);
    // Item and zone must belong to the same gem, so both are chosen by the same flag here and in
    // the drags below.
    const std::string first = beetle_first ? "inv_gembettle" : "inv_gemdragonfly";
    const std::string second = beetle_first ? "inv_gemdragonfly" : "inv_gembettle";
    r.DragOn(first, beetle_first ? "gfx_collection_gembettle_zone" : "gfx_collection_gemdragonfly_zone");
    EXPECT_FALSE(r.Locked());
    EXPECT_FALSE(eng::O("anm_collection_anm_doors").visible());
    EXPECT_EQ(SavedFinds(), nullptr) << "no game yet";
    EXPECT_EQ(r.Zoom(), "zz_collection");
    r.DragOn(second, beetle_first ? "gfx_collection_gemdragonfly_zone" : "gfx_collection_gembettle_zone", false);
    ASSERT_NE(SavedFinds(), nullptr) << "the empty board is saved before the doors open";
    // The record exists before the doors have moved, so a save taken while they open already holds
    // the started game.
    EXPECT_TRUE(SavedFinds()->empty());
    EXPECT_TRUE(r.Locked());
    ASSERT_TRUE(Until(r, [] { return eng::O("anm_collection_anm_doors").visible(); }, 3));
    ASSERT_TRUE(Until(r, [] { return eng::O("spr_collection_win_collection_taskpanel").visible(); }, 3));
    EXPECT_TRUE(r.Locked()) << "until the panel has faded in";
    // The panel counts as visible from the start of its fade, so visibility alone does not mean
    // that the player may act. The 0.6 s outlasts the fade, and the lock must be off by then.
    r->Advance(0.6);
    EXPECT_FALSE(r.Locked());
    // While the zoom-in is open the panel hangs under the frame's object, not under the zoom-in.
    // The parent's name therefore tells whether it is on show, and it must change back on closing.
    EXPECT_EQ(eng::O("spr_collection_win_collection_taskpanel").parent().name(), "int_frame_subroom_impl");
    EXPECT_TRUE(r.Done("use_gembettle") && r.Done("use_gemdragonfly"));
    EXPECT_FALSE(eng::Exists("spr_cabinet_door_closed"));
    // Closing takes the panel away at once; opening shows it again.
    r.CloseZoom();
    EXPECT_NE(eng::O("spr_collection_win_collection_taskpanel").parent().name(), "int_frame_subroom_impl");
    r.OpenZoom("gzz_cabinet_collection");
    EXPECT_EQ(eng::O("spr_collection_win_collection_taskpanel").parent().name(), "int_frame_subroom_impl");
  }
}

TEST(Cabinet, TheCollectionHintTakesTheFirstTaskNotFound) {
  StoryRoom r;
  r.Enter("rm_cabinet", "win_collection");
  r.OpenZoom("gzz_cabinet_collection");
  ASSERT_NE(Cabinet(), nullptr);
  ASSERT_NE(Cabinet()->collection(), nullptr);
  // The spy writes down calls as text, name and arguments together, from here on. Counts are
  // running totals, so a later check has to allow for earlier calls.
  svtest::Spy spy("common_impl", {"HintShowAnm"});
  auto hint = [] { game::CommonImpl::Get()->hint.at("win_collection").customhint(); };
  hint();
  EXPECT_EQ(spy.count("HintShowAnm(spr_collection_aaa)"), 1u);
  r.Press("spr_collection_aaa");
  r.Press("spr_collection_ccc");
  hint();
  // With aaa and ccc found, the first gap in the order is bbb. A hint that went by the last find
  // would point at ddd instead.
  EXPECT_EQ(spy.count("HintShowAnm(spr_collection_bbb)"), 1u);
  // Task 1 belongs to aaa and is dimmed to 0.2 once found; task 2 belongs to bbb and stays at full
  // strength.
  EXPECT_NEAR(eng::O("spr_collection_task_1").alpha(), 0.2, 1e-6);
  EXPECT_NEAR(eng::O("spr_collection_task_2").alpha(), 1, 1e-6);
}

// A record the game refuses gives the start board, and the hint points
// where that board asks, not where the raw record would.
TEST(Cabinet, TheCollectionHintReadsTheBoardAsTheGameTookIt) {
  // Two records that play does not leave behind: all six found, though the winning find is never
  // saved, and a name the board does not have. Read raw, the second would send the hint to bbb,
  // since aaa is marked as found.
  const eng::Json all = {{"find", {{"aaa", true}, {"bbb", true}, {"ccc", true}, {"ddd", true}, {"eee", true}, {"fff", true}}}};
  const eng::Json stranger = {{"find", {{"aaa", true}, {"zzz", true}}}};
  for (const eng::Json& bad : {all, stranger}) {
    SCOPED_TRACE(bad.dump());
    StoryRoom r;
    // The bad state is put in before the room loads, so it goes through the same reading as a
    // saved game.
    r.before_load = [&r, &bad] { r.Progress()["win_collection"]["state"] = bad; };
    r.Enter("rm_cabinet", "win_collection");
    r.OpenZoom("gzz_cabinet_collection");
    ASSERT_NE(Cabinet()->collection(), nullptr);
    // Both records mark aaa as found. That it can be clicked again shows that the record was
    // dropped whole, with no valid part kept.
    EXPECT_TRUE(eng::O("spr_collection_aaa").input()) << "the board starts afresh";
    svtest::Spy spy("common_impl", {"HintShowAnm"});
    game::CommonImpl::Get()->hint.at("win_collection").customhint();
    // The whole list is compared, so a second hint, even to another place, fails too.
    EXPECT_EQ(spy.calls(), std::vector<std::string>{"HintShowAnm(spr_collection_aaa)"});
  }
}

// The sixth find saves five, marks both events 0.4 s later and shows the
// dialog; its close flies the stone in, and a later dialog ends its own way.
TEST(Cabinet, TheSixthFindWinsAfterItsPauseAndTheDialogsCloseGivesTheStone) {
  StoryRoom r;
  r.Enter("rm_cabinet", "win_collection");
  r.OpenZoom("gzz_cabinet_collection");
  for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee"}) r.Press(std::string("spr_collection_") + k);
  ASSERT_NE(SavedFinds(), nullptr);
  EXPECT_EQ(SavedFinds()->size(), 5u);
  // Tap leaves the clock to the test, which needs to look inside the pause that follows the last
  // find.
  r.Tap("spr_collection_fff");
  ASSERT_NE(SavedFinds(), nullptr);
  EXPECT_EQ(SavedFinds()->size(), 5u) << "the winning find is not saved";
  EXPECT_FALSE(SavedFinds()->contains("fff"));
  EXPECT_TRUE(r.Locked());
  // The two steps bracket the pause of 0.4 s: at 0.3 s nothing may be marked, at 0.5 s both events
  // must be.
  r->Advance(0.3);
  EXPECT_FALSE(r.Done("win_collection"));
  r->Advance(0.2);
  EXPECT_TRUE(r.Done("win_collection") && r.Done("get_stoneforce"));
  EXPECT_FALSE(eng::O("gzz_cabinet_collection").visible());
  r.Settle();
  EXPECT_EQ(r.Zoom(), "");
  // Event and item come apart here: get_stoneforce is already marked, but the stone reaches the
  // bar when the dialog is closed.
  EXPECT_FALSE(r.InBar("inv_stoneforce")) << "not before the dialog closes";
  qvtest::PressOn(r.engine(), "obj_int_dialog_ho_exit");
  EXPECT_TRUE(r.InBar("inv_stoneforce"));
  EXPECT_FALSE(eng::Exists("spr_cabinet_stones"));
  // The hook has to be cleared after its one run, or the close of some later dialog would run the
  // stone's ending again.
  EXPECT_FALSE(game::CommonImpl::Get()->DialogHo_Hide_Custom) << "the hook is one-shot";
  r.Reload();
  EXPECT_FALSE(eng::O("gzz_cabinet_collection").visible());
  EXPECT_TRUE(r.InBar("inv_stoneforce"));
}


// The portraits in two orders, the flashback skipped on its first page or
// watched to its fourth: the same timeline after it, all four marked.
TEST(Cabinet, TheThirdPortraitRunsTheFlashbackAndTheDeskReopensFromItsGate) {
  const std::vector<std::vector<std::string>> orders = {{"osvald", "king", "queen"}, {"queen", "osvald", "king"}};
  for (const auto& order : orders)
    for (bool skip : {true, false}) {
      SCOPED_TRACE(order[0] + " first, " + (skip ? "skipped on page 1" : "watched"));
      StoryRoom r;
      r.Enter("rm_cabinet", "use_osvaldportrait");
      for (const std::string& w : order) StoryRoom::Give("inv_" + w + "portrait");
      r.Settle();
      r.OpenZoom("gzz_cabinet_desk");
      svtest::Spy spy("interface", {"BBTShow"});
      svtest::Spy fb("common_impl", {"FlashbackShow", "FlashbackHide"});
      // The first two portraits are marked at once and leave the desk open, whichever they are.
      // The third takes another path and is dragged outside the loop.
      for (int i = 0; i < 2; ++i) {
        r.DragOn("inv_" + order[size_t(i)] + "portrait", "gfx_desk_" + order[size_t(i)] + "portrait_zone");
        EXPECT_TRUE(r.Done("use_" + order[size_t(i)] + "portrait"));
        EXPECT_EQ(r.Zoom(), "zz_desk");
      }
      const std::string third = "use_" + order[2] + "portrait";
      r.DragOn("inv_" + order[2] + "portrait", "gfx_desk_" + order[2] + "portrait_zone", false);
      ASSERT_TRUE(Until(r, [] { return game::Common::Get()->GetCurrentSubRoom().empty(); }, 3)) << "the desk closes";
      // Checked at the moment the desk has closed, this fixes the order: first the desk goes, then
      // the flashback starts, within a second.
      EXPECT_EQ(fb.count("FlashbackShow(1, function)"), 0u);
      ASSERT_TRUE(Until(r, [&] { return fb.count("FlashbackShow(1, function)") == 1; }, 1));
      EXPECT_FALSE(r.Done(third)) << "the flashback marks it";
      // The lock is off while the flashback shows, and comes back once it hides, for the steps
      // that follow on their own.
      EXPECT_FALSE(r.Locked());
      // For a skipped run the limit is 0 and no page is turned. A watched run clicks four times, a
      // second apart.
      for (int page = 1; page <= (skip ? 0 : 4); ++page) {
        r->Advance(1);
        eng::Call("int_dialog_story", "ContinueClick");
      }
      if (skip) eng::Call("int_dialog_story", "SkipClick");
      r->Advance(0.05);
      EXPECT_EQ(fb.count("FlashbackHide()"), 1u);
      EXPECT_TRUE(r.Locked());
      // Counted from the click that ends the flashback: 0.05 + 0.5 = 0.55 s is still short of the
      // 0.6 s gate, and the next 0.1 s makes 0.65 and passes it. Another 0.5 s gives 1.15 s, just
      // after the box is due at 1.1 s. Changing one step moves the later checks.
      r->Advance(0.5);
      EXPECT_EQ(r.Zoom(), "") << "the desk reopens 0.6 s after the room returns";
      r->Advance(0.1);
      EXPECT_EQ(r.Zoom(), "zz_desk");
      r->Advance(0.5);
      EXPECT_TRUE(eng::O("anm_desk_anm_box").playing()) << "the box opens 0.5 s later";
      // The flashback's event is still open while the box moves; it is marked once the rest has
      // played out.
      EXPECT_FALSE(r.Done("clk_flashback3"));
      r.Settle();
      for (const char* ev : {"use_osvaldportrait", "use_kingportrait", "use_queenportrait", "clk_flashback3"})
        EXPECT_TRUE(r.Done(ev)) << ev;
      EXPECT_EQ(spy.count("BBTShow(bbt_after_flashback_cabinet, {})"), 1u);
      EXPECT_FALSE(r.Locked());
      EXPECT_TRUE(r.On("spr_desk_osvaldletter") && r.On("spr_desk_magicnecklace"));
      // These names do not follow the pattern of the portraits' events, so they are written out
      // and not built from the order.
      for (const char* copy : {"spr_cabinet_portraitoswald", "spr_cabinet_portraitking", "spr_cabinet_portraitgueen"})
        EXPECT_TRUE(eng::O(copy).visible()) << copy;
    }
}

// The letter: the hint follows it open, closed and opening; it is taken only
// while it lies open, and flies from the opened letter.
TEST(Cabinet, TheLetterIsHintedWhereItLiesAndTakenOnlyWhileOpen) {
  StoryRoom r;
  r.Enter("rm_cabinet", "get_osvaldletter");
  r.OpenZoom("gzz_cabinet_desk");
  svtest::Spy spy("common_impl", {"HintShowAnm"});
  auto hint = [] { game::CommonImpl::Get()->hint.at("get_osvaldletter").customhint(); };
  hint();
  EXPECT_EQ(spy.count("HintShowAnm(spr_desk_osvaldletter)"), 1u);
  // Closed, the take answers nothing.
  eng::Call("rm_cabinet", "get_osvaldletter");
  r.Settle();
  // The call went straight to the module, past any click zone, so it is the handler itself that
  // has to refuse while the letter is closed.
  EXPECT_FALSE(r.Done("get_osvaldletter"));
  // Still fading in, it counts as closed.
  r.Tap("spr_desk_osvaldletter");
  r->Advance(0.05);
  // These two make sure that 0.05 s really landed inside the fade. Without them the next hint
  // could be tested on a letter fully open or not yet moving.
  ASSERT_GT(eng::O("spr_desk_letter_big").alpha(), 0);
  ASSERT_LT(eng::O("spr_desk_letter_big").alpha(), 1);
  hint();
  // The total is 2 because the first hint, given before the letter was touched, is still in the
  // count.
  EXPECT_EQ(spy.count("HintShowAnm(spr_desk_osvaldletter)"), 2u);
  r.Settle();
  // Full alpha is the sign of an open letter, so the comparison is exact; anything below 1 counts
  // as closed.
  ASSERT_EQ(eng::O("spr_desk_letter_big").alpha(), 1) << "the letter lies open";
  hint();
  EXPECT_EQ(spy.count("HintShowAnm(spr_desk_letter_big)"), 1u);
  // The spy only listens: the call still goes through, as the letter in the bar shows further
  // down.
  svtest::Spy flight("interface", {"InventoryItemAdd"});
  r.Press("spr_desk_letter_big_fly");
  EXPECT_TRUE(r.Done("get_osvaldletter"));
  ASSERT_FALSE(flight.calls().empty());
  // rfind with position 0 tests for a prefix. It pins the item and the sprite it flies from, and
  // leaves the remaining arguments open.
  EXPECT_EQ(flight.calls().front().rfind("InventoryItemAdd(inv_osvaldletter, spr_desk_letter_big_fly", 0), 0u)
      << flight.calls().front();
  EXPECT_TRUE(r.InBar("inv_osvaldletter"));
  EXPECT_FALSE(eng::Exists("spr_desk_osvaldletter"));
  EXPECT_EQ(eng::O("spr_desk_letter_big").alpha(), 0) << "taking it closes it";
  EXPECT_FALSE(eng::O("spr_desk_letter_big").input());
}


// The look of the secretaire and of its copy in the room.
std::string SecretaireLook() {
  const char* objs[] = {"spr_cabinet_mermaid_tr", "spr_cabinet_triton_tr", "spr_cabinet_casket_close",
                        "spr_cabinet_casket_open", "spr_cabinet_keypart1", "spr_cabinet_flashhelmet", "spr_cabinet_lion",
                        "spr_cabinet_lion_key", "spr_cabinet_open_liondoor", "spr_cabinet_key",
                        "spr_cabinet_coversecretair_1", "gfx_secretaire_mermaid_zone", "gfx_secretaire_triton_zone",
                        "gfx_secretaire_clk_marmaidtriton_zone", "spr_secretaire_keypart1", "spr_secretaire_flashhelmet",
                        "gfx_secretaire_lionring_zone", "gfx_secretaire_clk_lionringset_zone",
                        "spr_secretaire_flaregunbase", "spr_secretaire_coatofarms", "gfx_secretaire_secretairekey_zone",
                        "gfx_secretaire_clk_opensecretaire_zone", "gfx_secretaire_win_secretaire_zone",
                        "spr_secretaire_casket_mermaid_tr", "anm_secretaire_casket", "anm_secretaire_lion",
                        "anm_secretaire_box"};
  std::string out;
  for (const char* name : objs) {
    eng::Obj o(name);
    // A visible, clickable, inactive object at frame 12 of a sequence "idle" reads "vi- idle@9".
    // Frames from 9 up count as equal, so an animation may have run on to a different point, while
    // 0 to 8 must match. A removed object reads "gone", which differs from a hidden one.
    out += std::string(name) + "=" +
           (!o.exists() ? std::string("gone")
                        : std::string(o.visible() ? "v" : "-") + (o.input() ? "i" : "-") + (o.active() ? "a" : "-") +
                              " " + o.seq() + "@" + std::to_string(std::min(o.frame(), 9))) +
           "\n";
  }
  return out;
}

// The three strands interleaved: a reload gives the look the play left,
// and the opened secretaire's game, left unsolved, gives the hint back and
// keeps its board.
TEST(Cabinet, TheSecretairesStrandsInterleaveAndAReloadRebuildsTheirLook) {
  StoryRoom r;
  // The long list holds back the events the test plays itself, so that all three strands are open
  // at the same time.
  r.Enter("rm_cabinet", "use_mermaid", {"get_lionring"},
          {"use_lionring", "clk_lionringset", "get_flaregunbase", "get_coatofarms", "use_secretairekey",
           "clk_opensecretaire", "win_secretaire", "get_poison", "get_triton"});
  for (const char* item : {"inv_mermaid", "inv_triton", "inv_lionring", "inv_secretairekey"}) StoryRoom::Give(item);
  r.Settle();
  r.OpenZoom("gzz_cabinet_secretaire");
  // The lion ring goes in between the two figures on purpose: a step in one strand must neither
  // open nor block the joint zone of another.
  r.DragOn("inv_triton", "gfx_secretaire_triton_zone");
  EXPECT_FALSE(r.On("gfx_secretaire_clk_marmaidtriton_zone")) << "only after both figures";
  r.DragOn("inv_lionring", "gfx_secretaire_lionring_zone");
  r.DragOn("inv_mermaid", "gfx_secretaire_mermaid_zone");
  EXPECT_TRUE(r.On("gfx_secretaire_clk_marmaidtriton_zone"));
  r.Press("gfx_secretaire_clk_lionringset_zone");
  r.Press("gfx_secretaire_clk_marmaidtriton_zone");
  EXPECT_TRUE(eng::O("spr_cabinet_flashhelmet").visible());
  // The helmet already shows in the room's copy, but in the zoom-in it cannot be taken until the
  // key part has been lifted.
  EXPECT_FALSE(r.On("spr_secretaire_flashhelmet")) << "the helmet waits for the key part";
  r.Press("gfx_secretaire_keypart1");
  EXPECT_TRUE(r.InBar("inv_keypart"));
  r.Press("gfx_secretaire_coatofarms");
  r.DragOn("inv_secretairekey", "gfx_secretaire_secretairekey_zone");
  svtest::Spy mg("common_impl", {"MiniGameShow", "MiniGameHide"});
  r.Press("gfx_secretaire_clk_opensecretaire_zone");
  EXPECT_EQ(mg.count("MiniGameShow(secretaire)"), 1u) << "the game's overlay opens at once";
  EXPECT_TRUE(eng::O("obj_secretaire_win_secretaire_zoom").visible());
  // A press on the overlay away from the chips closes it, unsolved.
  r->input().MoveTo({512, 650});
  r->input().Down({512, 650});
  r->input().Up({512, 650});
  r.Settle();
  EXPECT_EQ(mg.count("MiniGameHide(secretaire)"), 1u);
  EXPECT_FALSE(eng::O("obj_secretaire_win_secretaire_zoom").visible());
  // The overlay was closed without a move, so the board must still equal the starting one.
  EXPECT_EQ(Cabinet()->chips()->state, game::chips3::Begin());
  r.Press("gfx_secretaire_flashhelmet");
  EXPECT_TRUE(r.InBar("inv_flashhelmet"));
  EXPECT_FALSE(eng::O("inv_flashhelmet").drag()) << "opened in the bar, not dragged";
  // The look is taken after the last strand has moved and before the reload, so it is the play
  // itself that sets what the rebuilt room must match.
  const std::string live = SecretaireLook();
  r->profiles().Save();
  r.Reload();
  r.OpenZoom("gzz_cabinet_secretaire");
  EXPECT_EQ(SecretaireLook(), live);
  // Closing the game unsolved must not use up its zone, or there would be no way back to it after
  // the reload.
  EXPECT_TRUE(r.On("gfx_secretaire_win_secretaire_zone"));
  EXPECT_TRUE(r.InBar("inv_flashhelmet") && r.InBar("inv_coatofarms") && r.InBar("inv_keypart"));
}

// The game only started: a reload replays its event's handlers to no
// effect; the box stays shut and its zone stays.
TEST(Cabinet, AStartedOnlySecretaireGameReplaysNothing) {
  StoryRoom r;
  r.Enter("rm_cabinet", "win_secretaire", {"use_secretairekey", "clk_opensecretaire"});
  // A record is present, but its done is 0. Code that took the mere presence of a record for a win
  // would open the box here.
  r.Progress()["win_secretaire"] = {{"done", 0}, {"start", 1}};
  r->profiles().Save();
  // The record was changed after the room had loaded, so a second load is needed for the room to
  // be built from it.
  r.Reload();
  r.OpenZoom("gzz_cabinet_secretaire");
  EXPECT_TRUE(r.On("gfx_secretaire_win_secretaire_zone"));
  // The cover in place, the box not open and the poison hidden together show that none of the
  // win's changes were applied.
  EXPECT_TRUE(eng::O("spr_cabinet_coversecretair_1").visible());
  EXPECT_FALSE(eng::O("spr_cabinet_boxsecretair_open").visible());
  EXPECT_FALSE(eng::O("spr_secretaire_poison").visible());
}

}  // namespace
