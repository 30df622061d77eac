/*
 * Describes the effect's parameters, panels and export rows as constant tables, joined in kSpec
 * for PatternEffect, and draws the effect in RenderWork. A render trims the edges, takes one
 * channel into a height image and derives a slope pair from it twice, first to displace the
 * picture and then to shade it; the second light comes straight from the height image. The stages
 * share the work images, so their order matters: the slope pair is rebuilt between displacement
 * and shine, and the height image is overwritten last.
 */
#include "mapfx/effects/vezozuvev.h"

#include <cmath>

#include "mapfx/effects/slopes.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// RenderWork, the layout and the export rows reach a parameter by its id, so a renumbered row must
// be changed there and in the enum of CFxXY too. Depth starts at 0, which leaves displacement off
// until it is raised.
constexpr ParamRow kParams[] = {
    // id  short name      label                          kind          default group link
    {1, "Softness", "Softness > Standard", K::Slider1000, 0, 1, 1},    // displacement depth
    {2, "Softness", "Softness > Standard", K::Slider100, 0, 2, 2},     // blur before the displacement
    {3, "Lite", "Lite Type", K::Word, 4, 3, 3},                        // height channel: R, G, B, alpha, luma
    {4, "Softness", "Softness > Standard", K::Factor, 1, 4, 4},        // horizontal displacement factor
    {5, "Softness", "Softness > Standard", K::Factor, 1, 5, 5},        // vertical displacement factor
    {6, "Angle", "Bevel/Ripple > Angle", K::Angle, 0, 6, 6},           // rotation of the displacement
    {7, "Softness", "Softness > Standard", K::Slider100, 0, 7, 7},     // smoothing where samples jump
    {8, "Intensity", "Shine > Intensity", K::Slider1000, 50, 8, 8},
    {9, "Softness", "Shine > Softness", K::Slider100, 10, 9, 9},       // blur before the shading
    {10, "Angle", "Extras > Angle", K::Angle, 225, 10, 10},            // light direction
    {11, "Softness", "Shine > Gloss", K::Slider100, 50, 11, 11},
    {12, "Softness", "Shine > Height", K::Slider100, 50, 12, 12},
    {13, "Softness", "Shine > Ambient", K::Slider100, 0, 13, 13},
    {14, "Softness", "Shine > Shadow", K::Slider100, 0, 14, 14},
    {15, "Lite", "Lite Type", K::Word, 0, 15, 15},                     // combination: normal, add, multiply
    {16, "Softness", "Extras > Light 2", K::Slider100, 0, 16, 16},
    {17, "Lite", "Lite Type", K::Word, 0, 17, 17},                     // invert the second light
    {18, "Lite", "Lite Type", K::Word, 0, 18, 18},                     // mask with the alpha channel
    {19, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 19, 19},
    {20, "Output", "YM Output", K::Word, 0, 20, 20},
    {21, "Lite", "Lite Type", K::Word, -1, 21, 21},                    // tab state
    {22, "Widescreen", "Subpixel Precision For PIP", K::Word, 0, 22, 22},
    {23, "Widescreen", "Subpixel Precision For PIP", K::Word, 2, 23, 23},  // edge trim 0..4
    {24, "Lite", "Lite Type", K::Word, -1, 24, 24},                    // keyframe-window flag
    {25, "Lite", "Lite Type", K::Word, -1, 25, 25},                    // selected parameter
    {26, "Fields", "Field Options", K::Word, 0, 26, 26},
    {27, "Field Resolution", "Field Options", K::Word, 1, 27, 27},
    {28, "Fields Zadure", "Field Options", K::Word, 0, 28, 28},
};

// Ids 19 to 28 are left out, the edge trim 23 included.
constexpr int kKeyable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};

constexpr Section kSections[] = {{"\\Shine", Command(7), 2}, {"\\Extras", Command(8), 1}};

constexpr int kShineIDs[] = {8, 9, 11, 12, 13, 14}, kChannelIDs[] = {3}, kAlphaIDs[] = {18};
constexpr int kExtrasIDs[] = {10, 15}, kLight2IDs[] = {16, 17};
// Heading rows have key 0 and an empty list; in the others the key is the first id of the row's
// list.
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text       key  ids
    {6, 8, 6, 96, 18, "Shine", 0, {}},
    {9, 8, 26, 96, 15, "Shine", 8, kShineIDs},
    {9, 8, 42, 96, 15, "Channel", 3, kChannelIDs},
    {9, 8, 58, 96, 15, "Alpha", 18, kAlphaIDs},
    {6, 120, 6, 96, 18, "Extras", 0, {}},
    {9, 120, 26, 96, 15, "Extras", 10, kExtrasIDs},
    {9, 120, 42, 96, 15, "Light 2", 16, kLight2IDs},
};

