// Scene objects: named nodes of one tree, with the properties that game
// logic sets and reads back. Nothing is drawn.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/block_cache.h"

namespace eng {

enum class Kind : uint8_t { Node, Sprite, Text, TextEntry, Anim, Video, Particles, Timer, Grid, Point, Sound };

const char* KindName(Kind k);
bool KindFromName(const std::string& s, Kind& out);

// Input events an object can carry a handler for.
enum class Ev { Down, Up, Enter, Leave, DragStart, DragMove, Drop, TextEnter, Count };
const char* EvName(Ev e);
bool EvFromName(const std::string& s, Ev& out);

namespace detail {
// One word: the address of a T, with two flags in its low bits. Empty, it
// holds none; its own is a heap block from the kept blocks that only this
// word frees; a shared one belongs to a lasting word elsewhere, which must
// outlive it. Objects hold several, and a level thousands of objects.
template <class T>
class OneWord {
 public:
  OneWord() = default;
  OneWord(const OneWord& o) { CopyFrom(o); }
  OneWord(OneWord&& o) noexcept : p_(o.p_) { o.p_ = 0; }
  ~OneWord() { Drop(); }
  OneWord& operator=(const OneWord& o) {
    if (this != &o) {
      OneWord copy(o);
      Swap(copy);
    }
    return *this;
  }
  OneWord& operator=(OneWord&& o) noexcept {
    if (this != &o) {
      Drop();
      p_ = o.p_;
      o.p_ = 0;
    }
    return *this;
  }

  const T* get() const { return reinterpret_cast<const T*>(p_ & ~kFlags); }
  // Its own T, made from the arguments, in place of what it held.
  template <class... A>
  void Emplace(A&&... a) {
    T* t = new (Blocks::Take(sizeof(T))) T(std::forward<A>(a)...);
    Drop();
    p_ = reinterpret_cast<uintptr_t>(t) | kOwned;
  }
  // Its own T to change: a copy of the shared one, or a new one, when it has
  // none of its own.
  T& Own() {
    if (!(p_ & kOwned)) {
      if (const T* shared = get())
        Emplace(*shared);
      else
        Emplace();
    }
    return *const_cast<T*>(get());
  }
  // Copies made from now on share its T instead of copying it; it stays
  // this word's own, so it must outlive them and change no more.
  void MakeLasting() {
    if (p_ & kOwned) p_ |= kLasting;
  }
  void Swap(OneWord& o) noexcept { std::swap(p_, o.p_); }

 private:
  static constexpr uintptr_t kOwned = 1, kLasting = 2, kFlags = 3;
  void CopyFrom(const OneWord& o) {
    if (!(o.p_ & kOwned) || (o.p_ & kLasting))
      p_ = o.p_ & ~kFlags;
    else
      Emplace(*o.get());
  }
  // Most words share their T: the check stays inline in every object's end.
  void Drop() {
    if (p_ & kOwned) DropOwn();
    p_ = 0;
  }
  [[gnu::noinline]] void DropOwn() {
    T* t = const_cast<T*>(get());
    t->~T();
    Blocks::Give(t, sizeof(T));
  }
  uintptr_t p_ = 0;
};
}  // namespace detail

// A text an object carries. A scene file's laid-out objects last as long as
// the engine, so an object copied from one shares its texts instead of
// copying them; a text set afterwards is the object's own.
class Str {
 public:
  Str() = default;
  Str(const char* s) { Own(s ? std::string(s) : std::string()); }
  Str(std::string s) { Own(std::move(s)); }
  Str(std::string_view s) { Own(std::string(s)); }
  Str& operator=(std::string s) {
    Str fresh(std::move(s));
    text_.Swap(fresh.text_);
    return *this;
  }
  Str& operator=(const char* s) { return *this = std::string(s ? s : ""); }
  Str& operator=(std::string_view s) { return *this = std::string(s); }
  Str& operator+=(std::string_view s) {
    std::string t = str();
    t += s;
    return *this = std::move(t);
  }

