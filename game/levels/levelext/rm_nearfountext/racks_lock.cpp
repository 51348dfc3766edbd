/*
 * Runs a lock of picture wheels that arrows turn one value up or down until they match the goal. A
 * move changes the state first, then Roll slides the new picture in and WinCheck wins or saves.
 * Reset and skip set the whole state and roll all wheels together through RollAll. The input lock
 * is held throughout a roll, and each path must free it at its end.
 */
#include "game/levels/levelext/rm_nearfountext/racks_lock.h"

#include <memory>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {

constexpr const char* kPics = "assets/levels/levelext/rm_nearfountext/zz_racksext/";
// Up and down rolls both end at this y; only their resting places differ.
constexpr double kRollY = 19;

std::string N(int n) { return std::to_string(n); }
std::string Arrow(int wheel, bool up) { return std::string("obj_racksext_arr_") + (up ? "up_" : "dn_") + N(wheel); }
std::string ArrowLight(int wheel, bool up) {
  return std::string("spr_racksext_arr_") + (up ? "up_" : "dn_") + N(wheel) + "_light";
}
std::string RollSprite(int wheel, bool up) { return "spr_racksext_" + N(wheel) + (up ? "_up" : "_dn"); }
// Two slots for each wheel, up before down: wheel 1 takes 0 and 1, and wheel 3 down gives 2 * 2 +
// 1 = 5.
size_t RestIndex(int wheel, bool up) { return size_t((wheel - 1) * 2 + (up ? 0 : 1)); }

// The value is also the picture's file name: 3 loads "3" for the wheel and "tr_3" for its second
// sprite.
void ShowWheel(int wheel, int value) {
  if (eng::Exists("spr_racksext_" + N(wheel) + "_1")) eng::O("spr_racksext_" + N(wheel) + "_1").res(kPics + N(value));
  if (eng::Exists("spr_racksext_tr_" + N(wheel))) eng::O("spr_racksext_tr_" + N(wheel)).res(std::string(kPics) + "tr_" + N(value));
}

}  // namespace

// The values form a ring: up from kRackValues gives 1, and down from 1 gives kRackValues.
int RackTurn(int value, bool up) {
  const int v = value + (up ? 1 : -1);
  return v > kRackValues ? 1 : v < 1 ? kRackValues : v;
}

std::optional<RackState> ReadRack(const eng::Json& saved) {
  if (!saved.is_array() || saved.size() != kRackWheels) return std::nullopt;
  RackState s;
  for (size_t i = 0; i < kRackWheels; ++i) {
    // A whole number, written as 3 or 3.0.
    const std::optional<int> v = SavedWhole(saved[i], 1, kRackValues);
    if (!v) return std::nullopt;
    s.wheel[i] = *v;
  }
  return s;
}

RacksLock::RacksLock(std::function<void()> win)
    : MmgGame<RackState>("racksext", "win_racksext", "ext"), win_(std::move(win)) {}

eng::Json RacksLock::Write(const RackState& s) const {
  eng::Json out = eng::Json::array();
  for (int v : s.wheel) out.push_back(v);
  return out;
}

void RacksLock::Build() {
  if (built_) return;
  built_ = true;
  Load();
  for (int w = 1; w <= kRackWheels; ++w)
    for (bool up : {true, false}) {
      // The resting height is read before any roll has moved the sprite, since Roll starts from it
      // and returns to it.
      if (eng::Exists(RollSprite(w, up))) rest_y_[RestIndex(w, up)] = eng::O(RollSprite(w, up)).y();
      if (!eng::Exists(Arrow(w, up))) continue;
      eng::Obj arrow(Arrow(w, up));
      arrow.on(eng::Ev::Down, [this, w, up] { Move(w, up); });
      arrow.on(eng::Ev::Enter, [this, w, up] { Hover(w, up); });
      arrow.on(eng::Ev::Leave, [] { HoverEnd(); });
      arrow.input(true);
    }
  Show(state);
}

void RacksLock::Show(const RackState& s) {
  for (int w = 1; w <= kRackWheels; ++w) ShowWheel(w, s.wheel[size_t(w - 1)]);
}

void RacksLock::Hover(int wheel, bool up) const {
  ld().ShCur(CURSOR_HAND);
  kit::SetAlpha(ArrowLight(wheel, up), 1);
  kit::Sfx("aud_mmg_menter2");
}

void RacksLock::HoverEnd() {
  ld().ShCur(CURSOR_DEFAULT);
  for (int w = 1; w <= kRackWheels; ++w)
    for (bool up : {true, false}) kit::SetAlpha(ArrowLight(w, up), 0);
}

// The state must already hold the new value when this is called. `rolling_` is a count, not a
// flag, because several wheels can roll at once. The wheel keeps its old picture until the roll
// ends.
void RacksLock::Roll(int wheel, bool up, std::function<void()> end) {
  const int value = state.wheel[size_t(wheel - 1)];
  const std::string roll = RollSprite(wheel, up);
  const double rest = rest_y_[RestIndex(wheel, up)];
  ++rolling_;
  auto done = [this, wheel, roll, rest, value, end = std::move(end)] {
    --rolling_;
    if (eng::Exists(roll)) eng::O(roll).y(rest).res("");
    ShowWheel(wheel, value);
    if (end) end();
  };
  // With no sprite the end still comes, through Later, so a RollAll that waits for every wheel is
  // not left hanging.
  if (!eng::Exists(roll)) {
    kit::Later(std::move(done));
    return;
  }
  eng::O(roll).z(-4).res(kPics + N(value)).animate(eng::ch::kY, {{0, 0, {rest}}, {2 * kRackTime, 0, {kRollY}}}, std::move(done));
}

void RacksLock::Move(int wheel, bool up) {
  if (!playable() || phase() == MmgPhase::Moving || Busy()) return;
  LockInput();
  kit::Sfx("aud_mmg_clk14");
  int& v = state.wheel[size_t(wheel - 1)];
  v = RackTurn(v, up);
  BeginMove();
  Roll(wheel, up, [this] {
    EndMove();
    WinCheck();
  });
}

void RacksLock::RollAll(std::function<void()> end) {
  // The count is shared on the heap because the rolls end after this function returns; the last to
  // end brings it to 0 and calls `end` once.
  auto left = std::make_shared<int>(kRackWheels);
  for (int w = 1; w <= kRackWheels; ++w)
    Roll(w, false, [left, end] {
      if (--*left == 0 && end) end();
    });
}

void RacksLock::WinCheck() {
  if (state == kRackGoal) {
    Win();
    return;
  }
  // Only an unsolved state is saved and unlocked here; on a win the lock stays on for OnWin to
  // free.
  UnlockInput();
  Save();
}

void RacksLock::OnReset() {
  LockInput();
  state = kRackBegin;
  // Saved before the roll, since no WinCheck follows a reset; a quit during the roll keeps the
  // begin state.
  Save();
  RollAll([this] { UnlockInput(); });
}

void RacksLock::OnSkip() {
  LockInput();
  state = kRackGoal;
  // Ends in the same check as a move by hand, so a skip wins the same way.
  RollAll([this] { WinCheck(); });
}

// The lights and the win sound, a second's pause under the lock, then the
// room's win action, which takes the lock over; the winning state is not
// saved.
void RacksLock::OnWin() {
  for (const char* light : {"spr_racksext_light_number_1", "spr_racksext_light_number_3", "spr_racksext_light_number_4"})
    ld().Anim.Light(light, true, 1.0, kRackTime);
  kit::Sfx("reserved/aud_mmg_win");
  kit::After(1, [this] {
    UnlockInput();
    if (win_) win_();
  });
}

}  // namespace game
