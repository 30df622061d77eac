// Internal: whether kernels with an AVX2 twin may take it. The twins give the
// same bytes as the SSE2 loops; tests switch them off to run both.
#pragma once

namespace fxi {

bool Avx2Enabled();
// Off always holds; on only where the processor has AVX2.
void SetAvx2Enabled(bool on);

}  // namespace fxi
