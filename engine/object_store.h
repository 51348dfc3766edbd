// Where the scene keeps its objects: slabs of object slots that a level
// switch empties in one step, a flat look-up table by name that takes no
// memory of its own per object, and a list by serial written in order.
#pragma once

#include <algorithm>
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
// takes every slot back at once and keeps the slabs for the next level, so a
// level start allocates nothing here once a level of that size has run.
//
// A dropped object's handlers go at once (what their captures hold may act
// as it goes); the rest of it is memory only and goes when its slot is taken
// again, whose lines the new object is about to write anyway. So a level's
// drop reads one line per object, not the whole of it, and a level too big
// for the caches is not read from memory twice. Slots of a dropped level that
// the next one does not reach keep their objects' memory until a later level
// reaches them or the pool goes.
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(const ObjectPool&) = delete;
  ObjectPool& operator=(const ObjectPool&) = delete;
  ~ObjectPool() { DestroyAll(); }

  template <class... A>
  Object* New(A&&... a) {
    auto [slab, i] = Take();
    Slot& s = slab->slots[i];
    QV_UNPOISON(s.bytes, sizeof(s.bytes));
    Object* o = new (s.bytes) Object(std::forward<A>(a)...);
    slab->held[i] = true;
    return o;
  }
  void Free(Object* o) {
    o->~Object();
    auto* s = reinterpret_cast<Slot*>(o);
    Slab& slab = SlabOf(s);
    slab.held[s - slab.slots] = false;
    s->next = free_;
    free_ = s;
    // A stale pointer into a freed slot is caught by the address checker.
    QV_POISON(s->bytes + sizeof(Slot*), sizeof(s->bytes) - sizeof(Slot*));
  }
  // Takes every slot back; every object's handlers go now, the rest of each
  // object when its slot is next taken (see above).
  void DropAll() {
    const size_t end = Reach();
    for (size_t k = 0; k * kSlab < end; ++k) {
      Slab& slab = *slabs_[k];
      const size_t n = std::min(kSlab, end - k * kSlab);
      for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&slab.slots[i + kAhead]);
        Slot& s = slab.slots[i];
        if (!slab.held[i]) {
          QV_POISON(s.bytes, sizeof(s.bytes));
          continue;
        }
        QV_UNPOISON(s.bytes, sizeof(s.bytes));
        reinterpret_cast<Object*>(s.bytes)->handlers.Release();
        // Nothing may reach a dropped object: the address checker says so.
        QV_POISON(s.bytes, sizeof(s.bytes));
      }
    }
    dropped_ = end;
    free_ = nullptr;
    slab_ = 0;
    used_ = 0;
  }
  // Destroys every object, of the level and dropped, at once.
  void DestroyAll() {
    const size_t end = Reach();
    for (size_t k = 0; k * kSlab < end; ++k)
      for (size_t i = 0; i < kSlab && k * kSlab + i < end; ++i) Destroy(*slabs_[k], i);
    dropped_ = 0;
    free_ = nullptr;
    slab_ = 0;
    used_ = 0;
    for (auto& slab : slabs_)
      for (Slot& s : slab->slots) QV_POISON(s.bytes, sizeof(s.bytes));
  }

 private:
  static constexpr size_t kSlab = 512;
  static constexpr size_t kAhead = 8;  // slots asked for ahead of a walk
  // An object's storage, nothing beside it: a slab of them is read in order.
  union Slot {
    Slot() {}
    Slot* next;
    alignas(Object) unsigned char bytes[sizeof(Object)];
  };
  struct Slab {
    Slot slots[kSlab];
    // Each slot holds an object not destroyed yet: a live one, or one of a
    // dropped level. Apart from the slots, so a freed slot's flag stays
    // readable and no slot grows past its four lines.
    bool held[kSlab] = {};
  };
  static void Destroy(Slab& slab, size_t i) {
    if (!slab.held[i]) return;
    Slot& s = slab.slots[i];
    QV_UNPOISON(s.bytes, sizeof(s.bytes));
    reinterpret_cast<Object*>(s.bytes)->~Object();
    slab.held[i] = false;
  }
  // The slab that holds a slot: the slabs by address, searched by halves
  // (a freed object is all this search serves).
  Slab& SlabOf(const Slot* s) const {
    auto at = std::upper_bound(by_address_.begin(), by_address_.end(), s,
                               [](const Slot* p, const Slab* slab) { return std::less<>()(p, slab->slots); });
    return **std::prev(at);
  }
  // One past the last slot that may hold an object.
  size_t Reach() const { return std::max(dropped_, slab_ * kSlab + used_); }
  std::pair<Slab*, size_t> Take() {
    if (free_) {
      Slot* s = free_;
      QV_UNPOISON(s->bytes, sizeof(Slot*));
      free_ = s->next;
      Slab& slab = SlabOf(s);
      return {&slab, static_cast<size_t>(s - slab.slots)};
    }
    if (slab_ < slabs_.size() && used_ == kSlab) {
      ++slab_;
      used_ = 0;
    }
    if (slab_ == slabs_.size()) {
      slabs_.push_back(std::make_unique<Slab>());
      Slab* slab = slabs_.back().get();
      for (Slot& s : slab->slots) QV_POISON(s.bytes, sizeof(s.bytes));
      by_address_.insert(std::upper_bound(by_address_.begin(), by_address_.end(), slab, std::less<>()), slab);
      used_ = 0;
    }
    Slab& slab = *slabs_[slab_];
    // A dropped level's object goes as its slot comes back.
    if (slab_ * kSlab + used_ < dropped_) Destroy(slab, used_);
    return {&slab, used_++};
  }
  std::vector<std::unique_ptr<Slab>> slabs_;
  std::vector<Slab*> by_address_;
  size_t slab_ = 0;  // the slab that new slots come from
  size_t used_ = 0;  // slots of it handed out
  size_t dropped_ = 0;  // slots below it may hold a dropped level's objects
  Slot* free_ = nullptr;
};

// Objects by a key that each object carries (its name): an open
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

// Objects by serial. Serials only grow, so a list appended to stays sorted:
// making an object writes the next entry of a list written in order (a
// level too big for the caches pays no line of a spread table for it), a
// look-up (the input's few a frame) is a binary search, and a level's end
// empties the list without a walk.
class SerialIndex {
 public:
  Object* Find(uint64_t serial) const {
    const auto it = At(serial);
    return it != all_.end() && it->serial == serial ? it->o : nullptr;
  }
  void Insert(Object* o) {
    if (all_.empty() || all_.back().serial < o->serial)
      all_.push_back({o->serial, o});
    else
      all_.insert(At(o->serial), {o->serial, o});
  }
  // Leaves a hole; the list closes its holes once they are half of it.
  void Erase(const Object* o) {
    const auto it = At(o->serial);
    if (it == all_.end() || it->o != o) return;
    all_[static_cast<size_t>(it - all_.begin())].o = nullptr;
    if (++holes_ * 2 > all_.size() && all_.size() > 64) {
      std::erase_if(all_, [](const Entry& e) { return !e.o; });
      holes_ = 0;
    }
  }
  // Empties the list but keeps its room.
  void Clear() {
    all_.clear();
    holes_ = 0;
  }

 private:
  struct Entry {
    uint64_t serial;
    Object* o;
  };
  std::vector<Entry>::const_iterator At(uint64_t serial) const {
    return std::lower_bound(all_.begin(), all_.end(), serial, [](const Entry& e, uint64_t s) { return e.serial < s; });
  }
  std::vector<Entry> all_;
  size_t holes_ = 0;
};

}  // namespace eng
