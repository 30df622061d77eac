// Two guarded sources and a guarded destination of one size, rendered
// through an effect's Process as a host would call it.
#pragma once

#include "effectlib/framework/tests/param_host.h"
#include "effectlib/engine3d/tests/test_image.h"

namespace effectlib::testing {

struct TransitionFrames {
  TestImage a, b, out;
  // A: a gradient; B: another pattern; the destination a canary colour.
  TransitionFrames(int w, int h) : a(w, h), b(w, h), out(w, h, 0x77777777) {
    a.FillGradient();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.Set(x, y, 0xFF000000u | uint32_t(200 - x % 50) << 8 | uint32_t(y % 90));
  }
  bool Render(IVideoEffect& effect, IVideoHost& host, double progress) {
    VideoFrame fa = FrameOf(a.Pixel(0, 0), a.width(), a.height(), a.stride());
    VideoFrame fb = FrameOf(b.Pixel(0, 0), b.width(), b.height(), b.stride());
    VideoFrame fo = FrameOf(out.Pixel(0, 0), out.width(), out.height(), out.stride());
    FrameInfo info{48, 31, progress, 0, 1, 0, 0, 3};
    return effect.Process(&host, &fa, &fb, &fo, &info);
  }
  bool OutEquals(TestImage& other) {
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x)
        if (out.At(x, y) != other.At(x, y)) return false;
    return true;
  }
  bool GuardsIntact() const { return out.GuardIntact() && a.GuardIntact() && b.GuardIntact(); }
  // FNV-1a over the destination's bytes, row by row.
  uint32_t OutHash() {
    uint32_t h = 2166136261u;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width() * 4; ++x) h = (h ^ out.Pixel(0, y)[x]) * 16777619u;
    return h;
  }
};

}  // namespace effectlib::testing
