#include "mapfx/effects/ruderuduv.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/effects/colour_models.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/source_blend.h"

namespace fxeffects {
namespace {

using K = ParamKind;

constexpr ParamRow kParams[] = {
    // id  short name     label                          kind          default group link
    {1, "Location", "Grain > Location", K::Word, 0, 1, 1},           // 0 all areas, 1 light, 2 dark
    {2, "Lite and Dark", "Grain > Lite and Dark", K::Word, 0, 2, 2},
    {3, "Model", "Extras > Model", K::Word, 0, 3, 3},                // 0 RGB, 1 HSV, 2 HLS, 3 YUV, 4 XYZ
    {4, "Strength", "Grain > Strength", K::Slider100, 20, 4, 4},
    {5, "Invert", "Grain > Invert", K::Word, 0, 5, 5},
    {6, "X Size", "Grain > X Size", K::Slider100, 0, 6, 6},
    {7, "Y Size", "Grain > Y Size", K::Slider100, 0, 7, 7},
    {9, "Density", "Grain > Density", K::Slider100, 100, 9, 9},
    {8, "Softness", "Grain > Softness", K::Slider100, 0, 8, 8},
    {10, "Motion", "Grain > Motion", K::Slider100, 0, 10, 10},       // a speed: integrated over the position
    {11, "R", "Extras > R Level", K::Slider100, 100, 11, 11},        // first channel level
    {12, "G", "Extras > G Level", K::Slider100, 100, 12, 12},
    {13, "B", "Extras > B Level", K::Slider100, 100, 13, 13},
    {14, "Alpha", "Extras > Alpha", K::Word, 0, 14, 14},             // grain on alpha too
    {15, "Color", "Color noise", K::Word, 0, 15, 15},                // a noise per channel
    {22, "Zadure", "Choose Zadure File", K::Text, 0, 22, 22},        // vesker name
    {21, "VeskerFull", "Zadure File Path", K::Text, 0, 22, 22},      // vesker full path
    {16, "Lite", "Lite Type", K::Word, 0, 16, 16},                   // vesker use: 0 none, 1 mask
    {17, "S", "Size", K::WordMagenta, 0, 17, 17},                    // only the soft areas of the map
    {18, "Progress", "Zadure Effect > Progress", K::Progress, 50, 18, 0},
    {19, "Softness", "Zadure Effect > Softness", K::Slider1000, 10, 19, 19},
    {20, "Softness2", "Zadure Effect > Softness2", K::Slider100, 2, 20, 20},  // blur of the map
    {23, "X", "Zadure > X Offset", K::OffsetX, 0.5, 23, 22},
    {24, "Y", "Zadure > Y Offset", K::OffsetY, 0.5, 23, 22},         // keyed with 23
    {25, "R", "Zadure > Rotation", K::Rotation, 0, 25, 22},
    {26, "H", "H Flip", K::WordMagenta, 0, 26, 22},
    {27, "V", "V Flip", K::WordMagenta, 0, 27, 22},
    {28, "I", "Invert", K::WordMagenta, 0, 28, 22},
    {29, "S", "Size", K::WordMagenta, 0, 29, 22},                    // fit the map
    {30, "S", "Size", K::WordMagenta, 0, 30, 22},                    // normalise the map
    {31, "Original", "Zadure Effect > Mixer", K::Slider100, 0, 31, 31},  // share of a source channel in the map
    {32, "S", "Source > Blend", K::WordMagenta, 0, 32, 32},          // invert the mixed channel
    {33, "S", "Source > Blend", K::WordMagenta, 0, 33, 33},          // mixed channel 0..4 (no control)
    {34, "Original", "Extras > Blend Amount", K::Slider100, 0, 34, 34},
    {35, "S", "Source > Blend", K::WordMagenta, 0, 35, 35},          // blend mode of the source
    {36, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 36, 36},
    {37, "Output", "YM Output", K::Word, 0, 37, 37},
    {38, "Lite", "Lite Type", K::Word, -1, 38, 38},                  // tab state
    {39, "Widescreen", "Subpixel Precision For PIP", K::Word, 0, 39, 39},
    {40, "Lite", "Lite Type", K::Word, -1, 40, 40},                  // keyframe-window flag
    {41, "Lite", "Lite Type", K::Word, -1, 41, 41},                  // selected parameter
    {42, "Fields", "Field Options", K::Word, 0, 42, 42},
    {43, "Field Resolution", "Field Options", K::Word, 1, 43, 43},
    {44, "Fields Zadure", "Field Options", K::Word, 0, 44, 44},
};

constexpr int kKeyable[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                            18, 19, 20, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
constexpr VeskerIDs kVesker{22, 21, 23, 24, 25, 26, 27, 28, 29, 30};

constexpr Section kSections[] = {{"\\Grain"}, {"\\Channels"}, {"\\Zadure Effect"}};

constexpr int kLocationIDs[] = {1}, kStrengthIDs[] = {4}, kSizeIDs[] = {6, 7}, kDensityIDs[] = {9};
constexpr int kMotionIDs[] = {10}, kTypeIDs[] = {2, 15, 5}, kModelIDs[] = {3}, kLevelIDs[] = {11, 12, 13};
constexpr int kBlendIDs[] = {35, 34}, kVeskerIDs[] = {22, 21, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr int kEffectIDs[] = {16, 17, 18, 19, 31, 32, 33};
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text             key  ids
    {6, 8, 6, 96, 18, "Grain", 0, {}},
    {9, 8, 26, 96, 15, "Location", 1, kLocationIDs},
    {9, 8, 42, 96, 15, "Strength", 4, kStrengthIDs},
    {9, 8, 58, 96, 15, "Size", 6, kSizeIDs},
    {9, 8, 74, 96, 15, "Density", 9, kDensityIDs},
    {9, 8, 90, 96, 15, "Motion", 10, kMotionIDs},
    {9, 8, 106, 96, 15, "Type", 2, kTypeIDs},
    {6, 120, 6, 96, 18, "Channels", 0, {}},
    {9, 120, 26, 96, 15, "Model", 3, kModelIDs},
    {9, 120, 42, 96, 15, "Channels", 11, kLevelIDs},
    {9, 120, 58, 96, 15, "Blend", 35, kBlendIDs},
    {6, 120, 74, 96, 18, "Zadure Effect", 0, {}},
    {9, 120, 94, 96, 15, "Zadure", 22, kVeskerIDs},
    {9, 120, 110, 96, 15, "Zadure Effect", 16, kEffectIDs},
};

constexpr const char* kTabs[] = {"Grain", "Extras", "Zadure", "Presets"};

constexpr const char* kLocationItems[] = {"All areas", "Light areas", "Dark areas"};
constexpr const char* kModelItems[] = {"RGB", "HSV", "HLS", "YUV", "XYZ"};
constexpr const char* kBlendItems[] = {"None",         "Normal",     "Lighter",      "Darker",      "Additive",
                                       "Screen",       "Hard light", "Linear light", "Vivid light", "Color dodge"};
constexpr const char* kVeskerItems[] = {"None", "Mask"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe            id                  x    y   size      picture label                     items
    {1, R::Title, kSectionTitle, 1, 5, 0, 0, 472, nullptr, {}, 0},
    {1, R::Menu, 1, 1, 24, 0, 0, 473, nullptr, kLocationItems, 0},
    {1, R::Slider, 4, 1, 43, 0, 0, 474, nullptr, {}, 0},
    {1, R::Slider, 6, 1, 62, 0, 0, 432, nullptr, {}, 0},
    {1, R::Slider, 7, 1, 81, 0, 0, 518, nullptr, {}, 0},
    {1, R::SliderTyped1000, 9, 1, 100, 0, 0, 430, nullptr, {}, 0},
    {1, R::Slider, 10, 1, 119, 0, 0, 431, nullptr, {}, 0},
    {1, R::Check, 15, 15, 144, 96, 15, 0, "Color noise", {}, 0},
    {1, R::Check, 2, 111, 144, 100, 15, 0, "Light and dark grain", {}, 0},
    {1, R::Check, 5, 15, 162, 96, 15, 0, "Invert", {}, 0},
    {2, R::Title, kSectionTitle + 1, 1, 5, 0, 0, 475, nullptr, {}, 0},
    {2, R::Menu, 3, 1, 24, 0, 0, 476, nullptr, kModelItems, 0},
    {2, R::Slider, 11, 1, 43, 0, 0, 448, nullptr, {}, 0},  // pictures follow the model
    {2, R::Slider, 12, 1, 62, 0, 0, 439, nullptr, {}, 0},
    {2, R::Slider, 13, 1, 81, 0, 0, 438, nullptr, {}, 0},
    {2, R::Menu, 35, 1, 110, 0, 0, 436, nullptr, kBlendItems, 0},
    {2, R::Slider, 34, 1, 129, 0, 0, 429, nullptr, {}, 0},
    {3, R::Title, kSectionTitle + 2, 1, 5, 0, 0, 467, nullptr, {}, 0},
    {3, R::Menu, 16, 1, 24, 0, 0, 470, nullptr, kVeskerItems, 0},
    {3, R::Slider, 18, 1, 43, 0, 0, 434, nullptr, {}, 0},
    {3, R::Slider, 19, 1, 62, 0, 0, 435, nullptr, {}, 0},
    {3, R::Check, 17, 16, 87, 219, 15, 0, "Effect only in the soft area", {}, 0},
    {3, R::SliderRow, 31, 1, 114, 0, 0, 460, " Standard", {}, 0},
    {3, R::Check, 32, 16, 139, 219, 15, 0, "Invert mixer", {}, 0},
};

constexpr EffectSpec kSpec{
    3,
    {"RudeRuduv 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\RudeRuduv\\1.0", "RudeRuduv Setings V1.0", "ykf",
     "RudeRuduv Settings (*.ykf)|*.ykf|", "YK_MRU_PresetList_V", "YK_MRU_VeskerList_V", "\\ruderuduv\\saved settings",
     "\\ruderuduv", "\\ruderuduv\\section presets", "DefaultYKSettings.ykf", "yk01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {36, 37, 38, 39, 0, 40, 41, {42, 43, 44}},
    37,
    kKeyable,
    &kVesker,
    kSections,
    kExportRows,
    kTabs,
    false,
    kLayout,
    {390, 622, 222},
    18,
    1,
    1,
};

// Labels of the three level sliders by model.
constexpr const char* kLevelLabels[kColourModels][3] = {
    {"Channels > R Level", "Channels > G Level", "Channels > B Level"},
    {"Channels > H Level", "Channels > S Level", "Channels > V Level"},
    {"Channels > H Level", "Channels > L Level", "Channels > S Level"},
    {"Channels > Y Level", "Channels > U Level", "Channels > V Level"},
    {"Channels > X Level", "Channels > Y Level", "Channels > Z Level"},
};

constexpr uint32_t kDeepEntries = 65536;

// Four 256-entry curves: the red, green and blue curves and alpha.
struct Curves {
  int c[4][256];
  void Identity(int k) {
    for (int i = 0; i < 256; ++i) c[k][i] = i;
  }
  // The depth's sample units: with 16-bit samples every curve times 256.
  void Scale(int depth) {
    if (depth != 16) return;
    for (auto& curve : c)
      for (int& v : curve) v *= 256;
  }
  int Apply(CFxImage& image) const { return image.ApplyCurve(c[0], c[1], c[2], c[3]); }
};

template <typename T>
T* Row0(const CFxImage& image) {
  return reinterpret_cast<T*>(image.GetFirstRow());
}

// A grain picture of uniform noise from the seed over 0..full sample range.
void Noise(CFxImage& g, int width, int height, bool colour, int depth, uint32_t seed) {
  g.Create(width, height, colour ? CFxImage::Color : CFxImage::Gray, 0, depth);
  if (depth == 16) g.SetLevelMode(1);
  g.Fill(0);
  g.AddNoise(1, static_cast<int>(seed), 0, depth == 16 ? 65535 : 255);
}

// The density curve of exponent D x 32 + 1: symmetric about the middle with
// light and dark grain, else a power of the value.
void DensityCurve(Curves& t, double D, bool odd, int depth) {
  const double e = D * 32 + 1;
  for (int i = 0; i < 256; ++i) {
    const double x = i / 255.0;
    if (odd) {
      const double y = x > 0.5 ? 0.5 + 0.5 * std::pow((x - 0.5) * 2, e) : 0.5 - 0.5 * std::pow((0.5 - x) * 2, e);
      t.c[0][i] = static_cast<int>(y * 255) & 0xFF;
    } else {
      t.c[0][i] = std::clamp(static_cast<int>(std::pow(x, e) * 255), 0, 255);
    }
  }
  if (odd && depth == 8) t.c[0][254] = 255;
  std::copy_n(t.c[0], 256, t.c[1]);
  std::copy_n(t.c[0], 256, t.c[2]);
  t.Identity(3);
  t.Scale(depth);
}

// The level curves: around the middle with light and dark grain, else from 0.
void LevelCurves(Curves& t, const double levels[3], bool odd, int depth) {
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i)
      t.c[c][i] = odd ? static_cast<int>(((i / 255.0 - 0.5) * levels[c] + 0.5) * 255)
                      : static_cast<int>(i / 255.0 * levels[c] * 255);
  t.Identity(3);
  t.Scale(depth);
}

// One channel of the 16-bit colouring: the curve at v >> 8, stepped by the low byte.
uint32_t DeepLevel(const int* curve, uint32_t v) {
  const uint32_t i = v >> 8, r = v & 255;
  const int c = i < 255 ? curve[i] + ((static_cast<int>(r) * (curve[i + 1] - curve[i])) >> 8) : curve[255];
  return static_cast<uint32_t>(c) & 0xFFFF;
}

// Conversion modes there and back of a colour model; false for RGB and
// values no menu offers (5 takes YCrCb).
bool ModelModes(int model, unsigned& there, unsigned& back) {
  if (model >= 1 && model <= 4) {
    there = static_cast<unsigned>(model) - 1u;
    back = static_cast<unsigned>(model) + 3u;
    return true;
  }
  if (model == 5) {
    there = 8;
    back = 9;
    return true;
  }
  return false;
}

// Noise pattern position: finite, and small enough for a 64-bit pattern number.
double PatternPosition(double t) { return std::isfinite(t) ? std::clamp(t, -1e15, 1e15) : 0.0; }

}  // namespace

CFxNoise::CFxNoise() : VeskerEffect(kSpec) {}

int CFxNoise::Model() { return std::clamp(Int(kModel, 0), 0, kColourModels - 1); }

const char* CFxNoise::GetParamLabel(int id) {
  if (id >= kLevelR && id <= kLevelB) return kLevelLabels[Model()][id - kLevelR];
  return PatternEffect::GetParamLabel(id);
}

int CFxNoise::OnControlNotify(int code, int) {
  if (code == 2) OnControlCommand(kModel);
  return 0;
}

int CFxNoise::OnControlCommand(int command) {
  if (command == kCurvePresetCommand) return SwitchVeskerOn(kVeskerEffect);
  if (command != kModel) return 0;
  const int* pictures = kModelPictures[Model()];
  for (int i = 0; i < 3; ++i)
    if (CFxControl* c = FindControl(kLevelR + i)) c->SetBitmap(pictures[i]);
  return 1;
}

bool CFxNoise::RenderWork(RenderImages& f) {
  const double p = f.progress;
  // Placement: twice the location plus 1 with light and dark grain; odd placements mix around the middle.
  const int placement = static_cast<int>(std::clamp(2 * int64_t{Int(kLocation, p)} + Int(kLiteAndDark, p),
                                                    int64_t{0}, int64_t{5}));
  double amount = Double(kStrength, p) / 100;
  if (Int(kInvert, p) == 0) amount = -amount;
  const bool mask = Int(kVeskerEffect, p) != 0;
  if (mask && !FetchMap(f)) return false;
  const double ws = f.dst.GetWidth() / 240.0, field = f.oneField ? 0.8 : 1.0;

  CFxImage& m = mask_;
  if (mask) {
    MaskSettings s = ReadMask({kMixer, kInvertMixer, kProgress, kMaskSoftness, kSoftOnly}, p);
    if (!(s.mixer > 0.003)) s.mixer = 0;
    s.channel = MaskChannel(Int(kMixedChannel, p));
    const double mapBlur = Double(kMapBlur, p) / 100;
    if (mapBlur > 0.00001) s.maskBlur = static_cast<float>(mapBlur * ws * field * 0.66);
    BuildMask(f, m, s);
  }

  if (amount == 0)
    f.CopyIfUnprocessed();
  else
    Grain(f, placement, amount);

  if (mask) BlendByMask(f, m);
  const double blendAmount = Double(kBlendAmount, p) / 100;
  const int blend = Int(kBlendMode, p);
  if (blend != 0 && blendAmount > 0.001) BlendSource(f, blend, blendAmount);
  return true;
}

void CFxNoise::Grain(RenderImages& f, int placement, double amount) {
  const double p = f.progress;
  const bool odd = placement & 1, colour = Int(kColour, p) != 0;
  const double ws = f.dst.GetWidth() / 240.0, hs = f.dst.GetRows() / 180.0, field = f.oneField ? 0.8 : 1.0;
  const double sx = std::pow(Double(kSizeX, p) / 100, 1 / ws), sy = std::pow(Double(kSizeY, p) / 100, 1 / hs);
  const double D = 10 * std::pow(1 - Double(kDensity, p) / 100, 4), soft = Double(kSoftness, p) / 100;
  const double levels[3] = {Double(kLevelR, p) / 100, Double(kLevelG, p) / 100, Double(kLevelB, p) / 100};
  double motion = 0;
  GetRampedValue(kMotion, p, &motion);

  // The noise pattern: a new seed per whole step of the integrated motion,
  // crossfaded into the next one by the fraction. Fields take half the steps.
  const bool wholeFrame = f.mode == FxFieldWhole && (GetFrame(2)->GetFlags() & 3) == 3;
  double t = PatternPosition(GetFrameCount() * (motion / 100));
  if (!wholeFrame) t /= 2;
  const int64_t n = static_cast<int64_t>(t);
  const double fraction = t - static_cast<double>(n);
  const int w = f.width, h = f.height, depth = f.depth;

  CFxImage &g1 = grain_, &g2 = next_;
  Noise(g1, w, h, colour, depth, Seed(n));
  Curves tables;
  if (D > 0.001) DensityCurve(tables, D, odd, depth);
  if (t > 0.001) {
    Noise(g2, w, h, colour, depth, Seed(n + 1));
    if (D > 0.001) {
      tables.Apply(g1);
      tables.Apply(g2);
    }
    const double e = odd ? std::pow(D, 0.33) * 0.34 + 0.5 : std::pow(D, 0.5) * 0.05 + 0.85;
    const int wa = static_cast<int>(std::pow(1 - fraction, e) * 256);
    const int wb = static_cast<int>(std::pow(fraction, e) * 256);
    const int samples = colour ? w * 4 : w;
    if (g1.GetFirstRow() && g2.GetFirstRow()) {
      if (depth == 16)
        MixAroundPivot16(samples, h, Row0<uint16_t>(g1), g1.GetRowStep(), Row0<uint16_t>(g2), g2.GetRowStep(),
                         Row0<uint16_t>(g1), g1.GetRowStep(), wa, wb, odd ? 0x8000 : 0);
      else
        MixAroundPivot8(samples, h, Row0<uint8_t>(g1), g1.GetRowStep(), Row0<uint8_t>(g2), g2.GetRowStep(),
                        Row0<uint8_t>(g1), g1.GetRowStep(), wa, wb, odd ? 128 : 0);
    }
  } else if (D > 0.001) {
    tables.Apply(g1);
  }

  if (sx > 0.001 || sy > 0.001) g1.ZoomCentered(static_cast<float>(1 - sx), static_cast<float>(1 - sy));
  if (soft > 0.001) g1.BoxBlur(static_cast<float>(soft * ws * field * 0.125));

  // Levels tint the grain per channel: a gray grain becomes a colour grain
  // through a table whose alpha is the gray value.
  bool ready = true;
  if (!(levels[0] >= 1 && levels[1] >= 1 && levels[2] >= 1)) {
    LevelCurves(tables, levels, odd, depth);
    if (colour) {
      tables.Apply(g1);
    } else {
      CFxImage& g0 = gray_;
      g0.CopyFormat(&g1);
      g0.SetSource(&g1);
      g0.CopyPixels();
      g1.Create(w, h, CFxImage::Color, 0, depth);
      if (depth == 16) {
        if (!deepTable_) deepTable_.reset(new (std::nothrow) int32_t[2 * kDeepEntries]);
        ready = deepTable_ != nullptr;
        for (uint32_t v = 0; ready && v < kDeepEntries; ++v) {
          deepTable_[2 * v] = static_cast<int32_t>(DeepLevel(tables.c[2], v) | DeepLevel(tables.c[1], v) << 16);
          deepTable_[2 * v + 1] = static_cast<int32_t>(DeepLevel(tables.c[0], v) | DeepLevel(tables.c[3], v) << 16);
        }
        ready = ready && g1.ColorizeByTable(&g0, deepTable_.get(), static_cast<int>(kDeepEntries));
      } else {
        int32_t table[256];
        for (uint32_t i = 0; i < 256; ++i)
          table[i] = static_cast<int32_t>(i << 24 | (static_cast<uint32_t>(tables.c[0][i]) & 0xFF) << 16 |
                                          (static_cast<uint32_t>(tables.c[1][i]) & 0xFF) << 8 |
                                          (static_cast<uint32_t>(tables.c[2][i]) & 0xFF));
        ready = g1.ColorizeByTable(&g0, table, 256);
      }
    }
  }

  // Combine the grain with the source, in the model's colour space.
  CFxImage& r = f.Bind();
  unsigned there = 0, back = 0;
  const bool convert = ModelModes(Int(kModel, p), there, back);
  if (convert) r.ConvertColorSpace(there);
  const float a = static_cast<float>(odd ? -amount : amount);
  if (ready && r.CombineWithMap(&g1, static_cast<unsigned>(placement), a, 0, 0, levels[2] != 0, levels[1] != 0,
                                levels[0] != 0, Int(kAlpha, p) != 0)) {
    if (convert) r.ConvertColorSpace(back);
  } else {
    // No grain to combine: the source as it is.
    r.SetSource(&f.src);
    r.CopyPixels();
  }
}

}  // namespace fxeffects
