// The bar's timeline: fly-ins, opening and closing, drags out to the scene
// and back, and what a level load rebuilds.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/panels/panels_env.h"

namespace {

using game::CommonImpl;
using pntest::PanelsEnv;
using pntest::PanelsTest;

constexpr const char* kAudio = "assets/levels/common/audio/";

bool Playing(const std::string& sound) { return eng::SoundPlaying(kAudio + sound); }
// The height of the bar's moving part. It rests at 699 when open and at 802 when hidden, 103 units
// lower.
double LookY() { return eng::O("int_inventory_impl").y(); }

class BarFlowTest : public PanelsTest {
 protected:
  // Puts an apple into the scene for the tests to fly into the bar. A test that assigns
  // extra_before_load again replaces this, and has no apple unless it makes one.
  BarFlowTest() {
    extra_before_load = [] { pntest::MakePickup("gfx_fxhall_apple", 200, 300); };
  }
  // Brings the bar to its hidden rest position: it must first be allowed to hide, then 0.6 s lets
  // the slide end.
  void AutoHide() {
    eng::Call("interface", "InventoryAutoHideSet", {true});
    eng::Call("int_inventory", "Hide", {false});
    env->Advance(0.6);
  }
};

TEST_F(BarFlowTest, APinnedNewProfileStandsOpenAndThePinFlipsTheRealBar) {
  // Has to be set before StartLevel, which loads the level. The lock button added here is what
  // makes the bar start pinned.
  extra_before_load = [] { eng::Call("interface", "ButtonLockAdd"); };
  env.StartLevel();
  EXPECT_FALSE(bar().GetAutohide());
  EXPECT_TRUE(bar().opened());
  EXPECT_DOUBLE_EQ(LookY(), 699);
  // The bar is open from the start and has not slid open, so neither the sound nor the fairies
  // have begun.
  EXPECT_FALSE(Playing("reserved/aud_inv_slide_open"));
  EXPECT_FALSE(eng::O("obj_int_inventory_fairy").active());
  EXPECT_EQ(eng::O("int_button_lock").parent().name(), "obj_int_inventory_lock");
  // Pinned, a request to close is refused, and the background takes clicks
  // only over its narrower area.
  eng::Call("interface", "InventoryClose");
  env->Advance(1);
  EXPECT_TRUE(bar().opened());
  EXPECT_TRUE(eng::O("spr_int_inventory").rect_custom());
  // The custom area runs from x -374 to 376 and from y -22 to 80, in the node's own coordinates.
  eng::Rect r = eng::O("spr_int_inventory").rect();
  EXPECT_EQ(std::vector<double>({r.x, r.y, r.w, r.h}), std::vector<double>({-374, -22, 750, 102}));

  // The pin's first click lets the bar hide and closes it; the second pins it open again.
  auto click = [this] {
    // The position is read at each click, because the bar is at 699 for the first and at 802 for
    // the second. A failed ASSERT leaves only this lambda, and the test goes on.
    eng::Point2 at = eng::O("obj_int_button_lock").world();
    eng::Object* hit = env->input().Down(at);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "obj_int_button_lock");
    env->input().Up(at);
  };
  click();
  EXPECT_TRUE(bar().GetAutohide());
  EXPECT_FALSE(eng::O("spr_int_inventory").rect_custom());
  env->Advance(0.6);
  EXPECT_FALSE(bar().opened());
  EXPECT_DOUBLE_EQ(LookY(), 802);
  click();
  EXPECT_FALSE(bar().GetAutohide());
  env->Advance(0.6);
  EXPECT_TRUE(bar().opened());
  EXPECT_DOUBLE_EQ(LookY(), 699);
}

