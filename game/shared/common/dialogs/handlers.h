// The nine system dialogs.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/api.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/interface/dialog_hold.h"

namespace game {

// The common message box: one window, many types.
class MessageBox : public DialogWindowHandler {
 public:
  struct Button {
    std::string text;  // label key: the button shows "str_common_" + text
    std::string func;  // the action of this handler that the button runs
  };
  struct Type {
    std::optional<Button> left, center, right;
  };

  MessageBox();
  // The loaded level's box, nothing before the dialogs exist.
  static MessageBox* Get();
  // Opens the box with a type, growing from the cursor; closes it.
  static void ShowType(const std::string& type);
  static void CloseShown();
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;

  // The table is open: other modules add types and actions when they load.
  void AddType(const std::string& name, Type t) { buttons[name] = std::move(t); }
  void AddAction(const std::string& name, std::function<void()> f) { actions_[name] = std::move(f); }
  bool RunAction(const std::string& name);

  std::map<std::string, Type> buttons;
  std::string current;

 private:
  void NoAudio();
  void Corrupt();
  void DelProfile();
  void Reset();
  void Quit();
  void LoadData();
  void DeleteData();
  std::map<std::string, std::function<void()>> actions_;
};

class GdprDialog : public DialogWindowHandler {
 public:
  GdprDialog() : DialogWindowHandler("gdpr") {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Accept();
  void Close(const eng::Value& side) override;
};

class AddProfileDialog : public DialogWindowHandler {
 public:
  AddProfileDialog() : DialogWindowHandler("addprofile") {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;
  void Down();
  void ButtonTap(const std::string& letter);
  void BackspaceTap();
  static void ButtonFadeOn(const std::string& object);

  bool is_fromdialogprofile = false;
  static constexpr size_t kMaxName = 10;

 private:
  eng::Obj KeyPressed(const std::string& key);
};

class ProfileDialog : public DialogWindowHandler {
 public:
  ProfileDialog() : DialogWindowHandler("profile") {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  bool HasClose() const override { return false; }
  void NameDown(int n);
  void OkDown();
  void NewDown();
  void DeleteDown();

  int current = 1;
  static constexpr int profiles_count = 8;

 private:
  void PlaceFocus();
};

class PlayChoiceDialog : public DialogWindowHandler {
 public:
  PlayChoiceDialog() : DialogWindowHandler("playchoice") {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;
  void Play(const std::string& type);
  void Reset(const std::string& type);

  std::string resetprogress;
  std::optional<std::array<double, 3>> txt_dialog_playchoice_color;
};

class GameModeDialog : public DialogWindowHandler {
 public:
  GameModeDialog() : DialogWindowHandler("gamemode") {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;
  void CheckDown(const std::string& mode);
};

// A slider of a dialog: a drag object, its knob, and a travel in pixels.
struct Slider {
  std::string dialog;
  double width;
  double offx = 0;
  bool is_startdrag = false;
  std::string DragName(const std::string& s) const { return "dialog_" + dialog + "_" + s + "_scroll_slider"; }
  std::string KnobName(const std::string& s) const { return "spr_" + DragName(s); }
  double Clamp(double p) const { return p < 0 ? 0 : (p > width ? width : p); }
  // The knob jumps under the cursor.
  double DownPosition(const std::string& s) const;
  // A drag step: the knob follows the drag object.
  double DragPosition(const std::string& s);
  void Drop(const std::string& s);
  void Place(const std::string& s, double p) const;
};

// A dialog with sliders, whose scene binds each slider's mouse-down, drag
// and drop. A click on the track makes the knob jump there; a drag moves it
// with the drag object; a drop puts the drag object back onto the knob.
class SliderDialog : public DialogWindowHandler {
 public:
  SliderDialog(const std::string& name, double width) : DialogWindowHandler(name), slider{name, width} {}
  void ScrollDown(const std::string& s);
  void ScrollDrag(const std::string& s);
  void ScrollDrop(const std::string& s);
  // Moves the knob to a position and applies its value.
  virtual void ScrollSet(const std::string& s, double position) = 0;

  Slider slider;

 protected:
  virtual void OnDragStep(const std::string&) {}
  virtual void OnDrop(const std::string&) {}
};

class GameModeCustomDialog : public SliderDialog {
 public:
  GameModeCustomDialog() : SliderDialog("gamemode_custom", 218) {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;
  void CheckDown(const std::string& name, bool redraw = false);
  void ScrollSet(const std::string& s, double position) override;

  // Seconds and knob positions: every whole value comes back from its own
  // position.
  static double PositionOf(int seconds) { return (seconds - 15) * 218.0 / 75.0; }
  static int SecondsAt(double position);
};

class OptionsDialog : public SliderDialog {
 public:
  OptionsDialog() : SliderDialog("options", 195) {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;
  void CheckSet(const std::vector<std::string>& checks);
  void CheckDown(const std::string& check);
  void ScrollSet(const std::string& s, double position) override;
  void ScrollPlaySound(const std::string& s);
  void ScrollStopSound(const std::string& s);
  void GameMode();
  static void TermsDown();
  static void SupportDown();
  static void PolicyDown();

 protected:
  // The sample plays while the knob is dragged, and stops at the drop.
  void OnDragStep(const std::string& s) override { ScrollPlaySound(s); }
  void OnDrop(const std::string& s) override { ScrollStopSound(s); }

  std::map<std::string, bool> is_slider_startplay = {{"mus", false}, {"voc", false}, {"sfx", false}, {"env", false}};
  // The in-game menu pauses the level: the dialogs over it wait with it.
  DialogHold dialogs_;
};

class ToggleScreenDialog : public DialogWindowHandler {
 public:
  ToggleScreenDialog() : DialogWindowHandler("togglescreen") {}
  void Open(const eng::Value& param, const eng::Value& point) override;
  void ButtonMouseDown(const std::string& button, const eng::Value& param) override;
  void Close(const eng::Value& side) override;

  std::map<std::string, bool> is_changed;
};

// The engine's name of a slider's setting: "sfx", "env", "soundtrack",
// "voice", "gamma"; "" for other names.
std::string GetSlideType(const std::string& slider);

}  // namespace game
