/*
 * Draws the settings text over flat grey frames and looks at which pixels changed. Since a frame
 * starts with a single known colour, a changed pixel can only come from the text. The Overlay
 * fixture starts GDI+ before each test and shuts it down afterwards, because the drawing depends
 * on it.
 */
#include <gtest/gtest.h>

#include "platform/dxt/gdiplus.h"

#include <vector>

#include "dxtplugins/singlefx/letterbox.h"
#include "dxtplugins/singlefx/win/settings_overlay.h"

namespace singlefx {
namespace {

class Overlay : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

TEST_F(Overlay, ChangesOnlyTheTextArea) {
  const int w = 720, h = 576;
  std::vector<uint8_t> frame(w * h * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = (i % 4 == 3) ? 255 : 128;
  const std::vector<uint8_t> before = frame;
  DrawSettingsOverlay({frame.data(), w * 4, w, h}, LetterboxSettingsText(kLetterboxPresets[0]));
  int changed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t at = (static_cast<size_t>(y) * w + x) * 4;
      if (std::equal(&frame[at], &frame[at] + 4, &before[at])) continue;
      ++changed;
      // The text starts at a seventh of the width and an eighth of the height, here 102 and 72;
      // one pixel of slack allows for smoothed glyph edges.
      ASSERT_GE(x, w / 7 - 1) << y;
      ASSERT_GE(y, h / 8 - 1) << x;
    }
  EXPECT_GT(changed, 500);
}

TEST_F(Overlay, BottomUpRowsAndTinyFrames) {
  const int w = 200, h = 160;
  std::vector<uint8_t> frame(w * h * 4, 100);
  // Row 0 is the last row in memory and the negative pitch walks backwards.
  DrawSettingsOverlay({frame.data() + (h - 1) * w * 4, -w * 4, w, h}, "Calvora Letterbox");
  // The text sits near the top of the picture, i.e. the end of the buffer.
  int changed_top = 0, changed_bottom = 0;
  for (int i = 0; i < w * h; ++i)
    if (frame[i * 4] != 100) (i >= w * h / 2 ? changed_top : changed_bottom)++;
  EXPECT_GT(changed_top, 0);
  EXPECT_EQ(changed_bottom, 0);
  uint8_t one[4] = {1, 2, 3, 4};
  // One pixel leaves no room for text and a null view has no pixels; both calls only have to
  // return.
  DrawSettingsOverlay({one, 4, 1, 1}, "x");
  DrawSettingsOverlay({nullptr, 40, 10, 10}, "x");
}

}  // namespace
}  // namespace singlefx
