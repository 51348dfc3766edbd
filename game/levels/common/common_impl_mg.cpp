// Mini-game services: the HUD swap while a game is active, the skip
// recharge kept per game, and the reset, skip and info buttons.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/services_common.h"
#include "game/shared/common/common.h"
#include "game/shared/common/hubs.h"
#include "game/shared/interface/interface.h"

namespace game {

namespace {

using eng::Arg;
using eng::Args;
using eng::Value;

constexpr const char* kInventory = "InterfaceWidget_Inventory";
constexpr const char* kInfoButton = "int_button_info";

void Intf(const char* op, const Args& args = {}) { eng::CallIf("interface", op, args); }

// False as well while there is no Common, so callers may use Common::Get() without a test once
// this is true.
bool ZoomOpen() {
  Common* c = Common::Get();
  return c && c->IsInSubRoom();
}

bool StoryLevel() { return prg().current == "std" || prg().current == "ext"; }

// The game named by the info button, "" when it shows for none.
std::string ShowForGame() {
  Value v = eng::CallIf(kInfoButton, "ShowForGame");
  return v.is_string() ? v.str() : "";
}

// Reset and skip go to the open compound item's game while its view is fully shown.
std::string GameTarget() {
  // The open item view comes before the shown room, since it can lie over a room that has a game
  // of its own.
  if (Interface::Present("int_complex_inv") && eng::Call("int_complex_inv", "IsOnScreen").truthy()) return "level_inv";
  return svc::Shown();
}

// Looks for the room that leads to the game, first among the hint connections under "mg_" plus the
// name, then in the hint record of its win event. An empty result means that no way back is known,
// and the gate is left where it is.
std::string ParentRoom(const CommonImpl& impl, const std::string& name) {
  Value links = eng::CallIf("common_impl", "smart_hint_connections");
  const Json& j = links.json();
  if (j.is_object()) {
    auto it = j.find("mg_" + name);
    if (it != j.end() && it->is_string()) return it->get<std::string>();
  }
  const HintRecord* win = impl.Hint("win_" + name);
  return win ? win->room : "";
}

// The way back sits below the game's own controls: its input area moves
// down by half its height while the game plays.
void LowerBackGate(MgBackGate& mem, const std::string& gate) {
  // The same gate is not lowered twice: a second pass would move it further and remember the
  // lowered top as the original.
  if (mem.gate == gate || !eng::Exists(gate)) return;
  eng::Obj g(gate);
  // Without a custom area the rectangle is worked out from the object's offset and size. An area
  // with top 100 and height 80 ends up with top 140.
  eng::Rect r = g.rect_custom() ? g.rect() : eng::Rect{g.off_x() - g.w() / 2, g.off_y() - g.h() / 2, g.w(), g.h()};
  mem = {gate, r.y, g.rect_custom()};
  g.rect(r.x, r.y + r.h / 2, r.w, r.h);
}

// Undoes LowerBackGate. A gate that had its own area gets the old top back; for others the custom
// area is switched off. The memory is cleared even if the gate is gone, so that the next game
// starts afresh.
void RaiseBackGate(MgBackGate& mem) {
  if (mem.gate.empty()) return;
  if (eng::Exists(mem.gate)) {
    eng::Obj g(mem.gate);
    if (mem.custom) {
      eng::Rect r = g.rect();
      g.rect(r.x, mem.top, r.w, r.h);
    } else {
      g.rect_off();
    }
  }
  mem = {};
}

// Enters a game and answers true only the first time it is started. The checks that can refuse
// come before the first change of state, and current_mg is what MiniGameHide later tests.
bool MiniGameShow(CommonImpl& impl, MgBackGate& mem, const std::string& name) {
  // Without its record the game could never be won nor hidden again: the
  // HUD would stay swapped. Nothing changes.
  const std::string event = "win_" + name;
  Json* rec = ProgressRecord(prg().current, event);
  if (!rec || !rec->is_object()) {
    eng::Log("MiniGameShow: no progress " + event + " in " + prg().current);
    return false;
  }
  const std::string shown = svc::Shown();
  // A game with a room of its own hides the inventory and lowers the way back. A game in a zoom-in
  // or an item view leaves both alone.
  const bool in_mg = StartsWith(shown, "mg_");
  if (!ZoomOpen() && in_mg && CurrentProgress() != "scr") eng::CallIf("interface_impl", "StartMgAchievements", {name});
  cmn().current_mg = name;
  if (in_mg) {
    Intf("WidgetSetInput", {kInventory, false});
    Intf("WidgetSetVisible", {kInventory, false, true});
    const std::string parent = ParentRoom(impl, name);
    if (!parent.empty()) LowerBackGate(mem, "grm_" + name + "_" + ShortName(parent));
  }
  bool first = false;
  // The first start also writes a full recharge of 1 into the record; later visits find what
  // MiniGameHide stored there.
  if (!FlagSet(rec, "start")) {
    impl.SetEventStart(event);
    (*rec)["skiptimer"] = 1;
    first = true;
  }
  svc::Sfx(in_mg ? "reserved/aud_mgenter_sfx" : "reserved/aud_mmg_enter");
  // If the info button already names a game, the buttons have been swapped before, and only the
  // name and the recharge are passed on again.
  if (ShowForGame().empty()) {
    Intf("ButtonHintHide");
    Intf("ButtonInfoShow", {name});
    Intf("ButtonResetShow");
    Intf("ButtonSkipShow");
  }
  eng::CallIf(kInfoButton, "ShowForGame", {name});
  // The recharge left, a fraction; a refused one starts afresh.
  Intf("ButtonSkipReload", {Real(rec, "skiptimer", 0, 1).value_or(1), 1});
  return first;
}

// Leaves the current game and answers whether it was started and not yet done. Called with nothing
// or true, it takes the name from the shown room and plays the sound; otherwise the first argument
// is the name and the second the sound.
Value MiniGameHide(MgBackGate& mem, const Value& first, const Value& second) {
  // A second hide in a row ends here, because the first one cleared current_mg.
  if (cmn().current_mg.empty()) return {};
  const std::string shown = svc::Shown();
  std::string name;
  Value sound;
  if (first.is_nil() || (first.is_bool() && first.truthy())) {
    sound = true;
    name = ShortName(shown);
  } else {
    name = first.str();
    sound = second;
  }
  cmn().current_mg.clear();
  // Stands outside the test of the record, so the inventory and the way back return even for a
  // game already marked done.
  if (StartsWith(shown, "mg_")) {
    Intf("WidgetSetInput", {kInventory, true});
    Intf("WidgetSetVisible", {kInventory, true, true});
    RaiseBackGate(mem);
  }
  // "mute_win" silences the win sound but still lets the achievement timers be saved below,
  // whatever the result is.
  const bool mute = sound.is_string() && sound.str() == "mute_win";
  bool result = false;
  Json* rec = ProgressRecord(prg().current, "win_" + name);
  // The recharge is read before the skip button is hidden and goes into the record, from which the
  // next MiniGameShow resumes it. This relies on the done flag being still unset when the hide is
  // called.
  if (rec && rec->is_object() && FlagSet(rec, "start") && !FlagSet(rec, "done")) {
    (*rec)["skiptimer"] = eng::CallIf("interface", "ButtonSkipGetTime").num(0);
    Intf("ButtonInfoHide");
    Intf("ButtonResetHide");
    Intf("ButtonSkipHide");
    Intf("ButtonHintShow");
    if (sound.truthy() && !mute)
      svc::Sfx(ZoomOpen() || !svc::ComplexView().empty() ? "reserved/aud_mmg_win" : "reserved/aud_mg_win");
    result = true;
  }
  // Timers are kept just for games with the whole screen to themselves in the two story levels,
  // not for zoom-ins or item views.
  if ((result || mute) && StoryLevel() && !ZoomOpen() && svc::ComplexView().empty() && CurrentProgress() != "scr")
    eng::CallIf("interface_impl", "SaveAchievementsTimers", {"mg_" + name});
  return result;
}

// Refuses with a dialog if the mode forbids skipping or the recharge is not over; neither refusal
// counts a skip or touches the recharge.
void ButtonSkip_Click(bool skip_ready) {
  if (!svc::ModeAllows("skip")) {
    Intf("DialogShow", {"str_skip_hardcore", 512, 384});
    return;
  }
  if (!skip_ready) {
    eng::Log("Skip is not ready now.");
    Intf("DialogShow", {"str_dialog_skip_not_ready", 512, 384});
    return;
  }
  svc::Sfx("reserved/aud_skip");
  // Counted first: a game whose Skip runs its end step at once must not count
  // as won without a skip.
  if (!ZoomOpen() && svc::ComplexView().empty()) eng::CallIf("interface_impl", "CountSkipMgAchievement");
  eng::Call(GameTarget(), "Skip");
  // The recharge restarts only after the game's Skip has returned.
  Intf("ButtonSkipReload", {1});
}

void ButtonInfo_Click() {
  std::string name = ShowForGame();
  if (name.empty()) {
    Common* c = Common::Get();
    // c is used without a test because ZoomOpen is false when there is no Common.
    name = ShortName(ZoomOpen() ? c->GetCurrentSubRoom() : svc::Shown());
  }
  // Drops the three letters of the ending, so "clockscr" asks for the text of "clock".
  if (CurrentProgress() == "scr" && EndsWith(name, "scr")) name.resize(name.size() - 3);
  const std::string place = eng::Call("common_impl", "GetCurrentPlace").str();
  // The place may name its own text through GetInfoId. If it has none, or gives an empty or
  // non-string answer, the id is "ifo_" plus the name.
  Value id = eng::Has(place, "GetInfoId") ? eng::Call(place, "GetInfoId") : Value();
  Intf("DialogShow", {id.is_string() && !id.str().empty() ? id.str() : "ifo_" + name});
  svc::Sfx("reserved/aud_click_menu");
}

}  // namespace

// Show and hide get the same mg_back_gate_, which is how the hide knows which gate to raise and to
// what height.
void CommonImpl::DefineMgOperations() {
  Def("MiniGameShow", [this](const Args& a) -> Value { return MiniGameShow(*this, mg_back_gate_, Arg(a, 0).str()); });
  Def("MiniGameHide", [this](const Args& a) -> Value { return MiniGameHide(mg_back_gate_, Arg(a, 0), Arg(a, 1)); });
  Def("ButtonReset_Click", [](const Args&) -> Value {
    eng::Call(GameTarget(), "Reset");
    svc::Sfx("reserved/aud_reset");
    return {};
  });
  Def("ButtonSkip_Click", [](const Args& a) -> Value {
    ButtonSkip_Click(Arg(a, 0).truthy());
    return {};
  });
  Def("ButtonInfo_Click", [](const Args&) -> Value {
    ButtonInfo_Click();
    return {};
  });
  Def("ButtonInfoHint_Click", [this](const Args&) -> Value {
    if (!svc::ModeAllows("hint")) {
      Intf("DialogShow", {"str_dialog_hnt_hardcore", 512, 384});
      return {};
    }
    if (ButtonInfoHintFunc) ButtonInfoHintFunc();
    return {};
  });
  DefField("ButtonInfoHintFunc",
      [this]() -> Value {
        if (!ButtonInfoHintFunc) return {};
        // The getter wraps a copy, so a function read earlier keeps its target when the field is
        // set again.
        auto f = ButtonInfoHintFunc;
        return Value(eng::Fn([f](const Args&) -> Value {
          f();
          return {};
        }));
      },
      [this](const Value& v) {
        // Assigning anything but a function clears the handler, and the info hint button then does
        // nothing.
        if (v.is_fn())
          ButtonInfoHintFunc = [v] { v(); };
        else
          ButtonInfoHintFunc = nullptr;
      });
}

}  // namespace game
