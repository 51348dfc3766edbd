// The phone's touch debug panel: a button bar, event and place lists with a
// typed filter, an info strip and a log of the trace.
#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/profiles.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/port.h"
#include "game/shared/common/common.h"
#include "game/shared/common/dialogs/dialog.h"
#include "game/shared/common/dialogs/handlers.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using eng::Args;
using eng::Value;
using namespace cheat;

namespace {
constexpr const char* kRoot = "wnd_dialog_cheater";
constexpr const char* kBar = "wnd_dialog_cheater_button";
constexpr const char* kListFull = "obj_dialog_cheater_list_full";
constexpr const char* kList = "obj_dialog_cheater_list";
constexpr const char* kKeyboard = "obj_dialog_cheater_keyboard";
constexpr const char* kFilter = "txt_dialog_cheater_keyboard";
constexpr const char* kResult = "txt_dialog_cheater_keyboard_info";
constexpr const char* kThumb = "spr_dialog_cheater_scroll";
constexpr const char* kFpsTimer = "tmr_dialog_cheater_fps";
constexpr const char* kLogWin = "wnd_dialog_cheater_log_win";
constexpr const char* kLogText = "txt_dialog_cheater_log_text";
constexpr const char* kLogButton = "wnd_dialog_cheater_log";
// Bound in bytes, not characters. Collect trims the log back to it after each line it adds.
constexpr size_t kLogMax = 5000;
// Counted in code points, so a two-byte letter takes one place of the fifteen.
constexpr size_t kFilterMax = 15;
constexpr double kRowPitch = 32;
constexpr int kRowsInView = 16;
// The thumb's range in scene units. ScrollSetup divides the hidden part of a list by it and
// CheIOS_drag clamps to it, so both must use the same figure.
constexpr double kThumbTravel = 474;

// Looks the module up by name at call time and gives null when the name leads to no CheaterIos.
// The row, timer and trace callbacks use it instead of capturing this, so they do not hold a
// pointer that can outlive the module.
CheaterIos* Self() { return dynamic_cast<CheaterIos*>(eng::Mod("cheater_ios")); }

// Switches alpha, input, active and visible together, so a hidden panel takes no taps. A name
// without an object is skipped.
void Panel(const std::string& name, bool on) {
  eng::Obj o(name);
  if (o.exists()) o.alpha(on ? 1 : 0).input(on).active(on).visible(on);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx). The two bytes C3 A9 give 1,
// because A9 & 0xC0 is 0x80.
size_t CodePoints(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
}  // namespace

// Registers the names under which scene handlers and other modules call in, such as
// "cheater_ios.CheIOS_LogHide()". The void methods are wrapped with the comma operator: the method
// runs first, then an empty Value is returned.
CheaterIos::CheaterIos() : Module("cheater_ios") {
  Def("Init", [this](const Args&) -> Value { return Init(), Value(); });
  Def("CheIOS_Cheater", [this](const Args& a) -> Value { return CheIOS_Cheater(eng::Arg(a, 0).str()), Value(); });
  Def("CheIOS_ProgressFind", [this](const Args& a) -> Value { return CheIOS_ProgressFind(eng::Arg(a, 0).truthy()); });
  // Missing arguments become 0, and CheIOS_ProgressExecute(0, 0) marks nothing and only runs the
  // queue.
  Def("CheIOS_ProgressExecute", [this](const Args& a) -> Value {
    return CheIOS_ProgressExecute(eng::Arg(a, 0).integer(0), eng::Arg(a, 1).integer(0)), Value();
  });
  Def("CheIOS_progress_update", [this](const Args&) -> Value { return CheIOS_progress_update(), Value(); });
  Def("CheIOS_room_update", [this](const Args&) -> Value { return CheIOS_room_update(), Value(); });
  Def("CheIOS_clk", [this](const Args&) -> Value { return CheIOS_clk(), Value(); });
  Def("CheIOS_drag", [this](const Args&) -> Value { return CheIOS_drag(), Value(); });
  Def("CheIOS_dragdrop", [](const Args&) -> Value { return {}; });
  Def("CheIOS_ButtonTap", [this](const Args& a) -> Value { return CheIOS_ButtonTap(eng::Arg(a, 0).str()), Value(); });
  Def("CheIOS_BackspaceTap", [this](const Args&) -> Value { return CheIOS_BackspaceTap(), Value(); });
  // Takes no argument: the key to flash is last_key_, which CheIOS_ButtonTap sets before it calls
  // this by name. Before the first tap it is empty and nothing is animated.
  Def("CheIOS_ButtonFadeOn", [this](const Args&) -> Value {
    if (!last_key_.empty())
      eng::O("wnd_cheater_ios_keyboard_" + last_key_)
          .animate("color", {{0, 0, {1, 1, 1}}, {0.15, 0, {0.6, 0.6, 0.6}}, {0.3, 0, {1, 1, 1}}});
    return {};
  });
  Def("CheIOS_ButtonFadeOff", [](const Args&) -> Value { return {}; });
  Def("CheIOS_fps", [this](const Args&) -> Value { return CheIOS_fps(), Value(); });
  Def("CheIOS_checkFps", [this](const Args&) -> Value { return CheIOS_checkFps(), Value(); });
  Def("init_log_switch", [this](const Args&) -> Value { return init_log_switch(), Value(); });
  Def("CheIOS_LogShow", [this](const Args&) -> Value { return CheIOS_LogShow(), Value(); });
  Def("CheIOS_LogHide", [this](const Args&) -> Value { return CheIOS_LogHide(), Value(); });
  Def("CheIOS_LogScrollDrag", [this](const Args&) -> Value { return CheIOS_LogScrollDrag(), Value(); });
  // The drag moves only the sprite. On release the object that takes the drag is put where the
  // sprite ended, so the next drag starts from there.
  Def("CheIOS_LogScrollDragDrop", [](const Args&) -> Value {
    eng::O("obj_dialog_cheater_scroll_log_drag")
        .pos(eng::O("spr_dialog_cheater_scroll_log_drag").x(), eng::O("spr_dialog_cheater_scroll_log_drag").y());
    return {};
  });
  Def("example_function", [](const Args&) -> Value {
    eng::Log("сheater_ios.example_function");
    eng::CallIf("common_impl", "AndroidBackPressed");
    return {};
  });
  Def("CheIOS_example", [](const Args&) -> Value { return eng::CallIf("common_impl", "AndroidBackPressed"), Value(); });
  // The getter reads the member on each access, so a script sees the present scroll ratio and not
  // the one at construction.
  DefField("value", [this] { return Value(value); });
  DefField("log_text", [this] { return Value(log_text); });
}

CheaterIos::~CheaterIos() = default;

void CheaterIos::Init() {
  eng::O(kRoot).attach(eng::InterfaceRoot());
  eng::O(kRoot).input(true).alpha(1).pos(0, 0);
  // The bar's alpha is also its state: the "visible" command compares it with 1 to choose between
  // showing and hiding, so the bar starts as hidden here.
  eng::O(kBar).alpha(0).input(false);
  Panel(kListFull, false);
  eng::O("wnd_dialog_cheater_button_example").on(eng::Ev::Down, "cheater_ios.example_function()");
}

// Runs one button's command. The finish flag, the drag switch and the tap reset come first, then
// the button flashes, then the command is dispatched.
void CheaterIos::CheIOS_Cheater(const std::string& dir) {
  static const std::map<std::string, std::string> kFlash = {
      {"hint", "wnd_dialog_cheater_hint"},     {"next", "wnd_dialog_cheater_next"},
      {"visible", "spr_dialog_cheater_visible"}, {"level1", "wnd_dialog_cheater_f1"},
      {"level2", "wnd_dialog_cheater_f2"},     {"level3", "wnd_dialog_cheater_f3"},
      {"level4", "wnd_dialog_cheater_f4"},     {"levelscr", "wnd_dialog_cheater_f5"},
      {"levelalt", "wnd_dialog_cheater_f6"},   {"rooms", "wnd_dialog_cheater_rooms"},
      {"progress", "wnd_dialog_cheater_progress"}, {"finish", "wnd_dialog_cheater_finish"},
  };
  // Sets gamewin in the common record of both the "std" and "ext" progress. EnsureObject gives the
  // object to write into, and no later branch handles "finish" beyond its flash.
  if (dir == "finish")
    for (const char* t : {"std", "ext"}) EnsureObject(Save(), {"progress", t, "common"})["gamewin"] = true;
  // Neither drag command is in kFlash, so both end at the lookup below once the flag is set.
  if (dir == "drag1" || dir == "drag0") eng::E().platform().touch_drag = dir == "drag1";
  if (Port* p = Port::Get()) p->TapDown(0.1);
  auto flash = kFlash.find(dir);
  // A command must have an entry in kFlash to get past this point. A new button added only to the
  // branches below would do nothing.
  if (flash == kFlash.end()) return;
  if (eng::Exists(flash->second))
    eng::O(flash->second).animate("alpha", {{0, 0, {1}}, {0.2, 0, {0.5}}, {0.4, 0, {1}}});
  // An unset flag counts as not in the menu. In the menu "rooms" and "progress" flash but open no
  // list.
  const bool menu = cmn().is_inmenunow.value_or(false);
  static const std::map<std::string, int> kChapters = {{"level1", 112}, {"level2", 113}, {"level3", 114},
                                                       {"level4", 115}, {"levelscr", 116}, {"levelalt", 117}};
  if (dir == "hint") {
    eng::CallIf("interface", "ButtonHintReload", {0});
    eng::CallIf("int_button_hint_impl", "ChangeToStatic");
  } else if (dir == "next") {
    Step();
  } else if (auto ch = kChapters.find(dir); ch != kChapters.end()) {
    ChapterStart(ch->second);
  } else if (dir == "rooms" && !menu) {
    // The rows are built before the panel is shown. The keyboard stays hidden because Filter works
    // on event rows only.
    CheIOS_room_update();
    Panel(kListFull, true);
    Panel(kKeyboard, false);
  } else if (dir == "progress" && !menu) {
    CheIOS_progress_update();
    Panel(kListFull, true);
    Panel(kKeyboard, true);
  } else if (dir == "visible") {
    // CheIOS_fps also restarts the fps timer through CheIOS_checkFps. It therefore has to run
    // before the hiding branch, whose timer_stop would otherwise be undone.
    CheIOS_fps();
    CheIOS_LogHide();
    if (eng::O(kBar).alpha() == 1) {
      eng::O(kFpsTimer).timer_stop();
      eng::O("txt_dialog_cheater_fps").literal("Show");
      eng::O(kBar).alpha(0).input(false);
      CheIOS_clk();
    } else {
      eng::O("txt_dialog_cheater_fps").literal("Hide");
      eng::O(kBar).alpha(1).input(true);
      // In these four rooms the hint, next, rooms and progress buttons are greyed to 0.5 and take
      // no input. Their state is worked out again each time the bar is shown.
      const std::string shown = ShownRoom();
      const bool off = shown == "rm_menu" || shown == "rm_sequel" || shown == "rm_extra" || shown == "rm_intro";
      for (const char* b : {"wnd_dialog_cheater_hint", "wnd_dialog_cheater_next", "wnd_dialog_cheater_rooms",
                            "wnd_dialog_cheater_progress"}) {
        if (!eng::Exists(b)) continue;
        eng::O(b).input(!off);
        const double c = off ? 0.5 : 1;
        eng::O(b).color(c, c, c);
      }
    }
  }
}

// Makes sure a profile exists before the chapter key is sent. Add is tried only when the list is
// empty, and the profile setup runs only when it returns nonzero; the key is sent in either case.
void CheaterIos::ChapterStart(int code) {
  eng::Profiles& p = eng::E().profiles();
  if (p.List().empty() && p.Add("Cheater") != 0) {
    DialogTable* t = DialogTable::Get();
    // The dialog may be absent, so its selection is set only when found. The list size is read
    // after Add.
    if (ProfileDialog* plist = t ? t->As<ProfileDialog>("profile") : nullptr)
      plist->current = static_cast<int>(p.List().size());
    eng::Call("common", "ProfileSetIos", {"Cheater", true});
  }
  eng::Send("Engine_DebugKey", {{"key", code}});
}

// Finds the first event in list order that is not done and gives its name or its number counted
// from 1. With the first of three done it gives 2. When all are done it gives the last one, so the
// result alone does not tell that something is left; with no events the Value is empty.
Value CheaterIos::CheIOS_ProgressFind(bool is_need_get_number) const {
  const auto& names = ProgressNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (!IsDone(names[i])) return is_need_get_number ? Value(static_cast<double>(i + 1)) : Value(names[i]);
  if (names.empty()) return {};
  return is_need_get_number ? Value(static_cast<double>(names.size())) : Value(names.back());
}

namespace {
// The panel writes `done` itself and leaves `start` and the rest of the
// done bookkeeping alone.
void MarkAndQueue(const std::string& e) {
  // An event without a record gets no mark, but its subscribers are queued all the same.
  if (eng::Json* r = Record(e)) (*r)["done"] = 1;
  cmn().AddSubscribersToQueue(e);
}
// Kept apart from MarkAndQueue so that a run of events is marked in full before the queue is
// executed once for the current room.
void RunCurrentQueue() { cmn().ExecuteQueue(CurrentRoom()); }
}  // namespace

// Finishes just the first open event. The queue is run even when none was open.
void CheaterIos::Step() {
  for (const std::string& e : ProgressNames())
    if (!IsDone(e)) {
      MarkAndQueue(e);
      break;
    }
  RunCurrentQueue();
}

// Marks events first to last, both counted from 1 and both included: 3 and 5 handle names[2] to
// names[4]. A last past the end stops at the final event. A first below 1 or above last marks
// nothing.
void CheaterIos::CheIOS_ProgressExecute(int first, int last) {
  const auto& names = ProgressNames();
  if (first >= 1 && first <= last)
    for (int i = first; i <= static_cast<int>(names.size()); ++i) {
      // Done events are passed over, so their subscribers are not queued a second time.
      if (!IsDone(names[i - 1])) MarkAndQueue(names[i - 1]);
      if (i == last) break;
    }
  RunCurrentQueue();
}

// Replaces the list node, so the rows of the next build go under a fresh one. The y of -233 is the
// unscrolled position and must match the base in CheIOS_drag.
void CheaterIos::ListFrame() {
  if (eng::Exists(kList)) eng::O(kList).del();
  eng::Obj list = eng::Create(eng::Kind::Node, kList, eng::O("obj_dialog_cheater_full"));
  list.alpha(1).input(true).visible(true).active(true).pos(0, -233);
}

// Sets value, the distance the list moves for one unit of thumb travel. With 46 rows, 30 lie out
// of view: 30 * 32 = 960, and 960 / 474 is about 2.03. Up to 16 rows fit, so value is 0 and the
// bar is switched off.
void CheaterIos::ScrollSetup(int rows) {
  const double travel = (rows - kRowsInView) * kRowPitch;
  eng::Obj bar("obj_dialog_cheater_scroll_full");
  if (travel < 1) {
    value = 0;
    if (bar.exists()) bar.input(false).alpha(0);
  } else {
    value = travel / kThumbTravel;
    if (bar.exists()) bar.input(true).alpha(1);
  }
}

namespace {
// Builds one row. n goes into the object names and k, counted from 1, sets the height, so rows can
// close up while keeping their event number. The sprite is returned for its click handler, and the
// text on top has input off.
eng::Obj MakeRow(const std::string& kind, int n, int k, const std::string& text) {
  const std::string num = std::to_string(n);
  eng::Obj node = eng::Create(eng::Kind::Node, "obj_dialog_cheater_" + kind + "_" + num, eng::O(kList));
  node.pos(0, kRowPitch * (k - 1));
  eng::Obj spr = eng::Create(eng::Kind::Sprite, "spr_dialog_cheater_" + kind + "_" + num, node);
  spr.res("assets/levels/common/cheater_ios/back_list").size(240, 30).pos(0, 0).input(true);
  eng::Obj t = eng::Create(eng::Kind::Text, "txt_dialog_cheater_" + kind + "_" + num, node);
  t.font("assets/levels/common/cheater_ios/font").font_size(17).pos(-110, 0).z(1).input(false).literal(text);
  if (k % 2 == 0) spr.color(0.5, 0.5, 0.5);
  // Comes after the striping so that a "win_" row keeps its tint on even lines too.
  if (Contains(text, "win_")) spr.color(1.0, 0.7, 0.7);
  return spr;
}
}  // namespace

// Lists the open events without gaps. If event 1 is done, event 2 has n = 2 but k = 1.
void CheaterIos::CheIOS_progress_update() {
  ListFrame();
  int k = 0;
  const auto& names = ProgressNames();
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& e = names[i];
    if (IsDone(e)) continue;
    const int n = static_cast<int>(i) + 1;
    eng::Obj spr = MakeRow("progress", n, ++k, e);
    spr.on(eng::Ev::Down, [n] {
      CheaterIos* c = Self();
      if (!c) return;
      // The start is looked up at tap time, so a tap finishes each open event from the first one
      // through this row. An empty result from the find turns into 0 and marks nothing.
      c->CheIOS_ProgressExecute(c->CheIOS_ProgressFind(true).integer(0), n);
      // This hides the list without deleting it. The row whose handler is running stays until
      // ListFrame replaces the list.
      c->CheIOS_clk();
    });
    eng::Obj t("txt_dialog_cheater_progress_" + std::to_string(n));
    if (Contains(e, "win_") || Contains(e, "opn_"))
      t.color(1.0, 0.7, 0.7);
    else if (Contains(e, "vid_") || Contains(e, "clk_"))
      t.color(0.7, 0.7, 1.0);
    else if (Contains(e, "use_"))
      t.color(0.7, 1.0, 0.7);
  }
  // Takes the count of rows built, not of all events, or the list would scroll past its end.
  ScrollSetup(k);
  // Text still in the filter field is applied to the new rows.
  Filter();
}

