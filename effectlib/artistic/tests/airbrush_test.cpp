/*
 * Checks the airbrush filter byte for byte against a slow reference written in plain loops.
 * ReferenceBlur makes the two-pass blur and ReferenceAirbrush mixes it with the picture, while
 * Frames runs the real filter on a generated picture through a host that supplies the two sliders.
 * The tests derive kernel length and gain by hand and pass them to the reference, so an error in
 * the filter's own derivation shows up as a mismatch. The remaining cases cover frame layout, tiny
 * frames, scratch memory, refused input and fixed hashes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effectlib/artistic/filters.h"
#include "effectlib/artistic/pictova.h"
#include "effectlib/framework/tests/fake_host.h"
#include "testhost/effectlib/effect_host.h"
#include "effectlib/artistic/tests/pictova_fixture.h"

namespace effectlib::pictova {
namespace {

using effectlib::ParamValue;
namespace host = fxhost::effectlib;

// The blur of the filter written out plainly in frame coordinates: the padded
// picture repeats frame columns 2 .. W - 3 + (n - 2h) (rows alike), the
// column pass and the row pass each divide by the kernel sum, rounding half up.
std::vector<uint8_t> ReferenceBlur(const std::vector<uint8_t>& f, int w, int h, int n) {
  const int half = n / 2;
  std::vector<int> k(static_cast<size_t>(n));
  int sum = 0;
  for (int i = 0; i < n; ++i) {
    // The rising half is filled first because the falling half copies from it. An odd n has a
    // single peak, an even one a double: n = 4 gives 1 2 2 1 with sum 6.
    k[i] = i < (n + 1) / 2 ? i + 1 : k[n - 1 - i];
    sum += k[i];
  }
  const int pw = n + w, ph = n + h;
  // Captures sum by value, so it must follow the loop above. With sum 6, a total of 9 gives (9 +
  // 3) / 6 = 2.
  auto round = [sum](long v) { return v <= 0 ? 0 : std::min<long>(255, (v + sum / 2) / sum); };
  // For w = 16 and n = 4 the columns used are 2..13; for w = 12 and n = 7 they are 2..10.
  // std::clamp needs lo <= hi, so frames of fewer than 5 columns or rows must not come here with
  // an even n.
  const int lo = 2, hix = w - 3 + (n - 2 * half), hiy = h - 3 + (n - 2 * half);
  auto P = [&](int px, int py, int c) {
    const int fx = std::clamp(px - half, lo, hix), fy = std::clamp(py - half, lo, hiy);
    return f[(static_cast<size_t>(fy) * w + fx) * 4 + c];
  };
  std::vector<int> q(static_cast<size_t>(pw) * ph * 3);
  for (int qy = half; qy < half + h; ++qy) {
    for (int qx = half; qx < half + w; ++qx) {
      for (int c = 0; c < 3; ++c) {
        long v = 0;
        for (int i = 0; i < n; ++i) v += k[i] * P(qx, qy + half - i, c);
        q[(static_cast<size_t>(qy) * pw + qx) * 3 + c] = static_cast<int>(round(v));
      }
    }
  }
  // The same limits as lo, hix and hiy, shifted by half into padded coordinates. They lie inside
  // the area the first pass filled, so its zero-initialised border is never read.
  const int qlo = half + 2, qhix = pw - half - 3, qhiy = ph - half - 3;
  auto Q = [&](int qx, int qy, int c) {
    return q[(static_cast<size_t>(std::clamp(qy, qlo, qhiy)) * pw + std::clamp(qx, qlo, qhix)) * 3 + c];
  };
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        long v = 0;
        // For even n the reach is lopsided: n = 4 reads from two columns to the right to one to
        // the left.
        for (int i = 0; i < n; ++i) v += k[i] * Q(half + x + half - i, half + y, c);
        out[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>(round(v));
      }
    }
  }
  return out;
}

// Step 10 on the reference blur.
std::vector<uint8_t> ReferenceAirbrush(const std::vector<uint8_t>& f, int w, int h, int n, int gain) {
  const std::vector<uint8_t> blur = ReferenceBlur(f, w, h, n);
  std::vector<uint8_t> out(f.size());
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
    const uint8_t* s = &f[i * 4];
    const uint8_t* b = &blur[i * 3];
    uint8_t* d = &out[i * 4];
    // The weights sum to 255, so white measures 65025 >> 8 = 254.
    const int ls = (30 * s[0] + 149 * s[1] + 76 * s[2]) >> 8;
    const int lb = (((30 * b[0] + 149 * b[1] + 76 * b[2]) >> 8) * gain) >> 8;
    // Where the scaled blur is brighter, one difference is added to all three channels; elsewhere
    // the darker byte wins. Gain 0 makes lb 0, which leaves just the second case.
    for (int c = 0; c < 3; ++c) d[c] = ls < lb ? std::min(255, s[c] + lb - ls) : std::min(b[c], s[c]);
    d[3] = s[3];
  }
  return out;
}

// source must be declared before out, because members are initialised in declaration order and out
// takes its size from source.
struct Frames {
  std::vector<uint8_t> source, out;
  int w, h;
  Frames(int width, int height, uint8_t canvas = 0)
      : source(host::FixturePicture(width, height)), out(source.size(), canvas), w(width), h(height) {}
  // When `with` is given it replaces the parameter host, so spray and edge have no effect on that
  // run.
  bool Render(float spray, float edge, effectlib::IVideoHost* with = nullptr) {
    CAirbrush* e = new CAirbrush;
    host::EffectDescription d = host::Describe(e);
    host::ParamTableHost params(d.params);
    params.Set(0, ParamValue::Slider(spray));
    params.Set(1, ParamValue::Slider(edge));
    VideoFrame a = host::MakeFrame(source.data(), w, h, w * 4);
    VideoFrame o = host::MakeFrame(out.data(), w, h, w * 4);
    const effectlib::FrameInfo info = host::MakeFrameInfo(0, 0, 0);
    const bool ok = e->Process(with != nullptr ? with : &params, &a, nullptr, &o, &info);
    reads = params.reads();
    e->Release();
    return ok;
  }
  std::vector<int> reads;
};

TEST(Airbrush, ResetToNoneOnA480RowFrame) {
  Frames run(12, 480);
  ASSERT_TRUE(run.Render(0.0f, 0.0f));
  // n = trunc((0 + 0.1f) * 480 * 0.15f) = 7: kernel 1 2 3 4 3 2 1; gain 245.
  EXPECT_EQ(run.out, ReferenceAirbrush(run.source, 12, 480, 7, 245));
  EXPECT_EQ(run.reads, (std::vector<int>{1, 0}));  // edge first, then spray
  // Shows that the brightening branch really ran, which a match with the reference alone would not
  // reveal.
  bool lightened = false;
  for (size_t i = 0; i < run.out.size(); ++i) lightened |= (i % 4 != 3 && run.out[i] > run.source[i]);
  EXPECT_TRUE(lightened);
}

TEST(Airbrush, EdgeOneTakesTheDarkerOfPictureAndBlur) {
  Frames run(40, 30);
  ASSERT_TRUE(run.Render(0.7f, 1.0f));
  const int n = static_cast<int>((static_cast<long double>(0.7f) + 0.1f) * 30 * 0.15f);  // 3
  ASSERT_EQ(n, 3);
  const std::vector<uint8_t> blur = ReferenceBlur(run.source, 40, 30, n);
  for (size_t i = 0; i < static_cast<size_t>(40) * 30; ++i) {
    for (int c = 0; c < 3; ++c) ASSERT_EQ(run.out[i * 4 + c], std::min(run.source[i * 4 + c], blur[i * 3 + c])) << i;
    ASSERT_EQ(run.out[i * 4 + 3], run.source[i * 4 + 3]);  // alpha from the source
  }
}

TEST(Airbrush, KernelLengthsFromSprayAndHeight) {
  // The gain is 245 x (1 - edge squared), truncated: edge 0.5 gives 183.75, so 183. The last
  // kernel length is 0.91 x 60 x 0.15 = 8.19, so 8.
  struct Case {
    int w, h;
    float spray, edge;
    int n, gain;
  } cases[] = {
      {16, 48, 0.5f, 0.5f, 4, 183},   // 0.6 * 48 * 0.15 = 4.32; 245 - 61.25
      {16, 48, 1.0f, 0.25f, 7, 229},  // 7.92; 245 - 15.3
      {9, 60, 0.81f, 0.0f, 8, 245},   // even length
  };
  for (const Case& c : cases) {
    Frames run(c.w, c.h);
    ASSERT_TRUE(run.Render(c.spray, c.edge));
    EXPECT_EQ(run.out, ReferenceAirbrush(run.source, c.w, c.h, c.n, c.gain)) << c.h << " " << c.spray;
  }
}

TEST(Airbrush, LargerDestinationKeepsItsOuterPixels) {
  const int w = 20, h = 20;
  std::vector<uint8_t> source = host::FixturePicture(w, h);
  std::vector<uint8_t> out(static_cast<size_t>(w + 5) * (h + 3) * 4, 77);
  CAirbrush* e = new CAirbrush;
  host::ParamTableHost params(host::Describe(e).params);
  VideoFrame a = host::MakeFrame(source.data(), w, h, w * 4);
  VideoFrame o = host::MakeFrame(out.data(), w + 5, h + 3, (w + 5) * 4);
  ASSERT_TRUE(e->Process(&params, &a, nullptr, &o, nullptr));
  e->Release();
  for (int y = 0; y < h + 3; ++y) {
    for (int x = 0; x < w + 5; ++x) {
      if (x < w && y < h) continue;
      ASSERT_EQ(out[(static_cast<size_t>(y) * (w + 5) + x) * 4], 77) << x << "," << y;
    }
  }
}

TEST(Airbrush, BottomUpDestinationIsWrittenInMemoryOrder) {
  Frames top(24, 24);
  ASSERT_TRUE(top.Render(0.5f, 0.5f));
  // Both frames bottom-up over the same memory: the result is the same bytes.
  Frames flipped(24, 24);
  CAirbrush* e = new CAirbrush;
  host::ParamTableHost params(host::Describe(e).params);
  // Byte offset of the last row. With a negative stride, row 0 of both frames is the bottom row in
  // memory.
  const size_t last = static_cast<size_t>(23) * 24 * 4;
  VideoFrame a = host::MakeFrame(flipped.source.data() + last, 24, 24, -24 * 4);
  VideoFrame o = host::MakeFrame(flipped.out.data() + last, 24, 24, -24 * 4);
  ASSERT_TRUE(e->Process(&params, &a, nullptr, &o, nullptr));
  e->Release();
  EXPECT_EQ(flipped.out, top.out);
}

TEST(Airbrush, TinyFramesGiveThePicture) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {2, 300}}) {  // too small for the bordered copy
    Frames run(w, h);
    ASSERT_TRUE(run.Render(0.0f, 0.5f));
    for (size_t i = 0; i < run.out.size(); ++i) EXPECT_EQ(run.out[i], run.source[i]) << w << "x" << h << " " << i;
  }
}

TEST(Airbrush, HostAllocatorReceivesEveryScratchBuffer) {
  effectlib::testing::FakeHost offering(true);
  Frames run(30, 30);
  ASSERT_TRUE(run.Render(0.5f, 0.5f, &offering));  // FakeHost answers no parameters: defaults
  EXPECT_EQ(offering.allocator.allocations, 3);   // kernel, P, Q
  EXPECT_EQ(offering.allocator.frees, 3);
  EXPECT_EQ(offering.allocator.refs, 0u);
  Frames plain(30, 30);
  ASSERT_TRUE(plain.Render(0.5f, 0.5f));
  EXPECT_EQ(run.out, plain.out);  // host memory and fallback give the same picture
}

TEST(Airbrush, NullFramesAndOtherPixelSizesAreRefused) {
  CAirbrush* e = new CAirbrush;
  // 48 bytes hold either 4 x 4 pixels of 3 bytes or 3 x 4 pixels of 4, so one buffer backs both
  // frames.
  std::vector<uint8_t> px(48, 3);
  VideoFrame three = host::MakeFrame(px.data(), 4, 4, 12, 3);
  VideoFrame four = host::MakeFrame(px.data(), 3, 4, 12);
  EXPECT_FALSE(e->Process(nullptr, nullptr, nullptr, &four, nullptr));
  EXPECT_FALSE(e->Process(nullptr, &four, nullptr, nullptr, nullptr));
  EXPECT_FALSE(e->Process(nullptr, &three, nullptr, &four, nullptr));
  e->Release();
}

// The same fixture gives these bytes natively and from Pictova.dll under Wine.
TEST(Airbrush, FixtureHashes) {
  Frames defaults(fixture::kWidth, fixture::kHeight);
  ASSERT_TRUE(defaults.Render(0.5f, 0.5f));
  Frames fog(fixture::kWidth, fixture::kHeight);
  ASSERT_TRUE(fog.Render(0.81f, 0.0f));
  EXPECT_EQ(host::Fnv1a(defaults.out.data(), defaults.out.size()), fixture::kAirbrushDefaultsHash);
  EXPECT_EQ(host::Fnv1a(fog.out.data(), fog.out.size()), fixture::kAirbrushFogHash);
}

}  // namespace
}  // namespace effectlib::pictova
