/*
 * Tests a posterizing effect from its band tables up to its editor side. The table tests call the
 * table builder directly and work out bands and jitters by hand; the render tests then switch
 * stages on one at a time and compare the result with the source, with another render or with a
 * stored hash. The last part drives the controls through a fake editor and checks labels,
 * pictures, menus, help pages and parameter answers. Since the effect has several stages active by
 * default, tests that need an exact picture first switch the disturbing ones off.
 */
#include "mapfx/effects/zazurorara.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "mapfx/core/effect/app.h"
#include "mapfx/effects/tests/effect_fixture.h"
#include "mapfx/vedazaz/exports.h"
#include "platform/base/le.h"

namespace fxeffects::test {
namespace {

using E = CFxGZ;
using Ids = std::vector<int>;

// The run-time generator written out: state x 214013 + 2531011, bits 16..30.
struct Lcg {
  // Unsigned, because the multiplication is meant to wrap at 32 bits; with a signed type the
  // overflow would be undefined.
  uint32_t state;
  int Next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
  // The first jitter after seeding with trunc(seed x k + a).
  static int FirstJitter(double seed, int k, int a, double random, double level) {
    // The seed is truncated before it becomes the state: 0.5 x 12345 + 123 = 6295.5 starts the
    // generator at 6295.
    Lcg g{static_cast<uint32_t>(static_cast<int>(seed * k + a))};
    // The integer division comes first and truncates toward zero, so a draw of 0..32767 becomes
    // -255..256 before it is scaled. At level 0.09 that gives at most 256 x 0.09 = 23 with random
    // 1, and 184 with random 8. Scaling before dividing would give other jitters.
    return static_cast<int>(((g.Next() - 16383) / 64) * random * level);
  }
};

std::vector<int> Table(int channel, double level, double offset, double random, double seed) {
  // No valid entry is -1, so an entry the builder leaves unwritten fails the range checks and the
  // comparisons below.
  std::vector<int> t(256, -1);
  BuildBandTable(channel, level, offset, random, seed, t.data());
  return t;
}

// Settings without any stage: the picture as it came.
void Plain(CFxEffect& e) {
  // The model and the offsets are left as they are, since they have no effect while nothing is
  // posterized. The limit to broadcast levels has to go, as it is on by default and would alter
  // dark and bright pixels.
  for (int id : {E::kBlur, E::kLevel1, E::kLevel2, E::kLevel3, E::kRandom, E::kCcir, E::kClip, E::kAntiAlias})
    SetValue(e, id, 0);
}

// The height is passed in rather than taken from the picture, because a field render is compared
// over 15 rows where the full frame has 30.
bool InnerEqual(const Pixels& a, const Pixels& b, int margin, int rows, int height) {
  for (int y = rows; y < height - rows; ++y)
    for (int x = margin; x < a.width - margin; ++x)
      for (int c = 0; c < 4; ++c)
        if (a.At(x, y, c) != b.At(x, y, c)) return false;
  return true;
}

TEST(ZazurOraraTable, StatedCases) {
  // Level 100: a step of 512 puts everything below the pivot at 0, the rest at 255.
  std::vector<int> t = Table(0, 1.0, 0.5, 0, 0.5);
  // The pivot is trunc(0.5 x 255) = 127. The step is 512 times the level, so at level 1 a single
  // band covers each side and its value is held to 0 or 255.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i < 127 ? 0 : 255) << i;
  // Level 30: step 46.08, half 23, pivot 127.
  t = Table(1, 0.09, 0.5, 0, 0.5);
  // Both passes start at the pivot and move in bands of 46 entries. Going down, 127..82 take 127 -
  // 23 = 104, 81..36 take 81 - 23 = 58 and the rest 35 - 23 = 12. Going up, 127..172 take 127 + 23
  // = 150, then 173 + 23 = 196 and 219 + 23 = 242. Entry 127 belongs to both passes, so their
  // order decides its value.
  for (int i = 82; i <= 126; ++i) EXPECT_EQ(t[i], 104) << i;
  EXPECT_EQ(t[81], 58);
  EXPECT_EQ(t[127], 150);  // written last by the upward pass
  for (int i = 128; i <= 172; ++i) EXPECT_EQ(t[i], 150) << i;
  EXPECT_EQ(t[173], 196);
  EXPECT_EQ(t[36], 58);   // the band 81..36
  EXPECT_EQ(t[35], 12);   // 35 - 23
  EXPECT_EQ(t[0], 12);
  EXPECT_EQ(t[219], 242);
  EXPECT_EQ(t[255], 242);  // the band 219..264
  // Level 0: every entry a band of its own, the identity.
  t = Table(2, 0, 0.3, 0, 0.5);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(t[i], i);
  // The pivot follows the offset: trunc(0.2 x 255) = 51.
  t = Table(0, 1.0, 0.2, 0, 0.5);
  EXPECT_EQ(t[50], 0);
  EXPECT_EQ(t[51], 255);
  // The largest jitters still give entries of 0..255.
  for (double offset : {0.0, 0.5, 1.0})
    for (double seed : {0.0, 0.3, 0.9}) {
      // At level 1 and random 8 a jitter can reach 256 x 8 = 2048, far outside the table's values,
      // so the result rests on each band value being held to 0..255.
      t = Table(0, 1.0, offset, 8, seed);
      for (int v : t) ASSERT_TRUE(v >= 0 && v <= 255) << offset << ' ' << seed;
    }
  // Values a foreign block may carry are held: no overrun, a table still.
  EXPECT_EQ(Table(0, 0.09, 0.5, 1, 5.0), Table(0, 0.09, 0.5, 1, 1.0));
  // Here four settings are out of range at once: level 2 is held to 1, offset 1.5 to 1, random 9
  // to 8 and seed -1 to 0. Equal tables show that each stops exactly at its end.
  EXPECT_EQ(Table(0, 2.0, 1.5, 9, -1.0), Table(0, 1.0, 1.0, 8, 0.0));
  for (double bad : {std::nan(""), -5.0, 1e300}) {
    // Channel 7 lies outside the three that exist. A NaN or a value such as 1e300 cannot be
    // converted to an integer with a defined result, so the settings have to be brought into range
    // before the truncations.
    t = Table(7, bad, bad, bad, bad);
    for (int v : t) ASSERT_TRUE(v >= 0 && v <= 255);
  }
}

TEST(ZazurOraraTable, JitterFromEachPassOwnSeed) {
  // Each channel has one pair of constants for the downward pass and another for the upward pass,
  // so the six jitter sequences start from different states even with one seed setting.
  struct Seeds {
    int kDown, aDown, kUp, aUp;
  } seeds[3] = {{12345, 123, 41236, 234}, {34127, 345, 23418, 456}, {23149, 567, 43210, 678}};
  const double level = 0.09, random = 1;  // jitters of up to 23: none is held
  for (int c = 0; c < 3; ++c)
    for (double seed : {0.0, 0.37, 0.5, 1.0}) {
      // Entry 126 lies in the first downward band and 127 in the first upward one, so these two
      // carry the first draw after each seeding. With jitters of at most 23, 104 and 150 stay well
      // inside 0..255.
      const std::vector<int> t = Table(c, level, 0.5, random, seed);
      const int down = Lcg::FirstJitter(seed, seeds[c].kDown, seeds[c].aDown, random, level);
      const int up = Lcg::FirstJitter(seed, seeds[c].kUp, seeds[c].aUp, random, level);
      EXPECT_EQ(t[126], std::clamp(104 + down, 0, 255)) << c << ' ' << seed;
      EXPECT_EQ(t[127], std::clamp(150 + up, 0, 255)) << c << ' ' << seed;
      // One draw serves a whole band: 127 and 172 are the two ends of the first upward band.
      EXPECT_EQ(t[172], t[127]);
      EXPECT_EQ(Table(c, level, 0.5, random, seed), t);  // the same seed, the same jitter
    }
  // Many seeds, jitters of up to 184 (some held at the ends).
  for (int k = 0; k <= 1000; ++k) {
    const double seed = k / 1000.0;
    // Here the holding at the ends does come into play: 104 - 184 falls below 0 and 150 + 184
    // rises above 255.
    const std::vector<int> t = Table(2, level, 0.5, 8, seed);
    EXPECT_EQ(t[126], std::clamp(104 + Lcg::FirstJitter(seed, 23149, 567, 8, level), 0, 255)) << seed;
    EXPECT_EQ(t[127], std::clamp(150 + Lcg::FirstJitter(seed, 43210, 678, 8, level), 0, 255)) << seed;
  }
  // The upward pass is seeded again: a pivot moved by one band changes how
  // many values the downward pass drew, not the first upward jitter.
  const std::vector<int> a = Table(0, level, 0.5, random, 0.5), b = Table(0, level, 0.7, random, 0.5);
  // Offset 0.7 puts the pivot at trunc(178.5) = 178. The downward pass then covers four bands
  // (from 178, 132, 86 and 40) instead of three (from 127, 81 and 35), yet the first upward jitter
  // is the same. If the upward pass went on with the downward pass's state, the two would differ
  // by one draw.
  EXPECT_EQ(a[127] - 150, b[178] - (178 + 23));
  EXPECT_NE(Table(0, level, 0.5, random, 0.5), Table(0, level, 0.5, random, 0.51));
  EXPECT_NE(Table(0, level, 0.5, random, 0.5), Table(1, level, 0.5, random, 0.5));
}

TEST(ZazurOrara, WithoutLevelsOrRandomNothingIsPosterized) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(48, 36, deep, 3);
    E plain;
    Plain(plain);
    EXPECT_EQ(Render(plain, a), a) << deep;
    // Blurred, and no colour model round trip: the model does not matter.
    E rgb, xyz;
    for (E* e : {&rgb, &xyz}) {
      Plain(*e);
      SetValue(*e, E::kBlur, 30);
    }
    // Going to XYZ and back would leave rounding differences, so an exact match with the other
    // render shows that the conversion is skipped while there is nothing to posterize.
    SetValue(xyz, E::kModel, 4);
    const Pixels blurred = Render(rgb, a);
    EXPECT_NE(blurred, a);
    EXPECT_EQ(Render(xyz, a), blurred) << deep;
    SetValue(xyz, E::kRandom, 1);  // a jitter alone posterizes
    EXPECT_NE(Render(xyz, a), blurred) << deep;
    for (int id : {E::kLevel1, E::kLevel2, E::kLevel3}) {  // and so does any one level
      E one;
      Plain(one);
      SetValue(one, E::kBlur, 30);
      // One level above 0 must be enough, whichever channel it belongs to; a test on the first
      // level alone would miss the other two.
      SetValue(one, id, 10);
      EXPECT_NE(Render(one, a), blurred) << id << " deep " << deep;
    }
  }
}

