// Two guarded sources and a guarded destination of one size, rendered
// through an effect's Process as a host would call it; and the committed
// cases that guard that both builds draw the same bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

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

// A scene point as a w x h destination shows it with the eye at distance
// `eye` on the z axis: divided by w = 1 - z / eye, then x' = (w - 1) / 2 (1 + x)
// and y' = (h - 1) / 2 (1 - y) with pixel centres at whole numbers.
struct ScreenXY {
  double x, y;
};
inline ScreenXY Project(double x, double y, double z, double eye, int w, int h) {
  const double d = 1 - z / eye;
  return {(w - 1) / 2.0 * (1 + x / d), (h - 1) / 2.0 * (1 - y / d)};
}

// What the render drew covers the convex quadrilateral with the corners
// given in order (in pixels): along the row and the column through its
// centre, the first and last pixels that differ from `background` lie within
// a pixel of where the row and the column cross its edges (the frame's own
// edges where the quadrilateral reaches past them).
inline void ExpectDrawnQuad(TransitionFrames& f, TestImage& background, const std::array<ScreenXY, 4>& q) {
  double cx = 0, cy = 0;
  for (const ScreenXY& c : q) cx += c.x / 4, cy += c.y / 4;
  const int row = std::clamp(static_cast<int>(cy + 0.5), 0, f.out.height() - 1);
  const int column = std::clamp(static_cast<int>(cx + 0.5), 0, f.out.width() - 1);
  // Where the edges cross y = row (or x = column): the smallest and largest crossing, kept to the frame.
  const auto span = [&](bool along_row, double last) {
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < 4; ++i) {
      const ScreenXY& a = q[i];
      const ScreenXY& b = q[(i + 1) % 4];
      const double a_at = along_row ? a.y : a.x, b_at = along_row ? b.y : b.x, line = along_row ? row : column;
      if ((a_at - line) * (b_at - line) > 0 || a_at == b_at) continue;
      const double t = (line - a_at) / (b_at - a_at);
      const double v = along_row ? a.x + t * (b.x - a.x) : a.y + t * (b.y - a.y);
      lo = std::min(lo, v), hi = std::max(hi, v);
    }
    return std::pair{std::clamp(lo, 0.0, last), std::clamp(hi, 0.0, last)};
  };
  const auto differs = [&](int x, int y) { return f.out.At(x, y) != background.At(x, y); };
  int first_x = -1, last_x = -1, first_y = -1, last_y = -1;
  for (int x = 0; x < f.out.width(); ++x) {
    if (!differs(x, row)) continue;
    if (first_x < 0) first_x = x;
    last_x = x;
  }
  for (int y = 0; y < f.out.height(); ++y) {
    if (!differs(column, y)) continue;
    if (first_y < 0) first_y = y;
    last_y = y;
  }
  const auto [left, right] = span(true, f.out.width() - 1.0);
  const auto [top, bottom] = span(false, f.out.height() - 1.0);
  EXPECT_NEAR(first_x, left, 1.0) << "left edge on row " << row;
  EXPECT_NEAR(last_x, right, 1.0) << "right edge on row " << row;
  EXPECT_NEAR(first_y, top, 1.0) << "top edge in column " << column;
  EXPECT_NEAR(last_y, bottom, 1.0) << "bottom edge in column " << column;
}

// A scene point, and the axis turns written out as the engine's conventions
// give them (column vectors): about X (x, c y + s z, -s y + c z), about Y
// (c x - s z, y, s x + c z), about Z (c x + s y, -s x + c y, z).
struct Point3 {
  double x, y, z;
};
inline Point3 TurnX(Point3 p, double a) {
  return {p.x, std::cos(a) * p.y + std::sin(a) * p.z, -std::sin(a) * p.y + std::cos(a) * p.z};
}
inline Point3 TurnY(Point3 p, double a) {
  return {std::cos(a) * p.x - std::sin(a) * p.z, p.y, std::sin(a) * p.x + std::cos(a) * p.z};
}
inline Point3 TurnZ(Point3 p, double a) {
  return {std::cos(a) * p.x + std::sin(a) * p.y, -std::sin(a) * p.x + std::cos(a) * p.y, p.z};
}

// The view card's corners (-1, 1), (1, 1), (1, -1), (-1, -1) at z = 0 (the
// top-left first, clockwise), each scaled by `scale` and moved by `move`.
template <typename Move>
std::array<Point3, 4> CardCorners(double scale, Move move) {
  const double c[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  std::array<Point3, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = move(Point3{scale * c[i][0], scale * c[i][1], 0});
  return out;
}
// The card scaled about its centre and moved to depth z.
inline std::array<Point3, 4> CardAt(double scale, double z) {
  return CardCorners(scale, [z](Point3 p) { return Point3{p.x, p.y, p.z + z}; });
}

// Scene points as the destination shows them (Project).
inline std::array<ScreenXY, 4> Projected(const std::array<Point3, 4>& corners, double eye, int w, int h) {
  std::array<ScreenXY, 4> q;
  for (int i = 0; i < 4; ++i) q[i] = Project(corners[i].x, corners[i].y, corners[i].z, eye, w, h);
  return q;
}

// The view card turned by `angle` about the X axis (else the Y axis) through
// its centre, over `background`, seen from the eye at `eye`.
inline void ExpectTurnedCard(TransitionFrames& f, TestImage& background, bool about_x, double angle, double eye) {
  const auto corners = CardCorners(1, [&](Point3 p) { return about_x ? TurnX(p, angle) : TurnY(p, angle); });
  ExpectDrawnQuad(f, background, Projected(corners, eye, f.out.width(), f.out.height()));
}

// Missing frames, frames of other than 4 bytes a pixel and a call without
// frame information are refused.
inline void ExpectUnusableFramesRefused(IVideoEffect& effect) {
  ParamHost host(effect);
  TransitionFrames f(8, 8);
  VideoFrame fa = FrameOf(f.a.Pixel(0, 0), 8, 8, f.a.stride());
  VideoFrame narrow = fa;
  narrow.bytes_per_pixel = 2;
  const FrameInfo info{48, 31, 0.5, 0, 1, 0, 0, 3};
  EXPECT_FALSE(effect.Process(&host, nullptr, &fa, &fa, &info));
  EXPECT_FALSE(effect.Process(&host, &fa, nullptr, &fa, &info));
  EXPECT_FALSE(effect.Process(&host, &fa, &fa, nullptr, &info));
  EXPECT_FALSE(effect.Process(&host, &fa, &fa, &narrow, &info));
  EXPECT_FALSE(effect.Process(&host, &fa, &fa, &fa, nullptr));
}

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
