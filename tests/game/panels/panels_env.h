// The inventory panels on the fixture level: the real bar and its look added
// before the level loads, a small window, and items waiting under a holder
// as the level's inventory keeps them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/shared/interface/int_inventory.h"
#include "game/shared/interface/widget_types.h"
#include "tests/support/game_env.h"

namespace pntest {

inline constexpr const char* kHolder = "level_inv_hub";

// An item object as the level's scene data gives it: its drop goes to UseItem.
inline void MakeItem(const std::string& item) {
  eng::Create(eng::Kind::Sprite, item, eng::O(kHolder))
      .size(60, 60)
      .input(true)
      .on(eng::Ev::Drop, "common_impl.UseItem('" + item + "')");
}

// A picked-up object in the hall, at a point of the field.
inline void MakePickup(const std::string& name, double x, double y) {
  eng::Create(eng::Kind::Sprite, name, eng::LevelRoot()).pos(x, y).size(40, 40).input(true);
}

class PanelsEnv {
 public:
  explicit PanelsEnv(int slots = 3) {
    env->config().Set("inventory_size", slots);
    env.hooks().before_load = [this] {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Inventory, 9});
      eng::Create(eng::Kind::Node, kHolder, eng::LevelRoot()).visible(false);
      for (const std::string& i : items) MakeItem(i);
      if (extra_before_load) extra_before_load();
    };
  }
  game::IntInventory& bar() {
    auto* b = env->modules().Find<game::IntInventory>("int_inventory");
    EXPECT_NE(b, nullptr);
    return *b;
  }
  void Add(const std::string& item, const std::string& obj = "", eng::Value end = {}) {
    eng::Call("interface", "InventoryItemAdd", {item, obj, end});
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : bar().objects()) out.push_back(e.name);
    return out;
  }
  // Presses the item in its slot, drags it to a point and lets it go there,
  // as the player's mouse does.
  void DragOut(const std::string& item, eng::Point2 to) {
    eng::Point2 from = eng::O(item).world();
    eng::Object* hit = env->input().Down(from);
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->name, item);
    ASSERT_TRUE(env->input().DragStart(*hit));
    env->Advance(0.5);  // the item reaches the cursor
    env->input().Move(to);
    env->input().Release(to);
  }
  void DragOut(const std::string& item, const std::string& target) { DragOut(item, eng::O(target).world()); }

  std::vector<std::string> items = {"inv_a", "inv_b", "inv_c", "inv_d", "inv_e"};
  std::function<void()> extra_before_load;
  qvtest::GameEnv env;
};

class PanelsTest : public ::testing::Test, public PanelsEnv {};

}  // namespace pntest
