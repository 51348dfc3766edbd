/*
 * Works out how a lever pushes keys along a row or column, and plays the result. MoveOf is the
 * pure half: from a state and a lever number it gives the distance, the lever's sequence name and
 * a timed push for each key it touches. Press animates that plan, writes each key's cell as it
 * arrives, and runs EndOfMove once the lever and the pushed keys have finished. EndOfMove
 * refreshes the lights, then wins or saves.
 */
#include "game/levels/level/mg_gatemg/mg_gatemg.h"

#include <algorithm>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_fade.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/port.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::gatemg {

// Lever n is entry n - 1. The numbers run down the left edge, along the bottom, up the right edge
// and back along the top, matching the numbers in the scene's object names.
const std::array<Lever, 20> kLevers = {{
    {Left, 4, 1, 0},   {Left, 1, 2, 0},   {Left, 3, 3, 0},   {Left, 4, 4, 0},   {Bottom, 2, 0, 1},
    {Bottom, 3, 0, 2}, {Bottom, 2, 0, 3}, {Bottom, 1, 0, 4}, {Bottom, 2, 0, 5}, {Bottom, 2, 0, 6},
    {Right, 2, 4, 0},  {Right, 3, 3, 0},  {Right, 4, 2, 0},  {Right, 3, 1, 0},  {Top, 3, 0, 6},
    {Top, 1, 0, 5},    {Top, 3, 0, 4},    {Top, 1, 0, 3},    {Top, 2, 0, 2},    {Top, 2, 0, 1},
}};

State Begin() { return {{{{4, 1}, {2, 2}, {5, 3}, {3, 4}}}}; }
State Solved() { return {{{{3, 2}, {4, 2}, {3, 3}, {4, 3}}}}; }

bool InCentre(const Cell& c) { return (c.col == 3 || c.col == 4) && (c.row == 2 || c.row == 3); }

// Order does not matter: keys never share a cell, so four keys inside the centre fill its four
// cells. Solved is just one such arrangement, the one Skip shows.
bool Open(const State& s) {
  return std::all_of(s.keys.begin(), s.keys.end(), [](const Cell& c) { return InCentre(c); });
}

namespace {

constexpr double kCellTime = 0.4;

bool IsRow(const Lever& l) { return l.ang == Left || l.ang == Right; }
bool OnLine(const Lever& l, const Cell& c) { return IsRow(l) ? c.row == l.row : c.col == l.col; }

// Cells of a line are counted from the lever's edge, 1 next to it.
int IndexOf(const Lever& l, const Cell& c) {
  switch (l.ang) {
    case Left: return c.col;
    case Right: return 7 - c.col;
    case Bottom: return 5 - c.row;
    default: return c.row;
  }
}

Cell CellAt(const Lever& l, const Cell& c, int index) {
  switch (l.ang) {
    case Left: return {index, c.row};
    case Right: return {7 - index, c.row};
    case Bottom: return {c.col, 5 - index};
    default: return {c.col, index};
  }
}

// Indexed by the Edge values, so its order follows that enum. A bottom lever moving 2 plays "2_3".
const char* kSuffix[] = {"", "_3", "_2", "_1"};

double KeyX(const Cell& c) { return 251 + (c.col - 1) * 94; }
double KeyY(const Cell& c) { return 189 + (c.row - 1) * 93; }

}  // namespace

// Pushes run outwards from the lever. From Begin, lever 1 has distance 4 and finds key 0 at index
// 4 of row 1: d is 4, and the key goes to index 5, starting at 1.2 s. A number outside 1 to 20
// gives an empty move.
Move MoveOf(const State& s, int lever) {
  Move mv;
  if (lever < 1 || lever > 20) return mv;
  const Lever& l = kLevers[size_t(lever - 1)];
  std::vector<std::pair<int, int>> line;  // cell index, key
  for (int k = 0; k < 4; ++k)
    if (OnLine(l, s.keys[size_t(k)])) line.push_back({IndexOf(l, s.keys[size_t(k)]), k});
  // Nearest key first: the loop below takes k as the number of keys already stacked in front of
  // the lever.
  std::sort(line.begin(), line.end());
  const int len = IsRow(l) ? 6 : 4;
  const int m = int(line.size());
  // Each key on the line needs a cell beyond the lever's reach. Distance 3 in a column of 4 with
  // two keys is cut to 2, and a column holding all four keys gives 0.
  mv.d = l.dist + m > len ? len - m : l.dist;
  if (mv.d > 0) mv.seq = std::to_string(mv.d) + kSuffix[l.ang];
  for (int k = 0; k < m; ++k) {
    const int e = line[size_t(k)].first;
    // The lever covers d cells and has k keys stacked before it, so it reaches index d + k. If
    // this key lies beyond that, the farther ones do too.
    if (e > mv.d + k) break;
    const Cell& from = s.keys[size_t(line[size_t(k)].second)];
    // The wait is the number of empty cells the lever and its stack cross first. With d = 4 and
    // keys at 2 and 4, the first starts at 0.4 s for cell 5 and the second at 0.8 s for cell 6.
    mv.pushes.push_back({line[size_t(k)].second, CellAt(l, from, mv.d + k + 1), (e - k - 1) * kCellTime});
  }
  return mv;
}

