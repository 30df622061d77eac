#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "dxtplugins/singlefx/grain.h"
#include "dxtplugins/singlefx/interpolation.h"
#include "platform/imaging/ipp.h"
#include "platform/imaging/simd.h"

namespace singlefx {
namespace {

std::vector<uint8_t> Pattern(int w, int h) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 4 == 3) ? static_cast<uint8_t>(200 + i % 7) : static_cast<uint8_t>((i * 37) % 256);
  return px;
}

std::vector<uint8_t> Grained(std::vector<uint8_t> frame, int w, int h, const tGRAINPROPS& p, int64_t time) {
  CImageBuffer b;
  EXPECT_TRUE(RenderGrain(b, SanitizeGrain(p), {frame.data(), w * 4, w, h}, time));
  return frame;
}

TEST(Grain, HlsRoundTripsAndKnownColours) {
  Hls h = RgbToHls(255, 0, 0);
  EXPECT_EQ(h.hue, 0);
  EXPECT_EQ(h.saturation, 255);
  EXPECT_EQ(h.lightness, 128);
  h = RgbToHls(90, 90, 90);
  EXPECT_EQ(h.hue, 170);
  EXPECT_EQ(h.saturation, 0);
  int r, g, b;
  HlsToRgb(h, r, g, b);
  EXPECT_EQ(r, 90);
  EXPECT_EQ(b, 90);
  for (int c = 0; c < 256; c += 15) {
    HlsToRgb(RgbToHls(c, 255 - c, c / 2), r, g, b);
    EXPECT_NEAR(r, c, 4);
    EXPECT_NEAR(g, 255 - c, 4);
    EXPECT_NEAR(b, c / 2, 4);
  }
}

TEST(Grain, AmountZeroLeavesTheFrameInTheMixingModes) {
  const int w = 40, h = 30;
  const auto in = Pattern(w, h);
  for (int transfer : {0, 1, 2, 3, 4, 5, 6, 12}) {
    EXPECT_EQ(Grained(in, w, h, {0, 0, 0, transfer, 0, 0}, 1234), in) << transfer;
  }
  // Dodge and burn give the HLS round trip of each pixel.
  const auto dodged = Grained(in, w, h, {0, 0, 4, 7, 0, 0}, 1234);
  for (size_t i = 0; i < in.size(); i += 4) {
    int r, g, b;
    HlsToRgb(RgbToHls(in[i + 2], in[i + 1], in[i]), r, g, b);
    ASSERT_EQ(dodged[i], b);
    ASSERT_EQ(dodged[i + 1], g);
    ASSERT_EQ(dodged[i + 2], r);
    ASSERT_EQ(dodged[i + 3], in[i + 3]);
  }
}

TEST(Grain, MidTonesGetTheFullDeviation) {
  // A layer of 255 (deviation +127) over grey 128, black and white, normal, amount 100.
  CImageBuffer layer;
  ASSERT_TRUE(layer.Load(3, 1));
  std::memset(layer.a(), 255, 12);
  const uint8_t frame[12] = {128, 128, 128, 255, 0, 0, 0, 255, 255, 255, 255, 255};
  BlendGrain({frame, 12, 3, 1}, layer, {100, 0, 4, 0, 0, 0});
  const int b = 254, j = 1;
  // Grey: w = 255, deviation 127 each, mixed colour 128 + 127 - 254 = 1.
  EXPECT_EQ(layer.a()[0], (1 * b + 128 * j) / 255);
  // Black: w = 127, deviation 63; mixed 0 + 63 - 126 = -63 unclamped in normal mode.
  EXPECT_EQ(layer.a()[4], 0);
  // White: w = 128, deviation 63; 255 - 63 = 192.
  EXPECT_EQ(layer.a()[8], (192 * b + 255 * j) / 255);
}