constexpr const char* kTabs[] = {"Main", "Extras", "Presets"};

// The order is bound to kHeightChannels, which is indexed by the stored choice.
constexpr const char* kChannelItems[] = {"Red", "Green", "Blue", "Alpha", "Luminance"};
constexpr const char* kCombineItems[] = {"Normal", "Add", "Multiply"};
constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe          id          x   y    size      picture label                      items
    {1, R::TitleHelp15, Command(7), 1, 7, 219, 18, 515, nullptr, {}, 0},
    {1, R::Slider, 8, 1, 26, 219, 18, 458, " Intensity", {}, 0},
    {1, R::Slider, 9, 1, 45, 219, 18, 435, nullptr, {}, 0},
    {1, R::Slider, 11, 1, 64, 219, 18, 510, nullptr, {}, 0},
    {1, R::Slider, 12, 1, 83, 219, 18, 456, nullptr, {}, 0},
    {1, R::Slider, 13, 1, 102, 219, 18, 511, nullptr, {}, 0},
    {1, R::Slider, 14, 1, 121, 219, 18, 512, nullptr, {}, 0},
    {1, R::Menu, 3, 1, 140, 219, 18, 513, nullptr, kChannelItems, 0},
    {1, R::Check, 18, 16, 161, 219, 15, 0, "Mask with the alpha channel", {}, 0},
    {1, R::KeyframeSwitch, 0, 14, 188, 0, 0, 0, nullptr, {}, 0},
    {2, R::TitleHelp15, Command(8), 1, 5, 219, 18, 492, nullptr, {}, 0},
    {2, R::Slider360, 10, 1, 24, 219, 18, 459, nullptr, {}, 0},
    {2, R::Menu, 15, 1, 43, 219, 18, 436, nullptr, kCombineItems, 0},
    {2, R::Slider, 16, 1, 62, 219, 18, 514, nullptr, {}, 0},
    {2, R::Check, 17, 16, 82, 219, 15, 0, "Invert light 2", {}, 0},
    {2, R::Menu, 23, 23, 100, 174, 18, 0, "Trim edges", kEdgeItems, 102},
};

constexpr EffectSpec kSpec{
    5,
    {"VezozUvev", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\VezozUvev\\1.0", "Displace Setings V1.0", "qyf",
     "VezozUvev Settings (*.qyf)|*.qyf|", "XY_MRU_PresetList_V", "XY_MRU_VeskerList_V",
     "\\vezozuvev\\saved settings", "\\vezozuvev", "\\vezozuvev\\section presets", "DefaultQYSettings.qyf",
     "qy01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {19, 20, 21, 22, 23, 24, 25, {26, 27, 28}},
    20,
    kKeyable,
    nullptr,
    kSections,
    kExportRows,
    kTabs,
    true,
    kLayout,
    {228, 460, 222},
    0,
    1,
    1,
    5,
};

// ExtractChannel's channel for the height menu: red, green, blue, alpha, luminance.
constexpr int kHeightChannels[5] = {2, 1, 0, 3, 4};

// Combines the destination with a signed shading map, first scaled by the
// mask when there is one.
void Combine(RenderImages& f, CFxImage& map, CFxImage* mask, int mode) {
  // The map is changed in place, so a caller cannot use it afterwards as the slopes or heights it
  // held.
  if (mask) {
    map.SetDepth(static_cast<int>(0x80000010u));  // signed 16-bit samples
    map.MultiplyMask(mask);
  }
  LightByMap(f, map, mode);
}

}  // namespace

CFxXY::CFxXY() : PatternEffect(kSpec) {}

