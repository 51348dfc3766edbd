/*
 * Keeps the object tree together with two lookup tables, by name and by serial, that must agree
 * with it. New objects come from the pool, get the next serial and enter both tables before they
 * are hung under a parent. Deletion runs the other way: listeners first, then the tables, then the
 * pool. World positions, hit tests and the activity checks all climb the parent links, so they
 * rely on the tree having no cycles. The roots are held outside the pool, which lets a level's
 * objects be dropped in one go.
 */
#include "engine/scene.h"

#include <algorithm>
#include <cmath>

#include "engine/trace.h"

namespace eng {

const std::string& Str::Empty() {
  static const std::string none;
  return none;
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Node: return "node";
    case Kind::Sprite: return "sprite";
    case Kind::Text: return "text";
    case Kind::TextEntry: return "textentry";
    case Kind::Anim: return "anim";
    case Kind::Video: return "video";
    case Kind::Particles: return "particles";
    case Kind::Timer: return "timer";
    case Kind::Grid: return "grid";
    case Kind::Point: return "point";
    case Kind::Sound: return "sound";
  }
  // Reached only by a value outside the enumeration, since each case above returns.
  return "node";
}

// On an unknown name `out` is left untouched, so a caller's preset kind stays. The match is exact,
// including case, and the table has to agree with KindName for names to survive a round trip.
bool KindFromName(const std::string& s, Kind& out) {
  static const std::pair<std::string_view, Kind> kKinds[] = {
      {"node", Kind::Node},          {"sprite", Kind::Sprite},       {"text", Kind::Text},
      {"textentry", Kind::TextEntry}, {"anim", Kind::Anim},           {"video", Kind::Video},
      {"particles", Kind::Particles}, {"timer", Kind::Timer},         {"grid", Kind::Grid},
      {"point", Kind::Point},         {"sound", Kind::Sound}};
  for (const auto& [n, k] : kKinds)
    if (std::string_view(s) == n) {
      out = k;
      return true;
    }
  return false;
}

const char* EvName(Ev e) {
  switch (e) {
    case Ev::Down: return "down";
    case Ev::Up: return "up";
    case Ev::Enter: return "enter";
    case Ev::Leave: return "leave";
    case Ev::DragStart: return "drag_start";
    case Ev::DragMove: return "drag_move";
    case Ev::Drop: return "drop";
    case Ev::TextEnter: return "text_enter";
    case Ev::Count: break;
  }
  // Ev::Count and values outside the enumeration end here.
  return "?";
}

// Tries each event's own name from EvName, so a new event needs a case there and no second table.
// This relies on the events being numbered from 0 up to Ev::Count without gaps.
bool EvFromName(const std::string& s, Ev& out) {
  for (int i = 0; i < static_cast<int>(Ev::Count); ++i)
    if (std::string_view(s) == EvName(static_cast<Ev>(i))) {
      out = static_cast<Ev>(i);
      return true;
    }
  return false;
}

// Counts the bytes that are not continuation bytes (binary 10xxxxxx). The two bytes C3 A9 of "é"
// count once: C3 starts the code point and A9 masks to 80. The text is not validated.
size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

Scene::Scene(Trace& trace) : trace_(trace) { MakeRoots(); }

Scene::~Scene() {
  // Listeners belong to services that may be gone already.
  delete_listeners_.clear();
  pool_.DestroyAll();
}

// Roots are indexed here directly instead of through Create, which would put them in the pool that
// DropLevel empties. They take serials 1 to 5 in the order made, and `roots_` has room for exactly
// these five.
void Scene::MakeRoots() {
  size_t next = 0;
  auto root = [&](const char* name, Object* parent) {
    roots_[next] = std::make_unique<Object>();
    Object* o = roots_[next++].get();
    o->name = name;
    o->serial = next_serial_++;
    // HitTest and TakesInput stop at an object without input, so a root lacking it would deaden
    // everything below.
    o->input = true;
    by_name_.Insert(o);
    by_serial_.Insert(o);
    if (parent) {
      o->parent = parent;
      parent->children.push_back(o);
    }
    return o;
  };
  app_ = root(kAppRoot, nullptr);
  Object* level = root(kLevelRoot, app_);
  Object* outer = root(kInterfaceOuter, app_);
  root(kInterfaceRoot, outer);
  Object* display = root(kDisplayRoot, app_);
  // Siblings draw by rising z: the level first, the interface over it, the display root on top.
  // HitTest follows the same order, so the display root's objects win over the others.
  level->z = 0;
  outer->z = 1;
  display->z = 2;
}

