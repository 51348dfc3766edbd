// The tween library: ready-made one-shot property animations with absolute
// key lists, and the builders of key lists that callers play themselves.
#include <cmath>
#include <numbers>

#include "engine/api.h"
#include "engine/engine.h"
#include "game/levels/common/common_impl.h"
#include "game/levels/common/held_lock.h"
#include "game/levels/common/ld_toolkit.h"
#include "game/levels/common/sound.h"

namespace game {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Steps, not keys: Spiral adds the starting key, so 20 steps make 21 keys.
constexpr int kSpiralSteps = 20;

const LdMath kMath;

// Where a key list has no end action, nothing is said.
eng::Handler End(Callback f) { return f ? eng::Handler(std::move(f)) : eng::Handler(); }

// A property target of `Set`: an animated property, or one of the flags
// that change by a timer.
enum class Flag { None, Input, Visible, Active, RectInit, CropInit, Drag, RealDrag };

// The rooms' own spellings ("inputrect_init", "croprect_init", "realdrag")
// name the same flags.
Flag FlagOf(const std::string& name) {
  // Names are matched exactly. None is not an error in itself: the Set methods then try the name
  // as an animated property.
  static const std::pair<const char*, Flag> kFlags[] = {
      {"input", Flag::Input},        {"visible", Flag::Visible},    {"active", Flag::Active},
      {"rect_init", Flag::RectInit}, {"crop_init", Flag::CropInit}, {"drag", Flag::Drag},
      {"real_drag", Flag::RealDrag}, {"inputrect_init", Flag::RectInit}, {"croprect_init", Flag::CropInit},
      {"realdrag", Flag::RealDrag}};
  for (const auto& [n, f] : kFlags)
    if (name == n) return f;
  return Flag::None;
}

// A rectangle switched on takes back the one it had; one that never had any
// starts as the drawn area, so that nothing is cut and the hit area stays.
eng::Rect Kept(const eng::Rect& kept, const eng::Obj& o) {
  // One side other than zero is enough to count as a rectangle that was set before.
  if (kept.w != 0 || kept.h != 0) return kept;
  // The rectangle is centred on the object's origin and moved by its offset. A size of 100 by 40
  // with no offset gives -50, -20, 100, 40; an x offset of 10 makes the left edge -40.
  return {-o.w() / 2 + o.off_x(), -o.h() / 2 + o.off_y(), o.w(), o.h()};
}

void SetFlag(const std::string& obj, Flag f, bool on) {
  eng::Obj o(obj);
  // Timers call this later, when the object may be gone.
  if (!o.exists()) return;
  switch (f) {
    case Flag::Input: o.input(on); break;
    case Flag::Visible: o.visible(on); break;
    case Flag::Active: o.active(on); break;
    case Flag::RectInit:
      if (!on) {
        o.rect_off();
      } else if (!o.rect_custom()) {
        const eng::Rect r = Kept(o.get()->extra->rect, o);
        o.rect(r.x, r.y, r.w, r.h);
      }
      break;
    case Flag::CropInit:
      if (!on) {
        o.crop_off();
      } else if (!o.crop_on()) {
        const eng::Rect r = Kept(o.crop(), o);
        o.crop(r.x, r.y, r.w, r.h);
      }
      break;
    case Flag::Drag:
    case Flag::RealDrag: o.drag(on); break;
    case Flag::None: break;
  }
}

// The one property a single-value channel name drives.
bool PropOf(const std::string& name, eng::Prop& out) {
  eng::Channel ch;
  if (!eng::ChannelFromName(name, ch) || ch.props.size() != 1) return false;
  out = ch.props[0];
  return true;
}

double Current(const eng::Obj& o, eng::Prop p) {
  // A missing object reads as 0, so the callers need no check of their own before reading a start
  // value.
  eng::Object* raw = o.get();
  return raw ? eng::GetProp(*raw, p) : 0;
}

void SetNow(const eng::Obj& o, eng::Prop p, double v) {
  if (eng::Object* raw = o.get()) eng::SetProp(*raw, p, v);
}

bool IsAlpha(eng::Prop p) { return p == eng::Prop::Alpha; }
bool IsAngle(eng::Prop p) { return p == eng::Prop::Angle; }

// A missing object still calls back, on the next frame, so that chains go on.
bool Present(const std::string& obj, const char* who, const Callback& f) {
  // Callers return as soon as this is false, so f runs either from here or at the end of the
  // animation, never from both.
  if (eng::Exists(obj)) return true;
  eng::Log(std::string("ld.Anim.") + who + ": no object " + obj);
  if (f) ld().StartTimer(0, f);
  return false;
}

}  // namespace

