/*
 * Pins the blend, edge, alpha and plane kernels to integer formulas written out in the tests, down
 * to rounding, wrapping and clamping. The blend tests work on images of one pixel, where small
 * helpers build the expected colour channel by channel. The plane tests use short arrays, some
 * with spare samples between rows. The last test draws random images once, runs a series of image
 * kernels over them with one worker and with eight, and compares the collected output.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "mapfx/core/kernels/tests/workers.h"
#include "mapwipe/core/kernels.h"
#include "platform/base/crt_rand.h"

namespace mapwipe {
namespace {

uint32_t Px(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }
uint32_t Gray(uint32_t a, uint32_t v) { return Px(a, v, v, v); }

// A blend kernel with the edge-kernel signature; the plain ones take E = null.
using Blend = std::function<void(const uint32_t* a, const uint32_t* b, uint32_t* d, const uint8_t* m,
                                 const uint8_t* e, uint32_t colour, int mode)>;

// The flag edge decides how far a kernel is tested: adapters without it drop e, colour and mode,
// so they get just the two mask ends.
struct BlendCase {
  const char* name;
  Blend run;
  bool edge;
};

std::vector<BlendCase> Blends() {
  return {
      {"MaskBlendEdgeARGB", [](auto a, auto b, auto d, auto m, auto e, uint32_t c, int mode) {
         MaskBlendEdgeARGB(1, 1, a, 1, b, 1, d, 1, m, 1, e, 1, c, mode);
       }, true},
      {"MaskAddEdgeARGB", [](auto a, auto b, auto d, auto m, auto e, uint32_t c, int mode) {
         MaskAddEdgeARGB(1, 1, a, 1, b, 1, d, 1, m, 1, e, 1, c, mode);
       }, true},
      {"MaskSubtractEdgeARGB", [](auto a, auto b, auto d, auto m, auto e, uint32_t c, int mode) {
         MaskSubtractEdgeARGB(1, 1, a, 1, b, 1, d, 1, m, 1, e, 1, c, mode);
       }, true},
      {"MaskAddARGB", [](auto a, auto b, auto d, auto m, auto, uint32_t, int) { MaskAddARGB(1, 1, a, 1, b, 1, d, 1, m, 1); }, false},
      {"MaskSubtractARGB", [](auto a, auto b, auto d, auto m, auto, uint32_t, int) {
         MaskSubtractARGB(1, 1, a, 1, b, 1, d, 1, m, 1);
       }, false},
  };
}

TEST(WipeKernels, MaskEndsSelectTheImagesAndTheModeSaysWhichIsTinted) {
  const uint32_t A = Px(200, 10, 20, 30), B = Px(100, 40, 50, 60), C = Px(0, 250, 0, 0);
  for (const BlendCase& k : Blends()) {
    SCOPED_TRACE(k.name);
    const uint8_t zero = 0, full = 255, none = 0, edge = 128;
    uint32_t d = 0;
    k.run(&A, &B, &d, &zero, &none, C, 0);
    EXPECT_EQ(d, B);
    k.run(&A, &B, &d, &full, &none, C, 0);
    EXPECT_EQ(d, A);
    if (!k.edge) continue;
    // tint(x, 128) = mix(x, opaque C, 128)
    auto tint = [&](uint32_t x) {
      uint32_t o = 0, c = C | 0xFF000000u;
      // The weights 127 and 129 sum to 256, so no channel can pass 255. Alpha is mixed as well:
      // B's 100 becomes (100 * 127 + 255 * 129) >> 8 = 178.
      for (int s = 0; s < 32; s += 8) o |= ((((x >> s) & 255) * 127 + ((c >> s) & 255) * 129) >> 8) << s;
      return o;
    };
    k.run(&A, &B, &d, &zero, &edge, C, 0);
    EXPECT_EQ(d, tint(B));  // mode 0 tints B
    k.run(&A, &B, &d, &full, &edge, C, 0);
    EXPECT_EQ(d, A);
    k.run(&A, &B, &d, &zero, &edge, C, 1);
    EXPECT_EQ(d, B);
    k.run(&A, &B, &d, &full, &edge, C, 2);
    EXPECT_EQ(d, tint(A));  // mode 2 tints either
    // d still holds tint(A) from the call before, so a known value goes in first to show that mode
    // 3 leaves it alone.
    d = 0x12345678;
    k.run(&A, &B, &d, &zero, &edge, C, 3);
    EXPECT_EQ(d, 0x12345678u);  // three modes only
  }
}

// The edge kernels' formulas written out plainly, per channel.
uint32_t Ch(uint32_t p, int c) { return (p >> (8 * c)) & 255; }
uint32_t Pack(const uint32_t v[4]) { return v[0] | v[1] << 8 | v[2] << 16 | v[3] << 24; }
// Approximates a * m / 255 without a division. The factor 258 keeps full scale: 255 * 255 * 258 >>
// 16 is 255, where 257 would give 254.
uint32_t Scale(uint32_t a, uint32_t m) { return (a * m * 258) >> 16; }
uint32_t Union(uint32_t a, uint32_t b) { return b + (((255 - b) * a * 258) >> 16); }
// The share of layer a in the combined alpha: Over(100, 128) = 25500 / (100 + 78) = 143. The
// divisor is 0 when both are 0, so ComposeReference returns early on a zero a.
uint32_t Over(uint32_t a, uint32_t b) { return a * 255 / (a + (((255 - a) * b * 258) >> 16)); }

// Mode 0 lays the image, its alpha scaled by the mask, over the colour with E as alpha. Modes 1
// and 2 lay the colour over the image. The alpha of C is not read.
uint32_t ComposeReference(uint32_t I, uint32_t M, uint32_t E, uint32_t C, int mode) {
  uint32_t o[4];
  const uint32_t ia = I >> 24;
  if (mode == 0) {
    const uint32_t a = Scale(ia, M);
    if (a == 0) return E << 24 | (C & 0xFFFFFF);
    const uint32_t w = Over(a, E);
    for (int c = 0; c < 3; ++c) o[c] = w > 254 ? Ch(I, c) : (Ch(I, c) * (w + 1) + Ch(C, c) * (255 - w)) >> 8;
    o[3] = Union(a, E);
    return Pack(o);
  }
  const uint32_t h1 = mode == 1 ? Scale(E, M) : E, h2 = Scale(ia, M);
  // Keeps the image's colour exact, as u would be at least 1 below, and keeps two zero alphas out
  // of the division in Over.
  if (h1 == 0) return h2 << 24 | (I & 0xFFFFFF);
  const uint32_t u = Over(h1, h2) + 1;
  for (int c = 0; c < 3; ++c) o[c] = (Ch(C, c) * u + Ch(I, c) * (256 - u)) >> 8;
  o[3] = Union(h1, h2);
  return Pack(o);
}

TEST(WipeKernels, ComposeEdgeColourFollowsItsFormulas) {
  // The alpha of 0 and the mask value 0 reach both early returns of the reference; 255 covers the
  // full ends.
  const uint32_t images[] = {Px(255, 200, 100, 50), Px(90, 10, 250, 130), Px(0, 1, 2, 3)};
  const uint8_t masks[] = {0, 1, 77, 200, 255};
  const uint32_t C = Px(33, 240, 20, 160);
  for (int mode = 0; mode < 3; ++mode)
    for (uint32_t I : images)
      for (uint8_t M : masks)
        for (uint8_t E : masks) {
          uint32_t d = 0;
          ComposeEdgeColor(1, 1, &I, 1, &d, 1, &M, 1, &E, 1, C, mode);
          ASSERT_EQ(d, ComposeReference(I, M, E, C, mode)) << mode << " " << std::hex << I << " " << int(M) << " " << int(E);
        }
}

TEST(WipeKernels, ModeOneOfTheAddingEdgeKernelsMixesAToTheScaledColour) {
  const uint32_t A = Px(200, 100, 50, 25), B = Px(40, 60, 80, 100), C = Px(7, 240, 120, 60);
  const uint8_t M = 100, E = 150;
  auto mix = [](uint32_t x, uint32_t y, uint32_t m) {
    uint32_t o[4];
    for (int c = 0; c < 4; ++c) o[c] = (Ch(x, c) * (255 - m) + Ch(y, c) * (m + 1)) >> 8;
    return Pack(o);
  };
  uint32_t k[4], kw[4], add[4], sub[4];
  for (int c = 0; c < 3; ++c) {
    // As the mask falls, k fades the colour to black and kw to white: red 240 gives 24240 >> 8 =
    // 94 and 63765 >> 8 = 249. The subtracting kernel needs the white version because it works on
    // complements, where white is 0.
    k[c] = (Ch(C, c) * (M + 1)) >> 8;
    kw[c] = (Ch(C, c) * (M + 1) + 255 * (255 - M)) >> 8;
  }
  k[3] = kw[3] = (255 * (M + 1)) >> 8;
  const uint32_t D = mix(A, Pack(k), E), Dw = mix(A, Pack(kw), E);
  for (int c = 0; c < 4; ++c) {
    add[c] = (Ch(D, c) + ((Ch(B, c) * (255 - M)) >> 8)) & 255;
    // Colours are combined as complements and turned back at the end, while alpha is summed
    // directly. The mix of A and the colour weighs 250, B weighs 155.
    sub[c] = c == 3 ? ((Ch(B, c) * (255 - M) + Ch(Dw, c) * 250) >> 8) & 255
                    : 255 - ((((255 - Ch(B, c)) * (255 - M) + (255 - Ch(Dw, c)) * 250) >> 8) & 255);
  }
  uint32_t d = 0;
  MaskAddEdgeARGB(1, 1, &A, 1, &B, 1, &d, 1, &M, 1, &E, 1, C, 1);
  EXPECT_EQ(d, Pack(add));
  MaskSubtractEdgeARGB(1, 1, &A, 1, &B, 1, &d, 1, &M, 1, &E, 1, C, 1);
  EXPECT_EQ(d, Pack(sub));
}

TEST(WipeKernels, AddWrapsAndSubtractWeighsTheSecondBy250) {
  uint32_t d = 0;
  const uint8_t one = 1, m254 = 254, m255 = 255;
  const uint32_t h128 = Gray(128, 128), h200 = Gray(200, 200), black = Px(255, 0, 0, 0), white = Gray(255, 255);
  // At mask 1 the first image counts whole and the second by 254 / 256: 128 * 254 >> 8 = 127 and
  // 200 * 254 >> 8 = 198.
  MaskAddARGB(1, 1, &h128, 1, &h128, 1, &d, 1, &one, 1);
  EXPECT_EQ(d, Gray(255, 255));  // 128 + 127
  MaskAddARGB(1, 1, &h200, 1, &h200, 1, &d, 1, &one, 1);
  EXPECT_EQ(d, Gray(142, 142));  // 200 + 198 = 398 wraps
  // Black's complement is 255 and carries the weight 250, white's is 0, so 249 is taken from 255.
  // At mask 255, below, that weight does not apply and the first image comes out exactly.
  MaskSubtractARGB(1, 1, &black, 1, &white, 1, &d, 1, &m254, 1);
  EXPECT_EQ(d & 0x00FFFFFF, Gray(0, 6) & 0x00FFFFFF);  // 255 - ((255 * 250) >> 8)
  MaskSubtractARGB(1, 1, &black, 1, &white, 1, &d, 1, &m255, 1);
  EXPECT_EQ(d, black);
}

TEST(WipeKernels, ComposeEdgeColourAndOverlays) {
  const uint32_t I = Px(255, 1, 2, 3), C = Px(9, 200, 100, 50);
  const uint8_t zero = 0, e = 77;
  uint32_t d = 0;
  ComposeEdgeColor(1, 1, &I, 1, &d, 1, &zero, 1, &e, 1, C, 0);
  EXPECT_EQ(d, (77u << 24) | (C & 0x00FFFFFF));  // the edge mask as alpha over the plain colour

  const uint32_t base = Px(0, 9, 9, 9), half = Px(100, 30, 60, 90), opaque = Px(255, 5, 6, 7);
  CompositeARGBOver(1, 1, &base, 1, &opaque, 1, &d, 1);
  EXPECT_EQ(d, opaque);
  CompositeARGBOver(1, 1, &base, 1, &half, 1, &d, 1);
  EXPECT_EQ(d & 0x00FFFFFF, half & 0x00FFFFFF);  // a transparent base: the overlay's colour
  EXPECT_EQ(d >> 24, 100u);
  const uint32_t under = Px(128, 200, 100, 0);
  CompositeARGBOver(1, 1, &under, 1, &half, 1, &d, 1);
  const uint32_t l = Over(100, 128) + 1;  // the overlay's share over the base
  EXPECT_EQ(d, Px(Union(100, 128), (30 * l + 200 * (256 - l)) >> 8, (60 * l + 100 * (256 - l)) >> 8, (90 * l) >> 8));
  CompositeARGBMaxAlpha(1, 1, &opaque, 1, &half, 1, &d, 1);
  // g = half with alpha 255: (5 * 155 + 30 * 101) >> 8 ...
  EXPECT_EQ(d, Px(255, (5 * 155 + 30 * 101) >> 8, (6 * 155 + 60 * 101) >> 8, (7 * 155 + 90 * 101) >> 8));
}

TEST(WipeKernels, AlphaByMask) {
  const uint32_t s = Px(200, 10, 20, 30);
  const uint8_t m[4] = {0, 255, 99, 254};
  uint32_t src[4] = {s, s, s, s}, d[4];
  ScaleAlphaByMask(4, 1, src, 4, d, 4, m, 4);
  EXPECT_EQ(d[0], s & 0x00FFFFFF);
  EXPECT_EQ(d[1], s);
  EXPECT_EQ(d[2] >> 24, (200u * 100) >> 8);
  EXPECT_EQ(d[3], (s & 0x00FFFFFF) | ((200u * 255) >> 8) << 24);
  uint32_t target[3] = {Px(10, 1, 1, 1), Px(250, 2, 2, 2), Px(10, 3, 3, 3)};
  // The weight here is m itself, not m + 1 as in ScaleAlphaByMask: mask 99 offers 19800 >> 8 = 77,
  // not 78. The target's alpha changes just where the offer is higher.
  RaiseAlphaByMask(3, 1, src, 3, target, 3, m, 3);
  EXPECT_EQ(target[0], Px(10, 1, 1, 1));
  EXPECT_EQ(target[1], Px(250, 2, 2, 2));             // already above (200 x 255) >> 8
  EXPECT_EQ(target[2], Px((200 * 99) >> 8, 3, 3, 3));  // raised, colour kept
  uint32_t img[3] = {Gray(255, 200), Gray(255, 200), Gray(255, 200)};
  const uint8_t tm[3] = {255, 0, 100};
  // The mask protects the image: 255 keeps it, and 0 leaves 1/256 of it, (200 + 65025) >> 8 = 254.
  TintByMask(3, 1, Px(255, 255, 255, 255), img, 3, tm, 3);
  EXPECT_EQ(img[0], Gray(255, 200));                                 // (200 x 256 + 255 x 0) >> 8
  EXPECT_EQ(img[1], Gray(255, (200 + 255 * 255) >> 8));              // (almost) the colour
  EXPECT_EQ(img[2], Gray(255, (200 * 101 + 255 * 155) >> 8));
}

TEST(WipeKernels, PlaneKernelsUseTheTwoLowModeBits) {
  const int16_t map[2] = {100, -3000};
  int16_t a[2] = {500, 500}, b[2] = {500, 500};
  ModulateSigned12(2, 1, map, 4, a, 4, 1.0, 1);
  ModulateSigned12(2, 1, map, 4, b, 4, 1.0, 5);
  EXPECT_EQ(a[0], (100 * 500 * 255) >> 15);
  EXPECT_EQ(a[1], -2048);  // held
  EXPECT_EQ(a[0], b[0]);
  EXPECT_EQ(a[1], b[1]);
  const int16_t q2[2] = {100, -40};
  int16_t m0[2] = {1000, 3000}, m3[2] = {1000, 3000};
  // Mode 0 multiplies the map by 4096 - v and mode 3 by 2048 - v, v being the plane's old value:
  // 1000 gives 3096 and 1048. The gain 0.5 * 255 = 127.5 is cut to 127.
  ModulateSigned12(2, 1, q2, 4, m0, 4, 0.5, 0);  // G = 127
  ModulateSigned12(2, 1, q2, 4, m3, 4, 0.5, 3);
  EXPECT_EQ(m0[0], (3096 * 100 * 127) >> 15);
  // -5567680 >> 15 rounds down to -170; a division would give -169.
  EXPECT_EQ(m0[1], (1096 * -40 * 127) >> 15);  // arithmetic shift
  EXPECT_EQ(m3[0], (1048 * 100 * 127) >> 15);
  EXPECT_EQ(m3[1], (-952 * -40 * 127) >> 15);
  // Products past 2^31 keep their value (4096 x 10,000 x 255).
  const int16_t big[1] = {10000};
  int16_t p[1] = {0};
  ModulateSigned12(1, 1, big, 2, p, 2, 1.0, 0);
  EXPECT_EQ(p[0], 2048);

  const uint16_t m[3] = {4095, 1024, 3000};
  int16_t x[3] = {2048, 2048, 100}, y[3] = {-2048, 4, 2000};
  int16_t x2[3], y2[3];
  std::copy(x, x + 3, x2);
  std::copy(y, y + 3, y2);
  ModulateVectorPair(3, 1, x, 6, y, 6, m, 6, 2);
  EXPECT_EQ(std::vector<int16_t>(x, x + 3), std::vector<int16_t>(x2, x2 + 3));
  EXPECT_EQ(std::vector<int16_t>(y, y + 3), std::vector<int16_t>(y2, y2 + 3));
  ModulateVectorPair(3, 1, x, 6, y, 6, m, 6, 1);
  EXPECT_EQ(x[0], (4095 * 2048) >> 11);
  ModulateVectorPair(3, 1, x2, 6, y2, 6, m, 6, 3);  // l = m - 2048: kept where l < v
  // Mode 0 over two rows of three (steps of 8 bytes: a spare sample each row).
  int16_t vx[8] = {1000, -500, 7, 0, 300, 2000, -2048, 0}, vy[8] = {-1000, 500, 9, 0, -300, 100, 2047, 0};
  const uint16_t vm[8] = {0, 2048, 4095, 0, 1000, 3000, 100, 0};
  int16_t ex[8], ey[8];
  for (int i = 0; i < 8; ++i) {
    // The sign is turned before the shift, so results round down: -4095000 >> 11 is -2000. Nothing
    // is held to 2048 here: -2048 with mask 100 gives 3995.
    ex[i] = static_cast<int16_t>((-(vx[i] * (4095 - vm[i]))) >> 11);
    ey[i] = static_cast<int16_t>((-(vy[i] * (4095 - vm[i]))) >> 11);
  }
  ex[3] = ex[7] = ey[3] = ey[7] = 0;  // not in the rows
  ModulateVectorPair(3, 2, vx, 8, vy, 8, vm, 8, 0);
  EXPECT_EQ(std::vector<int16_t>(vx, vx + 8), std::vector<int16_t>(ex, ex + 8));
  EXPECT_EQ(std::vector<int16_t>(vy, vy + 8), std::vector<int16_t>(ey, ey + 8));
  // Mode 3's result from above: 3000 - 2048 = 952 is not below x = 100, which is negated, but is
  // below y = 2000, which stays.
  EXPECT_EQ(x2[2], -100);
  EXPECT_EQ(y2[2], 2000);

  const uint8_t ma[4] = {0, 100, 255, 200}, mb[4] = {255, 100, 255, 50};
  uint8_t o[4];
  MultiplyMasks8(4, 1, ma, 4, mb, 4, o, 4, 255, 255, 7);  // mode 3
  EXPECT_EQ(o[0], (255 * 0) >> 8);
  EXPECT_EQ(o[1], (155 * 155) >> 8);
  MultiplyMasks8(4, 1, ma, 4, mb, 4, o, 4, 255, 255, 0);
  EXPECT_EQ(o[3], (200 * 50) >> 8);
  // Two rows: each plane addressed by its own step.
  const uint8_t ra[6] = {10, 20, 0, 30, 40, 0}, rb[4] = {100, 200, 50, 250};
  uint8_t ro[9] = {};
  // The steps 3, 2 and 5 all differ, so mixing them up would misplace the second row. Bytes 2 to 4
  // of the output lie between the rows and must stay 0.
  MultiplyMasks8(2, 2, ra, 3, rb, 2, ro, 5, 255, 255, 0);
  EXPECT_EQ(std::vector<uint8_t>(ro, ro + 9),
            (std::vector<uint8_t>{(10 * 100) >> 8, (20 * 200) >> 8, 0, 0, 0, (30 * 50) >> 8, (40 * 250) >> 8, 0, 0}));
  const uint8_t zero[1] = {0};
  MultiplyMasks8(1, 1, zero, 1, zero, 1, o, 1, 256, 256, 3);  // 65,536 and above give 255
  EXPECT_EQ(o[0], 255);
  // Mode 1 inverts just the first mask, here against 50: 255 * (50 - 0) >> 8 = 49, while 100 * (50
  // - 100) is negative.
  MultiplyMasks8(4, 1, ma, 4, mb, 4, o, 4, 50, 255, 1);  // b (e - a) below 0 is 0
  EXPECT_EQ(o[1], 0);
  EXPECT_EQ(o[0], 255 * 50 >> 8);

  const uint16_t s[2] = {0x1FFF, 5};
  uint8_t table[4096], d[2];
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<uint8_t>(i >> 4);
  // Samples are cut to 12 bits first, since 0x1FFF would index past the table's 4096 entries.
  Lookup12to8(2, 1, 4, s, 2, d, table);
  EXPECT_EQ(d[0], 0xFF);  // 0x1FFF & 0xFFF
  EXPECT_EQ(d[1], 0);
}

TEST(WipeKernels, WidthZeroWritesNothingAndMissingPlanesRunNothing) {
  uint32_t a[4] = {1, 2, 3, 4}, d[4] = {7, 7, 7, 7};
  const uint8_t m[4] = {9, 9, 9, 9};
  MaskAddARGB(0, 4, a, 1, a, 1, d, 1, m, 1);
  TintByMask(0, 4, 0, d, 1, m, 1);
  EXPECT_EQ(std::vector<uint32_t>(d, d + 4), std::vector<uint32_t>(4, 7));
  EXPECT_EQ(ComposeEdgeColor(1, 1, a, 1, d, 1, m, 1, nullptr, 1, 0, 0), 1);
  EXPECT_EQ(MaskBlendEdgeARGB(1, 1, a, 1, a, 1, d, 1, m, 1, nullptr, 1, 0, 0), 1);
  EXPECT_EQ(d[0], 7u);
}

class WipeKernelBands : public fxtest::WithWorkers {};

TEST_F(WipeKernelBands, OneAndEightWorkersGiveTheSameBits) {
  const int w = 37, h = 29;
  fx::CrtRand r(5);
  std::vector<uint32_t> A(w * h), B(w * h);
  std::vector<uint8_t> M(w * h), E(w * h);
  for (auto& v : A) v = static_cast<uint32_t>(r.Next()) << 17 ^ r.Next();
  for (auto& v : B) v = static_cast<uint32_t>(r.Next()) << 17 ^ r.Next();
  // About a third of the mask is 0 and two ninths 255, so the exact mask ends come up often beside
  // the random values.
  for (auto& v : M) v = static_cast<uint8_t>(r.Next() % 3 == 0 ? 0 : r.Next() % 3 == 0 ? 255 : r.Next());
  for (auto& v : E) v = static_cast<uint8_t>(r.Next());
  auto all = [&] {
    std::vector<uint32_t> out;
    std::vector<uint32_t> d(w * h);
    for (int mode = 0; mode < 3; ++mode) {
      ComposeEdgeColor(w, h, A.data(), w, d.data(), w, M.data(), w, E.data(), w, 0xFF204060, mode);
      out.insert(out.end(), d.begin(), d.end());
      MaskBlendEdgeARGB(w, h, A.data(), w, B.data(), w, d.data(), w, M.data(), w, E.data(), w, 0x804060, mode);
      out.insert(out.end(), d.begin(), d.end());
      MaskAddEdgeARGB(w, h, A.data(), w, B.data(), w, d.data(), w, M.data(), w, E.data(), w, 0x804060, mode);
      out.insert(out.end(), d.begin(), d.end());
      MaskSubtractEdgeARGB(w, h, A.data(), w, B.data(), w, d.data(), w, M.data(), w, E.data(), w, 0x804060, mode);
      out.insert(out.end(), d.begin(), d.end());
    }
    CompositeARGBMaxAlpha(w, h, A.data(), w, B.data(), w, d.data(), w);
    out.insert(out.end(), d.begin(), d.end());
    CompositeARGBOver(w, h, A.data(), w, B.data(), w, d.data(), w);
    out.insert(out.end(), d.begin(), d.end());
    // The next two kernels change their target in place, so d is set back to known content first.
    d = B;
    RaiseAlphaByMask(w, h, A.data(), w, d.data(), w, M.data(), w);
    TintByMask(w, h, 0xFF000000, d.data(), w, E.data(), w);
    out.insert(out.end(), d.begin(), d.end());
    // This kernel takes its steps in bytes, hence w * 4; the others here count pixels.
    SmoothRowsARGB(w, h, A.data(), w * 4, d.data(), w * 4, 40, 90, 160, 250);
    out.insert(out.end(), d.begin(), d.end());
    return out;
  };
  Workers(1);
  const auto one = all();
  Workers(8);
  EXPECT_EQ(all(), one);
}

}  // namespace
}  // namespace mapwipe
