// What runs in simulated time: deferred calls, timers, property animations,
// sprite animations, videos, sounds, particles and object flights.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/value.h"

namespace eng {

class Scene;
class Trace;

// Animatable properties of an object.
enum class Prop { X, Y, ScaleX, ScaleY, Angle, Alpha, R, G, B, Z, CropX, CropY, CropW, CropH, Count };

// A channel is a set of properties that one animation drives together.
struct Channel {
  std::vector<Prop> props;
  bool Overlaps(const Channel& o) const;
};
// By number: 0 x, 1 y, 3 x and y, 4 x scale, 5 y scale, 6 both scales,
// 7 angle, 8 alpha, 9-11 one colour component, 12 the three.
bool ChannelFromNumber(int n, Channel& out);
// By name: "pos_x", "pos_y", "pos_xy", "scale_x", "scale_y", "scale_xy",
// "ang", "alp" (also "x", "y", "alpha", ...), "color_r", "color_g",
// "color_b", "color", "z", "croprect_x", "croprect_y", "croprect_w", "croprect_h".
bool ChannelFromName(const std::string& name, Channel& out);

// A video's frames: its duration times its frame rate. Its frame runs from
// 0 to that count, which a played video shows at its end.
int VideoFrames(const Object& o);
// The frame shown at a time of play, within those bounds.
int VideoFrameAt(const Object& o, double t);

double GetProp(const Object& o, Prop p);
void SetProp(Object& o, Prop p, double v);

struct Key {
  double t = 0;
  int interp = 0;  // 0 linear; 1 ease in; 2 ease out; 3 ease in and out
  std::vector<double> v;
};
using KeyList = std::vector<Key>;

struct AnimOptions {
  bool loop = false;
  bool relative = false;  // values add to the object's values at the start
};

enum class SoundChannel { Effect, Ambience, Music, Voice };
const char* SoundChannelName(SoundChannel c);  // "sfx", "env", "soundtrack", "voice"
bool SoundChannelFromName(const std::string& s, SoundChannel& out);

struct SoundInfo {
  uint64_t id = 0;
  std::string path;
  SoundChannel channel = SoundChannel::Effect;
  bool loop = false;
  bool stream = false;
  double fade_in = 0;
  double t = 0;
  double length = 0;
  bool paused = false;
};

enum class FlightType { SceneToInventory, InventoryToCursor, CursorToInventory, SceneToTask };
const char* FlightTypeName(FlightType t);
bool FlightTypeFromName(const std::string& s, FlightType& out);

// Every member has an initialiser, so that designated initialisers may
// leave any of them out.
struct FlightRequest {
  FlightType type = FlightType::SceneToInventory;
  std::string obj_name{};
  std::string toobj_name{};
  int show = 0;
  double scale = 1;
  double red_time = 0;
  Handler end_trig{};
};

// A running sum of frame steps, compensated so that hours of 1/60 s steps
// still reach a time on the very frame they should.
class Elapsed {
 public:
  explicit Elapsed(double v = 0) : sum_(v) {}
  Elapsed& operator=(double v) {
    sum_ = v;
    err_ = 0;
    return *this;
  }
  Elapsed& operator+=(double d);
  operator double() const { return sum_ + err_; }

 private:
  double sum_ = 0, err_ = 0;
};

class Runtime {
 public:
  // `run` invokes a handler safely (the engine's guard).
  Runtime(Scene& scene, Trace& trace, std::function<void(const Handler&, const std::string&)> run);
  ~Runtime();

  double now() const { return now_; }
  uint64_t frame() const { return frame_; }
  // Never below 0: time does not run backwards.
  void SetTimeScale(double s) { scale_ = s > 0 ? s : 0; }
  double time_scale() const { return scale_; }

  // One frame of dt simulated seconds (already scaled).
  void Frame(double dt);
  // Anything that will end by itself is still running (looping ones excepted).
  bool Busy() const;

  void NextFrame(std::function<void()> f);

  // Property animation. A new animation replaces every running one whose
  // channel overlaps; replaced or stopped ones never run their end action.
  void Animate(Object& o, const Channel& ch, KeyList keys, AnimOptions opt, Handler end);
  void StopAnimation(Object& o, const Channel& ch);
  bool Animating(const Object& o, Prop p) const;