const LevitationConfig& DefaultLevitation() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const LevitationConfig kDefault = {
      {"pos_x", {3.5, 5.5, 2.0, 4.0}}, {"pos_y", {4.0, 6.0, 2.0, 4.0}}, {"ang", {4.5, 6.5, 0.02, 0.04}}};
  return kDefault;
}

// Takes either object, value, time or baked object, faded object, value, time. The first object is
// baked for the length of the fade and released by a timer.
void LdAnim::BakedSwitch(const eng::Args& args) {
  // Returns void, which lets a check report and leave in one statement.
  auto error = [](int n, const char* text, const eng::Value& what) {
    ld().LogTrace({"Error " + std::to_string(n) + " in ld.Anim.BakedSwitch: " + text, what});
  };
  eng::Json list = eng::Json::array();
  for (const auto& a : args) list.push_back(a.json());
  if (args.size() != 3 && args.size() != 4) return error(1, "lengh of args is wrong", eng::Value(list));
  const bool three = args.size() == 3;
  const eng::Value& baked = args[0];
  // With three arguments the same object is both baked and faded.
  const eng::Value& alphed = three ? args[0] : args[1];
  const eng::Value& val = three ? args[1] : args[2];
  const eng::Value& time = three ? args[2] : args[3];
  if (!baked.is_string() || !alphed.is_string() || !val.is_number() || !time.is_number())
    return error(2, "wrong type of some argument", eng::Value(list));
  if (!kMath.InBorders(val.num(), 0, 1)) return error(3, "val is out of bounds 0..1", val);
  // Unlike the checks above, this one only reports; the fade still runs with the time as given.
  if (!kMath.InBorders(time.num(), 0, 100)) error(4, "time is out of bounds 0..100", time);
  const std::string b = baked.str();
  eng::Obj a(alphed.str());
  eng::Obj(b).baked(true);
  // Starts from the current alpha, so the fade begins without a jump.
  a.animate(eng::ch::kAlpha, {{0, 0, {a.alpha()}}, {time.num(), 0, {val.num()}}});
  ld().StartTimer(time.num(), [b] {
    if (eng::Exists(b)) eng::O(b).baked(false);
  });
}

// Applies the targets at once. For a flag, anything but 0 means on. An unknown name is logged and
// the remaining targets are still applied.
void LdAnim::Set(const std::string& obj, const Targets& arr) {
  eng::Obj o(obj);
  if (!o.exists()) return;
  for (const auto& [name, target] : arr) {
    if (Flag f = FlagOf(name); f != Flag::None) {
      SetFlag(obj, f, target != 0);
      continue;
    }
    eng::Prop p;
    if (!PropOf(name, p)) {
      eng::Log("ld.Anim.Set: unknown property " + name);
      continue;
    }
    // Only alpha is limited, so a target of 1.4 becomes 1; other properties take the number as it
    // is.
    SetNow(o, p, IsAlpha(p) ? kMath.Clamp(target, 0, 1) : target);
  }
}

