/*
 * Runs a sliding puzzle in which ten chips are dragged along a network of straight ways between
 * the pockets at its edge. The chips3 functions hold the rules and touch no scene object: they
 * take a board, a track and positions, and answer with a board, a way or a landing point.
 * ChipsTrack joins them to the scene. Click lifts a chip, each Drag asks Step where it should
 * head, and Drop asks Landing for its pocket, writes that to the board and tests for the win once
 * the chip has settled. The board keeps the lifted chip's old pocket until the drop, so an
 * abandoned drag can be undone from it.
 */
#include "game/levels/level/rm_cabinet/chips_track.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game {

namespace chips3 {

namespace {

// Ten chips share eleven pockets, so exactly one is free at any time; here it is 108.
constexpr Board kBegin = {104, 106, 111, 110, 114, 113, 102, 105, 112, 103};
const std::vector<int> kPockets = {102, 103, 104, 105, 106, 108, 110, 111, 112, 113, 114};

// The undirected ways, the smaller point first.
const std::pair<int, int> kWays[] = {
    // the loop
    {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {9, 10}, {10, 11}, {11, 12}, {12, 13}, {13, 14},
    {14, 15}, {1, 15},
    // the other pairs of 1 to 7
    {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {3, 5}, {3, 6}, {3, 7}, {4, 6}, {4, 7},
    {5, 7},
    // past 8
    {7, 9},
    // the other pairs of 9 to 15
    {9, 11}, {9, 12}, {9, 13}, {9, 14}, {9, 15}, {10, 12}, {10, 13}, {10, 14}, {10, 15}, {11, 13}, {11, 14},
    {11, 15}, {12, 14}, {12, 15}, {13, 15},
    // the pockets' spurs
    {2, 102}, {3, 103}, {4, 104}, {5, 105}, {6, 106}, {8, 108}, {10, 110}, {11, 111}, {12, 112}, {13, 113},
    {14, 114}};

// Chip to pocket, from the begin board.
constexpr std::pair<int, int> kScript[kMoves] = {{4, 108}, {6, 110}, {9, 113}, {8, 112}, {4, 105}, {7, 108}, {1, 102},
                                                 {3, 104}, {7, 111}, {2, 108}, {5, 106}, {10, 114}, {2, 103}};

// The straight distance between two points.
double Len(eng::Point2 a, eng::Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The foot of the perpendicular from c onto the line through a and b, and
// whether it lies on the ray from a through b.
eng::Point2 Foot(eng::Point2 c, eng::Point2 a, eng::Point2 b, bool* ahead = nullptr) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // Two points that coincide would divide by zero, so k becomes 0 and the foot is a itself. With a
  // (0, 0), b (10, 0) and c (-5, 3), k is -0.5: the foot is (-5, 0) and not ahead. The foot may
  // lie beyond either end; Step clamps it.
  const double k = len2 > 0 ? ((c.x - a.x) * dx + (c.y - a.y) * dy) / len2 : 0;
  if (ahead) *ahead = k >= 0;
  return {a.x + k * dx, a.y + k * dy};
}

// Chip i is stored at index i - 1. The dragged chip is skipped so that its own pocket, still on
// the board as held, stays open to it.
bool HeldByOther(const Board& board, int dragged, int point) {
  for (int i = 1; i <= kChips; ++i)
    if (i != dragged && board[size_t(i - 1)] == point) return true;
  return false;
}

}  // namespace

Board Begin() { return kBegin; }

// Pocket 108 is left out: it must be the free one at the end, as it is at the start.
Board Won() { return {102, 103, 104, 105, 106, 110, 111, 112, 113, 114}; }

// Track points are numbered 1 to 15 and pockets from 102, so 100 parts the two.
bool IsPocket(int point) { return point > 100; }

const std::vector<int>& Pockets() { return kPockets; }

// Each move goes to the pocket that the moves before it left free, so the order matters: chip 4
// goes from 110 to 108, then chip 6 into 110. An n above kMoves gives the solved board, and 0 or
// less the begin board.
Board Scripted(int n) {
  Board b = kBegin;
  for (int k = 0; k < n && k < kMoves; ++k) b[size_t(kScript[k].first - 1)] = kScript[k].second;
  return b;
}

// Membership in the list is tested rather than IsPocket, which would also accept numbers such as
// 107 that have no pocket.
std::optional<Board> Read(const eng::Json& saved) {
  return ReadBoard<kChips>(saved, [](int p) { return std::find(kPockets.begin(), kPockets.end(), p) != kPockets.end(); });
}

eng::Json Write(const Board& b) { return eng::Json(b); }

void Track::Build(const std::map<int, eng::Point2>& pts) {
  points = pts;
  ways.clear();
  from.clear();
  for (const auto& [a, b] : kWays) {
    // A way with a missing end is dropped, so later lookups of a way's ends in points cannot fail.
    if (!points.count(a) || !points.count(b)) continue;
    ways.push_back({std::to_string(a) + "_" + std::to_string(b), a, b, points[a], points[b]});
    ways.push_back({std::to_string(b) + "_" + std::to_string(a), b, a, points[b], points[a]});
  }
  // The lists hold indices into ways, so ways must not be reordered or changed without rebuilding
  // them.
  for (size_t i = 0; i < ways.size(); ++i) from[ways[i].from].push_back(i);
}

// Near a point the chip may choose a new way; between points it stays on the one it has. Nothing
// is stored here: the caller keeps the answered point and way and passes them in at the next step.
Choice3 Step(const Track& t, const Board& board, int dragged, eng::Point2 chip, eng::Point2 cursor, int point,
             long way) {
  Choice3 out{point, way, chip};
  bool at_point = false;
  // Only the ends of ways leaving the current point are tried, so the chip cannot be caught by a
  // point that it merely passes close to.
  if (auto it = t.from.find(point); it != t.from.end())
    for (size_t w : it->second) {
      for (int p : {t.ways[w].from, t.ways[w].to})
        if (Len(chip, t.points.at(p)) < kCapture) {
          out.point = p;
          at_point = true;
          break;
        }
      if (at_point) break;
    }
  if (at_point) {
    long best = -1, best_ahead = -1;
    double dist = 0, dist_ahead = 0;
    eng::Point2 foot{}, foot_ahead{};
    if (auto it = t.from.find(out.point); it != t.from.end())
      for (size_t w : it->second) {
        const Way& wy = t.ways[w];
        // Only pockets can be blocked, since resting chips never stand on the track's own points.
        if (IsPocket(wy.to) && HeldByOther(board, dragged, wy.to)) continue;
        bool ahead = false;
        const eng::Point2 f = Foot(cursor, wy.a, wy.b, &ahead);
        const double d = Len(cursor, f);
        // On equal distances the way weighed later wins.
        if (best < 0 || d <= dist) best = long(w), dist = d, foot = f;
        if (ahead && (best_ahead < 0 || d <= dist_ahead)) best_ahead = long(w), dist_ahead = d, foot_ahead = f;
      }
    // A way leading towards the cursor beats a nearer one leading away. From (0, 0), with ways to
    // (100, 0) and (-100, 0) and the cursor at (30, 5), both lines are 5 away, but only the first
    // has its foot ahead, so the target is (30, 0). If none is ahead, the clamp below holds the
    // chip at the point.
    if (best_ahead >= 0)
      out.way = best_ahead, out.target = foot_ahead;
    else if (best >= 0)
      out.way = best, out.target = foot;
  } else if (way >= 0 && size_t(way) < t.ways.size()) {
    out.target = Foot(cursor, t.ways[size_t(way)].a, t.ways[size_t(way)].b);
  }
  if (out.way >= 0 && size_t(out.way) < t.ways.size()) {
    const Way& wy = t.ways[size_t(out.way)];
    // Keeps the target between the way's ends: a foot at (130, 0) on a way from (0, 0) to (100, 0)
    // becomes (100, 0).
    out.target.x = std::clamp(out.target.x, std::min(wy.a.x, wy.b.x), std::max(wy.a.x, wy.b.x));
    out.target.y = std::clamp(out.target.y, std::min(wy.a.y, wy.b.y), std::max(wy.a.y, wy.b.y));
  }
  return out;
}

int Landing(const Track& t, const Board& board, int dragged, eng::Point2 chip, long way) {
  // The board is not changed during a drag, so this is still the pocket the chip was lifted from.
  const int home = board[size_t(dragged - 1)];
  if (way < 0 || size_t(way) >= t.ways.size()) return home;
  const Way& wy = t.ways[size_t(way)];
  // The first end within reach decides. If that is a track point, the chip goes home even when a
  // free pocket at the other end is also within reach.
  for (int p : {wy.from, wy.to})
    if (Len(chip, t.points.at(p)) <= kDrop) return IsPocket(p) && !HeldByOther(board, dragged, p) ? p : home;
  return home;
}

}  // namespace chips3

using namespace chips3;

namespace {

const std::string kPoints = "obj_secretaire_win_secretaire_points";
const std::string kLabel = "txt_secretaire_win_secretaire_point";
const std::string kBlocks = "obj_secretaire_win_secretaire_blocks";
const std::string kHandle = "spr_secretaire_win_secretaire_drag";
const std::string kCrop = "obj_secretaire_win_secretaire_drag";
const std::string kMoveSound = "aud_mmg_move4";
// Subtracted from the cursor to bring it into the chips' coordinates.
constexpr eng::Point2 kCentre{512, 350};

std::string Chip(int i) { return "spr_secretaire_win_secretaire_chip_" + std::to_string(i); }
std::string Stop(int p) { return "spr_secretaire_stop_" + std::to_string(p); }

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_cabinet";
  s.zz = "zz_secretaire";
  s.game = "secretaire";
  s.needs = Requirements("clk_opensecretaire");
  s.time = kTime;
  s.moves = kMoves;
  s.overlay = true;
  s.type = "std";
  s.skip_ahead = true;
  return s;
}

// Called for whichever point a chip leaves or reaches; one without a stop object is ignored.
void Slide(const std::string& stop, double from, double to) {
  if (!eng::Exists(stop)) return;
  eng::O(stop).animate("pos_x", {{0, 0, {from}}, {0.1, 0, {to}}});
}

}  // namespace

ChipsTrack::ChipsTrack() : ChooseLoad("win_secretaire_game", "win_secretaire", Setup()) {}

void ChipsTrack::Build() {
  std::map<int, eng::Point2> pts;
  if (eng::Exists(kPoints))
    for (eng::Obj p : eng::O(kPoints).children()) {
      const auto n = ld().NumberFromString(p.name());
      if (!n) continue;
      pts[int(*n)] = {p.x(), p.y()};
      if (eng::Exists(kLabel) && !eng::Exists(kLabel + "_" + std::to_string(*n)))
        eng::Clone(eng::O(kLabel), kLabel + "_" + std::to_string(*n), p).pos(0, 0).visible(true).literal(std::to_string(*n));
    }
  // Only logged: the track is still built from the points found, without the ways that need the
  // others.
  if (pts.size() != 26) eng::Log("rm_cabinet: the chips' track has " + std::to_string(pts.size()) + " of its 26 points");
  track_.Build(pts);
  stops_.clear();
  if (eng::Exists(kBlocks))
    for (eng::Obj b : eng::O(kBlocks).children())
      if (auto n = ld().NumberFromString(b.name())) stops_.push_back(int(*n));
  for (int i = 1; i <= kChips; ++i) {
    eng::Obj c(Chip(i));
    if (!c.exists()) continue;
    c.input(true);
    c.on(eng::Ev::Down, [this, i] { Click(i); });
    c.on(eng::Ev::Enter, [this, i] { Hover(i, true); });
    c.on(eng::Ev::Leave, [this, i] { Hover(i, false); });
  }
  if (eng::Exists(kHandle)) {
    eng::Obj h(kHandle);
    // The handle is what the engine drags, while the chip follows by its own animation and so can
    // keep to the ways.
    h.real_drag(false).visible(false);
    h.on(eng::Ev::DragMove, [this] { Drag(); });
    h.on(eng::Ev::Drop, [this] { Drop(); });
    h.animate("scale_xy", {{0, 3, {0.98, 0.98}}, {0.2, 3, {1.02, 1.02}}, {0.4, 3, {0.98, 0.98}}}, {}, {.loop = true});
  }
  if (eng::Exists(kCrop))
    eng::O(kCrop).animate("croprect_y", {{0, 3, {40}}, {3, 3, {40}}, {3.5, 3, {-50}}}, {}, {.loop = true});
}

eng::Point2 ChipsTrack::ChipAt(int chip) const {
  if (!eng::Exists(Chip(chip))) return {};
  return {eng::O(Chip(chip)).x(), eng::O(Chip(chip)).y()};
}

// A fake reset leaves the board and chips alone and only plays the wave.
void ChipsTrack::Place(std::optional<double> time) {
  if (time && placing() == game::Choice::Reset && fake()) {
    Wave();
    return;
  }
  LoadGame(time);
}

// The fake reset gets 1 s, which is when the wave's last pulse ends: 9/14 + 5/14.
double ChipsTrack::PlaceTime(game::Choice, bool fake) const { return fake ? 2 * kTime : kTime; }

// Brings the scene into line with state. Without a fade the chips jump; with one, each chip that
// must move fades out, jumps while invisible and fades in, half the time for each.
void ChipsTrack::LoadGame(std::optional<double> fade) {
  for (int i = 1; i <= kChips; ++i) {
    eng::Obj c(Chip(i));
    auto at = track_.points.find(state[size_t(i - 1)]);
    if (!c.exists() || at == track_.points.end()) continue;
    const eng::Point2 to = at->second;
    if (!fade) {
      c.stop_animation("pos_xy");
      c.pos(to.x, to.y);
      continue;
    }
    if (c.x() == to.x && c.y() == to.y) continue;
    const double half = *fade / 2;
    const std::string name = Chip(i);
    // The name is captured rather than the object, and checked again, because the chip may be gone
    // when the fade ends.
    c.animate("alpha", {{0, 3, {1}}, {half, 3, {0}}}, [name, to, half] {
      if (!eng::Exists(name)) return;
      eng::O(name).pos(to.x, to.y);
      eng::O(name).animate("alpha", {{0, 3, {0}}, {half, 3, {1}}});
    });
  }
  Stops();
}

void ChipsTrack::Stops() {
  for (int p : stops_) {
    if (!eng::Exists(Stop(p))) continue;
    const bool held = std::find(state.begin(), state.end(), p) != state.end();
    // A slide still running would otherwise overwrite the position set next.
    eng::O(Stop(p)).stop_animation("pos_x");
    eng::O(Stop(p)).x(held ? 0 : 17);
  }
}

void ChipsTrack::Wave() {
  // Ten pulses over 1 s, each 1/2.8 s long, chip i's starting (i - 1)/14 s in.
  for (int i = 1; i <= kChips; ++i) {
    const std::string glow = Chip(i) + "_light";
    if (!eng::Exists(glow)) continue;
    const double start = (i - 1) / 14.0, len = 1 / 2.8;
    eng::O(glow).animate("alpha", {{0, 3, {0}}, {start + 0.01, 3, {0}}, {start + len / 2, 3, {1}}, {start + len, 3, {0}}});
  }
}

void ChipsTrack::Hover(int chip, bool in) {
  ld().ShCur(in ? CURSOR_GET : CURSOR_DEFAULT);
  if (in) kit::Sfx("aud_mmg_glow2");
  const std::string glow = Chip(chip) + "_light";
  if (eng::Exists(glow)) ld().Anim.Light(glow, in, 1, 0.2);
}

// Refused while another chip is in hand or the game is not idle, so two moves cannot overlap.
void ChipsTrack::Click(int chip) {
  if (chip < 1 || chip > kChips || dragging_ || phase() != MmgPhase::Idle) return;
  dragged_ = chip;
  point_ = state[size_t(chip - 1)];
  auto ways = track_.from.find(point_);
  // A pocket has a single way out, its spur, so the front entry is the only choice.
  way_ = ways != track_.from.end() && !ways->second.empty() ? long(ways->second.front()) : -1;
  dragging_ = true;
  stepped_ = false;
  eng::Obj c(Chip(chip));
  c.scale(1.1, 1.1).z(1);
  if (eng::Exists(kHandle)) {
    eng::Obj h(kHandle);
    h.pos(c.x(), c.y()).visible(true);
    kit::Sfx("aud_mmg_clk14");
    eng::StartDrag(h);
  }
  ld().ShCur(CURSOR_NULL);
  Slide(Stop(point_), -3, 20);
  SoundSfx(kMoveSound, {}, {}, true);
}

void ChipsTrack::Drag() {
  if (!dragging_) return;
  const eng::Point2 cur = eng::Cursor();
  // A cursor at (612, 300) becomes (100, -50).
  const eng::Point2 cursor{cur.x - kCentre.x, cur.y - kCentre.y};
  const Choice3 c = Step(track_, state, dragged_, ChipAt(dragged_), cursor, point_, way_);
  point_ = c.point;
  way_ = c.way;
  stepped_ = true;
  eng::Obj chip(Chip(dragged_));
  if (!chip.exists()) return;
  const eng::Point2 at = ChipAt(dragged_);
  const double d = std::hypot(c.target.x - at.x, c.target.y - at.y);
  // The time grows with the square root of the distance: 125 units take 0.5 s and 500 take 1 s.
  // Every drag event starts afresh from where the chip is now.
  chip.animate("pos_xy", {{0, 2, {at.x, at.y}}, {std::sqrt(d / kDragSpeed), 2, {c.target.x, c.target.y}}});
}

void ChipsTrack::Drop() {
  if (!dragging_) return;
  kit::Sfx("aud_mmg_clk11");
  dragging_ = false;
  const int chip = dragged_;
  const eng::Point2 at = ChipAt(chip);
  // Without a single drag step the chip has not moved, so it stays in its pocket.
  const int land = stepped_ ? Landing(track_, state, chip, at, way_) : state[size_t(chip - 1)];
  state[size_t(chip - 1)] = land;
  // Held until the chip has settled; each branch below must run end exactly once, or the lock
  // stays taken and the win is never tested.
  SharedLock lock = TakeShared();
  BeginMove();
  Hover(chip, false);
  const std::string name = Chip(chip);
  const eng::Point2 to = track_.points.count(land) ? track_.points.at(land) : at;
  auto end = [this, name, lock] {
    lock->Release();
    EndMove();
    WinTest();
    SoundSfxStop(kMoveSound);
    if (eng::Exists(name)) eng::O(name).z(0).scale(1, 1).input(true);
  };
  if (eng::Exists(name)) eng::O(name).stop_animation("pos_xy");
  const double d = std::hypot(to.x - at.x, to.y - at.y);
  // A long return fades out and in over 0.5 s instead of crossing the board; a shorter one slides,
  // 80 units taking 0.2 s.
  if (d > kFadeAbove) {
    if (eng::Exists(name))
      eng::O(name).animate("alpha", {{0, 3, {1}}, {kTime / 2, 3, {0}}}, [name, to] {
        if (!eng::Exists(name)) return;
        eng::O(name).pos(to.x, to.y);
        eng::O(name).animate("alpha", {{0, 3, {0}}, {kTime / 2, 3, {1}}});
      });
    After(kTime, end);
  } else if (eng::Exists(name)) {
    eng::O(name).animate("pos_xy", {{0, 2, {at.x, at.y}}, {std::sqrt(d / 2000), 2, {to.x, to.y}}}, end);
  } else {
    // With no chip to animate, end must still run to release the lock.
    kit::Later(end);
  }
  Slide(Stop(land), 17, 0);
  dragged_ = 0;
  point_ = 0;
  way_ = -1;
  ld().ShCur(CURSOR_DEFAULT);
  if (eng::Exists(kHandle)) eng::O(kHandle).visible(false);
}

// The chip's number is saved first because ClearSelection sets dragged_ to 0.
void ChipsTrack::Release() {
  if (!dragging_) return;
  const int chip = dragged_;
  ClearSelection();
  const int home = state[size_t(chip - 1)];
  if (eng::Exists(Chip(chip)) && track_.points.count(home)) {
    const eng::Point2 at = track_.points.at(home);
    // ClearSelection leaves the follow animation running, and it would pull the chip away from its
    // pocket again.
    eng::O(Chip(chip)).stop_animation("pos_xy");
    eng::O(Chip(chip)).pos(at.x, at.y);
  }
  Stops();
}

// Leaves the board and the chip's position as they are; the caller has to place the chip.
void ChipsTrack::ClearSelection() {
  if (!dragging_) return;
  // A reset or a skip forgets the chip in the hand.
  dragging_ = false;
  // With dragging_ already false, a Drop event that still arrives returns at once and cannot
  // change the board.
  eng::RefuseDrop();
  if (eng::Exists(Chip(dragged_))) eng::O(Chip(dragged_)).z(0).scale(1, 1);
  SoundSfxStop(kMoveSound);
  dragged_ = 0;
  way_ = -1;
  if (eng::Exists(kHandle)) eng::O(kHandle).visible(false);
  ld().ShCur(CURSOR_DEFAULT);
}

// The lock covers the 1 s wave and is released before end is called.
void ChipsTrack::PlayWin(bool, std::function<void()> end) {
  Wave();
  kit::Sfx("reserved/aud_mmg_win");
  SharedLock lock = TakeShared();
  kit::After(2 * kTime, [end = std::move(end), lock] {
    lock->Release();
    end();
  });
}

// Rebuilds the board from the start for each n, so it does not depend on the chips' present
// places.
void ChipsTrack::Move(int n) {
  state = Scripted(n);
  LoadGame(kTime);
}

}  // namespace game
