// Facades of the inventory bar, the hidden-object task list and item panel,
// and the countdown of a hidden-object scene's finds that wins the scene.
#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

constexpr const char* kInventory = "int_inventory";
constexpr const char* kTaskPanel = "int_taskpanel";
constexpr const char* kTaskHeader = "int_taskheader";
constexpr const char* kItemPanel = "int_itempanel";
constexpr const char* kPinButton = "int_button_lock";

// The progress types for which opening a hidden-object scene starts the achievements.
bool StoryType(const std::string& type) { return type == "std" || type == "ext"; }

// Null stands for a missing record, a missing list and a value that is no array, so callers need
// one test before the loop. The result points into the record and is good only as long as the
// record is.
const eng::Json* FoundList(const eng::Json* record) {
  const eng::Json* found = record ? Find(*record, {"found"}) : nullptr;
  return found && found->is_array() ? found : nullptr;
}

bool IsIos() { return eng::E().platform().facts.name == "ios"; }
bool IsPhoneOs() {
  const std::string& n = eng::E().platform().facts.name;
  return n == "ios" || n == "android";
}
// rfind from position 0 is a prefix test: "iPad7,1" starts with "iPad", while a name holding it
// further on does not match.
bool ModelStarts(const char* prefix) { return eng::E().platform().facts.device_model.rfind(prefix, 0) == 0; }
bool IsIPad() { return IsIos() && ModelStarts("iPad"); }
bool IsIPhone() { return IsIos() && ModelStarts("iPhone"); }

void SendSetZoom(bool on) { eng::Send(eng::msg::kSetZoom, {{"zoom", on}}); }

}  // namespace

// --- inventory bar --------------------------------------------------------------

void Interface::InventoryShowObject(const std::string& item) { Forward(kInventory, "ShowObject", {item}); }

void Interface::InventoryOpen() { Forward(kInventory, "Show", {true}); }

void Interface::InventoryClose() { Forward(kInventory, "Hide", {false}); }

// The pin button mirrors the bar, so both are told together; `force` concerns the bar alone.
void Interface::InventoryAutoHideSet(bool autohide, bool force) {
  Forward(kInventory, "SetAutohide", {autohide, force});
  Forward(kPinButton, "SetLock", {autohide});
}

// A level without a bar reports true, which is no choice of the player; InventoryAutoHideSave has
// to test for the bar itself.
bool Interface::InventoryAutoHideGet() const {
  if (!Present(kInventory)) return true;
  return eng::Call(kInventory, "GetAutohide").truthy();
}

void Interface::InventoryAutoHideSave() {
  // Levels without a bar would write "on" over the player's choice.
  if (!Present(kInventory)) return;
  Save()["inventory_autohide"] = InventoryAutoHideGet();
}

// With nothing saved autohide is off, unlike the true that InventoryAutoHideGet gives without a
// bar. The state is applied with force.
void Interface::InventoryAutoHideLoad() { InventoryAutoHideSet(Bool(&Save(), "inventory_autohide", false), true); }

void Interface::InventoryItemAdd(const std::string& item, const std::string& scene_obj, const eng::Value& end) {
  // Stops the same scene object from being picked twice in a row. Only the last name is kept, so
  // A, B, A passes; an item without a scene object is not held back.
  if (!scene_obj.empty() && scene_obj == last_picked_) {
    eng::Log("Error! Кто то дважды подобрал объект " + scene_obj);
    return;
  }
  // Set before the bar is looked for, so a repeat is caught in levels without one too. An item
  // added without a scene object clears the name, and the object before it is accepted again.
  last_picked_ = scene_obj;
  // A working copy: clearing it below leaves the remembered name as it is.
  std::string obj = scene_obj;
  if (!obj.empty() && eng::Mod("cheater") && eng::CallIf("cheater", "is_progress_executing_now").truthy()) {
    // The console runs the story fast: the item enters without a flight.
    if (eng::Exists(obj)) eng::O(obj).del();
    obj.clear();
  }
  // Tested here and not left to Forward, because the hint effect too must stay when no item was
  // added.
  if (!Present(kInventory)) return;
  eng::Call(kInventory, "AddObject", {item, obj, end});
  eng::CallIf("common_impl", "DeleteHintFx");
}

void Interface::InventoryItemRemove(const std::string& item) { Forward(kInventory, "DeleteObject", {item}); }

// --- task list ----------------------------------------------------------------------

void Interface::TaskPanelTaskAdd(eng::Json& list, const std::string& key, int count, int marked,
                                 const eng::Json& hint) {
  // A nil argument arrives as a value that is no array; it is replaced by an empty list, since
  // push_back needs one.
  if (!list.is_array()) list = eng::Json::array();
  list.push_back({{"name", key}, {"count", count}, {"marked", marked}, {"hint", hint}});
}

