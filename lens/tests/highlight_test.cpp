#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "lens/highlight.h"
#include "platform/imaging/tests/vector_paths.h"

namespace fx::lens {
namespace {

struct Buffer {
  int w, h;
  std::vector<uint8_t> px;
  Buffer(int w_, int h_, uint8_t alpha = 0, uint8_t colour = 40) : w(w_), h(h_), px(w_ * h_ * 4) {
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = alpha;
      px[i + 1] = px[i + 2] = px[i + 3] = colour;
    }
  }
  uint8_t* at(int x, int y) { return &px[(y * w + x) * 4]; }
  int Changed(const Buffer& o) const {
    int n = 0;
    for (size_t i = 0; i < px.size(); i += 4) n += std::memcmp(&px[i], &o.px[i], 4) != 0;
    return n;
  }
};

constexpr uint32_t kRed = 0x000000FF, kWhite = 0x00FFFFFF;

TEST(DrawHighlight, NothingForSizeZeroOrBelow) {
  Buffer b(8, 8), before = b;
  for (double size : {0.0, -1.0, std::nan("")})
    for (int kind : {0, 1, 4}) DrawHighlight(size, kWhite, 8, 8, 32, b.px.data(), 4, 4, 0, 100, kind);
  EXPECT_EQ(b.Changed(before), 0);
}

// A NaN strength, or a NaN turn of a star, adds no colour.
TEST(DrawHighlight, NaNStrengthOrTurnAddsNoColour) {
  for (int kind : {0, 1, 4}) {
    Buffer b(8, 8), before = b;
    DrawHighlight(2, kWhite, 8, 8, 32, b.px.data(), 4, 4, 0, std::nan(""), kind);
    if (kind == 1) DrawHighlight(2, kWhite, 8, 8, 32, b.px.data(), 4, 4, std::nan(""), 100, kind);
    for (size_t i = 0; i < b.px.size(); i += 4)
      for (int ch = 1; ch < 4; ++ch) ASSERT_EQ(b.px[i + ch], before.px[i + ch]) << kind;
  }
}

TEST(DrawHighlight, SquareOfCeilTwiceSizeRaisesAlphaEverywhere) {
  // Size 2.3: 5 rows and 5 columns, each pixel's alpha raised to its largest
  // colour byte even where the weight is 0.
  Buffer b(12, 12), before = b;
  DrawHighlight(2.3, kWhite, 12, 12, 48, b.px.data(), 5, 5, 0, 0, kHighlightHotSpot);
  EXPECT_EQ(b.Changed(before), 25);
  for (int y = 2; y < 7; ++y)
    for (int x = 2; x < 7; ++x) {
      EXPECT_EQ(b.at(x, y)[0], 40) << x << "," << y;
      EXPECT_EQ(b.at(x, y)[1], 40);  // strength 0: colours stay
    }
}

TEST(DrawHighlight, HotSpotFullAtTheCentreNothingAtTheCorners) {
  Buffer b(20, 20);
  DrawHighlight(4, kRed, 20, 20, 80, b.px.data(), 10, 10, 0, 100, kHighlightHotSpot);
  // Pixel (6, 6) is the corner (-1, -1); pixel (10, 10) the centre.
  EXPECT_EQ(b.at(10, 10)[1], 255);
  EXPECT_EQ(b.at(10, 10)[2], 40);
  EXPECT_EQ(b.at(6, 6)[1], 40);
  EXPECT_EQ(b.at(10, 10)[0], 255);
}

TEST(DrawHighlight, StarAndWindowFigures) {
  Buffer star(20, 20);
  DrawHighlight(4, kWhite, 20, 20, 80, star.px.data(), 10, 10, 0, 100, kHighlightStar1);
  EXPECT_EQ(star.at(10, 10)[1], 255);  // full at the centre
  EXPECT_EQ(star.at(12, 12)[1], 40);   // (0.5, 0.5) lies on the diagonal past 0.293
  EXPECT_EQ(star.at(6, 6)[1], 40);     // corner
  EXPECT_GT(star.at(11, 10)[1], 40);   // along the axis
  // A turn moves the star's points onto the diagonals.
  Buffer turned(20, 20);
  DrawHighlight(4, kWhite, 20, 20, 80, turned.px.data(), 10, 10, std::atan(1.0), 100, kHighlightStar1);
  EXPECT_GT(turned.at(12, 12)[1], 40);
  // A turn changes nothing but the star.
  for (int kind : {kHighlightHotSpot, kHighlightWindow}) {
    Buffer a(20, 20), c(20, 20);
    DrawHighlight(4, kWhite, 20, 20, 80, a.px.data(), 10, 10, 0, 100, kind);
    DrawHighlight(4, kWhite, 20, 20, 80, c.px.data(), 10, 10, 1.0, 100, kind);
    EXPECT_EQ(a.px, c.px) << kind;
  }
  Buffer win(40, 40);
  DrawHighlight(10, kWhite, 40, 40, 160, win.px.data(), 20, 20, 0, 100, kHighlightWindow);
  // Inside a pane: 40 + trunc(255 x 0.7f); the cross gap and the rim stay.
  EXPECT_EQ(win.at(15, 15)[1], 40 + static_cast<int>(255 * static_cast<double>(0.7f)));
  EXPECT_EQ(win.at(20, 15)[1], 40);
  EXPECT_EQ(win.at(15, 20)[1], 40);
  EXPECT_EQ(win.at(10, 15)[1], 40);
  int most = 0;
  for (size_t i = 0; i < win.px.size(); i += 4) most = std::max<int>(most, win.px[i + 1]);
  EXPECT_EQ(most, 40 + static_cast<int>(255 * static_cast<double>(0.7f)));
}

TEST(DrawHighlight, ClippedFigureKeepsItsPixelsInPlace) {
  for (int kind : {kHighlightHotSpot, kHighlightStar2, kHighlightWindow}) {
    Buffer whole(40, 40), part(12, 9);
    DrawHighlight(7.3, kWhite, 40, 40, 160, whole.px.data(), 3.4, 2.2, 0.3, 80, kind);
    DrawHighlight(7.3, kWhite, 12, 9, 48, part.px.data(), 3.4, 2.2, 0.3, 80, kind);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 12; ++x) EXPECT_EQ(std::memcmp(part.at(x, y), whole.at(x, y), 4), 0) << kind;
  }
  Buffer off(8, 8), before = off;
  DrawHighlight(3, kWhite, 8, 8, 32, off.px.data(), -20, 4, 0, 100, kHighlightHotSpot);
  DrawHighlight(3, kWhite, 8, 8, 32, off.px.data(), 4, 1e12, 0, 100, kHighlightHotSpot);
  EXPECT_EQ(off.Changed(before), 0);
}

