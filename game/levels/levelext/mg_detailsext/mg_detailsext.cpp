/*
 * Runs a three-stage puzzle in which pressed pins shape a piece that is cast, dragged to an arrow
 * at the edge of a 3 by 3 board and pushed into that row or column. The free functions at the top
 * hold the rules and the saved form; MgDetailsext adds pictures, timers and input. A turn runs
 * through PinClick, PressClick, the drag handlers, Paste and EventEnd, which compares the board
 * with the stage's target and refills the mould, opens the next stage or wins. Input stays locked
 * and busy_ raised while a step animates, until a callback releases them.
 */
#include "game/levels/levelext/mg_detailsext/mg_detailsext.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::detailsext {

namespace {
// By the pins as bits: pin n is bit n - 1.
constexpr std::array<int, 16> kIds = {0, 2, 3, 7, 4, 15, 8, 11, 5, 6, 16, 10, 9, 13, 12, 14};
// Stands in for a lane that has no arrow. From anywhere on the board a real arrow is nearer than
// this point, so Choose passes the lane over without a special case.
constexpr Point kDead{1000, 1000};
// Indexed by side - 1 and lane - 1. Sides run 1 top, 2 right, 3 bottom, 4 left; lanes count from
// the left or from the top. The points are relative to the board's centre with y growing
// downwards, so side 2, lane 3 is (212, 106), the right end of the bottom row. Each side has two
// live lanes and one dead one.
constexpr std::array<std::array<Point, 3>, 4> kArrows = {{
    {{{-106, -212}, kDead, {106, -212}}},
    {{kDead, {212, 0}, {212, 106}}},
    {{kDead, {0, 212}, {106, 212}}},
    {{{-212, -106}, kDead, {-212, 106}}},
}};
}  // namespace

// Indexed by level - 1, with 0 for an empty cell. Stage 1 lacks just the piece at the bottom
// right, stage 2 begins with 14 in the centre and stage 3 begins empty.
const std::array<Grid, 3> kStart = {{
    {{{8, 12, 9}, {15, 11, 13}, {7, 10, 0}}},
    {{{0, 0, 0}, {0, 14, 0}, {0, 0, 0}}},
    {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
}};
// The boards that EventEnd compares with, cell by cell. They are also written into the saved
// record, and Read refuses a record whose copies differ, so a changed target makes earlier records
// unreadable.
const std::array<Grid, 3> kTarget = {{
    {{{8, 12, 9}, {15, 11, 13}, {7, 10, 6}}},
    {{{8, 9, 4}, {11, 14, 13}, {2, 7, 6}}},
    {{{3, 12, 9}, {8, 14, 13}, {7, 6, 2}}},
}};

// Pins 1 and 4 give bits 1 + 8 = 9 and so id 6, the piece that stage 1 lacks. No pins give 0,
// which means no piece. Id 1 is not in the table, which is why PieceId turns it down.
int ConnectorId(const Pins& pins) {
  size_t bits = 0;
  for (size_t i = 0; i < 4; ++i)
    if (pins[i]) bits |= size_t(1) << i;
  return kIds[bits];
}

// Both numbers are 1-based and unchecked: side must be 1 to 4 and lane 1 to 3.
Point ArrowAt(int side, int lane) { return kArrows[size_t(side - 1)][size_t(lane - 1)]; }

// Returns the arrow nearest to the cursor, or nothing if none is closer than kSensitive. The
// cursor must be in the same board coordinates as kArrows. The comparison is strict, so on a tie
// the lower side, then the lower lane, wins.
std::optional<Lane> Choose(Point cursor) {
  std::optional<Lane> best;
  double best_d = kSensitive;
  for (int side = 1; side <= 4; ++side)
    for (int lane = 1; lane <= 3; ++lane) {
      const Point a = ArrowAt(side, lane);
      const double d = std::hypot(cursor.x - a.x, cursor.y - a.y);
      if (d < best_d) {
        best_d = d;
        best = Lane{side, lane};
      }
    }
  return best;
}

namespace {
struct Cell {
  int r, c;  // 0-based
};
// Entry, middle and far cell of a lane.
std::array<Cell, 3> LaneCells(Lane l) {
  // Lanes are 1-based and cells 0-based. Side 2, lane 3 gives (2,2), (2,1), (2,0): the bottom row
  // read from the right.
  const int c = l.lane - 1;
  switch (l.side) {
    case 1: return {{{0, c}, {1, c}, {2, c}}};
    case 2: return {{{c, 2}, {c, 1}, {c, 0}}};
    case 3: return {{{2, c}, {1, c}, {0, c}}};
    default: return {{{c, 0}, {c, 1}, {c, 2}}};
  }
}
int& At(Grid& g, Cell c) { return g[size_t(c.r)][size_t(c.c)]; }
}  // namespace

// Pushes a piece in at the entry cell, moving others only as far as they are in the way. From
// entry to far, 8 12 9 with 3 pushed in becomes 3 8 12 and the 9 is lost; 8 0 9 becomes 3 8 9,
// since the gap takes the 8; 0 12 9 becomes 3 12 9. The grid is taken by value, so the caller's
// board changes only when it assigns the result.
Grid Insert(Grid g, Lane lane, int id) {
  const auto [entry, middle, far] = LaneCells(lane);
  if (At(g, entry) != 0) {
    // The far cell must be written before the middle one, and the middle before the entry, or a
    // piece would be overwritten before it had been passed on.
    if (At(g, middle) != 0) At(g, far) = At(g, middle);
    At(g, middle) = At(g, entry);
  }
  At(g, entry) = id;
  return g;
}

namespace {
std::optional<int> PieceId(const eng::Json& j, bool empty_ok) {
  const std::optional<int> v = SavedWhole(j, 0, 16);
  // Accepts 2 to 16, the ids that kIds can yield, and 0 for an empty cell where the caller allows
  // it.
  if (!v || !((empty_ok && *v == 0) || *v >= 2)) return std::nullopt;
  return v;
}
std::optional<Grid> ReadGrid(const eng::Json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  Grid g{};
  for (size_t r = 0; r < 3; ++r) {
    if (!j[r].is_array() || j[r].size() != 3) return std::nullopt;
    for (size_t c = 0; c < 3; ++c) {
      const std::optional<int> v = PieceId(j[r][c], true);
      if (!v) return std::nullopt;
      g[r][c] = *v;
    }
  }
  return g;
}
eng::Json GridJson(const Grid& g) {
  eng::Json out = eng::Json::array();
  for (const auto& row : g) out.push_back({row[0], row[1], row[2]});
  return out;
}
}  // namespace

// Turns a saved record into a State, or returns nothing as soon as one part is absent, of the
// wrong type or out of range; no partly filled state gets out.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object()) return std::nullopt;
  auto level = j.find("level"), rect = j.find("rect"), press = j.find("press"), save = j.find("press_save");
  if (level == j.end() || rect == j.end() || press == j.end() || save == j.end()) return std::nullopt;
  State s;
  // Level 4 is valid although there are three stages: EventEnd stores it once the third is solved.
  const std::optional<int> lvl = SavedWhole(*level, 1, 4);
  if (!lvl) return std::nullopt;
  s.level = *lvl;
  auto grid = ReadGrid(*rect);
  if (!grid) return std::nullopt;
  s.rect = *grid;
  if (!press->is_array() || press->size() != 4) return std::nullopt;
  for (size_t i = 0; i < 4; ++i) {
    if (!(*press)[i].is_boolean()) return std::nullopt;
    s.press[i] = (*press)[i].get<bool>();
  }
  const std::optional<int> held = PieceId(*save, true);
  if (!held) return std::nullopt;
  s.press_save = *held;
  // The targets are the game's own: a record must hold them as they are.
  for (int k = 1; k <= 3; ++k) {
    auto t = j.find("level_" + std::to_string(k));
    // An unreadable grid comes back as an empty optional, which also compares unequal to the
    // target, so one test covers both cases.
    if (t == j.end() || ReadGrid(*t) != kTarget[size_t(k - 1)]) return std::nullopt;
  }
  return s;
}

