// Internal: the choice between the SSE2 kernels and their 256-bit twins
// (the same operations on twice the lanes, so the same bytes), and lane
// types for kernels written once for both widths.
#pragma once

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fxi {

// True where the processor runs AVX2 and the wide kernels are allowed.
bool WideVectors();
// Tests: false keeps every kernel on its SSE2 path; true gives the
// processor's answer back.
void AllowWideVectors(bool allow);

// N lanes of 32-bit integers or floats (GCC vector extensions); N = 4 is
// one SSE2 register, N = 8 one AVX2 register.
template <int N>
struct Lanes {
  typedef int32_t I __attribute__((vector_size(4 * N)));
  typedef float F __attribute__((vector_size(4 * N)));
  typedef int16_t H __attribute__((vector_size(4 * N)));  // the same bits as 2N 16-bit lanes
};

}  // namespace fxi

// A function compiled for AVX2 (called only where WideVectors() holds).
#if defined(__i386__) || defined(__x86_64__)
#define FXI_WIDE [[gnu::target("avx2")]]
// A plain loop compiled for AVX2 and vectorised by the compiler: the same
// operations lane by lane (no reassociation, no contraction), so the same
// results as the loop on any other path.
#define FXI_WIDE_LOOPS [[gnu::target("avx2"), gnu::optimize("tree-loop-vectorize", "vect-cost-model=dynamic")]]
#else
#define FXI_WIDE
#define FXI_WIDE_LOOPS
#endif
