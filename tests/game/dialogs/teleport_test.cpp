#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "game/shared/common/hubs.h"
#include "tests/game/dialogs/dialogs_env.h"
#include "tests/game/services3/hint_env.h"

namespace {

using dlgtest::Click;
using hintenv::ShowHint;

constexpr const char* kRoot = "int_dialog_hint";
constexpr const char* kMiniature = "spr_int_dialog_hint";
constexpr const char* kTeleport = "obj_int_dialog_hint_teleport";

// In the porch with the ring in the bar, the next task waits in the attic.
void ToPorch(qvtest::GameEnv& env) {
  hintenv::ToHintLevel(env, {"opn_fxporch", "get_fxlamp", "get_fxring", "opn_fxattic", "win_fxlock", "win_fxshelf"});
  hintenv::GiveItem("inv_fxring");
}

eng::EngineOptions Android() {
  eng::EngineOptions opt = qvtest::Options("");
  opt.platform.name = "android";
  return opt;
}

TEST(Teleport, OneDialogTravelsFirstAndItsFadeOutClearsTheHints) {
  qvtest::GameEnv env;
  ToPorch(env);
  svtest::Spy shows("interface", {"DialogHintShow"});
  hintenv::Click();
  env->Advance(0.1);
  hintenv::Click();
  EXPECT_EQ(shows.count("DialogHintShow(rm_fxattic)"), 1u) << "two presses, one dialog";
  eng::Obj root(kRoot);
  EXPECT_TRUE(root.input()) << "clickable while it fades in";
  EXPECT_TRUE(eng::O("obj_int_dialog_hint_hub").baked());
  EXPECT_EQ(eng::O(kMiniature).res(), "assets/levels/level/rm_fxattic/miniback");
  EXPECT_EQ(eng::O("txt_int_dialog_hint_room_name").text(), "pop_fxattic");
  env->Advance(0.25);
  EXPECT_FALSE(eng::O("obj_int_dialog_hint_hub").baked());

  // The room change has begun by the time the dialog is told to hide.
  std::vector<std::string> order;
  eng::Module* itf = eng::Mod("interface");
  eng::Fn hide = itf->Op("DialogHintHide");
  itf->Def("DialogHintHide", [&, hide](const eng::Args& a) {
    order.push_back("hide in " + game::Common::Get()->GetCurrentRoom());
    return hide(a);
  });
  Click(env, kTeleport);
  game::CommonImpl::Get()->hint_pointer.show_hint["spr_fxattic_chest"] = 1;
  EXPECT_EQ(order, std::vector<std::string>{"hide in rm_fxattic"});
  EXPECT_FALSE(ShowHint().contains("dialog")) << "cleared at once";
  EXPECT_FALSE(root.input());
  env->Advance(0.28);
  EXPECT_TRUE(ShowHint().contains("spr_fxattic_chest"));
  env->Advance(0.04);
  EXPECT_TRUE(ShowHint().empty()) << "the end of the fade removes every hint effect";
  EXPECT_FALSE(root.visible());
  env.Settle();
  EXPECT_EQ(hintenv::Shown(), "rm_fxattic");
}

TEST(Teleport, TheBackKeyClosesItWithoutTravelAndANewHintOpensItAgain) {
  qvtest::GameEnv env(Android());
  ToPorch(env);
  hintenv::Click();
  env.Settle();
  ASSERT_TRUE(eng::O(kRoot).visible());
  env->input().Back();
  env.Settle();
  EXPECT_FALSE(eng::O(kRoot).visible());
  EXPECT_EQ(hintenv::Shown(), "rm_fxporch");
  EXPECT_FALSE(ShowHint().contains("dialog"));
  env->Advance(1.1);
  hintenv::Click();
  EXPECT_EQ(ShowHint().value("dialog", ""), "use_fxring");
  EXPECT_TRUE(eng::O(kRoot).visible());
}

// The picture's path takes the chapter and the room's postfix from the
// record: only a known chapter and a plain postfix get into it; a refused
// chapter shows the scene's own picture, never the room shown before.
TEST(Teleport, TheMiniatureTakesOnlyCheckedValuesFromTheSave) {
  const struct {
    const char* chapter;
    const char* postfix;
    const char* res;  // "" gives the scene's own picture
  } cases[] = {
      {"level", "_night", "assets/levels/level/rm_fxattic/miniback_night"},
      {"level", "/../../../secret", "assets/levels/level/rm_fxattic/miniback"},
      {"level", "_a b", "assets/levels/level/rm_fxattic/miniback"},
      {"../../etc", "_night", ""},
  };
  for (const auto& c : cases) {
    qvtest::GameEnv env;
    ToPorch(env);
    const std::string scene = eng::O(kMiniature).res();
    eng::O(kMiniature).res("assets/levels/level/rm_fxyard/miniback");  // the dialog's last room
    env.save()["minibackpostfix"]["std"]["rm_fxattic"] = c.postfix;
    env.save()["progress"]["std"]["common"]["chapter"] = c.chapter;
    const size_t refusals = svtest::TracedCount(env, "names nothing known");
    hintenv::Click();
    const std::string want = *c.res ? c.res : scene;
    EXPECT_EQ(eng::O(kMiniature).res(), want) << c.postfix << " " << c.chapter;
    const bool plain = std::string(c.postfix) != "_night" || std::string(c.chapter) != "level";
    EXPECT_EQ(svtest::TracedCount(env, "names nothing known") > refusals, plain) << "a refused value is traced";
  }
}

// In the secret game the teleport is the secret game's own room change.
TEST(Teleport, TheSecretGameTravelsItsOwnWay) {
  qvtest::GameEnv env;
  ToPorch(env);
  std::vector<std::string> rooms;
  eng::Module* sgm = eng::E().modules().Put(std::make_unique<eng::Module>("rm_mastersgm"));
  sgm->Def("GotoRoom", [&](const eng::Args& a) -> eng::Value {
    rooms.push_back(a[0].str());
    return {};
  });
  game::prg().current = "sgm";
  eng::Call("int_dialog_hint", "Show", {"rm_fxattic"});
  Click(env, kMiniature);
  EXPECT_EQ(rooms, std::vector<std::string>{"rm_fxattic"});
  env.Settle();
  EXPECT_EQ(hintenv::Shown(), "rm_fxporch");
}

}  // namespace
