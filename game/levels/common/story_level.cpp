/*
 * Sets up what story levels share at their start and runs their tutorial tips. Widget rows go to
 * the interface, and the global game table is rebuilt from the level's places, events and tasks.
 * Tutorials::Setup then adds the tips to that table, so it has to follow BuildStoryGame, which
 * resets it. Offer or ShowStep makes a tip current and shows it through Place and Show; Close,
 * Disable and SpecialDisable end it. A tip is marked done as an event of its own name, and
 * `current_` tells Release what to give back.
 */
#include "game/levels/common/story_level.h"

#include <algorithm>
#include <deque>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"
#include "game/shared/interface/interface.h"
#include "game/shared/interface/widget.h"
#include "game/shared/interface/widget_types.h"

namespace game {

namespace {

// Each row is a widget type, the interface operation that adds it ("" for the plain WidgetAdd) and
// its z. Rows are added from top to bottom.
const WidgetRow kStoryWidgets[] = {
    {InterfaceWidget_Pause, "", 1800},
    {InterfaceWidget_BtnMenu, "", 12},
    {InterfaceWidget_BtnHint, "", 11},
    {InterfaceWidget_BtnSkip, "", 11},
    {InterfaceWidget_BtnInfo, "", 9},
    {InterfaceWidget_BtnReset, "", 9},
    {InterfaceWidget_Inventory, "", 9},
    {InterfaceWidget_TaskPanel, "", 9},
    {InterfaceWidget_Effects, "", std::nullopt},  // the ninth: z 9
    {InterfaceWidget_DialogHo, "", 30},
    {InterfaceWidget_BtnLock, "ButtonLockAdd", std::nullopt},  // 0, inside the bar
    {InterfaceWidget_Lock, "LockAdd", std::nullopt},           // 1490 by the adder
    {InterfaceWidget_FrameSubroom, "", 8},
    {InterfaceWidget_ItemPanel, "", 9},
    {InterfaceWidget_Popup, "", 17},
    {InterfaceWidget_BlackBarText, "", 1500},
    {InterfaceWidget_Dialog, "", 30},
    {InterfaceWidget_DialogVideo, "", 30},
    {InterfaceWidget_DialogStory, "", 30},
    {InterfaceWidget_DialogCharacter, "", 30},
    {InterfaceWidget_Window, "", std::nullopt},  // 1444
    {InterfaceWidget_Tutorial, "", 30},
    {InterfaceWidget_Map, "", 16},
    {InterfaceWidget_BtnMap, "", 13},
    {InterfaceWidget_PanelNotification, "PanelNotificationAdd", 10},
    {InterfaceWidget_StrategyGuide, "", 30},
    {InterfaceWidget_BtnGuide, "", 12},
    {InterfaceWidget_ComplexInv, "ComplexInvAdd", 9},
    {InterfaceWidget_Dialog_Hint, "DialogHintAdd", 20},
    {InterfaceWidget_PanelHoPair, "PanelhopairAdd", 9},
    {InterfaceWidget_Button_Task, "ButtonTaskAdd", 20},  // inside the bar's task holder
    // Under the zoom-in frame (8): its announcement lies where the frame's
    // close button is, and a press there closes the zoom-in.
    {InterfaceWidget_Dialog_Task, "DialogTaskAdd", 7},
};

const char* const kTipWidgets[] = {InterfaceWidget_BtnMenu, InterfaceWidget_BtnMap, InterfaceWidget_BtnGuide};
// The first timer is only stopped and resumed here; the second is the one HoldPanel starts for its
// delay.
constexpr const char* kPanelTimer = "tmr_int_panel_notification";
constexpr const char* kTipPanelTimer = "tmr_tutorial_panel_notification";

}  // namespace

void AddStoryWidgets() { AddWidgets(kStoryWidgets); }

void AddWidgets(std::span<const WidgetRow> rows) {
  for (const WidgetRow& w : rows) {
    eng::Args args;
    // Tests the first character, so an adder must be "" and not null. A named adder gets the z
    // alone, or no argument: the LockAdd row calls LockAdd with an empty list.
    if (*w.adder) {
      if (w.z) args.push_back(*w.z);
      // An adder that is not there yet adds nothing, as its widget would not.
      eng::CallIf("interface", w.adder, args);
    } else if (Interface* itf = Interface::Get()) {
      itf->WidgetAdd(w.type, w.z ? eng::Value(*w.z) : eng::Value());
    } else {
      args.push_back(w.type);
      if (w.z) args.push_back(*w.z);
      eng::CallIf("interface", "WidgetAdd", args);
    }
  }
}

void BuildStoryGame(const std::vector<std::string>& places, const std::vector<std::string>& progress,
                    const eng::Json& tasks) {
  GameTable& g = G();
  // The last level's lists lend their strings' blocks to this one's names,
  // which a repeated start copies into them without a block of its own.
  std::vector<std::string> rooms = std::move(g.room_names);
  EventList events = std::move(g.progress_names);
  rooms = places;
  events.Edit() = progress;
  // Clears every field left by the last level, so the two lists have to be moved out before it and
  // put back after it.
  g = GameTable();
  g.built = true;
  g.room_names = std::move(rooms);
  g.progress_names = std::move(events);
  g.has_relations = true;
  g.level_tasks = tasks;
}

void AfterStoryLoad() {
  eng::CallIf("interface", "ArrInvPlus");
  eng::CallIf("interface", "KeyUpdate");
  eng::CallIf("interface", "WidgetSetInput", {InterfaceWidget_BtnGuide, true});
  eng::CurrentProfile cur = eng::E().profiles().Current();
  if (eng::Exists("txt_int_dialog_character")) eng::O("txt_int_dialog_character").param(0, cur.name);
  eng::CallIf("interface", "CheckPuzzles");
  eng::CallIf("interface", "CheckMorphing");
  ld().SetGHOMask();
}

// --- tips ------------------------------------------------------------------

eng::Json TutorialRecord::ToJson() const {
  // Optional keys are written only when set, so a missing key means off. `gamemodeoff` is tested
  // for presence, so mode 0 is written too.
  eng::Json j{{"pos_x", pos_x}, {"pos_y", pos_y}};
  if (!arrows.empty()) {
    eng::Json list = eng::Json::array();
    for (const TipArrow& a : arrows) list.push_back({{"pos_x", a.pos_x}, {"pos_y", a.pos_y}, {"ang", a.ang}});
    j["tut_arrows"] = list;
  }
  if (lock) j["lock"] = 1;
  if (uncecked) j["uncecked"] = true;
  if (special) j["special"] = true;
  if (lock_widgets) j["lock_widgets"] = 1;
  if (!gamemode_custom.empty()) j["gamemode_custom"] = gamemode_custom;
  if (gamemodeoff) j["gamemodeoff"] = *gamemodeoff;
  return j;
}

Tutorials::Tutorials(std::vector<TutorialRecord> records, std::string question)
    : records_(std::move(records)), question_(std::move(question)) {}

namespace {
// Every start of a level writes the same records: each set's table is made
// once for the run and copied.
const eng::Json& ProgressOf(const std::vector<TutorialRecord>& records) {
  // A deque, because the returned references must stay valid while further sets are added at its
  // end. Sets are compared by content, so records changed by a kept shift get a table of their
  // own.
  static auto* made = new std::deque<std::pair<std::vector<TutorialRecord>, eng::Json>>;
  for (const auto& [r, j] : *made)
    if (r == records) return j;
  eng::Json j = eng::Json::object();
  for (const TutorialRecord& r : records) j[r.name] = r.ToJson();
  return made->emplace_back(records, std::move(j)).second;
}
}  // namespace

void Tutorials::Setup() {
  GameTable& g = G();
  g.tutorial_progress = ProgressOf(records_);
  for (const TutorialRecord& r : records_) {
    // A level start appends to a freshly built list: never twice.
    if (std::find(g.progress_names.begin(), g.progress_names.end(), r.name) == g.progress_names.end())
      g.progress_names.Edit().push_back(r.name);
  }
  current_.clear();
  panel_note_ = false;
}

// The pointer leads into `records_` and stays good because no method here adds or removes records.
// Null for an unknown name.
const TutorialRecord* Tutorials::Find(const std::string& name) const {
  for (const TutorialRecord& r : records_)
    if (r.name == name) return &r;
  return nullptr;
}

void Tutorials::MarkDone(const std::string& event) const { cmn().SetEventDone(event); }

int Tutorials::GameMode() { return GameModeOf(Save()); }
// The `game::` is needed: inside the class, the member Find hides the free function.
bool Tutorials::CustomSwitch(const std::string& name) { return Truthy(game::Find(Save(), {"gamemode_custom", name})); }
double Tutorials::Margin() { return WideScreenOffset(); }

// "inv_rose" is looked up as "hub_int_inventory_rose"; an item without such an object gives 0.
double Tutorials::SlotX(const std::string& item) {
  const std::string hub = "hub_int_inventory_" + (item.rfind("inv_", 0) == 0 ? item.substr(4) : item);
  return eng::Exists(hub) ? eng::O(hub).x() : 0;
}

void Tutorials::WidgetsInput(bool on) {
  for (const char* type : kTipWidgets) eng::CallIf("interface", "WidgetSetInput", {type, on});
}

void Tutorials::Show(const TutorialRecord& r, double x, double y, const eng::Json& arrows) const {
  if (r.lock_widgets) WidgetsInput(false);
  eng::CallIf("interface", "TutorialShow", {"str_" + r.name, r.lock, x, y, arrows.empty() ? eng::Value() : eng::Value(arrows)});
}

// Offsets move x only: the first is for the tip, the one at i + 1 for arrow i, and missing ones
// count as 0. With pos_x 100 and offsets {20, 5}, the tip stands at 120, the first arrow moves by
// 5 and a second stays.
void Tutorials::Place(const TutorialRecord& r, const std::vector<double>& offsets, bool keep) {
  double x = r.pos_x + (offsets.empty() ? 0 : offsets[0]);
  eng::Json arrows = eng::Json::array();
  for (size_t i = 0; i < r.arrows.size(); ++i) {
    TipArrow a = r.arrows[i];
    if (i + 1 < offsets.size()) a.pos_x += offsets[i + 1];
    arrows.push_back({{"pos_x", a.pos_x}, {"pos_y", a.pos_y}, {"ang", a.ang}});
  }
  // `r` may be the very record changed here, so x and the arrows are worked out beforehand and
  // Show gets those. The next Place then starts from 120 instead of 100.
  if (keep) {
    // The record takes the shift (the bonus chapter's rule).
    for (TutorialRecord& own : records_)
      if (own.name == r.name) {
        own.pos_x = x;
        for (size_t i = 0; i < own.arrows.size(); ++i) own.arrows[i].pos_x = arrows[i]["pos_x"].get<double>();
      }
  }
  Show(r, x, r.pos_y, arrows);
}

// Not a plain test: a tip turned away is also marked done. The custom switch counts only in mode
// 3, while `gamemodeoff` is compared in every mode.
bool Tutorials::TurnedAway(const TutorialRecord& r, int mode) const {
  const bool away = (r.gamemodeoff && *r.gamemodeoff == mode) ||
                    (!r.gamemode_custom.empty() && mode == 3 && !CustomSwitch(r.gamemode_custom));
  if (away) MarkDone(r.name);
  return away;
}

bool Tutorials::Offer(const std::string& name, const std::vector<double>& offsets) {
  const TutorialRecord* r = Find(name);
  if (!r) {
    eng::Log("tutorial: no tip " + name);
    return false;
  }
  const int mode = GameMode();
  // An `uncecked` tip skips the tutorial switch, the done test and the question, but can still be
  // turned away by the game mode.
  if (!r->uncecked) {
    if (mode == 3 && !CustomSwitch("tutorial")) MarkDone(name);
    // A tip offered before the question is answered is lost for good.
    if (kit::Done(name) || !kit::Done(question_)) {
      MarkDone(name);
      return false;
    }
  }
  if (TurnedAway(*r, mode)) return false;
  // Has to run before `current_` changes, as Release finds the old tip by that name. The replaced
  // tip is not marked done here.
  if (!current_.empty()) Release();
  current_ = name;
  Place(*r, offsets, false);
  return true;
}

bool Tutorials::GameModeCheck(const std::string& name) {
  if (GameMode() == 3 && !CustomSwitch("tutorial")) MarkDone(name);
  return !kit::Done(name) && kit::Done(question_);
}

bool Tutorials::ShowStep(const std::string& name, const std::vector<double>& offsets) {
  const TutorialRecord* r = Find(name);
  if (!r) {
    eng::Log("tutorial: no tip " + name);
    return false;
  }
  // A step that fails the check is marked done as well, so one asked for before the question is
  // answered does not come later.
  if (!r->uncecked && !GameModeCheck(name)) {
    MarkDone(name);
    return false;
  }
  current_ = name;
  const int mode = GameMode();
  if (TurnedAway(*r, mode)) return false;
  Place(*r, offsets, true);
  return true;
}

void Tutorials::Close() {
  // Looked up before the name is cleared, since the record tells whether the widgets' input must
  // be given back.
  const TutorialRecord* r = Find(current_);
  if (!current_.empty()) MarkDone(current_);
  current_.clear();
  if (r && r->lock_widgets) WidgetsInput(true);
  eng::CallIf("interface", "TutorialHide");
}

// Gives back what the current tip held: widget input, the task tip's lock and the panel's timer.
// It neither hides the tip nor clears `current_`; that is left to the callers.
void Tutorials::Release() {
  const TutorialRecord* r = Find(current_);
  if (r && r->lock_widgets) WidgetsInput(true);
  if (current_ == "tutorial_task") eng::CallIf("int_inventory_impl", "TempLock", {false});
  if (panel_note_) LetPanelGo();
}

void Tutorials::MarkAllDone() {
  for (const TutorialRecord& r : records_) MarkDone(r.name);
}

// Asking has side effects: modes 1 and 2 disable all tips, and mode 3 with the tutorial switch off
// marks them done. Otherwise the question is due once the opening is done and it is still
// unanswered.
bool Tutorials::QuestionDue(const std::string& opening) {
  const int mode = GameMode();
  if (mode == 1 || mode == 2) {
    Disable();
    return false;
  }
  if (mode == 3 && !CustomSwitch("tutorial")) MarkAllDone();
  return kit::Done(opening) && !kit::Done(question_);
}

void Tutorials::QuestionNo() {
  eng::CallIf("interface", "TutorialHide");
  Disable();
}

void Tutorials::Disable() {
  Release();
  current_.clear();
  MarkAllDone();
}

void Tutorials::SpecialDisable() {
  // The tip on show is marked done even if it is special; other special tips keep their state.
  if (!current_.empty()) MarkDone(current_);
  Release();
  current_.clear();
  for (const TutorialRecord& r : records_)
    if (!r.special) MarkDone(r.name);
  eng::CallIf("int_tutorial_impl", "tutorial_sp_skiped", {true});
}

void Tutorials::HoldPanel(const std::string& tip) {
  ld().StartTimer(kTipPanelTimer, 0.7, [this, tip] {
    // The tip may have gone during the 0.7 delay. Stopping the panel then would leave it held for
    // a tip that is no longer current.
    if (current_ != tip) return;
    if (eng::Exists(kPanelTimer)) eng::O(kPanelTimer).timer_stop();
    panel_note_ = true;
  });
}

void Tutorials::LetPanelGo() {
  // Only a hold made by HoldPanel is undone, so a second call does not resume the timer again.
  if (!panel_note_) return;
  panel_note_ = false;
  if (eng::Exists(kPanelTimer)) eng::O(kPanelTimer).timer_resume();
}

void DefineTutorialOps(eng::Module& level, Tutorials& tips, std::vector<TipOps> ops) {
  // The operations keep this pointer, so `tips` must live as long as they can be called.
  Tutorials* t = &tips;
  level.DefField("tutorial_current", [t] { return eng::Value(t->current()); },
                 [t](const eng::Value& v) { t->set_current(v.str()); });
  for (TipOps& op : ops) {
    // Handlers are moved out of the by-value list, and an empty one defines no operation, so a tip
    // may have just ".click".
    if (op.first) level.Def(op.name + ".first", std::move(op.first));
    if (op.click) level.Def(op.name + ".click", std::move(op.click));
    if (op.click_no) level.Def(op.name + ".click_no", std::move(op.click_no));
  }
  level.Def("TutorialDisable", [t](const eng::Args&) -> eng::Value { return t->Disable(), eng::Value(); });
  level.Def("TutorialSpecialDisable",
            [t](const eng::Args&) -> eng::Value { return t->SpecialDisable(), eng::Value(); });
}

}  // namespace game
