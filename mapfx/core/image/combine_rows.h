// Rows of CombineWithMap's modes 0 and 1 on 8-bit four-channel pixels with
// a colour map and the alpha channel left alone: each flagged channel k
// becomes clamp(s - ((m a) >> 8), 0, 255) (mode 0) or
// clamp(s + (((m - 128) a) >> 8), 0, 255) (mode 1). d is s or apart from it.
#pragma once

#include <cstdint>

namespace fxcombine {

struct ShiftRow {
  const uint8_t* s;
  const uint8_t* m;
  uint8_t* d;
  int width;
};

// True where the fast loop applies (mode 0 or 1, alpha not flagged, |a| <= 2^22); it then wrote the row.
bool ShiftRow8(const ShiftRow& row, unsigned mode, int64_t a, const bool* flags);

namespace reference {
// The same row through the plain per-pixel steps (any mode and flags).
void ShiftRow8(const ShiftRow& row, unsigned mode, int64_t a, const bool* flags);
}  // namespace reference

}  // namespace fxcombine
