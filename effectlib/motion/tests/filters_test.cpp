// Per filter: the stated edge cases, neutral settings, the whole output
// written, corrupt parameters, tiny and odd sizes, and the fixture's hashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "effectlib/motion/filters.h"
#include "effectlib/motion/gaspeth.h"
#include "effectlib/motion/motion_operations.h"
#include "effectlib/motion/waves.h"
#include "effectlib/motion/tests/gaspeth_fixture.h"
#include "platform/imaging/lib.h"
#include "platform/imaging/simd.h"
#include "testhost/effectlib/effect_host.h"

namespace effectlib::gaspeth {
namespace {

using effectlib::IVideoEffect;
using effectlib::ParamValue;
namespace host = fxhost::effectlib;

constexpr uint8_t kCanary = 0xCD;

enum Index { kCamera, kQuake, kMotion, kShear, kSpin, kWiggle, kZoom, kRipple, kWaves, kWarp };

// One effect with its parameter table at the defaults.
struct Rig {
  IVideoEffect* effect;
  host::EffectDescription description;
  host::ParamTableHost params;
  explicit Rig(int index) : Rig(Make(index)) {}
  ~Rig() { effect->Release(); }
  Rig(Rig&& o) noexcept : effect(o.effect), description(o.description), params(o.params) { o.effect = Keep(); }
  static Rig Make(int index) {
    effectlib::IEffectLibrary* lib = NewLibrary();
    IVideoEffect* e = lib->CreateEffect(index);
    lib->Release();
    host::EffectDescription d = host::Describe(e);
    return Rig(e, d);
  }
  void Set(int i, ParamValue v) { ASSERT_TRUE(params.Set(i, v)); }
  void Slider(int i, float v) { Set(i, ParamValue::Slider(v)); }
  // Renders a w x h picture; the destination starts as canary bytes.
  std::vector<uint8_t> Render(const std::vector<uint8_t>& source, int w, int h, double time = 2.0,
                              bool* rendered = nullptr, int tag = 0, const host::FrameInfo* frame = nullptr) {
    std::vector<uint8_t> a = source, out(a.size(), kCanary);
    VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), w, h, w * 4);
    fa.tag = tag;
    const host::FrameInfo info = frame != nullptr ? *frame : host::MakeFrameInfo(0.5, time, 25.0);
    const bool ok = effect->Process(&params, &fa, nullptr, &fo, &info);
    if (rendered != nullptr) *rendered = ok;
    EXPECT_EQ(a, source);
    return out;
  }

 private:
  Rig(IVideoEffect* e, const host::EffectDescription& d) : effect(e), description(d), params(d.params) {}
  static IVideoEffect* Keep() {
    IVideoEffect* e = NewLibrary()->CreateEffect(0);
    return e;
  }
};

const std::vector<uint8_t> kFixture = host::FixturePicture(fixture::kWidth, fixture::kHeight);
constexpr int kW = fixture::kWidth, kH = fixture::kHeight;

uint64_t Hash(const std::vector<uint8_t>& v) { return host::Fnv1a(v.data(), v.size()); }

TEST(GaspethFilters, DefaultsGiveTheCommittedBytes) {
  for (int i = 0; i < kEffectCount; ++i) {
    Rig rig(i);
    bool ok = false;
    const std::vector<uint8_t> out = rig.Render(kFixture, kW, kH, 2.0, &ok);
    EXPECT_TRUE(ok) << rig.description.name;
    EXPECT_EQ(Hash(out), fixture::kDefaultsHash[i]) << rig.description.name;
  }
}

TEST(GaspethFilters, NeutralSettingsGiveThePictureBack) {
  {
    Rig camera(kCamera);
    for (int p : {0, 1, 2, 3, 7}) camera.Slider(p, 0.0f);
    EXPECT_EQ(camera.Render(kFixture, kW, kH, 7.3), kFixture);
  }
  {
    Rig warp(kWarp);
    for (int p = 0; p < 4; ++p) warp.Set(p, warp.description.preset_cells[4][p]);  // "Reset to None"
    EXPECT_EQ(warp.Render(kFixture, kW, kH), kFixture);
  }
  for (int index : {kMotion, kShear, kSpin}) {
    Rig blur(index);
    const int blend = index == kMotion ? 3 : index == kShear ? 5 : 2;
    blur.Slider(blend, 0.0f);  // BL = 0: the mix leaves the source
    EXPECT_EQ(blur.Render(kFixture, kW, kH), kFixture) << blur.description.name;
  }
  {
    Rig zoom(kZoom);
    zoom.Slider(1, 0.0f);  // Position 0: the sharp copy is not enlarged
    zoom.Slider(2, 0.0f);  // Blend 0
    EXPECT_EQ(zoom.Render(kFixture, kW, kH), kFixture);
  }
}

