// The options and the screen-mode notice.
#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/device.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace {
// Shows and applies the sound, gamma and screen settings, and runs the small screen-mode notice.
// Open fills the sliders and check lights from the engine's display state; CheckDown and ScrollSet
// change that state at once, so Close only has to save it. Opening from a running game pauses the
// level, and a shown video is paused too, which Close has to undo. While CheckDown makes a switch,
// it marks it in the notice dialog's is_changed.
const std::vector<std::string> kChecks = {"fullscreen", "widescreen", "cursor", "perfmode"};

// "sfx" and any unknown name both end at the effects channel, so Volume would then change the
// effects; ScrollSet tests GetSlideType before it writes.
eng::SoundChannel ChannelOf(const std::string& slider) {
  if (slider == "voc") return eng::SoundChannel::Voice;
  if (slider == "mus") return eng::SoundChannel::Music;
  if (slider == "env") return eng::SoundChannel::Ambience;
  return eng::SoundChannel::Effect;
}

// Gives a reference into the display settings, so the same call reads the volume in Open and
// stores it in ScrollSet.
double& Volume(const std::string& slider) {
  return eng::E().display().volume[static_cast<int>(ChannelOf(slider))];
}

std::string VideoShown() { return eng::CallIf("int_dialog_video", "GetDialogVideoActive").str(); }

std::string SamplePath(const std::string& slider) { return "assets/levels/common/audio/reserved/aud_temp_" + slider; }
}  // namespace

void OptionsDialog::Open(const eng::Value& param, const eng::Value&) {
  std::string opener = param.str();
  eng::Log("options: open from " + opener);
  eng::Engine& e = eng::E();
  eng::Obj info("txt_dialog_options_info");
  if (InDevices())
    info.text(e.config().Str("project_version", "") + " " + e.platform().facts.build_version);
  else
    info.text(e.platform().facts.engine_version + "/" + Text(Find(Save(), {"project"}), "version"));
  info.visible(true);
  // GameModeDialog::Close calls Open again with "gamemode" when the player goes back. The buttons
  // and slider places of the first opening then stay, and the pause and Take are not done twice.
  if (opener != "gamemode") {
    if (DialogTable* t = DialogTable::Get())
      t->ButtonsSet("options", {{"menu", {false, true, false}}, {"game", {true, false, true}}}, opener);
    eng::O("dialog_options_button_credits").on(eng::Ev::Down, "dialog.ButtonMouseDown('options','credits','" + opener + "')");
    for (const char* s : {"sfx", "env", "mus", "voc"}) slider.Place(s, Volume(s) * slider.width);
    // The inverse of ScrollSet: gamma 1.0 stands at half the width, and the slider's ends mean 0.5
    // and 1.5.
    slider.Place("gamma", (e.display().gamma - 0.5) * slider.width);
    CheckSet(kChecks);
    if (opener == "game") {
      e.SetLevelPause(true);
      dialogs_.Take();
    }
  }
  eng::CallIf("port", "Scale", {0});
  eng::Obj credits("dialog_options_button_credits");
  std::string video = VideoShown();
  if (!video.empty()) {
    credits.active(false).visible(false).input(false).alpha(0);
    eng::O(video).video_pause();
    e.runtime().SoundPauseAll(true);
  } else {
    credits.active(true).visible(true).input(true).alpha(1);
  }
}

void OptionsDialog::Close(const eng::Value& side_arg) {
  std::string side = side_arg.is_nil() ? "" : side_arg.str();
  eng::Log("options: close " + side);
  eng::Engine& e = eng::E();
  // Saving comes before the side is looked at, so the settings are kept whichever button closed
  // the dialog, and before any switch to the menu.
  e.profiles().Save();
  e.SaveSettings();
  Hide();
  dialogs_.Release();
  if (side == "left") {
    if (Common* c = common()) {
      c->ApplicationClose();
      SetCursor(CURSOR_DEFAULT);
      c->LevelSwitch("menu", eng::Value("game"));
    }
  } else if (side == "right") {
    e.SetLevelPause(false);
  }
  eng::CallIf("port", "Scale", {1});
  std::string video = VideoShown();
  if (!video.empty()) {
    eng::O(video).video_resume();
    e.runtime().SoundPauseAll(false);
    // With a video shown the level pause is lifted for every side, not just the right one.
    e.SetLevelPause(false);
  }
}

