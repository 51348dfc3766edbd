/*
 * Runs the fire-fighting mini-game as a chain of short hose moves, where the end of one move
 * starts the next and each tick tests the spray against the fires. A hit changes the shared state,
 * animates the bar and the fire's picture, and then either saves or wins. Win and skip share one
 * ending, which stops the chain, locks the input for the fades and calls the room's callback. A
 * reset leaves the chain running and only puts the state back.
 */
#include "game/levels/levelext/rm_gatewayext/fire_hose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/save.h"

namespace game {

namespace {

constexpr const char* kHose = "spr_gatewayext_hose";
constexpr const char* kSpray = "obj_gatewayext_rect";
constexpr const char* kMarker = "spr_gatewayext_round";
constexpr const char* kFill = "spr_gatewayext_light";
// The marker runs from x 542 at no progress to 874 at full; half progress puts it at 708.
constexpr double kBar = 332, kBarX = 542;
constexpr double kYMin = 420, kYMax = 550, kHoseMin = 650, kHoseMax = 850;
constexpr double kFade = 0.5;

// Fires count from 0 in the state but from 1 in the object names: fire 0 is drawn by
// anm_gatewayext_anm_fire1.
std::string Picture(int f) { return "anm_gatewayext_anm_fire" + std::to_string(f + 1); }
std::string Target(int f) { return "obj_gatewayext_anm_fire" + std::to_string(f + 1); }

void Move(const char* obj, const std::string& channel, double from, double to, double time) {
  if (eng::Exists(obj)) eng::O(obj).animate(channel, {{0, 0, {from}}, {time, 0, {to}}});
}

}  // namespace

// A full fire goes 1, 0.775, 0.55, 0.325, 0.1, 0, so the fifth hit puts it out. An index outside
// the nine moves only the bar.
FireState Hit(FireState s, int f) {
  s.progress += kFireStep;
  if (s.progress >= 1) return s;
  s.progress = std::clamp(s.progress, 0.0, 1.0);
  if (f >= 0 && f < kFires) s.fire[f] = std::max(0.0, s.fire[f] - kFireLoss);
  return s;
}

// One missing or out-of-range number rejects the whole save, so a half-read state never gets out.
std::optional<FireState> ReadFire(const eng::Json& saved) {
  const auto progress = Real(&saved, "progress", 0, 1);
  const eng::Json* fire = FindList(&saved, {"fire"});
  if (!progress || !fire || fire->size() != kFires) return std::nullopt;
  FireState s;
  s.progress = *progress;
  for (int f = 0; f < kFires; ++f) {
    const auto left = Real((*fire)[f], 0, 1);
    if (!left) return std::nullopt;
    s.fire[f] = *left;
  }
  return s;
}

// The 130 units of cursor band stretch over 200 of hose travel: y 485 gives 750, and a cursor
// outside the band holds the hose at 650 or 850.
double HoseY(double y) {
  const double k = (kHoseMax - kHoseMin) / (kYMax - kYMin), b = kHoseMin - kYMin * k;
  return k * std::clamp(y, kYMin, kYMax) + b;
}

FireHose::FireHose(std::function<void()> win)
    : MmgGame<FireState>("gatewayext", "win_gatewayext"), win_(std::move(win)) {}

eng::Json FireHose::Write(const FireState& s) const {
  eng::Json fire = eng::Json::array();
  for (double f : s.fire) fire.push_back(f);
  return {{"progress", s.progress}, {"fire", fire}};
}

void FireHose::Show(bool start) {
  for (int f = 0; f < kFires; ++f) {
    if (!eng::Exists(Picture(f))) continue;
    if (!start) eng::O(Picture(f)).visible(false);
    eng::O(Picture(f)).alpha(state.fire[f]);
  }
  if (!start) return;
  // The extra 0.1 keeps the crop from being empty at zero progress.
  if (eng::Exists(kFill)) eng::O(kFill).crop(0, 0, 0.1 + kBar * state.progress, eng::O(kFill).h());
  if (eng::Exists(kMarker)) eng::O(kMarker).x(kBarX + kBar * state.progress);
}

void FireHose::StopHose() {
  if (eng::Exists(kHose)) eng::O(kHose).stop_animation("pos_xy");
}

// Each tick moves the hose for one tick's time and ends in the next one, so
// the chain stops with the hose's move.
void FireHose::Tick() {
  if (!eng::Exists(kHose) || !playable()) return;
  eng::Obj hose(kHose);
  const eng::Point2 cursor = eng::E().input().cursor();
  const eng::Point2 origin = hose.parent().exists() ? hose.parent().world() : eng::Point2{0, 0};
  // The band mapping works on the cursor's own y; the parent's origin comes off afterwards,
  // because the hose is placed relative to its parent.
  const double tx = cursor.x - 30 - origin.x, ty = HoseY(cursor.y) - origin.y;
  hose.animate("pos_xy", {{0, 0, {hose.x(), hose.y()}}, {kFireTick, 0, {tx, ty}}}, [this] { Tick(); });
  if (!eng::Exists(kSpray)) return;
  for (int f = 0; f < kFires; ++f) {
    // Fires already out are passed over, and the return below limits a tick to one fire even where
    // the spray touches several.
    if (state.fire[f] <= 0 || !eng::Exists(Target(f)) || !eng::O(Target(f)).overlaps(eng::O(kSpray))) continue;
    const FireState before = state;
    state = Hit(state, f);
    if (state.progress < 1) {
      Bar(before.progress, state.progress, kFireTick);
      if (eng::Exists(Picture(f))) eng::O(Picture(f)).animate(eng::ch::kAlpha, {{0, 0, {before.fire[f]}}, {kFireTick, 0, {state.fire[f]}}});
    }
    // From a fresh start the 38th hit brings the bar to 0.95, past the goal of about 0.944.
    // Putting out all nine would take 45 hits, so something still burns at the win and WinFades
    // clears it.
    if (state.progress >= kFireGoal)
      Win();
    else
      Save();
    return;
  }
}

void FireHose::Bar(double from, double to, double time) const {
  Move(kMarker, "pos_x", kBarX + kBar * from, kBarX + kBar * to, time);
  Move(kFill, "croprect_w", kBar * from, kBar * to, time);
}

void FireHose::WinFades() {
  for (int f = 0; f < kFires; ++f)
    if (eng::Exists(Picture(f))) {
      eng::Obj p(Picture(f));
      p.animate(eng::ch::kAlpha, {{0, 0, {p.alpha()}}, {kFade, 0, {0}}});
    }
  if (eng::Exists(kMarker)) Move(kMarker, "pos_x", eng::O(kMarker).x(), kBarX + kBar, kFade);
  if (eng::Exists(kFill)) Move(kFill, "croprect_w", eng::O(kFill).crop().w, kBar, kFade);
}

// The ticks go on through a reset: a hit meanwhile counts from the reset.
void FireHose::OnReset() {
  // Saved before the fades, so leaving during them still keeps the reset.
  state = Start();
  Save();
  LockInput();
  kit::After(kFade, [this] { UnlockInput(); });
  for (int f = 0; f < kFires; ++f)
    if (eng::Exists(Picture(f))) {
      eng::Obj p(Picture(f));
      p.animate(eng::ch::kAlpha, {{0, 0, {p.alpha()}}, {kFade, 0, {1}}});
    }
  if (eng::Exists(kMarker)) Move(kMarker, "pos_x", eng::O(kMarker).x(), kBarX, kFade);
  if (eng::Exists(kFill)) Move(kFill, "croprect_w", eng::O(kFill).crop().w, 0.1, kFade);
}

// A skip keeps the state as saved: the done event stands for the solved one.
void FireHose::OnSkip() { EndFires(); }

void FireHose::OnWin() { EndFires(); }

// The fires die down; then the room's win takes the lock over.
void FireHose::EndFires() {
  // Stopping the chain first keeps another tick from hitting the fires while they fade.
  StopHose();
  LockInput();
  WinFades();
  kit::After(kFade, [this] {
    UnlockInput();
    if (win_) win_();
  });
}

}  // namespace game
