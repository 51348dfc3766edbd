// Small blocks kept by size for reuse. Every level start makes its objects'
// child lists and handler tables anew and the switch frees them all: handing
// the blocks back to the heap only to ask for them again a moment later is
// what the level start would spend most of its allocations on. The engine
// runs on one thread, so the lists need no lock.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define QV_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define QV_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define QV_POISON(p, n) ((void)(p), (void)(n))
#define QV_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

namespace detail {
// Blocks of a power of two words up to 4,096; larger ones go to the heap,
// so a long list (a root's) never stays held. Never destroyed: a list may go
// after the static objects at exit; what it holds stays reachable.
class Blocks {
 public:
  static constexpr size_t kClasses = 13;
  // `n` bytes, n >= 1.
  static size_t ClassOf(size_t n) { return std::bit_width((n + sizeof(void*) - 1) / sizeof(void*) - 1); }
  static void* Take(size_t n) {
    const size_t c = ClassOf(n);
    if (c >= kClasses) return ::operator new(n);
    Link*& head = Free()[c];
    if (!head && !Refill(c, head)) return ::operator new(sizeof(void*) << c);
    Link* l = head;
    QV_UNPOISON(l, sizeof(void*) << c);
    head = l->next;
    return l;
  }
  static void Give(void* p, size_t n) {
    const size_t c = ClassOf(n);
    if (c >= kClasses) return ::operator delete(p);
    Link*& head = Free()[c];
    Link* l = static_cast<Link*>(p);
    l->next = head;
    head = l;
    // A stale pointer into a kept block is caught by the address checker.
    QV_POISON(reinterpret_cast<char*>(l) + sizeof(Link), (sizeof(void*) << c) - sizeof(Link));
  }

 private:
  struct Link {
    Link* next;
  };
  // The small classes come in pages of blocks: a level's first start asks
  // for thousands of them. The address checker sees each block alone.
  static bool Refill(size_t c, Link*& head) {
#if defined(__SANITIZE_ADDRESS__)
    (void)c, (void)head;
    return false;
#else
    constexpr size_t kPage = 4096;
    const size_t size = sizeof(void*) << c;
    if (size * 8 > kPage) return false;
    char* page = static_cast<char*>(::operator new(kPage));
    for (size_t at = kPage / size; at-- > 0;) {
      Link* l = reinterpret_cast<Link*>(page + at * size);
      l->next = head;
      head = l;
    }
    return true;
#endif
  }
  static Link** Free() {
    static Link** heads = new Link* [kClasses] {};
    return heads;
  }
};
}  // namespace detail

}  // namespace eng