// Common last step of Create and CreateFrom. The name must be set already and `hash` must be
// NameHash of it, as nothing here checks either. A null parent leaves the object loose but still
// found by name and serial.
Object* Scene::Index(Object* o, Object* parent, size_t hash) {
  o->serial = next_serial_++;
  by_name_.Insert(o, hash);
  by_serial_.Insert(o);
  // A new object is no root and holds nothing that the parent could lie in.
  if (parent) {
    o->parent = parent;
    parent->children.push_back(o);
  }
  return o;
}

// Root names are refused too, because the roots stand in the same name table.
Object* Scene::Create(Kind kind, const std::string& name, Object* parent) {
  if (name.empty()) {
    trace_.Write("create refused: an object needs a name");
    return nullptr;
  }
  if (Exists(name)) {
    trace_.Write("create refused: object " + name + " exists");
    return nullptr;
  }
  Object* o = pool_.New();
  o->name = name;
  o->kind = kind;
  // Plain nodes pass input on to their children; leaves take none until told.
  o->input = kind == Kind::Node;
  return Index(o, parent, NameHash(name));
}

Object* Scene::CreateFrom(const Object& proto, Object* parent, const std::string* source, size_t hash) {
  Object* o = pool_.New(proto);
  // The copy brought the prototype's own links along; they are reset before Index gives it its
  // place.
  o->source = source;
  o->parent = nullptr;
  o->children.clear();
  // Objects of one file are made in a run, so comparing with the last source spares a search for
  // all but the first.
  if (source && source != built_last_) MarkBuilt(source);
  return Index(o, parent, hash);
}

// Compares addresses, not text, so `source` has to be a pointer obtained from Source.
bool Scene::Built(const std::string* source) const {
  return source && std::binary_search(built_.begin(), built_.end(), source, std::less<>());
}

// Inserts at the sorted place and skips duplicates, which keeps the binary search in Built valid.
// std::less<> gives a total order even for pointers into unrelated memory.
void Scene::MarkBuilt(const std::string* source) {
  built_last_ = source;
  auto at = std::lower_bound(built_.begin(), built_.end(), source, std::less<>());
  if (at == built_.end() || *at != source) built_.insert(at, source);
}

// A std::set never moves its elements, so the pointer stays good as more paths are added, and
// equal paths give equal pointers.
const std::string* Scene::Source(std::string_view path) {
  auto it = sources_.find(path);
  if (it == sources_.end()) it = sources_.emplace(path).first;
  return &*it;
}

// The suffix is settled once at the top and handed down unchanged. Cloning "door" as "door2" turns
// its child "knob" into "knob_door2", and a grandchild "pin" into "pin_door2".
Object* Scene::Clone(const Object& src, const std::string& name, Object* parent, std::string suffix) {
  if (suffix.empty()) suffix = "_" + name;
  if (Exists(name)) {
    trace_.Write("clone refused: object " + name + " exists");
    return nullptr;
  }
  // Collect first: the copy must not see itself when src is its own parent.
  std::vector<const Object*> kids(src.children.begin(), src.children.end());
  Object* copy = Create(src.kind, name, nullptr);
  if (!copy) return nullptr;
  // The assignment that follows overwrites every field; without restoring the serial, the copy
  // would no longer match its entry in the serial table.
  uint64_t serial = copy->serial;
  *copy = src;
  copy->name = name;
  copy->serial = serial;
  // BuildScene deletes objects by their source when a file is built again; a clone without one is
  // not replaced with them.
  copy->source = nullptr;
  copy->parent = nullptr;
  copy->children.clear();
  copy->focused = false;
  // A child whose new name is taken is left out with its subtree, while its siblings are still
  // copied.
  for (const Object* kid : kids) Clone(*kid, kid->name + suffix, copy, suffix);
  if (parent) Attach(copy, parent);
  return copy;
}

