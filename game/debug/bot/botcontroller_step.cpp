// One step of the bot, the tests it asks first and the waits that bring the
// next one.
#include <algorithm>

#include "engine/engine.h"
#include "engine/input.h"
#include "game/debug/bot/botcontroller.h"
#include "game/debug/common/cheater_util.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/common.h"
#include "game/shared/common/game_table.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using eng::Value;
using namespace cheat;

namespace {
// The timer's name doubles as a flag: while an object of this name exists, BotStepWaitLock arms no
// second guard, so its repeated polls do not push the deadline back.
constexpr const char* kLockGuard = "tmr_cheater_bot_step_wait_lock";
constexpr const char* kLockObjects[] = {"obj_int_lock", "obj_int_lock_room", "obj_int_lock_Custom_use"};
constexpr eng::Point2 kCentre{512, 384};

// Existence is tested first, so an object that is not built yet simply reads as one that takes no
// input.
bool Takes(const std::string& name) { return eng::Exists(name) && eng::O(name).input(); }

// Null when there is no CommonImpl to ask; Dispatch treats null as an event without a hint and
// falls back to the event's name.
const HintRecord* HintOf(const std::string& prg) {
  CommonImpl* impl = CommonImpl::Get();
  return impl ? impl->Hint(prg) : nullptr;
}
}  // namespace

std::vector<std::string> BotController::GetProgressNames() const { return G().progress_names; }
std::string BotController::GetCurrentProgress() const { return CurrentProgress(); }

// --- waits ------------------------------------------------------------------------------

// A step carries the run it belongs to: a timer left over from a stopped run
// must not become a second chain of steps in a new one.
void BotController::BotStepWait(double n) {
  const uint64_t run = Run();
  // `n` scales the configured wait: 1.5 waits half as long again as an ordinary step. The bot is
  // looked up again when the timer fires, because it may be gone by then.
  After(cfg_.step_wait * n, [run] {
    if (BotController* b = Bot()) b->StepOf(run);
  });
}

void BotController::StepOf(uint64_t run) {
  // A mismatch ends this chain here: nothing more is queued, and the chain of the newer run goes
  // on alone.
  if (run != Run()) {
    BotLog("BotStep: ERROR: Лишний запуск бота?");
    return;
  }
  BotStep();
}

// Polls until the lock is gone and only then queues a step. The polls pass `true` so that they do
// not raise lock_count_, which is meant to count steps and not polls.
void BotController::BotStepWaitLock() {
  const uint64_t run = Run();
  if (BotIsGameLocked(true).locked) {
    // The run is compared on each poll too, so stopping the bot during a lock ends the polling.
    After(0, [run] {
      if (BotController* b = Bot(); b && run == b->Run()) b->BotStepWaitLock();
    });
    if (!eng::Exists(kLockGuard))
      After(
          cfg_.step_wait * cfg_.game_lock_check_max, [] {
            if (BotController* b = Bot()) b->BotIsGameLockedBreak();
          },
          kLockGuard);
    return;
  }
  // The guard goes as soon as the lock does; left alive, it would raise lock_count_ in the middle
  // of later, unlocked play.
  if (eng::Exists(kLockGuard)) eng::O(kLockGuard).del();
  After(cfg_.stop_on_mg, [run] {
    if (BotController* b = Bot()) b->StepOf(run);
  });
}

// The last resort for an event, in falling order: a stack handler, then setting the event done by
// program if allow_skip permits, then stopping the run. The first two queue a step, the last does
// not.
void BotController::BotStepSkip(const std::string& prg) {
  if (ExecuteStackHandler(prg)) return BotStepWait();
  if (cfg_.allow_skip) {
    ByName("the event " + prg + " set done");
    cmn().SetEventDone(prg);
    cmn().CallEventHandler(prg);
    BotLog("BotStepSkip: програмное выполнение прогресса " + prg);
    return BotStepWait();
  }
  BotLog("BotStepSkip: бот не смог выполнить '" + prg + "' и был остановлен");
  StopFor("give_up " + prg);
}

