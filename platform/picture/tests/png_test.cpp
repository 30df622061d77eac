/*
 * Encodes tiny four-byte-per-pixel buffers to PNG in memory, decodes them again and compares the
 * bytes. A second test cuts a valid file at many lengths and expects the decoder to refuse each
 * piece.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/picture/picture.h"

namespace fx::picture {
namespace {

TEST(Png, EncodeDecodeRoundTripsBothRowOrders) {
  const int w = 3, h = 2;
  uint8_t px[h][w * 4];
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 4; ++x) px[y][x] = static_cast<uint8_t>(y * 40 + x * 7 + ((x % 4 == 3) ? 255 : 0));
  // Makes the three pixels of each row opaque, replacing the alpha bytes the fill loop computed.
  for (int y = 0; y < h; ++y) px[y][3] = 255, px[y][7] = 255, px[y][11] = 255;
  std::vector<uint8_t> file;
  ASSERT_TRUE(EncodePng(&px[0][0], w, h, w * 4, file));
  Image img;
  ASSERT_EQ(DecodePng(file.data(), file.size(), img), Result::Ok);
  ASSERT_EQ(img.width, w);
  ASSERT_EQ(img.height, h);
  EXPECT_EQ(0, std::memcmp(img.pixels.data(), px, sizeof px));

  // Bottom-up: the buffer's last row is the picture's top row.
  ASSERT_TRUE(EncodePng(&px[1][0], w, h, -w * 4, file));
  ASSERT_EQ(DecodePng(file.data(), file.size(), img), Result::Ok);
  // Compares one row: the first decoded row must be px[1], where the negative stride started.
  EXPECT_EQ(0, std::memcmp(img.pixels.data(), px[1], w * 4));
}

TEST(Png, TruncatedFilesFailCleanly) {
  uint8_t px[16] = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};
  std::vector<uint8_t> file;
  ASSERT_TRUE(EncodePng(px, 2, 2, 8, file));
  // Losing only the closing IEND chunk (12 bytes) still leaves every row.
  for (size_t n = 0; n + 12 < file.size(); ++n) {
    Image img;
    EXPECT_NE(DecodePng(file.data(), n, img), Result::Ok) << n;
  }
}

}  // namespace
}  // namespace fx::picture
