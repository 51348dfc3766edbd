/*
 * Checks how the interface passes finds, items and pick-ups on to its panels, with recording fakes
 * in place of the widgets. Showing a list sets a countdown from what is still to be found; finds
 * or removals lower it, and reaching the end marks the save record done and runs the scene's
 * HoComplete. The tests compare the save data with the call log, where a call reads as module,
 * function and arguments joined by semicolons. The zoom test stands apart and builds an engine for
 * each platform.
 */
#include "engine/messages.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "tests/game/interface/fixture.h"

namespace {

using game::Interface;
using qvtest::CountCalls;
using qvtest::InterfaceTest;

// A hidden-object scene "ho_den" on screen, with its record and exit room,
// and stand-ins for the panels and services the facades reach.
class PanelsTest : public InterfaceTest {
 protected:
  PanelsTest() {
    // Registering makes these fakes available, but a widget is present only after a test calls
    // Add; several tests depend on one being absent.
    RegisterSharedFake("int_inventory", {"AddObject", "GetAutohide", "SetAutohide", "DeleteObject"});
    RegisterSharedFake("int_taskpanel", {"Show", "Hide", "CompleteTask", "SetTaskMark"});
    RegisterSharedFake("int_itempanel", {"Show", "Hide", "DeleteObject"});
    RegisterSharedFake("int_button_lock", {"SetLock"});
    // The short name "den" ties the data together: module ho_den, save record win_den, and list
    // names such as tsk_den_aaa and itm_den_lamp.
    PutModule("room", {"GetCurrent"}).answers["GetCurrent"] = "ho_den";
    PutModule("common_impl", {"LockCustom", "DeleteHintFx"});
    PutModule("ho_den", {"HoComplete"});
    game::Save()["currentprogress"] = "std";
    game::Save()["progress"]["std"]["win_den"] = {{"start", 0}, {"done", 0}, {"found", eng::Json::array()}};
    game::G().relations["ho_den"] = {{"exitroom", "rm_library"}};
    itf_ = &StartInterface();
  }
  eng::Json& Record() { return game::Save()["progress"]["std"]["win_den"]; }
  void Add(const char* type) { itf_->WidgetAdd(type, 9); }
  Interface* itf_ = nullptr;
};

TEST_F(PanelsTest, LastFindWinsTheSceneBeforeTheListShowsIt) {
  Add(game::InterfaceWidget_Inventory);
  Add(game::InterfaceWidget_TaskPanel);
  Record()["start"] = 1;
  // One of the two bbb objects is already found, so it must not be asked for again when the list
  // is shown.
  Record()["found"] = {{{"task", "bbb"}, {"object", "obj_den_cup"}}};
  // An unmark entry counts only with done set to 1: aaa loses its mark, while ccc, with done 0,
  // keeps it.
  Record()["unmark"] = {{"aaa", {{"done", 1}}}, {"ccc", {{"done", 0}}}};
  eng::Json list = eng::Json::array();
  Interface::TaskPanelTaskAdd(list, "aaa", 1, 1, eng::Json::array());
  Interface::TaskPanelTaskAdd(list, "bbb", 2, 0, eng::Json::array());
  Interface::TaskPanelTaskAdd(list, "ccc", 1, 1, eng::Json::array());

  itf_->TaskPanelShow(list);
  // The counts 1 + 2 + 1 make 4, less the one recorded find.
  EXPECT_EQ(itf_->task_countdown(), 3);
  EXPECT_EQ(list[0]["name"], "tsk_den_aaa");
  EXPECT_EQ(list[0]["marked"], 0);
  EXPECT_EQ(list[1]["count"], 1);
  EXPECT_EQ(list[2]["marked"], 1);
  EXPECT_FALSE(eng::O("int_inventory").input());
  EXPECT_EQ(CountCalls("int_taskpanel.Show("), 1u);

  // What the scene sees when its completion runs.
  bool done_first = false, exit_stored = false, shown_before = true;
  // The hook reads the state from inside the completion, because the order of the steps can no
  // longer be told once the call has returned.
  e().modules().Find<qvtest::FakeModule>("ho_den")->hooks["HoComplete"] = [&](const eng::Args&) {
    done_first = Record()["done"] == 1;
    exit_stored = game::Save()["progress"]["std"]["common"]["currentroom"] == "rm_library";
    // Two earlier finds have reached the list by now; a third call here would mean the list heard
    // of the last find before the scene was won.
    shown_before = CountCalls("int_taskpanel.CompleteTask") > 2;
  };
  itf_->TaskPanelTaskComplete("den", "aaa", "obj_den_key");
  itf_->TaskPanelTaskComplete("den", "bbb", "obj_den_cup2");
  // Two of the three open finds are in, so one is still missing.
  EXPECT_EQ(CountCalls("ho_den.HoComplete"), 0u);
  // The last open find brings the countdown to its end and starts the completion.
  itf_->TaskPanelTaskComplete("den", "ccc", "obj_den_rose", true);
  EXPECT_EQ(CountCalls("common_impl.LockCustom(TaskPanelTaskComplete; 1)"), 1u);
  EXPECT_EQ(CountCalls("ho_den.HoComplete"), 1u);
  EXPECT_TRUE(done_first);
  EXPECT_TRUE(exit_stored);
  EXPECT_FALSE(shown_before);
  EXPECT_EQ(CountCalls("int_taskpanel.CompleteTask(tsk_den_ccc; obj_den_rose; true)"), 1u);

  // Finds after the completion still reach the list and win nothing.
  itf_->TaskPanelTaskComplete("den", "aaa", "obj_den_key2");
  // A late find leaves the countdown at -1, a value that does not count as won, so HoComplete is
  // not run a second time.
  EXPECT_EQ(itf_->task_countdown(), -1);
  EXPECT_EQ(CountCalls("ho_den.HoComplete"), 1u);
  EXPECT_EQ(CountCalls("int_taskpanel.CompleteTask"), 4u);
}

// The blocker of the last find is released by the task list's line
// animation: without a task list nothing would ever release it.
TEST_F(PanelsTest, TheLastFindBlocksOnlyWhereATaskListReleasesIt) {
  for (bool with_list : {false, true}) {
    SCOPED_TRACE(with_list);
    if (with_list) Add(game::InterfaceWidget_TaskPanel);
    // The first round wins the scene and leaves done at 1; without this reset the second round's
    // check would pass by itself.
    Record()["done"] = 0;
    // The call log runs on through both rounds, so the new locks are measured against the count at
    // the start of the round.
    size_t locks = CountCalls("common_impl.LockCustom(TaskPanelTaskComplete; 1)");
    eng::Json list = eng::Json::array();
    Interface::TaskPanelTaskAdd(list, "aaa", 1, 0, eng::Json::array());
    itf_->TaskPanelShow(list);
    itf_->TaskPanelTaskComplete("den", "aaa", "obj_den_key");
    EXPECT_EQ(Record()["done"], 1) << "the scene is won either way";
    EXPECT_EQ(CountCalls("common_impl.LockCustom(TaskPanelTaskComplete; 1)"), locks + (with_list ? 1 : 0));
  }
}

TEST_F(PanelsTest, CountdownWithNothingLeftNeverCompletes) {
  Add(game::InterfaceWidget_TaskPanel);
  // A find before any list was shown.
  itf_->TaskPanelTaskComplete("den", "aaa", "obj_den_key");
  EXPECT_EQ(itf_->task_countdown(), -1);

  // A scene re-entered with every find recorded.
  Record()["start"] = 1;
  // The list holds a single find and it is recorded, so 1 - 1 leaves a countdown of 0 as soon as
  // it is shown.
  Record()["found"] = {{{"task", "aaa"}, {"object", "obj_den_key"}}};
  // Called by name, the facade hands the changed list back as its result; the direct C++ calls in
  // the other tests change it in place.
  eng::Value list = eng::Call("interface", "TaskPanelTaskAdd", {eng::Json::array(), "aaa", 1, 0, eng::Json::array()});
  list = eng::Call("interface", "TaskPanelShow", {list});
  EXPECT_EQ(list.json()[0]["name"], "tsk_den_aaa");
  EXPECT_EQ(itf_->task_countdown(), 0);
  itf_->TaskPanelTaskComplete("den", "aaa", "obj_den_key");
  // Stepping from 0 to -1 is not the same as arriving at 0, so the scene is not won by a find that
  // was never open.
  EXPECT_EQ(itf_->task_countdown(), -1);
  EXPECT_EQ(CountCalls("ho_den.HoComplete"), 0u);
  EXPECT_EQ(Record()["done"], 0);
}

TEST_F(PanelsTest, ItemPanelSkipsFoundItemsAndCompletesAtTheLastRemoval) {
  Add(game::InterfaceWidget_ItemPanel);
  Record()["found"] = {{{"item", "itm_den_lamp"}, {"object", "obj_den_lamp"}}};
  eng::Json list = eng::Json::array();
  for (const char* key : {"lamp", "cup", "key", "rose", "coin", "bell"}) itf_->ItemPanelItemAdd(list, key);
  // A third argument replaces the default hint object, which would have been obj_den_mask.
  itf_->ItemPanelItemAdd(list, "mask", eng::Value("obj_den_mask_zone"));
  // Seven items were offered, and the lamp was left out because its item is in the found list.
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[0]["name"], "itm_den_cup");
  EXPECT_EQ(list[0]["hint"], "obj_den_cup");
  EXPECT_EQ(list[5]["hint"], "obj_den_mask_zone");

