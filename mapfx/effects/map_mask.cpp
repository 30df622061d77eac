/*
 * Builds a 12-bit mask from a map image and blends the source into the destination through it.
 * BuildMask runs the stages in order: MixedMap copies the map and may mix in a source channel,
 * then come an optional blur and the softness curve. BlendByMask takes the finished mask and
 * rescales it in place to the frame's depth, so a mask serves for one blend.
 */
#include "mapfx/effects/map_mask.h"

#include <algorithm>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/kernels/procedural.h"

namespace fxeffects {
namespace {

// The work image of the source's channel.
constexpr int kChannelSlot = -1;

template <typename T>
T* Row0(const CFxImage& image) {
  return reinterpret_cast<T*>(image.GetFirstRow());
}

}  // namespace

// Values 1 to 3 map in reverse onto 2 to 0, 4 maps to 3, and anything else, 0 included, gives 4.
int MaskChannel(int menuValue) {
  switch (menuValue) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    case 4: return 3;
    default: return 4;
  }
}

void BuildMask(const RenderImages& f, CFxImage& k, const MaskSettings& s) {
  MixedMap(f, k, s);
  if (s.maskBlur > 0) k.BoxBlur(s.maskBlur);
  ApplySoftness(k, s.progress, s.softness, s.fold);
}

void MixedMap(const RenderImages& f, CFxImage& k, const MaskSettings& s) {
  CFxImage* source = const_cast<CFxImage*>(&f.src);
  k.CopyFormat(&f.map);
  k.SetSource(const_cast<CFxImage*>(&f.map));
  k.CopyPixels();
  if (s.mixer != 0) {
    // The work image is only filled when the mixer has a share to give it.
    CFxImage& c = f.Work(kChannelSlot);
    c.Create(f.src.GetWidth(), f.src.GetRows(), CFxImage::Gray, 0, f.depth);
    c.SetSource(source);
    c.ExtractChannel(s.channel, 0);
    if (s.invertChannel) c.Invert();
    if (s.channelBlur > 0) c.BoxBlur(s.channelBlur);
    MixChannel(k, c, s.mixer, f.depth);
  }
}

void MixChannel(CFxImage& k, CFxImage& c, double mixer, int depth) {
  // Weights are in 256ths and truncated: a mixer of 0.25 gives 192 and 64, while 0.3 gives 179 and
  // 76.
  const int wa = static_cast<int>((1 - mixer) * 256), wb = static_cast<int>(mixer * 256);
  const int w = k.GetWidth(), rows = std::min(k.GetRows(), c.GetRows());
  if (!k.GetFirstRow() || !c.GetFirstRow() || c.GetWidth() < w) return;
  if (depth == 16) {
    // Brings 16-bit samples to the map's 12-bit range: 65535 >> 4 = 4095.
    c.ShiftRight(4);
    MixAroundPivot16(w, rows, Row0<uint16_t>(k), k.GetRowStep(), Row0<uint16_t>(c), c.GetRowStep(),
                     Row0<uint16_t>(k), k.GetRowStep(), wa, wb, 0);
  } else {
    // The factor 16 lifts 8-bit samples to the 12-bit scale, so their pivot 128 matches the map's
    // 2048.
    MixAroundPivot16x8(w, rows, Row0<uint16_t>(k), k.GetRowStep(), Row0<uint8_t>(c), c.GetRowStep(),
                       Row0<uint16_t>(k), k.GetRowStep(), wa, wb * 16, 128, 2048, 4095);
  }
}

void ApplySoftness(CFxImage& k, double p, double softness, bool fold) {
  uint16_t curve[kCurveSize];
  if (!k.GetFirstRow()) return;
  BuildSoftnessCurve(p, softness, softness, curve);
  for (int i = 0; i < kCurveSize; ++i) {
    // Clamped before folding, so FoldCurveEntry gets nothing above 4095.
    curve[i] = std::min<uint16_t>(curve[i], 4095);
    if (fold) curve[i] = FoldCurveEntry(curve[i]);
  }
  WrapLookup16(k.GetWidth(), k.GetRows(), k.GetRowStep(), Row0<uint16_t>(k), k.GetRowStep(), Row0<uint16_t>(k),
               curve, 0, 4095);
}

void BlendByMask(RenderImages& f, CFxImage& mask) {
  CFxImage& d = f.dst;
  const int w = d.GetWidth(), rows = std::min({d.GetRows(), f.src.GetRows(), mask.GetRows()});
  if (f.depth == 16) {
    // Back to 16-bit scale: 4095 << 4 = 65520.
    mask.ShiftLeft(4);
    if (!mask.GetFirstRow()) return;
    MaskBlendARGB64(w, rows, Row0<uint16_t>(d), PixelStep(d), Row0<uint16_t>(f.src), PixelStep(f.src),
                    Row0<uint16_t>(d), PixelStep(d), Row0<uint16_t>(mask), mask.GetRowStep() / 2);
  } else {
    // 4095 >> 4 = 255, so values fit before the depth drops to 8.
    mask.ShiftRight(4);
    mask.ConvertDepth(8);
    if (!mask.GetFirstRow() || mask.GetDepth() != 8) return;
    MaskBlendARGB(w, rows, Row0<uint32_t>(d), PixelStep(d), Row0<uint32_t>(f.src), PixelStep(f.src),
                  Row0<uint32_t>(d), PixelStep(d), Row0<uint8_t>(mask), mask.GetRowStep());
  }
}

}  // namespace fxeffects
