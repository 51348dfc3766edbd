// The console's spine: its build and teardown, its two modes and the hot keys.
#include "game/debug/console/cheater.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/messages.h"
#include "game/debug/bot/botcontroller.h"
#include "game/debug/common/cheater_util.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using eng::Args;
using eng::Value;
using namespace cheat;

namespace {
constexpr const char* kRoot = "cheater";
constexpr const char* kExecuteList = "cheater_execute_list";
// How long the skip key stays dead after a press, so that one press held or repeated does not skip
// twice.
constexpr double kSkipLock = 1.5;
// The children of this object are the ones TrackSelect steps through.
constexpr const char* kTracked = "obj_secretaire_win_secretaire_chips";
constexpr double kSlowSpeeds[] = {1, 0.2};
}  // namespace

// Publishes the methods by name for calls through the module system. The comma form runs a void
// method and then returns an empty Value; the two fields read and write the members directly,
// taking any value by its truth.
Cheater::Cheater() : Module("cheater") {
  Def("Init", [this](const Args&) -> Value { return Init(), Value(); });
  Def("Destroy", [this](const Args&) -> Value { return Destroy(), Value(); });
  Def("IsLdCheater", [this](const Args&) -> Value { return IsLdCheater(); });
  Def("IsSoundCheater", [this](const Args&) -> Value { return IsSoundCheater(); });
  Def("Step", [this](const Args&) -> Value { return ProgressStep(), Value(); });
  Def("UpdateRoom", [this](const Args& a) -> Value { return UpdateRoom(eng::Arg(a, 0).str()), Value(); });
  Def("StartUpdateSubroom",
      [this](const Args& a) -> Value { return StartUpdateSubroom(eng::Arg(a, 0).str()), Value(); });
  Def("InsertFastExecuterFunc",
      [this](const Args& a) -> Value { return InsertFastExecuterFunc(eng::Arg(a, 0).str()), Value(); });
  Def("AddInGameDoneOrder",
      [this](const Args& a) -> Value { return AddInGameDoneOrder(eng::Arg(a, 0).str()), Value(); });
  DefField(
      "is_progress_executing_now", [this] { return Value(is_progress_executing_now); },
      [this](const Value& v) { is_progress_executing_now = v.truthy(); });
  DefField(
      "InsertFastExecuter", [this] { return Value(InsertFastExecuter); },
      [this](const Value& v) { InsertFastExecuter = v.truthy(); });
}

// The subscriptions are tied to the unit and go with it.
Cheater::~Cheater() = default;

// Builds the console hidden and without input, then subscribes to its messages. Each call appends
// subscriptions, so Destroy has to come between two Inits, or every key would be handled twice.
void Cheater::Init() {
  eng::O(kRoot).z(13).visible(false).active(false).input(false);
  eng::O(kRoot).attach(eng::DisplayRoot());
  InitButtons();
  InitReviewMode();
  InitKeyboard();
  is_progress_executing_now = false;
  is_ipad_ = false;
  is_show_done_ = false;
  column_room_ = column_progress_ = done_amount_ = 0;
  list_origin_.clear();
  hover_colours_.clear();
  for (const char* type : {"progress", "room"}) {
    const std::string hub = std::string("cheater_") + type + "_names";
    // A list that was not built gets the origin 0.
    list_origin_[type] = eng::Exists(hub) ? eng::O(hub).x() : 0;
  }
  currentroom_ = ShownRoom();
  HeightChange();
  ControlButtons(1, 1, 1);
  ButDown();
  UpdateRoom(currentroom_);
  subscriptions_.push_back(eng::Subscribe(eng::msg::kAltF1, [this](eng::Json&) { HandleAltF1(); }, this));
  // The console keeps its place when the screen's width changes.
  subscriptions_.push_back(eng::Subscribe(eng::msg::kTextureUpdate, [](eng::Json&) {}, this));
  subscriptions_.push_back(eng::Subscribe(
      eng::msg::kConsoleKey, [this](eng::Json& p) { HotKey(p.value("key", -1)); }, this));
  on_screen_ = false;
  BrindleInit();
  BotInit();
  track_factor_ = 1;
  track_objs_.clear();
  if (eng::Exists(kTracked))
    for (const eng::Obj& o : eng::O(kTracked).children()) track_objs_.push_back(o.name());
}

