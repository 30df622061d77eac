/*
 * Describes an effect through constant tables and renders it by displacing the picture along
 * vectors taken from a map. RenderWork mixes the map with the source's luminance and derives two
 * things from it: a mask, which goes through a curve and gets grain, and a pair of vector images.
 * The mask then acts as the strength of the displacement. The steps share numbered work images and
 * must keep their order, since the mask has to be 16 bits deep for the grain and 8 bits for the
 * displacement.
 */
#include "mapfx/effects/dazozedivov.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/map_steps.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// The id tells a row apart: short names repeat, and the rows are not sorted, as 31 and 32 stand
// before 27 and 35 before 33. A row's position therefore cannot be worked out from its id.
constexpr ParamRow kParams[] = {
    // id  short name     label                          kind           default group link
    {1, "Progress", "Zadure Effect > Progress", K::Progress, 50, 1, 0},
    {2, "Zadure", "Choose Zadure File", K::Text, 0, 2, 2},         // vesker name
    {3, "VeskerFull", "Zadure File Path", K::Text, 0, 2, 2},       // vesker full path
    {4, "X", "Zadure > X Offset", K::OffsetX, 0.5, 4, 2},
    {5, "Y", "Zadure > Y Offset", K::OffsetY, 0.5, 4, 2},
    {6, "R", "Zadure > Rotation", K::Rotation, 0, 6, 2},
    {7, "H", "H Flip", K::WordMagenta, 0, 7, 2},
    {8, "V", "V Flip", K::WordMagenta, 0, 8, 2},
    {9, "I", "Invert", K::WordMagenta, 0, 9, 2},
    {10, "S", "Size", K::WordMagenta, 0, 10, 2},                   // fit
    {11, "S", "Size", K::WordMagenta, 0, 11, 2},                   // normalise
    {12, "Mixer", "Zadure Effect > Mixer", K::Slider100, 0, 12, 12},  // share of the source's luminance
    {13, "Invert", "Invert Mixer", K::WordMagenta, 0, 13, 13},
    {14, "Type", "Blur Type", K::Word, 1, 14, 14},                 // grain: 0 single channel, 1 dual channel
    {15, "Amount", "Spatter > Amount", K::Slider10Wide, 2, 15, 15},
    {16, "Softness", "Extras > Softness", K::Slider100, 0, 16, 16},  // blur of the vectors' map
    {17, "Spread", "Zadure Effect > Softness", K::Slider400, 10, 17, 17},  // mask softness
    {18, "Multiplier", "Extras > Multiplier", K::Slider100, 1, 18, 18},    // frequency of the wave vectors
    {19, "Ramping", "Spatter > Ramping", K::Slider100, 50, 19, 19},        // shape of the mask curve
    {20, "Softness", "Softness > Standard", K::Slider100, 50, 20, 20},     // rising flank of the soft areas
    {21, "Softness", "Softness > Standard", K::Slider100, 50, 21, 21},     // falling flank
    {22, "Lite", "Lite Type", K::Word, 0, 22, 22},                 // 0 map gradients, else wave vectors
    {23, "Softness", "Softness > Standard", K::Factor, 1, 23, 23},  // horizontal displacement factor
    {24, "Softness", "Softness > Standard", K::Factor, 1, 24, 24},  // vertical displacement factor
    {25, "Angle", "Spatter > Angle", K::Angle, 0, 25, 25},         // turn of the vectors
    {26, "Amount", "Texture > Amount", K::Slider100, 0, 26, 26},   // stored only
    {31, "Softness", "Grain > Softness", K::Slider100, 0, 31, 31},
    {32, "Lite", "Lite Type", K::Word, 0, 32, 32},                 // hard particles
    {27, "X Size", "Grain > X Size", K::Slider100, 0, 27, 27},
    {28, "Y Size", "Grain > Y Size", K::Slider100, 0, 28, 28},
    {29, "Density", "Grain > Density", K::Slider100, 100, 29, 29},
    {30, "Motion", "Grain > Motion", K::Slider100, 20, 30, 30},
    {35, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 35, 35},
    {33, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 33, 33},  // mask mode: 0 none, 1 mask
    {34, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 34, 34},  // effect only in the soft areas
    {36, "Output", "YM Output", K::Word, 0, 36, 36},
    {37, "Lite", "Lite Type", K::Word, -1, 37, 37},                // tab state
    {38, "Widescreen", "Widescreen", K::Word, 0, 38, 38},
    {39, "Clip", "Clip", K::Word, 2, 39, 39},                      // edge refill width
    {40, "Lite", "Lite Type", K::Word, -1, 40, 40},                // keyframe-window flag
    {41, "Lite", "Lite Type", K::Word, -1, 41, 41},                // selected parameter
    {42, "Fields", "Field Options", K::Word, 0, 42, 42},
    {43, "Field Resolution", "Field Options", K::Word, 1, 43, 43},
    {44, "Fields Zadure", "Field Options", K::Word, 0, 44, 44},
};

