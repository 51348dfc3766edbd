/*
 * Runs a shield puzzle of three turning rings crossed by a chain of cells that slides one step
 * either way. Values live in state.pos and the sprites just show them: a turn or slide is first
 * animated, then the values are shifted and the sprites put back at their home places with new
 * pictures, so the eye sees no jump. RingDown, the drag handlers, Dropped and Rewritten make up a
 * turn; ArrowDown makes a slide. Both finish in EventEnd, which wins or saves. ClkShieldmg plays
 * the closing picture after the win.
 */
#include "game/levels/level/mg_shieldmg/mg_shieldmg.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "engine/platform.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_fade.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game::shieldmg {

namespace {

constexpr double kPi = std::numbers::pi;

// The chain's cells as group and place.
std::pair<int, int> ChainAt(int pos) { return CellAt(kChain[size_t(pos)]); }

}  // namespace

// The outer lists are ring 1, ring 2, ring 3 with the centre as its fifth entry, and the two
// buffer cells. A 2 is a gap without a picture. Won compares pos with eta, while win is the
// picture shown at the very end.
State Begin() {
  State s;
  s.pos = {{{1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0}, {1, 1, 0, 1, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, {2, 2}}};
  s.eta = {{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}, {2, 2}}};
  s.win = {{{2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1}, {1, 1, 1, 1, 1, 1, 1, 2}, {2, 2, 2, 2, 1}, {2, 2}}};
  return s;
}

// Cells count from 1 and places from 0: cell 12 is {0, 11}, cell 13 is {1, 0}, the centre 25 is
// {2, 4} and the buffers 26 and 27 are group 3.
std::pair<int, int> CellAt(int cell) {
  if (cell <= 12) return {0, cell - 1};
  if (cell <= 20) return {1, cell - 13};
  if (cell <= 25) return {2, cell - 21};
  return {3, cell - 26};
}

// Place i takes the value from k places on. Ring 2 at Begin, {1, 1, 0, 1, 0, 1, 0, 0}, becomes {1,
// 0, 1, 0, 1, 0, 0, 1} for k = 1. Ring 3 turns just four places, which leaves the centre alone.
// The extra + n keeps a negative k in range.
void Rewrite(State& s, int ring, int k) {
  if (ring < 1 || ring > 3) return;
  std::vector<int>& v = s.pos[size_t(ring - 1)];
  const int n = ring == 3 ? 4 : int(v.size());
  const std::vector<int> old = v;
  for (int i = 0; i < n; ++i) v[size_t(i)] = old[size_t(((i + k) % n + n) % n)];
}

// Gives the nearest step as a place count from 0 to places - 1. With step 30 and 12 places, 44
// degrees gives 1 and -50 gives -2, which wraps to 10. The wrap assumes that step times places is
// a full turn. A step of zero or NaN gives 0.
int Snap(double degrees, double step, int places) {
  if (!(step > 0) || places <= 0) return 0;
  // A drop a hair short of a half step counts as the half step.
  const int k = int(std::floor(degrees / step + 0.5 + 1e-9));
  return (k % places + places) % places;
}

// Moves nine values one place along the chain, into a gap at the receiving end, and leaves a gap
// at the other. Without that gap a value would be lost, so the slide is refused and the state
// stays unchanged.
bool Slide(State& s, int arrow) {
  auto at = [&](int pos) -> int& {
    auto [g, p] = ChainAt(pos);
    return s.pos[size_t(g)][size_t(p)];
  };
  if (arrow == 1) {
    if (at(0) != 2) return false;
    // Runs upwards so that each place reads its neighbour before that one is overwritten; the
    // other arrow runs downwards for the same reason.
    for (int i = 0; i < 8; ++i) at(i) = at(i + 1);
    at(8) = 2;
    return true;
  }
  if (arrow == 2) {
    if (at(8) != 2) return false;
    for (int i = 8; i > 0; --i) at(i) = at(i - 1);
    at(0) = 2;
    return true;
  }
  return false;
}