// Checks each object before deleting it, so a half-built console can be torn down and a second
// call does nothing. The subscriptions capture `this` and have to go here.
void Cheater::Destroy() {
  for (const char* name : {"hub_cheater_default", kRoot, "txt_cheater_review_field"})
    if (eng::Exists(name)) eng::O(name).del();
  for (uint64_t id : subscriptions_) eng::Unsubscribe(id);
  subscriptions_.clear();
}

// Visibility, activity and input change together, so the hidden console takes no presses.
void Cheater::HandleAltF1() {
  on_screen_ = !on_screen_;
  eng::O(kRoot).visible(on_screen_).active(on_screen_).input(on_screen_);
}

// The mode is read once per console: a later change of the marker waits for
// the next level start.
bool Cheater::IsLdCheater() {
  // The marker's width selects the mode: 120 for this one, 126 for IsSoundCheater, and 0 stands
  // for a missing marker. Both modes also need the editor, and that part is read afresh each time.
  if (!marker_width_) marker_width_ = eng::Exists("editor_super_cheater") ? eng::O("editor_super_cheater").w() : 0;
  return *marker_width_ == 120 && eng::E().platform().facts.editor;
}

bool Cheater::IsSoundCheater() {
  // Called only to fill the shared width; its answer is not used.
  if (!marker_width_) IsLdCheater();
  return *marker_width_ == 126 && eng::E().platform().facts.editor;
}

bool Cheater::ExecuteListShown() const { return eng::Exists(kExecuteList) && eng::O(kExecuteList).visible(); }

// --- hot keys -------------------------------------------------------------------

namespace {
// One row of a key table: the codes it answers, when it applies, and what it
// does; `ends` stops the handler before the review keys.
struct KeyRow {
  std::vector<int> codes;
  std::function<bool()> when;
  std::function<void(bool& ends)> act;
};

// The first row that has the code and whose condition holds takes the key. A failed condition lets
// the search go on, and an empty one always holds. True means that a row was run, even if its
// action found nothing to do.
bool Match(const std::vector<KeyRow>& rows, int k, bool& ends) {
  for (const KeyRow& r : rows) {
    bool hit = false;
    for (int c : r.codes) hit = hit || c == k;
    if (!hit || (r.when && !r.when())) continue;
    r.act(ends);
    return true;
  }
  return false;
}
}  // namespace

