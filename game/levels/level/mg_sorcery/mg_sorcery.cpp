/*
 * Runs a puzzle where a mirror is dragged over a grid and dropped beside numbered stones until the
 * board matches a fixed picture, within a limited count of steps. The free functions hold the
 * rules: which cells accept a mirror, how pixels map to cells, and which saved boards are
 * accepted. The module class applies them: a press starts a drag, drag steps pick the candidate
 * place, and the drop toggles that place, changes the count, then wins, resets or saves. A
 * separate frame loop turns the mirror's look towards what the drag last asked for.
 */
#include "game/levels/level/mg_sorcery/mg_sorcery.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "engine/module.h"
#include "engine/platform.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/room_kit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::sorcery {

namespace {

// Border codes. PlaceAt rejects everything at or below -80, so mirror codes, which are negated
// stone numbers from -1 to -12, must stay above that limit.
constexpr int L = -98, R = -88, R8 = -99;

const Board kBegin = {{
    {L, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, R},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R},
    {L, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8, R8},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, R},
    {L, 9, 0, 0, 10, 0, 0, 11, 0, 0, 12, R},
}};

// Same stones and borders as the starting board, plus twelve mirrors. A mirror is the negated
// number of the stone it touches: -3 right of stone 3 and -3 below it both belong to stone 3.
const Board kTarget = {{
    {L, 1, 0, 0, 2, 0, 0, 3, -3, -4, 4, R},
    {0, 0, 0, 0, 0, 0, 0, -3, 0, 0, -4, R},
    {0, 0, 0, 0, 0, 0, 0, -7, 0, 0, -8, R},
    {L, 5, 0, 0, 6, 0, 0, 7, 0, 0, 8, R8},
    {0, 0, 0, 0, 0, 0, 0, -7, 0, 0, 0, R},
    {0, 0, 0, 0, 0, 0, 0, -11, 0, 0, 0, R},
    {L, 9, -9, -10, 10, -10, -11, 11, 0, 0, 12, R},
}};

// Neighbour order: right, up, left, down.
struct Way {
  int dc, dr;
  // Direction from the place to its stone. The same word completes the name of the mirror sequence
  // in LookLoop, so it must match the animation names.
  const char* side;
};
constexpr std::array<Way, 4> kWays = {{{1, 0, "right"}, {0, -1, "up"}, {-1, 0, "left"}, {0, 1, "down"}}};

bool OnBoard(int col, int row) { return col >= 1 && col <= kCols && row >= 1 && row <= kRows; }
// Takes 1-based coordinates and checks nothing; call OnBoard first.
int At(const Board& b, int col, int row) { return b[size_t(row - 1)][size_t(col - 1)]; }
bool Stone(int code) { return code >= 1 && code <= 12; }

}  // namespace

const Board& BeginBoard() { return kBegin; }
const Board& TargetBoard() { return kTarget; }
State Begin() { return {kBegin, kSteps}; }

// A cell is a place when it is empty or holds a mirror and touches a stone. On the starting board,
// column 3 of row 1 has stone 1 on its left, so the result is stone 1, side "left". Stones stand
// three cells apart, so no cell touches two of them and the neighbour order does not change the
// answer.
std::optional<Place> PlaceAt(const Board& b, int col, int row) {
  if (!OnBoard(col, row)) return std::nullopt;
  const int code = At(b, col, row);
  if (code <= -80 || code > 0) return std::nullopt;
  for (const Way& w : kWays) {
    const int c = col + w.dc, r = row + w.dr;
    if (OnBoard(c, r) && Stone(At(b, c, r))) return Place{col, row, At(b, c, r), w.side};
  }
  return std::nullopt;
}

// Built once from the starting board. The list stays valid during play because a mirror does not
// stop its cell from being a place.
const std::vector<Place>& Places() {
  static const std::vector<Place> places = [] {
    std::vector<Place> v;
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        if (auto p = PlaceAt(kBegin, col, row)) v.push_back(*p);
    return v;
  }();
  return places;
}

eng::Point2 CellCentre(int col, int row) { return {135.0 + 71 * (col - 1), 159.0 + 71 * (row - 1)}; }