void CheaterIos::CheIOS_room_update() {
  ListFrame();
  const auto& names = RoomNames();
  for (size_t i = 0; i < names.size(); ++i) {
    // A copy, since the click handler captures the name and runs long after the loop.
    const std::string r = names[i];
    const int n = static_cast<int>(i) + 1;
    MakeRow("room", n, n, r).on(eng::Ev::Down, [r] {
      GotoPlace(r);
      if (CheaterIos* c = Self()) c->CheIOS_clk();
    });
    eng::Obj t("txt_dialog_cheater_room_" + std::to_string(n));
    if (Contains(r, "mg_"))
      t.color(1, 0.7, 0.7);
    else if (Contains(r, "ho_"))
      t.color(0.7, 0.7, 1);
  }
  ScrollSetup(static_cast<int>(names.size()));
}

// Closes the lists and resets filter, result line, thumb and ratio together. The next list opens
// at its top, so a thumb left lower down would not match it.
void CheaterIos::CheIOS_clk() {
  if (eng::Exists(kFilter)) eng::O(kFilter).literal("");
  if (eng::Exists(kResult)) eng::O(kResult).literal("").color(1, 1, 0);
  Panel(kListFull, false);
  if (eng::Exists(kThumb)) eng::O(kThumb).y(0);
  Panel(kKeyboard, false);
  value = 0;
}