bool CFxXY::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double depth = Double(kDepth, p) * 2, bd = Double(kDisplaceBlur, p) / 100;
  const int ch = Int(kChannel, p);
  const double kx = Double(kFactorX, p), ky = Double(kFactorY, p), rot = Double(kRotation, p) / 360;
  const double js = Double(kSmoothing, p) / 100, intensity = Double(kIntensity, p) / 100;
  const double bs = Double(kShineBlur, p) / 100;
  double light = Double(kLight, p) / 360;
  // Angles are in turns: 225 degrees is 0.625. With the lower row first the vertical direction is
  // mirrored, hence the sign change.
  if (f.lowerFirst) light = -light;
  // For gloss from 0 to 100, g runs from 1 down to 0.01 and does not reach zero: gloss 50 gives
  // 0.5 * 0.5 * 0.99 + 0.01 = 0.2575.
  const double gl = 1 - Double(kGloss, p) / 100, g = gl * gl * 0.99 + 0.01, h = 1 - Double(kHeight, p) / 100;
  const double am = Double(kAmbient, p) / 100, sh = Double(kShadow, p) / 100;
  const int mode = Int(kCombine, p);
  double l2 = Double(kLight2, p) / 100;
  if (Int(kInvert2, p)) l2 = -l2;
  const bool mask = Int(kAlphaMask, p) != 0;
  // Each axis is tested on its product with the depth, so zero factors on both turn the stage off
  // just as a zero depth does.
  const bool displace = std::fabs(kx * depth) > 0.001 || std::fabs(depth * ky) > 0.001;
  const bool shine = intensity > 0.001, second = l2 != 0;

  f.RefillEdges(Int(kTrim, p));
  if (!displace && !shine && !second) {
    // All stages off: the trimmed source as it is, without the colour limit or the split.
    f.CopyIfUnprocessed();
    return false;
  }
  const int w = f.dst.GetWidth(), rows = f.dst.GetRows();
  // Blur widths scale with the picture against 240 by 180: a 720 by 540 frame gives 3 for both.
  const double ws = w / 240.0, hs = rows / 180.0;

  CFxImage &m = f.Work(0), &e = f.Work(1), &x = f.Work(2), &y = f.Work(3);
  if (mask) {
    m.Create(w, rows, CFxImage::Gray, 0, f.depth);
    m.SetSource(&f.src);
    m.ExtractChannel(3, 0);
  }
  // The height field as 12-bit values in 16-bit samples.
  e.Create(w, rows, CFxImage::Gray, 0, f.depth);
  e.SetSource(&f.src);
  // A stored choice outside 0 to 4 falls back to channel 0, the blue one; choice 0, red, reads
  // channel 2.
  e.ExtractChannel(ch >= 0 && ch <= 4 ? kHeightChannels[ch] : 0, 0);
  // Both depths land on nearly the same scale, so the strengths below serve either: 65535 >> 4 is
  // 4095, and 255 << 4 is 4080.
  if (f.depth == 16) {
    e.ShiftRight(4);
  } else {
    e.ConvertDepth(16);
    e.ShiftLeft(4);
  }

  if (displace) {
    Slopes(e, x, y, bd, 1.0f, ws, hs);
    if (rot != 0) x.RotateVectors(&y, static_cast<float>(rot));
    // The depth slider was doubled above: a slider of 5 with a factor of 1 gives a strength of -10
    // * 10 * 1 = -100.
    f.Bind().DisplaceTapered(&x, &y, static_cast<float>(-10 * depth * kx), 0.5f, static_cast<float>(-10 * depth * ky),
                             0.5f, 0.1f, static_cast<float>(js), mask ? &m : nullptr);
  }
  // The lights are masked by the alpha widened to 16 bits.
  if (mask && f.depth == 8) {
    m.ConvertDepth(16);
    m.ShiftLeft(8);
  }
  if (shine) {
    // Fresh slopes replace the displacement's pair, so its rotation and blur do not reach the
    // light.
    Slopes(e, x, y, bs, 2.5f, ws, hs);
    // With gloss and height at 50, g is 0.2575 and h is 0.5, so the fourth value is (1 - 0.085) *
    // 0.5 + 0.75, about 1.21.
    x.ShadeByLight(&y, static_cast<float>(light), static_cast<float>(intensity), static_cast<float>(g),
                   static_cast<float>((1 - g * 0.33) * h + 0.75), static_cast<float>(am), static_cast<float>(sh));
    Combine(f, x, mask ? &m : nullptr, mode);
  }
  if (second) {
    // The direction is half a turn from the shine's light: 225 degrees becomes 0.625 + 0.5 = 1.125
    // turns, or 45 degrees. The gradient replaces the heights in e, so this stage has to come
    // after the others that read them.
    e.DirectionalGradient(static_cast<float>(l2 * 4), static_cast<float>(light + 0.5), 0.5f, static_cast<float>(ws));
    Combine(f, e, mask ? &m : nullptr, mode);
  }
  return true;
}

}  // namespace fxeffects