TEST(ZazurOrara, LevelsMakeBandsInEachModel) {
  const Pixels a = Card(64, 48, false, 2);
  std::vector<Pixels> outs;
  for (int model = 0; model <= 4; ++model) {
    E e;
    Plain(e);
    SetValue(e, E::kModel, model);
    for (int id : {E::kLevel1, E::kLevel2, E::kLevel3}) SetValue(e, id, 60);
    outs.push_back(Render(e, a));
    EXPECT_NE(outs.back(), a) << model;
  }
  // Only the model differs between these renders, so a model that fell back to RGB would equal the
  // first one.
  for (int i = 1; i < 5; ++i) EXPECT_NE(outs[i], outs[0]) << i;
  // RGB at level 100: every colour channel either 0 or 255, split at the offset's pivot.
  E full;
  Plain(full);
  SetValue(full, E::kModel, 0);
  for (int id : {E::kLevel1, E::kLevel2, E::kLevel3}) SetValue(full, id, 100);
  // The slider runs from -100 to 100 and becomes (60 + 100) / 200 = 0.8. The blue channel keeps
  // offset 0, hence 0.5 and pivot 127. Pixels are stored blue first, so channel 1 of the effect is
  // sample 2 here.
  SetValue(full, E::kOffset1, 60);  // channel 1 (red): pivot trunc(0.8 x 255) = 204
  const Pixels out = Render(full, a);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      EXPECT_EQ(out.At(x, y, 2), a.At(x, y, 2) < 204 ? 0 : 255);
      EXPECT_EQ(out.At(x, y, 0), a.At(x, y, 0) < 127 ? 0 : 255);
      EXPECT_EQ(out.At(x, y, 3), 255);
    }
}

