/*
 * Runs a puzzle whose four parts must be turned, scaled and slid to fixed values. The free
 * functions judge, change and store a State without touching the screen; the class applies input
 * to that state and draws from it. A press or slide that changes something ends in MoveEnd, which
 * refreshes the looks and then wins or saves, while Reset and Skip replace the whole state and
 * redraw through SetAll. Controls count from 1 and parts from 0, in opposite order, so PartOf must
 * stand between them.
 */
#include "game/levels/level/mg_totower/mg_totower.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/ld_hub.h"
#include "game/levels/common/mg_frame.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/cursors.h"

namespace game::totower {

// Each part's x at offset 0, and below it the offset at which it is right: part 0 belongs at 400 +
// 30 = 430.
const std::array<double, 4> kBase = {400, 488, 306, 500};
const std::array<double, 4> kWinPos = {30, 90, 120, 100};

// Entries are {rot, tenths, pos}. Turn counts rot down, so part 1, starting at {3, 13, 60}, needs
// three turns, three shrinks and a slide to about 90.
State Begin() { return {{{1, 6, 115}, {3, 13, 60}, {2, 8, 60}, {3, 5, 180}}}; }

State Solved() {
  State s;
  for (size_t i = 0; i < 4; ++i) s[i] = {0, 10, kWinPos[i]};
  return s;
}

// The offset may miss by less than 2, so part 0 fits between 28 and 32, ends excluded; turn and
// size must match exactly.
bool Correct(const State& s, int part) {
  const Part& p = s[size_t(part)];
  return std::abs(p.pos - kWinPos[size_t(part)]) < 2 && p.rot == 0 && p.tenths == 10;
}

bool Whole(const State& s) {
  for (int i = 0; i < 4; ++i)
    if (!Correct(s, i)) return false;
  return true;
}

int Grown(int tenths) { return tenths < 15 ? tenths + 1 : 15; }
int Shrunk(int tenths) { return tenths > 5 ? tenths - 1 : 5; }

// A step past either end is refused whole, not cut to the edge: from 175, +10 stays at 175.
double Slid(double pos, double offset) {
  const double to = pos + offset;
  return to < 0 || to > kSliderWidth ? pos : to;
}

std::optional<State> Read(const eng::Json& j) {
  if (!j.is_array() || j.size() != 4) return std::nullopt;
  State s;
  for (size_t i = 0; i < 4; ++i) {
    const eng::Json& r = j[i];
    if (!r.is_object()) return std::nullopt;
    auto rot = r.find("rot"), scale = r.find("scale"), pos = r.find("pos");
    if (rot == r.end() || scale == r.end() || pos == r.end()) return std::nullopt;
    const std::optional<int> turn = SavedWhole(*rot, 0, 3);
    if (!turn || !scale->is_number() || !pos->is_number()) return std::nullopt;
    const double tenths = scale->get<double>() * 10;
    const double p = pos->get<double>();
    // Held to its range before it is rounded to an int.
    if (!(tenths >= 5 - 1e-6 && tenths <= 15 + 1e-6) || !(p >= 0 && p <= kSliderWidth)) return std::nullopt;
    s[i] = {*turn, int(std::lround(tenths)), p};
    // A scale between two steps is refused: 1.3 gives 13, but 0.65 gives 6.5 and fails. The
    // tolerance absorbs floating-point error.
    if (std::abs(tenths - s[i].tenths) > 1e-6) return std::nullopt;
  }
  return s;
}

eng::Json Write(const State& s) {
  eng::Json j = eng::Json::array();
  for (const Part& p : s) j.push_back({{"rot", p.rot}, {"scale", p.tenths / 10.0}, {"pos", p.pos}});
  return j;
}

namespace {

constexpr double kQuarter = std::numbers::pi / 2;

std::string N(int i) { return std::to_string(i); }
std::string PartObj(int i) { return "spr_totower_" + N(i + 1); }
std::string WinObj(int i) { return "spr_totower_" + N(i + 1) + "win"; }
std::string Knob(int c) { return "spr_totower_pose_" + N(c); }
std::string Ray(int c) { return "obj_totower_ray_" + N(c) + "_pivot"; }
std::string Handle(int c) { return "spr_totower_slider_" + N(c); }
constexpr const char* kGroup = "obj_totower_skullparts";

using mg::Keys;

double AlphaOf(const std::string& obj) { return eng::Exists(obj) ? eng::O(obj).alpha() : 0; }

void Hover(const std::string& obj, bool enter) {
  ld().ShCur(enter ? CURSOR_HAND : CURSOR_DEFAULT);
  std::string light = obj + "_light";
  if (!enter && !eng::Exists(light)) light = obj + "_focus";
  const double a = AlphaOf(light);
  if (enter) {
    Keys(light, 8, {{0, 0, {a}}, {(1 - a) / 3, 0, {0.8}}});
    SoundSfx("aud_mmg_glow2");
  } else {
    Keys(light, 8, {{0, 0, {a}}, {a / 3, 0, {0}}});
  }
}

MgRow Row() {
  MgRow r;
  r.name = "totower";
  r.parent = "rm_neartower";
  r.ambience = "aud_neartower_env";
  kit::Step clk;
  clk.event = "clk_opentowerloc";
  clk.form = kit::Form::Click;
  clk.zone = "gfx_totower_clk_opentowerloc_zone";
  clk.sound = kit::kSilent;
  r.followups.push_back(std::move(clk));
  r.chain = MgChain::AfterUnlock;
  r.chained = "clk_opentowerloc";
  return r;
}

class MgTotower : public MgFrame, public MmgGame<State> {
 public:
  MgTotower() : MgFrame(Row(), *this), MmgGame<State>("mg_totower", "win_totower") {}

