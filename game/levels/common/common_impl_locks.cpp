// Input locks and delayed calls. The blockers are on/off flags of the
// input-lock widget: nothing is counted.
#include <map>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace {

constexpr const char* kTimerTemplate = "tmr_common_timer";
constexpr const char* kTimersParent = "cmn_timers";
constexpr const char* kAnonymousPrefix = "tmr_global_temp_timer_";

// The debug panel's indicator, where the debug console shows it.
void Indicate(const char* indicator, int state) {
  // State 1 sets the first two colour components to 1 and 0, state 0 to 0 and 1; the third keeps
  // its value. Without the indicator object nothing happens.
  eng::Obj o(indicator);
  if (!o.exists()) return;
  auto c = o.color();
  o.color(state, 1 - state, c[2]);
}

// Draws up to 100 random numbers, then counts up from 1. An empty result means that all 10000
// names are taken, and StartTimer then gives up.
std::string AnonymousName() {
  for (int tries = 0; tries < 100; ++tries) {
    std::string name = kAnonymousPrefix + std::to_string(eng::RandInt(1, 10000));
    if (!eng::Exists(name)) return name;
  }
  // Crowded: take the first free number rather than drawing for ever.
  for (int n = 1; n <= 10000; ++n) {
    std::string name = kAnonymousPrefix + std::to_string(n);
    if (!eng::Exists(name)) return name;
  }
  return "";
}

}  // namespace

// Sets or drops the bare lock. State 1 answers whether input was free before, so a caller can tell
// whether it was the one that locked. State 0 also clears holds_, so it opens input even while a
// HeldLock is out.
bool CommonImpl::Lock(int state) {
  bool answer = true;
  if (state == 0) {
    eng::CallIf("interface", "LockHide");
    lock_state_now_ = false;
    holds_.clear();
  } else if (state == 1) {
    eng::CallIf("interface", "LockShow");
    // Has to be read before the flag is set; afterwards the state would be locked by this very
    // call.
    answer = !LockStateNow();
    lock_state_now_ = true;
  }
  Indicate("spr_cheater_current_lock", state);
  return answer;
}

std::uint64_t CommonImpl::Hold() {
  // Counted across levels: a hold of a level that is over never matches.
  static std::uint64_t serial = 0;
  // Ids start at 1, which leaves 0 to mean an empty HeldLock.
  const std::uint64_t id = ++serial;
  holds_.insert(id);
  eng::CallIf("interface", "LockShow");
  Indicate("spr_cheater_current_lock", 1);
  return id;
}

// Hides the widget only if this id was still booked and nothing else keeps input locked. An id
// that Lock(0) has already cleared changes nothing, so a late release cannot open a lock taken
// since.
void CommonImpl::Unhold(std::uint64_t id) {
  if (holds_.erase(id) == 0 || LockStateNow()) return;
  eng::CallIf("interface", "LockHide");
  Indicate("spr_cheater_current_lock", 0);
}

// Ends what Lock(1) set but respects the holds: the second test looks at what is left, and the
// widget stays up while a hold remains.
void CommonImpl::DropBareLock() {
  if (!lock_state_now_) return;
  lock_state_now_ = false;
  if (LockStateNow()) return;
  eng::CallIf("interface", "LockHide");
  Indicate("spr_cheater_current_lock", 0);
}

HeldLock HeldLock::Take() {
  CommonImpl* impl = CommonImpl::LockBook();
  if (!impl || !eng::Engine::current()) return {};
  // Has to be asked before Hold, which itself makes the state locked.
  const bool fresh = !impl->LockStateNow();
  return HeldLock(impl->Hold(), fresh);
}

void HeldLock::Release() {
  // The id is zeroed first, so a second Release does nothing.
  const std::uint64_t id = std::exchange(id_, 0);
  if (id == 0 || !eng::Engine::current()) return;
  if (CommonImpl* impl = CommonImpl::LockBook()) impl->Unhold(id);
}

// Asks the book and not just the id: after Lock(0) the id is still set but no longer booked, and
// the answer is false.
bool HeldLock::held() const {
  CommonImpl* impl = CommonImpl::LockBook();
  return id_ != 0 && impl && impl->Holds(id_);
}

