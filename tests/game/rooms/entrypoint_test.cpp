// The entry room on the fixture level: its intro, the first look, the cups,
// the talk at the gate, the HUD's buttons and the two tile puzzles.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/level/rm_entrypoint/entrypoint_tiles.h"
#include "game/levels/level/rm_entrypoint/rm_entrypoint.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/rooms/story_room.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

using game::cmn;

// The names that Mark and Done take in the tests below come from this list, so an event new to a
// test belongs here too.
const std::vector<std::string> kEvents = {
    "opn_entrypoint", "get_helper",  "clk_firstclick1", "use_helper_entrypoint", "get_lasso",
    "use_lasso",      "get_shieldpart", "get_goldpendant", "use_shieldpart",     "win_knight",
    "get_glass",      "get_cup1",    "use_glass",       "get_rose1",             "get_cup2",
    "use_cup1",       "use_cup2",    "get_jack",        "use_jack",              "dlg_entrypoint_minotaur1",
    "get_rune1",      "get_rune2",   "use_rune1",       "use_rune2",             "win_window",
    "get_bronzekey",  "get_coin"};

// The entry room on the fixture level, ready for play by default: the constructor has then already
// skipped the intro and let it end. A test about the intro itself passes false and drives the
// videos on its own.
struct Room : rmtest::FixtureRoom {
  // `skip_intro`: the intro's skip button at once.
  explicit Room(bool skip_intro = true) : FixtureRoom("rm_entrypoint", kEvents, skip_intro) {
    if (skip_intro) {
      // The intro needs this moment to open its first video before SkipClick has something to
      // skip. The longer settle after the skip then runs out the fade, so that a test starts with
      // the intro's events marked and the input unlocked.
      env.Settle(1);
      eng::CallIf("int_dialog_video", "SkipClick");
      env.Settle();
    }
  }
  // The module is looked up at each call, so after a Reload this gives the new one. The cast's
  // result is dereferenced unchecked: call it only while the entry room is loaded.
  game::RmEntrypoint& room() { return *dynamic_cast<game::RmEntrypoint*>(eng::Mod("rm_entrypoint")); }
  // Presses and releases at the object's place on screen rather than calling its handler, so
  // whatever takes input at that point gets the click. No time passes here; the caller advances or
  // settles for the effects.
  void Click(const std::string& obj) {
    eng::Point2 at = eng::O(obj).world();
    env->input().MoveTo(at);
    env->input().Down(at);
    env->input().Up(at);
  }
};

TEST(EntryRoom, TheIntroSkippedInItsFirstVideoStillBringsTheCompanionAndMarksAfterTheFade) {
  Room r(false);
  r.env.Settle(1);
  ASSERT_TRUE(eng::Exists("vid_entrypoint_vid_preintro"));
  // No time is advanced between this skip and the checks up to the Advance, so they see just what
  // the skip does at once: the companion's sprite and the second video are gone, while the events
  // are unmarked and the input is still locked.
  eng::CallIf("int_dialog_video", "SkipClick");
  // The companion's handlers run before the fade, the marks after it.
  EXPECT_FALSE(eng::Exists("gfx_entrypoint_helper"));
  EXPECT_FALSE(eng::Exists("vid_entrypoint_vid_intro")) << "the second video is deleted unplayed";
  EXPECT_FALSE(r.Done("opn_entrypoint"));
  EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow());
  r.env->Advance(0.5);
  EXPECT_TRUE(r.Done("opn_entrypoint"));
  EXPECT_TRUE(r.Done("get_helper"));
  EXPECT_FALSE(eng::Exists("vid_entrypoint_vid_preintro"));
  EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
  // A second entry plays no intro.
  r.Reload();
  // Existing does not mean playing here. The reload builds the room's objects anew, and with the
  // entry already marked the intro neither starts the videos nor deletes them.
  EXPECT_TRUE(eng::Exists("vid_entrypoint_vid_preintro")) << "the videos are left untouched";
  EXPECT_FALSE(eng::Exists("spr_entrypoint_helper"));
}