// Table 0 serves each mode, table 1 the level designer's mode alone, and any other number gives
// the review keys. The rows are rebuilt on each call, so their conditions and actions see the
// present state.
bool Cheater::HotKeyTable(int k, int table, bool& ends) {
  auto level = [] { return LevelBuilt(); };
  auto plain = [](std::function<void()> f) { return [f](bool&) { f(); }; };
  auto not_menu = [] { return !cmn().is_inmenunow.value_or(false); };
  if (table == 0) {
    const std::vector<KeyRow> a = {
        {{81}, level, plain([this] { NextEventRun(); })},
        {{192}, {}, plain([this] { SmartScreenshot(); })},
        {{66},
         {},
         [this](bool& e) {
           // While the execute list is shown the key does not reach the bot, and `ends` keeps it
           // from the review keys as well.
           if (ExecuteListShown()) {
             e = true;
             return;
           }
           BotTryStartStop();
           if (IsSoundCheater()) NextEventRun();
         }},
        {{83}, [this] { return !skip_video_now_; }, plain([this] { SkipVideoAndOpening(); })},
        {{87},
         [] { return eng::E().platform().facts.editor; },
         plain([] {
           // Outside the intro the key does nothing, yet it still counts as handled and is not
           // offered to table 1.
           if (ShownRoom() != "rm_intro") return;
           eng::CallIf("interface", "DialogVideoHide");
           GotoPlace("rm_menu", false);
         })},
    };
    return Match(a, k, ends);
  }
  if (table == 1) {
    auto tracked = [this] { return track_defined_; };
    const std::vector<KeyRow> b = {
        {{32},
         [] { return !cmn().current_mg.empty(); },
         plain([] {
           // A game inside a complex inventory is skipped through level_inv; otherwise the place
           // on screen gets the call.
           if (!eng::CallIf("int_complex_inv", "GetCurrentName").str().empty())
             eng::CallIf("level_inv", "Skip");
           else if (std::string room = ShownRoom(); !room.empty())
             eng::CallIf(room, "Skip");
         })},
        {{77},
         not_menu,
         [this](bool& e) {
           if (ExecuteListShown()) e = true;
           else SetFastTravelGrid();
         }},
        {{73},
         not_menu,
         [this](bool& e) {
           if (ExecuteListShown()) e = true;
           else SetInventoryGrid();
         }},
        {{33}, level, plain([this] { UndoLastDone(); })},
        {{34}, level, plain([this] { NextEventRun(); })},
        {{46}, level, plain([this] {
           // Code 0 flips this switch, so one key either runs the events up to the current place
           // or rolls them back to it.
           if (InsertFastExecuter) RollbackToCurrentPlace();
           else RunToCurrentPlace();
         })},
        {{144}, {}, plain([this] { SlowMotionKey(); })},
        {{35}, {}, plain([] { LevelSwitchTo("level"); })},
        {{36}, {}, plain([] { LevelSwitchTo("levelext"); })},
        {{145}, {}, plain([this] { InterfaceToggle(); })},
        {{0}, {}, plain([this] { InsertFastExecuter = !InsertFastExecuter; })},
        {{67}, {}, plain([this] {
           keycodes_logging_off_ = !keycodes_logging_off_;
           eng::Log(keycodes_logging_off_ ? "keycodes_logging_off" : "keycodes_logging_on");
         })},
        {{16}, {}, plain([this] {
           track_shift_on_ = !track_shift_on_;
           eng::Log(track_shift_on_ ? "track_shift_on" : "track_shift_off");
         })},
        {{90}, {}, plain([this] { TrackSelect(); })},
        {{88},
         [this] {
           return eng::E().platform().facts.editor && track_defined_ && !track_select_name_.empty() &&
                  eng::Exists(track_select_name_);
         },
         plain([this] { TrackLine("||"); })},
        {{105}, tracked, plain([this] { TrackChange("angle", -0.01); })},
        {{99}, tracked, plain([this] { TrackChange("angle", 0.01); })},
        {{104}, tracked, plain([this] { TrackChange("y", -track_factor_); })},
        {{98}, tracked, plain([this] { TrackChange("y", track_factor_); })},
        {{100}, tracked, plain([this] { TrackChange("x", -track_factor_); })},
        {{102}, tracked, plain([this] { TrackChange("x", track_factor_); })},
    };
    return Match(b, k, ends);
  }
  const std::vector<KeyRow> c = {
      {{19, 123}, {}, plain([this] { ReviewMode(); })},
      {{107, 187}, {}, plain([this] { ReviewMarkResize(0.1); })},
      {{109, 189}, {}, plain([this] { ReviewMarkResize(-0.1); })},
  };
  return Match(c, k, ends);
}

// Offers the key to the tables in order. Review mode shuts out the first two but not the last,
// which holds the key that calls ReviewMode. Table 1 is asked only if table 0 did not take the
// key.
void Cheater::HotKey(int k) {
  if (!keycodes_logging_off_) eng::Log("CheaterKeyPress " + std::to_string(k));
  bool ends = false;
  if (!reviewmode_enabled_) {
    bool a = HotKeyTable(k, 0, ends);
    if (!a && IsLdCheater()) {
      if (!brindle_funcs_.empty()) {
        // Code 18 arms a choice and the next key makes it: 49 gives n = 1 and runs
        // brindle_funcs_[0]. Any other key disarms it too, and the key still goes on to table 1.
        if (k == 18) {
          alt_ = !alt_;
        } else if (alt_) {
          int n = k - 48;
          alt_ = false;
          if (n >= 1 && n <= static_cast<int>(brindle_funcs_.size())) RunTestFunction(brindle_funcs_[n - 1].name);
        }
      }
      HotKeyTable(k, 1, ends);
    }
  }
  if (!ends) HotKeyTable(k, 2, ends);
}

void Cheater::SmartScreenshot() {
  if (!IsLdCheater()) return;
  std::string place = CurrentComplexInv();
  // The innermost place is asked first, as in the bot's BotGetCurrentPlace.
  if (place.empty()) place = CurrentSubRoom();
  if (place.empty()) place = CurrentRoom();
  // The place prepares its step before the screenshot is sent for.
  if (!place.empty() && eng::Has(place, "SmartScreenShotStep")) eng::Call(place, "SmartScreenShotStep");
  eng::Send(eng::msg::kDebugScreenshot);
}

