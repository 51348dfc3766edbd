// The compound items of both chapters on the fixture level, through the real
// bar and compound-item view: their steps, puzzles, rewards and reloads.
#include <gtest/gtest.h>

#include "game/levels/level/level_inv_items.h"
#include "game/levels/levelext/levelext_inv_items.h"
#include "tests/game/levels/inv_env.h"

namespace {

using invtest::InvEnv;
using game::kit::Look;


bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

TEST(CompoundScenes, EveryObjectTheStepsNameIsInTheChaptersScene) {
  for (const std::string chapter : {"level", "levelext"}) {
    InvEnv f(chapter);
    f.Start();
    auto* inv = f.env->modules().Find<invtest::StandInInv>(chapter + "_inv");
    ASSERT_NE(inv, nullptr);
    const game::kit::RoomKit* kit = nullptr;
    if (auto* m = dynamic_cast<const game::MainItems*>(&inv->items())) kit = &m->kit;
    if (auto* b = dynamic_cast<const game::BonusItems*>(&inv->items())) kit = &b->kit;
    ASSERT_NE(kit, nullptr);
    std::vector<std::string> missing;
    auto need = [&](const std::string& n) {
      if (!n.empty() && !eng::Exists(n) && !Has(missing, n)) missing.push_back(n);
    };
    for (const auto& t : kit->tables()) {
      need(t.zz);
      need(t.zz_gate);
      for (const auto& s : t.steps) {
        for (const std::string& n : {s.item, s.zone, s.anim, s.reward, s.from, s.hint})
          if (n != "obj_helper_cursor_drag") need(n);
        for (const auto* looks : {&s.begins, &s.looks, &s.opens})
          for (const Look& l : *looks) need(l.obj);
        for (const auto& p : s.then) need(p.obj);
        for (const auto& p : s.with) need(p.obj);
      }
    }
    EXPECT_TRUE(missing.empty()) << chapter << ": " << testing::PrintToString(missing);
  }
}

eng::Json* BagRecord() { return game::ProgressRecord("std", "win_bag"); }

// The bag opened with the crown in: the puzzle is loaded.
void BagWithCrown(InvEnv& f) {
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
  EXPECT_EQ((*BagRecord())["state"]["arrow"], 6) << "a move saves at once";
  // Cells 2 and 6 are active now; their first pieces swap.
  const std::string p2 = "spr_bag_6", p6 = "spr_bag_1";
  EXPECT_TRUE(eng::O(p2).input() && eng::O(p6).input());
  f.Click(p2);
  f.env.Settle();
  const eng::Json moved = (*BagRecord())["state"];
  EXPECT_EQ(moved["cells"][1][0], 1);
  EXPECT_EQ(moved["cells"][5][0], 6);

  f.Close();
  f.Open("bag");
  EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 6 * 0.8975978857142857, 1e-9) << "a reopen restores the arrow";
  eng::Call("common_impl", "ButtonReset_Click");
  f.env.Settle();
  EXPECT_EQ((*BagRecord())["state"], moved) << "Reset writes nothing";
  EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 0, 1e-9) << "the start layout";
  f.Close();
  f.Open("bag");
  EXPECT_NEAR(eng::O("spr_bag_arrow").angle(), 6 * 0.8975978857142857, 1e-9) << "the layout from before the Reset";
}

TEST(CompoundBag, SkipWinsAfterOneAndAHalfSecondsAndClosingCollectsTheThree) {
  InvEnv f;
  BagWithCrown(f);
  f.env.Settle();
  eng::Call("level_inv", "Skip");
  f.env->Advance(1.4);
  EXPECT_FALSE(f.Done("win_bag"));
  EXPECT_FALSE(eng::O("spr_bag_spoke").input());
  f.env.Settle();
  EXPECT_TRUE(f.Done("win_bag"));
  EXPECT_TRUE(eng::O("spr_bag_spoke").input() && eng::O("spr_bag_rose2").input()) << "the things lie ready";
  EXPECT_EQ(f.Shown(), "inv_complex_bag") << "three pick-ups are pending";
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
  EXPECT_TRUE(Has(f.env.FixtureLines(), "ProcessGetRoseAll get_rose2")) << "the rose gains a part";
}

TEST(CompoundBag, ADamagedStateGivesTheStartLayout) {
  const eng::Json bad[] = {
      {{"cells", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {6, 7}}}, {"arrow", 0}},  // piece 6 twice
      {{"cells", {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}}}, {"arrow", 8}},  // arrow out of range
      {{"cells", {{1, 1}}}, {"arrow", 0}},
      "solved",
  };
  for (const eng::Json& state : bad) {
    InvEnv f;
    f.Start();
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
    for (const auto& l : f.env.TraceSince(mark)) traced |= l.find("win_bag") != std::string::npos;
    EXPECT_TRUE(traced) << state.dump();
  }
}

}  // namespace