// Past the first video: the letter's subtitle comes 18 s after the start and
// goes with the continue; the second video, skipped or at its end, freezes and fades.
TEST(EntryRoom, TheIntroShowsTheLetterSubtitleOnlyOnTheLetterAndFadesTheSecondVideo) {
  // Times count from the start of the first video: it stops at 12 s, the test looks at 13 s, and
  // the subtitle is due at 18 s. A continue at 19 s therefore meets the subtitle, one at 14 s
  // comes while it is still pending.
  struct Case {
    const char* name;
    double continue_at;  // s after the start; the first video lasts 12 s
    bool skip;           // 5 s into the second video, else watched to its end
  } cases[] = {{"skipped in the second video", 19, true},
               {"watched to the end", 19, false},
               {"continued before the subtitle", 14, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room r(false);
    eng::Obj sub("txt_int_dialog_video_subtitle"), intro("vid_entrypoint_vid_intro");
    // Both parts are needed: the text alone may stay on an object faded to nothing, and the alpha
    // alone would also accept another line of text.
    auto shown = [&sub] { return sub.text() == "srt_entrypoint_preintroletter" && sub.alpha() > 0; };
    // Waits for real playback in steps of 0.02 s, so the times below are off by about one step at
    // most. The limit of 100 steps, 2 s in all, keeps a video that never starts from hanging the
    // test; the assertion after it reports that case.
    for (int i = 0; i < 100 && !eng::O("vid_entrypoint_vid_preintro").video_playing(); ++i) r.env->Advance(0.02);
    ASSERT_TRUE(eng::O("vid_entrypoint_vid_preintro").video_playing());
    EXPECT_FALSE(eng::O("obj_int_dialog_video_continue").visible()) << "no prompt before the letter";
    r.env->Advance(13);
    ASSERT_TRUE(eng::Exists("vid_entrypoint_vid_preintro"));
    EXPECT_FALSE(eng::O("vid_entrypoint_vid_preintro").video_playing()) << "the letter waits";
    EXPECT_FALSE(shown());
    // Brings the clock to the case's continue: 19 - 13 is 6 more seconds and passes the subtitle's
    // 18 s, 14 - 13 is 1 and does not.
    r.env->Advance(c.continue_at - 13);
    EXPECT_EQ(shown(), c.continue_at > 18);
    // The prompt shows at the letter; a click on it reaches the dialog's input beneath.
    eng::Obj prompt("obj_int_dialog_video_continue");
    ASSERT_TRUE(prompt.exists());
    EXPECT_TRUE(prompt.visible() && prompt.active());
    EXPECT_EQ(eng::O("txt_int_dialog_video_continue").shown(), "Click to continue");
    r.Click("obj_int_dialog_video_continue");
    EXPECT_FALSE(prompt.visible() || prompt.active()) << "the continue hides the prompt";
    // Five seconds into the second video. In the case continued at 14 s this is 19 s from the
    // start, past the subtitle's 18 s, so the check below also proves that the continue cancelled
    // a subtitle still to come.
    r.env->Advance(5);
    EXPECT_FALSE(eng::Exists("vid_entrypoint_vid_preintro"));
    ASSERT_TRUE(intro.exists());
    EXPECT_TRUE(intro.video_playing());
    EXPECT_FALSE(shown()) << "the continue hides the subtitle, or it never comes";
    if (c.skip) {
      eng::CallIf("int_dialog_video", "SkipClick");
    } else {
      // With the 5 s already played this makes 19.9 s, still playing; the next 0.2 s lead to 20.1
      // s, when it must have stopped. The two checks hold the end of the video to about 20 s.
      r.env->Advance(14.9);
      EXPECT_TRUE(intro.video_playing());
      r.env->Advance(0.2);
    }
    EXPECT_FALSE(intro.video_playing()) << "frozen for its fade";
    EXPECT_FALSE(r.Done("opn_entrypoint"));
    EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow());
    // An alpha strictly between 0 and 1 shows a fade under way, where an object removed or hidden
    // at once would fail. The events and the unlock are checked after the settle because they wait
    // for this fade.
    r.env->Advance(0.2);
    EXPECT_GT(intro.alpha(), 0);
    EXPECT_LT(intro.alpha(), 1);
    r.env.Settle();
    EXPECT_FALSE(intro.exists());
    EXPECT_TRUE(r.Done("opn_entrypoint") && r.Done("get_helper"));
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
    EXPECT_FALSE(shown());
  }
}