// Inverse of CellCentre, with cells reaching 35.5 px each way. The floor matters left of and above
// the board: x = 99 gives -0.5 / 71, floored to -1, hence column 0, which OnBoard refuses;
// truncation would give column 1.
std::pair<int, int> CellOf(eng::Point2 p) {
  return {int(std::floor((p.x - 135 + 35.5) / 71)) + 1, int(std::floor((p.y - 159 + 35.5) / 71)) + 1};
}

// Accepts a save only as a whole: one wrong size, type or code gives nullopt, and no partly filled
// state gets out.
std::optional<State> Read(const eng::Json& j) {
  if (!j.is_object() || !j.contains("map") || !j.contains("value")) return std::nullopt;
  const std::optional<int> value = SavedWhole(j["value"], 0, kSteps);
  if (!value) return std::nullopt;
  const eng::Json& m = j["map"];
  if (!m.is_array() || m.size() != kRows) return std::nullopt;
  State s;
  s.value = *value;
  for (int row = 1; row <= kRows; ++row) {
    const eng::Json& r = m[size_t(row - 1)];
    if (!r.is_array() || r.size() != kCols) return std::nullopt;
    for (int col = 1; col <= kCols; ++col) {
      const eng::Json& c = r[size_t(col - 1)];
      const std::optional<int> read = SavedWhole(c, INT_MIN, INT_MAX);
      if (!read) return std::nullopt;
      const int code = *read;
      const int begin = At(kBegin, col, row);
      // Borders and stones never change; a place holds nothing or its mirror.
      const auto place = PlaceAt(kBegin, col, row);
      // Column 3 of row 1 may hold 0 or -1, while an empty cell that touches no stone may hold
      // only 0.
      const bool ok = begin != 0 ? code == begin : code == 0 || (place && code == -place->stone);
      if (!ok) return std::nullopt;
      s.map[size_t(row - 1)][size_t(col - 1)] = code;
    }
  }
  return s;
}

eng::Json Write(const State& s) {
  eng::Json map = eng::Json::array();
  for (const auto& row : s.map) map.push_back(eng::Json(row));
  return {{"map", map}, {"value", s.value}};
}

namespace {

constexpr const char* kRoot = "mg_sorcery";
constexpr const char* kMirror = "anm_sorcery_mirror";
constexpr const char* kDrag = "obj_sorcery_drag";
constexpr const char* kShadow = "spr_sorcery_mirror_sh";
constexpr const char* kSymbols = "obj_sorcery_mirror_root";
constexpr const char* kMapRoot = "obj_sorcery_map_root";
constexpr const char* kFinish = "anm_sorcery_anm_mg_fihish";
constexpr const char* kCounterText = "txt_sorcery_counter";
constexpr const char* kRes = "assets/levels/level/mg_sorcery/";
constexpr const char* kPool = "mg_sorcery";
constexpr eng::Point2 kParticleHome{47, 377};
constexpr double kHotLift = 75;
constexpr double kMirrorSpeed = 6000;
constexpr double kHomeAngle = -0.26;

std::string Symbol(int k) { return "anm_sorcery_mirror_" + std::to_string(k); }
std::string SymbolSprite(int k) { return Symbol(k) + "_spr"; }
// Takes the column first but writes the row first: column 3 of row 1 is "spr_sorcery_map_1_3".
std::string Link(int col, int row) { return "spr_sorcery_map_" + std::to_string(row) + "_" + std::to_string(col); }

void SymbolFade(const std::string& obj, bool on) {
  if (!eng::Exists(obj)) return;
  if (SoundSfxTick("aud_mmg_glow2", 0.2)) kit::Sfx("aud_mmg_glow2");
  ld().Anim.Light(obj, on, 1.0, 0.13);
}

// A bar and text counter: texts show the value, bars glide to it, a tenth
// of the way each frame.
class ValueBar {
 public:
  struct Params {
    double value_now = 0, value_max = 1;
    std::vector<std::string> horizontal, vertical, text;
    bool reverse = false, fill = false;
  };
  // A maximum of zero or less becomes 1, so Step can divide by it. The bar starts at the given
  // value without a glide.
  void Init(Params p) {
    p_ = std::move(p);
    p_.value_max = p_.value_max > 0 ? p_.value_max : 1;
    value_ = Clamp(p_.value_now);
    shown_ = value_;
  }
  // The per-frame step; its first frame shows the value set by then.
  void Run() { Step(); }
  void Set(double v) { value_ = Clamp(v); }
  double Get() const { return value_; }
  // The exact comparison works because Clamp stops at 0 and the steps are whole numbers.
  bool IsEmpty() const { return value_ == 0; }
  void Add(double n = 1) { Set(value_ + n); }
  void Remove(double n = 1) { Set(value_ - n); }