// One layer pixel over mid-grey at amount 100 (b = 254, j = 1) in the modes
// that keep or mix by their own rule.
TEST(Grain, ModesOfOnePixel) {
  struct Case {
    int transfer;
    uint8_t layer[4];  // B, G, R, A
    uint8_t want[4];
  } cases[] = {
      // Layer blue +72 at w = 255: mixed colour (200, 56, 56).
      {5, {200, 128, 128, 255}, {72, 72, 72, 255}},     // (|p - f| b + f j) / 255
      {6, {200, 128, 128, 255}, {254, 183, 183, 255}},  // (min(p + f, 255) b + f j) / 255
      // A layer of the frame's luma (128) but not grey: lighten and darken keep the frame.
      {2, {0, 128, 177, 255}, {128, 128, 128, 255}},
      {1, {0, 128, 177, 255}, {128, 128, 128, 255}},
  };
  const uint8_t frame[4] = {128, 128, 128, 255};
  for (const Case& c : cases) {
    CImageBuffer layer;
    ASSERT_TRUE(layer.Load(1, 1));
    std::memcpy(layer.a(), c.layer, 4);
    BlendGrain({frame, 4, 1, 1}, layer, {100, 0, 0, c.transfer, 0, 0});
    EXPECT_EQ(0, std::memcmp(layer.a(), c.want, 4)) << "transfer " << c.transfer << ": " << int(layer.a()[0]) << " "
                                                    << int(layer.a()[1]) << " " << int(layer.a()[2]);
  }
  // Burn darkens the grey and dodge lightens it, both staying grey.
  uint8_t out[2][4];
  for (int transfer : {7, 8}) {
    CImageBuffer layer;
    ASSERT_TRUE(layer.Load(1, 1));
    const uint8_t px[4] = {200, 128, 128, 255};
    std::memcpy(layer.a(), px, 4);
    BlendGrain({frame, 4, 1, 1}, layer, {100, 0, 0, transfer, 0, 0});
    std::memcpy(out[transfer - 7], layer.a(), 4);
  }
  EXPECT_GT(out[0][0], 128);
  EXPECT_LT(out[1][0], 128);
  for (const auto& o : out) {
    EXPECT_EQ(o[0], o[1]);
    EXPECT_EQ(o[0], o[2]);
  }
}

// The layer (w x h, rows of w x 4 bytes) after BlendGrain of `frame` into
// it, on the plain rows (0) and the vectorised ones (1).
void BlendOnEveryPath(const std::vector<uint8_t>& frame, const std::vector<uint8_t>& layer, int w, int h,
                      const tGRAINPROPS& props, std::vector<uint8_t> (&out)[2]) {
  for (bool wide : {false, true}) {
    fxi::AllowWideVectors(wide);
    CImageBuffer b;
    ASSERT_TRUE(b.Load({layer.data(), w * 4, w, h}));
    BlendGrain({frame.data(), w * 4, w, h}, b, props);
    out[wide].clear();
    for (int y = 0; y < h; ++y) out[wide].insert(out[wide].end(), b.A().Row(y), b.A().Row(y) + w * 4);
  }
  fxi::AllowWideVectors(true);
}

// The vectorised rows give the plain rows' bytes, in every mode, at widths
// around the vector steps.
TEST(Grain, BlendIsTheSameOnEveryPath) {
  for (int w : {1, 7, 8, 9, 33})
    for (int transfer = 0; transfer <= 9; ++transfer)
      for (double amount : {10.0, 100.0}) {
        const int h = 3;
        const auto frame = Pattern(w, h);
        std::vector<uint8_t> layer(frame.size()), out[2];
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w * 4; ++x) layer[y * w * 4 + x] = static_cast<uint8_t>((x * 91 + y * 53) % 256);
        BlendOnEveryPath(frame, layer, w, h, {amount, 0, 0, transfer, 0, 0}, out);
        ASSERT_EQ(out[0], out[1]) << "width " << w << " transfer " << transfer << " amount " << amount;
      }
}

// Random frames and layers through the lanes and the plain rows, in every
// mode and over the amount's range, at widths past the vector steps.
TEST(Grain, RandomRowsAreTheSameOnEveryPath) {
  uint32_t seed = 23;
  for (int w : {8, 17, 64, 67})
    for (int transfer = 0; transfer <= 9; ++transfer)
      for (double amount : {0.0, 10.0, 55.0, 100.0}) {
        const int h = 2;
        std::vector<uint8_t> frame(static_cast<size_t>(w) * h * 4), layer(frame.size());
        for (auto& v : frame) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
        for (auto& v : layer) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
        std::vector<uint8_t> out[2];
        BlendOnEveryPath(frame, layer, w, h, {amount, 0, 0, transfer, 0, 0}, out);
        ASSERT_EQ(out[0], out[1]) << "width " << w << " transfer " << transfer << " amount " << amount;
      }
}

