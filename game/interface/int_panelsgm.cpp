/*
 * Runs the panel by looking up scene objects by name and passing over those the scene lacks. The
 * constructor registers the operations under names, and Init puts the state back to no quest and
 * step 0. The quest and the bar step change at once in the members, while the icon and the bar
 * catch up by animation. The time runs in a clock object; SetTimer copies it into the save record,
 * draws it and arms a one-second timer that calls SetTimer again. Closing stops the clock first,
 * then saves, then switches level.
 */
#include "game/interface/int_panelsgm.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/engine.h"
#include "engine/messages.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/button_hover.h"

namespace game {

namespace {

constexpr const char* kBody = "int_panelsgm_root";
constexpr const char* kHolder = "spr_panelsgm_ico_panel_anm";
constexpr const char* kQuest = "spr_panelsgm_ico_panel_quest";
constexpr const char* kQuestGray = "spr_panelsgm_ico_panel_quest_gray";
constexpr const char* kCount = "txt_panelsgm_ico_panel";
constexpr const char* kClock = "tmr_panelsgm_timer_state";
constexpr const char* kTick = "tmr_panelsgm_timer_check";
constexpr const char* kClockText = "txt_panelsgm_timer";
constexpr const char* kBar = "spr_panelsgm_progress_bar";
constexpr const char* kIconDir = "assets/interface/resources/int_panelsgm/ico_task_";

// The x an object has at zero widescreen offset, and the way it moves as the offset grows. With an
// offset of 100 the icon panel goes from -415 to -515 and the close button from 458 to 558.
struct AnchorRow {
  const char* obj;
  double x;
  double direction;
};
constexpr AnchorRow kAnchors[] = {
    {"spr_panelsgm_ico_panel", -415, -1}, {"spr_panelsgm_timer_back", 411, 1}, {"spr_panelsgm_panel_close", 458, 1}};

HoverLook Glow(const std::string& button) {
  return {{"spr_panelsgm_panel_" + button + "_focus"}, "", "aud_guidance"};
}

}  // namespace

std::string MinutesSeconds(double seconds) {
  double s = std::floor(seconds);
  // Written as a negated test so that a NaN, which fails every comparison, also becomes 0.
  if (!(s >= 0)) s = 0;
  int whole = eng::ToInt(s, 0, 1000000, 0);
  char buf[32];
  // Minutes are not carried into hours: 3725 seconds give "62:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
  return buf;
}

// The cap comes before the formatting, so 4000 seconds read as 59:59.
std::string IntPanelsgm::ClockText(double seconds) { return MinutesSeconds(std::min(seconds, kClockStop)); }

// The saved clock: a clock past its stop stands at the stop, as the level
// starts it; one that is no time reads as nought.
double IntPanelsgm::SavedClock() {
  return std::min(Real(ProgressCommon("sgm"), "time", 0, std::numeric_limits<double>::max()).value_or(0), kClockStop);
}

IntPanelsgm::IntPanelsgm() : WidgetCore("int_panelsgm") {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("Enabled", this, &IntPanelsgm::Enabled);
  Def("SetCurQuest", this, &IntPanelsgm::SetCurQuest);
  Def("SetCurQuestGray", this, &IntPanelsgm::SetCurQuestGray);
  Def("StartTimer", this, &IntPanelsgm::StartTimer);
  Def("SetTimer", this, &IntPanelsgm::SetTimer);
  Def("GetTime", this, &IntPanelsgm::GetTime);
  Def("SetPrgBar", this, &IntPanelsgm::SetPrgBar);
  Def("AnimPrgBar", this, &IntPanelsgm::AnimPrgBar);
  Def("MouseDownClose", this, &IntPanelsgm::MouseDownClose);
  // The comma operator runs the hover, drops its result and hands back an empty Value.
  Def("ButtonMouseEnter", eng::Fn([](const Args& a) -> Value { return ButtonHover(Glow(Arg(a, 0).str()), true), Value(); }));
  Def("ButtonMouseLeave",
      eng::Fn([](const Args& a) -> Value { return ButtonHover(Glow(Arg(a, 0).str()), false), Value(); }));
  Def("ShowAnim", this, &IntPanelsgm::ShowAnim);
  Def("HideAnim", this, &IntPanelsgm::HideAnim);
  Def("SetExtended", eng::Fn([](const Args&) -> Value { return {}; }));
  // Given as functions, not values, so that a read yields the present state; with no quest the
  // field is an empty Value.
  DefField("CurQuestShowed", [this] { return quest_ ? Value(*quest_) : Value(); });
  DefField("SetPrgBarNow", [this] { return Value(bar_step_); });
}

void IntPanelsgm::Init(const eng::Value& z) {
  AttachToInterface(z.num(0));
  std::string self = name();
  // The handler keeps the panel's name and not its pointer, so a message that finds no such panel
  // does nothing.
  Listen(eng::msg::kTextureUpdate, [self](eng::Json&) {
    if (auto* p = eng::E().modules().Find<IntPanelsgm>(self)) p->Anchor();
  });
  // The clock holds while the level is paused.
  Listen(eng::msg::kLevelPause, [self](eng::Json& p) { eng::O(self).active(Num(&p, "pause", 0) == 0); });
  quest_.reset();
  bar_step_ = 0;
  Anchor();
  // The scene's close button calls the panel's own operations; this one
  // button has nothing of its own to do.
  if (eng::Exists("btn_panelsgm"))
    for (eng::Ev ev : {eng::Ev::Down, eng::Ev::Enter, eng::Ev::Leave}) eng::O("btn_panelsgm").on(ev, [] {});
  // The panel starts hidden and deaf to input until Enabled(true).
  Enabled(false);
}

// Sets each x from the table instead of shifting the present one, so repeated texture updates
// don't add up.
void IntPanelsgm::Anchor() {
  double offset = WideScreenOffset();
  for (const AnchorRow& a : kAnchors)
    if (eng::Exists(a.obj)) eng::O(a.obj).x(a.x + a.direction * offset);
}

void IntPanelsgm::Enabled(bool on) {
  if (eng::Exists(kBody)) eng::O(kBody).visible(on).input(on);
}

// Fills the grey icon along with the coloured one, so SetCurQuestGray has only an alpha to fade.
void IntPanelsgm::PutQuest(const std::string& quest, const std::string& text) {
  if (eng::Exists(kQuest)) eng::O(kQuest).res(kIconDir + quest);
  if (eng::Exists(kQuestGray)) eng::O(kQuestGray).res(kIconDir + quest + "_gray");
  if (eng::Exists(kCount)) eng::O(kCount).text(text);
}

// Starts from the present x, so the caller decides where the holder comes in from.
void IntPanelsgm::SlideQuestIn() {
  if (eng::Exists(kHolder)) eng::O(kHolder).animate(eng::ch::kX, {{0, 2, {eng::O(kHolder).x()}}, {kQuestSlideTime, 2, {0}}});
}

// Slides the holder left by its own width and changes the icon only at the end, when it has left
// its place. An empty next leaves it there. Without a holder nothing is slid or written.
void IntPanelsgm::SlideQuestOut(std::optional<std::string> next, const std::string& text) {
  eng::Obj h(kHolder);
  if (!h.exists()) return;
  std::string self = name();
  h.animate(eng::ch::kX, {{0, 2, {h.x()}}, {kQuestSlideTime, 2, {-h.w()}}}, [self, next, text] {
    auto* p = eng::E().modules().Find<IntPanelsgm>(self);
    if (!p || !next) return;
    p->PutQuest(*next, text);
    p->SlideQuestIn();
  });
}

// An empty name means no quest. From none to a quest slides in; the same quest again only rewrites
// icon and text in place; another quest, or none, slides the old one out first; none to none does
// nothing.
void IntPanelsgm::SetCurQuest(const std::string& quest_in, const std::string& text) {
  std::optional<std::string> quest;
  if (!quest_in.empty()) quest = quest_in;
  if (!quest_ && quest) {
    if (eng::Exists(kHolder)) eng::O(kHolder).x(-eng::O(kHolder).w());
    PutQuest(*quest, text);
    SlideQuestIn();
  } else if (quest_ && quest == quest_) {
    PutQuest(*quest, text);
  } else if (quest_ || quest) {
    SlideQuestOut(quest, text);
  }
  // Set last, because the branches above compare against the quest shown before.
  quest_ = quest;
}

void IntPanelsgm::SetCurQuestGray(bool gray) {
  eng::Obj g(kQuestGray);
  if (g.exists()) g.animate(eng::ch::kAlpha, {{0, 0, {g.alpha()}}, {0.4, 0, {gray ? 1.0 : 0.0}}});
}

void IntPanelsgm::StartTimer(double seconds) {
  if (eng::Exists(kClock)) eng::O(kClock).clock_start(seconds);
  SetTimer();
}

void IntPanelsgm::SetTimer() {
  // Returning here also skips the re-arming below, so without a progress record the ticking ends
  // until SetTimer is called again.
  if (!Find(Save(), {"progress"})) return;
  eng::Obj clock(kClock);
  double t;
  if (clock.exists()) {
    t = clock.clock_value();
    CommonRecord("sgm")["time"] = t;
  } else {
    t = SavedClock();
  }
  // Whole seconds decide: 3598.9 still runs, 3599.0 stops.
  if (std::floor(t) >= kClockStop && clock.exists()) clock.timer_stop();
  if (eng::Exists(kClockText)) eng::O(kClockText).text(ClockText(t));
  std::string self = name();
  // The clock's shown seconds tick on for ever: nothing waits for them.
  if (eng::Exists(kTick)) {
    eng::O(kTick).timer_start(1, [self] { eng::CallIf(self, "SetTimer"); });
    eng::O(kTick).timer_background();
  }
}

// Reading the time also stops the clock, so this is no harmless getter. Without a clock object it
// answers with the saved time.
double IntPanelsgm::GetTime() {
  eng::Obj clock(kClock);
  if (!clock.exists()) return SavedClock();
  clock.timer_stop();
  return clock.clock_value();
}

void IntPanelsgm::SetPrgBar(int step) {
  // Kept even when the scene has no bar, since AnimPrgBar counts on from it.
  bar_step_ = step;
  eng::Obj bar(kBar);
  if (!bar.exists()) return;
  eng::Rect c = bar.crop();
  bar.crop(c.x, c.y, BarWidth(step), c.h);
}

// Grows the bar by one step, from 1 to 83 wide when going from step 1 to 2. The step is raised
// before the animation, so SetPrgBarNow already reads the new one while the bar still moves.
void IntPanelsgm::AnimPrgBar(const eng::Value& end) {
  eng::CallIf("common_impl", "SoundSfx", {"aud_progress"});
  // Kept on into the level switch the end starts: a bare lock, no step's.
  if (end.is_fn()) eng::CallIf("common_impl", "Lock", {1});
  int n = bar_step_;
  bar_step_ = n + 1;
  if (bar_step_ == 6) SlideQuestOut(std::nullopt, "");
  eng::Obj bar(kBar);
  if (!bar.exists()) {
    // With no bar to animate the end is called straight away, so whatever waits for it still goes
    // on.
    end();
    return;
  }
  bar.animate("croprect_w", {{0, 0, {BarWidth(n)}}, {0.5, 0, {BarWidth(n + 1)}}}, [end] { end(); });
}

void IntPanelsgm::MouseDownClose() {
  // Called for its side effect: the clock must stand still before the timers are saved.
  GetTime();
  eng::CallIf("common_impl", "SoundSfx", {"aud_click_menu"});
  eng::CallIf("common_impl", "SaveInterfaceTimers");
  eng::E().profiles().Save();
  eng::E().SaveSettings();
  // After the save: these reach the disk at a later save point.
  Save()["is_sgm"] = true;
  Save()["MOD_MASTERSCR_GOTO_ROOM"] = false;
  eng::Call("common", "LevelSwitch", {"levelscr"});
}

// Runs from the hidden position whatever the present x, and reports no end; the id is unused.
void IntPanelsgm::ShowAnim(const std::string&) {
  if (eng::Exists(kBody))
    eng::O(kBody).animate(eng::ch::kX, {{0, 2, {HIDE_POSITION}}, {SHOW_TIME, 2, {SHOW_POSITION}}});
}

void IntPanelsgm::HideAnim(const std::string&) {
  if (eng::Exists(kBody))
    eng::O(kBody).animate(eng::ch::kX, {{0, 1, {SHOW_POSITION}}, {SHOW_TIME, 1, {HIDE_POSITION}}});
}

}  // namespace game
