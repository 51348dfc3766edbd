#include "game/levels/common/mmg_game.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

MmgCore::MmgCore(std::string name, std::string event, std::string type)
    : name_(std::move(name)), event_(std::move(event)), type_(std::move(type)) {}

// Pending timers find the game gone and do nothing.
MmgCore::~MmgCore() { *alive_ = false; }

std::string MmgCore::ProgressType() const {
  if (!type_.empty()) return type_;
  return prg().current.empty() ? CurrentProgress() : prg().current;
}

bool MmgCore::EventDone() const {
  const Json* rec = ProgressRecord(ProgressType(), event_);
  return FlagSet(rec, "done");
}

MmgPhase MmgCore::phase() const {
  if (phase_ != MmgPhase::Winning && EventDone()) return MmgPhase::Won;
  return phase_;
}

bool MmgCore::playable() const {
  MmgPhase p = phase();
  return p != MmgPhase::Winning && p != MmgPhase::Won;
}

void MmgCore::BeginMove() {
  if (playable()) phase_ = MmgPhase::Moving;
}

void MmgCore::EndMove() {
  if (phase_ == MmgPhase::Moving) phase_ = MmgPhase::Idle;
}

// Neither acts while a move runs: the move's end would write over them.
bool MmgCore::Reset() {
  if (!playable() || phase_ == MmgPhase::Moving || Busy()) return false;
  phase_ = MmgPhase::Idle;
  OnReset();
  return true;
}

bool MmgCore::Skip() {
  if (!playable() || phase_ == MmgPhase::Moving || Busy()) return false;
  phase_ = MmgPhase::Winning;
  OnSkip();
  return true;
}

bool MmgCore::Win() {
  if (win_started_ || phase() == MmgPhase::Won) return false;
  win_started_ = true;
  phase_ = MmgPhase::Winning;
  OnWin();
  return true;
}

void MmgCore::WinEnded() {
  if (phase_ == MmgPhase::Winning) phase_ = MmgPhase::Won;
}

void MmgCore::StageSkipped() {
  if (phase_ == MmgPhase::Winning && !win_started_) phase_ = MmgPhase::Idle;
}

void MmgCore::After(double time, std::function<void()> f, bool unlocks) {
  After("", time, std::move(f), unlocks);
}

std::string MmgCore::TimerOf(const std::string& tag) const { return "tmr_mmg_" + name_ + "_" + tag; }

bool MmgCore::pending(const std::string& tag) const {
  const std::string timer = TimerOf(tag);
  return std::any_of(pending_.begin(), pending_.end(), [&](const Delayed& s) { return s.timer == timer; });
}

void MmgCore::After(const std::string& tag, double time, std::function<void()> f, bool unlocks) {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return eng::Log("Error: " + name_ + ": no common_impl for a delayed step");
  // Untagged names count across games: a game of an earlier load may still
  // hold one.
  static unsigned long long steps = 0;
  const std::string timer = TimerOf(tag.empty() ? std::to_string(++steps) : tag);
  if (!tag.empty()) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Delayed& s) { return s.timer == timer; });
    if (it != pending_.end()) pending_.erase(it);
    if (eng::Exists(timer)) eng::O(timer).del();
  }
  pending_.push_back({timer, std::move(f), unlocks});
  std::weak_ptr<bool> alive = alive_;
  impl->StartTimer(timer, time, [this, alive, timer] {
    if (auto a = alive.lock(); a && *a) Ran(timer);
  }, false);
}

void MmgCore::Ran(const std::string& timer) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Delayed& s) { return s.timer == timer; });
  if (it == pending_.end()) return;
  std::function<void()> f = std::move(it->f);
  pending_.erase(it);
  if (f) f();
}

void MmgCore::DropPending() {
  bool unlock = false;
  for (const Delayed& s : pending_) {
    unlock = unlock || s.unlocks;
    if (eng::Exists(s.timer)) eng::O(s.timer).del();
  }
  pending_.clear();
  if (!unlock) return;
  // A game still on a bare lock frees it as before.
  if (owns_lock_)
    lock_.Release();
  else
    eng::CallIf("common_impl", "Lock", {0});
}

bool MmgCore::LockInput() {
  owns_lock_ = true;
  // On already, by the game or by another: nothing more is taken, so that a
  // refused press leaves no hold behind.
  HeldLock taken = HeldLock::Take();
  const bool fresh = taken.fresh();
  if (fresh) lock_ = std::move(taken);
  return fresh;
}

// A win or a move left half-way would hold the game for good: winning or
// moving, nothing could reset, skip or win it again.
void MmgCore::PlaceClosed() {
  if (phase_ != MmgPhase::Winning && phase_ != MmgPhase::Moving) {
    DropPending();
    lock_.Release();
    return;
  }
  // Run what is pending at once, soonest first; a step may add another.
  auto left = [](const Delayed& s) { return eng::Exists(s.timer) ? eng::O(s.timer).timer_remaining() : 0.0; };
  for (int guard = 0; !pending_.empty() && guard < 256; ++guard) {
    auto next = std::min_element(pending_.begin(), pending_.end(),
                                 [&](const Delayed& a, const Delayed& b) { return left(a) < left(b); });
    const std::string timer = next->timer;
    if (eng::Exists(timer)) eng::O(timer).del();
    Ran(timer);
  }
  DropPending();
  // Nothing of the game's holds the input once its place has closed.
  lock_.Release();
  // A skip whose wait was not the game's own: its win comes now.
  if (phase_ == MmgPhase::Winning && !win_started_) Win();
}

void MmgCore::ClosesWith(const std::string& place) {
  CommonImpl* impl = CommonImpl::Get();
  if (!impl) return;
  std::weak_ptr<bool> alive = alive_;
  impl->ZRMeventAdd("PreCloseBefore", place, [this, alive] {
    if (auto a = alive.lock(); a && *a) PlaceClosed();
  });
}

bool MmgCore::TakeSolvedAtLoad() {
  const bool solved = solved_at_load_ && playable();
  solved_at_load_ = false;
  return solved;
}

void MmgCore::Reload() {
  if (phase_ == MmgPhase::Winning) return;
  win_started_ = false;
  phase_ = EventDone() ? MmgPhase::Won : MmgPhase::Idle;
}

const Json* MmgCore::SavedState() const {
  const Json* rec = ProgressRecord(ProgressType(), event_);
  if (!rec || !rec->is_object()) return nullptr;
  auto it = rec->find("state");
  return it == rec->end() || it->is_null() ? nullptr : &*it;
}

void MmgCore::WriteState(Json state) {
  Ensure(Save(), {"progress", ProgressType(), event_})["state"] = std::move(state);
}

void MmgBadStateTrace(const std::string& name, const std::string& event) {
  eng::Log("Error: the saved state of " + name + " (" + event + ") is damaged; the game starts afresh");
}

std::optional<std::vector<int>> ReadDistinct(const eng::Json& saved, size_t n, const std::function<bool(int)>& allowed) {
  if (!saved.is_array() || saved.size() != n) return std::nullopt;
  std::vector<int> out;
  for (const eng::Json& v : saved) {
    const std::optional<int> x = SavedWhole(v, INT_MIN, INT_MAX);
    if (!x || !allowed(*x) || std::find(out.begin(), out.end(), *x) != out.end()) return std::nullopt;
    out.push_back(*x);
  }
  return out;
}

}  // namespace game