// Null arguments are refused without a trace line. Attaching to the present parent moves the child
// to the end of the list. The local x, y, angle and scale stay as they are, so the place in the
// world may change.
bool Scene::Attach(Object* child, Object* parent) {
  if (!child || !parent) return false;
  if (child == app_ || IsRoot(child)) {
    trace_.Write("attach refused: " + child->name + " is a root");
    return false;
  }
  // Starts at the parent itself, so attaching an object to itself is refused as well. A cycle
  // would make every climb through the parents endless.
  for (Object* p = parent; p; p = p->parent)
    if (p == child) {
      trace_.Write("attach refused: " + parent->name + " lies inside " + child->name);
      return false;
    }
  Unlink(child);
  child->parent = parent;
  parent->children.push_back(child);
  return true;
}

// Keeps the order of the remaining siblings, at a cost that grows with their number.
void Scene::Unlink(Object* o) {
  if (!o->parent) return;
  auto& sib = o->parent->children;
  sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
  o->parent = nullptr;
}

// The object becomes loose: still in both tables, but no longer under the application root, so it
// takes no input.
void Scene::Detach(Object* child) {
  if (!child || IsRoot(child)) return;
  Unlink(child);
}

void Scene::Delete(Object* o) {
  if (!o) return;
  if (IsRoot(o)) {
    trace_.Write("delete refused: " + o->name + " is a root");
    return;
  }
  Destroy(o);
}

// For A with children B and C, and D under B, the order is D, B, C, A.
void Scene::Destroy(Object* top) {
  // Depth first, children in their order, each object after its subtree.
  if (walking_ == walks_.size()) walks_.push_back(std::make_unique<std::vector<Visit>>());
  // The walk is held through a pointer, so this reference survives when a nested deletion makes
  // `walks_` grow.
  std::vector<Visit>& stack = *walks_[walking_++];
  // Gives the walk back on every way out, an exception from a listener included.
  struct Done {
    size_t& walking;
    ~Done() { --walking; }
  } done{walking_};
  stack.assign(1, {top, 0});
  while (!stack.empty()) {
    Visit& v = stack.back();
    if (v.next < v.o->children.size()) {
      // `next` is advanced before the push, because the push may move the stack's memory and leave
      // `v` dangling.
      Object* kid = v.o->children[v.next++];
      stack.push_back({kid, 0});
      continue;
    }
    Object* o = v.o;
    stack.pop_back();
    // Its children are gone: none of them may be reached through it.
    o->children.clear();
    // Listeners still find the object by name and serial and can read its parent, but its children
    // are already freed.
    for (auto& l : delete_listeners_) l(*o);
    // Only the top's parent outlives the walk; lower objects vanish from their parent's list when
    // that is cleared whole.
    if (o == top) Unlink(o);
    by_serial_.Erase(o);
    by_name_.Erase(o);
    pool_.Free(o);
  }
}

namespace {
// With unit scale and a quarter turn, local (1, 0) lands at (o.x, o.y - 1).
Point2 Apply(const Object& o, Point2 p) {
  double sx = p.x * o.scale_x, sy = p.y * o.scale_y;
  double c = std::cos(o.angle), s = std::sin(o.angle);
  return {o.x + sx * c + sy * s, o.y - sx * s + sy * c};
}
// Undoes Apply in reverse order: translation, rotation, scale. An axis of scale 0 cannot be undone
// and yields 0, which is why hit checks ask Invertible first.
Point2 Unapply(const Object& o, Point2 p) {
  double dx = p.x - o.x, dy = p.y - o.y;
  double c = std::cos(o.angle), s = std::sin(o.angle);
  double rx = dx * c - dy * s, ry = dx * s + dy * c;
  return {o.scale_x != 0 ? rx / o.scale_x : 0, o.scale_y != 0 ? ry / o.scale_y : 0};
}
}  // namespace

Point2 Scene::LocalToWorld(const Object& frame, Point2 p) const {
  for (const Object* o = &frame; o; o = o->parent) p = Apply(*o, p);
  return p;
}

// Apply runs from the frame outwards, so undoing it has to start at the outermost ancestor; hence
// the chain is collected and walked backwards.
Point2 Scene::WorldToLocal(const Object& frame, Point2 p) const {
  std::vector<const Object*> chain;
  for (const Object* o = &frame; o; o = o->parent) chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Unapply(**it, p);
  return p;
}

// x and y are given in the parent's frame, so the object's own scale and angle play no part.
Point2 Scene::WorldPos(const Object& o) const {
  Point2 p{o.x, o.y};
  return o.parent ? LocalToWorld(*o.parent, p) : p;
}