// Every figure against the plain loop, pixel by pixel, on every vector path:
// random pixels (saturating colours, alphas above and below), odd widths,
// squares clipped on every side and cut into bands of rows, any turn,
// strengths past full and NaN strengths and turns.
TEST(DrawHighlight, FastFiguresMatchThePlainLoop) {
  fxi::testing::OnEveryPath([] {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> unit(0, 1);
    int changed = 0;
    for (int n = 0; n < 400; ++n) {
      const int w = 1 + static_cast<int>(unit(rng) * 37), h = 1 + static_cast<int>(unit(rng) * 20);
      Buffer plain(w, h);
      for (uint8_t& b : plain.px) b = static_cast<uint8_t>(rng());
      const Buffer start = plain;
      Buffer fast = plain;
      const double size = 0.3 + unit(rng) * 25, x = unit(rng) * (w + 20) - 10, y = unit(rng) * (h + 20) - 10;
      double turn = unit(rng) * 7 - 0.5, strength = unit(rng) * 300;
      if (n % 50 == 7) strength = std::nan("");
      if (n % 50 == 13) turn = std::nan("");
      const uint32_t colour = static_cast<uint32_t>(rng()) & 0xFFFFFF;
      const int kind = n % 5, rowFirst = n % 3 ? 0 : static_cast<int>(unit(rng) * h);
      const int rowEnd = n % 3 ? INT_MAX : rowFirst + static_cast<int>(unit(rng) * h);
      DrawHighlightPlain(size, colour, w, h, w * 4, plain.px.data(), x, y, turn, strength, kind, rowFirst, rowEnd);
      DrawHighlight(size, colour, w, h, w * 4, fast.px.data(), x, y, turn, strength, kind, rowFirst, rowEnd);
      ASSERT_EQ(fast.px, plain.px) << "case " << n << ": kind " << kind << ", " << w << "x" << h << ", size "
                                   << size << " at " << x << "," << y << " turn " << turn << " strength " << strength
                                   << " rows " << rowFirst << ".." << rowEnd;
      changed += kind >= kHighlightStar1 && kind <= kHighlightStar3 && plain.Changed(start) > 0;
    }
    EXPECT_GT(changed, 100);
  });
}

TEST(DrawHighlight, ColoursSaturate) {
  Buffer b(10, 10, 0, 250);
  DrawHighlight(3, kWhite, 10, 10, 40, b.px.data(), 5, 5, 0, 1000, kHighlightHotSpot);
  EXPECT_EQ(b.at(5, 5)[1], 255);
  Buffer c(10, 10, 0, 100), before(10, 10, 0, 100);
  DrawHighlight(3, kWhite, 10, 10, 40, c.px.data(), 5, 5, 0, -50, kHighlightHotSpot);
  for (size_t i = 0; i < c.px.size(); i += 4) EXPECT_EQ(c.px[i + 1], 100);
  // A light of one channel (0x00BBGGRR) saturates that byte alone, and the
  // alpha follows it.
  const struct {
    uint32_t colour;
    int byte;
  } kChannels[] = {{0x0000FF, 1}, {0x00FF00, 2}, {0xFF0000, 3}};
  for (const auto& k : kChannels)
    for (int kind : {kHighlightHotSpot, kHighlightStar1}) {
      Buffer d(10, 10, 0, 250);
      DrawHighlight(3, k.colour, 10, 10, 40, d.px.data(), 5, 5, 0, 1000, kind);
      for (int byte = 1; byte < 4; ++byte) EXPECT_EQ(d.at(5, 5)[byte], byte == k.byte ? 255 : 250) << byte;
      EXPECT_EQ(d.at(5, 5)[0], 255);
    }
}