void LdAnim::Set(const std::string& obj, const Targets& arr, double time, std::optional<double> spiral) {
  eng::Obj o(obj);
  if (!o.exists()) return;
  bool spiral_done = false;
  for (const auto& [name, target_in] : arr) {
    double target = target_in;
    if (Flag f = FlagOf(name); f != Flag::None) {
      // A flag switched on changes as the tween ends, one switched off at once.
      ld().StartTimer(target * time, [obj, f, on = target != 0] { SetFlag(obj, f, on); });
      continue;
    }
    eng::Prop p;
    if (!PropOf(name, p)) {
      eng::Log("ld.Anim.Set: unknown property " + name);
      continue;
    }
    // A spiral moves both coordinates along one path, so whichever of pos_x and pos_y comes first
    // starts it and spiral_done skips the other. Otherwise the path would be started twice.
    if (spiral && (p == eng::Prop::X || p == eng::Prop::Y)) {
      if (spiral_done) continue;
      spiral_done = true;
      std::optional<double> tx, ty;
      // Both targets are looked up in the whole list, so their order does not matter.
      for (const auto& [n, v] : arr) {
        eng::Prop q;
        if (PropOf(n, q) && q == eng::Prop::X) tx = v;
        if (PropOf(n, q) && q == eng::Prop::Y) ty = v;
      }
      if (!tx || !ty) {
        eng::Log("ld.Anim.Set: a spiral needs both pos_x and pos_y");
        continue;
      }
      o.animate(eng::ch::kPos, Spiral({o.x(), o.y()}, {*tx, *ty}, *spiral, time, kSpiralSteps));
      continue;
    }
    double start = Current(o, p);
    if (IsAlpha(p)) target = kMath.Clamp(target, 0, 1);
    // The start is moved to an equivalent angle near the target, not the other way round, so the
    // object ends at exactly the angle asked for.
    if (IsAngle(p)) start = kMath.AngCloser(start, target);
    o.animate(name, {{0, 3, {start}}, {time, 3, {target}}});
  }
}

// The key values are fractions of the way from the current value to the target. From 100 to 300, a
// key of 0.5 gives 200 and one of 1.5 overshoots to 400. Alpha is still held within 0..1.
void LdAnim::Set(const std::string& obj, const Targets& arr, const eng::KeyList& relative) {
  eng::Obj o(obj);
  if (!o.exists()) return;
  // A short list is only reported; the targets are still animated with it.
  if (relative.size() < 2) {
    // The list as the caller wrote it: time, curve and value of each key.
    eng::Json flat = eng::Json::array();
    for (const eng::Key& k : relative) {
      flat.push_back(k.t);
      flat.push_back(k.interp);
      if (k.v.size() == 1) flat.push_back(k.v[0]);
      else flat.push_back(eng::Json(k.v));
    }
    ld().LogTrace({"Error in ld.Anim.Set: lenght of slowTimeOrLiquid low", eng::Value(flat)});
  }
  for (const auto& [name, target_in] : arr) {
    if (FlagOf(name) != Flag::None) {
      eng::Log("ld.Anim.Set: flag " + name + " needs a time, not a key list");
      continue;
    }
    eng::Prop p;
    if (!PropOf(name, p)) {
      eng::Log("ld.Anim.Set: unknown property " + name);
      continue;
    }
    const double start = Current(o, p), target = target_in;
    // Each property works on its own copy, as the fractions are overwritten with that property's
    // values.
    eng::KeyList keys = relative;
    for (auto& k : keys) {
      // A key without a value counts as fraction 0, the starting value.
      if (k.v.empty()) k.v.push_back(0);
      double v = start + (target - start) * k.v[0];
      k.v = {IsAlpha(p) ? kMath.Clamp(v, 0, 1) : v};
    }
    // Runs from the last key back, because each key is fitted to a later one that is already
    // settled. The last key keeps the target itself.
    if (IsAngle(p)) {
      // Each key turns the short way to the one after it.
      for (size_t i = keys.size(); i-- > 1;) keys[i - 1].v[0] = kMath.AngCloser(keys[i - 1].v[0], keys[i].v[0]);
      // The third key is laid again as a fraction of the turn from the second to the fourth, once
      // those two are settled. With the second at 0, the fourth at 2 and a fraction of 1.2 it
      // lands on 2.4, past the fourth. The fraction is read from relative, since keys no longer
      // holds it.
      if (keys.size() >= 4 && !relative[2].v.empty()) {
        const double r = relative[2].v[0];
        keys[2].v[0] = keys[1].v[0] + r * (keys[3].v[0] - keys[1].v[0]);
      }
    }
    o.animate(name, std::move(keys));
  }
}