double Scene::WorldAngle(const Object& o) const {
  double a = 0;
  for (const Object* p = &o; p; p = p->parent) a += p->angle;
  return a;
}

Point2 Scene::WorldScale(const Object& o) const {
  Point2 s{1, 1};
  for (const Object* p = &o; p; p = p->parent) {
    s.x *= p->scale_x;
    s.y *= p->scale_y;
  }
  return s;
}

Point2 Scene::PositionIn(const Object& o, const Object& other) const {
  return WorldToLocal(other, WorldPos(o));
}

// With w 100, h 40 and offset (10, 0) the area runs from (-40, -20) to (60, 20). A custom
// rectangle ignores the draw offset.
Rect Scene::HitArea(const Object& o) const {
  if (o.rect_custom) return o.extra->rect;
  return Rect{-o.w / 2 + o.extra->off_x, -o.h / 2 + o.extra->off_y, o.w, o.h};
}

bool Scene::Invertible(const Object& o) const {
  for (const Object* p = &o; p; p = p->parent)
    if (p->scale_x == 0 || p->scale_y == 0) return false;
  return true;
}

bool Scene::Contains(const Object& o, Point2 world) const {
  Rect r = HitArea(o);
  // A zero scale would map every world point onto the object's origin.
  if (r.w <= 0 || r.h <= 0 || !Invertible(o)) return false;
  Point2 p = WorldToLocal(o, world);
  return r.Contains(p.x, p.y);
}

