/*
 * Tests how CFxVesker loads, caches and places its maps, using the default description, a PNG and
 * a description file. The count from loads() and the returned pointers show when a map is reused
 * and when it is read or drawn again. One loaded map is held at a time, so going to another source
 * or size and back costs two loads. Every test gets its own temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "mapfx/core/kernels/procedural.h"
#include "mapfx/core/vesker/vkg_format.h"
#include "mapwipe/core/default_vkg.h"
#include "mapwipe/core/vesker.h"
#include "platform/picture/picture.h"

namespace mapwipe {
namespace {

namespace fs = std::filesystem;

class WipeVesker : public ::testing::Test {
 protected:
  void TearDown() override {
    // The lookup is set outside any CFxVesker, so one test's replacement would reach the tests
    // after it unless it is put back here.
    SetDefaultDescriptionLookup([](size_t* size) {
      *size = kVkgFileSize;
      return DefaultVkgFile();
    });
    fs::remove_all(dir_);
  }
  std::string File(const std::string& name) { return (dir_ / name).string(); }
  // The code starts at -1, so the check also catches a call that never sets it.
  void* Default(CFxVesker& v, int w, int h, double aspect = 1.0) {
    int code = -1;
    void* m = v.GetMap("", w, h, 0, 0, 0, 0, aspect, 0, 0, 0, &code);
    EXPECT_EQ(code, 0);
    return m;
  }
  fs::path dir_ = [] {
    fs::path d = fs::temp_directory_path() / ("wipe_vesker_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(d);
    return d;
  }();
};

TEST_F(WipeVesker, DefaultMapIsReusedWhateverTheAspect) {
  CFxVesker v;
  void* first = Default(v, 720, 480, 1.0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Default(v, 720, 480, 1.2), first);
  EXPECT_EQ(v.loads(), 1);
  Default(v, 360, 240);
  Default(v, 720, 480);
  EXPECT_EQ(v.loads(), 3);  // another size rasterises again, and back again
}

TEST_F(WipeVesker, WithoutTheResourceTheDefaultIsTheProceduralDiamond) {
  SetDefaultDescriptionLookup([](size_t*) -> const uint8_t* { return nullptr; });
  CFxVesker v8, v12;
  v12.SetDepth(2);
  const auto* m8 = static_cast<const uint8_t*>(Default(v8, 50, 30));
  const auto* m12 = static_cast<const uint16_t*>(Default(v12, 50, 30));
  ASSERT_TRUE(m8 && m12);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 50; ++x) {
      // The map of depth 2 holds 16-bit samples at 16 times the 8-bit value, so 255 becomes 4080,
      // not 4095.
      const int g = static_cast<int>(GradientValue(x, y, 50, 30, 9, 2, 2, true, true, true, nullptr, nullptr));
      ASSERT_EQ(m8[y * 56 + x], g);  // rows of 56: the width rounded up to 8
      ASSERT_EQ(m12[y * 56 + x], g * 16);
    }
}

TEST_F(WipeVesker, FilesAfterTheDefaultAreReadAgain) {
  std::vector<uint8_t> bgra(8 * 4 * 4, 0);
  // The byte offset serves as the gray level: pixel n gets 4 * n, hence 20 for pixel 5.
  for (size_t i = 0; i < bgra.size(); i += 4) bgra[i] = bgra[i + 1] = bgra[i + 2] = static_cast<uint8_t>(i), bgra[i + 3] = 255;
  const std::string png = File("ramp.png");
  ASSERT_TRUE(fx::picture::WritePng(png, bgra.data(), 8, 4, 32));
  CFxVesker v;
  int code = -1;
  const auto* m = static_cast<const uint8_t*>(v.GetMap(png, 8, 4, 0, 0, 0, 0, 1, 0, 0, 0, &code));
  ASSERT_EQ(code, 0);
  EXPECT_EQ(m[5], 20);  // gray (R 64 + G 128 + B 64) >> 8 of pixel 5
  EXPECT_EQ(v.loads(), 1);
  v.GetMap(png, 8, 4, 0, 0, 0, 0, 1, 0, 0, 0, &code);
  EXPECT_EQ(v.loads(), 1);
  Default(v, 8, 4);
  v.GetMap(png, 8, 4, 0, 0, 0, 0, 1, 0, 0, 0, &code);
  EXPECT_EQ(v.loads(), 3);
  // A missing file answers the default map with code 2; so does an unreadable one with 3.
  v.GetMap(File("gone.bmp"), 8, 4, 0, 0, 0, 0, 1, 0, 0, 0, &code);
  EXPECT_EQ(code, kVeskerCannotOpen);
  std::FILE* f = std::fopen(File("junk.png").c_str(), "wb");
  std::fputs("not a picture", f);
  std::fclose(f);
  const void* d = v.GetMap(File("junk.png"), 8, 4, 0, 0, 0, 0, 1, 0, 0, 0, &code);
  EXPECT_EQ(code, kVeskerBad);
  // The same pointer shows that the fallback left the default map loaded and this call reuses it.
  EXPECT_EQ(d, Default(v, 8, 4));
}

TEST_F(WipeVesker, DescriptionsInAnyCaseAndMirrors) {
  const std::string vkg = File("shape.VKG");
  std::FILE* f = std::fopen(vkg.c_str(), "wb");
  std::fwrite(DefaultVkgFile(), 1, kVkgFileSize, f);
  std::fclose(f);
  CFxVesker v;
  int code = -1;
  const auto* m = static_cast<const uint8_t*>(v.GetMap(vkg, 16, 8, 0, 0, 0, 0, 1, 0, 0, 0, &code));
  ASSERT_EQ(code, 0);
  // Copied because the next GetMap may reuse the buffer behind m.
  std::vector<uint8_t> plain(m, m + 16 * 8);
  const auto* flipped = static_cast<const uint8_t*>(v.GetMap(vkg, 16, 8, 1, 0, 0, 0, 1, 0, 0, 1, &code));
  EXPECT_EQ(v.loads(), 1);  // only the placement changed
  // The 1 after the size mirrors across and the last 1 inverts, so column 0 holds 255 minus column
  // 15. A width of 16 is already a multiple of 8, so rows have no padding.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(flipped[y * 16 + x], 255 - plain[y * 16 + 15 - x]);
}

}  // namespace
}  // namespace mapwipe
