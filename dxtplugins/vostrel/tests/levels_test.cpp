/*
 * Exercises the levels engine, the record functions and the analysis channel directly, on small
 * frames made in memory. Most engine tests follow one path: Ramp or a loop fills a Frame, Props
 * makes a record, and Analyze runs it through a new engine and returns the six levels as minimum
 * and range pairs in the order red, green, blue. The expected numbers are worked out by hand or
 * compared between two runs. The channel is tested first in one thread, then with a second thread
 * serving requests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "dxtplugins/vostrel/levels_engine.h"
#include "dxtplugins/vostrel/levels_props.h"

namespace vostrel {
namespace {

// A frame of w × h BGRA samples.
struct Frame {
  int w, h;
  std::vector<uint8_t> px;
  Frame(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4) {}
  // Made anew on each call from the current buffer, so a copied Frame views its own pixels. Rows
  // run top-down with no padding.
  fx::ByteView view() { return {px.data(), w * 4, w, h}; }
  uint8_t* at(int x, int y) { return view().Row(y) + x * 4; }
  void set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = at(x, y);
    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
  }
};

// 100 pixels whose red, green and blue run through given levels.
Frame Ramp(int r0, int r1, int g0, int g1, int b0, int b1) {
  // Dividing by 99 makes the last pixel hit the end level exactly, so 0..99 puts one pixel on each
  // level. An end below its start gives a falling ramp.
  Frame f(10, 10);
  for (int i = 0; i < 100; ++i)
    f.set(i % 10, i / 10, static_cast<uint8_t>(r0 + (r1 - r0) * i / 99), static_cast<uint8_t>(g0 + (g1 - g0) * i / 99),
          static_cast<uint8_t>(b0 + (b1 - b0) * i / 99));
  return f;
}

// The arguments take dark before bright, while the record stores bright first; the return line
// swaps them. The levels start as identity.
tLEVELSPROPS Props(int32_t dark, int32_t bright, int32_t gain, int32_t white, int32_t black, int32_t corr,
                   int32_t tr = 0, int32_t tg = 0, int32_t tb = 0) {
  return {0, 255, 0, 255, 0, 255, 1, bright, dark, gain, white, black, corr, tr, tg, tb};
}

std::vector<int32_t> Analyze(const tLEVELSPROPS& p, Frame& f) {
  LevelsEngine e;
  EXPECT_TRUE(LevelsInit(e));
  // The order matters: the record also overwrites the levels, so setting it after the analysis
  // would lose the result.
  LevelsSetProps(e, p);
  LevelsAnalyze(e, f.view());
  std::vector<int32_t> l(6);
  LevelsGetLevels(e, l.data());
  return l;
}

TEST(LevelsEngine, InitialValues) {
  LevelsEngine e;
  ASSERT_TRUE(LevelsInit(e));
  EXPECT_EQ(e.brightClip, 20);
  EXPECT_EQ(e.darkClip, 20);
  EXPECT_EQ(e.maxGain, 50);
  EXPECT_EQ(e.correction, 100);
  int32_t l[6];
  LevelsGetLevels(e, l);
  EXPECT_EQ(std::vector<int32_t>(l, l + 6), (std::vector<int32_t>{0, 255, 0, 255, 0, 255}));
  // Reading the counts before any analysis checks that the allocation zeroed them.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(e.histR[v] + e.histG[v] + e.histB[v], 0);
  LevelsFree(e);
  EXPECT_FALSE(e.histR);
}

// Worked by hand from the walks: red runs 0..99 over 100 pixels (one pixel a
// level), green 50..149, blue 100..199. Clips of 20 (0.1 %) give e = f = 2:
// the low walk passes 2 at the third level counted, so lo = first level + 3;
// the high walk likewise gives hi = last level - 3, and m = 93.
TEST(LevelsEngine, AnalysisTable) {
  // Levels are listed as min, range for each channel. In "half correction" every range is 93, so
  // only the minimums blend: 3 + 50 * (53 - 3) / 100 = 28 and 3 + 50 * (103 - 3) / 100 = 53. In
  // "temperature" the ranges become 93 - 10 = 83, 93 + 5 = 98, and 93 - 96 = -3, which is raised
  // to 1.
  struct Case {
    const char* what;
    tLEVELSPROPS p;
    std::vector<int32_t> levels;
  } cases[] = {
      // lo 3, 53, 103; hi 96, 146, 196; floor 100 lifts every range.
      {"per channel, gain floor", Props(20, 20, 50, 0, 0, 100), {3, 100, 53, 100, 103, 100}},
      {"no floor", Props(20, 20, 100, 0, 0, 100), {3, 93, 53, 93, 103, 93}},
      {"common stretch", Props(20, 20, 100, 0, 0, 0), {3, 93, 3, 93, 3, 93}},
      {"half correction", Props(20, 20, 100, 0, 0, 50), {3, 93, 28, 93, 53, 93}},
      // maxGain 0: D = 200.
      {"gain 0", Props(20, 20, 0, 0, 0, 100), {3, 200, 53, 200, 103, 200}},
      // Targets: lo += black, m = hi - white - lo.
      {"film targets", Props(20, 20, 100, -16, -16, 100), {-13, 125, 37, 125, 87, 125}},
      // Temperatures subtract from each range.
      {"temperature", Props(20, 20, 100, 0, 0, 100, 10, -5, 96), {3, 83, 53, 98, 103, 1}},
      // Clips of 100 (10 %): e = f = 10, lo = first + 11, hi = last - 11.
      {"ten percent", Props(100, 100, 100, 0, 0, 100), {11, 77, 61, 77, 111, 77}},
  };
  for (Case& c : cases) {
    Frame f = Ramp(0, 99, 50, 149, 100, 199);
    EXPECT_EQ(Analyze(c.p, f), c.levels) << c.what;
  }
}

TEST(LevelsEngine, UnequalRangesBlendTowardTheWidest) {
  // Red 0..99 (m 93), green 0..199 (levels about 2 apart, m near 190).
  Frame f = Ramp(0, 99, 0, 199, 0, 99);
  // A maxGain of 100 puts the floor at 0, so the measured ranges show. Green's third pixel from
  // the dark end has level 4 and the third from the bright end 194, which gives lo 5, hi 193 and
  // range 188.
  const std::vector<int32_t> own = Analyze(Props(20, 20, 100, 0, 0, 100), f);
  const std::vector<int32_t> common = Analyze(Props(20, 20, 100, 0, 0, 0), f);
  EXPECT_EQ(own[1], 93);
  EXPECT_GT(own[3], 180);
  EXPECT_EQ(common[1], common[3]);  // every channel takes the widest range
  EXPECT_EQ(common[1], common[5]);
  EXPECT_EQ(common[3], own[3]);
}

TEST(LevelsEngine, FlatFrameKeepsIdentityLevels) {
  for (int level : {0, 100, 255}) {
    Frame f(7, 3);
    // 21 pixels at clip 20 give trunc(0.42) = 0 clipped pixels. Level 0 then yields lo 1 and hi
    // -1, level 255 yields lo 256 and hi 254. The targets of 10 must not show, because the
    // fallback returns before they are applied.
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 7; ++x) f.set(x, y, level, level, level);
    EXPECT_EQ(Analyze(Props(20, 20, 50, 10, 10, 100), f), (std::vector<int32_t>{0, 255, 0, 255, 0, 255})) << level;
  }
  Frame one(1, 1);
  // The channels sit at different levels, yet each crosses by itself: red 10 gives lo 11 and hi 9.
  one.set(0, 0, 10, 200, 30);
  EXPECT_EQ(Analyze(Props(20, 20, 50, 0, 0, 100), one), (std::vector<int32_t>{0, 255, 0, 255, 0, 255}));
}

TEST(LevelsEngine, AnalysisIgnoresAlphaAndFollowsPitch) {
  Frame a = Ramp(0, 99, 50, 149, 100, 199);
  Frame b = a;
  // Alpha gets values from 0 to 198 in place of the constant 255, so counting it by mistake would
  // change the levels.
  for (int i = 0; i < 100; ++i) b.px[i * 4 + 3] = static_cast<uint8_t>(i * 2);
  EXPECT_EQ(Analyze(Props(20, 20, 50, 0, 0, 100), a), Analyze(Props(20, 20, 50, 0, 0, 100), b));
  // Bottom-up: the same rows reached through a negative pitch.
  LevelsEngine e;
  ASSERT_TRUE(LevelsInit(e));
  LevelsSetProps(e, Props(20, 20, 50, 0, 0, 100));
  // Starts at the last row and steps back 40 bytes, which is 10 pixels of 4 bytes. Histograms do
  // not depend on row order, so the levels must match.
  LevelsAnalyze(e, {a.at(0, 9), -40, 10, 10});
  int32_t l[6];
  LevelsGetLevels(e, l);
  EXPECT_EQ(std::vector<int32_t>(l, l + 6), Analyze(Props(20, 20, 50, 0, 0, 100), a));
}

TEST(LevelsEngine, TablesMapEachChannel) {
  LevelsEngine e;
  ASSERT_TRUE(LevelsInit(e));
  // Pixel v has level v in every colour, so output pixel v shows table entry v directly.
  Frame in(256, 1), out(256, 1);
  for (int v = 0; v < 256; ++v) in.set(v, 0, v, v, v, static_cast<uint8_t>(255 - v));
  // With minimum 10 and range 100, level 11 gives 2.55 + 0.5 = 3.05, stored as 3, and level 50
  // gives 102.5, stored as 102. With range 1, the minimum itself gives 0.5, stored as 0, and the
  // next level 255.5, clamped to 255. The rows with extreme minimums would fail if v - min were
  // computed in 32 bits.
  struct Case {
    int32_t min, range;
    std::vector<std::pair<int, int>> samples;  // level -> result
  } cases[] = {
      {0, 255, {{0, 0}, {1, 1}, {128, 128}, {255, 255}}},  // identity
      {10, 100, {{0, 0}, {10, 0}, {11, 3}, {50, 102}, {110, 255}, {200, 255}}},
      {5, 1, {{4, 0}, {5, 0}, {6, 255}, {255, 255}}},   // range 1: every level above the minimum is 255
      {5, 0, {{5, 0}, {6, 255}}},                       // range 0 acts as 1
      {5, -7, {{5, 0}, {6, 255}}},
      {-100, 255, {{0, 100}, {155, 255}}},
      {2147483647, 255, {{255, 0}}},
      {-2147483647 - 1, 2147483647, {{0, 255}, {255, 255}}},
  };
  for (const Case& c : cases) {
    tLEVELSPROPS p = Props(20, 20, 50, 0, 0, 100);
    p.minR = p.minG = p.minB = c.min;
    p.rangeR = p.rangeG = p.rangeB = c.range;
    // The engine is reused from case to case, since each record replaces all the levels.
    LevelsSetProps(e, p);
    LevelsBuildTables(e, in.view(), out.view());
    for (auto [v, want] : c.samples) {
      EXPECT_EQ(out.at(v, 0)[2], want) << c.min << "," << c.range << " level " << v;
      EXPECT_EQ(out.at(v, 0)[1], want);
      EXPECT_EQ(out.at(v, 0)[0], want);
      EXPECT_EQ(out.at(v, 0)[3], 255 - v);  // alpha unchanged
    }
  }
  // Channels apart: red stretched, green and blue identity.
  tLEVELSPROPS p = Props(20, 20, 50, 0, 0, 100);
  // Only red departs from identity, so a table applied to the wrong channel would show at level
  // 125.
  p.minR = 100;
  p.rangeR = 50;
  LevelsSetProps(e, p);
  LevelsBuildTables(e, in.view(), out.view());
  EXPECT_EQ(out.at(125, 0)[2], 128);  // (25 * 255 / 50) + 0.5 = 128
  EXPECT_EQ(out.at(125, 0)[1], 125);
  EXPECT_EQ(out.at(125, 0)[0], 125);
}

TEST(LevelsEngine, TablesWriteExactlyTheFrameThroughPitches) {
  LevelsEngine e;
  ASSERT_TRUE(LevelsInit(e));
  Frame in(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) in.set(x, y, 10 * x, 20 * y, 30, 40);
  // Output 5 samples a row, bottom-up, canary elsewhere.
  std::vector<uint8_t> out(5 * 4 * 2, 0xAB);
  // Row 0 starts at byte 20 and the pitch of -20 leads row 1 to byte 0. Three of the five samples
  // in a row belong to the frame, and the other 8 bytes must keep 0xAB.
  uint8_t* top = out.data() + 20;  // row 0 is the second memory row
  LevelsBuildTables(e, in.view(), {top, -20, 3, 2});
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint8_t* d = top - 20 * y + 4 * x;
      // No record was set, so the engine still has its initial identity levels and the output must
      // equal the input byte for byte.
      if (x < 3) EXPECT_EQ(0, std::memcmp(d, in.at(x, y), 4)) << x << "," << y;
      else EXPECT_EQ(d[0], 0xAB);
    }
  // In place.
  LevelsBuildTables(e, in.view(), in.view());
  // Red was set to 10 * x, so 20 at x = 2 survives the identity mapping in place.
  EXPECT_EQ(in.at(2, 1)[2], 20);
}

TEST(LevelsProps, PresetsAndInterpolation) {
  const int corr[] = {0, 50, 100, 0, 50, 100};
  for (int i = 0; i < kLevelsPresetCount; ++i) {
    const tLEVELSPROPS& p = kLevelsPresets[i];
    EXPECT_EQ(p.autoAnalysis, 1);
    EXPECT_EQ(p.brightClip, 10);
    EXPECT_EQ(p.darkClip, 10);
    EXPECT_EQ(p.maxGain, 50);
    EXPECT_EQ(p.correction, corr[i]);
    EXPECT_EQ(p.whiteTarget, i < 3 ? 0 : -16);
    EXPECT_EQ(p.blackTarget, i < 3 ? 0 : -16);
    // Three full ranges of 255.
    EXPECT_EQ(p.rangeR + p.rangeG + p.rangeB, 765);
  }
  tLEVELSPROPS a = Props(0, 0, 0, -50, 50, 0, 1, 2, 3);
  // The two keys differ here so that a value blended or taken from b would show.
  a.autoAnalysis = 0;
  tLEVELSPROPS b = Props(100, 100, 100, 50, -50, 100, -1, -2, -3);
  b.autoAnalysis = 1;
  b.minR = 100;
  tLEVELSPROPS out;
  // Truncation goes toward zero, so rising and falling fields mirror each other: at 0.333 white is
  // -50 + 33.3 = -16.7, stored as -16, and black is 16.7, stored as 16. At 0.25 tempR is 1 - 0.5 =
  // 0.5, stored as 0. Values of t outside 0..1 give the nearer key, and NaN gives a.
  const struct {
    double t;
    int32_t dark, white, black, minR, tempR;
  } cases[] = {{0.0, 0, -50, 50, 0, 1}, {1.0, 100, 50, -50, 100, -1}, {0.25, 25, -25, 25, 25, 0},
               {0.333, 33, -16, 16, 33, 0}, {-3.0, 0, -50, 50, 0, 1}, {7.0, 100, 50, -50, 100, -1},
               {std::nan(""), 0, -50, 50, 0, 1}};
  for (const auto& c : cases) {
    InterpolateLevels(out, a, b, c.t);
    EXPECT_EQ(out.darkClip, c.dark) << c.t;
    EXPECT_EQ(out.whiteTarget, c.white) << c.t;
    EXPECT_EQ(out.blackTarget, c.black) << c.t;
    EXPECT_EQ(out.minR, c.minR) << c.t;
    EXPECT_EQ(out.tempR, c.tempR) << c.t;
    EXPECT_EQ(out.autoAnalysis, 0) << c.t;  // always a's
  }
  // Extreme values stay in range of the two keys.
  tLEVELSPROPS lo{}, hi{};
  // The fills make every field -2139062144 in one key and 2139062143 in the other. Their
  // difference does not fit an int32, and the midpoint -0.5 truncates to 0.
  std::memset(&lo, 0x80, sizeof lo);
  std::memset(&hi, 0x7f, sizeof hi);
  InterpolateLevels(out, lo, hi, 0.5);
  EXPECT_EQ(out.minR, 0);
}

TEST(LevelsProps, SanitizeClampsAnalysisFieldsOnly) {
  tLEVELSPROPS p;
  // This fill puts every field far above its limit; the 0x80 fill further down puts every field
  // far below.
  std::memset(&p, 0x7f, sizeof p);
  tLEVELSPROPS s = SanitizeLevels(p);
  EXPECT_EQ(s.minR, 0x7f7f7f7f);  // levels as stored
  EXPECT_EQ(s.autoAnalysis, 0x7f7f7f7f);
  EXPECT_EQ(s.brightClip, 100);
  EXPECT_EQ(s.maxGain, 100);
  EXPECT_EQ(s.correction, 100);
  EXPECT_EQ(s.whiteTarget, 50);
  EXPECT_EQ(s.tempB, 50);
  std::memset(&p, 0x80, sizeof p);
  s = SanitizeLevels(p);
  EXPECT_EQ(s.darkClip, 0);
  EXPECT_EQ(s.blackTarget, -50);
  // A garbage record analyses and maps without harm.
  Frame f = Ramp(0, 255, 3, 7, 255, 0);
  LevelsEngine e;
  ASSERT_TRUE(LevelsInit(e));
  // With 0xff every field is -1: clips, gain and correction rise to 0, while targets and
  // temperatures stay at -1. Mapping is in place, so each later fill analyses the picture the
  // earlier ones left. The engine calls only have to complete, as no levels are compared.
  for (uint8_t fill : {0x00, 0x7f, 0x80, 0xff}) {
    std::memset(&p, fill, sizeof p);
    LevelsSetProps(e, SanitizeLevels(p));
    LevelsAnalyze(e, f.view());
    LevelsBuildTables(e, f.view(), f.view());
  }
}

TEST(AnalysisChannel, RequestServeTake) {
  AnalysisChannel c;
  int32_t l[6] = {1, 2, 3, 4, 5, 6}, got[6] = {};
  EXPECT_FALSE(c.Requested());
  EXPECT_FALSE(c.Take(got));
  c.Request();
  EXPECT_TRUE(c.Requested());
  c.Serve(l);
  EXPECT_FALSE(c.Requested());
  EXPECT_TRUE(c.HasPending());
  // A new request while levels are pending shows that a successful Take withdraws it as well.
  c.Request();
  ASSERT_TRUE(c.Take(got));
  EXPECT_FALSE(c.Requested());
  EXPECT_EQ(std::vector<int32_t>(got, got + 6), std::vector<int32_t>(l, l + 6));
  EXPECT_FALSE(c.Take(got));
  c.Request();
  c.Cancel();
  EXPECT_FALSE(c.Requested());
}

TEST(AnalysisChannel, ThreadsShareItSafely) {
  AnalysisChannel c;
  std::thread render([&] {
    // Six equal values, so that any one of them identifies levels that came from Serve.
    int32_t l[6] = {7, 7, 7, 7, 7, 7};
    for (int i = 0; i < 2000; ++i)
      if (c.Requested()) c.Serve(l);
  });
  int taken = 0;
  for (int i = 0; i < 2000; ++i) {
    int32_t got[6];
    c.Request();
    // How often this succeeds depends on how the two loops interleave, so the check looks at the
    // content of what was taken.
    if (c.Take(got)) {
      ++taken;
      EXPECT_EQ(got[3], 7);
    }
  }
  // The thread uses the channel by reference and must end before the channel goes out of scope;
  // destroying an unjoined thread would also terminate the process.
  render.join();
}

}  // namespace
}  // namespace vostrel
