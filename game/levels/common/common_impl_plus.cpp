// The "+" markers of compound items in the inventory bar: lit while one of
// the item's open actions can be done now, dimmed otherwise.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/name_order.h"
#include "game/shared/common/names.h"

namespace game {

namespace {

// Keeps, for each compound item, the events that can be done inside it, and switches its marker by
// whether one of them is doable now. ArrInvPlus builds the table from the hint records and has to
// run first; CheckInvPlus then walks it for the items held in the bar and leaves the switching to
// CheckInvPlusOnOff. The table is not trimmed as events get done, so CheckInvPlus asks for their
// state each time.
constexpr const char* kComplexRoom = "inv_complex_inv";

// The hub alone is not enough: it must hang directly under the inventory object.
bool Held(const std::string& item) {
  eng::Obj hub("hub_int_inventory_" + item);
  return hub.exists() && hub.parent().name() == "obj_int_inventory";
}

bool TakesInput(const std::string& obj) { return eng::Exists(obj) && eng::O(obj).input(); }

}  // namespace

// Starts from an empty table on each call, so a repeat does not list events twice.
void CommonImpl::ArrInvPlus() {
  inv_plus_.emplace();
  const std::vector<std::string>& events = G().progress_names;
  const std::shared_ptr<const OrderedNames> named = KeptNameOrder(events);
  const std::vector<const HintRecord*> recs = Hints(events, named->order);
  for (size_t k = 0; k < events.size(); ++k) {
    const std::string& event = events[k];
    const HintRecord* rec = recs[k];
    if (!rec || rec->room != kComplexRoom || IsEventDone(event).value_or(false)) continue;
    // Items are keyed without the prefix: a gate "inv_box" files its event under "box", which
    // later gives "hub_int_inventory_box" and "spr_box_plus".
    const std::string& gate = rec->zz_gate;
    (*inv_plus_)[StartsWith(gate, "inv_") ? gate.substr(4) : gate].push_back(HintText(*named->kept[k]));
  }
  CheckInvPlus();
}

void CommonImpl::CheckInvPlus() {
  // Before the first ArrInvPlus there is no table, and a check does nothing.
  if (!inv_plus_) return;
  std::vector<std::string> active, inactive;
  for (const auto& [item, events] : *inv_plus_) {
    if (!Held(item)) continue;
    // Every held item is dimmed first; those with a doable event are lit again after the loop.
    CheckInvPlusOnOff(item, false);
    bool on = false;
    for (const HintStr& event : events) {
      const HintRecord* rec = Hint(event);
      if (!rec || rec->room != kComplexRoom || IsEventDone(event).value_or(false)) continue;
      // A "get" event depends on the object to be taken, any other on the place of use.
      const std::string& obj = rec->type == "get" ? rec->get_obj : rec->use_place;
      bool doable = TakesInput(obj);
      if (rec->type == "use") doable = doable && CheckInvPlus_IsInvItemUsable(rec->use_place);
      on = on || doable;
    }
    (on ? active : inactive).push_back(item);
  }
  for (const std::string& item : active) CheckInvPlusOnOff(item, true);
  for (const std::string& item : inactive) CheckInvPlusOnOff(item, false);
}

// The effect and the picture are optional and are handled apart, so an item may have either one
// alone.
void CommonImpl::CheckInvPlusOnOff(const std::string& item, bool on) {
  eng::Obj fx("fx_" + item + "_plus"), plus("spr_" + item + "_plus");
  if (on) {
    if (fx.exists()) {
      fx.active(true);
      if (!fx.fx_playing()) fx.fx_restart();
    }
    if (plus.exists()) plus.res("assets/interface/resources/plus");
  } else {
    if (fx.exists()) fx.fx_stop();
    if (plus.exists()) plus.res("assets/interface/resources/plus_na");
  }
}

// The third part of the name tells the item. The helper is not an inventory item, so its visible
// cursor object decides instead.
bool CommonImpl::CheckInvPlus_IsInvItemUsable(const std::string& use_place) {
  std::vector<std::string> parts = StringDivide(use_place);
  if (parts.size() < 3) return false;
  const std::string& item = parts[2];
  if (item == "helper" || item == "helperext") {
    eng::Obj helper("obj_helper_cursor_drag");
    return helper.exists() && helper.visible();
  }
  eng::Obj inv("inv_" + item);
  return Held(item) && inv.exists() && inv.drag();
}

// With 3 events it is true at 2 done. An empty list gives 0 against -1, hence false.
bool CommonImpl::IsLastActionLeft(const Requirements& events) const {
  return CountDone(events) == static_cast<int>(events.events.size()) - 1;
}

// The markers live on the interface, where the inventory and the scene-won
// dialog reach them.
void CommonImpl::PutInvPlusOnInterface() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  eng::Module* intf = eng::Mod("interface");
  if (!intf) return;
  intf->Def("ArrInvPlus", [this](const Args&) -> Value { return ArrInvPlus(), Value(); });
  intf->Def("CheckInvPlus", [this](const Args&) -> Value { return CheckInvPlus(), Value(); });
  intf->Def("CheckInvPlusOnOff",
            [this](const Args& a) -> Value { return CheckInvPlusOnOff(Arg(a, 0).str(), Arg(a, 1).truthy()), Value(); });
  intf->Def("CheckInvPlus_IsInvItemUsable",
            [this](const Args& a) -> Value { return CheckInvPlus_IsInvItemUsable(Arg(a, 0).str()); });
}

void CommonImpl::DefinePlusOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("ObjGetOwnerZzRmMgHo", [](const Args& a) -> Value { return ObjGetOwnerZzRmMgHo(Arg(a, 0).str()); });
  Def("IsLastActionLeft", [this](const Args& a) -> Value { return IsLastActionLeft(Requirements::From(Arg(a, 0))); });
}

}  // namespace game