// --- state tests ------------------------------------------------------------------------

void BotController::BotLock(int on) { SetOwnLock(on != 0); }

// More than a test: it also answers the dialogs it finds, so each call may press a button. The
// checks run in order and the first that holds hides the later ones, so at most one dialog is
// answered per call. The count returned already includes this call.
BotController::LockAnswer BotController::BotIsGameLocked(bool not_counted) {
  bool locked = false;
  if (eng::Has("int_lock", "IsAnyCustomNow") && eng::Call("int_lock", "IsAnyCustomNow").truthy())
    locked = true;
  else if (OwnLock())
    locked = true;
  else
    for (const char* o : kLockObjects)
      if (Takes(o)) {
        locked = true;
        break;
      }
  // A dialog's button pressed by its name, unless a player's hands press it.
  auto answer = [](const char* dialog, const char* button, const char* call) {
    if (PlayerActs("dialog", button)) return;
    ByName(std::string(dialog) + "." + call);
    eng::CallIf(dialog, call);
  };
  // A dialog without a usable button still counts as a lock; the bot then just waits for it to end
  // or for the button to appear.
  if (!locked && Takes("int_dialog_video")) {
    locked = true;
    if (Takes("obj_int_dialog_video_skip")) answer("int_dialog_video", "obj_int_dialog_video_skip", "SkipClick");
  }
  if (!locked && Takes("int_dialog_story")) {
    locked = true;
    if (Takes("obj_int_dialog_story_skip"))
      answer("int_dialog_story", "obj_int_dialog_story_skip", "SkipClick");
    else if (Takes("obj_int_dialog_story_continue"))
      answer("int_dialog_story", "obj_int_dialog_story_continue", "ContinueClick");
  }
  if (!locked && Takes("int_dialog_character")) {
    locked = true;
    // Early counts press the centre to move the talk on, later ones skip it: with
    // game_prg_repiats_count at 10, counts 0 to 4 press and 5 upwards call SkipClick. With the
    // player seam set it goes on pressing at any count.
    if (lock_count_ < cfg_.game_prg_repiats_count / 2 || BotTestSeams().player)
      BotMouseClick(kCentre);
    else
      eng::CallIf("int_dialog_character", "SkipClick");
  }
  // One unlocked answer clears the count, even from an uncounted poll, so it measures a single
  // unbroken lock.
  if (!locked)
    lock_count_ = 0;
  else if (!not_counted)
    ++lock_count_;
  return {locked, lock_count_};
}

void BotController::BotIsGameLockedBreak() { lock_count_ = static_cast<int>(cfg_.game_lock_check_max); }

// Logs the event and counts how often it stands in a row at the log's end. The limit is tested
// before the name: with a limit of 3, the fourth "a" in a row is stuck if an older entry precedes
// it, while a log that begins with "a" needs a fifth. An empty `prg` is neither logged nor stuck.
BotController::StuckAnswer BotController::BotIsStepChainLocked(const std::optional<std::string>& prg) {
  if (!prg) return {false, 0};
  chain_log_.push_back(*prg);
  int count = 0;
  for (auto it = chain_log_.rbegin(); it != chain_log_.rend(); ++it) {
    if (count > cfg_.game_prg_repiats_count) return {true, count};
    if (*it != *prg) return {false, count};
    ++count;
  }
  return {false, count};
}

// Asks three sources in turn: the test seam, the smart hint, then the first open event in list
// order. The smart hint's answer is not checked against no_hint_skips_, so an event passed over
// before can return through it; Dispatch then sends it to BotStepSkip.
std::optional<std::string> BotController::BotGetNextProgresName() {
  if (const auto& choose = BotTestSeams().next) {
    std::vector<std::string> open;
    for (const std::string& e : GetProgressNames())
      if (const eng::Json* r = ProgressRecord(CurrentProgress(), e); r && !FlagSet(r, "done") && !no_hint_skips_.contains(e))
        open.push_back(e);
    // An empty choice from the seam is no end of the list; the search goes on with the usual
    // sources.
    if (std::optional<std::string> chosen = choose(open)) return chosen;
  }
  if (CommonImpl* impl = CommonImpl::Get())
    if (auto smart = impl->smart_hint.GetNearestPrg(); smart && !smart->empty()) return smart;
  for (const std::string& e : GetProgressNames()) {
    const eng::Json* r = ProgressRecord(CurrentProgress(), e);
    if (!r || FlagSet(r, "done")) continue;
    if (no_hint_skips_.contains(e)) {
      BotLog("BotNoHintSkips " + e);
      continue;
    }
    return e;
  }
  return std::nullopt;
}

