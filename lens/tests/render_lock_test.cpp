/*
 * Draws a set of frames one after another, draws the same set again from four threads at once and
 * compares the bytes pair by pair. Each thread has its own source and output buffers, so the
 * module's render state is what they contend for.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "lens/render_lens.h"
#include "lens/tests/test_card.h"

namespace fx::lens {
namespace {

// Renders of many threads share the module's render state under the render
// lock: each thread's frames come out as when drawn alone.
TEST(RenderLock, ConcurrentRendersMatchSerialOnes) {
  const int w = 72, h = 56, threads = 4, frames = 6;
  auto blockFor = [](int t, int f) {
    tLENSPARAMS b = DefaultLensParams();
    // Neighbouring threads draw different shapes at the same frame number, so mixed-up state would
    // show.
    b.shapeId = (t + f) % 2 ? kShapeTorus : kShapeEllipse;
    b.centerX = 0.3 + 0.1 * t;
    b.rotation = 17.0 * f;
    b.sizeY = 0.3;
    b.antialias = f % 2;
    return b;
  };
  // Sized before the threads start: each writes only its own slots, and the outer vector never
  // reallocates.
  std::vector<std::vector<uint8_t>> serial(threads * frames), parallel(threads * frames);
  for (int t = 0; t < threads; ++t)
    for (int f = 0; f < frames; ++f) {
      auto src = testing::TestCard(w, h);
      serial[t * frames + f].resize(src.size());
      const tLENSPARAMS b = blockFor(t, f);
      RenderLens(b.antialias, 1, b, serial[t * frames + f].data(), src.data(), w, h);
    }
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t)
    pool.emplace_back([&, t] {
      for (int f = 0; f < frames; ++f) {
        auto src = testing::TestCard(w, h);
        parallel[t * frames + f].resize(src.size());
        const tLENSPARAMS b = blockFor(t, f);
        RenderLens(b.antialias, 1, b, parallel[t * frames + f].data(), src.data(), w, h);
      }
    });
  for (auto& th : pool) th.join();
  for (int i = 0; i < threads * frames; ++i) EXPECT_EQ(serial[i], parallel[i]) << i;
}

}  // namespace
}  // namespace fx::lens
