/*
 * Renders synthetic frames through the letterbox effect and checks which rows are bars and which
 * source rows show between them. Render loads a frame into an image buffer, runs the effect with
 * sanitised settings and stores the result into a second frame, leaving the input intact for
 * comparison. Positions are read from a ramp whose green byte is the row number, so an output row
 * tells where it came from. The interpolation helpers, presets and settings text are checked
 * directly, without a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "dxtplugins/singlefx/interpolation.h"
#include "dxtplugins/singlefx/letterbox.h"

namespace singlefx {
namespace {

struct Frame {
  int w, h;
  std::vector<uint8_t> px;
  Frame(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_) * h_ * 4) {
    // Opaque, distinct rows and columns, nothing black.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        p[0] = static_cast<uint8_t>(40 + (x * 7) % 200);
        p[1] = static_cast<uint8_t>(40 + (y * 3) % 200);
        p[2] = static_cast<uint8_t>(60 + ((x + y) % 150));
        p[3] = 255;
      }
  }
  // The pointer is into px, so it holds while the frame lives and px is not resized.
  const uint8_t* row(int y) const { return &px[static_cast<size_t>(y) * w * 4]; }
};

Frame Render(const Frame& in, const tLETTERBOXPROPS& props) {
  CImageBuffer buffer;
  // Copying the input gives the output its size; Store then overwrites the pixels.
  Frame out = in;
  EXPECT_TRUE(buffer.Load({in.px.data(), in.w * 4, in.w, in.h}));
  RenderLetterbox(buffer, SanitizeLetterbox(props));
  buffer.Store({out.px.data(), out.w * 4, out.w, out.h});
  return out;
}

// Takes the colour in memory order, blue first, and also requires alpha 255, so a bar that lost
// its opacity fails too.
bool RowIs(const Frame& f, int y, uint8_t b, uint8_t g, uint8_t r) {
  for (int x = 0; x < f.w; ++x) {
    const uint8_t* p = f.row(y) + x * 4;
    if (p[0] != b || p[1] != g || p[2] != r || p[3] != 255) return false;
  }
  return true;
}

TEST(Interpolation, LerpsClampAndTruncate) {
  EXPECT_EQ(LerpInt(0, 255, 0.5), 127);
  // Both directions give 127 because the finished value 127.5 is truncated. Truncating the change
  // instead would give 255 - 127 = 128 here.
  EXPECT_EQ(LerpInt(255, 0, 0.5), 127);
  EXPECT_EQ(LerpDouble(2, 4, -1), 2);
  EXPECT_EQ(LerpDouble(2, 4, 7), 4);
  EXPECT_EQ(LerpDouble(2, 4, 0.25), 2.5);
  // A NaN fraction counts as 0 and gives the start value.
  EXPECT_EQ(LerpDouble(2, 4, std::numeric_limits<double>::quiet_NaN()), 2);
}

TEST(Interpolation, HueToRgbSegments) {
  // m1 = 0, m2 = 255: rising ramp, plateau, falling ramp, floor.
  EXPECT_EQ(HueToRgb(0, 255, 0), 0);
  // The ramp climbs over 42 steps and the added 21 rounds the division: (5355 + 21) / 42 = 128. On
  // the falling side hue 150 is 20 steps short of 170, giving 5121 / 42 = 121.
  EXPECT_EQ(HueToRgb(0, 255, 21), (255 * 21 + 21) / 42);
  EXPECT_EQ(HueToRgb(0, 255, 100), 255);
  EXPECT_EQ(HueToRgb(0, 255, 150), (255 * 20 + 21) / 42);
  EXPECT_EQ(HueToRgb(0, 255, 200), 0);
  EXPECT_EQ(HueToRgb(0, 255, -155), 255);  // wraps to 100
  EXPECT_EQ(HueToRgb(0, 255, 355), 255);   // wraps to 100
}

TEST(Letterbox, PresetsAndInterpolation) {
  EXPECT_EQ(kLetterboxPresets[0].ratio, 1.85);
  EXPECT_EQ(kLetterboxPresets[4].red, 57);
  EXPECT_STREQ(kLetterboxPresetNames[7], "Wedding Day");
  tLETTERBOXPROPS out{};
  // A marker value, so that a write to this field would show up below.
  out.padding = 77;
  InterpolateLetterbox(out, kLetterboxPresets[0], kLetterboxPresets[7], 0.5);
  EXPECT_EQ(out.position, 62.5);
  EXPECT_EQ(out.red, 127);
  EXPECT_EQ(out.style, 0);
  EXPECT_EQ(out.padding, 77);  // not written
}

TEST(Letterbox, DefaultPresetOnPalFrame) {
  // picture 389.19, bar 93.40: 93 black rows each side, the picture unmoved.
  Frame in(720, 576);
  Frame out = Render(in, kLetterboxPresets[0]);
  for (int y = 0; y < 93; ++y) {
    EXPECT_TRUE(RowIs(out, y, 0, 0, 0)) << y;
    EXPECT_TRUE(RowIs(out, 575 - y, 0, 0, 0)) << 575 - y;
  }
  // The picture height is 720 / 1.85 = 389.19. At this position the rows between the bars must
  // match byte for byte, so they may not be resampled.
  for (int y = 93; y < 576 - 93; ++y) ASSERT_EQ(0, std::memcmp(in.row(y), out.row(y), 720 * 4)) << y;
}

TEST(Letterbox, SixteenByNineSqueezesIntoTheWindow) {
  // Rows 72 to 502 hold the squeezed picture, black above and below.
  Frame in(720, 576);
  Frame out = Render(in, kLetterboxPresets[1]);
  // The bars are uneven: 72 rows above and 576 - 503 = 73 below, leaving 431 rows for the picture.
  for (int y = 0; y < 72; ++y) EXPECT_TRUE(RowIs(out, y, 0, 0, 0)) << y;
  for (int y = 503; y < 576; ++y) EXPECT_TRUE(RowIs(out, y, 0, 0, 0)) << y;
  for (int y = 72; y < 503; ++y) EXPECT_FALSE(RowIs(out, y, 0, 0, 0)) << y;
}

// Green = row number, so a cubic shift or squeeze of it stays linear.
Frame RowRamp(int w, int h) {
  Frame f(w, h);
  // The row number goes into one byte, so the ramp is straight up to a height of 256; the tests
  // use 150 and 240.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) f.px[(static_cast<size_t>(y) * w + x) * 4 + 1] = static_cast<uint8_t>(y);
  return f;
}

// Reads the middle column, away from the left and right edges.
int Green(const Frame& f, int y) { return f.row(y)[f.w / 2 * 4 + 1]; }

TEST(Letterbox, FlatPositionMovesThePictureInTheWindow) {
  // 200 x 150 at 1.85: picture 108.11, bar 20.95, 20 bar rows.
  Frame in = RowRamp(200, 150);
  tLETTERBOXPROPS p = kLetterboxPresets[0];
  p.position = 0;  // up by the whole bar: the window shows the lower part
  Frame up = Render(in, p);
  // The bar of 20.95 rows is the whole shift: output row 20 shows source row 20 + 20.95, about 41,
  // and row 100 shows about 121.
  EXPECT_NEAR(Green(up, 20), 41, 1);
  EXPECT_NEAR(Green(up, 100), 121, 1);
  EXPECT_TRUE(RowIs(up, 19, 0, 0, 0));
  p.position = 100;  // down: the upper part
  Frame down = Render(in, p);
  // Shifted the other way, row 75 shows 75 - 20.95, about 54. The window itself stays put at rows
  // 20 to 129.
  EXPECT_NEAR(Green(down, 75), 54, 1);
  EXPECT_TRUE(RowIs(down, 130, 0, 0, 0));
  EXPECT_FALSE(RowIs(down, 129, 0, 0, 0));
}

TEST(Letterbox, AnamorphicCropRemovesFivePercentEachSide) {
  // 320 x 240 at 1.33 needs no bars; crop 100 cuts 12 rows at each end and
  // stretches rows 12..227 over the frame.
  Frame in = RowRamp(320, 240);
  tLETTERBOXPROPS p = kLetterboxPresets[1];
  p.ratio = 1.33;
  p.crop = 100;
  Frame out = Render(in, p);
  EXPECT_NEAR(Green(out, 0), 12, 1);
  // 216 source rows spread over 240 give 0.9 source rows per output row, so row 120 shows 12 + 108
  // = 120 and row 239 shows 12 + 215.1, about 227.
  EXPECT_NEAR(Green(out, 120), 12 + 120 * 0.9, 1);
  EXPECT_NEAR(Green(out, 239), 227, 1);
}

TEST(Letterbox, NoBarsLeaveTheFrame) {
  Frame in(640, 480);
  tLETTERBOXPROPS p = kLetterboxPresets[0];
  // 640 / 1.33 is about 481 rows, more than the 480 there are, so no room is left for bars.
  p.ratio = 1.33;
  Frame out = Render(in, p);
  EXPECT_EQ(in.px, out.px);
}

TEST(Letterbox, CorruptRecordsRender) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const tLETTERBOXPROPS bad[] = {
      {nan, nan, nan, -5, 300, 1 << 30, 2, 1, 0},
      {1e300, -inf, inf, 0, 0, 0, 0, 0, 0},
      {-50, 0, -1e9, 0, 0, 0, 1, 0, 0},
      {101, 1e-300, 1e9, 0, 0, 0, -7, 0, 0},
  };
  for (const auto& p : bad) {
    tLETTERBOXPROPS s = SanitizeLetterbox(p);
    // Comparisons with NaN are false, so these range checks also fail if a NaN gets through.
    EXPECT_TRUE(s.crop >= 0 && s.crop <= 100);
    EXPECT_TRUE(s.ratio >= 1.33 && s.ratio <= 3.0);
    EXPECT_TRUE(s.position >= 0 && s.position <= 100);
    EXPECT_TRUE(s.red >= 0 && s.red <= 255 && s.blue >= 0 && s.blue <= 255);
    // Render gets the raw record and sanitises it itself. The pixels are not compared; the sizes
    // go down to a single pixel, where bars and picture have almost no rows to share.
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {64, 48}}) Render(Frame(w, h), p);
  }
}

TEST(Letterbox, SettingsText) {
  tLETTERBOXPROPS p = kLetterboxPresets[4];
  EXPECT_EQ(LetterboxSettingsText(p),
            "Calvora Letterbox\n\nCrop: 0.00\nRatio: 1.90:1\nPosition: 50.00\nRed: 57\nGreen: 71\nBlue: 87\n"
            "Style: Anamorphic");
  p.style = 2;
  // A style without a name leaves its label with nothing after it; the last 7 characters are the
  // label and its space.
  EXPECT_EQ(LetterboxSettingsText(p).substr(LetterboxSettingsText(p).size() - 7), "Style: ");
}

}  // namespace
}  // namespace singlefx
