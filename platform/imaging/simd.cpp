#include "platform/imaging/simd.h"

#include <atomic>

namespace fxi {
namespace {

bool ProcessorHasAvx2() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

std::atomic<bool>& Wide() {
  static std::atomic<bool> wide{ProcessorHasAvx2()};
  return wide;
}

}  // namespace

bool WideVectors() { return Wide().load(std::memory_order_relaxed); }

void AllowWideVectors(bool allow) { Wide().store(allow && ProcessorHasAvx2(), std::memory_order_relaxed); }

}  // namespace fxi
