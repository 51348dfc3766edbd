// The one random source of the system. Seeded, so that runs repeat.
#pragma once

#include <cstdint>

namespace eng {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t Next();
  // A whole number from lo to hi, both included.
  int Int(int lo, int hi);
  // A number in [lo, hi).
  double Uniform(double lo, double hi);

 private:
  uint64_t s_[4];
};

}  // namespace eng