eng::Json Write(const State& s) {
  eng::Json j = {{"level", s.level},
                 {"rect", GridJson(s.rect)},
                 {"press", {s.press[0], s.press[1], s.press[2], s.press[3]}},
                 {"press_save", s.press_save}};
  // Read insists on these three keys, so they are written although the game does not take its
  // targets from them.
  for (int k = 1; k <= 3; ++k) j["level_" + std::to_string(k)] = GridJson(kTarget[size_t(k - 1)]);
  return j;
}

namespace {

using eng::Obj;
std::string N(int i) { return std::to_string(i); }
std::string Pin(int n) { return "spr_details_line_" + N(n); }
std::string CellObj(int r, int c) { return "obj_details_pos_" + N(r) + N(c); }
std::string Highlight(int side, int lane) { return "spr_details_arr_" + N(side) + "_" + N(lane) + "_fl"; }
constexpr const char* kCenter = "spr_details_bake_center";
constexpr const char* kFall = "spr_details_bake_center_fall";
constexpr const char* kBake = "obj_details_bake";
constexpr const char* kStPos = "obj_details_st_pos";
constexpr const char* kPressBtn = "spr_details_but_press";
constexpr const char* kResBtn = "spr_details_but_res";
constexpr const char* kPressGlow = "spr_details_but_press_additive";
constexpr const char* kResGlow = "spr_details_but_reset_additive";
constexpr const char* kTip = "spr_details_bake_tip";
constexpr const char* kDetail = "obj_detailsext_anm_detail";
constexpr const char* kZone = "gfx_detailsext_detailsext";
constexpr const char* kRes = "assets/levels/levelext/mg_detailsext/";
constexpr double kPi = std::numbers::pi;
// Rest places around the mould's centre, for pins 1 to 4: above, right, below, left. kRestAngle
// turns each by a further quarter, so one pin shape serves all four.
const std::array<Point, 4> kRest = {{{0, -80}, {80, 0}, {0, 80}, {-80, 0}}};
const std::array<double, 4> kRestAngle = {0, -kPi / 2, -kPi, -3 * kPi / 2};

using mg::Alpha;
using mg::Input;
using mg::Keys;
using mg::There;
void Picture(const std::string& o, int id) {
  // The id doubles as the picture's file name, so piece 14 is drawn from the resource named 14 in
  // this game's folder.
  if (There(o)) eng::O(o).res(id > 0 ? kRes + N(id) : "");
}
void Blank() {
  if (There(kCenter)) eng::O(kCenter).res(std::string(kRes) + "detail_bake");
}
void Held(const std::string& o, const std::string& seq) {
  if (There(o)) eng::O(o).set_frame(seq, 999);
}
void Play(const std::string& o, const std::string& seq, std::function<void()> end = {}) {
  ld().AnimPlay(o, seq, std::move(end));
}
void Each(const std::function<void(const std::string&)>& f) {
  // Visits all twelve side and lane pairs, dead lanes included, so a callback has to cope with a
  // highlight that does not exist.
  for (int s = 1; s <= 4; ++s)
    for (int l = 1; l <= 3; ++l) f(Highlight(s, l));
}
void HighlightsOff() {
  Each([](const std::string& h) {
    if (!There(h)) return;
    // The running pulse is stopped first; otherwise its keys would go on writing alpha over the 0
    // set next.
    eng::O(h).stop_animation(eng::ch::kAlpha);
    eng::O(h).alpha(0);
  });
}
void Pulse(const std::string& o, double top) {
  if (There(o)) eng::O(o).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.4, 0, {top}}, {0.8, 0, {0}}}, {}, eng::AnimOptions{true, false});
}

