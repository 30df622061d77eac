// Committed hashes of whole renders of grain and glow: any change to the
// bytes shows here. Every case renders on top-down, padded and bottom-up
// surfaces and on every vector path, each giving the same hash.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dxtplugins/singlefx/glow.h"
#include "dxtplugins/singlefx/grain.h"
#include "platform/base/tests/test_frames.h"
#include "platform/imaging/tests/vector_paths.h"

namespace singlefx {
namespace {

constexpr int kW = 241, kH = 135;

// A w x h picture on a surface with `pad` bytes after each row, stored
// bottom-up when asked.
struct Surface {
  std::vector<uint8_t> bytes;
  fx::ByteView view;
  Surface(const std::vector<uint8_t>& picture, int w, int h, int pad, bool bottom_up) {
    const ptrdiff_t pitch = w * 4 + pad;
    bytes.assign(static_cast<size_t>(pitch) * h, 0xA5);
    view = bottom_up ? fx::ByteView{bytes.data() + (h - 1) * pitch, -pitch, w, h} : fx::ByteView{bytes.data(), pitch, w, h};
    for (int y = 0; y < h; ++y) std::memcpy(view.Row(y), &picture[static_cast<size_t>(y) * w * 4], w * 4);
  }
};

std::vector<uint8_t> Picture(int w, int h, uint32_t seed) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (auto& v : px) v = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23);
  return px;
}

// The hash of `render` on each surface and path; fails unless all agree.
template <class Render>
uint64_t HashEverywhere(const std::vector<uint8_t>& picture, Render render) {
  std::vector<uint64_t> hashes;
  fxi::testing::OnEveryPath([&] {
    for (int pad : {0, 12})
      for (bool bottom_up : {false, true}) {
        Surface s(picture, kW, kH, pad, bottom_up);
        render(s.view);
        hashes.push_back(fx::test::RowsHash(s.view, 4));
        for (int y = 0; y < kH; ++y)  // the padding stays
          for (int i = kW * 4; i < kW * 4 + pad; ++i) ASSERT_EQ(s.view.Row(y)[i], 0xA5) << "row " << y;
      }
  });
  for (uint64_t h : hashes) EXPECT_EQ(h, hashes[0]);
  return hashes[0];
}

// The same hashes natively and under Wine.
TEST(RenderHash, GrainPresetsAndModes) {
  struct Case {
    tGRAINPROPS p;
    int64_t time;
    uint64_t want;
  };
  std::vector<Case> cases;
  const uint64_t presets[kGrainPresetCount] = {
      0xde4ca122575cf949ull, 0x8d2b9404db0c78c2ull, 0x65d926ecf3f2cccaull, 0xf391ea1971d6f1edull,
      0x564a0fa3196fd67cull, 0x8b16bd2245ecf279ull, 0x1043d3ef365bb015ull, 0x2c85264255718f8eull,
      0x3197d5c72dec8ae1ull, 0x6332e07e7fc363edull};
  for (int i = 0; i < kGrainPresetCount; ++i) cases.push_back({kGrainPresets[i], 20'000'000, presets[i]});
  // Modes and channels no preset takes.
  cases.push_back({{60, 0, 0, 1, 0, 0}, 777, 0xb40c86d39dce4a15ull});
  cases.push_back({{60, 0, 1, 2, 0, 0}, 777, 0x0152d0d70f9d58d7ull});
  cases.push_back({{60, 0, 2, 3, 0, 0}, 777, 0x176938c0c82ad193ull});
  cases.push_back({{60, 0, 4, 5, 0, 0}, 777, 0x300aacbbfc980ca7ull});
  cases.push_back({{35, 7, 4, 0, 0, 0}, 1, 0xdfd7ff342a87ef89ull});
  const auto picture = Picture(kW, kH, 5);
  for (const Case& c : cases) {
    const tGRAINPROPS p = SanitizeGrain(c.p);
    CImageBuffer buffer;
    EXPECT_EQ(HashEverywhere(picture, [&](const fx::ByteView& v) { ASSERT_TRUE(RenderGrain(buffer, p, v, c.time)); }),
              c.want)
        << "amount " << p.amount << " size " << p.size << " channel " << p.channel << " transfer " << p.transfer;
  }
}

TEST(RenderHash, GlowPresets) {
  const uint64_t wants[kGlowPresetCount] = {
      0x893ac856c5a3c265ull, 0x6cf90e3e05c9347full, 0x222c69414dffbaabull, 0x8415e083a0f60f02ull,
      0x5f4d6fe712c58115ull, 0xb43919dda4ea063dull, 0x8559dbf833ba31beull, 0x067426415f8805fbull,
      0xa0dfef235ac2fb7bull, 0x56be49dcc519ac55ull};
  const auto picture = Picture(kW, kH, 9);
  for (int i = 0; i < kGlowPresetCount; ++i) {
    const tGLOWPROPS p = SanitizeGlow(kGlowPresets[i]);
    CImageBuffer buffer;
    EXPECT_EQ(HashEverywhere(picture, [&](const fx::ByteView& v) {
                ASSERT_TRUE(buffer.Load(v));
                RenderGlow(buffer, p, v);
              }),
              wants[i])
        << "preset " << i;
  }
}

}  // namespace
}  // namespace singlefx
