/*
 * Keeps the board of a chip and socket puzzle and moves its pictures to match. The functions in
 * chips work on plain Board values; the BuffetChips methods change state first and then bring the
 * scene after it. Click starts a drag, Drop and Turn write the board, and SetPos, SetAng and
 * Lights draw it before WinTest is asked. Place redraws the whole board and calls Build first,
 * which makes the nodes that are dragged. Chips and sockets count from 1 while the arrays start at
 * 0, hence the index minus one.
 */
#include "game/levels/levelext/rm_entrypointext/buffet_chips.h"

#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/port.h"
#include "game/shared/common/cursors.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace chips {

Board Begin() {
  // Every socket is empty, and sockets 2 to 6 stand off their first step. kScriptTurns is counted
  // from these values: socket 6 at step 2 of 4 needs three presses (3, 4, 1).
  return {{{0, 1}, {0, 2}, {0, 3}, {0, 3}, {0, 2}, {0, 2}}};
}

Board Goal() {
  Board b;
  for (int i = 0; i < kCount; ++i) b[size_t(i)] = {i + 1, 1};
  return b;
}

double Angle(int n, int k) {
  if (n < 1) return 0;
  // Step 1 is angle 0 whatever n is. With n = 3, step 2 is 2.09439..., cut to 2.094, and step 3 is
  // 4.188.
  const double a = (k - 1) * 2 * std::numbers::pi / n;
  return std::trunc(a * 1000) / 1000;
}

Board Drop(const Board& b, int c, int t) {
  Board out = b;
  // The chip leaves its old socket first, so a drop onto the socket it came from keeps it there. A
  // chip already in the target is overwritten and then stands in no socket, which SetPos reads as
  // being at its start.
  for (Socket& s : out)
    if (s.chip == c) s.chip = 0;
  if (t >= 1 && t <= kCount) out[size_t(t - 1)].chip = c;
  return out;
}

std::optional<Board> ReadBoard(const eng::Json& saved) {
  if (!saved.is_array() || saved.size() != size_t(kCount)) return std::nullopt;
  Board b;
  std::array<bool, kCount + 1> seen{};
  for (int i = 0; i < kCount; ++i) {
    const eng::Json& p = saved[size_t(i)];
    if (!SavedList(p, 2)) return std::nullopt;
    const std::optional<int> at = SavedWhole(p[0], 0, kCount), turn = SavedWhole(p[1], 1, kSteps[size_t(i)]);
    if (!at || !turn) return std::nullopt;
    const int chip = *at, step = *turn;
    if (chip > 0 && seen[size_t(chip)]) return std::nullopt;
    seen[size_t(chip)] = chip > 0;
    b[size_t(i)] = {int(chip), int(step)};
  }
  return b;
}

eng::Json WriteBoard(const Board& b) {
  eng::Json out = eng::Json::array();
  for (const Socket& s : b) out.push_back({s.chip, s.step});
  return out;
}

double DropLift(const std::string& platform, bool tablet) {
  if (platform == "android") return 100;
  if (platform == "ios") return tablet ? 50 : 75;
  return 0;
}

}  // namespace chips

namespace {

using namespace chips;

constexpr const char* kRoom = "rm_entrypointext";
constexpr const char* kParent = "obj_buffetext_mmg_chips";
constexpr const char* kOverlay = "obj_buffetext_win_buffetext_zoom";
// The debug script from the begin state: ten presses, six drops.
constexpr std::array<int, 10> kScriptTurns = {2, 2, 3, 4, 4, 5, 5, 6, 6, 6};

std::string N(int i) { return std::to_string(i); }
std::string Node(int c) { return "obj_buffetext_a" + N(c); }
std::string Chip(int c) { return "spr_buffetext_a" + N(c); }
std::string Sock(int s) { return "spr_buffetext_b" + N(s); }

void Sfx(const char* s) { kit::Sfx(s); }

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = kRoom;
  s.zz = "zz_buffetext";
  s.game = "buffetext";
  s.needs = Requirements("use_veggieamuletext");
  s.time = kTime;
  s.moves = int(kScriptTurns.size()) + kCount;
  s.step = 0.1;
  s.overlay = true;
  return s;
}

// The socket's place in the chips' frame.
eng::Point2 SocketAt(int s) {
  if (!eng::Exists(Sock(s)) || !eng::Exists(kParent)) return {0, 0};
  return eng::O(Sock(s)).pos_in(eng::O(kParent));
}

}  // namespace

BuffetChips::BuffetChips() : ChooseLoad("buffetext", "win_buffetext", Setup()) {}

bool BuffetChips::ZoomOpen() { return eng::Exists(kOverlay) && eng::O(kOverlay).input(); }

