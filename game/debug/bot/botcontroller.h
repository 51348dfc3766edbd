// The play bot of builds with the debug switch: it plays the story by itself,
// one step at a time, from the hint records and the gate names, with input
// the game receives as a player's. The console loads it at every level start.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/api.h"
#include "engine/module.h"
#include "engine/value.h"

namespace game {

struct HintRecord;

// The console only loads the bot and toggles it by name.
inline constexpr const char* kBotPath = "assets/shared/cheater/mod_botcontroller";
inline constexpr const char* kBotImplPath = "assets/shared/cheater/mod_botcontroller_impl";

// The bot's tuning, read from the "bot." configuration keys at every start-up
// of the unit.
struct BotConfig {
  bool no_hint_skip = true;
  double step_wait = 1.4;
  double stop_on_mg = 0.4;
  double clicks_before_fake = 4;
  double clicks_before_stop = 6;
  double game_lock_check_max = 150;
  double game_prg_repiats_count = 75;
  double use_place_clicks = 1;
  bool allow_skip = false;
  double screenshot_steps_wait = 0;
  bool hint_on_step = true;
  double hint_screenshot_time = -1;
  double all_objs_touch = 1;
  double speed = 5;
  double start = 0;
  double force_quit = 0;
  double map_open = 0;
  bool auto_bonus = false;
};

// Seams for the test sweeps, empty (off) in the shipped game: told of each
// press, key and skip the bot makes, asked to choose the next event among
// those not done (in story order; nothing keeps the bot's own choice), and
// asked whether the toucher may press an object (false passes it by).
struct BotSeams {
  std::function<void(const std::string& what)> acted;
  std::function<std::optional<std::string>(const std::vector<std::string>& open)> next;
  std::function<bool(const std::string& obj)> touches;
  // A player's hands in place of the bot's acts by name: asked first where
  // the bot would end a game, skip, press a dialog's, the tutorial's or the
  // bar's control, or change chapter without a press ("skip", "win", "ho",
  // "dialog", "tutorial", "show", "bonus"; `what` names the game, scene,
  // button or item). True when it acted or waits as a player does. While set,
  // the bot shows no hint of its own, leaves the tutorials on and switches
  // none of the game's drags and drops off.
  std::function<bool(const std::string& act, const std::string& what)> player;
  // Told of each act by name the bot still makes (a win, skip or key by
  // name, a handler fired directly, a control switched on behind the game).
  std::function<void(const std::string& call)> by_name;
};
// Asks the player's hands; false when the seam is off.
bool PlayerActs(const std::string& act, const std::string& what);
// Reports an act by name to the seam.
void ByName(const std::string& call);
BotSeams& BotTestSeams();

// One key of the table: a flag or a number, its default and its field.
struct BotKey {
  const char* name;
  bool BotConfig::*flag;
  double BotConfig::*number;
};
// The keys in the order they are read.
const std::vector<BotKey>& BotKeys();
// Reads every key by the rules: absent, empty or unreadable gives the
// default; a flag is on only for the exact text "true".
BotConfig ReadBotConfig();

class BotController : public eng::Module {
 public:
  BotController();
  ~BotController() override;

  using Point = eng::Point2;
  using Handler = std::function<bool()>;

  // --- frame ---
  void BotInit();
  void BonusEnabled(bool on);
  void BotTryStartStop();
  void BotStart();
  void BotStop();
  void BotRestartCurrentLevel();
  const BotConfig& config() const { return cfg_; }
  bool started() const;

  // --- synthetic input ---
  void BotMouseDown(Point p);
  void BotMouseUp(Point p);
  void BotMouseMove(Point p);
  void BotMouseLeave(Point p);
  void BotMouseClick(Point p);
  void BotKey(int code);
  void BotMouseDragDrop(Point take, Point drop);
  void TryObjDragDrop(const std::string& obj_drag, const std::string& obj_place, std::function<void()> func_end = {});

  // --- registries ---
  void AddStackHandler(const std::string& prg, Handler f) { stack_[prg] = std::move(f); }
  void AddForceHandler(const std::string& prg, Handler f) { force_[prg] = std::move(f); }
  void AddActionHandler(const std::string& prg, Handler f) { action_[prg] = std::move(f); }
  void AddLockHandler(const std::string& prg, Handler f) { lock_[prg] = std::move(f); }
  bool ExecuteStackHandler(const std::string& prg) { return Run(stack_, prg); }
  bool ExecuteForceHandler(const std::string& prg) { return Run(force_, prg); }
  bool ExecuteActionHandler(const std::string& prg);
  bool ExecuteLockHandler(const std::string& prg) { return Run(lock_, prg); }

