// The bot's frame: its keys, its start-up at every level load, the start,
// the stop and the toggle, the operations it switches off while it runs,
// its log and its save entry.
#include "game/debug/bot/botcontroller.h"

#include <cmath>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/messages.h"
#include "game/debug/common/cheater_util.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using eng::Args;
using eng::Value;
using namespace cheat;

namespace {

// What outlives the unit, which every level load makes anew: the bonus
// flag, the last event, the bot's own lock, the overrides and the run's
// serial (so that a step of an older run knows it is stale).
struct BotPersist : eng::Module {
  BotPersist() : eng::Module("botcontroller_state") {}
  bool bonus = false;
  std::optional<std::string> previous;
  bool own_lock = false;
  bool overrides = false;
  bool started = false;
  bool step_now = false;
  // Why the last stop came ("" while none has), and whether it ended the story.
  std::string stop_reason;
  bool stopped = false;
  bool ended = false;
  uint64_t run = 0;
  std::function<void(const std::string&, bool, bool)> saved_ld_dropable;
  eng::Fn saved_inv_dropable;
};

BotPersist& P() { return eng::E().modules().Obtain<BotPersist>("botcontroller_state"); }

const char* kTimersParent = "__display_root";

}  // namespace

BotController* Bot() { return dynamic_cast<BotController*>(eng::Mod("botcontroller")); }

BotSeams& BotTestSeams() {
  static BotSeams seams;
  return seams;
}

bool PlayerActs(const std::string& act, const std::string& what) {
  const auto& player = BotTestSeams().player;
  return player && player(act, what);
}

void ByName(const std::string& call) {
  if (const auto& told = BotTestSeams().by_name) told(call);
}

const std::vector<BotKey>& BotKeys() {
  static const std::vector<BotKey> keys = {
      {"no_hint_skip", &BotConfig::no_hint_skip, nullptr},
      {"step_wait", nullptr, &BotConfig::step_wait},
      {"stop_on_mg", nullptr, &BotConfig::stop_on_mg},
      {"clicks_before_fake", nullptr, &BotConfig::clicks_before_fake},
      {"clicks_before_stop", nullptr, &BotConfig::clicks_before_stop},
      {"game_lock_check_max", nullptr, &BotConfig::game_lock_check_max},
      {"game_prg_repiats_count", nullptr, &BotConfig::game_prg_repiats_count},
      {"use_place_clicks", nullptr, &BotConfig::use_place_clicks},
      {"allow_skip", &BotConfig::allow_skip, nullptr},
      {"screenshot_steps_wait", nullptr, &BotConfig::screenshot_steps_wait},
      {"hint_on_step", &BotConfig::hint_on_step, nullptr},
      {"hint_screenshot_time", nullptr, &BotConfig::hint_screenshot_time},
      {"all_objs_touch", nullptr, &BotConfig::all_objs_touch},
      {"speed", nullptr, &BotConfig::speed},
      {"start", nullptr, &BotConfig::start},
      {"force_quit", nullptr, &BotConfig::force_quit},
      {"map_open", nullptr, &BotConfig::map_open},
      {"auto_bonus", &BotConfig::auto_bonus, nullptr},
  };
  return keys;
}

namespace {
// The value of a key as text: "" when absent; numbers and switches given in
// the configuration file read as their usual text.
std::string ConfigText(const std::string& key) {
  const Value v = eng::E().config().Get("bot." + key);
  if (v.is_nil()) return "";
  if (v.is_string()) return v.str();
  if (v.is_bool()) return v.truthy() ? "true" : "false";
  return v.is_number() ? eng::Json(v.json()).dump() : "";
}

std::optional<double> ReadNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (!end || *end || !std::isfinite(d)) return std::nullopt;
  return d;
}
}  // namespace

BotConfig ReadBotConfig() {
  BotConfig c;
  for (const BotKey& k : BotKeys()) {
    const std::string text = ConfigText(k.name);
    if (k.flag) {
      if (!text.empty()) c.*k.flag = text == "true";
    } else if (auto d = ReadNumber(text)) {
      c.*k.number = *d;
    }
  }
  return c;
}

