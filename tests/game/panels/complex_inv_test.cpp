// The compound-item view over the fixture level: a bag in the bar whose
// view holds a lock to use an item on and a cutter to take out.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/int_complex_inv.h"
#include "tests/fixture/fixture.h"
#include "tests/game/panels/panels_env.h"

namespace {

using game::CommonImpl;

// One list for the whole program, shared by the level's logic, the room's hooks and the tests. It
// outlives a single test, so the fixture empties it first.
std::vector<std::string>& Steps() {
  static std::vector<std::string> steps;
  return steps;
}
void Step(const std::string& s) { Steps().push_back(s); }

// The level's inventory logic of the bag: its hooks and the cutter's pickup.
class BagLogic : public eng::Module {
 public:
  BagLogic() : eng::Module("level_inv") {
    for (const char* hook : {"bag_preopen", "bag_open", "bag_preclose", "bag_close"}) {
      // Each hook gets its own copy of the name, which the stored function needs after the loop
      // has moved on. The function logs the name and returns an empty value.
      std::string h = hook;
      Def(h, [h](const eng::Args&) { return Step(h), eng::Value(); });
    }
    // Does the whole pick-up itself: marks the event, flies the cutter in from its picture,
    // removes the bag, which has served its purpose, and asks the view to close.
    Def("get_cutter", [](const eng::Args&) {
      Step("get_cutter");
      game::cmn().SetEventDone("get_cutter");
      eng::Call("interface", "InventoryItemAdd", {"inv_cutter", "gfx_bag_cutter"});
      eng::Call("interface", "InventoryItemRemove", {"inv_bag"});
      eng::Call("common_impl", "HideComplexItem");
      return eng::Value();
    });
  }
};

class ComplexInvTest : public pntest::PanelsTest {
 protected:
  // The list of events includes get_bagcoin, for which BagLogic defines no operation; one test
  // depends on that gap.
  ComplexInvTest() {
    Steps().clear();
    items = {"inv_a", "inv_b", "inv_bag", "inv_cutter"};
    env.hooks().events = {"opn_fxhall", "use_baglock", "get_cutter", "get_bagcoin", "win_fxpuzzle"};
    // The view, its two parts and the bag's logic must exist before the level loads. The view is
    // tied to its item by name: inv_bag opens inv_complex_bag.
    extra_before_load = [] {
      eng::Call("interface", "ComplexInvAdd", {9});
      eng::E().modules().Put(std::make_unique<BagLogic>());
      eng::Obj view = eng::Create(eng::Kind::Sprite, "inv_complex_bag", eng::O(pntest::kHolder)).size(600, 400);
      eng::Create(eng::Kind::Sprite, "gfx_bag_lock", view).pos(-100, 0).size(80, 80).input(true);
      eng::Create(eng::Kind::Sprite, "gfx_bag_cutter", view).pos(100, 0).size(80, 80).input(true);
      eng::O("inv_bag").on(eng::Ev::Down, "common_impl.ShowComplexItem('bag')");
    };
    env.hooks().init["rm_fxhall"] = [] {
      CommonImpl* impl = CommonImpl::Get();
      // These records name the view in the places where others name a room and a zoom-in, so they
      // hold only while the view is open.
      impl->hint["use_baglock"] = {"use", "", "inv_a", "gfx_bag_lock", "inv_complex_inv", "inv_complex_bag", "", {}};
      impl->hint["get_cutter"] = {"get", "gfx_bag_cutter", "", "", "inv_complex_inv", "inv_complex_bag", "", {}};
      for (const char* kind : {"PreOpenBefore", "PreOpenAfter", "OpenBefore", "OpenAfter", "PreCloseBefore",
                               "PreCloseAfter", "CloseBefore", "CloseAfter"}) {
        // One subscriber for each of the eight moments, logging its own name, so Steps() shows how
        // these hooks and those of BagLogic interleave.
        std::string k = kind;
        impl->ZRMeventAdd(k, "inv_complex_bag", [k] { Step(k); });
      }
    };
  }
  // The order of the adds fixes the slots: the bag is third and so sits at position 2, counted
  // from 0.
  void Start() {
    env.StartLevel();
    for (const char* i : {"inv_a", "inv_b", "inv_bag"}) Add(i);
    eng::O("inv_bag").drag(false);  // a compound item is clicked, not dragged
    env->Advance(0.5);
  }
  game::IntComplexInv& view() { return *env->modules().Find<game::IntComplexInv>("int_complex_inv"); }
  std::string Current() { return eng::Call("interface", "GetCurrentComplexInv").str(); }
  void ClickBag() {
    eng::Object* hit = env->input().Down(eng::O("inv_bag").world());
    ASSERT_NE(hit, nullptr);
    ASSERT_EQ(hit->name, "inv_bag");
  }
  bool Locked() { return eng::Call("int_lock", "IsAnyCustomNow").truthy(); }
};

TEST_F(ComplexInvTest, OpensFromItsSlotOverAZoomInInItsOrder) {
  Start();
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  ASSERT_EQ(game::Common::Get()->GetCurrentSubRoom(), "zz_fxbox");
  env->Advance(1);  // the tap blocker of the opening goes

  ClickBag();
  // The press itself runs the three steps before the opening and locks the input; the other three
  // wait for the end of the fade.
  EXPECT_EQ(view().state(), "showing");
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "") << "the zoom-in closes first";
  EXPECT_TRUE(Locked());
  EXPECT_EQ(Steps(), (std::vector<std::string>{"PreOpenBefore", "bag_preopen", "PreOpenAfter"}));
  EXPECT_EQ(Current(), "") << "a view counts as open only once shown";
  eng::Obj v("inv_complex_bag");
  EXPECT_EQ(v.parent().name(), "int_complex_inv_impl");
  // The bag sits in slot position 2: the view grows from above it.
  EXPECT_DOUBLE_EQ(v.x(), -264 + 2 * 106);
  // The start point is x = -264 + 212 = -52 and y = 384, which is the lower edge when the middle
  // of a 768 high screen is 0.
  EXPECT_DOUBLE_EQ(v.y(), 384);
  EXPECT_DOUBLE_EQ(v.scale_x(), 0);
  EXPECT_TRUE(v.crop_on());
  eng::Rect c = v.crop();
  // The crop reaches from -683 to 683 and from -384 to 384, evenly around the view's middle.
  EXPECT_EQ(std::vector<double>({c.x, c.y, c.w, c.h}), std::vector<double>({-683, -384, 1366, 768}));

