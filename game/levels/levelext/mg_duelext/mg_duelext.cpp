/*
 * Runs a two-stage duel: first symbols are clicked in order on skulls that swap places, then marks
 * are moved into a slot until the selection equals each of three patterns. Load reads the skulls'
 * home places, wires the clicks and lays the saved state out through SetAll; Opened then plays the
 * intro once and hands over to Show1 or Show2. Click1 leads through Shuffle to Drop, which opens
 * the second stage, and Click2 leads through Settled to Advance or Win2. The steps are chained by
 * timers and animation ends that share state, the input lock and busy_, so a step that takes the
 * lock relies on a later one to release it. The outro after the win ends in the credits.
 */
#include "game/levels/levelext/mg_duelext/mg_duelext.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"

namespace game::duelext {

// Indexed by symbol minus 1, giving the skull that carries it: symbol 4 is at index 3 and sits on
// skull 5. It has to stay a permutation of 1 to 14, since Setup, SetAll and Shuffle reach the
// skulls through it and a repeated number would leave another skull without a symbol.
const std::array<int, kSymbols> kSym2Skull = {1, 11, 13, 5, 14, 9, 7, 8, 12, 3, 6, 10, 2, 4};
// One row per target, marks 1 to 7 from left to right: target 1 wants marks 2 and 4, target 2
// wants 2, 4 and 6, target 3 wants 1, 3 and 7. Settled compares whole rows, so an extra mark
// spoils the match.
const std::array<Selection, 3> kEtalon = {{
    {false, true, false, true, false, false, false},
    {false, true, false, true, false, true, false},
    {true, false, true, false, false, false, true},
}};

// Shuffle passes the clicked symbol minus 1, so a click on symbol 5 is the first to allow two
// swaps and one on symbol 7 the first to allow three.
int MaxPairs(int previous) { return previous >= 6 ? 3 : previous >= 4 ? 2 : 1; }

// Picks disjoint pairs of 1-based indices, at most `most` and never more than half of `count`. No
// index comes up twice, which lets Shuffle work out both destinations of a pair before any skull
// has moved. Fewer than two items give no pairs.
std::vector<std::pair<int, int>> Pairing(int count, int most, const std::function<int(int, int)>& rand) {
  std::vector<std::pair<int, int>> pairs;
  if (count < 2) return pairs;
  std::vector<bool> swapped(size_t(count) + 1, false);
  auto next = [count](int k) { return k % count + 1; };
  int i = rand(1, count);
  // Starting at a random index and going round once visits each index a single time, so the loop
  // ends even when `most` is more than the items allow: three items with `most` 3 give one pair.
  for (int n = 0; n < count && int(pairs.size()) < most; ++n, i = next(i)) {
    if (swapped[size_t(i)]) continue;
    int j = rand(1, count);
    // With count 5, i = 5 and j = 5, j becomes 6 and then wraps to 1, giving the pair (5, 1). The
    // scan below steps on past partners already taken.
    if (j == i) j = i + 1;
    if (j > count) j = 1;
    for (int k = 0; k < count; ++k, j = next(j)) {
      if (swapped[size_t(j)] || j == i) continue;
      pairs.push_back({i, j});
      swapped[size_t(i)] = swapped[size_t(j)] = true;
      break;
    }
  }
  return pairs;
}

// All or nothing: the first missing, mistyped or out-of-range member gives nullopt, so a partly
// filled state is never returned.
std::optional<State> Read(const eng::Json& j) {
  const eng::Json *intro = SavedMember(j, "isStartAnimShowed"), *m1 = SavedMember(j, "mmg1"), *m2 = SavedMember(j, "mmg2");
  if (!intro || !m1 || !m2) return std::nullopt;
  const std::optional<int> stage = SavedWhole(j, "stage", 1, 2);
  const std::optional<bool> seen = SavedFlag(*intro);
  if (!stage || !seen) return std::nullopt;
  State s;
  s.stage = *stage;
  s.intro_seen = *seen;
  // The last symbol ends the first stage: the second one starts with it.
  const std::optional<int> sym = SavedWhole(*m1, "sym", 1, s.stage == 1 ? kSymbols - 1 : kSymbols);
  const eng::Json* pos = SavedMember(*m1, "pos");
  if (!sym || !pos || !SavedList(*pos, kSymbols)) return std::nullopt;
  s.sym = *sym;
  for (size_t k = 0; k < kSymbols; ++k) {
    const eng::Json *x = SavedMember((*pos)[k], "pos_x"), *y = SavedMember((*pos)[k], "pos_y");
    if (!x || !y || !x->is_number() || !y->is_number()) return std::nullopt;
    s.pos[k] = {x->get<double>(), y->get<double>()};
    // Positions go straight to the scene and into the flight times of Show1, so an infinite or NaN
    // coordinate rejects the save.
    if (!std::isfinite(s.pos[k].x) || !std::isfinite(s.pos[k].y)) return std::nullopt;
  }
  const eng::Json* sel = SavedMember(*m2, "selected");
  const std::optional<int> target = SavedWhole(*m2, "stage", 1, 3);
  if (!sel || !SavedList(*sel, kMarks) || !target) return std::nullopt;
  for (size_t m = 0; m < kMarks; ++m) {
    const std::optional<bool> b = SavedFlag((*sel)[m]);
    if (!b) return std::nullopt;
    s.selected[m] = *b;
  }
  s.target = *target;
  return s;
}

// Must keep the member names and nesting that Read expects. "stage" occurs twice: the outer one is
// the stage of the game, the one inside "mmg2" is the target pattern.
eng::Json Write(const State& s) {
  eng::Json pos = eng::Json::array(), sel = eng::Json::array();
  for (const Home& h : s.pos) pos.push_back({{"pos_x", h.x}, {"pos_y", h.y}});
  for (bool b : s.selected) sel.push_back(b);
  return {{"stage", s.stage},
          {"isStartAnimShowed", s.intro_seen},
          {"mmg1", {{"sym", s.sym}, {"pos", pos}}},
          {"mmg2", {{"selected", sel}, {"stage", s.target}}}};
}

namespace {

using eng::Obj;
std::string N(int i) { return std::to_string(i); }
std::string Skull(int n) { return "anm_duelext_anm_skull_" + N(n); }
std::string Zone(int n) { return "obj_duelext_up_" + N(n); }
std::string Eye(int n) { return "spr_duelext_eye_" + N(n); }
std::string Freeze(int n) { return "spr_duelext_freeze_" + N(n); }
std::string Fire(int n) { return "pfx_duelext_skull_" + N(n) + "_fire_fx"; }
std::string Frost(int n) { return "pfx_duelext_skull_" + N(n) + "_frost_fx"; }
std::string Done(int n, int s) { return "spr_duelext_skull_" + N(n) + "_sym_" + N(s) + "_done"; }
// The hint pictures are numbered one below their symbol: symbol 2 on skull 11 uses
// "skull_11_sym_1". Symbol 1 has no hint, which is why SetAll skips it.
std::string HintSym(int n, int s) { return "spr_duelext_skull_" + N(n) + "_sym_" + N(s - 1) + "_hint"; }
// Numbers 1 to 7 are the marks and 8 is the slot, so loops that animate the slot too run to 8
// while those over selectable marks stop at kMarks.
std::string Mark(int m) { return m == 8 ? "spr_duelext_mmg2_slot" : "spr_duelext_mmg2_sym" + N(m); }
std::string Picture(int m) { return "spr_duelext_mmg2_symhint_" + N(m); }
std::string Light(int m) { return "pfx_duelext_mmg2_lighting_fx_" + N(m); }
std::string TargetPic(int t) { return "spr_duelext_mmg2_taskbar_lvl_2_" + N(t); }
int SkullOf(int s) { return kSym2Skull[size_t(s - 1)]; }
constexpr const char* kRoot = "mg_duelext";
constexpr const char* kStage1 = "obj_duelext_mmg1";
constexpr const char* kStage2 = "obj_duelext_mmg2";
constexpr const char* kHelga = "anm_duelext_anm_helga_1";
constexpr const char* kOutroZone = "gfx_duelext_clk_outroext_zone";
constexpr const char* kOutro = "vid_duelext_vid_outro";
constexpr eng::Point2 kCentre{512, 384};
constexpr eng::Point2 kRing{476, 349};
// Resting places of marks 1 to 7, then of the slot, in the order of Mark(). The last entry equals
// kRing, the point from which Show2 sends them all out.
const std::array<eng::Point2, 8> kSlots = {{{475, 106}, {648, 178}, {720, 352}, {646, 530},
                                            {302, 524}, {228, 353}, {301, 178}, {476, 349}}};

using mg::There;
// Unlike the shared helper, the end for a missing object runs on the next
// frame, never inside the caller.
void Keys(const std::string& obj, int channel, eng::KeyList keys, std::function<void()> end = {}) {
  if (!There(obj)) {
    if (end) kit::After(0, std::move(end));
    return;
  }
  eng::O(obj).animate(channel, std::move(keys), end ? eng::Handler(std::move(end)) : eng::Handler());
}
void Fade(const std::string& obj, double from, double to, double t, std::function<void()> end = {}) {
  Keys(obj, 8, {{0, 0, {from}}, {t, 0, {to}}}, std::move(end));
}
void Show(const std::string& obj, bool on, double alpha) {
  if (There(obj)) eng::O(obj).visible(on).alpha(alpha);
}
// Ends the position and angle tracks. Scale (6) and alpha (8) are left alone, so a fade already
// running on the object goes on.
void StopMoves(const std::string& obj) {
  if (!There(obj)) return;
  for (int ch : {0, 1, 3, 7}) eng::O(obj).stop_animation(ch);
}
void Helga() {
  ld().AnimPlay(kHelga, "helga_action", [] {
    if (There(kHelga)) eng::O(kHelga).play("helga_static", {}, true);
  });
}
// Fresh duel settings on x, y and the angle, each around where it stands.
void Levitate(const std::string& obj) {
  if (!There(obj)) return;
  struct Row {
    const char* channel;
    double shortest, longest, lo, hi;
  };
  for (Row r : {Row{"pos_x", 3.5, 5.5, 2, 4}, Row{"pos_y", 4.0, 6.0, 2, 4}, Row{"ang", 4.5, 6.5, 0.02, 0.04}}) {
    // One sign is used for both bounds, so an axis starts off in a random direction but keeps its
    // range. The two times differ by 2 and each shifts by at most 1, so the shortest never passes
    // the longest: for pos_x the extremes meet at 4.5.
    const double sign = eng::RandInt(0, 1) ? 1 : -1;
    LevitationRecord rec{r.shortest + eng::RandUniform(-1, 1), r.longest + eng::RandUniform(-1, 1), sign * r.lo,
                         sign * r.hi};
    ld().Anim.ObjLevitation(obj, r.channel, rec, false);
  }
}
// The object's place in the coordinates of the stage 2 node, needed when a picture changes parent.
// If either node is missing the result is a default point, not an error.
eng::Point2 InRoot(const std::string& obj) {
  if (!There(obj) || !There(kStage2)) return {};
  return eng::O(obj).pos_in(eng::O(kStage2));
}

MgRow Row() {
  MgRow r;
  r.name = "duelext";
  r.parent = "rm_fountext";
  r.ambience = "aud_magic2_env";
  r.theme = "aud_duelext_mus";
  r.late_done = true;
  r.chain = MgChain::AfterAchievements;
  r.chained = "clk_outroext";
  return r;
}

// Long animations raise busy_ and hold the input lock until their last callback. When adding a
// step, keep both balanced on each path, including the one where an object is missing.
class MgDuelext : public MgFrame, public MmgGame<State> {
 public:
  MgDuelext() : MgFrame(Row(), *this), MmgGame<State>("mg_duelext", "win_duelext") {
    Def("GetInfoId", [this](const eng::Args&) -> eng::Value {
      // Looked up at the call, so the info follows the stage the player is in at that moment.
      return eng::Value(state.stage == 1 ? "ifo_duelext" : "ifo_duelext2");
    });
    Def("clk_outroext", [this](const eng::Args&) -> eng::Value { return Outro(), eng::Value(); });
  }

