/*
 * Expands one seed into the generator's state and maps raw 64-bit draws onto ranges; equal seeds
 * and equal call sequences give equal values.
 */
#include "engine/random.h"

namespace eng {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
}

// xoshiro256**: small, fast and the same on every platform.
uint64_t Random::Next() {
  uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Random::Int(int lo, int hi) {
  // No draw is used here, so the sequence does not advance.
  if (hi <= lo) return lo;
  // Widened first, as hi - lo can overflow int; -2 to 3 gives a span of 6.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  return static_cast<int>(lo + static_cast<int64_t>(Next() % span));
}

double Random::Uniform(double lo, double hi) {
  // The top 53 bits fit a double exactly, so u lies in [0, 1).
  double u = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
  return lo + (hi - lo) * u;
}

}  // namespace eng
