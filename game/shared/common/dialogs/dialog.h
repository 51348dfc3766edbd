// The system dialogs: one handler per dialog in the table `dialog` of
// `common`, each driving its window "wnd_dialog_" + name through the
// interface's window stack.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/module.h"

namespace game {

class Common;

class DialogWindowHandler {
 public:
  explicit DialogWindowHandler(std::string name) : name_(std::move(name)) {}
  virtual ~DialogWindowHandler() = default;
  const std::string& name() const { return name_; }

  // Fills the window before it shows; `param` is "" when none was passed.
  virtual void Open(const eng::Value& param, const eng::Value& point) = 0;
  virtual void ButtonMouseDown(const std::string& button, const eng::Value& param) = 0;
  virtual bool HasClose() const { return true; }
  // Every Close works without a side (the back key calls it so).
  virtual void Close(const eng::Value& side) { (void)side; }

 protected:
  void Hide();  // hides this dialog's window
  void Show(const std::string& dialog, const eng::Value& param, bool fromcursor);
  static Common* common();

 private:
  std::string name_;
};

// Three flags per variant: the left, centre and right buttons.
using ButtonVariants = std::map<std::string, std::array<bool, 3>>;

class MessageBox;
class AddProfileDialog;
class ProfileDialog;
class PlayChoiceDialog;
class GameModeDialog;
class GameModeCustomDialog;
class OptionsDialog;
class ToggleScreenDialog;

// The unit "dialog": the handlers by name and the two shared operations.
class DialogTable : public eng::Module {
 public:
  DialogTable();
  ~DialogTable() override;
  static DialogTable* Get();

  DialogWindowHandler* Handler(const std::string& name) const;
  template <class T>
  T* As(const std::string& name) const {
    return dynamic_cast<T*>(Handler(name));
  }
  void Add(std::unique_ptr<DialogWindowHandler> h);

  // Every control of every dialog comes here: the click sound, then the
  // handler's own ButtonMouseDown.
  void ButtonMouseDown(const std::string& dialog_name, const std::string& button, const eng::Value& param);
  void ButtonsSet(const std::string& dialog_name, const ButtonVariants& variants, const std::string& index);

  // 1 while the add-profile field shows its untouched default name.
  int newprofileclick = 0;

 private:
  std::map<std::string, std::unique_ptr<DialogWindowHandler>> handlers_;
};

// Makes the table with all nine handlers (the framework module's load).
void CreateDialogs();

// Plays a menu click ("reserved/aud_click_menu") on the effect channel.
void ButtonClickSound();

}  // namespace game