// Each byte b through the sampler at fractions 0: ((b 255) >> 8) 255 >> 8.
uint8_t SampledTwice(uint8_t b) { return static_cast<uint8_t>((((b * 255) >> 8) * 255) >> 8); }

TEST(GaspethFilters, WavesResetToNoneIsTheHsvRoundTripWithTheSamplersRounding) {
  std::vector<uint8_t> expected = kFixture;
  const fxi::Size size{kW, kH};
  fxi::RGBToHSV_8u_AC4R(expected.data(), kW * 4, expected.data(), kW * 4, size);
  for (uint8_t& b : expected) b = SampledTwice(b);
  // Sample points stop at W - 2 and H - 2: the last column and row repeat their neighbours.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int sx = std::min(x, kW - 2), sy = std::min(y, kH - 2);
      std::memcpy(&expected[(static_cast<size_t>(y) * kW + x) * 4], &expected[(static_cast<size_t>(sy) * kW + sx) * 4], 4);
    }
  fxi::HSVToRGB_8u_AC4R(expected.data(), kW * 4, expected.data(), kW * 4, size);
  for (int index : {kRipple, kWaves}) {
    Rig rig(index);
    const int reset = index == kRipple ? 5 : 9;
    for (size_t p = 0; p < rig.description.params.size(); ++p) rig.Set(static_cast<int>(p), rig.description.preset_cells[reset][p]);
    EXPECT_EQ(rig.Render(kFixture, kW, kH, 1.7), expected) << rig.description.name;
  }
}

// The four-lane wrapped sine lookup against the plain steps, bit for bit:
// angles around the ends of the turn and of the table, negative ones, far
// ones past whole floats, infinities and NaN, and a random spread.
TEST(GaspethFilters, WrappedSinesMatchThePlainSteps) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> angles = {0.0f, -0.0f, kTwoPi, std::nextafter(kTwoPi, 10.0f), std::nextafter(kTwoPi, 0.0f),
                               -1e-7f, 1e-7f, 6.275f, 6.285f, -6.2831855f, -12.566371f, 12.566371f, 8388607.5f,
                               8388608.0f, -8388609.0f, 3e9f, -3e9f, 1e30f, inf, -inf, nan, 314.0f, -0.005f};
  std::srand(3);
  for (int i = 0; i < 100000; ++i) {
    const float spread = i % 3 == 0 ? 20.0f : i % 3 == 1 ? 4000.0f : 5e7f;
    angles.push_back((static_cast<float>(std::rand()) / RAND_MAX - 0.5f) * spread);
  }
  // Every entry's rounding edges: a 100 + 0.5 on either side of a whole number.
  for (int k = 0; k <= 629; ++k) {
    const float edge = (k - 0.5f) / 100.0f;
    angles.insert(angles.end(), {edge, std::nextafter(edge, -1.0f), std::nextafter(edge, 10.0f), edge + kTwoPi});
  }
  const int n = static_cast<int>(angles.size());
  std::vector<float> plain(n), fast(n);
  WrappedSinesPlain(angles.data(), plain.data(), n);
  for (int offset : {0, 1, 3}) {
    WrappedSines(angles.data() + offset, fast.data() + offset, n - offset);
    for (int i = offset; i < n; ++i) ASSERT_EQ(std::memcmp(&plain[i], &fast[i], 4), 0) << angles[i] << " " << i;
  }
}

