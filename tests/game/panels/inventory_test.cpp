// The inventory bar and its look on the fixture level, through real input.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/panels/panels_env.h"

namespace {

using pntest::PanelsTest;

// Checks which items the three-slot inventory bar shows, how it pages, and what happens to an
// item's objects when it is added and removed. Items enter through Add, script calls or a mouse
// press change the bar, and Advance lets the sliding finish before positions and arrows are
// compared. The value left() is the index of the first item in the window, and most expectations
// follow from it. The table test builds a fresh environment for each case, while the other tests
// use this fixture.
class InventoryTest : public PanelsTest {};

double HubX(const std::string& item) { return eng::O(game::IntInventory::HubOf(item)).x(); }
bool ArrowOn(const char* arrow) { return eng::O(std::string("obj_int_inventory_btn_") + arrow).input(); }

// The window with three slots, after a series of steps.
TEST(InventoryBar, WindowTable) {
  // One row holds the number of items added, an optional further step, and the expected bar. With
  // n items and three slots the window ends up at n - 3 after adding, so five items give left 2
  // before the step runs.
  struct Case {
    const char* what;
    int adds;                               // inv_a ... in order, without flights
    std::function<void(pntest::PanelsEnv&)> op;  // then this
    int left;
    std::vector<std::string> names;
    bool left_arrow, right_arrow;
  };
  // Returns a function that keeps the item's name as a pointer. This works because the names
  // passed in are string literals, which live as long as the program.
  auto remove = [](const char* item) {
    return [item](pntest::PanelsEnv&) { eng::Call("interface", "InventoryItemRemove", {item}); };
  };
  auto show = [](const char* item) {
    return [item](pntest::PanelsEnv&) { eng::Call("interface", "InventoryShowObject", {item}); };
  };
  const std::vector<Case> cases = {
      {"S items", 3, nullptr, 0, {"inv_a", "inv_b", "inv_c"}, false, false},
      {"S+1 items", 4, nullptr, 1, {"inv_a", "inv_b", "inv_c", "inv_d"}, true, false},
      {"a second copy shares the slot and pages to it", 4, [](pntest::PanelsEnv& t) { t.Add("inv_a"); }, 0,
       {"inv_a", "inv_b", "inv_c", "inv_d"}, false, true},
      {"removal left of the window keeps the view", 4, remove("inv_a"), 0, {"inv_b", "inv_c", "inv_d"}, false,
       false},
      {"removal in the window pulls it left", 4, remove("inv_c"), 0, {"inv_a", "inv_b", "inv_d"}, false, false},
      {"removal right of the window leaves it", 5,
       [](pntest::PanelsEnv& t) {
         // Five additions leave the window at 2 with inv_e inside it. Showing inv_a first moves it
         // to 0, so that inv_e, at index 4, really lies to the right when it is removed.
         eng::Call("interface", "InventoryShowObject", {"inv_a"});
         t.env->Advance(0.4);
         eng::Call("interface", "InventoryItemRemove", {"inv_e"});
       },
       0, {"inv_a", "inv_b", "inv_c", "inv_d"}, false, true},
      {"ShowObject left of the window: first slot", 5, show("inv_b"), 1,
       {"inv_a", "inv_b", "inv_c", "inv_d", "inv_e"}, true, true},
      {"ShowObject right of the window: last slot", 5,
       [](pntest::PanelsEnv& t) {
         // From left 0 the window covers indexes 0 to 2. Showing inv_d, at index 3, moves it just
         // far enough to put that item in the last slot, so left becomes 1.
         eng::Call("interface", "InventoryShowObject", {"inv_a"});
         t.env->Advance(0.4);
         eng::Call("interface", "InventoryShowObject", {"inv_d"});
       },
       1, {"inv_a", "inv_b", "inv_c", "inv_d", "inv_e"}, true, true},
      {"an item not in the bar changes nothing", 4, show("inv_e"), 1, {"inv_a", "inv_b", "inv_c", "inv_d"}, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pntest::PanelsEnv t;
    t.env.StartLevel();
    for (int i = 0; i < c.adds; ++i) t.Add(t.items[i]);
    t.env->Advance(0.4);
    // The first rows have no step, and calling an empty std::function would throw.
    if (c.op) c.op(t);
    t.env->Advance(0.4);
    EXPECT_EQ(t.bar().left(), c.left);
    EXPECT_EQ(t.Names(), c.names);
    EXPECT_EQ(ArrowOn("left"), c.left_arrow);
    EXPECT_EQ(ArrowOn("right"), c.right_arrow);
    // The sprite with the _na ending is the counterpart of the arrow: it shows exactly when the
    // arrow takes no input.
    EXPECT_EQ(eng::O("spr_int_inventory_btn_left_na").visible(), !c.left_arrow);
    // Every slot stands at its position; those beyond the window are shrunk away.
    for (size_t i = 0; i < c.names.size(); ++i) {
      int pos = game::IntInventory::SlotPosition(static_cast<int>(i), c.left, 3);
      EXPECT_DOUBLE_EQ(HubX(c.names[i]), 106.0 * pos) << c.names[i];
      // Position 2, for example, means x 212 and full scale, while -1 or 3 lies outside and needs
      // scale 0.
      bool in = pos >= 0 && pos < 3;
      EXPECT_DOUBLE_EQ(eng::O(game::IntInventory::HubOf(c.names[i])).scale_x(), in ? 1 : 0) << c.names[i];
    }
  }
}

TEST_F(InventoryTest, SlotObjectsAndParkingOnRemoval) {
  env.StartLevel();
  // Read before the item is added, because the bar puts its own drop handler on the item and the
  // last check needs the earlier one.
  eng::Handler own_drop = eng::O("inv_a").handler(eng::Ev::Drop);
  Add("inv_a");
  Add("inv_a");
  // Has to stop the test on failure, since the next line reads element 0. Two additions of one
  // item make a single entry with count 2.
  ASSERT_EQ(bar().objects().size(), 1u);
  EXPECT_EQ(bar().objects()[0].count, 2);
  EXPECT_EQ(eng::O("hub_int_inventory_a").parent().name(), "obj_int_inventory");
  EXPECT_EQ(eng::O("sub_int_inventory_a").parent().name(), "hub_int_inventory_a");
  eng::Obj node("itm_int_inventory_a");
  // The item hangs at the end of a chain: hub, sub, itm, then the item itself. Removal deletes the
  // hub and itm objects, so the item has to be moved out to survive.
  EXPECT_EQ(node.parent().name(), "sub_int_inventory_a");
  EXPECT_EQ(node.z(), 13);
  EXPECT_DOUBLE_EQ(node.scale_x(), 0.85);
  EXPECT_EQ(eng::O("inv_a").parent().name(), "itm_int_inventory_a");
  EXPECT_TRUE(eng::O("inv_a").drag());
  eng::Obj back("spr_int_inventory_a_back");
  EXPECT_EQ(back.res(), "assets/interface/resources/item_back");
  EXPECT_EQ(back.blend(), 2);
  EXPECT_FALSE(back.input());

  // One removal takes every copy; the item is parked, never back in the holder.
  eng::Call("interface", "InventoryItemRemove", {"inv_a"});
  EXPECT_TRUE(bar().objects().empty());
  EXPECT_EQ(eng::O("inv_a").parent().name(), "int_inventory_items_hub");
  EXPECT_FALSE(eng::Exists("hub_int_inventory_a"));
  EXPECT_FALSE(eng::Exists("itm_int_inventory_a"));
  EXPECT_EQ(eng::O("inv_a").handler(eng::Ev::Drop).call, own_drop.call) << "its own drop handler is back";
}

TEST_F(InventoryTest, PagingIsRefusedWhileMoving) {
  env.StartLevel();
  for (int i = 0; i < 4; ++i) Add(items[i]);
  // Makes sure the refused click really falls into a move; without it the next check would prove
  // nothing.
  ASSERT_TRUE(bar().moving());
  eng::Call("int_inventory", "ArrowClick", {"left"});
  EXPECT_EQ(bar().left(), 1);
  env->Advance(0.35);
  EXPECT_FALSE(bar().moving());
  // A click on the arrow itself pages, and the other arrow comes on.
  eng::Object* hit = env->input().Down(eng::O("obj_int_inventory_btn_left").world());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "obj_int_inventory_btn_left");
  // The index changes at once with the click, but the arrows are checked only after the move has
  // ended.
  EXPECT_EQ(bar().left(), 0);
  env->Advance(0.35);
  EXPECT_TRUE(ArrowOn("right"));
  EXPECT_FALSE(ArrowOn("left"));
  EXPECT_EQ(eng::O("spr_int_inventory_btn_right_na").visible(), false);
}

TEST_F(InventoryTest, SetDropableOfAMissingItemTraces) {
  env.StartLevel();
  eng::Call("int_inventory", "InvSetDropable", {"inv_zz", false});
  // A nil name must be handled as well, and it appears in the trace as the word nil.
  eng::Call("int_inventory", "InvSetDropable", {eng::Value(), false});
  EXPECT_TRUE(env->trace().Contains("EROR: Trying set dropable not existing object inv_zz"));
  EXPECT_TRUE(env->trace().Contains("EROR: Trying set dropable not existing object nil"));
}

}  // namespace