// Ids 1 to 34 without 2 and 3, the two texts of the vesker file. The output, field and window
// state from 35 on are not listed.
constexpr int kKeyable[] = {1,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                            19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
constexpr VeskerIDs kVesker{2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The order agrees with the offsets from kSectionTitle in kLayout: 0 on pane 1, + 2 for the grain
// on pane 2 and + 1 on pane 3. Moving an entry means changing those too.
constexpr Section kSections[] = {{"\\Spatter"}, {"\\Zadure Effect"}, {"\\Grain"}};

constexpr int kSpatterIDs[] = {14, 15, 16, 18, 19, 20, 21, 22, 23, 24, 25};
constexpr int kGrainIDs[] = {26, 27, 28, 29, 30, 31, 32};
constexpr int kVeskerIDs[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
constexpr int kEffectIDs[] = {1, 17, 33, 34}, kMixerIDs[] = {12, 13};
// Rows of kind 6 are headings without ids. Rows of kind 9 carry a group of ids and one of them as
// the key; for the grain that is 27, not the first id, 26.
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text                key  ids
    {6, 8, 6, 96, 18, "Spatter", 0, {}},
    {9, 8, 26, 96, 15, "Spatter controls", 14, kSpatterIDs},
    {6, 8, 42, 96, 18, "Texture", 0, {}},
    {9, 8, 62, 96, 15, "Grain controls", 27, kGrainIDs},
    {6, 120, 6, 96, 18, "Zadure Effect", 0, {}},
    {9, 120, 26, 96, 15, "Zadure", 2, kVeskerIDs},
    {9, 120, 42, 96, 15, "Zadure Effect", 1, kEffectIDs},
    {9, 120, 58, 96, 15, "Mixer", 12, kMixerIDs},
};

constexpr const char* kTabs[] = {"Main", "Texture", "Zadure", "Presets"};

// Items follow the values of their parameter: id 14 has 0 for single and 1 for dual, id 39 the
// number of pixels, id 33 0 for none and 1 for the mask. A new item belongs at the end, or stored
// settings change their meaning.
constexpr const char* kGrainItems[] = {"Single channel", "Dual channel"};
constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};
constexpr const char* kMaskItems[] = {"None", "Mask"};

using R = Recipe;
// Parameters 16, 18 and 20 to 24 have no row here although they shape the mask or the vectors, so
// the controls alone do not explain a rendered frame.
constexpr ControlRow kLayout[] = {
    // pane recipe          id                  x    y    size      picture label                    items
    {1, R::Title, kSectionTitle, 1, 5, 0, 0, 520, nullptr, {}, 0},
    {1, R::Menu, 14, 1, 24, 219, 18, 469, nullptr, kGrainItems, 0},
    {1, R::Slider10, 15, 1, 43, 0, 0, 429, nullptr, {}, 0},
    {1, R::Slider360, 25, 1, 62, 0, 0, 459, nullptr, {}, 0},
    {1, R::Slider, 19, 1, 81, 0, 0, 457, nullptr, {}, 0},
    {1, R::Menu, 39, 19, 105, 174, 18, 0, "Trim edges", kEdgeItems, 102},
    {2, R::TitleHelp15, kSectionTitle + 2, 1, 5, 0, 0, 472, nullptr, {}, 0},
    {2, R::Slider, 27, 1, 24, 0, 0, 432, nullptr, {}, 0},
    {2, R::Slider, 28, 1, 43, 0, 0, 433, nullptr, {}, 0},
    {2, R::Slider, 31, 1, 62, 0, 0, 435, nullptr, {}, 0},
    {2, R::Slider, 29, 1, 81, 0, 0, 430, nullptr, {}, 0},
    {2, R::Slider, 30, 1, 100, 0, 0, 431, nullptr, {}, 0},
    {2, R::Check, 32, 16, 121, 180, 15, 0, "Hard particles", {}, 0},
    {3, R::TitleHelp15, kSectionTitle + 1, 1, 5, 0, 0, 467, nullptr, {}, 0},
    {3, R::Menu, 33, 1, 24, 219, 18, 470, nullptr, kMaskItems, 0},
    {3, R::Slider, 1, 1, 43, 0, 0, 434, nullptr, {}, 0},
    {3, R::Slider, 17, 1, 62, 0, 0, 435, nullptr, {}, 0},
    {3, R::Check, 34, 16, 87, 219, 15, 0, "Effect only in the soft areas", {}, 0},
    {3, R::Slider, 12, 1, 110, 0, 0, 460, nullptr, {}, 0},
    {3, R::Check, 13, 116, 129, 100, 15, 0, "Invert mixer", {}, 0},
};

// Values are matched to the members of EffectSpec by position, so entries cannot be swapped. The
// ids from 35 to 44 repeat those in kParams and must change together with them.
constexpr EffectSpec kSpec{
    6,
    {"DazozeDivov", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\DazozeDivov\\1.0", "Riduvividuv Setings V1.0",
     "zgf", "DazozeDivov Settings (*.zgf)|*.zgf|", "DF_MRU_PresetList_V", "DF_MRU_VeskerList_V",
     "\\dazozedivov\\saved settings", "\\dazozedivov", "\\dazozedivov\\section presets", "DefaultZGSettings.kxf",
     "zg01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {35, 36, 37, 38, 39, 40, 41, {42, 43, 44}},
    36,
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
    0,
    true,
};

// Brings a 12-bit level, 0..4095, to 0..1.
constexpr double kLevelScale = 0.0002442002442002442;  // 1 / 4095
constexpr double kTwoPi = 6.283185307179586;

// T must fit the image's depth; the cast does not check it.
template <typename T>
T* Row0(const CFxImage& image) {
  return reinterpret_cast<T*>(image.GetFirstRow());
}

// Hard particles: five bands, 255 at both ends and 63, 127, 191 between.
void ParticleTable(uint8_t* table) {
  // 9j / 8 crosses a multiple of 64 at j = 57, 114, 171 and 228. So 0..56 give 255, 57..113 give
  // 63, 114..170 give 127, 171..227 give 191 and 228..255 give 255. The two ends come from 0 - 1
  // wrapping to 255 in the byte.
  for (int j = 0; j < 256; ++j) table[j] = static_cast<uint8_t>((((9 * j) >> 3) & 0xC0) - 1);
}

}  // namespace

CFxGW::CFxGW() : VeskerEffect(kSpec) {}

// The curve preset command also turns the mask on through kMaskMode; other commands return 0 as
// not handled here.
int CFxGW::OnControlCommand(int command) { return command == kCurvePresetCommand ? SwitchVeskerOn(kMaskMode) : 0; }

int CFxGW::LoadDefaultSettings(const int* ids, int n) { return LoadDefaultsKeepingVesker(ids, n); }

// Work image 0 holds the mixed map, 1 the mask, 2 and 3 the vectors; Grain takes 4. The result is
// true when a displaced picture, or its plain copy after a failure, is bound, and false when there
// is no map or nothing to displace.
bool CFxGW::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double amount = Double(kAmount, p), dispX = Double(kFactorX, p), dispY = Double(kFactorY, p);
  if (!FetchMap(f)) return false;
  f.RefillEdges(Int(kClip, p));
  // The products count, so an amount of 0 stops here whatever the factors are. The negated form
  // also sends NaN this way.
  if (!(std::fabs(dispX * amount) > 0.001 || std::fabs(dispY * amount) > 0.001)) {
    f.CopyIfUnprocessed();
    return false;  // the source as it is, without the common tail
  }
  // Without the mask the curve stands in the middle of the levels, wide and folded.
  const bool mask = Int(kMaskMode, p) != 0;
  // True without the mask as well, so the unmasked case takes the strength curve below, with a
  // progress of 0.5 and a softness of 3.
  const bool softOnly = !mask || Int(kSoftOnly, p) != 0;
  const double progress = mask ? Double(kProgress, p) * 0.01 : 0.5;
  const double maskSoft = mask ? Double(kMaskSoftness, p) * 0.01 : 3.0;
  const double ramp = Double(kRamping, p) * 0.01;
  const bool waves = Int(kVectorMode, p) != 0;

  // H: the map, mixed with the source's luminance.
  MaskSettings mix;
  mix.mixer = Double(kMixer, p) * 0.01;
  mix.invertChannel = Int(kInvertMixer, p) != 0;
  CFxImage &h = f.Work(0), &q = f.Work(1), &x = f.Work(2), &y = f.Work(3);
  // H must stay unchanged from here on, because both the mask and the vectors start as copies of
  // it.
  MixedMap(f, h, mix);

  // Q: the mask through its curve.
  CopyOf(q, h);
  // Without memory the curve steps are skipped and the frame is still rendered.
  std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[kCurveSize]);
  if (table) {
    if (softOnly) {
      // The flanks are passed as what is left of 100 per cent: a setting of 50 gives 0.5, a
      // setting of 100 gives 0.
      BuildStrengthCurve(table.get(), progress, maskSoft, ramp, 1 - Double(kRise, p) * 0.01,
                         1 - Double(kFall, p) * 0.01);
    } else {
      // Ramping then bends this curve as a power. The exponent is 1 at a ramping of 50, which
      // keeps the levels apart from truncation, 0.25 at 0, which lifts them, and 1.75 at 100,
      // which lowers them.
      BuildSoftnessCurve(progress, maskSoft, maskSoft, table.get());
      for (int i = 0; i < kCurveSize; ++i)
        table[i] = static_cast<uint16_t>(static_cast<int>(std::pow(table[i] * kLevelScale, ramp * 1.5 + 0.25) * 4095));
    }
    LookUp(q, table.get());
  }
  // Must run while the mask is 16 bits deep, because Grain leaves an image of another depth
  // unmodulated.
  Grain(f, q);

  // X, Y: the displacement vectors, from the mixed map.
  CopyOf(x, h);
  // The gradients get three more bits of precision, and 4095 x 8 = 32760 still fits in a signed
  // 16-bit value. Wave vectors need the plain levels, which serve as indices into the tables
  // below.
  if (!waves) x.ShiftLeft(3);
  const double baseSoft = Double(kBaseSoftness, p) * 0.01;
  // Blurred before the copy to Y, so that both components come from the same softened map.
  if (baseSoft > 0.00001) BlurMap(x, f.sx, f.sy, baseSoft);
  CopyOf(y, x);
  if (!waves) {
    GradientVectors(x, y, f.sx, f.sy);
  } else if (table) {
    // The mask has been looked up by now, so its table can be reused. At a frequency of 1 the
    // levels run through one full turn: level 1024 gives the vector (0, 8192). Negative values are
    // stored in two's complement, -8192 as 57344.
    const double frequency = Double(kFrequency, p);
    for (int j = 0; j < kCurveSize; ++j)
      table[j] = static_cast<uint16_t>(static_cast<int>(std::cos(j * frequency * kTwoPi / 4096) * 8192));
    LookUp(x, table.get());
    for (int j = 0; j < kCurveSize; ++j)
      table[j] = static_cast<uint16_t>(static_cast<int>(std::sin(j * frequency * kTwoPi / 4096) * 8192));
    LookUp(y, table.get());
  }
  // Degrees become a fraction of a turn: 90 gives 0.25.
  const double turn = Double(kAngle, p) / 360;
  if (turn != 0) x.RotateVectors(&y, static_cast<float>(turn));

  // The displacement of S into D, the 8-bit grained mask as strength (127 none).
  CFxImage& d = f.Bind();
  // Wave vectors are about 8192 long whatever the level, and take a hundredth of the gradients'
  // scale: an amount of 2 gives 0.2 for waves and 20 for gradients.
  const double scale = waves ? amount * 0.1 : amount * 10;
  // Takes the 12-bit levels to 8 bits before the depth changes: 4095 becomes 255, and the grain's
  // pivot 2047 becomes 127, the strength that moves nothing.
  q.ShiftRight(4);
  q.ConvertDepth(8);
  if (!d.Displace(&x, &y, static_cast<float>(dispX * scale), 0.5f, static_cast<float>(dispY * scale), 0.5f, 0.25f,
                  &q))
    d.CopyPixels();  // a failed operation keeps its source bound
  return true;
}