TEST(EntryRoom, TheFirstLookOpensTheWayAndTheCompanionFetchesTheLasso) {
  Room r;
  r.Click("gfx_entrypoint_clk_firstclick1_zone");
  r.env.Settle();
  // The flashback, skipped on its first slide: the look ends 0.6 s later.
  EXPECT_TRUE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
  // The flashback's root has been moved out of the room and under the story dialog, which is why
  // the skip goes to that dialog and not to the room.
  EXPECT_EQ(eng::O("obj_entrypoint_vid_flashback1_root").parent().name(), "int_dialog_story");
  eng::Call("int_dialog_story", "SkipClick");
  // Just short of the 0.6 s, so the event must still be open; the settle after it passes that
  // moment and the mark appears.
  r.env->Advance(0.5);
  EXPECT_FALSE(r.Done("clk_firstclick1"));
  r.env.Settle();
  EXPECT_TRUE(r.Done("clk_firstclick1"));
  EXPECT_FALSE(eng::CallIf("common_impl", "isFlashBackRuning").truthy());
  for (const char* o : {"gzz_entrypoint_knight", "gzz_entrypoint_basrelief", "gfx_entrypoint_helper_entrypoint_zone",
                        "gfx_entrypoint_lasso_zone"})
    EXPECT_TRUE(eng::O(o).input() && eng::O(o).visible()) << o;
  // The first look opens the knight and the bas-relief but not the window, whose gate stays hidden
  // at this stage.
  EXPECT_FALSE(eng::O("gzz_entrypoint_window").visible());
  eng::Call("rm_entrypoint", "use_helper_entrypoint", {"obj_helper_cursor_drag"});
  r.env.Settle();
  // The single call above leads to two events: the companion's use and, once its errand has played
  // out, the lasso taken.
  EXPECT_TRUE(r.Done("use_helper_entrypoint"));
  EXPECT_TRUE(r.Done("get_lasso"));
  EXPECT_FALSE(eng::Exists("spr_entrypoint_rope"));
  EXPECT_TRUE(eng::O("gfx_entrypoint_jack_zone").input());
  EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
}

TEST(EntryRoom, TheSecondCupOpensTheLatticeBeforeItCountsAndEitherOrderGivesTheJack) {
  for (bool first_one : {true, false}) {
    SCOPED_TRACE(first_one ? "cup 1 first" : "cup 2 first");
    Room r;
    r.Mark({"clk_firstclick1"});
    r.OpenZoom("gzz_entrypoint_basrelief");
    // Installed after the zoom-in is open, so the counts below hold just the sounds of the two
    // cups.
    svtest::Spy sounds("common_impl", {"SoundSfx"});
    const std::string a = first_one ? "use_cup1" : "use_cup2", b = first_one ? "use_cup2" : "use_cup1";
    // Without an object, as the other cup's place hands it on.
    eng::Call("rm_entrypoint", a);
    r.env.Settle();
    EXPECT_TRUE(r.Done(a));
    // One cup alone must leave everything shut: no opening sound, no jack to see and the lattice
    // still in place. Since the loop swaps a and b, this holds for either cup placed first.
    EXPECT_EQ(sounds.count("SoundSfx(aud_cups_opn)"), 0u);
    EXPECT_FALSE(eng::O("spr_basrelief_jack").visible());
    EXPECT_TRUE(eng::Exists("spr_entrypoint_lattice"));
    eng::Call("rm_entrypoint", b);
    // "use_cup" has 7 letters, so substr(7) of "use_cup2" is "2": the object is
    // anm_basrelief_anm_2 and its sequence goblet2. This is read before the settle, while the
    // cup's own sequence is the one set; the lattice and the mark come later.
    EXPECT_EQ(eng::O("anm_basrelief_anm_" + b.substr(7)).seq(), "goblet" + b.substr(7));
    r.env.Settle();
    EXPECT_EQ(sounds.count("SoundSfx(aud_cups_opn)"), 1u);
    EXPECT_TRUE(r.Done(b));
    EXPECT_TRUE(eng::O("spr_basrelief_jack").visible() && eng::O("spr_basrelief_jack").input());
    EXPECT_FALSE(eng::Exists("spr_entrypoint_lattice"));
    EXPECT_FALSE(eng::Exists("gfx_basrelief_cups_zone"));
  }
}

