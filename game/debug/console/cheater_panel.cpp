// The panel's fixed controls, the command field and its on-screen keyboard.
#include <array>
#include <cstdio>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/textcall.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

using namespace cheat;

namespace {
constexpr const char* kField = "ted_cheater_execute";
constexpr const char* kKeys = "cheater_console_keyboard_keys";
// These words are spliced into object names, so "room" yields both spr_cheater_room_back and
// cheater_room_list. ButtonDown, Close, HeightChange and InitButtons loop over this array, and a
// new entry needs scene objects named in the same way.
const std::array<const char*, 3> kLists = {"room", "progress", "execute"};

// Changes the red channel alone and writes green and blue back as they were, so a tint set on
// those channels survives a hover. A missing object is ignored.
void Red(const std::string& obj, double r) {
  eng::Obj o(obj);
  if (!o.exists()) return;
  auto c = o.color();
  o.color(r, c[1], c[2]);
}

// Four rows of eleven places; "zz" keeps the label the scene gives the key.
using KeyTable = std::array<std::array<const char*, 11>, 4>;
const KeyTable kAbc = {{
    {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "zz"},
    {"a", "s", "d", "f", "g", "h", "j", "k", "l", "zz", "zz"},
    {"shift", "z", "x", "c", "v", "b", "n", "m", "zz", "zz", "zz"},
    {"zz", ",", "zz", ".", "zz", "zz", "zz", "zz", "zz", "zz", "zz"},
}};
const KeyTable k123 = {{
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "zz"},
    {"#", "/", "{", "}", "(", ")", "*", ":", "\"", "zz", "zz"},
    {"shift", "[", "]", "+", "=", "-", "_", ";", "zz", "zz", "zz"},
    {"zz", ",", "zz", ".", "zz", "zz", "zz", "zz", "zz", "zz", "zz"},
}};
// Shift raises the letters; on the digits' layout it turns only two keys.
std::string Shifted(bool letters, const std::string& key) {
  if (letters) {
    // Only a single a to z is raised, "q" to "Q". Longer entries such as "shift" and "zz", and the
    // comma and full stop, come back unchanged, so KeyboardUpdate can still compare the result
    // with "zz".
    const bool lower = key.size() == 1 && key[0] >= 'a' && key[0] <= 'z';
    return lower ? std::string(1, static_cast<char>(key[0] - 'a' + 'A')) : key;
  }
  if (key == "/") return "\\";
  if (key == "\"") return "'";
  return key;
}
// How many places in each row get mouse handlers in InitKeyboard. This is fewer than the eleven
// columns of KeyTable, whose remaining places hold "zz", so the two must be kept in step when a
// key is added.
constexpr int kRowKeys[4] = {11, 9, 9, 4};

// Row and column count from 1, as in the scene's names: the ninth key of the third row is "3_9".
// KeyTable counts from 0, hence the -1 where it is read.
std::string KeyName(int r, int c) { return std::to_string(r) + "_" + std::to_string(c); }
}  // namespace

// --- buttons ----------------------------------------------------------------------

void Cheater::ButtonMouseEnter(const std::string& part, const std::string& name) {
  SetCursorShape(CURSOR_HAND);
  Red("spr_cheater_" + part + "_" + name, 0);
}

void Cheater::ButtonMouseLeave(const std::string& part, const std::string& name) {
  SetCursorShape(CURSOR_DEFAULT);
  // The "back" sprites rest at red 0.9 and the others at 1, so the name decides which value undoes
  // the 0 set on entering.
  Red("spr_cheater_" + part + "_" + name, name == "back" ? 0.9 : 1);
}