// Dodge and burn through the lanes against the HLS steps pixel by pixel:
// every frame colour of edge values (greys, black, white, lightness either
// side of the middle) under grain of edge values, over the amount's range.
TEST(Grain, DodgeAndBurnLanesAtTheEdgesOfHls) {
  const int levels[] = {0, 1, 2, 127, 128, 129, 254, 255};
  const int grains[] = {0, 64, 127, 128, 200, 255};
  std::vector<uint8_t> frame, layer;
  for (int r : levels)
    for (int g : levels)
      for (int b : levels)
        for (int lr : grains)
          for (int lg : {0, 128, 255})
            for (int lb : grains) {
              frame.insert(frame.end(), {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 77});
              layer.insert(layer.end(), {static_cast<uint8_t>(lb), static_cast<uint8_t>(lg), static_cast<uint8_t>(lr), 9});
            }
  const int w = 511, h = static_cast<int>(frame.size() / 4 / w);  // rows with a tail of 7 past the lanes
  for (int transfer : {7, 8})
    for (double amount : {0.0, 1.0, 37.0, 100.0}) {
      std::vector<uint8_t> out[2];
      BlendOnEveryPath(frame, layer, w, h, {amount, 0, 0, transfer, 0, 0}, out);
      for (int x = 0; x < w * h * 4; ++x)
        ASSERT_EQ(out[1][x], out[0][x]) << "transfer " << transfer << " amount " << amount << " frame bgr "
                                        << int{frame[x / 4 * 4]} << " " << int{frame[x / 4 * 4 + 1]} << " "
                                        << int{frame[x / 4 * 4 + 2]} << " byte " << x % 4;
    }
}

// The grain step by its parts: the layer made with the grey planes split,
// copied and merged back, scaled into B and copied to A, blended there and
// stored (or one channel copied) into the frame.
std::vector<uint8_t> GrainedByParts(std::vector<uint8_t> frame, int w, int h, const tGRAINPROPS& p, uint32_t seed) {
  CImageBuffer b;
  const double s = p.size > 0 ? 1 + 0.05 * p.size : 1;
  const int gw = std::min(static_cast<int>(w / s), w), gh = std::min(static_cast<int>(h / s), h);
  EXPECT_TRUE(b.Load(w, h));
  const fx::ByteView v{frame.data(), w * 4, w, h};
  if (gw > 0 && gh > 0) {  // else the layer stays opaque black
    unsigned int state = seed;
    ippiAddRandGauss_Direct_8u_C4IR(b.a(), b.a_step(), IppiSize{gw, gh}, 128, 100, &state);
    if (p.channel == 0) {
      const int pb = b.b_step() / 4;
      uint8_t* planes[4];
      for (int i = 0; i < 4; ++i) planes[i] = b.b() + static_cast<ptrdiff_t>(i) * 2 * h * pb;
      ippiCopy_8u_C4P4R(b.a(), b.a_step(), planes, pb, IppiSize{gw, gh});
      ippiCopy_8u_C1R(planes[0], pb, planes[1], pb, IppiSize{gw, gh});
      ippiCopy_8u_C1R(planes[0], pb, planes[2], pb, IppiSize{gw, gh});
      ippiCopy_8u_P4C4R(planes, pb, b.a(), b.a_step(), IppiSize{gw, gh});
    }
    ippiResize_8u_C4R(b.a(), IppiSize{w, h}, b.a_step(), IppiRect{0, 0, gw, gh}, b.b(), b.b_step(), IppiSize{w, h},
                      static_cast<double>(w) / gw, static_cast<double>(h) / gh, IPPI_INTER_CUBIC);
    ippiCopy_8u_C4R(b.b(), b.b_step(), b.a(), b.a_step(), IppiSize{w, h});
  }
  BlendGrain(v, b, p);
  if (p.channel >= 1 && p.channel <= 3) CopyChannel(b, v, p.channel - 1);
  else b.Store(v);
  return frame;
}

// A noise region the frame's size is the layer as it stands: the cubic
// scale by 1 gives every byte back, whatever its neighbours.
TEST(Grain, ScaleByOneIsTheIdentity) {
  uint32_t seed = 7;
  for (const auto& z : {std::pair{1, 1}, std::pair{3, 2}, std::pair{67, 9}}) {
    const int w = z.first, h = z.second;
    std::vector<uint8_t> in(static_cast<size_t>(w) * h * 4), out(in.size());
    for (auto& v : in) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
    in[0] = 0, in[in.size() - 1] = 255;
    ASSERT_EQ(ippiResize_8u_C4R(in.data(), IppiSize{w, h}, w * 4, IppiRect{0, 0, w, h}, out.data(), w * 4, IppiSize{w, h},
                                1.0, 1.0, IPPI_INTER_CUBIC),
              ippStsNoErr);
    EXPECT_EQ(out, in) << w << " x " << h;
  }
}

