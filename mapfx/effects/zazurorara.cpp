#include "mapfx/effects/zazurorara.h"

#include <algorithm>
#include <cmath>

#include "mapfx/core/kernels/bands.h"
#include "mapfx/core/kernels/mix.h"
#include "mapfx/effects/colour_keys.h"
#include "mapfx/effects/shared_bodies.h"
#include "mapfx/effects/source_blend.h"
#include "platform/base/crt_rand.h"

namespace fxeffects {
namespace {

using K = ParamKind;

constexpr ParamRow kParams[] = {
    // id  short name          label                                 kind           default  group link
    {1, "Blur", "Main > Pre-blur", K::Slider100, 10, 1, 1},
    {2, "S", "Smart Blur", K::WordMagenta, 0, 2, 2},
    {3, "S", "Levels > Model", K::WordMagenta, 1, 3, 3},             // RGB, HSV, HLS, YUV, XYZ
    {4, "Effect", "Levels > Ch1", K::Slider100, 30, 4, 4},
    {5, "Effect", "Levels > Ch2", K::Slider100, 30, 5, 5},
    {6, "Effect", "Levels > Ch3", K::Slider100, 30, 6, 6},
    {7, "Effect", "Offset > Ch1", K::Offset100, 0, 7, 7},
    {8, "Effect", "Offset > Ch2", K::Offset100, 0, 8, 8},
    {9, "Effect", "Offset > Ch3", K::Offset100, 0, 9, 9},
    {10, "Effect", "Extras > Random", K::Slider100, 0, 10, 10},
    {11, "Effect", "Extras > Seed", K::Slider100, 50, 11, 11},
    {12, "S", "Lock Sliders", K::WordMagenta, 0, 12, 12},           // the three levels move together
    {13, "S", "Lock Sliders", K::WordMagenta, 0, 13, 13},           // the three offsets move together
    {15, "S", "Border > Style", K::WordMagenta, 0, 15, 15},         // 0..5
    {16, "Color", "Border > Color", K::Colour, 0xff0000, 16, 16},   // blue; red in the low byte
    {17, "S", "Border > Border Only", K::WordMagenta, 0, 17, 17},
    {18, "Effect", "Border > Amount", K::Slider100, 50, 18, 18},
    {19, "Original", "Border > Width", K::Slider100, 10, 19, 19},
    {20, "S", "Main > Anti-aliasing", K::WordMagenta, 1, 20, 20},
    {21, "S", "Source > Add", K::WordMagenta, 0, 21, 21},           // 0..6
    {22, "Effect", "Source > Add Amount", K::Slider100, 50, 22, 22},
    {23, "Effect", "Source > Density", K::Slider100, 20, 23, 23},
    {24, "Original", "Source > Blend Amount", K::Slider100, 0, 24, 24},
    {25, "S", "Source > Blend", K::WordMagenta, 0, 25, 25},         // 0..9
    {14, "Original", "Main > Soften", K::Slider100, 0, 14, 14},
    {26, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 1, 26, 26},
    {27, "CCIR Levels", "Slider order", K::Word, 0, 27, 27},
    {28, "Output", "YM Output", K::Word, 0, 28, 28},
    {29, "UIState", "UIState", K::WordMagenta, -1, 29, 29},          // tab state
    {30, "Widescreen", "Widescreen", K::Word, 0, 30, 30},
    {31, "Clip", "Clip", K::Word, 2, 31, 31},                       // edge trim 0..4
    {32, "Lite", "Lite Type", K::Word, -1, 32, 32},                 // keyframe-window flag
    {33, "Lite", "Lite Type", K::Word, -1, 33, 33},                 // selected parameter
    {34, "Fields", "Field Options", K::Word, 0, 34, 34},
    {35, "Field Resolution", "Field Options", K::Word, 1, 35, 35},
    {36, "Fields Zadure", "Field Options", K::Word, 0, 36, 36},
};

constexpr int kKeyable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

constexpr Section kSections[] = {{"\\Posterization"}, {"\\Border"}, {"\\Source"}};

constexpr int kBlurIDs[] = {1, 2}, kAntiAliasIDs[] = {20}, kModelIDs[] = {3, 27}, kLevelIDs[] = {4, 5, 6};
constexpr int kSoftenIDs[] = {14}, kOffsetIDs[] = {7, 8, 9}, kBorderIDs[] = {15, 16, 17, 18, 19};
constexpr int kBlendIDs[] = {24, 25}, kAddIDs[] = {21, 22, 23}, kExtrasIDs[] = {10, 11};
constexpr ExportRow kExportRows[] = {
    // kind  x    y    size       text          key  ids
    {6, 8, 11, 96, 18, "Main", 0, {}},
    {9, 8, 31, 96, 15, "Pre-blur", 1, kBlurIDs},
    {9, 8, 47, 96, 15, "Anti-aliasing", 20, kAntiAliasIDs},
    {9, 8, 63, 96, 15, "Model", 3, kModelIDs},
    {9, 8, 79, 96, 15, "Levels", 4, kLevelIDs},
    {9, 8, 95, 96, 15, "Soften", 14, kSoftenIDs},
    {6, 108, 11, 96, 18, "Border", 0, {}},
    {9, 108, 31, 96, 15, "Offsets", 7, kOffsetIDs},
    {9, 108, 47, 96, 15, "Border", 15, kBorderIDs},
    {6, 108, 63, 96, 18, "Source", 0, {}},
    {9, 108, 83, 96, 15, "Blend", 24, kBlendIDs},
    {9, 108, 99, 96, 15, "Add", 21, kAddIDs},
    {9, 108, 115, 96, 15, "Extras", 10, kExtrasIDs},
};

constexpr const char* kTabs[] = {"Main", "Adjust", "Extras", "Presets"};

constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};
constexpr const char* kModelItems[] = {"RGB", "HSV", "HLS", "YUV", "XYZ"};
constexpr const char* kStyleItems[] = {"None", "Dark", "Light", "Emboss", "Custom color", "Transparent border"};
constexpr const char* kBlendItems[] = {"None",   "Normal",     "Lighter",      "Darker",      "Add",
                                       "Screen", "Hard light", "Linear light", "Vivid light", "Color dodge"};
constexpr const char* kAddItems[] = {"None",              "Restore Details",   "Emboss",           "Color Edges 2-way",
                                     "Color Edges 4-way", "Black Edges 2-way", "Black Edges 4-way"};

using R = Recipe;
constexpr const char* kStandard = " Standard";
constexpr const char* kOriginal = " Original";
constexpr ControlRow kLayout[] = {
    // pane recipe             id                 x    y    size      picture label         items
    {1, R::Slider, 1, 1, 7, 219, 18, 481, kStandard, {}, 0},
    {1, R::Menu, 31, 23, 26, 174, 18, 0, "Trim edges", kEdgeItems, 102},
    {1, R::Check, 2, 16, 46, 96, 15, 0, "Smart blur", {}, 0},
    {1, R::Check, 20, 116, 46, 96, 15, 0, "Anti-aliasing", {}, 0},
    {1, R::Title, kSectionTitle, 1, 61, 219, 18, 483, nullptr, {}, 0},
    {1, R::Menu, 3, 1, 80, 112, 18, 476, nullptr, kModelItems, 0},
    {1, R::Check, 12, 130, 82, 100, 15, 0, "Lock sliders", {}, 0},
    {1, R::Slider, 4, 1, 99, 219, 18, 268, kStandard, {}, 0},
    {1, R::Slider, 5, 1, 118, 219, 18, 268, kStandard, {}, 0},
    {1, R::Slider, 6, 1, 137, 219, 18, 268, kStandard, {}, 0},
    {1, R::Slider, 14, 1, 158, 219, 18, 484, kOriginal, {}, 0},
    {1, R::KeyframeSwitchApart, 0, 15, 188, 54, 17, 0, nullptr, {}, 68},  // caption at the tab dialog's x + 68
    {2, R::SliderSigned100, 7, 1, 5, 219, 18, 488, nullptr, {}, 0},
    {2, R::SliderSigned100, 8, 1, 24, 219, 18, 488, nullptr, {}, 0},
    {2, R::SliderSigned100, 9, 1, 43, 219, 18, 488, nullptr, {}, 0},
    {2, R::Check, 13, 121, 64, 100, 15, 0, "Lock sliders", {}, 0},
    {2, R::Title, kSectionTitle + 1, 1, 89, 219, 18, 485, nullptr, {}, 0},
    {2, R::Menu, 15, 1, 108, 219, 18, 486, nullptr, kStyleItems, 0},
    {2, R::ColourPickerLed, 16, 1, 127, 100, 18, 495, nullptr, {}, 0},
    {2, R::Check, 17, 121, 128, 96, 15, 0, "Border only", {}, 0},
    {2, R::Slider, 19, 1, 146, 219, 18, 487, kOriginal, {}, 0},
    {2, R::Slider, 18, 1, 165, 219, 18, 488, kStandard, {}, 0},
    {3, R::Title, kSectionTitle + 2, 1, 5, 219, 18, 489, nullptr, {}, 0},
    {3, R::Menu, 25, 1, 24, 219, 18, 436, nullptr, kBlendItems, 0},
    {3, R::Slider, 24, 1, 43, 219, 18, 488, kOriginal, {}, 0},
    {3, R::Menu, 21, 1, 62, 219, 18, 490, nullptr, kAddItems, 0},
    {3, R::Slider, 22, 1, 81, 219, 18, 488, kStandard, {}, 0},
    {3, R::Slider, 23, 1, 100, 219, 18, 491, kStandard, {}, 0},
    {3, R::Slider, 10, 1, 131, 219, 18, 493, kStandard, {}, 0},
    {3, R::Slider, 11, 1, 150, 219, 18, 494, kStandard, {}, 0},
};
constexpr ControlRow kPresetRows[] = {
    {4, R::PresetsCheck, 27, 12, 86, 197, 15, 0, "Swap the channel sliders", {}, 0},
};

constexpr EffectSpec kDefinition{
    7,
    {"ZazurOrara", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\ZazurOrara\\1.0", "ZazurOrara Setings V1.0", "gzf",
     "ZazurOrara Settings (*.gzf)|*.gzf|", "GZ_MRU_PresetList_V", "GZ_MRU_VeskerList_V",
     "\\zazurorara\\saved settings", "\\zazurorara", "\\zazurorara\\section presets", "DefaultGZSettings.gzf",
     "gz01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {26, 28, 29, 30, 31, 32, 33, {34, 35, 36}},
    28,
    kKeyable,
    nullptr,
    kSections,
    kExportRows,
    kTabs,
    true,
    kLayout,
    {kPanelNarrow, kPanelWide, kPanelHeight},
    0,
    1,
    1,
    5,
    false,
    kPresetRows,
};

// Slider pictures of parameters 4 to 9 by colour model, channel order off and on.
constexpr int kChannelPictures[5][2][6] = {
    {{268, 272, 285, 280, 413, 414}, {268, 272, 285, 280, 413, 414}},  // RGB
    {{343, 282, 279, 415, 417, 418}, {343, 279, 282, 415, 418, 417}},  // HSV
    {{343, 288, 282, 415, 416, 417}, {343, 288, 282, 415, 416, 417}},  // HLS
    {{345, 412, 279, 420, 419, 418}, {412, 345, 279, 419, 420, 418}},  // YUV
    {{344, 345, 287, 421, 420, 422}, {344, 345, 287, 421, 420, 422}},  // XYZ
};

// Labels of parameters 4 to 9 by colour model, channel order off and on.
#define FX_LEVELS(a, b, c) "Posterization > " a " Level", "Posterization > " b " Level", "Posterization > " c " Level"
#define FX_OFFSETS(a, b, c) \
  "Posterization > " a " Offset", "Posterization > " b " Offset", "Posterization > " c " Offset"
constexpr const char* kChannelLabels[5][2][6] = {
    {{FX_LEVELS("R", "G", "B"), FX_OFFSETS("R", "G", "B")}, {FX_LEVELS("R", "G", "B"), FX_OFFSETS("R", "G", "B")}},
    {{FX_LEVELS("H", "S", "V"), FX_OFFSETS("H", "S", "V")}, {FX_LEVELS("H", "V", "S"), FX_OFFSETS("H", "V", "S")}},
    {{FX_LEVELS("H", "L", "S"), FX_OFFSETS("H", "L", "S")}, {FX_LEVELS("H", "L", "S"), FX_OFFSETS("H", "L", "S")}},
    {{FX_LEVELS("Y", "U", "V"), FX_OFFSETS("Y", "U", "V")}, {FX_LEVELS("U", "Y", "V"), FX_OFFSETS("U", "Y", "V")}},
    {{FX_LEVELS("X", "Y", "Z"), FX_OFFSETS("X", "Y", "Z")}, {FX_LEVELS("X", "Y", "Z"), FX_OFFSETS("X", "Y", "Z")}},
};
#undef FX_OFFSETS
#undef FX_LEVELS

// Seeds of the band tables' jitter: (k, a) of the downward and the upward pass per channel.
struct BandSeeds {
  int kDown, aDown, kUp, aUp;
};
constexpr BandSeeds kBandSeeds[3] = {
    {12345, 123, 41236, 234},
    {34127, 345, 23418, 456},
    {23149, 567, 43210, 678},
};

// Four curves of 256 entries in 8-bit units, alpha the identity.
struct Curves {
  int c[4][256];
  Curves() {
    for (int i = 0; i < 256; ++i) c[0][i] = c[1][i] = c[2][i] = c[3][i] = i;
  }
  void SetColour(const int* t) {
    for (int k = 0; k < 3; ++k) std::copy_n(t, 256, c[k]);
  }
  // On `image`: 16-bit samples read entry v >> 8 of tables in 16-bit units.
  void Apply(CFxImage& image, int depth) const {
    Curves s = *this;
    if (depth == 16)
      for (auto& curve : s.c)
        for (int& v : curve) v *= 256;
    image.ApplyCurve(s.c[0], s.c[1], s.c[2], s.c[3]);
  }
};

// |v - 127.5| x 2 rounded down: the strength of an edge from a difference around the middle.
Curves EdgeCurve() {
  Curves e;
  int t[256];
  for (int k = 0; k < 128; ++k) t[128 + k] = t[127 - k] = 2 * k;
  e.SetColour(t);
  return e;
}

// The colour of the border with the edge strength x amount x 8 as its alpha, per map level;
// 16-bit images take 64-bit entries (two ints, low half first) and a map shifted to 0..255.
void BorderTable(uint32_t colour, double amount, int depth, int32_t* table) {
  for (int i = 0; i < 256; ++i) {
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(std::trunc(i * amount * 8), 0.0, 255.0));
    if (depth == 16) {
      const uint32_t b = (colour & 0xFF) * 257, g = ((colour >> 8) & 0xFF) * 257, r = ((colour >> 16) & 0xFF) * 257;
      table[2 * i] = static_cast<int32_t>(b | (g << 16));
      table[2 * i + 1] = static_cast<int32_t>(r | ((alpha * 257) << 16));
    } else {
      table[i] = static_cast<int32_t>(colour | (alpha << 24));
    }
  }
}

// A one-channel image of the gray of `from`, 0..255 map levels with 16-bit samples after `curves`.
void GrayOf(CFxImage& gray, CFxImage& from, int depth, const Curves* curves = nullptr) {
  gray.Create(from.GetWidth(), from.GetRows(), CFxImage::Gray, 0, depth);
  gray.SetSource(&from);
  gray.ExtractChannel(4, 1);
  if (curves) curves->Apply(gray, depth);
}

void Blur(CFxImage& image, double amount) { image.BoxBlur(static_cast<float>(amount)); }

// trunc(r x random x level) with r = (rand - 16383) / 64 truncated toward zero: -255..256.
int Jitter(fx::CrtRand& generator, double random, double level) {
  const int r = (generator.Next() - 16383) / 64;
  return static_cast<int>(r * random * level);
}

uint32_t SeedOf(double seed, int k, int a) { return static_cast<uint32_t>(static_cast<int>(seed * k + a)); }

// Into the colour model, through the band curves and back: each pixel on
// its own, so strips of rows take every step while they are in the cache.
void PosterizeRows(CFxImage& image, int model, const Curves& bands, int depth) {
  if (model != 0) image.ConvertColorSpace(static_cast<unsigned>(model - 1));
  bands.Apply(image, depth);
  if (model != 0) image.ConvertColorSpace(static_cast<unsigned>(model + 3));
}

constexpr int kPosterStrip = 16;  // rows

void Posterize(CFxImage& image, int model, const Curves& bands, int depth) {
  uint8_t* const pixels = image.GetFirstRow();
  const int w = image.GetWidth(), h = image.GetRows(), step = image.GetRowStep();
  if (!pixels || image.HasSource() || image.HasDest() || image.GetKind() != CFxImage::Color || image.GetDepth() != depth)
    return PosterizeRows(image, model, bands, depth);
  const int levelMode = image.GetLevelMode();
  fxbands::RunRowBands((h + kPosterStrip - 1) / kPosterStrip, [&](int first, int end) {
    CFxImage strip;
    for (int k = first; k < end; ++k) {
      const int top = k * kPosterStrip, rows = std::min(kPosterStrip, h - top);
      strip.Attach(w, rows, pixels + static_cast<ptrdiff_t>(top) * step, step, CFxImage::Color, 0, depth);
      strip.SetLevelMode(levelMode);
      PosterizeRows(strip, model, bands, depth);
    }
  });
}

}  // namespace