// Modulates the mask with animated noise around 2047. Noise of 127 gives 2047, no displacement,
// whatever the mask is; noise of 255 on a mask of 4095 gives 2047 + (128 x 4095 >> 8) = 4094. If
// the noise cannot be made, the mask stays as it was.
void CFxGW::Grain(const RenderImages& f, CFxImage& q) {
  const double p = f.progress;
  double motion = 0;  // the motion summed over the clip up to this frame
  GetRampedValue(kMotion, p, &motion);
  CFxImage& t = f.Work(4);
  if (!AnimatedNoise(t, q.GetWidth(), q.GetRows(), GetFrameCount(), motion * 0.01, f.oneField)) return;
  f.ScaleForField(t);
  // The exponent adapts the size to the picture's scale: a setting of 50 gives 0.5 at a scale of
  // 1, but 0.5 squared = 0.25 at a scale of one half.
  const double grainX = std::pow(Double(kGrainX, p) * 0.01, 1 / f.sx);
  const double grainY = std::pow(Double(kGrainY, p) * 0.01, 1 / f.sy);
  if (grainX > 0.001 || grainY > 0.001)
    t.ZoomCenteredNoEdge(static_cast<float>(1 - grainX), static_cast<float>(1 - grainY));
  // Runs against the setting: the default of 100 gives 0 and skips the table, while 0 gives the
  // strongest contrast, 33.
  const double density = 1 - Double(kDensity, p) * 0.01;
  uint8_t bytes[256];
  if (density > 0.001) {
    ContrastTable(bytes, density * 32 + 1);
    LookUp8(t, bytes);
  }
  const double grainSoft = Double(kGrainSoftness, p) * 0.01;
  const bool hard = Int(kHard, p) != 0;
  // Here softness blurs the noise before it is cut into bands, so the particles change shape but
  // keep hard edges. A blur after the table would smear the bands. With one field the radius
  // shrinks to 0.8.
  if (hard) {
    const double field = f.oneField ? 0.8 : 1.0;
    if (grainSoft > 0.00001) t.BoxBlur(static_cast<float>(f.sx * grainSoft * field * 0.2));
    ParticleTable(bytes);
    LookUp8(t, bytes);
  }
  // Q = 2047 + ((T - 127) x Q) >> 8, folded up at 2047 for single-channel grain.
  if (q.GetFirstRow() && t.GetFirstRow() && q.GetDepth() == 16)
    ModulateAroundPivot16x8(q.GetWidth(), q.GetRows(), Row0<uint16_t>(q), q.GetRowStep(), Row0<uint8_t>(t),
                            t.GetRowStep(), Row0<uint16_t>(q), q.GetRowStep(), Int(kGrainMode, p) == 0, 2047, 127, 0,
                            4096);
  // Soft grain is blurred after the modulation instead, which softens the mask's own edges along
  // with it.
  if (!hard && grainSoft > 0.00001) BlurMap(q, f.sx, f.sy, grainSoft);
}

}  // namespace fxeffects