TEST(EntryRoom, TheTalkAtTheGateMarksTheJackWithItAndAReloadMidTalkShowsTheGateClosed) {
  Room r;
  r.Mark({"get_jack"});
  eng::Call("rm_entrypoint", "use_jack", {""});
  // A short settle on purpose: the talk has begun and taken its zone and the gate's animation, but
  // nobody has continued or skipped it, so nothing is marked.
  r.env.Settle(2);
  EXPECT_FALSE(r.Done("use_jack")) << "the talk marks the jack";
  EXPECT_FALSE(eng::Exists("gfx_entrypoint_dlg_entrypoint_minotaur1_zone")) << "the talk takes its zone";
  EXPECT_FALSE(eng::Exists("anm_entrypoint_anim_entrypoint_gate"));
  // Mid-talk the level is left: the gate is closed again.
  r.Reload();
  EXPECT_FALSE(r.Done("use_jack"));
  // The gate's look is rebuilt from the saved events. With use_jack unmarked the closed gate and
  // the jack's zone return, and the player can begin the talk again instead of being stuck without
  // either.
  EXPECT_TRUE(eng::Exists("anm_entrypoint_anim_entrypoint_gate"));
  EXPECT_FALSE(eng::O("anm_entrypoint_anim_entrypoint_gate_opened").visible());
  EXPECT_TRUE(eng::Exists("gfx_entrypoint_jack_zone"));
  // The end of the talk, by skip or by its last phrase, marks both.
  eng::Call("rm_entrypoint", "use_jack", {""});
  r.env.Settle(2);
  // Goes straight to the function that ends the talk, so the marks are checked without reading the
  // phrases; the next test takes the way through the box.
  eng::Call("rm_entrypoint", "dlg_entrypoint_minotaur1_func_end");
  EXPECT_TRUE(r.Done("use_jack"));
  EXPECT_TRUE(r.Done("dlg_entrypoint_minotaur1"));
  EXPECT_TRUE(eng::O("grm_entrypoint_square").input());
}

