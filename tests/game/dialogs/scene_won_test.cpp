#include <gtest/gtest.h>

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/room/room.h"
#include "tests/game/dialogs/dialogs_env.h"

namespace {

using dlgtest::Click;
using game::cmn;
using game::CommonImpl;

constexpr const char* kButton = "obj_int_dialog_ho_button";

size_t Closes() {
  size_t n = 0;
  for (const auto& [name, params] : eng::E().messages().log()) n += name == game::Event_DialogHo_Hide;
  return n;
}

// The fixture's scene of two picture finds; it returns to the yard, and its
// reward picture is "spr_fxscene_win".
void ToScene(qvtest::GameEnv& env, int& rewards) {
  env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "ho_fxscene"};
  env.hooks().events = {"opn_fxhall", "opn_fxscene", "win_fxscene"};
  env.hooks().init["ho_fxscene"] = [&rewards] {
    game::G().relations["ho_fxscene"] = {{"exitroom", "rm_fxyard"}};
    cmn().AddSubscriber(
        "win_fxscene", [&rewards] { rewards += cmn().IsEventDone("win_fxscene"); }, "ho_fxscene");
    eng::Module* ho = eng::Mod("ho_fxscene");
    ho->Def("PreOpen", [](const eng::Args&) -> eng::Value {
      cmn().InitHo({"fxscene"});
      cmn().SetEventDone("opn_fxscene");
      eng::Call("interface", "ItemPanelShow",
                {eng::Json::array({{{"name", "itm_fxscene_aaa"}}, {{"name", "itm_fxscene_bbb"}}})});
      return {};
    });
    // The item panel asks for the dialog once its last picture goes.
    ho->Def("HoComplete", [](const eng::Args&) -> eng::Value {
      eng::Send(game::Event_DialogHo_Show);
      return {};
    });
  };
  env.StartLevel();
  for (const char* obj : {"spr_fxscene_aaa", "spr_fxscene_bbb", "spr_fxscene_win"})
    eng::Create(eng::Kind::Sprite, obj, eng::O("ho_fxscene")).size(50, 50).input(true);
  game::Common::Get()->GotoRoom("ho_fxscene");
  env.Settle();
}

TEST(SceneWon, TheLastFindShowsItAndOneCloseEndsTheSceneInTheExitRoom) {
  qvtest::GameEnv env;
  int rewards = 0;
  ToScene(env, rewards);
  cmn().HoItemFind({"spr_fxscene_aaa", "itm_fxscene_aaa"});
  EXPECT_FALSE(eng::O("int_dialog_ho").visible());
  cmn().HoItemFind({"spr_fxscene_bbb", "itm_fxscene_bbb"});
  EXPECT_EQ(eng::O("spr_fxscene_win").parent().name(), "obj_int_dialog_ho");
  EXPECT_TRUE(eng::O("int_dialog_ho").visible());

  const size_t before = Closes();
  env->Advance(0.3);
  Click(env, kButton);
  Click(env, "spr_int_dialog_ho");
  EXPECT_EQ(Closes(), before) << "no close while it grows";
  env->Advance(0.31);
  Click(env, kButton);
  EXPECT_EQ(Closes(), before + 1);
  EXPECT_EQ(rewards, 1) << "the ending starts as the frame shrinks";
  Click(env, kButton);
  Click(env, "obj_int_dialog_ho_exit");
  EXPECT_EQ(Closes(), before + 1) << "one message per close";
  env.Settle();
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxyard");
  EXPECT_FALSE(eng::O("int_dialog_ho").visible());
  EXPECT_FALSE(eng::O("int_dialog_ho").active());
  EXPECT_EQ(rewards, 1);
}

// A small game inside a zoom-in sets its own ending for one close; the
// next close of the dialog ends the scene as usual.
TEST(SceneWon, ASmallGamesHookEndsOneCloseThenTheStandardEndingReturns) {
  qvtest::GameEnv env;
  int rewards = 0;
  ToScene(env, rewards);
  int custom = 0;
  eng::Call("common_impl", "DialogHo_Hide_Custom", {eng::Value([&] { ++custom; })});
  eng::Obj gem = eng::Create(eng::Kind::Sprite, "spr_fxgem_win").size(40, 40);
  eng::Call("int_dialog_ho", "Show", {"spr_fxgem_win"});
  env.Settle();
  Click(env, "obj_int_dialog_ho_exit");
  env.Settle();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "ho_fxscene");
  EXPECT_EQ(gem.parent().name(), "obj_int_dialog_ho") << "the picture stays for the ending to take";

  // Shown again, the exit area is armed again at the end of the show.
  cmn().HoItemFind({"spr_fxscene_aaa", "itm_fxscene_aaa"});
  cmn().HoItemFind({"spr_fxscene_bbb", "itm_fxscene_bbb"});
  env.Settle();
  Click(env, "obj_int_dialog_ho_exit");
  env.Settle();
  EXPECT_EQ(custom, 1);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(game::Room::Get()->GetCurrent(), "rm_fxyard");
}

// Either end of the dialog gives way to a one-shot slot, else to the shown
// room's own operation; the slot serves once, the operation every time.
TEST(SceneWon, ASlotOrTheRoomsOwnOperationTakesEitherEnd) {
  struct Case {
    const char* name;
    const char* end;  // "DialogHo_Show_Custom" or "DialogHo_Hide_Custom"
    bool slot;        // else the room's operation
  };
  const Case cases[] = {{"show slot", "DialogHo_Show_Custom", true},
                        {"show operation", "DialogHo_Show_Custom", false},
                        {"hide slot", "DialogHo_Hide_Custom", true},
                        {"hide operation", "DialogHo_Hide_Custom", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::GameEnv env;
    int rewards = 0;
    ToScene(env, rewards);
    int custom = 0;
    eng::Value count([&custom](const eng::Args&) { return ++custom, eng::Value(); });
    if (c.slot)
      eng::Call("common_impl", c.end, {count});
    else
      eng::Mod("ho_fxscene")->Def(c.end, count);
    const bool show = std::string(c.end) == "DialogHo_Show_Custom";
    cmn().HoItemFind({"spr_fxscene_aaa", "itm_fxscene_aaa"});
    cmn().HoItemFind({"spr_fxscene_bbb", "itm_fxscene_bbb"});
    env.Settle();
    // A second win of the scene, as the panel asks for it.
    auto again = [&env] {
      eng::Send(game::Event_DialogHo_Show);
      env.Settle();
    };
    auto close = [&env] {
      Click(env, "obj_int_dialog_ho_exit");
      env.Settle();
    };
    if (show) {
      EXPECT_EQ(custom, 1);
      EXPECT_FALSE(eng::O("int_dialog_ho").visible());
      again();
      EXPECT_EQ(custom, c.slot ? 1 : 2);
      EXPECT_EQ(eng::O("int_dialog_ho").visible(), c.slot);
      continue;
    }
    close();
    EXPECT_EQ(custom, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(game::Room::Get()->GetCurrent(), "ho_fxscene");
    again();
    close();
    EXPECT_EQ(custom, c.slot ? 1 : 2);
    EXPECT_EQ(rewards, c.slot ? 1 : 0);
    EXPECT_EQ(game::Room::Get()->GetCurrent(), c.slot ? "rm_fxyard" : "ho_fxscene");
  }
}

}  // namespace
