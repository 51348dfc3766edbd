// The hint button's answer: the hidden-object hint in a scene; elsewhere one
// progress event, shown as the action itself, the way into the place that
// holds it, or the jump dialog to its room.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/hint_button.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

// Turns a press of the hint button into a scene hint, a pointer or the jump dialog.
// ButtonHint_Click filters the press and checks game mode and charge, then sends a "ho" scene to
// HiddenObjectHint, while elsewhere Choose picks an event that can be done now and Show weighs
// where the player stands against where its record lies. Show and CheckRoomState point at whatever
// must be opened or closed first; CheckHintType points at the action itself. The charge goes only
// with a scene hint, a custom hint or a pointer at the action, so way-finding pointers and the
// jump dialog are free.
constexpr const char* kFilterTimer = "tmr_common_impl_hint_filter";
constexpr const char* kComplexClose = "btn_int_complex_inv_impl_close";
constexpr const char* kFrameClose = "obj_int_frame_subroom_button";
constexpr const char* kDirectSound = "assets/levels/common/audio/aud_hint";

// Modes 0 and 1 allow hints outright, mode 3 only when the save's gamemode_custom.hint is truthy;
// another value, such as 2, refuses them.
bool HintsAllowed() {
  const Json& rec = Save();
  int mode = GameModeOf(rec);
  if (mode == 0 || mode == 1) return true;
  return mode == 3 && Truthy(Find(rec, {"gamemode_custom", "hint"}));
}

// A full recharge; the discharge look only where the hint points at the action.
void Spend(bool discharge) {
  eng::CallIf("interface", "ButtonHintReload", {1});
  if (discharge) eng::CallIf("int_button_hint_impl", "StartAnimReloadBegin");
}

void DirectSound() { eng::PlaySound(kDirectSound, eng::SoundChannel::Effect); }

// Gives an empty string when the answer is not a string, so callers test for an open note with
// empty() alone.
std::string OpenNote() {
  eng::Value note = eng::CallIf("common_impl", "NoteOpened");
  return note.is_string() ? note.str() : "";
}

std::string OpenComplexView() { return eng::CallIf("interface", "GetCurrentComplexInv").str(); }

// False covers an empty name, an absent object and one whose input is off. Callers read it as
// "open and uncovered", for a gate as well as for the shown room.
bool TakesInput(const std::string& name) { return !name.empty() && eng::Exists(name) && eng::O(name).input(); }

std::string SecretGameRoom() { return eng::CallIf("rm_mastersgm", "GetCurrentRoom").str(); }

}  // namespace

// True also when the target already has its pointer; false when the target is missing or its layer
// is not drawn. With deploy the pointer goes to the complex item's layer instead of the room or
// zoom-in.
bool HintButton::Pointer(const std::string& target, bool deploy) {
  return impl_.hint_pointer.HintShowAnim(target, deploy);
}

void HintButton::ButtonHint_Click(bool hint_state) {
  SubroomImpl* zoom = SubroomImpl::Get();
  // A press during the zoom-in's animation is dropped before the filter closes, so it does not
  // block the next one.
  if (filter_ || (zoom && zoom->IsAnim)) return;
  filter_ = true;
  impl_.StartTimer(
      kFilterTimer, 1,
      [] {
        // The instance is looked up when the timer fires instead of being captured, since it may
        // be gone by then.
        if (CommonImpl* impl = CommonImpl::Get()) impl->hint_button.filter_ = false;
      },
      false);
  // Without its timer the filter would never open again.
  if (!eng::Exists(kFilterTimer)) filter_ = false;

  // The mode is tested before the charge: where hints are off, the player gets that dialog even
  // with the button ready.
  if (!HintsAllowed()) {
    eng::CallIf("interface", "DialogShow", {"str_dialog_hnt_hardcore", 512, 384});
    return;
  }
  if (!hint_state) {
    eng::Log("Hint is not ready now.");
    eng::CallIf("interface", "DialogShow", {"str_dialog_hnt_not_ready", 512, 384});
    return;
  }
  const std::string shown = Room::Get() ? Room::Get()->GetCurrent() : "";
  const bool secret = CurrentProgress() == "sgm";
  const bool scene = NamePrefix(shown).value_or("") == "ho";
  // Runs before an event is chosen, so it is called even if Choose then finds nothing to show.
  if (secret && !scene) eng::CallIf("rm_mastersgm", "FailedWithoutHint");
  if (scene) {
    HiddenObjectHint(shown);
    return;
  }
  HintRecord record;
  std::optional<std::string> event = Choose(record);
  if (!event) return;
  if (Common* c = Common::Get()) c->LogTrace({"[ H ] Hint show for < " + *event + " >."});
  Show(*event, record, shown);
}

