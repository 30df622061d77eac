// Runs a check on the SSE2 kernels, then on the 256-bit and the 512-bit
// ones where the processor has them (a path it lacks is left out, never
// failed).
#pragma once

#include <gtest/gtest.h>

#include "platform/imaging/simd.h"

namespace fxi::testing {

template <class F>
void OnEveryPath(F check) {
  constexpr struct {
    fxi::VectorPath path;
    const char* name;
  } kPaths[] = {{fxi::VectorPath::kSse2, "SSE2 kernels"},
                {fxi::VectorPath::kAvx2, "256-bit kernels"},
                {fxi::VectorPath::kAvx512, "512-bit kernels"}};
  for (const auto& p : kPaths) {
    if (p.path > fxi::ProcessorPath()) break;
    fxi::AllowVectorPath(p.path);
    SCOPED_TRACE(p.name);
    check();
  }
  fxi::AllowWideVectors(true);
}

}  // namespace fxi::testing
