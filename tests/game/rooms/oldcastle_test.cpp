// The old castle on the real main story: its two talks however they end,
// the flute's windows, misses, reset, skip and saved state, the rescue that
// follows the win, the mirror in both orders, the old books' tablet and
// notes, and the portal that leaves the room black.
#include <gtest/gtest.h>

#include <cmath>

#include "game/interface/int_map_impl.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/rm_oldcastle/rm_oldcastle.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room_env.h"
#include "tests/game/services/services_env.h"

namespace {

using rmtest::StoryRoom;
using rmtest::Until;

// The same string serves twice: as the module's name for `eng::Mod` and `eng::Call`, and as the
// name of the room's root object, whose colour and children the last tests read.
constexpr const char* kRoom = "rm_oldcastle";
constexpr const char* kPointer = "spr_oldcastle_mmg_scale_pointer";
constexpr const char* kTogether = "vid_oldcastle_vid_princ_and_princessa_72";
constexpr const char* kRescue = "vid_oldcastle_vid_prince_is_saved_205";

// Looked up anew at each call, so no test holds a room pointer across a level load. The cast gives
// null when no such module stands or it has another type.
game::RmOldcastle* Room() { return dynamic_cast<game::RmOldcastle*>(eng::Mod(kRoom)); }
// Null while the room is not there, so the waiting conditions test the pointer before they ask
// `shown()`.
game::Flute* TheFlute() { return Room() ? Room()->flute() : nullptr; }
bool Talking() { return game::CommonImpl::Get()->conversation.running(); }
// An existing padlock is not enough: it must hang under the map button. One that exists under
// another parent reads as an unlocked map.
bool MapLocked() {
  eng::Obj padlock("spr_int_button_map_button_lock");
  return padlock.exists() && padlock.parent().name() == "obj_int_button_map";
}
// `rfind` with position 0 matches only at the start of a recorded call, and the comparison adds 0
// or 1. Callers leave the text open after the name or first argument, so later arguments do not
// matter.
size_t Count(const svtest::Spy& spy, const std::string& prefix) {
  size_t n = 0;
  for (const std::string& c : spy.calls()) n += c.rfind(prefix, 0) == 0;
  return n;
}

// Continued to its end, skipped at its first phrase, or left before its
// end and the level loaded again.
enum class Ending { Played, Skipped, Quit };
const char* Name(Ending e) { return e == Ending::Played ? "played" : e == Ending::Skipped ? "skipped" : "quit"; }

void EndTalk(StoryRoom& r, Ending how, int phrases) {
  ASSERT_TRUE(Until(r, Talking, 5));
  if (how == Ending::Skipped) {
    eng::Call("common_impl", "SkipClick");
  } else if (how == Ending::Played) {
    for (int k = 1; k < phrases; ++k) {
      r->Advance(0.6);
      eng::Call("common_impl", "ContinueClick");
    }
  }
  r->Advance(1);
}

// With the flute used and the game not won: the game shows at the entry.
// The clock stands at the start of the first phrase shown.
struct FluteRoom : StoryRoom {
  // The hook is set before `Enter`, so that the saved state is in the progress when the level is
  // built from it. A null state leaves the record untouched, which is the game as first met.
  explicit FluteRoom(eng::Json state = nullptr) {
    before_load = [this, state] {
      if (!state.is_null()) Progress()["win_onnotes"]["state"] = state;
    };
    Enter(kRoom, "win_onnotes", {}, {}, false);
    // Single frames rather than a long `Advance`: the loop stops in the frame where the phrase
    // timer first exists, so times in the tests, such as 4.6 s, count from the phrase's start. The
    // limit of 2000 frames keeps a phrase that never starts from hanging the run.
    for (int i = 0; i < 2000 && !eng::Exists("tmr_onnotes_step"); ++i) engine().Frame();
    EXPECT_TRUE(eng::Exists("tmr_onnotes_step")) << "a phrase runs";
  }
  game::Flute& flute() { return *TheFlute(); }
  // The written record, not the live score. The two part after a reset and after the winning hit,
  // so the tests compare `flute().state` and this separately. Null when nothing is saved.
  eng::Json Saved() { return Progress()["win_onnotes"].value("state", eng::Json()); }
  // A press on the lane's target, where the squares of its notes lie.
  void PressTarget(int lane) {
    // The press goes to a point, not to a named object, so whatever is live there takes it: the
    // square of a note while its window is open, the lane otherwise.
    const eng::Point2 p = eng::O("obj_oldcastle_correct_" + std::to_string(lane)).world();
    engine().input().MoveTo(p);
    engine().input().Down(p);
    engine().input().Up(p);
  }
  // The wait lets the pointer finish its move before it is read. The expected heights fall by 31
  // for each point from 512 at score 0: 512 - 31 = 481 for 1, and 512 - 6 * 31 = 326 for 6.
  double PointerAfterMove() {
    engine().Advance(0.35);
    return eng::O(kPointer).y();
  }
};

// Has the same two keys as the saved record, so a whole record can be compared in one check.
// Phrases count from 1; the score runs from 0, and 11 wins.
eng::Json State(int step, int progress) { return {{"step", step}, {"progress", progress}}; }

TEST(Oldcastle, EachTalkHandsItsItemOverOnceAndMarksItsEventsAtItsEnd) {
  struct Case {
    const char* talk;
    std::vector<const char*> marks;  // in order, the talk's last
    const char* item;
    const char* remark;
    int phrases;
  };
  const Case cases[] = {
      {"dlg_oldcastle_princess2", {"get_sharphairpin", "clk_firstclickcastle", "dlg_oldcastle_princess2"},
       "inv_sharphairpin", "bbt_after_princess2", 3},
      {"dlg_oldcastle_princwithprincess", {"get_chip3", "win_onnotes", "dlg_oldcastle_princwithprincess"}, "inv_chip",
       "bbt_after_princessandprinc", 4},
  };
  // Two talks by three endings make six runs, each in a room of its own, so no mark or item
  // carries over from one ending to the next.
  for (const Case& c : cases)
    for (Ending how : {Ending::Played, Ending::Skipped, Ending::Quit}) {
      SCOPED_TRACE(std::string(c.talk) + ", " + Name(how));
      const bool first = std::string(c.talk) == "dlg_oldcastle_princess2";
      StoryRoom r;
      r.Enter(kRoom, first ? "clk_firstclickcastle" : "win_onnotes", {}, {}, first);
      // The game shows at the entry; the spies go in once the level stands.
      if (!first) {
        ASSERT_TRUE(Until(r, [] { return TheFlute() && TheFlute()->shown(); }, 5));
      }
      svtest::Spy inv("interface", {"InventoryItemAdd", "BBTShow"});
      svtest::Spy marks("common_impl", {"SetEventDone"});
      if (first) {
        r.Press("gfx_oldcastle_clk_firstclickcastle_zone");
      } else {
        // The second talk has no zone to press. It is reached through the skipped game and then
        // the skipped rescue video, after which `EndTalk` waits up to 5 s for it to start.
        r->Advance(0.6);
        eng::Call(kRoom, "Skip");
        ASSERT_TRUE(Until(r, [] { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); }, 3));
        r->Advance(0.2);
        eng::Call("int_dialog_video", "SkipClick");
      }
      EndTalk(r, how, c.phrases);
      if (how == Ending::Quit) {
        // Makes sure the talk is still running before the reload; had it ended by itself, the
        // checks below would say nothing about leaving halfway.
        ASSERT_TRUE(Talking());
        EXPECT_FALSE(r.Done(c.talk));
        r.Reload(false);
        r->Advance(1);
        EXPECT_FALSE(r.Done(c.talk));
        // The first mark is checked as well as the talk's own, since a mark kept from an
        // unfinished talk would close the way back into it.
        EXPECT_FALSE(r.Done(c.marks.front())) << "nothing kept from the talk left";
        if (first) {
          EXPECT_FALSE(r.InBar(c.item));
        }
        EXPECT_TRUE(first ? r.On("gfx_oldcastle_clk_firstclickcastle_zone") : TheFlute() && TheFlute()->shown())
            << "the talk's way in comes again";
        // The checks below hold only for a talk that reached its end.
        continue;
      }
      r.Settle();
      EXPECT_FALSE(Talking());
      EXPECT_EQ(Count(inv, std::string("InventoryItemAdd(") + c.item), 1u) << "the item, once";
      // Keeps the calls that name one of this talk's events, in the order they came and with
      // repeats. A swapped, missing or doubled mark therefore fails the comparison, while marks of
      // other events are ignored.
      std::vector<std::string> order;
      for (const std::string& call : marks.calls())
        for (const char* ev : c.marks)
          if (call == std::string("SetEventDone(") + ev + ")") order.push_back(ev);
      EXPECT_EQ(order, std::vector<std::string>(c.marks.begin(), c.marks.end()));
      EXPECT_EQ(inv.count(std::string("BBTShow(") + c.remark + ", {})"), 1u);
      EXPECT_FALSE(r.Locked());
      if (first) {
        for (const char* g : {"gzz_oldcastle_oldbooks", "gzz_oldcastle_skeleton", "gzz_oldcastle_mirror"})
          EXPECT_TRUE(r.On(g)) << g;
      } else {
        EXPECT_FALSE(MapLocked()) << "the map comes back with the talk's end";
        EXPECT_TRUE(r.On("gfx_oldcastle_portalstone_zone"));
      }
      r.Reload();
      EXPECT_TRUE(r.InBar(c.item));
      EXPECT_FALSE(Talking()) << "nothing starts at a later entry";
    }
}

