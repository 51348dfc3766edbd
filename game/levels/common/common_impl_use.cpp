// Inventory use: an item dropped on the scene becomes the story action of
// its hint record, opens the way to it, or gets the wrong-use reply; and the
// small inventory services around it.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/services_common.h"
#include "game/levels/common/use_item.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

// Decides what a dropped inventory item does. UseItem first tries the hint records, then the extra
// table of the inventory module, and gives the wrong-use reply only if neither takes the drop or
// if use is locked. Both searches depend on whether a complex item view is open: if not, the drop
// is tested against zones on screen, otherwise against zones inside that view. The first match
// wins and ends the search. The rest opens and closes that view, removes items whose uses are
// done, and registers these services as named operations.
constexpr const char* kHelperDrag = "obj_helper_cursor_drag";
constexpr const char* kComplexPrefix = "inv_complex_";
using PlaceCheck = std::function<bool(const std::string& place)>;

bool TakesInput(const std::string& name) { return eng::Exists(name) && eng::O(name).input(); }

// Does nothing for ordinary items; only the helper's drag object has to be given back through the
// interface.
void HelperBack(const std::string& item) {
  if (item == kHelperDrag) eng::CallIf("interface", "HelperWrongApply");
}

// A looping item (a video in the bar) pauses, and its sparkle goes out.
void StopItemAnim(const std::string& item) {
  eng::Obj o(item);
  if (o.exists() && o.get()->kind == eng::Kind::Video && o.get()->video_loop) o.video_pause();
  std::vector<std::string> words = CommonImpl::StringDivide(item);
  if (words.size() < 2) return;
  // The second word of the name picks the sparkle: inv_key leads to fx_key. A name without an
  // underscore has none.
  eng::Obj fx("fx_" + words[1]);
  if (fx.exists() && fx.active()) fx.active(false);
}

void UseItemWrong(CommonImpl& impl, const std::string& item) {
  StopItemAnim(item);
  impl.WrongApply();
}

// Zones of places that are not shown never take a drop. The zone itself
// may be invisible (a spot the picture only shows, the map laid on it)
// while it is active and takes input.
bool Drop(CommonImpl& impl, const std::string& item, const std::string& zone, bool inzz) {
  eng::Obj z(zone);
  if (!z.exists() || !z.active()) return false;
  // An invisible zone cannot answer for itself, so its parent decides whether the place is on
  // screen.
  const bool shown = z.visible() ? svc::OnScreen(zone) : svc::OnScreen(z.parent().name());
  return shown && impl.ApplyCheck(item, zone, inzz);
}

// The item is not spent here, so a dragged helper goes back first. A zz place opens from the
// cursor position and an mg place is entered as a room; other prefixes lead nowhere.
void WayIn(const HintRecord& rec, const std::string& item, const PlaceCheck& place_ok) {
  HelperBack(item);
  const std::string kind = NamePrefix(rec.zz).value_or("");
  if (kind == "zz") {
    eng::Point2 at = eng::Cursor();
    if (place_ok(rec.zz)) cmn().GotoSubRoom(rec.zz, Value(Json::array({at.x, at.y})));
  } else if (kind == "mg") {
    if (place_ok(rec.zz)) cmn().GotoRoom(rec.zz);
  }
}

void Action(const std::string& event, const HintRecord& rec, const std::string& item) {
  // A place starting with mg_ handles its own events, while other places leave them to the room.
  // So zz_box in rm_hall calls rm_hall, and mg_lock calls mg_lock.
  const std::string target = StartsWith(rec.zz, "mg_") ? rec.zz : rec.room;
  const std::string module = target == "inv_complex_inv" ? "level_inv" : target;
  // Tested beforehand so that a missing handler is reported with its module and event name.
  if (!eng::Has(module, event)) {
    eng::E().ScriptError(
        {{"context", "common_impl.UseItem"},
         {"handler", module + "." + event + "('" + item + "')"},
         {"error", eng::Mod(module) ? "no operation " + event + " in " + module : "no module " + module}});
    return;
  }
  eng::Call(module, event, {item});
  StopItemAnim(item);
}

