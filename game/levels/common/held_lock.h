// The general input lock as one step's own: taken once, and freed once by
// whatever ends the step first (its end, a skip, its zoom-in's close, the
// back key, the level's end), or by the holder going away (a cancelled timer,
// a dropped game). The blocker stays on while any step holds it or a bare
// `Lock(1)` is on; a bare `Lock(0)` still frees every hold, since it frees the
// lock whoever took it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace game {

class HeldLock {
 public:
  HeldLock() = default;
  // Takes the lock. `fresh()` tells whether it was off before: a click that
  // must not run twice goes on only then.
  static HeldLock Take();
  HeldLock(HeldLock&& o) noexcept : id_(std::exchange(o.id_, 0)), fresh_(o.fresh_) {}
  HeldLock& operator=(HeldLock&& o) noexcept {
    if (this != &o) {
      Release();
      id_ = std::exchange(o.id_, 0);
      fresh_ = o.fresh_;
    }
    return *this;
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  ~HeldLock() { Release(); }

  // Frees this hold; a later call, or one after a bare unlock or a level
  // start freed it already, does nothing.
  void Release();
  // Whether the hold still keeps the lock on.
  bool held() const;
  bool fresh() const { return fresh_; }

 private:
  explicit HeldLock(std::uint64_t id, bool fresh) : id_(id), fresh_(fresh) {}
  std::uint64_t id_ = 0;
  bool fresh_ = false;
};

// A hold that callbacks share: the last copy to go frees it, if nothing did.
using SharedLock = std::shared_ptr<HeldLock>;
inline SharedLock TakeShared() { return std::make_shared<HeldLock>(HeldLock::Take()); }

// A hold kept under a name, for a widget whose lock spans its calls (a
// panel's animation that a later call ends): taken again while held it
// stays one hold, and only its own name frees it (or what frees every hold:
// a bare unlock, the level's end).
void HoldAs(const std::string& name);
void FreeHold(const std::string& name);
bool HeldAs(const std::string& name);
// The lock a step handed on (Step::unlock) or a caller handed in goes: the
// bare lock alone, every step's own hold stays.
void FreeHanded();

}  // namespace game