MgRow Row() {
  MgRow r;
  r.name = "detailsext";
  r.parent = "rm_relicshallext";
  r.ambience = "aud_relicshallext_env";
  // The step that follows the win: the finished picture is picked up from kDetail and becomes the
  // inventory item. WonLogic makes both kDetail and the zone active for it.
  kit::Step get;
  get.event = "get_detailsext";
  get.form = kit::Form::Get;
  get.from = kDetail;
  get.zone = kZone;
  get.reward = "inv_detailsext";
  get.customhint = [] { ld().HintShowAnm({kZone, true}); };
  r.followups.push_back(std::move(get));
  return r;
}

class MgDetailsext : public MgFrame, public MmgGame<State> {
 public:
  MgDetailsext() : MgFrame(Row(), *this), MmgGame<State>("mg_detailsext", "win_detailsext") {}

 protected:
  State Start() const override { return {}; }
  std::optional<State> Read(const eng::Json& j) const override { return detailsext::Read(j); }
  eng::Json Write(const State& s) const override { return detailsext::Write(s); }
  // A drag counts as busy without touching the counter. Any step that raises busy_ must lower it
  // again on every path, or the game stays busy for good.
  bool Busy() const override { return busy_ > 0 || dragging_; }

  void Load() override {
    // Asked before the base class loads, so that a first visit, which has no record, can be told
    // apart and given one below.
    const bool saved = SavedState() != nullptr;
    MmgGame<State>::Load();
    // Pressed pins are not carried over: BuildAll puts all four at rest, and the state must agree.
    // A piece already cast does survive, through press_save.
    state.press = {};
    if (!saved) Save();
    if (state.level == 1) {
      LightTip();
    } else {
      // 10 means the first-stage hints are over, so that PinClick does not start them again.
      first_start_ = 10;
    }
    // The stages before the current one are finished, so their pictures are put up directly: one
    // at level 2, two at level 3. At level 4 the board is hidden and the mould takes no input.
    if (state.level == 2) {
      Alpha("anm_detailsext_anm_detail1", 1);
      Held("anm_detailsext_anm_detail1", "detail1");
      Held("anm_detailsext_anm_peper1", "peper1");
    } else if (state.level == 3) {
      for (int i = 1; i <= 2; ++i) {
        Alpha("anm_detailsext_anm_detail" + N(i), 1);
        Held("anm_detailsext_anm_detail" + N(i), "detail" + N(i));
      }
      Alpha("anm_detailsext_anm_peper1", 0);
      Held("anm_detailsext_anm_peper2", "peper2");
    } else if (state.level == 4) {
      CellsAlpha(0);
      Input(kBake, false);
      if (There(kDetail)) eng::O(kDetail).z(30);
    }
    BuildAll();
  }

  void Shown() override {
    if (!won()) return;
    Alpha("anm_detailsext_anm_peper1", 0);
    Held("anm_detailsext_anm_peper2", "peper2");
    CellsAlpha(0);
  }

  // Sets up the finished scene directly, without the fades of OnWin, and leaves the picture ready
  // to be picked up.
  void WonLogic() override {
    if (There(kDetail)) eng::O(kDetail).alpha(1).input(true);
    if (There(kZone)) eng::O(kZone).visible(true).active(true);
    Input(kBake, false);
    for (int i = 1; i <= 3; ++i) {
      Alpha("anm_detailsext_anm_detail" + N(i), 1);
      Held("anm_detailsext_anm_detail" + N(i), "detail" + N(i));
    }
    SideBySide();
    if (There(kDetail)) eng::O(kDetail).pos(250, 100).z(25);
  }

  // Restarts the current stage only; stages already solved stay solved.
  void OnReset() override { StageReset(true); }