bool TryRecords(CommonImpl& impl, const std::string& item, const PlaceCheck& place_ok) {
  const std::string view = svc::ComplexView();
  for (const auto& [event_name, record] : impl.hint) {
    if (record.type != "use" || record.inv_obj != item) continue;
    // A record whose own event already meets the check is done, so the same item can go on to its
    // next use.
    if (impl.CheckRequirements(Requirements(event_name))) continue;
    // Copies: the action may add records.
    const std::string event = event_name;
    const HintRecord rec = record;
    // A drop on the gate of a closed-up place counts as wanting to go in, as long as the spot
    // behind it takes input. The drop is then used up, whatever WayIn opens.
    if (view.empty() && !rec.zz_gate.empty() && Drop(impl, item, rec.zz_gate, false) && TakesInput(rec.use_place)) {
      WayIn(rec, item, place_ok);
      return true;
    }
    bool applies = false;
    if (view.empty()) {
      // An mg_ place is a room of its own, so only other non-empty places count as lying in a
      // sub-room.
      bool inzz = !rec.zz.empty() && !StartsWith(rec.zz, "mg_");
      applies = Drop(impl, item, rec.use_place, inzz);
    } else {
      // With a view open, only records that belong to this very view can apply.
      applies = view == rec.zz && impl.ComplexApplyCheck(item, rec.use_place);
    }
    if (applies) {
      Action(event, rec, item);
      return true;
    }
  }
  return false;
}

bool TryUseAdd(CommonImpl& impl, const std::string& item) {
  // The cast also gives null when the module is absent, so one test covers both a missing module
  // and one without the table.
  auto* inv = dynamic_cast<LevelInvUseAdd*>(eng::Mod("level_inv"));
  if (!inv) return false;
  auto it = inv->use_add.find(item);
  if (it == inv->use_add.end()) return false;
  const std::vector<UseAddRow> rows = it->second;  // a reaction may change the table
  const std::string view = svc::ComplexView();
  Common* c = Common::Get();
  // Table rows do not say whether they lie in a sub-room, so the present state is used for all of
  // them.
  const bool zoom = c && c->IsInSubRoom();
  for (const UseAddRow& row : rows) {
    bool pass =
        view.empty() ? Drop(impl, item, row.zone, zoom) : view == row.zz && impl.ComplexApplyCheck(item, row.zone);
    if (!pass) continue;
    // An empty text or an empty function falls through to the log line, yet the row still counts
    // as a hit and no wrong-use reply follows.
    if (const auto* text = std::get_if<std::string>(&row.reaction); text && !text->empty()) {
      impl.ShowBbt(*text);
      HelperBack(item);
    } else if (const auto* f = std::get_if<std::function<void()>>(&row.reaction); f && *f) {
      (*f)();
    } else {
      eng::Log("Error: use_add of level_inv for " + item + " on " + row.zone + " has neither a text nor a function");
    }
    StopItemAnim(item);
    return true;
  }
  return false;
}

void UseItem(CommonImpl& impl, const std::string& item, const PlaceCheck& place_ok) {
  const bool refused = impl.UseItemLock || eng::CallIf("subroom_impl", "GetIsAnim").truthy();
  // The order matters: the table is asked only when no record took the drop, and a refused drop
  // asks neither.
  if (!refused && (TryRecords(impl, item, place_ok) || TryUseAdd(impl, item))) return;
  StopItemAnim(item);
  svc::Sfx("reserved/aud_wrong_apply");
  UseItemWrong(impl, item);
  HelperBack(item);
}