// All four corners are mapped because a rotation can make any of them the extreme one. Touching
// edges count as overlap.
bool Scene::Overlap(const Object& a, const Object& b) const {
  auto box = [&](const Object& o) {
    Rect r = HitArea(o);
    Point2 c[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (auto& p : c) {
      Point2 w = LocalToWorld(o, p);
      x0 = std::min(x0, w.x);
      y0 = std::min(y0, w.y);
      x1 = std::max(x1, w.x);
      y1 = std::max(y1, w.y);
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
  };
  Rect ra = box(a), rb = box(b);
  return ra.x <= rb.x + rb.w && rb.x <= ra.x + ra.w && ra.y <= rb.y + rb.h && rb.y <= ra.y + ra.h;
}

bool Scene::Attached(const Object& o) const {
  const Object* p = &o;
  while (p->parent) p = p->parent;
  return p == app_;
}

bool Scene::TakesInput(const Object& o) const {
  if (!Attached(o)) return false;
  for (const Object* p = &o; p; p = p->parent)
    if (!p->visible || !p->active || !p->input) return false;
  return true;
}

bool Scene::Running(const Object& o) const {
  for (const Object* p = &o; p; p = p->parent)
    if (!p->active) return false;
  return true;
}

// Sorts a copy, so the child list keeps its attach order, which decides between equal z.
std::vector<Object*> Scene::SortedChildren(const Object& o) const {
  std::vector<Object*> kids(o.children.begin(), o.children.end());
  std::stable_sort(kids.begin(), kids.end(), [](const Object* a, const Object* b) { return a->z < b->z; });
  return kids;
}

// `f` runs before the children are sorted, so a z it gives them takes effect in this pass.
void Scene::Draw(Object& o, const std::function<void(Object&)>& f) const {
  f(o);
  for (Object* k : SortedChildren(o)) Draw(*k, f);
}

void Scene::ForEachInDrawOrder(const std::function<void(Object&)>& f) const { Draw(*app_, f); }

Object* Scene::HitTest(Point2 world) const {
  // Walk back to front, pruning subtrees that cannot take input.
  Object* hit = nullptr;
  std::function<void(Object&)> walk = [&](Object& o) {
    if (!o.visible || !o.active || !o.input) return;
    // Later objects are drawn over earlier ones, so the last match wins. Children are tried even
    // when the point misses their parent's area.
    if (Contains(o, world)) hit = &o;
    // Most siblings stand in drawing order already: no copy to sort then.
    const auto by_z = [](const Object* a, const Object* b) { return a->z < b->z; };
    if (std::is_sorted(o.children.begin(), o.children.end(), by_z)) {
      for (size_t i = 0; i < o.children.size(); ++i) walk(*o.children[i]);
      return;
    }
    for (Object* k : SortedChildren(o)) walk(*k);
  };
  walk(*app_);
  return hit;
}

bool Scene::ReachPoint(const Object& o, const Rect& within, Point2& at) const {
  if (!TakesInput(o)) return false;
  const Rect r = HitArea(o);
  if (r.w <= 0 || r.h <= 0 || !Invertible(o)) return false;
  // Fractions run over the hit area: (0.5, 0.5) is its middle. `at` is written only on success.
  auto try_at = [&](double fx, double fy) {
    Point2 p = LocalToWorld(o, {r.x + r.w * fx, r.y + r.h * fy});
    if (!within.Contains(p.x, p.y) || HitTest(p) != &o) return false;
    at = p;
    return true;
  };
  if (try_at(0.5, 0.5)) return true;
  // Cell middles of a 16x16 grid: fine enough for a button's visible corner,
  // and never the area's very edge, which a neighbour may share.
  constexpr int kCells = 16;
  // Samples run from 0.5/16 = 0.03125 to 15.5/16 = 0.96875 of each side, row by row, so a failed
  // search costs up to 257 hit tests.
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i)
      if (try_at((i + 0.5) / kCells, (j + 0.5) / kCells)) return true;
  return false;
}

void Scene::DropLevel() {
  // The roots let go of the level first: unlinking each top object from a
  // root's long list of children would cost the square of their number.
  for (auto& r : roots_) {
    auto& kids = r->children;
    kids.erase(std::remove_if(kids.begin(), kids.end(), [&](const Object* k) { return !IsRoot(k); }), kids.end());
  }
  // The level goes whole and unreported, in the order of memory: whatever
  // watched one of its objects let go of the level before (the runtime's
  // own drop), and no object outside it holds one.
  pool_.DropAll();
  built_.clear();
  built_last_ = nullptr;
  // Both tables still point at the dropped objects, so they are emptied whole and only the roots
  // put back. The serial counter runs on, so an old serial finds nothing in the next level.
  by_name_.Clear();
  by_serial_.Clear();
  for (auto& r : roots_) {
    by_name_.Insert(r.get());
    by_serial_.Insert(r.get());
  }
  for (auto& r : roots_) {
    // Everything not carried over here falls back to the defaults of a new Object.
    Object fresh;
    fresh.name = r->name;
    fresh.serial = r->serial;
    fresh.parent = r->parent;
    fresh.children = r->children;
    fresh.z = r->z;
    fresh.input = true;
    *r = std::move(fresh);
  }
}

// Visits in order of creation, from a list taken beforehand: objects that `f` creates are not
// visited, and `f` must not delete one still to come.
void Scene::ForEach(const std::function<void(Object&)>& f) const {
  std::vector<Object*> all;
  all.reserve(by_name_.size());
  by_name_.ForEach([&](Object* o) { all.push_back(o); });
  std::sort(all.begin(), all.end(), [](const Object* a, const Object* b) { return a->serial < b->serial; });
  for (Object* o : all) f(*o);
}

void Scene::MeasureText(Object& o, const std::string& shown) {
  // A sprite, node or video may carry a text id, but its drawn size (and so
  // its hit area) is its own.
  if (o.kind != Kind::Text && o.kind != Kind::TextEntry) return;
  // With a wrap width a line breaks after as many code points as fit.
  const double font_size = o.extra->font_size, max_w = o.extra->max_w;
  const double glyph = font_size * 0.5;
  size_t per_line = 0;
  // At least one code point per line, since 0 means no wrapping. Font size 20 and max_w 100 give a
  // glyph of 10 and 10 per line; 25 code points then take 3 lines, measuring 100 by 75.
  if (max_w > 0 && glyph > 0) per_line = std::max<size_t>(1, static_cast<size_t>(max_w / glyph));
  size_t lines = 1, longest = 0, cur = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(shown[i]);
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, cur);
      cur = 0;
    } else if ((c & 0xC0) != 0x80) {
      // The break comes with the code point that no longer fits, so a text filling its line
      // exactly opens no empty one.
      if (per_line && cur == per_line) {
        ++lines;
        longest = std::max(longest, cur);
        cur = 0;
      }
      ++cur;
    }
  }
  // The last line has no break after it and is counted here.
  longest = std::max(longest, cur);
  o.w = static_cast<double>(longest) * font_size * 0.5;
  o.h = shown.empty() ? 0 : static_cast<double>(lines) * font_size * 1.25;
}

}  // namespace eng
