// What game code uses of the engine: object handles by name and a few free
// functions. Every operation on a missing object writes one trace line and
// does nothing; getters then give neutral values.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/value.h"

namespace eng {

class Module;

// An animation's channel by what it moves. The numbers are the engine's
// own, as scene files and the textual calls give them.
namespace ch {
enum Channel : int {
  kX = 0,
  kY = 1,
  kPos = 3,
  kScaleX = 4,
  kScaleY = 5,
  kScale = 6,
  kAngle = 7,
  kAlpha = 8,
  kRed = 9,
  kGreen = 10,
  kBlue = 11,
  kColor = 12,
};
}  // namespace ch

class Obj {
 public:
  Obj() = default;
  Obj(std::string name) : name_(std::move(name)) {}
  Obj(const char* name) : name_(name) {}

  const std::string& name() const { return name_; }
  bool exists() const { return get() != nullptr; }
  explicit operator bool() const { return exists(); }
  Object* get() const;

  double x() const;
  double y() const;
  Obj& x(double v);
  Obj& y(double v);
  Obj& pos(double x, double y);
  double scale_x() const;
  double scale_y() const;
  Obj& scale(double s) { return scale(s, s); }
  Obj& scale(double sx, double sy);
  double angle() const;
  Obj& angle(double a);
  double alpha() const;
  Obj& alpha(double a);
  std::array<double, 3> color() const;
  Obj& color(double r, double g, double b);
  bool visible() const;
  Obj& visible(bool v);
  bool active() const;
  Obj& active(bool v);
  bool input() const;
  Obj& input(bool v);
  // Visible, active and taking input at once (the scenes' usual switch).
  Obj& enable(bool on) { return visible(on).active(on).input(on); }
  bool rect_custom() const;
  Rect rect() const;
  Obj& rect(double x, double y, double w, double h);
  Obj& rect_off();
  bool crop_on() const;
  Rect crop() const;
  Obj& crop(double x, double y, double w, double h);
  Obj& crop_off();
  double z() const;
  Obj& z(double v);
  std::string res() const;
  Obj& res(const std::string& r);
  // A string id or a plain text; the drawn size follows at once.
  std::string text() const;
  Obj& text(const std::string& t);
  // A text shown as it stands: no string-table look-up, no parameters. Until
  // `text` sets an id again.
  bool literal() const;
  Obj& literal(const std::string& t);
  Obj& param(int i, const std::string& p);
  std::string shown() const;
  std::string font() const;
  Obj& font(const std::string& f);
  double font_size() const;
  Obj& font_size(double s);
  // The width at which a text wraps (0: never); the drawn size follows.
  double max_w() const;
  Obj& max_w(double w);
  // The text's outline: a switch, a size (never below 0) and a colour. The
  // outline is drawn around the glyphs and leaves the drawn size alone.
  bool outline() const;
  Obj& outline(bool on);
  double outline_size() const;
  Obj& outline_size(double s);
  std::array<double, 3> outline_color() const;
  Obj& outline_color(double r, double g, double b);
  double w() const;
  double h() const;
  Obj& size(double w, double h);
  double off_x() const;
  double off_y() const;
  Obj& offset(double x, double y);
  int blend() const;
  Obj& blend(int b);
  bool drag() const;
  Obj& drag(bool d);
  // Off: a drag of the object is not held; the release leaves it on and the
  // player's next press drops it.
  bool real_drag() const;
  Obj& real_drag(bool on);
  std::string tag() const;
  Obj& tag(const std::string& t);
  bool baked() const;
  Obj& baked(bool b);

  Obj parent() const;
  std::vector<Obj> children() const;
  bool attach(const Obj& parent) const;
  void detach() const;
  void del() const;
  Point2 world() const;
  double world_angle() const;
  Point2 pos_in(const Obj& other) const;
  bool overlaps(const Obj& other) const;

  Obj& on(Ev ev, Handler h);
  Obj& off(Ev ev);
  Handler handler(Ev ev) const;

  // Property animation of a channel by number or name.
  Obj& animate(int channel, KeyList keys, Handler end = {}, AnimOptions opt = {});
  Obj& animate(const std::string& channel, KeyList keys, Handler end = {}, AnimOptions opt = {});
  void stop_animation(int channel) const;
  void stop_animation(const std::string& channel) const;
  bool animating(Prop p) const;

  // Sprite animation.
  void play(const std::string& seq, Handler end = {}, bool loop = false) const;
  // Plays on from a frame: the rest of the sequence, then `end`.
  void play_from(const std::string& seq, int frame, Handler end = {}, bool loop = false) const;
  void set_frame(const std::string& seq, int frame) const;
  // The sequence under way goes on without a restart, with this loop flag
  // and, when given, this end action: a loop switched off plays out its
  // pass, then the action runs. Nothing playing: nothing happens.
  void play_loop(bool loop, Handler end = {}) const;
  void stop() const;
  bool playing() const;
  std::string seq() const;
  int frame() const;

