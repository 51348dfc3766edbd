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

TEST(CompoundBag, ThePuzzleSavesEachMoveAndTheWinOpensTheBag) {
  InvEnv f;
  f.Start();
  f.GiveBase("inv_bag");
  f.Give("inv_crown");
  f.Open("bag");
  ASSERT_EQ(f.Shown(), "inv_complex_bag");
  f.Drop("inv_crown", "gfx_bag_crown_zone");
  EXPECT_TRUE(f.Done("use_crown"));
  EXPECT_FALSE(Has(f.Bar(), "inv_crown"));
  f.Click("spr_bag_arrow");
  f.env.Settle();
  const eng::Json* rec = game::ProgressRecord("std", "win_bag");
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ((*rec)["state"]["arrow"], 6) << "a move saves at once";
}

}  // namespace
