// The compound items of both chapters on the fixture level, through the real
// bar and compound-item view: their steps, puzzles, rewards and reloads.
#include <gtest/gtest.h>

#include "game/levels/level/level_inv_items.h"
#include "game/levels/levelext/levelext_inv_items.h"
#include "tests/game/levels/inv_env.h"
#include "tests/game/services/services_env.h"

namespace {

using invtest::InvEnv;
using game::kit::Look;


bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

// Walks the step tables of each chapter and collects the names that no object in the started scene
// answers to. A step that names an absent object fails here, whether or not another test plays
// that step.
TEST(CompoundScenes, EveryObjectTheStepsNameIsInTheChaptersScene) {
  for (const std::string chapter : {"level", "levelext"}) {
    InvEnv f(chapter);
    f.Start();
    auto* inv = f.env->modules().Find<game::StoryInv>(chapter + "_inv");
    ASSERT_NE(inv, nullptr);
    const game::kit::RoomKit* kit = nullptr;
    // The two chapters keep their kit in different classes, so both casts are tried. If neither
    // fits, kit stays null and the test stops before using it.
    if (auto* m = dynamic_cast<const game::MainItems*>(&inv->compound())) kit = &m->kit;
    if (auto* b = dynamic_cast<const game::BonusItems*>(&inv->compound())) kit = &b->kit;
    ASSERT_NE(kit, nullptr);
    std::vector<std::string> missing;
    auto need = [&](const std::string& n) {
      // An empty name means the step leaves that field unused. A name met twice is listed once, so
      // the final message stays short.
      if (!n.empty() && !eng::Exists(n) && !Has(missing, n)) missing.push_back(n);
    };
    for (const auto& t : kit->tables()) {
      need(t.zz);
      need(t.zz_gate);
      for (const auto& s : t.steps) {
        for (const std::string& n : {s.item, s.zone, s.anim, s.reward, s.from, s.get_obj, s.use_place})
          if (n != "obj_helper_cursor_drag") need(n);
        for (const auto* looks : {&s.begins, &s.looks, &s.opens})
          for (const Look& l : *looks) need(l.obj);
        for (const auto& p : s.then) need(p.obj);
        for (const auto& p : s.with) need(p.obj);
      }
    }
    // Checked after the whole walk, so one run reports all the missing names of a chapter.
    EXPECT_TRUE(missing.empty()) << chapter << ": " << testing::PrintToString(missing);
  }
}

// Null when the puzzle has no record, so a test has to check the pointer before reading the state.
eng::Json* BagRecord() { return game::ProgressRecord("std", "win_bag"); }

// The bag opened with the crown in: the puzzle is loaded.
void BagWithCrown(InvEnv& f) {
  // A failed ASSERT in a helper like this leaves only the helper; the calling test runs on and may
  // report more failures that follow from the first.
  f.Start();
  f.GiveBase("inv_bag");
  f.Give("inv_crown");
  f.Open("bag");
  ASSERT_EQ(f.Shown(), "inv_complex_bag");
  f.Drop("inv_crown", "gfx_bag_crown_zone");
  ASSERT_TRUE(f.Done("use_crown"));
}

TEST(CompoundBag, MovesSaveAtOnceAReopenRestoresThemAndResetSavesNothing) {
  InvEnv f;
  BagWithCrown(f);
  EXPECT_FALSE(Has(f.Bar(), "inv_crown")) << "its only use";
  EXPECT_TRUE(eng::O("spr_bag_7").input() && eng::O("spr_bag_2").input() && !eng::O("spr_bag_4").input())
      << "the pieces of cells 3 and 7 are active";
  f.Click("spr_bag_arrow");
  f.env.Settle();
  ASSERT_NE(BagRecord(), nullptr);
  // The arrow starts at 0, and this one click takes it to 6.
  EXPECT_EQ((*BagRecord())["state"]["arrow"], 6) << "a move saves at once";
  // Cells 2 and 6 are active now; their first pieces swap.
  const std::string p2 = "spr_bag_6", p6 = "spr_bag_1";
  EXPECT_TRUE(eng::O(p2).input() && eng::O(p6).input());
  f.Click(p2);
  f.env.Settle();
  // A copy, not a reference, so it still holds the moved layout when the record is compared after
  // the Reset.
  const eng::Json moved = (*BagRecord())["state"];
  // The saved cells count from 0, so cells[1] is cell 2 and cells[5] is cell 6. Piece 6 stood
  // first in cell 2 and piece 1 in cell 6; the click has exchanged them.
  EXPECT_EQ(moved["cells"][1][0], 1);
  EXPECT_EQ(moved["cells"][5][0], 6);

  f.Close();
  f.Open("bag");
  // The angle is the saved arrow position times a fixed step: 6 steps give about 5.3856, and 0 the
  // start layout.
  EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 6 * 0.8975978857142857, 1e-9) << "a reopen restores the arrow";
  eng::Call("common_impl", "ButtonReset_Click");
  f.env.Settle();
  EXPECT_EQ((*BagRecord())["state"], moved) << "Reset writes nothing";
  EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 0, 1e-9) << "the start layout";
  // The Reset changed only what is on screen. Closing without another move therefore loses it, and
  // the next opening reads the older layout from the record.
  f.Close();
  f.Open("bag");
  EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 6 * 0.8975978857142857, 1e-9) << "the layout from before the Reset";
}