 protected:
  State Start() const override { return Begin(); }
  std::optional<State> Read(const eng::Json& j) const override { return totower::Read(j); }
  eng::Json Write(const State& s) const override { return totower::Write(s); }

  void Load() override {
    for (int c = 1; c <= 4; ++c) {
      // Read before SetAll moves the knobs: PlacePart adds the offset to this x, so a later
      // reading would count the offset twice.
      slider_[size_t(c - 1)] = eng::Exists(Knob(c)) ? eng::O(Knob(c)).x() : 0;
      Bind(c);
    }
    MmgGame<State>::Load();
    SetAll(false);
  }

  // The start state is saved at once, without waiting for the animation. SetAll puts the parts in
  // place at 0.7, before input returns at 1.
  void OnReset() override {
    state = Begin();
    Save();
    LockInput();
    SetAll(true);
    ld().StartTimer(1, [this] { UnlockInput(); });
  }

  void OnSkip() override {
    state = Solved();
    LockInput();
    SetAll(true);
    ld().StartTimer(1, [this] { Win(); });
  }

  void OnWin() override { WinStep(); }

  // The timer matches the longest track, the skull's, which holds until 3; by then the parts have
  // faded and the eye has flashed.
  void WinAnimation(std::function<void()> end) override {
    Keys(kGroup, 8, {{0, 0, {1}}, {0.5, 0, {0}}});
    Keys("spr_totower_win_eye", 8, {{0, 0, {0}}, {1.5, 0, {0}}, {2, 0, {1}}, {2.5, 0, {0}}});
    Keys("spr_totower_win_skull", 8, {{0, 0, {0}}, {0.3, 0, {0}}, {1, 0, {1}}, {3, 0, {1}}});
    ld().StartTimer(3, std::move(end));
  }

 private:
  void Bind(int c) {
    const std::string n = N(c);
    // Press tells the buttons apart by this order: 0 grows, 1 shrinks, 2 turns.
    const std::string buttons[] = {"spr_totower_plus_" + n, "spr_totower_minus_" + n, "spr_totower_rotate_" + n};
    for (int b = 0; b < 3; ++b) {
      const std::string obj = buttons[b];
      if (!eng::Exists(obj)) continue;
      eng::O(obj)
          .on(eng::Ev::Enter, [obj] { Hover(obj, true); })
          .on(eng::Ev::Leave, [obj] { Hover(obj, false); })
          .on(eng::Ev::Down, [this, obj, c, b] { Press(obj, c, b); });
    }
    const std::string handle = Handle(c);
    if (!eng::Exists(handle)) return;
    eng::O(handle)
        .on(eng::Ev::Enter, [handle] { Hover(handle, true); })
        .on(eng::Ev::Leave, [handle] { Hover(handle, false); })
        .on(eng::Ev::DragStart, [this, c] { SlideStart(c); })
        .on(eng::Ev::DragMove, [this, c] { SlideMove(c); })
        .on(eng::Ev::Drop, [this, c] { SlideEnd(c); });
  }

