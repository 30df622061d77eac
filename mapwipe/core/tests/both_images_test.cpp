// One program with both cores: the map-driven core's CFxImage and the wipe's
// own, each over one picture. The shared operations give the same bits; the
// classes keep their own rules (the wipe's Free keeps its bindings).
#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/image/image.h"
#include "mapwipe/core/image.h"

namespace {

TEST(BothImages, SharedOperationsAgreeAndEachKeepsItsRules) {
  std::vector<uint8_t> src(16 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 37);
  ::CFxImage coreSrc, core;
  mapwipe::CFxImage wipeSrc, wipe;
  coreSrc.Attach(16, 4, src.data(), 16, ::CFxImage::Gray, 0, 8);
  wipeSrc.Attach(16, 4, src.data(), 16, mapwipe::CFxImage::Gray, 0, 8);
  core.SetSource(&coreSrc);
  wipe.SetSource(&wipeSrc);
  ASSERT_EQ(core.Invert(), 1);
  ASSERT_EQ(wipe.Invert(), 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 16; ++x) {
      EXPECT_EQ(wipe.GetFirstRow()[y * wipe.GetRowStep() + x], 255 - src[y * 16 + x]);
      EXPECT_EQ(core.GetFirstRow()[y * core.GetRowStep() + x], wipe.GetFirstRow()[y * wipe.GetRowStep() + x]);
    }
  core.SetSource(&coreSrc);
  wipe.SetSource(&wipeSrc);
  core.Free();
  wipe.Free();
  EXPECT_EQ(core.GetSourcePixels(), core.GetFirstRow());  // the core's Free drops the binding
  EXPECT_EQ(wipe.GetSourcePixels(), src.data());          // the wipe's keeps it
}

}  // namespace
