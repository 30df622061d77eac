// The host side against the wipe's exports linked in.
#include <gtest/gtest.h>

#include <cstring>

#include "mapfx/core/kernels/bands.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/plugin/exports.h"
#include "testhost/mapwipe/tests/wipe_settings.h"

namespace fxhost {
namespace {

// OpenExtDialog goes through a lambda because the table passes the parent window as void* while
// the linked function takes an HWND. The other functions fit their table entries directly.
const MapWipeExports kLinked{mapwipe::OpenEffect, mapwipe::CloseEffect, mapwipe::ProcessFrame, mapwipe::GetData,
                             mapwipe::SetData,
                             [](void* parent, int mode) { return mapwipe::OpenExtDialog(static_cast<HWND>(parent), mode); },
                             mapwipe::CloseExtDialog};

// Gives each test its own host with 64 x 48 cards and a newly opened effect. An effect keeps its
// parameters from one frame to the next, so sharing one would let a test's settings leak into
// another.
class WipeHost : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.SetSources(MakeCardA(64, 48), MakeCardB(64, 48), error)) << error;
    ASSERT_TRUE(host.Open(error)) << error;
  }
  std::vector<uint8_t> Block(std::vector<std::pair<int, std::string>> params) {
    std::vector<uint8_t> b;
    EXPECT_TRUE(BuildWipeBlock(params, b, error)) << error;
    return b;
  }
  // By default renders index 40 of 101 frames, which is progress 40 / 100 = 0.4: far enough from
  // both ends that a change of completion or softness can show.
  Picture Frame(int index = 40) {
    Picture p;
    EXPECT_TRUE(host.Render(index, 101, p, error)) << error;
    return p;
  }
  MapWipeHost host{kLinked};
  std::string error;
};

TEST_F(WipeHost, TheSixSettingsRenderTheCommittedBits) {
  const auto hashes = SettingHashes(kLinked, error);
  // SettingHashes returns an empty vector on failure, so the size must be asserted before the loop
  // indexes the committed hashes.
  ASSERT_EQ(hashes.size(), 6u) << error;
  for (size_t i = 0; i < hashes.size(); ++i) EXPECT_EQ(hashes[i], kSettingHashes[i]) << WipeSettings()[i].name << " 0x" << std::hex << hashes[i];
}

TEST_F(WipeHost, OneAndEightWorkersAgree) {
  // The worker count is shared by the whole process, so it is put back at the end for the tests
  // that follow.
  const int saved = FxWorkerCount.load();
  FxWorkerCount.store(1);
  const auto one = SettingHashes(kLinked, error);
  FxWorkerCount.store(8);
  EXPECT_EQ(SettingHashes(kLinked, error), one);
  FxWorkerCount.store(saved);
}

TEST_F(WipeHost, ModeThreeRendersWithoutSourceA) {
  host.SetBlock(Block({{mapwipe::kSoftness, "0"}}), error);
  host.mode = 3;
  const Picture without = Frame();
  EXPECT_EQ(host.Record().pixelsA, nullptr);
  // The expected picture comes from a second host in its default mode with the same softness,
  // whose source A is entirely zero. A record without source A must therefore give the same bytes
  // as a transparent one.
  MapWipeHost plain(kLinked);
  Picture clear(64, 48);  // transparent black
  ASSERT_TRUE(plain.SetSources(clear, MakeCardB(64, 48), error) && plain.Open(error));
  plain.SetBlock(Block({{mapwipe::kSoftness, "0"}}), error);
  Picture expect;
  ASSERT_TRUE(plain.Render(40, 101, expect, error));
  EXPECT_EQ(without.bgra, expect.bgra);
}

// Each step renders the same frame, so a difference can only come from the parameters the effect
// holds at that moment.
TEST_F(WipeHost, AMissingOrForeignBlockKeepsTheParameters) {
  host.SetBlock(Block({{mapwipe::kSoftness, "0"}, {mapwipe::kCompletion, "30"}}), error);
  const Picture set = Frame();
  host.DropBlock();
  EXPECT_EQ(Frame().bgra, set.bgra);
  auto foreign = Block({{mapwipe::kCompletion, "90"}});
  // Changing the first byte makes the effect ignore the block. The completion of 90 in it would
  // alter the picture if it were taken, which the last step confirms with the same parameters in
  // an unchanged block.
  foreign[0] = 2;
  host.SetBlock(foreign, error);
  EXPECT_EQ(Frame().bgra, set.bgra);
  host.SetBlock(Block({{mapwipe::kCompletion, "90"}}), error);
  EXPECT_NE(Frame().bgra, set.bgra);
}

