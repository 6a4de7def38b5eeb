#pragma once
// One seeded source of randomness for the whole game, so that a seed and the
// same taps replay a run. Integers come from [lo, hi) (an empty range gives lo);
// decimals from [lo, hi], both ends included.
#include <cstdint>

class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  int Range(int lo, int hi);        // lo <= n < hi; lo when hi <= lo
  float Range(float lo, float hi);  // lo <= x <= hi
  int RangeInclusive(int lo, int hi) { return Range(lo, hi + 1); }
  float Value() { return Range(0.f, 1.f); }  // 0 <= x <= 1
  uint64_t Next();

 private:
  uint64_t s_[4] = {};
};