bool Won(const State& s) {
  // Eight cells: ring 1 place 12, ring 2 places 1 to 6, the centre. Ring 2
  // place 7 of the target is not tested.
  const std::pair<int, int> cells[] = {{0, 11}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 4}};
  for (auto [g, p] : cells)
    if (s.pos[size_t(g)][size_t(p)] != s.eta[size_t(g)][size_t(p)]) return false;
  return true;
}

namespace {

std::optional<Picture> ReadPicture(const eng::Json& j) {
  if (!j.is_array() || j.size() != 4) return std::nullopt;
  Picture p;
  for (size_t g = 0; g < 4; ++g) {
    if (!j[g].is_array() || j[g].size() != size_t(kSizes[g])) return std::nullopt;
    for (const eng::Json& v : j[g]) {
      const std::optional<int> n = SavedWhole(v, 0, 2);
      if (!n) return std::nullopt;
      p[g].push_back(*n);
    }
  }
  return p;
}

// Above zero and at most `most`: a turn's time beyond seconds would hold
// the input through its animation for as long.
bool Positive(const eng::Json& v, double& out, double most) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out) && out > 0 && out <= most;
}

}  // namespace

// Fills a local State and hands it out only when every key was present and in range, so a broken
// save yields nothing rather than a mix.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  State s;
  for (auto [key, pic] : {std::pair{"circles_pos", &s.pos}, {"circles_eta", &s.eta}, {"circles_win", &s.win}}) {
    auto p = j.contains(key) ? ReadPicture(j[key]) : std::nullopt;
    if (!p) return std::nullopt;
    *pic = *p;
  }
  // Zero is refused here because Dropped divides the ring's angle by degr.
  for (auto [key, three] : {std::pair{"degr", &s.degr}, {"rad", &s.rad}}) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 3) return std::nullopt;
    for (size_t i = 0; i < 3; ++i)
      if (!Positive(j[key][i], (*three)[i], 360)) return std::nullopt;
  }
  if (!j.contains("time") || !Positive(j["time"], s.time, 2)) return std::nullopt;
  if (!j.contains("step") || !Positive(j["step"], s.step, 360)) return std::nullopt;
  return s;
}

eng::Json Write(const State& s) {
  return {{"circles_pos", s.pos}, {"circles_eta", s.eta}, {"circles_win", s.win}, {"degr", s.degr},
          {"rad", s.rad},         {"time", s.time},      {"step", s.step}};
}

namespace {

constexpr const char* kNull = "obj_shieldmg_null";
constexpr const char* kZone = "gfx_shieldmg_clk_shieldmg_zone";
constexpr const char* kRes = "assets/levels/level/mg_shieldmg/";
constexpr const char* kMove = "aud_mmg_move4";

std::string Cell(int i) { return "spr_shieldmg_rec_" + std::to_string(i); }
std::string Glow(int i) { return Cell(i) + "_fl"; }
std::string RingSprite(int n) { return "spr_shieldmg_circle_" + std::to_string(n); }
std::string Drawing(int n) { return "spr_shieldmg_draw_circ_" + std::to_string(n); }
std::string Twin(int n) { return Drawing(n) + "_tr"; }
std::string Arrow(int a) { return "spr_shieldmg_arr_" + std::to_string(a); }
std::string ArrowGlow(int a) { return Arrow(a) + "_lt"; }

// The object the ring's cells turn with: the parent of its marker.
eng::Obj Turner(int n) {
  eng::Obj marker("obj_shieldmg_circle_" + std::to_string(n) + "_pos_1");
  if (marker.exists() && marker.parent().exists()) return marker.parent();
  return eng::Obj(RingSprite(n));
}

// The cells of a ring (the centre with the inner one), or of all three.
std::vector<int> RingCells(int n) {
  switch (n) {
    case 1: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    case 2: return {13, 14, 15, 16, 17, 18, 19, 20};
    case 3: return {21, 22, 23, 24, 25};
    // Ring 0 gives an empty list; DrawCircles and Spin expand 0 to the full set themselves.
    default: return {};
  }
}

MgRow Row() {
  MgRow r;
  r.name = "shieldmg";
  r.parent = "rm_balcony";
  r.ambience = "aud_balcony_env";
  kit::Step clk;
  clk.event = "clk_shieldmg";
  clk.form = kit::Form::Click;
  clk.zone = kZone;
  clk.sound = kit::kSilent;
  r.followups.push_back(std::move(clk));
  return r;
}

class MgShieldmg : public MgFrame, public MmgGame<State> {
 public:
  MgShieldmg() : MgFrame(Row(), *this), MmgGame<State>("mg_shieldmg", "win_shieldmg") {
    // The win animation, started by the win step; its end returns.
    Def("clk_shieldmg", [this](const eng::Args&) -> eng::Value { return ClkShieldmg(nullptr), eng::Value(); });
  }