TEST_F(BarFlowTest, FlyInOpensTheBarAndTheLandingClosesIt) {
  env.StartLevel();
  AutoHide();
  ASSERT_FALSE(bar().opened());
  ASSERT_DOUBLE_EQ(LookY(), 802);
  EXPECT_FALSE(eng::O("spr_int_inventory").rect_custom()) << "unpinned, the whole background takes clicks";

  int ran = 0;
  // The callback counts its runs through a reference, so ran must outlive the flight.
  Add("inv_a", "gfx_fxhall_apple", eng::Value([&ran] { ++ran; }));
  EXPECT_TRUE(Playing("reserved/aud_get_inv_sfx"));
  EXPECT_TRUE(Playing("reserved/aud_inv_slide_open"));
  // For the flight the object hangs under a node of its own in int_top, numbered _1 for the first
  // part of the item.
  EXPECT_EQ(eng::O("gfx_fxhall_apple").parent().name(), "fly_int_inventory_a_1");
  EXPECT_EQ(eng::O("fly_int_inventory_a_1").parent().name(), "int_top");
  EXPECT_FALSE(eng::O("sub_int_inventory_a").visible()) << "the new slot waits for its item";
  EXPECT_FALSE(eng::O("hub_int_inventory_a").input()) << "no drag while a part with a callback flies";
  // add_fly counts the parts flying in for one item, flights those of the whole bar. Both must
  // return to 0, since the slot's input and the closing of the bar depend on flights having
  // landed.
  EXPECT_EQ(bar().add_fly("inv_a"), 1);
  EXPECT_EQ(bar().flights(), 1);
  EXPECT_TRUE(bar().opened());
  EXPECT_FALSE(eng::O("spr_int_inventory").input()) << "no click until the first animation end";
  EXPECT_TRUE(eng::O("obj_int_inventory_fairy").active());

  // The slide is over while the part is still in the air, so the background takes clicks again
  // before the landing.
  env->Advance(0.45);
  EXPECT_DOUBLE_EQ(LookY(), 699);
  EXPECT_TRUE(eng::O("spr_int_inventory").input());

  env->Advance(0.2);  // the flight lands at 0.6 s
  // Now 0.65 s after the add: the callback has run once, and the flown object and its node are
  // gone.
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(eng::Exists("gfx_fxhall_apple"));
  EXPECT_FALSE(eng::Exists("fly_int_inventory_a_1"));
  EXPECT_TRUE(eng::O("sub_int_inventory_a").visible());
  EXPECT_TRUE(eng::O("hub_int_inventory_a").input());
  EXPECT_EQ(bar().add_fly("inv_a"), 0);
  EXPECT_EQ(bar().flights(), 0);

  env->Advance(0.1);  // the landing's close request
  // At 0.75 s in all the bar counts as closed, though it still has to slide down to 802.
  EXPECT_FALSE(bar().opened());
  env->Advance(0.5);
  EXPECT_DOUBLE_EQ(LookY(), 802);
  env.Settle();
  EXPECT_FALSE(eng::O("obj_int_inventory_fairy").active()) << "the fairies finish their cycle and go";

  // An add without a flight into the closed bar leaves it closed.
  Add("inv_b");
  // A full second would be enough for an opening slide, so the height shows that none began.
  env->Advance(1);
  EXPECT_FALSE(bar().opened());
  EXPECT_DOUBLE_EQ(LookY(), 802);
}

TEST_F(BarFlowTest, AClickOpensTenSecondsFromTheFirstAnimationEndAndAnotherCloses) {
  env.StartLevel();
  AutoHide();
  auto click = [this] {
    // The press alone works the bar; no release is sent.
    eng::Object* hit = env->input().Down(eng::O("spr_int_inventory").world());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "spr_int_inventory");
  };
  click();
  EXPECT_TRUE(bar().opened());
  env->Advance(0.45);
  // The player works in the bar; it asks to close 10 s after the slide ended.
  env->Advance(9.9);
  EXPECT_TRUE(bar().opened());
  // The clock stands at 0.45 + 9.9 = 10.35 s before this step and at 10.55 s after it. Ten seconds
  // counted from the click itself would have closed the bar before the check at 10.35 s.
  env->Advance(0.2);
  EXPECT_FALSE(bar().opened());
  env->Advance(0.5);

  click();
  env->Advance(0.5);
  ASSERT_TRUE(bar().opened());
  click();  // on an open bar: a close request
  EXPECT_TRUE(bar().opened());
  // The second click only asks to close: the bar is still open right after it and closed within
  // 0.15 s.
  env->Advance(0.15);
  EXPECT_FALSE(bar().opened());
  EXPECT_TRUE(Playing("reserved/aud_inv_slide_close"));
  EXPECT_FALSE(Playing("reserved/aud_inv_slide_open")) << "the other slide's sound stops";
}

