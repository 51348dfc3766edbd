#include "game/levels/common/mmg_game.h"

#include <algorithm>
#include <climits>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

MmgCore::MmgCore(std::string name, std::string event, std::string type)
    : name_(std::move(name)), event_(std::move(event)), type_(std::move(type)) {}

std::string MmgCore::ProgressType() const {
  if (!type_.empty()) return type_;
  return prg().current.empty() ? CurrentProgress() : prg().current;
}

bool MmgCore::EventDone() const {
  const Json* rec = ProgressRecord(ProgressType(), event_);
  return rec && rec->is_object() && Num(rec, "done") == 1;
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
    if (!v.is_number_integer()) return std::nullopt;
    const long long x = v.get<long long>();
    if (x < INT_MIN || x > INT_MAX || !allowed(int(x)) || std::find(out.begin(), out.end(), int(x)) != out.end())
      return std::nullopt;
    out.push_back(int(x));
  }
  return out;
}

}  // namespace game
