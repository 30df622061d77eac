// Runs a check on the SSE2 kernels, then on the 256-bit ones where the
// processor has them.
#pragma once

#include <gtest/gtest.h>

#include "platform/imaging/simd.h"

namespace fxi::testing {

template <class F>
void OnEveryPath(F check) {
  for (bool wide : {false, true}) {
    fxi::AllowWideVectors(wide);
    SCOPED_TRACE(wide ? "256-bit kernels" : "SSE2 kernels");
    check();
  }
  fxi::AllowWideVectors(true);
}

}  // namespace fxi::testing
