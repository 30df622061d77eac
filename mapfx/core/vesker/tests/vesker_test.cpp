/*
 * Exercises the map cache from outside through GetMap, comparing returned bytes with maps
 * rasterised directly and reading the loads() and placements() counters to tell a cache hit from a
 * redraw. Small pictures and gradient files are first written into the working folder, then
 * requested by name. The resource lookup is shared by the whole process, so the test that replaces
 * it must put it back for the tests that follow.
 */
#include "mapfx/core/vesker/vesker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mapfx/core/vesker/tests/vkg_fixtures.h"
#include "mapfx/core/vesker/vkg_raster.h"
#include "platform/picture/picture.h"

namespace {

// Files are written beside the test program (the build folder under ctest).
std::string WritePicture(const char* name, int w, int h, uint8_t gray) {
  std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < bgra.size(); i += 4) {
    // The gray value steps with the pixel index modulo 7, so shifted or mirrored samples can be
    // told apart. With gray 100, pixel 1 is 101 and pixel 7 is 100 again.
    bgra[i] = bgra[i + 1] = bgra[i + 2] = static_cast<uint8_t>(gray + (i / 4) % 7);
    bgra[i + 3] = 255;
  }
  EXPECT_TRUE(fx::picture::WritePng(name, bgra.data(), w, h, w * 4));
  return name;
}

