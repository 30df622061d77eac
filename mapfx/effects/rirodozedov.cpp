/*
 * Describes the effect's parameters, panel and export rows as constant tables and renders one
 * frame from their values. The tables refer to each other by parameter id and are gathered in
 * kSpec, which the constructor hands to VeskerEffect. RenderWork reads the values at the frame's
 * progress, fetches the map and builds the height field H; MixTexture may stir noise into H, and
 * ApplyWave turns H into W. Displacement, shading and relief are separate optional stages that
 * take their input from W, run in that order and share the work images X and Y as scratch space.
 */
#include "mapfx/effects/rirodozedov.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>

#include "mapfx/core/kernels/mix.h"
#include "mapfx/core/kernels/procedural.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/slopes.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// The ids must agree with the enum in CFxGD, because RenderWork reads values by id. Rows are not
// in id order (27 to 38 stand between 1 and 2), so a row's position says nothing about its id.
// Several labels repeat, such as the Softness rows 16 to 19; the enum and the row comments tell
// them apart.
constexpr ParamRow kParams[] = {
    // id  short name         label                            kind           default group link
    {1, "Progress", "Displacement > Progress", K::ProgressKeyed, 0, 1, 0},  // keys 0 at time 0, 100 at time 1
    {27, "Zadure", "Choose Zadure File", K::Text, 0, 27, 27},           // vesker name
    {28, "VeskerFull", "Zadure File Path", K::Text, 0, 27, 27},         // vesker full path
    {29, "X", "Zadure > X Offset", K::OffsetX, 0.5, 29, 27},
    {30, "Y", "Zadure > Y Offset", K::OffsetY, 0.5, 29, 27},
    {31, "R", "Zadure > Rotation", K::Rotation, 0, 31, 27},
    {32, "H", "H Flip", K::WordMagenta, 0, 32, 27},
    {33, "V", "V Flip", K::WordMagenta, 0, 33, 27},
    {34, "I", "Invert", K::WordMagenta, 0, 34, 27},
    {35, "S", "Size", K::WordMagenta, 0, 35, 27},                       // fit
    {36, "S", "Size", K::WordMagenta, 0, 36, 27},                       // normalise
    {37, "Mixer", "Extras > Mixer", K::Slider100, 100, 37, 37},         // share of the source's luminance
    {38, "Invert", "Invert Mixer", K::WordMagenta, 0, 38, 38},
    {2, "Height", "Displacement > Height", K::Slider1000, 5, 2, 2},
    {3, "Softness", "Displacement > Softness", K::Slider100, 20, 3, 3},  // blur before the displacement
    {4, "Spread", "Displacement > Spread", K::Slider10Wide, 1, 4, 4},    // width of the wave's band
    {5, "Waves", "Displacement > Waves", K::Slider10Wide, 1, 5, 5},
    {6, "Ramping", "Displacement > Ramping", K::Slider100, 50, 6, 6},    // where in the band the wave peaks
    {7, "Attack", "Displacement > Attack", K::Slider100, 50, 7, 7},
    {8, "Decay", "Displacement > Decay", K::Slider100, 50, 8, 8},
    {9, "X", "Displacement > X", K::Factor, 1, 9, 9},
    {10, "Y", "Displacement > Y", K::Factor, 1, 10, 10},
    {11, "Rotation", "Displacement > Rotation", K::Angle, 0, 11, 11},   // turn of the vectors
    {12, "AA", "Anti-alias", K::Word, 1, 12, 12},
    {13, "Softness", "Softness > Standard", K::Slider1000, 0, 13, 13},  // strength of the shading light
    {14, "Softness", "Light > Softness", K::Slider100, 10, 14, 14},
    {15, "Angle", "Light > Angle", K::Angle, 225, 15, 15},
    {16, "Softness", "Light > Standard", K::Slider100, 50, 16, 16},     // shading radius
    {17, "Softness", "Light > Standard", K::Slider100, 50, 17, 17},     // shading exponent
    {18, "Softness", "Light > Standard", K::Slider100, 0, 18, 18},      // lift
    {19, "Softness", "Light > Standard", K::Slider100, 0, 19, 19},      // shadow
    {20, "Lite", "Lite Type", K::Word, 0, 20, 20},                      // 0 standard, 1 add, 2 multiply
    {21, "Intensity", "Light > Intensity", K::Slider1000, 2, 21, 21},   // the relief light
    {22, "Amount", "Texture > Amount", K::Slider100, 0, 22, 22},
    {23, "X Size", "Texture > X Size", K::Slider100, 0, 23, 23},
    {24, "Y Size", "Texture > Y Size", K::Slider100, 0, 24, 24},
    {25, "Density", "Texture > Density", K::Slider100, 0, 25, 25},
    {26, "Motion", "Texture > Motion", K::Slider100, 0, 26, 26},
    {39, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 39, 39},
    {40, "Output", "YM Output", K::Word, 0, 40, 40},
    {41, "Lite", "Lite Type", K::Word, -1, 41, 41},                     // tab state
    {42, "Widescreen", "Widescreen", K::Word, 0, 42, 42},
    {43, "Clip", "Clip", K::Word, 2, 43, 43},                           // edge refill width
    {44, "Lite", "Lite Type", K::Word, -1, 44, 44},                     // keyframe-window flag
    {45, "Lite", "Lite Type", K::Word, -1, 45, 45},                     // selected parameter
    {46, "Fields", "Field Options", K::Word, 0, 46, 46},
    {47, "Field Resolution", "Field Options", K::Word, 1, 47, 47},
    {48, "Fields Zadure", "Field Options", K::Word, 0, 48, 48},
};