 private:
  double Clamp(double v) const { return ld().Math.Clamp(v, 0, p_.value_max); }
  void Step() {
    // Only the bars lag behind: after a change from 10 to 0 they stand at 9, then 8.1, while the
    // text shows 0 at once.
    shown_ += (value_ - shown_) * 0.1;
    for (const std::string& t : p_.text)
      if (eng::Exists(t)) eng::O(t).text(std::to_string(static_cast<long long>(std::floor(value_))));
    const double f = shown_ / p_.value_max;
    for (const std::string& b : p_.vertical) Crop(b, false, f);
    for (const std::string& b : p_.horizontal) Crop(b, true, f);
    const std::vector<std::string>& bars = p_.vertical.empty() ? p_.horizontal : p_.vertical;
    if (bars.empty() || !eng::Exists(bars.back())) return;
    // The zero-length angle animation serves as the frame timer and calls Step again. It holds the
    // last bar's angle at 0, and the loop ends if that sprite is gone. The callback keeps `this`,
    // so the ValueBar must not move or die while the loop runs.
    eng::O(bars.back()).animate(eng::ch::kAngle, {{0, 0, {0}}}, [this] { Step(); });
  }
  // The span along the bar's axis: from `from` over `len` of its length.
  void Crop(const std::string& bar, bool horizontal, double f) const {
    if (!eng::Exists(bar)) return;
    eng::Obj o(bar);
    const double w = o.w(), h = o.h(), n = horizontal ? w : h;
    double from = -n / 2, len = n;
    if (p_.fill && p_.reverse) {
      // Filled from the far end: with n = 100 and f = 0.25 the span starts at 25 and is 25 long,
      // the last quarter of the bar.
      from = -n / 2 + (1 - f) * n;
      len = f * n;
    } else if (p_.fill) {
      len = f * n;
    } else if (p_.reverse) {
      from = -n / 2 + f * n;
      len = (1 - f) * n;
    } else {
      len = (1 - f) * n;
    }
    // Keeps the length above zero when the bar is quite empty.
    len += 0.00001;
    if (horizontal)
      o.crop(from, -h / 2, len, h + 0.00001);
    else
      o.crop(-w / 2, from, w + 0.00001, len);
  }

  Params p_;
  double value_ = 0, shown_ = 0;
};

MgRow Row() {
  MgRow r;
  r.name = "sorcery";
  r.parent = "rm_tower";
  r.ambience = "aud_tower_env";
  return r;
}

void ButtonsAt(double y) {
  for (const char* b : {"int_button_info_impl", "int_button_reset_impl"})
    if (eng::Exists(b)) eng::O(b).y(y);
}

class MgSorcery : public MgFrame, public MmgGame<State> {
 public:
  MgSorcery() : MgFrame(Row(), *this), MmgGame<State>("mg_sorcery", "win_sorcery") {
    // Reset and Skip act only when the input lock was free; it stays on.
    Def("Reset", [this](const eng::Args&) -> eng::Value {
      // The order of the tests matters: the lock is not taken when the game is not playable.
      // EventEnd releases it once the fades are over, unless the board is won.
      if (playable() && LockInput()) MmgCore::Reset();
      return {};
    });
    Def("Skip", [this](const eng::Args&) -> eng::Value {
      if (playable() && LockInput()) MmgCore::Skip();
      return {};
    });
    // Fetched before the name is defined again, so that the new Close can run the earlier one
    // first.
    eng::Fn close = Op("Close");
    Def("Close", [this, close](const eng::Args& a) -> eng::Value {
      if (close) close(a);
      if (won())
        if (LdPool* p = ld().Pool.Find(kPool)) p->destroy();
      ButtonsAt(0);
      return {};
    });
  }

 protected:
  State Start() const override { return Begin(); }
  std::optional<State> Read(const eng::Json& j) const override { return sorcery::Read(j); }
  eng::Json Write(const State& s) const override { return sorcery::Write(s); }