// The talk through the conversation box: two phrases, though it is started
// with three, and a skip at the first ends it as its last continue does.
TEST(EntryRoom, TheTalkAtTheGateEndsAlikeSkippedAtItsFirstPhraseOrReadToItsEnd) {
  for (bool skip : {true, false}) {
    SCOPED_TRACE(skip ? "skipped at phrase 1" : "read to the end");
    Room r;
    r.Mark({"get_jack"});
    svtest::Spy frases("rm_entrypoint", {"SwitchFrase"});
    eng::Obj phrase("txt_int_dialog_character"), box("int_dialog_character");
    eng::Call("rm_entrypoint", "use_jack", {""});
    r.env->Advance(3);
    ASSERT_TRUE(box.visible());
    EXPECT_EQ(phrase.text(), "str_entrypoint_minotaur1_1");
    EXPECT_EQ(eng::O("anm_entrypoint_anim_entrypoint_minotaur").alpha(), 0) << "the minotaur fades for the talk";
    if (skip) {
      r.env.Click("obj_int_dialog_character_skip");
    } else {
      r.env.Click("obj_int_dialog_character_input");
      r.env->Advance(2);
      EXPECT_EQ(phrase.text(), "str_entrypoint_minotaur1_2");
      // Reaching the second phrase marks nothing yet. The jack counts only when the talk ends, so
      // leaving halfway loses no more than the talk itself.
      EXPECT_FALSE(r.Done("use_jack"));
      r.env.Click("obj_int_dialog_character_input");
    }
    r.env.Settle();
    // A skip at the first phrase leaves the one call that showed it. Read through, there are
    // three: phrase 1, phrase 2 after the first continue, and a third after the second continue,
    // with which the talk ends.
    EXPECT_EQ(frases.calls().size(), skip ? 1u : 3u);
    EXPECT_TRUE(r.Done("use_jack"));
    EXPECT_TRUE(r.Done("dlg_entrypoint_minotaur1"));
    EXPECT_FALSE(box.visible());
    EXPECT_EQ(eng::O("anm_entrypoint_anim_entrypoint_minotaur").alpha(), 1);
    EXPECT_TRUE(eng::O("grm_entrypoint_square").input());
    EXPECT_FALSE(eng::Exists("gfx_entrypoint_dlg_entrypoint_minotaur1_zone"));
    EXPECT_FALSE(game::CommonImpl::Get()->LockStateNow());
    // The talk runs once.
    eng::Call("rm_entrypoint", "dlg_entrypoint_minotaur1");
    r.env.Settle();
    EXPECT_FALSE(box.visible());
  }
}

