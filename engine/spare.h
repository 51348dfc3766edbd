// Vectors' buffers kept for reuse by what is made anew again and again.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <iterator>
#include <vector>

namespace eng {

// The buffers of tables gone, by the power of two below their capacity, for
// the next tables of about their size: what is made again at every level
// start would otherwise take its largest blocks from the heap anew, which
// also has it sort its small free blocks each time, or from the system
// page by page once the heap has given them back.
template <class T>
class Spare {
 public:
  static void Give(std::vector<T>& v) {
    if (v.capacity() == 0) return;
    v.clear();
    const size_t b = std::bit_width(v.capacity()) - 1;
    if (b < All().size() && All()[b].size() < kPerBucket) All()[b].push_back(std::move(v));
    v = {};
  }
  // An empty buffer of at least `n`, if one is kept: the last few given
  // in `n`'s own bucket first, so that what is made again at its size
  // takes its own buffer back, then any of the buckets above.
  static bool Take(std::vector<T>& v, size_t n) {
    if (n == 0) return false;
    auto& all = All();
    const size_t own = std::bit_width(n) - 1;
    if (own < all.size()) {
      auto& bucket = all[own];
      for (size_t i = bucket.size(), tried = 0; i > 0 && tried < kTried; --i, ++tried)
        if (bucket[i - 1].capacity() >= n) {
          v = std::move(bucket[i - 1]);
          bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i - 1));
          return true;
        }
    }
    for (size_t b = own + 1; b < all.size(); ++b)
      if (!all[b].empty()) {
        v = std::move(all[b].back());
        all[b].pop_back();
        return true;
      }
    return false;
  }
  // Room for `n` in `v`: a kept buffer, if one is, takes over its elements
  // and its own buffer is given back.
  static void Reserve(std::vector<T>& v, size_t n) {
    if (v.capacity() >= n) return;
    std::vector<T> room;
    if (Take(room, n)) {
      room.insert(room.end(), std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
      Give(v);
      v = std::move(room);
    }
    v.reserve(n);
  }

 private:
  static constexpr size_t kPerBucket = 256;
  static constexpr size_t kTried = 8;
  using Buckets = std::array<std::vector<std::vector<T>>, 32>;
  // Kept past the end of the run: a table may go after the statics do.
  static Buckets& All() {
    static auto* kept = new Buckets();
    return *kept;
  }
};

}  // namespace eng