void BuffetChips::Build() {
  if (made_ || !eng::Exists(kParent)) return;
  made_ = true;
  for (int i = 1; i <= kCount; ++i) {
    eng::Obj node = eng::Create(eng::Kind::Node, Node(i), eng::O(kParent));
    if (!node.exists()) continue;
    const eng::Point2 at = SocketAt(i);
    node.pos(at.x, at.y);
    const std::array<std::pair<std::string, double>, 3> parts = {
        {{Chip(i), 10}, {Chip(i) + "_sh", -10}, {Chip(i) + "_lig", 20}}};
    for (const auto& part : parts) {
      if (!eng::Exists(part.first)) continue;
      eng::Obj o(part.first);
      // The place is read in the node's frame before attaching and set again after it, so the
      // picture keeps its offset from socket i, where the node stands now.
      const eng::Point2 seen = o.pos_in(node);
      o.attach(node);
      o.pos(seen.x, seen.y).z(part.second);
    }
    node.on(eng::Ev::DragStart, [] {}).on(eng::Ev::Drop, [this, i] { Drop(i); });
    if (eng::Exists(Chip(i))) eng::O(Chip(i)).input(true).on(eng::Ev::Down, [this, i] { Click(i); });
    if (eng::Exists(Chip(i) + "_lig")) eng::O(Chip(i) + "_lig").alpha(0);
    if (eng::Exists(Sock(i))) eng::O(Sock(i)).input(true).on(eng::Ev::Down, [this, i] { Turn(i); });
    if (eng::Exists(Sock(i) + "_light")) eng::O(Sock(i) + "_light").alpha(0);
  }
}

void BuffetChips::SetPos(int c, std::optional<double> time) {
  if (!eng::Exists(Node(c))) return;
  eng::Point2 to{kStarts[size_t(c - 1)].first, kStarts[size_t(c - 1)].second};
  for (int s = 1; s <= kCount; ++s)
    if (state[size_t(s - 1)].chip == c) {
      to = SocketAt(s);
      break;
    }
  eng::Obj node(Node(c));
  if (!time) {
    node.stop_animation(eng::ch::kX);
    node.stop_animation(eng::ch::kY);
    node.pos(to.x, to.y);
    return;
  }
  node.animate(eng::ch::kX, {{0, 3, {node.x()}}, {*time, 3, {to.x}}});
  node.animate(eng::ch::kY, {{0, 3, {node.y()}}, {*time, 3, {to.y}}});
}

void BuffetChips::SetAng(int s, std::optional<double> time) {
  if (!eng::Exists(Sock(s))) return;
  eng::Obj sock(Sock(s));
  const double target = Angle(kSteps[size_t(s - 1)], state[size_t(s - 1)].step);
  if (!time) {
    sock.stop_animation(eng::ch::kAngle);
    sock.angle(target);
    return;
  }
  // Along the shorter way round.
  const double from = sock.angle();
  // remainder gives a difference between -pi and pi. From step 3 of 3 (4.188) to step 1 (0) it
  // turns -4.188 into about 2.095, so the socket goes on to 6.283 and not back. The callback then
  // writes the plain target 0, which Place can compare with Angle.
  const double to = from + std::remainder(target - from, 2 * std::numbers::pi);
  sock.animate(eng::ch::kAngle, {{0, 3, {from}}, {*time, 3, {to}}}, [s, target] {
    if (eng::Exists(Sock(s))) eng::O(Sock(s)).angle(target);
  });
}

void BuffetChips::Lights() {
  for (int s = 1; s <= kCount; ++s) {
    const Socket& k = state[size_t(s - 1)];
    // A socket takes presses only while empty, so a chip must be taken out before its socket can
    // be turned.
    if (eng::Exists(Sock(s))) eng::O(Sock(s)).input(k.chip == 0);
    if (!eng::Exists(Sock(s) + "_light")) continue;
    eng::Obj light(Sock(s) + "_light");
    if (k.chip == 0)
      light.alpha(0).color(1, 1, 1);
    else if (k.chip == s && k.step == 1)
      light.alpha(1).color(0.3, 1, 0.3);
    else
      light.alpha(1).color(1, 0.3, 0.3);
  }
}

void BuffetChips::Place(std::optional<double> time) {
  Build();
  bool turns = false;
  for (int i = 1; i <= kCount; ++i) {
    // Compared before SetAng, which moves the socket at once when no time is given. One flag
    // serves all six, so the sound plays at most once.
    if (eng::Exists(Sock(i)) &&
        std::abs(eng::O(Sock(i)).angle() - Angle(kSteps[size_t(i - 1)], state[size_t(i - 1)].step)) > 1e-6)
      turns = true;
    SetPos(i, time);
    SetAng(i, time);
  }
  if (time && turns) Sfx("aud_mmg_clk8");
  Lights();
}