// Builds one key list per item, each starting a little after the one before, so that the change
// runs through the row. Nothing is played here. A count below 1 gives an empty result.
std::vector<eng::KeyList> LdAnim::Liquid(double time, int count, double minValue, double maxValue,
                                         double percentOverlay, bool oneWay, std::optional<double> smoothPercent,
                                         std::optional<double> smoothTime) const {
  if (percentOverlay < 0 || percentOverlay > 1)
    ld().LogTrace({"Warning: ld.Anim.Liquid percentOverlay wrong value parameter"});
  std::vector<eng::KeyList> out;
  if (count < 1) return out;
  const double p = percentOverlay, mn = minValue, mx = maxValue;
  // The length of one item's run, chosen so that the last one ends exactly at time. With time 10,
  // count 4 and overlay 0.5 it is 10 / 2.5 = 4: the runs start at 0, 2, 4 and 6, and the last ends
  // at 10. Overlay 0 puts them end to end, overlay 1 starts them together.
  const double a = time / ((1 - p + p / count) * count);
  for (int i = 1; i <= count; ++i) {
    const double s = (i - 1) * a * (1 - p), f = s + a;
    // Holds the minimum until the item's own turn. The added 0.01 keeps the second key later than
    // the first even for the first item, which starts at 0.
    eng::KeyList k = {{0, 3, {mn}}, {s + 0.01, 3, {mn}}};
    // Overshoots and settles: from 0 to 1 with smoothPercent 0.1 the value reaches 1.1, then falls
    // to 1 during the last smoothTime. If smoothTime does not fit before the end of the run, the
    // plain rise below is used.
    if (oneWay && smoothPercent && smoothTime && *smoothTime < f) {
      k.push_back({f - *smoothTime, 3, {mx + (mx - mn) * *smoothPercent}});
      k.push_back({f, 3, {mx}});
    } else if (oneWay) {
      k.push_back({f, 3, {mx}});
    } else {
      // Without oneWay the item peaks halfway through its run and returns to the minimum.
      k.push_back({s + a / 2, 3, {mx}});
      k.push_back({f, 3, {mn}});
    }
    out.push_back(std::move(k));
  }
  return out;
}

eng::KeyList LdAnim::Spiral(eng::Point2 p0, eng::Point2 p1, double Rot, double T, int N) const {
  // Zero turns are read as one full turn. A negative count is kept and winds the other way.
  if (Rot == 0) Rot = 1;
  if (N < 1) N = kSpiralSteps;
  auto [start, radius] = kMath.AngGip(p0.x, p0.y, p1.x, p1.y);
  eng::KeyList keys;
  for (int n = 1; n <= N + 1; ++n) {
    // u runs from 0 to 1 over N steps. The radius shrinks evenly with it, and at u = 1 it is 0, so
    // the last key is p1 itself however many turns were made.
    const double u = static_cast<double>(n - 1) / N;
    const double r = radius * (1 - u), phi = start + kTwoPi * Rot * u;
    keys.push_back({u * T, 0, {p1.x - r * std::cos(phi), p1.y + r * std::sin(phi)}});
  }
  return keys;
}

// Both fades run over the same time. They start from alpha 1 and 0 whatever the objects show at
// the moment.
void LdAnim::SwitchByAlpha(const std::string& obj1, const std::string& obj2, double time, bool linear) {
  eng::Obj(obj1).animate(eng::ch::kAlpha, {{0, 0, {1}}, {time, linear ? 0 : 1, {0}}});
  eng::Obj(obj2).animate(eng::ch::kAlpha, {{0, 0, {0}}, {time, linear ? 0 : 2, {1}}});
}

// The fade time shrinks with the way left to go. With top 1, full time 0.3 and a current alpha of
// 0.6, switching on takes 0.12 and switching off 0.18. The result is the full time even so, while
// func_end comes at the end of the actual fade.
double LdAnim::Light(const std::string& obj, bool on, std::optional<double> alp_max, std::optional<double> time,
                     Callback func_end) {
  const double top = alp_max.value_or(1), full = time.value_or(0.3);
  if (!Present(obj, "Light", func_end)) return full;
  eng::Obj o(obj);
  const double cur = o.alpha();
  // A fade towards a top below the current alpha takes no time.
  double t = top != 0 ? (on ? (top - cur) : cur) * full / top : 0;
  if (t < 0) t = 0;
  o.animate(eng::ch::kAlpha, {{0, 0, {cur}}, {t, 2, {on ? top : 0}}}, End(std::move(func_end)));
  return full;
}

