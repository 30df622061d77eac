#include "mapfx/effects/zozedeza.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "mapfx/effects/tests/effect_fixture.h"

namespace fxeffects::test {
namespace {

using E = CFxPT;

int Level(int f) { return (f * 37) % 200 + 20; }

// A clip for the frame-request callback: frame f is gray level Level(f); the
// callback writes one frame of rows at `stride` bytes from the first row it is given.
struct Clip {
  int width = 8, height = 6;
  bool deep = false, bottomUp = false;
  std::vector<int> requests;
  static int Request(int32_t, int32_t frame, void* firstRow, void* context) {
    auto* c = static_cast<Clip*>(context);
    c->requests.push_back(frame);
    const int row = c->width * (c->deep ? 8 : 4), stride = c->bottomUp ? -row : row;
    for (int y = 0; y < c->height; ++y) {
      uint8_t* r = static_cast<uint8_t*>(firstRow) + static_cast<ptrdiff_t>(y) * stride;
      std::memset(r, Level(frame), static_cast<size_t>(row));
    }
    return 0;
  }
  Pixels Render(E& e, int frame, int frames, int fieldFlags = 3) {
    requests.clear();
    RenderOptions o;
    o.frame = frame;
    o.frames = frames;
    o.fieldFlags = fieldFlags;
    o.bottomUp = bottomUp;
    o.frameRequest = &Request;
    o.callbackContext = this;
    return test::Render(e, Blank(width, height, deep, static_cast<uint8_t>(Level(frame))), o);
  }
};

// CrossfadeARGB of two levels at an amount.
int Fade(int x, int y, int amount) { return (x * (amount + 1) + y * (255 - amount)) >> 8; }

TEST(ZozeDeza, TempoZeroBlendsTowardTheNextFrame) {
  E e;
  SetValue(e, E::kTempo, 0);
  Clip clip;
  // Frame 3 of 10: Q = 3/9 x 10, the held frame 3, the next 4, t = 1/3.
  const Pixels out = clip.Render(e, 3, 10);
  EXPECT_EQ(clip.requests, (std::vector<int>{3, 3, 4}));
  EXPECT_EQ(out.At(2, 2, 0), Fade(Level(3), Level(4), 255 - 85));
  // Hardness 100 keeps t near 0: the held frame.
  SetValue(e, E::kHardness, 100);
  EXPECT_EQ(clip.Render(e, 3, 10).At(2, 2, 0), Level(3));
}

TEST(ZozeDeza, FramesOfOneStepShareTheHeldAndNextFrames) {
  E e;  // tempo 30: steps of 31 frames
  Clip clip;
  for (int frame : {1, 10, 30}) {
    clip.Render(e, frame, 100);
    EXPECT_EQ(clip.requests, (std::vector<int>{frame, 0, 31})) << frame;
  }
  clip.Render(e, 40, 100);
  EXPECT_EQ(clip.requests, (std::vector<int>{40, 31, 62}));
  // The last step has no later one: the next frame is the clip's last.
  clip.Render(e, 95, 100);
  EXPECT_EQ(clip.requests, (std::vector<int>{95, 93, 99}));
}

TEST(ZozeDeza, SourceAtFullShowsTheLiveFrame) {
  E e;
  SetValue(e, E::kSource, 100);
  Clip clip;
  EXPECT_EQ(clip.Render(e, 17, 100).At(3, 3, 1), Level(17));
}

TEST(ZozeDeza, SecondFieldFetchesOddFrames) {
  E e;
  SetValue(e, E::kTempo, 0);
  Clip clip;
  // Field 41 of 100: c = 20 of 50; held 20, next 21.
  clip.Render(e, 41, 100, 2);
  EXPECT_EQ(clip.requests, (std::vector<int>{41, 41, 43}));
  clip.Render(e, 40, 100, 1);
  EXPECT_EQ(clip.requests, (std::vector<int>{40, 40, 42}));
}

TEST(ZozeDeza, StylesAndChoicesBlendTheirPair) {
  Clip clip;
  std::vector<int> outs;
  for (int choice : {0, 1, 2})
    for (int style : {0, 1, 2}) {
      E e;
      SetValue(e, E::kTempo, 0);
      SetValue(e, E::kChoice, choice);
      SetValue(e, E::kStyle, style);
      outs.push_back(clip.Render(e, 3, 10).At(1, 1, 2));
    }
  // Frames 3 (held and live, level 131) and 4 (level 168); t = 1/3.
  EXPECT_EQ(outs[0], Fade(131, 168, 170));
  EXPECT_EQ(outs[3], 131);  // behind: held to live, both frame 3
  EXPECT_EQ(outs[6], Fade(131, 168, 170));
  EXPECT_GT(outs[1], 131);  // lighter toward 168
  EXPECT_EQ(outs[2], 131);  // darker: 131 is already darker
  // A stored choice beyond the menu is held to its last item.
  E e;
  SetValue(e, E::kTempo, 0);
  SetValue(e, E::kChoice, 99);
  EXPECT_EQ(clip.Render(e, 3, 10).At(1, 1, 2), outs[6]);
}

TEST(ZozeDeza, WithoutCallbackTheHostsFramesServe) {
  E e;
  const Pixels a = Card(20, 12, false, 3);
  RenderOptions o;
  o.frames = 5;
  o.frame = 2;
  EXPECT_EQ(Render(e, a, o), a);  // A = B = the live frame
}

TEST(ZozeDeza, BottomUpDeepAndOddValuesThroughTheCallback) {
  for (bool deep : {false, true})
    for (bool bottomUp : {false, true}) {
      Clip clip;
      clip.deep = deep;
      clip.bottomUp = bottomUp;
      clip.height = 7;
      for (double tempo : {std::numeric_limits<double>::quiet_NaN(), -5.0, 1e300, 2.5}) {
        E e;
        SetValue(e, E::kTempo, tempo);
        SetValue(e, E::kHardness, 37);
        for (int m : {1, 2, 3}) {
          const Pixels out = clip.Render(e, 5, 9, m);
          EXPECT_EQ(out.width, 8);
        }
      }
      E e;
      SetValue(e, E::kTempo, 0);
      const Pixels out = clip.Render(e, 3, 10);
      // Frames with rows upwards are not valid views: nothing is fetched or drawn.
      if (bottomUp) {
        EXPECT_TRUE(clip.requests.empty());
        EXPECT_EQ(out, Blank(8, 7, deep, 0xA5));
      } else {
        const int unit = deep ? 257 : 1;
        EXPECT_NEAR(out.At(0, 6, 0), Fade(Level(3), Level(4), 170) * unit, unit) << deep;
      }
    }
}

}  // namespace
}  // namespace fxeffects::test
