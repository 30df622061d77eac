/*
 * Blurs a frame, reshapes the blur against the untouched source and optionally limits the result
 * with a mask. The constant tables describe the parameters, controls and presets; kSpec gathers
 * them and the constructor hands it to VeskerEffect. RenderWork reads the parameters at the
 * frame's progress, then runs mask, blur, style, mask blend and source blend in that order. The
 * steps share the frame's source, destination and numbered work images, so a step must not reuse a
 * work image that a later one still reads.
 */
#include "mapfx/effects/zezarov.h"

#include <cmath>

#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/source_blend.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// The ids must agree with the enumerators of CFxZK and with the id lists below. Rows need not
// follow id order: 14 and 15 stand before 7, and 11 and 12 after 24.
constexpr ParamRow kParams[] = {
    // id  short name     label                          kind          default group link
    {1, "Type", "Blur Type", K::Word, 0, 1, 1},                      // blur kind: 0 box, 1 fast, 2 Gaussian
    {2, "Blur", "Blur > Amount", K::Slider100, 10, 2, 2},
    {3, "Effect", "Effect Type", K::Word, 0, 3, 3},                  // style (render knows 0..12)
    {4, "Effect", "Blur > Style Amount", K::Slider100, 50, 4, 4},
    {5, "S", "Size", K::WordMagenta, 1, 5, 5},                       // source blend mode (no control)
    {6, "Source", "Blur > Source", K::Slider100, 0, 6, 6},           // source blend amount
    {14, "Zadure", "Choose Zadure File", K::Text, 0, 14, 14},        // vesker name
    {15, "VeskerFull", "Zadure File Path", K::Text, 0, 14, 14},      // vesker full path
    {7, "Lite", "Lite Type", K::Word, 0, 7, 7},                      // vesker effect: 0 none, 1 mask
    {8, "S", "Size", K::WordMagenta, 0, 8, 8},                       // fold the softness curve
    {9, "Progress", "Zadure Effect > Progress", K::Progress, 50, 9, 0},
    {10, "Softness", "Zadure Effect > Softness", K::Slider100, 10, 10, 10},
    {13, "Softness", "Softness > Standard", K::Slider100, 0, 13, 13},  // blur of the map (no control)
    {16, "X", "Zadure > X Offset", K::OffsetX, 0.5, 16, 14},
    {17, "Y", "Zadure > Y Offset", K::OffsetY, 0.5, 16, 14},          // keyed with 16
    {18, "R", "Zadure > Rotation", K::Rotation, 0, 18, 14},
    {19, "H", "H Flip", K::WordMagenta, 0, 19, 14},
    {20, "V", "V Flip", K::WordMagenta, 0, 20, 14},
    {21, "I", "Invert", K::WordMagenta, 0, 21, 14},
    {22, "S", "Size", K::WordMagenta, 0, 22, 14},                    // fit the map
    {23, "S", "Size", K::WordMagenta, 0, 23, 14},                    // normalise the map
    {24, "Mixer", "Zadure Effect > Mixer", K::Slider100, 0, 24, 24}, // share of the source channel in the mask
    {11, "S", "Source > Blend", K::WordMagenta, 0, 11, 11},          // invert the mixed channel
    {12, "S", "Source > Blend", K::WordMagenta, 0, 12, 12},          // mixed channel 0..4 (no control)
    {25, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 25, 25},
    {26, "Output", "YM Output", K::Word, 0, 26, 26},
    {27, "Lite", "Lite Type", K::Word, -1, 27, 27},                  // tab state
    {28, "Widescreen", "Widescreen", K::Word, 0, 28, 28},
    {29, "Clip", "Clip", K::Word, 2, 29, 29},                        // edge refill width in pixels
    {30, "Lite", "Lite Type", K::Word, -1, 30, 30},                  // keyframe-window flag
    {31, "Lite", "Lite Type", K::Word, -1, 31, 31},                  // selected parameter
    {32, "Fields", "Field Options", K::Word, 0, 32, 32},
    {33, "Field Resolution", "Field Options", K::Word, 1, 33, 33},
    {34, "Fields Zadure", "Field Options", K::Word, 0, 34, 34},
};

