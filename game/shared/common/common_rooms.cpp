// Requests to enter places and zoom-ins, cursors, the debug chapter jumps
// and the showing of system dialogs.
#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/names.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"

namespace game {

void SetCursor(int id) { eng::E().display().cursor = id; }

namespace {
void ClearPopup() {
  if (eng::CallIf("port", "active_popup").truthy()) {
    eng::CallIf("port", "active_popup", {false});
    eng::CallIf("interface", "PopupHide");
  }
}
}  // namespace

namespace {
bool IsZoomIn(const std::string& name) { return StartsWith(name, "zz_"); }

// A place stands in the level when it has its scene object or its module;
// a zoom-in opens over its room and is none.
bool IsPlace(const std::string& room) {
  return !room.empty() && !IsZoomIn(room) && (eng::Exists(room) || eng::Mod(room));
}

// The level's place that holds the zoom-in's gate ("gzz_" + its short name,
// "_" and the zoom-in's); "" for none.
std::string RoomOfZoomIn(const std::string& zz) {
  const std::string word = ShortName(zz);
  for (const std::string& place : G().room_names)
    if (eng::Exists("gzz_" + ShortName(place) + "_" + word)) return place;
  return "";
}
}  // namespace

void Common::GotoRoom(const std::string& room, bool need_fade, bool dontsave) {
  // Saved as the current room, an unknown place would be entered again at
  // every load.
  if (!IsPlace(room)) {
    eng::Log("GotoRoom " + room + " refused: no such place");
    return;
  }
  Room* r = Room::Get();
  // A request while a switch runs would corrupt it: it waits for its end.
  if (r && r->switching()) {
    pending_rooms_.push_back({room, need_fade, dontsave});
    return;
  }
  std::string shown = r ? r->GetCurrent() : "";
  if (!cmn_->is_inmenunow.value_or(false) && !dontsave) {
    prev_room_ = shown;
    logical_room_ = room;
    CommonRecord(CurrentProgress())["currentroom"] = room;
    CallRoomEventHandlers(room);
  }
  eng::CallIf("interface", "CheaterUpdateRoom", {room});
  eng::CallIf("port", "GrmLightOn", {room});
  eng::CallIf("port", "VideoResizeInRoom", {room});
  eng::Send(eng::msg::kZoomReset);
  eng::CallIf("port", "Scale", {1, room});
  ClearPopup();
  eng::CallIf("common_impl", "GotoRoom", {room, need_fade, dontsave});
  if (r) r->Switch(room);
}

void Common::RunPendingRoomRequest() {
  if (pending_rooms_.empty()) return;
  PendingRoom p = pending_rooms_.front();
  pending_rooms_.erase(pending_rooms_.begin());
  GotoRoom(p.room, p.need_fade, p.dontsave);
}

void Common::GotoStartRoom(const std::string& room, bool forcibly) {
  std::string saved = Text(ProgressCommon(CurrentProgress()), "currentroom");
  if (IsZoomIn(saved)) {
    const std::string owner = RoomOfZoomIn(saved);
    eng::Log("GotoStartRoom: the saved room " + saved + " is a zoom-in, entering " + (owner.empty() ? room : owner));
    saved = owner;
  }
  if (!saved.empty() && !IsPlace(saved)) {
    eng::Log("GotoStartRoom: the saved room " + saved + " is no place of the level, entering " + room);
    saved.clear();
  }
  GotoRoom(forcibly || saved.empty() ? room : saved, false, false);
}

void Common::GotoSubRoom(const std::string& zz, const eng::Value& pos_beg, const eng::Value& pos_end) {
  (void)pos_end;  // a zoom-in always opens at (512, 350)
  Subroom* layer = Subroom::Get();
  // The open zoom-in is named only when the layer takes the request.
  if (layer && !layer->CanOpen(zz)) {
    eng::Log("GotoSubRoom " + zz + " refused: a zoom-in is open or closing, or it has no object");
    return;
  }
  cmn_->current_zz = zz;
  eng::CallIf("interface", "CheaterUpdateSubroom", {zz});
  eng::Point2 start = eng::PointOr(pos_beg, eng::Cursor());
  eng::Send(eng::msg::kZoomReset);
  eng::CallIf("port", "TapDown", {0.5});
  eng::CallIf("port", "Scale", {0});
  ClearPopup();
  eng::Value point(eng::Json::array({start.x, start.y}));
  eng::Value end(eng::Json::array({512, 350}));
  eng::Call("common_impl", "GotoSubRoom", {zz, point, end});
}

void Common::CloseSubRoom() {
  eng::CallIf("port", "TapDown", {0.5});
  eng::CallIf("port", "Scale", {1});
  ClearPopup();
  cmn_->current_zz.clear();
  if (Subroom* layer = Subroom::Get()) layer->Close();
}

bool Common::IsInSubRoom() const { return !cmn_->current_zz.empty(); }

std::string Common::GetCurrentSubRoom() const { return cmn_->current_zz; }

// --- cursors and debug jumps ----------------------------------------------------

int Common::CursorLoad(const std::string&, const std::string& cur_path, int cur_idx) {
  int id = cursor_counter_++;
  eng::E().display().cursors.emplace_back(cur_path, cur_idx);
  return id;
}

void Common::SetCheaterKeyF(int key_id, const std::string& level, const std::string& prg_elem,
                            const std::string& startroom) {
  cheater_keys_["F" + std::to_string(key_id)] = {level, prg_elem, startroom};
  if (key_id == 4 && eng::Mod("botcontroller")) eng::CallIf("botcontroller", "BonusEnabled", {true});
}

const CheaterKey* Common::CheaterKeyF(int key_id) const {
  auto it = cheater_keys_.find("F" + std::to_string(key_id));
  return it == cheater_keys_.end() ? nullptr : &it->second;
}

// --- system dialogs ------------------------------------------------------------

void Common::DialogWindowShow(const std::string& name, const eng::Value& param, bool fromcursor) {
  eng::Point2 point = fromcursor ? eng::Cursor() : eng::Point2{512, 384};
  eng::Value p = param.is_nil() ? eng::Value("") : param;
  eng::Value open([name, p, point] {
    eng::CallIf("dialog", "HandlerOpen", {name, p, eng::Json::array({point.x, point.y})});
  });
  eng::CallIf("interface", "WindowShow",
              {"assets/levels/common/mod_common_impl", "common_impl", "wnd_dialog_" + name, open,
               eng::Json::array({512, 384}), eng::Json::array({512, 384})});
}

void Common::DialogWindowHide(const std::string& name) {
  eng::CallIf("interface", "WindowHide", {"wnd_dialog_" + name});
}

void Common::CheckForceFullScreen() {
  eng::Log("common: CheckForceFullScreen");
  if (eng::E().platform().facts.fullscreen_forced && !from_game_) {
    DialogWindowShow("togglescreen", eng::Value(), false);
    return;
  }
  SoundDeviceCheck();
}

void Common::FpsCheck(bool) {
  eng::Obj fps("tmr_common_fps");
  if (fps.exists()) {
    fps.timer_stop();
    fps.del();
  }
}

void Common::DefineDialogOperations() {
  Def("DialogWindowShow", [this](const eng::Args& a) -> eng::Value {
    DialogWindowShow(eng::Arg(a, 0).str(), eng::Arg(a, 1), eng::Arg(a, 2).truthy());
    return {};
  });
  Def("DialogWindowHide", [this](const eng::Args& a) -> eng::Value {
    DialogWindowHide(eng::Arg(a, 0).str());
    return {};
  });
  // The back key closes the top dialog through its handler, when it has one.
  Def("DialogClose", [](const eng::Args& a) -> eng::Value {
    return eng::CallIf("dialog", "HandlerClose", {eng::Arg(a, 0)}).truthy();
  });
}

}  // namespace game
