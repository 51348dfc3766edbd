// The HUD clicks that the framework's routing hands on: notifications, the
// map, tutorial answers, the hidden-object hint without targets, the debug
// keys, and the hooks that have nothing to add to the routing's own share.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/hud_clicks.h"
#include "game/shared/common/common.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"
#include "game/shared/subroom/subroom.h"

namespace game {

namespace {

struct NotificationScreen {
  const char* kind;
  const char* screen;
  const char* path;
};

// "simplemorphing" and "puzzle" have no screen in this game.
const NotificationScreen kScreens[] = {
    {"achievement", "rm_achievements", "assets/levels/menu/rm_achievements/mod_achievements"},
    {"morphing", "rm_collectibles", "assets/levels/menu/rm_collectibles/mod_collectibles"},
};

std::string LevelModule() {
  const std::string chapter = ChapterOfType(Text(&Save(), "currentprogress"));
  return chapter.empty() ? "level" : chapter;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

void CloseOpenZoomIn() {
  Common* c = Common::Get();
  Subroom* layer = Subroom::Get();
  if (!c || !c->IsInSubRoom() || (layer && layer->close_anim)) return;
  ld().CloseSubRoom();
}

constexpr const char* kProvidenceArea = "obj_int_button_providence";

void MarkWon(const char* type) { CommonRecord(type)["gamewin"] = true; }

}  // namespace

void HudClicks::PanelNotification_Click(const std::string& notification_type) {
  const NotificationScreen* entry = nullptr;
  for (const NotificationScreen& s : kScreens)
    if (notification_type == s.kind) entry = &s;
  if (!entry) return;
  const std::string screen = entry->screen;
  if (!loaded_screens_.count(screen) || !eng::Mod(screen)) {
    if (!eng::Load(entry->path)) {
      eng::Log("PanelNotification_Click: no screen module " + std::string(entry->path));
      return;
    }
    if (eng::Exists(screen) && eng::Exists("room_hub")) eng::O(screen).attach(eng::O("room_hub"));
    eng::Call(screen, "Init");
    loaded_screens_.insert(screen);
  }
  CloseOpenZoomIn();
  eng::CallIf("interface", "ComplexInvHide");
  // Not recorded: the save keeps the story room, which the screen goes back to.
  if (Common* c = Common::Get()) c->GotoRoom(screen, false, true);
}

void HudClicks::ButtonMap_Click() {
  if (Text(&Save(), "currentprogress") == "std") impl_.SetEventDone("tutorial_map1");
  eng::CallIf("interface", "MapShow");
  CloseOpenZoomIn();
}

void HudClicks::Tutorial_Click(const std::string& button_id) {
  const std::string level = LevelModule();
  if (!eng::Mod(level)) {
    eng::Log("Tutorial_Click: no level module " + level);
    return;
  }
  const std::string tip = eng::CallIf(level, "tutorial_current").str();
  if (Contains(button_id, "yes") || Contains(button_id, "empty")) {
    if (tip.empty()) {
      eng::Log("Tutorial_Click: no tutorial on screen");
      return;
    }
    eng::Call(level, tip + ".click");
  } else if (Contains(button_id, "no")) {
    if (!tip.empty() && eng::Has(level, tip + ".click_no")) {
      eng::Call(level, tip + ".click_no");
    } else {
      eng::CallIf("interface", "TutorialHide", {true});
      eng::Call(level, "TutorialDisable");
    }
  } else if (Contains(button_id, "skip")) {
    eng::CallIf("interface", "TutorialHide", {true});
    eng::Call(level, "TutorialSpecialDisable");
  } else {
    eng::Log("impossible " + button_id);
  }
}

void HudClicks::HoHint_NoObjects() {
  const std::string shown = Room::Get() ? Room::Get()->GetCurrent() : "";
  if (!shown.empty()) eng::CallIf(shown, "CustomHint");
}

void HudClicks::CheaterKeyPress(int code) {
  // The engine delivers keys only in debug builds; a call by name elsewhere
  // must not mark chapters won either.
  if (!eng::E().platform().facts.debug) return;
  switch (code) {
    case 192: {
      eng::Point2 p = eng::Cursor();
      eng::Log("cursor " + std::to_string(p.x) + ", " + std::to_string(p.y));
      break;
    }
    case 85:
      MarkWon(Flag(FindObject(&Save(), {"progress", "std", "common"}), "gamewin") ? "ext" : "std");
      break;
    case 73:
      MarkWon("std");
      MarkWon("ext");
      break;
    default:
      break;
  }
}

// The special-power mode: the button's press handler alternates between
// starting and stopping it. None of the rooms whose gates and use zones the
// mode swaps exists in this game, so the flag is all it changes here.
void HudClicks::StartProvidence() {
  start_providence_ = true;
  if (eng::Exists(kProvidenceArea)) eng::O(kProvidenceArea).on(eng::Ev::Down, "*common_impl.StopProvidence();");
}

void HudClicks::StopProvidence() {
  start_providence_ = false;
  if (eng::Exists(kProvidenceArea)) eng::O(kProvidenceArea).on(eng::Ev::Down, "*common_impl.StartProvidence();");
}

void CommonImpl::DefineHudOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("PanelNotification_Click",
      [this](const Args& a) -> Value { return hud.PanelNotification_Click(Arg(a, 0).str()), Value(); });
  Def("ButtonMap_Click", [this](const Args&) -> Value { return hud.ButtonMap_Click(), Value(); });
  Def("Tutorial_Click", [this](const Args& a) -> Value { return hud.Tutorial_Click(Arg(a, 0).str()), Value(); });
  Def("HoHint_NoObjects", [this](const Args&) -> Value { return hud.HoHint_NoObjects(), Value(); });
  Def("StartProvidence", [this](const Args&) -> Value { return hud.StartProvidence(), Value(); });
  Def("StopProvidence", [this](const Args&) -> Value { return hud.StopProvidence(), Value(); });
  DefField("start_providence", [this] { return Value(hud.start_providence()); });
  Def("CheaterKeyPress",
      [this](const Args& a) -> Value { return hud.CheaterKeyPress(Arg(a, 0).integer(-1)), Value(); });
  // The routing does these clicks' work itself.
  for (const char* hook :
       {"ButtonGuide_Click", "ButtonLock_Click", "ButtonMenu_Click", "FrameSubroom_Click", "Application_Closing"})
    Def(hook, [](const Args&) -> Value { return {}; });
}

}  // namespace game
