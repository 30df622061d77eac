/*
 * Keeps accumulator images matched to the frame and runs the lag step over them. Prepare hands out
 * the accumulator for a step and Update advances it. Both PassThrough and a remade accumulator set
 * the shared `reset` flag, which Update turns into one step with zero amounts and then clears.
 */
#include "mapfx/effects/lag_state.h"

#include <cmath>
#include <cstdlib>

#include "platform/imaging/spans.h"

namespace fxeffects {

double LagValue(double v) { return std::isfinite(v) ? v : 0; }

namespace {

// Whether the rows of two views share a byte.
bool Overlap(const CFxImage& a, const CFxImage& b) {
  // A row counts with its whole stride, padding included; the absolute value covers images whose
  // row step is negative.
  const auto rows = [](const CFxImage& i) {
    return fxi::ByteSpan(i.GetFirstRow(), i.GetRowStep(), 0, i.GetRows() - 1, 0, std::abs(i.GetRowStep()) - 1);
  };
  return a.GetRows() > 0 && b.GetRows() > 0 && fxi::SpansMeet(rows(a), rows(b));
}

}  // namespace

bool LagState::PassThrough(RenderImages& f, const LagAmounts& a) {
  if (a.delayDark >= 0.01 || a.delayLight >= 0.01) return false;
  f.CopyIfUnprocessed();
  reset = true;
  return true;
}

// An accumulator of the same width, height and depth is left alone, because its pixels are the
// history the lag depends on.
bool LagState::Fit(CFxImage& acc, const RenderImages& f) {
  const int depth = f.depth == 16 ? static_cast<int>(0x80000020u) : 16;
  const int width = f.dst.GetWidth(), height = f.dst.GetRows();
  if (!acc.IsEmpty() && acc.GetWidth() == width && acc.GetRows() == height && acc.GetDepth() == depth) return false;
  acc.Free();
  acc.Create(width, height, CFxImage::Color, 0, depth);
  reset = true;
  return true;
}

CFxImage& LagState::Prepare(const RenderImages& f, Use use) {
  Fit(first_, f);
  if (use == kFirstOnly) second_.Free();
  if (use == kSecond) {
    Fit(second_, f);
    return second_;
  }
  return first_;
}

void LagState::Update(RenderImages& f, CFxImage& acc, LagAmounts a, int passes, bool shown) {
  // Zero delays pass 1 - 0 = 1 for both delay arguments, so history from before the restart gets
  // no share.
  if (reset) a = {};
  const bool output = shown || Overlap(f.src, f.dst);
  for (int i = 0; i < passes; ++i) {
    acc.SetSource(&f.src);
    acc.SetDest(&f.Bind());
    acc.UpdateLag(static_cast<float>(1 - a.delayDark), static_cast<float>(1 - a.delayLight),
                  static_cast<float>(a.reactionDark + 1), static_cast<float>(a.reactionLight + 1), 1, 1, 1, 0,
                  output);
  }
  f.dst.ClearSource();
  reset = false;
}

}  // namespace fxeffects