TEST(ZazurOrara, ChannelOrderSwapsTheSlidersOfHsvAndYuv) {
  const Pixels a = Card(40, 30, false, 4);
  struct Case {
    int model;
    int swappedA, swappedB;  // level ids whose values trade places
  } cases[] = {{1, E::kLevel2, E::kLevel3}, {3, E::kLevel1, E::kLevel2}, {0, 0, 0}, {2, 0, 0}, {4, 0, 0}};
  for (const Case& c : cases) {
    E ordered, direct;
    const double levels[3] = {20, 45, 70}, offsets[3] = {-30, 10, 50};
    for (E* e : {&ordered, &direct}) {
      Plain(*e);
      SetValue(*e, E::kModel, c.model);
    }
    // The nonzero word differs by model, 2 for HSV and 1 for the rest, so code that compares the
    // order with 1 would fail.
    SetValue(ordered, E::kOrder, c.model == 1 ? 2 : 1);  // any nonzero word
    for (int i = 0; i < 3; ++i) {
      SetValue(ordered, E::kLevel1 + i, levels[i]);
      SetValue(ordered, E::kOffset1 + i, offsets[i]);
      // Index j is where the value has to stand without the swap. For HSV, i = 1 (level 45, offset
      // 10) goes to j = 2 and i = 2 goes to j = 1, while i = 0 stays. An offset moves together
      // with its level. Where swappedA is 0 there is no swap, and the order word must change
      // nothing.
      int j = i;
      if (c.swappedA && E::kLevel1 + i == c.swappedA) j = c.swappedB - E::kLevel1;
      if (c.swappedA && E::kLevel1 + i == c.swappedB) j = c.swappedA - E::kLevel1;
      SetValue(direct, E::kLevel1 + j, levels[i]);
      SetValue(direct, E::kOffset1 + j, offsets[i]);
    }
    EXPECT_EQ(Render(ordered, a), Render(direct, a)) << c.model;
  }
}

TEST(ZazurOrara, BroadcastLimitByDefault) {
  for (bool deep : {false, true}) {
    Pixels a = Card(40, 30, deep, 6);
    for (int x = 0; x < 40; ++x) a.Set(x, 3, 1, 0), a.Set(x, 4, 2, deep ? 65535 : 255);
    E e;
    // A border, a source layer and a blend are all switched on, so the limit has to hold for the
    // final picture and not just for the posterized one.
    SetValue(e, E::kStyle, 2);
    SetValue(e, E::kAdd, 4);
    SetValue(e, E::kBlend, 5);
    SetValue(e, E::kBlendAmount, 60);
    const Pixels out = Render(e, a);
    int low = 0, high = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        for (int c = 0; c < 3; ++c) {
          // At 16 bits the high byte is what is compared with 16 and 240, so the low byte may take
          // any value.
          const int v = deep ? out.At(x, y, c) >> 8 : out.At(x, y, c);
          EXPECT_GE(v, 16);
          EXPECT_LE(v, 240);
          low += v == 16;
          high += v == 240;
        }
    EXPECT_GT(low + high, 0) << deep;  // it did limit
  }
}

TEST(ZazurOrara, NormalBlendAtFullAmountGivesSourceA) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(40, 30, deep, 8);
    E result, blended;
    for (E* e : {&result, &blended}) {
      SetValue(*e, E::kCcir, 0);
      SetValue(*e, E::kBlendAmount, 100);
    }
    SetValue(blended, E::kBlend, 1);
    const Pixels r = Render(result, a), out = Render(blended, a);
    // Full amount still leaves the result a weight of 1 in 256: a source of 200 over a result of 0
    // gives (0 + 255 x 200) / 256 = 199. The type is 64 bits wide because 65535 x 65535 does not
    // fit into a signed 32-bit integer.
    const int64_t top = deep ? 65536 : 256;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)  // edges too: source A, not the trimmed copy
        for (int c = 0; c < 4; ++c)
          ASSERT_EQ(out.At(x, y, c), (r.At(x, y, c) + (top - 1) * a.At(x, y, c)) / top) << x << ',' << y;
  }
}

// A picture of two flat halves: a border can only stand at the seam (x 120).
Pixels Halves(bool deep) {
  Pixels p = Blank(240, 40, deep);
  // The 8-bit levels scale without remainder: 30 x 65535 / 255 = 7710 and 220 x 65535 / 255 =
  // 56540. Tests can therefore compute expected samples with the same formula.
  const int top = deep ? 65535 : 255;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 240; ++x)
      for (int c = 0; c < 4; ++c) p.Set(x, y, c, c == 3 ? top : (x < 120 ? 30 : 220) * top / 255);
  return p;
}

TEST(ZazurOrara, TransparentBorderSkipsAddAndBlend) {
  for (bool deep : {false, true}) {
    const Pixels a = Halves(deep);
    const int top = deep ? 65535 : 255;
    E alone, busy;
    for (E* e : {&alone, &busy}) {
      SetValue(*e, E::kStyle, 5);
      SetValue(*e, E::kCcir, 0);
      SetValue(*e, E::kBorderWidth, 30);
      SetValue(*e, E::kColour, 0x0000FF);  // red, in the chooser's order
    }
    // Both layers at full amount would change the picture plainly if they ran, so the exact match
    // below shows that style 5 leaves them out.
    SetValue(busy, E::kAdd, 1);
    SetValue(busy, E::kAddAmount, 100);
    SetValue(busy, E::kBlend, 1);
    SetValue(busy, E::kBlendAmount, 100);
    const Pixels out = Render(alone, a);
    EXPECT_EQ(Render(busy, a), out) << deep;
    // The border colour everywhere, its alpha the edge strength: at the bands of the seam only.
    int shown = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        ASSERT_EQ(out.At(x, y, 2), top);
        ASSERT_EQ(out.At(x, y, 1), 0);
        ASSERT_EQ(out.At(x, y, 0), 0);
        // Ten columns on either side of the seam are left free, since the width and softness of
        // the border decide how far it reaches there.
        if (x < 110 || x > 130) {
          ASSERT_EQ(out.At(x, y, 3), 0) << x << ',' << y << " deep " << deep;
        }
        shown += out.At(x, y, 3) > 0;
      }
    EXPECT_GT(shown, 0) << deep;
  }
}

TEST(ZazurOrara, BorderStylesDrawOnlyAtEdges) {
  for (bool deep : {false, true}) {
    const Pixels a = Halves(deep);
    // Made with the defaults and no border, so the other stages are the same in both pictures and
    // a difference comes from the border style.
    E none;
    const Pixels base = Render(none, a);
    std::vector<Pixels> outs;
    for (int style = 1; style <= 4; ++style) {
      E e;
      SetValue(e, E::kStyle, style);
      SetValue(e, E::kBorderWidth, 30);
      SetValue(e, E::kBorderAmount, 100);
      const Pixels out = Render(e, a);
      for (const Pixels& other : outs) EXPECT_NE(out, other) << style << " deep " << deep;
      outs.push_back(out);
      // Far from the seam as without a border; at the seam not.
      // (The emboss's middle lies a step below 128: flat areas shift by up to 2 levels.)
      const int slack = style == 3 ? (deep ? 2 * 257 : 2) : 0;
      // Columns 20 and 220 lie 100 pixels from the seam, and rows 10 to 29 keep clear of the top
      // and bottom edges, so a border has no reason to reach these samples.
      for (int y = 10; y < 30; ++y)
        for (int x : {20, 220})
          for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::abs(out.At(x, y, c) - base.At(x, y, c)), slack) << style << ' ' << x << " deep " << deep;
      bool seam = false;
      for (int x = 114; x < 126; ++x)
        for (int c = 0; c < 3; ++c) seam = seam || out.At(x, 20, c) != base.At(x, 20, c);
      EXPECT_TRUE(seam) << style << " deep " << deep;
    }
  }
}