TEST(CompoundBag, SkipWinsAfterOneAndAHalfSecondsAndClosingCollectsTheThree) {
  InvEnv f;
  BagWithCrown(f);
  f.env.Settle();
  eng::Call("level_inv", "Skip");
  // Stops a little short of the 1.5 s, when neither the event nor the rewards may be there yet.
  f.env->Advance(1.4);
  EXPECT_FALSE(f.Done("win_bag"));
  EXPECT_FALSE(eng::O("spr_bag_spoke").input());
  f.env.Settle();
  EXPECT_TRUE(f.Done("win_bag"));
  EXPECT_TRUE(eng::O("spr_bag_spoke").input() && eng::O("spr_bag_rose2").input()) << "the things lie ready";
  EXPECT_EQ(f.Shown(), "inv_complex_bag") << "three pick-ups are pending";
  // Both buttons are tried on the won puzzle while its rewards still lie in the view; neither may
  // take back the win.
  eng::Call("level_inv", "Skip");
  eng::Call("level_inv", "Reset");
  f.env.Settle();
  EXPECT_TRUE(f.Done("win_bag")) << "the won puzzle takes no button";

  f.Close();
  for (const char* e : {"get_spoke", "get_rune1", "get_rose2"}) EXPECT_TRUE(f.Done(e)) << e;
  const auto bar = f.Bar();
  EXPECT_TRUE(Has(bar, "inv_spoke") && Has(bar, "inv_rune1") && Has(bar, "inv_rose"));
  EXPECT_FALSE(Has(bar, "inv_bag")) << "the finished bag leaves with its view";
  EXPECT_EQ(f.Shown(), "");
  EXPECT_EQ(eng::O("anm_rose").frame(), 1) << "the rose gains a part";
}

TEST(CompoundBag, ADamagedStateGivesTheStartLayout) {
  // Each row breaks one rule: a piece used twice, an arrow past the last cell, too few cells, a
  // number too large for 32 bits, and a value that is no object at all. The large number is 2 to
  // the power of 32, so a check made after narrowing it would see a valid 0.
  const eng::Json bad[] = {
      {{"cells", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {6, 7}}}, {"arrow", 0}},  // piece 6 twice
      {{"cells", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}}, {"arrow", 8}},  // arrow out of range
      {{"cells", {{1, 1}}}, {"arrow", 0}},
      {{"cells", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}}, {"arrow", 4294967296LL}},  // wraps to 0
      "solved",
  };
  for (const eng::Json& state : bad) {
    InvEnv f;
    f.Start();
    // The damaged state and the crown's event are both in place before the view opens, since
    // opening it is what loads the puzzle.
    game::Ensure(game::Save(), {"progress", "std", "win_bag"})["state"] = state;
    game::cmn().SetEventDone("use_crown");
    f.GiveBase("inv_bag");
    size_t mark = 0;
    f.env.TraceSince(mark);
    f.Open("bag");
    EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 0, 1e-9) << state.dump();
    // Cell 1 holds the first piece 4 at the start.
    EXPECT_NEAR(eng::O("spr_bag_4").x(), -29, 1e-9) << state.dump();
    bool traced = false;
    // Falling back to the start layout is not enough: the trace must also name the puzzle, so that
    // a damaged record does not go unnoticed.
    for (const auto& l : f.env.TraceSince(mark)) traced |= l.find("win_bag") != std::string::npos;
    EXPECT_TRUE(traced) << state.dump();
  }
}

}  // namespace

