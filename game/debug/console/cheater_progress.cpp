// Moving the story forwards and backwards without the player's actions.
#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/debug/common/cheater_util.h"
#include "game/debug/console/cheater.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

using namespace cheat;

namespace {
const HintRecord* HintOf(const std::string& event) {
  CommonImpl* impl = CommonImpl::Get();
  return impl ? impl->Hint(event) : nullptr;
}

// Positions count from 1 across these methods, so the first event gives 1 and 0 is free to mean an
// unknown event.
int IndexOf(const std::string& event) {
  const auto& names = ProgressNames();
  auto it = std::find(names.begin(), names.end(), event);
  return it == names.end() ? 0 : static_cast<int>(it - names.begin()) + 1;
}

// While the flag is up, pick-ups arrive without their flight and the
// key-task dialog stays shut.
struct Executing {
  // The destructor lowers the flag on every way out of the scope. It sets false rather than the
  // earlier value, so guards must not be nested: the inner one would lower the flag for the outer.
  explicit Executing(Cheater& c) : c_(c) { c_.is_progress_executing_now = true; }
  ~Executing() { c_.is_progress_executing_now = false; }
  Cheater& c_;
};
}  // namespace

// Takes a position counted from 1. Anything out of range reads as not done, so callers need no
// check of their own.
bool Cheater::Done(int i) const {
  const auto& names = ProgressNames();
  return i >= 1 && i <= static_cast<int>(names.size()) && IsDone(names[i - 1]);
}

// Changes the saved record only, for a position in range whose record already exists as an object;
// no subscriber is told. With drop_state the event's stored state is erased too, as a rollback
// needs.
void Cheater::SetFlags(int i, int done, bool drop_state) {
  const auto& names = ProgressNames();
  if (i < 1 || i > static_cast<int>(names.size())) return;
  eng::Json* rec = Record(names[i - 1]);
  if (!rec || !rec->is_object()) return;
  (*rec)["done"] = done;
  (*rec)["start"] = done;
  if (drop_state) rec->erase("state");
}

int Cheater::ProgressFind() const {
  const auto& names = ProgressNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (!IsDone(names[i])) return static_cast<int>(i) + 1;
  // With everything done this is the last position, not one past it: for five events the answer is
  // 5 both when only the fifth is open and when none is.
  return static_cast<int>(names.size());
}

void Cheater::RunQueue() {
  if (currentroom_.empty()) currentroom_ = ShownRoom();
  cmn().ExecuteQueue(currentroom_);
}

void Cheater::RestartChapter() {
  const std::string type = CurrentProgress();
  if (type == "std") LevelSwitchTo("level");
  if (type == "ext") LevelSwitchTo("levelext");
}

// Every done event after `keep` is cleared, those done out of order too, so
// that the story stands just after `keep` once the chapter has restarted.
void Cheater::RollbackAfter(int keep) {
  const int n = static_cast<int>(ProgressNames().size());
  for (int i = n; i > keep; --i)
    if (Done(i)) SetFlags(i, 0, true);
  RestartChapter();
}

// Here first is the next open event and last the one to stop after. When first is 3 and last is 5,
// events 3 to 5 are completed; 6 and 3 clear everything after 3; 4 and 3 mean the story already
// stands there, so only the queue runs.
void Cheater::ProgressExecute(int first, int last) {
  Executing flag(*this);
  const auto& names = ProgressNames();
  const int n = static_cast<int>(names.size());
  if (first <= last) {
    for (int i = std::max(first, 1); i <= n; ++i) {
      // Events done earlier, out of order, are skipped so that their subscribers are not queued a
      // second time.
      if (!Done(i)) {
        cmn().SetEventDone(names[i - 1]);
        cmn().AddSubscribersToQueue(names[i - 1]);
      }
      if (i == last) break;
    }
  } else if (first > last + 1) {
    RollbackAfter(std::max(last, 0));
  }
  // The guard lives until the end of the method, so handlers run from the queue still see the
  // executing flag up.
  RunQueue();
}

void Cheater::ProgressStep() {
  Executing flag(*this);
  const auto& names = ProgressNames();
  for (int i = 1; i <= static_cast<int>(names.size()); ++i) {
    // Tutorial events count here, unlike in NextEventRun. With nothing left to do the loop falls
    // through and only the queue runs.
    if (Done(i)) continue;
    cmn().SetEventDone(names[i - 1]);
    cmn().AddSubscribersToQueue(names[i - 1]);
    break;
  }
  RunQueue();
}