// The four-lane ripple and straight-wave bytes against the plain steps:
// sines at and past the ends of -1..1, fades that cut to 0 and that leave
// the sine alone, a run with a tail.
TEST(GaspethFilters, RippleBytesMatchThePlainSteps) {
  const int n = 4003;
  std::vector<float> root(n), sine(n);
  std::srand(5);
  auto uniform = [] { return static_cast<float>(std::rand()) / RAND_MAX; };
  for (int i = 0; i < n; ++i) {
    root[i] = i % 7 == 0 ? 0.0f : 40.0f * uniform();
    sine[i] = i % 5 == 0 ? SineTable(0.01f * static_cast<float>(i % 629)) : 2.2f * uniform() - 1.1f;
  }
  sine[1] = 1.0f, sine[2] = -1.0f, sine[3] = 0.0f, sine[4] = -0.0f, sine[6] = 0.998039f, sine[8] = -0.998039f;
  const struct {
    float fade, k;
  } cases[] = {{0.0f, 0.0f}, {0.0f, 5.0f}, {1.5f, 0.01f}, {3.0f, 0.3f}, {0.7f, 1000.0f}, {2.0f, -0.2f}};
  for (const auto& c : cases) {
    std::vector<uint8_t> plain(n, 1), fast(n, 2);
    RippleBytesPlain(root.data(), sine.data(), n, c.fade, c.k, plain.data());
    RippleBytes(root.data(), sine.data(), n, c.fade, c.k, fast.data());
    EXPECT_EQ(plain, fast) << c.fade << " " << c.k;
  }
  // The straight waves' bytes over the same sines, and the cut's edges:
  // each byte's boundary and just below it, NaN and infinities.
  for (int b = 0; b <= 256; ++b) {
    const float edge = b / 127.5f - 1.0f;
    sine.insert(sine.end(), {edge, std::nextafter(edge, -2.0f)});
  }
  sine.insert(sine.end(), {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()});
  const int m = static_cast<int>(sine.size());
  for (int cut : {0, 1, 2, 3}) {  // every length of tail
    std::vector<uint8_t> plain(m, 1), fast(m, 1);
    WaveBytesPlain(sine.data() + cut, m - cut, plain.data() + cut);
    WaveBytes(sine.data() + cut, m - cut, fast.data() + cut);
    EXPECT_EQ(plain, fast) << cut;
  }
}

// The roots and unit steps four and eight at a time against the scalar
// steps, bit for bit: zero, signed zeros, around the unit step's cut at
// 0.00001, tiny, huge and negative values, infinities and NaN, a random
// spread; lengths around both widths.
TEST(GaspethFilters, RootsAndUnitStepsMatchTheScalarSteps) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> q = {0.0f, -0.0f, 1.0f, 0.00001f, std::nextafter(0.00001f, 1.0f), 0.0000031f, 1e-30f, 1e-45f,
                          3e38f, -1.0f, -3e38f, inf, -inf, nan, 0.25f, 2.0f, 1e6f, 2e19f};
  std::srand(17);
  for (int i = 0; i < 3000; ++i) {
    const float scale = i % 3 == 0 ? 1e-4f : i % 3 == 1 ? 2.0f : 1e5f;
    q.push_back((static_cast<float>(std::rand()) / RAND_MAX - 0.2f) * scale);
  }
  auto same = [](float a, float b) { return std::memcmp(&a, &b, 4) == 0; };
  for (bool wide : {false, true}) {
    fxi::AllowWideVectors(wide);
    for (float dy : {0.0f, 0.3f, -0.000002f, nan}) {
      for (int n : {1, 3, 4, 7, 8, 9, 15, 17, static_cast<int>(q.size())}) {
        std::vector<float> ux(n), uy(n), root(n), angle(n);
        CentreUnitSteps(q.data(), dy, ux.data(), uy.data(), n);
        RippleRoots(q.data(), dy, 1.7f, root.data(), angle.data(), n);
        for (int i = 0; i < n; ++i) {
          const float d = NewtonSqrt(q[i] * q[i] + dy * dy), r = NewtonSqrt(q[i] + dy);
          const bool apart = d > 0.00001f;
          ASSERT_TRUE(same(ux[i], apart ? q[i] / d : q[i])) << wide << " " << q[i] << " " << dy;
          ASSERT_TRUE(same(uy[i], apart ? dy / d : dy)) << wide << " " << q[i] << " " << dy;
          ASSERT_TRUE(same(root[i], r)) << wide << " " << q[i] << " " << dy;
          ASSERT_TRUE(same(angle[i], 1.7f + 10.0f * r)) << wide << " " << q[i] << " " << dy;
        }
      }
    }
  }
  fxi::AllowWideVectors(true);
}

// The four-pixel largest byte against the plain loop: random pixels, each
// of bytes 0..2 the largest, ties, widths around the four lanes, a start
// off the lanes' alignment; byte 3 and the bytes past the row stay.
TEST(GaspethFilters, LargestByteMatchesThePlainLoop) {
  std::srand(13);
  std::vector<uint8_t> picture(4 * 64 + 5);
  for (uint8_t& b : picture) b = static_cast<uint8_t>(std::rand());
  const uint8_t chosen[][4] = {{255, 0, 0, 9}, {0, 255, 0, 9}, {0, 0, 255, 9}, {7, 7, 7, 7}, {200, 200, 3, 0}, {0, 0, 0, 255}};
  for (size_t i = 0; i < std::size(chosen); ++i) std::memcpy(&picture[4 * i + 1], chosen[i], 4);
  for (int offset : {0, 1}) {
    for (int n : {0, 1, 3, 4, 5, 8, 31, 64}) {
      std::vector<uint8_t> expected = picture, plain = picture, fast = picture;
      for (int x = 0; x < n; ++x) {
        uint8_t* p = &expected[offset + 4 * x];
        p[2] = std::max({p[0], p[1], p[2]});
      }
      LargestIntoByte2Plain(plain.data() + offset, n);
      LargestIntoByte2(fast.data() + offset, n);
      ASSERT_EQ(plain, expected) << offset << " " << n;
      ASSERT_EQ(fast, expected) << offset << " " << n;
    }
  }
}

