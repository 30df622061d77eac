// Internal: the choice between the SSE2 kernels and their 256-bit and
// 512-bit twins (the same operations on more lanes, so the same bytes), and
// lane types for kernels written once for both narrower widths.
#pragma once

#include <cstdint>

#if defined(__i386__) || defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fxi {

// The vector paths, narrowest first: each takes the one before's kernels
// where it has no twin of its own.
enum class VectorPath { kSse2, kAvx2, kAvx512 };

// The widest path the processor runs: AVX2 needs the OS to save the ymm
// state (XCR0 bits 1 and 2), AVX-512 F, BW, DQ and VL the opmask and zmm
// state as well (bits 5 to 7).
VectorPath ProcessorPath();
// The same from the processor's words: CPUID leaf 1 ECX, leaf 7 (subleaf 0)
// EBX (0 where the processor has no leaf 7) and XCR0 (0 where ECX has no
// OSXSAVE).
VectorPath PathFromCpuid(uint32_t leaf1Ecx, uint32_t leaf7Ebx, uint64_t xcr0);

// The path the kernels take: the processor's unless a test narrowed it.
VectorPath KernelPath();
// True where the kernels may take their 256-bit (or wider) twins.
bool WideVectors();
// True where the kernels may take their 512-bit twins.
bool Vectors512();
// Tests: false keeps every kernel on its SSE2 path; true gives the
// processor's answer back.
void AllowWideVectors(bool allow);
// Tests: the kernels take `path`, or the processor's widest if narrower.
void AllowVectorPath(VectorPath path);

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
// A function compiled for AVX-512 F, BW, DQ and VL (called only where
// Vectors512() holds). The target brings FMA with it: the builds' no
// contraction keeps every product and sum apart.
#define FXI_WIDE512 [[gnu::target("avx2,avx512f,avx512bw,avx512dq,avx512vl")]]
#else
#define FXI_WIDE
#define FXI_WIDE_LOOPS
#define FXI_WIDE512
#endif
