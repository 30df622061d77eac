// The layer's one noise generator (iplNoiseImage, ippiAddRandGauss_Direct).
// State: a 32-bit Weyl counter started at the seed; each value is the
// counter advanced by 0x9E3779B9 and passed through a 32-bit mixing hash
// (xor-shift 16, × 0x21F0AAAD, xor-shift 15, × 0x735A2D97, xor-shift 15).
// Same seed, same values; no state outside the object.
#pragma once

#include <cmath>
#include <cstdint>

namespace fxi {

class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed) {}
  uint32_t Next() { return Mix(state_ += kStep); }
  // The next 2 n values alternately into a and b, as 2 n calls of Next would.
  void NextPairs(uint32_t* a, uint32_t* b, int n) { PairsEvery(a, b, n, 1); }
  // Of the next n × every pairs, the first of every `every` into a and b;
  // the generator moves on past them all.
  void PairsEvery(uint32_t* a, uint32_t* b, int n, int every);
  // Leaves out the next n values, as n calls of Next would.
  void Skip(uint64_t n) { state_ += static_cast<uint32_t>(n) * kStep; }
  // Integer in [lo, hi] (either order) by scaling all 32 bits.
  int64_t Uniform(int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    uint64_t span = static_cast<uint64_t>(int64_t{hi} - lo) + 1;
    return lo + static_cast<int64_t>((uint64_t{Next()} * span) >> 32);
  }
  // Mean + sd × z, z from two values: sqrt(−2 ln u1) cos(2π u2), u1 in (0, 1].
  double Gaussian(double mean, double sd) {
    const uint32_t a = Next(), b = Next();
    return GaussianOf(a, b, mean, sd);
  }
  static double GaussianOf(uint32_t a, uint32_t b, double mean, double sd) {
    double u1 = (static_cast<double>(a) + 1.0) / 4294967296.0;
    double u2 = static_cast<double>(b) / 4294967296.0;
    return mean + sd * std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * u2);
  }

  static constexpr uint32_t kStep = 0x9E3779B9u;
  static uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x21F0AAADu;
    x ^= x >> 15;
    x *= 0x735A2D97u;
    x ^= x >> 15;
    return x;
  }

 private:
  uint32_t state_;
};

// Adds Gaussian noise of `mean` and `sd` (0..255) to `count` bytes, each
// rounded half up and clamped, one Gaussian per byte: the plain loop, and
// the same bytes from a faster evaluation.
void AddGaussianBytesPlain(uint8_t* bytes, int count, Noise& gen, double mean, double sd);
void AddGaussianBytes(uint8_t* bytes, int count, Noise& gen, double mean, double sd);
// AddGaussianBytes over `count` pixels of four bytes, where only the bytes
// whose bits are set in `lanes` (bit i: byte i of each pixel) take their
// noise and the others keep their values; the generator moves on as over
// every byte.
void AddGaussianToBytesOf(uint8_t* pixels, int count, Noise& gen, double mean, double sd, unsigned lanes);
// The fast bytes' z of each pair a[i], b[i]: within 1e-13 of the plain one.
void GaussianZ(const uint32_t* a, const uint32_t* b, int count, double* z);
// The fast bytes from the generator's values a[i], b[i] for byte i.
void AddGaussianBatch(uint8_t* bytes, int count, const uint32_t* a, const uint32_t* b, double mean, double sd);
// One byte of each from the generator's two values a, b.
uint8_t AddGaussianBytePlain(uint8_t v, uint32_t a, uint32_t b, double mean, double sd);
uint8_t AddGaussianByte(uint8_t v, uint32_t a, uint32_t b, double mean, double sd);

}  // namespace fxi