// The HUD's buttons go to the puzzle of the open zoom-in only.
TEST(EntryRoom, ResetAndSkipReachOnlyAnOpenUnwonPuzzle) {
  // The knight's open, unwon board is the one row where Skip may change anything; the others each
  // take away one condition, the right zoom-in or the unwon state.
  struct Case {
    const char* name;
    const char* gate;  // "" no zoom-in
    bool won;
    bool changes;
  } cases[] = {{"basrelief", "gzz_entrypoint_basrelief", false, false},
               {"none open", "", false, false},
               {"knight", "gzz_entrypoint_knight", false, true},
               {"knight won", "gzz_entrypoint_knight", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Room r;
    r.Mark({"clk_firstclick1", "get_goldpendant", "use_shieldpart"});
    if (c.won) r.Mark({"win_knight"});
    if (*c.gate) r.OpenZoom(c.gate);
    // Builds the knight's board in the rows without its zoom-in too. Otherwise Skip would find no
    // board there and the test would pass without proving that the open zoom-in decides.
    eng::Call("rm_entrypoint", "win_knight_load");
    game::TileGame* g = r.room().tiles()->game("zz_knight");
    ASSERT_EQ(g == nullptr, c.won) << "a won puzzle is never built";
    eng::Call("rm_entrypoint", "Skip");
    r.env.Settle();
    // The won row has win_knight marked from the start, so its event says nothing about Skip and
    // is masked out; that row shows that Skip copes with a board that was never built.
    EXPECT_EQ(!c.won && r.Done("win_knight"), c.changes);
  }
}

// The tiles of both boards, move by move.
TEST(TilePuzzles, MovesLightAndSoundByTheirRuleAndSaveAfterEveryMoveThatDoesNotWin) {
  Room r;
  r.Mark({"clk_firstclick1", "get_goldpendant", "use_shieldpart", "use_lasso", "use_rune1", "use_rune2"});
  eng::Call("rm_entrypoint", "win_window_load");
  eng::Call("rm_entrypoint", "win_knight_load");
  // These references hold for this test because it never reloads the room. After a Reload the
  // board must be fetched again, as the next test does.
  game::TileGame& window = *r.room().tiles()->game("zz_window");
  game::TileGame& knight = *r.room().tiles()->game("zz_knight");
  svtest::Spy sounds("common_impl", {"SoundSfx"});
  auto saved = [](const char* ev) { return game::Save()["progress"]["std"][ev]["state"]; };
  auto lit = [](const std::string& prefix, int n) { return eng::O(prefix + std::to_string(n)).alpha() == 1; };

  // Reselect: a tile chosen and clicked again is let go.
  window.Click("spr_window_mmg_4");
  // chosen() gives the number of the tile waiting for its partner and 0 when there is none, so 0
  // can never be a tile's number.
  EXPECT_EQ(window.chosen(), 4);
  EXPECT_EQ(eng::O("spr_window_mmg_4_light").alpha(), 0.5);
  window.Click("spr_window_mmg_4");
  EXPECT_EQ(window.chosen(), 0);
  EXPECT_EQ(eng::O("spr_window_mmg_4_light").alpha(), 0);

  // A layout lists the tile in each slot, slot 1 first. The knight's expected lights are the slots
  // holding their own number: {7,3,1,4,5,2,6} lights 4 and 5. The window follows another rule: in
  // its first row tile 4 reaches slot 4 and nothing lights.
  struct Move {
    game::TileGame* g;
    game::TileLayout before;
    int a, b;
    game::TileLayout after;
    std::vector<int> lights;  // lit after it
    size_t glows;
  } moves[] = {
      // 4 and 6 trade slots 2 and 4.
      {&window, {2, 4, 5, 6, 1, 7, 3}, 4, 6, {2, 6, 5, 4, 1, 7, 3}, {}, 0},
      // Tiles 3 and 4 come together in slots 3 and 4: one chime, one light.
      {&window, {2, 7, 3, 4, 1, 6, 5}, 3, 4, {2, 7, 4, 3, 1, 6, 5}, {3}, 1},
      // The knight's tile 4 comes home without a chime.
      {&knight, {7, 3, 1, 2, 5, 4, 6}, 2, 4, {7, 3, 1, 4, 5, 2, 6}, {4, 5}, 0},
      {&knight, {7, 3, 4, 5, 1, 2, 6}, 7, 1, {1, 3, 4, 5, 7, 2, 6}, {1}, 1},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.g->board().game + " " + std::to_string(m.a) + "<->" + std::to_string(m.b));
    // The state is set behind the game's back, so Place must follow to bring the board on screen
    // in line with it. The sounds are cleared after that, which leaves the move's own to be
    // counted.
    m.g->state = m.before;
    m.g->Place();
    sounds.clear();
    m.g->Click(m.g->board().tile + std::to_string(m.a));
    m.g->Click(m.g->board().tile + std::to_string(m.b));
    // The second click starts the trade and locks the input at once, before any time passes, so no
    // further click can reach a board in motion.
    EXPECT_TRUE(game::CommonImpl::Get()->LockStateNow());
    r.env.Settle();
    EXPECT_EQ(m.g->state, m.after);
    EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_glow1)"), m.glows);
    // Goes through all the board's lights and not just the expected ones, so a light wrongly left
    // on from before the move fails as well.
    for (int n = 1; n <= m.g->board().lights; ++n) {
      const bool want = std::find(m.lights.begin(), m.lights.end(), n) != m.lights.end();
      EXPECT_EQ(lit(m.g->board().light, n), want) << "light " << n;
    }
    EXPECT_EQ(saved(m.g->board().event.c_str()), eng::Json(std::vector<int>(m.after.begin(), m.after.end())));
  }

  // A reset saves the start layout; the window's on an untouched board only
  // pulses, the knight's flies every tile home with its sound.
  for (game::TileGame* g : {&window, &knight}) {
    sounds.clear();
    EXPECT_TRUE(g->Reset());
    r.env.Settle();
    EXPECT_EQ(g->state, g->board().start);
    EXPECT_EQ(saved(g->board().event.c_str()),
              eng::Json(std::vector<int>(g->board().start.begin(), g->board().start.end())));
    // One sound for the whole flight, however many tiles fly.
    EXPECT_EQ(sounds.count("SoundSfx(aud_mmg_move1)"), g == &knight ? 1u : 0u);
  }
}

