// Where the scene keeps its objects: slabs of object slots that a level
// switch empties in one step, and flat look-up tables that take no memory
// of their own per object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "engine/object.h"

#include "engine/block_cache.h"

namespace eng {

// Object slots in slabs. A freed slot is reused by the next object; `DropAll`
// destroys every object and takes every slot back at once, and keeps the
// slabs for the next level, so a level start allocates nothing here once a
// level of that size has run.
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ~ObjectPool() = default;

  template <class... A>
  Object* New(A&&... a) {
    Slot* s = Take();
    s->live = false;
    QV_UNPOISON(s->u.bytes, sizeof(s->u.bytes));
    Object* o = new (s->u.bytes) Object(std::forward<A>(a)...);
    s->live = true;
    return o;
  }
  void Free(Object* o) {
    o->~Object();
    Slot* s = reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(o) - offsetof(Slot, u));
    s->live = false;
    s->u.next = free_;
    free_ = s;
    // A stale pointer into a freed slot is caught by the address checker.
    QV_POISON(s->u.bytes + sizeof(Slot*), sizeof(s->u.bytes) - sizeof(Slot*));
  }
  // Destroys every live object and takes every slot back; the slabs stay
  // for the next level.
  void DropAll() {
    for (size_t k = 0; k < slabs_.size() && k <= slab_; ++k) {
      const size_t end = k < slab_ ? kSlab : used_;
      Slot* slab = slabs_[k].get();
      for (size_t i = 0; i < end; ++i) {
        if (i + kAhead < end) {
          __builtin_prefetch(&slab[i + kAhead]);
          __builtin_prefetch(reinterpret_cast<const char*>(&slab[i + kAhead]) + 64);
        }
        if (!slab[i].live) continue;
        reinterpret_cast<Object*>(slab[i].u.bytes)->~Object();
        slab[i].live = false;
      }
    }
    free_ = nullptr;
    slab_ = 0;
    used_ = 0;
    for (auto& slab : slabs_)
      for (size_t i = 0; i < kSlab; ++i) QV_POISON(slab[i].u.bytes, sizeof(slab[i].u.bytes));
  }

 private:
  static constexpr size_t kSlab = 512;
  static constexpr size_t kAhead = 8;  // slots asked for ahead of a walk
  struct Slot {
    bool live = false;  // apart from the object, so a freed slot's flag stays readable
    union U {
      U() {}
      Slot* next;
      alignas(Object) unsigned char bytes[sizeof(Object)];
    } u;
  };
  Slot* Take() {
    if (free_) {
      Slot* s = free_;
      QV_UNPOISON(s->u.bytes, sizeof(Slot*));
      free_ = s->u.next;
      return s;
    }
    if (slab_ < slabs_.size() && used_ == kSlab) {
      ++slab_;
      used_ = 0;
    }
    if (slab_ == slabs_.size()) {
      slabs_.emplace_back(new Slot[kSlab]);
      for (size_t i = 0; i < kSlab; ++i) QV_POISON(slabs_.back()[i].u.bytes, sizeof(Slot::U));
      used_ = 0;
    }
    return &slabs_[slab_][used_++];
  }
  std::vector<std::unique_ptr<Slot[]>> slabs_;
  size_t slab_ = 0;  // the slab that new slots come from
  size_t used_ = 0;  // slots of it handed out
  Slot* free_ = nullptr;
};

// Objects by a key that each object carries (its name, its serial): an open
// table with linear probing, no node per entry. Each slot keeps its key's
// hash, so that a probe past other objects never reads them.
template <class Key, Key (*KeyOf)(const Object&), class Hash = std::hash<Key>>
class ObjectIndex {
 public:
  Object* Find(Key k) const { return Find(k, Hash{}(k)); }
  // With the key's hash known beforehand (a scene file's names are hashed
  // once per run).
  Object* Find(Key k, size_t hash) const {
    if (count_ == 0) return nullptr;
    for (size_t i = hash & mask_;; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (!s.o) return nullptr;
      if (s.hash == hash && KeyOf(*s.o) == k) return s.o;
    }
  }
  void Insert(Object* o) { Insert(o, Hash{}(KeyOf(*o))); }
  void Insert(Object* o, size_t hash) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = hash & mask_;
    while (slots_[i].o) i = (i + 1) & mask_;
    slots_[i] = {o, hash};
    ++count_;
  }
  void Erase(const Object* o) {
    if (count_ == 0) return;
    size_t i = Hash{}(KeyOf(*o)) & mask_;
    while (slots_[i].o && slots_[i].o != o) i = (i + 1) & mask_;
    if (!slots_[i].o) return;
    // Shift the run after the hole back, so that no probe stops early.
    for (size_t j = (i + 1) & mask_; slots_[j].o; j = (j + 1) & mask_) {
      size_t h = slots_[j].hash & mask_;
      if (((j - h) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {};
    --count_;
  }
  // Empties the table but keeps its room.
  void Clear() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    count_ = 0;
  }
  size_t size() const { return count_; }
  // Asks for the slot a key of this hash starts at, ahead of its use.
  // Inlined by force: a call that only prefetches looks free of effects,
  // and the compiler drops it.
  [[gnu::always_inline]] void Prefetch(size_t hash) const {
    if (!slots_.empty()) __builtin_prefetch(slots_.data() + (hash & mask_));
  }
  template <class F>
  void ForEach(F f) const {
    for (const Slot& s : slots_)
      if (s.o) f(s.o);
  }

 private:
  struct Slot {
    Object* o = nullptr;
    size_t hash = 0;
  };
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
      if (s.o) Insert(s.o, s.hash);
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

inline std::string_view NameOf(const Object& o) { return o.name; }
inline uint64_t SerialOf(const Object& o) { return o.serial; }
// Serials come in a row: spread them, or they would fill one long run of the
// table that every delete walks to its end.
struct SerialHash {
  size_t operator()(uint64_t k) const {
    uint64_t h = k * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

}  // namespace eng