// Drops out of the bar onto the hall, each from a fresh level.
TEST(BarDrops, Table) {
  // One row per outcome of a drop. A row with consumed set skips the checks of the way back.
  struct Case {
    const char* what;
    const char* target;  // where the item is let go
    bool consumed;
    const char* zoom_in;  // open after the drop
    bool wrong;
  };
  const Case cases[] = {
      {"a drop that no record takes flies back", "gfx_fxhall_door", false, "", true},
      {"a drop on the record's zoom-in gate opens it and flies back", "gzz_fxhall_fxbox", false, "zz_fxbox", false},
      {"a drop that uses the item up removes it", "gfx_fxhall_key", true, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PanelsEnv t;
    // Runs as the hall's own setup, so the records exist once the level is loaded.
    t.env.hooks().init["rm_fxhall"] = [] {
      CommonImpl* impl = CommonImpl::Get();
      // A record reads: kind, object to take, item, target, room, zoom-in, gate of the zoom-in.
      // This one uses inv_a on the key in the open hall.
      impl->hint["use_fxkey"] = {"use", "", "inv_a", "gfx_fxhall_key", "rm_fxhall", "", "", {}};
      // The second record for the same item has its target inside zz_fxbox. Dropping on the gate
      // gzz_fxhall_fxbox therefore opens the zoom-in and does not use the item.
      impl->hint["use_fxcoin"] = {"use", "", "inv_a", "gfx_fxbox_coin", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
      // The operation carries the name of the record's event. It marks the event done and removes
      // the item itself, which is why nothing is left to fly back.
      eng::Mod("rm_fxhall")->Def("use_fxkey", [](const eng::Args&) -> eng::Value {
        game::cmn().SetEventDone("use_fxkey");
        eng::Call("interface", "InventoryItemRemove", {"inv_a"});
        return {};
      });
    };
    t.env.hooks().events = {"opn_fxhall", "use_fxkey", "use_fxcoin"};
    t.env.StartLevel();
    t.Add("inv_a");
    t.env->Advance(0.5);
    t.DragOut("inv_a", c.target);
    // Checked before time passes, while the sound of a refused drop is still playing.
    EXPECT_EQ(Playing("reserved/aud_wrong_apply"), c.wrong);
    EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), c.zoom_in);
    EXPECT_TRUE(t.bar().dragging().empty());
    if (c.consumed) {
      EXPECT_TRUE(t.bar().objects().empty());
      // The removed item goes back under the hub of all items, out of its slot node.
      EXPECT_EQ(eng::O("inv_a").parent().name(), "int_inventory_items_hub");
      EXPECT_EQ(t.bar().flights(), 0) << "nothing flies back";
      continue;
    }
    EXPECT_EQ(t.bar().flights(), 1);
    EXPECT_TRUE(t.bar().fly_item("itm_int_inventory_a"));
    // The way back ends within 0.7 s; until then the node counts as a flight and is marked by
    // fly_item.
    t.env->Advance(0.7);
    EXPECT_EQ(t.bar().flights(), 0);
    EXPECT_FALSE(t.bar().fly_item("itm_int_inventory_a"));
    eng::Obj node("itm_int_inventory_a");
    EXPECT_DOUBLE_EQ(node.scale_x(), 0.85);
    eng::Point2 at = node.world(), slot = eng::O("sub_int_inventory_a").world();
    // Two world positions reached through different parents are compared, so a rounding error of
    // 1e-9 is allowed.
    EXPECT_NEAR(at.x, slot.x, 1e-9);
    EXPECT_NEAR(at.y, slot.y, 1e-9);
    EXPECT_EQ(eng::O("inv_a").parent().name(), "itm_int_inventory_a");
    EXPECT_DOUBLE_EQ(eng::O("inv_a").x(), 0) << "the item rode in its node and never drifted";
    EXPECT_TRUE(eng::O("inv_a").input());
  }
}

TEST_F(BarFlowTest, TheWayBackTakesOneReleaseAndARemovalOnTheWayLandsIt) {
  env.StartLevel();
  Add("inv_a");
  Add("inv_b");
  env->Advance(0.5);
  DragOut("inv_a", eng::Point2{500, 300});
  ASSERT_EQ(bar().flights(), 1);
  // The item is already on its way back. A second flight counted here would leave flights at 2, or
  // above 0 after the one landing.
  eng::Call("int_inventory", "StopDrag", {"inv_a"});  // the second release of the frame
  EXPECT_EQ(bar().flights(), 1);
  env->Advance(0.7);
  EXPECT_EQ(bar().flights(), 0);

  DragOut("inv_b", eng::Point2{500, 300});
  ASSERT_TRUE(bar().fly_item("itm_int_inventory_b"));
  // Removing the item ends its flight at once, without waiting for the node to arrive.
  eng::Call("interface", "InventoryItemRemove", {"inv_b"});
  EXPECT_EQ(bar().flights(), 0);
  EXPECT_FALSE(bar().fly_item("itm_int_inventory_b"));
  env->Advance(1);
  // The time of the original landing has passed: counting it again would give -1.
  EXPECT_EQ(bar().flights(), 0);
  // With no flight under way, an auto-hiding bar closes again.
  eng::Call("interface", "InventoryAutoHideSet", {true});
  eng::Call("interface", "InventoryClose");
  // A flight count stuck above 0 would hold the bar open here.
  env->Advance(0.2);
  EXPECT_FALSE(bar().opened());
}

