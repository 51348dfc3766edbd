// Scene objects: named nodes of one tree, with the properties that game
// logic sets and reads back. Nothing is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace eng {

enum class Kind { Node, Sprite, Text, TextEntry, Anim, Video, Particles, Timer, Grid, Point, Sound };

const char* KindName(Kind k);
bool KindFromName(const std::string& s, Kind& out);

// Input events an object can carry a handler for.
enum class Ev { Down, Up, Enter, Leave, DragStart, DragMove, Drop, TextEnter, Count };
const char* EvName(Ev e);
bool EvFromName(const std::string& s, Ev& out);

// A handler: a C++ callable, or a textual call that the module registry runs.
struct Handler {
  Handler() = default;
  Handler(std::nullptr_t) {}
  Handler(std::function<void()> f, std::string c = "") : fn(std::move(f)), call(std::move(c)) {}
  Handler(const char* c) : call(c) {}
  Handler(std::string c) : call(std::move(c)) {}
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<void, F&> &&
                                              !std::is_convertible_v<F, std::string>>>
  Handler(F f) : fn(std::move(f)) {}

  std::function<void()> fn;
  std::string call;
  explicit operator bool() const { return fn || !call.empty(); }
};

// A value most objects never set, kept on the heap only once one does: the
// object stays small, and copying or dropping it costs nothing for it.
// Reads of an unset value give T's default.
template <class T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(const Boxed& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Boxed& operator=(const Boxed& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(Boxed&&) noexcept = default;

  const T& get() const {
    static const T none{};
    return p_ ? *p_ : none;
  }
  T& mut() {
    if (!p_) p_ = std::make_unique<T>();
    return *p_;
  }
  bool held() const { return p_ != nullptr; }

 private:
  std::unique_ptr<T> p_;
};

// An object's handlers by event.
class Handlers {
 public:
  const Handler& operator[](size_t ev) const { return all_.get()[ev]; }
  void set(size_t ev, Handler h) {
    if (!h && !all_.held()) return;
    all_.mut()[ev] = std::move(h);
  }

 private:
  using Array = std::array<Handler, static_cast<size_t>(Ev::Count)>;
  Boxed<Array> all_;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  bool Contains(double px, double py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct Sequence {
  int frames = 1;
  double fps = 25;
  double Duration() const { return fps > 0 ? frames / fps : 0; }
};

struct Object {
  std::string name;
  Kind kind = Kind::Node;
  uint64_t serial = 0;  // creation order
  // The scene file that built it (the engine keeps the text); null when the
  // game made it.
  const std::string* source = nullptr;
  Object* parent = nullptr;
  std::vector<Object*> children;

  double x = 0, y = 0;
  double scale_x = 1, scale_y = 1;
  double angle = 0;  // radians, counter-clockwise on screen
  double alpha = 1;
  double r = 1, g = 1, b = 1;
  bool visible = true;
  bool active = true;
  bool input = false;
  bool rect_custom = false;
  Rect rect;  // input rectangle in the object's own frame
  bool crop_on = false;
  Rect crop;
  double z = 0;
  std::string res;
  std::string text;  // a string id or a plain text
  std::array<std::string, 5> params;
  bool literal = false;  // texts: `text` shown as it stands, never looked up
  std::string font;
  double font_size = 20;
  double max_w = 0;  // texts: the wrap width, 0 for none
  // Texts: the outline is drawn only while switched on; its size and colour
  // are kept while it is off, so switching it on again restores them.
  bool outline_on = false;
  double outline_size = 0;
  std::array<double, 3> outline_color{0, 0, 0};
  double w = 0, h = 0;  // drawn size (texts: from the text metric)
  double off_x = 0, off_y = 0;
  int blend = 0;
  bool drag = false;
  // A drag of it outlives the release: the next press drops it (see Input).
  bool real_drag = true;
  std::string tag;  // animation tag
  bool baked = false;

  Handlers handlers;

  // Sprite animations.
  std::map<std::string, Sequence> sequences;
  std::string seq;
  int frame = 0;
  bool anim_playing = false;
  // Videos.
  double video_duration = 1;
  double video_fps = 25;
  bool video_loop = false;
  // Timers: the duration set on them.
  double timer_time = 0;
  // Particles.
  bool fx_playing = false;
  std::string fx_mask;
  // Frame grids: 16 points, row by row from the top left.
  Boxed<std::array<std::array<double, 2>, 16>> grid;
  // Text-entry fields: whether typed text goes here.
  bool focused = false;
};

}  // namespace eng
