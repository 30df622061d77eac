#include <gtest/gtest.h>

#include <vector>

#include "mapfx/core/effect/tests/test_effect.h"
#include "mapfx/vedazaz/exports.h"
#include "platform/base/le.h"
#include "testhost/mapfx/mapfx_host.h"
#include "testhost/picture.h"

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

TEST(MapFxHost, ParametersAndVeskerInTheStoredBlock) {
  MapFxHost host(Linked());
  std::string error;
  std::vector<Picture> clip(1, MakeCardA(64, 48));
  ASSERT_TRUE(host.SetClip(clip, clip, error));
  ASSERT_TRUE(host.Open(12, error)) << error;  // DizaRozir
  ASSERT_TRUE(host.DefaultBlock(error)) << error;
  ASSERT_TRUE(host.SetParam(1, "9", error)) << error;  // left edge 16 pixels
  EXPECT_TRUE(host.SetParam(7, "0xFF", error)) << error;
  EXPECT_TRUE(host.SetParam(10, "25.5", error)) << error;
  EXPECT_FALSE(host.SetParam(10, "a lot", error));
  EXPECT_NE(error.find("does not take"), std::string::npos);
  EXPECT_FALSE(host.SetParam(99, "1", error));
  EXPECT_FALSE(host.SetParam(1, "0x1FFFFFFFF", error));
  EXPECT_FALSE(host.SetVesker("map.png", error));
  EXPECT_EQ(error, "this effect has no vesker");
  Picture out;
  ASSERT_TRUE(host.Render(0, 1, out, error)) << error;
  int changedLeft = 0, changedMiddle = 0;
  for (int y = 0; y < 48; ++y) {
    changedLeft += out.row(y)[4 * 3] != clip[0].row(y)[4 * 3];
    changedMiddle += out.row(y)[4 * 32] != clip[0].row(y)[4 * 32];
  }
  EXPECT_GT(changedLeft, 0);
  EXPECT_EQ(changedMiddle, 0);

  ASSERT_TRUE(host.Open(0, error)) << error;  // ZezaRov names its vesker in parameters 14 and 15
  ASSERT_TRUE(host.DefaultBlock(error));
  ASSERT_TRUE(host.SetVesker("C:\\maps\\radial.png", error)) << error;
  CFxEffect* e = static_cast<CFxEffect*>(host.Effect());
  e->LoadParamBlock(host.Block().data(), nullptr, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetValueBuffer(14)), "C:\\maps\\radial.png");
  EXPECT_STREQ(reinterpret_cast<const char*>(e->GetValueBuffer(15)), "C:\\maps\\radial.png");
  EXPECT_FALSE(host.SetVesker(std::string(300, 'x'), error));
}

}  // namespace
}  // namespace fxhost