void BuildBandTable(int channel, double level, double offset, double random, double seed, int table[256]) {
  const auto held = [](double v, double lo, double hi) { return v >= lo ? std::min(v, hi) : lo; };  // NaN: lo
  level = held(level, 0, 1);
  offset = held(offset, 0, 1);
  random = held(random, 0, 8);
  seed = held(seed, 0, 1);
  const BandSeeds& s = kBandSeeds[std::clamp(channel, 0, 2)];
  const double step = level * 512;
  const int pivot = static_cast<int>(offset * 255), half = static_cast<int>(step * 0.5);
  fx::CrtRand generator(SeedOf(seed, s.kDown, s.aDown));
  // Down from the pivot: a band ends after `step` entries, the next one
  // takes the value of its first entry less half a step.
  int j = Jitter(generator, random, level), value = pivot - half, count = 0;
  double threshold = step;
  for (int i = pivot; i >= 0; --i) {
    if (++count > threshold) {
      threshold += step;
      value = i - half;
      j = Jitter(generator, random, level);
    }
    table[i] = std::clamp(std::clamp(value, 0, 255) + j, 0, 255);
  }
  // Up from the pivot, half a step above each band's first entry; the pivot entry is written again.
  generator.Seed(SeedOf(seed, s.kUp, s.aUp));
  j = Jitter(generator, random, level);
  value = pivot + half;
  count = 0;
  threshold = step;
  for (int i = pivot; i <= 255; ++i) {
    if (++count > threshold) {
      threshold += step;
      value = i + half;
      j = Jitter(generator, random, level);
    }
    table[i] = std::clamp(std::clamp(value, 0, 255) + j, 0, 255);
  }
}