namespace {
double ScaleOn(const std::string& obj, int channel, double sx, double sy, Callback func_end,
               std::optional<double> t, int interpolation) {
  eng::Obj o(obj);
  const double cx = o.scale_x(), cy = o.scale_y();
  double d;
  if (channel == 4)
    d = std::fabs(cx - sx);
  else if (channel == 5)
    d = std::fabs(cy - sy);
  else
    d = std::max(std::fabs(cx - sx), std::fabs(cy - sy));
  // Without a given time, the change in scale serves as the duration: from 1 to 1.5 takes 0.5.
  // When both axes change, the larger difference counts.
  const double dur = t.value_or(d);
  if (!Present(obj, "Scale", func_end)) return dur;
  eng::KeyList keys;
  if (channel == 4)
    keys = {{0, 0, {cx}}, {dur, interpolation, {sx}}};
  else if (channel == 5)
    keys = {{0, 0, {cy}}, {dur, interpolation, {sy}}};
  else
    keys = {{0, 0, {cx, cy}}, {dur, interpolation, {sx, sy}}};
  o.animate(channel, std::move(keys), End(std::move(func_end)));
  return dur;
}
}  // namespace

double LdAnim::Scale(const std::string& obj, double scale, Callback func_end, std::optional<double> t,
                     int interpolation) {
  // From x scale 1 and y scale 3 to 1.5 the time is therefore 0.5, where the larger difference in
  // ScaleOn would give 1.5.
  eng::Obj o(obj);
  // The default time follows the x scale alone.
  if (!t) t = std::fabs(o.scale_x() - scale);
  return ScaleOn(obj, 6, scale, scale, std::move(func_end), t, interpolation);
}

double LdAnim::ScaleX(const std::string& obj, double scale, Callback func_end, std::optional<double> t,
                      int interpolation) {
  return ScaleOn(obj, 4, scale, 0, std::move(func_end), t, interpolation);
}

double LdAnim::ScaleY(const std::string& obj, double scale, Callback func_end, std::optional<double> t,
                      int interpolation) {
  return ScaleOn(obj, 5, 0, scale, std::move(func_end), t, interpolation);
}

double LdAnim::ScaleXY(const std::string& obj, double scale_x, double scale_y, Callback func_end,
                       std::optional<double> t, int interpolation) {
  return ScaleOn(obj, 6, scale_x, scale_y, std::move(func_end), t, interpolation);
}

// Missing settings are written into the caller's params and stay there for the next call. The
// computed duration is not stored, so a reused params gets a fresh one for its new distance.
double LdAnim::Fly(const std::string& obj, FlyParams& params) {
  FlyParams& p = params;
  if (!p.speed) p.speed = 2000;
  if (!p.speed_pow) p.speed_pow = 0.5;
  if (!p.interpolation) p.interpolation = 2;
  if (!p.pause) p.pause = 0;
  // Drawn anew on each call, replacing axis curves set by the caller.
  if (p.interpolation_rnd) {
    p.interpolation_x = eng::RandInt(0, 3);
    p.interpolation_y = eng::RandInt(0, 3);
  }
  // Without a full target nothing moves and func_end is not called.
  if (!p.pos_x || !p.pos_y) {
    eng::Log("ld.Anim.Fly: the target needs pos_x and pos_y");
    return 0;
  }
  if (!Present(obj, "Fly", p.func_end)) return p.t.value_or(0);
  eng::Obj o(obj);
  const double x0 = o.x(), y0 = o.y(), pause = *p.pause;
  // With the defaults the time is the square root of distance / 2000: a distance of 500 takes 0.5
  // and 2000 takes 1, so four times the way takes twice as long.
  const double d = p.t ? *p.t : std::pow(kMath.Len(x0, y0, *p.pos_x, *p.pos_y) / *p.speed, *p.speed_pow);
  // Different curves per axis need two separate animations. The end action hangs on y alone, so it
  // runs once.
  if (p.interpolation_x || p.interpolation_y) {
    const int ix = p.interpolation_x.value_or(*p.interpolation), iy = p.interpolation_y.value_or(*p.interpolation);
    o.animate(eng::ch::kX, {{0, 0, {x0}}, {pause, 0, {x0}}, {pause + d, ix, {*p.pos_x}}});
    o.animate(eng::ch::kY, {{0, 0, {y0}}, {pause, 0, {y0}}, {pause + d, iy, {*p.pos_y}}}, End(p.func_end));
  } else {
    o.animate(eng::ch::kPos, {{0, 0, {x0, y0}}, {pause, 0, {x0, y0}}, {pause + d, *p.interpolation, {*p.pos_x, *p.pos_y}}},
              End(p.func_end));
  }
  // The pause is not included: with a pause of 1 and a flight of 0.5 the object arrives at 1.5 and
  // the result is 0.5.
  return d;
}