// The Part's cases of the flute, each from a saved state: what a press, a
// pause or a button leaves in the score, the pointer and the record.
TEST(Oldcastle, TheFluteScoresInsideTheWindowsAndSavesOnlyWhatCounts) {
  {
    SCOPED_TRACE("a hit at 4.6 s on lane 2");
    FluteRoom r(State(1, 0));
    // At 4.6 s the window of lane 2's note is open; the next case shows it gone by 5.8 s.
    r->Advance(4.6);
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    r.Tap("obj_oldcastle_mmg_2_2");
    EXPECT_EQ(sfx.count("SoundSfx(aud_right)"), 1u);
    // Read with no time run since the tap, so the point must be written in the press itself and
    // not when the pointer arrives.
    EXPECT_EQ(r.Saved(), State(1, 1));
    EXPECT_NEAR(r.PointerAfterMove(), 481, 2.5);
    // A second press while the note fades, then one after.
    r.PressTarget(2);
    // The hit lies only 0.35 s back, the wait for the pointer. The press neither scores nor costs,
    // so a double click cannot take back the point just won.
    EXPECT_EQ(r.flute().state.progress, 1) << "inside the fade";
    // 0.75 s after the hit the fade is over and the lane takes presses again: 1 - 1 = 0.
    r->Advance(0.4);
    r.PressTarget(2);
    EXPECT_EQ(r.flute().state.progress, 0) << "after the fade a press there is a press on the lane";
  }
  {
    SCOPED_TRACE("windows let pass");
    FluteRoom r(State(1, 2));
    // A note let pass costs a point just as a wrong press does: 2 becomes 1 here. By 8.3 s another
    // has passed, and the record holds phrase 2 with 0, so the step is written together with the
    // score.
    r->Advance(5.8);
    EXPECT_EQ(r.Saved(), State(1, 1)) << "lane 2's window passed";
    r->Advance(2.5);
    EXPECT_EQ(r.Saved(), State(2, 0)) << "lane 1's window ends in the second phrase";
  }
  {
    SCOPED_TRACE("presses at score 0");
    FluteRoom r(State(1, 0));
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    // No note is at its target at 1 s, so both presses are wrong ones. At score 0 they have
    // nothing to take: no error sound, no sign on the screen, and the score does not go below 0.
    r->Advance(1);
    r.PressTarget(1);
    r.Tap("obj_oldcastle_wrong_3");
    EXPECT_EQ(sfx.count("SoundSfx(aud_err)"), 0u);
    EXPECT_EQ(eng::O("spr_oldcastle_mmg_add1").alpha(), 0);
    EXPECT_EQ(r.Saved(), State(1, 0));
  }
  {
    SCOPED_TRACE("a note of another colour on its lane");
    FluteRoom r(State(1, 3));
    r->Advance(3.6);  // blue on lane 1 passes its target
    // A note on the target is not enough, its colour must belong to the lane. The press counts as
    // a wrong one: 3 - 1 = 2.
    r.PressTarget(1);
    EXPECT_EQ(r.Saved(), State(1, 2));
  }
  {
    SCOPED_TRACE("entered at phrase 4 with 6");
    FluteRoom r(State(4, 6));
    // Read without running the clock: a loaded score places the pointer at once instead of moving
    // it there.
    EXPECT_NEAR(eng::O(kPointer).y(), 326, 2.5);
    EXPECT_EQ(r.flute().state.step, 4);
    EXPECT_TRUE(eng::Exists("spr_oldcastle_mmg_2_11")) << "phrase 4's notes";
  }
  {
    SCOPED_TRACE("reset at 7");
    FluteRoom r(State(3, 7));
    r->Advance(1);
    eng::Call(kRoom, "Reset");
    EXPECT_TRUE(r.Locked());
    // The lock holds while the pointer returns to 512. It is still up right after the call and
    // gone 0.65 s later, when phrase 1 already runs.
    EXPECT_NEAR(r.PointerAfterMove(), 512, 2.5);
    r->Advance(0.3);
    EXPECT_FALSE(r.Locked());
    EXPECT_EQ(r.flute().state, (game::FluteState{1, 0}));
    EXPECT_TRUE(eng::Exists("tmr_onnotes_step")) << "phrase 1 runs";
    EXPECT_EQ(r.Saved(), State(3, 7)) << "the record keeps the old state";
  }
  {
    SCOPED_TRACE("10 and a hit");
    FluteRoom r(State(1, 10));
    r->Advance(4.6);
    r.Tap("obj_oldcastle_mmg_2_2");
    // The score goes 10 + 1 = 11 in play only. As the record stays at 10, leaving before the talk
    // marks the game brings back one that can still be won, not a finished one without its event.
    EXPECT_EQ(r.Saved(), State(1, 10)) << "the winning hit is not written";
    EXPECT_EQ(r.flute().state.progress, 11);
    EXPECT_TRUE(r.Locked()) << "the win runs";
  }
  {
    SCOPED_TRACE("skip");
    FluteRoom r(State(2, 3));
    eng::Call(kRoom, "Skip");
    // Skip raises the score from 3 straight to the winning 11 and then takes the same way as a
    // win. That 11 also shows below that later calls changed nothing.
    EXPECT_EQ(r.flute().state.progress, 11);
    EXPECT_TRUE(Until(r, [] { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); }, 2));
    eng::Call(kRoom, "Skip");
    eng::Call(kRoom, "Reset");
    EXPECT_EQ(r.flute().state.progress, 11) << "a second skip or a reset during the rescue does nothing";
  }
}