// The sampling's fast row (its steps four and eight lanes at a time) against
// the plain loop, bit for bit: circular and straight waves, warped or not,
// shaded or not; displacements that throw the position past every edge (and
// NaN), widths around the lanes and the runs, a padded picture.
TEST(GaspethFilters, SampledRowsMatchThePlainLoop) {
  std::srand(11);
  auto uniform = [] { return static_cast<float>(std::rand()) / RAND_MAX; };
  float travel[256], along_x[256], along_y[256], lift[256];
  for (int i = 0; i < 256; ++i) {
    travel[i] = 60.0f * uniform() - 20.0f;
    along_x[i] = 80.0f * uniform() - 40.0f, along_y[i] = 30.0f * uniform() - 15.0f;
    lift[i] = 3.0f * uniform();
  }
  along_x[7] = std::numeric_limits<float>::quiet_NaN(), along_y[9] = -std::numeric_limits<float>::infinity();
  std::vector<uint8_t> shades(256 * 384);
  for (uint8_t& b : shades) b = static_cast<uint8_t>(std::rand());
  const int h = 9;
  for (int w : {2, 3, 5, 8, 13, 257, 600}) {
    const int pixels = w + 3;  // padded rows
    std::vector<uint8_t> hsv(static_cast<size_t>(pixels) * 4 * h), map(w), blur(4 * w);
    for (uint8_t& b : hsv) b = static_cast<uint8_t>(std::rand());
    for (uint8_t& b : map) b = static_cast<uint8_t>(std::rand());
    for (uint8_t& b : blur) b = static_cast<uint8_t>(std::rand());
    for (int form = 0; form < 8; ++form) {
      WaveSampling s{};
      s.circular = form & 1, s.warped = form & 2, s.shaded = form & 4;
      s.cx = 0.3f, s.cy = 0.7f, s.unit = 1.7f, s.right = static_cast<float>(w - 2);
      s.bottom = static_cast<float>(h - 2), s.step_u = 1.0f / w;
      s.travel = travel, s.along_x = along_x, s.along_y = along_y, s.lift = lift;
      s.hsv = hsv.data(), s.hsv_stride = 4 * pixels, s.hsv_pixels = pixels;
      s.shades = shades.data(), s.shade_stride = 256;
      std::vector<float> centre_dx(w);
      CentreColumns(s.cx, s.step_u, w, centre_dx.data());
      s.centre_dx = centre_dx.data();
      for (int y = 0; y < h; ++y) {
        const float v = static_cast<float>(y) / h;
        std::vector<uint8_t> plain(4 * w, 1);
        SampleWaveRowPlain(s, y, v, map.data(), blur.data(), plain.data(), w);
        for (bool wide : {false, true}) {
          fxi::AllowWideVectors(wide);
          std::vector<uint8_t> fast(4 * w, 2);
          SampleWaveRow(s, y, v, map.data(), blur.data(), fast.data(), w);
          ASSERT_EQ(plain, fast) << "w " << w << " form " << form << " y " << y << " wide " << wide;
        }
      }
    }
  }
}