// Moves thumb and list as one. Cursor y 135 is the top of the track; with 46 rows the full travel
// of 474 takes the list from -233 to -1193.
void CheaterIos::CheIOS_drag() {
  const double y = std::clamp(eng::Cursor().y - 135, 0.0, kThumbTravel);
  eng::O(kThumb).y(y);
  if (eng::Exists(kList)) eng::O(kList).y(-233 - y * value);
}

// Dims the rows of not-done events that do not hold the filter text.
void CheaterIos::Filter() {
  const std::string f = eng::Exists(kFilter) ? eng::O(kFilter).text() : "";
  auto undim = [] {
    // Tints the row nodes, not their sprites, so the stripe and "win_" colours set on the sprites
    // stay as they are.
    for (eng::Obj row : eng::O(kList).children()) row.color(1, 1, 1);
  };
  if (f.empty()) {
    if (eng::Exists(kResult)) eng::O(kResult).literal("").color(1, 1, 0);
    return undim();
  }
  int found = 0;
  const auto& names = ProgressNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (IsDone(names[i])) continue;
    // The number is the event's place in the whole list, the same n that MakeRow put into the
    // name.
    eng::Obj row("obj_dialog_cheater_progress_" + std::to_string(i + 1));
    // A plain, case-sensitive substring match. For "win" with use_a and win_b open, use_a is
    // dimmed and the line reads "Found: 1".
    const bool hit = names[i].find(f) != std::string::npos;
    found += hit;
    if (row.exists()) hit ? row.color(1, 1, 1) : row.color(0.3, 0.3, 0.3);
  }
  if (found == 0) {
    if (eng::Exists(kResult)) eng::O(kResult).literal("Not Found").color(1, 0, 0);
    // Without a hit all rows go back to full colour, so the list is not left dark.
    return undim();
  }
  if (eng::Exists(kResult)) eng::O(kResult).literal("Found: " + std::to_string(found)).color(1, 1, 0);
}