// "garden" and "apple" give "tsk_garden_apple". Showing, completing and marking build the name
// here, so they must keep using this one form to meet the same row.
std::string Interface::TaskPanelGetTaskId(const std::string& short_name, const std::string& key) {
  return "tsk_" + short_name + "_" + key;
}

// Expects the plain keys made by TaskPanelTaskAdd. A list goes through once: in a second pass
// "tsk_garden_apple" would be taken for the key, match no find and get the prefix again.
void Interface::TaskPanelShow(eng::Json& list) {
  // The loop below adds to it, so what an earlier scene left must go first.
  task_countdown_ = 0;
  bool header = Present(kTaskHeader);
  WidgetSetInput(InterfaceWidget_Inventory, false);
  EnableZoom(true);
  // With a task header the bar stays and changes its form below; without one it fades out to make
  // room for the list.
  if (!header) WidgetSetVisible(InterfaceWidget_Inventory, false, true);

  std::string short_name = ShownShortName();
  std::string type = CurrentProgress();
  eng::Json* record = ProgressRecord(type, "win_" + short_name);
  // The list is still shown without a record, but nothing can be taken off its counts and no start
  // is noted.
  if (!record) eng::Log("TaskPanelShow: no progress record win_" + short_name + " in " + type);
  if (StoryType(type)) eng::CallIf("interface_impl", "StartHoAchievements", {short_name});

  if (!list.is_array()) list = eng::Json::array();
  for (eng::Json& task : list) {
    if (!task.is_object()) continue;
    std::string key = Text(&task, "name");
    int count = Int(&task, "count", INT_MIN, INT_MAX, 0);
    // Saved finds and unmarks count only once the scene has its start mark, which the loop itself
    // sets below.
    if (FlagSet(record, "start")) {
      const eng::Json* unmark = Find(*record, {"unmark", key});
      // A saved unmark can only take a mark away; it does not add one.
      if (Int(&task, "marked", 0, 1, 0) == 1 && FlagSet(unmark, "done")) task["marked"] = 0;
      if (const eng::Json* found = FoundList(record))
        for (const eng::Json& f : *found)
          if (FindIsOf(f, key)) --count;
    }
    // A count of 3 with two saved finds of this key is 1 here.
    task["count"] = count;
    // The key had to be read before this, as the name now becomes the id of the row.
    task["name"] = TaskPanelGetTaskId(short_name, key);
    // Counts single finds and not rows: tasks with 3 and 1 left make 4.
    task_countdown_ += count;
    // Stands inside the loop, so a list without a task leaves the scene unstarted.
    if (record) (*record)["start"] = 1;
  }

  if (header) {
    Forward(kTaskHeader, "Show");
    Forward(kInventory, "ShowForTaskHeader");
    Forward(kTaskPanel, "ShowForTaskHeader", {list});
  } else {
    Forward(kTaskPanel, "Show", {list});
  }
}

// Undoes TaskPanelShow step by step. The header is looked for anew, so it must not come or go
// between the two, or the bar would be restored the wrong way. The countdown is kept.
void Interface::TaskPanelHide() {
  bool header = Present(kTaskHeader);
  WidgetSetInput(InterfaceWidget_Inventory, true);
  EnableZoom(false);
  if (!header) {
    WidgetSetVisible(InterfaceWidget_Inventory, true, true);
    Forward(kTaskPanel, "Hide");
  } else {
    Forward(kTaskHeader, "Hide");
    Forward(kInventory, "HideForTaskHeader");
    Forward(kTaskPanel, "HideForTaskHeader");
  }
}

// Shared by the task list and the item panel, each calling it when its countdown gets to 0. A
// missing record or exit room is logged and does not stop the completion.
void Interface::CompleteScene(bool lock) {
  // The lock comes first, so the blocker is up before the scene's own completion starts.
  if (lock) eng::CallIf("common_impl", "LockCustom", {"TaskPanelTaskComplete", 1});
  std::string short_name = ShownShortName();
  std::string scene = "ho_" + short_name;
  std::string type = CurrentProgress();
  if (eng::Json* record = ProgressRecord(type, "win_" + short_name))
    (*record)["done"] = 1;
  else
    eng::Log("hidden-object scene " + scene + " won without a progress record win_" + short_name + " in " + type);

  std::string exitroom;
  // find and not [], which could add an empty entry for a scene without relations.
  auto rel = G().relations.find(scene);
  if (rel != G().relations.end()) exitroom = Text(&rel->second, "exitroom");
  // An empty name must not overwrite the current room, which would leave the save without a place
  // to return to.
  if (!exitroom.empty())
    CommonRecord(type)["currentroom"] = exitroom;
  else
    eng::Log("hidden-object scene " + scene + " won without an exit room");
  // Comes last, so the scene's completion already finds the record done and the exit room stored.
  eng::Call(scene, "HoComplete");
}

