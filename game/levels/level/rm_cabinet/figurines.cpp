/*
 * Keeps the board as a twelve-entry permutation of mages and turns clicks into swaps on it. The
 * free functions in mages are plain rules over that array and never touch the scene. The Figurines
 * methods bring the sprites, link markers and glows into line with state, the current board. A
 * swap changes state first, and MoveTo and Links then read it to learn where things belong. Build
 * must run before anything is placed, since it records the slot coordinates.
 */
#include "game/levels/level/rm_cabinet/figurines.h"

#include <vector>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace mages {

namespace {

// Three slots glow on this board: 3 (mage 9 before 10), 5 (8 before 6) and 8 (3 before 5).
constexpr Board kBegin = {1, 11, 9, 10, 8, 6, 7, 3, 5, 4, 2, 12};

// The mages each one links to, when one of them stands in the next slot.
const std::vector<int> kLinks[kSlots] = {{2, 8},     {3}, {4, 5, 11},  {5},         {6, 8, 2},   {},
                                         {2, 8},     {9, 6, 2},   {10}, {11, 4, 5}, {12, 4, 5}, {}};

// Pairs are mage numbers, not slots, and the order matters. From kBegin, {11, 2} puts 2 in slot 2
// and 11 in slot 11; {10, 4} and {9, 3} settle slots 4, 10 and 3; {8, 5} leaves 9, 8 in slots 8
// and 9, which {8, 9} turns round.
constexpr std::pair<int, int> kScript[] = {{11, 2}, {10, 4}, {9, 3}, {8, 5}, {8, 9}};

}  // namespace

Board Begin() { return kBegin; }

Board Won() {
  Board b{};
  for (int k = 0; k < kSlots; ++k) b[size_t(k)] = k + 1;
  return b;
}

// One-way: Links(1, 2) holds but Links(2, 1) does not. The range check keeps from - 1 inside
// kLinks.
bool Links(int from, int to) {
  if (from < 1 || from > kSlots) return false;
  for (int m : kLinks[from - 1])
    if (m == to) return true;
  return false;
}

std::set<int> Glows(const Board& b) {
  std::set<int> on;
  for (int k = 1; k < kSlots; ++k)
    if (Links(b[size_t(k - 1)], b[size_t(k)])) on.insert(k);
  return on;
}

std::pair<int, int> Swap(int n) {
  // {0, 0} stands for no swap; Move tests the first number, as no mage is numbered 0.
  if (n < 1 || n > int(std::size(kScript))) return {0, 0};
  return kScript[n - 1];
}

std::optional<Board> Read(const eng::Json& saved) {
  return ReadBoard<kSlots>(saved, [](int m) { return m >= 1 && m <= kSlots; });
}

eng::Json Write(const Board& b) { return eng::Json(b); }

}  // namespace mages

using namespace mages;

namespace {

const std::string kRoot = "obj_artifacts_win_artifacts_root";
const std::string kFx = "obj_artifacts_win_artifacts_fx";
const std::string kBall = "anm_artifacts_anm_ball";
const std::string kBallLight = "obj_artifacts_win_artifacts_balllight_root";

std::string Mage(int n) { return "spr_artifacts_win_artifacts_mage_" + std::to_string(n); }
std::string Glow(int k) { return kBall + "_" + std::to_string(k); }

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_cabinet";
  s.zz = "zz_artifacts";
  s.game = "artifacts";
  s.needs = Requirements("use_magfigurine");
  s.time = kMove;
  // Equals the number of entries in kScript, which Move plays by number from 1.
  s.moves = 5;
  s.overlay = true;
  s.type = "std";
  return s;
}

}  // namespace

Figurines::Figurines() : ChooseLoad("win_artifacts_game", "win_artifacts", Setup()) {}

void Figurines::Build() {
  eng::Obj root(kRoot);
  if (root.exists()) {
    const std::vector<eng::Obj> slots = root.children();
    // Child order decides the slot: the first child gives slot 1. Slots beyond the children found
    // keep {0, 0}.
    for (size_t k = 0; k < size_t(kSlots) && k < slots.size(); ++k) at_[k] = {slots[k].x(), slots[k].y()};
  }
  for (int n = 1; n <= kSlots; ++n) {
    eng::Obj m(Mage(n));
    if (!m.exists()) continue;
    m.rect(-31, -69, 61, 138).input(true);
    m.on(eng::Ev::Down, [this, n] { Click(n); });
    m.on(eng::Ev::Enter, [this, n] { Hover(n, true); });
    m.on(eng::Ev::Leave, [this, n] { Hover(n, false); });
  }
  eng::Obj ball(kBall), fx(kFx);
  if (!ball.exists() || !fx.exists()) return;
  // The existence check lets Build run again without doubling the glows. With input off, they take
  // no clicks from the mages.
  for (int k = 1; k <= kSlots; ++k)
    if (!eng::Exists(Glow(k))) eng::Clone(ball, Glow(k), fx).alpha(0).visible(true).input(false);
}