// A hide closes a window that is open, so the square of its note is not
// left live for a press after the next show.
// The game plays its own phrases: no music of the rotation over it, from
// the flute's drop on or from an entry while it waits.
TEST(Oldcastle, NoMusicPlaysWhileTheFluteGameIsShown) {
  // Looks every 0.1 s over 15 s, so a track that starts and stops between two distant checks is
  // not missed. The closing checks prove that the game was shown and unlocked at the end; silence
  // without the game would mean nothing.
  auto quiet = [](StoryRoom& r) {
    for (double t = 0; t < 15; t += 0.1) {
      r->Advance(0.1);
      ASSERT_FALSE(r->runtime().ChannelPlaying(eng::SoundChannel::Music)) << "music at " << t << " s";
    }
    ASSERT_NE(TheFlute(), nullptr);
    EXPECT_TRUE(TheFlute()->shown());
    EXPECT_FALSE(r.Locked());
  };
  {
    SCOPED_TRACE("the flute dropped");
    StoryRoom r;
    r.Enter(kRoom, "use_fluteandnotes");
    r.DragOn("inv_fluteandnotes", "gfx_oldcastle_fluteandnotes_zone", false);
    quiet(r);
    EXPECT_TRUE(r.Done("use_fluteandnotes"));
  }
  {
    SCOPED_TRACE("entered while it waits");
    FluteRoom r;
    quiet(r);
  }
}