// Two bands only, a sharp seam: the border is opaque on it.
void SharpBands(E& e) {
  SetValue(e, E::kCcir, 0);
  SetValue(e, E::kBlur, 0);
  SetValue(e, E::kAntiAlias, 0);
  // At level 100 a band step of 512 leaves each channel just two values, which makes the step at
  // the seam as large as it can be.
  for (int id : {E::kLevel1, E::kLevel2, E::kLevel3}) SetValue(e, id, 100);
  SetValue(e, E::kBorderWidth, 30);
  SetValue(e, E::kBorderAmount, 100);
}

TEST(ZazurOrara, DarkAndLightBordersAndTheirColours) {
  for (bool deep : {false, true}) {
    const Pixels a = Halves(deep);
    const int top = deep ? 65535 : 255;
    E none, dark, light, coloured, alone;
    for (E* e : {&none, &dark, &light, &coloured, &alone}) SharpBands(*e);
    SetValue(dark, E::kStyle, 1);
    SetValue(light, E::kStyle, 2);
    SetValue(coloured, E::kStyle, 4);
    SetValue(alone, E::kStyle, 5);
    SetValue(coloured, E::kColour, 0x4080C0);  // red C0, green 80, blue 40
    SetValue(alone, E::kColour, 0x4080C0);
    const Pixels base = Render(none, a), d = Render(dark, a), l = Render(light, a), c = Render(coloured, a),
                 t = Render(alone, a);
    int darker = 0, lighter = 0, painted = 0, opaque = 0;
    // A dark border may not brighten a single sample in this strip, nor a light one darken it. The
    // counts guard against the other failure, a border that draws nothing and so passes the
    // comparisons.
    for (int x = 110; x < 130; ++x) {
      for (int k = 0; k < 3; ++k) {
        EXPECT_LE(d.At(x, 20, k), base.At(x, 20, k)) << x;
        EXPECT_GE(l.At(x, 20, k), base.At(x, 20, k)) << x;
        darker += d.At(x, 20, k) < base.At(x, 20, k);
        lighter += l.At(x, 20, k) > base.At(x, 20, k);
      }
      // The low byte of the colour is red, which is sample 2, so 0x4080C0 reads C0, 80, 40 for
      // samples 2, 1, 0. At 16 bits C0 becomes 192 x 257 = 49344. An exact match needs a fully
      // opaque border pixel.
      painted += c.At(x, 20, 2) == 0xC0 * top / 255 && c.At(x, 20, 1) == 0x80 * top / 255 &&
                 c.At(x, 20, 0) == 0x40 * top / 255;
      opaque += t.At(x, 20, 3) == top;
      EXPECT_EQ(t.At(x, 20, 2), 0xC0 * top / 255);
      EXPECT_EQ(t.At(x, 20, 0), 0x40 * top / 255);
    }
    EXPECT_GT(darker, 0) << deep;
    EXPECT_GT(lighter, 0) << deep;
    EXPECT_GT(painted, 0) << deep;
    EXPECT_GT(opaque, 0) << deep;
  }
}

TEST(ZazurOrara, BorderOnlyDrawsOverTheSource) {
  const Pixels a = Halves(false);
  E e;
  SetValue(e, E::kCcir, 0);
  SetValue(e, E::kStyle, 4);
  SetValue(e, E::kBorderOnly, 1);
  SetValue(e, E::kBlur, 0);  // a sharp seam: two bands, an opaque border
  SetValue(e, E::kBorderAmount, 100);
  SetValue(e, E::kBorderWidth, 30);
  const Pixels out = Render(e, a);
  for (int y = 5; y < 35; ++y)
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(out.At(20, y, c), 30);  // not posterized
      EXPECT_EQ(out.At(220, y, c), 220);
    }
  int blue = 0;
  // The default colour 0xFF0000 has its red in the low byte, so it is pure blue: sample 0 at 255
  // and sample 2 at 0. Neither flat half (30 and 220) can give that pair.
  for (int x = 114; x < 126; ++x) blue += out.At(x, 20, 0) == 255 && out.At(x, 20, 2) == 0;
  EXPECT_GT(blue, 0);  // the blue border over the seam
}

TEST(ZazurOrara, SourceLayersEachTheirOwn) {
  for (bool deep : {false, true}) {
    const Pixels a = Card(48, 36, deep, 10);
    E none;
    // The render without a layer is the first entry, so the loop checks each layer against that
    // one as well as against the earlier layers.
    std::vector<Pixels> outs{Render(none, a)};
    for (int add = 1; add <= 6; ++add) {
      E e;
      SetValue(e, E::kAdd, add);
      SetValue(e, E::kAddAmount, 80);
      const Pixels out = Render(e, a);
      for (const Pixels& other : outs) EXPECT_NE(out, other) << add << " deep " << deep;
      outs.push_back(out);
    }
    E zero;  // no amount, no layer
    SetValue(zero, E::kAdd, 3);
    SetValue(zero, E::kAddAmount, 0);
    EXPECT_EQ(Render(zero, a), outs[0]);
  }
}

TEST(ZazurOrara, BlendModesAndAntiAliasing) {
  const Pixels a = Card(48, 36, false, 11);
  E none;
  std::vector<Pixels> outs{Render(none, a)};
  for (int blend = 1; blend <= 9; ++blend) {
    E e;
    SetValue(e, E::kBlend, blend);
    SetValue(e, E::kBlendAmount, 70);
    outs.push_back(Render(e, a));
  }
  // Ten pictures, no blend and nine modes, make 45 pairs. Two menu entries that led to the same
  // formula would show as an equal pair.
  for (size_t i = 1; i < outs.size(); ++i)
    for (size_t j = 0; j < i; ++j) EXPECT_NE(outs[i], outs[j]) << i << ' ' << j;
  E outside;  // a stored mode beyond the menu blends nothing
  SetValue(outside, E::kBlend, 10);
  SetValue(outside, E::kBlendAmount, 70);
  EXPECT_EQ(Render(outside, a), outs[0]);
  // Anti-aliasing softens the band edges; fine bands (level 10: t = 0.01) are left alone.
  E off;
  SetValue(off, E::kAntiAlias, 0);
  EXPECT_NE(Render(off, a), outs[0]);
  E fine, fineOff;
  for (E* e : {&fine, &fineOff})
    for (int id : {E::kLevel1, E::kLevel2, E::kLevel3}) SetValue(*e, id, 10);
  SetValue(fineOff, E::kAntiAlias, 0);
  EXPECT_EQ(Render(fine, a), Render(fineOff, a));
  // The coarsest of the three levels decides.
  for (E* e : {&fine, &fineOff}) SetValue(*e, E::kLevel2, 60);
  EXPECT_NE(Render(fine, a), Render(fineOff, a));
}