 protected:
  State Start() const override {
    State s;
    // The homes are filled in by Load, so a state made before that would put the skulls at the
    // origin.
    s.pos = skull_pos_;
    return s;
  }
  std::optional<State> Read(const eng::Json& j) const override { return duelext::Read(j); }
  eng::Json Write(const State& s) const override { return duelext::Write(s); }
  bool Busy() const override { return busy_ > 0; }

  void Registered() override {
    if (CommonImpl* impl = CommonImpl::Get()) {
      HintRecord rec;
      rec.type = "click";
      rec.use_place = kOutroZone;
      rec.room = "rm_fountext";
      rec.zz = "mg_duelext";
      rec.zz_gate = "gmg_fountext_duelext";
      impl->hint["clk_outroext"] = rec;
    }
    // Subscribed to two events that can both come in one outro, so the second call has to find the
    // zone already gone and do nothing.
    auto begin = [] {
      if (There(kOutroZone)) eng::O(kOutroZone).del();
    };
    for (const char* ev : {"clk_outroext", "clk_outroext_beg"}) cmn().AddSubscriber(ev, begin, "mg_duelext");
    for (const char* ev : {"clk_outroext", "clk_outroext_end"}) {
      cmn().AddSubscriber(ev, [] {}, "mg_duelext");
      cmn().AddSubscriber(ev, [] {});
    }
  }