TEST(Oldcastle, AWindowOpenAtAHideLeavesNoFreePoint) {
  FluteRoom r(State(1, 1));
  r->Advance(4.6);
  // Guards the test's premise: the window must be open at the hide, or the rest would pass without
  // testing anything.
  ASSERT_TRUE(eng::O("obj_oldcastle_mmg_2_2").input());
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  r.flute().Hide();
  r->Advance(0.6);
  r.flute().Show();
  r->Advance(0.6);
  // Shown again for only 0.6 s, the phrase has no note of lane 2 at its target yet. A square left
  // live from before the hide would score here.
  r.PressTarget(2);
  EXPECT_EQ(sfx.count("SoundSfx(aud_right)"), 0u);
  // At most 1, not exactly 1: the press may count as a wrong one and take the point, but it must
  // not add one.
  EXPECT_LE(r.flute().state.progress, 1);
  EXPECT_EQ(r.flute().state.step, 1) << "the phrase starts again from its beginning";
}

TEST(Oldcastle, ADamagedFluteRecordStartsTheGameAfresh) {
  // In turn: a step above and below its range, a score above 11 and below 0, a fraction, a string,
  // a missing step, and an array in place of an object. One bad part drops the whole record, so
  // phrase 9 with a valid score of 3 starts at phrase 1 with 0.
  const eng::Json damaged[] = {State(9, 3), State(0, 3), State(2, 12), State(2, -1),
                               {{"step", 2.5}, {"progress", 1}}, {{"step", "2"}, {"progress", 1}},
                               {{"progress", 4}}, eng::Json::array({1, 2})};
  for (const eng::Json& state : damaged) {
    SCOPED_TRACE(state.dump());
    FluteRoom r(state);
    EXPECT_EQ(r.flute().state, (game::FluteState{1, 0}));
    EXPECT_TRUE(r.Lines("damaged"));
  }
}

