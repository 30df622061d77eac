#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "mapfx/core/image/image.h"
#include "mapfx/core/image/lag_rows.h"
#include "mapfx/core/image/tests/image_fixture.h"
#include "mapfx/core/kernels/tests/workers.h"
#include "platform/imaging/tests/vector_paths.h"

namespace {

using fxtest::GetPixel;
using fxtest::Make;
using V = std::vector<int>;

struct LagCase {
  float r1, f1, r2, f2;
  int flag;
  int x, state, wantState, wantOut;
};

TEST(Lag, EightBitFrames) {
  LagCase cases[] = {
      {0.5f, 0.5f, 0, 0, 1, 200, 0, 25600, 100},
      {0.5f, 0.5f, 1, 1, 1, 200, 0, 25600, 200},
      {1, 1, 1, 1, 1, 123, 5000, 123 * 256, 123},
      {0.1f, 0.2f, 0.3f, 0.4f, 0, 77, 999, 77 * 256, 77},  // flag 0: follows at once
      {0.25f, 0.5f, 0, 0, 1, 0, 25600, 12800, 50},          // falling takes fall1
      {0.5f, 0.5f, 3.0f, 3.0f, 1, 200, 0, 25600, 255},  // overshoot clamped in the output
      {2.0f, 2.0f, 3.0f, 3.0f, 1, 255, 0, 65280 * 2 - 65536, 0},  // the state keeps 16 bits
  };
  for (const LagCase& c : cases) {
    CFxImage state, in, out;
    Make(state, 2, 2, CFxImage::Color, 16, c.state);
    Make(in, 2, 2, CFxImage::Color, 8, c.x);
    Make(out, 2, 2, CFxImage::Color, 8, 0);
    state.SetSource(&in);
    state.SetDest(&out);
    ASSERT_EQ(state.UpdateLag(c.r1, c.f1, c.r2, c.f2, c.flag, c.flag, c.flag, c.flag), 1);
    EXPECT_EQ(GetPixel<uint16_t>(state, 1, 1)[2], c.wantState) << c.r1;
    EXPECT_EQ(GetPixel<uint8_t>(out, 1, 1)[3], c.wantOut) << c.r1;
  }
}

TEST(Lag, SixteenBitFramesAndChannelFlags) {
  CFxImage state, in, out;
  Make(state, 3, 2, CFxImage::Color, IPL_DEPTH_32S, 0);
  fxtest::Px<int32_t>(state, 0, 0)[0] = static_cast<int32_t>(0x7F800000u);  // high bits are masked away
  Make(in, 3, 2, CFxImage::Color, 16, 60000);
  Make(out, 3, 2, CFxImage::Color, 16, 0);
  state.SetSource(&in);
  state.SetDest(&out);
  ASSERT_EQ(state.UpdateLag(0.5f, 0.5f, 0, 0, 1, 0, 1, 0), 1);
  EXPECT_EQ(GetPixel<int32_t>(state, 2, 1), (V{3840000, 7680000, 3840000, 7680000}));
  EXPECT_EQ(GetPixel<uint16_t>(out, 2, 1), (V{30000, 60000, 30000, 60000}));
  EXPECT_EQ(GetPixel<int32_t>(state, 0, 0)[0], 3840000);
}

TEST(Lag, FieldRowsOnly) {
  for (int field : {1, 2}) {
    CFxImage state, in, out;
    Make(state, 2, 4, CFxImage::Color, 16, 0);
    Make(in, 2, 4, CFxImage::Color, 8, 100);
    Make(out, 2, 4, CFxImage::Color, 8, 7);
    state.SetScale(0x8000, field);
    state.SetSource(&in);
    state.SetDest(&out);
    ASSERT_EQ(state.UpdateLag(1, 1, 1, 1, 1, 1, 1, 1), 1);
    for (int y = 0; y < 4; ++y) {
      bool processed = field == 1 ? y % 2 == 0 : y % 2 == 1;
      EXPECT_EQ(GetPixel<uint8_t>(out, 1, y)[0], processed ? 100 : 7) << field << " " << y;
      EXPECT_EQ(GetPixel<uint16_t>(state, 1, y)[0], processed ? 25600 : 0) << field << " " << y;
    }
  }
}

TEST(Lag, RefusedCombinations) {
  CFxImage state, in, out, gray;
  Make(state, 2, 2, CFxImage::Color, 16, 0);
  Make(in, 2, 2, CFxImage::Color, 8, 1);
  Make(out, 2, 2, CFxImage::Color, 16, 0);
  Make(gray, 2, 2, CFxImage::Gray, 8, 1);
  EXPECT_EQ(state.UpdateLag(1, 1, 1, 1, 1, 1, 1, 1), 0);  // no source
  state.SetSource(&in);
  EXPECT_EQ(state.UpdateLag(1, 1, 1, 1, 1, 1, 1, 1), 0);  // no destination
  state.SetDest(&out);
  EXPECT_EQ(state.UpdateLag(1, 1, 1, 1, 1, 1, 1, 1), 0);  // 16-bit output with a 16-bit state
  state.SetSource(&gray);
  state.SetDest(&gray);
  EXPECT_EQ(state.UpdateLag(1, 1, 1, 1, 1, 1, 1, 1), 0);  // one channel
  CFxImage fresh;  // pixels allocated on first use
  fresh.Create(2, 2, CFxImage::Color, 0, 16);
  CFxImage out8;
  Make(out8, 2, 2, CFxImage::Color, 8, 0);
  fresh.SetSource(&in);
  fresh.SetDest(&out8);
  EXPECT_EQ(fresh.UpdateLag(1, 1, 1, 1, 0, 0, 0, 0), 1);
  EXPECT_EQ(GetPixel<uint16_t>(fresh, 0, 0)[0], 256);
}

constexpr fxlag::Rates Every(int rise1, int fall1, int rise2, int fall2) {
  return {{{rise1, fall1, rise2, fall2}, {rise1, fall1, rise2, fall2}, {rise1, fall1, rise2, fall2},
           {rise1, fall1, rise2, fall2}}};
}

// The fast rows against the plain loop on every path: random inputs and
// states, rows of 1 to 13 pixels, rates at the edges of the fast range and
// each of the four beyond it (first rates then leave the state's range,
// second rates give products beyond 32 bits), the first channel as far from
// its state as it gets.
TEST(Lag, FastRowMatchesThePlainLoop) {
  const fxlag::Rates kRates[] = {
      {{{0, 256, 256, 16384}, {256, 0, -16384, 0}, {128, 64, 300, -1}, {1, 255, 16384, -16384}}},
      {{{256, 256, 256, 256}, {256, 256, 256, 256}, {256, 256, 256, 256}, {256, 256, 256, 256}}},
      // Beyond the fast range in one rate of the first channel.
      {{{257, 100, 200, 300}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{-1, 100, 200, 300}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{100, 300, 200, 300}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{100, -1, 200, 300}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{0, 0, 40000, 300}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{0, 0, -40000, 300}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{0, 0, 300, 40000}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      {{{0, 0, 300, -40000}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}}},
      // Outputs that are the states' high bytes: second rates 0, or first rates 256.
      {{{140, 140, 0, 0}, {140, 140, 0, 0}, {140, 140, 0, 0}, {256, 256, 256, 256}}},
      {{{0, 256, 0, 0}, {256, 256, 16384, -16384}, {256, 0, 0, 0}, {256, 256, -1, 300}}},
      // One rate short of that, in every channel or in one: the second stage counts.
      Every(140, 140, 0, 200), Every(140, 140, 200, 0), Every(140, 0, 200, 0), Every(140, 140, 1, 0),
      Every(140, 140, 0, 1), Every(256, 140, 256, 200), Every(256, 255, 200, 200), Every(255, 256, 200, 200),
      {{{140, 140, 0, 0}, {140, 140, 0, 0}, {140, 140, 0, 0}, {255, 256, 256, 256}}},
  };
  fxi::testing::OnEveryPath([&kRates] {
    uint32_t seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (const fxlag::Rates& rates : kRates) {
      for (int pixels = 1; pixels <= 13; ++pixels) {
        const int n = 4 * pixels;
        std::vector<uint8_t> in(n), fastOut(n), plainOut(n);
        std::vector<uint16_t> fastState(n), plainState(n);
        for (int i = 0; i < n; ++i) {
          in[i] = static_cast<uint8_t>(next());
          fastState[i] = plainState[i] = static_cast<uint16_t>(next());
        }
        for (int i = 0; i < n; i += 8) {
          in[i] = 255, fastState[i] = plainState[i] = 0;
          if (i + 4 < n) in[i + 4] = 0, fastState[i + 4] = plainState[i + 4] = 65535;
        }
        // Without an output the states advance as with one.
        std::vector<uint16_t> fastAlone = fastState, plainAlone = plainState;
        fxlag::FollowRow8(in.data(), fastOut.data(), fastState.data(), n, rates);
        fxlag::reference::FollowRow8(in.data(), plainOut.data(), plainState.data(), n, rates);
        EXPECT_EQ(fastOut, plainOut) << pixels << " pixels, rates " << rates.r[0][0];
        EXPECT_EQ(fastState, plainState) << pixels << " pixels, rates " << rates.r[0][0];
        fxlag::FollowRow8(in.data(), nullptr, fastAlone.data(), n, rates);
        fxlag::reference::FollowRow8(in.data(), nullptr, plainAlone.data(), n, rates);
        EXPECT_EQ(fastAlone, plainState) << pixels << " pixels, rates " << rates.r[0][0];
        EXPECT_EQ(plainAlone, plainState) << pixels << " pixels, rates " << rates.r[0][0];
      }
    }
  });
}

// Every first rate, rising and falling, on every input level against states
// at and around 256 x, the ends of the range and between: the states and the
// outputs that are the states' high bytes against the plain loop.
TEST(Lag, EveryFirstRateMatchesThePlainLoop) {
  fxi::testing::OnEveryPath([] {
    const int n = 256 * 8;
    std::vector<uint8_t> in(n);
    std::vector<uint16_t> start(n);
    uint32_t seed = 3;
    for (int i = 0; i < n; ++i) {
      const int x = i / 8, level = x << 8;
      in[i] = static_cast<uint8_t>(x);
      const int states[8] = {level, level + 1, level - 1, 0, 65535, level + 255, level - 256,
                             static_cast<int>((seed = seed * 1103515245u + 12345u) >> 16)};
      start[i] = static_cast<uint16_t>(states[i % 8]);
    }
    for (int rise = 0; rise <= 256; ++rise) {
      const int fall = (rise * 7 + 13) % 257;
      for (bool output : {false, true}) {
        const fxlag::Rates rates = Every(rise, fall, 0, 0);
        std::vector<uint16_t> fast = start, plain = start;
        std::vector<uint8_t> fastOut(n), plainOut(n);
        fxlag::FollowRow8(in.data(), output ? fastOut.data() : nullptr, fast.data(), n, rates);
        fxlag::reference::FollowRow8(in.data(), plainOut.data(), plain.data(), n, rates);
        ASSERT_EQ(fast, plain) << "rates " << rise << ", " << fall;
        if (output) ASSERT_EQ(fastOut, plainOut) << "rates " << rise << ", " << fall;
      }
    }
  });
}

// One pass on a noisy state and input of 37 x `rows` pixels: the bytes of
// the state and the destination after it and of the destination before.
struct NoisyPass {
  std::vector<uint8_t> state, out, before;
};

NoisyPass RunNoisyPass(int depth, int rows, int field, bool output) {
  CFxImage state, in, out;
  Make(state, 37, rows, CFxImage::Color, depth == 8 ? 16 : IPL_DEPTH_32S, 0);
  Make(in, 37, rows, CFxImage::Color, depth, 0);
  Make(out, 37, rows, CFxImage::Color, depth, 0x5A);
  fxtest::Noise(state, 3);
  fxtest::Noise(in, 4);
  if (field) state.SetScale(0x8000, field);
  state.SetSource(&in);
  state.SetDest(&out);
  NoisyPass p;
  p.before = fxtest::Bytes(out);
  EXPECT_EQ(state.UpdateLag(0.3f, 0.6f, 2.5f, 1.5f, 1, 1, 0, 1, output), 1);
  p.state = fxtest::Bytes(state);
  p.out = fxtest::Bytes(out);
  return p;
}

// A pass without output: the state of a pass with one, the destination as it was.
TEST(Lag, StateAloneLeavesTheDestination) {
  for (int depth : {8, 16}) {
    for (int field : {0, 2}) {
      const NoisyPass shown = RunNoisyPass(depth, 6, field, true), alone = RunNoisyPass(depth, 6, field, false);
      EXPECT_EQ(alone.state, shown.state) << depth << " field " << field;
      EXPECT_NE(shown.out, shown.before) << depth << " field " << field;
      EXPECT_EQ(alone.out, alone.before) << depth << " field " << field;
    }
  }
}

class LagBands : public fxtest::WithWorkers {};

// Frames and fields of both depths, on 4 workers as on 1.
TEST_F(LagBands, WorkersGiveTheBitsOfOne) {
  for (int depth : {8, 16}) {
    for (int field : {0, 1, 2}) {
      auto run = [&](int workers) {
        Workers(workers);
        const NoisyPass p = RunNoisyPass(depth, 29, field, true);
        return std::make_pair(p.state, p.out);
      };
      EXPECT_EQ(run(4), run(1)) << depth << " field " << field;
    }
  }
}

}  // namespace