  // Takes the mask off again, leaving the five items that the countdown starts from.
  list.erase(list.end() - 1);
  itf_->ItemPanelShow(list);
  EXPECT_EQ(itf_->itempanel_countdown(), 5);
  for (int i = 0; i < 4; ++i) itf_->ItemPanelItemRemove(list[i]["name"]);
  EXPECT_EQ(CountCalls("ho_den.HoComplete"), 0u);
  itf_->ItemPanelItemRemove(list[4]["name"]);
  EXPECT_EQ(CountCalls("ho_den.HoComplete"), 1u);
  EXPECT_EQ(CountCalls("int_itempanel.DeleteObject"), 5u);
  EXPECT_EQ(Record()["done"], 1);
  // No lock on this road.
  EXPECT_EQ(CountCalls("common_impl.LockCustom"), 0u);
}

struct PickUpCase {
  // Also becomes part of the generated test's name, so it must be unique and made of letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> objects;  // "" for an add without scene object
  // How many of the adds should get through to the inventory bar.
  size_t added;
};
// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const PickUpCase& c, std::ostream* os) { *os << c.name; }


class PickUpTest : public PanelsTest, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUpTest, SameSceneObjectTwiceInARowIsRefused) {
  Add(game::InterfaceWidget_Inventory);
  for (const std::string& o : GetParam().objects) itf_->InventoryItemAdd("inv_key", o);
  EXPECT_EQ(CountCalls("int_inventory.AddObject"), GetParam().added);
  // Derived from the row: with two adds and one let through, the trace must hold the error line;
  // with three of three it must not.
  bool refused = GetParam().added < GetParam().objects.size();
  EXPECT_EQ(TraceHas("Error! Кто то дважды подобрал объект obj_key"), refused);
}