void Interface::TaskPanelTaskComplete(const std::string& short_name, const std::string& key, const std::string& obj,
                                      bool no_anim) {
  // Exactly 0: finds after the completion take it below and win nothing.
  // The blocker waits for the task list's line animation to release it:
  // without a list it would never go.
  if (--task_countdown_ == 0) {
    const bool released = Present(kTaskPanel);
    if (!released) eng::Log("TaskPanelTaskComplete: no task list, the scene completes without its blocker");
    CompleteScene(released);
  }
  // Runs after the completion, so on the last find HoComplete has been called before the row is
  // struck. Later finds still reach the list.
  Forward(kTaskPanel, "CompleteTask", {TaskPanelGetTaskId(short_name, key), obj, no_anim});
}

void Interface::TaskPanelTaskMark(const std::string& short_name, const std::string& key, int mark) {
  Forward(kTaskPanel, "SetTaskMark", {TaskPanelGetTaskId(short_name, key), mark});
}

// --- item panel ---------------------------------------------------------------------

void Interface::ItemPanelItemAdd(eng::Json& list, const std::string& key, const eng::Value& hint) const {
  if (!list.is_array()) list = eng::Json::array();
  std::string short_name = ShownShortName();
  const eng::Json* record = ProgressRecord(CurrentProgress(), "win_" + short_name);
  // An item already found is left out of the list altogether, where a task keeps its row with a
  // lower count. That lets ItemPanelShow take the size of the list as its countdown.
  if (const eng::Json* found = FoundList(record))
    for (const eng::Json& f : *found)
      if (FindIsOf(f, key)) return;
  // Without a hint the scene object is assumed: "garden" and "apple" give "obj_garden_apple".
  eng::Json h = hint.is_nil() ? eng::Json("obj_" + short_name + "_" + key) : hint.json();
  list.push_back({{"name", "itm_" + short_name + "_" + key}, {"hint", h}});
}

void Interface::ItemPanelShow(const eng::Json& list) {
  // One per entry, and 0 for a value that is no list. From here on the optional is set, which
  // tells a shown panel from one not shown yet.
  itempanel_countdown_ = list.is_array() ? static_cast<int>(list.size()) : 0;
  WidgetSetInput(InterfaceWidget_Inventory, false);
  EnableZoom(true);
  if (!Present(kTaskHeader)) WidgetSetVisible(InterfaceWidget_Inventory, false, true);
  if (StoryType(CurrentProgress())) eng::CallIf("interface_impl", "StartHoAchievements", {ShownShortName()});
  Forward(kItemPanel, "Show", {list});
}

// Undoes ItemPanelShow but leaves the countdown, so items removed afterwards still count towards
// the win.
void Interface::ItemPanelHide() {
  WidgetSetInput(InterfaceWidget_Inventory, true);
  EnableZoom(false);
  if (!Present(kTaskHeader)) WidgetSetVisible(InterfaceWidget_Inventory, true, true);
  Forward(kItemPanel, "Hide");
}

void Interface::ItemPanelItemRemove(const std::string& item) {
  // Sent before the countdown is looked at, so the panel drops the item even when nothing is being
  // counted.
  Forward(kItemPanel, "DeleteObject", {item});
  if (!itempanel_countdown_) {
    eng::Log("ItemPanelItemRemove " + item + " before the item panel was shown");
    return;
  }
  // A list of 3 wins on the third removal. The scene completes without the blocker, as no task
  // list is there to release it.
  if (--*itempanel_countdown_ == 0) CompleteScene(false);
}

// --- touch zoom ---------------------------------------------------------------------

void Interface::EnableZoom(bool on) {
  if (IsPhoneOs()) {
    if (IsIPad()) SendSetZoom(on);
    return;
  }
  SendSetZoom(on);
}

// Phone systems set the zoom and the dragging of the object. Elsewhere `obj` and `on` have no
// effect, and only `obj_only` turns the zoom off.
void Interface::EnableHoZoom(const std::string& obj, bool on, bool obj_only) {
  if (IsPhoneOs()) {
    // On an iPhone the zoom is the opposite of `on`, so it is off while the object can be dragged.
    // An iPad or Android device gets false either way.
    SendSetZoom(IsIPhone() ? !on : false);
    if (!obj.empty() && eng::Exists(obj)) eng::O(obj).drag(on);
    return;
  }
  if (obj_only) SendSetZoom(false);
}

