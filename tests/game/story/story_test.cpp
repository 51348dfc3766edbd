// A whole story step through the real framework, services and interface:
// an item dropped on a zoom-in's gate opens it, dropped on its use place runs
// the room's action, and the finished zoom-in closes; the replay rebuilds it.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "tests/support/game_env.h"

namespace {

using game::cmn;
using game::Common;
using game::CommonImpl;

void Trace(const std::string& s) { eng::Log("fixture: " + s); }

// The hall's part of the story: the key opens the box in its zoom-in.
void HallStory() {
  CommonImpl* impl = CommonImpl::Get();
  impl->hint["use_fxkey"] = {"use", "", "inv_fxkey", "gfx_fxbox_coin", "rm_fxhall", "zz_fxbox", "gzz_fxhall_fxbox", {}};
  eng::O("gzz_fxhall_fxbox").on(eng::Ev::Down, "common_impl.Gate_MDown('gzz_fxhall_fxbox')");
  // The bare set replays at a level load; the live set runs the action.
  auto end = [] {
    Trace("box opened");
    eng::O("gfx_fxbox_coin").enable(false);
  };
  cmn().AddSubscriber("use_fxkey", end, "rm_fxhall");
  cmn().AddSubscriber("use_fxkey_end", end, "rm_fxhall");
  eng::Mod("rm_fxhall")->Def("use_fxkey", [](const eng::Args& a) -> eng::Value {
    Trace("use_fxkey with " + eng::Arg(a, 0).str());
    cmn().SetEventDone("use_fxkey");
    cmn().CallEventHandler("use_fxkey_end");
    if (CommonImpl::Get()->ZzCompleteCheck("use_fxkey")) CommonImpl::Get()->CloseSubRoom();
    return {};
  });
}

// The key enters the real inventory bar, which the level added before it loaded.
void GiveKey() { eng::Call("interface", "InventoryItemAdd", {"inv_fxkey"}); }

// The player drags the key out of its slot and lets it go on the target;
// unless used up it flies back to its slot.
void DragTo(qvtest::GameEnv& env, const std::string& item, const std::string& target) {
  eng::Obj it(item);
  env->input().MoveTo(it.world());
  ASSERT_TRUE(env->input().DragStart(*it.get()));
  env->Advance(0.4);  // the item reaches the cursor
  eng::Point2 to = eng::O(target).world();
  env->input().DragMove(to);
  env->input().Drop(to);
  env->Advance(0.7);
  EXPECT_EQ(it.parent().name(), "itm_int_inventory_fxkey") << "back in its slot";
}

}  // namespace

TEST(Story, KeyOpensTheZoomInThenTheBoxAndTheZoomInCloses) {
  qvtest::GameEnv env;
  env.hooks().init["rm_fxhall"] = HallStory;
  env.hooks().before_load = fx::AddInventory;
  env.StartLevel();
  GiveKey();

  DragTo(env, "inv_fxkey", "gzz_fxhall_fxbox");
  EXPECT_EQ(Common::Get()->GetCurrentSubRoom(), "zz_fxbox") << "a drop on the gate opens the way";
  env.Settle();
  EXPECT_FALSE(cmn().IsEventDone("use_fxkey"));

  DragTo(env, "inv_fxkey", "gfx_fxbox_coin");
  EXPECT_TRUE(cmn().IsEventDone("use_fxkey"));
  auto lines = env.FixtureLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "use_fxkey with inv_fxkey"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "box opened"), lines.end());
  EXPECT_EQ(Common::Get()->GetCurrentSubRoom(), "") << "the finished zoom-in closes";
  env.Settle();
  EXPECT_TRUE(eng::O("rm_fxhall").input());

  // A second drop anywhere gets the wrong-use reply.
  eng::Json wrong_before = env.save().value("wrongapply", eng::Json());
  DragTo(env, "inv_fxkey", "gfx_fxhall_door");
  EXPECT_NE(env.save().value("wrongapply", eng::Json()), wrong_before) << "a remark was picked";

  // A reload rebuilds the look from the done event.
  env->profiles().Save();
  Common::Get()->LevelSwitch("level", {});
  env.Settle();
  EXPECT_FALSE(eng::O("gfx_fxbox_coin").visible()) << "the replay ran the bare handler at the first entry";
}

TEST(Story, HintPointsTheWayThenTheActionAndSpendsOnlyThen) {
  qvtest::GameEnv env;
  env.hooks().init["rm_fxhall"] = HallStory;
  env.hooks().before_load = fx::AddInventory;
  env.StartLevel();
  GiveKey();
  int spent = 0;
  eng::Mod("interface")->Def("ButtonHintReload", [&](const eng::Args&) -> eng::Value {
    ++spent;
    return {};
  });
  auto hint = [&] {
    eng::Send("Event_ButtonHint_Click", {{"hint_state", true}});
    env->Advance(0.1);
  };
  hint();
  EXPECT_FALSE(CommonImpl::Get()->hint_pointer.show_hint.empty()) << "a pointer shows the way";
  EXPECT_EQ(spent, 0) << "showing the way keeps the charge";

  env->Advance(1.0);
  Common::Get()->GotoSubRoom("zz_fxbox");
  env.Settle();
  hint();
  EXPECT_EQ(spent, 1) << "pointing at the action itself spends it";
  hint();
  EXPECT_EQ(spent, 1) << "a second click within a second does nothing";
}