// Removes the item once its uses are all done, leaving out the one named by exception. With three
// records, one of them the exception and the other two done, 3 - 1 equals 2 and the item goes. An
// item without records also passes, as 0 equals 0.
void ProcessMultiUseAll(CommonImpl& impl, const std::string& item_arg, const std::string& exception) {
  const std::string item = StartsWith(item_arg, "inv_") ? item_arg : "inv_" + item_arg;
  int total = 0, done = 0;
  bool found = false;
  for (const auto& [event, rec] : impl.hint) {
    if (rec.type != "use" || rec.inv_obj != item) continue;
    ++total;
    if (event == "use_" + exception) {
      found = true;
      continue;
    }
    if (impl.CheckRequirements(Requirements(event))) ++done;
  }
  if (total - (found ? 1 : 0) == done) eng::CallIf("interface", "InventoryItemRemove", {item});
}

void HideComplexItem() { eng::CallIf("interface", "ComplexInvHide"); }

void ShowComplexItem(const std::string& name) {
  // Works as a toggle: an open view is closed, whichever item was asked for.
  if (!svc::ComplexView().empty()) {
    HideComplexItem();
    return;
  }
  const std::string view = kComplexPrefix + name;
  // The view's event handlers run before it is shown, as for a room.
  if (Common* c = Common::Get()) c->CallRoomEventHandlers(view);
  eng::CallIf("interface", "ComplexInvShow", {view});
  eng::CallIf("common_impl", "DeleteHintFx");
}

// From the innermost place outwards: the complex view, the sub-room, the room.
std::string GetCurrentPlace() {
  std::string view = svc::ComplexView();
  if (!view.empty()) return view;
  Common* c = Common::Get();
  if (!c) return "";
  return c->IsInSubRoom() ? c->GetCurrentSubRoom() : c->GetCurrentRoom();
}

}  // namespace

void CommonImpl::AnimPlay(const std::string& obj, const std::string& seq, std::function<void()> end) {
  if (obj.empty() && seq.empty()) {
    // Through a timer, so the callback does not run inside the caller's own code.
    if (end) StartTimer("", 0, std::move(end), false);
    return;
  }
  if (!eng::Exists(obj)) {
    // Nothing to watch for an end: the action goes on at the next tick.
    eng::Log("AnimPlay: no object " + obj + " for " + seq);
    if (end) StartTimer("", 0, std::move(end), false);
    return;
  }
  eng::O(obj).play(seq, end ? eng::Handler(std::move(end)) : eng::Handler());
}

void CommonImpl::DefineUseOperations() {
  Def("UseItem", [this](const Args& a) -> Value {
    const std::string item = Arg(a, 0).str();
    // The item name is bound in here, so the search helpers can check a place without knowing who
    // asked.
    UseItem(*this, item, [this, item](const std::string& place) { return PlaceExists(place, "UseItem", item); });
    return {};
  });
  Def("UseItemWrong", [this](const Args& a) -> Value {
    UseItemWrong(*this, Arg(a, 0).str());
    return {};
  });
  Def("ProcessMultiUseAll", [this](const Args& a) -> Value {
    ProcessMultiUseAll(*this, Arg(a, 0).str(), Arg(a, 1).str());
    return {};
  });
  Def("ShowComplexItem", [](const Args& a) -> Value {
    ShowComplexItem(Arg(a, 0).str());
    return {};
  });
  Def("HideComplexItem", [](const Args&) -> Value {
    HideComplexItem();
    return {};
  });
  Def("GetCurrentPlace", [](const Args&) -> Value { return GetCurrentPlace(); });
  Def("InventoryComplexItemAdd", [](const Args& a) -> Value {
    const std::string item = Arg(a, 0).str();
    eng::CallIf("interface", "InventoryItemAdd", {item, Arg(a, 1), Arg(a, 2)});
    // Only after the add, which may be what brings the object about.
    if (eng::Exists(item)) eng::O(item).drag(false);
    return {};
  });
  // Reads and writes the member itself, so a lock set from outside holds from the next drop on.
  DefField("UseItemLock", [this] { return Value(UseItemLock); },
      [this](const Value& v) { UseItemLock = v.truthy(); });
}

}  // namespace game