// The won or skipped game's rescue: the loops swap a second into the video
// even when it is skipped before, and the prince talks a second after its end.
TEST(Oldcastle, TheRescueSwapsTheLoopsAtOneSecondAndTheTalkFollowsItsEnd) {
  FluteRoom r(State(1, 4));
  EXPECT_TRUE(MapLocked()) << "from the flute on";
  svtest::Spy talks("common_impl", {"Start"});
  eng::Call(kRoom, "Skip");
  ASSERT_TRUE(Until(r, [] { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); }, 2));
  // The swap hangs on the video's start and the talk on its end, and this skip sets them apart:
  // the swap is due at 1.0 s and the talk at 0.4 + 1 = 1.4 s. The checks at 1.1 s and 1.5 s fall
  // on either side of the talk's start.
  r->Advance(0.4);
  eng::Call("int_dialog_video", "SkipClick");
  EXPECT_FALSE(rmtest::Playing(kTogether));
  r->Advance(0.7);
  EXPECT_TRUE(rmtest::Playing(kTogether)) << "swapped a second into the video";
  EXPECT_TRUE(eng::O("spr_oldcastle_snake").visible());
  EXPECT_FALSE(Talking());
  EXPECT_TRUE(r.Locked());
  r->Advance(0.4);
  EXPECT_TRUE(Talking()) << "a second after the skip";
  EXPECT_TRUE(MapLocked()) << "until the talk's end";
  EXPECT_FALSE(r.Done("win_onnotes")) << "the talk marks the game";
  // Runs past the video's own length. Its natural end comes after the skip has already started the
  // talk and must not start it a second time.
  r->Advance(6);
  EXPECT_EQ(Count(talks, "Start(princwithprincess"), 1u) << "the video's late end starts nothing";
  EXPECT_FALSE(eng::O("obj_oldcastle_mmg").parent().exists());
  // Left before the talk's end: the game is pending again, its record kept.
  r.Reload(false);
  ASSERT_TRUE(Until(r, [] { return TheFlute() && TheFlute()->shown(); }, 5));
  // The skip set the live score to 11, yet 4 comes back: only what was saved before the skip
  // survives until the talk marks the game.
  EXPECT_EQ(TheFlute()->state, (game::FluteState{1, 4}));
  EXPECT_TRUE(MapLocked());
}

TEST(Oldcastle, TheMirrorIsMendedWithTheGlueAndTheChipsInEitherOrder) {
  for (bool glue_first : {true, false}) {
    SCOPED_TRACE(glue_first ? "glue first" : "chips first");
    StoryRoom r;
    r.Enter(kRoom, "use_glue_mirror", {"get_chip3", "dlg_oldcastle_princwithprincess", "win_onnotes",
                                       "use_fluteandnotes"});
    StoryRoom::Give("inv_glue");
    StoryRoom::Give("inv_chip");
    // The glue's use at the square, whose room may still be a stand-in.
    game::CommonImpl::Get()->hint.emplace(
        "use_glue_nearcastle", game::HintRecord{"use", "", "inv_glue", "gfx_nearcastle_glue_nearcastle_zone",
                                                "rm_nearcastle", "", "", {}});
    r.OpenZoom("gzz_oldcastle_mirror");
    ASSERT_EQ(r.Zoom(), "zz_mirror");
    // The orders differ in who sets the glass. With the glue already there, the chips are fixed as
    // they drop. With the chips first they lie loose, and after the glue the player must press
    // them once more.
    if (glue_first) {
      r.DragOn("inv_glue", "gfx_mirror_glue_mirror_zone");
      // Glue alone leaves nothing to press; the zone matters only for loose chips.
      EXPECT_FALSE(r.On("gfx_mirror_clk_chipset_zone"));
      r.DragOn("inv_chip", "gfx_mirror_chip_zone");
      EXPECT_EQ(eng::O("anm_mirror_anm_use_glass").seq(), "use_glass1");
      EXPECT_TRUE(r.Done("clk_chipset")) << "set and fixed in one go";
      EXPECT_EQ(r.Zoom(), "") << "the mirror closes";
    } else {
      r.DragOn("inv_chip", "gfx_mirror_chip_zone");
      EXPECT_EQ(eng::O("anm_mirror_anm_use_glass").seq(), "use_glass");
      EXPECT_EQ(r.Zoom(), "zz_mirror") << "the chips sit loose";
      EXPECT_TRUE(r.On("obj_mirror_clk_chipset_zone_dop"));
      EXPECT_FALSE(r.On("gho_oldcastle_mirrorho"));
      r.DragOn("inv_glue", "gfx_mirror_glue_mirror_zone");
      EXPECT_FALSE(eng::Exists("obj_mirror_clk_chipset_zone_dop"));
      r.Press("gfx_mirror_clk_chipset_zone");
      EXPECT_EQ(eng::O("anm_mirror_anm_use_glass_way2").seq(), "use_glass2");
      EXPECT_EQ(r.Zoom(), "");
    }
    EXPECT_TRUE(r.Done("use_chip") && r.Done("clk_chipset") && r.Done("use_glue_mirror"));
    EXPECT_TRUE(r.On("gho_oldcastle_mirrorho"));
    EXPECT_FALSE(eng::Exists("spr_oldcastle_broken_mirror"));
    // The hint record added above names a further use of the glue in another room. With a use
    // still open, the item must not leave the bar.
    EXPECT_TRUE(r.InBar("inv_glue")) << "the square still needs the glue";
    r.Reload();
    EXPECT_TRUE(r.On("gho_oldcastle_mirrorho"));
    EXPECT_FALSE(eng::Exists("obj_mirror_clk_chipset_zone_dop"));
    EXPECT_FALSE(r.InBar("inv_chip"));
  }
}