// Leaves out the two text parameters, 14 and 15, and the ids from 25 up.
constexpr int kKeyable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21, 22, 23, 24};
constexpr VeskerIDs kVesker{14, 15, 16, 17, 18, 19, 20, 21, 22, 23};

constexpr Section kSections[] = {{"\\Blur"}, {"\\Style"}, {"\\Zadure Effect"}};

constexpr int kBlurIDs[] = {1, 2}, kStyleIDs[] = {3, 4}, kSourceIDs[] = {5, 6};
constexpr int kVeskerIDs[] = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
constexpr int kEffectIDs[] = {7, 8, 9, 10}, kMixerIDs[] = {24, 11};
// The key of each parameter row is the first id of its list, such as 14 for kVeskerIDs; the two
// heading rows have key 0 and no ids.
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text             key  ids
    {6, 8, 6, 96, 18, "Blur Section", 0, {}},
    {9, 8, 26, 96, 15, "Blur", 1, kBlurIDs},
    {9, 8, 42, 96, 15, "Style", 3, kStyleIDs},
    {9, 8, 58, 96, 15, "Source", 5, kSourceIDs},
    {6, 120, 6, 96, 18, "Zadure Effect", 0, {}},
    {9, 120, 26, 96, 15, "Zadure", 14, kVeskerIDs},
    {9, 120, 42, 96, 15, "Zadure Effect", 7, kEffectIDs},
    {9, 120, 58, 96, 15, "Mixer", 24, kMixerIDs},
};

constexpr const char* kTabs[] = {"Main", "Zadure", "Presets"};

constexpr const char* kBlurItems[] = {"Box", "Fast", "Gaussian"};
// The item's position is the stored value and goes to RefillEdges as the width, so the default of
// 2 shows "2 pixels".
constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};
// Positions are the style numbers that Style switches on, so reordering the items would change
// what saved settings draw. The menu ends at 10; Style also draws 11 and 12.
constexpr const char* kStyleItems[] = {"None",      "Keep edges",   "Light blur",  "Dark blur",
                                       "Unsharp mask", "Sharpen edges", "Blarpen",  "High pass",
                                       "Light emboss", "Dark emboss",   "Emboss"};
constexpr const char* kVeskerItems[] = {"None", "Mask"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe  id                  x   y    size     picture label                      items
    {1, R::Title, kSectionTitle, 1, 5, 0, 0, 468, nullptr, {}, 0},
    {1, R::Menu, 1, 1, 24, 0, 0, 469, nullptr, kBlurItems, 0},
    {1, R::Slider, 2, 1, 43, 0, 0, 429, nullptr, {}, 0},
    {1, R::Menu, 29, 23, 62, 174, 18, 0, "Trim edges", kEdgeItems, 102},
    {1, R::Menu, 3, 1, 82, 0, 0, 486, nullptr, kStyleItems, 0},
    {1, R::Slider, 4, 1, 101, 0, 0, 429, nullptr, {}, 0},
    {1, R::Slider, 6, 1, 132, 0, 0, 501, nullptr, {}, 0},
    {2, R::Title, kSectionTitle + 2, 1, 5, 0, 0, 467, nullptr, {}, 0},
    {2, R::Menu, 7, 1, 24, 0, 0, 470, nullptr, kVeskerItems, 0},
    {2, R::Slider, 9, 1, 43, 0, 0, 434, nullptr, {}, 0},
    {2, R::Slider, 10, 1, 62, 0, 0, 435, nullptr, {}, 0},
    {2, R::Check, 8, 16, 87, 219, 15, 0, "Effect only in the soft area", {}, 0},
    {2, R::Slider, 24, 1, 114, 0, 0, 460, nullptr, {}, 0},
    {2, R::Check, 11, 16, 139, 219, 15, 0, "Invert mixer", {}, 0},
};

