#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/exports.h"
#include "mapfx/core/tests/test_effect.h"
#include "platform/base/le.h"
#include "testhost/mapfx/mapfx_host.h"

namespace fxhost {
namespace {

MapFxExports Linked() {
  MapFxExports x;
  x.OpenEffect = ::OpenEffect;
  x.CloseEffect = ::CloseEffect;
  x.ProcessFrame = ::ProcessFrame;
  x.GetDefaultData = ::GetDefaultData;
  return x;
}

std::vector<Picture> Clip(int frames, uint8_t base) {
  std::vector<Picture> clip;
  for (int f = 0; f < frames; ++f) {
    Picture p(6, 4);
    for (size_t i = 0; i < p.bgra.size(); ++i) p.bgra[i] = static_cast<uint8_t>(base + 10 * f);
    clip.push_back(p);
  }
  return clip;
}

TEST(MapFxHost, RecordBuffersAndFrameRequests) {
  MapFxHost host(Linked());
  std::string error;
  ASSERT_TRUE(host.SetClip(Clip(3, 100), Clip(3, 0), error)) << error;
  CFxTestEffect e;
  e.lookBack = true;  // shows source A of the previous frame
  host.Attach(&e, 0);
  Picture out;
  ASSERT_TRUE(host.Render(2, 3, out, error)) << error;
  EXPECT_EQ(host.Requests(), std::vector<int>{1});
  EXPECT_EQ(out.bgra[0], 110);  // frame 1 of the clip, crossfaded fully to A
  const FxHostFrame& r = host.Record();
  EXPECT_EQ(r.frameCount, 3);
  EXPECT_EQ(r.currentFrame, 2);
  EXPECT_EQ(r.strideA, 6);
  EXPECT_EQ(r.paramBlock, nullptr);
  host.Close();  // attached: not closed by the host
  EXPECT_EQ(e.GetFrameCount(), 3);
}

TEST(MapFxHost, StoredBlockTravelsWithEveryFrame) {
  MapFxHost host(Linked());
  std::string error;
  ASSERT_TRUE(host.SetClip(Clip(1, 200), Clip(1, 0), error));
  CFxTestEffect writer;
  writer.FindParam(CFxTestEffect::kAmount)->SetKeyDouble(0, 100);
  std::vector<uint8_t> block(kFxParamBlockMax);
  block.resize(static_cast<size_t>(writer.SaveParamBlock(block.data(), nullptr, 0)));
  ASSERT_TRUE(host.SetBlock(block, error));
  EXPECT_FALSE(host.SetBlock(std::vector<uint8_t>(MapFxHost::kBlockBytes + 1), error));

  CFxTestEffect e;
  host.Attach(&e, 0);
  Picture out;
  ASSERT_TRUE(host.Render(0, 1, out, error));
  EXPECT_EQ(host.Record().paramBlock, host.Block().data());
  EXPECT_EQ(e.Params().FindParam(CFxTestEffect::kAmount)->GetKeyDouble(0), 100);
  EXPECT_EQ(out.bgra[0], (200 * 255 + 0 * 1) >> 8);  // amount 100 -> 254, w = 255

  EXPECT_FALSE(host.Open(13, error));
  EXPECT_NE(error.find("does not exist"), std::string::npos);
  EXPECT_FALSE(host.Render(0, 1, out, error));
}

}  // namespace
}  // namespace fxhost