TEST(WipeHostRows, BothRowOrdersGiveOnePicture) {
  // A zoom (of the glow mask, of the picture in picture) weights the rows
  // and columns its window cuts by the part covered, truncated from the top
  // and left, so along those edges a few pixels of the two orders differ;
  // everything else is the same picture.
  for (const WipeSetting& s : WipeSettings()) {
    std::string error;
    std::vector<uint8_t> block;
    ASSERT_TRUE(BuildWipeBlock(s.params, block, error));
    Picture frames[2];
    for (int order = 0; order < 2; ++order) {
      MapWipeHost host(kLinked);
      ASSERT_TRUE(host.SetSources(MakeCardA(64, 48), MakeCardB(64, 48), error) && host.Open(error) &&
                  host.SetBlock(block, error));
      // Only the order of the rows in the buffers changes; Render hands back both pictures with
      // the top row first, so they can be compared byte by byte.
      host.bottomUp = order;
      ASSERT_TRUE(host.Render(40, 101, frames[order], error));
    }
    size_t differ = 0;
    for (size_t i = 0; i < frames[0].bgra.size(); i += 4)
      differ += std::memcmp(&frames[0].bgra[i], &frames[1].bgra[i], 4) != 0;
    const bool zooms = std::string(s.name) == "glow" || std::string(s.name) == "picture in picture";
    // With a zoom, 64 * 48 / 20 = 153 of the 3072 pixels may differ, about 5 percent; the other
    // settings must match exactly.
    EXPECT_LE(differ, zooms ? 64u * 48 / 20 : 0u) << s.name;
  }
}

TEST_F(WipeHost, RecordsThatCannotDescribeTheirBuffersRenderNothing) {
  std::vector<uint32_t> a(64, 0xFF102030), b(64, 0xFF405060), d(64, 0xC0FFEE);
  void* e = mapwipe::OpenEffect();
  ASSERT_NE(e, nullptr);
  // Starts from a valid 8 x 8 record, applies one change, and returns true if all 64 destination
  // pixels still hold the marker 0xC0FFEE, that is, if nothing was drawn.
  auto run = [&](auto&& change) {
    FxHostFrameOld r{};
    r.frameCount = 10;
    r.width = r.height = 8;
    r.strideA = r.strideB = r.strideDst = 8;
    r.pixelsA = a.data();
    r.pixelsB = b.data();
    r.pixelsDst = d.data();
    r.pixelAspect = 1;
    change(r);
    mapwipe::ProcessFrame(e, &r);
    return d == std::vector<uint32_t>(64, 0xC0FFEE);
  };
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.width = 0; }));
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.height = -1; }));
  // A stride of 7 pixels is shorter than a row of 8, so rows would overlap.
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.strideB = 7; }));
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.strideDst = -7; }));
  // The frame would have 2^60 pixels, a product that wraps to 0 in 32 bits, so the size has to be
  // checked without such wrapping.
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.height = 1 << 30, r.width = 1 << 30, r.strideA = r.strideB = r.strideDst = 1 << 30; }));
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.strideA = r.strideB = r.strideDst = -8; }));  // bottom-up by sign: not a frame here
  EXPECT_TRUE(run([](FxHostFrameOld& r) { r.pixelsB = nullptr; }));
  mapwipe::ProcessFrame(e, nullptr);
  mapwipe::ProcessFrame(nullptr, nullptr);
  // The unchanged record must draw, which shows that the refusals above come from the changes. It
  // runs after them because it overwrites the marker in d.
  EXPECT_FALSE(run([](FxHostFrameOld&) {}));
  mapwipe::CloseEffect(e);
  mapwipe::CloseEffect(nullptr);
  uint8_t buf[8] = {1};
  EXPECT_EQ(mapwipe::GetData(nullptr, buf), 0);
  EXPECT_EQ(mapwipe::OpenExtDialog(nullptr, 0), nullptr);
}

}  // namespace
}  // namespace fxhost