TEST(GaspethFilters, WiggleAtStrengthZeroScalesEveryByteButTheLastLine) {
  for (int orientation : {0, 1}) {
    Rig wiggle(kWiggle);
    wiggle.Slider(1, 0.0f);
    wiggle.Slider(3, 0.0f);
    wiggle.Set(5, ParamValue::Menu(orientation));
    wiggle.Set(4, ParamValue::Menu(0));
    const std::vector<uint8_t> out = wiggle.Render(kFixture, kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        for (int c = 0; c < 4; ++c) {
          const size_t i = (static_cast<size_t>(y) * kW + x) * 4 + c;
          const bool last = orientation == 1 ? y == kH - 1 : x == kW - 1;
          ASSERT_EQ(out[i], last ? kFixture[i] : static_cast<uint8_t>((kFixture[i] * 255) >> 8)) << x << "," << y;
        }
  }
  // Transparent edges with a strong shift leave zero bands.
  Rig wiggle(kWiggle);
  wiggle.Slider(1, 1.0f);
  wiggle.Slider(0, 0.0f);  // every column the same shift v sin(phase) H
  wiggle.Set(4, ParamValue::Menu(2));
  const std::vector<uint8_t> out = wiggle.Render(kFixture, kW, kH, 0.05);
  int zeros = 0;
  for (int x = 0; x < kW; ++x) zeros += out[static_cast<size_t>(x) * 4] == 0 && out[static_cast<size_t>(x) * 4 + 3] == 0;
  int bottom = 0;
  for (int x = 0; x < kW; ++x) bottom += out[(static_cast<size_t>(kH - 1) * kW + x) * 4 + 3] == 0;
  EXPECT_TRUE(zeros == kW || bottom == kW);
}

TEST(GaspethFilters, ActiveCameraPath) {
  // Time 0: the first hold's first knot, u - 1 of the first draw seeded with b.
  fx::CrtRand r(111);
  const float expected = (r.Next() & 0x1FF) / 256.0f - 1.0f;
  EXPECT_FLOAT_EQ(ShakePath(0.9f, 0.3f, 0.5f, 0.0, 444, 111), expected);
  EXPECT_EQ(ShakePath(0.9f, 0.3f, 0.5f, -3.0, 444, 111), ShakePath(0.9f, 0.3f, 0.5f, 0.0, 444, 111));
  EXPECT_EQ(ShakePath(0.00005f, 0.3f, 0.5f, 2.5, 1, 2), ShakePath(0.0f, 0.3f, 0.5f, 2.5, 1, 2));
  // Hold 1 and hold 0, jitter 0 and 1, a long clip: finite values in range.
  for (float hold : {0.0f, 1.0f})
    for (float jitter : {0.0f, 1.0f})
      for (double t : {0.0, 0.37, 12.0, 1e12}) {
        const float v = ShakePath(1.0f, hold, jitter, t, 444, 111);
        EXPECT_TRUE(v >= -1.5f && v <= 1.5f) << hold << " " << jitter << " " << t;
      }
  // The path is a function of time alone: threads and order do not matter.
  EXPECT_EQ(ShakePath(0.4f, 0.5f, 0.5f, 3.3, 555, 222), ShakePath(0.4f, 0.5f, 0.5f, 3.3, 555, 222));
  // Blur 1 mixes the earlier position 128 : 127 with the current one.
  Rig camera(kCamera);
  camera.Slider(7, 1.0f);
  const std::vector<uint8_t> a = camera.Render(kFixture, kW, kH, 4.0), b = camera.Render(kFixture, kW, kH, 4.0);
  EXPECT_EQ(a, b);
}

TEST(GaspethFilters, EarthquakeWalkIsTheSameKeptOrFresh) {
  Rig kept(kQuake);
  const std::vector<uint8_t> at100 = kept.Render(kFixture, kW, kH, 100 / 30.0);
  const std::vector<uint8_t> back50 = kept.Render(kFixture, kW, kH, 50 / 30.0);
  const std::vector<uint8_t> again50 = kept.Render(kFixture, kW, kH, 50 / 30.0);
  Rig fresh(kQuake);
  EXPECT_EQ(fresh.Render(kFixture, kW, kH, 50 / 30.0), back50);
  EXPECT_EQ(again50, back50);
  EXPECT_NE(at100, back50);
  // Forward in steps equals one walk.
  CEarthquake walker, direct;
  CEarthquake::Position p, q;
  for (uint32_t n = 0; n <= 40; n += 7) walker.Walk(n, 0.06f, 0.05f, p);
  walker.Walk(41, 0.06f, 0.05f, p);
  direct.Walk(41, 0.06f, 0.05f, q);
  EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0);
  EXPECT_LE(std::fabs(q.x), 0.06f);
  // Velocity 0: the walk stays at 0; before 1/30 s no step is taken.
  CEarthquake still;
  still.Walk(500, 0.06f, 0.0f, p);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.rotation, 0.0f);
  Rig early(kQuake), centred(kQuake);
  centred.Slider(0, 0.0f);  // Magnitude 0: centred and enlarged
  EXPECT_EQ(early.Render(kFixture, kW, kH, 0.02), centred.Render(kFixture, kW, kH, 0.02));
}