TEST(ZazurOrara, ClipTrimsColumnsAndFieldRows) {
  const Pixels a = Card(40, 30, false, 12);
  for (int fieldFlags : {3, 1}) {
    E clipped;
    Plain(clipped);
    SetValue(clipped, E::kClip, 2);
    RenderOptions o;
    o.fieldFlags = fieldFlags;
    // A field holds every second row of the frame, so a clip of 2 frame rows is 1 row of a field,
    // and 30 rows become 15. The columns are not halved and stay at 2.
    const int rows = fieldFlags == 3 ? 2 : 1, height = fieldFlags == 3 ? 30 : 15;
    E none;
    Plain(none);
    const Pixels reference = Render(none, a, o), out = Render(clipped, a, o);
    EXPECT_EQ(out, Refilled(a, 2, fieldFlags)) << fieldFlags;
    EXPECT_TRUE(InnerEqual(out, reference, 2, rows, height)) << fieldFlags;
    // One column or one row further out must already differ from the unclipped render. Together
    // with the equality above, this fixes the clip at exactly its stated size in both directions.
    EXPECT_FALSE(InnerEqual(out, reference, 1, rows, height)) << fieldFlags;
    EXPECT_FALSE(InnerEqual(out, reference, 2, rows - 1, height)) << fieldFlags;
  }
}

TEST(ZazurOrara, CompareSplitWithHostFlags) {
  const Pixels a = Card(40, 30, false, 13);
  E e;
  SetValue(e, E::kCompare, 1);
  SetValue(e, E::kCcir, 0);
  RenderOptions host;
  host.hostFlags = 0x100;
  // The compare switch is on in both renders, but the split appears only with the host flag.
  // Without it the effect covers the whole picture, which makes that render the reference for the
  // right half.
  const Pixels plain = Render(e, a), split = Render(e, a, host);
  EXPECT_NE(plain, a);
  for (int y = 0; y < 30; ++y) {
    for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(split.At(5, y, c) - a.At(5, y, c)), 1);
    // Column 5 lies in the half that shows the source and column 30 in the half that shows the
    // effect. The source half may be off by one level.
    EXPECT_EQ(split.At(30, y, 1), plain.At(30, y, 1));
  }
}

// Committed renders of each stage, at 8 and 16 bits (fields: one field buffer).
TEST(ZazurOrara, EachStageRendersAsCommitted) {
  struct Row {
    const char* stage;
    // Pairs of parameter id and value, applied over the defaults. A row therefore runs the default
    // stages too, and a change in one of those alters many hashes at once.
    std::vector<std::pair<int, double>> settings;
    int fieldFlags;
    uint32_t hash8, hash16;
  } rows[] = {
      {"defaults", {}, 3, 0x1E251087, 0x15299E4E},
      {"edge-preserving blur", {{2, 1}, {1, 40}}, 3, 0x6642130B, 0xCADB234D},
      {"edge-preserving blur on a field", {{2, 1}, {1, 15}}, 1, 0x5F0F2C1B, 0xF24564FF},
      {"pre-blur on a field", {{1, 30}}, 2, 0xB76EA069, 0xBF401DD7},
      {"soften", {{14, 40}}, 3, 0x2C816CDC, 0x9487BA82},
      {"dark border", {{15, 1}, {19, 40}}, 3, 0x78566FBA, 0x47BDDA56},
      {"light border only", {{15, 2}, {19, 40}, {17, 1}}, 3, 0xBF5C533C, 0x5B86C74A},
      {"embossed border, softened", {{15, 3}, {19, 40}, {14, 30}}, 3, 0xADEF27A7, 0x0B38C6C3},
      {"coloured border", {{15, 4}, {19, 40}, {16, 0x4080C0}}, 3, 0xEB772FBC, 0x068C8EDD},
      {"transparent border", {{15, 5}, {19, 40}}, 3, 0xA60608AD, 0x5283E7AD},
      {"restored details", {{21, 1}, {23, 70}}, 3, 0x6BD12D06, 0x64BEFAB4},
      {"embossed source", {{21, 2}}, 3, 0xF6D5353B, 0x68A75EF2},
      {"colour edges 2-way", {{21, 3}}, 3, 0x2EFDE877, 0x45875507},
      {"colour edges 4-way", {{21, 4}}, 3, 0x5046465F, 0x8201ACE8},
      {"black edges 2-way", {{21, 5}}, 3, 0x9CB83BEC, 0x4009330B},
      {"black edges 4-way", {{21, 6}, {23, 0}}, 3, 0x5FCFCDA8, 0xC69A02FC},
      {"lighter", {{25, 2}, {24, 60}}, 3, 0xC46893E1, 0x67F5A5D9},
      {"darker", {{25, 3}, {24, 60}}, 3, 0xF9CC9E68, 0x5D9922DD},
      {"add", {{25, 4}, {24, 60}}, 3, 0xFC397937, 0x57C9232D},
      {"colour dodge", {{25, 9}, {24, 60}}, 3, 0xE690AFDE, 0x5740E43E},
      {"jitter in XYZ", {{3, 4}, {10, 50}, {11, 20}}, 3, 0x1844FEC5, 0xF29EF5AB},
      {"offsets in HLS", {{3, 2}, {7, -40}, {8, 30}, {9, 70}}, 3, 0xB4B840AD, 0xCF6B0185},
  };
  for (const Row& r : rows)
    for (bool deep : {false, true}) {
      E e;
      for (const auto& [id, value] : r.settings) SetValue(e, id, value);
      RenderOptions o;
      o.fieldFlags = r.fieldFlags;
      // The hash covers the whole render, so it also depends on the card and its seed 21. A change
      // to the card or to the hash function would make all rows fail without the effect having
      // changed.
      const uint32_t h = Hash(Render(e, Card(64, 48, deep, 21), o));
      EXPECT_EQ(h, deep ? r.hash16 : r.hash8) << r.stage << (deep ? " 16-bit" : " 8-bit") << std::hex << " 0x" << h;
    }
}