  eng::Call("common_impl", "ShowComplexItem", {"bag"});  // during the fade: nothing changes
  // Still the three steps of the first call: a second opening would have logged them again.
  EXPECT_EQ(Steps().size(), 3u);
  env->Advance(0.55);
  EXPECT_EQ(view().state(), "shown");
  EXPECT_FALSE(Locked());
  EXPECT_EQ(Current(), "inv_complex_bag");
  EXPECT_DOUBLE_EQ(v.x(), 0);
  EXPECT_DOUBLE_EQ(v.scale_x(), 1);
  EXPECT_TRUE(v.input());
  EXPECT_EQ(Steps(), (std::vector<std::string>{"PreOpenBefore", "bag_preopen", "PreOpenAfter", "OpenBefore",
                                               "bag_open", "OpenAfter"}));

  // The backdrop closes it like the close button; a drop in the fade meets the room's records.
  Steps().clear();
  // The corner is outside the 600 by 400 view, so the press meets the backdrop.
  eng::Object* hit = env->input().Down({20, 20});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "spr_int_complex_inv_impl_back");
  EXPECT_EQ(view().state(), "hiding");
  EXPECT_EQ(Steps(), (std::vector<std::string>{"PreCloseBefore", "bag_preclose", "PreCloseAfter"}));
  // The lock is still on screen, but a closing view no longer counts as open. Its record is not
  // considered, and the drop is refused with the sound of a wrong use.
  DragOut("inv_a", "gfx_bag_lock");
  EXPECT_FALSE(game::cmn().IsEventDone("use_baglock"));
  EXPECT_TRUE(eng::SoundPlaying("assets/levels/common/audio/reserved/aud_wrong_apply"));
  env->Advance(0.55);
  EXPECT_EQ(view().state(), "hidden");
  EXPECT_FALSE(eng::O("int_complex_inv").visible());
  // A node without a parent gives an empty name here.
  EXPECT_TRUE(eng::O("inv_complex_bag").parent().name().empty()) << "the view is detached";
  EXPECT_EQ(Steps(), (std::vector<std::string>{"PreCloseBefore", "bag_preclose", "PreCloseAfter", "CloseBefore",
                                               "bag_close", "CloseAfter"}));
}

