/*
 * Drives a panel for timed replays, with a stopwatch, an item slot and a win display. Its methods
 * are registered by name, so scene scripts and other modules can call them. Hovering, dragging and
 * using an item change its scale and the cursor, while the slot's back fades out and in.
 * ShowWinPanel ends a run: it stops the clock through GetTime, updates the best time and resets
 * the run's progress records. Fades look their objects up by name again when they end, so an
 * object removed meanwhile does no harm.
 */
#include "game/interface/int_panelscr.h"

#include "game/interface/int_panelsgm.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/levels/common/held_lock.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

constexpr const char* kBody = "int_panelscr_root";
constexpr const char* kSlot = "spr_panelscr_slot";
constexpr const char* kSlotBack = "spr_panelscr_slot_back";
constexpr const char* kClock = "tmr_panelscr_timer_state";
constexpr const char* kWin = "obj_panelscr_winpanel";
constexpr const char* kWinPicture = "spr_panelscr_winpanel";
constexpr const char* kWinText = "txt_panelscr_winpanel";

void Cursor(int id) { eng::CallIf("common_impl", "ShCur", {id}); }

// The alpha of `o` from `from` to `to`; `end` at the end.
void Fade(eng::Obj o, double from, double to, double t, eng::Handler end = {}) {
  // When the object does not exist, `end` is never called, so a caller that must have its end step
  // has to check first.
  if (o.exists()) o.animate(eng::ch::kAlpha, {{0, 2, {from}}, {t, 2, {to}}}, std::move(end));
}

}  // namespace

const char* const IntPanelscr::kRunRecords[10] = {
    "opn_masterscr",  "opn_entrypointscr",    "opn_xmasstatuescr",    "win_xmasstatuescr", "use_scapulascr",
    "opn_entertainmentscr", "win_entertainmentscr", "use_keyscr", "opn_holidayscr",    "win_holidayscr"};

// 6000 s is 100 minutes, the first value that needs a third digit for the minutes.
std::string IntPanelscr::TimeText(double seconds) {
  return seconds >= 6000 ? "99:59" : MinutesSeconds(seconds);
}

IntPanelscr::IntPanelscr() : WidgetCore("int_panelscr") {
  Def("Enabled", this, &IntPanelscr::Enabled);
  Def("ShowAnim", this, &IntPanelscr::ShowAnim);
  Def("HideAnim", this, &IntPanelscr::HideAnim);
  Def("EnabledSlot", this, &IntPanelscr::EnabledSlot);
  Def("ShowSlot", this, &IntPanelscr::ShowSlot);
  Def("HideSlot", this, &IntPanelscr::HideSlot);
  Def("PopupShow", this, &IntPanelscr::PopupShow);
  Def("PopupHide", this, &IntPanelscr::PopupHide);
  Def("ItemStartDrag", this, &IntPanelscr::ItemStartDrag);
  Def("UseItem", this, &IntPanelscr::UseItem);
  Def("StartTimer", this, &IntPanelscr::StartTimer);
  Def("GetTime", this, &IntPanelscr::GetTime);
  Def("ButtonMouseEnter", this, &IntPanelscr::ButtonMouseEnter);
  Def("ButtonMouseLeave", this, &IntPanelscr::ButtonMouseLeave);
  Def("MouseDownClose", this, &IntPanelscr::MouseDownClose);
  Def("ShowWinPanel", this, &IntPanelscr::ShowWinPanel);
  Def("HideWinPanel", this, &IntPanelscr::HideWinPanel);
  // Accepts the call and does nothing.
  Def("SetExtended", eng::Fn([](const eng::Args&) -> eng::Value { return {}; }));
}

void IntPanelscr::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  // It keeps its scene positions on wide screens.
  Listen(eng::msg::kTextureUpdate, [](eng::Json&) {});
  std::string self = name();
  // A message without "pause" counts as 0 and leaves the panel active.
  Listen(eng::msg::kLevelPause, [self](eng::Json& p) { eng::O(self).active(Num(&p, "pause", 0) == 0); });
  hovered_.clear();
  // A flag left set by a fade that never ended would make ShowAnim or HideAnim return at once from
  // then on.
  show_running_ = hide_running_ = false;
}

// Switches the body in one step, without a fade, and leaves the running flags alone.
void IntPanelscr::Enabled(bool on) {
  if (eng::Exists(kBody)) eng::O(kBody).visible(on).input(on).alpha(on ? 1 : 0);
}