// Leaves out the two text parameters 27 and 28, and everything from 39 up, which holds output,
// field and panel state.
constexpr int kKeyable[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                            19, 20, 21, 22, 23, 24, 25, 26, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38};
// Filled by position: name, full path, X, Y, rotation, H flip, V flip, invert, fit, normalise. All
// are ints, so a swapped pair would still compile.
constexpr VeskerIDs kVesker{27, 28, 29, 30, 31, 32, 33, 34, 35, 36};

// The order matches the panes: entries 0 to 2 go with the titles kSectionTitle, + 1 and + 2 in
// kLayout.
constexpr Section kSections[] = {{"\\Displacement"}, {"\\Light"}, {"\\Texture"}};

constexpr int kVeskerIDs[] = {27, 28, 29, 30, 31, 32, 33, 34, 35, 36}, kProgressIDs[] = {1};
constexpr int kDisplaceIDs[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, kMixerIDs[] = {37, 38};
constexpr int kLightIDs[] = {21, 13, 14, 15, 16, 17, 18, 19, 20}, kTextureIDs[] = {22, 23, 24, 25, 26};
// Rows of kind 6 are headings with key 0 and no ids; rows of kind 9 carry an id list, and their
// key is the first id of that list. Together the lists cover ids 1 to 38 once each, so a new
// effect parameter needs a place in one of them.
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text                 key  ids
    {6, 8, 6, 96, 18, "Zadure", 0, {}},
    {9, 8, 26, 96, 15, "Zadure controls", 27, kVeskerIDs},
    {6, 8, 42, 96, 18, "Displacement", 0, {}},
    {9, 8, 62, 96, 15, "Progress", 1, kProgressIDs},
    {9, 8, 78, 96, 15, "Displace", 2, kDisplaceIDs},
    {9, 8, 94, 96, 15, "Mixer", 37, kMixerIDs},
    {6, 120, 6, 96, 18, "Light", 0, {}},
    {9, 120, 26, 96, 15, "Light controls", 21, kLightIDs},
    {6, 120, 42, 96, 18, "Texture", 0, {}},
    {9, 120, 62, 96, 15, "Texture controls", 22, kTextureIDs},
};

constexpr const char* kTabs[] = {"Main", "Extra", "Texture", "Presets"};