  void Press(const std::string& obj, int c, int button) {
    if (!playable()) return;
    // Read before the flash starts, so the light dips from its present level; it ends at 0.8, the
    // level Hover gives on entering.
    const double a = AlphaOf(obj + "_light");
    Keys(obj, 8, {{0, 0, {0}}, {0.25, 0, {1}}, {0.5, 0, {0}}});
    Keys(obj + "_light", 8, {{0, 0, {a}}, {0.15, 0, {0}}, {0.3, 0, {0}}, {0.5, 0, {0.8}}});
    const int i = PartOf(c);
    if (button == 2) {
      Turn(i);
    } else {
      Scale(i, button == 0);
    }
  }

  void Wrong(int i) {
    if (eng::Exists(PartObj(i))) eng::O(PartObj(i)).alpha(1);
    if (eng::Exists(WinObj(i))) eng::O(WinObj(i)).alpha(0);
  }

  // Input is locked during the turn, so two turns can't overlap. It is released before MoveEnd,
  // which does nothing unless playable().
  void Turn(int i) {
    if (!LockInput()) return;
    Wrong(i);
    Part& p = state[size_t(i)];
    p.rot = p.rot == 0 ? 3 : p.rot - 1;
    SoundSfx("aud_mmg_clk1");
    const double from = eng::Exists(PartObj(i)) ? eng::O(PartObj(i)).angle() : 0;
    Keys(PartObj(i), 7, {{0, 0, {from}}, {0.3, 0, {from - kQuarter}}}, [this, i] {
      UnlockInput();
      // A turn from 0 ends at minus a quarter, the same pose as rot 3. Setting the angle from rot
      // keeps it from sinking further with each turn.
      if (eng::Exists(PartObj(i))) eng::O(PartObj(i)).angle(state[size_t(i)].rot * kQuarter);
      MoveEnd();
    });
  }

  void Scale(int i, bool grow) {
    Wrong(i);
    Part& p = state[size_t(i)];
    const int to = grow ? Grown(p.tenths) : Shrunk(p.tenths);
    // At 5 or 15 the part can't be Correct, so it already had its wrong look and there is no move
    // to end.
    if (to == p.tenths) return;
    p.tenths = to;
    // A second step replaces the running animation, whose end never comes:
    // only the last one ends the move.
    const double from = eng::Exists(PartObj(i)) ? eng::O(PartObj(i)).scale_x() : 1;
    SoundSfx("aud_mmg_menter2");
    Keys(PartObj(i), 6, {{0, 0, {from, from}}, {grow ? 0.2 : 0.1, 0, {to / 10.0, to / 10.0}}}, [this] { MoveEnd(); });
  }

  void SlideStart(int c) {
    if (!playable()) return;
    Wrong(PartOf(c));
    // Marks the drag as accepted: one begun while not playable never gets here, so SlideMove and
    // SlideEnd ignore it.
    sliding_ = c;
    last_x_ = eng::Cursor().x;
    const std::string handle = Handle(c);
    if (eng::Exists(handle)) handle_at_ = {eng::O(handle).x(), eng::O(handle).y()};
    SoundSfx("aud_mmg_clk10");
  }

  void SlideMove(int c) {
    if (sliding_ != c || !playable()) return;
    const double x = eng::Cursor().x;
    const int i = PartOf(c);
    state[size_t(i)].pos = Slid(state[size_t(i)].pos, x - last_x_);
    // Moves on even when Slid refused the step, so that travel is not made up: at 175, +10 is
    // refused and a following -5 gives 170.
    last_x_ = x;
    PlacePart(i);
    StayPut(c);
  }

