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

// Rows of LightenDarkenByMap on 8-bit four-channel pixels under a signed
// 16-bit map: m in 0..15 keeps the pixel; below 0 it darkens by
// v = min(-(m >> 4), 255), (s (255 - v)) >> 8, alpha toward 255 as
// (s (255 - v) + 255 (v + 1)) >> 8; up to 4095 it moves toward the colour k
// by u = m >> 4, (s (255 - u) + k (u + 1)) >> 8; from 4096 it is k. d is s
// or apart from it.
struct MapRow {
  const uint8_t* s;
  const int16_t* m;
  uint8_t* d;
  int width;
};

void LightenDarkenRow8(const MapRow& row, const int* k);

namespace reference {
void LightenDarkenRow8(const MapRow& row, const int* k);
}  // namespace reference

}  // namespace fxcombine