CFxGZ::CFxGZ() : PatternEffect(kDefinition) {}

int CFxGZ::Model() const { return Index(CurrentInt(kModel, 0), 4); }

bool CFxGZ::Swapped() const { return CurrentInt(kOrder, 0) != 0; }

const char* CFxGZ::GetParamLabel(int id) {
  if (id >= kLevel1 && id <= kOffset3) return kChannelLabels[Model()][Swapped()][id - kLevel1];
  return PatternEffect::GetParamLabel(id);
}

int CFxGZ::HandlesParamChange(int id) { return (id >= kModel && id <= kOffset3) || id == kOrder; }

int CFxGZ::OnControlNotify(int code, int) {
  if (code == kCompare) {
    SetMenuParam(kCompare, 0, CurrentInt(kCompare, 0) == 0 ? 1 : 0);
    UpdateControl(kCompare);
    return 1;
  }
  if (code == 2) OnControlCommand(kModel);
  return 0;
}

int CFxGZ::OnControlCommand(int command) {
  if (command == kModel || command == kOrder) {
    const int* pictures = kChannelPictures[Model()][Swapped()];
    for (int id = kLevel1; id <= kOffset3; ++id)
      if (CFxControl* c = FindControl(id)) c->SetBitmap(pictures[id - kLevel1]);
    return 1;
  }
  if (command < kLevel1 || command > kOffset3) return 0;
  // A locked trio follows the moved slider: its key point, at the editor's progress, in the other two.
  const int first = command <= kLevel3 ? kLevel1 : kOffset1;
  CFxKeyPoint point;
  if (CurrentInt(first == kLevel1 ? kLockLevels : kLockOffsets, 0) == 0 ||
      !GetKeyPoint(command, GetCurrentKey(command), point))
    return 1;
  point.time = GetProgress();
  for (int id = first; id < first + 3; ++id) {
    if (id == command) continue;
    InsertKeyAtCurrentProgress(id);
    CFxKeyPoint copy = point;
    SetKeyPoint(id, GetCurrentKey(id), copy);
    SyncParamValue(id, 1);
    UpdateControl(id);
  }
  return 1;
}

