#include "platform/imaging/simd.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using fxi::VectorPath;

// The path from the processor's words: each bit the wider paths need taken
// away in turn, the OS's saved state (XCR0) as much as the processor's.
TEST(VectorPaths, TheWidestPathNeedsEveryBitAndTheSavedState) {
  constexpr uint32_t kLeaf1 = (1u << 27) | (1u << 28);  // OSXSAVE, AVX
  constexpr uint32_t kAvx2 = 1u << 5, kF = 1u << 16, kDq = 1u << 17, kBw = 1u << 30, kVl = 1u << 31;
  constexpr uint32_t kLeaf7 = kAvx2 | kF | kDq | kBw | kVl;
  constexpr uint64_t kXcr0 = 0xE7;  // x87, SSE, AVX, opmask, upper zmm, zmm16-31
  const struct {
    uint32_t leaf1, leaf7;
    uint64_t xcr0;
    VectorPath path;
  } cases[] = {
      {kLeaf1, kLeaf7, kXcr0, VectorPath::kAvx512},
      {kLeaf1 | 0x1, kLeaf7 | 0x8, kXcr0 | 0x200, VectorPath::kAvx512},  // other bits change nothing
      {kLeaf1, kLeaf7, 0x7, VectorPath::kAvx2},                          // the OS saves no zmm state
      {kLeaf1, kLeaf7, kXcr0 & ~0x20u, VectorPath::kAvx2},               // nor the opmasks
      {kLeaf1, kLeaf7, kXcr0 & ~0x40u, VectorPath::kAvx2},               // nor the upper halves
      {kLeaf1, kLeaf7, kXcr0 & ~0x80u, VectorPath::kAvx2},               // nor zmm16-31
      {kLeaf1, kLeaf7 & ~kF, kXcr0, VectorPath::kAvx2},
      {kLeaf1, kLeaf7 & ~kDq, kXcr0, VectorPath::kAvx2},
      {kLeaf1, kLeaf7 & ~kBw, kXcr0, VectorPath::kAvx2},
      {kLeaf1, kLeaf7 & ~kVl, kXcr0, VectorPath::kAvx2},
      {kLeaf1, kAvx2, 0x7, VectorPath::kAvx2},
      {kLeaf1, kLeaf7 & ~kAvx2, kXcr0, VectorPath::kSse2},  // AVX-512 without AVX2
      {kLeaf1, kLeaf7, kXcr0 & ~0x4u, VectorPath::kSse2},   // no ymm state
      {kLeaf1, kLeaf7, kXcr0 & ~0x2u, VectorPath::kSse2},   // no xmm state
      {kLeaf1 & ~(1u << 28), kLeaf7, kXcr0, VectorPath::kSse2},
      {kLeaf1 & ~(1u << 27), kLeaf7, 0, VectorPath::kSse2},
      {0, 0, 0, VectorPath::kSse2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fxi::PathFromCpuid(c.leaf1, c.leaf7, c.xcr0), c.path)
        << std::hex << c.leaf1 << " " << c.leaf7 << " " << c.xcr0;
}

// The kernels' path follows what a test allows, never past the processor's.
TEST(VectorPaths, KernelsTakeTheAllowedPathUpToTheProcessors) {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_cpu_init();
  EXPECT_EQ(fxi::ProcessorPath() >= VectorPath::kAvx2, __builtin_cpu_supports("avx2") != 0);
  if (fxi::ProcessorPath() == VectorPath::kAvx512) {
    EXPECT_TRUE(__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl"));
  }
#endif
  for (VectorPath path : {VectorPath::kSse2, VectorPath::kAvx2, VectorPath::kAvx512}) {
    fxi::AllowVectorPath(path);
    const VectorPath taken = path < fxi::ProcessorPath() ? path : fxi::ProcessorPath();
    EXPECT_EQ(fxi::KernelPath(), taken);
    EXPECT_EQ(fxi::WideVectors(), taken >= VectorPath::kAvx2);
    EXPECT_EQ(fxi::Vectors512(), taken == VectorPath::kAvx512);
  }
  fxi::AllowWideVectors(false);
  EXPECT_EQ(fxi::KernelPath(), VectorPath::kSse2);
  fxi::AllowWideVectors(true);
  EXPECT_EQ(fxi::KernelPath(), fxi::ProcessorPath());
}

}  // namespace
