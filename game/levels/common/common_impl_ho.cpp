// Hidden-object services: finds recorded in the scene's progress record,
// the marks of two-step tasks, and the scene-won dialog that hands the
// reward over and returns to the exit room.
#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/replay.h"
#include "game/levels/common/services_common.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

// Keeps a hidden-object scene's state in its "win_" progress record and takes the scene from its
// start to its won dialog. InitHo empties the record, the find functions append to its "found"
// list, and ProcessHoStart reads that list to remove objects already taken. DialogHo_Show must
// come before DialogHo_Hide: the first writes the win and the exit room into the records, the
// second runs the win event's handlers and changes the room. Types "std" and "ext" follow that
// path; the others have their replay records cleared and go back through rm_extra.
bool StoryType(const std::string& type) { return type == "std" || type == "ext"; }

// The "win_" record of a scene; a miss is traced.
Json* WinRecord(const std::string& type, const std::string& short_name, const char* op) {
  // An absent record and one that is not an object both give null, and op names the caller in the
  // trace. Callers stop on null, so a find without a record changes neither panel nor scene.
  Json* rec = ProgressRecord(type, "win_" + short_name);
  if (!rec || !rec->is_object()) {
    std::string line = op;
    line += ": no progress win_" + short_name + " in " + type;
    eng::Log(line);
    return nullptr;
  }
  return rec;
}

void AddFound(Json& rec, Json entry) {
  rec["start"] = 1;
  Json& found = rec["found"];
  // A missing or malformed list is replaced by an empty one, so the first find needs no earlier
  // InitHo.
  if (!found.is_array()) found = Json::array();
  found.push_back(std::move(entry));
}

// Empty when the scene has no relations entry; the callers then log it and leave the room as it
// is.
std::string ExitRoom(const std::string& scene) {
  auto rel = G().relations.find(scene);
  return rel == G().relations.end() ? "" : Text(&rel->second, "exitroom");
}

void ItemFound(const std::string& scene, const std::string& what) {
  if (eng::Mod(scene)) eng::Call(scene, "ItemFound", {what});
}

// In the scene "ho_attic" the short name is "attic" and the find goes into "win_attic". The entry
// keeps both task and object: the task marks the kind of find, and the object is what
// ProcessHoStart deletes later.
void HoTaskFind(const std::string& obj, const std::string& key, bool no_anim) {
  const std::string scene = svc::Shown();
  const std::string short_name = ShortName(scene);
  Json* rec = WinRecord(CurrentProgress(), short_name, "HoTaskFind");
  if (!rec) return;
  AddFound(*rec, {{"task", key}, {"object", obj}});
  eng::CallIf("interface", "TaskPanelTaskComplete", {short_name, key, obj, no_anim});
  if (StoryType(prg().current)) eng::CallIf("interface_impl", "CountTaskHoAchievement");
  ItemFound(scene, key);
}

void HoItemFind(const std::string& obj, const std::string& picture) {
  const std::string scene = svc::Shown();
  Json* rec = WinRecord(CurrentProgress(), ShortName(scene), "HoItemFind");
  if (!rec) return;
  // For obj "lamp" the entry is item "lamp", object "spr_lamp". It has no "task" key, which is how
  // ProcessHoStart knows to delete "lamp" and not the "object" name.
  AddFound(*rec, {{"item", obj}, {"object", "spr_" + obj}});
  eng::CallIf("interface", "ItemPanelItemRemove", {picture});
  ItemFound(scene, obj);
  // A find is never taken twice, whatever the effect does.
  if (eng::Exists(obj)) eng::O(obj).input(false);
  eng::CallIf("common_impl", "FxAnmObj", {obj});
  if (StoryType(prg().current)) eng::CallIf("interface_impl", "CountTaskHoAchievement");
}

Json* UnmarkEntry(const std::string& short_name, const std::string& key, const char* op) {
  Json* rec = WinRecord(prg().current, short_name, op);
  if (!rec) return nullptr;
  // Only SetMarkedTask creates these entries, so a task must be marked before it can be unmarked;
  // otherwise the call is logged and dropped.
  Json* entry = Find(*rec, {"unmark", key});
  if (!entry || !entry->is_object()) {
    std::string line = op;
    line += ": task " + key + " of " + short_name + " was never marked";
    eng::Log(line);
    return nullptr;
  }
  return entry;
}