TEST(GaspethFilters, WarpOnMidGreyMovesNothing) {
  std::vector<uint8_t> grey(kFixture.size(), 128);
  for (int item : {0, 1, 2}) {
    Rig warp(kWarp);
    warp.Set(3, ParamValue::Menu(item));
    warp.Slider(2, 0.0f);
    const std::vector<uint8_t> out = warp.Render(grey, kW, kH);
    for (uint8_t b : out) ASSERT_EQ(b, 126);
  }
  // Angle cells 0 and 1 are a full turn apart.
  Rig a(kWarp), b(kWarp);
  a.Slider(1, 0.0f);
  b.Slider(1, 1.0f);
  EXPECT_EQ(a.Render(kFixture, kW, kH), b.Render(kFixture, kW, kH));
}

TEST(GaspethFilters, RollingWavesDirectionZeroAndOneAgreeAndSpeedZeroStandsStill) {
  Rig a(kWaves), b(kWaves);
  a.Slider(0, 0.0f);
  b.Slider(0, 1.0f);
  // A full turn apart; 6.283 for the displacement's direction is not quite
  // 2 pi, so the two may differ by a rounding here and there.
  const std::vector<uint8_t> ra = a.Render(kFixture, kW, kH), rb = b.Render(kFixture, kW, kH);
  size_t same = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    ASSERT_LE(std::abs(ra[i] - rb[i]), 16) << i;
    same += ra[i] == rb[i];
  }
  EXPECT_GT(same, ra.size() * 95 / 100) << same << " of " << ra.size();
  Rig still(kWaves);
  still.Slider(3, 0.0f);
  EXPECT_EQ(still.Render(kFixture, kW, kH, 0.3), still.Render(kFixture, kW, kH, 5.1));
  Rig ripple(kRipple);
  ripple.Slider(3, 0.5f);  // sp = 0
  EXPECT_EQ(ripple.Render(kFixture, kW, kH, 0.3), ripple.Render(kFixture, kW, kH, 5.1));
  // Without the frame fields the phase comes from the time.
  host::FrameInfo timed = host::MakeFrameInfo(0.5, 0.3, 25.0), other = timed;
  timed.valid_mask = 0x02;
  other.valid_mask = 0x02;
  other.time = 0.4;
  Rig moving(kRipple);
  EXPECT_NE(moving.Render(kFixture, kW, kH, 0, nullptr, 0, &timed), moving.Render(kFixture, kW, kH, 0, nullptr, 0, &other));
}

TEST(GaspethFilters, YuvFramesConvertAroundTheBlursOnlyWithBlankEdges) {
  Rig blank(kMotion), original(kMotion);
  blank.Set(4, ParamValue::Menu(0));
  bool ok = false;
  const std::vector<uint8_t> converted = blank.Render(kFixture, kW, kH, 2.0, &ok, 2);
  EXPECT_TRUE(ok);
  EXPECT_NE(converted, blank.Render(kFixture, kW, kH, 2.0, nullptr, 0));
  EXPECT_EQ(original.Render(kFixture, kW, kH, 2.0, nullptr, 2), original.Render(kFixture, kW, kH, 2.0, nullptr, 0));
  Rig wiggle(kWiggle);
  EXPECT_EQ(wiggle.Render(kFixture, kW, kH, 2.0, nullptr, 2), wiggle.Render(kFixture, kW, kH, 2.0, nullptr, 0));
}

TEST(GaspethFilters, WholeOutputWritten) {
  for (int i = 0; i < kEffectCount; ++i) {
    Rig rig(i);
    if (i == kCamera) rig.Slider(3, 1.0f);  // cropped enough to cover the frame
    const std::vector<uint8_t> out = rig.Render(kFixture, kW, kH);
    int canaries = 0;
    for (size_t p = 0; p < out.size(); p += 4) canaries += std::memcmp(&out[p], "\xCD\xCD\xCD\xCD", 4) == 0;
    EXPECT_EQ(canaries, 0) << rig.description.name;
  }
}

