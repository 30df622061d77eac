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
    d = 0x12345678;
    k.run(&A, &B, &d, &zero, &edge, C, 3);
    EXPECT_EQ(d, 0x12345678u);  // three modes only
  }
}

TEST(WipeKernels, AddWrapsAndSubtractWeighsTheSecondBy250) {
  uint32_t d = 0;
  const uint8_t one = 1, m254 = 254, m255 = 255;
  const uint32_t h128 = Gray(128, 128), h200 = Gray(200, 200), black = Px(255, 0, 0, 0), white = Gray(255, 255);
  MaskAddARGB(1, 1, &h128, 1, &h128, 1, &d, 1, &one, 1);
  EXPECT_EQ(d, Gray(255, 255));  // 128 + 127
  MaskAddARGB(1, 1, &h200, 1, &h200, 1, &d, 1, &one, 1);
  EXPECT_EQ(d, Gray(142, 142));  // 200 + 198 = 398 wraps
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
  CompositeARGBMaxAlpha(1, 1, &opaque, 1, &half, 1, &d, 1);
  // g = half with alpha 255: (5 * 155 + 30 * 101) >> 8 ...
  EXPECT_EQ(d, Px(255, (5 * 155 + 30 * 101) >> 8, (6 * 155 + 60 * 101) >> 8, (7 * 155 + 90 * 101) >> 8));
}

TEST(WipeKernels, AlphaByMask) {
  const uint32_t s = Px(200, 10, 20, 30);
  const uint8_t m[3] = {0, 255, 99};
  uint32_t src[3] = {s, s, s}, d[3];
  ScaleAlphaByMask(3, 1, src, 3, d, 3, m, 3);
  EXPECT_EQ(d[0], s & 0x00FFFFFF);
  EXPECT_EQ(d[1], s);
  EXPECT_EQ(d[2] >> 24, (200u * 100) >> 8);
  uint32_t target[3] = {Px(10, 1, 1, 1), Px(250, 2, 2, 2), Px(10, 3, 3, 3)};
  RaiseAlphaByMask(3, 1, src, 3, target, 3, m, 3);
  EXPECT_EQ(target[0], Px(10, 1, 1, 1));
  EXPECT_EQ(target[1], Px(250, 2, 2, 2));             // already above (200 x 255) >> 8
  EXPECT_EQ(target[2], Px((200 * 99) >> 8, 3, 3, 3));  // raised, colour kept
  uint32_t img[2] = {Gray(255, 200), Gray(255, 200)};
  const uint8_t tm[2] = {255, 0};
  TintByMask(2, 1, Px(255, 0, 0, 0), img, 2, tm, 2);
  EXPECT_EQ(img[0], Gray(255, 200));
  EXPECT_EQ(img[1], Px(255, 200 >> 8, 200 >> 8, 200 >> 8));  // (200 x 1 + 0 x 255) >> 8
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
  EXPECT_EQ(x2[2], -100);
  EXPECT_EQ(y2[2], 2000);

  const uint8_t ma[4] = {0, 100, 255, 200}, mb[4] = {255, 100, 255, 50};
  uint8_t o[4];
  MultiplyMasks8(4, 1, ma, 4, mb, 4, o, 4, 255, 255, 7);  // mode 3
  EXPECT_EQ(o[0], (255 * 0) >> 8);
  EXPECT_EQ(o[1], (155 * 155) >> 8);
  MultiplyMasks8(4, 1, ma, 4, mb, 4, o, 4, 255, 255, 0);
  EXPECT_EQ(o[3], (200 * 50) >> 8);
  MultiplyMasks8(4, 1, ma, 4, mb, 4, o, 4, 50, 255, 1);  // b (e - a) below 0 is 0
  EXPECT_EQ(o[1], 0);
  EXPECT_EQ(o[0], 255 * 50 >> 8);

  const uint16_t s[2] = {0x1FFF, 5};
  uint8_t table[4096], d[2];
  for (int i = 0; i < 4096; ++i) table[i] = static_cast<uint8_t>(i >> 4);
  Lookup12to8(2, 1, 4, s, 2, d, table);
  EXPECT_EQ(d[0], 0xFF);  // 0x1FFF & 0xFFF
  EXPECT_EQ(d[1], 0);
}

TEST(WipeKernels, WidthZeroWritesNothing) {
  uint32_t a[4] = {1, 2, 3, 4}, d[4] = {7, 7, 7, 7};
  const uint8_t m[4] = {9, 9, 9, 9};
  MaskAddARGB(0, 4, a, 1, a, 1, d, 1, m, 1);
  TintByMask(0, 4, 0, d, 1, m, 1);
  EXPECT_EQ(std::vector<uint32_t>(d, d + 4), std::vector<uint32_t>(4, 7));
}

class WipeKernelBands : public fxtest::WithWorkers {};

TEST_F(WipeKernelBands, OneAndEightWorkersGiveTheSameBits) {
  const int w = 37, h = 29;
  fx::CrtRand r(5);
  std::vector<uint32_t> A(w * h), B(w * h);
  std::vector<uint8_t> M(w * h), E(w * h);
  for (auto& v : A) v = static_cast<uint32_t>(r.Next()) << 17 ^ r.Next();
  for (auto& v : B) v = static_cast<uint32_t>(r.Next()) << 17 ^ r.Next();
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
    d = B;
    RaiseAlphaByMask(w, h, A.data(), w, d.data(), w, M.data(), w);
    TintByMask(w, h, 0xFF000000, d.data(), w, E.data(), w);
    out.insert(out.end(), d.begin(), d.end());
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