BotController::BotController() : Module("botcontroller") {
  Def("BotInit", [this](const Args&) -> Value { return BotInit(), Value(); });
  Def("BonusEnabled", [this](const Args& a) -> Value { return BonusEnabled(eng::Arg(a, 0).truthy()), Value(); });
  Def("BotTryStartStop", [this](const Args&) -> Value { return BotTryStartStop(), Value(); });
  Def("BotStop", [this](const Args&) -> Value { return BotStop(), Value(); });
  Def("PlayStatus", [this](const Args& a) -> Value { return PlayStatus(eng::Arg(a, 0).truthy()); });
  Def("BotRestartCurrentLevel", [this](const Args&) -> Value { return BotRestartCurrentLevel(), Value(); });
  auto point = [](const Args& a) { return eng::PointOr(eng::Arg(a, 0), {0, 0}); };
  Def("BotMouseDown", [this, point](const Args& a) -> Value { return BotMouseDown(point(a)), Value(); });
  Def("BotMouseUp", [this, point](const Args& a) -> Value { return BotMouseUp(point(a)), Value(); });
  Def("BotMouseMove", [this, point](const Args& a) -> Value { return BotMouseMove(point(a)), Value(); });
  Def("BotMouseLeave", [this, point](const Args& a) -> Value { return BotMouseLeave(point(a)), Value(); });
  Def("BotMouseClick", [this, point](const Args& a) -> Value { return BotMouseClick(point(a)), Value(); });
  Def("BotMouseDragDrop", [this](const Args& a) -> Value {
    BotMouseDragDrop(eng::PointOr(eng::Arg(a, 0), {0, 0}), eng::PointOr(eng::Arg(a, 1), {0, 0}));
    return {};
  });
  // Handlers from scripts: a function value answering true when it acted.
  auto adder = [this](std::map<std::string, Handler>& reg) {
    return [&reg](const Args& a) -> Value {
      const Value f = eng::Arg(a, 1);
      if (!f.is_fn()) {
        eng::Log("BotLog: a bot handler for " + eng::Arg(a, 0).str() + " is not a function");
        return {};
      }
      reg[eng::Arg(a, 0).str()] = [f] { return f().truthy(); };
      return {};
    };
  };
  Def("AddStackHandler", adder(stack_));
  Def("AddForceHandler", adder(force_));
  Def("AddActionHandler", adder(action_));
  Def("AddLockHandler", adder(lock_));
}

BotController::~BotController() = default;

bool BotController::started() const { return P().started; }
uint64_t BotController::Run() const { return P().run; }
const std::optional<std::string>& BotController::P_previous() const { return P().previous; }
void BotController::SetPrevious(const std::string& prg) { P().previous = prg; }
bool BotController::Bonus() const { return P().bonus; }
bool BotController::OwnLock() const { return P().own_lock; }
void BotController::SetOwnLock(bool on) { P().own_lock = on; }
void BotController::SetStepNow(bool on) { P().step_now = on; }

void BotController::BotLog(const std::string& text) const { eng::Log("BotLog: " + text); }

void BotController::BotStepLog(const std::string& text) const {
  if (Common* c = Common::Get())
    c->LogTrace({Value("BotLog: " + text)});
  else
    eng::Log("BotLog: " + text);
}

eng::Json& BotController::Entry() {
  eng::Json& e = Save()["bot"];
  if (!e.is_object()) e = eng::Json::object();
  return e;
}

std::string BotController::Previous(const char* none) const { return P().previous.value_or(none); }

// --- start-up ---------------------------------------------------------------------

void BotController::BotInit() {
  Entry();
  cfg_ = ReadBotConfig();
  BotPersist& p = P();
  p.started = false;
  p.step_now = false;
  step_ended_ = true;
  // A run left with the last level: its overrides went with that level's
  // units; only the engine's entries are still ours to give back.
  if (p.overrides) {
    eng::SetStartDragEntry(nullptr);
    eng::SetRefuseDropEntry(nullptr);
    p.saved_inv_dropable = nullptr;
    p.saved_ld_dropable = nullptr;
    p.overrides = false;
  }
  eng::Load(kBotImplPath);
  if (eng::Mod("botcontroller_impl")) eng::CallIf("botcontroller_impl", "Init");
  BotTryForceStart();
}

void BotController::BonusEnabled(bool on) { P().bonus = on; }

void BotController::After(double seconds, std::function<void()> f, const std::string& name) {
  const std::string n = name.empty() ? "tmr_cheater_bot_" + std::to_string(P().run) + "_" + std::to_string(++timer_serial_)
                                     : name;
  if (eng::Exists(n)) eng::O(n).del();
  eng::Obj t = eng::Create(eng::Kind::Timer, n, eng::O(kTimersParent));
  if (!t) return;
  t.timer_start(seconds, [n, f = std::move(f)] {
    eng::O(n).del();
    f();
  });
}

void BotController::BotTryForceStart() {
  BotLog("BotTryForceStart");
  After(0.5, [] {
    BotController* b = Bot();
    if (!b) return;
    const BotConfig& c = b->cfg_;
    eng::Json& e = b->Entry();
    bool quit_pending = c.force_quit > 0 && e.contains("force_quit") && e["force_quit"].is_object();
    if (CurrentRoom().empty()) {
      const eng::Json* fq = Find(e, {"force_quit"});
      const std::string level = Text(fq, "level");
      // The way back must lead into a chapter: the menu, or a name the save
      // got wrong, would switch to the menu and back here for ever.
      if (quit_pending && !level.empty() && !IsKnownChapter(level)) {
        b->BotLog("BotTryForceStart: the quit cycle names no chapter (" + level + "); it is dropped");
        e.erase("force_quit");
        quit_pending = false;
      }
      if (quit_pending && !level.empty()) {
        LevelSwitchTo(level);
        // The new level's start-up runs this again inside a room.
        return;
      }
      if (c.start > 0) {
        b->BotKey(111 + static_cast<int>(c.start));
        return;
      }
      if (e.contains("auto_bonus")) {
        e.erase("auto_bonus");
        b->BotStart();
      }
      return;
    }
    if (quit_pending || c.start > 0) {
      b->BotStart();
    } else if (e.contains("auto_bonus")) {
      e.erase("auto_bonus");
      b->BotStart();
    }
  });
}