// The innermost place wins: an open complex inventory hides the sub-room, and that hides the room.
std::string BotController::BotGetCurrentPlace() const {
  if (std::string v = CurrentComplexInv(); !v.empty()) return v;
  if (std::string z = CurrentSubRoom(); !z.empty()) return z;
  return CurrentRoom();
}

// Looks through the hints of all events, whether done or not, and matches the object as either the
// thing taken or the place of use.
bool BotController::BotIsObjInPrg(const std::string& obj) const {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return false;
  for (const auto& [prg, h] : impl->hint)
    if (h.get_obj == obj || h.use_place == obj) return true;
  return false;
}

bool BotController::BotIsAnyObjDraging() const { return !eng::DragCarrier().empty(); }

bool BotController::BotIsObjDragNow(const std::string& obj, const std::string& parent) const {
  // A std::function, because the search calls itself for each child. It holds itself by reference
  // and so must not outlive this call.
  std::function<bool(const eng::Obj&)> holds = [&](const eng::Obj& o) {
    for (const eng::Obj& c : o.children())
      if (c.name() == obj || holds(c)) return true;
    return false;
  };
  // With a parent given, the search covers what lies below that object and leaves the drag carrier
  // aside; the parent's own name is not compared.
  if (!parent.empty()) return holds(eng::O(parent));
  for (const eng::Obj& c : eng::DragCarrier())
    if (c.name() == obj || holds(c)) return true;
  return false;
}

// --- the step ---------------------------------------------------------------------------

void BotController::Finish(const std::string& prg, double n) {
  // A force quit takes the place of the next wait: when it is accepted, no step is queued here.
  if (BotTryForceQuit(prg)) {
    BotStepLog("бот выполняет ForceQuit на прогрессе " + prg);
    return;
  }
  BotStepWait(n);
}

void BotController::ToBonus(const char* line) {
  // `line` has to end with an opening quote; the last event's name and the closing quote are added
  // here.
  BotLog(std::string(line) + Previous("nil") + "'");
  SetStepNow(false);
  // A player goes on to the bonus chapter from the menu.
  if (PlayerActs("bonus", CurrentProgress())) return StopFor("story_end", true);
  // The mark is set before the key goes out, so that whatever the key starts finds it in place.
  Entry()["auto_bonus"] = true;
  BotKey(115);
}