TEST(ZazurOrara, ColourKeysInterpolateByteWise) {
  E e;
  const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 255}, red[4] = {255, 0, 0, 255};
  uint8_t out[4] = {};
  // The two weights add up to 256: 255 - w for the first key and w + 1 for the second, with w =
  // trunc(progress x 255). Progress 0.5 gives 128 and 128, progress 0 gives 255 and 1, progress 1
  // gives 0 and 256. The start therefore comes out one short, 254 for 255, while the end is exact.
  EXPECT_EQ(e.InterpolateSpecial(16, 0.5, black, kFxInterpStraight, white, kFxInterpStraight, out), 1);
  EXPECT_EQ(fx::le::U32(out), 0x7F7F7F7Fu);  // w 127: (255 x 128) >> 8
  EXPECT_EQ(e.InterpolateSpecial(16, 0.0, red, kFxInterpStraight, black, kFxInterpStraight, out), 1);
  EXPECT_EQ(fx::le::U32(out), 0xFE0000FEu);  // (255 x 255 + 0) >> 8 = 254
  EXPECT_EQ(e.InterpolateSpecial(16, 1.0, black, kFxInterpStraight, red, kFxInterpStraight, out), 1);
  EXPECT_EQ(fx::le::U32(out), 0xFF0000FFu);
  uint8_t untouched[4] = {9, 9, 9, 9};
  // Another parameter's id or a null key is answered with 0, and the caller's four bytes must then
  // stay as they were.
  EXPECT_EQ(e.InterpolateSpecial(15, 0.5, black, 0, white, 0, untouched), 0);
  EXPECT_EQ(e.InterpolateSpecial(16, 0.5, black, 0, nullptr, 0, untouched), 0);
  EXPECT_EQ(untouched[3], 9);
}

TEST(ZazurOrara, LockedSlidersFollowTheMovedOne) {
  E e;
  SetValue(e, E::kLevel1, 60);
  SetValue(e, E::kOffset2, -40);
  // The answer is 1 with the lock off as well, so it tells that the command was handled, not that
  // sliders followed. Level 2 stays at its default of 30.
  EXPECT_EQ(e.OnControlCommand(E::kLevel1), 1);  // unlocked: nothing follows
  EXPECT_EQ(GetDouble(e, E::kLevel2), 30);
  SetValue(e, E::kLockLevels, 1);
  EXPECT_EQ(e.OnControlCommand(E::kOffset2), 1);  // the offsets are not locked
  EXPECT_EQ(GetDouble(e, E::kOffset1), 0);
  EXPECT_EQ(e.OnControlCommand(E::kLevel1), 1);
  EXPECT_EQ(GetDouble(e, E::kLevel2), 60);
  EXPECT_EQ(GetDouble(e, E::kLevel3), 60);
  SetValue(e, E::kLevel3, 45);  // the last of the trio leads too
  EXPECT_EQ(e.OnControlCommand(E::kLevel3), 1);
  EXPECT_EQ(GetDouble(e, E::kLevel1), 45);
  EXPECT_EQ(GetDouble(e, E::kOffset1), 0);
  SetValue(e, E::kLockOffsets, 1);
  EXPECT_EQ(e.OnControlCommand(E::kOffset2), 1);
  EXPECT_EQ(GetDouble(e, E::kOffset1), -40);
  EXPECT_EQ(GetDouble(e, E::kOffset3), -40);
  // The two locks are independent: carrying an offset over leaves the levels at the 45 set before.
  EXPECT_EQ(GetDouble(e, E::kLevel1), 45);

  // Keyframed sliders: the current key, at the editor's progress, into the other two.
  E k;
  SetValue(k, E::kLockLevels, 1);
  for (int id : {E::kLevel1, E::kLevel2, E::kLevel3}) AddKey(k, id, 0.25, 40);
  // Level 2 now has three keys, index 0 and the two added ones, while the other levels have two.
  // The command has to create their third key at time 0.5, not merely change a value.
  AddKey(k, E::kLevel2, 0.5, 80);
  k.SetFrameCount(101);
  ASSERT_TRUE(k.SetCurrentKey(E::kLevel2, 2));
  k.SetProgress(0.5);
  EXPECT_EQ(k.OnControlCommand(E::kLevel2), 1);
  for (int id : {E::kLevel1, E::kLevel3}) {
    ASSERT_EQ(k.GetKeyCount(id), 3) << id;
    CFxKeyPoint point;
    ASSERT_TRUE(k.GetKeyPoint(id, 2, point));
    EXPECT_EQ(point.time, 0.5);
    EXPECT_EQ(point.value, 80);
  }
  // Sliders outside the two trios answer 0, including the random one, which has no partners to
  // follow it.
  EXPECT_EQ(k.OnControlCommand(E::kBlur), 0);
  EXPECT_EQ(k.OnControlCommand(E::kRandom), 0);
}

TEST(ZazurOrara, ChannelLabelsAndPicturesFollowTheModel) {
  FakeEditor editor;
  auto e = Make(7);
  ASSERT_EQ(e->CreateControls(PaneHandle(9), 0, 0), 1);
  struct Case {
    int model, order;
    const char* letters;  // channels of 4, 5, 6 and of 7, 8, 9
    int pictures[6];
  } cases[] = {
      {0, 0, "RGB", {268, 272, 285, 280, 413, 414}}, {0, 1, "RGB", {268, 272, 285, 280, 413, 414}},
      {1, 0, "HSV", {343, 282, 279, 415, 417, 418}}, {1, 1, "HVS", {343, 279, 282, 415, 418, 417}},
      {2, 1, "HLS", {343, 288, 282, 415, 416, 417}}, {3, 0, "YUV", {345, 412, 279, 420, 419, 418}},
      {3, 1, "UYV", {412, 345, 279, 419, 420, 418}}, {4, 0, "XYZ", {344, 345, 287, 421, 420, 422}},
      {9, 0, "XYZ", {344, 345, 287, 421, 420, 422}},  // held to the last model
      {-3, 1, "RGB", {268, 272, 285, 280, 413, 414}},
  };
  for (const Case& c : cases) {
    // The value is set without telling the controls, so labels and pictures are stale until the
    // notification below. That call answers 0 and still has to refresh them.
    SetValue(*e, E::kModel, c.model);
    SetValue(*e, E::kOrder, c.order);
    EXPECT_EQ(e->OnControlNotify(2, 0), 0);
    for (int i = 0; i < 6; ++i) {
      const int id = E::kLevel1 + i;
      EXPECT_EQ(editor.recorder.Find(id)->picture, c.pictures[i]) << c.model << ' ' << c.order << " id " << id;
      // Levels and offsets share the three letters, hence i % 3: i = 4 under HSV with the order
      // set is the second offset and reads V.
      const std::string label =
          std::string("Posterization > ") + c.letters[i % 3] + (i < 3 ? " Level" : " Offset");
      EXPECT_EQ(e->GetParamLabel(id), label) << c.model << ' ' << c.order;
    }
  }
  EXPECT_STREQ(e->GetParamLabel(E::kBlur), "Main > Pre-blur");
  EXPECT_STREQ(e->GetParamLabel(E::kSoften), "Main > Soften");
  SetValue(*e, E::kModel, 2);
  // A command on the order control refreshes too: the picture of id 5 becomes 288, as in the HLS
  // row above.
  EXPECT_EQ(e->OnControlCommand(E::kOrder), 1);
  EXPECT_EQ(editor.recorder.Find(5)->picture, 288);
  Ids handled;
  for (int id = 0; id <= 36; ++id)
    if (e->HandlesParamChange(id)) handled.push_back(id);
  EXPECT_EQ(handled, (Ids{3, 4, 5, 6, 7, 8, 9, 27}));
}