void CheaterIos::CheIOS_ButtonTap(const std::string& ch) {
  // Must be set before the fade is called, which reads it to find the key's window.
  last_key_ = ch;
  eng::PlaySound("assets/levels/common/keyboard/aud_enter_name", eng::SoundChannel::Effect);
  CallIf("CheIOS_ButtonFadeOn");
  eng::Obj filter(kFilter);
  if (!filter.exists()) return;
  if (CodePoints(filter.text()) >= kFilterMax) return;
  const std::string key = "wnd_cheater_ios_keyboard_" + ch;
  // Adds the last byte of the key's window name: "a" adds "a", and an empty ch adds the underscore
  // that ends the prefix.
  filter.literal(filter.text() + key.substr(key.size() - 1));
  Filter();
}

void CheaterIos::CheIOS_BackspaceTap() {
  eng::PlaySound("assets/levels/common/keyboard/aud_enter_name", eng::SoundChannel::Effect);
  CallIf("CheIOS_ButtonFadeOn");
  eng::Obj filter(kFilter);
  if (!filter.exists()) return;
  std::string t = filter.text();
  PopCharacter(t);
  filter.literal(t);
  // Run after each deletion, since a shorter text can match more rows; an emptied field clears the
  // dimming.
  Filter();
}

// Fills the info strip. The room falls back to the shown one and the sub-room to the name from
// int_complex_inv when the first source is empty.
void CheaterIos::CheIOS_fps() {
  std::string room = CurrentRoom();
  if (room.empty()) room = ShownRoom();
  if (eng::Exists("txt_dialog_cheater_room")) eng::O("txt_dialog_cheater_room").literal(room);
  std::string sub = CurrentSubRoom();
  if (sub.empty()) sub = eng::CallIf("int_complex_inv", "GetCurrentName").str();
  if (eng::Exists("txt_dialog_cheater_sub")) eng::O("txt_dialog_cheater_sub").visible(true).literal(sub);
  const auto& names = ProgressNames();
  if (!names.empty() && ProgressCommon(CurrentProgress())) {
    for (const std::string& e : names)
      if (Record(e) && !IsDone(e)) {
        eng::O("txt_dialog_cheater_info_prog").visible(true).literal(e);
        break;
      }
    const std::string chapter = Text(ProgressCommon(CurrentProgress()), "chapter");
    eng::Obj level("txt_dialog_cheater_info_level");
    if (chapter.empty())
      level.literal("").visible(false);
    else
      level.visible(true).literal(chapter);
  }
  CheIOS_checkFps();
}