std::optional<State> Read(const eng::Json& j) {
  if (!j.is_array() || j.size() != 4) return std::nullopt;
  State s;
  for (size_t k = 0; k < 4; ++k) {
    const eng::Json& c = j[k];
    if (!SavedList(c, 2)) return std::nullopt;
    const std::optional<int> col = SavedWhole(c[0], 1, 6), row = SavedWhole(c[1], 1, 4);
    if (!col || !row) return std::nullopt;
    s.keys[k] = {*col, *row};
    // Two keys on one cell would break the stacking in MoveOf, so such a list is rejected.
    for (size_t o = 0; o < k; ++o)
      if (s.keys[o] == s.keys[k]) return std::nullopt;
  }
  return s;
}

eng::Json Write(const State& s) {
  eng::Json j = eng::Json::array();
  for (const Cell& c : s.keys) j.push_back({c.col, c.row});
  return j;
}

namespace {

std::string Key(int k) { return "spr_gatemg_key_" + std::to_string(k + 1); }
std::string Lit(int k) { return Key(k) + "_open"; }
std::string Flash(int k) { return "fx_gatemg_key_" + std::to_string(k + 1) + "_fx"; }
std::string LeverObj(int n) { return "obj_gatemg_button_" + std::to_string(n); }
std::string Light(int n) { return "spr_gatemg_" + std::to_string(n) + "_l"; }
std::string LeverAnim(int n) { return "anm_gatemg_anm_" + std::to_string(n); }

MgRow Row() {
  MgRow r;
  r.name = "gatemg";
  r.parent = "rm_square";
  r.ambience = "aud_square_env";
  r.type_each_open = true;
  kit::Step clk;
  clk.event = "clk_gatemgwin";
  clk.form = kit::Form::Click;
  clk.zone = "gfx_gatemg_clk_gatemgwin_zone";
  clk.sound = kit::kSilent;
  clk.opens = {kit::On("grm_square_gateway")};
  clk.after_logic = [] {
    if (Port* p = Port::Get()) p->GrmEventLightOn("grm_square_gateway_focus");
  };
  r.followups.push_back(std::move(clk));
  r.chain = MgChain::AfterReturnCheck;
  r.chained = "clk_gatemgwin";
  return r;
}

class MgGatemg : public MgFrame, public MmgGame<State> {
 public:
  MgGatemg() : MgFrame(Row(), *this), MmgGame<State>("mg_gatemg", "win_gatemg") {}

 protected:
  State Start() const override { return Begin(); }
  std::optional<State> Read(const eng::Json& j) const override { return gatemg::Read(j); }
  eng::Json Write(const State& s) const override { return gatemg::Write(s); }

  void Load() override {
    for (int n = 1; n <= 20; ++n) {
      if (!eng::Exists(LeverObj(n))) continue;
      eng::Obj o(LeverObj(n));
      o.on(eng::Ev::Down, [this, n] { Press(n); });
      o.on(eng::Ev::Enter, [n] {
        ld().ShCur(CURSOR_HAND);
        SoundSfx("aud_mmg_menter2");
        FadeAlpha(Light(n), 1, 0.3);
      });
      o.on(eng::Ev::Leave, [n] {
        ld().ShCur(CURSOR_DEFAULT);
        FadeAlpha(Light(n), 0, 0.3);
      });
    }
    MmgGame<State>::Load();
    for (int k = 0; k < 4; ++k)
      if (eng::Exists(Key(k))) eng::O(Key(k)).pos(KeyX(state.keys[size_t(k)]), KeyY(state.keys[size_t(k)]));
  }

  // Sets the lights without a fade. WinCheck later finds them above zero and so does not greet
  // these keys with a sound and a flash.
  void Shown() override {
    for (int k = 0; k < 4; ++k)
      if (InCentre(state.keys[size_t(k)]) && eng::Exists(Lit(k))) eng::O(Lit(k)).alpha(1);
  }