// Runs the first branch that applies, from what blocks the game down to playing the next event.
// Each branch has to queue the following step, leave that to a timer or callback, or end the run;
// a new branch that does none of these would leave the bot idle.
void BotController::BotStep() {
  if (!started()) {
    SetStepNow(false);
    BotLog("BotStep: ERROR: Лишний запуск бота?");
    return;
  }
  // False while the step works and true again once it has run through. The returns for the credits
  // and for a lock that lasts too long leave it false.
  step_ended_ = false;
  SetStepNow(true);
  // Only the "std" progress leads on to the bonus, so the end of the bonus chapter ends the run
  // instead of starting it again.
  const bool bonus_on = Bonus() && cfg_.auto_bonus && CurrentProgress() == "std";
  if (CurrentRoom() == "rm_credits" || ShownRoom() == "rm_credits") {
    if (bonus_on)
      ToBonus("BotStep: основной час закончился, переходим в бонус, последний удачный шаг выполнен для прогресса '");
    else {
      BotLog("BotStep: игра кончилась, последний удачный шаг выполнен для прогресса '" + Previous("nil") + "'");
      StopFor("story_end", true);
    }
    return;
  }
  // A press on a notification opened a collection screen over the story:
  // its button goes back to the room it was opened from.
  if (const std::string shown = ShownRoom(); shown == "rm_achievements" || shown == "rm_collectibles") {
    BotLog("BotStep: " + shown + " стоит над игрой, выходим из него");
    // substr(3) drops "rm_", so "rm_achievements" gives "spr_achievements_button_main_menu".
    BotTryObjClick("spr_" + shown.substr(3) + "_button_main_menu");
    BotStepWait();
    step_ended_ = true;
    return;
  }
  const LockAnswer lock = BotIsGameLocked();
  if (!lock.locked)
    BotStepLog("\n\nBotStep: новый шаг; предыдущий прогресс >> " + Previous("FIRST_STEP") + "\n");
  // No event is sought during a lock, so a locked step adds nothing to the chain log and cannot
  // make an event look stuck.
  const std::optional<std::string> next = lock.locked ? std::nullopt : BotGetNextProgresName();
  if (lock.locked && lock.count > cfg_.game_lock_check_max) {
    // A lock handler belongs to the event played last; before the first event there is none to
    // ask, and the run stops.
    if (P_previous() && ExecuteLockHandler(*P_previous())) {
      BotStepWait();
    } else {
      BotLog("BotStep: Игра заблокированна (BOT_GAME_LOCK_CHECK_MAX), последний выполненный прогресс " +
             Previous("FIRST_STEP"));
      StopFor("lock");
      return;
    }
  } else if (lock.locked) {
    BotStepLog("Lock Now " + Previous("FIRST_STEP"));
    BotStepWaitLock();
  } else if (BotTryMapClose()) {
    BotStepLog("BotStep: ждём закрытия карты ботом");
    BotStepWait();
  } else if (Takes("int_tutorial") && Takes("int_tutorial_impl")) {
    eng::Obj right("obj_int_tutorial_buttons_right");
    if (!PlayerActs("tutorial", right.name())) {
      ByName("the tutorial's button fired directly");
      if (right) eng::E().input().Fire(*right.get(), eng::Ev::Down);
    }
    BotLog("BotStep: int_tutorial_impl calling event_mdown");
    BotStepWait();
  } else if (next && ExecuteForceHandler(*next)) {
    BotLog("BotStep: ожидание ExecuteForceHandler для прогресса " + *next);
    BotStepWait();
  } else if (BotTryHint()) {
    BotStepWait();
  } else if (BotIsStepChainLocked(next).stuck) {
    BotLog("BotStep: бот залип на прогрессе (BOT_GAME_PRG_REPIATS_COUNT), последний выполненный прогресс " +
           Previous("FIRST_STEP"));
    // `next` is surely set here: BotIsStepChainLocked never reports an empty one as stuck.
    BotStepSkip(*next);
  } else if (BotIsAnyObjDraging() && held_count_ < 3) {
    // Two steps wait for the item to land, and the third lets it go far off the screen. On the
    // fourth held_count_ is 3, so this branch is passed over and the event is played even if
    // something still hangs on the cursor.
    if (++held_count_ == 3) {
      BotLog("BotStep: бот держит предмет? последний прогресс " + Previous("FALSE"));
      BotMouseMove({9999, 9999});
      BotMouseUp({9999, 9999});
    }
    BotStepWait();
  } else {
    held_count_ = 0;
    if (next) {
      // The event becomes the previous one only after Dispatch, so until then Previous() still
      // names the one before it.
      Dispatch(*next);
      SetPrevious(*next);
    } else {
      BotStepLog("auto_bonus " + std::string(cfg_.auto_bonus ? "true" : "false") + " currentprogress " +
                 CurrentProgress());
      if (bonus_on) {
        ToBonus(
            "BotStep: прогресс для следующего шага не найден, переходим в бонус, последний удачный шаг выполнен для "
            "прогресса '");
      } else {
        BotLog("прогресс для следующего шага не найден, последний удачный шаг выполнен для прогресса '" +
               Previous("nil") + "'");
        // The second argument is true only if no event was passed over for want of a hint.
        StopFor("list_end", no_hint_skips_.empty());
      }
    }
  }
  step_ended_ = true;
}