void SetMarkedTask(const std::string& short_name, const std::string& key) {
  if (Json* rec = WinRecord(prg().current, short_name, "SetMarkedTask")) {
    Json& unmark = (*rec)["unmark"];
    if (!unmark.is_object()) unmark = Json::object();
    // Marking stores done 0, and UnmarkTask raises it to 1. Marking the same task again puts it
    // back to 0.
    unmark[key] = {{"done", 0}};
  }
}

void UnmarkTask(const std::string& short_name, const std::string& key) {
  // The entry is kept with done 1, not erased, because IsUnmarkedTask reads it later. A non-null
  // entry also proves that the win record exists, which is why the lookup below is dereferenced
  // without a test.
  Json* entry = UnmarkEntry(short_name, key, "UnmarkTask");
  if (!entry) return;
  (*entry)["done"] = 1;
  (*ProgressRecord(prg().current, "win_" + short_name))["start"] = 1;
  eng::CallIf("interface", "TaskPanelTaskUnmark", {short_name, key});
}

// A plain query: a missing record, a task never marked and one still at done 0 all give false, and
// nothing is logged.
bool IsUnmarkedTask(const std::string& short_name, const std::string& key) {
  const Json* rec = ProgressRecord(prg().current, "win_" + short_name);
  const Json* entry = rec ? Find(*rec, {"unmark", key}) : nullptr;
  return FlagSet(entry, "done");
}

// Throws away earlier finds and marks, so it fits a fresh start only; calling it on a return to a
// half-played scene would leave ProcessHoStart nothing to remove. The "done" flag is not touched.
void InitHo(const std::string& short_name) {
  if (Json* rec = WinRecord(prg().current, short_name, "InitHo")) {
    (*rec)["start"] = 1;
    (*rec)["unmark"] = Json::object();
    (*rec)["found"] = Json::array();
  }
}

void ProcessHoStart(const std::string& short_name) {
  const Json* found = FindList(ProgressRecord(CurrentProgress(), "win_" + short_name), {"found"});
  if (!found) return;
  for (const Json& f : *found) {
    // A task list's find names its object, an item panel's its item.
    std::string name = f.contains("task") ? Text(&f, "object") : Text(&f, "item");
    // Objects that are not there are skipped, so a second run over the same list does no harm.
    if (!name.empty() && eng::Exists(name)) eng::O(name).del();
  }
}

// The one-shot slot, else the shown room's own operation of that name:
// whether either took the place of the standard step.
bool RunCustom(std::function<void()>& slot, const std::string& shown, const char* op) {
  if (slot) {
    // The slot is emptied before the call, so a custom step that sets a new one keeps it, and one
    // that comes back here does not run itself again.
    auto custom = std::move(slot);
    slot = nullptr;
    custom();
    return true;
  }
  if (shown.empty() || !eng::Has(shown, op)) return false;
  eng::Call(shown, op);
  return true;
}

void DialogHo_Show(CommonImpl& impl) {
  const std::string shown = svc::Shown();
  // A custom step replaces everything below, including the win record and the exit room, so it has
  // to see to those itself.
  if (RunCustom(impl.DialogHo_Show_Custom, shown, "DialogHo_Show_Custom")) return;
  const std::string name = ShortName(shown);
  Analytics(14, name);
  const std::string type = CurrentProgress();
  const auto& rooms = G().room_names;
  // The scene must be listed in room_names. The one exception is type "scr", where a shown name
  // with the prefix "ho" is enough.
  const bool listed = std::find(rooms.begin(), rooms.end(), "ho_" + name) != rooms.end();
  if (!listed && !(type == "scr" && NamePrefix(shown).value_or("") == "ho")) return;
  if (type != "scr") {
    eng::CallIf("interface", "TaskPanelHide");
    eng::CallIf("interface", "ItemPanelHide");
  }
  eng::CallIf("interface", "DialogHoShow");
  if (StoryType(type)) {
    // Done as a record only: the event's own effects (key task, music,
    // markers) belong to its handlers, which run when the dialog closes.
    if (Json* win = ProgressRecord(type, "win_" + name); win && win->is_object())
      (*win)["done"] = 1;
    else
      eng::Log("DialogHo_Show: no progress win_" + name + " in " + type);
    // Only the record moves to the exit room here; the player still sees the scene behind the
    // dialog until DialogHo_Hide calls GotoRoom.
    const std::string exitroom = ExitRoom("ho_" + name);
    if (!exitroom.empty())
      CommonRecord(type)["currentroom"] = exitroom;
    else
      eng::Log("DialogHo_Show: ho_" + name + " has no exit room");
    eng::CallIf("interface_impl", "StopHoAchievements");
  } else {
    // A replayed scene starts afresh next time.
    ClearReplayRecords(name, type);
  }
}