  // --- state tests ---
  struct LockAnswer {
    bool locked = false;
    int count = 0;
  };
  LockAnswer BotIsGameLocked(bool not_counted = false);
  void BotIsGameLockedBreak();
  struct StuckAnswer {
    bool stuck = false;
    int count = 0;
  };
  StuckAnswer BotIsStepChainLocked(const std::optional<std::string>& prg);
  std::optional<std::string> BotGetNextProgresName();
  std::string BotGetCurrentPlace() const;
  bool BotIsObjInPrg(const std::string& obj) const;
  bool BotIsAnyObjDraging() const;
  bool BotIsObjDragNow(const std::string& obj, const std::string& parent = "") const;
  void BotLock(int on);

  // --- the step and its waits ---
  void BotStep();
  void BotStepWait(double n = 1);
  void BotStepWaitLock();
  void BotStepSkip(const std::string& prg);

  // --- path ---
  struct GateNode {
    std::vector<std::string> childs;
    std::string parent;  // "" for none
  };
  static std::string BotMakeGate(const std::string& a, const std::string& b);
  bool BotIsRoomChild(const std::string& a, const std::string& b) const;
  void BotMakeGateConnections();
  void BotMakeZzGateConnections(const std::string& z);
  bool BotIsParentRoom(const std::string& a, const std::string& b) const;
  std::optional<std::string> BotGetConnectedZRM(const std::string& a, const std::string& b);
  // One move towards the place: true while it moved, false at the place.
  bool BotTryGoTo(const std::string& t);
  const std::map<std::string, GateNode>& gates() const { return gates_; }

  // --- actions ---
  bool BotTryObjClick(const std::string& obj, bool fake = false, const std::string& error = "");
  int BotClickLogger(const std::string& obj);
  void FindClickablePoint(const std::string& obj);
  bool BotTryTouch();
  void BotToucherGetObjs(const eng::Obj& root, std::vector<std::string>& out) const;
  bool BotTryUsePlaceClick(const std::string& place);
  bool BotInvObjShow(const std::string& item);
  bool BotTryObjUse(const std::string& item, const std::string& place, std::function<void()> func_end);
  bool BotTryHoDialogClick(const std::string& prg);
  bool BotTryHint();
  bool BotTryMapOpen(const std::string& prg);
  bool BotTryMapClose();
  bool BotTryForceQuit(const std::string& prg);
  bool BotTrySkipMg(bool force = false);
  bool BotTryMakeScreenshot();
  void BotMakeScreenshot();
  // The point a click on the object lands on.
  static Point ClickPoint(const eng::Obj& o);

  std::vector<std::string> GetProgressNames() const;
  std::string GetCurrentProgress() const;

  // For the front end's play: the progress type (and its events when
  // `names`), and how the last stop came.
  eng::Json PlayStatus(bool names = false) const;

  // The run a step belongs to; a new start begins a new one.
  uint64_t Run() const;

 private:
  static bool Run(std::map<std::string, Handler>& reg, const std::string& prg);
  void BotLog(const std::string& text) const;
  void BotStepLog(const std::string& text) const;
  void BotSetInputOverrides(bool on);
  void BotTryForceStart();
  void StopFor(const std::string& reason, bool ended = false);
  void StepOf(uint64_t run);
  void Finish(const std::string& prg, double n);
  void ToBonus(const char* line);
  void After(double seconds, std::function<void()> f, const std::string& name = "");
  void ClearRun();
  void Dispatch(const std::string& prg);
  void Act(const std::string& prg, const HintRecord& r);
  void DirectCall(const std::string& obj);
  void BotZzClose();
  void BotInvComplexClose();
  eng::Json& Entry();
  std::string Previous(const char* none) const;
  const std::optional<std::string>& P_previous() const;
  void SetPrevious(const std::string& prg);
  bool Bonus() const;
  bool OwnLock() const;
  void SetOwnLock(bool on);
  void SetStepNow(bool on);

  BotConfig cfg_;
  std::map<std::string, Handler> stack_, force_, action_, lock_;
  std::map<std::string, std::string> clicker_;
  std::map<std::string, GateNode> gates_;

  // Per run.
  int lock_count_ = 0;
  std::vector<std::string> chain_log_;
  std::set<std::string> no_hint_skips_;
  int held_count_ = 0;
  std::string last_opening_;
  std::vector<std::string> click_log_;
  int use_place_clicks_ = 0;
  std::map<std::string, int> touched_;
  std::map<std::string, int> activations_;
  std::string shown_item_;
  std::optional<std::string> hint_place_;
  std::map<std::string, std::map<std::string, int>> map_counts_;
  int screenshot_count_ = 0;
  bool step_ended_ = true;
  bool no_path_ = false;
  int timer_serial_ = 0;
};

// The unit registered at `kBotPath`, or nothing.
BotController* Bot();

}  // namespace game