// The item's index is the value of parameter 43, which RenderWork passes to RefillEdges; the
// default 2 picks "2 pixels".
constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};
// The index is the value of parameter 20, handed to LightByMap for both the shading and the
// relief, so reordering the items changes what stored settings mean.
constexpr const char* kLightItems[] = {"Standard", "Add", "Multiply"};

using R = Recipe;
// Attack, Decay, the X and Y factors and the shading values 13 and 16 to 19 have no row here, yet
// RenderWork reads them. As 13 defaults to 0, the shading stage stays off until a value reaches it
// by another way than these controls.
constexpr ControlRow kLayout[] = {
    // pane recipe         id                  x    y    size      picture label          items
    {1, R::Title, kSectionTitle, 1, 5, 0, 0, 461, nullptr, {}, 0},
    {1, R::Slider, 1, 1, 24, 0, 0, 434, nullptr, {}, 0},
    {1, R::Slider10, 2, 1, 43, 0, 0, 456, nullptr, {}, 0},
    {1, R::Slider10, 5, 1, 62, 0, 0, 453, nullptr, {}, 0},
    {1, R::Slider, 3, 1, 81, 0, 0, 435, nullptr, {}, 0},
    {1, R::Slider10, 4, 1, 100, 0, 0, 454, nullptr, {}, 0},
    {1, R::Slider, 6, 1, 119, 0, 0, 457, nullptr, {}, 0},
    {1, R::Slider360, 11, 1, 138, 0, 0, 455, nullptr, {}, 0},
    {1, R::Check, 12, 15, 161, 80, 15, 0, "Anti-alias", {}, 0},
    {2, R::TitleHelp15, kSectionTitle + 1, 1, 5, 0, 0, 462, nullptr, {}, 0},
    {2, R::Slider10, 21, 1, 24, 0, 0, 458, nullptr, {}, 0},
    {2, R::Slider, 14, 1, 43, 0, 0, 435, nullptr, {}, 0},
    {2, R::Menu, 43, 23, 62, 174, 18, 0, "Trim edges", kEdgeItems, 102},
    {2, R::Slider360, 15, 1, 82, 0, 0, 459, nullptr, {}, 0},
    {2, R::Menu, 20, 1, 101, 219, 18, 436, nullptr, kLightItems, 0},
    {2, R::Slider, 37, 1, 131, 0, 0, 460, nullptr, {}, 0},
    {2, R::Check, 38, 116, 149, 100, 15, 0, "Invert mixer", {}, 0},
    {3, R::TitleHelp15, kSectionTitle + 2, 1, 5, 0, 0, 463, nullptr, {}, 0},
    {3, R::Slider, 22, 1, 24, 0, 0, 429, nullptr, {}, 0},
    {3, R::Slider, 23, 1, 43, 0, 0, 432, nullptr, {}, 0},
    {3, R::Slider, 24, 1, 62, 0, 0, 518, nullptr, {}, 0},
    {3, R::Slider, 25, 1, 81, 0, 0, 430, nullptr, {}, 0},
    {3, R::Slider, 26, 1, 100, 0, 0, 431, nullptr, {}, 0},
};