TEST(GaspethFilters, CorruptParametersAndTinyPicturesGiveNoCrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ParamValue corrupt[] = {ParamValue::Point(nan, nan),    ParamValue::Point(1e30f, -1e30f), ParamValue::Word(0xFFFFFFFF),
                                ParamValue::Point(-5.0f, 7.0f), ParamValue::Word(99),             ParamValue::Point(1.0f, 1.0f)};
  const int sizes[][2] = {{1, 1}, {2, 1}, {1, 3}, {3, 5}, {7, 2}, {5, 5}};
  for (int i = 0; i < kEffectCount; ++i) {
    for (const ParamValue& v : corrupt) {
      Rig rig(i);
      for (int p = 0; p < rig.params.size(); ++p) rig.Set(p, v);
      for (const auto& s : sizes) rig.Render(host::FixturePicture(s[0], s[1]), s[0], s[1], 1e300);
      rig.Render(kFixture, kW, kH, -5.0);
      host::FrameInfo odd = host::MakeFrameInfo(0.5, 1.0, -1.0);
      odd.valid_mask = 0x3F;
      odd.closing = 2;
      odd.frame_rate = std::numeric_limits<double>::quiet_NaN();
      rig.Render(kFixture, kW, kH, 0, nullptr, 0, &odd);
    }
    Rig rig(i);
    for (const auto& s : sizes) {
      bool ok = false;
      rig.Render(host::FixturePicture(s[0], s[1]), s[0], s[1], 2.0, &ok);
      EXPECT_TRUE(ok) << rig.description.name << " " << s[0] << "x" << s[1];
    }
    VideoFrame none{};
    host::FrameInfo info = host::MakeFrameInfo(0, 0, 25);
    EXPECT_FALSE(rig.effect->Process(&rig.params, nullptr, nullptr, &none, &info)) << rig.description.name;
  }
}

// The host's allocator: counts what passes, or refuses everything.
class TestAllocator final : public effectlib::IVideoAllocator {
 public:
  explicit TestAllocator(bool refuse) : refuse_(refuse) {}
  HRESULT FXLIB_COM QueryInterface(REFIID iid, void** out) override {
    return effectlib::QueryOwnInterface(this, effectlib::kIidVideoAllocator, iid, out);
  }
  ULONG FXLIB_COM AddRef() override { return 2; }
  ULONG FXLIB_COM Release() override { return 1; }
  bool FXLIB_MEMBER Allocate(void** out, int size) override {
    if (refuse_) return false;
    *out = std::malloc(static_cast<size_t>(size));
    return ++live, true;
  }
  void FXLIB_MEMBER Free(void* memory) override { --live, std::free(memory); }
  bool FXLIB_MEMBER AllocateImage(effectlib::ImageBuffer* image, int width, int height, int bpp, int* stride) override {
    if (refuse_) return false;
    *stride = width * bpp + 8;
    image->pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(*stride) * height));
    return ++live, true;
  }
  void FXLIB_MEMBER FreeImage(void* pixels) override { --live, std::free(pixels); }
  int live = 0;

 private:
  bool refuse_;
};

TEST(GaspethFilters, ScratchMemoryRefusedOrReturned) {
  const std::vector<uint8_t> canary(kFixture.size(), kCanary);
  struct Case {
    int index;
    bool rendered;
    enum { kUntouched, kSource, kAny } out;
  };
  // Scratch refused: the filters without a failure path keep the destination
  // and report success; Ripple and Rolling Waves fail; Warp keeps its copy.
  const Case cases[] = {{kCamera, true, Case::kUntouched}, {kMotion, true, Case::kUntouched},
                        {kShear, true, Case::kUntouched},  {kSpin, true, Case::kUntouched},
                        {kZoom, true, Case::kUntouched},   {kRipple, false, Case::kAny},
                        {kWaves, false, Case::kAny},       {kWarp, false, Case::kSource},
                        {kWiggle, true, Case::kAny},       {kQuake, true, Case::kAny}};
  for (const Case& c : cases) {
    Rig rig(c.index);
    TestAllocator refusing(true);
    rig.params.OfferAllocator(&refusing);
    bool ok = !c.rendered;
    const std::vector<uint8_t> out = rig.Render(kFixture, kW, kH, 2.0, &ok);
    EXPECT_EQ(ok, c.rendered) << rig.description.name;
    if (c.out == Case::kUntouched) {
      EXPECT_EQ(out, canary) << rig.description.name;
    }
    if (c.out == Case::kSource) {
      EXPECT_EQ(out, kFixture) << rig.description.name;
    }
  }
  // A YUV frame whose RGB copy cannot be had is refused.
  Rig camera(kCamera);
  TestAllocator refusing(true);
  camera.params.OfferAllocator(&refusing);
  bool ok = true;
  camera.Render(kFixture, kW, kH, 2.0, &ok, 2);
  EXPECT_FALSE(ok);
  // Everything allocated is given back, also on the YUV path.
  for (int i = 0; i < kEffectCount; ++i) {
    Rig rig(i);
    TestAllocator counting(false);
    rig.params.OfferAllocator(&counting);
    rig.Render(kFixture, kW, kH, 2.0, nullptr, 2);
    EXPECT_EQ(counting.live, 0) << rig.description.name;
  }
}