void Cheater::SkipVideoAndOpening() {
  SkipVideo();
  // Record is asked as well, because a progress without this event must not have it set done.
  if (IsLdCheater() && Record("opn_entrypoint") && !IsDone("opn_entrypoint")) {
    cmn().SetEventDone("opn_entrypoint");
    cmn().CallEventHandler("opn_entrypoint");
    eng::CallIf("level", "TutorialDisable");
  }
  skip_video_now_ = true;
  ld().StartTimer(kSkipLock, [] {
    // The console is looked up by name instead of capturing `this`: it may be torn down before the
    // timer fires, and the cast then gives null.
    if (auto* c = dynamic_cast<Cheater*>(eng::Mod("cheater"))) c->skip_video_now_ = false;
  });
}

void Cheater::SlowMotionKey() {
  // Switches between the two entries of kSlowSpeeds: from 0 a press gives 1 and speed 0.2, the
  // next gives 0 and ends the test mode.
  slow_motion_ = (slow_motion_ + 1) % 2;
  double speed = kSlowSpeeds[slow_motion_];
  if (speed != 1) {
    TimeScale(true, speed);
    eng::Log("SlowMotion speed >> " + Num(speed) + "; " + (TimeScaleOn() ? "true" : "false"));
  } else {
    TimeScale(false);
    eng::Log(std::string("SlowMotion disabled; ") + (TimeScaleOn() ? "true" : "false"));
  }
}

void Cheater::InterfaceToggle() {
  eng::Log(interface_visibility_ ? std::to_string(*interface_visibility_) : "");
  // An unset state counts as visible, so the first press hides: v is 1, the state becomes 0 and
  // the interface gets false. The next press finds 0 and shows it again.
  int v = interface_visibility_.value_or(1);
  interface_visibility_ = v == 1 ? 0 : 1;
  eng::CallIf("interface", "InterfaceSetVisible", {v != 1, 0});
  if (eng::Exists("int_pause")) eng::O("int_pause").visible(v != 1);
}

void Cheater::TrackSelect() {
  track_defined_ = true;
  if (track_objs_.empty()) return;
  // The number runs from 1 and wraps: with three names it goes 1, 2, 3 and then 3 % 3 + 1 = 1.
  // Zero means that nothing has been chosen yet.
  track_select_ = track_select_ % static_cast<int>(track_objs_.size()) + 1;
  track_select_name_ = track_objs_[track_select_ - 1];
  if (eng::Exists(track_select_name_))
    TrackLine(">>");
  else
    eng::Log("Error: no such object <" + track_select_name_ + "> press Z again");
}

void Cheater::TrackLine(const std::string& mark) {
  eng::Obj o(track_select_name_);
  if (!o.exists()) return;
  std::string parent = o.parent().exists() ? o.parent().name() : "";
  // Only the trace needs Common; without it the selection still stands.
  if (Common* c = Common::Get())
    c->LogTrace({mark, track_select_name_ + " @ " + parent, " pos_x:" + Num(o.x()), " pos_y:" + Num(o.y()),
                 " ang:" + Fixed2(o.angle())});
}

void Cheater::TrackChange(const std::string& prop, double step) {
  if (track_select_name_.empty() || !eng::Exists(track_select_name_)) return;
  eng::Obj o(track_select_name_);
  // With the shift switch on, steps are tenfold: an angle step of 0.01 becomes 0.1, and a move of
  // 1 becomes 10.
  double d = step * (track_shift_on_ ? 10 : 1);
  if (prop == "angle") o.angle(o.angle() + d);
  if (prop == "x") o.x(o.x() + d);
  if (prop == "y") o.y(o.y() + d);
}

// --- the play bot ----------------------------------------------------------------

void Cheater::BotInit() {
  eng::Engine& e = eng::E();
  // Loading is tried only for a known path and the call made only for a loaded module, so the
  // console also works without the bot.
  if (e.modules().Known(kBotPath)) eng::Load(kBotPath);
  if (eng::Mod("botcontroller")) eng::CallIf("botcontroller", "BotInit");
}

void Cheater::BotTryStartStop() {
  if (eng::Mod("botcontroller")) eng::CallIf("botcontroller", "BotTryStartStop");
}

}  // namespace game