 protected:
  State Start() const override { return Begin(); }
  std::optional<State> Read(const eng::Json& j) const override { return shieldmg::Read(j); }
  eng::Json Write(const State& s) const override { return shieldmg::Write(s); }

  void Load() override {
    MmgGame<State>::Load();
    // Taken before any slide moves the two buffers. AttachCircles places the ring cells and the
    // centre only, so ArrowDown needs these positions to put the buffers back.
    for (int b : {26, 27})
      if (eng::Exists(Cell(b))) buffers_[size_t(b - 26)] = {eng::O(Cell(b)).x(), eng::O(Cell(b)).y()};
    BuildAll();
    AttachCircles(0.4);
    DrawCircles(0);
    Spin(0);
    Breathe();
  }

  void Shown() override {
    // Both settings outlast this board, so PreCloseDeparture has to undo exactly what is set here.
    eng::E().platform().touch_drag = false;
    if (eng::Exists("int_button_reset_impl")) eng::O("int_button_reset_impl").y(-200);
  }
  // A quit inside the win's final picture left its end undone: the picture
  // plays again and ends as it would have.
  void Opened() override {
    if (!kit::Done("win_shieldmg") || kit::Done("clk_shieldmg") || type() == "scr") return;
    ClkShieldmg(TakeShared());
  }
  void PreCloseDeparture() override {
    eng::E().platform().touch_drag = true;
    if (eng::Exists("int_button_reset_impl")) eng::O("int_button_reset_impl").y(0);
  }

  void OnReset() override {
    LockInput();
    BeginMove();
    // Saved before the animation, so leaving halfway still keeps the reset. The cells gather in
    // the middle, change their pictures there and spread out again, 0.4 s each way, with the input
    // locked throughout.
    state = Begin();
    Save();
    for (int n = 1; n <= 3; ++n)
      for (int c : RingCells(n)) Slide(Cell(c), 0, 0, 0.4);
    for (int b : {26, 27}) FadeAlpha(Cell(b), 0, 0.15);
    ld().StartTimer(0.4, [this] {
      AttachCircles(0.4);
      for (int b : {26, 27})
        if (eng::Exists(Cell(b))) eng::O(Cell(b)).alpha(1);
      DrawCircles(0);
      Spin(0);
      ld().StartTimer(0.4, [this] {
        EndMove();
        UnlockInput();
      });
    });
  }
  // Skip is the win itself; the values stay.
  void OnSkip() override { Win(); }
  void OnWin() override { WinStep(); }
  void WinAnimation(std::function<void()> end) override {
    // The final picture holds the input past the win's end, to its own;
    // the replay's switch comes first.
    ClkShieldmg(type() != "scr" ? TakeShared() : nullptr);
    ld().StartTimer(0.5, std::move(end));
  }

 private:
  static void Slide(const std::string& obj, double x, double y, double time, int interp = 3) {
    if (!eng::Exists(obj)) return;
    eng::Obj o(obj);
    o.animate(eng::ch::kPos, {{0, 0, {o.x(), o.y()}}, {time, interp, {x, y}}});
  }

