// The framework's message subscriptions: the widgets' click messages routed
// to the gameplay services, and the engine's application messages.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/device.h"
#include "game/shared/common/events.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
// The result is handed back, though the message handlers below drop it; common_impl gets each
// click as a plain operation name with its arguments.
eng::Value Impl(const char* op, const eng::Args& args = {}) { return eng::CallIf("common_impl", op, args); }

// A payload that is no object, or one without the key, gives nil. With {"fullscreen": true},
// asking for "widescreen" gives nil too, so handlers need no check of their own before reading a
// field.
eng::Value Param(const eng::Json& p, const char* key) {
  if (!p.is_object()) return {};
  auto it = p.find(key);
  return it == p.end() ? eng::Value() : eng::Value(*it);
}

// Subscribed once per run; each delivery acts on the framework of the level
// that runs at that moment.
void Forward(const char* name, std::function<void(Common&, eng::Json&)> f) {
  // The id goes into the run state, not into the Common, so UnubscribeEvents finds it whichever
  // level is running. The lambda copies f, as it outlives this call, and looks the Common up on
  // delivery instead of holding a pointer that a level switch could leave stale. With no Common at
  // that moment the message is dropped.
  Run().subscriptions.push_back(eng::Subscribe(name, [f](eng::Json& p) {
    if (Common* c = Common::Get()) f(*c, p);
  }));
}
}  // namespace

void Common::SubscribeEvents() {
  RunState& run = Run();
  // The guard keeps the next level's Common from adding a second set of handlers, which would run
  // each click twice. UnubscribeEvents leaves the flag set, so calling this again after it
  // subscribes nothing.
  if (run.subscribed) return;
  run.subscribed = true;
  Forward(Event_ButtonGuide_Click, [](Common&, eng::Json&) {
    Impl("ButtonGuide_Click");
    eng::CallIf("interface", "StrategyGuideShow");
  });
  Forward(Event_ButtonHint_Click, [](Common&, eng::Json& p) { Impl("ButtonHint_Click", {Param(p, "hint_state")}); });
  Forward(Event_ButtonInfo_Click, [](Common&, eng::Json&) { Impl("ButtonInfo_Click"); });
  Forward(Event_ButtonReset_Click, [](Common&, eng::Json&) { Impl("ButtonReset_Click"); });
  Forward(Event_ButtonSkip_Click, [](Common&, eng::Json& p) { Impl("ButtonSkip_Click", {Param(p, "skip_ready")}); });
  Forward(Event_ButtonLock_Click, [](Common&, eng::Json&) {
    // The state is read and turned over before common_impl is told, so its handler already finds
    // the new setting.
    bool hide = eng::CallIf("interface", "InventoryAutoHideGet").truthy();
    eng::CallIf("interface", "InventoryAutoHideSet", {!hide});
    Impl("ButtonLock_Click");
  });
  Forward(Event_ButtonMap_Click, [](Common&, eng::Json&) { Impl("ButtonMap_Click"); });
  Forward(Event_ButtonMenu_Click, [](Common& c, eng::Json&) {
    Impl("ButtonMenu_Click");
    c.DialogWindowShow("options", eng::Value("game"), true);
  });
  Forward(Event_FrameSubroom_Click, [](Common& c, eng::Json&) {
    // The zoom is closed first; the hook and the cheater's update both come after CloseSubRoom has
    // been called.
    c.CloseSubRoom();
    Impl("FrameSubroom_Click");
    eng::CallIf("interface", "CheaterUpdateSubroom", {""});
  });
  Forward(Event_Tutorial_Click, [](Common&, eng::Json& p) { Impl("Tutorial_Click", {Param(p, "button_id")}); });
  Forward(Event_HoHint_NoObjects, [](Common&, eng::Json&) { Impl("HoHint_NoObjects"); });
  Forward(Event_DialogHo_Show, [](Common&, eng::Json&) { Impl("DialogHo_Show"); });
  Forward(Event_DialogHo_Hide, [](Common&, eng::Json&) { Impl("DialogHo_Hide"); });
  Forward(Event_PanelNotification_Click,
          [](Common&, eng::Json& p) { Impl("PanelNotification_Click", {Param(p, "notification_type")}); });

  Forward(eng::msg::kDebugKey, [](Common& c, eng::Json& p) {
    // A payload without a usable code stops here with a trace line, so OnDebugKey can take a plain
    // int.
    if (std::optional<int> key = KeyCodeOf(p))
      c.OnDebugKey(*key);
    else
      eng::Log("common: debug key " + Param(p, "key").debug() + " is no key code");
  });
  Forward(eng::msg::kFullScreenToggle, [](Common& c, eng::Json& p) {
    c.OnScreenToggle(Param(p, "fullscreen").truthy(), Param(p, "widescreen").truthy());
  });
  Forward(eng::msg::kAppClosing, [](Common& c, eng::Json&) { c.OnClosing(); });
  Forward(eng::msg::kMainMenu, [](Common& c, eng::Json&) { c.OnMainMenu(); });
  Forward(eng::msg::kAppUnpaused, [](Common&, eng::Json&) { eng::Log("common: Handle_ApplicationUnpaused"); });
  Forward(eng::msg::kScriptError, [](Common& c, eng::Json& p) { c.Handle_Script_Error(p); });
  // The back key keeps its own flag and id instead of going through Forward, so its id is not in
  // run.subscriptions and has to be released separately.
  if (eng::E().platform().facts.name == "android" && !run.back_subscribed) {
    run.back_subscribed = true;
    run.back_subscription = eng::Subscribe(eng::msg::kBackKey, [](eng::Json&) {
      if (Common* c = Common::Get()) c->AndroidBackPressed();
    });
  }
}