void HintButton::HiddenObjectHint(const std::string& shown) {
  eng::CallIf("common_impl", "NoteHide");
  eng::CallIf("interface_impl", "TaskHoWithoutHintFailed");
  const std::string type = CurrentProgress();
  if (type == "std" || type == "ext") eng::CallIf("interface_impl", "CountHintHoAchievement");
  // A scene with its own clk_hint takes over the whole hint; the panels' hints are the fallback.
  // The charge is spent on both branches.
  if (eng::Has(shown, "clk_hint")) {
    eng::Call(shown, "clk_hint");
  } else {
    eng::CallIf("interface", "TaskPanelHoHintShow");
    eng::CallIf("interface", "ItemPanelHoHintShow");
  }
  Spend(true);
}

// A room-entry event has no record: while the gate that first leads into its
// room is open, a record of the moment points there.
bool HintButton::RoomEntryRecord(const std::string& event, HintRecord& record) {
  // For "opn_attic" the room is "rm_attic"; with the parent "rm_hall" the gate becomes "grm" +
  // "_hall" + "_attic", or "grm_hall_attic". A gate that takes no input gives no record, and
  // Choose moves on to another event.
  if (!StartsWith(event, "opn_")) return false;
  std::optional<std::string> parent = impl_.smart_hint.GetRoomParent("rm_" + event.substr(4));
  if (!parent) return false;
  const std::string gate = "grm" + (StartsWith(*parent, "rm") ? parent->substr(2) : *parent) + event.substr(3);
  if (!TakesInput(gate)) return false;
  record = HintRecord();
  record.type = "click";
  record.room = *parent;
  record.use_place = gate;
  return true;
}

bool HintButton::Takeable(const std::string& event, HintRecord& record) {
  // An event without a known state is refused just like a finished one. The record is copied out,
  // so Show does not depend on the stored one.
  std::optional<bool> done = impl_.IsEventDone(event);
  if (!done || *done) return false;
  if (const HintRecord* r = impl_.Hint(event)) {
    record = *r;
    return true;
  }
  return RoomEntryRecord(event, record);
}

// The smart hint's event comes first, but only if it can be taken; otherwise the first takeable
// event in the order of progress_names wins. Reordering that list therefore changes which hint is
// shown.
std::optional<std::string> HintButton::Choose(HintRecord& record) {
  std::optional<std::string> smart = impl_.smart_hint.GetNearestPrg();
  if (!smart && CurrentProgress() == "sgm") {
    const std::string room = SecretGameRoom();
    smart = impl_.smart_hint.GetNearestPrg_Full(room, room);
  }
  if (Common* c = Common::Get()) c->LogTrace({"prg_smart", smart ? eng::Value(*smart) : eng::Value(false)});
  if (smart && Takeable(*smart, record)) return smart;
  for (const std::string& event : G().progress_names)
    if (Takeable(event, record)) return event;
  return std::nullopt;
}

