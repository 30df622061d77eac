#include "mapfx/effects/slopes.h"

#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/tests/image_fixture.h"

namespace fxeffects::test {
namespace {

// The slopes by whole copies: the heights copied and blurred in place, the
// blurred copy copied again, each slope taken in place.
void PlainSlopes(CFxImage& heights, CFxImage& x, CFxImage& y, double blur, float extent, double sx, double sy) {
  CopyImage(x, heights);
  BlurHeights(x, blur, sx, sy, extent);
  CopyImage(y, x);
  x.DirectionalGradientGrid(static_cast<float>(sx / 3), 0.0f, 1);
  y.DirectionalGradientGrid(static_cast<float>(sy / 3), 0.25f, 1);
}

struct SlopeCase {
  int width, height, kind, depth;
  double blur;
};

// Random heights of odd sizes, with blurs of none (also at the threshold),
// a few taps and many; x and y hold other pixels of their format first, so
// a pixel left unwritten shows. The heights stay as they were.
TEST(Slopes, MatchTheSlopesOfWholeCopies) {
  const SlopeCase cases[] = {
      {1, 1, CFxImage::Gray, 16, 0.2},      {7, 5, CFxImage::Gray, 16, 0},
      {7, 5, CFxImage::Gray, 16, 0.00001},  // the blur's threshold: none
      {33, 9, CFxImage::Gray, 16, 0.2},     {37, 29, CFxImage::Gray, 16, 1},
      {37, 29, CFxImage::Gray, IPL_DEPTH_16S, 0.5}, {19, 11, CFxImage::Gray, 8, 0.5},
      {13, 7, CFxImage::Color, 16, 0.3},    {13, 7, CFxImage::Color, 8, 0.3},
  };
  for (const SlopeCase& c : cases) {
    for (double sx : {1.0, 8.0}) {
      CFxImage heights, x, y, plainX, plainY;
      fxtest::Make(heights, c.width, c.height, c.kind, c.depth);
      fxtest::Noise(heights, 11);
      const std::vector<uint8_t> before = fxtest::Bytes(heights);
      for (CFxImage* i : {&x, &y, &plainX, &plainY}) {
        fxtest::Make(*i, c.width, c.height, c.kind, c.depth);
        fxtest::Noise(*i, i == &x || i == &plainX ? 5 : 6);
      }
      Slopes(heights, x, y, c.blur, 1.0f, sx, sx * 0.75);
      PlainSlopes(heights, plainX, plainY, c.blur, 1.0f, sx, sx * 0.75);
      EXPECT_EQ(fxtest::Bytes(x), fxtest::Bytes(plainX)) << c.width << " x " << c.height << " blur " << c.blur;
      EXPECT_EQ(fxtest::Bytes(y), fxtest::Bytes(plainY)) << c.width << " x " << c.height << " blur " << c.blur;
      EXPECT_EQ(fxtest::Bytes(heights), before) << c.width << " x " << c.height;
    }
  }
}

// A gradient that reads its heights through ReadFrom against one taken in
// place on the heights themselves.
TEST(Slopes, ReadFromGivesTheInPlaceResult) {
  for (int depth : {16, 8}) {
    CFxImage heights, copy, to;
    fxtest::Make(heights, 23, 17, CFxImage::Gray, depth);
    fxtest::Noise(heights, 3);
    CopyImage(copy, heights);
    fxtest::Make(to, 23, 17, CFxImage::Gray, depth);
    fxtest::Noise(to, 4);
    ReadFrom(to, heights);
    to.DirectionalGradient(2.5f, 0.3f, 0.5f, 3.0f);
    copy.DirectionalGradient(2.5f, 0.3f, 0.5f, 3.0f);
    EXPECT_EQ(fxtest::Bytes(to), fxtest::Bytes(copy)) << depth;
  }
}

}  // namespace
}  // namespace fxeffects::test
