// The committed resources of Vovivazo.dll are what tools/wipe_resources_gen
// writes, in the layouts the plug-in reads.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mapfx/core/vesker/vkg_format.h"
#include "mapwipe/core/default_vkg.h"
#include "mapwipe/plugin/texture_mask.h"
#include "platform/base/le.h"
#include "platform/picture/picture.h"

namespace mapwipe {
namespace {

TEST(WipeResourceFiles, CommittedFilesMatchTheGenerator) {
  std::vector<uint8_t> vkg, bmp;
  ASSERT_EQ(fx::picture::ReadFileBytes(FX_WIPE_RESOURCES "/vkg429.bin", vkg), fx::picture::Result::Ok);
  ASSERT_EQ(fx::picture::ReadFileBytes(FX_WIPE_RESOURCES "/texture395.bmp", bmp), fx::picture::Result::Ok);
  // The sizes are asserted first so that memcmp cannot read past a short file.
  ASSERT_EQ(vkg.size(), kVkgFileSize);
  ASSERT_EQ(bmp.size(), kMaskFileSize);
  EXPECT_EQ(std::memcmp(vkg.data(), DefaultVkgFile(), kVkgFileSize), 0);
  EXPECT_EQ(std::memcmp(bmp.data(), TextureMaskFile(), kMaskFileSize), 0);
}

TEST(WipeResourceFiles, Layouts) {
  VkgDescription d;
  EXPECT_EQ(VkgReadFile(DefaultVkgFile(), kVkgFileSize, &d), 0);
  EXPECT_EQ(fx::le::F64(d.bytes + 1376), 0.8);
  EXPECT_EQ(fx::le::I32(d.bytes + 1692), 4);
  const uint8_t* m = TextureMaskFile();
  // In a BMP, offset 2 holds the file size, 10 the start of the pixels and 28 the bits per pixel.
  // Here 1078 + 240 * 180 = 44278: rows of 240 bytes need no padding, so pixel i is byte i after
  // the header, as the preview's mask copy assumes.
  EXPECT_EQ(fx::le::U32(m + 2), 44278u);
  EXPECT_EQ(fx::le::U32(m + 10), 1078u);
  EXPECT_EQ(fx::le::U16(m + 28), 8);
  fx::picture::Image img;
  ASSERT_EQ(fx::picture::DecodeBmp(m, kMaskFileSize, img), fx::picture::Result::Ok);
  EXPECT_EQ(img.width, 240);
  EXPECT_EQ(img.height, 180);
  int white = 0;
  for (size_t i = kMaskPixelsOffset; i < kMaskFileSize; ++i) {
    // Pure 0 or 255 leaves no grey values for the copy's nonzero test to turn into full white.
    ASSERT_TRUE(m[i] == 0 || m[i] == 255) << i;
    white += m[i] == 255;
  }
  EXPECT_GT(white, 4000);  // the star covers a good part of the picture
}

}  // namespace
}  // namespace mapwipe
