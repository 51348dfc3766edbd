// The task header layout on the word-list scene: the header, the bar and the
// list rise together, the tabs step the z orders, a find brings the tasks to
// the front and flies to its line, and everything goes down again.
#include "game/interface/int_taskheader_impl.h"
#include "tests/game/panels/ho_env.h"

namespace {

using game::IntTaskHeaderTaskPanelImpl;

double Z(const char* widget) { return eng::O(widget).z(); }

TEST(TaskHeader, TheTabsStepTheZOrdersAndTheLayoutMovesAsOne) {
  qvtest::GameEnv env;
  hoenv::Load(env, [] {
    // Before the bar and the list, so that they load their variant looks.
    eng::Call("interface", "WidgetAdd", {"InterfaceWidget_TaskHeader", 9});
    eng::Call("interface", "WidgetAdd", {"InterfaceWidget_Inventory", 9});
  });
  EXPECT_EQ(eng::O("int_taskpanel_impl").y(), IntTaskHeaderTaskPanelImpl::HEADER_Y_BOT);
  hoenv::Click(env, "gho_fxhall_fxwords");
  env->Advance(1.3);
  hoenv::Click(env, "obj_int_taskheader_inventory");
  EXPECT_EQ(Z("int_inventory"), Z("int_taskpanel")) << "no tab click before the header has risen";
  env->Advance(1.2);
  EXPECT_EQ(eng::O("int_taskheader_impl").y(), 676);
  EXPECT_EQ(eng::O("int_inventory_impl").y(), 713);
  EXPECT_FALSE(eng::O("spr_int_inventory_header").visible());
  EXPECT_EQ(eng::O("int_taskpanel_impl").y(), IntTaskHeaderTaskPanelImpl::HEADER_Y_TOP);
  EXPECT_EQ(eng::O("spr_int_taskheader_taskpanel_focus").alpha(), 1);
  const double task_z = Z("int_taskpanel"), bar_z = Z("int_inventory");

  hoenv::Click(env, "obj_int_taskheader_inventory");
  EXPECT_EQ(Z("int_taskpanel"), task_z - 1);
  EXPECT_EQ(Z("int_inventory"), bar_z + 1);
  EXPECT_TRUE(eng::O("int_inventory").input());
  hoenv::Click(env, "obj_int_taskheader_inventory");
  EXPECT_EQ(Z("int_taskpanel"), task_z - 1) << "the tab in front changes nothing";

  // A find brings the tasks back and flies to its line.
  hoenv::Click(env, "obj_fxwords_aaa");
  EXPECT_EQ(Z("int_taskpanel"), task_z);
  EXPECT_EQ(Z("int_inventory"), bar_z);
  EXPECT_FALSE(eng::O("int_inventory").input());
  env->Advance(0.25);
  eng::Point2 at = eng::O("obj_fxwords_aaa").world(), line = eng::O("obj_int_taskpanel_task_1").world();
  EXPECT_NEAR(at.x, line.x, 1e-6);
  EXPECT_NEAR(at.y, line.y, 1e-6);
  env->Advance(0.4);
  EXPECT_EQ(hoenv::Params(hoenv::Line(1))[4], "0");

  // The variant answers what the plain look answers.
  eng::Json colors = eng::Call("int_taskpanel_impl", "GetTaskColors").json();
  EXPECT_EQ(colors["color_g"], IntTaskHeaderTaskPanelImpl::kVariantValues.normal.g);

  hoenv::Click(env, "grm_fxwords_fxhall");
  env->Advance(0.6);
  EXPECT_EQ(eng::O("int_inventory_impl").y(), 891);
  env.Settle(10);
  EXPECT_EQ(eng::O("int_inventory_impl").y(), 803);
  EXPECT_TRUE(eng::O("spr_int_inventory_header").visible());
  EXPECT_EQ(eng::O("int_taskheader_impl").y(), 854);
  EXPECT_EQ(eng::Call("int_taskheader", "state").str(), "hide");
  EXPECT_TRUE(eng::O("int_inventory").input());
}

}  // namespace
