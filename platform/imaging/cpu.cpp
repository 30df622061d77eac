/*
 * Keeps the processor's AVX2 support in one process-wide atomic flag, detected at first use and
 * then read or overridden.
 */
#include "platform/imaging/cpu.h"

#include <atomic>

namespace fxi {
namespace {

bool HasAvx2() {
#if defined(__GNUC__) && (defined(__i386__) || defined(__x86_64__))
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

std::atomic<bool>& Flag() {
  // A function-local static, so even callers running during static initialisation find it set.
  static std::atomic<bool> on{HasAvx2()};
  return on;
}

}  // namespace

// Relaxed suffices: the flag publishes no other data.
bool Avx2Enabled() { return Flag().load(std::memory_order_relaxed); }

void SetAvx2Enabled(bool on) { Flag().store(on && HasAvx2(), std::memory_order_relaxed); }

}  // namespace fxi
