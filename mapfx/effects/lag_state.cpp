#include "mapfx/effects/lag_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace fxeffects {

double LagValue(double v) { return std::isfinite(v) ? v : 0; }

namespace {

// The bytes from a view's lowest row to past its highest.
void Span(const CFxImage& i, uintptr_t& low, uintptr_t& high) {
  const auto first = reinterpret_cast<uintptr_t>(i.GetFirstRow());
  const uintptr_t last = first + static_cast<uintptr_t>(static_cast<intptr_t>(i.GetRowStep()) * (i.GetRows() - 1));
  low = std::min(first, last);
  high = std::max(first, last) + static_cast<uintptr_t>(std::abs(i.GetRowStep()));
}

bool Overlap(const CFxImage& a, const CFxImage& b) {
  uintptr_t aLow = 0, aHigh = 0, bLow = 0, bHigh = 0;
  Span(a, aLow, aHigh);
  Span(b, bLow, bHigh);
  return aLow < bHigh && bLow < aHigh;
}

}  // namespace

bool LagState::PassThrough(RenderImages& f, const LagAmounts& a) {
  if (a.delayDark >= 0.01 || a.delayLight >= 0.01) return false;
  f.CopyIfUnprocessed();
  reset = true;
  return true;
}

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