  void Load() override {
    if (LdPool* pool = ld().Pool.New(kPool))
      pool->obj_new("fly", "pfx", kRoot,
                    {{"res", std::string(kRes) + "fx_fly"}, {"z", 20}, {"color", {1, 0, 1}}, {"scale", {2, 2}}});
    MmgGame<State>::Load();
    bar_.Init({kSteps, kSteps, {}, {"spr_sorcery_counter_1", "spr_sorcery_counter_2"},
               {"txt_sorcery_counter_1", "txt_sorcery_counter_2"}, true, true});
    // Init started the bar at full, so a restored game shows its number at once and the bars glide
    // down to it.
    bar_.Set(state.value);
    bar_.Run();
    // The link sprites must exist before UpdateAll sets their alpha.
    BuildAll();
    UpdateAll({});
    LookLoop();
  }

  void Shown() override {
    ButtonsAt(-350);
    // A platform-wide setting, turned back on in PreCloseDeparture.
    eng::E().platform().touch_drag = false;
  }
  void PreCloseDeparture() override { eng::E().platform().touch_drag = true; }

  void OnReset() override { DoReset(); }
  // Puts the target and a count of 0 in place, so the EventEnd that follows the fades finds a win
  // by the ordinary check.
  void OnSkip() override {
    bar_.Set(0);
    state.value = 0;
    state.map = kTarget;
    hot_.reset();
    UpdateAll([this] { EventEnd(); });
  }
  void OnWin() override { WinStep(); }
  void WinAnimation(std::function<void()> end) override {
    kit::Sfx("aud_book_magic_win");
    if (eng::Exists(kFinish)) eng::O(kFinish).play("fihish");
    ld().StartTimer(2, std::move(end));
  }

 private:
  void BuildAll() {
    if (eng::Exists(kMirror)) {
      eng::O(kMirror)
          .on(eng::Ev::Down, [this] { Press(); })
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_GET); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
    if (eng::Exists(kDrag)) {
      eng::O(kDrag).on(eng::Ev::DragMove, [this] { DragStep(); }).on(eng::Ev::Drop, [this] { Dropped(); });
    }
    for (int k = 1; k <= 12; ++k) {
      eng::Obj node = eng::Create(eng::Kind::Node, Symbol(k), eng::Obj(kSymbols));
      if (!node.exists()) continue;
      node.input(false);
      eng::Create(eng::Kind::Sprite, SymbolSprite(k), node).alpha(0).input(false).res(kRes + std::to_string(k));
    }
    for (const Place& p : Places()) {
      const eng::Point2 c = CellCentre(p.col, p.row);
      const bool across = p.side == "right" || p.side == "left";
      eng::Obj link = eng::Create(eng::Kind::Sprite, Link(p.col, p.row), eng::Obj(kMapRoot));
      if (!link.exists()) continue;
      link.pos(c.x, c.y).rect(-kSnap, -kSnap, 2 * kSnap, 2 * kSnap).blend(2).alpha(0);
      // Flipped along the axis that leads to the stone. DragStep copies this scale to the symbol
      // on the mirror so that both show the same way round.
      link.scale(across ? -1 : 1, across ? 1 : -1).res(kRes + std::to_string(p.stone));
    }
  }

  int Code(const Place& p) const { return state.map[size_t(p.row - 1)][size_t(p.col - 1)]; }
  // Meaningful only for places, since border codes are negative too.
  bool Holds(const Place& p) const { return Code(p) < 0; }

  // One place's link sprite and its particle; `end` after the fade.
  void UpdatePlace(const Place& p, std::function<void()> end) {
    const eng::Point2 c = CellCentre(p.col, p.row);
    const bool on = Holds(p);
    if (LdPool* pool = ld().Pool.Find(kPool)) {
      const std::string fx = pool->obj_get("fly");
      if (!fx.empty()) {
        const eng::Point2 from = on ? kParticleHome : c, to = on ? c : kParticleHome;
        eng::O(fx).pos(from.x, from.y).fx_restart();
        FlyParams fp;
        fp.pos_x = to.x;
        fp.pos_y = to.y;
        fp.interpolation_rnd = true;
        fp.func_end = [fx] {
          if (eng::Exists(fx)) eng::O(fx).fx_stop();
          // The pool is looked up again because Close may have destroyed it during the flight.
          if (LdPool* back = ld().Pool.Find(kPool)) back->obj_put(fx, 2.0);
        };
        ld().Anim.Fly(fx, fp);
      }
    }
    ld().Anim.Light(Link(p.col, p.row), on, 1.0, 0.3, [end] {
      if (end) end();
    });
  }