  // Places go round from the bottom of the unit circle's formula: place index n - 1 lands on (0,
  // r). Index 2 of 12 gives (-r, 0) and index 8 gives (r, 0), so cells 3 and 9 lie on the
  // horizontal line through the centre. Valid for groups 0 to 2; the buffers have no radius.
  eng::Point2 PlacePos(int group, int place) const {
    const double r = state.rad[size_t(group)];
    const int n = group == 2 ? 4 : kSizes[size_t(group)];
    const double a = -2 * kPi * (place + 1) / n;
    return {r * std::sin(a), r * std::cos(a)};
  }

  // Ring cells onto their rings and places; at once or over `time`.
  void AttachCircles(double time = 0) {
    for (int n = 1; n <= 3; ++n) {
      eng::Obj turner = Turner(n);
      for (int c : RingCells(n)) {
        if (!eng::Exists(Cell(c))) continue;
        eng::Obj o(Cell(c));
        // Positions are relative to the parent, so a cell has to hang on its ring before it is
        // placed.
        if (turner.exists() && o.parent().name() != turner.name()) o.attach(turner);
        if (c == 25) {
          o.pos(0, 0).input(true);
          continue;
        }
        auto [g, p] = CellAt(c);
        const eng::Point2 at = PlacePos(g, p);
        if (time > 0)
          Slide(Cell(c), at.x, at.y, time);
        else
          o.stop_animation(eng::ch::kPos), o.pos(at.x, at.y);
      }
    }
  }

  int Value(int cell) const {
    auto [g, p] = CellAt(cell);
    return state.pos[size_t(g)][size_t(p)];
  }
  int Target(int cell) const {
    auto [g, p] = CellAt(cell);
    return state.eta[size_t(g)][size_t(p)];
  }

  // Pictures and glows from the values: one ring, or every cell (0).
  void DrawCircles(int ring) {
    std::vector<int> cells = RingCells(ring);
    if (ring == 0)
      for (int c = 1; c <= 27; ++c) cells.push_back(c);
    for (int c : cells) {
      if (!eng::Exists(Cell(c))) continue;
      const int v = Value(c);
      eng::O(Cell(c)).res(v == 0 ? std::string(kRes) + "poz" : v == 1 ? std::string(kRes) + "poz1" : "");
      if (!eng::Exists(Glow(c))) continue;
      eng::Obj glow(Glow(c));
      // Every glow is first stopped and hidden, so one left over from an earlier value cannot go
      // on pulsing. It then pulses only where the value and the target are both 1.
      glow.stop_animation(eng::ch::kAlpha);
      glow.alpha(0);
      if (v != 1) continue;
      glow.res(std::string(kRes) + "poz1_light");
      if (Target(c) == 1)
        glow.animate(eng::ch::kAlpha, {{0, 0, {0.2}}, {0.6, 0, {0.6}}, {0.8, 0, {0.8}}, {1.0, 0, {0.2}}}, {}, {true, false});
    }
  }

  void SpinCells(const std::vector<int>& cells) {
    // Flips after each cell that spins, so neighbours in the list turn opposite ways. Cells with
    // value 1 or 2 are stopped and set upright instead.
    int w = 1;
    for (int c : cells) {
      if (!eng::Exists(Cell(c))) continue;
      eng::Obj o(Cell(c));
      if (Value(c) != 0) {
        o.stop_animation(eng::ch::kAngle);
        o.angle(0);
        continue;
      }
      const double r = eng::RandInt(8, 16);
      // A full turn one way, then two back. The end angle looks the same as the start, so the loop
      // shows no seam.
      o.animate(eng::ch::kAngle, {{0, 3, {0}}, {r, 3, {w * 2 * kPi}}, {2 * r, 3, {-w * 2 * kPi}}}, {}, {true, false});
      w = -w;
    }
  }
  // The empty sockets' spins: one ring, or all three (0).
  void Spin(int ring) {
    for (int n = 1; n <= 3; ++n)
      if (ring == 0 || ring == n) SpinCells(RingCells(n));
  }