TEST(Oldcastle, TheTabletOpensTheChestInEitherOrderAndTheNotesWaitForTheAmulet) {
  for (bool old_first : {true, false}) {
    SCOPED_TRACE(old_first ? "old tablet first" : "tablet piece first");
    StoryRoom r;
    r.Enter(kRoom, "use_oldtablet", {"get_tabletpiece", "get_oldtablet"}, {"use_tabletpiece"});
    StoryRoom::Give("inv_oldtablet");
    StoryRoom::Give("inv_tabletpiece");
    r.OpenZoom("gzz_oldcastle_oldbooks");
    const char* first = old_first ? "inv_oldtablet" : "inv_tabletpiece";
    const char* second = old_first ? "inv_tabletpiece" : "inv_oldtablet";
    // Each piece has a drop zone of its own, so the order of the drops can change without changing
    // where a piece goes.
    auto zone = [](const char* item) {
      return std::string(item) == "inv_oldtablet" ? "gfx_oldbooks_oldtablet_zone" : "gfx_oldbooks_tabletpiece_zone";
    };
    r.DragOn(first, zone(first));
    EXPECT_EQ(eng::O(old_first ? "spr_oldcastle_stone2" : "spr_oldcastle_stone1").alpha(), 1);
    EXPECT_TRUE(eng::O(old_first ? "spr_oldbooks_oldtablet_1" : "spr_oldbooks_oldtablet_2").visible());
    EXPECT_FALSE(eng::O("spr_oldbooks_queenamulet").visible());
    // Set up after the first drop, so the one opening sound counted must come from the second
    // piece, whichever that is.
    svtest::Spy sfx("common_impl", {"SoundSfx"});
    r.DragOn(second, zone(second));
    EXPECT_EQ(sfx.count("SoundSfx(aud_opn_oldtablet_oldcastle)"), 1u);
    EXPECT_EQ(eng::O("anm_oldbooks_anm_idle_oldtablet1").seq(), "use_oldtablet2");
    EXPECT_FALSE(eng::Exists("spr_oldcastle_close_chest"));
    EXPECT_TRUE(eng::O("spr_oldcastle_open_chest").visible());
    EXPECT_TRUE(r.On("spr_oldbooks_queenamulet"));
    // The amulet covers the notes. Were they live already, a press could take them through it.
    EXPECT_FALSE(qvtest::Takes(r.engine(), "gfx_oldbooks_magicnotes")) << "the notes lie under the amulet";
    r.Press("gfx_oldbooks_queenamulet");
    EXPECT_TRUE(qvtest::Takes(r.engine(), "gfx_oldbooks_magicnotes"));
    EXPECT_EQ(r.Zoom(), "zz_oldbooks") << "the shelf with its note never closes by itself";
    r.Press("gfx_oldbooks_magicnotes");
    EXPECT_TRUE(r.Done("get_fluteandnotes2"));
    EXPECT_EQ(r.Zoom(), "zz_oldbooks");
    EXPECT_TRUE(r.On("gzz_oldcastle_oldbooks"));
  }
}

TEST(Oldcastle, ThePortalLeavesTheRoomBlackTheHudHiddenAndTheCastleLockedOnTheMap) {
  StoryRoom r;
  r.Enter(kRoom, "use_portalstone");
  StoryRoom::Give("inv_portalstone");
  r.DragOn("inv_portalstone", "gfx_oldcastle_portalstone_zone", false);
  ASSERT_TRUE(Until(r, [] { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); }, 2));
  r->Advance(0.3);
  eng::Call("int_dialog_video", "SkipClick");
  EXPECT_TRUE(r.Done("use_portalstone"));
  EXPECT_EQ(eng::O(kRoom).color()[0], 0) << "black as the switch begins";
  EXPECT_FALSE(eng::O("int_inventory").visible()) << "the HUD goes at once";
  // Fetched again after the level load below rather than kept, since a load may replace the module
  // behind the pointer.
  auto* map = dynamic_cast<game::IntMapImpl*>(eng::Mod("int_map_impl"));
  ASSERT_TRUE(map && map->Row("oldcastle"));
  EXPECT_EQ(map->Row("oldcastle")->locked, 1);
  // The skip has already begun the switch of rooms. The video's own end comes later and must not
  // show the HUD again over the new room.
  r->Advance(5);  // past the video's own end
  r.Settle();
  EXPECT_EQ(r.Shown(), "rm_nearcastle");
  EXPECT_FALSE(eng::O("int_inventory").visible()) << "the video's late end brings nothing back";
  r.Reload();
  map = dynamic_cast<game::IntMapImpl*>(eng::Mod("int_map_impl"));
  EXPECT_EQ(map->Row("oldcastle")->locked, 1) << "also after a level load";
}

}  // namespace