// --- start, stop, toggle --------------------------------------------------------------

void BotController::ClearRun() {
  lock_count_ = 0;
  chain_log_.clear();
  no_hint_skips_.clear();
  held_count_ = 0;
  last_opening_.clear();
  click_log_.clear();
  use_place_clicks_ = 0;
  touched_.clear();
  activations_.clear();
  shown_item_.clear();
  hint_place_.reset();
  map_counts_.clear();
  screenshot_count_ = 0;
}

void BotController::BotStart() {
  BotPersist& p = P();
  if (p.started || p.step_now) return;
  eng::CallIf("interface", "InventoryAutoHideSet", {false});
  // The loaded chapter's own tips: in the bonus chapter the main story's
  // level module may still be loaded beside it.
  const std::string chapter = Text(ProgressCommon(CurrentProgress()), "chapter");
  // A player's hands answer the tutorial as it comes.
  if (!chapter.empty() && eng::Mod(chapter) && eng::Has(chapter, "TutorialDisable") &&
      !G().tutorial_progress.empty() && !BotTestSeams().player)
    eng::Call(chapter, "TutorialDisable");
  BotMakeGateConnections();
  ClearRun();
  ++p.run;
  p.started = true;
  p.stopped = false;
  p.ended = false;
  p.stop_reason.clear();
  TimeScale(true, cfg_.speed);
  BotLog("BotStart; test mode " + std::string(TimeScaleOn() ? "on" : "off") + "; room " + CurrentRoom());
  // A player's hands drag as the game lets them: nothing is switched off.
  if (!BotTestSeams().player) BotSetInputOverrides(true);
  BotStep();
}

eng::Json BotController::PlayStatus(bool names) const {
  const BotPersist& p = P();
  eng::Json j = {{"type", CurrentProgress()},
                 {"started", p.started},
                 {"stopped", p.stopped},
                 {"ended", p.ended},
                 {"reason", p.stop_reason}};
  if (names) j["names"] = G().progress_names;
  return j;
}

void BotController::StopFor(const std::string& reason, bool ended) {
  P().stop_reason = reason;
  P().ended = ended;
  BotStop();
}

void BotController::BotStop() {
  BotLog("BotStop");
  BotPersist& p = P();
  if (p.stop_reason.empty()) p.stop_reason = "stop";
  p.stopped = true;
  Save()["bot"] = eng::Json::object();
  if (eng::Exists("tmr_cheater_bot_step_wait_lock")) eng::O("tmr_cheater_bot_step_wait_lock").del();
  P().started = false;
  P().step_now = false;
  BotMakeScreenshot();
  BotSetInputOverrides(false);
  TimeScale(false);
  if (cfg_.start > 0) eng::DebugQuit();
}

void BotController::BotTryStartStop() {
  BotPersist& p = P();
  if (p.started && p.step_now && !step_ended_) {
    p.started = false;
    p.step_now = false;
  }
  if (p.started)
    BotStop();
  else
    BotStart();
}

void BotController::BotRestartCurrentLevel() {
  const std::string chapter = Text(ProgressCommon(CurrentProgress()), "chapter");
  BotStop();
  if (!chapter.empty()) LevelSwitchTo(chapter);
}

void BotController::BotMakeScreenshot() { eng::Send(eng::msg::kDebugScreenshot); }

// While the bot runs, pieces follow only its own synthetic drags, and no
// drop is refused or made undroppable behind its back.
void BotController::BotSetInputOverrides(bool on) {
  BotPersist& p = P();
  if (on == p.overrides) return;
  p.overrides = on;
  if (on) {
    eng::SetStartDragEntry([](const eng::Obj&) { return false; });
    eng::SetRefuseDropEntry([] {});
    if (eng::Module* inv = eng::Mod("int_inventory")) {
      p.saved_inv_dropable = inv->Op("InvSetDropable");
      if (p.saved_inv_dropable) inv->Def("InvSetDropable", [](const Args&) -> Value { return {}; });
    }
    if (CommonImpl::Get() && CommonImpl::Get()->ld_hub()) {
      p.saved_ld_dropable = ld().InvSetDropable;
      ld().InvSetDropable = [](const std::string&, bool, bool) {};
    }
    return;
  }
  eng::SetStartDragEntry(nullptr);
  eng::SetRefuseDropEntry(nullptr);
  if (p.saved_inv_dropable)
    if (eng::Module* inv = eng::Mod("int_inventory")) inv->Def("InvSetDropable", p.saved_inv_dropable);
  if (p.saved_ld_dropable && CommonImpl::Get() && CommonImpl::Get()->ld_hub())
    ld().InvSetDropable = p.saved_ld_dropable;
  p.saved_inv_dropable = nullptr;
  p.saved_ld_dropable = nullptr;
}

}  // namespace game
