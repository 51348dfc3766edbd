// The pin button through the real framework core on the fixture level,
// mounted on a recording stand-in of the inventory bar.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/interface/int_button_lock.h"
#include "game/shared/interface/widget_types.h"
#include "tests/game/services/services_env.h"
#include "tests/support/game_env.h"

namespace {

std::vector<std::string>& BarCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Keeps the auto-hide switch and records the slides it is asked for.
class StandInBar : public game::WidgetCore {
 public:
  StandInBar() : WidgetCore("int_inventory") {
    if (!eng::Exists(name())) eng::Create(eng::Kind::Node, name());
    // This node is the mount that the pin button attaches itself to.
    if (!eng::Exists("obj_int_inventory_lock")) eng::Create(eng::Kind::Node, "obj_int_inventory_lock", root());
    Def("SetAutohide", eng::Fn([this](const eng::Args& a) {
          autohide = eng::Arg(a, 0).truthy();
          return eng::Value();
        }));
    Def("GetAutohide", eng::Fn([this](const eng::Args&) { return eng::Value(autohide); }));
    // The comma operator records the call first and then returns an empty value, which keeps it to
    // one expression.
    Def("Show", eng::Fn([](const eng::Args&) { return BarCalls().push_back("open"), eng::Value(); }));
    Def("Hide", eng::Fn([](const eng::Args&) { return BarCalls().push_back("close"), eng::Value(); }));
  }
  bool autohide = true;
};

class PinTest : public ::testing::Test {
 protected:
  PinTest() {
    BarCalls().clear();
    env->modules().Register("assets/shared/interface/int_inventory", [] { return std::make_unique<StandInBar>(); });
    // The bar is added before the pin, because the pin looks for its mount on the bar and stays
    // loose without it.
    env.hooks().before_load = [] {
      eng::Call("interface", "WidgetAdd", {game::InterfaceWidget_Inventory, 8});
      eng::Call("interface", "ButtonLockAdd");
    };
    // Subscribing before any level starts is what lets a test see the announcement made during
    // loading.
    eng::Subscribe(game::Event_Inventory_Lock_Change,
                   [this](eng::Json& p) { changes.push_back(p["changeto"].get<bool>()); });
  }
  game::IntButtonLock* pin() { return env->modules().Find<game::IntButtonLock>("int_button_lock"); }
  // Also checks that nothing lies over the pin, since the click must land on the button itself.
  void Click() { EXPECT_EQ(env.Click("obj_int_button_lock"), "obj_int_button_lock"); }
  qvtest::GameEnv env;
  std::vector<bool> changes;
};

TEST_F(PinTest, ANewRecordLoadsPinnedAndTwoClicksComeBack) {
  env.StartLevel();
  ASSERT_NE(pin(), nullptr);
  EXPECT_EQ(eng::O("int_button_lock").parent().name(), "obj_int_inventory_lock");
  EXPECT_EQ(eng::O("int_button_lock").z(), 0);
  EXPECT_EQ(changes, std::vector<bool>{false});
  // The value is that of auto-hide, so false means pinned and true means unpinned;
  // spr_int_button_lock_1 is the picture of the pinned state.
  EXPECT_EQ(pin()->lock(), false);
  EXPECT_EQ(eng::O("spr_int_button_lock_1").alpha(), 1);

  // From auto-hide on: the first click pins, the second unpins.
  eng::Call("interface", "InventoryAutoHideSet", {true});
  // Drops the announcements made by the load and by the call above, so that just the two clicks
  // are counted.
  changes.clear();
  svtest::Spy sfx("common_impl", {"SoundSfx"});
  Click();
  EXPECT_EQ(pin()->lock(), false);
  EXPECT_EQ(eng::O("spr_int_button_lock").alpha(), 0);
  Click();
  EXPECT_EQ(pin()->lock(), true);
  EXPECT_EQ(eng::O("spr_int_button_lock").alpha(), 1);
  EXPECT_EQ(eng::O("spr_int_button_lock_1").alpha(), 0);
  EXPECT_EQ(sfx.calls(), (std::vector<std::string>{"SoundSfx(reserved/aud_inv_lock)", "SoundSfx(reserved/aud_inv_unlock)"}));
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  // Pinning opens the bar and unpinning closes it. Neither the load nor InventoryAutoHideSet left
  // an entry, so it is the click that slides the bar.
  EXPECT_EQ(BarCalls(), (std::vector<std::string>{"open", "close"}));
  EXPECT_TRUE(env->modules().Find<StandInBar>("int_inventory")->autohide);

  // A state given again is announced again.
  eng::Call("interface", "InventoryAutoHideSet", {true});
  // Two clicks and this repeated value make three, although the state did not change.
  EXPECT_EQ(changes.size(), 3u);
}

TEST_F(PinTest, AfterALevelSwitchNoOldWidgetHearsATextureUpdate) {
  env.StartLevel();
  eng::Module* impl = eng::Mod("int_button_lock_impl");
  ASSERT_NE(impl, nullptr);
  size_t updates = 0;
  // Replaces the pin's own handler with a counter, so a texture update that still reaches the old
  // module is seen.
  impl->Def("WideScreenUpdate", eng::Fn([&updates](const eng::Args&) { return ++updates, eng::Value(); }));
  eng::Send(eng::msg::kTextureUpdate);
  // Proves that the counter is connected; without this the unchanged count after the switch would
  // say nothing.
  ASSERT_EQ(updates, 1u);
  env.hooks().before_load = nullptr;
  game::Common::Get()->LevelSwitch("menu", eng::Value("game"));
  env.Settle();
  eng::Send(eng::msg::kTextureUpdate);
  EXPECT_EQ(updates, 1u);
}

TEST_F(PinTest, WithoutTheBarThePinStaysLooseWithATraceLine) {
  // Takes the place of the fixture's hook, so it must be set before StartLevel runs it.
  env.hooks().before_load = [] { eng::Call("interface", "ButtonLockAdd"); };
  env.StartLevel();
  ASSERT_NE(pin(), nullptr);
  EXPECT_TRUE(env->trace().Contains("no mount obj_int_inventory_lock"));
  eng::Call("interface", "InventoryAutoHideSet", {true});
  // The missing mount affects just where the pin hangs: it still takes the new state and announces
  // it.
  EXPECT_EQ(changes.back(), true);
}

}  // namespace