void BuffetChips::Click(int c) {
  if (!playable() || turning_ || !eng::Exists(Node(c))) return;
  Sfx("aud_mmg_clk10");
  eng::Obj node(Node(c));
  // The node is dragged and not the pressed picture, so the chip's parts move together. The board
  // still has the chip in its old socket until Drop.
  if (eng::Object* o = node.get()) eng::E().input().GameDrag(*o);
  node.z(10).scale(kDragScale, kDragScale);
  for (const std::string& p : {Chip(c) + "_sh", Chip(c) + "_lig"})
    if (eng::Exists(p)) eng::O(p).alpha(0);
  ld().ShCur(CURSOR_NULL);
}

void BuffetChips::Drop(int c, bool forced) {
  if (!playable() || c < 1 || c > kCount) return;
  Sfx("aud_mmg_clk11");
  if (eng::Exists(Node(c))) eng::O(Node(c)).z(0).scale(1, 1);
  if (eng::Exists(Chip(c) + "_sh")) eng::O(Chip(c) + "_sh").alpha(1);
  ld().ShCur(CURSOR_DEFAULT);
  int target = forced ? c : 0;
  if (!forced) {
    eng::Point2 at = eng::E().input().cursor();
    at.y -= DropLift(eng::E().platform().facts.name, Port::isTablet() != 0);
    for (int s = 1; s <= kCount && !target; ++s) {
      if (!eng::Exists(Sock(s))) continue;
      const eng::Point2 p = eng::O(Sock(s)).world();
      const double dx = p.x - at.x, dy = p.y - at.y;
      // The first socket in number order within the radius is taken, not the nearest. An offset of
      // 36 and 48 is exactly 60 and still counts.
      if (dx * dx + dy * dy <= kRadius * kRadius) target = s;
    }
  }
  // Qualified because the member Drop hides the free function of that name.
  state = chips::Drop(state, c, target);
  // The chip a taken socket held goes back to its start as well.
  for (int i = 1; i <= kCount; ++i) SetPos(i, std::nullopt);
  Lights();
  WinTest();
}

void BuffetChips::Turn(int s) {
  if (!playable() || turning_ || s < 1 || s > kCount || state[size_t(s - 1)].chip != 0) return;
  Sfx("aud_mmg_clk8");
  Socket& k = state[size_t(s - 1)];
  // Steps wrap from n to 1: with n = 4, step 3 gives 4 and step 4 gives 1. The board has the new
  // step at once while the picture takes kTurn to follow. Lights is not needed, as an empty
  // socket's light is off.
  k.step = k.step % kSteps[size_t(s - 1)] + 1;
  SetAng(s, kTurn);
  turning_ = true;
  SharedLock lock = TakeShared();
  kit::After(kTurn, [this, lock] {
    // The flag and the lock are given back before the win test, so what a win starts meets no turn
    // under way.
    turning_ = false;
    lock->Release();
    WinTest();
  });
}

void BuffetChips::OnReset() {
  if (state != Begin()) {
    ChooseLoad::OnReset();
    return;
  }
  // Nothing to put back: the sockets only wiggle.
  state = Begin();
  Save();
  LockInput();
  BeginMove();
  for (int i = 1; i <= kCount; ++i) {
    if (!eng::Exists(Sock(i))) continue;
    // Sockets start 0.05 apart: the sixth starts at 0.25 and ends at 0.5, which is kTime, when the
    // input is unlocked below.
    const double s = 0.05 * (i - 1);
    eng::O(Sock(i)).animate(eng::ch::kAngle, {{0, 3, {0}}, {s + 0.01, 3, {0}}, {s + 0.125, 3, {0.2}}, {s + 0.25, 3, {0}}}, {},
                            {false, true});
  }
  kit::After(kTime, [this] {
    UnlockInput();
    EndMove();
    WinTest();
  });
}

void BuffetChips::PlayWin(bool, std::function<void()> end) {
  for (int i = 1; i <= kCount; ++i) {
    if (!eng::Exists(Node(i))) continue;
    const double s = 0.05 * (i - 1);
    eng::O(Node(i)).animate(eng::ch::kScale, {{0, 3, {1, 1}}, {s + 0.01, 3, {1, 1}}, {s + 0.125, 3, {1.1, 1.1}}, {s + 0.25, 3, {1, 1}}});
  }
  Sfx("reserved/aud_mmg_win");
  ld().StartTimer(kTime, std::move(end), true);
}

void BuffetChips::Move(int n) {
  if (n >= 1 && n <= int(kScriptTurns.size())) {
    // Moves 1 to 10 are turns and 11 to 16 drops, so 11 puts chip 1 into socket 1. The turns come
    // first because Turn refuses a socket that holds a chip.
    Turn(kScriptTurns[size_t(n - 1)]);
    return;
  }
  const int c = n - int(kScriptTurns.size());
  if (c >= 1 && c <= kCount) Drop(c, true);
}

}  // namespace game
