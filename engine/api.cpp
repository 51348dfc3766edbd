/*
 * Lets game code work on the running engine through handles and free functions. An Obj holds a
 * name and no pointer: its methods look the object up in the scene when they run, and a miss is
 * logged and answered with a default or by doing nothing. Plain properties are read and written on
 * the object itself, while animation, sprites, video, timers and clocks go to the engine's runtime
 * with the object as their key. The free functions below them pass on to the engine's scene,
 * input, strings, messages, modules and sounds. Obj::get, AnimResource and Exists test for a
 * current engine first; many of the free functions go straight to E() and so need one running.
 */
#include "engine/api.h"

#include <ctime>

#include "engine/engine.h"
#include "engine/input.h"

namespace eng {

// The resource "a/b" is read from "a/b.anim.json". An empty name, no engine or a path that does
// not resolve gives an empty list without a word in the log; a file that resolves but cannot be
// used is logged. The functions keep the document's order.
std::vector<AnimFunction> AnimResource(const std::string& res) {
  std::vector<AnimFunction> out;
  if (res.empty() || !Engine::current()) return out;
  const std::string path = res + ".anim.json";
  if (!E().assets().Resolve(path)) return out;
  std::string why;
  const AssetDoc* doc = E().assets().Document(path, &why);
  // The document is const, so a key is looked for before it is indexed. A failed load, a root that
  // is no object and a missing key all end as null here.
  const Json* list = doc && doc->json.is_object() && doc->json.contains("functions") ? &doc->json["functions"] : nullptr;
  if (!list || !list->is_array()) {
    // `doc` tells the two failures apart: with a document its shape was wrong, without one `why`
    // holds the loader's reason.
    Log("animation resource " + path + " refused: " + (doc ? "no list of functions" : why));
    return out;
  }
  for (const Json& f : *list) {
    // A bad entry costs only itself; the functions after it are still read.
    const Json* name = f.is_object() && f.contains("name") ? &f["name"] : nullptr;
    if (!name || !name->is_string()) {
      Log("animation resource " + path + ": a function without a name is left out");
      continue;
    }
    Sequence s;
    // A field that is missing or of the wrong type keeps the default that Sequence gives it.
    if (f.contains("frames") && f["frames"].is_number()) s.frames = ToInt(f["frames"], 1, 100000, 1);
    // Both bounds are exclusive: 24 is taken, while 0, -5 and 1000 leave the default rate, so a
    // rate read from here is above zero.
    if (f.contains("fps") && f["fps"].is_number() && f["fps"].get<double>() > 0 && f["fps"].get<double>() < 1000)
      s.fps = f["fps"].get<double>();
    AnimFunction fn{name->get<std::string>(), s, std::nullopt};
    const Json* at = f.contains("at") ? &f["at"] : nullptr;
    // Only an array of exactly two numbers counts: [120, 40] gives the point (120, 40). Anything
    // else leaves `at` empty, which Obj::tag takes as "do not move the part".
    if (at && at->is_array() && at->size() == 2 && (*at)[0].is_number() && (*at)[1].is_number())
      fn.at = Point2{(*at)[0].get<double>(), (*at)[1].get<double>()};
    out.push_back(std::move(fn));
  }
  return out;
}

// Goes through the whole resource again on each call and keeps repeated names. An empty answer
// does not tell a missing resource from a refused one.
std::vector<std::string> AnimFunctions(const std::string& res) {
  std::vector<std::string> names;
  for (const AnimFunction& f : AnimResource(res)) names.push_back(f.name);
  return names;
}

// The look-up is made afresh each time, so a handle to a deleted object finds nothing instead of
// pointing at freed memory. A miss is silent here, for callers who expect one; need() is the form
// that logs.
Object* Obj::get() const { return Engine::current() ? E().scene().Find(name_) : nullptr; }

// `what` ends the log line with the operation that failed, as in "no object door: set x".
Object* Obj::need(const char* what) const {
  Object* o = get();
  if (!o) Log("no object " + (name_.empty() ? std::string("(unnamed)") : name_) + ": " + what);
  return o;
}

// Forms the whole body of a getter. `field` may be a path such as extra->crop. A default with
// commas in it needs parentheses around it, or the preprocessor splits it into several arguments.
#define QV_GET(field, what, def)     \
  Object* o = need(what);            \
  if (!o) return def;                \
  return o->field;
// Forms the whole body of a setter. Without the object `stmt` is not evaluated at all, yet the
// handle is still returned, so a chain of setters goes on and logs each miss. Two assignments are
// joined by a comma inside parentheses to stay one argument.
#define QV_SET(stmt, what)           \
  if (Object* o = need(what)) stmt;  \
  return *this;

double Obj::x() const { QV_GET(x, "get x", 0.0) }
double Obj::y() const { QV_GET(y, "get y", 0.0) }
Obj& Obj::x(double v) { QV_SET(o->x = v, "set x") }
Obj& Obj::y(double v) { QV_SET(o->y = v, "set y") }
Obj& Obj::pos(double x, double y) { QV_SET((o->x = x, o->y = y), "set position") }
// A missing object reads as scale 1 and not 0, so a caller that multiplies by it keeps its figure
// and one that divides by it does not divide by zero.
double Obj::scale_x() const { QV_GET(scale_x, "get scale", 1.0) }
double Obj::scale_y() const { QV_GET(scale_y, "get scale", 1.0) }
Obj& Obj::scale(double sx, double sy) { QV_SET((o->scale_x = sx, o->scale_y = sy), "set scale") }
double Obj::angle() const { QV_GET(angle, "get angle", 0.0) }
Obj& Obj::angle(double a) { QV_SET(o->angle = a, "set angle") }
double Obj::alpha() const { QV_GET(alpha, "get alpha", 0.0) }
Obj& Obj::alpha(double a) { QV_SET(o->alpha = a, "set alpha") }
std::array<double, 3> Obj::color() const {
  Object* o = need("get colour");
  return o ? std::array<double, 3>{o->r, o->g, o->b} : std::array<double, 3>{1, 1, 1};
}
Obj& Obj::color(double r, double g, double b) { QV_SET((o->r = r, o->g = g, o->b = b), "set colour") }
bool Obj::visible() const { QV_GET(visible, "get visible", false) }
Obj& Obj::visible(bool v) { QV_SET(o->visible = v, "set visible") }
bool Obj::active() const { QV_GET(active, "get active", false) }
Obj& Obj::active(bool v) { QV_SET(o->active = v, "set active") }
bool Obj::input() const { QV_GET(input, "get input", false) }
Obj& Obj::input(bool v) { QV_SET(o->input = v, "set input") }
bool Obj::rect_custom() const { QV_GET(rect_custom, "get input rectangle", false) }
// The area comes from the scene's hit test and not straight from extra->rect; rect_custom() tells
// whether the object has a rectangle of its own.
Rect Obj::rect() const {
  Object* o = need("get input rectangle");
  return o ? E().scene().HitArea(*o) : Rect{};
}
// The flag and the numbers are set together, as the flag is what puts the rectangle in force.
// Fields in `extra` are read through -> and written through mut().
Obj& Obj::rect(double x, double y, double w, double h) {
  QV_SET((o->rect_custom = true, o->extra.mut().rect = Rect{x, y, w, h}), "set input rectangle")
}
// Only the flag is cleared; the numbers stay in `extra`. crop_off() works the same way.
Obj& Obj::rect_off() { QV_SET(o->rect_custom = false, "clear input rectangle") }
bool Obj::crop_on() const { QV_GET(crop_on, "get crop", false) }
// Gives the stored rectangle even while cropping is off, so ask crop_on() as well.
Rect Obj::crop() const { QV_GET(extra->crop, "get crop", Rect{}) }
Obj& Obj::crop(double x, double y, double w, double h) {
  QV_SET((o->crop_on = true, o->extra.mut().crop = Rect{x, y, w, h}), "set crop")
}
Obj& Obj::crop_off() { QV_SET(o->crop_on = false, "clear crop") }
double Obj::z() const { QV_GET(z, "get z", 0.0) }
Obj& Obj::z(double v) { QV_SET(o->z = v, "set z") }
std::string Obj::res() const { QV_GET(res, "get resource", std::string()) }
// On an animation the new sequences are merged by name. With "open" and "idle" present, a resource
// that holds "open" and "shut" replaces "open", adds "shut" and leaves "idle" as it was. Of two
// functions with one name the later wins.
Obj& Obj::res(const std::string& r) {
  Object* o = need("set resource");
  if (!o) return *this;
  o->res = r;
  // An animation takes the functions of its resource as sequences.
  if (o->kind == Kind::Anim)
    for (const AnimFunction& f : AnimResource(r)) o->sequences[f.name] = f.seq;
  return *this;
}
std::string Obj::text() const { QV_GET(text, "get text", std::string()) }
// Shares the `text` field with literal(): whichever was called last decides both the string and
// the flag. Both are set before Remeasure, so that it sees the new state.
Obj& Obj::text(const std::string& t) {
  if (Object* o = need("set text")) {
    o->text = t;
    o->literal = false;
    E().Remeasure(*o);
  }
  return *this;
}
// Gives the flag and not the string, although the setter of the same name takes a string; the
// string itself is read with text().
bool Obj::literal() const { QV_GET(literal, "get literal text", false) }
Obj& Obj::literal(const std::string& t) {
  if (Object* o = need("set literal text")) {
    o->text = t;
    o->literal = true;
    E().Remeasure(*o);
  }
  return *this;
}
// There are five parameters, 0 to 4. Another index changes none of them and is not logged.
Obj& Obj::param(int i, const std::string& p) {
  if (Object* o = need("set text parameter")) {
    if (i >= 0 && i < 5) o->params.mut()[static_cast<size_t>(i)] = p;
    E().Remeasure(*o);
  }
  return *this;
}
// The text as the engine shows it, where text() gives the stored string as it was set.
std::string Obj::shown() const {
  Object* o = need("get shown text");
  return o ? E().Shown(*o) : std::string();
}
std::string Obj::font() const { QV_GET(font, "get font", std::string()) }
Obj& Obj::font(const std::string& f) { QV_SET(o->font = f, "set font") }
double Obj::font_size() const { QV_GET(extra->font_size, "get font size", 0.0) }
Obj& Obj::font_size(double s) {
  if (Object* o = need("set font size")) {
    o->extra.mut().font_size = s;
    E().Remeasure(*o);
  }
  return *this;
}
double Obj::max_w() const { QV_GET(extra->max_w, "get wrap width", 0.0) }
// Zero and negative widths are both stored as 0, so -20 reads back as 0. outline_size() clamps in
// the same way.
Obj& Obj::max_w(double w) {
  if (Object* o = need("set wrap width")) {
    o->extra.mut().max_w = w > 0 ? w : 0;
    E().Remeasure(*o);
  }
  return *this;
}
bool Obj::outline() const { QV_GET(outline_on, "get outline", false) }
Obj& Obj::outline(bool on) { QV_SET(o->outline_on = on, "set outline") }
double Obj::outline_size() const { QV_GET(extra->outline_size, "get outline size", 0.0) }
Obj& Obj::outline_size(double s) { QV_SET(o->extra.mut().outline_size = s > 0 ? s : 0, "set outline size") }
std::array<double, 3> Obj::outline_color() const {
  QV_GET(extra->outline_color, "get outline colour", (std::array<double, 3>{0, 0, 0}))
}
Obj& Obj::outline_color(double r, double g, double b) {
  QV_SET((o->extra.mut().outline_color = {r, g, b}), "set outline colour")
}
double Obj::w() const { QV_GET(w, "get width", 0.0) }
double Obj::h() const { QV_GET(h, "get height", 0.0) }
Obj& Obj::size(double w, double h) { QV_SET((o->w = w, o->h = h), "set size") }
double Obj::off_x() const { QV_GET(extra->off_x, "get draw offset", 0.0) }
double Obj::off_y() const { QV_GET(extra->off_y, "get draw offset", 0.0) }
Obj& Obj::offset(double x, double y) {
  QV_SET((o->extra.mut().off_x = x, o->extra.mut().off_y = y), "set draw offset")
}
int Obj::blend() const { QV_GET(blend, "get blend", 0) }
Obj& Obj::blend(int b) { QV_SET(o->blend = b, "set blend") }
bool Obj::drag() const { QV_GET(drag, "get drag", false) }
Obj& Obj::drag(bool d) { QV_SET(o->drag = d, "set drag") }
// Falls back to true for a missing object, unlike drag() above, which falls back to false.
bool Obj::real_drag() const { QV_GET(real_drag, "get real_drag", true) }
Obj& Obj::real_drag(bool on) { QV_SET(o->real_drag = on, "set real_drag") }
std::string Obj::tag() const { QV_GET(tag, "get tag", std::string()) }
// The tag "morf" on a child of an animation also moves the child. If the parent's current sequence
// is "open" and its resource gives "open" an `at` of [120, 40], x and y become 120 and 40. The
// child must therefore be attached, and the parent's resource and sequence set, before the tag: a
// later change of them does not move the part from here. Without a matching function or an `at`
// the position stays.
Obj& Obj::tag(const std::string& t) {
  Object* o = need("set tag");
  if (!o) return *this;
  o->tag = t;
  // The part an animation moves stands where its function puts it.
  Obj up = parent();
  Object* anim = t == "morf" && up.exists() ? up.get() : nullptr;
  if (anim && anim->kind == Kind::Anim)
    for (const AnimFunction& f : AnimResource(anim->res))
      if (f.name == anim->seq && f.at) {
        o->x = f.at->x;
        o->y = f.at->y;
      }
  return *this;
}
bool Obj::baked() const { QV_GET(baked, "get baked", false) }
Obj& Obj::baked(bool b) { QV_SET(o->baked = b, "set baked") }

// An unnamed handle comes back both for an object without a parent and for a missing object; only
// the second is logged.
Obj Obj::parent() const {
  Object* o = need("get parent");
  return o && o->parent ? Obj(o->parent->name) : Obj();
}

// The list is a copy of the names, so the caller may delete or move children while going through
// it. A child deleted meanwhile leaves a handle that finds nothing.
std::vector<Obj> Obj::children() const {
  std::vector<Obj> out;
  if (Object* o = need("get children"))
    for (Object* k : o->children) out.emplace_back(k->name);
  return out;
}

// Both look-ups are made before either is tested, so two missing objects give two log lines. The
// method is const because it changes the scene and not the handle.
bool Obj::attach(const Obj& parent) const {
  Object* o = need("attach");
  Object* p = parent.need("attach to");
  return o && p && E().scene().Attach(o, p);
}

void Obj::detach() const {
  if (Object* o = need("detach")) E().scene().Detach(o);
}

void Obj::del() const {
  if (Object* o = need("delete")) E().scene().Delete(o);
}

Point2 Obj::world() const {
  Object* o = need("get world position");
  return o ? E().scene().WorldPos(*o) : Point2{};
}

double Obj::world_angle() const {
  Object* o = need("get world angle");
  return o ? E().scene().WorldAngle(*o) : 0;
}

Point2 Obj::pos_in(const Obj& other) const {
  Object* o = need("get position");
  Object* f = other.need("get position in");
  return o && f ? E().scene().PositionIn(*o, *f) : Point2{};
}

bool Obj::overlaps(const Obj& other) const {
  Object* a = need("overlap test");
  Object* b = other.need("overlap test");
  return a && b && E().scene().Overlap(*a, *b);
}

// Each event has one slot, so a new handler takes the place of the old one. To add to a handler,
// read it with handler() first and call it from the new one.
Obj& Obj::on(Ev ev, Handler h) { QV_SET(o->handlers.set(static_cast<size_t>(ev), std::move(h)), "set handler") }
Obj& Obj::off(Ev ev) { QV_SET(o->handlers.set(static_cast<size_t>(ev), Handler()), "clear handler") }
Handler Obj::handler(Ev ev) const {
  Object* o = need("get handler");
  return o ? o->handlers[static_cast<size_t>(ev)] : Handler();
}

// Checks the channel before the object. If either is wrong, `keys` and `end` are dropped and `end`
// is not called, so a chain of steps that waits for it stops there.
Obj& Obj::animate(int channel, KeyList keys, Handler end, AnimOptions opt) {
  Channel ch;
  if (!ChannelFromNumber(channel, ch)) {
    Log("animation of " + name_ + ": unknown channel " + std::to_string(channel));
    return *this;
  }
  if (Object* o = need("animate")) E().runtime().Animate(*o, ch, std::move(keys), opt, std::move(end));
  return *this;
}

// The same by channel name; both forms meet in the runtime's Animate.
Obj& Obj::animate(const std::string& channel, KeyList keys, Handler end, AnimOptions opt) {
  Channel ch;
  if (!ChannelFromName(channel, ch)) {
    Log("animation of " + name_ + ": unknown channel " + channel);
    return *this;
  }
  if (Object* o = need("animate")) E().runtime().Animate(*o, ch, std::move(keys), opt, std::move(end));
  return *this;
}

// An unknown channel is passed over in silence here, where animate() logs it.
void Obj::stop_animation(int channel) const {
  Channel ch;
  if (!ChannelFromNumber(channel, ch)) return;
  if (Object* o = need("stop animation")) E().runtime().StopAnimation(*o, ch);
}

void Obj::stop_animation(const std::string& channel) const {
  Channel ch;
  if (!ChannelFromName(channel, ch)) return;
  if (Object* o = need("stop animation")) E().runtime().StopAnimation(*o, ch);
}

bool Obj::animating(Prop p) const {
  Object* o = need("animating");
  return o && E().runtime().Animating(*o, p);
}

// Names no start frame and leaves that to the runtime's default; play_from() is the form that sets
// one.
void Obj::play(const std::string& seq, Handler end, bool loop) const {
  if (Object* o = need("play")) E().runtime().SpritePlay(*o, seq, loop, std::move(end));
}
void Obj::play_from(const std::string& seq, int frame, Handler end, bool loop) const {
  if (Object* o = need("play")) E().runtime().SpritePlay(*o, seq, loop, std::move(end), frame);
}
void Obj::play_loop(bool loop, Handler end) const {
  if (Object* o = need("play loop")) E().runtime().SpriteLoop(*o, loop, std::move(end));
}
void Obj::set_frame(const std::string& seq, int frame) const {
  if (Object* o = need("set frame")) E().runtime().SpriteSet(*o, seq, frame);
}
void Obj::stop() const {
  if (Object* o = need("stop")) E().runtime().SpriteStop(*o);
}
// Read from a flag on the object itself, where video_playing() asks the runtime.
bool Obj::playing() const {
  Object* o = need("playing");
  return o && o->anim_playing;
}
std::string Obj::seq() const { QV_GET(seq, "get sequence", std::string()) }
int Obj::frame() const { QV_GET(frame, "get frame", 0) }

void Obj::video_play(Handler end, bool loop) const {
  if (Object* o = need("play video")) E().runtime().VideoPlay(*o, loop, std::move(end));
}
void Obj::video_stop() const {
  if (Object* o = need("stop video")) E().runtime().VideoStop(*o);
}
void Obj::video_pause() const {
  if (Object* o = need("pause video")) E().runtime().VideoPause(*o, true);
}
void Obj::video_resume() const {
  if (Object* o = need("resume video")) E().runtime().VideoPause(*o, false);
}
void Obj::video_loop(bool loop, Handler end) const {
  if (Object* o = need("loop video")) E().runtime().VideoLoop(*o, loop, std::move(end));
}
void Obj::video_seek(int frame) const {
  if (Object* o = need("seek video")) E().runtime().VideoSeek(*o, frame);
}
// Reads the same field as frame(): an object has one frame number, whether a sprite or a video
// moves it.
int Obj::video_frame() const { QV_GET(frame, "video frame", 0) }
bool Obj::video_playing() const {
  Object* o = need("video playing");
  return o && E().runtime().VideoPlaying(*o);
}
bool Obj::video_paused() const {
  Object* o = need("video paused");
  return o && E().runtime().VideoPaused(*o);
}

// No timer id exists in these calls; the object stands for its timer. Timers that must run side by
// side need an object each.
void Obj::timer_start(double time, Handler end) const {
  if (Object* o = need("start timer")) E().runtime().TimerStart(*o, time, std::move(end));
}
void Obj::timer_stop() const {
  if (Object* o = need("stop timer")) E().runtime().TimerStop(*o);
}
void Obj::timer_resume() const {
  if (Object* o = need("resume timer")) E().runtime().TimerResume(*o);
}
double Obj::timer_remaining() const {
  Object* o = need("timer remaining");
  return o ? E().runtime().TimerRemaining(*o) : 0;
}
bool Obj::timer_playing() const {
  Object* o = need("timer playing");
  return o && E().runtime().TimerPlaying(*o);
}
void Obj::timer_clear_end() const {
  if (Object* o = need("clear timer end")) E().runtime().TimerClearEnd(*o);
}
void Obj::video_background() const {
  if (Object* o = need("mark video background")) E().runtime().VideoBackground(*o);
}
void Obj::timer_background() const {
  if (Object* o = need("mark timer background")) E().runtime().TimerBackground(*o);
}
void Obj::clock_start(double start) const {
  if (Object* o = need("start clock")) E().runtime().ClockStart(*o, start);
}
double Obj::clock_value() const {
  Object* o = need("clock value");
  return o ? E().runtime().ClockValue(*o) : 0;
}

// Particles are steered by a flag on the object, with no call to the runtime.
void Obj::fx_start() const {
  if (Object* o = need("start particles")) o->fx_playing = true;
}
void Obj::fx_stop() const {
  if (Object* o = need("stop particles")) o->fx_playing = false;
}
void Obj::fx_restart() const {
  if (Object* o = need("restart particles")) o->fx_playing = true;
}
void Obj::fx_mask(const std::string& mask) const {
  if (Object* o = need("mask particles")) o->fx_mask = mask;
}
bool Obj::fx_playing() const {
  Object* o = need("particles playing");
  return o && o->fx_playing;
}

// The grid has 16 points, 0 to 15. A bad index returns before the look-up, so it is neither stored
// nor logged.
void Obj::grid_point(int i, double x, double y) const {
  if (i < 0 || i >= 16) return;
  if (Object* o = need("set grid point")) o->grid.mut()[static_cast<size_t>(i)] = {x, y};
}
// Looks the object up first, so a missing one is logged even with a bad index. Both cases read as
// {0, 0}, which a real point may hold too.
std::array<double, 2> Obj::grid_point(int i) const {
  Object* o = need("get grid point");
  if (!o || i < 0 || i >= 16) return {0, 0};
  return o->grid.get()[static_cast<size_t>(i)];
}

#undef QV_GET
#undef QV_SET

// Makes no look-up, so the handle may be made before its object exists.
Obj O(std::string name) { return Obj(std::move(name)); }

bool Exists(std::string_view name) { return Engine::current() && E().scene().Exists(name); }

// An unnamed parent means none. A named parent that is missing is logged, but the object is still
// created, without a parent. The handle is unnamed when the scene returns no object.
Obj Create(Kind kind, const std::string& name, const Obj& parent) {
  Object* p = parent.name().empty() ? nullptr : parent.get();
  if (!parent.name().empty() && !p) Log("create " + name + ": no parent " + parent.name());
  Object* o = E().scene().Create(kind, name, p);
  return o ? Obj(name) : Obj();
}

// The source must exist, or an unnamed handle comes back. A named parent that is missing becomes a
// null parent without a log line, unlike in Create.
Obj Clone(const Obj& src, const std::string& name, const Obj& parent, const std::string& suffix) {
  Object* s = src.get();
  if (!s) {
    Log("clone " + name + ": no object " + src.name());
    return Obj();
  }
  Object* p = parent.name().empty() ? nullptr : parent.get();
  Object* o = E().scene().Clone(*s, name, p, suffix);
  return o ? Obj(name) : Obj();
}

Obj LevelRoot() { return Obj(kLevelRoot); }
Obj InterfaceRoot() { return Obj(kInterfaceRoot); }
Obj InterfaceOuter() { return Obj(kInterfaceOuter); }
Obj DisplayRoot() { return Obj(kDisplayRoot); }

// The game may put its own entry in front of the engine's drag. An entry that wants the usual
// behaviour must call EngineStartDrag, as StartDrag would lead back into the entry. The copy keeps
// the running function's captures alive if it sets a new entry meanwhile.
bool StartDrag(const Obj& o) {
  if (const auto& entry = E().input().start_drag_entry) {
    auto copy = entry;  // the entry may replace itself
    return copy(o.name());
  }
  return EngineStartDrag(o);
}

// Built like StartDrag: the entry runs from a copy, and EngineRefuseDrop is the way past it.
void RefuseDrop() {
  if (const auto& entry = E().input().refuse_drop_entry) {
    auto copy = entry;
    return copy();
  }
  EngineRefuseDrop();
}

void EngineRefuseDrop() { E().input().RefuseDrop(); }

void SetStartDragEntry(std::function<bool(const Obj&)> entry) {
  // An empty function must be stored as null. Wrapped in the lambda below it would look like a set
  // entry, and StartDrag would call it and throw std::bad_function_call instead of taking the
  // engine's own path.
  if (!entry) {
    E().input().start_drag_entry = nullptr;
    return;
  }
  // The input side knows objects by name, so the name is turned into a handle on the way in.
  E().input().start_drag_entry = [entry = std::move(entry)](const std::string& name) { return entry(Obj(name)); };
}

void SetRefuseDropEntry(std::function<void()> entry) { E().input().refuse_drop_entry = std::move(entry); }

// Holds one handle, or none when nothing is dragged. If the direct parent's name begins with
// "itm_int_inventory_", the parent is the carrier: a picture dragged under "itm_int_inventory_3"
// gives that parent, and under any other parent it gives the picture itself.
std::vector<Obj> DragCarrier() {
  Object* d = E().input().dragged();
  if (!d) return {};
  if (d->parent && d->parent->name.rfind("itm_int_inventory_", 0) == 0) return {Obj(d->parent->name)};
  return {Obj(d->name)};
}

bool DragHeld() { return E().input().held_drag(); }

void DebugQuit() {
  if (!E().platform().facts.debug) {
    Log("debug quit ignored: not a debug build");
    return;
  }
  E().Close();
}

// True means that the object was found and handed to the input; GameDrag reports nothing back.
bool EngineStartDrag(const Obj& o) {
  Object* d = o.get();
  if (!d) {
    Log("start drag: no object " + o.name());
    return false;
  }
  E().input().GameDrag(*d);
  return true;
}

bool DropTest(const Obj& dragged, const Obj& target, const Obj& parent) {
  Object* d = dragged.get();
  Object* t = target.get();
  Object* p = parent.name().empty() ? nullptr : parent.get();
  // Goes through all three before the refusal below, so one call logs each missing name. Unnamed
  // handles are skipped here.
  for (const Obj* missing : {&dragged, &target, &parent})
    if (!missing->name().empty() && !missing->get()) Log("drop test: no object " + missing->name());
  // Only the parent may be left unnamed; one that is named but missing makes the test fail.
  if (!d || !t || (!parent.name().empty() && !p)) return false;
  Scene& s = E().scene();
  // Measured exactly in the parent's frame, both give the world's answer,
  // whatever lies between the parent and the target; a parent scaled to
  // nothing has no frame to measure in.
  if (p && !s.Invertible(*p)) return false;
  // A point test: the dragged object's world position must lie in the target, whatever its size.
  // overlaps() is the test that takes both objects to the scene's Overlap.
  return s.Contains(*t, s.WorldPos(*d));
}

std::string Str(const std::string& id) { return E().strings().Get(id); }
bool HasStr(const std::string& id) { return E().strings().Has(id); }

// Keep the returned id, as Unsubscribe takes nothing else.
uint64_t Subscribe(const std::string& name, std::function<void(Json&)> h, const void* owner) {
  return E().messages().Subscribe(name, std::move(h), owner);
}
void Unsubscribe(uint64_t id) { E().messages().Unsubscribe(id); }
Json Send(const std::string& name, Json params) { return E().messages().Send(name, std::move(params)); }

Module* Mod(std::string_view name) { return E().modules().Get(name); }
Module* Load(std::string_view path) { return E().modules().Load(path); }
Value Call(std::string_view module, std::string_view op, const Args& args) {
  return E().modules().Call(module, op, args);
}
Value CallIf(std::string_view module, std::string_view op, const Args& args) {
  return E().modules().CallIf(module, op, args);
}
bool Has(std::string_view module, std::string_view op) { return E().modules().Has(module, op); }

uint64_t PlaySound(const std::string& path, SoundChannel ch, bool loop, bool stream, double fade_in, Handler end,
                   double length) {
  // A negative length means "look it up by path". Zero counts as given: -1 asks the sounds for the
  // length, while 0 and 2.5 are passed on as they are.
  double len = length >= 0 ? length : E().sounds().Length(path);
  return E().runtime().SoundPlay(path, ch, loop, stream, fade_in, len, std::move(end));
}
// Goes by path and not by the id that PlaySound returns, so two plays of one path cannot be told
// apart here.
void StopSound(const std::string& path, double fade_out) { E().runtime().SoundStop(path, fade_out); }
bool SoundPlaying(const std::string& path) { return E().runtime().SoundPlaying(path); }

void NextFrame(std::function<void()> f) { E().runtime().NextFrame(std::move(f)); }
double Now() { return E().runtime().now(); }

// The C library leaves the starting point of this clock open, so only the difference of two
// readings means anything.
double ProcessorSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
int RandInt(int lo, int hi) { return E().random().Int(lo, hi); }
double RandUniform(double lo, double hi) { return E().random().Uniform(lo, hi); }
Point2 Cursor() { return E().input().cursor(); }

// Takes a point in either of two forms. An array needs at least two numbers in front and the rest
// is ignored, so [3, 4, 9] gives (3, 4); an object needs numbers under both "x" and "y", so {"x":
// 3} gives nothing. Numbers written as strings are refused.
std::optional<Point2> PointOf(const Value& v) {
  const Json& j = v.json();
  if (j.is_array() && j.size() >= 2 && j[0].is_number() && j[1].is_number())
    return Point2{j[0].get<double>(), j[1].get<double>()};
  if (j.is_object() && j.contains("x") && j.contains("y") && j["x"].is_number() && j["y"].is_number())
    return Point2{j["x"].get<double>(), j["y"].get<double>()};
  return std::nullopt;
}

}  // namespace eng