namespace {
// Left to the process's end: a hold of a level that is over frees nothing.
std::map<std::string, HeldLock>& NamedHolds() {
  static auto* holds = new std::map<std::string, HeldLock>;
  return *holds;
}
}  // namespace

void HoldAs(const std::string& name) {
  HeldLock& hold = NamedHolds()[name];
  // A repeated HoldAs keeps the hold it has; one that Lock(0) cleared is replaced by a new one.
  if (!hold.held()) hold = HeldLock::Take();
}

void FreeHold(const std::string& name) {
  if (auto it = NamedHolds().find(name); it != NamedHolds().end()) NamedHolds().erase(it);
}

bool HeldAs(const std::string& name) {
  // Uses find and not [], so that asking about a name adds no entry.
  auto it = NamedHolds().find(name);
  return it != NamedHolds().end() && it->second.held();
}

void FreeHanded() {
  if (CommonImpl* impl = CommonImpl::LockBook()) impl->DropBareLock();
}

// Leaves lock_state_now_ and holds_ alone, so Lock(0) does not undo it in the book. LockCustom
// paints the same indicator, which therefore shows whichever of the two ran last.
void CommonImpl::LockRm(int state) {
  if (state == 1)
    eng::CallIf("interface", "LockShowRm");
  else if (state == 0)
    eng::CallIf("interface", "LockHideRm");
  Indicate("spr_cheater_current_rmlock", state);
}

void CommonImpl::LockCustom(const std::string& name, int state) {
  if (state == 1)
    eng::CallIf("interface", "LockShowCustom", {name});
  else if (state == 0)
    eng::CallIf("interface", "LockHideCustom", {name});
  Indicate("spr_cheater_current_rmlock", state);
}

void CommonImpl::StartTimer(const std::string& timer_name, double time, std::function<void()> endtrig, bool locked) {
  std::string name = timer_name.empty() ? AnonymousName() : timer_name;
  if (name.empty()) {
    eng::Log("StartTimer: no free timer name");
    return;
  }
  // A pending call of that name stays as it is: callers test for it or
  // cancel it first.
  if (eng::Exists(name)) {
    eng::Log("StartTimer: timer " + name + " is pending, the new call is dropped");
    return;
  }
  CopyObj(kTimerTemplate, name, "timer", kTimersParent);
  eng::Obj timer(name);
  // Leaves before locking: without a timer nothing would come to unlock.
  if (!timer.exists()) return;
  if (locked) Lock(1);
  // The name is given back first, because StartTimer drops a call whose name still exists and
  // endtrig may want to reuse it. The unlock comes before endtrig too, so a lock that endtrig
  // takes stays.
  timer.timer_start(time, [name, locked, endtrig = std::move(endtrig)] {
    eng::Obj(name).del();
    if (locked)
      if (CommonImpl* impl = CommonImpl::Get()) impl->Lock(0);
    if (endtrig) endtrig();
  });
}

void CommonImpl::DefineLockOperations() {
  using eng::Arg;
  using eng::Args;
  using eng::Value;
  Def("Lock", [this](const Args& a) -> Value { return Lock(Arg(a, 0).integer(-1)); });
  Def("LockRm", [this](const Args& a) -> Value {
    LockRm(Arg(a, 0).integer(-1));
    return {};
  });
  Def("LockCustom", [this](const Args& a) -> Value {
    LockCustom(Arg(a, 0).str(), Arg(a, 1).integer(-1));
    return {};
  });
  // (timer_name, time, endtrig, locked) or (time, endtrig, locked).
  Def("StartTimer", [this](const Args& a) -> Value {
    // A number in front means the short form. With (2, f, true) first is 0 and f is argument 1;
    // with ("t", 2, f, true) first is 1 and f is argument 2.
    size_t first = Arg(a, 0).is_number() ? 0 : 1;
    std::string name = first == 0 ? "" : Arg(a, 0).str();
    if (first == 1 && name.empty()) {
      eng::Log("StartTimer: a timer needs a name or a time first");
      return {};
    }
    Value f = Arg(a, first + 1);
    std::function<void()> end;
    if (f.is_fn()) end = [f] { f(); };
    StartTimer(name, Arg(a, first).num(), end, Arg(a, first + 2).truthy());
    return {};
  });
}

}  // namespace game
