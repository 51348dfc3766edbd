/*
 * Runs the rack of weights: pure functions work out bands and coupled moves, and StoreWeights
 * applies them to the screen. A press on a weight starts a drag of one shared object; each move
 * updates state and the lights, and letting go either wins or saves. Reset, skip and the debug
 * step set state first and then show it through SetAll(true), which checks for the win once the
 * weights have settled. band_ remembers the last bands, so lights and sounds react to changes
 * alone.
 */
#include "game/levels/level/rm_gateway/store_weights.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/shared/common/save.h"

namespace game {

namespace weights {

// A later band overwrites an earlier one, so 108, the edge of bands 1 and 2, gives 2.
int BandOf(double y) {
  int band = 0;
  for (int b = 1; b <= 5; ++b)
    if (y <= kGrid[size_t(b - 1)] && y >= kGrid[size_t(b)]) band = b;
  return band;
}

// Band 1 gives 150, band 2 gives 72 and band 5 gives -162. Band 1 stands on the rail's very end,
// which BandOf accepts but OnRail does not.
double BandHeight(int band) { return kRailHigh - (band - 1) * kStep; }

bool OnRail(double y) { return y > kRailLow && y < kRailHigh; }

WeightHeights Drag(const WeightHeights& s, int w, double to) {
  WeightHeights out = s;
  if (w < 0 || w > 4 || !OnRail(to)) return out;
  const double d = to - s[size_t(w)];
  out[size_t(w)] = to;
  // Dragging weight 1 from 147 to 137 gives d = -10: weight 3 shifts by -2 five times to 137, and
  // weight 4 by -4 five times to 127.
  for (size_t o = 0; o < 5; ++o) {
    if (int(o) == w) continue;
    const double shift = kCoupling[size_t(w)][o] * d;
    if (shift == 0) continue;
    // Each small shift is tested by itself, so a weight near the end goes as far as it can: from
    // 140 with a shift of 4 it stops at 148, since 152 is off the rail.
    for (int i = 0; i < kCouplingSteps; ++i)
      if (OnRail(out[o] + shift)) out[o] += shift;
  }
  return out;
}

std::optional<WeightHeights> ReadHeights(const eng::Json& saved) {
  // One bad entry rejects the whole save, so a half-read rack can't appear.
  if (!saved.is_array() || saved.size() != 5) return std::nullopt;
  WeightHeights out{};
  for (size_t i = 0; i < 5; ++i) {
    const auto y = Real(saved[i], kRailLow, kRailHigh);
    if (!y) return std::nullopt;
    out[i] = *y;
  }
  return out;
}

}  // namespace weights

namespace {

using namespace weights;
using kit::After;
using kit::Sfx;

constexpr const char* kDrag = "obj_store_drag";
constexpr const char* kDoor = "spr_store_mmg_door";
constexpr const char* kZone = "gfx_store_win_store_zone";
constexpr double kDragWinTime = 0.3;
constexpr double kShowTime = 0.5;
// Longer than kShowTime, so the moves and fades are over before the result is judged.
constexpr double kSettle = 0.6;
constexpr double kMoveSoundStep = 15;

std::string Weight(int w) { return "obj_store_weight_" + std::to_string(w + 1); }
std::string Light(int band) { return "spr_store_light_" + std::to_string(band); }

void Cursor(int c) {
  if (CommonImpl* impl = CommonImpl::Get()) impl->ShCur(c);
}

void TouchDrag(bool on) { eng::E().platform().touch_drag = on; }

void MoveY(const std::string& obj, double to, double time) {
  if (!eng::Exists(obj)) return;
  eng::Obj o(obj);
  o.animate(eng::ch::kY, {{0, 0, {o.y()}}, {time, 0, {to}}});
}

}  // namespace

StoreWeights::StoreWeights(kit::RoomKit& kit) : MmgGame("store", "win_store", "std"), kit_(kit) {}

// At 147 each weight lies in band 1, which is already home for weight 3.
WeightHeights StoreWeights::Start() const { return {kRest, kRest, kRest, kRest, kRest}; }

std::optional<WeightHeights> StoreWeights::Read(const eng::Json& saved) const { return ReadHeights(saved); }

eng::Json StoreWeights::Write(const WeightHeights& s) const { return eng::Json(std::vector<double>(s.begin(), s.end())); }

void StoreWeights::Load() {
  Bind();
  band_ = {};
  MmgGame::Load();
  SetAll(false);
}

void StoreWeights::Bind() {
  // Once per level load: binding is no step of the kit's to claim.
  if (bound_) return;
  bound_ = true;
  for (int w = 0; w < 5; ++w) {
    eng::Obj o(Weight(w));
    if (!o.exists()) {
      eng::Log("Error: store weights: no " + Weight(w));
      continue;
    }
    o.input(true);
    o.on(eng::Ev::Enter, [] { Cursor(CURSOR_HAND); });
    o.on(eng::Ev::Leave, [] { Cursor(CURSOR_DEFAULT); });
    o.on(eng::Ev::Down, [this, w] { WeightDown(w); });
    o.on(eng::Ev::Up, [this, w] { WeightUp(w); });
  }
  if (eng::Exists(kDrag)) eng::O(kDrag).on(eng::Ev::Drop, [this] { DragEnd(); });
}

void StoreWeights::WeightDown(int w) {
  if (phase() != MmgPhase::Idle || dragging_ >= 0 || !eng::Exists(kDrag)) return;
  eng::Obj drag(kDrag);
  // The drag object is shared, so its handlers are set anew for the pressed weight before the drag
  // starts.
  drag.on(eng::Ev::DragStart, [this, w] { DragStart(w); });
  drag.on(eng::Ev::DragMove, [this, w] { DragMove(w); });
  if (eng::Object* o = drag.get()) eng::E().input().DragStart(*o);
}

void StoreWeights::WeightUp(int w) {
  if (dragging_ != w) return;
  // Stopping the drag runs its drop, which ends it.
  if (eng::E().input().dragged() && eng::E().input().dragged()->name == kDrag) eng::E().input().StopDrag();
  // If the drop has already ended the drag, dragging_ is -1 and this call returns at once, so
  // nothing is won or saved twice.
  DragEnd();
}

void StoreWeights::DragStart(int w) {
  Cursor(CURSOR_GET);
  dragging_ = w;
  // Keeps the weight from jumping to the cursor: grabbed at 147 with the cursor at 160, the offset
  // is -13, and a cursor at 100 puts it at 87.
  grab_ = state[size_t(w)] - eng::Cursor().y;
}

void StoreWeights::DragMove(int w) {
  if (dragging_ != w || !playable()) return;
  const double cy = eng::Cursor().y;
  if (!sound_y_) {
    sound_y_ = cy;
  } else if (std::abs(cy - *sound_y_) > kMoveSoundStep) {
    Sfx("aud_weight_move_" + std::to_string(eng::RandInt(1, 6)));
    sound_y_ = cy;
  }
  const WeightHeights moved = Drag(state, w, cy + grab_);
  for (int i = 0; i < 5; ++i)
    if (moved[size_t(i)] != state[size_t(i)] && eng::Exists(Weight(i))) eng::O(Weight(i)).y(moved[size_t(i)]);
  state = moved;
  // Updates the lights but ignores the result; a win counts only on release, in DragEnd.
  WinCheck(kDragWinTime);
}

void StoreWeights::DragEnd() {
  if (dragging_ < 0) return;
  dragging_ = -1;
  Cursor(CURSOR_DEFAULT);
  if (!playable()) return;
  if (WinCheck(kDragWinTime))
    Win();
  else
    Save();
}

bool StoreWeights::WinCheck(double time) {
  bool all = true;
  for (size_t w = 0; w < 5; ++w) {
    int band = BandOf(state[w]);
    // The bands meet without gaps along the rail, so 0 means a height outside it, and the last
    // known band stands.
    if (band == 0) band = band_[w];
    const bool changed = band != band_[w];
    band_[w] = band;
    const bool home = band == kTarget[w];
    all = all && home;
    // The light belongs to the weight's target band, so weight 1 switches light 2. No two weights
    // share a target, so no light has two owners.
    const std::string light = Light(kTarget[w]);
    if (!eng::Exists(light)) continue;
    eng::Obj l(light);
    const double want = home ? 1 : 0;
    if (time <= 0) {
      // A fade still running would overwrite the alpha set here.
      l.stop_animation(eng::ch::kAlpha);
      l.alpha(want);
    } else if (changed || reset_flag_) {
      l.animate(eng::ch::kAlpha, {{0, 0, {l.alpha()}}, {time, 0, {want}}});
      if (home) Sfx("aud_mmg_menter1");
    }
  }
  reset_flag_ = false;
  return all;
}

void StoreWeights::SetAll(bool slow) {
  if (!slow) {
    for (int w = 0; w < 5; ++w)
      if (eng::Exists(Weight(w))) eng::O(Weight(w)).stop_animation(eng::ch::kY), eng::O(Weight(w)).y(state[size_t(w)]);
    // The result is dropped: showing saved heights sets the lights without starting a win.
    WinCheck(0);
    return;
  }
  LockInput();
  BeginMove();
  for (int w = 0; w < 5; ++w) MoveY(Weight(w), state[size_t(w)], kShowTime);
  WinCheck(kShowTime);
  After(kSettle, [this] {
    EndMove();
    // The win returns with input still locked; WinSequence unlocks it after taking its own hold.
    if (WinCheck(0) && !won()) {
      Win();
      return;
    }
    Save();
    UnlockInput();
  });
}

void StoreWeights::OnReset() {
  BeginMove();
  // The scramble is for show: state keeps the old heights until the weights have settled and
  // Start() replaces them.
  for (int w = 0; w < 5; ++w) MoveY(Weight(w), eng::RandInt(int(kRailLow), int(kRailHigh)), kShowTime);
  After(kSettle, [this] {
    EndMove();
    if (!playable()) return;
    // Cleared bands and the flag make WinCheck fade each light again, even where the band is the
    // same as before.
    band_ = {};
    reset_flag_ = true;
    state = Start();
    SetAll(true);
  });
}

void StoreWeights::OnSkip() {
  // Gives 72, -6, 150, -162 and -84, so SetAll's check after settling finds the win.
  for (size_t w = 0; w < 5; ++w) state[w] = BandHeight(kTarget[w]);
  SetAll(true);
}

void StoreWeights::DebugStep() {
  if (!ld().IsLdCheater() || !kit::Done("use_carpenter") || !playable()) return;
  // The counter does not wrap, so calls past the last layout do nothing.
  if (++debug_step_ > int(kDebugLayouts.size())) return;
  const auto& layout = kDebugLayouts[size_t(debug_step_ - 1)];
  for (size_t w = 0; w < 5; ++w) state[w] = BandHeight(layout[w]);
  SetAll(true);
}

void StoreWeights::OnWin() { WinSequence(); }

void StoreWeights::WinSequence() {
  // A second win, from the room's action or a drag, stops here if the claim is refused.
  if (!kit_.Claim("win_store")) return;
  cmn().CallEventHandler("win_store_beg");
  // The win takes the input over from the move that won.
  kit_.Hold("win_store");
  UnlockInput();
  TouchDrag(true);
  kit::WinButtons("store", false);
  if (eng::Exists(kZone)) eng::O(kZone).del();
  Sfx("aud_store_opn_gateway");
  if (!eng::Exists(kDoor)) {
    // Without a door the win still ends through WinEnd, so the held input is handed back either
    // way.
    After(0, [this] { WinEnd(); });
    return;
  }
  eng::Obj door(kDoor);
  door.animate(eng::ch::kScale, {{0, 0, {1, 1}}, {0.4, 0, {0.95, 0.95}}});
  door.animate(eng::ch::kColor, {{0, 0, {1, 1, 1}}, {0.4, 0, {0.9, 0.9, 0.9}}}, [this] {
    if (!eng::Exists(kDoor)) return WinEnd();
    eng::Obj d(kDoor);
    d.animate(eng::ch::kX, {{0, 0, {d.x()}}, {0.5, 0, {d.x() + 120}}}, [this] { WinEnd(); });
  });
}

void StoreWeights::WinEnd() {
  kit_.Finish("win_store");
  WinEnded();
}

}  // namespace game
