// The play choice, the game modes and the custom mode.
#include <cmath>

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
// Chooses what to play and by which rules, and starts the level. PlayChoiceDialog marks a progress
// type as started and switches to its chapter, or hands a reset to the common message box, which
// goes on to the game modes. GameModeDialog keeps the choice only in the alpha of its check lights
// until Close saves it, so CheckDown and Close must agree on them. GameModeCustomDialog writes its
// switches and slider seconds to the save at once. A mode's place in kModes is its saved number:
// hardcore is 2.
const char* const kModes[] = {"casual", "advanced", "hardcore", "custom"};
const char* const kSwitches[] = {"skip", "hint", "cursor", "plus_inv", "sparkle_area", "tutorial", "tasks", "text"};

std::string DefaultPicture(const std::string& type) {
  return "assets/levels/common/playchoice/playchoice_" + type + "_miniback";
}

}  // namespace

// --- play choice --------------------------------------------------------------

void PlayChoiceDialog::Open(const eng::Value&, const eng::Value&) {
  const Json* std_common = ProgressCommon("std");
  bool std_won = std_common && Flag(std_common, "gamewin");
  eng::Obj std_panel("spr_dialog_playchoice_std"), ext_panel("spr_dialog_playchoice_ext");
  // The second panel appears only once the main story is won: the two then stand at -230 and 230,
  // otherwise the main one is centred alone. A missing record counts as not won.
  if (std_won) {
    std_panel.x(-230);
    ext_panel.x(230).visible(true).input(true);
  } else {
    std_panel.x(0);
    ext_panel.x(0).visible(false).input(false);
  }
  // The replay mode starts from its own screen: its panel would cover the
  // main story's and take its clicks.
  eng::O("spr_dialog_playchoice_scr").visible(false).input(false);
  // The colour is read once, before the loop below can grey the label. Read at a later opening, it
  // could already be the 0.4 grey and would then be put back as the normal colour.
  if (!txt_dialog_playchoice_color) txt_dialog_playchoice_color = eng::O("txt_dialog_playchoice_std_button_reset").color();
  for (const char* t : {"std", "ext", "scr"}) {
    std::string type = t, base = "dialog_playchoice_" + type;
    const Json* pc = ProgressCommon(type);
    eng::Obj play("txt_" + base + "_button_play"), picture("spr_" + base + "_miniback");
    eng::Obj reset("spr_" + base + "_button_reset"), label("txt_" + base + "_button_reset");
    eng::Obj cover("spr_" + base + "_button_reset_off");
    if (pc && Flag(pc, "gamestart")) {
      play.text("str_dialog_playchoice_continue").font_size(16);
      std::string room = Text(pc, "currentroom");
      std::string postfix = eng::CallIf("common_impl", "GetMinibackPostfixForRoom", {room, type}).str();
      picture.res(SavedMinibackPath(Text(pc, "chapter"), room, postfix, DefaultPicture(type)));
      reset.input(true);
      const auto& c = *txt_dialog_playchoice_color;
      label.color(c[0], c[1], c[2]);
      cover.visible(false);
    } else {
      play.text("str_dialog_playchoice_play").font_size(20);
      picture.res(DefaultPicture(type));
      reset.input(false);
      label.color(0.4, 0.4, 0.4);
      cover.visible(true);
    }
  }
}

void PlayChoiceDialog::ButtonMouseDown(const std::string& button, const eng::Value& param) {
  std::string type = param.str();
  if (button == "center") Close({});
  if (button == "play") {
    const Json* pc = ProgressCommon(type);
    bool started = pc && Flag(pc, "gamestart");
    bool won = pc && Flag(pc, "gamewin");
    // A won story with no game under way goes to the reset question; one that is started, or not
    // yet won, is played directly.
    if (!started && won)
      Reset(type);
    else
      Play(type);
  }
  if (button == "reset") Reset(type);
}

void PlayChoiceDialog::Reset(const std::string& type) {
  // Has to be set before the box is answered, because MessageBox::Reset reads it to know which
  // progress to reset; an empty value there becomes "std".
  resetprogress = type;
  Show("common", eng::Value("reset"), true);
}

void PlayChoiceDialog::Play(const std::string& type) {
  Hide();
  Json& rec = Save();
  rec["currentprogress"] = type;
  CommonRecord(type)["gamestart"] = true;
  SetCursor(CURSOR_DEFAULT);
  cmn().is_inmenunow = false;
  Analytics(6);
  if (Common* c = common()) c->LevelSwitch(Text(ProgressCommon(type), "chapter"), {});
}

