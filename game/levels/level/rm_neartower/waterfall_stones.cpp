#include "game/levels/level/rm_neartower/waterfall_stones.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace stones {

std::optional<int> Read(const eng::Json& saved) {
  const auto n = Whole(saved, 0, kStones);
  if (!n) return std::nullopt;
  return int(*n);
}

std::string Light(int n) { return "spr_waterfall_" + std::to_string(n) + "b"; }
std::string Flash(int n) { return "spr_waterfall_" + std::to_string(n); }

}  // namespace stones

namespace {

using namespace stones;
using kit::Lock;
using kit::Sfx;

constexpr const char* kSound = "aud_mmg_menter3";
// Every call the game leaves pending, so that none outlives its game: a
// lighting run's unlock after a win or a close would free a later action's
// lock.
const char* const kTimers[] = {"load", "run", "wrong", "skip", "light", "sound_1", "sound_2",
                               "sound_3", "sound_4", "sound_5", "sound_6"};

std::string TimerName(const std::string& tag) { return "tmr_waterfall_" + tag; }

void Cursor(int c) {
  if (CommonImpl* impl = CommonImpl::Get()) impl->ShCur(c);
}

void Unlock() { Lock(0); }

}  // namespace

WaterfallStones::WaterfallStones(kit::RoomKit& kit) : MmgGame("waterfall", kEvent, "std"), kit_(kit) {}

void WaterfallStones::Timer(const std::string& tag, double time, std::function<void()> f) {
  const std::string name = TimerName(tag);
  if (eng::Exists(name)) eng::O(name).del();
  if (CommonImpl* impl = CommonImpl::Get()) impl->StartTimer(name, time, std::move(f), false);
}

void WaterfallStones::CancelTimers() {
  for (const char* t : kTimers)
    if (eng::Exists(TimerName(t))) eng::O(TimerName(t)).del();
}

void WaterfallStones::Load() {
  if (won()) return;
  if (eng::Exists(kNode)) eng::O(kNode).visible(true).input(true);
  Lock(1);
  cmn().MiniGameShow({"waterfall"});
  Timer("load", kLoadUnlock, Unlock);
  Build();
  MmgGame::Load();
  Run();
}

void WaterfallStones::Build() {
  if (built_) return;
  built_ = true;
  for (int n = 1; n <= kStones; ++n) {
    eng::Obj o(Light(n));
    if (!o.exists()) {
      eng::Log("Error: waterfall stones: no " + Light(n));
      continue;
    }
    o.on(eng::Ev::Down, [this, n] { Click(n); });
    o.on(eng::Ev::Enter, [] { Cursor(CURSOR_HAND); });
    o.on(eng::Ev::Leave, [] { Cursor(CURSOR_DEFAULT); });
  }
}

void WaterfallStones::Run() {
  for (int n = 1; n <= kStones; ++n)
    if (eng::Exists(Flash(n)) && !eng::O(Flash(n)).animating(eng::Prop::Alpha)) eng::O(Flash(n)).alpha(0);
  Lock(1);
  for (int n = 1; n <= kStones; ++n) {
    const double t = kStep * n, target = n <= state ? 1 : 0;
    const double a = eng::Exists(Light(n)) ? eng::O(Light(n)).alpha() : 0;
    if (eng::Exists(Light(n)))
      eng::O(Light(n)).animate(8, {{0, 3, {a}}, {t, 3, {a}}, {t + 0.5, 3, {1}}, {t + 1, 3, {target}}});
    if (a < 1) Timer("sound_" + std::to_string(n), t + 0.25, [] { Sfx(kSound); });
  }
  Timer("run", kRunUnlock, Unlock);
}

void WaterfallStones::Click(int n) {
  if (phase() != MmgPhase::Idle || n < 1 || n > kStones) return;
  Lock(1);
  if (n == state + 1) {
    ++state;
    BeginMove();
    Sfx(kSound);
    auto lit = [this] {
      EndMove();
      Lock(0);
      if (state == kStones)
        Win();
      else
        Save();
    };
    if (eng::Exists(Light(n)))
      eng::O(Light(n)).animate(8, {{0, 3, {0}}, {kLight, 3, {1}}}, lit);
    else
      Timer("light", kLight, lit);
    return;
  }
  // A wrong stone, a lit one too: all go dark and the order shows again.
  Sfx("reserved/aud_wrong_apply");
  if (eng::Exists(Flash(n)))
    eng::O(Flash(n)).animate(8, {{0, 3, {0}}, {kFlash / 2, 3, {1}}, {kFlash, 3, {0}}}, [this] {
      if (playable()) Save();
    });
  for (int k = 1; k <= state; ++k)
    if (eng::Exists(Light(k))) eng::O(Light(k)).stop_animation(8), eng::O(Light(k)).alpha(0);
  state = 0;
  Run();
  Timer("wrong", kRunUnlock, Unlock);
}

void WaterfallStones::Stop() { CancelTimers(); }

void WaterfallStones::OnReset() {
  state = Start();
  Run();
  Save();
}

void WaterfallStones::OnSkip() {
  state = kStones;
  Run();
  Timer("skip", kSkipWin, [this] { Win(); });
}

void WaterfallStones::OnWin() {
  CancelTimers();
  kit_.Win(kEvent);
}

}  // namespace game
