/*
 * Converts rows to YUY2 in fixed point: each pixel keeps its own luma, while a pair shares U and V
 * taken from its summed colours. Table lookups saturate the chroma.
 */
#include "dxtplugins/hadrune/yuy2.h"

namespace hadrune {

namespace {
// clip(v) for v in -320..575: 0 below, the identity on 0..255, 255 above.
struct Saturation {
  uint8_t table[896];
  constexpr Saturation() : table() {
    for (int i = 0; i < 896; ++i) table[i] = static_cast<uint8_t>(i < 320 ? 0 : i < 576 ? i - 320 : 255);
  }
  uint8_t operator()(int v) const { return table[v < -320 ? 0 : v > 575 ? 895 : v + 320]; }
};
constexpr Saturation kClip;

// 0x108000 is 16.5 in 16-bit fixed point, offset plus rounding: black gives 16, white 235.
int Luma(const uint8_t* p) { return (16829 * p[2] + 33039 * p[1] + 6416 * p[0] + 0x108000) >> 16; }
}  // namespace

void ConvertArgbToYuy2(const uint8_t* bgra, int width, uint8_t* yuy2) {
  for (int x = 0; x < width; x += 2) {
    const uint8_t* p0 = bgra + x * 4;
    const uint8_t* p1 = x + 1 < width ? p0 + 4 : p0;
    const int y0 = Luma(p0), y1 = Luma(p1);
    // Twice black's luma, 32, comes off; a white pair ends at U = V = 128.
    const int s = (y0 + y1 - 32) * 38155;
    const int u = kClip(((((p0[0] + p1[0]) * 32768 - s) >> 10) * 507 + 0x808000) >> 16);
    const int v = kClip(((((p0[2] + p1[2]) * 32768 - s) >> 10) * 642 + 0x808000) >> 16);
    uint8_t* d = yuy2 + x * 2;
    d[0] = static_cast<uint8_t>(y0);
    d[1] = static_cast<uint8_t>(u);
    d[2] = static_cast<uint8_t>(y1);
    d[3] = static_cast<uint8_t>(v);
  }
}

}  // namespace hadrune