  // Every place: animated with `end` after the last fade, else at once.
  void UpdateAll(std::function<void()> end) {
    if (!end) {
      for (const Place& p : Places())
        if (eng::Exists(Link(p.col, p.row))) eng::O(Link(p.col, p.row)).alpha(Holds(p) ? 1 : 0);
      return;
    }
    // The shared callback must be told exactly as many calls as the loop makes, or `end` would
    // come at the wrong time.
    const int n = int(Places().size());
    for (const Place& p : Places())
      UpdatePlace(p, [this, n, end] { model_callback("view_place_symbols_update", n, end); });
  }

  void Press() {
    if (!playable()) return;
    kit::Sfx("reserved/aud_take_inventory");
    eng::StartDrag(kDrag);
    DragStep();
    if (eng::Exists(kShadow)) ld().Anim.Light(kShadow, false, 1.0, 0.25);
    ld().ShCur(CURSOR_DEFAULT);
  }

  void DragStep() {
    if (!eng::Exists(kMirror)) return;
    eng::Obj mirror(kMirror);
    // Taken on the first drag step, before any flight moves the mirror; later steps keep it.
    if (!home_) home_ = eng::Point2{mirror.x(), mirror.y()};
    eng::Point2 p = eng::Cursor();
    // The tested point lies 75 px above the pointer, and the mirror flies to that point too.
    p.y -= kHotLift;
    // An unmoved point starts no new flight. Reset and skip clear hot_ so that the next step is
    // worked out afresh against the changed board.
    if (hot_ && hot_->x == p.x && hot_->y == p.y) return;
    ld().Anim.AngNorm(kMirror, 0);
    hot_ = p;
    const auto [col, row] = CellOf(p);
    // Uses the current board, on which a place with a mirror still counts; this is how a mirror
    // can be dropped on again and removed.
    const auto place = PlaceAt(state.map, col, row);
    const eng::Point2 c = CellCentre(col, row);
    // A point given as the centre plus 28.4 px counts as 28.4 px off.
    constexpr double kUnder = kSnap - 1e-9;
    // The snap zone is smaller than the cell: 30 px off centre is still inside the 35.5 px half
    // cell, but the mirror follows the pointer there and no place is chosen.
    if (place && std::fabs(p.x - c.x) < kUnder && std::fabs(p.y - c.y) < kUnder) {
      place_ = place;
      FlyMirror(c);
      const eng::Obj link(Link(col, row));
      if (eng::Exists(SymbolSprite(place->stone)) && link.exists())
        eng::O(SymbolSprite(place->stone)).scale(link.scale_x(), link.scale_y());
      look_target_ = place->side;
      symbol_ = place->stone;
      return;
    }
    place_.reset();
    // symbol_ keeps its old value here, because LookLoop needs it to fade out the symbol last
    // shown.
    look_target_ = "back";
    FlyMirror(p);
  }

  void FlyMirror(eng::Point2 to) {
    FlyParams fp;
    fp.pos_x = to.x;
    fp.pos_y = to.y;
    fp.speed = kMirrorSpeed;
    // Shared by all flights, so it compares positions and brings back the shadow only when the
    // mirror has ended at home.
    fp.func_end = [this] {
      if (home_ && eng::Exists(kMirror) && eng::O(kMirror).x() == home_->x && eng::O(kMirror).y() == home_->y)
        if (eng::Exists(kShadow)) ld().Anim.Light(kShadow, true, 1.0, 0.25);
    };
    ld().Anim.Fly(kMirror, fp);
  }

  void SendHome() {
    // About 6.02 radians, the same direction as -0.26.
    ld().Anim.AngNorm(kMirror, 2 * std::numbers::pi + kHomeAngle);
    if (home_) FlyMirror(*home_);
  }