void Cheater::InitButtons() {
  // The strings are captured by value because the handlers run long after the caller's temporaries
  // are gone.
  auto hover = [this](const std::string& obj, const std::string& part, const std::string& name) {
    eng::O(obj)
        .on(eng::Ev::Enter, [this, part, name] { ButtonMouseEnter(part, name); })
        .on(eng::Ev::Leave, [this, part, name] { ButtonMouseLeave(part, name); });
  };
  auto click = [](const std::string& obj, std::function<void()> f) { eng::O(obj).on(eng::Ev::Down, std::move(f)); };
  click("cheater_close", [this] { Close(); });
  click("spr_cheater_sound_back", [this] { SoundOnOff(); });
  hover("spr_cheater_sound_back", "sound", "back");
  click("spr_cheater_skip_back", [this] { SkipVideo(); });
  hover("spr_cheater_skip_back", "skip", "back");
  click("spr_cheater_mode_back", [this] { ChangeMode(); });
  hover("spr_cheater_mode_back", "mode", "back");
  for (const char* list : kLists) {
    const std::string spr = std::string("spr_cheater_") + list + "_back";
    click(spr, [this, l = std::string(list)] { ButtonDown(l); });
    hover(spr, list, "back");
  }
  click("spr_cheater_progress_step", [this] { ProgressStep(); });
  hover("spr_cheater_progress_step", "progress", "step");
  click("spr_cheater_progress_check_back", [this] { ProgressCheckDown(); });
  // The part and name are joined with underscores, so "progress_check" and "back" address the same
  // sprite as the first argument.
  hover("spr_cheater_progress_check_back", "progress_check", "back");
  for (const char* type : {"progress", "room"})
    for (const char* side : {"left", "right"}) {
      const std::string arrow = std::string("obj_cheater_") + type + "_arrow_" + side;
      click(arrow, [this, s = std::string(side), t = std::string(type)] { MoveList(s, t); });
      eng::O(arrow)
          .on(eng::Ev::Enter, [] { SetCursorShape(CURSOR_LEFT); })
          .on(eng::Ev::Leave, [] { SetCursorShape(CURSOR_DEFAULT); });
    }
  click("spr_cheater_console_clear", [this] { ConsoleClearDown(); });
  hover("spr_cheater_console_clear", "console", "clear");
  click("spr_cheater_console_keyboard", [this] { KeyboardToggle(); });
  // This icon rests at red 0.9 although its name is not "back". ButtonMouseLeave would return it
  // to 1, so it has handlers of its own.
  eng::O("spr_cheater_console_keyboard")
      .on(eng::Ev::Enter,
          [] {
            SetCursorShape(CURSOR_HAND);
            Red("spr_cheater_console_keyboard", 0);
          })
      .on(eng::Ev::Leave, [] {
        SetCursorShape(CURSOR_DEFAULT);
        Red("spr_cheater_console_keyboard", 0.9);
      });
  // Enter in the command field and Enter in a review note share one handler. ReviewTextEditingDone
  // finishes the note if one is being edited and otherwise runs the command.
  eng::O(kField).on(eng::Ev::TextEnter, [this] { ReviewTextEditingDone(); });
  eng::O("ted_cheater_default_review_field_text").on(eng::Ev::TextEnter, [this] { ReviewTextEditingDone(); });
  eng::O("obj_cheater_default_review_field").on(eng::Ev::Down, [this] { ReviewMark(); });
  // The main button's own handlers; the test-function list takes it over.
  click("spr_cheater_but", [this] { ButDown(); });
}

// Refreshes the version line, flips the frame-rate readout and sets which groups can be used. The
// progress and room groups are hidden and take no input in the menu, while the execute group is
// shown in either case.
void Cheater::ButDown() {
  eng::Engine& e = eng::E();
  const std::string project = e.config().Str("project_version", "unknown");
  if (eng::Exists("txt_cheater_current_version"))
    eng::O("txt_cheater_current_version").literal("ver: " + e.platform().facts.engine_version + " / " + project);
  ShowFPS(!eng::O("tmr_cheater_fps").timer_playing());
  // An unset is_inmenunow counts as being outside the menu, so the progress and room groups are
  // then shown.
  const bool menu = cmn().is_inmenunow.value_or(false);
  for (const char* group : {"cheater_progress", "cheater_room"})
    if (eng::Exists(group)) eng::O(group).visible(!menu).input(!menu);
  if (eng::Exists("cheater_execute")) eng::O("cheater_execute").visible(true).input(true);
}