// A second call during the fade is ignored, so the alpha does not jump back to 0. Input comes on
// only when the fade has ended.
void IntPanelscr::ShowAnim(const std::string&) {
  eng::Obj b(kBody);
  if (show_running_ || !b.exists()) return;
  show_running_ = true;
  b.input(false).visible(true);
  std::string self = name();
  Fade(b, 0, 1, SHOW_TIME, [self] {
    // Looks the panel up by name, because it may be gone by the time the fade ends.
    if (auto* p = eng::E().modules().Find<IntPanelscr>(self)) p->show_running_ = false;
    if (eng::Exists(kBody)) eng::O(kBody).input(true);
  });
}

void IntPanelscr::HideAnim(const std::string&) {
  eng::Obj b(kBody);
  if (hide_running_ || !b.exists()) return;
  hide_running_ = true;
  b.input(false).visible(true).active(true);
  std::string self = name();
  Fade(b, 1, 0, SHOW_TIME, [self] {
    if (auto* p = eng::E().modules().Find<IntPanelscr>(self)) p->hide_running_ = false;
    if (eng::Exists(kBody)) eng::O(kBody).visible(false);
  });
}

void IntPanelscr::EnabledSlot(bool on) {
  if (eng::Exists(kSlot)) eng::O(kSlot).visible(on).input(on);
}

void IntPanelscr::ShowSlot() {
  eng::Obj s(kSlot);
  if (!s.exists()) return;
  s.active(true).visible(true).input(false);
  Fade(s, 0, 1, SHOW_TIME, [] {
    if (eng::Exists(kSlot)) eng::O(kSlot).input(true);
  });
}

// Ends by making the slot inactive, which is why ShowSlot activates it before fading.
void IntPanelscr::HideSlot() {
  eng::Obj s(kSlot);
  if (!s.exists()) return;
  s.active(true).visible(true).input(false);
  Fade(s, 1, 0, SHOW_TIME, [] {
    if (eng::Exists(kSlot)) eng::O(kSlot).active(false).visible(false);
  });
}

// Starts from the current scale, so a change that cuts into a running one does not jump.
void IntPanelscr::ScaleItem(const std::string& item, double to) {
  eng::Obj o(item);
  if (o.exists()) o.animate(eng::ch::kScale, {{0, 0, {o.scale_x(), o.scale_y()}}, {SHOW_ANIM_TIME, 0, {to, to}}});
}

void IntPanelscr::FadeSlotBack(double from, double to) {
  eng::Obj back(kSlotBack);
  if (back.exists()) back.animate(eng::ch::kAlpha, {{0, 0, {from}}, {SHOW_ANIM_TIME, 0, {to}}});
}

// Shows the popup text and enlarges the item it belongs to. The item's name is kept in hovered_
// for PopupHide, which gets no argument.
void IntPanelscr::PopupShow(const std::string& text_id) {
  eng::CallIf("interface", "PopupShow", {text_id});
  // "pop_inv_key" names the item "inv_key".
  std::string word;
  size_t first = text_id.find('_');
  size_t second = first == std::string::npos ? first : text_id.find('_', first + 1);
  // For "pop_inv_key" the second underscore is at 7 and no third is found; the length is then huge
  // and substr stops at the end, giving "key". "pop_inv_key_2" gives "key" as well.
  if (second != std::string::npos) word = text_id.substr(second + 1, text_id.find('_', second + 1) - second - 1);
  hovered_ = "inv_" + word;
  ScaleItem(hovered_, ITEM_SCALE_FOCUS);
  Cursor(CURSOR_GET);
}

void IntPanelscr::PopupHide() {
  eng::CallIf("interface", "PopupHide");
  ScaleItem(hovered_, ITEM_SCALE);
  Cursor(CURSOR_DEFAULT);
}

// Lifts the item out of the slot: full scale, the slot's back faded out and the cursor set to
// CURSOR_NULL. UseItem reverses all three.
void IntPanelscr::ItemStartDrag(const std::string& item) {
  ScaleItem(item, ITEM_SCALE_FLY);
  FadeSlotBack(1, 0);
  Cursor(CURSOR_NULL);
  eng::CallIf("common_impl", "SoundSfx", {"reserved/aud_get"});
}