  void OnSkip() override {
    LockInput();
    ++busy_;
    if (state.level == 1 && There(kTip))
      Keys(kTip, 8, {{0, 0, {eng::O(kTip).alpha()}}, {0.4, 0, {0}}}, [] {
        if (There(kTip)) eng::O(kTip).del();
      });
    // Skipping poses as a solved third stage, so EventEnd takes its last branch, stores level 4
    // and wins by the same path as a played game.
    state.level = 3;
    state.rect = kTarget[2];
    Play("anm_detailsext_anm_peper1", "peper1", [] {
      Alpha("anm_detailsext_anm_peper1", 0);
      Play("anm_detailsext_anm_peper2", "peper2");
    });
    --busy_;
    EventEnd();
  }

  // The whole picture fades out, the three parts are moved side by side while it is invisible, and
  // it fades back in after a pause.
  void OnWin() override {
    Keys(kDetail, 8, {{0, 0, {1}}, {0.2, 0, {0}}}, [this] {
      SideBySide();
      for (int i = 1; i <= 3; ++i) Alpha("anm_detailsext_anm_detail" + N(i), 1);
      if (There("anm_detailsext_anm_detail3")) eng::O("anm_detailsext_anm_detail3").stop();
      Keys(kDetail, 8, {{0, 0, {0}}, {0.8, 0, {0}}, {1.6, 0, {1}}});
      WinStep();
    });
    if (There(kPressGlow)) eng::O(kPressGlow).del();
    Each([](const std::string& h) {
      if (There(h)) eng::O(h).del();
    });
    // After a played win the pins are out and cast_ is 0, so nothing happens here. A skip can come
    // with pins pressed or a piece in the mould, which must be cleared.
    if (state.press != Pins{} || cast_ > 0) MouldReset();
  }

  void WinAnimation(std::function<void()> end) override { ld().StartTimer(0.5, std::move(end)); }

 private:
  void SideBySide() {
    // The second part is the fixed point; the others stand 100 to its left and right, so repeated
    // calls do not shift them further.
    if (!There("anm_detailsext_anm_detail2")) return;
    const double x = eng::O("anm_detailsext_anm_detail2").x();
    if (There("anm_detailsext_anm_detail1")) eng::O("anm_detailsext_anm_detail1").x(x - 100);
    if (There("anm_detailsext_anm_detail3")) eng::O("anm_detailsext_anm_detail3").x(x + 100);
  }

