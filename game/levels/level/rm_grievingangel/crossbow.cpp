/*
 * Runs a two-stage target puzzle and saves its progress. In level 1 a button press goes through
 * Click, which checks the step against the circle, changes the state and slides the sight;
 * arriving at (0, 0) calls NextLevel. In level 2 Shoot stops two swinging arrows in turn and calls
 * NextLevel again if both overlap their targets, which gives level 3, the solved state. Switch
 * brings up the panel for the level and then saves or tests for the win. While such timed changes
 * run, switching_ and shooting_ make Busy refuse presses.
 */
#include "game/levels/level/rm_grievingangel/crossbow.h"

#include <cmath>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/shared/common/cursors.h"
#include "game/shared/common/hubs.h"
#include "game/levels/common/held_lock.h"

namespace game {

namespace crossbow {

namespace {
// Steps are in grid units, button 1 first, and Click multiplies them by kUnit. From the start at
// (-100, 40), button 7 leads to (20, 40), button 8 pressed twice to (60, 0), and button 3 to the
// centre.
constexpr Step kMoves[] = {{0, -6}, {-3, -3}, {-3, 0}, {-6, 6}, {0, 3}, {3, 3}, {6, 0}, {1, -1}};
}

Step MoveOf(int button) { return button >= 1 && button <= 8 ? kMoves[button - 1] : Step{0, 0}; }

bool Inside(int x, int y) { return x * x + y * y <= kBound; }

std::optional<CrossbowState> Read(const eng::Json& j) {
  const eng::Json* pos = SavedMember(j, "lvl1pos");
  if (!pos) return std::nullopt;
  // Each coordinate is bounded before it is squared.
  const int reach = int(std::sqrt(double(kBound)));
  // The root of 45000 is cut to 212, so on a grid of 20 the largest coordinate that can pass is
  // 200.
  const std::optional<int> l = SavedWhole(j, "level", 1, 2), x = SavedWhole(*pos, "x", -reach, reach),
                           y = SavedWhole(*pos, "y", -reach, reach);
  // Presence is tested first, because the later terms dereference the values. The remainder test
  // works for negative numbers too: -100 % 20 is 0, while -90 % 20 is -10 and is refused.
  if (!l || !x || !y || *x % kUnit || *y % kUnit || !Inside(*x, *y)) return std::nullopt;
  return CrossbowState{*l, *x, *y};
}

eng::Json Write(const CrossbowState& s) { return {{"level", s.level}, {"lvl1pos", {{"x", s.x}, {"y", s.y}}}}; }

}  // namespace crossbow

using namespace crossbow;

namespace {

constexpr const char* kButtons = "obj_grievingangel_win_bullseye_1_but_root";
constexpr const char* kAim = "spr_grievingangel_sight_2";
constexpr const char* kAimRoot = "obj_grievingangel_sight_root";
constexpr const char* kSight = "spr_grievingangel_sight";
constexpr const char* kShoot = "obj_grievingangel_win_bullseye_shoot";

std::string Root(int level) { return "obj_grievingangel_win_bullseye_" + std::to_string(level); }
std::string Arrow(int n) { return "spr_grievingangel_arrow_" + std::to_string(n); }
std::string Target(int n) { return "spr_grievingangel_target_" + std::to_string(n); }

// Arrow 1 moves the sight across, arrow 2 up and down the other way.
int Axis(int n) { return n == 1 ? 0 : 1; }
double SightRest(int n) { return n == 1 ? -kFollow : kFollow; }

ChooseLoadSetup Setup() {
  ChooseLoadSetup s;
  s.room = "rm_grievingangel";
  s.game = "bullseye";
  s.needs = Requirements("use_magiccrossbow");
  s.time = kTime;
  s.type = "std";
  return s;
}

double Now(const std::string& obj, int channel) {
  if (!eng::Exists(obj)) return 0;
  eng::Obj o(obj);
  return channel == 0 ? o.x() : o.y();
}

}  // namespace

Crossbow::Crossbow() : ChooseLoad("win_bullseye_game", "win_bullseye", Setup()) {}

void Crossbow::Build() {
  if (eng::Exists("obj_grievingangel_win_bullseye_next")) eng::O("obj_grievingangel_win_bullseye_next").del();
  if (eng::Exists(kButtons))
    for (const eng::Obj& b : eng::O(kButtons).children()) {
      const std::string name = b.name(), glow = name + "_light";
      ld().CopyObj(name, glow, "spr", name);
      if (eng::Exists(glow)) eng::O(glow).pos(0, 0).alpha(0).blend(2).input(false);
      eng::O(name)
          .input(true)
          .on(eng::Ev::Down, [this, name] { Click(name); })
          .on(eng::Ev::Enter, [glow] {
            kit::Sfx("aud_mmg_menter2");
            ld().ShCur(CURSOR_HAND);
            ld().Anim.Light(glow, true, 0.5, 0.3);
          })
          .on(eng::Ev::Leave, [glow] {
            ld().ShCur(CURSOR_DEFAULT);
            ld().Anim.Light(glow, false, 0.5, 0.3);
          });
    }
  // Bound whatever the level is; Shoot itself refuses outside level 2.
  if (eng::Exists(kShoot))
    eng::O(kShoot)
        .on(eng::Ev::Down, [this] { Shoot(); })
        .on(eng::Ev::Enter, [] { ld().ShCur(CURSOR_HAND); })
        .on(eng::Ev::Leave, [] { ld().ShCur(CURSOR_DEFAULT); });
  DriftPlace();
  DriftTurn();
  DriftSize();
}

// Shows the state at once when there is no time. With a time, only a reset slides the sight back.
// Both ways call Switch without checks, so placing a state neither saves it nor tests for a win.
void Crossbow::Place(std::optional<double> time) {
  if (!time) {
    if (eng::Exists(kAim)) eng::O(kAim).pos(state.x, state.y);
    Switch(std::nullopt, false);
    return;
  }
  if (placing() == Choice::Reset) {
    if (eng::Exists(kAim)) {
      eng::Obj aim(kAim);
      aim.animate(eng::ch::kPos, {{0, 3, {aim.x(), aim.y()}}, {*time, 3, {double(state.x), double(state.y)}}});
    }
    shots_ = 0;
    if (from_level_ == 1) Pulse();
  }
  Switch(time, false);
}

// After a reset the board is loaded as it stands.
void Crossbow::Unsolved() { Place(std::nullopt); }

void Crossbow::PlayWin(bool skipped, std::function<void()> end) {
  if (skipped) Place(std::nullopt);
  end();
}

void Crossbow::NextLevel(double slow) {
  ++state.level;
  Switch(slow, true);
}

// Fades between the two panels, or sets them at once without a time. At level 3 neither index
// matches, so both go out. With checks set, Busy holds until the fade is over, and only then is
// the step saved or the win tested.
void Crossbow::Switch(std::optional<double> slow, bool checks) {
  for (int i = 1; i <= 2; ++i) {
    const std::string root = Root(i);
    if (!eng::Exists(root)) continue;
    eng::Obj r(root);
    const bool current = i == state.level;
    if (!slow) {
      r.alpha(current ? 1 : 0).input(current);
      continue;
    }
    r.animate(eng::ch::kAlpha, {{0, 3, {r.alpha()}}, {*slow, 3, {current ? 1.0 : 0.0}}});
    // The outgoing panel loses input at once and the incoming one gains it after the fade, so one
    // press can't reach both.
    if (!current)
      r.input(false);
    else
      kit::After(*slow, [root] {
        if (eng::Exists(root)) eng::O(root).input(true);
      });
  }
  if (state.level == 2) {
    shots_ = 0;
    ResetArrow(1, std::nullopt);
    ResetArrow(2, std::nullopt);
    StartArrow(1);
  }
  if (!slow || !checks) return;
  switching_ = true;
  ld().StartTimer(*slow, [this] {
    switching_ = false;
    if (state.level == 3)
      WinTest();
    else
      Save();
  }, true);
}

// Arrow and sight share the random length t and so swing in step: both are at their far end at t /
// 2. With arrow 1 the sight goes from x -30 to 30 and back, with arrow 2 from y 30 to -30 and
// back.
void Crossbow::StartArrow(int n) {
  const double t = eng::E().random().Uniform(2, 3);
  const double rest = SightRest(n);
  if (eng::Exists(Arrow(n)))
    eng::O(Arrow(n)).animate(eng::ch::kX, {{0, 3, {kArrowFrom}}, {t / 2, 3, {kArrowTo}}, {t, 3, {kArrowFrom}}}, {}, {true, false});
  if (eng::Exists(kSight))
    eng::O(kSight).animate(Axis(n), {{0, 3, {rest}}, {t / 2, 3, {-rest}}, {t, 3, {rest}}}, {}, {true, false});
}

void Crossbow::StopArrow(int n) {
  if (eng::Exists(Arrow(n))) eng::O(Arrow(n)).stop_animation(eng::ch::kX);
  if (eng::Exists(kSight)) eng::O(kSight).stop_animation(Axis(n));
}

// The loop is stopped first, or it would go on driving the channel that is set here. A timed
// return starts from the present value, so nothing jumps.
void Crossbow::ResetArrow(int n, std::optional<double> time) {
  StopArrow(n);
  const int axis = Axis(n);
  auto put = [&time](const std::string& obj, int channel, double to) {
    if (!eng::Exists(obj)) return;
    eng::Obj o(obj);
    if (!time) {
      channel == 0 ? o.x(to) : o.y(to);
      return;
    }
    o.animate(channel, {{0, 3, {Now(obj, channel)}}, {*time, 3, {to}}});
  };
  put(Arrow(n), 0, kArrowFrom);
  put(kSight, axis, SightRest(n));
}

// The keys hold only the difference from the last offset, which drift_x_ and drift_y_ remember:
// going from 3 to -2 is a leg of -5. The sum therefore stays within 5 of the start however many
// legs run. Each leg starts the next when it ends, after a random wait of up to a second.
void Crossbow::DriftPlace() {
  ld().StartTimer("tmr_grievingangel_sight_root", eng::E().random().Uniform(0, 1), [this] {
    if (!eng::Exists(kAimRoot)) return;
    const double t = eng::E().random().Uniform(2, 3);
    const double nx = eng::E().random().Int(-5, 5), ny = eng::E().random().Int(-5, 5);
    const double dx = nx - drift_x_, dy = ny - drift_y_;
    drift_x_ = nx;
    drift_y_ = ny;
    eng::O(kAimRoot).animate(eng::ch::kPos, {{0, 3, {0, 0}}, {t, 3, {dx, dy}}}, [this] { DriftPlace(); }, {false, true});
  });
}

void Crossbow::DriftTurn() {
  if (!eng::Exists(kAim)) return;
  const double t = eng::E().random().Uniform(2, 3), to = eng::E().random().Uniform(-0.25, 0.25);
  const double by = to - drift_angle_;
  drift_angle_ = to;
  eng::O(kAim).animate(eng::ch::kAngle, {{0, 3, {0}}, {t, 3, {by}}}, [this] { DriftTurn(); }, {false, true});
}

// The keys here are whole scales, not differences, so each leg must begin at the value where the
// last one ended.
void Crossbow::DriftSize() {
  if (!eng::Exists(kAim)) return;
  const double to = eng::E().random().Uniform(1, 1.05), from = drift_scale_;
  drift_scale_ = to;
  eng::O(kAim).animate(eng::ch::kScale, {{0, 3, {from, from}}, {1, 3, {to, to}}}, [this] { DriftSize(); });
}

void Crossbow::Pulse() {
  if (!eng::Exists(kButtons)) return;
  const std::vector<eng::Obj> buttons = eng::O(kButtons).children();
  const std::vector<eng::KeyList> lists = ld().Anim.Liquid(kTime, int(buttons.size()), 1, 1.1, 0.8);
  for (size_t i = 0; i < buttons.size() && i < lists.size(); ++i) {
    eng::KeyList keys = lists[i];
    for (auto& k : keys) k.v = {k.v.at(0), k.v.at(0)};
    eng::O(buttons[i].name()).animate(eng::ch::kScale, keys);
  }
}

void Crossbow::Click(const std::string& button) {
  if (!playable() || phase() == MmgPhase::Moving || Busy() || state.level != 1) return;
  const auto n = ld().NumberFromString(button);
  const crossbow::Step m = MoveOf(n ? int(*n) : 0);
  if (m.dx == 0 && m.dy == 0) return;
  // From the start, button 4 would give (-220, 160); 48400 + 25600 is 74000, above 45000, so that
  // press is refused.
  const int x = state.x + kUnit * m.dx, y = state.y + kUnit * m.dy;
  // Out of the circle: refused without a word.
  if (!Inside(x, y)) return;
  kit::Sfx("aud_mmg_clk2");
  SharedLock lock = TakeShared();
  BeginMove();
  state.x = x;
  state.y = y;
  if (eng::Exists(kAim)) {
    eng::Obj aim(kAim);
    aim.animate(eng::ch::kPos, {{0, 3, {aim.x(), aim.y()}}, {kTime, 3, {double(x), double(y)}}});
  }
  kit::After(kTime, [this, lock] {
    lock->Release();
    EndMove();
    if (state.x == 0 && state.y == 0)
      NextLevel(kTime);
    else
      Save();
  });
}

// The first shot stops arrow 1 and sets arrow 2 swinging, the second stops arrow 2 and judges
// both. The count returns to 0 before judging, so a miss begins a new pair.
void Crossbow::Shoot() {
  if (!playable() || Busy() || state.level != 2) return;
  kit::Sfx("aud_mmg_clk13");
  if (++shots_ == 1) {
    StopArrow(1);
    StartArrow(2);
    return;
  }
  StopArrow(2);
  shots_ = 0;
  auto on = [](int n) {
    return eng::Exists(Arrow(n)) && eng::Exists(Target(n)) && eng::O(Arrow(n)).overlaps(eng::O(Target(n)));
  };
  shooting_ = true;
  if (on(1) && on(2)) {
    if (eng::Exists(kSight)) eng::O(kSight).animate(eng::ch::kScale, {{0, 0, {1, 1}}, {0.25, 0, {1.05, 1.05}}, {0.5, 0, {1, 1}}});
    kit::Sfx("aud_mmg_menter3");
    ld().StartTimer(kTime, [this] {
      // NextLevel raises switching_ within this same callback, so Busy leaves no gap for a press.
      shooting_ = false;
      NextLevel(kTime);
    }, true);
    return;
  }
  if (eng::Exists(kSight))
    eng::O(kSight).animate(eng::ch::kAngle, {{0, 0, {0}}, {0.125, 0, {-0.1}}, {0.375, 0, {0.1}}, {0.5, 0, {0}}});
  for (int n : {1, 2})
    if (eng::Exists(Arrow(n)))
      eng::O(Arrow(n)).animate(eng::ch::kAlpha, {{0, 0, {1}}, {0.1, 0, {0}}, {0.2, 0, {1}}, {0.3, 0, {0}}, {0.5, 0, {1}}});
  kit::Sfx("aud_mmg_wrong");
  // The blink lasts 0.5 s and the return another 0.5 s, ending as the 1.0 s timer below sets arrow
  // 1 swinging again. The two returns move the sight on different axes and don't disturb each
  // other.
  kit::After(kTime, [this] {
    ResetArrow(2, kTime);
    ResetArrow(1, kTime);
  });
  ld().StartTimer(1.0, [this] {
    shooting_ = false;
    StartArrow(1);
  }, true);
}

void Crossbow::ScreenShot() {
  if (!ld().CheckRequirements(Requirements("use_magiccrossbow")) || won()) return;
  ++screenshots_;
  eng::Log(std::to_string(screenshots_) + " step autogame");
}

}  // namespace game