  // Video.
  void video_play(Handler end = {}, bool loop = false) const;
  void video_stop() const;
  void video_pause() const;
  void video_resume() const;
  // With an end action (loop off), the action runs when the pass under way
  // ends; a video played looped has none until then.
  void video_loop(bool loop, Handler end = {}) const;
  // Playing or not; clamped to the video's frames.
  void video_seek(int frame) const;
  int video_frame() const;
  // An idle pass (a widget's or companion's idle loop): Settle does not wait
  // for it. A new play is waited for again.
  void video_background() const;
  bool video_playing() const;
  bool video_paused() const;

  // Timer objects.
  void timer_start(double time, Handler end) const;
  void timer_stop() const;
  void timer_resume() const;
  double timer_remaining() const;
  bool timer_playing() const;
  void timer_clear_end() const;
  // Background work (the music's hand-over): Settle does not wait for it.
  void timer_background() const;
  void clock_start(double start) const;
  double clock_value() const;

  // Particles (state only).
  void fx_start() const;
  void fx_stop() const;
  void fx_restart() const;
  void fx_mask(const std::string& mask) const;
  bool fx_playing() const;

  // Frame grids: point i (0-15, row by row from the top left).
  void grid_point(int i, double x, double y) const;
  std::array<double, 2> grid_point(int i) const;

 private:
  Object* need(const char* what) const;
  std::string name_;
};

Obj O(std::string name);
// The functions of an animation resource, in the file's order: the file is
// the resource's path with ".anim.json" added (see CONTRACT.md). Nothing for
// a resource without one; a bad file is traced and gives nothing.
struct AnimFunction {
  std::string name;
  Sequence seq;
  std::optional<Point2> at;  // where the part it moves stands, in the animation's frame
};
std::vector<AnimFunction> AnimResource(const std::string& res);
std::vector<std::string> AnimFunctions(const std::string& res);
bool Exists(std::string_view name);
// A new object; nothing usable when the name is taken.
Obj Create(Kind kind, const std::string& name, const Obj& parent = Obj());
Obj Clone(const Obj& src, const std::string& name, const Obj& parent = Obj(), const std::string& suffix = "");
Obj LevelRoot();
Obj InterfaceRoot();
Obj InterfaceOuter();
Obj DisplayRoot();

// The engine's drop test: the dragged object's world position lies in the
// target's input area. With `parent` given both are measured in its frame,
// which answers as the world does unless the parent is scaled to nothing.
// A missing object is traced and takes no drop.
bool DropTest(const Obj& dragged, const Obj& target, const Obj& parent = Obj());

// A drag the game starts, as from a mouse-down on another object: the object
// needs no drag flag; its drag-start handler runs at once, and the moves and
// the release that follow go to it. False (traced) for a missing object.
// It goes through a replaceable entry (`SetStartDragEntry`).
bool StartDrag(const Obj& o);
// The engine's own start-drag, whatever the entry.
bool EngineStartDrag(const Obj& o);
// Ends the drag on without a drop: the object goes back to where it was
// taken. Through a replaceable entry like the start-drag.
void RefuseDrop();
void EngineRefuseDrop();
// Replace the two entries; an empty function puts the engine's own back.
void SetStartDragEntry(std::function<bool(const Obj&)> entry);
void SetRefuseDropEntry(std::function<void()> entry);
// The drag carrier: what is being dragged now (nothing, or one object). An
// inventory item is carried in its holder, "itm_int_inventory_" plus its
// short name, whose first child is the item.
std::vector<Obj> DragCarrier();
// Whether the drag on is held (button down since the press) rather than a
// click drag that follows the cursor with the button up.
bool DragHeld();
// Debug builds: ends the run as the front end's quit does. Elsewhere a
// trace line.
void DebugQuit();

std::string Str(const std::string& id);
bool HasStr(const std::string& id);

uint64_t Subscribe(const std::string& name, std::function<void(Json&)> h, const void* owner = nullptr);
void Unsubscribe(uint64_t id);
Json Send(const std::string& name, Json params = Json::object());

Module* Mod(std::string_view name);
Module* Load(std::string_view path);
Value Call(std::string_view module, std::string_view op, const Args& args = {});
Value CallIf(std::string_view module, std::string_view op, const Args& args = {});
bool Has(std::string_view module, std::string_view op);

// Sounds: `length` < 0 takes the manifest's length.
uint64_t PlaySound(const std::string& path, SoundChannel ch, bool loop = false, bool stream = false,
                   double fade_in = 0, Handler end = {}, double length = -1);
void StopSound(const std::string& path, double fade_out = 0);
bool SoundPlaying(const std::string& path);

void NextFrame(std::function<void()> f);
double Now();
// Processor time of the program in seconds: for debug measurements only,
// never for game logic.
double ProcessorSeconds();
int RandInt(int lo, int hi);
double RandUniform(double lo, double hi);
Point2 Cursor();
// A point given as a list [x, y] or a record {x, y}; nothing otherwise.
std::optional<Point2> PointOf(const Value& v);
inline Point2 PointOr(const Value& v, Point2 def) { return PointOf(v).value_or(def); }

}  // namespace eng
