// The casket on its inventory item, with a place "mg_casket" behind it, and
// the unfolded-item panel that no level of the game adds.
#include <gtest/gtest.h>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/interface/int_cube.h"
#include "game/interface/int_deploy_inv.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "tests/game/panels/panels_env.h"

namespace {

using game::CommonImpl;
using game::IntCube;

// The place inside the casket, with a gate back out.
class CasketPlace : public eng::Module {
 public:
  // The root covers 1024 by 768 around its middle at (512, 384), so the gate at (0, -200) inside
  // it lies at (512, 184). The gate's handler is a script string that goes through common_impl
  // like a gate of any room.
  CasketPlace() : eng::Module("mg_casket") {
    eng::Obj root = eng::Create(eng::Kind::Sprite, "mg_casket").pos(512, 384).size(1024, 768).input(true);
    eng::Create(eng::Kind::Sprite, "grm_casket_fxhall", root).pos(0, -200).size(100, 60).input(true).on(
        eng::Ev::Down, "common_impl.Gate_MDown('grm_casket_fxhall')");
  }
};

class CasketTest : public pntest::PanelsTest {
 protected:
  // The place needs both steps: a factory registered under its path and its name in the list of
  // rooms. The casket itself is added before the level loads.
  CasketTest() {
    items = {"inv_casket", "inv_key"};
    env->modules().Register("assets/levels/level/mg_casket/mod_casket", [] { return std::make_unique<CasketPlace>(); });
    env.hooks().rooms = {"rm_fxhall", "rm_fxyard", "mg_casket"};
    extra_before_load = [] { eng::Call("interface", "CubeAdd", {-999}); };
  }
  // Dereferences the module found, so it may be called only after StartLevel has loaded it.
  IntCube& cube() { return *env->modules().Find<IntCube>("int_cube"); }
  std::string Shown() { return game::Room::Get()->GetCurrent(); }
};

TEST_F(CasketTest, ItsStateFollowsTheNextStepInsideAndItsClicksGoInAndOut) {
  env.StartLevel();
  Add("inv_casket");
  ASSERT_EQ(eng::O("int_cube").parent().name(), "inv_casket");

  // The next step inside, as the smart hint would name it.
  eng::Value next;
  bool usable = false;
  std::vector<std::string> plus;
  eng::Module* impl = eng::Mod("common_impl");
  // Replaces the hint's answers by the two locals, so each step below sets the situation by
  // assigning next and usable.
  impl->Def("SmartHint_GetNearestPrg_InMgHo", [&next](const eng::Args&) { return next; });
  impl->Def("SmartHint_IsInvItemUsable", [&usable](const eng::Args&) { return eng::Value(usable); });
  // Takes the place of the real operation and keeps its calls as text, such as "casket on".
  eng::Mod("interface")->Def("CheckInvPlusOnOff", [&plus](const eng::Args& a) {
    plus.push_back(eng::Arg(a, 0).str() + (eng::Arg(a, 1).truthy() ? " on" : " off"));
    return eng::Value();
  });
  CommonImpl::Get()->hint["use_casketkey"] = {"use", "", "inv_key", "gfx_casket_lock", "mg_casket", "mg_casket", "", {}};
  struct Step {
    eng::Value next;
    bool usable;
    IntCube::State state;
    const char* seq;
  };
  // A "use" step is Active only when its item is usable. An "opn" step is Opened even with usable
  // false, while a "win" step or no step at all leaves the casket Pasive.
  const Step steps[] = {
      {eng::Value("use_casketkey"), false, IntCube::State::Pasive, "cube_pasive"},
      {eng::Value("use_casketkey"), true, IntCube::State::Active, "cube_active"},
      {eng::Value("opn_casketlid"), false, IntCube::State::Opened, "cube_opened"},
      {eng::Value("win_casket"), false, IntCube::State::Pasive, "cube_pasive"},
      {eng::Value(false), false, IntCube::State::Pasive, "cube_pasive"},
  };
  for (const Step& s : steps) {
    next = s.next;
    usable = s.usable;
    // Load works the state out anew from the replaced answers.
    eng::Call("int_cube", "Load");
    EXPECT_EQ(cube().state(), s.state) << s.next.debug();
    EXPECT_EQ(eng::O("anm_int_cube_button").seq(), s.seq) << s.next.debug();
  }
  // Five steps give four entries: the last finds the casket already Pasive and reports nothing.
  EXPECT_EQ(plus, (std::vector<std::string>{"casket off", "casket on", "casket on", "casket off"}))
      << "entering the state it is in changes nothing";
  // Every event set done refreshes it.
  next = eng::Value("opn_casketlid");
  game::cmn().SetEventDone("opn_fxhall");
  // No Load here: the event's handler call alone must bring the state from Pasive to Opened.
  game::cmn().CallEventHandler("opn_fxhall");
  EXPECT_EQ(cube().state(), IntCube::State::Opened);

  // In from the zoom-in: two calls in 0.05 s go in once.
  game::Common::Get()->GotoSubRoom("zz_fxbox");
  env->Advance(1);
  eng::Call("int_cube", "MouseDown");
  // The second call comes with no time in between and must not start another way in.
  eng::Call("int_cube", "MouseDown");
  EXPECT_TRUE(env->trace().Contains("Cube mdown"));
  EXPECT_EQ(game::Common::Get()->GetCurrentSubRoom(), "");
  // The zoom-in closed at once, but the room itself changes only in this time.
  env->Advance(1.2);
  EXPECT_EQ(Shown(), "mg_casket");
  EXPECT_TRUE(cube().in_cube());
  // The script operation names the place the player is in, while the method on Common below keeps
  // the room to return to.
  EXPECT_EQ(eng::Call("common", "GetCurrentRoom").str(), "mg_casket");
  EXPECT_EQ(game::Common::Get()->GetCurrentRoom(), "rm_fxhall") << "the saved room stays the one it came from";

  // Any gate inside leads out, to the room under the zoom-in.
  eng::Object* hit = env->input().Down(eng::O("grm_casket_fxhall").world());
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "grm_casket_fxhall");
  // The casket counts as left at the press, before the room has changed.
  EXPECT_FALSE(cube().in_cube());
  env->Advance(1.2);
  EXPECT_EQ(Shown(), "rm_fxhall");
  EXPECT_EQ(eng::Call("common", "GetCurrentRoom").str(), "rm_fxhall");
}

