/*
 * Registers the operations of the `dialog` module and routes each to a handler found by name and
 * type. A button press is reported to `common_impl` and then given to the dialog's handler, which
 * can hide its window or show another through Common. Slider presses, drags and drops all reach
 * the dialog's own ScrollSet, with Slider working out positions and keeping the drag offset
 * between steps. CreateDialogs fills the table before handing it to the engine's modules.
 */
#include "game/shared/common/dialogs/dialog.h"

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/dialogs/handlers.h"

namespace game {

void DialogWindowHandler::Hide() {
  if (Common* c = Common::Get()) c->DialogWindowHide(name_);
}

void DialogWindowHandler::Show(const std::string& dialog, const eng::Value& param, bool fromcursor) {
  if (Common* c = Common::Get()) c->DialogWindowShow(dialog, param, fromcursor);
}

Common* DialogWindowHandler::common() { return Common::Get(); }

void ButtonClickSound() { eng::Call("common_impl", "SoundSfx", {"reserved/aud_click_menu"}); }

DialogTable::DialogTable() : eng::Module("dialog") {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("ButtonMouseDown", [this](const Args& a) -> Value {
    ButtonMouseDown(Arg(a, 0).str(), Arg(a, 1).str(), Arg(a, 2));
    return {};
  });
  Def("ButtonsSet", [this](const Args& a) -> Value {
    ButtonVariants v;
    const eng::Json& t = Arg(a, 1).json();
    // Only entries with exactly three flags are kept. An index naming a dropped entry is then not
    // found, and the buttons stay as they were.
    if (t.is_object())
      for (const auto& [k, flags] : t.items())
        if (flags.is_array() && flags.size() == 3)
          v[k] = {eng::Value(flags[0]).truthy(), eng::Value(flags[1]).truthy(), eng::Value(flags[2]).truthy()};
    ButtonsSet(Arg(a, 0).str(), v, Arg(a, 2).str());
    return {};
  });
  Def("HandlerOpen", [this](const Args& a) -> Value {
    if (DialogWindowHandler* h = Handler(Arg(a, 0).str())) h->Open(Arg(a, 1), Arg(a, 2));
    return {};
  });
  Def("HandlerClose", [this](const Args& a) -> Value {
    DialogWindowHandler* h = Handler(Arg(a, 0).str());
    // The result tells the caller whether a handler took the close: false for an unknown name or a
    // dialog such as ProfileDialog, whose HasClose is false.
    if (!h || !h->HasClose()) return false;
    h->Close(Arg(a, 1));
    return true;
  });
  Def("IsWideChange", [this](const Args&) -> Value {
    auto* t = As<ToggleScreenDialog>("togglescreen");
    // A missing "widescreen" entry is created as false by the map's operator[], so an unset flag
    // reads as no change.
    return t && t->is_changed["widescreen"];
  });
  Def("OptionsCheckSet", [this](const Args& a) -> Value {
    if (auto* o = As<OptionsDialog>("options")) o->CheckSet({Arg(a, 0).str()});
    return {};
  });
  Def("FpsCheck", [](const Args& a) -> Value {
    if (Common* c = Common::Get()) c->FpsCheck(Arg(a, 0).truthy());
    return {};
  });
  Def("SetProfileCurrent", [this](const Args& a) -> Value {
    if (auto* p = As<ProfileDialog>("profile")) p->current = Arg(a, 0).integer(1);
    return {};
  });
  Def("MessageBoxAddType", [this](const Args& a) -> Value {
    auto* box = As<MessageBox>("common");
    if (!box) return {};
    // A side needs both "text" and "func"; with either missing it stays empty, so the type has no
    // button there.
    auto side = [](const Value& v) -> std::optional<MessageBox::Button> {
      const eng::Json& j = v.json();
      if (!j.is_object() || !j.contains("text") || !j.contains("func")) return std::nullopt;
      return MessageBox::Button{eng::Value(j["text"]).str(), eng::Value(j["func"]).str()};
    };
    // A type added under an existing name replaces the earlier one.
    box->AddType(Arg(a, 0).str(), {side(Arg(a, 1)), side(Arg(a, 2)), side(Arg(a, 3))});
    return {};
  });
  Def("MessageBoxAddAction", [this](const Args& a) -> Value {
    // The function is captured by value because the action runs later, when this call's arguments
    // are gone.
    Value f = Arg(a, 1);
    if (auto* box = As<MessageBox>("common")) box->AddAction(Arg(a, 0).str(), [f] { f(); });
    return {};
  });
  Def("MessageBoxRunAction", [this](const Args& a) -> Value {
    auto* box = As<MessageBox>("common");
    return box && box->RunAction(Arg(a, 0).str());
  });
  Def("AddProfileButtonTap", [this](const Args& a) -> Value {
    if (auto* d = As<AddProfileDialog>("addprofile")) d->ButtonTap(Arg(a, 0).str());
    return {};
  });
  Def("AddProfileBackspaceTap", [this](const Args&) -> Value {
    if (auto* d = As<AddProfileDialog>("addprofile")) d->BackspaceTap();
    return {};
  });
  Def("OptionsTermsDown", [](const Args&) -> Value {
    OptionsDialog::TermsDown();
    return {};
  });
  Def("OptionsSupportDown", [](const Args&) -> Value {
    OptionsDialog::SupportDown();
    return {};
  });
  Def("OptionsPolicyDown", [](const Args&) -> Value {
    OptionsDialog::PolicyDown();
    return {};
  });
  // Slider operations by dialog: "OptionsScrollDown('sfx')" and the like.
  // The operation holds its row by address, small enough for no heap block.
  using SliderOp = void (SliderDialog::*)(const std::string&);
  struct Slider {
    const char* op;
    const char* dialog;
    SliderOp scroll;
  };
  // The rows must be static: the operations registered below keep pointers to them after the
  // constructor returns.
  static const Slider kSliders[] = {
      {"OptionsScrollDown", "options", &SliderDialog::ScrollDown},
      {"OptionsScrollDrag", "options", &SliderDialog::ScrollDrag},
      {"OptionsScrollDrop", "options", &SliderDialog::ScrollDrop},
      {"GameModeCustomScrollDown", "gamemode_custom", &SliderDialog::ScrollDown},
      {"GameModeCustomScrollDrag", "gamemode_custom", &SliderDialog::ScrollDrag},
      {"GameModeCustomScrollDrop", "gamemode_custom", &SliderDialog::ScrollDrop},
  };
  for (const Slider& s : kSliders)
    Def(s.op, [this, row = &s](const Args& a) -> Value {
      // The scroll methods belong to SliderDialog itself; the differences between the two dialogs
      // come in through the virtual ScrollSet, OnDragStep and OnDrop.
      if (auto* d = As<SliderDialog>(row->dialog)) (d->*row->scroll)(Arg(a, 0).str());
      return {};
    });
}

DialogTable::~DialogTable() = default;

// Gives null when no engine is current or the table has not been put among its modules, so callers
// must check.
DialogTable* DialogTable::Get() {
  return eng::Engine::current() ? eng::E().modules().Find<DialogTable>("dialog") : nullptr;
}

// The table keeps ownership. The pointer lasts until Add replaces that name or the table is
// destroyed.
DialogWindowHandler* DialogTable::Handler(const std::string& name) const {
  auto it = handlers_.find(name);
  return it == handlers_.end() ? nullptr : it->second.get();
}

void DialogTable::Add(std::unique_ptr<DialogWindowHandler> h) {
  // The name lives in the handler, which the slot then takes.
  auto& slot = handlers_[h->name()];
  // A handler already stored under this name is destroyed here, which invalidates pointers to it.
  slot = std::move(h);
}

// `common_impl` is told of the press even when no handler has the name; that case is then logged.
void DialogTable::ButtonMouseDown(const std::string& dialog_name, const std::string& button, const eng::Value& param) {
  eng::CallIf("common_impl", "DialogButtonMouseDown", {dialog_name, button, param});
  if (DialogWindowHandler* h = Handler(dialog_name))
    h->ButtonMouseDown(button, param);
  else
    eng::Log("dialog: no handler " + dialog_name);
}

void DialogTable::ButtonsSet(const std::string& dialog_name, const ButtonVariants& variants, const std::string& index) {
  auto it = variants.find(index);
  if (it == variants.end()) return;
  // The order must match the flags: {true, false, true} turns the left and right buttons on and
  // the centre one off.
  const char* sides[] = {"left", "center", "right"};
  for (int i = 0; i < 3; ++i) {
    eng::Obj b("dialog_" + dialog_name + "_button_" + sides[i]);
    // A dialog may lack some of the three buttons. One flag drives activity, visibility and input
    // together, so a hidden button takes no clicks.
    if (b.exists()) b.active(it->second[i]).visible(it->second[i]).input(it->second[i]);
  }
}

void CreateDialogs() {
  auto table = std::make_unique<DialogTable>();
  table->Add(std::make_unique<MessageBox>());
  table->Add(std::make_unique<GdprDialog>());
  table->Add(std::make_unique<AddProfileDialog>());
  table->Add(std::make_unique<ProfileDialog>());
  table->Add(std::make_unique<PlayChoiceDialog>());
  table->Add(std::make_unique<GameModeDialog>());
  table->Add(std::make_unique<GameModeCustomDialog>());
  table->Add(std::make_unique<OptionsDialog>());
  table->Add(std::make_unique<ToggleScreenDialog>());
  // The move leaves `table` empty, so every handler has to be added before this line.
  eng::E().modules().Put(std::move(table));
}

std::string GetSlideType(const std::string& slider) {
  static const std::map<std::string, std::string> kTypes = {
      {"sfx", "sfx"}, {"env", "env"}, {"mus", "soundtrack"}, {"voc", "voice"}, {"gamma", "gamma"}};
  auto it = kTypes.find(slider);
  return it == kTypes.end() ? "" : it->second;
}

// --- sliders -----------------------------------------------------------------

double Slider::DownPosition(const std::string& s) const {
  eng::Obj knob(KnobName(s));
  // The cursor's distance from the knob in world coordinates is added to the knob's local x. With
  // the knob at 50 locally and 400 in the world, a cursor at 430 gives 80; one at 600 gives 250,
  // cut to a width of 195.
  return Clamp(knob.x() + (eng::Cursor().x - knob.world().x));
}

double Slider::DragPosition(const std::string& s) {
  eng::Obj drag(DragName(s));
  // The first step records how far the cursor is from the drag object's x, so the grab itself
  // causes no jump. With the cursor at 430 and x at 50 the offset is 380, and moving to 460 gives
  // 80.
  if (!is_startdrag) {
    offx = eng::Cursor().x - drag.x();
    is_startdrag = true;
  }
  return Clamp(eng::Cursor().x - offx);
}

void Slider::Drop(const std::string& s) {
  // Without this reset the next drag would reuse the old offset.
  is_startdrag = false;
  eng::Obj knob(KnobName(s));
  eng::Obj(DragName(s)).pos(knob.x(), knob.y());
}

// Both objects move together, so a drag that follows a click starts from the knob's new place.
void Slider::Place(const std::string& s, double p) const {
  eng::Obj(DragName(s)).x(p);
  eng::Obj(KnobName(s)).x(p);
}

void SliderDialog::ScrollDown(const std::string& s) {
  double p = slider.DownPosition(s);
  slider.Place(s, p);
  ScrollSet(s, p);
}

void SliderDialog::ScrollDrag(const std::string& s) {
  SetCursor(CURSOR_HAND);
  // The knob is moved by ScrollSet, not by Slider, so an override has to place it as well as apply
  // the value.
  ScrollSet(s, slider.DragPosition(s));
  OnDragStep(s);
}

void SliderDialog::ScrollDrop(const std::string& s) {
  slider.Drop(s);
  // The final value is taken from where the knob stands, not from the cursor, which may have left
  // the track. OnDrop runs after it has been applied.
  ScrollSet(s, eng::O(slider.KnobName(s)).x());
  OnDrop(s);
}

}  // namespace game