TEST(TilePuzzles, ASkipWinsWithoutSavingAndAReloadBeforeTheWaveEndsShowsTheLastSavedLayout) {
  Room r;
  r.Mark({"clk_firstclick1", "get_goldpendant", "use_shieldpart"});
  r.OpenZoom("gzz_entrypoint_knight");
  game::TileGame* g = r.room().tiles()->game("zz_knight");
  ASSERT_NE(g, nullptr);
  // One move from the solved layout, then the winning move.
  g->state = {1, 2, 3, 4, 5, 7, 6};
  // Saved before the last move, this layout is what the reload has to bring back; without the save
  // there would be nothing to tell apart from the start layout.
  g->Save();
  g->Place();
  g->Click("spr_knight_7");
  g->Click("spr_knight_6");
  // Half a second after the second click the tiles have traded and the winning wave is running,
  // but the event is marked only at the wave's end. The reload falls into this gap.
  r.env->Advance(0.5);
  EXPECT_EQ(g->phase(), game::MmgPhase::Winning);
  EXPECT_FALSE(r.Done("win_knight"));
  r.Reload();
  EXPECT_FALSE(r.Done("win_knight"));
  r.OpenZoom("gzz_entrypoint_knight");
  // The reload built a new board, so the earlier pointer must not be used again.
  g = r.room().tiles()->game("zz_knight");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->state, (game::TileLayout{1, 2, 3, 4, 5, 7, 6})) << "the winning move is not saved";
  eng::Call("rm_entrypoint", "Skip");
  r.env.Settle();
  EXPECT_TRUE(r.Done("win_knight"));
  // Even after the win the saved state is the last unsolved layout, so the event's mark and not
  // this layout tells that the puzzle is won.
  EXPECT_EQ(game::Save()["progress"]["std"]["win_knight"]["state"], eng::Json({1, 2, 3, 4, 5, 7, 6}));
  EXPECT_TRUE(eng::O("grm_entrypoint_cave").input());
  EXPECT_FALSE(eng::O("gzz_entrypoint_knight").visible());
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "");
  // A won puzzle stays won: the buttons do nothing more.
  eng::Call("rm_entrypoint", "Skip");
  r.env.Settle();
}

