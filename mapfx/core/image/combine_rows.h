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

// Rows of the 8-bit colour combinations with a second image o (the
// difference d = o - s): scale false gives clamp(o + ((d a) >> 8), 0, 255),
// scale true clamp(((d a) >> 8) + t, 0, 255); channel 3 is o's. d is s, o or apart from both.
struct DifferenceRow {
  const uint8_t* s;
  const uint8_t* o;
  uint8_t* d;
  int width;
};

// True where the fast loop applies (|a| <= 2^22, |t| <= 2^30); it then wrote the row.
bool DifferenceRow8(const DifferenceRow& row, bool scale, int a, int t);

namespace reference {
void DifferenceRow8(const DifferenceRow& row, bool scale, int a, int t);
}  // namespace reference

}  // namespace fxcombine