TEST(ZazurOrara, CompareSwitchToggles) {
  E e;
  EXPECT_EQ(e.OnControlNotify(28, 0), 1);
  EXPECT_EQ(GetInt(e, E::kCompare), 1);
  EXPECT_EQ(e.OnControlNotify(28, 0), 1);
  EXPECT_EQ(GetInt(e, E::kCompare), 0);
  // An id that is not a switch is left unhandled and answers 0.
  EXPECT_EQ(e.OnControlNotify(27, 0), 0);
}

// ---------------------------------------------------------------- tables

TEST(ZazurOrara, Answers) {
  auto e = Make(7);  // its texts are checked with the other effects' texts
  EXPECT_EQ(e->GetEffectType(), 7);
  EXPECT_EQ(e->GetBlockVersion(), 1);
  EXPECT_EQ(e->CanChooseSettings(), 1);
  EXPECT_EQ(e->CanKeyframe(), 1);
  EXPECT_EQ(e->GetCurveParamID(), 0);
  EXPECT_EQ(e->NeedsSourceUpdate(), 0);
  EXPECT_EQ(e->CanIncludeVesker(), 0);
  EXPECT_EQ(e->Reserved17(), 0);
  EXPECT_EQ(e->Reserved34(), 1);
  const int panel[5] = {-1, 0, 1, 2, 3}, sizes[5] = {0, 228, 460, 222, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(e->GetPanelSize(panel[i]), sizes[i]);
  Ids titles;
  // A section title is its number with the top bit set, so the cast gives a negative int that
  // cannot collide with a parameter id.
  for (int n = 4; n <= 10; ++n)
    if (e->IsSectionPresetControl(static_cast<int>(0x80000000u | n))) titles.push_back(n);
  EXPECT_EQ(titles, (Ids{6, 7, 8}));
  SetValue(*e, 34, 1);
  SetValue(*e, 36, 1);
  EXPECT_EQ(e->GetFieldOptions(), 7);  // 35 is set by default
  SetValue(*e, 35, 0);
  // Clearing 35 takes 2 off the sum, so that parameter stands for bit 1, and 34 and 36 share bits
  // 0 and 2.
  EXPECT_EQ(e->GetFieldOptions(), 5);
}

TEST(ZazurOrara, ParameterTable) {
  auto e = Make(7);
  // Second graph colours by kind (the whole table is in the pattern's test).
  const std::pair<int, uint32_t> colours[] = {{1, 0xff800080}, {2, 0xff800080}, {16, 0xff604080}, {26, 0xff808000}};
  for (const auto& [id, colour] : colours) EXPECT_EQ(e->FindParam(id)->GetGraphColor2(), colour) << id;
  // Flags and ranges: sliders clamped 0..100, offsets -100..100, the colour a toggle without a clamp.
  struct Range {
    int id, flags;
    double clampMin, clampMax, limitMin, limitMax;
  } ranges[] = {{1, FxKeyLerp, 0, 100, -5, 105}, {19, FxKeyLerp, 0, 100, -5, 105}, {7, FxKeyLerp, -100, 100, -105, 105},
                {9, FxKeyLerp, -100, 100, -105, 105}};
  for (const Range& r : ranges) {
    CFxParam* p = e->FindParam(r.id);
    double lo, hi;
    ASSERT_TRUE(p->GetClampRange(lo, hi)) << r.id;
    EXPECT_EQ(lo, r.clampMin) << r.id;
    EXPECT_EQ(hi, r.clampMax) << r.id;
    p->GetLimits(lo, hi);
    EXPECT_EQ(lo, r.limitMin) << r.id;
    EXPECT_EQ(hi, r.limitMax) << r.id;
    p->GetViewRange(lo, hi);
    EXPECT_EQ(hi, r.limitMax) << r.id;
    EXPECT_EQ(p->GetFlags(), r.flags) << r.id;
  }
  CFxParam* colour = e->FindParam(16);
  double lo = 1, hi = 1;
  EXPECT_FALSE(colour->GetClampRange(lo, hi));
  EXPECT_TRUE(colour->IsToggle());
  EXPECT_EQ(colour->GetFlags(), FxKeyLerp);
  EXPECT_EQ(colour->GetValueSize(), 4);
  EXPECT_EQ(e->FindParam(3)->GetFlags(), 0);
  EXPECT_STREQ(e->FindParam(26)->GetLabel(), "Limit Colors To CCIR Levels");
  EXPECT_STREQ(e->FindParam(23)->GetName(), "Effect");
}

TEST(ZazurOrara, KeyableParametersInListOrder) {
  auto e = Make(7);
  int list[128], count = -1;
  EXPECT_EQ(e->GetKeyableParams(list, count, 1), 25);
  // Id 14 comes last although its number is lower: the order is that of the effect's own list, so
  // sorting by id would break this.
  EXPECT_EQ(Ids(list, list + count),
            (Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 14}));
  EXPECT_EQ(e->GetKeyableParams(list, count, 4), 0);
  EXPECT_EQ(e->GetKeyableParams(list, count, 0), 0);
  EXPECT_EQ(e->GetKeyableParams(nullptr, count, 1), 0);
}

