// Counts of the process's heap allocations, for figures per piece of work.
#pragma once

#include <cstddef>

namespace bench {

struct AllocCount {
  size_t calls = 0;
  size_t bytes = 0;
};

// Every operator new of the process so far.
AllocCount Allocations();

}  // namespace bench