  void WonLogic() override {
    if (There(kOutroZone)) eng::O(kOutroZone).visible(true).active(true).input(true);
  }

  void Load() override {
    // Homes are read only on the first load. Later the skulls may stand where Shuffle left them,
    // and reading them again would make those places the starting layout.
    if (!homes_read_) {
      homes_read_ = true;
      for (int n = 1; n <= kSymbols; ++n)
        if (There(Skull(n))) skull_pos_[size_t(n - 1)] = {eng::O(Skull(n)).x(), eng::O(Skull(n)).y()};
    }
    // The homes come before the base Load because Start copies them, and SetAll comes last because
    // it draws whatever state that Load left.
    Setup();
    MmgGame<State>::Load();
    SetAll();
  }

  void Shown() override {
    if (There(kHelga)) eng::O(kHelga).set_frame("helga_1", 0);
    LockInput();
    Helga();
    // Skulls and stage 2 stay transparent until Opened starts Show1 or Show2, otherwise the
    // finished layout would be seen before its entrance. The lock taken here is released at the
    // end of that entrance.
    for (int n = 1; n <= kSymbols; ++n)
      if (There(Skull(n))) eng::O(Skull(n)).alpha(0);
    if (There(kStage2)) eng::O(kStage2).alpha(0);
  }

