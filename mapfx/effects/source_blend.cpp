/*
 * Mixes the source image into the destination by a numbered mode. Mode 1 crossfades the two pixel
 * buffers directly, at either depth; the others bind the destination and run one image operation
 * with the source as its operand.
 */
#include "mapfx/effects/source_blend.h"

#include "mapfx/core/kernels/mix.h"

namespace fxeffects {

void BlendSource(RenderImages& f, int mode, double amount) {
  if (mode < 1 || mode > 11) return;
  CFxImage* o = &f.src;
  const float s = static_cast<float>(amount);
  if (mode == 1) {
    // The crossfade reads the destination as well as writing it, so it must hold a picture first.
    f.CopyIfUnprocessed();
    CFxImage& d = f.dst;
    const int w = d.GetWidth(), rows = d.GetRows();
    if (f.depth == 16) {
      auto* dp = reinterpret_cast<uint16_t*>(d.GetFirstRow());
      CrossfadeARGB64(w, rows, dp, d.GetRowStep(), reinterpret_cast<const uint16_t*>(o->GetFirstRow()),
                      o->GetRowStep(), dp, d.GetRowStep(), 65535 - static_cast<int>(amount * 65535));
    } else {
      auto* dp = reinterpret_cast<uint32_t*>(d.GetFirstRow());
      // The weight falls as the amount rises: 0.25 gives 255 - 63 = 192, the cast dropping the
      // fraction of 63.75.
      CrossfadeARGB(w, rows, dp, PixelStep(d), reinterpret_cast<const uint32_t*>(o->GetFirstRow()), PixelStep(*o),
                    dp, PixelStep(d), 255 - static_cast<int>(amount * 255));
    }
    return;
  }
  CFxImage& d = f.Bind();
  switch (mode) {
    case 2: d.LightenToward(o, s); break;
    case 3: d.DarkenToward(o, s); break;
    // The second argument selects the operation; add, screen and colour dodge pass the amount
    // negated.
    case 4: d.CombineWithMap(o, 0, -s, 0, 0, 1, 1, 1, 0); break;   // add
    case 5: d.CombineWithMap(o, 4, -s, 0, 0, 1, 1, 1, 0); break;   // screen
    case 6: d.CombineWithMap(o, 5, s, 0, 0, 1, 1, 1, 0); break;    // hard light
    case 7: d.CombineWithMap(o, 3, s, 0, 0, 1, 1, 1, 0); break;    // linear light
    case 8: d.CombineWithMap(o, 1, s, 0, 0, 1, 1, 1, 0); break;    // vivid light
    case 9: d.CombineWithMap(o, 2, -s, 0, 0, 1, 1, 1, 0); break;   // colour dodge
    // Modes 10 and 11 differ only in the amount's sign.
    case 10: d.ScaleDifference(o, s, 0.5f); break;
    case 11: d.ScaleDifference(o, -s, 0.5f); break;
    default: break;
  }
}

}  // namespace fxeffects