// Turns the short way to the normalized end angle. Like Fly, it leaves the defaults it used in the
// caller's params.
double LdAnim::AngNorm(const std::string& obj, double ang_end, Callback func_end, AngNormParams& params) {
  AngNormParams& p = params;
  if (!p.speed) p.speed = 8;
  if (!p.speed_pow) p.speed_pow = 0.75;
  if (!p.interpolation) p.interpolation = 3;
  const double target = kMath.AngNorm(ang_end);
  eng::Obj o(obj);
  const double start = kMath.AngCloser(kMath.AngNorm(o.angle()), target);
  // With the defaults a turn of 8 takes 1 and a turn of 0.5 takes 0.0625 to the power 0.75, which
  // is 0.125.
  const double d = p.t ? *p.t : std::pow(std::fabs(target - start) / *p.speed, *p.speed_pow);
  if (!Present(obj, "AngNorm", func_end)) return d;
  o.animate(eng::ch::kAngle, {{0, 0, {start}}, {d, *p.interpolation, {target}}}, End(std::move(func_end)));
  return d;
}

double LdAnim::AngNorm(const std::string& obj, double ang_end, Callback func_end) {
  AngNormParams p;
  return AngNorm(obj, ang_end, std::move(func_end), p);
}

void LdAnim::ObjLevitationStart(const std::string& obj, const LevitationConfig& config) {
  // The copy is what ObjLevitationStop reads to learn which channels to stop.
  levitation_[obj] = config;
  for (const auto& [channel, rec] : config) ObjLevitation(obj, channel, rec, true);
}

// False means that levitation was never started for this name. The stored config is kept after
// stopping, so Levitation still returns it, and a second stop gives true as well.
bool LdAnim::ObjLevitationStop(const std::string& obj) {
  auto it = levitation_.find(obj);
  if (it == levitation_.end()) return false;
  eng::Obj o(obj);
  if (!o.exists()) return true;
  for (const auto& [channel, rec] : it->second) {
    // ObjLevitation plays "scale" as two separate channels, so they must be stopped under those
    // two names.
    if (channel == "scale") {
      o.stop_animation("scale_x");
      o.stop_animation("scale_y");
    } else {
      o.stop_animation(channel);
    }
  }
  return true;
}

const LevitationConfig* LdAnim::Levitation(const std::string& obj) const {
  auto it = levitation_.find(obj);
  return it == levitation_.end() ? nullptr : &it->second;
}