  void Opened() override {
    if (state.intro_seen) return ShowStage();
    ld().AnimPlay("anm_duelext_anm_hand", "hand_1", [this] {
      ld().StartTimer(1.7, [] { SoundSfx("aud_duelext_medalion"); });
      ld().AnimPlay("anm_duelext_anm_hand", "hand_3", [this] {
        // The flag is set and saved only after the second clip, so leaving in the middle of the
        // intro plays it again next time.
        state.intro_seen = true;
        Save();
        ShowStage();
      });
    });
  }

  void PreCloseDeparture() override {
    for (int m = 1; m <= kMarks; ++m)
      for (const std::string& o : {Mark(m), Picture(m)}) {
        ld().Anim.ObjLevitationStop(o);
        StopMoves(o);
      }
  }

  void Closed() override {
    for (int n = 1; n <= kSymbols; ++n) StopMoves(Skull(n));
  }

  // A reset never goes back a stage: stage 1 drops the skulls and starts over, stage 2 clears the
  // selection and returns to target 1. In stage 2 it is ignored while the marks are flying in or
  // out, as a second chain would fight over the same nodes.
  void OnReset() override {
    if (state.stage == 1) return Drop(false);
    if (showing_ || hiding_) return;
    Keys("anm_duelext_anm_shape", 8, {{0, 0, {0}}, {0.5, 0, {0.5}}, {1, 0, {0}}});
    Hide([this] {
      state.selected = {};
      state.intro_seen = true;
      state.target = 1;
      Save();
      // The cleared layout is applied while the stage is faded out, between Hide and Show2, so the
      // pictures are not seen jumping back to their marks.
      SetAll();
      Show2({});
    });
  }

  void OnSkip() override {
    if (state.stage == 1) return Drop(true);
    Win2();
  }

  // The skip of stage 1 leads on into stage 2, not to the win.
  void OnWin() override { WinStep(); }

  void WinAnimation(std::function<void()> end) override {
    SoundEnv(0);
    ld().StartTimer(0.5, std::move(end));
  }

 private:
  void Setup() {
    // Handlers are attached once per module even if Load runs again.
    if (set_up_) return;
    set_up_ = true;
    for (int s = 1; s <= kSymbols; ++s) {
      const int n = SkullOf(s);
      if (!There(Zone(n))) continue;
      eng::O(Zone(n))
          .input(true)
          .z(2)
          .rect(-63, -40, 130, 180)
          .on(eng::Ev::Down, [this, s, n] { Click1(s, n); })
          .on(eng::Ev::Enter, [] {
            ld().ShCur(CURSOR_HAND);
            SoundSfx("aud_mmg_glow2");
          })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
      if (There(Eye(n))) eng::O(Eye(n)).z(0);
    }
    for (int m = 1; m <= kMarks; ++m) {
      if (!There(Mark(m))) continue;
      eng::O(Mark(m))
          .input(true)
          .on(eng::Ev::Down, [this, m] { Click2(m); })
          .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
          .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
    }
  }

  // --- restore ---------------------------------------------------------------

  void SetAll() {
    for (int k = 1; k <= 2; ++k)
      if (There(k == 1 ? kStage1 : kStage2)) eng::O(k == 1 ? kStage1 : kStage2).enable(state.stage == k);
    for (int s = 1; s <= kSymbols; ++s) {
      const int n = SkullOf(s);
      const bool done = state.sym > s;
      Show(Freeze(n), done, done ? 1 : 0);
      Show(Done(n, s), done, done ? 1 : 0);
      if (s > 1) Show(HintSym(n, s), false, 0);
      Show(Eye(n), false, 0);
      // Strictly later symbols only: the awake skull is already found and takes no click.
      if (There(Zone(n))) eng::O(Zone(n)).input(s > state.sym);
      if (There(Fire(n))) eng::O(Fire(n)).visible(!done);
      if (There(Frost(n))) eng::O(Frost(n)).visible(done).active(done).alpha(done ? 1 : 0);
    }
    // Has to follow the loop, which hides every eye and shows the done sign only for frozen
    // skulls.
    const int awake = SkullOf(state.sym);
    Show(Eye(awake), true, 1);
    Show(Done(awake, state.sym), true, 1);
    for (int n = 1; n <= kSymbols; ++n)
      if (There(Skull(n))) eng::O(Skull(n)).pos(state.pos[size_t(n - 1)].x, state.pos[size_t(n - 1)].y);
    for (int m = 1; m <= kMarks; ++m) {
      const bool in = state.selected[size_t(m - 1)];
      if (There(Light(m))) eng::O(Light(m)).visible(in).active(in);
      if (!There(Picture(m)) || !There(Mark(m))) continue;
      // An unselected picture is a child of its mark and sits at the mark's origin; a selected one
      // is a child of the stage node and sits at the slot. Into and Out rely on this parentage, so
      // it is restored together with the position.
      if (!in) {
        ld().Anim.ObjLevitationStop(Picture(m));
        StopMoves(Picture(m));
        eng::O(Picture(m)).attach(eng::O(Mark(m)));
        eng::O(Picture(m)).pos(0, 0).angle(0);
      } else {
        const eng::Point2 slot = InRoot(Mark(8));
        eng::O(Picture(m)).attach(eng::O(kStage2));
        eng::O(Picture(m)).pos(slot.x, slot.y).angle(0);
        ld().Anim.ObjLevitationStart(Picture(m));
      }
    }
    for (int t = 1; t <= 3; ++t)
      if (There(TargetPic(t))) eng::O(TargetPic(t)).visible(t == state.target).alpha(1).active(true);
  }