int Figurines::SlotOf(int mage) const {
  for (int k = 0; k < kSlots; ++k)
    if (state[size_t(k)] == mage) return k + 1;
  return 0;
}

// The target comes from SlotOf, so state must already hold the new board. The old motion is
// stopped before the position is read, so an interrupted mage goes on from where it stands.
void Figurines::MoveTo(int mage, std::optional<double> time, bool spiral) {
  eng::Obj m(Mage(mage));
  const int k = SlotOf(mage);
  if (!m.exists() || !k) return;
  const eng::Point2 to = at_[size_t(k - 1)];
  m.stop_animation("pos_xy");
  if (!time) {
    m.pos(to.x, to.y);
    return;
  }
  const eng::Point2 from{m.x(), m.y()};
  if (spiral)
    m.animate("pos_xy", ld().Anim.Spiral(from, to, kTurn, *time));
  else
    m.animate("pos_xy", {{0, 0, {from.x, from.y}}, {*time, 2, {to.x, to.y}}});
  // A mage on its way is drawn over the others.
  m.z(1);
  // The name is captured rather than the object, and looked up again when the time is up.
  const std::string name = Mage(mage);
  kit::After(*time, [name] {
    if (eng::Exists(name)) eng::O(name).z(0);
  });
}

// Timed placing has two stages: links fade out over t, then the mages travel for another t. With t
// = 0.5 they arrive at 1.0, the 2 * kMove that PlaceTime reports; a fake one starts at once and
// needs kMove.
void Figurines::Place(std::optional<double> time) {
  auto lights = [](std::optional<double> t) {
    for (int n = 1; n <= kSlots; ++n) {
      eng::Obj l(Mage(n) + "_light");
      if (!l.exists()) continue;
      l.active(true);
      if (t)
        l.animate("alpha", {{0, 0, {l.alpha()}}, {*t, 2, {0}}});
      else
        l.alpha(0);
    }
  };
  if (!time) {
    for (int n = 1; n <= kSlots; ++n) MoveTo(n, std::nullopt, false);
    lights(std::nullopt);
    Links(std::nullopt);
    return;
  }
  const double t = *time;
  Links(t, 0);
  if (fake()) {
    // Nothing moves: they are placed where they stand.
    for (int n = 1; n <= kSlots; ++n) MoveTo(n, t, false);
    lights(t);
    return;
  }
  kit::After(t, [this, t, lights] {
    for (int n = 1; n <= kSlots; ++n) MoveTo(n, t, false);
    lights(t);
  });
}

double Figurines::PlaceTime(Choice, bool fake) const { return fake ? kMove : 2 * kMove; }

// An empty slots set means all twelve. Slot k drives two objects: the marker named after the mage
// standing there and the glow named after the slot. On is alpha 1 at scale (1, 1), off is alpha 0
// at scale (0, 0.5).
void Figurines::Links(std::optional<double> time, std::optional<int> forced, const std::set<int>& slots) {
  eng::Obj root(kRoot);
  for (int k = 1; k <= kSlots; ++k) {
    if (!slots.empty() && !slots.count(k)) continue;
    const int f = state[size_t(k - 1)];
    int value = k < kSlots && mages::Links(f, state[size_t(k)]) ? 1 : 0;
    if (forced) value = *forced;
    const double sy = value ? 1 : 0.5;
    auto set = [&](eng::Obj o) {
      if (!o.exists()) return;
      if (time) {
        o.animate("alpha", {{0, 0, {o.alpha()}}, {*time, 2, {double(value)}}});
        o.animate("scale_xy", {{0, 0, {o.scale_x(), o.scale_y()}}, {*time, 2, {double(value), sy}}});
      } else {
        o.stop_animation("alpha");
        o.stop_animation("scale_xy");
        o.alpha(value).scale(value, sy);
      }
    };
    eng::Obj marker(Mage(f) + "_link");
    set(marker);
    eng::Obj glow(Glow(k));
    // The glow is moved onto the marker only when turning on, so one fading out stays where it
    // was.
    if (value && glow.exists() && marker.exists() && root.exists()) {
      const eng::Point2 p = marker.pos_in(root);
      glow.pos(p.x, p.y);
    }
    set(glow);
  }
}