void CheaterIos::CheIOS_checkFps() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", eng::E().display().fps);
  // Keeps the first two characters: 59.94 is shown as "59".
  if (eng::Exists("txt_dialog_cheater_fps_check")) eng::O("txt_dialog_cheater_fps_check").literal(std::string(buf).substr(0, 2));
  eng::Obj t(kFpsTimer);
  if (t.exists()) {
    // Each run starts the timer again with this method as its callback, so the reading repeats
    // every 0.1 s until the "visible" command stops it.
    t.timer_start(0.1, [] {
      if (CheaterIos* c = Self()) c->CheIOS_checkFps();
    });
    t.timer_background();
  }
  eng::E().platform().Service("release_unused_resources");
}

// Appends a trace line behind the separator " \n", then drops the oldest lines until the log fits
// kLogMax.
void CheaterIos::Collect(const std::string& line) {
  log_text += " \n" + line;
  // Done before the size check, because each tab grows to four bytes. The loop ends since the
  // replacement holds no tab.
  for (size_t at; (at = log_text.find('\t')) != std::string::npos;) log_text.replace(at, 1, "    ");
  while (log_text.size() > kLogMax) {
    // The search starts at 2 to step over the separator the log begins with. In " \nab \ncd" it
    // finds 4, and the erase leaves " \ncd", again starting with a separator.
    const size_t next = log_text.find(" \n", 2);
    if (next == std::string::npos) {
      // One line alone over the bound keeps its newest bytes, cut where a
      // character begins.
      size_t from = log_text.size() - kLogMax;
      while (from < log_text.size() && (static_cast<unsigned char>(log_text[from]) & 0xC0) == 0x80) ++from;
      log_text.erase(0, from);
      break;
    }
    log_text.erase(0, next);
  }
}