  void ShowStage() {
    if (state.stage == 1)
      Show1({});
    else
      Show2({});
  }

  // --- stage 1 ---------------------------------------------------------------

  void Show1(std::function<void()> then) {
    LockInput();
    ++busy_;
    Helga();
    double longest = 0;
    for (int n = 1; n <= kSymbols; ++n) {
      if (!There(Skull(n))) continue;
      const Obj o(Skull(n));
      const eng::Point2 p{o.x(), o.y()};
      // Flight time grows with distance at 400 units a second, kept between 0.4 and 2 seconds: a
      // skull 300 units away takes 0.75 s, one 100 units away 0.4 s instead of 0.25. The slowest
      // one decides when all begin to float.
      const double t = std::clamp(std::hypot(p.x - kCentre.x, p.y - kCentre.y) / 400, 0.4, 2.0);
      longest = std::max(longest, t);
      Keys(Skull(n), 3, {{0, 0, {kCentre.x, kCentre.y}}, {t, 1, {p.x, p.y}}});
      Keys(Skull(n), 6, {{0, 0, {0, 0}}, {t, 1, {1, 1}}});
      Keys(Skull(n), 8, {{0, 0, {0}}, {t / 2, 0, {0}}, {t, 1, {1}}});
    }
    ld().StartTimer(longest, [this, then] {
      for (int n = 1; n <= kSymbols; ++n) Levitate(Skull(n));
      --busy_;
      UnlockInput();
      if (then) then();
    });
  }

  void Freezes(int n) {
    Show(Freeze(n), true, 0);
    Fade(Freeze(n), 0, 1, 0.5);
    Fade(Fire(n), 1, 0, 0.5);
    if (There(Frost(n))) eng::O(Frost(n)).active(true).visible(true);
    Fade(Frost(n), 0, 1, 0.5);
    SoundSfx("aud_ice1");
    Fade(Eye(n), 1, 0, 0.3);
  }

  // Symbol s counts only right after s - 1. A wrong skull shrinks briefly and flashes its hint;
  // the right one wakes, freezes the previous skull and, once the hint is up, shuffles the rest.
  void Click1(int s, int n) {
    if (!playable() || state.stage != 1) return;
    // Keeps one skull from restarting its own animation while others stay clickable. Symbol 3 on
    // skull 13 gives 313. A wrong click frees the key at the end of the hint, and Keys calls that
    // end even if the picture is missing.
    const int key = s * 100 + n;
    if (!guard_.insert(key).second) return;
    if (state.sym != s - 1) {
      SoundSfx("aud_xx_fire");
      if (There(Skull(n))) {
        const double k = eng::O(Skull(n)).scale_x();
        Keys(Skull(n), 6, {{0, 0, {k, k}}, {0.2, 0, {0.9 * k, 0.9 * k}}, {0.4, 0, {k, k}}});
      }
      Show(HintSym(n, s), true, 0);
      Keys(HintSym(n, s), 8, {{0, 0, {0}}, {0.3, 0, {1}}, {0.7, 0, {1}}, {1, 0, {0}}}, [this, key] { guard_.erase(key); });
      return;
    }
    LockInput();
    ++busy_;
    if (There(Zone(n))) eng::O(Zone(n)).input(false);
    const int p = SkullOf(s - 1);
    Freezes(p);
    Show(Eye(n), true, 0);
    Fade(Eye(n), 0, 1, 0.3);
    Show(Done(n, s), true, 0);
    Show(HintSym(n, s), true, 0);
    Keys(HintSym(n, s), 8, {{0, 0, {0}}, {0.3, 0, {1}}, {1, 0, {1}}}, [this, s, n] {
      Shuffle(s);
      if (s < kSymbols) {
        Fade(Done(n, s), 0, 1, 0.5);
        Fade(HintSym(n, s), 1, 0, 0.5);
      } else {
        // No later click will freeze the last skull, so it freezes itself here.
        Freezes(n);
      }
    });
    ld().StartTimer(1.5, [this, s, key] {
      // Progress is recorded half a second after Shuffle has swapped the stored positions, so one
      // Save holds both the new symbol and the new layout. The last symbol is not saved here, as
      // Read refuses it in stage 1; Drop saves once stage 2 has begun.
      state.sym = s;
      guard_.erase(key);
      --busy_;
      if (s == kSymbols) return Drop(true);
      Save();
    });
  }