void DialogHo_Hide(CommonImpl& impl) {
  const std::string shown = svc::Shown();
  if (RunCustom(impl.DialogHo_Hide_Custom, shown, "DialogHo_Hide_Custom")) return;
  const std::string name = ShortName(shown);
  const std::string event = "win_" + name;
  auto check = [] { eng::CallIf("interface", "CheckInvPlus"); };
  // Both subscriptions must be in place before CallEventHandler below, or the inventory check
  // would miss the win event.
  cmn().AddSubscriber(event, check);
  cmn().AddSubscriber(event + "_end", check);
  // Types other than "std" and "ext" leave here, so this function neither runs the win event's
  // handlers nor looks up an exit room for them.
  if (!StoryType(CurrentProgress())) {
    eng::CallIf("rm_extra", "go_back");
    return;
  }
  Common* c = Common::Get();
  if (!c) return;
  // The handlers run first, while the scene is still the current place; the room changes after
  // them. Without an exit room the change is skipped, but the achievements are still shown.
  c->CallEventHandler(event, "ho_" + name);
  const std::string exitroom = ExitRoom("ho_" + name);
  if (!exitroom.empty())
    c->GotoRoom(exitroom);
  else
    eng::Log("DialogHo_Hide: ho_" + name + " has no exit room");
  eng::CallIf("interface_impl", "ShowHoAchievements");
}

}  // namespace

// Makes the functions above callable by name. Most work on the records alone and capture nothing;
// the two dialog operations need this instance for its custom slots.
void CommonImpl::DefineHoOperations() {
  Def("HoTaskFind", [](const Args& a) -> Value {
    HoTaskFind(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2).truthy());
    return {};
  });
  Def("HoItemFind", [](const Args& a) -> Value {
    HoItemFind(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("SetMarkedTask", [](const Args& a) -> Value {
    SetMarkedTask(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("UnmarkTask", [](const Args& a) -> Value {
    UnmarkTask(Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("IsUnmarkedTask", [](const Args& a) -> Value { return IsUnmarkedTask(Arg(a, 0).str(), Arg(a, 1).str()); });
  Def("InitHo", [](const Args& a) -> Value {
    InitHo(Arg(a, 0).str());
    return {};
  });
  Def("ProcessHoStart", [](const Args& a) -> Value {
    ProcessHoStart(Arg(a, 0).str());
    return {};
  });
  Def("DialogHo_Show", [this](const Args&) -> Value {
    DialogHo_Show(*this);
    return {};
  });
  Def("DialogHo_Hide", [this](const Args&) -> Value {
    DialogHo_Hide(*this);
    return {};
  });
  // A plain pair, not a structured binding: older compilers cannot capture those.
  for (const auto& entry : {std::pair{"DialogHo_Show_Custom", &DialogHo_Show_Custom},
                            std::pair{"DialogHo_Hide_Custom", &DialogHo_Hide_Custom}}) {
    // The lambdas copy this pointer to a member of CommonImpl, not the slot itself, so the fields
    // may be used only while the instance lives.
    auto* slot = entry.second;
    // Reading the field tells only whether a custom step is set. Writing a function stores it for
    // one use, as RunCustom clears it; writing anything else empties the slot.
    DefField(entry.first, [slot] { return Value(static_cast<bool>(*slot)); },
             [slot](const Value& v) {
               if (v.is_fn())
                 *slot = [v] { v(); };
               else
                 *slot = nullptr;
             });
  }
}

}  // namespace game