  // Copies made from now on share this text instead of copying it; it
  // stays this Str's own, so it must outlive them.
  void MakeLasting() { text_.MakeLasting(); }

  const std::string& str() const {
    const std::string* t = text_.get();
    return t ? *t : Empty();
  }
  operator const std::string&() const { return str(); }
  operator std::string_view() const { return str(); }
  const char* c_str() const { return str().c_str(); }
  const char* data() const { return str().data(); }
  size_t size() const {
    const std::string* t = text_.get();
    return t ? t->size() : 0;
  }
  bool empty() const { return size() == 0; }
  std::string substr(size_t pos, size_t n = std::string::npos) const { return str().substr(pos, n); }
  size_t rfind(std::string_view s, size_t pos = std::string::npos) const { return str().rfind(s, pos); }
  size_t find(std::string_view s, size_t pos = 0) const { return str().find(s, pos); }
  bool starts_with(std::string_view s) const { return str().starts_with(s); }
  bool ends_with(std::string_view s) const { return str().ends_with(s); }
  std::string::const_iterator begin() const { return str().begin(); }
  std::string::const_iterator end() const { return str().end(); }
  char operator[](size_t i) const { return str()[i]; }

  friend bool operator==(const Str& a, const Str& b) { return a.str() == b.str(); }
  friend bool operator==(const Str& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const Str& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const Str& a, const char* b) { return a.str() == b; }
  friend auto operator<=>(const Str& a, const Str& b) { return a.str() <=> b.str(); }
  friend auto operator<=>(const Str& a, const std::string& b) { return a.str() <=> b; }
  friend std::string operator+(const Str& a, const Str& b) { return a.str() + b.str(); }
  friend std::string operator+(const Str& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const std::string& a, const Str& b) { return a + b.str(); }
  friend std::string operator+(const Str& a, const char* b) { return a.str() + b; }
  friend std::string operator+(const char* a, const Str& b) { return a + b.str(); }
  friend std::string operator+(const Str& a, char b) { return a.str() + b; }
  friend std::string operator+(std::string&& a, const Str& b) { return std::move(a) + b.str(); }
  friend std::ostream& operator<<(std::ostream& os, const Str& s) { return os << s.str(); }

 private:
  static const std::string& Empty();  // out of line: the hot path stays inline
  // An empty text holds no block.
  template <class S>
  void Own(S&& s) {
    if (!s.empty()) text_.Emplace(std::forward<S>(s));
  }

  detail::OneWord<std::string> text_;
};

// A value most objects never set, held only once one does (one word, so
// the object stays small), and shared with the laid-out object it was built
// from until it sets its own. Reads of an unset value give T's defaults.
template <class T>
class Sparse {
 public:
  const T* operator->() const {
    static const T none{};
    const T* t = part_.get();
    return t ? t : &none;
  }
  const T& get() const { return *operator->(); }
  T& mut() { return part_.Own(); }
  bool held() const { return part_.get() != nullptr; }
  void MakeLasting() { part_.MakeLasting(); }