std::string WriteBytes(const char* name, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(name, "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return name;
}

std::vector<uint8_t> BuiltIn8(int w, int h) {
  VkgDescription d;
  VkgReadFile(VkgBuiltInFile(), kVkgFileSize, &d);
  // This is the row step CFxVesker uses, so both buffers can be compared whole, padding included.
  const int step = (w + 7) & ~7;
  std::vector<uint8_t> m(static_cast<size_t>(step) * h);
  VkgRasterize8(w, h, step, &d, m.data(), 1.0);
  return m;
}

TEST(Vesker, DefaultIsTheBuiltInDescription) {
  CFxVesker v;
  int err = -1;
  auto* m = static_cast<uint8_t*>(v.GetMap("", 720, 480, 0, 0, 0, 0, 1.0, 0, 0, 0, &err));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(err, 0);
  // A width of 720 is already a multiple of 8, so the rows carry no padding.
  const auto expect = BuiltIn8(720, 480);
  EXPECT_EQ(std::memcmp(m, expect.data(), expect.size()), 0);
  // Same request: cached; another key: placed again, not rasterised again.
  EXPECT_EQ(v.GetMap("", 720, 480, 0, 0, 0, 0, 1.0, 0, 0, 0, &err), m);
  EXPECT_EQ(v.loads(), 1);
  // Flags are part of the placement key but not of the source, hence a second placement and still
  // one load.
  v.GetMap("", 720, 480, 1, 0, 0, 0, 1.0, 0, 0, 0, &err);
  EXPECT_EQ(v.loads(), 1);
  EXPECT_EQ(v.placements(), 2);
}

TEST(Vesker, FallbackDiamondWithoutResource) {
  // With an empty lookup there is no description to read, which forces the computed fallback.
  SetVeskerResource(nullptr);
  CFxVesker v;
  v.SetDepth(2);
  auto* m = static_cast<uint16_t*>(v.GetMap("", 64, 32, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m[16 * 64 + 32], 0);
  // The corner is 255 in 8 bits, and 255 << 4 = 4080 at depth 2.
  EXPECT_EQ(m[0], 4080);
  SetVeskerResource([](size_t* size) {
    *size = kVkgFileSize;
    return VkgBuiltInFile();
  });
}

TEST(Vesker, PicturesAreCachedAndPlaced) {
  const std::string path = WritePicture("vesker_gray.png", 16, 8, 100);
  CFxVesker v;
  int err = -1;
  auto* a = v.GetMap(path, 16, 8, 0, 0, 0, 0, 1.0, 0, 0, 0, &err);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(static_cast<uint8_t*>(a)[1], 101);
  EXPECT_EQ(v.GetMap(path, 16, 8, 0, 0, 0, 0, 1.0, 0, 0, 0, &err), a);
  EXPECT_EQ(v.loads(), 1);
  EXPECT_EQ(v.placements(), 1);
  v.GetMap(path, 16, 8, 0, 0.5, 0, 0, 1.0, 0, 0, 0, &err);
  EXPECT_EQ(v.loads(), 1);
  EXPECT_EQ(v.placements(), 2);
  // Flags 3: turned by 180 degrees through mirroring.
  auto* t = static_cast<uint8_t*>(v.GetMap(path, 16, 8, 3, 0, 0, 0, 1.0, 0, 0, 0, &err));
  // Mirroring both ways brings the last pixel to the front: index 127, 127 % 7 = 1, so 101.
  EXPECT_EQ(t[0], 100 + (16 * 8 - 1) % 7);
}

TEST(Vesker, WhiteAndNormalisedMaps) {
  const std::string white = WritePicture("vesker_white.png", 8, 2, 249);  // 249 + 6 = 255 at x % 7 == 6
  CFxVesker v;
  v.SetDepth(2);
  auto* m = static_cast<uint16_t*>(v.GetMap(white, 8, 2, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr));
  // White becomes 255 << 4 = 4080 rather than the full 4095, because the 8-bit gray is only
  // shifted.
  EXPECT_EQ(m[6], 4080);
  // 10 .. 200 in 8 bits: k = 342; 200 gives 253, 10 gives 0.
  std::vector<uint8_t> bgra(2 * 4, 255);
  bgra[0] = bgra[1] = bgra[2] = 10;
  bgra[4] = bgra[5] = bgra[6] = 200;
  fx::picture::WritePng("vesker_span.png", bgra.data(), 2, 1, 8);
  CFxVesker n;
  auto* s = static_cast<uint8_t*>(n.GetMap("vesker_span.png", 2, 1, 0, 0, 0, 0, 1.0, 0, 1, 0, nullptr));
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(s[1], 253);
  // A flat 12-bit map is not stretched.
  std::vector<uint8_t> flat(4 * 4, 255);
  fx::picture::WritePng("vesker_flat.png", flat.data(), 2, 2, 8);
  CFxVesker f;
  f.SetDepth(2);
  auto* w = static_cast<uint16_t*>(f.GetMap("vesker_flat.png", 2, 2, 0, 0, 0, 0, 1.0, 0, 1, 0, nullptr));
  EXPECT_EQ(w[0], 4080);
}

TEST(Vesker, LoaderCodesFallBackToTheDefault) {
  vkgtest::Desc desc;
  auto good = desc.File();
  auto shortFile = good;
  // The header is whole but the description is cut off, so the file opens and is then refused with
  // 3 instead of 2.
  shortFile.resize(kVkgHeaderSize + 4000);
  WriteBytes("vesker_short.vkg", shortFile);
  // The upper-case extension checks that the gradient loader is chosen without regard to case.
  WriteBytes("vesker_good.VKG", good);
  WriteBytes("vesker_junk.png", {1, 2, 3, 4, 5});
  const auto def = BuiltIn8(40, 30);
  struct Case {
    const char* path;
    int error;
  } cases[] = {{"vesker_short.vkg", 3}, {"vesker_missing.vkg", 2}, {"vesker_missing.png", 2},
               {"vesker_junk.png", 3},  {"vesker_good.VKG", 0}};
  for (const auto& c : cases) {
    CFxVesker v;
    int err = -1;
    auto* m = static_cast<uint8_t*>(v.GetMap(c.path, 40, 30, 0, 0, 0, 0, 1.0, 0, 0, 0, &err));
    ASSERT_NE(m, nullptr) << c.path;
    EXPECT_EQ(err, c.error) << c.path;
    // The good file holds the built-in description too, so one expected map serves the failing and
    // the succeeding cases.
    for (int y = 0; y < 30; ++y) EXPECT_EQ(std::memcmp(m + y * 40, def.data() + y * 40, 40), 0) << c.path;
  }
  // A missing file keeps the cached default: no new rasterising per call.
  CFxVesker missing;
  missing.GetMap("vesker_missing.png", 40, 30, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr);
  missing.GetMap("vesker_missing.png", 40, 30, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr);
  EXPECT_EQ(missing.loads(), 1);
  // A gradient file is rasterised again for a new size.
  CFxVesker v;
  v.GetMap("vesker_good.VKG", 40, 30, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr);
  v.GetMap("vesker_good.VKG", 40, 30, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr);
  EXPECT_EQ(v.loads(), 1);
  // Only the width differs, yet a gradient is drawn at the requested size and so needs a new
  // source.
  v.GetMap("vesker_good.VKG", 48, 30, 0, 0, 0, 0, 1.0, 0, 0, 0, nullptr);
  EXPECT_EQ(v.loads(), 2);
  EXPECT_EQ(v.Path(), "vesker_good.VKG");
  // Changing the depth drops the source together with its path, since the old samples have the
  // wrong size.
  EXPECT_EQ(v.SetDepth(2), 2);
  EXPECT_TRUE(v.Path().empty());
}

}  // namespace
