#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "lens/ellipse_lens.h"
#include "lens/render_lens.h"
#include "lens/tests/test_card.h"
#include "platform/imaging/tests/vector_paths.h"

namespace fx::lens {
namespace {

// Pixels RenderConicCore plots, collected through a mask target.
struct Plotted {
  int w, h;
  std::vector<uint8_t> mask;
  Plotted(int w_, int h_) : w(w_), h(h_), mask(static_cast<size_t>(w_ / 8) * h_, 0) {}
  ConicTarget Target() {
    ConicTarget t;
    t.plotCode = -1;
    t.width = w;
    t.height = h;
    t.stride = w / 8;
    t.pixels = mask.data();
    return t;
  }
  std::set<std::pair<int, int>> Points() const {
    std::set<std::pair<int, int>> s;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (mask[y * (w / 8) + x / 8] >> (x % 8) & 1) s.emplace(x, y);
    return s;
  }
};

std::set<std::pair<int, int>> Trace(double cx, double cy, double rx, double ry, double s, double c, bool cull = true,
                                    int w = 64, int h = 64) {
  Plotted p(w, h);
  LensRenderState st;
  RenderConicCore(st, RefractArgs{}, cx, cy, rx, ry, s, c, p.Target(), cull);
  return p.Points();
}

TEST(RenderConicCore, CircleStartsExactlyRadiusYFromTheCentre) {
  for (double ry : {8.0, 7.5, 20.0}) {
    const auto pts = Trace(20, 20, ry, ry, 0, 10);
    int top = 99, bottom = -1, left = 99, right = -1;
    for (auto [x, y] : pts) {
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      left = std::min(left, x);
      right = std::max(right, x);
    }
    EXPECT_EQ(bottom, static_cast<int>((40 + ry) * 0.5)) << ry;
    EXPECT_EQ(top, static_cast<int>((40 - ry) * 0.5)) << ry;
    if (ry == std::trunc(ry)) {
      EXPECT_EQ(right - 20, 20 - left) << ry;  // symmetric
    }
  }
}

TEST(RenderConicCore, ZeroRadiusPlotsTheCentreAlone) {
  const auto pts = Trace(12.7, 9.2, 0, 0, 0.3, 5);
  EXPECT_EQ(pts, (std::set<std::pair<int, int>>{{12, 9}}));
}

TEST(RenderConicCore, TurnedEllipseFollowsItsLongAxis) {
  auto extent = [](const std::set<std::pair<int, int>>& pts) {
    int x0 = 99, x1 = -1, y0 = 99, y1 = -1;
    for (auto [x, y] : pts) {
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
    return std::pair{x1 - x0, y1 - y0};
  };
  const double turn = 90 * 0.01745328888888889;
  const auto flat = extent(Trace(32, 32, 40, 20, 0, 3));
  const auto upright = extent(Trace(32, 32, 40, 20, 3 * std::sin(turn), 3 * std::cos(turn)));
  EXPECT_GT(flat.first, flat.second);
  EXPECT_GT(upright.second, upright.first);
  EXPECT_NEAR(upright.second, 40, 1);
  EXPECT_NEAR(upright.first, 20, 1);
}

TEST(RenderConicCore, SkippingEllipsesThatMissTheTargetChangesNothing) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> centre(-80, 110), radius(0, 160), angle(0, 6.3);
  int drawn = 0, empty = 0;
  for (int n = 0; n < 400; ++n) {
    const double a = radius(rng), b = a * std::uniform_real_distribution<double>(0.33, 1)(rng);
    const double t = angle(rng), len = std::uniform_real_distribution<double>(1, 50)(rng);
    const double cx = centre(rng), cy = centre(rng);
    const auto culled = Trace(cx, cy, a, b, len * std::sin(t), len * std::cos(t), true, 32, 24);
    const auto full = Trace(cx, cy, a, b, len * std::sin(t), len * std::cos(t), false, 32, 24);
    ASSERT_EQ(culled, full) << cx << " " << cy << " " << a << " " << b << " " << t;
    (full.empty() ? empty : drawn)++;
  }
  EXPECT_GT(drawn, 50);
  EXPECT_GT(empty, 50);
}

// A band of rows culls the rest of the walk: the points left in the band's
// rows are those of the whole walk there, for turned and upright ellipses (the
// upright ones start off the integer grid) and bands anywhere.
TEST(RenderConicCore, BandOfRowsKeepsEveryPointOfItsRows) {
  std::mt19937 rng(34);
  std::uniform_real_distribution<double> centre(-40, 70), radius(0, 90), angle(0, 6.3);
  std::uniform_int_distribution<int> row(-4, 28);
  int kept = 0;
  for (int n = 0; n < 600; ++n) {
    const double a = radius(rng), b = a * std::uniform_real_distribution<double>(0.33, 1)(rng);
    const double t = n % 4 == 0 ? 0 : angle(rng), len = std::uniform_real_distribution<double>(1, 50)(rng);
    const double cx = centre(rng), cy = centre(rng);
    int first = row(rng), end = row(rng);
    if (first > end) std::swap(first, end);
    Plotted band(32, 24);
    ConicTarget target = band.Target();
    target.rowFirst = first;
    target.rowEnd = end;
    LensRenderState st;
    RenderConicCore(st, RefractArgs{}, cx, cy, a, b, len * std::sin(t), len * std::cos(t), target, true);
    auto inRows = [&](const std::set<std::pair<int, int>>& pts) {
      std::set<std::pair<int, int>> in;
      for (auto p : pts)
        if (p.second >= first && p.second < end) in.insert(p);
      return in;
    };
    const auto expected = inRows(Trace(cx, cy, a, b, len * std::sin(t), len * std::cos(t), false, 32, 24));
    ASSERT_EQ(inRows(band.Points()), expected) << cx << " " << cy << " " << a << " " << b << " " << t << " rows " << first
                                       << ".." << end;
    kept += !expected.empty();
  }
  EXPECT_GT(kept, 100);
}

// A ring drawn strip by strip, each strip's quarters resumed where one walk
// over the frame first reached the strip, marks what the whole walk marks in
// the frame: random rings turned and upright (those start off the integer
// grid), squeezed, centres off the frame, strips of one row to more than the
// frame.
TEST(RenderConicStrips, ResumedWalksMarkTheWholeWalksPoints) {
  std::mt19937 rng(45);
  std::uniform_real_distribution<double> unit(0, 1);
  int kept = 0;
  for (int n = 0; n < 800; ++n) {
    const int w = 8 * (1 + static_cast<int>(unit(rng) * 8)), h = 1 + static_cast<int>(unit(rng) * 70);
    const int stripRows = n % 9 == 0 ? h + 3 : 1 + static_cast<int>(unit(rng) * (n % 2 ? 6 : 24));
    const double cx = (unit(rng) * 2 - 0.5) * w, cy = (unit(rng) * 2 - 0.5) * h;
    const double a = n % 17 == 0 ? 0 : unit(rng) * 3 * (w + h), b = a * (n % 5 == 0 ? 1 : 0.3 + 0.7 * unit(rng));
    const double turn = n % 4 == 0 ? 0 : unit(rng) * 6.3, len = 0.5 + unit(rng) * 40;
    Plotted strips(w, h);
    LensRenderState st;
    RenderConicStrips(st, RefractArgs{}, cx, cy, a, b, len * std::sin(turn), len * std::cos(turn), strips.Target(),
                      stripRows);
    const auto whole = Trace(cx, cy, a, b, len * std::sin(turn), len * std::cos(turn), false, w, h);
    ASSERT_EQ(strips.Points(), whole) << "case " << n << ": " << w << "x" << h << " strips of " << stripRows
                                      << " centre " << cx << "," << cy << " axes " << a << "," << b << " turn " << turn;
    kept += !whole.empty();
  }
  EXPECT_GT(kept, 300);
}

// Refracted in place, where the order of the plots shows, the resumed strips
// write the bytes the whole walk writes strip by strip.
TEST(RenderConicStrips, InPlaceRefractionMatchesTheWholeWalk) {
  std::mt19937 rng(46);
  std::uniform_real_distribution<double> unit(0, 1);
  for (int n = 0; n < 200; ++n) {
    const int w = 5 + static_cast<int>(unit(rng) * 60), h = 3 + static_cast<int>(unit(rng) * 50);
    const int stripRows = 1 + static_cast<int>(unit(rng) * 20);
    const double cx = (unit(rng) * 1.6 - 0.3) * w, cy = (unit(rng) * 1.6 - 0.3) * h;
    const double a = unit(rng) * 2 * (w + h), b = a * (0.3 + 0.7 * unit(rng));
    const double turn = n % 4 == 0 ? 0 : unit(rng) * 6.3, s = std::sin(turn), c = std::cos(turn);
    std::vector<uint8_t> whole(static_cast<size_t>(w) * h * 4);
    for (auto& v : whole) v = static_cast<uint8_t>(rng());
    std::vector<uint8_t> resumed = whole;
    RefractArgs ring;
    ring.kB = 0.6 + unit(rng);
    ring.kR = ring.kB * 0.97;
    ring.kG = ring.kB * 1.03;
    ring.addR = 9;
    ring.addB = -7;
    ring.originX = cx;
    ring.originY = cy;
    LensRenderState st;
    st.renderMode = n % 2 ? LensModeFiltered : LensModeNearest;
    auto target = [&](std::vector<uint8_t>& px) {
      ConicTarget t;
      t.plotCode = 1;
      t.width = w;
      t.height = h;
      t.stride = w * 4;
      t.pixels = px.data();
      t.source = px.data();
      return t;
    };
    for (int first = 0; first < h; first += stripRows) {
      ConicTarget t = target(whole);
      t.rowFirst = first;
      t.rowEnd = std::min(h, first + stripRows);
      RefractArgs band = ring;
      band.rowFirst = t.rowFirst;
      band.rowEnd = t.rowEnd;
      RenderConicCore(st, band, cx, cy, a, b, s, c, t);
    }
    RenderConicStrips(st, ring, cx, cy, a, b, s, c, target(resumed), stripRows);
    ASSERT_EQ(resumed, whole) << "case " << n << ": " << w << "x" << h << " strips of " << stripRows;
  }
}

// The rings' marks in t's rows as RenderConicCore sets them ring by ring.
std::vector<uint8_t> PlainRingMarks(ConicTarget t, double cx, double cy, const std::vector<double>& radii,
                                    double xScale, double yScale, double rotSin, double rotCos) {
  std::vector<uint8_t> plain(static_cast<size_t>(t.stride) * t.height, 0);
  t.pixels = plain.data();
  LensRenderState st;
  for (double r : radii)
    RenderConicCore(st, RefractArgs{}, cx, cy, r * xScale, r * yScale, rotSin, rotCos, t);
  for (int y = 0; y < t.height; ++y)
    if (y + t.offsetY < t.rowFirst || y + t.offsetY >= t.rowEnd)
      std::fill_n(plain.begin() + static_cast<size_t>(y) * t.stride, t.stride, 0);
  return plain;
}

// The same through MarkConicRings.
std::vector<uint8_t> RingMarks(ConicTarget t, double cx, double cy, const std::vector<double>& radii, double xScale,
                               double yScale, double rotSin, double rotCos, ConicMarking how) {
  std::vector<uint8_t> marks(static_cast<size_t>(t.stride) * t.height, 0);
  t.pixels = marks.data();
  MarkConicRings(cx, cy, radii.data(), static_cast<int>(radii.size()), xScale, yScale, rotSin, rotCos, t, how);
  return marks;
}

// Rings marked many quarters at a time set the bits RenderConicCore sets ring
// by ring, in the target's rows: random rings of ellipses and tori, turned and
// squeezed, centres off the mask, offset masks, bands of rows, tiny masks.
TEST(MarkConicRings, LanesMarkTheBitsOfThePlainWalk) {
  fxi::testing::OnEveryPath([] {
    std::mt19937 rng(43);
    std::uniform_real_distribution<double> unit(0, 1);
    int marked = 0;
    for (int n = 0; n < 500; ++n) {
      const int w = 8 * (1 + static_cast<int>(unit(rng) * (n % 5 == 0 ? 1 : 12)));
      const int h = 1 + static_cast<int>(unit(rng) * (n % 5 == 0 ? 6 : 90));
      ConicTarget t;
      t.plotCode = -1;
      t.width = w;
      t.height = h;
      t.stride = w / 8;
      t.offsetX = static_cast<int>(unit(rng) * 60) - 20;
      t.offsetY = static_cast<int>(unit(rng) * 60) - 20;
      if (n % 3 == 1) {
        t.rowFirst = t.offsetY + static_cast<int>(unit(rng) * (h + 4)) - 2;
        t.rowEnd = t.rowFirst + static_cast<int>(unit(rng) * (h + 2));
      }
      const double cx = t.offsetX + (unit(rng) * 1.6 - 0.3) * w, cy = t.offsetY + (unit(rng) * 1.6 - 0.3) * h;
      const double turn = n % 4 == 0 ? 0 : unit(rng) * 6.3, len = 0.5 + unit(rng) * 40;
      const double xScale = n % 6 == 0 ? 1 : 0.4 + 0.6 * unit(rng), yScale = n % 7 == 0 ? 1 : 0.4 + 0.6 * unit(rng);
      // A lens's rings from its rim inward, down to the centre or to a torus's
      // inner edge; a few extra rings of no size.
      const double outer = unit(rng) * 3 * (w + h), inner = n % 2 ? -1 : outer * unit(rng);
      std::vector<double> radii;
      for (double r = outer; r >= 0 && r > inner; r -= 1) radii.push_back(r);
      if (n % 10 == 0) radii.insert(radii.begin(), {0.0, -0.0});
      std::shuffle(radii.begin(), radii.end(), rng);
      const double s = len * std::sin(turn), c = len * std::cos(turn);
      const auto plain = PlainRingMarks(t, cx, cy, radii, xScale, yScale, s, c);
      ASSERT_EQ(RingMarks(t, cx, cy, radii, xScale, yScale, s, c, ConicMarking::kLanes), plain)
          << "case " << n << ": " << w << "x" << h << " at " << t.offsetX << "," << t.offsetY << " rows "
          << t.rowFirst << ".." << t.rowEnd << " centre " << cx << "," << cy << " radii " << inner << ".." << outer
          << " turn " << turn;
      ASSERT_EQ(RingMarks(t, cx, cy, radii, xScale, yScale, s, c, ConicMarking::kPlain), plain) << "plain, case " << n;
      marked += std::count(plain.begin(), plain.end(), 0) != static_cast<long>(plain.size());
    }
    EXPECT_GT(marked, 200);
  });
}

// Chosen rings against the plain walk: radii of 0, 1, 2, odd, fractional and
// huge (a box on a small piece of the rim), every lane busy or few rings,
// upright, turned a quarter, an eighth or a hair, squeezed either way, on
// masks the rings cross at their edges, in bands of rows, and far out.
TEST(MarkConicRings, ChosenRingsMarkTheBitsOfThePlainWalk) {
  struct Case {
    std::vector<double> radii;
    double cx, cy, turn, xScale, yScale;
    int w, h, offsetX, offsetY, rowFirst, rowEnd;
  };
  std::vector<double> many;
  for (double r = 301; r >= 0; r -= 1) many.push_back(r);
  const std::vector<double> huge = {40001, 40000.5, 39999, 39998};
  const Case cases[] = {
      {{0}, 10, 10, 0, 1, 1, 16, 16, 0, 0, INT_MIN, INT_MAX},
      {{1}, 10.5, 10.25, 0, 1, 1, 16, 16, 0, 0, INT_MIN, INT_MAX},
      {{2, 1, 0}, 10, 11, 0.3, 1, 0.5, 24, 20, 0, 0, INT_MIN, INT_MAX},
      {{3, 5, 7, 9, 11}, 20.75, 18.5, 0, 0.5, 1, 40, 40, 0, 0, INT_MIN, INT_MAX},
      {{2.5, 6.5, 9.25, 13.75}, 20, 20, 0, 1, 0.7, 40, 40, 0, 0, INT_MIN, INT_MAX},
      {many, 150, 140, 0, 1, 1, 320, 300, 0, 0, INT_MIN, INT_MAX},
      {many, 150, 140, 1.5707963267948966, 0.8, 1, 320, 300, 0, 0, INT_MIN, INT_MAX},
      {many, 150, 140, 0.7853981633974483, 1, 0.6, 200, 180, 40, 30, INT_MIN, INT_MAX},
      {many, 150, 140, 1e-9, 0.45, 1, 320, 300, -10, -20, 100, 117},
      {many, -40, 310, 2.8, 1, 1, 160, 200, 0, 0, INT_MIN, INT_MAX},
      {huge, 0, 0, 0, 1, 1, 64, 48, 19970, -20, INT_MIN, INT_MAX},
      {huge, 0, 0, 0.2, 1, 0.9, 64, 48, -16, 18060, INT_MIN, INT_MAX},
      {huge, 100, 100, 0.9, 0.7, 1, 96, 64, 8760, 11040, 11050, 11080},
      // Far from the origin: the columns or rows leave the lanes' range.
      {{7, 12.5, 30, 31}, 536871000, 40, 0.4, 1, 0.8, 64, 80, 536870990, 0, INT_MIN, INT_MAX},
      {{7, 12.5, 30, 31}, 40, 536871000, 0, 0.6, 1, 64, 80, 0, 536870990, INT_MIN, INT_MAX},
  };
  fxi::testing::OnEveryPath([&] {
    int n = 0;
    for (const Case& k : cases) {
      ConicTarget t;
      t.plotCode = -1;
      t.width = k.w;
      t.height = k.h;
      t.stride = k.w / 8;
      t.offsetX = k.offsetX;
      t.offsetY = k.offsetY;
      t.rowFirst = k.rowFirst;
      t.rowEnd = k.rowEnd;
      const double s = 2 * std::sin(k.turn), c = 2 * std::cos(k.turn);
      const auto plain = PlainRingMarks(t, k.cx, k.cy, k.radii, k.xScale, k.yScale, s, c);
      EXPECT_NE(std::count(plain.begin(), plain.end(), 0), static_cast<long>(plain.size())) << "case " << n;
      EXPECT_EQ(RingMarks(t, k.cx, k.cy, k.radii, k.xScale, k.yScale, s, c, ConicMarking::kLanes), plain)
          << "case " << n;
      ++n;
    }
  });
}

tLENSPARAMS Torus(double ringWidth) {
  tLENSPARAMS b = DefaultLensParams();
  b.shapeId = kShapeTorus;
  b.ringWidth = ringWidth;
  return b;
}

TEST(TorusLens, NoRingWidthLeavesTheFrame) {
  const int w = 48, h = 40;
  for (int mode : {0, 1}) {
    auto src = testing::TestCard(w, h);
    const auto card = src;
    std::vector<uint8_t> out(src.size(), 7);
    RenderLens(mode, 1, Torus(0), out.data(), src.data(), w, h);
    EXPECT_EQ(out, card) << mode;
    EXPECT_EQ(src, card) << mode;
  }
}

TEST(TorusLens, HoleShowsTheFrame) {
  const int w = 80, h = 80;
  auto src = testing::TestCard(w, h);
  const auto card = src;
  std::vector<uint8_t> torus(src.size()), ellipse(src.size());
  tLENSPARAMS b = Torus(0.4);
  b.shine = 0;  // no shading: the hole keeps the frame exactly
  RenderLens(1, 1, b, torus.data(), src.data(), w, h);
  b.shapeId = kShapeEllipse;
  RenderLens(1, 1, b, ellipse.data(), src.data(), w, h);
  const size_t centre = (40 * w + 40) * 4;
  EXPECT_EQ(std::memcmp(&torus[centre], &card[centre], 4), 0);
  EXPECT_NE(std::memcmp(&ellipse[centre], &card[centre], 4), 0);
  // On the ring both are glass.
  const size_t ring = (40 * w + 40 + 17) * 4;
  EXPECT_NE(std::memcmp(&torus[ring], &card[ring], 4), 0);
  // A full ring width leaves no hole.
  std::vector<uint8_t> full(src.size());
  RenderLens(1, 1, Torus(1), full.data(), src.data(), w, h);
  EXPECT_NE(std::memcmp(&full[centre + 8], &card[centre + 8], 4), 0);
}

}  // namespace
}  // namespace fx::lens