void HintButton::Show(const std::string& event, const HintRecord& record, const std::string& shown) {
  const bool secret = CurrentProgress() == "sgm";
  const std::string logical = Common::Get() ? Common::Get()->GetCurrentRoom() : "";
  const std::string complex = OpenComplexView();
  // The logical room may be the record's room or its zoom-in, as either counts as being there. In
  // "sgm" only the room that rm_mastersgm reports is compared.
  const bool here =
      secret ? SecretGameRoom() == record.room : !logical.empty() && (logical == record.room || logical == record.zz);
  if (here) {
    if (!record.zz.empty()) {
      if (record.zz == shown)
        CheckHintType(record, false);
      else
        CheckRoomState(record, shown);
      return;
    }
    // The room itself is uncovered, so what can still be in the way is a note, then a complex
    // item; each is pointed at before the action is.
    if (shown == record.room && TakesInput(shown)) {
      if (std::string note = OpenNote(); !note.empty()) {
        Pointer(note, !complex.empty());
        DirectSound();
      } else if (!complex.empty()) {
        Pointer(kComplexClose, true);
      } else if (record.customhint) {
        Spend(false);
        record.customhint();
      } else {
        CheckHintType(record, false);
      }
      return;
    }
    // The right room, but covered: the pointer shows what to close, and a later press goes on from
    // there.
    if (!complex.empty())
      Pointer(kComplexClose, true);
    else
      Pointer(kFrameClose, false);
    return;
  }

  // Here record.zz names the complex item that must be open and record.zz_gate the inventory item
  // that leads to it. The pointer comes after the inventory calls because it fails on a target
  // that does not exist.
  if (record.room == "inv_complex_inv") {
    if (!complex.empty() && complex == record.zz) {
      if (std::string note = OpenNote(); !note.empty()) {
        Pointer(note, true);
      } else if (record.customhint) {
        Spend(false);
        record.customhint();
      } else {
        CheckHintType(record, true);
      }
      DirectSound();
    } else {
      eng::CallIf("int_inventory_impl", "ShowAnim", {"show"});
      eng::CallIf("interface", "InventoryItemAdd", {record.zz_gate});
      Pointer(record.zz_gate, false);
    }
    return;
  }

  eng::Json& show_hint = impl_.hint_pointer.show_hint;
  // While the "dialog" key is set a further press does nothing. The key must be cleared through
  // the show_hint operation or by DeleteHintFx before the jump dialog can open again.
  if (show_hint.contains("dialog")) return;
  show_hint["dialog"] = event;
  eng::CallIf("common_impl", "HideComplexItem");
  Subroom* layer = Subroom::Get();
  // A zoom-in that is already closing is left to finish, not closed a second time.
  if (Common::Get() && Common::Get()->IsInSubRoom() && !(layer && layer->close_anim)) ld().CloseSubRoom();
  eng::CallIf("interface", "DialogHintShow", {record.room});
}

void HintButton::CheckRoomState(const HintRecord& record, const std::string& shown) {
  // Covers are peeled from the outside in: the complex item, then the zoom-in. If the shown room
  // takes input, no zoom-in lies over it and the way in is zz_gate; if the wrong zoom-in is open,
  // its close button comes first.
  const std::string complex = OpenComplexView();
  if (!complex.empty()) {
    Pointer(kComplexClose, true);
    return;
  }
  if (TakesInput(shown)) {
    Pointer(record.zz_gate, false);
    return;
  }
  const std::string zz = Common::Get() ? Common::Get()->GetCurrentSubRoom() : "";
  if (zz != record.zz) {
    Pointer(kFrameClose, false);
  } else if (record.customhint) {
    record.customhint();
    Spend(true);
  } else {
    CheckHintType(record, false);
  }
}

void HintButton::CheckHintType(const HintRecord& record, bool deploy) {
  eng::CallIf("common_impl", "NoteHide");
  bool shows = false;
  if (record.type == "use") {
    // Both start in this call, so the hint sound plays once.
    shows = Pointer(record.inv_obj, false);
    // Pointer stands left of the || on purpose: with the operands swapped, a first pointer that
    // shows would skip the second. One of the two is enough to spend the charge.
    shows = Pointer(record.use_place, deploy) || shows;
  } else if (record.type == "get") {
    // If the name after the prefix is "key", the zone "gfx_key" is preferred when it exists;
    // otherwise the object itself gets the pointer.
    const auto rest = NameAfterPrefix(record.get_obj);
    const std::string zone = rest ? "gfx_" + *rest : "";
    shows = Pointer(!zone.empty() && eng::Exists(zone) ? zone : record.get_obj.str(), deploy);
  } else if (record.type == "click" || record.type == "win") {
    shows = Pointer(record.use_place, deploy);
  }
  // The charge pays for a hint the player can see.
  if (shows)
    Spend(true);
  else
    eng::Log("hint: no pointer can show, the charge is kept");
}

void CommonImpl::DefineHintOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("ButtonHint_Click",
      [this](const Args& a) -> Value { return hint_button.ButtonHint_Click(Arg(a, 0).truthy()), Value(); });
}

}  // namespace game
