// The "+" marker of a compound bag in the bar: its pin can be taken inside
// its view, and its rope tied there once the rope is held.
#include <gtest/gtest.h>

#include "game/levels/common/common_impl.h"
#include "game/levels/common/story_level.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/game/toolkit/toolkit_env.h"

namespace {

using game::CommonImpl;

constexpr const char* kPlus = "spr_fxbag_plus";
constexpr const char* kFx = "fx_fxbag_plus";
constexpr const char* kLit = "assets/interface/resources/plus";
constexpr const char* kDim = "assets/interface/resources/plus_na";

// The bar's store, the bag's marker, and its view with a pin and a knot.
void BagLevel(qvtest::GameEnv& env, bool held = true) {
  env.hooks().events = {"opn_fxhall", "get_fxrope", "get_fxpin", "use_fxrope", "get_fxkey"};
  // The flag is captured by value because the hook stays stored in the environment after this
  // function has returned.
  env.hooks().before_load = [held] {
    tktest::Sprite("obj_int_inventory");
    for (const char* item : {"fxbag", "fxrope"})
      tktest::Sprite(std::string("hub_int_inventory_") + item, 0, 0, held ? "obj_int_inventory" : "");
    tktest::Sprite("inv_fxrope");
    // The marker starts with neither the lit nor the dim picture, so a test that still reads
    // "none" knows that no check has touched it.
    tktest::Sprite(kPlus).res("none");
    eng::Create(eng::Kind::Particles, kFx, eng::LevelRoot());
    tktest::Sprite("inv_complex_fxbag");
    tktest::Sprite("gfx_fxbagview_pin", 0, 0, "inv_complex_fxbag");
    // The knot takes input from the start while the pin does not. The rope's action therefore
    // waits only for the rope to be draggable, and the pin's only for its own input.
    tktest::Sprite("gfx_fxbagview_fxrope_knot", 0, 0, "inv_complex_fxbag").input(true);
  };
  env.hooks().init["rm_fxhall"] = [] {
    // The two hints fill different fields: a "get" names the object to take in the second, a "use"
    // leaves that empty and names the item in the third and its place in the fourth. Both point to
    // the same view and bag, which ties them to one marker.
    auto& hint = CommonImpl::Get()->hint;
    hint["get_fxpin"] = {"get", "gfx_fxbagview_pin", "", "", "inv_complex_inv", "inv_complex_fxbag", "inv_fxbag", {}};
    hint["use_fxrope"] = {"use", "", "inv_fxrope", "gfx_fxbagview_fxrope_knot", "inv_complex_inv",
                          "inv_complex_fxbag", "inv_fxbag", {}};
  };
  env.StartLevel();
}

TEST(InvPlus, DimUntilAnActionCanBeDoneThenLitByAPickUp) {
  qvtest::GameEnv env;
  BagLevel(env);
  EXPECT_EQ(eng::O(kPlus).res(), kDim) << "the pin takes no input, the rope cannot be dragged";
  EXPECT_FALSE(eng::O(kFx).fx_playing());

  // Picking the rope up (its drag on) lights the marker at the event's check.
  eng::O("inv_fxrope").drag(true);
  // Marking the event done and running its handler are separate steps, and it is the handler that
  // leads to the check. Where a test only marks an event, it has to call CheckInvPlus itself.
  game::cmn().SetEventDone("get_fxrope");
  game::cmn().CallEventHandler("get_fxrope");
  EXPECT_EQ(eng::O(kPlus).res(), kLit);
  EXPECT_TRUE(eng::O(kFx).fx_playing());

  // Tied: nothing left but the pin, which takes no input.
  game::cmn().SetEventDone("use_fxrope");
  eng::Call("interface", "CheckInvPlus");
  EXPECT_EQ(eng::O(kPlus).res(), kDim);
  // The pin alone is now enough to light the marker, although the rope's action is already done:
  // one possible action suffices.
  eng::O("gfx_fxbagview_pin").input(true);
  eng::Call("interface", "CheckInvPlus");
  EXPECT_EQ(eng::O(kPlus).res(), kLit);
}

// With held false the hub objects exist but do not hang under the bar. The pin is made ready, so a
// bag in the bar would be lit here; the marker must not even turn dim.
TEST(InvPlus, AnItemNotInTheBarIsNeverTouched) {
  qvtest::GameEnv env;
  BagLevel(env, false);
  eng::O("gfx_fxbagview_pin").input(true);
  eng::Call("interface", "CheckInvPlus");
  EXPECT_EQ(eng::O(kPlus).res(), "none");
}

TEST(InvPlus, UsableItemsAndTheHelper) {
  qvtest::GameEnv env;
  BagLevel(env);
  CommonImpl* impl = CommonImpl::Get();
  EXPECT_FALSE(impl->CheckInvPlus_IsInvItemUsable("gfx_fxbagview_fxrope_knot"));
  // Turning on the drag of inv_fxrope alone flips the answer for the knot, whose name carries the
  // same item.
  eng::O("inv_fxrope").drag(true);
  EXPECT_TRUE(impl->CheckInvPlus_IsInvItemUsable("gfx_fxbagview_fxrope_knot"));
  EXPECT_FALSE(impl->CheckInvPlus_IsInvItemUsable("gfx_fxbagview_helper_zone"));
  // A helper zone depends on the helper's drag cursor instead of an inventory item: the cursor has
  // to exist and be visible. Hiding it, without deleting it, is enough to turn the answer back to
  // false.
  tktest::Sprite("obj_helper_cursor_drag");
  EXPECT_TRUE(impl->CheckInvPlus_IsInvItemUsable("gfx_fxbagview_helper_zone"));
  eng::O("obj_helper_cursor_drag").visible(false);
  EXPECT_FALSE(impl->CheckInvPlus_IsInvItemUsable("gfx_fxbagview_helper_zone"));
  // A name too short to carry an item is answered with false.
  EXPECT_FALSE(impl->CheckInvPlus_IsInvItemUsable("gfx_short"));
}

// A level whose start builds no lists, as the replay's: the hall alone.
struct ListlessLevel : eng::Module {
  // The module offers nothing but Start, which builds the story game and loads the level by
  // itself. LevelLoad is skipped when there is no Common instance.
  ListlessLevel() : eng::Module("levelbare") {
    Def("Start", [](const eng::Args&) -> eng::Value {
      game::BuildStoryGame({"rm_fxhall"}, {"opn_fxhall", "get_fxrope", "get_fxpin", "use_fxrope"}, eng::Json::array());
      if (game::Common* c = game::Common::Get()) c->LevelLoad("level", "std", "rm_fxhall", {});
      return {};
    });
  }
};

// Such a level never lights the marker, even after a level that had lit it.
TEST(InvPlus, NeverEvaluatedWithoutTheLists) {
  qvtest::GameEnv env;
  BagLevel(env);
  eng::O("gfx_fxbagview_pin").input(true);
  eng::Call("interface", "CheckInvPlus");
  // The marker has to be lit first, or the last check could pass simply because the marker had not
  // worked in either level.
  ASSERT_EQ(eng::O(kPlus).res(), kLit) << "the lists of the first level are built";
  // The factory is registered under the module's asset path, so the switch to "levelbare" below
  // can find the level without a file.
  env->modules().Register("assets/levels/levelbare/mod_levelbare", [] { return std::make_unique<ListlessLevel>(); });
  // The hook is cleared so that the second level does not run the first one's set-up. The objects
  // are made by hand below, and only where they are missing, which avoids two of the same name.
  env.hooks().before_load = {};
  game::Common::Get()->LevelSwitch("levelbare", {});
  env.Settle();
  for (const char* o : {"obj_int_inventory", "inv_complex_fxbag", kPlus})
    if (!eng::Exists(o)) tktest::Sprite(o);
  if (!eng::Exists("hub_int_inventory_fxbag")) tktest::Sprite("hub_int_inventory_fxbag", 0, 0, "obj_int_inventory");
  if (!eng::Exists("gfx_fxbagview_pin")) tktest::Sprite("gfx_fxbagview_pin", 0, 0, "inv_complex_fxbag");
  // All that lit the marker in the first level is in place again, apart from the lists. A result
  // of "none" can then be put down to them.
  eng::O("gfx_fxbagview_pin").input(true);
  eng::O(kPlus).res("none");
  eng::Call("interface", "CheckInvPlus");
  EXPECT_EQ(eng::O(kPlus).res(), "none");
}

TEST(Utilities, OwnerPlaceAndTheLastActionLeft) {
  qvtest::GameEnv env;
  env.StartLevel();
  EXPECT_EQ(eng::Call("common_impl", "ObjGetOwnerZzRmMgHo", {"spr_fxbox_letter"}).str(), "zz_fxbox");
  EXPECT_EQ(eng::Call("common_impl", "ObjGetOwnerZzRmMgHo", {"zz_fxbox"}).str(), "") << "it starts at the parent";
  // With get_fxkey done, the first list has one open action and gives true. The second has two
  // open and the third has none, and both give false: exactly one must remain.
  game::cmn().SetEventDone("get_fxkey");
  EXPECT_TRUE(game::ld().IsLastActionLeft({"get_fxkey", "use_fxkey"}));
  EXPECT_FALSE(game::ld().IsLastActionLeft({"use_fxkey", "opn_fxyard"}));
  EXPECT_FALSE(game::ld().IsLastActionLeft({"get_fxkey"}));
}

}  // namespace