// Filled by position, with many neighbouring ints, so compare the order with EffectSpec before
// changing an entry. The tables it refers to live at namespace scope and so outlast every effect
// object.
constexpr EffectSpec kSpec{
    2,
    {"RirodOzedov 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\RirodOzedov\\1.0", "RirodOzedov Setings V1.0",
     "vjf", "RirodOzedov Settings (*.vjf)|*.vjf|", "VJ_MRU_PresetList_V", "VJ_MRU_VeskerList_V",
     "\\rirodozedov\\saved settings", "\\rirodozedov", "\\rirodozedov\\section presets", "DefaultVJSettings.vjf",
     "vj01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {39, 40, 41, 42, 43, 44, 45, {46, 47, 48}},
    40,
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

constexpr double kTwoPi = 6.283185307179586;
// Multiplied by the motion step to seed each noise field. Being fixed, it gives a frame the same
// texture each time it is rendered.
constexpr int kTextureSeed = 1234;

template <typename T>
T* Row0(const CFxImage& image) {
  // The caller must choose T to fit the image's depth: uint8_t for the noise, uint16_t for H and
  // W. A null first row stays null, so callers test GetFirstRow before using the pixels.
  return reinterpret_cast<T*>(image.GetFirstRow());
}

// A uniform noise field 0..255 of the seed, gray 8-bit, w x rows.
void NoiseField(CFxImage& t, int w, int rows, uint32_t seed) {
  t.Create(w, rows, CFxImage::Gray, 0, 8);
  t.Fill(0);
  t.AddNoise(1, static_cast<int>(seed), 0, 255);
}

// Pushes texture values away from the middle: x > 0.5 gives
// 0.5 + 0.5 ((x - 0.5) 2)^e, else 0.5 - 0.5 ((0.5 - x) 2)^e, e = density x 32 + 1.
void BuildDensityTable(double density, uint8_t* table) {
  // Density 0 gives e = 1, nearly a straight line; density 1 gives e = 33. The ends 0 and 255 stay
  // put while values between them gather near 127. With density 1/32, e = 2 and j = 204: x = 0.8,
  // 0.6 squared is 0.36, v = 0.68, and the entry becomes 173.
  const double e = density * 32 + 1;
  for (int j = 0; j < 256; ++j) {
    const double x = j / 255.0;
    const double v = x > 0.5 ? 0.5 + 0.5 * std::pow((x - 0.5) * 2, e) : 0.5 - 0.5 * std::pow((0.5 - x) * 2, e);
    table[j] = static_cast<uint8_t>(static_cast<int>(v * 255) & 255);
  }
}

// The animated noise texture mixed into the 12-bit height field H.
void MixTexture(CFxImage& h, int frames, bool oneField, double motion, double amount, double texX, double texY,
                double density) {
  const int w = h.GetWidth(), rows = h.GetRows();
  // The whole part of n picks the seed and the fraction fades towards the next one. With motion
  // 0.5 at frame 300, n = 1.5, so i = 1 and f = 0.5.
  double n = frames * motion * 0.01;
  if (oneField) n *= 0.5;
  // The upper limit is one below the largest 32-bit int, so i + 1 still fits that range; the seed
  // products are unsigned and may wrap.
  n = std::clamp(n, 0.0, 2147483646.0);
  const int64_t i = static_cast<int64_t>(n);
  const double f = n - static_cast<double>(i);
  CFxImage t;
  NoiseField(t, w, rows, static_cast<uint32_t>(kTextureSeed) * static_cast<uint32_t>(i));
  // Without a noise field H stays as it was, and the render goes on untextured.
  if (!t.GetFirstRow()) return;
  if (n > 0.001) {
    // Between two fields of consecutive seeds, by the fraction.
    CFxImage t2;
    // The field of seed step i + 1 becomes the first field once n passes the next whole number, so
    // the texture changes without a jump.
    NoiseField(t2, w, rows, static_cast<uint32_t>(kTextureSeed) * static_cast<uint32_t>(i + 1));
    if (t2.GetFirstRow())
      MixAroundPivot8(w, rows, Row0<uint8_t>(t), t.GetRowStep(), Row0<uint8_t>(t2), t2.GetRowStep(), Row0<uint8_t>(t),
                      t.GetRowStep(), static_cast<int>(std::sqrt(1 - f) * 256), static_cast<int>(std::sqrt(f) * 256),
                      128);
  }
  // Size and density come after the crossfade, so both noise fields get the same treatment and the
  // work is done once.
  if (texX > 0.001 || texY > 0.001) t.ZoomCenteredNoEdge(static_cast<float>(1 - texX), static_cast<float>(1 - texY));
  if (density > 0.001) {
    uint8_t table[256];
    BuildDensityTable(density, table);
    Lookup8(w, rows, t.GetRowStep(), Row0<uint8_t>(t), t.GetRowStep(), Row0<uint8_t>(t), table);
  }
  // The mix below reads the texture as bytes, so any other depth must stop here.
  if (!h.GetFirstRow() || t.GetDepth() != 8) return;
  // The texture's weight is 16 times larger to bring 8-bit values to H's 12-bit scale; the pivots
  // match, as 128 x 16 = 2048. With amount 0.25 the weights are 192 for H and 64 x 16 = 1024 for
  // the texture.
  MixAroundPivot16x8(w, rows, Row0<uint16_t>(h), h.GetRowStep(), Row0<uint8_t>(t), t.GetRowStep(), Row0<uint16_t>(h),
                     h.GetRowStep(), static_cast<int>((1 - amount) * 256), static_cast<int>(amount * 256) * 16, 128,
                     2048, 4095);
}

// W = curve[H] for the wave travelling through the levels; W = H when the
// curve cannot be allocated.
void ApplyWave(CFxImage& h, CFxImage& w, double progress, double waves, double spread, double ramp, double attack,
               double decay) {
  // The non-throwing new turns a failed allocation into a null pointer, which leads to the plain
  // copy below. An H without rows or a W that cannot be allocated ends there too.
  std::unique_ptr<uint16_t[]> curve(new (std::nothrow) uint16_t[kCurveSize]);
  if (curve && h.GetFirstRow() && w.CopyFormat(&h) && w.Allocate()) {
    // Waves are turned from whole cycles into radians. Attack and decay arrive as 0 to 1 and
    // become 0.25 to 1.75, so neither reaches zero; the default 0.5 gives 1.
    BuildWaveCurve(progress, waves * kTwoPi, spread, ramp, attack * 1.5 + 0.25, decay * 1.5 + 0.25, curve.get());
    WrapLookup16(h.GetWidth(), h.GetRows(), h.GetRowStep(), Row0<uint16_t>(h), w.GetRowStep(), Row0<uint16_t>(w),
                 curve.get(), 0, 4095);
  } else {
    CopyImage(w, h);
  }
}

}  // namespace

CFxGD::CFxGD() : VeskerEffect(kSpec) {}

int CFxGD::LoadDefaultSettings(const int* ids, int n) { return LoadDefaultsKeepingVesker(ids, n); }

// Returns false when the map cannot be fetched or no stage has anything to do, and true once the
// stages have run.
bool CFxGD::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double spread = Double(kSpread, p), waves = Double(kWaves, p);
  // Evens out the strength: more waves weaken all three stages and a wider band strengthens them.
  // The defaults (1, 1) give k = 1; spread 1 with waves 3 gives 2 / 4 = 0.5. The + 1 keeps the
  // divisor above zero when waves is 0.
  const double k = (spread + 1) / (waves + 1);
  const double height = Double(kHeight, p) * k, shade = Double(kShade, p) * 0.01 * k;
  const double intensity = Double(kIntensity, p) * k;
  const double dispX = Double(kFactorX, p), dispY = Double(kFactorY, p);
  if (!FetchMap(f)) return false;
  f.RefillEdges(Int(kClip, p));
  // Tests the product, so a zero height or two zero factors both switch the displacement off,
  // while a single non-zero axis keeps it on.
  const bool displace = std::fabs(dispX * height) > 0.001 || std::fabs(dispY * height) > 0.001;
  const bool shading = shade > 0.001, relief = intensity > 0.001;
  if (!displace && !shading && !relief) {
    f.CopyIfUnprocessed();
    return false;  // the source as it is, without the common tail
  }
  const double sign = f.lowerFirst ? 1 : -1;
  // Angles are passed on in turns, so 90 degrees becomes 0.25. The sign follows f.lowerFirst and
  // must be applied to the vectors and the light alike, or the two would turn opposite ways.
  const double vecTurn = Double(kRotation, p) / 360 * sign;
  const double lightTurn = (Double(kLightAngle, p) / 360 + 180) * sign;  // 180 whole turns
  const double soft = Double(kSoftness, p) * 0.01, lightSoft = Double(kLightSoftness, p) * 0.01;
  const double aa = Int(kAntiAlias, p) * 0.25;
  // Squaring gives finer control at the low end, and the range 0.01 to 1 never reaches zero. The
  // default 50 gives 0.25 x 0.99 + 0.01 = 0.2575.
  const double r = Double(kRadius, p) * 0.01, radius = r * r * 0.99 + 0.01;
  // A larger radius lowers the exponent a little. With both sliders at 50 it is (1 - 0.085) x 0.5
  // + 0.75, about 1.21.
  const double exponent = (1 - radius * 0.33) * Double(kExponent, p) * 0.01 + 0.75;
  const double lift = Double(kLift, p) * 0.01, shadow = Double(kShadow, p) * 0.01;
  const int lightMode = Int(kLightMode, p);
  const double texAmount = Double(kTexAmount, p) * 0.01;
  // Distances scale with the field being rendered.
  const double sx = f.dst.GetWidth() / 240.0, sy = f.dst.GetRows() / 180.0;
  // The root ties the texture size to the field's size. At 720 pixels wide sx is 3, so an X Size
  // of 12.5 gives the cube root of 0.125, which is 0.5.
  const double texX = std::pow(Double(kTexX, p) * 0.01, 1 / sx), texY = std::pow(Double(kTexY, p) * 0.01, 1 / sy);

  // H: the map, mixed with the source's luminance and the texture.
  MaskSettings mix;
  mix.mixer = Double(kMixer, p) * 0.01;
  mix.invertChannel = Int(kInvertMixer, p) != 0;
  // X and Y are refilled by each stage that needs them, so nothing in them may be relied on from
  // one stage to the next; W carries the heights between stages.
  CFxImage &h = f.Work(0), &w = f.Work(1), &x = f.Work(2), &y = f.Work(3);
  MixedMap(f, h, mix);
  // Below 1/256 the texture's integer weight would be 0, so the noise is not built for such tiny
  // amounts.
  if (texAmount > 0.003) {
    double motion = 0;
    // Written as a negated comparison so that NaN also ends up as 0, along with negative values
    // and a failed read.
    if (!GetRampedValue(kMotion, p, &motion) || !(motion >= 0)) motion = 0;
    motion = std::min(motion, 100.0) * 0.01;
    MixTexture(h, GetFrameCount(), f.oneField, motion, texAmount, texX, texY, Double(kDensity, p) * 0.01);
  }

  // W: the heights through the wave at this progress.
  ApplyWave(h, w, Double(kProgress, p) * 0.01, waves, spread, Double(kRamping, p) * 0.01, Double(kAttack, p) * 0.01,
            Double(kDecay, p) * 0.01);

  if (displace) {
    // Displacement uses its own softness; the shading takes the slopes of W again with the light's
    // softness.
    Slopes(w, x, y, soft, 1.0f, sx, sy);
    if (vecTurn != 0) x.RotateVectors(&y, static_cast<float>(vecTurn));
    CFxImage& d = f.Bind();
    if (!d.DisplaceTapered(&x, &y, static_cast<float>(dispX * height * 10), 0.5f,
                           static_cast<float>(dispY * height * 10), 0.5f, 0.1f, static_cast<float>(aa), nullptr))
      d.CopyPixels();  // a failed operation keeps its source bound
  }
  // Runs after the displacement, so the light falls on the displaced picture and is not itself
  // moved.
  if (shading) {
    Slopes(w, x, y, lightSoft, 1.0f, sx, sy);
    x.ShadeByLight(&y, static_cast<float>(lightTurn), static_cast<float>(shade), static_cast<float>(radius),
                   static_cast<float>(exponent), static_cast<float>(lift), static_cast<float>(shadow));
    LightByMap(f, x, lightMode);
  }
  if (relief) {
    // Softens W itself, so this stage has to stay last: the slopes for displacement and shading
    // are taken from W before it.
    BlurHeights(w, lightSoft, sx, sy, 1.0f);
    ReadFrom(x, w);
    x.DirectionalGradient(static_cast<float>(intensity), static_cast<float>(lightTurn), 0.5f,
                          static_cast<float>(sx));
    LightByMap(f, x, lightMode);
  }
  return true;
}

}  // namespace fxeffects