int CFxGZ::SectionPresetMenu(int controlID, HWND parent) {
  const int result = PatternEffect::SectionPresetMenu(controlID, parent);
  // The preset may have changed the model: the channel pictures follow.
  if (IsSectionPresetControl(controlID) && parent) OnControlCommand(kModel);
  return result;
}

int CFxGZ::InterpolateSpecial(int id, double t, const void* value0, uint32_t word0, const void* value1,
                              uint32_t word1, void* out) {
  return id == kColour ? InterpolateColourKeys(t, value0, word0, value1, word1, out) : 0;
}

bool CFxGZ::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double pre = Double(kBlur, p) / 100;
  const bool smart = Int(kSmart, p) != 0;
  const int model = Index(Int(kModel, p), 4);
  double L[3], O[3];
  for (int c = 0; c < 3; ++c) {
    const double level = Double(kLevel1 + c, p) / 100;
    L[c] = level * level;
    O[c] = std::clamp((Double(kOffset1 + c, p) + 100) * 0.005, 0.0, 1.0);
  }
  const double rnd = Double(kRandom, p) * 0.08, seed = Double(kSeed, p) / 100;
  const int style = Int(kStyle, p);
  const bool borderOnly = Int(kBorderOnly, p) != 0;
  const uint32_t stored = static_cast<uint32_t>(Int(kColour, p));
  // Red in the low byte (the colour chooser's form) to the pixel word 0x00RRGGBB.
  const uint32_t colour = ((stored & 0xFF) << 16) | (stored & 0xFF00) | ((stored >> 16) & 0xFF);
  const bool aa = Int(kAntiAlias, p) != 0;
  const double ba = Double(kBorderAmount, p) / 100, bw = Double(kBorderWidth, p) / 100;
  const int add = Int(kAdd, p);
  const double addAmount = Double(kAddAmount, p) / 100;
  const double d = 1 - std::clamp(Double(kDensity, p) / 100, 0.0, 1.0);
  const double ga = Double(kBlendAmount, p) / 100;
  const int blend = Int(kBlend, p);
  const double soften = Double(kSoften, p) / 100;
  if (Int(kOrder, p) != 0) {
    if (model == 1) std::swap(L[1], L[2]), std::swap(O[1], O[2]);
    if (model == 3) std::swap(L[0], L[1]), std::swap(O[0], O[1]);
  }

  f.RefillEdges(Int(kClip, p));
  CFxImage& S = f.src;
  CFxImage& R = f.dst;
  const int W = R.GetWidth(), H = R.GetRows(), depth = f.depth;
  const double ws = W / 240.0, hs = H / 180.0, field = f.mode == FxFieldWhole ? 1.0 : 0.8;

  // Pre-blur, or the edge-preserving blur: a small blur, the larger differences folded back, a second blur.
  if (pre > 0.00001) {
    f.Bind();
    if (!smart) {
      Blur(R, ws * pre * field * 0.66);
    } else {
      const double r = std::min(pre, 0.2) * ws * field;
      Blur(R, r * 0.528);
      R.SubtractDifferenceFolded(&S, 0.05f);
      Blur(R, pre > 0.2001 ? ((pre - 0.2) * 0.66 + 0.0264) * ws * field : r * 0.132);
    }
  } else {
    f.CopyIfUnprocessed();
  }

  // Posterization in the colour model.
  if (L[0] > 0.0001 || L[1] > 0.0001 || L[2] > 0.0001 || rnd > 0.0001) {
    Curves bands;
    for (int c = 0; c < 3; ++c) BuildBandTable(c, L[c], O[c], rnd, seed, bands.c[c]);
    Posterize(R, model, bands, depth);
  }

  // The drawn border from the edges of the bands.
  CFxImage &a1 = f.Work(0), &a2 = f.Work(1);
  const auto softenResult = [&] {
    if (borderOnly) R.SetSource(&S);
    if (soften > 0.001) Blur(R, std::pow(soften, 1.5) * ws * field * 0.66);
  };
  // A1: the strength of the bands' edges, 0..255 (x 256 with 16-bit samples).
  const auto edges = [&] {
    Blur(a1, bw * 0.1 * ws);
    a1.ScaleDifference(&R, 1.0f, 0.5f);
  };
  if (style != 0 && ba > 0.001 && bw > 0.001) {
    a1.CopyFormat(&R);
    a1.SetSource(&R);
    if (style == 1 || style == 2) {
      edges();
      EdgeCurve().Apply(a1, depth);
      softenResult();
      R.CombineWithMap(&a1, 0, static_cast<float>((style == 1 ? 4 : -4) * ba), 1.0f, 1.0f, 1, 1, 1, 0);
    } else if (style == 3) {
      a1.DirectionalGradient(static_cast<float>(2 / ws), 0.85f, 0.5f, static_cast<float>(ws * bw));
      Blur(a1, ws * bw * field * 0.05);
      softenResult();
      R.CombineWithMap(&a1, 1, static_cast<float>(2 * ba), 1.0f, 1.0f, 1, 1, 1, 0);
    } else if (style == 4 || style == 5) {
      int32_t table[512];
      BorderTable(colour, ba, depth, table);
      edges();
      const Curves edge = EdgeCurve();
      if (style == 4) {
        edge.Apply(a1, depth);
        GrayOf(a2, a1, depth);
        if (depth == 16) a2.ShiftRight(8);
        if (soften > 0.001) {
          softenResult();
        } else if (borderOnly) {
          R.SetSource(&S);
          R.CopyPixels();
        }
        // The border over the result by its alpha.
        a1.ColorizeByTable(&a2, table, 256);
        if (depth == 16) {
          auto* dp = reinterpret_cast<uint16_t*>(R.GetFirstRow());
          CompositeARGB64(W, H, dp, R.GetRowStep(), reinterpret_cast<const uint16_t*>(a1.GetFirstRow()),
                          a1.GetRowStep(), dp, R.GetRowStep());
        } else {
          auto* dp = reinterpret_cast<uint32_t*>(R.GetFirstRow());
          CompositeARGBFull(W, H, dp, PixelStep(R), reinterpret_cast<const uint32_t*>(a1.GetFirstRow()),
                            PixelStep(a1), dp, PixelStep(R));
        }
      } else {
        // The border alone: its colour with the edge strength as alpha, transparent elsewhere.
        GrayOf(a2, a1, depth, &edge);
        if (depth == 16) a2.ShiftRight(8);
        R.ColorizeByTable(&a2, table, 256);
      }
    }
  } else if (soften > 0.001) {
    Blur(R, std::pow(soften, 1.5) * ws * field * 0.66);
  }

  // Anti-aliasing of the band edges, weaker for fine bands.
  if (aa) {
    const double m = std::max({L[0], L[1], L[2]});
    const double t = (10 * m) * (10 * m);
    if (m >= 0.1)
      R.LaplacianBlend(255.0f, -2.001f);
    else if (t > 0.05)
      R.LaplacianBlend(static_cast<float>(t * 255), -2.001f);
  }
  if (style == 5) return true;

  // Edge and detail layers from the source.
  if (addAmount > 0.001 && add != 0) {
    a1.CopyFormat(&S);
    a1.SetSource(&S);
    if (add == 1) {
      Blur(a1, (0.1 - d * 0.075) * ws * field);
      a1.ScaleDifference(&S, 1.0f, 0.5f);
      R.CombineWithMap(&a1, 1, static_cast<float>(4 * addAmount), 1.0f, 1.0f, 1, 1, 1, 0);
    } else if (add == 2) {
      a1.DirectionalGradient(2.0f, 0.85f, 0.5f, 1.0f);
      // Contrast around the middle: (k / 127) to the power 1 + d on both sides.
      int t[256];
      for (int k = 0; k < 128; ++k) {
        const int g = std::clamp(static_cast<int>(std::pow(k / 127.0, d + 1) * 127), 0, 127);
        t[128 + k] = 128 + g;
        t[127 - k] = 128 - g;
      }
      t[127] = 127;
      t[128] = 128;
      Curves contrast;
      contrast.SetColour(t);
      contrast.Apply(a1, depth);
      R.CombineWithMap(&a1, 1, static_cast<float>(2 * addAmount), 1.0f, 1.0f, 1, 1, 1, 0);
    } else if (add >= 3 && add <= 6) {
      // Sobel edges of the lightly blurred source, both directions lightened together.
      a2.CopyFormat(&S);
      a2.SetSource(&S);
      const float rows = static_cast<float>(ws * 0.036), columns = static_cast<float>(hs * 0.036);
      const float r4[4] = {rows, rows, rows, rows}, c4[4] = {columns, columns, columns, columns};
      a2.GaussianBlurRows(r4, 1.0f);
      a1.GaussianBlurColumns(c4, 1.0f);
      if (add == 3 || add == 5) {
        a1.FixedFilter(3);
        a2.FixedFilter(2);
      } else {
        a1.FixedFilterSigned(3, 1);
        a2.FixedFilterSigned(2, 1);
      }
      a1.LightenToward(&a2, 1.0f);
      const double e = d * 4 / std::sqrt(ws) + 1;
      int t[256];
      for (int i = 0; i < 256; ++i) t[i] = static_cast<int>(std::min(std::pow(i / 255.0, e) * ws * 510, 255.0));
      Curves strength;
      strength.SetColour(t);
      if (add <= 4) {
        strength.Apply(a1, depth);
        R.CombineWithMap(&a1, 0, static_cast<float>(2 * addAmount), 1.0f, 1.0f, 1, 1, 1, 0);
      } else {
        GrayOf(a2, a1, depth, &strength);
        R.CombineWithMap(&a2, 0, static_cast<float>(2 * addAmount), 1.0f, 1.0f, 1, 1, 1, 0);
      }
    }
  }

  // The source blended back: normal reads source A as it came, the others the trimmed source.
  if (blend != 0 && ga > 0.001) {
    if (blend == 1) {
      const int amount = depth == 16 ? 65535 - static_cast<int>(ga * 65535) : 255 - static_cast<int>(ga * 255);
      CrossfadeImages(R, f.Source(), R, W, amount, depth);
    } else if (blend >= 2 && blend <= 9) {
      BlendSource(f, blend, ga);
    }
  }
  return true;
}

}  // namespace fxeffects