void Figurines::Hover(int n, bool in) {
  ld().ShCur(in ? CURSOR_HAND : CURSOR_DEFAULT);
  if (in) kit::Sfx("aud_mmg_menter2");
  const std::string light = Mage(n) + "_light";
  // Click deactivates the selected mage's light, so hovering leaves it fully lit.
  if (eng::Exists(light) && eng::O(light).active()) ld().Anim.Light(light, in, 1, 0.2);
}

void Figurines::ClearSelection() {
  if (selected_ && eng::Exists(Mage(selected_) + "_light")) eng::O(Mage(selected_) + "_light").active(true);
  selected_ = 0;
}

void Figurines::Click(int n) {
  if (n < 1 || n > kSlots || phase() != MmgPhase::Idle) return;
  eng::Obj light(Mage(n) + "_light");
  if (!selected_) {
    selected_ = n;
    if (light.exists()) light.stop_animation("alpha"), light.alpha(1).active(false);
    kit::Sfx("aud_mmg_clk10");
    return;
  }
  if (selected_ == n) {
    ClearSelection();
    return;
  }
  const int a = selected_, b = n;
  kit::Sfx("aud_clk_magfigurine_cabinet");
  const int s1 = SlotOf(a), s2 = SlotOf(b);
  // Swapped before MoveTo runs, which finds each mage's target through state. Both slots are
  // nonzero because a board holds every mage once.
  std::swap(state[size_t(s1 - 1)], state[size_t(s2 - 1)]);
  SharedLock lock = TakeShared();
  BeginMove();
  MoveTo(a, kMove, true);
  MoveTo(b, kMove, true);
  for (int m : {a, b})
    if (eng::Exists(Mage(m) + "_light")) eng::O(Mage(m) + "_light").stop_animation("alpha"), eng::O(Mage(m) + "_light").alpha(0);
  std::set<int> off;
  // A swap alters the link out of each slot and out of the slot before it. Swapping mages 11 and 2
  // on the starting board gives {1, 2, 10, 11}; for slot 1 the 0 is dropped.
  for (int s : {s1 - 1, s1, s2 - 1, s2})
    if (s >= 1) off.insert(s);
  Links(kMove / 3, 0, off);
  selected_ = 0;
  kit::After(kMove, [this, a, b, lock] {
    for (int m : {a, b}) {
      eng::Obj l(Mage(m) + "_light");
      if (!l.exists()) continue;
      l.active(true);
      l.stop_animation("alpha");
      l.alpha(0);
    }
    Links(kMove);
    lock->Release();
    EndMove();
    WinTest();
  });
}

void Figurines::PlayWin(bool skipped, std::function<void()> end) {
  SharedLock lock = TakeShared();
  kit::Sfx("reserved/aud_mmg_win");
  if (eng::Exists(kBallLight)) eng::O(kBallLight).animate("alpha", {{0, 0, {0}}, {1, 2, {1}}, {2.5, 2, {0}}});
  // The ten slots that glow on the solved board, one wave per row; 6 and 12 link to nothing.
  const int waves[2][5] = {{1, 2, 3, 4, 5}, {11, 10, 9, 8, 7}};
  for (const auto& wave : waves)
    for (int p = 1; p <= 5; ++p) {
      eng::Obj g(Glow(wave[p - 1]));
      if (!g.exists()) continue;
      // Steps are staggered so the last one ends with kWin: for p = 5, scaling ends at 1.3333 +
      // 1.6667 = 3 and fading at 1.5 + 0.6667 + 0.8333 = 3.
      const double d = (p - 1) / 3.0, f = (p - 1) / 6.0;
      g.animate("scale_xy", {{0, 0, {1, 1}}, {d, 3, {1, 1}}, {d + 1.5667, 3, {1.55, 1.55}}, {d + 1.6667, 3, {1.5, 1.5}}});
      if (skipped)
        g.animate("alpha", {{0, 0, {0}}, {f + 0.01, 3, {0}}, {f + 0.8333, 3, {1}}, {1.5 + f + 0.01, 3, {1}},
                            {1.5 + f + 0.8333, 3, {0}}});
      else
        g.animate("alpha", {{0, 0, {1}}, {1.5 + f + 0.01, 3, {1}}, {1.5 + f + 0.8333, 3, {0}}});
    }
  kit::After(kWin, [lock, end = std::move(end)] {
    lock->Release();
    end();
  });
}

// Plays the swap through two ordinary clicks, so nothing may be selected beforehand: otherwise
// Click(a) would already complete a swap.
void Figurines::Move(int n) {
  const auto [a, b] = Swap(n);
  if (!a) return;
  Click(a);
  Click(b);
}

}  // namespace game
