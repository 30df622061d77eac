#include "mapfx/effects/slopes.h"

namespace fxeffects {

void CopyImage(CFxImage& to, CFxImage& from) {
  to.CopyFormat(&from);
  to.SetSource(&from);
  to.CopyPixels();
}

void ReadFrom(CFxImage& to, CFxImage& from) {
  if (from.GetKind() != CFxImage::Gray || iplBytesPerSample(from.GetDepth()) != 2 || !from.GetFirstRow())
    return CopyImage(to, from);
  to.CopyFormat(&from);
  to.SetSource(&from);
}

void BlurHeights(CFxImage& image, double amount, double sx, double sy, float extent) {
  if (!(amount > 0.00001)) return;
  const float rows = static_cast<float>(amount * sx / 3), columns = static_cast<float>(sy * amount / 3);
  const float r[4] = {rows, rows, rows, rows}, c[4] = {columns, columns, columns, columns};
  image.GaussianBlurRows(r, extent);
  image.GaussianBlurColumns(c, extent);
}

void Slopes(CFxImage& heights, CFxImage& x, CFxImage& y, double blur, float extent, double sx, double sy) {
  // y's slope reads the blurred x before x's own slope: no copy between. The
  // blur works on a copy, which it leaves as it is where it finds no room.
  CopyImage(x, heights);
  BlurHeights(x, blur, sx, sy, extent);
  ReadFrom(y, x);
  y.DirectionalGradientGrid(static_cast<float>(sy / 3), 0.25f, 1);
  x.DirectionalGradientGrid(static_cast<float>(sx / 3), 0.0f, 1);
}

void LightByMap(RenderImages& f, CFxImage& map, int mode) {
  if (mode < 0 || mode > 2) return f.CopyIfUnprocessed();
  CFxImage& d = f.Bind();
  const int done = mode == 0 ? d.LightenDarkenByMap(&map, 0xFFFFFFFFu)
                   : mode == 1 ? d.OffsetByMap(&map)
                               : d.ModulateByMap(&map);
  if (!done && d.HasSource()) d.CopyPixels();  // a failed operation keeps its source bound
}

}  // namespace fxeffects
