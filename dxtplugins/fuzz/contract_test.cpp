// The contract of the transform plug-ins' kernels: every preset writes the
// whole destination and nothing beside it at every size and progress, and
// the settings their pages call neutral give the picture back.
#include <gtest/gtest.h>

#include "dxtplugins/fuzz/record_targets.h"

namespace dxtfuzz {
namespace {

constexpr int kSizes[][2] = {{1, 1}, {2, 1}, {1, 3}, {17, 9}, {24, 24}};

// Pixels left as the destination came in two renders over two canaries.
template <class Traits>
int Unwritten(const typename Traits::Props& p, int w, int h, float progress, bool& intact) {
  FuzzFrame one(w, h, progress, 1.0, 3), two(w, h, progress, 1.0, 3);
  one.FillOut(0x77);
  two.FillOut(0x88);
  Traits::Render(p, one);
  Traits::Render(p, two);
  intact = one.Intact() && two.Intact();
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) n += one.Holds(x, y, 0x77) && two.Holds(x, y, 0x88);
  return n;
}

template <class Traits>
void ExpectEveryPresetWritesTheWholeFrame() {
  SCOPED_TRACE(Traits::kName);
  for (const auto& stored : Traits::Presets()) {
    const auto p = Traits::Sanitize(stored);
    for (const auto& s : kSizes)
      for (float progress : {0.0f, 0.5f, 1.0f}) {
        bool intact = false;
        EXPECT_EQ(Unwritten<Traits>(p, s[0], s[1], progress, intact), 0) << s[0] << "x" << s[1] << " at " << progress;
        EXPECT_TRUE(intact) << s[0] << "x" << s[1] << " at " << progress;
      }
  }
}

// The plug-ins that write a destination of their own (the single-effect
// ones work on a copy of the frame in place, the overlay only reads).
TEST(TransformContract, EveryPresetWritesTheWholeDestination) {
  ExpectEveryPresetWritesTheWholeFrame<BallRecord>();
  ExpectEveryPresetWritesTheWholeFrame<CubesRecord>();
  ExpectEveryPresetWritesTheWholeFrame<LumaRecord>();
  ExpectEveryPresetWritesTheWholeFrame<LevelsRecord>();
  ExpectEveryPresetWritesTheWholeFrame<FlipRecord>();
  ExpectEveryPresetWritesTheWholeFrame<DnrRecord>();
}

template <class Traits>
void ExpectNeutral(const typename Traits::Props& p, const char* what) {
  for (const auto& s : kSizes) {
    FuzzFrame f(s[0], s[1], 0.5f, 1.0, 3);
    f.FillOut(0x77);
    Traits::Render(p, f);
    EXPECT_TRUE(f.OutEqualsA()) << Traits::kName << " " << what << " " << s[0] << "x" << s[1];
    EXPECT_TRUE(f.Intact()) << Traits::kName << " " << what;
  }
}

TEST(TransformContract, NeutralSettingsGiveThePictureBack) {
  ExpectNeutral<FlipRecord>({0, 0}, "no flip");
  ExpectNeutral<DnrRecord>({0}, "threshold 0");
  for (int32_t transfer = 0; transfer <= 6; ++transfer)
    ExpectNeutral<GlowRecord>({40, 60, 30, 0, transfer, 0}, "blend 0");
  ExpectNeutral<BlurRecord>({0, 0, 0, 1, 0}, "sizes 0");
  for (int32_t style = 0; style <= 5; ++style) {
    ExpectNeutral<RandomRecord>({50, 0, 40, 7, style, 0, 0}, "probability 0");
    ExpectNeutral<RandomRecord>({0, 80, 40, 7, style, 0, 0}, "amount 0");
  }
  ExpectNeutral<GrainRecord>({0, 30, 4, 0, 0, 0}, "amount 0, normal");
}

}  // namespace
}  // namespace dxtfuzz