// The debug steps through the zoom-in's own operation: each needs its board
// playable, makes one swap of the script 0.5 s later, and six solve the board.
TEST(TilePuzzles, SixDebugStepsOfEachZoomInWinItsBoard) {
  for (const game::TileBoard* b : {&game::kWindowBoard, &game::kKnightBoard}) {
    SCOPED_TRACE(b->game);
    Room r;
    const bool window = b == &game::kWindowBoard;
    // One condition is left out for each board, the runes for the window and the shield part for
    // the knight, so that the first step meets a board that is open but not yet playable.
    r.Mark({"clk_firstclick1", "get_goldpendant", "use_lasso"});
    r.OpenZoom(window ? "gzz_entrypoint_window" : "gzz_entrypoint_knight");
    game::TileGame* g = r.room().tiles()->game(b->zz);
    ASSERT_NE(g, nullptr);
    // 0.6 s outlasts the 0.5 s before the swap, and the settle lets its movement end, so the state
    // can be compared right after a step.
    auto step = [&] {
      eng::Call(b->zz, "SmartScreenShotStep");
      r.env->Advance(0.6);
      r.env.Settle();
    };
    step();
    EXPECT_EQ(g->state, b->start) << "not yet playable";
    if (window) {
      r.Mark({"use_rune1", "use_rune2"});
      step();
      EXPECT_EQ(g->state, b->start) << "the overlay is not shown";
      eng::Call("rm_entrypoint", "RunesSet");
      r.env.Settle();
    } else {
      r.Mark({"use_shieldpart"});
    }
    step();
    // The script's pairs name tiles, not slots, hence the search for both values before the swap.
    // That this is still the first pair shows that the refused steps above used up none of the
    // script.
    game::TileLayout want = b->start;
    std::iter_swap(std::find(want.begin(), want.end(), b->script[0].first),
                   std::find(want.begin(), want.end(), b->script[0].second));
    EXPECT_EQ(g->state, want) << "the script's first swap";
    // A second press while a step waits neither restarts nor skips it.
    eng::Call(b->zz, "SmartScreenShotStep");
    // 0.3 and 0.25 s make 0.55 s after the first press, just past its 0.5 s. The second press
    // falls inside the wait; had it added a swap of its own, the state after the settle would be
    // one pair ahead.
    r.env->Advance(0.3);
    eng::Call(b->zz, "SmartScreenShotStep");
    r.env->Advance(0.25);
    std::iter_swap(std::find(want.begin(), want.end(), b->script[1].first),
                   std::find(want.begin(), want.end(), b->script[1].second));
    r.env.Settle();
    EXPECT_EQ(g->state, want) << "the script's second swap, on time";
    // Two swaps are made by now, so four more steps complete the six.
    for (int n = 3; n <= 6; ++n) step();
    EXPECT_TRUE(r.Done(b->event));
    step();  // a won board takes no more
  }
}

TEST(TilePuzzles, BothDebugScriptsSolveTheirStartLayout) {
  for (const game::TileBoard* b : {&game::kWindowBoard, &game::kKnightBoard}) {
    SCOPED_TRACE(b->game);
    game::TileLayout s = b->start;
    // Plays the script on a copy of the start layout, with no room or engine, so a wrong pair in
    // the data shows up apart from any fault in the play. Both boards count as solved with each
    // tile in the slot of its own number.
    for (auto [x, y] : b->script) {
      auto ix = std::find(s.begin(), s.end(), x), iy = std::find(s.begin(), s.end(), y);
      std::iter_swap(ix, iy);
    }
    EXPECT_EQ(s, (game::TileLayout{1, 2, 3, 4, 5, 6, 7}));
  }
}

TEST(TilePuzzles, ASavedStateIsTakenOnlyAsAnOrderingOfOneToSeven) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"[1,2,3,4,5,6,7]", true}, {"[7,3,4,5,1,2,6]", true}, {"[1,2,3,4,5,6]", false},
               {"[1,1,3,4,5,6,7]", false}, {"[0,2,3,4,5,6,7]", false}, {"[1,2,3,4,5,6,8]", false},
               {"[1.5,2,3,4,5,6,7]", false}, {"\"1234567\"", false}, {"{}", false},
               {"[4294967297,2,3,4,5,6,7]", false}};
  // Two of the bad texts would pass if numbers were narrowed before the check: 4294967297 is 2^32
  // + 1 and becomes 1 in 32 bits, and 1.5 cut to a whole number is 1 too. Either would then read
  // as the solved layout.
  for (const Case& c : cases) EXPECT_EQ(game::TileLayoutValid(eng::Json::parse(c.text)), c.ok) << c.text;
  Room r;
  r.Mark({"clk_firstclick1", "get_goldpendant", "use_shieldpart"});
  // Right in length but not an ordering, so the load below must drop it and fall back to the start
  // layout rather than build a board with tiles that do not exist.
  game::Save()["progress"]["std"]["win_knight"]["state"] = eng::Json::parse("[9,9,9,9,9,9,9]");
  eng::Call("rm_entrypoint", "win_knight_load");
  EXPECT_EQ(r.room().tiles()->game("zz_knight")->state, game::kKnightBoard.start);
}

}  // namespace