// Gets the bot to the event's place over as many steps as it takes, and acts only once there. Each
// call starts from the top again, so a dialog or the map can come in between at any step.
void BotController::Dispatch(const std::string& prg) {
  if (BotTryHoDialogClick(prg)) {
    BotStepLog("бот пытается кликнуть по диалогу хо");
    return BotStepWait();
  }
  if (cfg_.map_open > 0 && BotTryMapOpen(prg)) {
    BotStepLog("бот пытается открыть/закрыть карту");
    return BotStepWait();
  }
  if (const HintRecord* r = HintOf(prg)) {
    const std::string place = r->zz.empty() ? r->room : r->zz;
    // Cleared before each attempt because it is read straight after: a value left from an earlier
    // event would skip one that can be reached.
    no_path_ = false;
    if (BotTryGoTo(place)) {
      if (no_path_) return BotStepSkip(prg);
      BotStepLog("ждем когда бот перейдет в нужное место");
      return BotStepWait();
    }
    // Handlers such as those from BotControllerImpl run here with the bot already at the hint's
    // place. If none takes the event, touching objects and then Act have their turn.
    if (ExecuteActionHandler(prg)) {
      BotStepLog("если добавлен хендлер для прогресса, управление передаётся ему");
      BotStepWait();
    } else if (BotTryTouch()) {
      BotStepLog("трогатель объектов");
      BotStepWait(1.5);
    } else {
      Act(prg, *r);
    }
    BotTryMakeScreenshot();
    return;
  }
  if (prg.rfind("opn_", 0) == 0) {
    // Without a hint the target comes from the name: "opn_garden" leads to "rm_garden", or to
    // "ho_garden" if the first does not exist.
    std::string target = "rm_" + prg.substr(4);
    if (!eng::Exists(target)) target = "ho_" + prg.substr(4);
    no_path_ = false;
    if (BotTryGoTo(target)) {
      if (no_path_) return BotStepSkip(prg);
      BotStepLog("ждем когда бот перейдет в нужное место");
      last_opening_.clear();
      return BotStepWait();
    }
    // The first arrival waits one more step, to let the opening register. If the same event comes
    // up again with the bot still there, it is skipped; any travel in between clears the memory.
    if (last_opening_ != target) {
      last_opening_ = target;
      BotStepLog("ждем на всякий случай");
      return BotStepWait();
    }
    BotLog("BotStep: не удается пройти в " + target + " (" + prg + ")");
    return BotStepSkip(prg);
  }
  BotLog("BotStep: не найден хинт для " + prg);
  // At the first meeting the event is only noted and the list goes on to others; at the second, or
  // with no_hint_skip off, it goes to BotStepSkip.
  if (cfg_.no_hint_skip && !no_hint_skips_.contains(prg)) {
    no_hint_skips_.insert(prg);
    return BotStepWait();
  }
  BotStepSkip(prg);
}

