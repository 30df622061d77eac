#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

TEST(SourceClip, MovingClipAnswersAnyIndex) {
  const SourceClip clip = SourceClip::Moving(96, 72);
  EXPECT_EQ(clip.frames(), SourceClip::kPeriod);
  EXPECT_EQ(clip.Frame(3).bgra, clip.Frame(3 + SourceClip::kPeriod).bgra);
  EXPECT_EQ(clip.Frame(-1).bgra, clip.Frame(SourceClip::kPeriod - 1).bgra);
  EXPECT_EQ(clip.Frame(INT32_MIN).width, 96);
  EXPECT_NE(clip.Frame(0).bgra, clip.Frame(1).bgra);
  // The square crosses from the left edge to the right edge; the patch turns light and back.
  const auto first = SourceClip::MarksAt(96, 72, 0), last = SourceClip::MarksAt(96, 72, SourceClip::kPeriod - 1);
  EXPECT_EQ(first.markX, 0);
  EXPECT_EQ(last.markX + last.side, 96);
  const Picture f0 = clip.Frame(0), f10 = clip.Frame(SourceClip::kPatchFrames);
  const int px = first.patchX + 1, py = first.patchY + 1;
  EXPECT_EQ(f0.row(py)[px * 4], 24);
  EXPECT_EQ(f10.row(py)[px * 4], 232);
  EXPECT_EQ(clip.Frame(2 * SourceClip::kPatchFrames).row(py)[px * 4], 24);
  // Only the square and the patch differ from card A; the square runs over the bars, the patch sits on the ramp.
  const Picture card = MakeCardA(96, 72);
  for (int i : {0, 17, SourceClip::kPeriod - 1}) {
    const auto m = SourceClip::MarksAt(96, 72, i);
    EXPECT_LE(m.markY + m.side, 48);  // card A's bars take the upper two thirds
    EXPECT_GE(m.patchY, 48);
    EXPECT_LE(m.patchY + m.side, 72);
    const Picture f = clip.Frame(i);
    for (int y = 0; y < 72; ++y)
      for (int x = 0; x < 96; ++x) {
        const bool inMark = x >= m.markX && x < m.markX + m.side && y >= m.markY && y < m.markY + m.side;
        const bool inPatch = x >= m.patchX && x < m.patchX + m.side && y >= m.patchY && y < m.patchY + m.side;
        const uint8_t* p = f.row(y) + x * 4;
        ASSERT_EQ(p[3], 255);
        if (inMark)
          ASSERT_EQ(p[0] + p[1] + p[2], 3 * 16) << x << ',' << y;
        else if (inPatch)
          ASSERT_EQ(p[1], m.patchLevel) << x << ',' << y;
        else
          ASSERT_TRUE(std::equal(p, p + 4, card.row(y) + x * 4)) << i << ": " << x << ',' << y;
      }
  }
  // Tiny frames still have a mark inside them.
  EXPECT_EQ(SourceClip::Moving(1, 1).Frame(7).bgra.size(), 4u);
}

TEST(SourceClip, WritesExactlyTheRowsAsked) {
  SourceClip clip;
  std::string error;
  EXPECT_FALSE(SourceClip::FromPictures({}, clip, error));
  EXPECT_FALSE(SourceClip::FromPictures({Picture(4, 3), Picture(4, 2)}, clip, error));
  EXPECT_FALSE(SourceClip::FromPictures({Picture(4, 3), Picture(5, 3)}, clip, error));
  EXPECT_FALSE(SourceClip::FromPictures({Picture(0, 3)}, clip, error));
  EXPECT_FALSE(SourceClip::FromPictures({Picture(3, 0)}, clip, error));
  EXPECT_TRUE(SourceClip::FromPictures({Picture(1, 1)}, clip, error));
  ASSERT_TRUE(SourceClip::FromPictures(Clip(3, 50), clip, error));
  EXPECT_EQ(clip.Frame(-5).bgra[0], 50);
  EXPECT_EQ(clip.Frame(99).bgra[0], 70);
  // Rows upwards from the last row of a buffer with 8 spare bytes a row and a guard before and after.
  const int rows = 4, step = 6 * 4 + 8;
  std::vector<uint8_t> buf(static_cast<size_t>(step) * rows + 16, 0xEE);
  uint8_t* firstRow = buf.data() + 8 + static_cast<size_t>(step) * (rows - 1);
  clip.Write(1, firstRow, -step, rows, 6 * 4);
  size_t written = 0;
  for (uint8_t v : buf) written += v == 60;
  EXPECT_EQ(written, 4u * 6 * 4);
  EXPECT_EQ(buf[7], 0xEE);
  EXPECT_EQ(buf[8], 60);
  EXPECT_EQ(buf[8 + 24], 0xEE);  // the spare bytes of a row stay
  EXPECT_EQ(buf[buf.size() - 8], 0xEE);
  // More rows or wider rows than the clip's: only the clip's are written.
  std::vector<uint8_t> wide(40 * 6, 0xEE);
  clip.Write(0, wide.data(), 40, 6, 40);
  EXPECT_EQ(wide[23], 50);
  EXPECT_EQ(wide[24], 0xEE);
  EXPECT_EQ(wide[40 * 4], 0xEE);
}