void PlayChoiceDialog::Close(const eng::Value&) { Hide(); }

// --- game modes ---------------------------------------------------------------

void GameModeDialog::Open(const eng::Value& param, const eng::Value&) {
  if (DialogTable* t = DialogTable::Get())
    t->ButtonsSet("gamemode", {{"newgame", {false, true, false}}, {"options", {true, false, true}}}, param.str());
  int mode = GameModeOf(Save());
  // A saved mode outside 0 to 3 would index past kModes, so the lights are left alone then.
  if (mode >= 0 && mode < 4) CheckDown(kModes[mode]);
}

void GameModeDialog::CheckDown(const std::string& mode) {
  for (const char* m : kModes) eng::O(std::string("spr_dialog_gamemode_") + m + "_check_light").alpha(mode == m ? 1 : 0);
}

void GameModeDialog::ButtonMouseDown(const std::string& button, const eng::Value& param) {
  if (button == "check") {
    CheckDown(param.str());
    if (param.str() == "custom") Show("gamemode_custom", eng::Value("gamemode"), true);
    return;
  }
  Close(eng::Value(button));
}

void GameModeDialog::Close(const eng::Value& side_arg) {
  std::string side = side_arg.is_nil() ? "" : side_arg.str();
  Hide();
  Common* c = common();
  // The right button leaves without saving. For the others the light at exactly 1 tells the mode,
  // which works because CheckDown writes just 1 or 0. This comes before the level switch below, so
  // the mode is stored by then.
  if (side != "right") {
    for (int i = 0; i < 4; ++i) {
      if (eng::O(std::string("spr_dialog_gamemode_") + kModes[i] + "_check_light").alpha() == 1) {
        Save()["gamemode"] = i;
        if (c) c->UpdateGameMode(i);
        Analytics(7, kModes[i]);
        break;
      }
    }
  }
  if (side == "left") {
    // Passing "gamemode" makes OptionsDialog::Open keep the buttons and sliders it already has.
    if (DialogTable* t = DialogTable::Get())
      if (DialogWindowHandler* o = t->Handler("options")) o->Open(eng::Value("gamemode"), {});
  }
  if (side == "center") {
    SetCursor(CURSOR_NULL);
    std::string type = CurrentProgress();
    CommonRecord(type)["gamestart"] = true;
    cmn().is_inmenunow = false;
    if (c) c->LevelSwitch(Text(ProgressCommon(type), "chapter"), {});
  }
}

// --- custom mode --------------------------------------------------------------

int GameModeCustomDialog::SecondsAt(double position) {
  // A hair of tolerance: a whole value's own position may read a hair low.
  return eng::ToInt(std::floor(75.0 * position / 218.0 + 1e-9), INT_MIN, INT_MAX - 15, 0) + 15;
}

void GameModeCustomDialog::Open(const eng::Value&, const eng::Value&) {
  if (DialogTable* t = DialogTable::Get()) t->ButtonsSet("gamemode_custom", {{"gamemode", {false, true, false}}}, "gamemode");
  // redraw is true here, so the lights follow the save without flipping any switch.
  for (const char* s : kSwitches) CheckDown(s, true);
  for (const char* s : {"hint", "skip"}) slider.Place(s, PositionOf(CustomRechargeOf(Save(), s)));
}

void GameModeCustomDialog::ButtonMouseDown(const std::string& button, const eng::Value& param) {
  if (button == "check")
    CheckDown(param.str());
  else
    Close({});
}

void GameModeCustomDialog::CheckDown(const std::string& name, bool redraw) {
  Json& custom = Ensure(Save(), {"gamemode_custom"});
  if (!redraw) custom[name] = !Truthy(Find(custom, {name}));
  eng::O("spr_dialog_gamemode_custom_" + name + "_check_light").visible(Truthy(Find(custom, {name})));
}

void GameModeCustomDialog::Close(const eng::Value&) {
  Hide();
  // The mode number stays the same, but it is applied again because the custom values behind it
  // may have changed.
  if (Common* c = common()) c->UpdateGameMode(c->GetGameMode());
}

void GameModeCustomDialog::ScrollSet(const std::string& s, double position) {
  eng::O(slider.KnobName(s)).x(position);
  // Stored as seconds under "hint_value" or "skip_value", not as a position: 0 gives 15, 109 gives
  // floor(37.5) + 15 = 52, and 218 gives 90. Open turns the saved value back into a place through
  // PositionOf.
  Ensure(Save(), {"gamemode_custom"})[s + "_value"] = SecondsAt(position);
}

}  // namespace game
