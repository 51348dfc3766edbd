// The scene graph: every object by its globally unique name, in one tree
// under fixed roots.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/object.h"
#include "engine/object_store.h"

namespace eng {

class Trace;

struct Point2 {
  double x = 0, y = 0;
};

// Names of the roots. They exist for the whole run.
inline constexpr const char* kAppRoot = "__app_root";
inline constexpr const char* kLevelRoot = "__level_root";
inline constexpr const char* kInterfaceOuter = "__interface_outer";
inline constexpr const char* kInterfaceRoot = "__interface_root";
inline constexpr const char* kDisplayRoot = "__display_root";

class Scene {
 public:
  explicit Scene(Trace& trace);
  ~Scene();

  Object* Find(std::string_view name) const { return by_name_.Find(name); }
  Object* Find(std::string_view name, size_t hash) const { return by_name_.Find(name, hash); }
  static size_t NameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }
  Object* BySerial(uint64_t serial) const { return by_serial_.Find(serial); }
  bool Exists(std::string_view name) const { return Find(name) != nullptr; }
  bool IsRoot(const Object* o) const {
    for (const auto& r : roots_)
      if (o == r.get()) return true;
    return false;
  }

  // A new object; nothing (and a trace line) when the name is taken or empty.
  Object* Create(Kind kind, const std::string& name, Object* parent = nullptr);
  // A new object made as a copy of a laid-out one (its name included), put
  // last among the children of `parent`, with its own serial, no children
  // and the given source. Nothing (and a trace line) when the name is taken.
  // `hash` is NameHash of its name. No check: the caller found the name free.
  Object* CreateFrom(const Object& proto, Object* parent, const std::string* source, size_t hash);
  // A build of many objects in a row: the name table's slot of an object
  // to be made a few creations from now, by the hash of its name. A level's
  // table spans more than the caches, and a slot waited for costs more than
  // the object's making.
  [[gnu::always_inline]] void PrefetchSlot(size_t hash) const { by_name_.Prefetch(hash); }
  // Whether a scene file built anything since the level began.
  bool Built(const std::string* source) const;
  // The one lasting copy of a scene file's name that objects point to.
  const std::string* Source(std::string_view path);
  // Copies a subtree. The copy's root is named `name`; every object below it
  // gets its own name followed by `suffix` (by default "_" + name).
  Object* Clone(const Object& src, const std::string& name, Object* parent, std::string suffix = "");
  // Puts `child` last among the children of `parent`; refuses cycles and roots.
  bool Attach(Object* child, Object* parent);
  void Detach(Object* child);
  // Deletes the object with its whole subtree.
  void Delete(Object* o);

  // Called with every object just before it is deleted, save at a level's
  // drop, which reports none.
  void AddDeleteListener(std::function<void(Object&)> f) { delete_listeners_.push_back(std::move(f)); }

  // Transforms. Points of an object's own frame map into its parent's frame
  // by scale, then rotation, then translation.
  Point2 WorldPos(const Object& o) const;
  double WorldAngle(const Object& o) const;
  Point2 WorldScale(const Object& o) const;
  Point2 LocalToWorld(const Object& frame, Point2 p) const;
  Point2 WorldToLocal(const Object& frame, Point2 p) const;
  // The position of `o` in the frame of `other` (its local coordinates).
  Point2 PositionIn(const Object& o, const Object& other) const;

  // The area an object takes input in, in its own frame: the custom input
  // rectangle when set, else its drawn size centred on it (plus draw offset).
  Rect HitArea(const Object& o) const;
  // Whether a world point lies in the object's hit area. Nothing lies in the
  // area of an object scaled to nothing, or under such a parent.
  bool Contains(const Object& o, Point2 world) const;
  // No scale of the object or of an ancestor is 0, so world points map into its frame.
  bool Invertible(const Object& o) const;
  // World-space bounding boxes of the hit areas overlap.
  bool Overlap(const Object& a, const Object& b) const;

  // Visible, active and taking input, with every ancestor the same.
  bool TakesInput(const Object& o) const;
  // Active with every ancestor: what runs timers and animations.
  bool Running(const Object& o) const;
  // Under the application root (not a loose object).
  bool Attached(const Object& o) const;
  // The topmost object under a world point that takes input.
  Object* HitTest(Point2 world) const;
  // A point of the object's hit area, inside the world rectangle `within`,
  // where the hit test finds the object itself: the middle when it does,
  // else the first of a grid over the area. False when there is none.
  bool ReachPoint(const Object& o, const Rect& within, Point2& at) const;
  // Drawing order: parents before children, siblings by z, then by order.
  void ForEachInDrawOrder(const std::function<void(Object&)>& f) const;

  // Deletes every object except the roots and gives the roots their start
  // properties back (a level ends). No deletion is reported: whoever keeps
  // a level's object lets go of the level first.
  void DropLevel();

  size_t size() const { return by_name_.size(); }
  void ForEach(const std::function<void(Object&)>& f) const;

  // Text metric: each code point is half the font size wide, each line 1.25
  // font sizes high. Texts report their drawn size as soon as they are set;
  // objects of other kinds are never measured.
  static void MeasureText(Object& o, const std::string& shown);

 private:
  void MakeRoots();
  Object* Index(Object* o, Object* parent, size_t hash);
  void Unlink(Object* o);
  // Tells the listeners, then frees every object of a subtree, children
  // before parents, without recursion. Only the top is unlinked.
  void Destroy(Object* top);
  void Draw(Object& o, const std::function<void(Object&)>& f) const;
  std::vector<Object*> SortedChildren(const Object& o) const;

  Trace& trace_;
  // Every object but the roots lives in the pool: a level's end frees its
  // objects and takes their slots back whole.
  ObjectPool pool_;
  std::array<std::unique_ptr<Object>, 5> roots_;
  ObjectIndex<std::string_view, NameOf> by_name_;
  SerialIndex by_serial_;
  std::set<std::string, std::less<>> sources_;
  // The sources that built something this level, sorted by address: a
  // flat list keeps its room from one level to the next.
  std::vector<const std::string*> built_;
  const std::string* built_last_ = nullptr;
  void MarkBuilt(const std::string* source);
  std::vector<std::function<void(Object&)>> delete_listeners_;
  // Destroy's walks, one per nesting (a delete listener may delete again),
  // kept so that deleting allocates nothing once the scene has run.
  struct Visit {
    Object* o;
    size_t next;  // the child to go into next
  };
  std::vector<std::unique_ptr<std::vector<Visit>>> walks_;
  size_t walking_ = 0;
  uint64_t next_serial_ = 1;
  Object* app_ = nullptr;
};

// Number of code points of a UTF-8 text.
size_t Utf8Length(std::string_view s);

}  // namespace eng