// Clearing the list and zeroing the back key's id make a second call harmless. Zero means that no
// back key subscription is held, as on platforms other than android.
void Common::UnubscribeEvents() {
  RunState& run = Run();
  for (uint64_t id : run.subscriptions) eng::Unsubscribe(id);
  run.subscriptions.clear();
  if (run.back_subscription) eng::Unsubscribe(run.back_subscription);
  run.back_subscription = 0;
}

void Common::OnDebugKey(int code) {
  // The message can be sent by anyone: the switch is checked here too.
  if (!eng::E().platform().facts.debug) {
    eng::Log("common: debug key " + std::to_string(code) + " ignored without the debug switch");
    return;
  }
  // Codes 112 to 123 become key numbers 1 to 12: 112 gives 1, 123 gives 12, while 111 gives 0 and
  // falls outside the test.
  int n = code - 111;
  if (n >= 1 && n <= 12) {
    // A number with no registered key switches nothing. Otherwise n goes along as the second
    // argument of the next level's Start.
    if (const CheaterKey* k = CheaterKeyF(n)) LevelSwitch(k->level, eng::Value(n));
  }
  // This gets the raw code, not n, and runs for codes outside the twelve as well as after a level
  // switch was requested.
  Impl("CheaterKeyPress", {code});
}

void Common::OnScreenToggle(bool fullscreen, bool widescreen) {
  const auto& d = eng::E().display();
  eng::Log("common: screen mode, application " + std::to_string(d.app_w) + " x " + std::to_string(d.app_h));
  // An is_inmenunow that was never set counts as not being in the menu.
  if (cmn_->is_inmenunow.value_or(false)) eng::CallIf("rm_menu", "ButtonSetPos");
  // With both modes off, the window opens as "wide" or "full", depending on what the dialog
  // reports. It is held back while is_enabled_show_window is false, as MenuLoad leaves it when it
  // starts.
  if (!fullscreen && !widescreen) {
    if (is_enabled_show_window) {
      bool wide = eng::CallIf("dialog", "IsWideChange").truthy();
      DialogWindowShow("togglescreen", eng::Value(wide ? "wide" : "full"), false);
    }
  } else {
    // Both boxes are refreshed whichever mode was turned on, since the two settings are shown side
    // by side in the same options.
    eng::CallIf("dialog", "OptionsCheckSet", {"fullscreen"});
    eng::CallIf("dialog", "OptionsCheckSet", {"widescreen"});
    if (is_enabled_show_window) eng::CallIf("dialog", "FpsCheck", {true});
  }
}

void Common::OnMainMenu() {
  eng::Log("common: go to main menu");
  // The timers are read from the interface, so they must be saved before LevelSwitch destroys the
  // widgets.
  SaveInterfaceTimers();
  SetCursor(CURSOR_DEFAULT);
  LevelSwitch("menu", eng::Value("game"));
}

void Common::ApplicationClose() {
  // Only a running level has timers and inventory state worth writing; from the menu nothing is
  // saved.
  if (cmn_->is_inmenunow.value_or(false)) return;
  eng::CallIf("interface_impl", "SaveAchievementsTimers", {eng::CallIf("room", "GetCurrent")});
  SaveInterfaceTimers();
  eng::CallIf("interface", "InventoryAutoHideSave");
}

void Common::OnClosing() {
  // State is saved while everything still answers, then the subscriptions go, and common_impl's
  // closing hook runs last, when forwarded messages no longer arrive.
  ApplicationClose();
  UnubscribeEvents();
  Impl("Application_Closing");
}

void Common::AndroidBackPressed() { Impl("AndroidBackPressed"); }

void Common::Handle_Script_Error(const eng::Json& details) {
  // bError is 1 only while an error is being written out. An error raised by that very work comes
  // back here and is ignored instead of recursing; the reset at the end lets the next one be
  // logged.
  if (cmn_->bError == 1) return;
  cmn_->bError = 1;
  eng::Log("Handle_Script_Error sError = " + TableToString(details));
  cmn_->bError = 0;
}

// Nested tables are printed right below their own "table" line, one indent deeper, and only depth
// 0 starts with eol. {"a": {"b": "x"}} gives a = table, then an indented b = 'x'. Anything but an
// object or array gives an empty text.
std::string Common::TableToString(const eng::Json& t, int depth, const std::string& eol, const std::string& indent) {
  if (!t.is_object() && !t.is_array()) return "";
  std::string prefix;
  for (int i = 0; i < depth; ++i) prefix += indent;
  std::string out = depth == 0 ? eol : "";
  auto entry = [&](const std::string& k, const eng::Json& v) {
    std::string text;
    if (v.is_string())
      text = "'" + v.get<std::string>() + "'";
    else if (v.is_object() || v.is_array())
      text = "table";
    else
      text = eng::Value(v).str("nil");
    out += prefix + k + " = " + text + eol;
    if (v.is_object() || v.is_array()) out += TableToString(v, depth + 1, eol, indent);
  };
  // List entries are numbered from 1, so the element at index 0 prints under key 1.
  if (t.is_array())
    for (size_t i = 0; i < t.size(); ++i) entry(std::to_string(i + 1), t[i]);
  else
    for (const auto& [k, v] : t.items()) entry(k, v);
  return out;
}

}  // namespace game
