/*
 * Runs a game of lighting stones in order, with state as the number lit so far. A load, a reset, a
 * skip and a wrong click all go through Run, which shows the order and leaves the stones matching
 * state; a right click advances state by one. The last stone or a skip leads to Win and so to
 * OnWin, which passes the event to the room's kit.
 */
#include "game/levels/level/rm_neartower/waterfall_stones.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace stones {

std::optional<int> Read(const eng::Json& saved) { return SavedWhole(saved, 0, kStones); }

std::string Light(int n) { return "spr_waterfall_" + std::to_string(n) + "b"; }
std::string Flash(int n) { return "spr_waterfall_" + std::to_string(n); }

}  // namespace stones

namespace {

using namespace stones;
using kit::Sfx;

constexpr const char* kSound = "aud_mmg_menter3";

void Cursor(int c) {
  if (CommonImpl* impl = CommonImpl::Get()) impl->ShCur(c);
}

}  // namespace

WaterfallStones::WaterfallStones(kit::RoomKit& kit) : MmgGame("waterfall", kEvent, "std"), kit_(kit) {}

void WaterfallStones::Load() {
  if (won()) return;
  if (eng::Exists(kNode)) eng::O(kNode).visible(true).input(true);
  LockInput();
  cmn().MiniGameShow({"waterfall"});
  After("load", kLoadUnlock, [this] { UnlockInput(); }, true);
  Build();
  // The saved count has to be restored before Run, which reads state to decide which stones stay
  // lit.
  MmgGame::Load();
  Run();
}

void WaterfallStones::Build() {
  // Once per level load: building is no step of the kit's to claim.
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
  LockInput();
  for (int n = 1; n <= kStones; ++n) {
    // With state 2, stone 3 waits until 1.5, is bright at 2.0 and dark at 2.5, while stones 1 and
    // 2 end lit. Stone 6 finishes at 4.0, just before the unlock at 4.1.
    const double t = kStep * n, target = n <= state ? 1 : 0;
    const double a = eng::Exists(Light(n)) ? eng::O(Light(n)).alpha() : 0;
    if (eng::Exists(Light(n)))
      eng::O(Light(n)).animate(eng::ch::kAlpha, {{0, 3, {a}}, {t, 3, {a}}, {t + 0.5, 3, {1}}, {t + 1, 3, {target}}});
    if (a < 1) After("sound_" + std::to_string(n), t + 0.25, [] { Sfx(kSound); });
  }
  After("run", kRunUnlock, [this] { UnlockInput(); }, true);
}

void WaterfallStones::Click(int n) {
  if (phase() != MmgPhase::Idle || n < 1 || n > kStones) return;
  LockInput();
  if (n == state + 1) {
    // Counted before the light has faded in. The save waits for the fade's end, and the sixth
    // stone wins instead of saving.
    ++state;
    BeginMove();
    Sfx(kSound);
    auto lit = [this] {
      EndMove();
      UnlockInput();
      if (state == kStones)
        Win();
      else
        Save();
    };
    if (eng::Exists(Light(n)))
      eng::O(Light(n)).animate(eng::ch::kAlpha, {{0, 3, {0}}, {kLight, 3, {1}}}, lit);
    else
      After("light", kLight, lit);
    return;
  }
  // A wrong stone, a lit one too: all go dark and the order shows again.
  Sfx("reserved/aud_wrong_apply");
  if (eng::Exists(Flash(n)))
    eng::O(Flash(n)).animate(eng::ch::kAlpha, {{0, 3, {0}}, {kFlash / 2, 3, {1}}, {kFlash, 3, {0}}}, [this] {
      if (playable()) Save();
    });
  // Must precede the clearing of state, which bounds the loop. Run then finds these stones at
  // alpha 0 and sounds them again.
  for (int k = 1; k <= state; ++k)
    if (eng::Exists(Light(k))) eng::O(Light(k)).stop_animation(eng::ch::kAlpha), eng::O(Light(k)).alpha(0);
  state = 0;
  Run();
  After("wrong", kRunUnlock, [this] { UnlockInput(); }, true);
}

void WaterfallStones::OnReset() {
  state = Start();
  Run();
  Save();
}

void WaterfallStones::OnSkip() {
  state = kStones;
  // Every target is now 1. The win comes at 1.1, before the run is over, and OnWin drops what is
  // still pending.
  Run();
  After("skip", kSkipWin, [this] { Win(); });
}

// The run's unlock must not free a lock taken after the win.
void WaterfallStones::OnWin() {
  DropPending();
  kit_.Win(kEvent);
}

}  // namespace game