constexpr EffectSpec kSpec{
    0,
    {"ZezaRov", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\ZezaRov\\1.0", "ZezaRov Setings V1.0", "zkf",
     "ZezaRov Settings (*.zkf)|*.zkf|", "ZK_MRU_PresetList_V", "ZK_MRU_VeskerList_V", "\\zezarov\\saved settings",
     "\\zezarov", "\\zezarov\\section presets", "DefaultZKSettings.zkf", "zk01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {25, 26, 27, 28, 29, 30, 31, {32, 33, 34}},
    26,
    kKeyable,
    &kVesker,
    kSections,
    kExportRows,
    kTabs,
    false,
    kLayout,
    {390, 622, 222},
    9,
    1,
    1,
};

}  // namespace

CFxZK::CFxZK() : VeskerEffect(kSpec) {}

// Returns 0 for commands other than the curve preset.
int CFxZK::OnControlCommand(int command) { return command == kCurvePresetCommand ? SwitchVeskerOn(kVeskerEffect) : 0; }

bool CFxZK::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double a = Double(kBlurAmount, p) * 0.01, style = Double(kStyleAmount, p) * 0.01;
  const double sourceAmount = Double(kSourceAmount, p) * 0.01;
  const int kind = Int(kBlurKind, p), s = Int(kStyle, p), blend = Int(kBlendMode, p);
  const bool vesker = Int(kVeskerEffect, p) != 0;
  // Fetching comes first, so a failure ends the render before the edges or the destination are
  // touched.
  if (vesker && !FetchMap(f)) return false;
  f.RefillEdges(Int(kClip, p));
  // Shortens the box blur and the map blur to 0.8 when rendering a field. With a = 0.5 and f.sx =
  // 100 the box size is 33 for a whole frame and 26.4 for a field. The fast and Gaussian kinds
  // don't use this factor.
  const double field = f.mode == FxFieldWhole ? 1.0 : 0.8;
  const float E = static_cast<float>(style);

  // Mask from the map, optionally mixed with one channel of the source.
  CFxImage& mask = f.Work(0);
  if (vesker) {
    MaskSettings m = ReadMask({kMixer, kInvertMixer, kProgress, kSoftness, kFold}, p);
    m.channel = MaskChannel(Int(kMixedChannel, p));
    const double mapBlur = Double(kMapBlur, p) * 0.01;
    // At the default of 0 maskBlur stays as ReadMask left it.
    if (mapBlur > 0.00001) m.maskBlur = static_cast<float>(mapBlur * f.sx * field * 0.66);
    BuildMask(f, mask, m);
  }

  // Blur.
  if (a > 0.001) {
    // The root by f.sx makes f.sx factors of the rate multiply back to 0.95 x a^0.2, which ties
    // the blur to the picture scale. For a = 0.5 that product is about 0.827, and with f.sx = 10
    // the rate is about 0.981. The 0.95 keeps the rate below 1 even at full amount.
    const double rowRate = std::pow(0.95 * std::pow(a, 0.2), 1 / f.sx);
    const double columnRate = std::pow(0.95 * std::pow(a, 0.2), 1 / f.sy);
    const float rows[4] = {float(rowRate), float(rowRate), float(rowRate), float(rowRate)};
    const float columns[4] = {float(columnRate), float(columnRate), float(columnRate), float(columnRate)};
    const float across[4] = {float(a * f.sx), float(a * f.sx), float(a * f.sx), float(a * f.sx)};
    const float down[4] = {float(a * f.sy), float(a * f.sy), float(a * f.sy), float(a * f.sy)};
    // Used only by keep-edges with the Gaussian kind. It falls steeply as the style amount rises:
    // 1 at 0, 0.0625 at 50 and 0 at 100.
    const float threshold = static_cast<float>(std::pow(1 - style, 4));
    switch (kind) {
      case 0: f.Bind().BoxBlur(static_cast<float>(a * f.sx * field * 0.66)); break;
      // The column pass runs on f.dst after the row pass, so it smooths the row result rather than
      // the source.
      case 1: f.Bind().SmoothRows(rows); f.dst.SmoothColumns(columns); break;
      case 2:
        if (s == 1) {
          f.Bind().SelectiveBlurRows(across, threshold);
          f.dst.SelectiveBlurColumns(down, threshold);
        } else {
          f.Bind().GaussianBlurRows(across, 1.0f);
          f.dst.GaussianBlurColumns(down, 1.0f);
        }
        break;
      // An unknown kind binds nothing here, and a style can still run afterwards.
      default: break;
    }
  }

  // Style; the Gaussian kind did keep-edges as its selective blur.
  if (s != 0 && !(s == 1 && kind == 2)) Style(f, s, E);

  // Vesker mask: the processed frame where the curve is 4095, the source where it is 0.
  if (vesker) {
    // Blur and style may both have been skipped, and the mask blend needs a picture in the
    // destination.
    f.CopyIfUnprocessed();
    BlendByMask(f, mask);
  }

  // With no blur, style or mask the source is passed through and the source blend is skipped.
  if (!f.Processed())
    f.CopyIfUnprocessed();
  else if (blend != 0 && sourceAmount > 0.001)
    BlendSource(f, blend, sourceAmount);
  return true;
}

