// Tweens along computed paths and over several objects: throws under
// gravity, group and wave fades, a scale pulse through a list, a vortex of
// glinting parts and a walk along points.
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/ld_toolkit.h"
#include "game/levels/common/sound.h"
#include "game/shared/common/common.h"

namespace game {

namespace {

// Computes motion in advance, hands it to the engine as key lists, and uses named or unnamed
// timers to finish up and call back. The list versions work by starting the single-object one for
// each entry with its own delay, and share a countdown that reports once after the last entry and
// a closing timer have both counted. Settings arrive as structs of optional values whose gaps are
// filled in place, so the caller's struct holds the defaults afterwards. Callbacks carry object
// names rather than handles, because an object may be gone when they run.
constexpr double kTwoPi = 2 * std::numbers::pi;
// Seconds between two keys of a throw. Speeds are per step, not per second, so changing this
// changes how fast a throw looks.
constexpr double kDropStep = 0.05;
// A throw that never leaves its band lands after this long.
constexpr double kDropLongest = 60;
constexpr const char* kDropTimer = "tmr_common_impl_anim_objdrop_";

const LdMath kMath;

// The tests ask whether a value is set, not what it is, so an explicit 0 or false stays. The
// speeds and the gravity are left alone here, which lets ObjDrop draw fresh speeds for each object
// of a group.
void FillDropDefaults(DropParams& p) {
  if (!p.y_max) p.y_max = 1000;
  if (!p.y_min) p.y_min = -1000;
  if (!p.scale) p.scale = 1.1;
  if (!p.reverse) p.reverse = false;
  if (!p.pause) p.pause = 0;
}

// Counts down from n + 1 and calls back once at 0.
std::shared_ptr<std::function<void()>> Countdown(size_t n, Callback func_end) {
  // The extra one belongs to the closing timer. Three objects start at 4, and an empty list starts
  // at 1, so func_end still runs when that timer fires.
  auto left = std::make_shared<size_t>(n + 1);
  return std::make_shared<std::function<void()>>([left, func_end = std::move(func_end)] {
    // The count is unsigned, so a call after the end must stop here or it would wrap round.
    if (*left == 0) return;
    if (--*left == 0 && func_end) func_end();
  });
}

}  // namespace

// The whole flight is worked out first, step by step, and played as one animation; a timer of the
// same length then sets the final pose and calls back.
void LdAnim::ObjDrop(const std::string& obj, DropParams& params) {
  FillDropDefaults(params);
  eng::Obj o(obj);
  if (!o.exists()) {
    eng::Log("ld.Anim.ObjDrop: no object " + obj);
    // The callback still comes, on a timer, so that a group with a missing object can finish its
    // countdown.
    if (params.func_end) ld().StartTimer(0, params.func_end);
    return;
  }
  const bool reverse = *params.reverse;
  // Only speeds left out are drawn, so that a seeded run keeps its numbers.
  double vx = (params.v_x ? *params.v_x : eng::RandInt(-40, 40)) * 0.1;
  // With gravity 4 and a speed of -8, y runs from 0 through -8, -12, -12, -8, 0 and 12: up first,
  // then down.
  double vy = (params.v_y ? *params.v_y : eng::RandInt(-80, -40)) * 0.1;
  const double va = params.v_a ? *params.v_a : eng::RandUniform(0, 0.75);
  // Under reverse the flight is computed with gravity turned round and its positions are played
  // backwards, so that the object arrives at the place where it stands now.
  const double g = params.g.value_or(40) * 0.1 * (reverse ? -1 : 1);
  const double pause = *params.pause;

  double x = o.x(), y = o.y();
  eng::KeyList path;
  if (pause > 0) path.push_back({0, 0, {x, y}});
  path.push_back({pause, 0, {x, y}});
  int steps = 0;
  double t = pause;
  // The band is tested before the step, so the last key is the first position outside it. An
  // object that starts outside gets no steps and lands at the end of the pause.
  while (y >= *params.y_min && y <= *params.y_max) {
    if (steps * kDropStep >= kDropLongest) {
      ld().LogTrace({"ld.Anim.ObjDrop: the throw never leaves its band; it lands after 60 s", obj});
      break;
    }
    x += vx;
    y += vy;
    vy += g;
    ++steps;
    // Taken from the step count instead of adding up, so rounding errors do not pile up over a
    // long throw.
    t = pause + steps * kDropStep;
    path.push_back({t, 0, {x, y}});
  }

  const double sx0 = o.scale_x(), sy0 = o.scale_y(), a0 = o.angle();
  // The scale is a target size, not a factor, and a mirrored object keeps its sign: -1 goes to
  // -1.1 by default.
  double sx1 = sx0 < 0 ? -*params.scale : *params.scale;
  double sy1 = sy0 < 0 ? -*params.scale : *params.scale;
  double a1 = a0 + (eng::RandInt(0, 1) ? va : -va);
  double bx = sx0, by = sy0, ba = a0;
  if (reverse) {
    std::swap(bx, sx1);
    std::swap(by, sy1);
    std::swap(ba, a1);
    // Only the positions change places; the times stay, because keys must keep rising. With four
    // keys, 0 swaps with 3 and 1 with 2.
    for (size_t i = 0, j = path.size(); i + 1 < j; ++i, --j) std::swap(path[i].v, path[j - 1].v);
  }
  // Read after the reversal, so that it is the true end, and before the path is moved into the
  // animation below.
  const double ex = path.back().v[0], ey = path.back().v[1];
  o.animate(eng::ch::kScale, {{0, 0, {bx, by}}, {pause, 0, {bx, by}}, {pause + 0.4, 2, {sx1, sy1}}});
  o.animate(eng::ch::kAngle, {{0, 0, {ba}}, {pause, 0, {ba}}, {t, 2, {a1}}});
  o.animate(eng::ch::kPos, std::move(path));

  const std::string timer = kDropTimer + obj;
  // A new throw of the same object replaces the running one.
  if (eng::Exists(timer)) eng::O(timer).del();
  ld().StartTimer(timer, t, [obj, ex, ey, sx1, sy1, a1, f = params.func_end] {
    eng::Obj o(obj);
    if (o.exists()) {
      // The channels stop first, so that no running key overrides the pose set next.
      o.stop_animation(eng::ch::kPos);
      o.stop_animation(eng::ch::kScale);
      o.stop_animation(eng::ch::kAngle);
      o.pos(ex, ey).scale(sx1, sy1).angle(a1);
    }
    if (f) f();
  });
}

namespace {
// The func_end inside params runs once per object, while the separate func_end runs once for the
// whole group.
void DropAll(LdAnim& anim, const std::vector<std::string>& objs, Callback func_end, DropParams& params,
             const std::function<double(size_t)>& pause_of) {
  FillDropDefaults(params);
  auto down = Countdown(objs.size(), std::move(func_end));
  for (size_t i = 0; i < objs.size(); ++i) {
    // A copy per object, since the pause and the callback differ and ObjDrop writes into what it
    // gets.
    DropParams one = params;
    one.pause = pause_of(i);
    Callback own = params.func_end;
    one.func_end = [own, down] {
      if (own) own();
      (*down)();
    };
    anim.ObjDrop(objs[i], one);
  }
  // Uses up the extra count. For an empty list it is the only call, and pause_of must not be asked
  // there, as size() - 1 would wrap.
  ld().StartTimer(objs.empty() ? 0 : pause_of(objs.size() - 1), [down] { (*down)(); });
}

double DistanceTo(const std::string& obj, double x, double y) {
  eng::Obj o(obj);
  return kMath.Len(o.x(), o.y(), x, y);
}
}  // namespace

void LdAnim::ObjsDrop(const std::vector<std::string>& objs, Callback func_end, double t_step_wait,
                      DropParams& params) {
  // The first object waits a step too: with 0.2, three objects start at 0.2, 0.4 and 0.6 s.
  DropAll(*this, objs, std::move(func_end), params,
          [t_step_wait](size_t i) { return static_cast<double>(i + 1) * t_step_wait; });
}

void LdAnim::ObjsDropWave(const std::vector<std::string>& objs, double wave_x, double wave_y, Callback func_end,
                          double wave_speed, DropParams& params) {
  // The speed is a divisor, so zero or less falls back to 1000 units per second; an object 500
  // units away then starts after 0.5 s.
  if (wave_speed <= 0) wave_speed = 1000;
  DropAll(*this, objs, std::move(func_end), params, [&objs, wave_x, wave_y, wave_speed](size_t i) {
    return DistanceTo(objs[i], wave_x, wave_y) / wave_speed;
  });
}

void LdAnim::ObjsLight(const std::vector<std::string>& objs, bool on, Callback func_end, double t_step_wait,
                       std::optional<double> alp_max, std::optional<double> time) {
  auto down = Countdown(objs.size(), std::move(func_end));
  for (size_t i = 0; i < objs.size(); ++i) {
    std::string obj = objs[i];
    ld().StartTimer(static_cast<double>(i) * t_step_wait,
                    [obj, on, alp_max, time, down] { ld().Anim.Light(obj, on, alp_max, time, [down] { (*down)(); }); });
  }
  // One step after the last start: three objects at 0.1 start at 0, 0.1 and 0.2 s, and this fires
  // at 0.3 s. func_end waits for this and for the fades, whichever is later.
  ld().StartTimer(static_cast<double>(objs.size()) * t_step_wait, [down] { (*down)(); });
}

std::optional<double> LdAnim::ObjsLightWave(const std::vector<std::string>& objs, bool on, double wave_x,
                                            double wave_y, Callback func_end, std::optional<double> alp_max,
                                            std::optional<double> time, double wave_speed) {
  if (wave_speed <= 0) wave_speed = 1000;
  auto down = Countdown(objs.size(), std::move(func_end));
  double last = 0;
  for (const std::string& obj : objs) {
    last = DistanceTo(obj, wave_x, wave_y) / wave_speed;
    ld().StartTimer(last, [obj, on, alp_max, time, down] {
      ld().Anim.Light(obj, on, alp_max, time, [down] { (*down)(); });
    });
  }
  // This is the delay of the last entry in the list, not of the farthest object; the countdown
  // still holds func_end until the fades have reported.
  ld().StartTimer(last, [down] { (*down)(); });
  // The fade time as it was passed in, empty if it was left out, not the length of the wave.
  return time;
}

double LdAnim::ScaleWave(const std::vector<std::string>& objs, double scale, Callback func_end,
                         ScaleWaveParams& params) {
  ScaleWaveParams& p = params;
  if (!p.t_anim) p.t_anim = 0.4;
  if (!p.t_step) p.t_step = 0.075;
  // Follows t_anim, so it has to come after it: 0.2 s by default. It should stay below t_anim for
  // the keys to rise.
  if (!p.t_half) p.t_half = *p.t_anim / 2;
  if (!p.interpolation_beg) p.interpolation_beg = 3;
  if (!p.interpolation_end) p.interpolation_end = 3;
  for (size_t i = 0; i < objs.size(); ++i) {
    eng::Obj o(objs[i]);
    const double t = static_cast<double>(i) * *p.t_step;
    const double ox = o.scale_x(), oy = o.scale_y();
    const double ex = p.scale_x_end.value_or(ox), ey = p.scale_y_end.value_or(oy);
    // The first two keys hold the present scale until this object's turn comes.
    o.animate(eng::ch::kScale, {{0, 0, {ox, oy}},
                  {t, 0, {ox, oy}},
                  {t + *p.t_half, *p.interpolation_beg, {scale, scale}},
                  {t + *p.t_anim, *p.interpolation_end, {ex, ey}}});
    if (p.sound) ld().StartTimer(t, [s = *p.sound] { SoundSfx(s); });
  }
  // Counts a step for the last object as well: five objects take 5 * 0.075 + 0.4 = 0.775 s, while
  // the last pulse ends at 0.7 s.
  const double total = static_cast<double>(objs.size()) * *p.t_step + *p.t_anim;
  ld().StartTimer(total, [f = std::move(func_end)] {
    if (f) f();
  });
  return total;
}

void LdAnim::Vortex(const eng::Value& obj, VortexSettings& s, Callback func_end) {
  if (!s.animTime) s.animTime = 0.4;
  if (!s.Rot) s.Rot = 0.5;
  if (!s.R) s.R = 200;
  if (!s.P) s.P = 5;
  if (!s.start_scale) s.start_scale = 0;
  if (!s.end_scale) s.end_scale = 1;
  if (!s.res) s.res = "assets/interface/resources/item_back";
  if (!s.expand) s.expand = false;
  if (!s.straight) s.straight = false;
  if (!s.animEnd) s.animEnd = 2;
  if (!s.ang0) s.ang0 = 0;
  if (!s.galactic_Rot) s.galactic_Rot = 4;
  if (!s.galactic_dir) s.galactic_dir = 1;
  if (!s.galactic_scaleend) s.galactic_scaleend = 0.5;
  // Copied from animTime, which must have its default by now.
  if (!s.galactic_animtime) s.galactic_animtime = *s.animTime;

  eng::Point2 centre;
  std::string base;
  double z;
  std::string parent;
  // A string is taken as an object name even if it could be read as a point.
  if (auto pt = eng::PointOf(obj); pt && !obj.is_string()) {
    centre = *pt;
    base = "spr_vortexmask_";
    z = 100;
  } else {
    eng::Obj o(obj.str());
    if (!o.exists()) {
      ld().LogTrace({"Error! obj not exist!", obj});
      return;
    }
    centre = {o.x(), o.y()};
    base = o.name();
    z = o.z() + 1;
    if (o.parent().exists()) parent = o.parent().name();
  }
  if (s.parent) parent = *s.parent;
  // Without a parent, the innermost open place is used: the complex item view, then the sub-room,
  // then the room.
  if (parent.empty()) {
    const std::string complex = eng::CallIf("interface", "GetCurrentComplexInv").str();
    const std::string zz = eng::CallIf("common", "GetCurrentSubRoom").str();
    parent = !complex.empty() ? complex : !zz.empty() ? zz : eng::CallIf("room", "GetCurrent").str();
  }
  std::string holder = parent;
  eng::Point2 origin = centre;
  if (s.galactic_root) {
    const std::string root = *s.galactic_root;
    if (eng::Exists(root)) eng::O(root).del();
    // The old root's timer goes as well, or it would delete the new node when it fires.
    if (eng::Exists("tmr_" + root)) eng::O("tmr_" + root).del();
    eng::Obj node = eng::Create(eng::Kind::Node, root, eng::Obj(parent));
    node.pos(centre.x, centre.y).z(100);
    holder = root;
    // The parts become children of the node, which already stands at the centre, so their ring is
    // laid round its own zero.
    origin = {0, 0};
  }
  const int parts = *s.P;
  for (int p = 1; p <= parts; ++p) {
    const std::string part = base + "_vortex_" + std::to_string(p);
    // Part names depend only on the base, so a second run on the same object stops here while the
    // first one's parts or timers remain.
    if (eng::Exists(part) || eng::Exists("tmr_" + part)) {
      ld().LogTrace({"Error! double run of ld.Anim.Vortex"});
      break;
    }
    eng::Obj spr = eng::Create(eng::Kind::Sprite, part, eng::Obj(holder));
    if (!spr.exists()) break;
    // Five parts stand a fifth of a turn apart, the first at ang0.
    const double a = *s.ang0 + kTwoPi * (p - 1) / parts;
    const eng::Point2 ring{origin.x + *s.R * std::cos(a), origin.y + *s.R * std::sin(a)};
    const eng::Point2 from = *s.expand ? origin : ring, to = *s.expand ? ring : origin;
    spr.res(*s.res).input(false).visible(false).pos(ring.x, ring.y).z(z);
    if (*s.straight)
      spr.animate(eng::ch::kPos, {{0, 0, {from.x, from.y}}, {*s.animTime, 0, {to.x, to.y}}});
    else
      spr.animate(eng::ch::kPos, Spiral(from, to, *s.Rot, *s.animTime, 20));
    spr.animate(eng::ch::kScale, {{0, 0, {*s.start_scale, *s.start_scale}}, {*s.animTime, 0, {*s.end_scale, *s.end_scale}}});
    const std::string fx = "fx_item_name_collectblick_" + part;
    if (eng::Exists(fx)) eng::O(fx).del();
    eng::CallIf("common_impl", "FxBlickAnmObj", {part});
    ld().StartTimer("tmr_" + part, *s.animEnd, [part] {
      if (eng::Exists(part)) eng::O(part).del();
    });
  }
  if (s.galactic_root) {
    const std::string root = *s.galactic_root;
    eng::Obj node(root);
    // Whole turns into radians: 4 turns make 8 pi, and a direction of -1 turns the other way.
    node.animate(eng::ch::kAngle, {{0, 0, {0}}, {*s.galactic_animtime, 0, {*s.galactic_Rot * kTwoPi * *s.galactic_dir}}});
    node.animate(eng::ch::kScale, {{0, 0, {1, 1}}, {*s.galactic_animtime, 2, {*s.galactic_scaleend, *s.galactic_scaleend}}});
    ld().StartTimer("tmr_" + root, *s.animEnd, [root] {
      if (eng::Exists(root)) eng::O(root).del();
    });
  }
  // Reports when the parts arrive; they stay until animEnd, which counts from the same start.
  ld().StartTimer(*s.animTime, [f = std::move(func_end)] {
    if (f) f();
  });
}

void LdAnim::ObjPath(const std::string& obj, const std::vector<eng::Point2>& path, double speed, Callback func_end) {
  PathStep(obj, path, 0, speed, std::move(func_end));
}

void LdAnim::PathStep(const std::string& obj, std::vector<eng::Point2> path, size_t i, double speed,
                      Callback func_end) {
  // Adding to i instead of subtracting from size() keeps an empty path from wrapping. Three points
  // give two legs, and the call with i = 2 ends the walk.
  if (i + 1 >= path.size() || !eng::Exists(obj) || speed <= 0) {
    if (i + 1 < path.size()) eng::Log("ld.Anim.ObjPath: no object " + obj + " or no speed");
    if (func_end) func_end();
    return;
  }
  // Copied out before the path is moved into the callback below.
  const eng::Point2 a = path[i], b = path[i + 1];
  // Constant speed over unequal legs: 300 units at 150 per second take 2 s.
  const double t = kMath.Len(a.x, a.y, b.x, b.y) / speed;
  eng::Obj(obj).animate(eng::ch::kPos, {{0, 0, {a.x, a.y}}, {t, 0, {b.x, b.y}}},
                        [obj, path = std::move(path), i, speed, f = std::move(func_end)]() mutable {
                          ld().Anim.PathStep(obj, std::move(path), i + 1, speed, std::move(f));
                        });
}

}  // namespace game
