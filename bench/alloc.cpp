// The benchmark's own operator new: it counts, then takes the memory from
// malloc as the default one does.
#include "bench/alloc.h"

#include <cstdlib>
#include <new>

namespace {
size_t g_calls = 0;
size_t g_bytes = 0;

void* Take(size_t n) {
  ++g_calls;
  g_bytes += n;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}

void* TakeAligned(size_t n, std::align_val_t a) {
  ++g_calls;
  g_bytes += n;
  size_t al = static_cast<size_t>(a);
  // aligned_alloc wants a size that is a multiple of the alignment.
  if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t n) { return Take(n); }
void* operator new[](size_t n) { return Take(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  ++g_calls;
  g_bytes += n;
  return std::malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void* operator new[](size_t n, std::align_val_t a) { return TakeAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace bench {
AllocCount Allocations() { return {g_calls, g_bytes}; }
}  // namespace bench