 private:
  detail::OneWord<T> part_;
};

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

// One T that copies share until one of them changes it, held by a single
// word (objects hold a few, and a level thousands of objects). Its count
// needs no atomics: the engine runs on one thread.
template <class T>
class SharedBlock {
 public:
  SharedBlock() = default;
  SharedBlock(const SharedBlock& o) : b_(o.b_) {
    if (b_) ++b_->refs;
  }
  SharedBlock(SharedBlock&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  ~SharedBlock() { reset(); }
  SharedBlock& operator=(SharedBlock o) noexcept {
    std::swap(b_, o.b_);
    return *this;
  }
  const T* get() const { return b_ ? &b_->value : nullptr; }
  // Its T to change: a copy of a shared one, or a new one when it has none.
  T& Own() {
    if (!b_)
      b_ = Make();
    else if (b_->refs > 1) {
      Block* copy = Make(b_->value);
      reset();
      b_ = copy;
    }
    return b_->value;
  }
  void reset() {
    if (b_ && --b_->refs == 0) {
      b_->~Block();
      detail::Blocks::Give(b_, sizeof(Block));
    }
    b_ = nullptr;
  }

 private:
  struct Block {
    template <class... A>
    explicit Block(A&&... a) : value(std::forward<A>(a)...) {}
    size_t refs = 1;
    T value;
  };
  // The kept blocks are aligned as the heap's are.
  static_assert(alignof(Block) <= alignof(std::max_align_t));
  template <class... A>
  static Block* Make(A&&... a) {
    return new (detail::Blocks::Take(sizeof(Block))) Block(std::forward<A>(a)...);
  }
  Block* b_ = nullptr;
};

// An object's handlers by event. Copies share one table until one of them
// sets a handler: an object copied from a scene file's laid-out one costs
// nothing for its bindings.
class Handlers {
 public:
  const Handler& operator[](size_t ev) const {
    static const Handler none;
    const Array* a = all_.get();
    return a ? (*a)[ev] : none;
  }
  void set(size_t ev, Handler h) {
    if (!h && !all_.get()) return;
    all_.Own()[ev] = std::move(h);
  }
  // Lets go of every handler now, and of what their captures hold unless
  // another object shares them.
  void Release() { all_.reset(); }

 private:
  using Array = std::array<Handler, static_cast<size_t>(Ev::Count)>;
  SharedBlock<Array> all_;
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

// An animation's sequences by name. The objects made from one scene entry
// share them until one changes its own, so that building them copies no map.
class Sequences {
 public:
  using Map = std::map<std::string, Sequence, std::less<>>;
  Sequence& operator[](const std::string& name) { return map_.Own()[name]; }
  Map::const_iterator find(std::string_view name) const { return map().find(name); }
  Map::const_iterator begin() const { return map().begin(); }
  Map::const_iterator end() const { return map().end(); }
  size_t size() const { return map().size(); }
  bool empty() const { return size() == 0; }

 private:
  const Map& map() const {
    static const Map none;
    const Map* m = map_.get();
    return m ? *m : none;
  }
  SharedBlock<Map> map_;
};

// What few objects set: an input rectangle of their own, a crop, a drawn
// offset, a text's layout, a video's or a timer's times.
struct ObjectExtra {
  Rect rect;  // a custom input rectangle, in the object's own frame
  Rect crop;
  double off_x = 0, off_y = 0;  // the drawn offset
  double font_size = 20;
  double max_w = 0;  // texts: the wrap width, 0 for none
  double outline_size = 0;
  std::array<double, 3> outline_color{0, 0, 0};
  // Videos.
  double video_duration = 1;
  double video_fps = 25;
  // Timers: the duration set on them.
  double timer_time = 0;
};

struct Object;

// An object's children, in their order: an address and two counts, the
// block from the kept ones.
class Kids {
 public:
  using iterator = Object**;
  using const_iterator = Object* const*;
  Kids() = default;
  Kids(const Kids& o) { Assign(o); }
  Kids(Kids&& o) noexcept { Swap(o); }
  Kids& operator=(const Kids& o) {
    if (this != &o) Assign(o);
    return *this;
  }
  Kids& operator=(Kids&& o) noexcept {
    Kids gone(std::move(o));
    Swap(gone);
    return *this;
  }
  ~Kids() {
    if (p_) detail::Blocks::Give(p_, cap_ * sizeof(Object*));
  }