// Makes the lists exclusive: the selected one is toggled and the others are closed in the same
// pass. Pressing "room" while the progress list is open therefore closes progress and opens room.
void Cheater::ButtonDown(const std::string& selected) {
  for (const char* list : kLists) {
    const std::string panel = std::string("cheater_") + list + "_list";
    bool open = false;
    if (list == selected) {
      open = !eng::O(panel).visible();
      // The closing object takes input only while a list is open. It is set in the selected list's
      // turn alone, so the turns of the closed lists cannot switch it off again.
      if (eng::Exists("cheater_close")) eng::O("cheater_close").input(open);
      // The list is filled before it becomes visible below, and only on opening, so closing does
      // no work on its contents.
      if (open) {
        if (selected == "room") ShowRooms();
        if (selected == "progress") ShowProgress();
        if (selected == "execute") eng::Log("ShowConsole");
      }
    }
    if (eng::Exists(panel)) eng::O(panel).visible(open).input(open);
    eng::Obj spr(std::string("spr_cheater_") + list + "_back");
    if (spr.exists()) {
      auto c = spr.color();
      // Blue 0 marks the open list's button and blue 1 a closed one. Red is left to the hover
      // handlers.
      spr.color(c[0], c[1], open ? 0 : 1);
    }
  }
}

// Closes through ButtonDown, whose toggle turns a visible list off and also resets the button's
// colour and the closing object's input. With no list visible nothing happens.
void Cheater::Close() {
  for (const char* list : kLists)
    if (eng::O(std::string("cheater_") + list + "_list").visible()) return ButtonDown(list);
}

// One number drives the whole layout, as a vertical scale and as a position. With h 30 the lists
// sit at 40, the lower controls at -40 and the button group at 20; with h 10 these become 20, -20
// and 0.
void Cheater::HeightChange() {
  const double h = is_ipad_ ? 30 : 10;
  auto sy = [](const std::string& obj, double v) {
    eng::Obj o(obj);
    if (o.exists()) o.scale(o.scale_x(), v);
  };
  auto y = [](const std::string& obj, double v) {
    if (eng::Exists(obj)) eng::O(obj).y(v);
  };
  for (const char* l : kLists) {
    sy(std::string("spr_cheater_") + l + "_back", h);
    y(std::string("cheater_") + l + "_back", h);
    y(std::string("cheater_") + l + "_list", h + 10);
  }
  for (const char* g : {"progress_check", "console_clear", "console_keyboard"}) {
    sy(std::string("spr_cheater_") + g, h);
    y(std::string("cheater_") + g, -h - 10);
  }
  sy("spr_cheater_but", h);
  y("spr_cheater_but", h);
  y("cheater_buttons", h - 10);
}

void Cheater::ChangeMode() {
  is_ipad_ = !is_ipad_;
  HeightChange();
}

void Cheater::SkipVideo() {
  // The click is passed on only when the video dialog's module and object are both present and the
  // object takes input, so pressing skip with no video running does nothing.
  if (eng::Mod("int_dialog_video") && eng::Exists("int_dialog_video") && eng::O("int_dialog_video").input())
    eng::Call("int_dialog_video", "SkipClick");
}

void Cheater::SoundOnOff() {
  sound_on_ = !sound_on_;
  // Every volume entry is overwritten, with 0.7 or 0. The earlier levels are not remembered, so
  // switching the sound back on gives 0.7 throughout.
  for (double& v : eng::E().display().volume) v = sound_on_ ? 0.7 : 0;
}

void Cheater::ControlButtons(double mode, double skip, double sound) {
  const std::pair<const char*, double> opts[] = {
      {"spr_cheater_mode_back", mode}, {"spr_cheater_skip_back", skip}, {"spr_cheater_sound_back", sound}};
  // Maps 0..1 to a grey of 0.5..1: a value of 0 gives half brightness and 1 gives full. Only the
  // colour changes; the buttons' input is left alone.
  for (const auto& [obj, v] : opts)
    if (eng::Exists(obj)) eng::O(obj).color(v / 2 + 0.5, v / 2 + 0.5, v / 2 + 0.5);
}

// --- the command field and the keyboard ---------------------------------------------

