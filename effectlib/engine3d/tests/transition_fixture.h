// Two guarded sources and a guarded destination of one size, rendered
// through an effect's Process as a host would call it; and the committed
// cases that guard that both builds draw the same bytes.
#pragma once

#include <cstdint>

#include "effectlib/engine3d/tests/test_image.h"
#include "effectlib/framework/tests/library_checker.h"
#include "effectlib/framework/tests/param_host.h"

namespace effectlib::testing {

struct TransitionFrames {
  TestImage a, b, out;
  // A: a gradient; B: another pattern; the destination a canary colour.
  TransitionFrames(int w, int h) : a(w, h), b(w, h), out(w, h, 0x77777777) {
    a.FillGradient();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) b.Set(x, y, 0xFF000000u | uint32_t(200 - x % 50) << 8 | uint32_t(y % 90));
  }
  bool Render(IVideoEffect& effect, IVideoHost& host, double progress, ProtocolCalls& calls = InterfaceCalls()) {
    VideoFrame fa = FrameOf(a.Pixel(0, 0), a.width(), a.height(), a.stride());
    VideoFrame fb = FrameOf(b.Pixel(0, 0), b.width(), b.height(), b.stride());
    VideoFrame fo = FrameOf(out.Pixel(0, 0), out.width(), out.height(), out.stride());
    FrameInfo info{48, 31, progress, 0, 1, 0, 0, 3};
    return calls.Process(&effect, &host, &fa, &fb, &fo, &info);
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

// A committed case: a preset of the transition at factory index `index` at
// progress 0.37 on a 96 x 54 frame, and the FNV-1a of the destination. Both
// builds assert the same list: a guard that they agree, not a proof that
// either draws the transition right.
struct BuildGuard {
  int index, preset;
  uint32_t hash;
};

// The hash the case draws through `calls`.
inline uint32_t GuardHash(IVideoEffect& effect, const BuildGuard& c, ProtocolCalls& calls = InterfaceCalls()) {
  ParamHost host(effect);
  host.LoadPreset(effect, c.preset);
  TransitionFrames f(96, 54);
  if (!f.Render(effect, host, 0.37, calls)) return 0;
  return f.OutHash();
}

}  // namespace effectlib::testing