  iterator begin() { return p_; }
  iterator end() { return p_ + n_; }
  const_iterator begin() const { return p_; }
  const_iterator end() const { return p_ + n_; }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  Object*& operator[](size_t i) { return p_[i]; }
  Object* operator[](size_t i) const { return p_[i]; }
  Object* front() const { return p_[0]; }
  Object* back() const { return p_[n_ - 1]; }
  void push_back(Object* o) {
    if (n_ == cap_) Grow(n_ + 1);
    p_[n_++] = o;
  }
  void reserve(size_t n) {
    if (n > cap_) Grow(n);
  }
  // Keeps its block, as a vector keeps its room.
  void clear() { n_ = 0; }
  iterator erase(const_iterator first, const_iterator last) {
    iterator at = p_ + (first - p_);
    const size_t gone = static_cast<size_t>(last - first);
    std::copy(last, static_cast<const_iterator>(end()), at);
    n_ -= static_cast<uint32_t>(gone);
    return at;
  }
  iterator erase(const_iterator at) { return erase(at, at + 1); }

 private:
  void Swap(Kids& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    std::swap(cap_, o.cap_);
  }
  void Assign(const Kids& o) {
    n_ = 0;
    reserve(o.n_);
    std::copy(o.begin(), o.end(), p_);
    n_ = o.n_;
  }
  void Grow(size_t want) {
    const size_t cap = std::bit_ceil(std::max<size_t>({want, 2 * size_t{cap_}, 4}));
    auto* p = static_cast<Object**>(detail::Blocks::Take(cap * sizeof(Object*)));
    std::copy(begin(), end(), p);
    if (p_) detail::Blocks::Give(p_, cap_ * sizeof(Object*));
    p_ = p;
    cap_ = static_cast<uint32_t>(cap);
  }
  Object** p_ = nullptr;
  uint32_t n_ = 0, cap_ = 0;
};

struct Object {
  // Its handlers stand first: a level's drop lets go of them in every object
  // and of nothing else (see ObjectPool), so it reads one line per object.
  // Then what its end frees or reads, together: each further line that end
  // reaches is paid for in every object. Then the flags and small numbers,
  // together: each padding byte is paid for in every object.
  Handlers handlers;
  Str name;
  Str res;
  Str text;  // a string id or a plain text
  Str font;
  Str tag;  // animation tag
  Str seq;  // sprite animations: the sequence shown
  Str fx_mask;  // particles
  uint64_t serial = 0;  // creation order
  Object* parent = nullptr;
  Kids children;
  // Sprite animations.
  Sequences sequences;
  // Texts: what fills "%1" to "%5"; most objects have none.
  Sparse<std::array<std::string, 5>> params;
  // Frame grids: 16 points, row by row from the top left.
  Sparse<std::array<std::array<double, 2>, 16>> grid;
  // Read as `extra->`, set through `extra.mut()`.
  Sparse<ObjectExtra> extra;
  // The scene file that built it (the engine keeps the text); null when the
  // game made it.
  const std::string* source = nullptr;
  int blend = 0;
  int frame = 0;  // sprite animations: the frame shown
  Kind kind = Kind::Node;
  bool visible = true;
  bool active = true;
  bool input = false;
  bool rect_custom = false;
  bool crop_on = false;
  bool literal = false;  // texts: `text` shown as it stands, never looked up
  // Texts: the outline is drawn only while switched on; its size and colour
  // are kept while it is off, so switching it on again restores them.
  bool outline_on = false;
  bool drag = false;
  // A drag of it outlives the release: the next press drops it (see Input).
  bool real_drag = true;
  bool baked = false;
  // The runtime has or had a job, a flight or a follow on it: a deletion
  // of any other object has nothing to tell the runtime.
  bool watched = false;
  bool anim_playing = false;
  bool video_loop = false;
  bool fx_playing = false;
  // Text-entry fields: whether typed text goes here.
  bool focused = false;

  double x = 0, y = 0;
  double scale_x = 1, scale_y = 1;
  double angle = 0;  // radians, counter-clockwise on screen
  double alpha = 1;
  double r = 1, g = 1, b = 1;
  double z = 0;
  double w = 0, h = 0;  // drawn size (texts: from the text metric)
};
// Four lines to the object: a level's start copies thousands of them,
// and its template holds one more of each.
static_assert(sizeof(Object) == 256);

}  // namespace eng