class DeployTest : public pntest::PanelsTest {
 protected:
  // Makes the panel and a picture for inv_a. The picture starts with input off, so the check after
  // opening shows that the panel turned it on.
  DeployTest() {
    extra_before_load = [] {
      eng::Call("interface", "DeployInvAdd", {7});
      eng::Create(eng::Kind::Sprite, "deploy_inv_a", eng::O(pntest::kHolder)).size(500, 300).input(false);
    };
  }
  game::IntDeployInv& panel() { return *env->modules().Find<game::IntDeployInv>("int_deploy_inv"); }
};

TEST_F(DeployTest, FadesInAndOutAndLightsItsParticlesInFullEffects) {
  env.StartLevel();
  EXPECT_EQ(env.save()["deploy_show"], 0);
  // The call names the item; the panel takes the node "deploy_" plus that name under itself.
  eng::Call("interface", "DeployInvShow", {"inv_a"});
  EXPECT_EQ(eng::O("deploy_inv_a").parent().name(), "int_deploy_inv");
  EXPECT_EQ(panel().show(), 0) << "still opening";
  // Just past the end of the fade. Only then do show() and the saved deploy_show become 1.
  env->Advance(1.05);
  EXPECT_TRUE(panel().IsOnScreen());
  EXPECT_EQ(env.save()["deploy_show"], 1);
  EXPECT_EQ(env.save()["deploy_show_obj"], "deploy_inv_a");
  EXPECT_TRUE(eng::O("deploy_inv_a").input());

  env->input().MoveTo(eng::O("spr_int_deploy_inv_close").world());
  EXPECT_TRUE(eng::O("pfx_int_deploy_inv_close_focus").fx_playing()) << "performance mode 0";
  // The corner lies off the close button, so its focus particles must stop. The same point then
  // hits the backdrop, which closes the panel.
  env->input().MoveTo({20, 20});
  EXPECT_FALSE(eng::O("pfx_int_deploy_inv_close_focus").fx_playing());

  eng::Object* hit = env->input().Down({20, 20});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->name, "spr_int_deploy_inv_back");
  // The way out mirrors the way in: show() keeps its old value until the fade has ended.
  EXPECT_EQ(panel().show(), 1) << "still closing";
  env->Advance(1.05);
  EXPECT_EQ(panel().show(), 0);
  EXPECT_EQ(env.save()["deploy_show"], 0);
  EXPECT_FALSE(eng::O("int_deploy_inv").visible());
  // After closing, the picture is parked under the panel's root object and inactive, no longer
  // part of the visible panel.
  EXPECT_EQ(eng::O("deploy_inv_a").parent().name(), "__int_deploy_inv_rootobj");
  EXPECT_FALSE(eng::O("deploy_inv_a").active());
}

}  // namespace