// (b x w + (b x w >> 8) + 1) >> 8, the multiply-with-scale rule.
int Scaled(int b, int w) { return (b * w + ((b * w) >> 8) + 1) >> 8; }

TEST(GaspethFilters, NoSmearMixesThePictureWithItself) {
  // Blend 0.5: BL = 191.25, so the weights 63 (picture) and 191 (smear).
  std::vector<uint8_t> expected = kFixture;
  for (uint8_t& b : expected) b = static_cast<uint8_t>(std::min(255, Scaled(b, 63) + Scaled(b, 191)));
  Rig motion(kMotion), zoom(kZoom);
  motion.Slider(0, 0.0f);
  motion.Set(4, ParamValue::Menu(0));  // "Blank": no composition over the picture
  zoom.Slider(0, 0.0f);
  EXPECT_EQ(motion.Render(kFixture, kW, kH), expected);
  EXPECT_EQ(zoom.Render(kFixture, kW, kH), expected);
  // Motion Blur with all its length forward (Direction at the right end).
  Rig forward(kMotion);
  forward.Slider(2, 1.0f);
  forward.Set(4, ParamValue::Menu(0));
  EXPECT_NE(forward.Render(kFixture, kW, kH), kFixture);
}

// The smears work picture to picture when the destination is just the
// frame's size and apart from the source, else in place: a destination
// larger than the source takes the in-place loop, and its frame-sized
// corner must hold the same bytes. Odd sizes, several settings each.
TEST(GaspethFilters, SmearsDrawTheSameInPlaceAndPictureToPicture) {
  struct Case {
    int index;
    std::vector<std::pair<int, ParamValue>> settings;
  };
  const Case cases[] = {
      {kMotion, {}},
      {kMotion, {{2, ParamValue::Slider(0.8f)}, {1, ParamValue::Slider(0.3f)}, {4, ParamValue::Menu(0)}}},
      {kShear, {}},
      {kShear, {{0, ParamValue::Slider(1.0f)}}},
      {kSpin, {}},
      {kSpin, {{0, ParamValue::Slider(0.9f)}}},
      {kZoom, {}},
      {kZoom, {{3, ParamValue::Point(1.2f, -0.3f)}, {1, ParamValue::Slider(1.0f)}}},
  };
  const int w = 67, h = 45;
  const std::vector<uint8_t> picture = host::FixturePicture(w, h);
  for (const Case& c : cases) {
    Rig rig(c.index);
    for (const auto& [i, v] : c.settings) rig.Set(i, v);
    auto render = [&](int dw, int dh) {
      std::vector<uint8_t> a = picture, out(static_cast<size_t>(dw) * dh * 4, kCanary);
      VideoFrame fa = host::MakeFrame(a.data(), w, h, w * 4), fo = host::MakeFrame(out.data(), dw, dh, dw * 4);
      const host::FrameInfo info = host::MakeFrameInfo(0.5, 2.0, 25.0);
      EXPECT_TRUE(rig.effect->Process(&rig.params, &fa, nullptr, &fo, &info));
      std::vector<uint8_t> corner;
      for (int y = 0; y < h; ++y) corner.insert(corner.end(), &out[y * dw * 4], &out[y * dw * 4] + w * 4);
      return corner;
    };
    const std::vector<uint8_t> apart = render(w, h);
    EXPECT_EQ(render(w + 3, h + 2), apart) << rig.description.name << " " << c.settings.size();
    EXPECT_NE(apart, picture) << rig.description.name;
  }
}

TEST(GaspethFilters, FieldDoublingDoublesOnlyTheVerticalScale) {
  host::FrameInfo frame = host::MakeFrameInfo(0.5, 2.0, 25.0), doubled = frame, high = frame;
  doubled.valid_mask |= 0x20;
  doubled.closing = 2;
  high.valid_mask |= 0x20;  // 3 at offset 44: no doubling
  for (int index : {kWarp, kRipple, kWaves}) {
    Rig rig(index);
    const std::vector<uint8_t> plain = rig.Render(kFixture, kW, kH, 0, nullptr, 0, &frame);
    EXPECT_EQ(rig.Render(kFixture, kW, kH, 0, nullptr, 0, &high), plain) << rig.description.name;
    EXPECT_NE(rig.Render(kFixture, kW, kH, 0, nullptr, 0, &doubled), plain) << rig.description.name;
  }
}

}  // namespace
}  // namespace effectlib::gaspeth