  void CellsAlpha(double a) {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) Alpha(CellObj(r, c), a);
  }

  void CellsFade(double from, double to) {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) Keys(CellObj(r, c), 8, {{0, 0, {from}}, {0.2, 0, {to}}});
  }

  void BuildAll() {
    // Wires the scene to the handlers and brings objects and flags in line with the loaded state.
    // It relies on Load having settled state.level and first_start_.
    cast_ = 0;
    but_reset_ = but_press_ = false;
    for (int n = 1; n <= 4; ++n) {
      const std::string pin = Pin(n);
      if (!There(pin)) continue;
      eng::O(pin)
          .z(7)
          .input(true)
          .on(eng::Ev::Down, [this, n] { PinClick(n); })
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
    if (There(kResBtn))
      eng::O(kResBtn)
          .on(eng::Ev::Down, [this] {
            if (playable() && !dragging_) MouldReset();
          })
          .on(eng::Ev::Enter, [this] { Hover(false, true); })
          .on(eng::Ev::Leave, [this] { Hover(false, false); });
    // Three areas make up the one press button, so all of them share its handlers and its glow.
    for (int i = 1; i <= 3; ++i) {
      const std::string area = "obj_details_but_press" + N(i);
      if (!There(area)) continue;
      eng::O(area)
          .on(eng::Ev::Down, [this] { PressClick(); })
          .on(eng::Ev::Enter, [this] { Hover(true, true); })
          .on(eng::Ev::Leave, [this] { Hover(true, false); });
    }
    if (There(kCenter))
      eng::O(kCenter)
          .drag(true)
          .input(false)
          .on(eng::Ev::DragStart, [this] { DragStart(); })
          .on(eng::Ev::DragMove, [this] { DragMove(); })
          .on(eng::Ev::Drop, [this] { DragDrop(); })
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    Alpha(kFall, 0);
    Held("anm_detailsext_anm_reset", "reset");
    for (int n = 1; n <= 4; ++n) PinTo(n, false, 0);
    Draw();
    Input(kPressBtn, false);
    Input(kResBtn, false);
    // A piece was cast but not yet placed when the record was written. It goes back into the mould
    // with the pins locked, and the player can drag it or throw it away with the reset button.
    if (state.press_save > 0 && state.level < 4) {
      Input(kCenter, true);
      Picture(kCenter, state.press_save);
      Input(kResBtn, true);
      but_reset_ = true;
      for (int n = 1; n <= 4; ++n) Input(Pin(n), false);
      cast_ = state.press_save;
      if (There(kTip)) Keys(kTip, 8, {{0, 0, {eng::O(kTip).alpha()}}, {0.8, 0, {0}}});
      if (state.level == 1) Each([](const std::string& h) { Pulse(h, 0.5); });
      first_start_ = 2;
    } else {
      Blank();
    }
  }

  void LightTip() {
    first_start_ = 0;
    Keys(kTip, 8, {{0, 0, {0}}, {1.2, 0, {1}}}, [] {
      // The three channels take 2.4, 3.12 and 5.52 to return to their first value, so they drift
      // out of step with each other. They start only when the fade-in has ended.
      Keys(kTip, 9, {{0, 0, {1}}, {1.2, 0, {0}}, {2.4, 0, {1}}}, {}, eng::AnimOptions{true, false});
      Keys(kTip, 10, {{0, 0, {1}}, {1.56, 0, {0}}, {3.12, 0, {1}}}, {}, eng::AnimOptions{true, false});
      Keys(kTip, 11, {{0, 0, {1}}, {2.76, 0, {0}}, {5.52, 0, {1}}}, {}, eng::AnimOptions{true, false});
    });
  }

  // A pin to its rest place or pressed in, over `t` (at once without).
  void PinTo(int n, bool pressed, double t) {
    const std::string pin = Pin(n);
    if (!There(pin)) return;
    // A pressed pin moves to the shared centre (0, 0), and a resting one to its own side. Since
    // pressed pins lie on the same point, their touch area is a narrow strip off the centre, not
    // the large square used at rest.
    const Point at = pressed ? Point{0, 0} : kRest[size_t(n - 1)];
    Obj o(pin);
    if (pressed)
      o.rect(-25, -95, 50, 80);
    else
      o.rect(-61, -100, 122, 122);
    // Any travel still under way is stopped before the place is set, or it would carry the pin off
    // again. StageReset counts on this to cut short the travel that MouldReset starts.
    if (t <= 0) {
      o.stop_animation(eng::ch::kPos);
      o.pos(at.x, at.y);
      if (!pressed) o.angle(kRestAngle[size_t(n - 1)]);
      return;
    }
    Keys(pin, 3, {{0, 0, {o.x(), o.y()}}, {t, 3, {at.x, at.y}}});
    if (!pressed) Keys(pin, 7, {{0, 0, {o.angle()}}, {t, 3, {kRestAngle[size_t(n - 1)]}}});
  }

  void PinsBack(double t) {
    for (int n = 1; n <= 4; ++n)
      if (!state.press[size_t(n - 1)]) PinTo(n, false, t);
  }

  void PinClick(int n) {
    // A click is dropped while the lock is held, so a pin finishes its travel of kTime before
    // another can be toggled.
    if (!playable() || !LockInput()) return;
    SoundSfx("aud_clk_detailsext1");
    if (first_start_ == 0) {
      Keys(kTip, 8, {{0, 0, {There(kTip) ? eng::O(kTip).alpha() : 0}}, {0.8, 0, {0}}});
      first_start_ = 1;
      Pulse(kPressGlow, 1);
    }
    bool& on = state.press[size_t(n - 1)];
    on = !on;
    PinTo(n, on, kTime);
    // The press works only with at least one pin in, because an empty set of pins would cast id 0,
    // which is no piece.
    but_press_ = state.press != Pins{};
    Input(kPressBtn, but_press_);
    // The last pin was pulled out again before the first cast, so the hint goes back from the
    // press button to the pins.
    if (!but_press_ && first_start_ == 1) {
      if (There(kPressGlow)) eng::O(kPressGlow).stop_animation(eng::ch::kAlpha);
      Alpha(kPressGlow, 0);
      LightTip();
    }
    ld().StartTimer(kTime, [this] { UnlockInput(); });
  }

  void Hover(bool press, bool enter) {
    // Fades start from the glow's present alpha, so a quick pass of the cursor causes no jump.
    // Leaving always fades out, even if the button has been switched off meanwhile; entering does
    // nothing for an inactive button.
    const std::string glow = press ? kPressGlow : kResGlow;
    const double a = There(glow) ? eng::O(glow).alpha() : 0;
    if (!enter) {
      ld().ShCur(CURSOR_DEFAULT);
      Keys(glow, 8, {{0, 0, {a}}, {kTime / 3, 3, {0}}});
      return;
    }
    if (!(press ? but_press_ : but_reset_)) return;
    ld().ShCur(CURSOR_HAND);
    Keys(glow, 8, {{0, 0, {a}}, {kTime / 3, 3, {1}}});
  }

  void PressClick() {
    // Starts the cast. Until the timer below sets cast_ it is 0, and DragStart refuses to lift
    // anything.
    if (!playable() || !but_press_ || !LockInput()) return;
    ++busy_;
    SoundSfx("aud_clk_detailsext2");
    cast_ = 0;
    but_reset_ = true;
    but_press_ = false;
    Input(kPressBtn, false);
    Input(kResBtn, true);
    Input(kCenter, true);
    if (first_start_ == 1) {
      if (There(kPressGlow)) eng::O(kPressGlow).stop_animation(eng::ch::kAlpha);
      Alpha(kPressGlow, 0);
    }
    Play("anm_detailsext_anm_cap", "cap", [this] {
      UnlockInput();
      --busy_;
      if (first_start_ == 1) {
        Each([](const std::string& h) { Pulse(h, 0.5); });
        first_start_ = 2;
      }
    });
    ld().StartTimer(1.2, [this] {
      // The id has to be read before the pins are cleared. It is kept twice: press_save goes into
      // the record, cast_ drives the running turn. The pins then stay locked until the piece is
      // placed or the mould is reset.
      cast_ = state.press_save = ConnectorId(state.press);
      state.press = {};
      for (int n = 1; n <= 4; ++n) {
        PinTo(n, false, 0);
        Input(Pin(n), false);
      }
      Picture(kCenter, cast_);
      Save();
    });
  }

  // --- the drag -------------------------------------------------------------

  Point Cursor() const {
    // Measured from kStPos, the origin that kArrows and the dragged piece share.
    const eng::Point2 c = eng::Cursor();
    const eng::Point2 o = There(kStPos) ? eng::O(kStPos).world() : eng::Point2{};
    return {c.x - o.x, c.y - o.y};
  }

  bool OverZone() const {
    // Overlap with any of the four zones is enough; which lane is meant is decided by Choose
    // alone.
    for (int i = 1; i <= 4; ++i) {
      const std::string zone = "spr_details_sort" + N(i);
      if (There(zone) && eng::DropTest(eng::O(kCenter), eng::O(zone))) return true;
    }
    return false;
  }

  void DragStart() {
    if (!playable() || cast_ == 0) return;
    dragging_ = true;
    SoundSfx("reserved/aud_take_inventory");
    if (There(kCenter) && There(kStPos)) {
      // The position is converted to the new parent before the piece is attached to it, so the
      // piece does not jump when lifted.
      const eng::Point2 at = eng::O(kCenter).pos_in(eng::O(kStPos));
      eng::O(kCenter).attach(eng::O(kStPos));
      eng::O(kCenter).pos(at.x, at.y).z(22);
    }
  }

  void DragMove() {
    if (!dragging_) return;
    // The choice is kept for DragDrop. The highlight needs a zone as well as an arrow, the same
    // two conditions as the drop.
    chosen_ = Choose(Cursor());
    HighlightsOff();
    if (chosen_ && OverZone()) Alpha(Highlight(chosen_->side, chosen_->lane), 0.5);
  }

  void DragDrop() {
    if (!dragging_) return;
    dragging_ = false;
    LockInput();
    ++busy_;
    // Ends the drag in one of two ways: a flight to the chosen arrow that goes on to Paste, or a
    // flight back to the mould. Both keep the input locked and busy_ raised until their last
    // callback.
    const Point from = Cursor();
    if (chosen_ && OverZone()) {
      const Lane l = *chosen_;
      const Point a = ArrowAt(l.side, l.lane);
      // The flight goes by way of a point 15 further out, so the piece comes in from outside the
      // board. For side 1, lane 1 that is (-106, -227), then (-106, -212).
      Point mid = a;
      if (l.side == 1) mid.y -= 15;
      if (l.side == 2) mid.x += 15;
      if (l.side == 3) mid.y += 15;
      if (l.side == 4) mid.x -= 15;
      Keys(kCenter, 3, {{0, 0, {from.x, from.y}}, {kFlight / 2, 3, {mid.x, mid.y}}, {kFlight, 3, {a.x, a.y}}},
           [this, l] { Paste(l); });
      ld().StartTimer(kFlight / 2, [] {
        if (There(kCenter)) eng::O(kCenter).z(15);
      });
      Keys(kCenter, 6, {{0, 0, {1, 1}}, {kFlight, 3, {0.9, 0.9}}});
      Input(kResBtn, false);
      but_reset_ = false;
      SoundSfx("aud_clk_detailsext4");
      return;
    }
    // The mould's place is expressed in kStPos coordinates, because the piece stays attached there
    // until Home returns it.
    const eng::Point2 home = There(kBake) ? eng::O(kBake).pos_in(eng::O(kStPos)) : eng::Point2{};
    Keys(kCenter, 3, {{0, 0, {from.x, from.y}}, {kFlight, 3, {home.x, home.y}}}, [this] {
      Home();
      if (There(kCenter)) eng::O(kCenter).rect(-61, -61, 122, 122).input(true);
      --busy_;
      UnlockInput();
    });
  }

  void Home() {
    if (!There(kCenter) || !There(kBake)) return;
    eng::O(kCenter).attach(eng::O(kBake));
    eng::O(kCenter).pos(0, 0).z(6);
  }

  eng::Point2 CellPos(int r, int c) const {
    return There(CellObj(r, c)) ? eng::Point2{eng::O(CellObj(r, c)).x(), eng::O(CellObj(r, c)).y()} : eng::Point2{};
  }

  void Paste(Lane l) {
    HighlightsOff();
    if (There(kCenter)) eng::O(kCenter).z(15);
    Obj piece(kCenter);
    // The piece moves along one axis only, from its arrow to the entry cell: down to row 1, left
    // to column 3, up to row 3 or right to column 1.
    eng::Point2 to{piece.exists() ? piece.x() : 0, piece.exists() ? piece.y() : 0};
    if (l.side == 1) to.y = CellPos(1, 1).y;
    if (l.side == 2) to.x = CellPos(1, 3).x;
    if (l.side == 3) to.y = CellPos(3, 3).y;
    if (l.side == 4) to.x = CellPos(1, 1).x;
    if (piece.exists()) Keys(kCenter, 3, {{0, 0, {piece.x(), piece.y()}}, {kTime, 0, {to.x, to.y}}});
    // The slide must be set up before Insert, since it reads the board as it was before the push.
    // The new pictures wait for the timer, when the slides are over. Stage 1 ends this way with
    // piece 6 on side 2, lane 3: the entry is empty, nothing slides, and the board equals its
    // target.
    SlideLane(l);
    state.rect = Insert(state.rect, l, cast_);
    state.press_save = 0;
    ld().StartTimer(kTime, [this] {
      for (int n = 1; n <= 4; ++n) Input(Pin(n), true);
      Home();
      if (There(kCenter)) eng::O(kCenter).angle(0).scale(1).input(false).res("");
      Draw();
      cast_ = 0;
      --busy_;
      // Input is still locked at this point; whatever EventEnd starts has to release it.
      EventEnd();
    });
  }

  // The pieces that a push moves slide one cell on and snap back: the
  // pictures follow from the frame.
  void SlideLane(Lane l) {
    // The cells run from entry to far as in LaneCells, but 1-based to suit the object names. The
    // two tables must agree, or the slide would show a different push from the one Insert makes.
    const int c = l.lane;
    std::array<std::pair<int, int>, 3> cells;
    switch (l.side) {
      case 1: cells = {{{1, c}, {2, c}, {3, c}}}; break;
      case 2: cells = {{{c, 3}, {c, 2}, {c, 1}}}; break;
      case 3: cells = {{{3, c}, {2, c}, {1, c}}}; break;
      default: cells = {{{c, 1}, {c, 2}, {c, 3}}}; break;
    }
    const bool vertical = l.side == 1 || l.side == 3;
    auto z = [](const std::string& o, double v) {
      if (There(o)) eng::O(o).z(v);
    };
    z(CellObj(cells[0].first, cells[0].second), 13);
    z(CellObj(cells[1].first, cells[1].second), 13);
    // The far cell lies lower, so the piece pushed onto it covers the one it replaces.
    z(CellObj(cells[2].first, cells[2].second), 12);
    const Grid& g = state.rect;
    auto full = [&](int k) { return g[size_t(cells[size_t(k)].first - 1)][size_t(cells[size_t(k)].second - 1)] != 0; };
    if (!full(0)) return;
    auto slide = [&](int k) {
      const std::string o = CellObj(cells[size_t(k)].first, cells[size_t(k)].second);
      if (!There(o)) return;
      const eng::Point2 own = CellPos(cells[size_t(k)].first, cells[size_t(k)].second);
      const eng::Point2 next = CellPos(cells[size_t(k + 1)].first, cells[size_t(k + 1)].second);
      const int ch = vertical ? 1 : 0;
      const double a = vertical ? own.y : own.x, b = vertical ? next.y : next.x;
      // The callback runs after this method has returned, so it holds copies and not references.
      // It puts the cell object back in its own place, where Draw then gives it the new picture.
      Keys(o, ch, {{0, 0, {a}}, {kTime, 0, {b}}}, [o, ch, a] {
        if (!There(o)) return;
        if (ch == 1)
          eng::O(o).y(a);
        else
          eng::O(o).x(a);
      });
    };
    // The middle piece moves only if the entry piece pushes it. The far piece has no slide of its
    // own, as it is replaced.
    if (full(1)) slide(1);
    slide(0);
  }

  void Draw() {
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) Picture(CellObj(r, c), state.rect[size_t(r - 1)][size_t(c - 1)]);
  }

  // --- stages ---------------------------------------------------------------

  void EventEnd() {
    // The level is tested first because level 4 has no target to index.
    const bool solved = state.level <= 3 && state.rect == kTarget[size_t(state.level - 1)];
    if (!solved) {
      Liquid();
    } else if (state.level == 1) {
      SoundSfx("aud_clk_detailsext5");
      Alpha("anm_detailsext_anm_detail1", 1);
      Play("anm_detailsext_anm_peper1", "peper1");
      Play("anm_detailsext_anm_detail1", "detail1");
      // The immediate part of StageReset still sees stage 1 and brings the hint back; the lines
      // below then end it. Its timer fires later, when the level is already 2, and so loads the
      // start board of the new stage.
      StageReset(false);
      if (There(kDetail)) eng::O(kDetail).z(19);
      state.level = 2;
      first_start_ = 10;
      if (There(kTip)) eng::O(kTip).del();
    } else if (state.level == 2) {
      SoundSfx("aud_clk_detailsext5");
      Alpha("anm_detailsext_anm_detail2", 1);
      Alpha("anm_detailsext_anm_peper1", 0);
      Play("anm_detailsext_anm_peper2", "peper2");
      Play("anm_detailsext_anm_detail2", "detail2");
      StageReset(false);
      if (There(kDetail)) eng::O(kDetail).z(19);
      state.level = 3;
    } else {
      SoundSfx("aud_clk_detailsext5");
      Alpha("anm_detailsext_anm_detail3", 1);
      CellsAlpha(0);
      Play("anm_detailsext_anm_detail3", "detail3");
      if (There(kDetail)) eng::O(kDetail).z(19);
      Input(kBake, false);
      // No StageReset here: the finished board stays in the state, and level 4 makes the code
      // below win once the record is saved.
      state.level = 4;
    }
    Save();
    if (state.level == 4) Win();
  }

  void Liquid() {
    // Closes a turn that did not solve the stage: the mould is refilled and only then does the
    // player regain control.
    ++busy_;
    SoundSfx("aud_clk_detailsext3");
    Play("anm_detailsext_anm_liquid", "liquid", [this] {
      if (There("anm_detailsext_anm_liquid")) eng::O("anm_detailsext_anm_liquid").set_frame("liquid", 0);
      Blank();
      --busy_;
      UnlockInput();
    });
  }

  void MouldReset() {
    // lock_res_ stays set until the refill has ended, so a second reset cannot start a second
    // refill. StageReset clears it to get its own call through.
    if (lock_res_) return;
    LockInput();
    lock_res_ = true;
    ++busy_;
    SoundSfx("aud_clk_detailsext3");
    Input(kCenter, false);
    if (state.level == 1 && first_start_ != 10) {
      LightTip();
      Alpha(kPressGlow, 0);
      HighlightsOff();
    }
    Alpha(kCenter, 0);
    // A copy of the piece, with the same picture and angle, takes over on kFall, so kCenter can be
    // hidden and made ready for the next cast.
    if (There(kFall) && There(kCenter))
      eng::O(kFall).res(eng::O(kCenter).res()).angle(eng::O(kCenter).angle()).alpha(1);
    // Runs last, after the state below has been cleared, so its Save records an empty mould and,
    // after a stage change, the new start board.
    auto refill = [this] {
      if (There(kCenter)) eng::O(kCenter).res("");
      Play("anm_detailsext_anm_liquid", "liquid", [this] {
        Blank();
        if (There(kCenter)) eng::O(kCenter).alpha(1).angle(0);
        if (There("anm_detailsext_anm_liquid")) eng::O("anm_detailsext_anm_liquid").set_frame("liquid", 0);
        Alpha(kFall, 0);
        lock_res_ = false;
        --busy_;
        UnlockInput();
        Save();
      });
    };
    // With a cast piece in the mould the reset sequence plays first and the refill follows it;
    // otherwise the refill starts at once.
    if (but_reset_) {
      but_reset_ = false;
      Play("anm_detailsext_anm_reset", "reset", refill);
    } else {
      refill();
    }
    state.press = {};
    for (int n = 1; n <= 4; ++n) {
      PinTo(n, false, kTime);
      Input(Pin(n), true);
    }
    but_press_ = false;
    state.press_save = 0;
    cast_ = 0;
    Input(kResBtn, false);
    Input(kPressBtn, false);
  }

  void StageReset(bool hud) {
    // Fades the board out, swaps it while it is invisible and fades it in again. hud is true for
    // the player's reset and false for a move to the next stage.
    LockInput();
    ++busy_;
    if (state.level == 1 && first_start_ != 10) {
      if (There(kPressGlow)) eng::O(kPressGlow).stop_animation(eng::ch::kAlpha);
      Alpha(kPressGlow, 0);
      LightTip();
      HighlightsOff();
    }
    // Tells MouldReset, called from the timer, whether there is a piece to throw out. After a
    // solved stage the piece is on the board, so the reset sequence is left out.
    but_reset_ = hud && (cast_ > 0 || state.press_save > 0);
    CellsFade(1, 0);
    Each([](const std::string& h) { Keys(h, 8, {{0, 0, {0}}, {0.2, 0, {0.5}}}); });
    ld().StartTimer(0.2, [this] {
      state.press = {};
      lock_res_ = false;
      if (state.level <= 3) state.rect = kStart[size_t(state.level - 1)];
      // Lowered just before MouldReset raises it for itself; the unlocking is left to the end of
      // the refill.
      --busy_;
      MouldReset();
      Draw();
      // MouldReset has just sent the pins on a timed travel; this sets them at rest at once.
      for (int n = 1; n <= 4; ++n) PinTo(n, false, 0);
      Input(kPressBtn, false);
      Input(kResBtn, false);
      for (int n = 1; n <= 4; ++n) Input(Pin(n), true);
      CellsFade(0, 1);
      Each([](const std::string& h) { Keys(h, 8, {{0, 0, {0.5}}, {0.2, 0, {0}}}); });
    });
  }

  // The lane chosen by the latest DragMove, read by DragDrop.
  std::optional<Lane> chosen_;
  // Progress of the first-stage hints: 0 the tip glows, 1 a pin has been pressed and the press
  // button pulses, 2 a piece has been cast, 10 the hints are over.
  int first_start_ = 0;
  int cast_ = 0;  // the piece cast since the last insertion or reset
  int busy_ = 0;
  bool but_press_ = false;
  bool but_reset_ = false;
  bool lock_res_ = false;
  bool dragging_ = false;
};

}  // namespace

}  // namespace game::detailsext

namespace game {
std::unique_ptr<eng::Module> MakeMgDetailsext() { return std::make_unique<detailsext::MgDetailsext>(); }
}  // namespace game