void Cheater::NextEventRun() {
  const auto& names = ProgressNames();
  for (int i = 1; i <= static_cast<int>(names.size()); ++i)
    if (!IsTutorial(names[i - 1]) && !Done(i)) return ProgressExecute(i, i);
}

void Cheater::AddInGameDoneOrder(const std::string& event) { in_game_done_order_.push_back(event); }

// Flags only: no handler runs and the scene stays until the level is loaded again.
void Cheater::UndoLastDone() {
  auto undo = [this](const std::string& e) {
    SetFlags(IndexOf(e), 0, false);
    eng::Log("set progress " + e + " done = 0");
  };
  // Entries that are tutorials, unknown or no longer done are dropped from the end. The event
  // undone is left in the list, since the next call finds it not done and drops it then.
  while (!in_game_done_order_.empty()) {
    const std::string e = in_game_done_order_.back();
    if (IsTutorial(e) || !IsDone(e) || IndexOf(e) == 0) {
      in_game_done_order_.pop_back();
      continue;
    }
    return undo(e);
  }
  const auto& names = ProgressNames();
  // With no usable entry left, the last done event in story order is taken. The test decrements
  // after comparing, which keeps the unsigned index from wrapping below 0.
  for (size_t i = names.size(); i-- > 0;)
    if (!IsTutorial(names[i]) && IsDone(names[i])) return undo(names[i]);
}

bool Cheater::PlaceTest(const std::string& event) const {
  const HintRecord* h = HintOf(event);
  if (!h) return false;
  const std::string zz = CurrentSubRoom(), inv = CurrentComplexInv();
  if (!h->zz.empty() && !zz.empty() && h->zz == zz) return true;
  if (!h->zz.empty() && !inv.empty() && h->zz == inv) return true;
  // The room counts only when neither a subroom nor a complex inventory is open, so inside one of
  // those the events of the surrounding room do not match.
  return zz.empty() && inv.empty() && h->room == CurrentRoom();
}

// The smallest i whose next event belongs to the place where the tester
// stands and is (not) done; 0 when there is none.
int Cheater::PlaceIndex(bool want_done) const {
  const auto& names = ProgressNames();
  const int n = static_cast<int>(names.size());
  for (int i = 1; i < n; ++i) {
    // Since i counts from 1 and names from 0, names[i] is the event after position i: for i of 2
    // it is the third one.
    const std::string& next = names[i];
    if (IsTutorial(names[i - 1]) || !Record(next) || IsDone(next) != want_done) continue;
    if (PlaceTest(next)) return i;
  }
  return 0;
}

void Cheater::RunToCurrentPlace() {
  const int i = PlaceIndex(false);
  const auto& names = ProgressNames();
  // Events are run one at a time, so the queue is emptied after each before the next is marked
  // done. An index of 0 leaves the loop empty.
  for (int j = 1; j <= i; ++j)
    if (!IsTutorial(names[j - 1]) && !Done(j)) ProgressExecute(j, j);
}

void Cheater::RollbackToCurrentPlace() {
  InsertFastExecuter = false;
  const int i = PlaceIndex(true);
  if (i == 0) return;
  for (int j = 1; j <= i; ++j)
    if (!Done(j)) SetFlags(j, 1, false);
  RollbackAfter(i);
}

void Cheater::InsertFastExecuterFunc(const std::string& event) {
  int first = 0;
  const auto& names = ProgressNames();
  for (size_t i = 0; i < names.size() && first == 0; ++i)
    if (!IsDone(names[i])) first = static_cast<int>(i) + 1;
  // With every event done there is nothing to run to.
  if (first != 0) ProgressExecute(first, std::max(IndexOf(event) - 1, 0));
  InsertFastExecuter = false;
}

// --- the panel's room labels ----------------------------------------------------------

void Cheater::UpdateRoom(const std::string& room) {
  if (!room.empty()) currentroom_ = room;
  if (eng::Exists("txt_cheater_current_room")) eng::O("txt_cheater_current_room").literal(currentroom_);
  if (eng::Exists("txt_cheater_current_subroom")) eng::O("txt_cheater_current_subroom").literal("");
}

void Cheater::StartUpdateSubroom(const std::string& zz) {
  eng::Obj t("tmr_cheater_subroom");
  if (!t.exists()) return;
  // The label is filled after a delay, while UpdateRoom empties it at once. It is looked up again
  // when the timer ends because it may have gone by then.
  t.timer_start(0.625, [zz] {
    if (eng::Exists("txt_cheater_current_subroom")) eng::O("txt_cheater_current_subroom").literal(zz);
  });
}

}  // namespace game
