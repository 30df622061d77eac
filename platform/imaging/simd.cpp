/*
 * Reads CPUID and XCR0 once, turns them into a vector path and keeps the kernels' choice in one
 * process-wide atomic. The processor's own answer is fixed at first use; the atomic starts from it
 * and can be lowered and raised again, but not past it. The bit tests take plain words, so they
 * run without the processor's registers.
 */
#include "platform/imaging/simd.h"

#include <atomic>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace fxi {
namespace {

#if defined(__i386__) || defined(__x86_64__)
uint64_t ReadXcr0() {
  uint32_t lo, hi;
  __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (uint64_t{hi} << 32) | lo;
}
#endif

VectorPath ReadProcessorPath() {
#if defined(__i386__) || defined(__x86_64__)
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return VectorPath::kSse2;
  const uint32_t leaf1Ecx = c;
  uint32_t leaf7Ebx = 0;
  if (__get_cpuid_max(0, nullptr) >= 7) {
    __cpuid_count(7, 0, a, b, c, d);
    leaf7Ebx = b;
  }
  // XGETBV raises an invalid-opcode fault unless the OS has set OSXSAVE (bit 27), so that bit is
  // tested first.
  const uint64_t xcr0 = (leaf1Ecx & (1u << 27)) != 0 ? ReadXcr0() : 0;
  return PathFromCpuid(leaf1Ecx, leaf7Ebx, xcr0);
#else
  return VectorPath::kSse2;
#endif
}

std::atomic<VectorPath>& Path() {
  static std::atomic<VectorPath> path{ProcessorPath()};
  return path;
}

}  // namespace

VectorPath PathFromCpuid(uint32_t leaf1Ecx, uint32_t leaf7Ebx, uint64_t xcr0) {
  constexpr uint32_t kOsxsave = 1u << 27, kAvx = 1u << 28, kAvx2 = 1u << 5;
  constexpr uint32_t kAvx512 = (1u << 16) | (1u << 17) | (1u << 30) | (1u << 31);  // F, DQ, BW, VL
  constexpr uint64_t kYmmState = 0x6, kZmmState = 0xE0;  // SSE and AVX; opmask, upper zmm, zmm16-31
  const bool ymm = (leaf1Ecx & (kOsxsave | kAvx)) == (kOsxsave | kAvx) && (xcr0 & kYmmState) == kYmmState;
  if (!ymm || (leaf7Ebx & kAvx2) == 0) return VectorPath::kSse2;
  // With AVX2 usable and xcr0 = 0x07, 0x07 & 0xE0 is 0, so even a full set of AVX-512 bits gives
  // kAvx2.
  if ((leaf7Ebx & kAvx512) != kAvx512 || (xcr0 & kZmmState) != kZmmState) return VectorPath::kAvx2;
  return VectorPath::kAvx512;
}

VectorPath ProcessorPath() {
  static const VectorPath path = ReadProcessorPath();
  return path;
}

VectorPath KernelPath() { return Path().load(std::memory_order_relaxed); }

bool WideVectors() { return KernelPath() >= VectorPath::kAvx2; }

bool Vectors512() { return KernelPath() == VectorPath::kAvx512; }

void AllowWideVectors(bool allow) { AllowVectorPath(allow ? ProcessorPath() : VectorPath::kSse2); }

void AllowVectorPath(VectorPath path) {
  // The comparison relies on the enum running from narrowest to widest.
  Path().store(path < ProcessorPath() ? path : ProcessorPath(), std::memory_order_relaxed);
}

}  // namespace fxi