void CFxZK::Style(RenderImages& f, int s, float E) {
  // Leaves before Bind, so an unknown style doesn't count as processing.
  if (s < 1 || s > 12) return;
  CFxImage* o = &f.src;
  // Directional gradient of the source with turn t (offset 0.5 unless given).
  auto gradient = [&](CFxImage& g, float t, float offset) {
    // The gradient is taken from the source, not from the blurred frame.
    g.CopyFormat(o);
    g.SetSource(o);
    g.DirectionalGradient(2.0f, t, offset, 1.0f);
  };
  // Work images 1 and 2 are used because 0 holds the mask that RenderWork applies after this
  // returns.
  CFxImage &g = f.Work(1), &x = f.Work(2);
  if (s == 8 || s == 9) {
    // The turn changes sign with f.lowerFirst, here and for style 10.
    gradient(g, f.lowerFirst ? 0.75f : -0.75f, 0.5f);
    x.CopyFormat(o);
    x.SetSource(o);
    x.CombineWithMap(&g, 1, 1.0f, 1.0f, 1.0f, 1, 1, 1, 0);  // the emboss image
  } else if (s == 10) {
    gradient(g, f.lowerFirst ? -0.125f : 0.125f, 0.5f);
  } else if (s == 11) {
    gradient(g, 0.75f, 0.33f);
  }
  CFxImage& d = f.Bind();
  switch (s) {
    // The amount works backwards here and in style 6: a higher E gives a smaller value, 0.125 at E
    // = 0.5 and 0 at E = 1.
    case 1: d.SubtractDifferenceFolded(o, (1 - E) * 0.25f); break;
    case 2: d.DarkenToward(o, E); break;
    case 3: d.LightenToward(o, E); break;
    // The gain reaches 8 at full amount; the default of 50 gives 4.
    case 4: d.AddDifference(o, E * 8); break;
    case 5: d.AddDifferenceCored(o, E * E); break;
    case 6: d.AddDifferenceSoftCore(o, (1 - E) * (1 - E)); break;
    case 7: d.ScaleDifference(o, E * 8, 0.5f); break;
    case 8: d.LightenToward(&x, E); break;
    case 9: d.DarkenToward(&x, E); break;
    // Applies the gradient to the processed frame itself, weighted by E, whereas styles 8 and 9
    // compare that frame with an embossed copy of the source.
    case 10: d.CombineWithMap(&g, 1, E, 1.0f, 1.0f, 1, 1, 1, 0); break;
    case 11: d.LightenToward(&g, E); break;
    // The same operation as style 4 with the sign reversed, so E = 0.5 gives a gain of -4.
    case 12: d.AddDifference(o, -E * 8); break;
    default: break;
  }
}

}  // namespace fxeffects