  // Timer objects.
  void TimerStart(Object& o, double time, Handler end);
  void TimerStop(Object& o);
  void TimerResume(Object& o);
  double TimerRemaining(const Object& o) const;
  bool TimerPlaying(const Object& o) const;
  void TimerClearEnd(Object& o);
  // The running timer of the object no longer keeps Settle waiting.
  void TimerBackground(Object& o);
  // A clock that counts up from a start value while running.
  void ClockStart(Object& o, double start);
  double ClockValue(const Object& o) const;

  // Sprite animations: a named sequence of the object.
  void SpritePlay(Object& o, const std::string& seq, bool loop, Handler end, int from = 0);
  // Shows a frame without playing; 999 (or any frame past the end) shows the last.
  void SpriteSet(Object& o, const std::string& seq, int frame);
  void SpriteStop(Object& o);
  // The sequence under way keeps playing; its loop flag and end action change.
  void SpriteLoop(Object& o, bool loop, Handler end);

  // Videos on scene objects.
  void VideoPlay(Object& o, bool loop, Handler end);
  void VideoStop(Object& o);
  void VideoPause(Object& o, bool paused);
  // Switching the loop off with an end action gives the video that action:
  // it runs when the pass under way ends.
  void VideoLoop(Object& o, bool loop, Handler end = {});
  // Puts the video on a frame, playing or not: below 0 the first, past the
  // end the last (its frame count, where a played video ends).
  void VideoSeek(Object& o, int frame);
  bool VideoPlaying(const Object& o) const;
  // The pass under way no longer keeps Settle waiting.
  void VideoBackground(Object& o);
  bool VideoPaused(const Object& o) const;
  double VideoTime(const Object& o) const;

  // Sounds on four channels.
  uint64_t SoundPlay(const std::string& path, SoundChannel ch, bool loop, bool stream, double fade_in,
                     double length, Handler end);
  // Stops every sound of that path. A stopped sound is gone at once and runs
  // no end action; the fade-out is recorded nowhere.
  void SoundStop(const std::string& path, double fade_out);
  void SoundStopChannel(SoundChannel ch, double fade_out);
  void SoundPause(const std::string& path, bool paused);
  void SoundPauseAll(bool paused);
  bool SoundPlaying(const std::string& path) const;
  bool ChannelPlaying(SoundChannel ch) const;
  std::vector<SoundInfo> Sounds() const;

  // Object flights.
  void Fly(const FlightRequest& r);
  void StopFollow(const std::string& obj_name);
  bool Follows(const Object& o) const;
  // The object or one of its ancestors flies or follows the cursor.
  bool Carried(const Object& o) const;
  // The cursor moved: objects that follow it move along.
  void CursorMoved(Point2 p);
  void SetFlightTime(double t) { flight_time_ = t; }

  // Drops everything that belongs to the level (a level switch).
  void DropLevel();

 private:
  struct Job;
  struct AnimJob;
  struct TimerJob;
  struct SpriteJob;
  struct VideoJob;
  struct SoundJob;
  struct FlightJob;
  enum Group { kTimers, kAnims, kSprites, kVideos, kSounds, kFlights, kGroups };

  template <class J>
  J* Add(std::unique_ptr<J> job);
  void Kill(Job* j);
  void ObjectGone(Object& o);
  TimerJob* FindTimer(const Object& o) const;
  SpriteJob* FindSprite(const Object& o) const;
  VideoJob* FindVideo(const Object& o) const;
  bool JobRuns(const Job& j) const;
  static bool DueBefore(const Job* a, const Job* b);
  void Advance(Job& j, double dt);
  void Finish(Job& j);
  void Place(Object& o, Point2 world);

  Scene& scene_;
  Trace& trace_;
  std::function<void(const Handler&, const std::string&)> run_;
  Elapsed now_;
  double scale_ = 1;
  uint64_t frame_ = 0;
  uint64_t seq_ = 0;
  double flight_time_ = 0.6;
  std::vector<std::function<void()>> next_frame_;
  std::vector<std::unique_ptr<Job>> jobs_[kGroups];
  std::vector<Job*> due_;  // kept between frames for its capacity
  std::vector<std::pair<uint64_t, std::string>> followers_;  // objects following the cursor
  Point2 cursor_;
};

}  // namespace eng