  // Swaps only skulls whose symbols are still to come. The stored positions change at once, while
  // the visible moves follow one pair after another, 0.6 s apart.
  void Shuffle(int s) {
    std::vector<int> skulls;
    for (int k = s + 1; k <= kSymbols; ++k) skulls.push_back(SkullOf(k));
    if (skulls.empty()) return;
    const auto pairs = Pairing(int(skulls.size()), MaxPairs(s - 1), [](int lo, int hi) { return eng::RandInt(lo, hi); });
    for (size_t k = 0; k < pairs.size(); ++k) {
      const int a = skulls[size_t(pairs[k].first - 1)], b = skulls[size_t(pairs[k].second - 1)];
      std::swap(state.pos[size_t(a - 1)], state.pos[size_t(b - 1)]);
      const Home to_a = state.pos[size_t(a - 1)], to_b = state.pos[size_t(b - 1)];
      for (int x : {a, b}) {
        ld().Anim.ObjLevitationStop(Skull(x));
        StopMoves(Skull(x));
      }
      // Skull a passes behind and shrinks to 0.8 while b grows to 1.2, so the two seem to cross in
      // depth; a returns to its layer when its move ends.
      if (There(Skull(a))) eng::O(Skull(a)).z(-1);
      ld().StartTimer(0.6 * double(k), [a, b, to_a, to_b] {
        SoundSfx("aud_scull1");
        auto move = [](int x, Home to, double top, bool back) {
          if (!There(Skull(x))) return;
          const Obj o(Skull(x));
          Keys(Skull(x), 3, {{0, 0, {o.x(), o.y()}}, {0.6, 0, {to.x, to.y}}});
          Keys(Skull(x), 6, {{0, 0, {1, 1}}, {0.3, 0, {top, top}}, {0.6, 0, {1, 1}}});
          Keys(Skull(x), 7, {{0, 0, {o.angle()}}, {0.6, 0, {0}}}, [x, back] {
            Levitate(Skull(x));
            if (back && There(Skull(x))) eng::O(Skull(x)).z(0);
          });
        };
        move(a, to_a, 0.8, true);
        move(b, to_b, 1.2, false);
      });
    }
    ++busy_;
    // One more interval than there are pairs: two pairs start at 0 and 0.6 s, finish by 1.2 s, and
    // input returns at 1.8 s. Even with no pairs the wait is 0.6 s, which lets Click1 record the
    // symbol before its lock is released.
    ld().StartTimer(0.6 * double(pairs.size() + 1), [this] {
      --busy_;
      UnlockInput();
    });
  }

  // The skulls fall away: into stage 2 at the win, back in at a reset.
  void Drop(bool win) {
    LockInput();
    ++busy_;
    SoundSfx("aud_scull2");
    // Shared by the end callbacks of all skulls; the one that brings it to zero continues. A
    // missing skull counts down too, otherwise the chain would stop with input locked.
    auto left = std::make_shared<int>(kSymbols);
    auto all_down = [this, win] {
      --busy_;
      if (!win) {
        state = Start();
        // A reset restores the home layout but keeps the intro marked as seen, so it is not played
        // again.
        state.intro_seen = true;
        Save();
        SetAll();
        return Show1({});
      }
      state.stage = 2;
      StageSkipped();
      // Stage 2 is switched on by hand, because SetAll, which enables the node, runs only after
      // its entrance.
      if (There(kStage2)) eng::O(kStage2).active(true).visible(true).alpha(0);
      Show2([this] {
        Save();
        SetAll();
      });
    };
    for (int n = 1; n <= kSymbols; ++n) {
      const std::string skull = Skull(n);
      ld().Anim.ObjLevitationStop(skull);
      StopMoves(skull);
      auto down = [left, all_down] {
        if (--*left == 0) all_down();
      };
      if (!There(skull)) {
        kit::After(0, down);
        continue;
      }
      const eng::Point2 at{eng::O(skull).x(), eng::O(skull).y()};
      DropParams params;
      params.y_max = 1300;
      params.func_end = [skull, at, down] {
        // The skull goes back, invisible, to where it fell from, so that Show1 can read a sensible
        // place again.
        if (There(skull)) eng::O(skull).pos(at.x, at.y).scale(1).alpha(0).angle(0);
        down();
      };
      ld().Anim.ObjDrop(skull, params);
    }
  }

  // --- stage 2 ---------------------------------------------------------------