// --- operations by name ----------------------------------------------------------------

void Interface::DefinePanelOps() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  auto op = [this](const char* name, std::function<Value(const Args&)> f) { Def(name, eng::Fn(std::move(f))); };

  op("InventoryShowObject", [this](const Args& a) -> Value { return InventoryShowObject(Arg(a, 0).str()), Value(); });
  op("InventoryOpen", [this](const Args&) -> Value { return InventoryOpen(), Value(); });
  op("InventoryClose", [this](const Args&) -> Value { return InventoryClose(), Value(); });
  op("InventoryAutoHideSet", [this](const Args& a) -> Value {
    return InventoryAutoHideSet(Arg(a, 0).truthy(), Arg(a, 1).truthy()), Value();
  });
  op("InventoryAutoHideGet", [this](const Args&) -> Value { return InventoryAutoHideGet(); });
  op("InventoryAutoHideSave", [this](const Args&) -> Value { return InventoryAutoHideSave(), Value(); });
  op("InventoryAutoHideLoad", [this](const Args&) -> Value { return InventoryAutoHideLoad(), Value(); });
  op("InventoryItemAdd", [this](const Args& a) -> Value {
    return InventoryItemAdd(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2)), Value();
  });
  op("InventoryItemRemove", [this](const Args& a) -> Value { return InventoryItemRemove(Arg(a, 0).str()), Value(); });

  // Lists travel by value here: the list operations give the changed list back.
  op("TaskPanelTaskAdd", [](const Args& a) -> Value {
    eng::Json list = Arg(a, 0).json();
    TaskPanelTaskAdd(list, Arg(a, 1).str(), Arg(a, 2).integer(), Arg(a, 3).integer(), Arg(a, 4).json());
    return list;
  });
  op("TaskPanelShow", [this](const Args& a) -> Value {
    eng::Json list = Arg(a, 0).json();
    TaskPanelShow(list);
    return list;
  });
  op("TaskPanelHide", [this](const Args&) -> Value { return TaskPanelHide(), Value(); });
  op("TaskPanelTaskComplete", [this](const Args& a) -> Value {
    return TaskPanelTaskComplete(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).str(), Arg(a, 3).truthy()), Value();
  });
  op("TaskPanelGetTaskId",
     [](const Args& a) -> Value { return TaskPanelGetTaskId(Arg(a, 0).str(), Arg(a, 1).str()); });
  // Unmark and mark share one method and differ only in the 0 or 1 they pass.
  op("TaskPanelTaskUnmark",
     [this](const Args& a) -> Value { return TaskPanelTaskMark(Arg(a, 0).str(), Arg(a, 1).str(), 0), Value(); });
  op("TaskPanelTaskMark",
     [this](const Args& a) -> Value { return TaskPanelTaskMark(Arg(a, 0).str(), Arg(a, 1).str(), 1), Value(); });
  op("TaskPanelHoHintShow", [](const Args&) -> Value { return Forward(kTaskPanel, "ShowHoHint"), Value(); });

  op("ItemPanelItemAdd", [this](const Args& a) -> Value {
    eng::Json list = Arg(a, 0).json();
    ItemPanelItemAdd(list, Arg(a, 1).str(), Arg(a, 2));
    return list;
  });
  op("ItemPanelShow", [this](const Args& a) -> Value { return ItemPanelShow(Arg(a, 0).json()), Value(); });
  op("ItemPanelHide", [this](const Args&) -> Value { return ItemPanelHide(), Value(); });
  op("ItemPanelItemRemove", [this](const Args& a) -> Value { return ItemPanelItemRemove(Arg(a, 0).str()), Value(); });
  op("ItemShowObject", [](const Args& a) -> Value { return Forward(kItemPanel, "ShowObject", {Arg(a, 0)}), Value(); });
  op("ItemPanelHoHintShow", [](const Args&) -> Value { return Forward(kItemPanel, "ShowHoHint"), Value(); });
  op("ItemPanelTryToComplete", [](const Args&) -> Value { return Forward(kItemPanel, "TryCompleteHo"), Value(); });
  op("itempanel", [this](const Args&) -> Value {
    // Nil means that no panel was shown yet, which is not the same as a countdown of 0.
    if (!itempanel_countdown_) return {};
    return eng::Json{{"countdown", *itempanel_countdown_}};
  });

  op("EnableZoom", [this](const Args& a) -> Value { return EnableZoom(Arg(a, 0).truthy()), Value(); });
  op("EnableHoZoom", [this](const Args& a) -> Value {
    return EnableHoZoom(Arg(a, 0).str(), Arg(a, 1).truthy(), Arg(a, 2).truthy()), Value();
  });
}

}  // namespace game