void IntPanelscr::UseItem(const std::string& item) {
  Cursor(CURSOR_DEFAULT);
  eng::CallIf("common_impl", "UseItem", {item});
  // The item is looked up only after the use, so one that no longer exists is skipped.
  ScaleItem(item, ITEM_SCALE);
  FadeSlotBack(0, 1);
}

void IntPanelscr::StartTimer(double seconds) {
  if (eng::Exists(kClock)) eng::O(kClock).clock_start(seconds);
}

// Reading also stops the clock, so this cannot be used to peek at a running time. Without a clock
// the result is 0.
double IntPanelscr::GetTime() {
  eng::Obj clock(kClock);
  if (!clock.exists()) return 0;
  clock.timer_stop();
  return clock.clock_value();
}

void IntPanelscr::ButtonMouseEnter(const std::string& glow) {
  Cursor(CURSOR_HAND);
  eng::Obj g(glow);
  // The time shrinks with the way left to go: from alpha 0.4 the glow takes 0.3 * 0.6 = 0.18 s.
  // Leaving at 0.4 takes 0.12 s.
  if (g.exists()) g.animate(eng::ch::kAlpha, {{0, 2, {g.alpha()}}, {MOUSE_OVER_ANIM_TIME * (1 - g.alpha()), 2, {1}}});
}

void IntPanelscr::ButtonMouseLeave(const std::string& glow) {
  Cursor(CURSOR_DEFAULT);
  eng::Obj g(glow);
  if (g.exists()) g.animate(eng::ch::kAlpha, {{0, 1, {g.alpha()}}, {MOUSE_OVER_ANIM_TIME * g.alpha(), 1, {0}}});
}

void IntPanelscr::MouseDownClose() {
  // Called only to stop the clock, before the timers are saved.
  GetTime();
  eng::CallIf("common_impl", "SaveInterfaceTimers");
  Save()["is_scr"] = true;
  Save()["MOD_MASTERSCR_GOTO_ROOM"] = false;
  // Comes last, after the save data has been written.
  eng::Call("common", "LevelSwitch", {"menu", "game"});
}

// Shows the result of a run and prepares the records for the next one.
void IntPanelscr::ShowWinPanel() {
  SharedLock lock = TakeShared();
  ShowAnim("show");
  eng::Obj win(kWin);
  if (win.exists()) {
    win.active(true).visible(true).input(true);
    Fade(win, 0, 1, 0.5, [lock] { lock->Release(); });
  } else {
    // Without the win object no fade will end, so the lock is released here.
    lock->Release();
  }
  eng::Obj pic(kWinPicture);
  if (pic.exists()) pic.animate(eng::ch::kScale, {{0, 2, {1.2, 1.2}}, {0.5, 2, {1, 1}}});

  eng::Json& common = CommonRecord("scr");
  double time = GetTime();
  common["time"] = time;
  // A missing best time reads as -1, so the first run sets it. Later only a shorter time replaces
  // it: with a best of 95, a run of 80 becomes the best and one of 120 does not.
  double besttime = Real(&common, "besttime").value_or(-1);
  if (besttime < 0 || time < besttime) besttime = time;
  common["besttime"] = besttime;
  eng::Log("replay time " + eng::Value(time).str() + "; best time " + eng::Value(besttime).str());
  if (eng::Exists(kWinText)) eng::O(kWinText).param(0, TimeText(time)).param(1, TimeText(besttime));
  // Only the best time outlasts this method; the run's own time has been passed to the text
  // already.
  common["time"] = 0;

  eng::CallIf("interface", "TaskPanelHide");
  eng::CallIf("interface", "ItemPanelHide");
  eng::CallIf("interface", "WidgetSetInput", {"InterfaceWidget_BtnHint", false});
  eng::CallIf("interface", "WidgetSetVisible", {"InterfaceWidget_BtnHint", false, true});
  eng::Json& scr = EnsureObject(Save(), {"progress", "scr"});
  // Each record is replaced as a whole, so whatever else it held is dropped with it.
  for (const char* event : kRunRecords) scr[event] = {{"done", 0}, {"start", 0}};
  CommonRecord("scr")["cur_room"] = "rm_entrypointscr";
}

// Leaves through the room's own go_back; the panel's objects are not changed here.
void IntPanelscr::HideWinPanel() { eng::CallIf("rm_masterscr", "go_back"); }

}  // namespace game