namespace {

// The saddlebag opened with both horseshoes in: its nine pieces lie ready.
void SaddlebagOpen(InvEnv& f) {
  f.Start();
  f.GiveBase("inv_saddlebag");
  f.Give("inv_horseshoe1");
  f.Give("inv_horseshoe2");
  f.Open("saddlebag");
  f.Drop("inv_horseshoe1", "gfx_saddlebag_horseshoe1_zone");
  f.Drop("inv_horseshoe2", "gfx_saddlebag_horseshoe2_zone");
  ASSERT_TRUE(f.Done("use_horseshoe2"));
}

std::string Loose(int n) { return "spr_saddlebag_part_" + std::to_string(n); }
// The sprite of the laid piece. Its position is the target of a drag, and its alpha tells whether
// the piece has been placed.
std::string Image(int n) { return Loose(n) + "_finish"; }

// A loose piece dragged to a point off its place by (dx, dy).
void Lay(InvEnv& f, int n, double dx, double dy) {
  eng::Point2 from = eng::O(Loose(n)).world();
  // The press goes through the real hit test, so a piece covered by another object or not taking
  // input fails here and not later as a wrong placement.
  eng::Object* hit = f.env->input().Down(from);
  ASSERT_NE(hit, nullptr);
  ASSERT_EQ(hit->name, Loose(n));
  ASSERT_TRUE(f.env->input().DragStart(*hit));
  eng::Point2 to = eng::O(Image(n)).world();
  to.x += dx;
  // Screen y grows downwards, so a positive dy puts the finger below the target. With dy 100 on
  // Android, the point counted 100 px above the finger falls exactly on the place.
  to.y += dy;
  f.env->input().Move(to);
  f.env->input().Release(to);
  f.env.Settle();
}

TEST(CompoundSaddlebag, APieceIsLaidWithinReachOnceItIsLitAndAboveTheFingerOnTouchDevices) {
  // The reach is 75 px inclusive, as the first two rows show. On Android with no dy, the counted
  // point lies 100 px above the target, which is out of reach, so the piece is not laid.
  struct Row {
    const char* what;
    std::string platform;
    bool tablet;
    int piece;
    double dx, dy;
    bool placed;
  } rows[] = {
      {"75 px away", "pc", false, 3, 75, 0, true},
      {"76 px away", "pc", false, 3, 76, 0, false},
      {"a piece not lit yet", "pc", false, 6, 0, 0, false},
      {"Android counts 100 px above the touch", "android", false, 3, 0, 100, true},
      {"Android without the offset", "android", false, 3, 0, 0, false},
      {"an iOS tablet counts 50 px above", "ios", true, 3, 0, 50, true},
      {"an iOS phone counts 75 px above", "ios", false, 3, 0, 75, true},
  };
  for (const Row& r : rows) {
    InvEnv f;
    // The platform is set before the saddlebag opens, so the view and the drag both see the row's
    // device.
    f.env->platform().facts.name = r.platform;
    f.env->platform().facts.tablet = r.tablet;
    SaddlebagOpen(f);
    Lay(f, r.piece, r.dx, r.dy);
    const eng::Json* rec = game::ProgressRecord("std", "win_saddlebag");
    // The state holds one flag a piece, counted from 0: piece 3 is flag 2. A missing record or
    // state counts as not placed.
    const bool placed = rec && rec->contains("state") && (*rec)["state"][r.piece - 1] == true;
    EXPECT_EQ(placed, r.placed) << r.what;
    EXPECT_EQ(eng::O(Image(r.piece)).alpha(), r.placed ? 1 : 0) << r.what;
    if (r.placed && r.piece == 3) {
      // Laying piece 3 lights these five. Piece 6 is not among them, and it was not lit at the
      // start either, which its own row relies on.
      for (int lit : {1, 2, 4, 5, 8}) EXPECT_EQ(eng::O("spr_saddlebag_light_" + std::to_string(lit)).alpha(), 1) << lit;
    }
  }
}

TEST(CompoundSaddlebag, ResetSavesTheEmptyStateAtOnceAndOnceWonNoButtonRunsTheWinAgain) {
  InvEnv f;
  SaddlebagOpen(f);
  Lay(f, 3, 0, 0);
  eng::Call("common_impl", "ButtonReset_Click");
  const eng::Json* rec = game::ProgressRecord("std", "win_saddlebag");
  ASSERT_NE(rec, nullptr);
  // No time has been advanced since the button, so the nine cleared flags can only have been
  // written at once.
  EXPECT_EQ((*rec)["state"], eng::Json(std::vector<bool>(9, false))) << "saved before the pieces fly back";
  f.env.Settle();
  EXPECT_EQ(eng::O(Image(3)).alpha(), 0);
  EXPECT_EQ(eng::O("spr_saddlebag_light_3").alpha(), 1) << "only piece 3 is lit again";
  EXPECT_EQ(eng::O("spr_saddlebag_light_1").alpha(), 0);

  eng::Call("level_inv", "Skip");
  f.env.Settle();
  EXPECT_TRUE(f.Done("win_saddlebag"));
  EXPECT_FALSE(eng::Exists("obj_saddlebag_logic_case_creator_root"));
  EXPECT_TRUE(eng::O("spr_saddlebag_bridle").input());
  // The record is copied whole, so a change to any of its fields by the later Skip or Reset shows
  // in the comparison.
  const eng::Json won = (*game::ProgressRecord("std", "win_saddlebag"));
  eng::Call("level_inv", "Skip");
  eng::Call("level_inv", "Reset");
  f.env.Settle();
  EXPECT_EQ(*game::ProgressRecord("std", "win_saddlebag"), won) << "the won state stays";
}

TEST(CompoundSaddlebag, NineDebugStepsSolveItInTheirOrder) {
  InvEnv f;
  SaddlebagOpen(f);
  for (int i = 0; i < 9; ++i) {
    eng::Call("inv_complex_saddlebag", "SmartScreenShotStep");
    f.env.Settle();
  }
  EXPECT_TRUE(f.Done("win_saddlebag"));
}

// The bonus bag opened with its code paper in: the lock's buttons show.
void LockReady(InvEnv& f) {
  f.Start();
  f.GiveBase("inv_bagext");
  f.Give("inv_codeext");
  f.Open("bagext");
  ASSERT_EQ(f.Shown(), "inv_complex_bagext");
  f.Drop("inv_codeext", "gfx_bagext_codeext_zone");
  ASSERT_TRUE(f.Done("use_codeext"));
}

std::string HintTarget(InvEnv& f) {
  std::string target;
  // Replaces the function that shows the hint with one that keeps its first argument. The result
  // stays empty if the hint marks nothing.
  f.env->modules().Get("common_impl")->Def("HintShowAnm", [&target](const eng::Args& a) -> eng::Value {
    target = eng::Arg(a, 0).str();
    return {};
  });
  eng::Call("levelext_inv", "bagext_hint");
  return target;
}

TEST(CompoundBagext, TheLockOpensOnlyToOneFourThreeTwoAndAReopenStartsItAfresh) {
  struct Row {
    const char* what;
    std::vector<int> presses;  // 0: close and reopen the view
    bool opens;
    std::string hint;       // the button the hint marks afterwards
    std::vector<int> down;  // the buttons left pressed
    bool recorded = false;  // a state of three buttons down lies in the lock's record
  } rows[] = {
      {"the right order", {1, 4, 3, 2}, true, "", {}},
      {"a wrong third press", {1, 4, 2}, false, "obj_anm_bagext_but_1", {}},
      {"one button twice", {1, 1}, false, "obj_anm_bagext_but_1", {}},
      {"the order broken by a reopen", {1, 4, 0, 1, 4, 3, 2}, true, "", {}},
      {"halfway", {1, 4}, false, "obj_anm_bagext_but_3", {1, 4}},
      {"halfway, then reopened", {1, 4, 0}, false, "obj_anm_bagext_but_1", {}},
      // The record's state is no progress: a reopen starts the lock afresh.
      {"a recorded state, reopened", {0}, false, "obj_anm_bagext_but_1", {}, true},
      {"a recorded state, then the right order", {0, 1, 4, 3, 2}, true, "", {}, true},
  };
  // Claims that buttons 1, 2 and 3 are down while the puzzle is neither started nor done. If the
  // lock trusted it, the reopened view would show them pressed.
  const eng::Json recorded = {{"done", 0}, {"start", 0}, {"state", {{"button", {1, 1, 1, 0}}}}};
  for (const Row& r : rows) {
    InvEnv f("levelext");
    LockReady(f);
    // Written after the view has opened; the 0 that begins these rows then reopens it with the
    // record in place.
    if (r.recorded) f.env.save()["progress"]["ext"]["win_bagext"] = recorded;
    for (int n : r.presses) {
      if (n == 0) {
        f.Close();
        f.Open("bagext");
        continue;
      }
      f.Click("obj_anm_bagext_but_" + std::to_string(n));
      f.env.Settle();
    }
    EXPECT_EQ(f.Done("win_bagext"), r.opens) << r.what;
    if (!r.opens) {
      EXPECT_EQ(HintTarget(f), r.hint) << r.what;
      for (int b = 1; b <= 4; ++b) {
        // Button n shows click_button with its number while pressed and revers_button otherwise.
        // After {1, 4}, buttons 1 and 4 are down and 2 and 3 are up.
        const bool down = std::find(r.down.begin(), r.down.end(), b) != r.down.end();
        EXPECT_EQ(eng::O("anm_bagext_anm_but_" + std::to_string(b)).seq(),
                  (down ? "click_button" : "revers_button") + std::to_string(b))
            << r.what << ", button " << b;
      }
    } else {
      EXPECT_TRUE(eng::O("spr_bagext_scarfext").input()) << r.what;
      // Rows with a planted record are left out, because the test itself put that record there.
      if (!r.recorded) {
        EXPECT_EQ(game::ProgressRecord("ext", "win_bagext"), nullptr) << "the lock saves nothing";
      }
    }
  }
}

TEST(CompoundBagext, ClosingWithTheScarfAndItsRingPartLyingCountsTheRingOnce) {
  InvEnv f("levelext");
  f.Start();
  // These events leave the forceps, the scarf and one ring part still to be collected. The reload
  // makes the level start from that progress.
  for (const char* e : {"use_codeext", "win_bagext", "use_pinext", "get_ringext4", "get_sawbaseext"}) game::cmn().SetEventDone(e);
  f.Reload();
  f.GiveBase("inv_bagext");
  f.Open("bagext");
  ASSERT_EQ(f.Shown(), "inv_complex_bagext");
  // One ring part was already collected, so the test compares the frame before and after the
  // close; a part counted twice would give a difference of 2.
  const int before = eng::O("anm_ringext").frame();
  f.Close();
  for (const char* e : {"get_forcepsext", "get_scarfext", "get_ringext1"}) EXPECT_TRUE(f.Done(e)) << e;
  EXPECT_EQ(eng::O("anm_ringext").frame() - before, 1) << "one ring part";
  EXPECT_FALSE(Has(f.Bar(), "inv_bagext"));
  EXPECT_EQ(f.Shown(), "");
}

TEST(CompoundLantern, AViewClosedWithTheNoteOpenKeepsTheStepWithinReach) {
  InvEnv f;
  f.Start();
  f.GiveBase("inv_lantern");
  f.Open("lantern");
  // Read before the click, as opening the note moves the scrap to -999 and its real place could
  // not be learned afterwards.
  const double x = eng::O("spr_lantern_scrapped_note").x();
  f.Click("spr_lantern_scrapped_note");
  f.env.Settle();
  EXPECT_EQ(eng::O("spr_lantern_scrapped_note").x(), -999) << "the scrap is out of sight while the note is open";
  f.Close();
  EXPECT_EQ(eng::O("spr_lantern_scrapped_note").x(), x) << "and back at its place";
  // The second visit shows that the step was not lost: the scrap can be clicked again, and
  // clicking the open note completes it.
  f.Open("lantern");
  f.Click("spr_lantern_scrapped_note");
  f.env.Settle();
  f.Click("spr_lantern_note");
  f.env.Settle();
  EXPECT_TRUE(f.Done("clk_note"));
  EXPECT_TRUE(eng::O("gfx_lantern_clk_lantern_zone").input());
}

TEST(CompoundWire, AStickWithAnotherUseLeavesTheBarOnlyAtItsLastUse) {
  for (bool glade_done : {false, true}) {
    InvEnv f;
    // Gives the stick a second use outside the wire. With that event still open the stick must
    // stay in the bar; once it is done, the wire is the last use and takes it.
    f.other_uses = {{"use_stick_forestglade", "inv_stick"}};
    f.Start();
    if (glade_done) game::cmn().SetEventDone("use_stick_forestglade");
    f.GiveBase("inv_wire");
    f.Give("inv_stick");
    f.Open("wire");
    f.Click("gfx_wire_clk_picknettle_zone");
    f.env.Settle();
    f.Drop("inv_stick", "gfx_wire_stick_wire_zone");
    EXPECT_TRUE(f.Done("use_stick_wire"));
    EXPECT_EQ(Has(f.Bar(), "inv_stick"), !glade_done) << "glade done: " << glade_done;
  }
}

}  // namespace

