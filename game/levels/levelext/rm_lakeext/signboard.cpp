/*
 * Runs the signboard puzzle, in which a click turns a part one stop and every part must reach its
 * goal stop. Build loads the saved state and binds the mouse; Click moves one part, while SetAll
 * moves the whole board for the start, reset and skip. Both compare the state with the goal after
 * the movement, then either win or save and unlock. The input lock is held from the start of a
 * movement until then, and OnWin frees it before calling the room.
 */
#include "game/levels/levelext/rm_lakeext/signboard.h"

#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"

namespace game {

namespace {

constexpr const char* kJawUp = "spr_signboardext_board4_tr_mouth_up";
constexpr const char* kJawDown = "spr_signboardext_board3_tr_mouth_down";
constexpr double kTurn = 0.4, kSet = 0.5;

// Parts and stops count from 1 and the arrays from 0. There is no range check, so callers must
// pass 1 to 7.
const SignPart& Part(int n) { return SignParts()[size_t(n - 1)]; }
double Angle(int n, int stop) { return Part(n).stops[size_t(stop - 1)]; }
std::string Light(int n) { return std::string(Part(n).clicked) + "_light"; }

// Build turns on the input of all parts in one loop, so this must run after it to take the head
// out again.
void HeadStill() {
  if (eng::Exists(Part(kSignHead).clicked)) eng::O(Part(kSignHead).clicked).input(false);
}

void Swing(const char* obj, double peak, double time) {
  if (eng::Exists(obj)) eng::O(obj).animate(eng::ch::kAngle, {{0, 0, {0}}, {time / 2, 0, {peak}}, {time, 0, {0}}});
}

}  // namespace

const std::array<SignPart, kSignParts>& SignParts() {
  static const std::array<SignPart, kSignParts> parts = {{
      {"spr_signboardext_board1_tr", "obj_signboardext_board1_tr", {-2, -1, 0, 0.5}},
      {"spr_signboardext_paw", "spr_signboardext_paw", {0, 0.4, 0.8, 1.2}},
      {"spr_signboardext_board2_tr_head", "obj_signboardext_board2_tr_head", {-0.4, 0, 0.4}},
      {"spr_signboardext_board5_tr", "spr_signboardext_board5_tr", {-1.5, -1, -0.5, 0, 0.5, 1}},
      {"spr_signboardext_board6_tr", "obj_signboardext_board6_tr", {-0.5, 0, 0.5, 1}},
      {"spr_signboardext_board7_tr", "obj_signboardext_board7_tr", {-2.4, -1.8, -1.2, -0.6, 0, 0.3}},
      {"spr_signboardext_wing", "spr_signboardext_wing", {0, 0.5, 1, 1.5, 2}},
  }};
  return parts;
}

// Part 2 has four stops: from 1 clicks lead to 2, 3 and 4, there `dir` becomes -1, and the next go
// to 3, 2 and 1. A part needs at least two stops, or the step would leave its range.
int SignStep(int n, int stop, int& dir) {
  const int last = int(Part(n).stops.size());
  if (stop >= last)
    dir = -1;
  else if (stop <= 1)
    dir = 1;
  return stop + dir;
}

std::optional<SignState> ReadSign(const eng::Json& saved) {
  const eng::Json* pos = SavedMember(saved, "pos");
  if (!pos || !SavedList(*pos, kSignParts)) return std::nullopt;
  SignState s;
  for (int n = 1; n <= kSignParts; ++n) {
    // One bad entry refuses the whole state: a 5 for part 1, which has four stops, gives nullopt.
    const std::optional<int> stop = SavedWhole((*pos)[size_t(n - 1)], 1, int(Part(n).stops.size()));
    if (!stop) return std::nullopt;
    s.pos[size_t(n - 1)] = *stop;
  }
  return s;
}

Signboard::Signboard(std::function<void()> win)
    : MmgGame<SignState>("signboardext", "win_signboardext"), win_(std::move(win)) {}

eng::Json Signboard::Write(const SignState& s) const {
  eng::Json pos = eng::Json::array();
  for (int p : s.pos) pos.push_back(p);
  return {{"pos", pos}};
}

void Signboard::Build(bool slow) {
  if (built_) return;
  built_ = true;
  Load();
  const bool solved = TakeSolvedAtLoad();
  // A won game shows the goal whatever stops were saved.
  if (won()) state = kSignGoal;
  for (int n = 1; n <= kSignParts; ++n) {
    if (eng::Exists(Light(n))) eng::O(Light(n)).input(false);
    if (!eng::Exists(Part(n).clicked)) continue;
    eng::Obj o(Part(n).clicked);
    o.input(true);
    o.on(eng::Ev::Down, [this, n] { Click(n); });
    o.on(eng::Ev::Enter, [this, n] { Hover(n, true); });
    o.on(eng::Ev::Leave, [this, n] { Hover(n, false); });
  }
  for (const char* idle : {"obj_signboardext_gmidle", kJawUp})
    if (eng::Exists(idle)) eng::O(idle).input(true).on(eng::Ev::Down, [this] { Idle(); });
  HeadStill();
  if (slow) {
    // The placement's lock, handed on, becomes the game's own.
    FreeHanded();
    // After the last placement the board starts from the begin stops, whatever Load found; SetAll
    // saves them when the swing ends.
    state = Start();
    SetAll(true);
  } else {
    SetAll(false);
  }
  HeadStill();
  // Saved solved, its win lost to a quit: no turn would follow.
  if (solved && !slow) Win();
}

void Signboard::Hover(int n, bool on) const {
  ld().ShCur(on ? CURSOR_HAND : CURSOR_DEFAULT);
  if (eng::Exists(Light(n))) eng::O(Light(n)).alpha(on ? 1 : 0);
  if (on) kit::Sfx("aud_mmg_menter2");
}

void Signboard::Click(int n) {
  if (n < 1 || n > kSignParts || n == kSignHead || !playable() || phase() == MmgPhase::Moving || setting_) return;
  // A reference, so SignStep's change of direction is kept for the next click. Part 1 begins at
  // stop 3 going up, so it takes three clicks to its goal: 4, 3, 2.
  int& dir = dirs_[size_t(n - 1)];
  const int from = state.pos[size_t(n - 1)], to = SignStep(n, from, dir);
  kit::Sfx("aud_mmg_square1");
  LockInput();
  BeginMove();
  auto end = [this, n, to] {
    EndMove();
    state.pos[size_t(n - 1)] = to;
    if (state == kSignGoal) {
      Win();
      return;
    }
    Save();
    UnlockInput();
  };
  // Without the object no animation would end the move, so the end runs at once and the lock taken
  // above is not left on.
  if (!eng::Exists(Part(n).turned)) return end();
  eng::O(Part(n).turned).animate(eng::ch::kAngle, {{0, 0, {Angle(n, from)}}, {kTurn, 0, {Angle(n, to)}}}, end);
}

void Signboard::SetAll(bool slow) {
  if (!slow) {
    for (int n = 1; n <= kSignParts; ++n)
      if (eng::Exists(Part(n).turned)) eng::O(Part(n).turned).angle(Angle(n, state.pos[size_t(n - 1)]));
    return;
  }
  LockInput();
  setting_ = true;
  for (int n = 1; n <= kSignParts; ++n) {
    if (!eng::Exists(Part(n).turned)) continue;
    eng::Obj o(Part(n).turned);
    // The swing starts from the angle shown, not from the state. From 0 to 0.8 the midpoint is
    // 0.4; a draw of 50 adds 0.1, a draw of 0 adds 0.2.
    const double start = o.angle(), end = Angle(n, state.pos[size_t(n - 1)]);
    // Each part swings a little past its way, each by its own amount.
    const double middle = (start + end) / 2 + 0.2 - eng::E().random().Int(0, 100) * 0.002;
    o.animate(eng::ch::kAngle, {{0, 0, {start}}, {kSet / 2, 0, {middle}}, {kSet, 0, {end}}});
  }
  HeadStill();
  // One timer ends the setting for all parts, so missing objects cannot hold it up. A skip reaches
  // the win here.
  ld().StartTimer(kSet, [this] {
    setting_ = false;
    if (state == kSignGoal) {
      Win();
      return;
    }
    Save();
    UnlockInput();
  });
}

void Signboard::OnReset() {
  state = Start();
  SetAll(true);
}

void Signboard::OnSkip() {
  state = kSignGoal;
  SetAll(true);
}

// The room's win takes the last move's lock over.
void Signboard::OnWin() {
  UnlockInput();
  if (win_) win_();
}

// The jaws wobble; nothing moves on the board.
void Signboard::Idle() {
  if (!playable() || setting_ || phase() == MmgPhase::Moving) return;
  SharedLock lock = TakeShared();
  ld().StartTimer(kSet, [lock] { lock->Release(); });
  Swing(kJawUp, 0.13, kSet);
  Swing(kJawDown, -0.13, kSet);
}

}  // namespace game