  void Show2(std::function<void()> then) {
    LockInput();
    ++busy_;
    showing_ = true;
    Helga();
    Keys(kStage2, 8, {{0, 0, {0}}, {0.3, 0, {1}}, {0.9, 0, {1}}});
    Keys("spr_duelext_mmg2_taskbar", 6, {{0, 0, {0, 0}}, {0.3, 0, {0.2, 0.2}}, {0.9, 0, {1, 1}}});
    for (int k = 1; k <= 8; ++k) {
      const std::string o = Mark(k);
      ld().Anim.ObjLevitationStop(o);
      StopMoves(o);
      Keys(o, 8, {{0, 0, {0}}, {0.3, 0, {0}}, {0.9, 0, {1}}});
      Keys(o, 6, {{0, 0, {0, 0}}, {0.3, 0, {0.2, 0.2}}, {0.9, 0, {1, 1}}});
      const eng::Point2 to = kSlots[size_t(k - 1)];
      // The fourth argument falls evenly from 0.9 for mark 1 to 0.6 for the slot at k = 8, within
      // the 1 s timer below that starts the floating.
      if (There(o)) eng::O(o).animate(eng::ch::kPos, ld().Anim.Spiral(kRing, to, 1, 0.9 - 0.3 * (k - 1) / 7.0, 20));
    }
    ld().StartTimer(1.0, [this, then] {
      for (int k = 1; k <= 8; ++k) Levitate(Mark(k));
      // Runs before the flags and the lock are released, so the save and layout that Drop passes
      // in are done before a click can change the selection.
      if (then) then();
      showing_ = false;
      --busy_;
      UnlockInput();
    });
  }

  void Click2(int m) {
    // LockInput is tried last, so a click refused by an earlier test takes no lock.
    if (!playable() || state.stage != 2 || showing_ || hiding_ || !LockInput()) return;
    ++busy_;
    bool& in = state.selected[size_t(m - 1)];
    in = !in;
    if (in) {
      Into(m, [this] { Settled(true); });
    } else {
      Out(m, [this] { Settled(false); });
    }
  }

  void Into(int m, std::function<void()> end) {
    SoundSfx("aud_mmg_square1");
    const std::string pic = Picture(m);
    if (!There(pic) || !There(kStage2)) return kit::After(0.5, std::move(end));
    // Place and angle are measured while the picture still hangs on its mark, then set again under
    // the stage node. Measuring after the attach would make it jump.
    const eng::Point2 at = InRoot(pic);
    const double ang = eng::O(pic).world_angle() - eng::O(kStage2).world_angle();
    eng::O(pic).attach(eng::O(kStage2));
    eng::O(pic).pos(at.x, at.y).angle(ang);
    if (There(Light(m))) eng::O(Light(m)).active(true).visible(true);
    Fade(Light(m), 0, 1, 0.5);
    const eng::Point2 slot = InRoot(Mark(8));
    Keys(pic, 3, {{0, 0, {at.x, at.y}}, {0.5, 3, {slot.x, slot.y}}}, [pic, end] {
      end();
      (void)pic;
    });
  }

  // The way back: the mark stops floating so that the target stays put, the picture glides to it
  // under the stage node, and only on arrival becomes its child again at the origin.
  void Out(int m, std::function<void()> end) {
    SoundSfx("aud_mmg_square2");
    const std::string pic = Picture(m), mark = Mark(m);
    Fade(Light(m), 1, 0, 0.5, [m] {
      if (There(Light(m))) eng::O(Light(m)).active(false).visible(false);
    });
    for (const std::string& o : {mark, pic}) {
      ld().Anim.ObjLevitationStop(o);
      StopMoves(o);
    }
    if (There(pic) && There(mark)) {
      const eng::Point2 at{eng::O(pic).x(), eng::O(pic).y()}, to = InRoot(mark);
      const double ang = eng::O(mark).world_angle() - eng::O(kStage2).world_angle();
      Keys(pic, 3, {{0, 0, {at.x, at.y}}, {0.5, 3, {to.x, to.y}}});
      Keys(pic, 7, {{0, 0, {eng::O(pic).angle()}}, {0.5, 3, {ang}}});
    }
    ld().StartTimer(0.5, [pic, mark, end] {
      if (There(pic) && There(mark)) {
        eng::O(pic).attach(eng::O(mark));
        eng::O(pic).pos(0, 0).angle(0);
        ld().Anim.ObjLevitationStart(mark);
      }
      end();
    });
  }

  // The end of a move into or out of the slot: a match moves on, else it saves.
  void Settled(bool selecting) {
    // Removing a mark can match as well: with target 1 and marks 2, 4 and 6 in the slot, taking
    // out 6 completes it. On a match the input lock stays held for Advance or Win2, which raise
    // busy_ again themselves.
    if (state.selected == kEtalon[size_t(state.target - 1)]) {
      if (selecting) SoundSfx("aud_xx_glow7");
      --busy_;
      if (state.target == 3) return Win2();
      return Advance();
    }
    if (selecting)
      for (int m = 1; m <= kMarks; ++m)
        if (state.selected[size_t(m - 1)]) ld().Anim.ObjLevitationStart(Picture(m));
    Save();
    --busy_;
    UnlockInput();
  }