namespace fx::lens {
namespace {

// A mask cut to a window of the lens's box (offsets in subsamples, a whole
// pixel pair and row each) holds the same subsamples as the whole box's mask
// in that window.
TEST(RenderConicCore, WindowedMaskMatchesTheWholeBox) {
  std::mt19937 rng(5);
  for (int n = 0; n < 60; ++n) {
    const int box = 10 + static_cast<int>(rng() % 30);  // pixels
    const double cx = std::uniform_real_distribution<double>(0, 4.0 * box)(rng);
    const double cy = std::uniform_real_distribution<double>(0, 4.0 * box)(rng);
    const double r = std::uniform_real_distribution<double>(0, 8.0 * box)(rng);
    const double t = std::uniform_real_distribution<double>(0, 6.3)(rng);
    Plotted whole(8 * ((box + 1) / 2), 4 * box);
    const int i0 = static_cast<int>(rng() % ((box + 1) / 2)), j0 = static_cast<int>(rng() % box);
    const int pairs = (box + 1) / 2 - i0, rows = box - j0;
    std::vector<uint8_t> part(static_cast<size_t>(pairs) * 4 * rows, 0);
    ConicTarget window;
    window.plotCode = -1;
    window.width = pairs * 8;
    window.height = rows * 4;
    window.stride = pairs;
    window.pixels = part.data();
    window.offsetX = 8 * i0;
    window.offsetY = 4 * j0;
    LensRenderState st;
    for (double k = r; k >= 0; k -= 1) {
      RenderConicCore(st, RefractArgs{}, cx, cy, k, k * 0.6, 5 * std::sin(t), 5 * std::cos(t), whole.Target());
      RenderConicCore(st, RefractArgs{}, cx, cy, k, k * 0.6, 5 * std::sin(t), 5 * std::cos(t), window);
    }
    for (int y = 0; y < rows * 4; ++y)
      for (int x = 0; x < pairs * 8; ++x) {
        const int wx = x + 8 * i0, wy = y + 4 * j0;
        const bool a = whole.mask[wy * (whole.w / 8) + wx / 8] >> (wx % 8) & 1;
        const bool b = part[y * pairs + x / 8] >> (x % 8) & 1;
        ASSERT_EQ(a, b) << n << ": " << x << "," << y;
      }
  }
}

}  // namespace
}  // namespace fx::lens

