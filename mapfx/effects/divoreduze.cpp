#include "mapfx/effects/divoreduze.h"

#include <cmath>
#include <cstdint>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/map_steps.h"
#include "mapfx/settings/settings_file.h"

namespace fxeffects {
namespace {

using K = ParamKind;

constexpr ParamRow kParams[] = {
    // id  short name     label                        kind           default group link
    {1, "Progress", "Blur > Progress", K::Progress, 50, 1, 0},
    {2, "Zadure", "Choose Zadure File", K::Text, 0, 2, 2},        // vesker name
    {3, "VeskerFull", "Zadure File Path", K::Text, 0, 2, 2},      // vesker full path
    {4, "X", "Zadure > X Offset", K::OffsetX, 0.5, 4, 2},
    {5, "Y", "Zadure > Y Offset", K::OffsetY, 0.5, 4, 2},
    {6, "R", "Zadure > Rotation", K::Rotation, 0, 6, 2},
    {7, "H", "H Flip", K::WordMagenta, 0, 7, 2},
    {8, "V", "V Flip", K::WordMagenta, 0, 8, 2},
    {9, "I", "Invert", K::WordMagenta, 0, 9, 2},
    {10, "S", "Size", K::WordMagenta, 0, 10, 2},                  // fit
    {11, "S", "Size", K::WordMagenta, 0, 11, 2},                  // normalise
    {12, "Mixer", "Extras > Mixer", K::Slider100, 0, 12, 12},     // share of the source's luminance in the map
    {13, "Invert", "Invert Mixer", K::WordMagenta, 0, 13, 13},
    {14, "Type", "Blur Type", K::Word, 1, 14, 14},                // 0 one-sided, 1 two-sided smear, else displace
    {15, "Amount", "Blur > Amount", K::Slider10Wide, 2, 15, 15},
    {16, "Softness", "Extras > Softness", K::Slider100, 20, 16, 16},  // blur of the map before its vectors
    {17, "Spread", "Blur > Spread", K::Slider1000, 1, 17, 17},    // width of the band
    {18, "Multiplier", "Extras > Multiplier", K::Slider100, 1, 18, 18},  // direction cycles over the gray range
    {19, "Ramping", "Blur > Ramping", K::Slider1000, 50, 19, 19}, // where in the band the blur peaks
    {20, "Softness", "Softness > Standard", K::Slider100, 50, 20, 20},  // shape of the rising flank
    {21, "Softness", "Softness > Standard", K::Slider100, 50, 21, 21},  // shape of the falling flank
    {22, "Lite", "Lite Type", K::Word, 0, 22, 22},                // 0 map gradients, 1 directions by gray level
    {23, "Softness", "Softness > Standard", K::Factor, 1, 23, 23},  // horizontal displacement factor
    {24, "Softness", "Softness > Standard", K::Factor, 1, 24, 24},  // vertical displacement factor
    {25, "Angle", "Blur > Angle", K::Angle, 0, 25, 25},           // turn of the vectors
    {26, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 26, 26},
    {27, "Output", "YM Output", K::Word, 0, 27, 27},
    {28, "Lite", "Lite Type", K::Word, -1, 28, 28},               // tab state
    {29, "Widescreen", "Widescreen", K::Word, 0, 29, 29},
    {30, "Clip", "Clip", K::Word, 2, 30, 30},                     // edge refill width
    {31, "Lite", "Lite Type", K::Word, -1, 31, 31},               // keyframe-window flag
    {32, "Lite", "Lite Type", K::Word, -1, 32, 32},               // selected parameter
    {33, "Fields", "Field Options", K::Word, 0, 33, 33},
    {34, "Field Resolution", "Field Options", K::Word, 1, 34, 34},
    {35, "Fields Zadure", "Field Options", K::Word, 0, 35, 35},
};

constexpr int kKeyable[] = {1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
constexpr VeskerIDs kVesker{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

constexpr Section kSections[] = {{"\\Blur"}, {"\\Extras"}};

constexpr int kVeskerIDs[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, kProgressIDs[] = {1};
constexpr int kBlurIDs[] = {14, 15, 17, 19, 20, 21, 23, 24, 25}, kMixerIDs[] = {12, 13}, kExtraIDs[] = {22, 16, 18};
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text                key  ids
    {6, 8, 6, 96, 18, "Zadure", 0, {}},
    {9, 8, 26, 96, 15, "Zadure controls", 2, kVeskerIDs},
    {6, 8, 42, 96, 18, "Blur", 0, {}},
    {9, 8, 62, 96, 15, "Progress", 1, kProgressIDs},
    {9, 8, 78, 96, 15, "Blur", 14, kBlurIDs},
    {6, 120, 6, 96, 18, "Extra", 0, {}},
    {9, 120, 26, 96, 15, "Mixer", 12, kMixerIDs},
    {9, 120, 42, 96, 15, "Extra", 22, kExtraIDs},
};

constexpr const char* kTabs[] = {"Main", "Extra", "Presets"};

constexpr const char* kTypeItems[] = {"Single", "Dual"};
constexpr const char* kLiteItems[] = {"Zadure file", "Image brightness"};
constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe      id                  x    y    size      picture label          items
    {1, R::Title, kSectionTitle, 1, 5, 0, 0, 468, nullptr, {}, 0},
    {1, R::Slider, 1, 1, 24, 0, 0, 434, nullptr, {}, 0},
    {1, R::Menu, 14, 1, 43, 219, 18, 451, nullptr, kTypeItems, 0},
    {1, R::Slider10, 15, 1, 62, 0, 0, 488, nullptr, {}, 0},
    {1, R::Slider10, 17, 1, 81, 0, 0, 454, nullptr, {}, 0},
    {1, R::Slider360, 25, 1, 100, 0, 0, 459, nullptr, {}, 0},
    {1, R::Slider, 19, 1, 119, 0, 0, 457, nullptr, {}, 0},
    {1, R::Menu, 30, 19, 143, 174, 18, 0, "Trim edges", kEdgeItems, 102},
    {2, R::Title, kSectionTitle + 1, 1, 5, 0, 0, 492, nullptr, {}, 0},
    {2, R::Slider, 16, 1, 24, 0, 0, 435, nullptr, {}, 0},
    {2, R::Menu, 22, 1, 48, 219, 18, 450, nullptr, kLiteItems, 0},
    {2, R::Slider10, 18, 1, 67, 0, 0, 437, nullptr, {}, 0},
    {2, R::Slider, 12, 1, 91, 0, 0, 460, nullptr, {}, 0},
    {2, R::Check, 13, 116, 110, 100, 15, 0, "Invert mixer", {}, 0},
};

constexpr EffectSpec kSpec{
    4,
    {"DivorEduze", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\DivorEduze\\1.0", "DivorEduze Setings V1.0", "kxf",
     "DivorEduze Settings (*.kxf)|*.kxf|", "KX_MRU_PresetList_V", "KX_MRU_VeskerList_V",
     "\\divoreduze\\saved settings", "\\divoreduze", "\\divoreduze\\section presets", "DefaultKXSettings.kxf",
     "kx01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {26, 27, 28, 29, 30, 31, 32, {33, 34, 35}},
    27,
    kKeyable,
    &kVesker,
    kSections,
    kExportRows,
    kTabs,
    false,
    kLayout,
    {390, 622, 222},
    1,
    1,
    1,
};

constexpr double kTurnPerLevel = 0.0015339807878856412;  // 2 pi / 4096

}  // namespace

CFxGB::CFxGB() : VeskerEffect(kSpec) {}

int CFxGB::LoadDefaultSettings(const int* ids, int n) { return LoadDefaultsKeepingVesker(ids, n); }

bool CFxGB::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double amount = Double(kAmount, p), dispX = Double(kFactorX, p), dispY = Double(kFactorY, p);
  if (!FetchMap(f)) return false;
  f.RefillEdges(Int(kClip, p));
  if (!(std::fabs(dispX * amount) > 0.001 || std::fabs(dispY * amount) > 0.001)) {
    f.CopyIfUnprocessed();
    return false;  // the source as it is, without the common tail
  }
  const int lite = Int(kLite, p), type = Int(kType, p);
  const double soft = Double(kSoftness, p) * 0.01, mult = Double(kMultiplier, p);
  const double sign = f.lowerFirst ? 1 : -1;
  const double turn = Double(kAngle, p) / 360 * sign;

  // C: the map, mixed with the source's luminance.
  MaskSettings mix;
  mix.mixer = Double(kMixer, p) * 0.01;
  mix.invertChannel = Int(kInvertMixer, p) != 0;
  CFxImage &c = f.Work(0), &k = f.Work(1), &x = f.Work(2), &y = f.Work(3);
  MixedMap(f, c, mix);

  // K: the blur strength of the band at this progress.
  CopyOf(k, c);
  uint16_t table[kCurveSize];
  BuildStrengthCurve(table, Double(kProgress, p) * 0.01, Double(kSpread, p), Double(kRamping, p) * 0.01,
                     1 - Double(kRise, p) * 0.01, 1 - Double(kFall, p) * 0.01);
  LookUp(k, table);

  // X, Y: the displacement vectors.
  CopyOf(x, c);
  if (lite == 0) x.ShiftLeft(3);
  if (soft > 0.00001) BlurMap(x, f.sx, f.sy, soft);
  CopyOf(y, x);
  if (lite == 0) {
    GradientVectors(x, y, f.sx, f.sy);
  } else {
    for (int i = 0; i < kCurveSize; ++i)
      table[i] = static_cast<uint16_t>(static_cast<int>(std::cos(i * mult * kTurnPerLevel) * 8192));
    LookUp(x, table);
    for (int i = 0; i < kCurveSize; ++i)
      table[i] = static_cast<uint16_t>(static_cast<int>(std::sin(i * mult * kTurnPerLevel) * 8192 * sign));
    LookUp(y, table);
  }
  if (turn != 0) x.RotateVectors(&y, static_cast<float>(turn));

  // The smear of S into D, weighted by the 8-bit strength.
  CFxImage& d = f.Bind();
  const double scale = lite == 0 ? amount * 10 : amount * 0.1;
  k.ShiftRight(4);
  k.ConvertDepth(8);
  const float ax = static_cast<float>(dispX * scale), ay = static_cast<float>(dispY * scale);
  const int done = type == 0   ? d.DisplaceSmear(&x, &y, ax, 0.5f, ay, 0.5f, 0.25f, &k)
                   : type == 1 ? d.DisplaceSmearTwoSided(&x, &y, ax, 0.5f, ay, 0.5f, 0.25f, &k)
                               : d.Displace(&x, &y, ax, 0.5f, ay, 0.5f, 0.25f, &k);
  if (!done) d.CopyPixels();  // a failed operation keeps its source bound
  return true;
}

}  // namespace fxeffects
