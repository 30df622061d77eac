#include "mapfx/effects/lag_state.h"

#include <cmath>

namespace fxeffects {

double LagValue(double v) { return std::isfinite(v) ? v : 0; }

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

void LagState::Update(RenderImages& f, CFxImage& acc, LagAmounts a, int passes) {
  if (reset) a = {};
  for (int i = 0; i < passes; ++i) {
    acc.SetSource(&f.src);
    acc.SetDest(&f.Bind());
    acc.UpdateLag(static_cast<float>(1 - a.delayDark), static_cast<float>(1 - a.delayLight),
                  static_cast<float>(a.reactionDark + 1), static_cast<float>(a.reactionLight + 1), 1, 1, 1, 0);
  }
  f.dst.ClearSource();
  reset = false;
}

}  // namespace fxeffects