  // The handle is only where the slide is taken; the knob shows the offset.
  void StayPut(int c) {
    if (eng::Exists(Handle(c))) eng::O(Handle(c)).pos(handle_at_.x, handle_at_.y);
  }

  void SlideEnd(int c) {
    if (sliding_ != c) return;
    sliding_ = 0;
    StayPut(c);
    SoundSfx("aud_mmg_clk11");
    MoveEnd();
  }

  // One offset moves both knob and part: at 115, part 0 stands at x 515 and knob 4 is 115 past its
  // starting x. Aim comes last because it reads the part's new place.
  void PlacePart(int i) {
    const int c = 4 - i;
    if (eng::Exists(Knob(c))) eng::O(Knob(c)).x(slider_[size_t(c - 1)] + state[size_t(i)].pos);
    if (eng::Exists(PartObj(i))) eng::O(PartObj(i)).x(kBase[size_t(i)] + state[size_t(i)].pos);
    Aim(c);
  }

  void Aim(int c) {
    const std::string ray = Ray(c), part = PartObj(PartOf(c));
    if (!eng::Exists(ray) || !eng::Exists(part)) return;
    const eng::Point2 a = eng::O(ray).world(), b = eng::O(part).world();
    eng::O(ray).angle(std::atan2(-(b.y - a.y), b.x - a.x));
  }

  void Looks(bool sound) {
    for (int i = 0; i < 4; ++i) {
      if (!Correct(state, i)) {
        Wrong(i);
        continue;
      }
      // Each change begins with Wrong, which shows the plain part again, so only a part just moved
      // into place sounds here. The test must come before the alpha is set to 0 below.
      if (sound && AlphaOf(PartObj(i)) > 0) SoundSfx("aud_mmg_glow3");
      if (eng::Exists(WinObj(i))) eng::O(WinObj(i)).alpha(1);
      if (eng::Exists(PartObj(i))) eng::O(PartObj(i)).alpha(0);
    }
  }

  void SetParts() {
    Looks(false);
    for (int i = 0; i < 4; ++i) {
      const Part& p = state[size_t(i)];
      if (eng::Exists(PartObj(i))) eng::O(PartObj(i)).scale(p.tenths / 10.0).angle(p.rot * kQuarter);
      PlacePart(i);
    }
  }

  // Callers set the state first. When animated, the knobs glide as the group fades out, and
  // SetParts runs at 0.7, with the group at 0 since 0.5, so the parts' jump isn't seen.
  void SetAll(bool anim) {
    if (!anim) {
      SetParts();
      return;
    }
    for (int c = 1; c <= 4; ++c) {
      if (!eng::Exists(Knob(c))) continue;
      eng::Obj k(Knob(c));
      Keys(Knob(c), 0, {{0, 0, {k.x()}}, {0.5, 0, {slider_[size_t(c - 1)] + state[size_t(PartOf(c))].pos}}});
    }
    Keys(kGroup, 8, {{0, 0, {1}}, {0.15, 0, {0.5}}, {0.3, 0, {0.7}}, {0.5, 0, {0}}, {0.7, 0, {0}}}, [this] {
      SetParts();
      Keys(kGroup, 8, {{0, 0, {0}}, {0.5, 0, {1}}});
      SoundSfx("aud_mmg_glow3");
    });
  }

  void MoveEnd() {
    // A move ending while the win runs (a grow after Skip) changes nothing.
    if (!playable()) return;
    Looks(true);
    if (Whole(state)) {
      Win();
    } else {
      Save();
    }
  }

  // Knob c's x at offset 0, kept at index c - 1; 0 if the knob doesn't exist.
  std::array<double, 4> slider_{};
  int sliding_ = 0;
  double last_x_ = 0;
  eng::Point2 handle_at_{};
};

}  // namespace

}  // namespace game::totower

namespace game {
std::unique_ptr<eng::Module> MakeMgTotower() { return std::make_unique<totower::MgTotower>(); }
}  // namespace game