namespace {

// The prefix stops before the closing bracket, so a medallion counts whatever arguments follow its
// name.
size_t Medallions(const svtest::Spy& spy) { return Count(spy, "InventoryItemAdd(inv_magmedallion"); }

// The skeleton touched in its zoom-in: the game starts under the lock,
// which the panel's fade lifts.
struct Skeleton : StoryRoom {
  // The state goes in through the hook before `Enter`, as in `FluteRoom`, because the level reads
  // it while it is built.
  explicit Skeleton(eng::Json state = nullptr) {
    before_load = [this, state] {
      if (!state.is_null()) Progress()["win_skeleton"]["state"] = state;
    };
    Enter(kRoom, "clk_skeletontouch");
  }
  void Touch() {
    OpenZoom("gzz_oldcastle_skeleton");
    Tap("gfx_skeleton_clk_skeletontouch_zone");
    // Waits out the panel's fade; until then the lock would swallow the first presses of a test.
    Settle();
  }
};

TEST(Oldcastle, TheSkeletonsGameRemovesTheRoomsPicturesAndGivesOneMedallion) {
  Skeleton r;
  r.Touch();
  ASSERT_TRUE(r.Done("clk_skeletontouch"));
  EXPECT_FALSE(r.Locked());
  EXPECT_TRUE(eng::O("spr_skeleton_task_panel").visible());
  for (const char* k : {"aaa", "ccc"}) {
    r.Press(std::string("spr_skeleton_") + k);
    EXPECT_FALSE(eng::Exists(std::string("spr_oldcastle_mag_") + k)) << "the room's picture goes with the find";
  }
  r.Press("obj_skeleton_bbb");
  EXPECT_FALSE(eng::Exists("spr_oldcastle_mag_bbb")) << "found through its extra area";

  // A level load mid-game: the room's pictures stay gone before the zoom-in opens.
  r.Reload();
  // Checked before the zoom-in is opened: the room itself must read the saved finds, not wait for
  // the zoom-in to remove its pictures.
  EXPECT_FALSE(eng::Exists("spr_oldcastle_mag_aaa"));
  EXPECT_FALSE(eng::Exists("spr_oldcastle_mag_bbb"));
  EXPECT_TRUE(eng::Exists("spr_oldcastle_mag_ddd"));
  r.OpenZoom("gzz_oldcastle_skeleton");
  EXPECT_FALSE(r.On("spr_skeleton_aaa"));
  EXPECT_TRUE(r.On("spr_skeleton_ddd"));

  r.Press("spr_skeleton_ddd");
  r.Press("spr_skeleton_eee");
  EXPECT_EQ(r.Progress()["win_skeleton"]["state"]["find"]["eee"], true);
  svtest::Spy inv("interface", {"InventoryItemAdd"});
  svtest::Spy dialog("int_dialog_ho", {"Show"});
  // The last find is followed step by step: the lock at once, no dialog at 0.9 s, the dialog by
  // 2.2 s.
  r.Tap("spr_skeleton_fff");
  EXPECT_TRUE(r.Locked()) << "at once";
  r->Advance(0.9);
  EXPECT_TRUE(dialog.calls().empty()) << "the bone hand first";
  r->Advance(1.3);
  EXPECT_EQ(dialog.calls(), std::vector<std::string>{"Show(spr_skeleton_win)"});
  EXPECT_TRUE(r.Done("win_skeleton"));
  EXPECT_FALSE(r.Locked());
  // The event `win_skeleton` stands for the sixth find. The reload further down shows six pictures
  // gone although the record still says false for this one.
  EXPECT_EQ(r.Progress()["win_skeleton"]["state"]["find"]["fff"], false) << "the sixth is never saved";
  EXPECT_FALSE(eng::Exists("spr_oldcastle_mag_fff"));
  r.Settle();
  EXPECT_EQ(r.Zoom(), "");
  // The win alone gives nothing; the medallion is handed over by the dialog's button, so it is
  // counted before and after that press.
  EXPECT_EQ(Medallions(inv), 0u);
  r.Press("obj_int_dialog_ho_button");
  r.Settle();
  EXPECT_EQ(Medallions(inv), 1u);
  EXPECT_TRUE(r.InBar("inv_magmedallion"));
  EXPECT_TRUE(eng::O("spr_oldcastle_mag_handle_end").visible());

  // After the win neither an extra area nor a reload gives it again.
  r.OpenZoom("gzz_oldcastle_skeleton");
  EXPECT_TRUE(r.On("gfx_skeleton_sharphairpin_skeleton_zone"));
  // The extra area may or may not still take a press after the win. Either is accepted, as long as
  // no second dialog follows.
  if (qvtest::Takes(r.engine(), "obj_skeleton_bbb")) r.Press("obj_skeleton_bbb");
  EXPECT_EQ(dialog.calls().size(), 1u) << "no second dialog";
  r.Reload();
  r.OpenZoom("gzz_oldcastle_skeleton");
  for (const char* k : {"aaa", "bbb", "ccc", "ddd", "eee", "fff"}) {
    EXPECT_FALSE(r.On(std::string("spr_skeleton_") + k)) << k << ": all six found after the win";
    EXPECT_FALSE(eng::Exists(std::string("spr_oldcastle_mag_") + k));
  }
  EXPECT_FALSE(eng::O("spr_skeleton_task_panel").visible()) << "no panel once won";
  EXPECT_TRUE(r.InBar("inv_magmedallion"));
  EXPECT_EQ(dialog.calls().size(), 1u);
}

TEST(Oldcastle, TheHairpinOpensTheCoverAndTheChipAndGlueCloseTheSkeleton) {
  StoryRoom r;
  r.Enter(kRoom, "use_sharphairpin_skeleton", {}, {"use_sharphairpin_woodblock"});
  StoryRoom::Give("inv_sharphairpin");
  r.OpenZoom("gzz_oldcastle_skeleton");
  r.DragOn("inv_sharphairpin", "gfx_skeleton_sharphairpin_skeleton_zone");
  EXPECT_TRUE(r.InBar("inv_sharphairpin")) << "its use in the woodblock is still to come";
  EXPECT_FALSE(eng::Exists("spr_oldcastle_magclosecover"));
  r.Press("gfx_skeleton_chip2");
  // Checked between the two pick-ups, so that the zoom-in is seen to close on the last event and
  // not one too early.
  EXPECT_EQ(r.Zoom(), "zz_skeleton");
  r.Press("gfx_skeleton_glue");
  r.Settle();
  EXPECT_EQ(r.Zoom(), "") << "its fifth event closes it";
  EXPECT_FALSE(r.On("gzz_oldcastle_skeleton"));
  r.Reload();
  EXPECT_FALSE(r.On("gzz_oldcastle_skeleton"));
  EXPECT_TRUE(r.InBar("inv_glue"));
}

}  // namespace