// Expects the bot to stand at the hint's place. Actions that may complete the event end in Finish,
// which gives a force quit its chance; preparations such as showing an item only wait, and the
// event is tried again on the next step.
void BotController::Act(const std::string& prg, const HintRecord& r) {
  if (r.type == "get") {
    if (BotTryObjClick(r.get_obj)) {
      BotStepLog("бот пытается подобрать предмет, ждём");
      return Finish(prg, 1);
    }
    BotStepLog("бот не смог подобрать предмет");
    BotLog("BotStep: не удалось подобрать предмет для прогресса " + prg);
    return BotStepSkip(prg);
  }
  if (r.type == "use") {
    if (!BotInvObjShow(r.inv_obj)) {
      BotStepLog("ждём показа предмета в инвентаре");
      return BotStepWait();
    }
    if (BotTryUsePlaceClick(r.use_place)) {
      BotStepLog("бот кликает по зоне применения, ждём");
      return BotStepWait();
    }
    const uint64_t run = Run();
    // The use ends later, so the next step hangs on this callback and none is queued below. The
    // run is compared because the bot may be stopped or restarted meanwhile.
    if (BotTryObjUse(r.inv_obj, r.use_place, [run, prg] {
          BotController* b = Bot();
          if (b && run == b->Run()) b->Finish(prg, 1);
        })) {
      BotStepLog("бот пытается применить предмет, ждём");
      return;
    }
    BotLog("BotStep: не удалось применить предмет для прогресса " + prg);
    return BotStepSkip(prg);
  }
  if (r.type == "click" && prg.rfind("win_", 0) != 0) {
    if (BotTryObjClick(r.use_place)) {
      BotStepLog("бот пытается кликнуть по зоне клика, ждём");
      return Finish(prg, 1);
    }
    BotLog("BotStep: не удалось кликнуть по зоне клика для прогресса " + prg);
    return BotStepSkip(prg);
  }
  if (r.type == "click") {
    if (BotTrySkipMg()) {
      BotStepLog("бот скипает mmg, ждём");
      return Finish(prg, 2);
    }
    // A player opens the game by its zone and skips it from the HUD.
    if (PlayerActs("win", prg)) return Finish(prg, 2);
    // The win function bears the event's own name and is looked for in the room first, then in
    // level_inv; the first module that has it is called and ends the search.
    for (const std::string& m : {r.room.str(), std::string("level_inv")}) {
      if (!m.empty() && eng::Has(m, prg)) {
        BotStepLog("бот пытается вызвать функцию завершения ммг без интерфейса");
        ByName(m + "." + prg);
        eng::Call(m, prg);
        return Finish(prg, 2);
      }
    }
    if (!r.use_place.empty() && BotTryObjClick(r.use_place)) {
      BotStepLog("бот пытается кликнуть по зоне ммг, возможно она открывает зум ммг");
      return Finish(prg, 2);
    }
    if (Takes("obj_int_button_skip_impl")) {
      BotKey(83);
      if (BotTryObjClick("obj_int_button_skip_impl")) {
        BotStepLog("бот пытается кликнуть по скипу");
        return Finish(prg, 2);
      }
      BotLog("BotStep: не удалось скипнуть ммг " + prg);
      return BotStepSkip(prg);
    }
    BotLog("BotStep: не удалось открыть/скипнуть ммг " + prg);
    return BotStepSkip(prg);
  }
  if (r.type == "win") {
    if (r.zz.rfind("ho_", 0) == 0 || r.zz_gate.rfind("gho_", 0) == 0) {
      // A scene takes a press per find: its steps are no chain stuck on one event.
      if (PlayerActs("ho", r.zz.empty() ? r.room.str() : r.zz.str())) {
        chain_log_.clear();
        return BotStepWait();
      }
      BotStepLog("бот скипает HO, ждём");
      BotKey(32);
      // The bot's own lock makes BotIsGameLocked report a lock while the skip plays out.
      BotLock(1);
      const uint64_t run = Run();
      After(2, [run] {
        BotController* b = Bot();
        if (!b) return;
        // The lock is released before the run is compared; the other way round, a run stopped
        // during these two units of time would leave the lock on for the next one.
        b->BotLock(0);
        if (run != b->Run()) return;
        b->BotMouseClick(kCentre);
        b->BotStepWait(2);
      });
      return;
    }
    if (r.zz.rfind("mg_", 0) == 0 || r.zz_gate.rfind("gmg_", 0) == 0) {
      if (BotTrySkipMg()) {
        BotStepLog("бот скипает MG, ждём");
        return Finish(prg, 2);
      }
      BotLog("BotStep: не удалось cкипнуть мг1 " + prg);
      return BotStepSkip(prg);
    }
  }
  // Reached by an unknown hint type, and by a "win" whose zz and zz_gate carry none of the
  // prefixes above.
  BotLog("BotStep: не найден хинт для " + prg);
  BotStepSkip(prg);
}

}  // namespace game