TEST_F(ComplexInvTest, ClosingWithOnlyPickupsLeftTakesThemAndShrinksToTheMiddle) {
  Start();
  // With the lock's record done, the only one left in the view is the pick-up of the cutter.
  // Closing may then take it for the player.
  game::cmn().SetEventDone("use_baglock");
  ClickBag();
  env->Advance(0.55);
  eng::Object* hit = env->input().Down(eng::O("btn_int_complex_inv_impl_close").world());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "btn_int_complex_inv_impl_close");
  // No time has passed since the press: the pick-up runs as part of the close request, before the
  // fade.
  EXPECT_TRUE(game::cmn().IsEventDone("get_cutter"));
  EXPECT_EQ(Names(), (std::vector<std::string>{"inv_a", "inv_b", "inv_cutter"})) << "the cutter flies in, the bag leaves";
  EXPECT_EQ(view().state(), "hiding");
  env->Advance(0.55);
  EXPECT_EQ(view().state(), "hidden");
  // With the bag gone there is no slot to shrink towards, so x is 0 and not the -52 of the bag's
  // position.
  EXPECT_DOUBLE_EQ(eng::O("inv_complex_bag").x(), 0) << "its item left the bar";
  EXPECT_DOUBLE_EQ(eng::O("inv_complex_bag").y(), 384);
}

TEST_F(ComplexInvTest, APickupWithoutItsActionIsReportedAndTheViewStillCloses) {
  // Adds a pick-up whose action is missing, through the other room's setup, so the records made in
  // the hall stay as they are.
  env.hooks().init["rm_fxyard"] = [] {
    CommonImpl::Get()->hint["get_bagcoin"] = {"get", "gfx_bag_lock", "", "", "inv_complex_inv", "inv_complex_bag", "", {}};
  };
  Start();
  game::cmn().SetEventDone("use_baglock");
  // Marks the cutter as taken too, so that get_bagcoin is the only record left when the view
  // closes.
  game::cmn().SetEventDone("get_cutter");
  std::vector<std::string> errors;
  // Collects the handler text of each script error. The list is captured by reference and filled
  // during the call to hide.
  eng::Subscribe(eng::msg::kScriptError, [&errors](eng::Json& p) { errors.push_back(p.value("handler", "")); });
  ClickBag();
  env->Advance(0.55);
  eng::Call("interface", "ComplexInvHide");
  // Exactly one report, naming the module and the operation that could not be run.
  EXPECT_EQ(errors, std::vector<std::string>{"level_inv.get_bagcoin()"});
  // The failed action must not stop the close: the fade still runs to its end.
  env->Advance(0.55);
  EXPECT_EQ(view().state(), "hidden");
  EXPECT_FALSE(eng::O("int_complex_inv").visible());
}

// A small game shown inside the view, as a view's lock puzzle shows itself:
// closing the view by its backdrop ends its mode and gives the HUD back.
TEST_F(ComplexInvTest, ClosingTheViewOverAShownUnwonGameEndsIt) {
  // Keeps the fixture's own setup by value and calls it first, since assigning extra_before_load
  // would otherwise drop the bag and its view.
  auto bag = extra_before_load;
  extra_before_load = [bag] {
    bag();
    fx::AddHudButtons();
  };
  Start();
  ClickBag();
  env->Advance(0.55);
  ASSERT_EQ(Current(), "inv_complex_bag");
  eng::Call("common_impl", "MiniGameShow", {"fxpuzzle"});
  // The game is now the current one and has not been won, and the buttons change from hint to skip
  // within the next second.
  ASSERT_EQ(game::cmn().current_mg, "fxpuzzle");
  env->Advance(1);  // the buttons change over
  ASSERT_FALSE(eng::O("int_button_hint").visible());
  ASSERT_TRUE(eng::O("int_button_skip").visible());
  eng::Object* hit = env->input().Down({20, 20});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "spr_int_complex_inv_impl_back");
  // Covers both the fade of the view and the change of the buttons back.
  env->Advance(1);
  EXPECT_EQ(view().state(), "hidden");
  // An empty name means no game is current. Were it left set, the HUD would stay in the mode of a
  // game that is no longer on screen.
  EXPECT_EQ(game::cmn().current_mg, "");
  EXPECT_TRUE(eng::O("int_button_hint").visible());
  EXPECT_FALSE(eng::O("int_button_skip").visible());
  EXPECT_FALSE(eng::O("int_button_reset").visible());
}

}  // namespace