  // The drop reads no position: the place of the last drag step counts.
  void Dropped() {
    if (!place_ || !playable()) {
      SendHome();
      return;
    }
    const Place p = *place_;
    // A reference into the board: the assignments below toggle the cell between empty and its
    // stone's mirror. Adding costs one step and removing gives it back.
    int& code = state.map[size_t(p.row - 1)][size_t(p.col - 1)];
    if (code == 0) {
      code = -p.stone;
      bar_.Remove();
    } else {
      code = 0;
      bar_.Add();
    }
    // The bar does the counting and clamping, and the state copies it. Code that changes one must
    // change the other, or the win test and the counter drift apart.
    state.value = int(bar_.Get());
    UpdatePlace(p, {});
    kit::Sfx("aud_mmg_clk13");
    // Tested before the empty count, because a win also needs the count at 0. An empty count with
    // any other picture starts the board over.
    if (WinCheck()) {
      look_target_ = "back";
      Win();
      SendHome();
    } else if (bar_.IsEmpty()) {
      // DoReset expects the lock to be held; EventEnd gives it back after the fades.
      LockInput();
      DoReset();
    } else {
      EventEnd();
    }
  }

  bool WinCheck() const {
    // Both sides go through Write so that Table.Equals gets the same kind of data. Only "map" is
    // compared, so the 0 passed with the target has no effect.
    return state.value == 0 && ld().Table.Equals(sorcery::Write(state)["map"], sorcery::Write({kTarget, 0})["map"]).equal;
  }

  // Common end of a move, a reset and a skip. A won board goes to Win and is neither saved nor
  // unlocked here.
  void EventEnd() {
    if (WinCheck()) {
      Win();
      return;
    }
    Save();
    UnlockInput();
  }

  // The caller holds the input lock.
  void DoReset() {
    kit::Sfx("aud_mmg_wrong");
    if (eng::Exists(kFinish)) eng::O(kFinish).play("wrong");
    state = Begin();
    hot_.reset();
    if (eng::Exists(kCounterText))
      eng::O(kCounterText).animate(eng::ch::kColor, {{0, 0, {1, 1, 1}}, {0.2, 2, {1, 0, 0}}, {0.4, 1, {1, 1, 1}}});
    bar_.Set(kSteps);
    // Saving waits for the fades, and what is then saved is the starting board with the full
    // count.
    UpdateAll([this] { EventEnd(); });
  }

  // The mirror's look follows its target, one sequence at a time; it runs
  // every frame.
  void LookLoop() {
    if (!eng::Exists(kMirror)) return;
    eng::Obj mirror(kMirror);
    // Targets that change during a sequence are not queued; when it ends, only the latest one is
    // compared. A move from one side straight to another plays the new side without "back" in
    // between.
    if (!look_running_ && look_target_ != look_) {
      // Copied because a drag may change look_target_ before the sequence ends, and LookDone must
      // record the look that was played.
      const std::string target = look_target_;
      look_running_ = true;
      if (target == "back") {
        mirror.play("mirror_" + look_ + "_back", [this, target] { LookDone(target); });
        SymbolFade(SymbolSprite(symbol_), false);
        ld().Anim.Light(kSymbols, false, 1.0, 0.13);
      } else {
        mirror.play("mirror_" + target, [this, target] { LookDone(target); });
        for (int k = 1; k <= 12; ++k)
          if (k != symbol_) SymbolFade(SymbolSprite(k), false);
        SymbolFade(SymbolSprite(symbol_), true);
        ld().Anim.Light(kSymbols, true, 1.0, 0.13);
      }
    }
    // Again a zero-length animation used as a frame timer; it holds the mirror's horizontal scale
    // at 1.
    mirror.animate(eng::ch::kScaleX, {{0, 0, {1}}}, [this] { LookLoop(); });
  }
  void LookDone(const std::string& target) {
    look_ = target;
    look_running_ = false;
  }

  ValueBar bar_;
  std::optional<eng::Point2> home_, hot_;
  // Candidate from the last processed drag step, empty when the mirror was not over a snap zone.
  // Dropped relies on it alone.
  std::optional<Place> place_;
  std::string look_ = "back", look_target_ = "back";
  int symbol_ = 1;
  bool look_running_ = false;
};

}  // namespace

}  // namespace game::sorcery

namespace game {
std::unique_ptr<eng::Module> MakeMgSorcery() { return std::make_unique<sorcery::MgSorcery>(); }
}  // namespace game