  // Begins and ends at full scale, so the loop does not jump. ArrowDown stops this animation and
  // calls here again afterwards.
  void Breathe() {
    for (int n = 1; n <= 3; ++n) {
      const eng::KeyList keys = n == 3 ? eng::KeyList{{0, 3, {1, 1}}, {1.2, 3, {0.98, 0.98}}, {2, 3, {1, 1}},
                                                      {2.4, 3, {0.98, 0.98}}, {4, 3, {1, 1}}}
                                       : eng::KeyList{{0, 3, {1, 1}}, {2, 3, {0.98, 0.98}}, {4, 3, {1, 1}}};
      for (const std::string& o : {Drawing(n), Twin(n), RingSprite(n)})
        if (eng::Exists(o)) eng::O(o).animate(eng::ch::kScale, keys, {}, {true, false});
      if (eng::Exists(Drawing(n))) eng::O(Drawing(n)).alpha(0.65);
    }
  }

  void BuildAll() {
    const int order[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
      const int n = order[i];
      if (!eng::Exists(Drawing(n))) continue;
      eng::O(Drawing(n))
          .z(i + 1)
          .on(eng::Ev::Down, [this, n] { RingDown(n); })
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
    // The rings themselves are not dragged: a press starts a drag on this one object, and ring_
    // tells the handlers which ring it turns.
    if (eng::Exists(kNull))
      eng::O(kNull)
          .on(eng::Ev::DragStart, [this] { DragStart(); })
          .on(eng::Ev::DragMove, [this] { DragMove(); })
          .on(eng::Ev::Drop, [this] { Dropped(); });
    if (eng::Exists("spr_shieldmg_rotate1")) {
      eng::Obj deco("spr_shieldmg_rotate1");
      deco.animate(eng::ch::kAngle, {{0, 0, {deco.angle()}}, {100, 0, {deco.angle() - 2 * kPi}}}, {}, {true, false});
    }
    for (int a : {1, 2}) {
      if (!eng::Exists(Arrow(a))) continue;
      eng::O(Arrow(a))
          .on(eng::Ev::Down, [this, a] { ArrowDown(a); })
          .on(eng::Ev::Enter, [a] {
            ld().ShCur(CURSOR_HAND);
            kit::Sfx("aud_mmg_menter4");
            if (eng::Exists(ArrowGlow(a)))
              eng::O(ArrowGlow(a))
                  .animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.2, 0, {1}}, {0.5, 0, {0.5}}, {1.0, 0, {0.8}}, {1.2, 0, {0}}}, {},
                           {true, false});
          })
          .on(eng::Ev::Leave, [a] {
            ld().ShCur(CURSOR_DEFAULT);
            if (eng::Exists(ArrowGlow(a))) eng::O(ArrowGlow(a)).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.3, 0, {0}}});
          });
    }
  }

  // --- turning a ring ---

  void RingDown(int n) {
    if (phase() != MmgPhase::Idle) return;
    kit::Sfx("aud_mmg_clk11");
    // The drag starts at once, and its start reads the ring.
    ring_ = n;
    eng::StartDrag(kNull);
    SoundSfx(kMove, {}, {}, 1);
  }

  double CursorAngle() const {
    const eng::Point2 c = eng::O(RingSprite(ring_)).world(), p = eng::Cursor();
    return ld().Math.AngGip(c.x, c.y, p.x, p.y).first;
  }

  void DragStart() {
    if (!ring_ || !eng::Exists(RingSprite(ring_))) return;
    start_angle_ = CursorAngle();
    start_ring_ = eng::O(RingSprite(ring_)).angle();
    ld().ShCur(CURSOR_GET);
  }

  void DragMove() {
    if (!ring_ || !eng::Exists(RingSprite(ring_))) return;
    // Only the change of the cursor's angle counts, so the ring does not jump when grabbed.
    // Grabbed at 0.5 with the ring at 0, a cursor now at 0.8 turns it to 0.3 radians.
    angle_ = ld().Math.AngNorm(start_ring_ + CursorAngle() - start_angle_);
    for (const std::string& o : {RingSprite(ring_), Drawing(ring_)})
      if (eng::Exists(o)) eng::O(o).angle(angle_);
    // The cells turn back by the same angle, which keeps their pictures upright while the ring
    // carries them round.
    for (int c : RingCells(ring_))
      if (eng::Exists(Cell(c))) eng::O(Cell(c)).stop_animation(eng::ch::kAngle), eng::O(Cell(c)).angle(-angle_);
  }

  void Dropped() {
    const int n = ring_;
    // Cleared before the early return, so no ring stays chosen after a drop.
    ring_ = 0;
    if (!n || !eng::Exists(RingSprite(n))) return;
    LockInput();
    BeginMove();
    SoundSfxStop(kMove);
    kit::Sfx("aud_mmg_clk1");
    const double a = eng::O(RingSprite(n)).angle() * 180 / kPi;
    const double s = state.degr[size_t(n - 1)];
    const int places = n == 3 ? 4 : kSizes[size_t(n - 1)];
    const int k = Snap(a, s, places);
    // Uses the rounding of Snap but without the wrap, so the ring settles by the short way. At -50
    // degrees with step 30 it goes to -60 while k is 10. The two formulas must stay alike, or
    // picture and values would part.
    const double to = std::floor(a / s + 0.5 + 1e-9) * s * kPi / 180;
    const double t = state.time;
    if (eng::Exists(Drawing(n))) eng::O(Drawing(n)).animate(eng::ch::kAngle, {{0, 0, {a * kPi / 180}}, {t, 0, {to}}});
    AngNormParams ap;
    ap.t = t;
    ap.interpolation = 3;
    for (int c : RingCells(n))
      if (eng::Exists(Cell(c))) ld().Anim.AngNorm(Cell(c), ld().Math.AngNorm(-to), {}, ap);
    // The ring sprite's own animation leads on to Rewritten; the drawing turns over the same time
    // t.
    eng::O(RingSprite(n)).animate(eng::ch::kAngle, {{0, 0, {a * kPi / 180}}, {t, 0, {to}}}, [this, n, k] { Rewritten(n, k); });
  }

  void Rewritten(int n, int k) {
    // The values turn now, while the sprites still show the turned ring. The twin drawing fades in
    // at angle 0 to cover the moment when the real one is set back.
    Rewrite(state, n, k);
    const double t = state.time;
    FadeAlpha(Drawing(n), 0, t);
    if (eng::Exists(Twin(n))) eng::O(Twin(n)).angle(0);
    FadeAlpha(Twin(n), 0.65, t);
    ld().StartTimer(t, [this, n, t] {
      // Angles go to 0 and the pictures are redrawn in the same step. Either one alone would show
      // the ring in a wrong position for a while. Spin also clears the counter-turn the cells kept
      // from the drag.
      for (const std::string& o : {Drawing(n), RingSprite(n)})
        if (eng::Exists(o)) eng::O(o).angle(0);
      FadeAlpha(Drawing(n), 0.65, t);
      FadeAlpha(Twin(n), 0, t);
      DrawCircles(n);
      Spin(n);
      EndMove();
      UnlockInput();
      EventEnd();
    });
  }

  // --- sliding the chain ---

  void ArrowDown(int a) {
    if (phase() != MmgPhase::Idle) return;
    LockInput();
    kit::Sfx("aud_mmg_clk14");
    auto [g, p] = ChainAt(a == 1 ? 0 : 8);
    // The receiving end must be a gap. This is tested before BeginMove, so a refused press has
    // just the lock to give back.
    if (state.pos[size_t(g)][size_t(p)] != 2) {
      UnlockInput();
      return;
    }
    BeginMove();
    for (int n = 1; n <= 3; ++n)
      for (const std::string& o : {RingSprite(n), Drawing(n)}) {
        if (!eng::Exists(o)) continue;
        // The breathing is stopped and the scale brought to 1 within 0.1 s, before the slide
        // starts at 0.2 s, so the steps are not drawn at a reduced scale.
        eng::O(o).stop_animation(eng::ch::kScale);
        ld().Anim.Scale(o, 1, {}, 0.1);
      }
    const int receiving = a == 1 ? 0 : 8;
    const double dx = a == 1 ? -state.step : state.step;
    ld().StartTimer(0.2, [this, receiving, dx, a] {
      for (int i = 0; i < 9; ++i) {
        const std::string c = Cell(kChain[size_t(i)]);
        if (!eng::Exists(c)) continue;
        eng::Obj o(c);
        o.animate(eng::ch::kAngle, {{0, 0, {o.angle()}}, {0.2, 0, {0}}});
        // The receiving cell shows nothing and stays; the other eight move one step towards it.
        if (i != receiving) Slide(c, o.x() + dx, o.y(), 0.4);
      }
      ld().StartTimer(0.4, [this, a] {
        // Qualified because the class has a Slide of its own that moves sprites. The values shift
        // first, then the sprites return home and DrawCircles gives each one its neighbour's
        // picture, so the chain seems to stay where it slid.
        shieldmg::Slide(state, a);
        AttachCircles();
        for (int b : {26, 27})
          if (eng::Exists(Cell(b))) eng::O(Cell(b)).stop_animation(eng::ch::kPos), eng::O(Cell(b)).pos(buffers_[size_t(b - 26)].x, buffers_[size_t(b - 26)].y);
        EndMove();
        UnlockInput();
        // Takes up the spins that the slide stopped; values are read when the timer fires, after
        // the shift.
        ld().StartTimer(0.2, [this] { SpinCells({3, 9, 14, 18, 21, 23, 25, 26, 27}); });
        DrawCircles(0);
        Breathe();
        EventEnd();
      });
    });
  }

  // Called after EndMove and UnlockInput on both paths. A win goes to Win without a save here.
  void EventEnd() {
    if (shieldmg::Won(state)) {
      Win();
      return;
    }
    Save();
  }

  // --- the win animation, the shield's final picture ---

  void ClkShieldmg(SharedLock lock) {
    const double u = state.time;
    cmn().CallEventHandler("clk_shieldmg_beg");
    for (int c = 1; c <= 25; ++c) {
      if (!eng::Exists(Cell(c))) continue;
      const std::string name = Cell(c);
      eng::O(name).animate(eng::ch::kAngle, {{0, 0, {0}}, {u, 3, {2 * kPi}}}, [name, u] {
        Slide(name, 0, 0, u);
        FadeAlpha(name, 0, u, 3);
      });
    }
    ld().StartTimer(2 * u, [this, u, lock] {
      // Swapped while the cells are faded out, so the change of pictures is not seen; they fade in
      // again below.
      state.pos = state.win;
      AttachCircles();
      DrawCircles(0);
      Spin(0);
      for (int c = 1; c <= 25; ++c) {
        if (!eng::Exists(Cell(c))) continue;
        eng::O(Cell(c)).stop_animation(eng::ch::kAngle);
        eng::O(Cell(c)).angle(0);
        FadeAlpha(Cell(c), 1, u);
      }
      ld().StartTimer(10 * u, [this, lock] {
        // The replay keeps no record of the follow-up; its switch has come.
        if (type() == "scr") return;
        // Recorded only at the very end. Opened looks for this mark, so a departure before it
        // makes the picture play again.
        cmn().SetEventDone("clk_shieldmg");
        cmn().CallEventHandler("clk_shieldmg_end");
        // The lock is null when the step was started through its event or in the replay. Copies
        // held by the timers keep it alive until this point.
        if (lock) lock->Release();
        ReturnIfComplete("clk_shieldmg");
      });
    });
  }

  // The ring being dragged, 1 to 3, or 0 for none. The drag handlers return at once on 0.
  int ring_ = 0;
  // All in radians: the cursor's and the ring's angle at the grab, and the ring's present angle.
  double start_angle_ = 0, start_ring_ = 0, angle_ = 0;
  std::array<eng::Point2, 2> buffers_{};
};

}  // namespace

}  // namespace game::shieldmg

namespace game {
std::unique_ptr<eng::Module> MakeMgShieldmg() { return std::make_unique<shieldmg::MgShieldmg>(); }
}  // namespace game