namespace {

// The companion dropped into a view jumps, then the view's video plays. The
// vines' sound starts with the jump; the ice bucket's and the flash helmet's
// with the video.
TEST(CompanionUse, TheSoundStartsWithTheJumpOnlyInTheVines) {
  const struct {
    const char* item;
    const char* video;
    bool with_jump;
  } cases[] = {{"vines", "vid_vines_vid_sherif_in_team_71", true},
               {"icebucket", "vid_icebucket_vid_sherif_with_bucket_70", false},
               {"flashhelmet", "vid_flashhelmet_vid_sherif_with_lamp_53", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    InvEnv f;
    f.Start();
    auto* inv = f.env->modules().Find<game::StoryInv>("level_inv");
    ASSERT_NE(inv, nullptr);
    const auto* items = dynamic_cast<const game::MainItems*>(&inv->compound());
    ASSERT_NE(items, nullptr);
    const game::kit::Step* step = nullptr;
    for (const auto& t : items->kit.tables())
      for (const auto& s : t.steps)
        if (s.event == std::string("use_helper_") + c.item) step = &s;
    ASSERT_TRUE(step && step->prelude);
    eng::Value landed;
    // The replaced jump only stores its landing callback. The companion stays in the air until the
    // test calls it, which separates the sounds of the jump from those of the video.
    eng::Mod("interface")->Def("HelperJump", [&landed](const eng::Args& a) {
      landed = eng::Arg(a, 0);
      return eng::Value();
    });
    svtest::Spy sounds("common_impl", {"SoundSfx"});
    const std::string sound = std::string("SoundSfx(aud_use_helper_") + c.item + ")";
    bool ended = false;
    // Runs the step's opening directly, without a drop into the view, and notes when it reports
    // its end.
    step->prelude([&ended] { ended = true; });
    EXPECT_EQ(sounds.count(sound), c.with_jump ? 1u : 0u) << "while the companion jumps";
    EXPECT_FALSE(eng::O(c.video).video_playing());
    ASSERT_TRUE(landed.is_fn());
    landed();
    EXPECT_TRUE(eng::O(c.video).video_playing());
    // Exactly one in all three cases: the vines' sound must not start again with the video, and
    // the other two must have started by now.
    EXPECT_EQ(sounds.count(sound), 1u) << "once the video plays";
    f.env.Settle();
    EXPECT_TRUE(ended);
  }
}

}  // namespace
