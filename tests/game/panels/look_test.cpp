// The bar's look: the hover zoom, the arrows' glow and the tutorial's
// temporary opening.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/shared/common/events.h"
#include "game/interface/int_inventory_impl.h"
#include "tests/game/panels/panels_env.h"

namespace {

// The fixture joins the GoogleTest base with the environment that adds the real bar in its
// before_load hook. look() searches the modules anew on each call and dereferences the result
// directly, so a test calls it only after StartLevel.
class LookTest : public pntest::PanelsTest {
 protected:
  game::IntInventoryImpl& look() { return *env->modules().Find<game::IntInventoryImpl>("int_inventory_impl"); }
};

// Hovering takes the item's node from scale 0.85 to 0.95 within 0.16 s, and leaving takes it back
// in the same time. An arrow's glow that starts at alpha 0.5 is still below 1 after 0.1 s and full
// after 0.16 s, so the length of the fade follows the alpha that is left to cover.
TEST_F(LookTest, AHoveredItemGrowsAndAHalfLitArrowTakesHalfTheTime) {
  env.StartLevel();
  for (int i = 0; i < 4; ++i) Add(items[i]);
  env->Advance(0.5);
  eng::Obj node("itm_int_inventory_b");
  // The pointer goes to the item itself, while the zoom is read from a different object,
  // itm_int_inventory_b.
  env->input().MoveTo(eng::O("inv_b").world());
  env->Advance(0.16);
  EXPECT_DOUBLE_EQ(node.scale_x(), 0.95);
  EXPECT_TRUE(bar().opened()) << "hovering neither opens nor closes the bar";
  env->input().MoveTo({500, 100});
  env->Advance(0.16);
  EXPECT_DOUBLE_EQ(node.scale_x(), 0.85);

  eng::Obj glow("spr_int_inventory_btn_left_focus");
  // Set before the pointer arrives, so that the fade begins halfway instead of from dark.
  glow.alpha(0.5);
  env->input().MoveTo(eng::O("obj_int_inventory_btn_left").world());
  env->Advance(0.1);
  EXPECT_LT(glow.alpha(), 1);
  env->Advance(0.06);
  EXPECT_DOUBLE_EQ(glow.alpha(), 1);
}

// The pin's message narrows the background's input area when pinned; a
// payload of the wrong shape counts as auto-hide on and fails nothing.
TEST_F(LookTest, TheLockChangeTakesOnlyASwitch) {
  env.StartLevel();
  size_t failures = 0;
  // The counter is captured by reference, so the subscription must be taken off before the counter
  // goes out of scope.
  const uint64_t heard = eng::Subscribe(eng::msg::kScriptError, [&failures](eng::Json&) { ++failures; });
  eng::Obj back("spr_int_inventory");
  // Only a real boolean false under "changeto" narrows the area. The text "false", an object
  // without the key and an array holding false all leave it wide.
  const struct {
    const char* what;
    eng::Json payload;
    bool narrowed;
  } cases[] = {
      {"pinned", {{"changeto", false}}, true},
      {"auto-hide", {{"changeto", true}}, false},
      {"a text", {{"changeto", "false"}}, false},
      {"no key", eng::Json::object(), false},
      {"not a table", eng::Json::array({false}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the pinned, narrowed state. A wide area afterwards is then the
    // payload's doing and not a leftover of the case before.
    eng::Send(game::Event_Inventory_Lock_Change, {{"changeto", false}});
    ASSERT_TRUE(back.rect_custom());
    eng::Send(game::Event_Inventory_Lock_Change, c.payload);
    EXPECT_EQ(back.rect_custom(), c.narrowed);
  }
  eng::Unsubscribe(heard);
  EXPECT_EQ(failures, 0u);
}

// TempLock(true) sets a mark in either mode but opens the bar only when auto-hide is on and the
// bar is closed. TempLock(false) clears the mark and closes the bar only after such an opening.
TEST_F(LookTest, TheTemporaryOpeningHoldsOnlyWhileTheBarHides) {
  env.StartLevel();
  // Pinned (a new profile): the mark is set and nothing else happens.
  eng::Call("int_inventory_impl", "TempLock", {true});
  EXPECT_TRUE(look().temp_locked());
  eng::Call("int_inventory_impl", "TempLock", {false});
  EXPECT_TRUE(look().temp_locked()) << "a mark set while pinned stays";

  // The mark is still set from the pinned part here, so the opening below also shows that an old
  // mark does not block a new TempLock(true).
  eng::Call("interface", "InventoryAutoHideSet", {true});
  eng::Call("interface", "InventoryClose");
  // The closing has to be over first, or the opened bar below would prove nothing.
  env->Advance(0.6);
  ASSERT_FALSE(bar().opened());
  eng::Call("int_inventory_impl", "TempLock", {true});
  EXPECT_TRUE(bar().opened());
  EXPECT_TRUE(bar().GetAutohide()) << "auto-hide comes back on at once";
  env->Advance(0.5);
  eng::Call("int_inventory_impl", "TempLock", {false});
  EXPECT_FALSE(look().temp_locked());
  env->Advance(0.2);
  EXPECT_FALSE(bar().opened());
  eng::Call("int_inventory_impl", "TempLock", {false});  // without an opening: nothing
  EXPECT_FALSE(bar().opened());
}

}  // namespace