TEST(ZazurOrara, ImportExportRows) {
  FakeEditor editor;
  auto e = Make(7);
  int ids[128], count = -1;
  // Plays the user who clears one row before confirming. Soften is id 14, so exactly that id has
  // to be missing from the result; the remaining ids follow the order of their groups, not their
  // numbers.
  editor.settingsUser = [](fxeditor::FxSettingsItem* items, int n) {
    for (int i = 0; i < n; ++i)
      if (items[i].kind == 9 && std::strcmp(items[i].text, "Soften") == 0) *items[i].value = 0;
  };
  ASSERT_EQ(e->ImportExportSettings(ids, count, 0), 1);
  EXPECT_EQ(Ids(ids, ids + count), (Ids{1, 2, 20, 3, 27, 4, 5, 6, 7, 8, 9, 15, 16, 17, 18, 19, 24, 25, 21, 22, 23,
                                        10, 11}));
  std::ostringstream rows;
  for (const auto& it : editor.settingsItems)
    rows << it.kind << ' ' << it.x << ',' << it.y << ' ' << it.width << 'x' << it.height << ' ' << it.text << ';';
  EXPECT_EQ(rows.str(),
            "6 8,11 96x18 Main;9 8,31 96x15 Pre-blur;9 8,47 96x15 Anti-aliasing;9 8,63 96x15 Model;"
            "9 8,79 96x15 Levels;9 8,95 96x15 Soften;6 108,11 96x18 Border;9 108,31 96x15 Offsets;"
            "9 108,47 96x15 Border;6 108,63 96x18 Source;9 108,83 96x15 Blend;9 108,99 96x15 Add;"
            "9 108,115 96x15 Extras;");
  // A cancelled dialog and a null list both answer 0.
  editor.settingsAnswer = false;
  EXPECT_EQ(e->ImportExportSettings(ids, count, 0), 0);
  EXPECT_EQ(e->ImportExportSettings(nullptr, count, 0), 0);
}

TEST(ZazurOrara, HelpPages) {
  FakeEditor editor;
  auto e = Make(7);
  // The pane stands at x = 30, and the queries below add 30 to dx, so code that took x from the
  // window's edge would miss the button ranges.
  ASSERT_EQ(e->CreateControls(PaneHandle(9), 30, 0), 1);
  struct Case {
    int context, dx, y;
    const char* page;
  } cases[] = {
      {0, 0, 0, "help.htm"},          {1, 0, 0, "gz01.htm"},         {15, 0, 0, "gz01.htm"},
      {12, 0, 0, "bt01.htm"},         {3, 0, 0, "k01.htm"},          {4, 0, 0, "ws02.htm"},
      {0x10004, 0, 0, "ws01.htm"},    {9, 0, 0, "prefs01.htm"},      {7, 0, 0, nullptr},
      {8, 0, 0, nullptr},             {14, 0, 0, nullptr},           {17, 0, 0, nullptr},
      {0x1000008, 0, 0, "k01.htm"},   {0x2000001, 0, 0, "sfe01.htm"},
      {13, 122, 5, "gz01.htm"},       {13, 123, 5, "prefs01.htm"},   {13, 163, 5, "prefs01.htm"},
      {13, 164, 5, "gz01.htm"},       {13, 306, 5, "gz01.htm"},      {13, 307, 5, "prefs01.htm"},
      {13, 347, 5, "prefs01.htm"},    {13, 348, 5, "gz01.htm"},      {13, 130, 20, "gz01.htm"},
      {13, 0, 5, "gz01.htm"},         {13, -1, 5, nullptr},          {0x100000D, -1, 5, "k01.htm"},
  };
  for (const Case& c : cases) {
    char page[32] = "unchanged";
    // For context 13 the position decides: 123..163 and 307..347 near the top give the preferences
    // page, but at y = 20 they do not. Left of the pane there is no page, unless the high flag
    // 0x1000000 is set, which wins over the position.
    EXPECT_EQ(e->GetHelpPage(page, c.context, 30 + c.dx, c.y), c.page ? 1 : 0) << c.context << ' ' << c.dx;
    if (c.page) {
      EXPECT_STREQ(page, c.page) << c.context << ' ' << c.dx;
    }
  }
}

// Points the global program folder at an empty temporary one for the life of the object. The old
// value is copied before the constructor body overwrites it and is put back at the end, so later
// tests do not see the temporary path. Leftovers of an aborted run are removed first.
class ProgramFolder {
 public:
  ProgramFolder() : saved_(FxProgramFolder) {
    root_ = std::filesystem::temp_directory_path() / "fx_zazurorara";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    FxProgramFolder = root_.string();
  }
  ~ProgramFolder() {
    FxProgramFolder = saved_;
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;

 private:
  std::string saved_;
};

TEST(ZazurOrara, SectionPresetMenusRefreshTheChannelPictures) {
  FakeEditor editor;
  ProgramFolder folder;
  auto e = Make(7);
  HWND owner = PaneHandle(9);
  ASSERT_EQ(e->CreateControls(owner, 0, 0), 1);
  SetValue(*e, E::kModel, 3);  // not yet shown
  // Dismissing the menu answers 0, but the pictures must be refreshed all the same: 345 is the
  // first level's picture for YUV, the model set just above.
  EXPECT_EQ(e->SectionPresetMenu(static_cast<int>(0x80000007u), owner), 0);  // dismissed
  ASSERT_EQ(editor.menus.size(), 1u);
  EXPECT_EQ(editor.menus[0].folder, folder.root_.string() + "\\zazurorara\\section presets\\Border");
  EXPECT_EQ(editor.recorder.Find(E::kLevel1)->picture, 345);
  EXPECT_EQ(editor.tab->repaints, 1);
  EXPECT_EQ(e->SectionPresetMenu(static_cast<int>(0x80000008u), owner), 0);
  EXPECT_EQ(editor.menus[1].folder, folder.root_.string() + "\\zazurorara\\section presets\\Source");
  EXPECT_EQ(e->SectionPresetMenu(static_cast<int>(0x80000009u), owner), 0);
  // Section 9 is not one of the titles 6 to 8, so no third menu may open.
  EXPECT_EQ(editor.menus.size(), 2u);
}

TEST(ZazurOrara, DefaultsAndDefaultBlock) {
  std::vector<uint8_t> block(kFxParamBlockMax, 0);
  // The block is built without an effect object. Loading it must undo the 77 and bring back the
  // default level of 30.
  ASSERT_EQ(GetDefaultData(block.data(), 7), 1);
  auto e = Make(7);
  SetValue(*e, E::kLevel1, 77);
  e->LoadParamBlock(block.data(), nullptr, 0);
  EXPECT_EQ(GetDouble(*e, E::kLevel1), 30);
  // Without a default file ids 1 to 28 go back to their defaults, the editor's state stays.
  for (int id : {1, 16, 25, 28, 29, 31, 36}) SetValue(*e, id, 3);
  // The answer 0 tells that no file was loaded, yet the reset has taken place. Ids 29, 31 and 36
  // keep their 3 because they lie beyond 28.
  EXPECT_EQ(e->LoadDefaultSettings(nullptr, 0), 0);
  EXPECT_EQ(GetDouble(*e, 1), 10);
  EXPECT_EQ(GetInt(*e, 16), 0xFF0000);
  EXPECT_EQ(GetInt(*e, 25), 0);
  EXPECT_EQ(GetInt(*e, 28), 0);
  EXPECT_EQ(GetInt(*e, 29), 3);
  EXPECT_EQ(GetInt(*e, 31), 3);
  EXPECT_EQ(GetInt(*e, 36), 3);
}

}  // namespace
}  // namespace fxeffects::test
