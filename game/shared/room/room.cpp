/*
 * Switches the shown place behind a black screen in two steps, each completed by an event id.
 * Switch notes the old and new place and covers the screen; `hide_with_black` then closes the old
 * place, changes shown_ and prepares the new one, and `show_with_black` opens it and gives it
 * input. The fades carry just the id, so records_ must be written before a fade starts. Without
 * room_impl there are no fades, and EventAnimEnd runs both steps within the one Switch call.
 */
#include "game/shared/room/room.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/names.h"

namespace game {

namespace {
eng::Obj Black() {
  RoomImpl* impl = RoomImpl::Get();
  return eng::Obj(impl ? impl->BLACK_NAME : std::string("spr_room_black_screen"));
}
}  // namespace

Room::Room() : eng::Module("room") {
  Def("Init", this, &Room::Init);
  Def("Destroy", [](const eng::Args&) -> eng::Value { return {}; });
  Def("Switch", this, &Room::Switch);
  Def("Define", this, &Room::Define);
  Def("EventAnimEnd", this, &Room::EventAnimEnd);
  Def("GetCurrent", [this](const eng::Args&) -> eng::Value { return shown_; });
  Def("SetAutosave", this, &Room::SetAutosave);
  Def("SetCurrentRoomActive", this, &Room::SetCurrentRoomActive);
  Def("SetCurrentRoomInput", this, &Room::SetCurrentRoomInput);
}

Room* Room::Get() { return eng::Engine::current() ? eng::E().modules().Find<Room>("room") : nullptr; }

void Room::Init() {
  // With shown_ empty, the next Switch has no place to close and skips the first fade.
  shown_.clear();
  records_.clear();
  autosave_ = false;
  switching_ = leaving_ = false;
  if (eng::Load(kRoomImplPath)) eng::Call("room_impl", "Init");
}

void Room::Define(const std::string& name) {
  // Hidden-object scenes pass names without objects: nothing changes then.
  if (eng::Exists(name) && eng::Exists("room_hub")) eng::O(name).attach(eng::O("room_hub"));
}

// For op "PreOpen" the calls are the hook "PreOpenBefore", the place's own PreOpen, then the hook
// "PreOpenAfter".
void Room::Execute(const std::string& op, const std::string& place) {
  eng::CallIf("common_impl", "ZRMeventRun", {op + "Before", place});
  eng::CallIf(place, op);
  eng::CallIf("common_impl", "ZRMeventRun", {op + "After", place});
}

void Room::PlaceBlack() { Black().pos(512, 384).scale(21.3438, 12); }

void Room::Switch(const std::string& place) {
  switching_ = true;
  std::string old_place = shown_;
  leaving_ = !old_place.empty();
  records_["hide_with_black"] = {old_place, place};
  eng::Obj black = Black();
  black.attach(eng::LevelRoot());
  PlaceBlack();
  black.active(true).visible(true).alpha(0);
  if (!old_place.empty()) {
    Execute("PreClose", old_place);
    // The old place stops before the fade starts, but it stays in shown_ and gets its Close when
    // the screen is black.
    eng::O(old_place).input(false).active(false);
    if (RoomImpl* impl = RoomImpl::Get()) {
      impl->ShowBlack("hide_with_black");
      return;
    }
  }
  // With no old place, or no room_impl to fade, the black half is completed at once.
  EventAnimEnd("hide_with_black");
}

void Room::EventAnimEnd(const std::string& event_id) {
  if (event_id == "hide_with_black") {
    // A copy: the lifecycle calls below may start another switch and overwrite the record.
    Transition t = records_["hide_with_black"];
    if (!t.old_place.empty()) {
      Execute("Close", t.old_place);
      eng::Obj old(t.old_place);
      if (old.exists() && eng::Exists("room_hub")) old.attach(eng::O("room_hub"));
      // Undoes the active(false) that Switch set for the fade, after the move to the hub if there
      // is one.
      if (old.exists()) old.active(true);
    }
    // The save comes after the old place has run Close and before shown_ names the new one, so it
    // includes what Close changed.
    if (autosave_) eng::E().profiles().Save();
    shown_ = t.new_place;
    leaving_ = false;
    records_["show_with_black"] = {"", t.new_place};
    eng::Obj now(t.new_place);
    if (now.exists()) now.attach(eng::LevelRoot());
    Execute("PreOpen", t.new_place);
    // The new place is visible under the black but inactive and without input until its Open has
    // run.
    if (now.exists()) now.input(false).active(false).visible(true).alpha(1);
    Black().active(true).visible(true).alpha(1);
    PlaceBlack();
    if (RoomImpl* impl = RoomImpl::Get()) {
      impl->HideBlack("show_with_black");
      return;
    }
    EventAnimEnd("show_with_black");
    return;
  }
  if (event_id == "show_with_black") {
    Transition t = records_["show_with_black"];
    Execute("Open", t.new_place);
    eng::Obj now(t.new_place);
    if (now.exists()) now.input(true).active(true);
    eng::Obj black = Black();
    black.active(false).visible(false);
    if (eng::Exists("room_hub")) black.attach(eng::O("room_hub"));
    // Cleared before the pending request runs: that request may call Switch, which sets the flag
    // again, and clearing it afterwards would hide the new switch.
    switching_ = false;
    // A request made while this switch ran takes effect now.
    if (Common* c = Common::Get()) c->RunPendingRoomRequest();
  }
}

void Room::SetCurrentRoomActive(bool on) {
  if (shown_.empty()) return;
  if (on) {
    eng::Send(eng::msg::kZoomRestore);
    if (Common* c = Common::Get()) c->SetMultiTouch(shown_);
  }
  eng::Obj(shown_).active(on);
}

void Room::SetCurrentRoomInput(bool on) {
  if (shown_.empty()) return;
  eng::Obj(shown_).input(on);
}

// --- room_impl -----------------------------------------------------------------

RoomImpl::RoomImpl() : eng::Module("room_impl") {
  Def("Init", this, &RoomImpl::Init);
  Def("ShowBlack", this, &RoomImpl::ShowBlack);
  Def("HideBlack", this, &RoomImpl::HideBlack);
}

RoomImpl* RoomImpl::Get() { return eng::Engine::current() ? eng::E().modules().Find<RoomImpl>("room_impl") : nullptr; }

void RoomImpl::Init() {
  VIA_BLACK_SCREEN = true;
  BLACK_NAME = "spr_room_black_screen";
  FADE_TIME = 1;
  last_mg_.clear();
}

// True between the start and the end of the place's "win_" event; a game not yet begun gives false
// too.
bool RoomImpl::MiniGameUnwon(const std::string& place) const {
  std::string ev = "win_" + ShortName(place);
  return cmn().IsEventStart(ev) && !cmn().IsEventDone(ev);
}

void RoomImpl::HideInventoryForMiniGame(bool fade) {
  eng::CallIf("interface", "WidgetSetInput", {"InterfaceWidget_Inventory", false});
  eng::CallIf("interface", "WidgetSetVisible", {"InterfaceWidget_Inventory", false, fade});
}

void RoomImpl::ShowBlack(const std::string& event_id) {
  Common* c = Common::Get();
  std::string logical = c ? c->GetCurrentRoom() : "";
  // The inventory goes with a fade here, when the mini-game is already the current room as the
  // screen darkens. last_mg_ lets HideBlack pass over that same game.
  if (StartsWith(logical, "mg_") && eng::Exists(logical)) {
    last_mg_ = logical;
    if (MiniGameUnwon(logical)) HideInventoryForMiniGame(true);
  }
  eng::Obj black(BLACK_NAME);
  black.pos(512, 384).scale(21.3438, 12);
  // Each fade takes half of FADE_TIME: with 1, the black rises for 0.5 and later clears for 0.5. A
  // key lists time, interpolation and values.
  double half = FADE_TIME / 2;
  black.animate(eng::ch::kAlpha, {{0, 0, {0}}, {half, 0, {1}}}, [event_id] {
    // The lock is released before the event, since `hide_with_black` starts HideBlack, which locks
    // again for its own fade.
    eng::CallIf("common_impl", "LockRm", {0});
    if (Room* r = Room::Get()) r->EventAnimEnd(event_id);
  });
  eng::CallIf("common_impl", "LockRm", {1});
}

void RoomImpl::HideBlack(const std::string& event_id) {
  Common* c = Common::Get();
  std::string logical = c ? c->GetCurrentRoom() : "";
  if (StartsWith(logical, "mg_") && eng::Exists(logical) && logical != last_mg_ && MiniGameUnwon(logical))
    HideInventoryForMiniGame(false);
  eng::Obj black(BLACK_NAME);
  black.pos(512, 384).scale(21.3438, 12);
  double half = FADE_TIME / 2;
  black.animate(eng::ch::kAlpha, {{0, 0, {1}}, {half, 0, {0}}}, [event_id] {
    Common* c = Common::Get();
    std::string room = c ? c->GetCurrentRoom() : "";
    // The back theme is started when the current room has a name, is no "ho_" place and no
    // flashback is running.
    if (!room.empty() && !StartsWith(room, "ho_") && !eng::CallIf("common_impl", "isFlashBackRuning").truthy())
      eng::CallIf("common_impl", "SoundBackTheme", {true});
    eng::CallIf("common_impl", "LockRm", {0});
    if (Room* r = Room::Get()) r->EventAnimEnd(event_id);
  });
  eng::CallIf("common_impl", "LockRm", {1});
}

}  // namespace game