TEST_F(BarFlowTest, AnItemRemovedWhileAPartFliesInCanBeDraggedAgain) {
  env.StartLevel();
  int ran = 0;
  Add("inv_a", "gfx_fxhall_apple", eng::Value([&ran] { ++ran; }));
  ASSERT_EQ(bar().add_fly("inv_a"), 1);
  // The item goes while its apple is in the air. The part must still land and lower add_fly, or a
  // later drag of the item would stay blocked.
  eng::Call("interface", "InventoryItemRemove", {"inv_a"});
  env->Advance(0.7);
  EXPECT_EQ(ran, 0) << "the callback of a removed item does not run";
  EXPECT_EQ(bar().add_fly("inv_a"), 0) << "the part has landed all the same";
  EXPECT_FALSE(eng::Exists("gfx_fxhall_apple"));
  EXPECT_FALSE(eng::Exists("fly_int_inventory_a_1"));
  EXPECT_EQ(bar().flights(), 0);
}

TEST_F(BarFlowTest, AReAddedObjectIsCountedWithoutAFlight) {
  env.StartLevel();
  int ran = 0;
  Add("inv_a", "gfx_fxhall_apple");
  env->Advance(0.7);
  // A second object in between makes the apple a repeat that is not the latest one, so remembering
  // only the last object flown would not be enough.
  pntest::MakePickup("gfx_fxhall_apple2", 100, 100);
  Add("inv_b", "gfx_fxhall_apple2");
  // The first object once more, not in a row.
  pntest::MakePickup("gfx_fxhall_apple", 100, 100);
  Add("inv_a", "gfx_fxhall_apple", eng::Value([&ran] { ++ran; }));
  env->Advance(0.7);
  // The repeat raises the count of inv_a to 2 although nothing flies and its callback stays unrun.
  EXPECT_EQ(bar().objects()[0].count, 2);
  EXPECT_EQ(ran, 0);
  EXPECT_TRUE(eng::Exists("gfx_fxhall_apple")) << "it was not flown";
}

// The story's pick-up handler, run live and replayed by a level load.
void PickUpStory() {
  // The handler adds the item with a callback that logs a line, so the tests can count how often
  // it ran.
  game::cmn().AddSubscriber("get_fxkey", [] {
    eng::Call("interface", "InventoryItemAdd", {"inv_a", "gfx_fxhall_apple", eng::Value([] { eng::Log("fixture: added"); })});
  });
}

TEST_F(BarFlowTest, AReloadFillsTheBarWithoutFlightsAndANewLevelFliesTheSameObjectAgain) {
  env.hooks().init["rm_fxhall"] = PickUpStory;
  env.StartLevel();
  // Marked done first, so that the save below holds the event and the reload replays its handler.
  game::cmn().SetEventDone("get_fxkey");
  game::cmn().CallEventHandler("get_fxkey");
  EXPECT_EQ(bar().flights(), 1);
  env.Settle();
  env->profiles().Save();

  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  ASSERT_EQ(Names(), std::vector<std::string>{"inv_a"});
  EXPECT_EQ(bar().flights(), 0);
  EXPECT_FALSE(eng::Exists("gfx_fxhall_apple")) << "the replay took the object at once";
  EXPECT_TRUE(eng::O("sub_int_inventory_a").visible());
  auto lines = env.FixtureLines();
  // One line is from the live flight, the other from the replay.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "added"), 2) << "the callback ran at once in the replay";

  // A new game in the same run: the bar is new and flies the object again.
  game::Save()["progress"]["std"]["get_fxkey"]["done"] = 0;
  // The cleared event must be in the profile before the level loads, or the load would replay the
  // pick-up and take the apple again.
  env->profiles().Save();
  game::Common::Get()->LevelSwitch("level", {});
  env.Settle();
  ASSERT_TRUE(eng::Exists("gfx_fxhall_apple"));
  game::cmn().CallEventHandler("get_fxkey");
  EXPECT_EQ(bar().flights(), 1);
  EXPECT_EQ(eng::O("gfx_fxhall_apple").parent().name(), "fly_int_inventory_a_1");
}

}  // namespace