TEST(Grain, RenderEqualsTheStepByStepLayer) {
  const int sizes[][2] = {{1, 1}, {7, 5}, {33, 9}, {64, 17}};
  for (bool wide : {false, true}) {
    fxi::AllowWideVectors(wide);
    for (const auto& z : sizes)
      for (int channel = 0; channel <= 4; ++channel)
        for (int transfer : {0, 3, 7})
          for (double size : {0.0, 20.0}) {
            const int w = z[0], h = z[1];
            const tGRAINPROPS p = SanitizeGrain({60, size, channel, transfer, 0, 0});
            const auto in = Pattern(w, h);
            const auto want = GrainedByParts(in, w, h, p, 4321);
            ASSERT_EQ(Grained(in, w, h, p, 4321), want)
                << w << " x " << h << " channel " << channel << " transfer " << transfer << " size " << size;
            // Bottom-up: the last row first in memory.
            std::vector<uint8_t> flipped(in.size());
            for (int y = 0; y < h; ++y) std::memcpy(&flipped[(h - 1 - y) * w * 4], &in[y * w * 4], w * 4);
            CImageBuffer b;
            ASSERT_TRUE(RenderGrain(b, p, {flipped.data() + (h - 1) * w * 4, -w * 4, w, h}, 4321));
            for (int y = 0; y < h; ++y)
              ASSERT_EQ(0, std::memcmp(&flipped[(h - 1 - y) * w * 4], &want[y * w * 4], w * 4)) << "bottom-up row " << y;
          }
  }
  fxi::AllowWideVectors(true);
}

TEST(Grain, SizeSetsTheNoiseRegionAndNarrowFramesStayBlack) {
  CImageBuffer b;
  SynthesizeGrain(b, 720, 576, 360, 288, 0, 99);
  ASSERT_EQ(b.width(), 720);
  // Grey grain: blue, green and red equal; alpha noisy but present.
  for (int i = 0; i < 720; i += 37) {
    const uint8_t* p = b.A().Row(100) + i * 4;
    EXPECT_EQ(p[0], p[1]);
    EXPECT_EQ(p[0], p[2]);
  }
  SynthesizeGrain(b, 1, 4, 0, 4, 4, 99);  // gw = 0
  const uint8_t black[4] = {0, 0, 0, 255};
  EXPECT_EQ(0, std::memcmp(b.a(), black, 4));
}

TEST(Grain, OneChannelAndTimeSeeding) {
  const int w = 32, h = 24;
  const auto in = Pattern(w, h);
  const auto green = Grained(in, w, h, {50, 0, 2, 0, 0, 0}, 777);
  int changed = 0;
  for (size_t i = 0; i < in.size(); i += 4) {
    ASSERT_EQ(green[i], in[i]);
    ASSERT_EQ(green[i + 2], in[i + 2]);
    ASSERT_EQ(green[i + 3], in[i + 3]);
    changed += green[i + 1] != in[i + 1];
  }
  EXPECT_GT(changed, w * h / 2);
  const tGRAINPROPS p = kGrainPresets[2];
  EXPECT_EQ(Grained(in, w, h, p, 5), Grained(in, w, h, p, 5));
  EXPECT_NE(Grained(in, w, h, p, 5), Grained(in, w, h, p, 6));
}

TEST(Grain, TextPresetsAndCorruptRecords) {
  EXPECT_EQ(GrainSettingsText(kGrainPresets[0], 0.25f),
            "Calvora Grain\n\nAmount: 10.00\nSize: 0.00\nChannel:  Monochromatic\nTransfer:  Normal  0.2500");
  EXPECT_EQ(GrainSettingsText({1, 2, 9, 99, 0, 0}, 0), "Calvora Grain\n\nAmount: 1.00\nSize: 2.00\nTransfer:  None");
  EXPECT_STREQ(kGrainPresetNames[9], "Home Movies");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto in = Pattern(5, 3);
  for (const tGRAINPROPS& p : {tGRAINPROPS{nan, nan, -3, 8, 1, 0}, tGRAINPROPS{1e300, 1e300, 77, -1, 0, 0}})
    Grained(in, 5, 3, p, -1);
  Grained(Pattern(1, 1), 1, 1, kGrainPresets[9], 0);
}

}  // namespace
}  // namespace singlefx