// Plays one swing and, when it ends, starts the next from its own end handler with a new random
// time and range. The chain ends by itself once the object no longer exists.
void LdAnim::ObjLevitation(const std::string& obj, const std::string& channel, const LevitationRecord& rec,
                           bool random_step) {
  if (channel == "scale") {
    ObjLevitation(obj, "scale_x", rec, random_step);
    ObjLevitation(obj, "scale_y", rec, random_step);
    return;
  }
  eng::Obj o(obj);
  if (!o.exists()) return;
  eng::Prop prop;
  if (!PropOf(channel, prop)) {
    eng::Log("ld.Anim.ObjLevitation: unknown channel " + channel);
    return;
  }
  const double T = eng::RandUniform(rec.t_min, rec.t_max);
  const double d = eng::RandUniform(rec.delta_min, rec.delta_max);
  const double v = Current(o, prop);
  // Up, back, down and back in four equal parts. With v = 100, d = 3 and T = 4 the value is 103 at
  // 1, 100 at 2, 97 at 3 and 100 at 4. Ending on v matters: the next swing reads its centre from
  // the object, which would otherwise drift.
  eng::KeyList keys = {{0, 0, {v}}, {0.25 * T, 2, {v + d}}, {0.5 * T, 1, {v}}, {0.75 * T, 2, {v - d}}, {T, 1, {v}}};
  // The first swing may begin at a later quarter, so that objects started together do not move in
  // step. With k = 3 the keys left are v, v - d and v, timed anew from 0. At least two keys remain
  // and the last is still v.
  if (random_step) {
    const int k = eng::RandInt(1, 4);
    keys.erase(keys.begin(), keys.begin() + (k - 1));
    for (size_t i = 0; i < keys.size(); ++i) keys[i].t = 0.25 * T * static_cast<double>(i);
    // Puts the object on the first remaining key, which for k = 2 or 4 is not its present value.
    SetNow(o, prop, keys[0].v[0]);
  }
  o.animate(channel, std::move(keys), [obj, channel, rec] { ld().Anim.ObjLevitation(obj, channel, rec, false); });
}

void LdAnim::Need(const std::string& anim_obj, const std::string& anim_func, const eng::Value& bbt_need) {
  // Taken before the animation starts and released after the message or function has run, so the
  // lock covers both.
  SharedLock lock = TakeShared();
  ld().AnimPlay(anim_obj, anim_func, [bbt_need, lock] {
    if (bbt_need.is_fn())
      bbt_need();
    else if (bbt_need.is_string())
      ld().ShowBbt(bbt_need.str());
    lock->Release();
  });
}

void LdAnim::PlayCheck(const std::string& anim_obj, const std::string& anim_func, const std::string& sfx) {
  eng::Obj o(anim_obj);
  if (!o.exists()) {
    eng::Log("ld.Anim.PlayCheck: no object " + anim_obj);
    return;
  }
  // An animation still running is left to finish, and leaving before the sound keeps repeated
  // calls from playing it again.
  if (o.playing()) return;
  if (!sfx.empty()) SoundSfx(sfx);
  o.play(anim_func);
}

void LdAnim::PlayFromStatic(const std::string& obj, const std::string& anmfunc_play, const std::string& anmfunc_after,
                            Callback func_after, bool donotlock) {
  // With donotlock the pointer stays empty, which the handler tests before releasing.
  SharedLock lock = donotlock ? nullptr : TakeShared();
  ld().AnimPlay(obj, anmfunc_play, [obj, anmfunc_after, func_after, lock] {
    if (eng::Exists(obj)) eng::O(obj).play(anmfunc_after);
    // Runs once the second animation has been started, not when it ends, and still under the lock.
    if (func_after) func_after();
    if (lock) lock->Release();
  });
}

// Puts a new node between the object and each of its children, and moves the tag to that node. The
// tag is the last part of the child's resource path, so "a/b/door" gives "door".
void LdAnim::ReTag(const std::string& anim) {
  eng::Obj a(anim);
  if (!a.exists()) {
    eng::Log("ld.Anim.ReTag: no object " + anim);
    return;
  }
  a.input(true);
  for (const eng::Obj& child : a.children()) {
    const std::string& n = child.name();
    // "spr_door" becomes "obj_door"; a name without that prefix just gets "obj_" in front.
    const std::string node = n.rfind("spr_", 0) == 0 ? "obj_" + n.substr(4) : "obj_" + n;
    const std::string res = child.res();
    const size_t slash = res.rfind('/');
    eng::Obj holder = eng::Create(eng::Kind::Node, node, a);
    // If the node could not be made, the child stays where it was with its own tag and position.
    if (!holder.exists()) continue;
    child.attach(holder);
    holder.tag(slash == std::string::npos ? res : res.substr(slash + 1)).pos(0, 0);
    // The child's tag is cleared so that only the holder carries one, and the child sits at the
    // holder's origin.
    eng::Obj(child).tag("").pos(0, 0);
  }
}

}  // namespace game