void Cheater::InitKeyboard() {
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= kRowKeys[r - 1]; ++c) {
      const std::string key = KeyName(r, c);
      eng::O("spr_cheater_console_keyboard_keys_" + key)
          .on(eng::Ev::Down, [this, key] { KeyDown(key); })
          .on(eng::Ev::Enter,
              [key] {
                SetCursorShape(CURSOR_HAND);
                Red("spr_cheater_console_keyboard_keys_" + key, 0);
              })
          .on(eng::Ev::Leave, [key] {
            SetCursorShape(CURSOR_DEFAULT);
            Red("spr_cheater_console_keyboard_keys_" + key, 1);
          });
    }
  auto special = [](const std::string& key, std::function<void()> f) {
    eng::O("spr_cheater_console_keyboard_keys_" + key).on(eng::Ev::Down, std::move(f));
  };
  // The loop above has already bound Down on these five keys to plain typing. The registrations
  // here are for the same event and come after it, so keep this order.
  special("1_11", [this] { Backspace(); });
  special("3_1", [this] { ShiftDown(); });
  special("3_9", [this] {
    ConsoleDown();
    KeyboardToggle();
  });
  special("4_1", [this] { KeyboardSwitch(); });
  // The space is passed explicitly because this key's table entry is "zz": its label is never
  // rewritten and is not what should be typed.
  special("4_3", [this] { KeyDown("4_3", " "); });
}

void Cheater::KeyDown(const std::string& key, const std::string& ch) {
  // Without an explicit character the key types whatever its label shows at that moment. Layout
  // and shift are thus applied already by KeyboardUpdate, and the labels must be current before a
  // key is pressed.
  std::string c = ch.empty() ? eng::O("txt_cheater_console_keyboard_keys_" + key).text() : ch;
  eng::Obj field(kField);
  if (field.exists()) field.literal(field.text() + c);
  // Shift lasts for one character. Toggling it here also redraws the labels in their unshifted
  // form.
  if (shift_ == "shift") ShiftDown();
}

void Cheater::KeyboardUpdate() {
  const bool letters = layout_ == "abc", shifted = shift_ == "shift";
  const KeyTable& t = letters ? kAbc : k123;
  for (int r = 1; r <= 4; ++r)
    for (int c = 1; c <= 11; ++c) {
      const std::string key = t[r - 1][c - 1];
      const std::string entry = shifted ? Shifted(letters, key) : key;
      eng::Obj label("txt_cheater_console_keyboard_keys_" + KeyName(r, c));
      // The tables have eleven places in each row but the scene has fewer keys, so a place without
      // a label object is passed over.
      if (entry != "zz" && label.exists()) label.literal(entry);
    }
}

void Cheater::ShiftDown() {
  shift_ = shift_ == "usual" ? "shift" : "usual";
  KeyboardUpdate();
}

void Cheater::KeyboardSwitch() {
  if (eng::Exists("txt_cheater_console_keyboard_keys_4_1"))
    eng::O("txt_cheater_console_keyboard_keys_4_1").literal(layout_);
  layout_ = layout_ == "abc" ? "123" : "abc";
  shift_ = "usual";
  KeyboardUpdate();
}

// A character typed on a physical keyboard may take several bytes: the whole
// character goes.
void Cheater::Backspace() {
  eng::Obj field(kField);
  if (!field.exists()) return;
  std::string t = field.text();
  if (t.empty()) return;
  PopCharacter(t);
  field.literal(t);
}

void Cheater::KeyboardToggle() {
  eng::Obj keys(kKeys);
  const bool show = !keys.visible();
  keys.visible(show).input(show);
  layout_ = "abc";
  shift_ = "usual";
  if (show) KeyboardUpdate();
}

void Cheater::ConsoleClearDown() {
  if (eng::Exists(kField)) eng::O(kField).literal("");
  eng::Log("ConsoleClearDown");
}

void Cheater::ConsoleDown() {
  eng::Log("ConsoleDown");
  RunCommand();
  eng::Log("Code executed: " + eng::O(kField).text());
}

// A command is one textual call of a module operation, the form the scene
// data hands the engine; anything else is refused.
void Cheater::RunCommand() {
  const std::string text = eng::O(kField).text();
  // The parse serves only as a gate. Its result is dropped and the unchanged text is handed on as
  // a handler.
  if (!eng::ParseTextCall(text)) {
    eng::Log("ERROR console can't execute '" + text + "'");
    return;
  }
  eng::E().Run(eng::Handler(text), "cheater console");
}

}  // namespace game