// Only the directly preceding add is remembered. Another object or an empty name in between lets
// obj_key through again, so these rows expect 3, and two empty names in a row are no repeat.
INSTANTIATE_TEST_SUITE_P(Sequences, PickUpTest,
                         ::testing::Values(PickUpCase{"twice", {"obj_key", "obj_key"}, 1},
                                           PickUpCase{"other_between", {"obj_key", "obj_box", "obj_key"}, 3},
                                           PickUpCase{"none_between", {"obj_key", "", "obj_key"}, 3},
                                           PickUpCase{"without_objects", {"", ""}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelsTest, ConsoleRunningTheStoryAddsWithoutAFlight) {
  Add(game::InterfaceWidget_Inventory);
  auto& cheater = PutModule("cheater", {});
  // Answers that the console is running the story, which is the one condition that sets this
  // pick-up apart from an ordinary one.
  cheater.Def("is_progress_executing_now", eng::Fn([](const eng::Args&) { return eng::Value(true); }));
  eng::Create(eng::Kind::Sprite, "obj_key", eng::LevelRoot());
  itf_->InventoryItemAdd("inv_key", "obj_key");
  EXPECT_FALSE(eng::Exists("obj_key"));
  // The object argument is empty although obj_key was passed in: the scene object is deleted at
  // once and the bar gets nothing to fly from.
  EXPECT_EQ(CountCalls("int_inventory.AddObject(inv_key; ; nil)"), 1u);
  EXPECT_EQ(CountCalls("common_impl.DeleteHintFx"), 1u);
}

TEST_F(PanelsTest, AutoHideIsSavedOnlyWhereThereIsABar) {
  game::Save()["inventory_autohide"] = false;
  itf_->InventoryAutoHideSave();
  // Without a bar there is no state to ask for, so the saved value must survive the call.
  EXPECT_EQ(game::Save()["inventory_autohide"], false);

  Add(game::InterfaceWidget_Inventory);
  Fake("int_inventory")->answers["GetAutohide"] = true;
  itf_->InventoryAutoHideSave();
  EXPECT_EQ(game::Save()["inventory_autohide"], true);

  itf_->CustomWidgetAdd(game::InterfaceWidget_BtnLock, "assets/shared/interface/int_button_lock", "int_button_lock");
  // Loading hands the saved flag to the bar and to the pin button, so that both agree after a
  // level starts.
  itf_->InventoryAutoHideLoad();
  EXPECT_EQ(CountCalls("int_inventory.SetAutohide(true; true)"), 1u);
  EXPECT_EQ(CountCalls("int_button_lock.SetLock(true)"), 1u);
}

// On ios the device model decides, not the platform name: an iPad Air gets the message and an
// iPhone 8 does not.
TEST(InterfaceZoom, SetZoomIsSentOnDesktopsAndIPadsOnly) {
  const struct {
    const char* platform;
    const char* model;
    bool sent;
  } cases[] = {{"pc", "PC", true}, {"mac", "Mac", true}, {"ios", "iPad Air", true},
               {"ios", "iPhone 8", false}, {"android", "Pixel", false}};
  for (const auto& c : cases) {
    eng::EngineOptions o = qvtest::Options("");
    o.platform.name = c.platform;
    o.platform.device_model = c.model;
    qvtest::TestEngine e(o);
    // There is no interface fixture in this test, so it registers the modules and loads the
    // interface itself for every row.
    game::RegisterModules(e->modules());
    eng::Load(game::kInterfaceModulePath);
    eng::Call("interface", "EnableZoom", {true});
    size_t sent = 0;
    for (const auto& [name, params] : e->messages().log())
      if (name == eng::msg::kSetZoom && params["zoom"] == true) ++sent;
    EXPECT_EQ(sent, c.sent ? 1u : 0u) << c.platform << " " << c.model;
  }
}

}  // namespace