// From here on trace lines reach Collect. CheIOS_LogShow calls it too, so the log also starts at
// its first showing.
void CheaterIos::init_log_switch() {
  eng::E().trace().SetCollector([](const std::string& line) {
    if (CheaterIos* c = Self()) c->Collect(line);
  });
}

void CheaterIos::CheIOS_LogShow() {
  init_log_switch();
  Panel(kLogWin, true);
  // A snapshot: Collect changes log_text but not this object, so later lines appear when the log
  // is shown again.
  if (eng::Exists(kLogText)) eng::O(kLogText).literal(log_text);
  eng::O(kLogButton).on(eng::Ev::Down, "cheater_ios.CheIOS_LogHide()");
}

void CheaterIos::CheIOS_LogHide() {
  if (eng::Exists(kLogWin)) eng::O(kLogWin).visible(false).input(false);
  // Show and hide each hand the button the opposite command, which makes it a toggle.
  eng::O(kLogButton).on(eng::Ev::Down, "cheater_ios.CheIOS_LogShow()");
  for (const char* o : {"spr_dialog_cheater_scroll_log_drag", "obj_dialog_cheater_scroll_log_drag"})
    if (eng::Exists(o)) eng::O(o).pos(0, -276);
  // Only the displayed text is cleared; log_text keeps its lines for the next showing. The y of 0
  // goes with the thumb's top position of -276.
  if (eng::Exists(kLogText)) eng::O(kLogText).literal("").y(0);
}

// Maps cursor y from 135 to 716 onto the thumb from -276 to 305, and moves the text up by the same
// share of its height. At 425.5 that is half the height.
void CheaterIos::CheIOS_LogScrollDrag() {
  const double y = std::clamp(eng::Cursor().y, 135.0, 716.0);
  eng::O("spr_dialog_cheater_scroll_log_drag").y(-276 + (y - 135));
  eng::Obj t(kLogText);
  if (t.exists()) t.y(-t.h() * (y - 135) / (716 - 135));
}

}  // namespace game