void OptionsDialog::ButtonMouseDown(const std::string& button, const eng::Value& param) {
  eng::Log("options: " + button + " " + param.str());
  if (button == "check") {
    CheckDown(param.str());
  } else if (button == "gamemode") {
    GameMode();
  } else if (button == "credits") {
    if (Common* c = common()) c->MenuCredits(param.str());
    if (DialogTable* t = DialogTable::Get()) t->ButtonMouseDown("options", "right", {});
  } else {
    Close(eng::Value(button));
  }
}

void OptionsDialog::CheckSet(const std::vector<std::string>& checks) {
  const eng::Display& d = eng::E().display();
  for (const auto& c : checks) {
    // The cursor light is the reverse of system_cursor, and perfmode is lit at performance 0;
    // CheckDown has to keep to the same meaning.
    bool lit = c == "fullscreen" ? d.fullscreen
               : c == "widescreen" ? d.widescreen
               : c == "cursor"     ? !d.system_cursor
                                   : d.performance == 0;
    eng::O("spr_dialog_options_" + c + "_check_light").alpha(lit ? 1 : 0);
  }
}

void OptionsDialog::CheckDown(const std::string& check) {
  DialogTable* t = DialogTable::Get();
  ToggleScreenDialog* toggle = t ? t->As<ToggleScreenDialog>("togglescreen") : nullptr;
  if (toggle) toggle->is_changed[check] = true;
  eng::Engine& e = eng::E();
  eng::Display& d = e.display();
  double alpha = 0;
  if (check == "perfmode") {
    d.performance = d.performance == 0 ? 1 : 0;
    alpha = d.performance;
    if (Common* c = common()) c->FpsCheck(true);
  } else if (check == "fullscreen") {
    e.SetFullscreen(!d.fullscreen);
    // Read after the call, so the light shows the state the engine is in, not the one asked for.
    alpha = d.fullscreen ? 1 : 0;
  } else if (check == "widescreen") {
    e.SetWidescreen(!d.widescreen);
    alpha = d.widescreen ? 1 : 0;
  } else if (check == "cursor") {
    d.system_cursor = !d.system_cursor;
    alpha = d.system_cursor ? 1 : 0;
  }
  // These two are lit when their setting is 0 or false: performance going from 0 to 1 gives alpha
  // 1, turned here into 0, and the light goes out.
  if (check == "cursor" || check == "perfmode") alpha = 1 - alpha;
  if (toggle) toggle->is_changed[check] = false;
  eng::O("spr_dialog_options_" + check + "_check_light").alpha(alpha);
}

void OptionsDialog::ScrollSet(const std::string& s, double position) {
  eng::O(slider.KnobName(s)).x(position);
  if (s == "gamma")
    eng::E().display().gamma = position / slider.width + 0.5;
  else if (!GetSlideType(s).empty())
    Volume(s) = position / slider.width;
}

void OptionsDialog::ScrollPlaySound(const std::string& s) {
  // The flag lets one sample play on through a drag instead of starting it at each move; gamma has
  // no sample.
  if (s == "gamma" || is_slider_startplay[s]) return;
  is_slider_startplay[s] = true;
  eng::PlaySound(SamplePath(s), ChannelOf(s), false, false, 0, [s] {
    // The dialog is looked up again rather than captured, so a callback that comes when it is gone
    // does nothing.
    if (DialogTable* t = DialogTable::Get())
      if (auto* o = t->As<OptionsDialog>("options")) o->ScrollStopSound(s);
  });
}

void OptionsDialog::ScrollStopSound(const std::string& s) {
  is_slider_startplay[s] = false;
  eng::StopSound(SamplePath(s));
}

void OptionsDialog::GameMode() { Show("gamemode", eng::Value("options"), true); }

void OptionsDialog::TermsDown() {
  ButtonClickSound();
  eng::E().platform().Service("terms");
}

void OptionsDialog::SupportDown() {
  ButtonClickSound();
  eng::E().platform().Service("support");
}

void OptionsDialog::PolicyDown() {
  ButtonClickSound();
  eng::E().platform().Service("privacy");
}

// --- screen-mode notice ----------------------------------------------------------

void ToggleScreenDialog::Open(const eng::Value& param, const eng::Value&) {
  eng::O("txt_dialog_togglescreen").text(param.str() == "wide" ? "str_dialog_widescreen" : "str_dialog_fullscreen");
}

void ToggleScreenDialog::ButtonMouseDown(const std::string& button, const eng::Value&) {
  if (button == "center") Close({});
}

void ToggleScreenDialog::Close(const eng::Value&) {
  Hide();
  Common* c = common();
  // An unset is_inmenunow counts as not in the menu, and a device already checked is not checked
  // again.
  if (c && cmn().is_inmenunow.value_or(false) && !c->is_sounddevicechecked) c->SoundDeviceCheck();
}

}  // namespace game