  void OnReset() override {
    LockInput();
    state = Begin();
    MoveAll(0.5);
    for (int k = 0; k < 4; ++k) {
      const double a = eng::Exists(Lit(k)) ? eng::O(Lit(k)).alpha() : 0;
      for (const std::string& obj : {Lit(k), Flash(k)})
        if (eng::Exists(obj)) eng::O(obj).animate(eng::ch::kAlpha, {{0, 0, {a}}, {0.25, 0, {1}}, {0.5, 0, {0}}});
    }
    ld().StartTimer(0.5, [this] {
      UnlockInput();
      Save();
    });
  }

  void OnSkip() override {
    LockInput();
    state = Solved();
    MoveAll(0.5);
    for (int k = 0; k < 4; ++k) FadeAlpha(Lit(k), 1, 0.5);
    ld().StartTimer(0.5, [this] {
      UnlockInput();
      Win();
    });
  }

  void OnWin() override { WinStep(); }
  void WinAnimation(std::function<void()> end) override { ld().StartTimer(0.5, std::move(end)); }

 private:
  void MoveAll(double time) {
    for (int k = 0; k < 4; ++k) {
      if (!eng::Exists(Key(k))) continue;
      eng::Obj o(Key(k));
      const Cell& c = state.keys[size_t(k)];
      o.animate(eng::ch::kPos, {{0, 0, {o.x(), o.y()}}, {time, 0, {KeyX(c), KeyY(c)}}});
    }
  }

  void Press(int n) {
    // The phase is tested first, so a press during a move does not touch the lock. Past this line
    // the lock is held, and EndOfMove gives it back.
    if (phase() != MmgPhase::Idle || !LockInput()) return;
    BeginMove();
    const Move mv = MoveOf(state, n);
    // A full column cannot move. The press still goes through EndOfMove, which closes the phase
    // and unlocks.
    if (mv.d == 0) {
      EndOfMove();
      return;
    }
    SoundSfx("aud_mmg_clk6");
    SoundSfx("aud_move_lever", 0.25, {}, true);
    ld().StartTimer(kLevers[size_t(n - 1)].dist * kCellTime, [] { SoundSfx("aud_mmg_clk7"); });
    // The move ends when the lever's sequence and every pushed key are done,
    // whichever is last.
    const int parts = 1 + int(mv.pushes.size());
    // Counts finished parts: two pushed keys and the lever make three. Each push has to report
    // exactly once, even when its object is missing, or the move would not end.
    auto part = [this, parts] { model_callback("move", parts, [this] { EndOfMove(); }); };
    for (const Push& p : mv.pushes) {
      const Cell to = p.to;
      const int k = p.key;
      // The cell is written before the part is reported, so EndOfMove sees every key in its new
      // place. Values are copied because mv is gone by then.
      auto arrive = [this, k, to, part] {
        state.keys[size_t(k)] = to;
        part();
      };
      if (!eng::Exists(Key(k))) {
        arrive();
        continue;
      }
      eng::Obj o(Key(k));
      eng::KeyList keys = {{0, 0, {o.x(), o.y()}}};
      // Holds the key still until the lever gets to it. The remaining time then fits the remaining
      // cells at 0.4 s each, so key and lever move at one speed.
      if (p.start > 0) keys.push_back({p.start, 0, {o.x(), o.y()}});
      keys.push_back({mv.d * kCellTime, 0, {KeyX(to), KeyY(to)}});
      o.animate(eng::ch::kPos, std::move(keys), arrive);
    }
    ld().AnimPlay(LeverAnim(n), mv.seq, part);
  }

  void EndOfMove() {
    SoundSfxStop("aud_move_lever", 0.25);
    SoundSfx("aud_mmg_clk8");
    UnlockInput();
    EndMove();
    WinCheck();
    if (gatemg::Open(state)) {
      Win();
    } else {
      Save();
    }
  }

  // Updates lights only; the win itself is decided by Open.
  void WinCheck() {
    for (int k = 0; k < 4; ++k) {
      if (!InCentre(state.keys[size_t(k)])) {
        FadeAlpha(Lit(k), 0, 0.5);
        continue;
      }
      // Read before the fade starts, so sound and flash come for a light that was fully off. A
      // missing light counts as lit and stays silent.
      const double a = eng::Exists(Lit(k)) ? eng::O(Lit(k)).alpha() : 1;
      FadeAlpha(Lit(k), 1, 0.5);
      if (a == 0) {
        SoundSfx("aud_mmg_clk9");
        if (eng::Exists(Flash(k))) eng::O(Flash(k)).animate(eng::ch::kAlpha, {{0, 0, {0}}, {0.25, 0, {1}}, {0.5, 0, {0}}});
      }
    }
  }
};

}  // namespace

}  // namespace game::gatemg

namespace game {
std::unique_ptr<eng::Module> MakeMgGatemg() { return std::make_unique<gatemg::MgGatemg>(); }
}  // namespace game