TEST(WindowPaneWeight, FlatInsideFadingAtTheSides) {
  const double m = 0.1f, edge = 0.1;
  EXPECT_EQ(WindowPaneWeight(-0.5, -0.5, m, 0, 0, edge), static_cast<double>(0.7f));
  EXPECT_EQ(WindowPaneWeight(0.5, -0.5, m, 0, 0, edge), 0);
  EXPECT_EQ(WindowPaneWeight(0.5, 0.5, m, 1, 1, edge), static_cast<double>(0.7f));
  EXPECT_EQ(WindowPaneWeight(0.0, 0.5, m, 1, 1, edge), 0);  // in the gap
  const double xLow = 1 + m - 1;
  EXPECT_NEAR(WindowPaneWeight(xLow + edge / 2, 0.5, m, 1, 1, edge), 0.35, 1e-6);
}

TEST(ShadeSquare, AddsToColoursAndMagnitudeToAlphaInsideTheBuffer) {
  Buffer b(6, 6, 100, 20), before = b;
  ShadeSquare(b.px.data(), 6, 6, 24, -32.5, 1, 1, 2);  // x, y in -1 .. 2
  EXPECT_EQ(b.at(0, 0)[1], 0);
  EXPECT_EQ(b.at(0, 0)[0], 132);
  EXPECT_EQ(b.at(2, 2)[1], 0);
  EXPECT_EQ(b.at(3, 3)[1], 20);
  EXPECT_EQ(b.Changed(before), 9);
  Buffer c(6, 6), cb = c;
  ShadeSquare(c.px.data(), 6, 6, 24, 50, 3, 3, 0);
  EXPECT_EQ(c.Changed(cb), 0);
}

// The table path gives the bytes of the plain loop: amounts of both signs,
// fractional and far beyond the byte range, squares clipped on every side,
// random bytes, padded rows.
TEST(ShadeSquare, TableMatchesThePlainLoop) {
  std::mt19937 rng(3);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const double amounts[] = {-32.5, 50, 0, -0.4, 0.9999, 255.5, -300, 1e9, -1e9};
  for (int i = 0; i < 90; ++i) {
    const int w = pick(1, 30), h = pick(1, 20), stride = 4 * w + 4 * pick(0, 2);
    std::vector<uint8_t> px(static_cast<size_t>(h) * stride);
    for (uint8_t& v : px) v = static_cast<uint8_t>(pick(0, 255));
    std::vector<uint8_t> plain = px;
    const double amount = amounts[i % 9] + (i % 2 ? 0 : pick(-100, 100) / 7.0);
    const int cx = pick(-10, w + 10), cy = pick(-10, h + 10), half = pick(-1, 25);
    ShadeSquare(px.data(), w, h, stride, amount, cx, cy, half);
    ShadeSquarePlain(plain.data(), w, h, stride, amount, cx, cy, half);
    ASSERT_EQ(px, plain) << "case " << i;
  }
}

TEST(PlaceHighlight, CentreOnTheLightCircleAndKinds) {
  // Elevation 0: reach = radius; direction 0 puts the figure at origin + radius.
  Buffer b(40, 20), before = b;
  PlaceHighlight(b.px.data(), 40, 20, 160, 0, 100, 0, 10, 10, 15, 4, 1, 1, kRed, kHighlightStar3, 0);
  EXPECT_EQ(b.at(25, 10)[1], 255);
  EXPECT_EQ(b.at(10, 10)[1], 40);
  // Other kinds halve the size: hot spot of size 2 covers 4 x 4 pixels.
  Buffer h(40, 20), hb = h;
  PlaceHighlight(h.px.data(), 40, 20, 160, 0, 100, 0, 10, 10, 15, 4, 1, 1, kRed, kHighlightHotSpot, 0);
  EXPECT_EQ(h.Changed(hb), 16);
  // Kinds beyond 4 draw nothing; nor does a size of 0.
  Buffer n(40, 20), nb = n;
  PlaceHighlight(n.px.data(), 40, 20, 160, 0, 100, 0, 10, 10, 15, 4, 1, 1, kRed, 17, 0);
  PlaceHighlight(n.px.data(), 40, 20, 160, 0, 100, 0, 10, 10, 15, 0, 1, 1, kRed, 1, 0);
  EXPECT_EQ(n.Changed(nb), 0);
}

}  // namespace
}  // namespace fx::lens