namespace fx::lens {
namespace {

// Tint-only mode shows the lit source in place: with the light overhead the
// torus's figures sit on the ring's middle line, (Ri + R) / 4 pixels either
// side of the centre along the light direction; the hole shows the frame.
TEST(TorusLens, FiguresSitOnTheRingsMiddleLine) {
  const int w = 200, h = 100;
  std::vector<uint8_t> black(w * h * 4, 0), out(w * h * 4);
  for (size_t i = 0; i < black.size(); i += 4) black[i] = 255;
  tLENSPARAMS b = Torus(0.5);  // R = 100 half-pixels, Ri = 50: origins 37.5 pixels out
  b.lightElevation = 90;
  b.lightDirection = 0;
  b.highlightMode = 0;
  RenderLens(3, 1, b, out.data(), black.data(), w, h);
  auto red = [&](int x, int y) { return static_cast<int>(out[(y * w + x) * 4 + 1]); };
  int right = 100, left = 0;
  for (int x = 100; x < w; ++x)
    if (red(x, 50) > red(right, 50)) right = x;
  for (int x = 100; x >= 0; --x)
    if (red(x, 50) > red(left, 50)) left = x;
  EXPECT_NEAR(right, 137.5, 1);
  EXPECT_NEAR(left, 62.5, 1);
  EXPECT_GT(red(right, 50), 200);
  EXPECT_EQ(red(right, 50), red(200 - right, 50));
  EXPECT_LT(red(137, 70), 100);
  EXPECT_LT(red(100, 78), 100);
  EXPECT_EQ(red(100, 50), 0);  // the hole
}

}  // namespace
}  // namespace fx::lens