namespace {

// The room's own objects, the game's overlay apart (its notes are made in
// play), as one text.
void Describe(std::string& out, const eng::Obj& o) {
  // Returning here leaves out the overlay's children too, since the walk goes no deeper from it.
  if (o.name() == "obj_oldcastle_mmg") return;
  // Alpha is rounded to whole percents, so 0.998 and 1 both read 100 and a trace of a fade makes
  // no difference.
  out += o.name() + ":" + (o.visible() ? "v" : "-") + (o.input() ? "i" : "-") + (o.active() ? "a" : "-") + " a" +
         std::to_string(std::lround(o.alpha() * 100));
  // Frames above 9999 are written as 9999, so two different very large frame numbers compare as
  // equal.
  if (o.get()->kind == eng::Kind::Anim) out += " " + o.seq() + "@" + std::to_string(std::min(o.frame(), 9999));
  out += "\n";
  for (const eng::Obj& c : o.children()) Describe(out, c);
}

std::string RoomLook() {
  std::string out;
  Describe(out, eng::O(kRoom));
  // Whether a video plays does not show in the flags of its object, so the three loops are added
  // by name.
  for (const char* v : {"vid_oldcastle_vid_princessa_stat_101", "vid_oldcastle_vid_princ_and_snake_stat_111", kTogether})
    out += std::string(v) + (rmtest::Playing(v) ? " plays" : " still") + "\n";
  return out;
}

TEST(Oldcastle, ALevelLoadRebuildsTheLookTheLiveChainsLeft) {
  {
    SCOPED_TRACE("the rescue and the prince's talk");
    StoryRoom r;
    r.Enter(kRoom, "win_onnotes", {}, {}, false);
    ASSERT_TRUE(Until(r, [] { return TheFlute() && TheFlute()->shown(); }, 5));
    r->Advance(0.6);
    eng::Call(kRoom, "Skip");
    ASSERT_TRUE(Until(r, [] { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").truthy(); }, 3));
    r->Advance(0.2);
    eng::Call("int_dialog_video", "SkipClick");
    ASSERT_TRUE(Until(r, Talking, 5));
    eng::Call("common_impl", "SkipClick");
    // The look is taken only when everything has come to rest; a fade or an animation still under
    // way would put a passing value in the text.
    r.Settle();
    ASSERT_TRUE(r.Done("dlg_oldcastle_princwithprincess"));
    const std::string live = RoomLook();
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(RoomLook(), live);
  }
  {
    SCOPED_TRACE("the mirror, chips first");
    StoryRoom r;
    r.Enter(kRoom, "use_glue_mirror", {"get_chip3", "dlg_oldcastle_princwithprincess", "win_onnotes",
                                       "use_fluteandnotes"});
    StoryRoom::Give("inv_glue");
    StoryRoom::Give("inv_chip");
    r.OpenZoom("gzz_oldcastle_mirror");
    r.DragOn("inv_chip", "gfx_mirror_chip_zone");
    r.DragOn("inv_glue", "gfx_mirror_glue_mirror_zone");
    r.Press("gfx_mirror_clk_chipset_zone");
    r.Settle();
    const std::string live = RoomLook();
    r->profiles().Save();
    r.Reload();
    EXPECT_EQ(RoomLook(), live);
  }
}

}  // namespace