// The mean of blue, green and red over a rectangle of a picture.
double Mean(const Picture& p, int x0, int y0, int w, int h) {
  double sum = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      for (int c = 0; c < 3; ++c) sum += p.row(y)[x * 4 + c];
  return sum / (3 * w * h);
}

TEST(MapFxHost, LagCatchUpRunsOverTheMovingClip) {
  MapFxHost host(Linked());
  std::string error;
  const int w = 120, h = 90;
  EXPECT_FALSE(host.SetClip(SourceClip::Moving(w, h), SourceClip::Moving(w, h + 1), error));
  EXPECT_FALSE(host.SetClip(SourceClip::Moving(w, h), SourceClip(), error));
  ASSERT_TRUE(host.SetClip(SourceClip::Moving(w, h), SourceClip::Moving(w, h), error)) << error;
  ASSERT_TRUE(host.Open(8, error)) << error;  // VadorOrode, catch-up on
  ASSERT_TRUE(host.DefaultBlock(error)) << error;
  Picture out;
  ASSERT_TRUE(host.Render(30, 60, out, error)) << error;
  std::vector<int> run;  // a restart on frame 30's picture at frame 0, then frames 1 to 30
  for (int f = 1; f <= 30; ++f) run.push_back(f);
  EXPECT_EQ(host.Requests(), run);
  ASSERT_TRUE(host.Render(31, 60, out, error));
  EXPECT_TRUE(host.Requests().empty());  // the next frame continues the run
  EXPECT_EQ(host.Calls(), 30);
  // Behind the square (to its left) the bars are darkened by the trail; ahead of it they are clean.
  const auto m = SourceClip::MarksAt(w, h, 31);
  const Picture src = SourceClip::Moving(w, h).Frame(31);
  const int band = m.side / 2, y = m.markY + m.side / 4;
  EXPECT_LT(Mean(out, m.markX - band, y, band, m.side / 2), Mean(src, m.markX - band, y, band, m.side / 2) - 20);
  EXPECT_NEAR(Mean(out, m.markX + m.side + 2, y, band, m.side / 2),
              Mean(src, m.markX + m.side + 2, y, band, m.side / 2), 1);
}

TEST(MapFxHost, SteppedTimeFetchesFramesIntoTheEffectsBuffers) {
  MapFxHost host(Linked());
  std::string error;
  const int w = 64, h = 48;
  const SourceClip clip = SourceClip::Moving(w, h);
  ASSERT_TRUE(host.SetClip(clip, clip, error)) << error;
  ASSERT_TRUE(host.Open(9, error)) << error;  // ZozeDeza
  ASSERT_TRUE(host.DefaultBlock(error)) << error;
  ASSERT_TRUE(host.SetParam(1, "9", error)) << error;    // steps of 10 frames
  ASSERT_TRUE(host.SetParam(2, "100", error)) << error;  // hard: the held frame for most of the step
  Picture out;
  for (int f : {12, 13, 14}) {
    ASSERT_TRUE(host.Render(f, 100, out, error)) << error;
    EXPECT_EQ(host.Requests(), (std::vector<int>{f, 10, 20})) << f;
    EXPECT_EQ(out.bgra, clip.Frame(10).bgra) << f;
  }
  ASSERT_TRUE(host.SetParam(3, "100", error));  // all live
  ASSERT_TRUE(host.Render(14, 100, out, error));
  EXPECT_EQ(out.bgra, clip.Frame(14).bgra);
}

TEST(MapFxHost, NeutralTimeEffectsShowEachFrameOfTheClip) {
  struct Case {
    unsigned type;
    std::vector<std::pair<int, std::string>> params;
  };
  const Case cases[] = {
      {8, {{3, "0"}, {4, "0"}}},               // reactions 0: the source, however the lag runs
      {11, {{3, "0"}, {4, "0"}}},
      {9, {{1, "0"}, {2, "100"}}},             // one-frame steps, held hard: frames early in a clip show themselves
  };
  const int w = 40, h = 30;
  const SourceClip clip = SourceClip::Moving(w, h);
  for (const Case& c : cases) {
    MapFxHost host(Linked());
    std::string error;
    ASSERT_TRUE(host.SetClip(clip, clip, error)) << error;
    ASSERT_TRUE(host.Open(c.type, error)) << error;
    ASSERT_TRUE(host.DefaultBlock(error)) << error;
    for (const auto& [id, value] : c.params) ASSERT_TRUE(host.SetParam(id, value, error)) << error;
    Picture out;
    for (int f : {0, 1, 2, 3, 12, 5, 20}) {
      ASSERT_TRUE(host.Render(f, 100, out, error)) << error;
      EXPECT_EQ(out.bgra, clip.Frame(f).bgra) << c.type << " frame " << f;
    }
  }
}

}  // namespace
}  // namespace fxhost
