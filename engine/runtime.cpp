/*
 * Runs everything that takes simulated time as jobs, kept in one list per group. The start and
 * play calls build a job and hand it to Add, which stamps its order and ties it to its object.
 * Frame then advances the jobs, gathers those that reached their length and finishes them group by
 * group, calling their end handlers through run_. Stopping or replacing a job marks it dead, and
 * Frame takes dead jobs out once its handlers have run. Deletions reported by the scene come in
 * through ObjectGone, which lets go of jobs and cursor followers.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <cmath>

#include "engine/scene.h"
#include "engine/trace.h"

namespace eng {

namespace {
// Slack for rounding in times and frame counts: a job at 0.9999999999 of a length of 1 is due, and
// a frame product just under 3 counts as frame 3.
constexpr double kEps = 1e-9;

// Maps the share u of a span, 0 to 1, to the share of the change made by then. Each curve gives 0
// at 0 and 1 at 1, so the key values themselves are met whatever the curve. At u = 0.25 the cases
// 1, 2 and 3 give 0.0625, 0.4375 and 0.125; any other number is linear.
double Curve(int interp, double u) {
  switch (interp) {
    case 1: return u * u;
    case 2: return 1 - (1 - u) * (1 - u);
    // The halves meet: at u = 0.5 both formulas give 0.5, so there is no jump.
    case 3: return u < 0.5 ? 2 * u * u : 1 - 2 * (1 - u) * (1 - u);
    default: return u;
  }
}
}  // namespace

// A plain sum loses the low bits of a small step added to a large total. They are gathered in err_
// and added back when the value is read.
Elapsed& Elapsed::operator+=(double d) {
  double s = sum_ + d;
  // The rounded sum minus the larger term is what was really added; the smaller term less that is
  // what rounding dropped. It needs the old sum_, so it comes before the assignment.
  err_ += std::fabs(sum_) >= std::fabs(d) ? (sum_ - s) + d : (d - s) + sum_;
  sum_ = s;
  return *this;
}

// One shared property is enough: x and y together overlap y alone. A channel without properties
// overlaps nothing.
bool Channel::Overlaps(const Channel& o) const {
  for (Prop a : props)
    for (Prop b : o.props)
      if (a == b) return true;
  return false;
}

// An unknown number, 2 among them, returns false and leaves out as it was.
bool ChannelFromNumber(int n, Channel& out) {
  switch (n) {
    case 0: out.props = {Prop::X}; return true;
    case 1: out.props = {Prop::Y}; return true;
    case 3: out.props = {Prop::X, Prop::Y}; return true;
    case 4: out.props = {Prop::ScaleX}; return true;
    case 5: out.props = {Prop::ScaleY}; return true;
    case 6: out.props = {Prop::ScaleX, Prop::ScaleY}; return true;
    case 7: out.props = {Prop::Angle}; return true;
    case 8: out.props = {Prop::Alpha}; return true;
    case 9: out.props = {Prop::R}; return true;
    case 10: out.props = {Prop::G}; return true;
    case 11: out.props = {Prop::B}; return true;
    case 12: out.props = {Prop::R, Prop::G, Prop::B}; return true;
    default: return false;
  }
}

// Names that have a number go through ChannelFromNumber, so both ways of naming a channel give the
// same properties. The depth and crop channels have no number and are listed apart. The match is
// exact, and out is left alone when it fails.
bool ChannelFromName(const std::string& name, Channel& out) {
  static const std::pair<const char*, int> kNumbered[] = {
      {"pos_x", 0},   {"x", 0},      {"pos_y", 1},     {"y", 1},      {"pos_xy", 3},  {"pos", 3},
      {"scale_x", 4}, {"scale_y", 5}, {"scale_xy", 6}, {"scale", 6},  {"ang", 7},     {"angle", 7},
      {"alp", 8},     {"alpha", 8},   {"color_r", 9},  {"color_g", 10}, {"color_b", 11}, {"color", 12}};
  for (const auto& [n, c] : kNumbered)
    if (name == n) return ChannelFromNumber(c, out);
  static const std::pair<const char*, Prop> kNamed[] = {{"z", Prop::Z},
                                                        {"croprect_x", Prop::CropX},
                                                        {"croprect_y", Prop::CropY},
                                                        {"croprect_w", Prop::CropW},
                                                        {"croprect_h", Prop::CropH}};
  for (const auto& [n, p] : kNamed)
    if (name == n) {
      out.props = {p};
      return true;
    }
  return false;
}

double GetProp(const Object& o, Prop p) {
  switch (p) {
    case Prop::X: return o.x;
    case Prop::Y: return o.y;
    case Prop::ScaleX: return o.scale_x;
    case Prop::ScaleY: return o.scale_y;
    case Prop::Angle: return o.angle;
    case Prop::Alpha: return o.alpha;
    case Prop::R: return o.r;
    case Prop::G: return o.g;
    case Prop::B: return o.b;
    case Prop::Z: return o.z;
    case Prop::CropX: return o.extra->crop.x;
    case Prop::CropY: return o.extra->crop.y;
    case Prop::CropW: return o.extra->crop.w;
    case Prop::CropH: return o.extra->crop.h;
    case Prop::Count: break;
  }
  return 0;
}

void SetProp(Object& o, Prop p, double v) {
  switch (p) {
    case Prop::X: o.x = v; break;
    case Prop::Y: o.y = v; break;
    case Prop::ScaleX: o.scale_x = v; break;
    case Prop::ScaleY: o.scale_y = v; break;
    case Prop::Angle: o.angle = v; break;
    case Prop::Alpha: o.alpha = v; break;
    case Prop::R: o.r = v; break;
    case Prop::G: o.g = v; break;
    case Prop::B: o.b = v; break;
    case Prop::Z: o.z = v; break;
    // Setting one side of the crop also switches cropping on, with the other three sides as they
    // stand.
    case Prop::CropX: o.extra.mut().crop.x = v; o.crop_on = true; break;
    case Prop::CropY: o.extra.mut().crop.y = v; o.crop_on = true; break;
    case Prop::CropW: o.extra.mut().crop.w = v; o.crop_on = true; break;
    case Prop::CropH: o.extra.mut().crop.h = v; o.crop_on = true; break;
    case Prop::Count: break;
  }
}

const char* SoundChannelName(SoundChannel c) {
  switch (c) {
    case SoundChannel::Effect: return "sfx";
    case SoundChannel::Ambience: return "env";
    case SoundChannel::Music: return "soundtrack";
    case SoundChannel::Voice: return "voice";
  }
  return "sfx";
}

// Tries each channel against SoundChannelName, so the spellings live in one place. A new channel
// must be added to this list too, or its name is not found.
bool SoundChannelFromName(const std::string& s, SoundChannel& out) {
  for (SoundChannel c : {SoundChannel::Effect, SoundChannel::Ambience, SoundChannel::Music, SoundChannel::Voice})
    if (s == SoundChannelName(c)) {
      out = c;
      return true;
    }
  return false;
}

const char* FlightTypeName(FlightType t) {
  switch (t) {
    case FlightType::SceneToInventory: return "scene_to_inventory";
    case FlightType::InventoryToCursor: return "inventory_to_cursor";
    case FlightType::CursorToInventory: return "cursor_to_inventory";
    case FlightType::SceneToTask: return "scene_to_task";
  }
  return "scene_to_inventory";
}

// Works like SoundChannelFromName: the list must hold every type that can be named, and out keeps
// its value when nothing matches.
bool FlightTypeFromName(const std::string& s, FlightType& out) {
  for (FlightType t : {FlightType::SceneToInventory, FlightType::InventoryToCursor, FlightType::CursorToInventory,
                       FlightType::SceneToTask})
    if (s == FlightTypeName(t)) {
      out = t;
      return true;
    }
  return false;
}

// ---------------------------------------------------------------------------

struct Runtime::Job {
  // The lists own jobs through pointers to Job, while the derived jobs hold vectors and strings;
  // deleting them that way needs a virtual destructor.
  virtual ~Job() = default;
  Group group = kTimers;
  // Start order across all groups, from 1. It settles ties in DueBefore and serves as the id of a
  // sound.
  uint64_t seq = 0;
  uint64_t serial = 0;  // 0: tied to no object
  Object* obj = nullptr;  // the object of `serial`, until it is deleted
  uint64_t born = 0;    // frame in which it was made; it first runs in the next
  Elapsed t;
  double length = 0;
  bool endless = false;
  bool background = false;  // never keeps Settle waiting
  bool paused = false;
  // Set anew by Advance. It stays set while a job that came due is paused or frozen before it
  // could finish.
  bool due = false;
  bool dead = false;
  // Seconds past the length when the job came due; the first sort key of DueBefore.
  double over = 0;
  Handler end;
};

struct Runtime::AnimJob : Job {
  Channel ch;
  KeyList keys;
  AnimOptions opt;
  // The object's values when the animation started, one for each property of ch; added to the keys
  // when the animation is relative.
  std::vector<double> base;
};

struct Runtime::TimerJob : Job {
  bool clock = false;  // counts up, never ends
  double start = 0;
};

struct Runtime::SpriteJob : Job {
  Sequence seqinfo;
};

struct Runtime::VideoJob : Job {};

struct Runtime::SoundJob : Job {
  SoundInfo info;
};

struct Runtime::FlightJob : Job {
  FlightType type = FlightType::SceneToInventory;
  // 0 when there is no target, or once it has been deleted; `to` then stays as it is.
  uint64_t target = 0;
  Point2 from;
  Point2 to;  // the target's last known world position
  double from_sx = 1, from_sy = 1, to_scale = 1;
  int show = 0;
};

Runtime::Runtime(Scene& scene, Trace& trace, std::function<void(const Handler&, const std::string&)> run)
    : scene_(scene), trace_(trace), run_(std::move(run)) {
  scene_.AddDeleteListener([this](Object& o) { ObjectGone(o); });
}

// Defined here because Job is only declared in the header, and the lists can't destroy a type that
// is not complete.
Runtime::~Runtime() = default;

// Takes ownership of a job whose group and serial are already set: the group picks the list, the
// serial the object. The pointer is returned because the caller's own is empty after the move; it
// holds only until the job is taken out of its list.
template <class J>
J* Runtime::Add(std::unique_ptr<J> job) {
  job->seq = ++seq_;
  job->born = frame_;
  // Every deletion is reported (ObjectGone), so the object need not be
  // looked up by its serial on every frame.
  job->obj = job->serial ? scene_.BySerial(job->serial) : nullptr;
  // Lets ObjectGone pass over objects that no job or follower ever referred to. The mark is not
  // taken back here, so it means that something may refer to the object, not that something does.
  if (job->obj) job->obj->watched = true;
  J* raw = job.get();
  jobs_[job->group].push_back(std::move(job));
  return raw;
}

// Accepts null, so the result of a Find method can be passed straight in. The end handler does not
// run.
void Runtime::Kill(Job* j) {
  if (j) j->dead = true;
}

// Ends the object's own jobs without their end handlers, and stops it following the cursor. The
// object must still be whole at this point, as its world position is read for flights heading to
// it.
void Runtime::ObjectGone(Object& o) {
  if (!o.watched) return;
  for (auto& group : jobs_)
    for (auto& j : group) {
      if (j->serial == o.serial) {
        j->dead = true;
        j->obj = nullptr;
      }
      // A flight whose target goes still lands, where the target was.
      if (j->group == kFlights) {
        auto* f = static_cast<FlightJob*>(j.get());
        if (f->target == o.serial) {
          f->to = scene_.WorldPos(o);
          f->target = 0;
        }
      }
    }
  followers_.erase(std::remove_if(followers_.begin(), followers_.end(),
                                  [&](const auto& f) { return f.first == o.serial; }),
                   followers_.end());
}

// Frame runs these before it advances any job. A call queued from within such a call waits for the
// frame after.
void Runtime::NextFrame(std::function<void()> f) { next_frame_.push_back(std::move(f)); }

// Frame and Busy have tests of their own for the same question, so a new reason to hold a job back
// has to go into all three.
bool Runtime::JobRuns(const Job& j) const {
  if (j.dead || j.paused) return false;
  if (j.serial == 0) return true;
  return j.obj && scene_.Running(*j.obj);
}

namespace {
// A key's value for the i-th property: its last value stands for the rest.
double KeyValue(const Key& k, size_t i) { return k.v.empty() ? 0 : k.v[std::min(i, k.v.size() - 1)]; }

// Gives one value per property, as ApplyAnim indexes them: for n = 3, a key with the single value
// 5 gives 5, 5, 5.
std::vector<double> KeyValues(const Key& k, size_t n) {
  std::vector<double> v(n, 0);
  for (size_t i = 0; i < n; ++i) v[i] = KeyValue(k, i);
  return v;
}

// Needs at least one entry in v for each property of ch, and one in base when relative.
void ApplyAnim(Object& o, const Channel& ch, const std::vector<double>& v, const std::vector<double>& base,
               bool relative) {
  for (size_t i = 0; i < ch.props.size(); ++i) SetProp(o, ch.props[i], v[i] + (relative ? base[i] : 0));
}

// Without keys there is no value to set: the animation only waits. Runs on
// every frame of every animation, so it samples without a buffer.
void ApplyKeys(Object& o, const Channel& ch, const KeyList& keys, double t, const std::vector<double>& base,
               bool relative) {
  if (keys.empty()) return;
  const Key* a = &keys.front();
  const Key* b = nullptr;
  double u = 0;
  // Up to the first key, that key's value holds. The test is negated, so a time that is not a
  // number goes on to the last key.
  if (!(t <= keys.front().t)) {
    // Stands unless a later key is found below: past the end, the last key holds.
    a = &keys.back();
    // Relies on the keys being sorted by time, as Animate leaves them. With keys at 0, 1 and 3 and
    // t = 2, the span runs from 1 to 3 and its share is 0.5.
    for (size_t i = 1; i < keys.size(); ++i)
      if (t < keys[i].t) {
        a = &keys[i - 1];
        b = &keys[i];
        double span = b->t - a->t;
        // The curve is that of the key being reached, so the first key's interp has no effect.
        u = span > 0 ? Curve(b->interp, (t - a->t) / span) : 1;
        break;
      }
  }
  for (size_t i = 0; i < ch.props.size(); ++i) {
    double v = KeyValue(*a, i);
    if (b) v += (KeyValue(*b, i) - v) * u;
    SetProp(o, ch.props[i], v + (relative ? base[i] : 0));
  }
}
}  // namespace

// Moves one job on by dt and shows the result on its object, if it has one. It runs no handler;
// Frame counts on that. The casts rely on each job's group matching its type, as set where the job
// is made.
void Runtime::Advance(Job& j, double dt) {
  Object* o = j.obj;
  switch (j.group) {
    case kAnims: {
      auto& a = static_cast<AnimJob&>(j);
      a.t += dt;
      double t = a.t;
      // Only the time used for sampling wraps, while the job's own keeps growing: at 5 s in a loop
      // of 2 s the keys are read at 1 s.
      if (a.opt.loop && a.length > 0) t = std::fmod(t, a.length);
      if (o) ApplyKeys(*o, a.ch, a.keys, t, a.base, a.opt.relative);
      break;
    }
    case kTimers: {
      auto& tm = static_cast<TimerJob&>(j);
      tm.t += dt;
      break;
    }
    case kSprites: {
      auto& s = static_cast<SpriteJob&>(j);
      s.t += dt;
      if (o) {
        // Counted in doubles: a scene's frame rate may be anything positive.
        double f = std::floor(s.t * s.seqinfo.fps + kEps);
        // With 8 frames, a count of 19 shows frame 3 in a loop; without one the clamp below holds
        // it at 7. No frames at all gives 0.
        if (j.endless && s.seqinfo.frames > 0) f = std::fmod(f, s.seqinfo.frames);
        o->frame = ToInt(std::clamp(f, 0.0, std::max(0.0, s.seqinfo.frames - 1.0)), 0, INT_MAX, 0);
      }
      break;
    }
    case kVideos: {
      j.t += dt;
      if (o) o->video_loop = j.endless;
      // Here the job's time itself wraps, unlike that of sprites, so a loop switched off later
      // ends with the pass under way.
      if (j.endless && j.length > 0) j.t = std::fmod(j.t, j.length);
      if (o) o->frame = VideoFrameAt(*o, j.t);
      break;
    }
    case kSounds: {
      auto& s = static_cast<SoundJob&>(j);
      s.t += dt;
      // Wraps before the copy below, so that Sounds reports the place within the pass.
      if (s.endless && s.length > 0) s.t = std::fmod(s.t, s.length);
      s.info.t = s.t;
      break;
    }
    case kFlights: {
      auto& f = static_cast<FlightJob&>(j);
      f.t += dt;
      Object* target = f.target ? scene_.BySerial(f.target) : nullptr;
      if (!o) break;
      // The destination is read again each frame, so the flight bends after a moving cursor or
      // target. Without a target it keeps the last known point.
      if (f.type == FlightType::InventoryToCursor)
        f.to = cursor_;
      else if (target)
        f.to = scene_.WorldPos(*target);
      Point2 to = f.to;
      // A flight of no length is at its destination at once.
      double u = f.length > 0 ? std::min(1.0, f.t / f.length) : 1;
      double e = Curve(3, u);
      // Both ends are world positions; Place turns the result into the parent's terms. From x 0 to
      // 100, a quarter of the time gives e = 0.125 and x = 12.5.
      Place(*o, {f.from.x + (to.x - f.from.x) * e, f.from.y + (to.y - f.from.y) * e});
      if (f.type == FlightType::CursorToInventory) {
        o->scale_x = f.from_sx + (f.to_scale - f.from_sx) * e;
        o->scale_y = f.from_sy + (f.to_scale - f.from_sy) * e;
      }
      break;
    }
    default: break;
  }
  // Asked anew each frame: a seek or a loop flag may have changed the answer.
  j.due = !j.endless && j.t + kEps >= j.length;
  // At a length of 1 and a time of 1.25 this is 0.25, which puts the job ahead of one in its group
  // that ran over by 0.1.
  if (j.due) j.over = j.t - j.length;
}

// Marks the job dead first and calls its handler last. The handler thus finds the object in its
// end state, and can start a new timer, animation or video on it without meeting this job in the
// Find methods.
void Runtime::Finish(Job& j) {
  j.dead = true;
  Object* o = j.obj;
  std::string what;
  switch (j.group) {
    case kAnims: {
      auto& a = static_cast<AnimJob&>(j);
      // A job may come due a hair before its last key, within kEps, so the final values are set
      // outright.
      if (o && !a.keys.empty()) ApplyAnim(*o, a.ch, KeyValues(a.keys.back(), a.ch.props.size()), a.base, a.opt.relative);
      what = "animation end of ";
      break;
    }
    case kTimers:
      what = "timer end of ";
      break;
    case kSprites: {
      auto& s = static_cast<SpriteJob&>(j);
      if (o) {
        o->frame = std::max(0, s.seqinfo.frames - 1);
        o->anim_playing = false;
      }
      what = "sprite animation end of ";
      break;
    }
    case kVideos:
      if (o) o->frame = VideoFrames(*o);
      what = "video end of ";
      break;
    case kSounds:
      what = "sound end of " + static_cast<SoundJob&>(j).info.path;
      break;
    case kFlights: {
      auto& f = static_cast<FlightJob&>(j);
      Object* target = f.target ? scene_.BySerial(f.target) : nullptr;
      // The flight ends here, but the object stays on the cursor as a follower, which CursorMoved
      // then moves. It is placed now because the cursor may not move again for a while.
      if (o && f.type == FlightType::InventoryToCursor) {
        Place(*o, cursor_);
        followers_.emplace_back(o->serial, o->name);
        o->watched = true;
      } else if (o) {
        Place(*o, target ? scene_.WorldPos(*target) : f.to);
      }
      if (o && f.type == FlightType::CursorToInventory) o->scale_x = o->scale_y = f.to_scale;
      // A target meant to appear with the arrival stays as it was until the landing.
      if (target && f.show == 1) target->visible = true;
      what = "flight end of ";
      break;
    }
    default: break;
  }
  if (o) what += o->name;
  if (j.end) run_(j.end, what);
}

// The order of what falls due in one frame: the one that ran over most
// first, then start order. Overruns are compared in whole nanoseconds so that
// the order is strict and the same on every run.
bool Runtime::DueBefore(const Job* a, const Job* b) {
  // Overruns of 0.02 and 0.0200000001 s both round to 20000000 and fall back on start order.
  // Comparing with a tolerance instead would not give the consistent order that std::sort needs.
  auto key = [](const Job* j) { return std::llround(j->over * 1e9); };
  if (key(a) != key(b)) return key(a) > key(b);
  return a->seq < b->seq;
}

// Works in three steps: deferred calls, then advancing all the jobs, then finishing those due.
// Groups finish in the order of the Group enum, timers first and flights last, so an overrun is
// compared only within its group.
void Runtime::Frame(double dt) {
  ++frame_;
  now_ += dt;
  // Deferred calls queued before this frame.
  auto calls = std::move(next_frame_);
  // A moved-from vector has no promised content, so it is emptied outright. Calls queued from here
  // on belong to the next frame.
  next_frame_.clear();
  for (auto& c : calls) run_(Handler{c, ""}, "next-frame call");

  // Advancing runs no handler, so nothing is added, removed, paused or
  // switched off meanwhile: whether a parent runs is asked once for all the
  // jobs under it in a row.
  const Object* parent = nullptr;
  // The starting pair fits an object without a parent, which has nothing above it to hold it back.
  bool parent_runs = true;
  for (auto& group : jobs_)
    for (auto& j : group) {
      // Deferred calls ran after frame_ was raised, so a job they started carries this frame's
      // number and is not charged a dt it did not live through.
      if (j->born >= frame_ || j->dead || j->paused) continue;
      if (j->serial) {
        const Object* o = j->obj;
        if (!o || !o->active) continue;
        if (o->parent != parent) {
          parent = o->parent;
          parent_runs = !parent || scene_.Running(*parent);
        }
        if (!parent_runs) continue;
      }
      Advance(*j, dt);
    }
  // A handler may run frames of its own: a nested frame takes a list of its own.
  std::vector<Job*> due = std::move(due_);
  // Due jobs are gathered afresh for each group, as handlers of an earlier group may have killed
  // some. They go into a separate list because a handler may start a job in the same group, and
  // growing the vector would break a loop over it.
  for (int g = 0; g < kGroups; ++g) {
    due.clear();
    for (auto& j : jobs_[g])
      if (j->due && !j->dead) due.push_back(j.get());
    if (due.empty()) continue;
    std::sort(due.begin(), due.end(), DueBefore);
    // What an earlier callback paused or froze waits, though due, until it runs again.
    for (Job* j : due)
      if (j->due && JobRuns(*j)) Finish(*j);
  }
  due.clear();
  due_ = std::move(due);
  // Covers jobs killed by handlers as well as finished ones. Until this point dead jobs are still
  // in the lists, so whatever walks them has to skip them.
  for (auto& group : jobs_)
    group.erase(std::remove_if(group.begin(), group.end(), [](const auto& j) { return j->dead; }), group.end());
}

// A queued call counts as work. Paused and frozen jobs do not, since a wait for them might never
// end.
bool Runtime::Busy() const {
  if (!next_frame_.empty()) return true;
  for (const auto& group : jobs_)
    for (const auto& j : group) {
      if (j->dead || j->endless || j->background) continue;
      if (j->paused) continue;
      if (j->serial && (!j->obj || !scene_.Running(*j->obj))) continue;
      return true;
    }
  return false;
}

// --- property animation ---------------------------------------------------

void Runtime::Animate(Object& o, const Channel& ch, KeyList keys, AnimOptions opt, Handler end) {
  // One shared property ends the whole older animation: a new one on x also stops an older one on
  // x and y, and y stays where it had got to.
  for (auto& j : jobs_[kAnims]) {
    auto* a = static_cast<AnimJob*>(j.get());
    if (!a->dead && a->serial == o.serial && a->ch.Overlaps(ch)) a->dead = true;
  }
  // Keys at the same time keep the order given, which makes a jump: the value runs up to the first
  // of them and goes on from the last.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
  auto job = std::make_unique<AnimJob>();
  job->group = kAnims;
  job->serial = o.serial;
  job->ch = ch;
  job->opt = opt;
  job->length = keys.empty() ? 0 : std::max(0.0, keys.back().t);
  // A loop without length has nothing to repeat, so it ends on its first frame like any other
  // animation of length 0.
  job->endless = opt.loop && job->length > 0;
  // Must come before ApplyKeys changes the object. At x = 100, a relative key of 10 gives 110;
  // read afterwards, the base would already hold the 10.
  for (Prop p : ch.props) job->base.push_back(GetProp(o, p));
  job->keys = std::move(keys);
  job->end = std::move(end);
  // The job first advances in the next frame, so the starting values are shown now. If the first
  // key lies later than 0, its value is already the one shown.
  ApplyKeys(o, job->ch, job->keys, 0, job->base, opt.relative);
  Add(std::move(job));
}

// The object keeps the values it has reached. An animation that shares just one property with ch
// stops as a whole.
void Runtime::StopAnimation(Object& o, const Channel& ch) {
  for (auto& j : jobs_[kAnims]) {
    auto* a = static_cast<AnimJob*>(j.get());
    if (a->serial == o.serial && a->ch.Overlaps(ch)) a->dead = true;
  }
}

bool Runtime::Animating(const Object& o, Prop p) const {
  for (const auto& j : jobs_[kAnims]) {
    auto* a = static_cast<const AnimJob*>(j.get());
    if (a->dead || a->serial != o.serial) continue;
    for (Prop q : a->ch.props)
      if (q == p) return true;
  }
  return false;
}

// --- timers ---------------------------------------------------------------

Runtime::TimerJob* Runtime::FindTimer(const Object& o) const {
  // An object has at most one live timer or clock, since TimerStart and ClockStart kill the old
  // one first; the first match is therefore the one.
  for (const auto& j : jobs_[kTimers])
    if (!j->dead && j->serial == o.serial) return static_cast<TimerJob*>(j.get());
  return nullptr;
}

// Starting again replaces the running timer, whose end handler is not run. A time of 0 or less
// comes due in the first frame the timer runs, though timer_time keeps the value as given.
void Runtime::TimerStart(Object& o, double time, Handler end) {
  Kill(FindTimer(o));
  o.extra.mut().timer_time = time;
  auto job = std::make_unique<TimerJob>();
  job->group = kTimers;
  job->serial = o.serial;
  job->length = std::max(0.0, time);
  job->end = std::move(end);
  Add(std::move(job));
}

// Only pauses: the elapsed time is kept, TimerRemaining still reports what is left, and
// TimerResume goes on from there.
void Runtime::TimerStop(Object& o) {
  if (TimerJob* t = FindTimer(o)) t->paused = true;
}

void Runtime::TimerResume(Object& o) {
  if (TimerJob* t = FindTimer(o)) t->paused = false;
}

// A timer of 5 s that has run 2 s gives 3. No timer, or a clock, gives 0.
double Runtime::TimerRemaining(const Object& o) const {
  TimerJob* t = FindTimer(o);
  if (!t || t->clock) return 0;
  return std::max(0.0, t->length - t->t);
}

bool Runtime::TimerPlaying(const Object& o) const {
  TimerJob* t = FindTimer(o);
  return t && !t->paused;
}

void Runtime::TimerClearEnd(Object& o) {
  if (TimerJob* t = FindTimer(o)) t->end = Handler{};
}

void Runtime::TimerBackground(Object& o) {
  if (TimerJob* t = FindTimer(o)) t->background = true;
}

// A clock takes the object's one timer place, so it ends a running timer, and TimerStart ends a
// clock. Started at 10, ClockValue gives 12.5 after 2.5 s.
void Runtime::ClockStart(Object& o, double start) {
  Kill(FindTimer(o));
  auto job = std::make_unique<TimerJob>();
  job->group = kTimers;
  job->serial = o.serial;
  job->clock = true;
  job->endless = true;
  job->start = start;
  Add(std::move(job));
}

double Runtime::ClockValue(const Object& o) const {
  TimerJob* t = FindTimer(o);
  return t && t->clock ? t->start + t->t : 0;
}

// --- sprite animations ----------------------------------------------------

Runtime::SpriteJob* Runtime::FindSprite(const Object& o) const {
  for (const auto& j : jobs_[kSprites])
    if (!j->dead && j->serial == o.serial) return static_cast<SpriteJob*>(j.get());
  return nullptr;
}

namespace {
// An unknown name is traced and answered with a default Sequence, so the callers carry on with it.
Sequence SequenceOf(Trace& trace, const Object& o, const std::string& seq) {
  auto it = o.sequences.find(seq);
  if (it != o.sequences.end()) return it->second;
  trace.Write("sprite animation " + o.name + " has no sequence " + seq);
  return Sequence{};
}
}  // namespace

void Runtime::SpritePlay(Object& o, const std::string& seq, bool loop, Handler end, int from) {
  Kill(FindSprite(o));
  Sequence s = SequenceOf(trace_, o, seq);
  o.seq = seq;
  o.frame = std::clamp(from, 0, std::max(0, s.frames - 1));
  o.anim_playing = true;
  auto job = std::make_unique<SpriteJob>();
  job->group = kSprites;
  job->serial = o.serial;
  // The time has to match the starting frame, or the first advance would go back to frame 0. Frame
  // 24 at 12 frames a second starts at 2 s, and that much less is left to play.
  job->t = s.fps > 0 ? o.frame / s.fps : 0;
  job->seqinfo = s;
  job->length = s.Duration();
  job->endless = loop;
  job->end = std::move(end);
  Add(std::move(job));
}

void Runtime::SpriteSet(Object& o, const std::string& seq, int frame) {
  // A job left running would overwrite the frame set below on its next advance.
  Kill(FindSprite(o));
  Sequence s = SequenceOf(trace_, o, seq);
  o.seq = seq;
  o.frame = std::clamp(frame, 0, std::max(0, s.frames - 1));
  o.anim_playing = false;
}

// A looping sprite's time is not wrapped by Advance. Letting go at 5 s in a 2 s sequence sets it
// back to 1 s, leaving one more second; at 5 s it would be due at once.
void Runtime::SpriteLoop(Object& o, bool loop, Handler end) {
  SpriteJob* j = FindSprite(o);
  if (!j) return;
  // A loop let go ends with the pass under way, not at once.
  if (j->endless && !loop && j->length > 0) j->t = std::fmod(j->t, j->length);
  j->endless = loop;
  // An empty handler leaves the present one in place, so it can't be used to remove it.
  if (end) j->end = std::move(end);
}

void Runtime::SpriteStop(Object& o) {
  Kill(FindSprite(o));
  o.anim_playing = false;
}

// --- videos ---------------------------------------------------------------

Runtime::VideoJob* Runtime::FindVideo(const Object& o) const {
  for (const auto& j : jobs_[kVideos])
    if (!j->dead && j->serial == o.serial) return static_cast<VideoJob*>(j.get());
  return nullptr;
}

// A duration of 2.5 s at 30 frames a second gives 75. A product that is zero, negative or not
// finite gives 0, and large ones are capped so that they fit an int.
int VideoFrames(const Object& o) {
  double n = o.extra->video_duration * o.extra->video_fps;
  return n > 0 && std::isfinite(n) ? static_cast<int>(std::lround(std::min(n, 1e9))) : 0;
}

// A time that gives no finite frame shows frame 0.
int VideoFrameAt(const Object& o, double t) {
  double f = std::floor(t * o.extra->video_fps + kEps);
  return static_cast<int>(std::clamp(std::isfinite(f) ? f : 0.0, 0.0, static_cast<double>(VideoFrames(o))));
}

// Starts from frame 0 each time, even if the video is already playing; the earlier run's end
// handler is dropped with it.
void Runtime::VideoPlay(Object& o, bool loop, Handler end) {
  Kill(FindVideo(o));
  o.frame = 0;
  auto job = std::make_unique<VideoJob>();
  job->group = kVideos;
  job->serial = o.serial;
  job->length = std::max(0.0, o.extra->video_duration);
  job->endless = loop;
  job->end = std::move(end);
  o.video_loop = loop;
  Add(std::move(job));
}

void Runtime::VideoStop(Object& o) { Kill(FindVideo(o)); }

void Runtime::VideoPause(Object& o, bool paused) {
  if (VideoJob* v = FindVideo(o)) v->paused = paused;
}

// The object's flag is set even when no video runs. The time needs no wrapping here, as Advance
// keeps a looping video's time within the pass.
void Runtime::VideoLoop(Object& o, bool loop, Handler end) {
  o.video_loop = loop;
  VideoJob* v = FindVideo(o);
  if (!v) return;
  v->endless = loop;
  if (end) v->end = std::move(end);
}

void Runtime::VideoSeek(Object& o, int frame) {
  o.frame = std::clamp(frame, 0, VideoFrames(o));
  // Keeps the job in step: frame 60 at 30 frames a second puts it at 2 s. Otherwise the next
  // advance would bring the old frame back.
  if (VideoJob* v = FindVideo(o)) v->t = o.extra->video_fps > 0 ? o.frame / o.extra->video_fps : 0;
}

void Runtime::VideoBackground(Object& o) {
  if (VideoJob* v = FindVideo(o)) v->background = true;
}

// Without a video, both this and VideoPaused are false, so one is not the opposite of the other.
bool Runtime::VideoPlaying(const Object& o) const {
  VideoJob* v = FindVideo(o);
  return v && !v->paused;
}

bool Runtime::VideoPaused(const Object& o) const {
  VideoJob* v = FindVideo(o);
  return v && v->paused;
}

double Runtime::VideoTime(const Object& o) const {
  VideoJob* v = FindVideo(o);
  return v ? static_cast<double>(v->t) : 0.0;
}

// --- sounds ---------------------------------------------------------------

uint64_t Runtime::SoundPlay(const std::string& path, SoundChannel ch, bool loop, bool stream, double fade_in,
                            double length, Handler end) {
  // No serial is set, so a sound is tied to no object: it runs whatever is frozen, and deleting an
  // object does not end it. The same path may play several times at once.
  auto job = std::make_unique<SoundJob>();
  job->group = kSounds;
  job->length = std::max(0.0, length);
  job->endless = loop;
  // Music plays on behind the story: Settle never waits for it.
  job->background = ch == SoundChannel::Music;
  job->end = std::move(end);
  job->info.path = path;
  job->info.channel = ch;
  job->info.loop = loop;
  job->info.stream = stream;
  job->info.fade_in = fade_in;
  job->info.length = job->length;
  SoundJob* raw = Add(std::move(job));
  // The id can be filled in only after Add has given out the number. It comes from the count
  // shared by all jobs, so sound ids may have gaps.
  raw->info.id = raw->seq;
  return raw->seq;
}

void Runtime::SoundStop(const std::string& path, double) {
  for (auto& j : jobs_[kSounds])
    if (static_cast<SoundJob*>(j.get())->info.path == path) j->dead = true;
}

void Runtime::SoundStopChannel(SoundChannel ch, double) {
  for (auto& j : jobs_[kSounds])
    if (static_cast<SoundJob*>(j.get())->info.channel == ch) j->dead = true;
}

void Runtime::SoundPause(const std::string& path, bool paused) {
  for (auto& j : jobs_[kSounds]) {
    auto* s = static_cast<SoundJob*>(j.get());
    // The job's flag stops its time; the one in info is what Sounds reports. The two have to
    // change together.
    if (s->info.path == path) s->paused = s->info.paused = paused;
  }
}

void Runtime::SoundPauseAll(bool paused) {
  for (auto& j : jobs_[kSounds]) {
    auto* s = static_cast<SoundJob*>(j.get());
    s->paused = s->info.paused = paused;
  }
}

// A paused sound still counts here, while ChannelPlaying leaves it out.
bool Runtime::SoundPlaying(const std::string& path) const {
  for (const auto& j : jobs_[kSounds])
    if (!j->dead && static_cast<const SoundJob*>(j.get())->info.path == path) return true;
  return false;
}

bool Runtime::ChannelPlaying(SoundChannel ch) const {
  for (const auto& j : jobs_[kSounds])
    if (!j->dead && !j->paused && static_cast<const SoundJob*>(j.get())->info.channel == ch) return true;
  return false;
}

// Returns copies in start order, paused sounds included.
std::vector<SoundInfo> Runtime::Sounds() const {
  std::vector<SoundInfo> out;
  for (const auto& j : jobs_[kSounds])
    if (!j->dead) out.push_back(static_cast<const SoundJob*>(j.get())->info);
  return out;
}

// --- flights --------------------------------------------------------------

void Runtime::Place(Object& o, Point2 world) {
  // An object's x and y are in its parent's terms, so a world point is converted first unless
  // there is no parent.
  Point2 local = o.parent ? scene_.WorldToLocal(*o.parent, world) : world;
  o.x = local.x;
  o.y = local.y;
}

void Runtime::Fly(const FlightRequest& r) {
  Object* o = scene_.Find(r.obj_name);
  if (!o) {
    trace_.Write("flight refused: no object " + r.obj_name);
    // The end handler runs at once even though nothing flies, so what was to follow the flight
    // still happens.
    if (r.end_trig) run_(r.end_trig, "flight end of " + r.obj_name);
    return;
  }
  for (auto& j : jobs_[kFlights])
    if (j->serial == o->serial) j->dead = true;
  auto job = std::make_unique<FlightJob>();
  job->group = kFlights;
  job->serial = o->serial;
  job->type = r.type;
  job->from = scene_.WorldPos(*o);
  job->from_sx = o->scale_x;
  job->from_sy = o->scale_y;
  // Without a target this stays the destination: the object waits out the flight time in place and
  // then ends as usual.
  job->to = job->from;
  job->to_scale = r.scale;
  job->show = r.show;
  job->end = r.end_trig;
  // An object still following would be pulled back to the cursor by CursorMoved in mid-flight.
  followers_.erase(std::remove_if(followers_.begin(), followers_.end(),
                                  [&](const auto& f) { return f.first == o->serial; }),
                   followers_.end());
  // With the preset flight time of 0.6 the way to the cursor takes 0.3 s. No destination is set
  // here, since Advance reads the cursor itself.
  if (r.type == FlightType::InventoryToCursor) {
    // Flies to the cursor, then follows it until stopped.
    job->length = flight_time_ / 2;
  } else {
    Object* t = scene_.Find(r.toobj_name);
    if (!t) trace_.Write("flight of " + r.obj_name + ": no target " + r.toobj_name);
    job->target = t ? t->serial : 0;
    // The target has no job of its own here, and without the mark ObjectGone would pass over its
    // deletion and not record where it was.
    if (t) t->watched = true;
    if (t) job->to = scene_.WorldPos(*t);
    // red_time counts for SceneToTask alone, and only above 0; otherwise the common flight time
    // holds.
    job->length = r.type == FlightType::SceneToTask && r.red_time > 0 ? r.red_time : flight_time_;
  }
  Add(std::move(job));
}

// Lets go of every follower that had this name when it landed on the cursor, and leaves it where
// it is. A flight still on its way to the cursor is not stopped.
void Runtime::StopFollow(const std::string& obj_name) {
  followers_.erase(std::remove_if(followers_.begin(), followers_.end(),
                                  [&](const auto& f) { return f.second == obj_name; }),
                   followers_.end());
}

bool Runtime::Follows(const Object& o) const {
  for (const auto& f : followers_)
    if (f.first == o.serial) return true;
  return false;
}

// Starts with the object itself and climbs to the top, so a child of a flying or following object
// counts as carried.
bool Runtime::Carried(const Object& o) const {
  for (const Object* a = &o; a; a = a->parent) {
    if (Follows(*a)) return true;
    for (const auto& j : jobs_[kFlights])
      if (!j->dead && j->serial == a->serial) return true;
  }
  return false;
}

void Runtime::CursorMoved(Point2 p) {
  // Kept even when nothing follows, as flights to the cursor steer by it.
  cursor_ = p;
  for (const auto& f : followers_)
    if (Object* o = scene_.BySerial(f.first)) Place(*o, p);
}

// Waiting calls and end handlers are dropped without being run.
void Runtime::DropLevel() {
  next_frame_.clear();
  followers_.clear();
  for (int g = 0; g < kGroups; ++g) {
    if (g == kSounds) continue;  // sounds outlive the level; music carries on
    jobs_[g].clear();
  }
  // The scene drops the level's objects without a word: a job that stays
  // lets go of any of them now.
  for (auto& group : jobs_)
    for (auto& j : group)
      if (j->obj && !scene_.IsRoot(j->obj)) {
        j->dead = true;
        j->obj = nullptr;
      }
}

}  // namespace eng