  // Called only for targets 1 and 2, so the next target picture exists. The marks flash green,
  // leave the slot while the two pictures cross-fade, and the new target is saved at the end with
  // an empty selection.
  void Advance() {
    ++busy_;
    for (int m = 1; m <= kMarks; ++m)
      if (state.selected[size_t(m - 1)])
        Keys(Picture(m), 12, {{0, 0, {1, 1, 1}}, {0.4, 0, {0, 1, 0}}, {0.8, 0, {1, 1, 1}}});
    ld().StartTimer(0.8, [this] {
      const int now = state.target;
      for (int m = 1; m <= kMarks; ++m) {
        if (!state.selected[size_t(m - 1)]) continue;
        state.selected[size_t(m - 1)] = false;
        Out(m, [] {});
      }
      Show(TargetPic(now), true, 1);
      Show(TargetPic(now + 1), true, 0);
      Fade(TargetPic(now), 1, 0, 0.5);
      Fade(TargetPic(now + 1), 0, 1, 0.5);
      ld().StartTimer(0.5, [this] {
        ++state.target;
        Save();
        --busy_;
        UnlockInput();
      });
    });
  }

  // The marks fly out to the ring around the slot and the stage fades.
  void Scatter(bool swing, std::function<void()> end) {
    const eng::Point2 slot = There(Mark(8)) ? eng::Point2{eng::O(Mark(8)).x(), eng::O(Mark(8)).y()} : kRing;
    for (int m = 1; m <= kMarks; ++m) {
      const std::string o = Mark(m);
      ld().Anim.ObjLevitationStop(o);
      StopMoves(o);
      if (!There(o)) continue;
      const Obj mark(o);
      const eng::Point2 at{mark.x(), mark.y()};
      // Seven directions evenly round the slot, mark 1 to the right: from a slot at (476, 349) it
      // flies to (596, 349).
      const double ang = mark.angle(), dir = 2 * std::numbers::pi * (m - 1) / 7;
      const eng::Point2 to{slot.x + 120 * std::cos(dir), slot.y + 120 * std::sin(dir)};
      Keys(o, 3, {{0, 0, {at.x, at.y}}, {0.5, 0, {to.x, to.y}}, {1, 0, {to.x, to.y}}}, [o, at, ang] {
        // Marks return to their places after 1 s, when the stage has just faded to zero, so the
        // jump is not seen. `end` follows at 1.1 s and finds them back in place.
        if (There(o)) eng::O(o).pos(at.x, at.y).angle(ang);
      });
      if (swing) Keys(o, 7, {{0, 0, {ang}}, {0.5, 0, {eng::RandUniform(0, 2)}}, {1, 0, {0}}});
    }
    Keys(kStage2, 8, {{0, 0, {1}}, {0.35, 0, {1}}, {1, 0, {0}}, {1.1, 0, {0}}}, std::move(end));
  }

  // Leaves the input locked; `then` has to lead to something that unlocks it, as Show2 does for
  // the reset.
  void Hide(std::function<void()> then) {
    LockInput();
    hiding_ = true;
    ++busy_;
    Scatter(true, [this, then] {
      hiding_ = false;
      --busy_;
      then();
    });
  }

  void Win2() {
    LockInput();
    ++busy_;
    Scatter(false, [this] {
      --busy_;
      Win();
    });
  }

  // --- the outro -------------------------------------------------------------

  void Outro() {
    // Nothing clears this flag, so one module instance plays the outro once however often the
    // handler is called.
    if (outro_) return;
    outro_ = true;
    finished_ = false;
    cmn().CallEventHandler("clk_outroext_beg");
    intf().DialogVideoShow({kOutro, 1, eng::Value([this] { Finish(); })});
    kit::After(0, [this] {
      if (There(kOutro)) eng::O(kOutro).video_play([this] { Finish(); });
      SoundVid("aud_clk_outroext");
      SoundVoice("aud_outro_4lvl_voc");
    });
  }

  // The video's end and its skip both come here; the credits open once.
  void Finish() {
    if (finished_) return;
    finished_ = true;
    cmn().SetEventDone("win_duelext");
    cmn().SetEventDone("clk_outroext");
    cmn().CallEventHandler("clk_outroext_end");
    intf().DialogVideoHide();
    ld().SetWidgetsVisible(eng::Value("DialogVideoHide"), eng::Value(false), true);
    if (There(kRoot)) eng::O(kRoot).color(0, 0, 0);
    if (Common* c = Common::Get()) c->MenuCredits("game");
  }

  // Home places by skull number minus 1, not by symbol; state.pos uses the same order.
  std::array<Home, kSymbols> skull_pos_{};
  std::set<int> guard_;
  // A counter and not a flag because steps overlap: Shuffle raises it while the timer of Click1 is
  // still pending, and the first to finish must not report the game idle.
  int busy_ = 0;
  bool homes_read_ = false;
  bool set_up_ = false;
  bool showing_ = false;
  bool hiding_ = false;
  bool outro_ = false;
  bool finished_ = false;
};

}  // namespace

}  // namespace game::duelext

namespace game {
std::unique_ptr<eng::Module> MakeMgDuelext() { return std::make_unique<duelext::MgDuelext>(); }
}  // namespace game
