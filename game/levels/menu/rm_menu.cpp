/*
 * Drives the main menu from one button table. Init binds the rows to mouse down, and the
 * constructor also registers those with a handler name, so both ways end in Run, which plays the
 * click, shows the press look and then runs the action. PreOpen resets the sub-menu and starts the
 * gear, which keeps itself going through callbacks until PreClose stops it. Open leads to the
 * one-time win notice, whose mark is kept in the save.
 */
#include "game/levels/menu/rm_menu.h"

#include <functional>
#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/port.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/device.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/save.h"
#include "game/shared/room/room.h"

namespace game {

namespace {
constexpr const char* kSubMenu = "menu_port_hub_sub_menu";
constexpr const char* kGear = "spr_menu_but_gear";
constexpr const char* kGearTimer = "tmr_gear";

Common* Cmn() { return Common::Get(); }
}  // namespace

// One button of the screen: what a mouse down on it does.
struct RmMenu::ButtonRow {
  // Object that takes the mouse down. Press scales this same object, so it must be the visible
  // button itself.
  const char* object;
  const char* op;  // the handler's own name, or nothing
  bool press;      // the press look comes before the action
  bool click;      // the click sound comes first (the page buttons play their own)
  std::function<void(RmMenu&)> action;
};

// The table is static and never changes after it is built. The handlers made in the constructor
// and in BindButtons keep references to its rows, so it must not be rebuilt or resized. The two
// gear rows have `press` off because openGearSubMenu and closeGearSubMenu call Press themselves;
// turning it on would play the press look twice and delay the action by a second kPressTime.
const std::vector<RmMenu::ButtonRow>& RmMenu::Buttons() {
  static const std::vector<ButtonRow> kRows = {
      {"menu_but_play", "PlayDown", true, true, [](RmMenu&) { if (Common* c = Cmn()) c->MenuPlay(); }},
      {"menu_but_options", "OptionsDown", false, true, [](RmMenu&) { if (Common* c = Cmn()) c->MenuOptions(); }},
      {"menu_but_credits", nullptr, false, false, [](RmMenu&) { if (Common* c = Cmn()) c->MenuCredits("credits"); }},
      {"menu_but_profile", "ProfileDown", false, true, [](RmMenu&) { if (Common* c = Cmn()) c->MenuProfile(); }},
      {"menu_but_extra", "ExtraDown", true, true, [](RmMenu&) { if (Common* c = Cmn()) c->MenuExtra(); }},
      {"menu_but_moregames", "MoreGamesDown", false, true,
       [](RmMenu&) { eng::E().platform().Service("moregames"); }},
      {"menu_but_sequel", "SneakPeakDown", false, true, [](RmMenu&) { if (Common* c = Cmn()) c->MenuSneakPeak(); }},
      {"menu_but_personaldata", "PersonalDataDown", false, true,
       [](RmMenu&) { if (Common* c = Cmn()) c->DialogWindowShow("common", eng::Value("personaldata"), false); }},
      {"menu_but_support", nullptr, false, false, [](RmMenu&) { OptionsDialog::SupportDown(); }},
      {"menu_but_terms", nullptr, false, false, [](RmMenu&) { OptionsDialog::TermsDown(); }},
      {"menu_but_privacy", nullptr, false, false, [](RmMenu&) { OptionsDialog::PolicyDown(); }},
      {"menu_but_gear", nullptr, false, true, [](RmMenu& m) { m.openGearSubMenu(); }},
      {"spr_menu_but_back_button", nullptr, false, true, [](RmMenu& m) { m.closeGearSubMenu(); }},
  };
  return kRows;
}

RmMenu::RmMenu() : eng::Module("rm_menu") {
  Def("Init", this, &RmMenu::Init);
  Def("PreOpen", this, &RmMenu::PreOpen);
  // The framework wraps this Open once at start-up: it exists from the start.
  Def("Open", this, &RmMenu::Open);
  Def("WonNotice", this, &RmMenu::WonNotice);
  Def("PreClose", this, &RmMenu::PreClose);
  Def("openGearSubMenu", this, &RmMenu::openGearSubMenu);
  Def("closeGearSubMenu", this, &RmMenu::closeGearSubMenu);
  Def("gearOverAngle", this, &RmMenu::gearOverAngle);
  Def("GDPRDeleteData", this, &RmMenu::GDPRDeleteData);
  // These two names are registered but do nothing and return an empty value.
  Def("SetProfileText", [](const eng::Args&) -> eng::Value { return {}; });
  Def("ButtonSetPos", [](const eng::Args&) -> eng::Value { return {}; });
  // Writing this field from outside changes the flag alone; the sub-menu's objects are shown or
  // hidden only through ShowSubMenu.
  DefField("sub_menu_active", [this] { return eng::Value(sub_menu_active); },
           [this](const eng::Value& v) { sub_menu_active = v.truthy(); });
  // Calling a handler by name runs the whole row, click sound and press look included, just like a
  // mouse down.
  for (const ButtonRow& row : Buttons())
    if (row.op) Def(row.op, [this, &row](const eng::Args&) -> eng::Value { return Run(row), eng::Value(); });
}

// For a press row the action runs later, when the press look ends, so code after a call to Run
// can't count on the action being done.
void RmMenu::Run(const ButtonRow& row) {
  if (row.click) ButtonClickSound();
  if (row.press)
    Press(row.object, [this, &row] { row.action(*this); });
  else
    row.action(*this);
}

void RmMenu::BindButtons() {
  for (const ButtonRow& row : Buttons()) eng::O(row.object).on(eng::Ev::Down, [this, &row] { Run(row); });
}

void RmMenu::Init() {
  BindButtons();
  ShowSubMenu(false);
  std::string version = eng::E().config().Str("project_version", "");
  eng::O("txt_menu_sub_menu_version_txt").text(eng::Str("txt_sub_menu_version") + version);
  eng::O("txt_menu_sub_menu_info_txt")
      .text(eng::Str("txt_sub_menu_info_1") + eng::Str("window_title_ce") + eng::Str("txt_sub_menu_info_2"));
  eng::O("txt_menu_but_sequel").text(eng::Str("str_btn_sneakpeak_like") + eng::Str("window_title_ce") + "?");
}

// Sets all four properties together, so a hidden sub-menu neither draws nor takes input.
void RmMenu::ShowSubMenu(bool on) { eng::O(kSubMenu).active(on).visible(on).input(on).alpha(on ? 1 : 0); }

void RmMenu::PreOpen() {
  for (const char* group : {"menu_ce_buttons_right", "menu_ce_buttons_left"}) eng::O(group).enable(true);
  eng::O("spr_menu_logo_ce").visible(true);
  SoundEnv("reserved/aud_menu_env");
  SoundTheme("reserved/aud_maintheme_mus", true);
  ShowSubMenu(false);
  sub_menu_active = false;
  // The flag can still be true if the menu was left in the middle of a turn. Without this reset
  // the call below would begin with a rest instead of a turn.
  wait_gear_ = false;
  gearOverAngle();
  const std::string& platform = eng::E().platform().facts.name;
  if (platform == "pc") eng::O("menu_but_sequel").enable(true).alpha(1);
  if (platform == "android") eng::E().display().performance = 1;
  if (platform == "ios")
    eng::O("tmr_menu_performance").timer_start(0.5, [] { eng::E().platform().Service("performance_warning"); });
}

void RmMenu::Open() {
  // A start-up box still waits (no sound device): its close selects the
  // profile again and then asks for the notice.
  eng::Obj box("wnd_dialog_common");
  if (box.exists() && box.parent().exists() && box.visible()) return;
  WonNotice();
}

// The one-time notice that the main story has been won.
void RmMenu::WonNotice() {
  // The notice belongs to this room alone. It is skipped if another room is current, but not if
  // there is no Room at all.
  if (Room* r = Room::Get(); r && r->GetCurrent() != name()) return;
  Json& rec = Save();
  if (!rec.is_object() || !rec.contains("progress")) return;
  const Json* std_common = ProgressCommon("std");
  // Missing progress leaves both flags false, and then `!won` ends the method below.
  bool started = std_common && Flag(std_common, "gamestart");
  bool won = std_common && Flag(std_common, "gamewin");
  // The notice needs a won story that is not under way again: gamestart false, gamewin true and
  // bonusunlock false lets it through, while gamestart true holds it back for a later visit.
  if (started || !won || Flag(&rec, "bonusunlock")) return;
  if (Common* c = Cmn()) c->DialogWindowShow("common", eng::Value("complete_std"), true);
  // Marked and saved right after the notice is asked for, so the next visit stops at the check
  // above.
  rec["bonusunlock"] = true;
  eng::E().profiles().Save();
}

// Both the animation and the timer must be stopped, since either one may be carrying the gear's
// cycle at this moment.
void RmMenu::PreClose() {
  eng::O(kGear).stop_animation("angle");
  eng::O(kGearTimer).timer_stop();
}

// Alternates between turning and resting, with wait_gear_ telling which comes next. False starts a
// turn of one second and sets the flag; the end of the turn calls back here, where true starts the
// half-second rest; the timer clears the flag and calls again. One cycle takes 1.5 seconds.
void RmMenu::gearOverAngle() {
  if (wait_gear_) {
    eng::O(kGearTimer).timer_start(kGearRest, [this] {
      wait_gear_ = false;
      gearOverAngle();
    });
    return;
  }
  wait_gear_ = true;
  eng::Obj gear(kGear);
  // Each turn starts from the gear's present angle, so the steps add up: from 0 it goes to 0.785,
  // then to 1.57.
  double from = gear.angle();
  gear.animate("angle", {{0, 0, {from}}, {kGearTurnTime, 0, {from + kGearTurn}}}, [this] { gearOverAngle(); });
}

void RmMenu::Press(const std::string& button, std::function<void()> action) {
  eng::O(button).scale(kPressScale);
  // The callback may run after this call has returned, so it holds its own copies of the button
  // name and the action. The button is back to normal size before the action starts.
  auto done = [button, action = std::move(action)] {
    eng::O(button).scale(1);
    action();
  };
  // Without a Port there is no wait: the button returns to its size and the action runs at once.
  if (Port* port = Port::Get())
    port->TapDownTimer(kPressTime, done);
  else
    done();
}

void RmMenu::openGearSubMenu() {
  Press("menu_but_gear", [this] {
    // The flag and the display change together at the end of the press, so until then
    // sub_menu_active still gives the old state.
    sub_menu_active = true;
    ShowSubMenu(true);
  });
}

void RmMenu::closeGearSubMenu() {
  Press("spr_menu_but_back_button", [this] {
    sub_menu_active = false;
    ShowSubMenu(false);
  });
}

// Only stops the environment sounds and the music; no profile data is touched here.
void RmMenu::GDPRDeleteData() {
  ld().StopAllEnv();
  ld().StopAllMus();
}

}  // namespace game
