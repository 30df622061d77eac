/*
 * Supplies the tables and the render pass of a channel gain-and-offset effect. The constexpr
 * tables are tied together by parameter id and gathered in kSpec, which the constructor hands to
 * the base class; the methods then read values by id. RenderWork carries a frame through map
 * fetch, edge refill, mask, blur, input conversion, warp, output conversion and source blend, in
 * that order, with one mask shared between the steps. The control methods keep labels and pictures
 * in step with the chosen input conversion.
 */
#include "mapfx/effects/devoradido.h"

#include <cmath>

#include "mapfx/effects/colour_models.h"
#include "mapfx/effects/map_mask.h"
#include "mapfx/effects/source_blend.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// The id column is what binds everything: the class enum, kKeyable, kVesker, the export lists,
// kLayout and kSpec repeat these numbers, so a changed id has to change in all of them. Rows are
// not in id order.
constexpr ParamRow kParams[] = {
    // id  short name     label                          kind          default group link
    {1, "R", "Warp > R", K::Slider10, 1.5, 1, 1},                    // gain of colour channel 2
    {2, "G", "Warp > G", K::Slider10, 1.5, 2, 2},                    // gain of colour channel 1
    {3, "B", "Warp > B", K::Slider10, 1.5, 3, 3},                    // gain of colour channel 0
    {4, "Multiplier", "Warp > Multiplier", K::Slider10, 1.0, 4, 4},
    {5, "Shift", "Shift > R", K::Slider10, 1.0, 5, 5},               // offset of colour channel 2
    {6, "Shift", "Shift > G", K::Slider10, 1.0, 6, 6},
    {7, "Shift", "Shift > B", K::Slider10, 1.0, 7, 7},
    {8, "Multiplier", "Shift > Multiplier", K::Slider10, 1.0, 8, 8},
    {9, "Blur", "Extras > Blur", K::Slider100, 0, 9, 9},
    {10, "Channels", "Channels > Input", K::Word, 0, 10, 10},        // conversion before the warp
    {11, "Channels", "Channels > Output", K::Word, 0, 11, 11},       // conversion after the warp
    {17, "Zadure", "Choose Zadure File", K::Text, 0, 17, 17},        // vesker name
    {18, "VeskerFull", "Zadure File Path", K::Text, 0, 17, 17},      // vesker full path
    {12, "Animate", "Zadure > Animate", K::Word, 0, 12, 12},         // vesker use
    {13, "Size", "Size", K::WordMagenta, 0, 13, 13},                 // fold the softness curve
    {14, "Progress", "Zadure Effect > Progress", K::Progress, 50, 14, 0},
    {15, "Softness", "Zadure Effect > Softness", K::Slider1000, 10, 15, 15},
    {19, "X", "Zadure > X Offset", K::OffsetX, 0.5, 19, 17},
    {20, "Y", "Zadure > Y Offset", K::OffsetY, 0.5, 19, 17},
    {21, "R", "Zadure > Rotation", K::Rotation, 0, 21, 17},
    {22, "H", "H Flip", K::WordMagenta, 0, 22, 17},
    {23, "V", "V Flip", K::WordMagenta, 0, 23, 17},
    {24, "I", "Invert", K::WordMagenta, 0, 24, 17},
    {25, "S", "Size", K::WordMagenta, 0, 25, 17},                    // fit
    {26, "S", "Size", K::WordMagenta, 0, 26, 17},                    // normalise
    {27, "Source", "Blend > Amount", K::Slider100, 50, 27, 27},
    {28, "Blend", "Blend", K::WordMagenta, 0, 28, 28},               // blend mode
    {16, "S", "Size", K::WordMagenta, 1, 16, 16},                    // blur only where the map is active
    {29, "Mixer", "Zadure Effect > Mixer", K::Slider100, 0, 29, 29}, // share of the source's gray in the mask
    {30, "Invert", "Invert Mixer", K::WordMagenta, 0, 30, 30},       // invert the gray before mixing
    {31, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 31, 31},
    {32, "Output", "YM Output", K::Word, 0, 32, 32},
    {33, "S", "Size", K::WordMagenta, -1, 33, 33},                   // tab state
    {34, "Widescreen", "Widescreen", K::Word, 0, 34, 34},
    {35, "Clip", "Clip", K::Word, 2, 35, 35},                        // edge refill width
    {36, "Lite", "Lite Type", K::Word, -1, 36, 36},                  // keyframe-window flag
    {37, "Lite", "Lite Type", K::Word, -1, 37, 37},                  // selected parameter
    {38, "Fields", "Field Options", K::Word, 0, 38, 38},
    {39, "Field Resolution", "Field Options", K::Word, 1, 39, 39},
    {40, "Fields Zadure", "Field Options", K::Word, 0, 40, 40},
};

// Leaves out the two text parameters, 17 and 18, and everything from 31 up, which holds output,
// window and field options.
constexpr int kKeyable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                            19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
constexpr VeskerIDs kVesker{17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

// The order counts: kLayout names these sections as kSectionTitle plus 0, 1 and 2.
constexpr Section kSections[] = {{"\\Warp"}, {"\\Channel Shift"}, {"\\Zadure Effect"}};

// Between them, the export id lists hold parameters 1 to 30 once each. The key of an export row is
// the first id of its list, which is why 28 stands before 27.
constexpr int kWarpIDs[] = {1, 2, 3, 4}, kChannelIDs[] = {10, 11}, kBlurIDs[] = {9}, kBlendIDs[] = {28, 27};
constexpr int kShiftIDs[] = {5, 6, 7, 8}, kVeskerIDs[] = {17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
constexpr int kEffectIDs[] = {12, 13, 14, 15, 16, 29, 30};
constexpr ExportRow kExportRows[] = {
    // kind  x    y   size      text              key  ids
    {9, 8, 6, 96, 15, " Warp", 1, kWarpIDs},
    {9, 8, 22, 96, 15, " Channels", 10, kChannelIDs},
    {9, 8, 38, 96, 15, " Blur", 9, kBlurIDs},
    {9, 8, 54, 96, 15, " Blend", 28, kBlendIDs},
    {9, 120, 6, 96, 15, " Channel Shift", 5, kShiftIDs},
    {9, 120, 22, 96, 15, " Zadure", 17, kVeskerIDs},
    {9, 120, 38, 96, 15, " Zadure Effect", 12, kEffectIDs},
};

// Panes 1 to 3 of kLayout follow this order; the last tab gets no rows there.
constexpr const char* kTabs[] = {"Main", "Extras", "Zadure", "Presets"};

constexpr const char* kInputItems[] = {"No change",  "RGB to HSV", "RGB to HLS", "RGB to YUV", "RGB to XYZ",
                                       "HSV to RGB", "HLS to RGB", "YUV to RGB", "XYZ to RGB"};
// The same eight conversions as the input menu with the two groups of four swapped, so that equal
// positions in both menus undo each other: input 1 is RGB to HSV, output 1 is HSV to RGB.
// RenderWork relies on this arrangement.
constexpr const char* kOutputItems[] = {"No change",  "HSV to RGB", "HLS to RGB", "YUV to RGB", "XYZ to RGB",
                                        "RGB to HSV", "RGB to HLS", "RGB to YUV", "RGB to XYZ"};
// The position is the stored value of parameter 12, which kUseModes translates, so a reordered
// menu needs a reordered kUseModes.
constexpr const char* kAnimateItems[] = {"None", "Effect mask", "Warp", "Channel shift", "Warp and shift"};
constexpr const char* kBlendItems[] = {"None",         "Standard",     "Lighter",      "Darker",      "Add",
                                       "Screen",       "Hard light",   "Linear light", "Vivid light", "Color dodge"};
// Position and width coincide, so the stored value goes to RefillEdges without a lookup; the
// default 2 selects "2 pixels".
constexpr const char* kEdgeItems[] = {"None", "1 pixel", "2 pixels", "3 pixels", "4 pixels"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe      id                  x   y    size     picture label                        items
    {1, R::Title, kSectionTitle, 1, 5, 0, 0, 464, nullptr, {}, 0},
    {1, R::Slider10, 1, 1, 24, 0, 0, 448, nullptr, {}, 0},
    {1, R::Slider10, 2, 1, 43, 0, 0, 439, nullptr, {}, 0},
    {1, R::Slider10, 3, 1, 62, 0, 0, 438, nullptr, {}, 0},
    {1, R::Slider10, 4, 1, 81, 0, 0, 437, nullptr, {}, 0},
    {1, R::Picture, 0, 1, 106, 219, 18, 465, nullptr, {}, 0},  // "Channels"
    {1, R::Menu, 10, 1, 125, 0, 0, 450, nullptr, kInputItems, 0},
    {1, R::Menu, 11, 1, 144, 0, 0, 449, nullptr, kOutputItems, 0},
    {2, R::Slider, 9, 1, 5, 0, 0, 451, nullptr, {}, 0},
    {2, R::Menu, 35, 23, 25, 174, 18, 0, "Trim edges", kEdgeItems, 102},
    {2, R::Menu, 28, 1, 47, 0, 0, 436, nullptr, kBlendItems, 0},
    {2, R::Slider, 27, 1, 66, 0, 0, 429, nullptr, {}, 0},
    {2, R::Title, kSectionTitle + 1, 1, 90, 0, 0, 466, nullptr, {}, 0},
    {2, R::Slider10, 5, 1, 109, 0, 0, 448, nullptr, {}, 0},
    {2, R::Slider10, 6, 1, 128, 0, 0, 439, nullptr, {}, 0},
    {2, R::Slider10, 7, 1, 147, 0, 0, 438, nullptr, {}, 0},
    {2, R::Slider10, 8, 1, 166, 0, 0, 437, nullptr, {}, 0},
    {3, R::Title, kSectionTitle + 2, 1, 5, 0, 0, 467, nullptr, {}, 0},
    {3, R::Menu, 12, 1, 24, 0, 0, 452, nullptr, kAnimateItems, 0},
    {3, R::Slider, 14, 1, 43, 0, 0, 434, nullptr, {}, 0},
    {3, R::Slider, 15, 1, 62, 0, 0, 435, nullptr, {}, 0},
    {3, R::Check, 13, 15, 87, 219, 15, 0, "Effect only in the soft area", {}, 0},
    {3, R::Check, 16, 15, 106, 219, 15, 0, "Blur only the active area", {}, 0},
    {3, R::Slider, 29, 1, 133, 0, 0, 460, nullptr, {}, 0},
    {3, R::Check, 30, 15, 156, 100, 15, 0, "Invert mixer", {}, 0},
};

// Initialised by position: a value moved or dropped here shifts the meaning of those after it. The
// id group follows the order given in the comment above it.
constexpr EffectSpec kSpec{
    1,
    {"DevorAdido 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\DevorAdido\\1.0", "DevorAdido Setings V1.0",
     "zvf", "DevorAdido Settings (*.zvf)|*.zvf|", "ZV_MRU_PresetList_V", "ZV_MRU_VeskerList_V",
     "\\devoradido\\saved settings", "\\devoradido", "\\devoradido\\section presets", "DefaultZVSettings.zvf",
     "zv01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {31, 32, 33, 34, 35, 36, 37, {38, 39, 40}},
    32,
    kKeyable,
    &kVesker,
    kSections,
    kExportRows,
    kTabs,
    false,
    kLayout,
    {390, 622, 222},
    14,
    1,
    1,
};

// Labels of the six channel parameters (1, 2, 3, 5, 6, 7) by colour space;
// their pictures are kModelPictures (of 1, 2, 3 and of 5, 6, 7).
constexpr const char* kChannelLabels[kColourModels][6] = {
    {"Warp > R", "Warp > G", "Warp > B", "Shift > R", "Shift > G", "Shift > B"},  // RGB
    {"Warp > H", "Warp > S", "Warp > V", "Shift > H", "Shift > S", "Shift > V"},  // HSV
    {"Warp > H", "Warp > L", "Warp > S", "Shift > H", "Shift > L", "Shift > S"},  // HLS
    {"Warp > Y", "Warp > U", "Warp > V", "Shift > Y", "Shift > U", "Shift > V"},  // YUV
    {"Warp > X", "Warp > Y", "Warp > Z", "Shift > X", "Shift > Y", "Shift > Z"},  // XYZ
};
// The index into this array is also the column of kChannelLabels, and modulo 3 the index of the
// picture. The multipliers 4 and 8 are absent because their labels do not depend on the colour
// space.
constexpr int kChannelIDs6[6] = {1, 2, 3, 5, 6, 7};

// Vesker use (parameter 12) as a mode: 1 warp gains, 2 offsets, 3 both, 4 mask.
constexpr int kUseModes[5] = {0, 4, 1, 2, 3};

}  // namespace

CFxZV::CFxZV() : VeskerEffect(kSpec) {}

// Input values 1 to 4 convert from RGB and equal the index of the space they lead to. Values 5 to
// 8 lead back to RGB, so they give 0, as do "No change" and anything out of range.
int CFxZV::ColourSpace() {
  const int s = Int(kInput, 0);
  return s >= 0 && s <= 4 ? s : 0;
}

// With "RGB to HSV" as input, id 5 is found at index 3 and yields "Shift > H". Ids outside the six
// channel parameters get the base label.
const char* CFxZV::GetParamLabel(int id) {
  for (int i = 0; i < 6; ++i)
    if (kChannelIDs6[i] == id) return kChannelLabels[ColourSpace()][i];
  return PatternEffect::GetParamLabel(id);
}

// Reruns the input command on code 2 so that the pictures match the stored conversion.
int CFxZV::OnControlNotify(int code, int) {
  if (code == 2) OnControlCommand(kInput);
  return 0;
}

// Apart from the curve preset command, only a change of the input conversion is handled. The warp
// and shift sliders share three pictures, hence the modulo; a control that does not exist is
// skipped.
int CFxZV::OnControlCommand(int command) {
  if (command == kCurvePresetCommand) return SwitchVeskerOn(kAnimate);
  if (command != kInput) return 0;
  const int* pictures = kModelPictures[ColourSpace()];
  for (int i = 0; i < 6; ++i)
    if (CFxControl* c = FindControl(kChannelIDs6[i])) c->SetBitmap(pictures[i % 3]);
  return 1;
}

void CFxZV::DeleteControls() {
  PatternEffect::DeleteControls();
  ForgetTabLeft();
}

// Returns false only when a needed map cannot be fetched.
bool CFxZV::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const double wm = Double(kWarpMultiplier, p), hm = Double(kShiftMultiplier, p);
  // The digit is the colour channel, not the slider order: R drives channel 2 and B channel 0. The
  // multiplier scales all three, so R at 1.5 with a multiplier of 2 gives g2 = 3.
  const double g2 = wm * Double(kWarpR, p), g1 = wm * Double(kWarpG, p), g0 = wm * Double(kWarpB, p);
  const double o2 = hm * Double(kShiftR, p), o1 = hm * Double(kShiftG, p), o0 = hm * Double(kShiftB, p);
  const double blur = Double(kBlur, p) * 0.01;
  const int cin = Int(kInput, p), cout = Int(kOutput, p);
  const int use = Int(kAnimate, p);
  // An unknown use counts as none, which also keeps the table index in range.
  const int mode = use >= 0 && use <= 4 ? kUseModes[use] : 0;
  // Separates modulation from masking: "Warp" is use 2, mode 1 and warpMode 1, whereas "Effect
  // mask" is use 1, mode 4 and warpMode 0, leaving the map for the final blend.
  const int warpMode = mode >= 1 && mode <= 3 ? mode : 0;
  // The map is fetched only if a mode uses it, and before any step changes the frame. The edges
  // are refilled ahead of the blur and warp so that both work on the refilled picture.
  if (mode != 0 && !FetchMap(f)) return false;
  f.RefillEdges(Int(kClip, p));
  const double field = f.mode == FxFieldWhole ? 1.0 : 0.99;

  // Mask map, optionally mixed with the source's gray.
  CFxImage& mask = f.Work(0);
  if (mode != 0) {
    MaskSettings m = ReadMask({kMixer, kInvertMixer, kProgress, kSoftness, kFold}, p);
    // The same size as the picture blur below, so the two stay matched. A blur of 50 at sx 1 on a
    // whole frame gives 0.5 * 0.66 = 0.33.
    if (blur > 0.00001) m.channelBlur = static_cast<float>(blur * f.sx * field * 0.66);
    BuildMask(f, mask, m);
  }

  // Blur, limited to the active area of the map when asked.
  if (blur > 0.00001) {
    f.Bind().BoxBlur(static_cast<float>(f.sx * blur * field * 0.66));
    // Without a mode no mask has been built, so the option has no effect then.
    if (mode != 0 && Int(kBlurActive, p)) {
      // Works on a copy, because the mask itself is needed again by the warp and by the final
      // blend.
      CFxImage& active = f.Work(1);
      active.CopyFormat(&mask);
      active.SetSource(&mask);
      active.CopyPixels();
      BlendByMask(f, active);
    }
  }

  // Menu value 0 means no conversion, so values 1 to 8 become codes 0 to 7.
  if (cin != 0) f.Bind().ConvertColorSpace(static_cast<unsigned>(cin) - 1u);

  // Warp: a gain and an offset per channel, the offsets whole periods of the fold at 1.0.
  const auto unit = [](double g) { return g >= 0.999 && g <= 1.001; };
  // Equal whole offsets are required: 2, 2, 2 with unit gains skips the warp, while 0, 1, 2 still
  // runs it. Gains have a tolerance of 0.001, offsets none.
  const bool identity = unit(g0) && unit(g1) && unit(g2) && o2 == std::floor(o2) && o1 == o2 && o0 == o2;
  // A modulated warp runs even when the values form an identity; only the plain warp is skipped.
  if (warpMode != 0)
    f.Bind().WarpChannels(g0, o0, g1, o1, g2, o2, 1.0, 0.0, &mask, warpMode);
  else if (!identity)
    f.Bind().WarpChannels(g0, o0, g1, o1, g2, o2, 1.0, 0.0, nullptr, 0);

  // Flipping bit 2 swaps the two groups of four, turning the output position into the code used
  // for the input: "HSV to RGB" is 1 here, giving 0 ^ 4 = 4, the same code as input value 5.
  if (cout != 0) f.Bind().ConvertColorSpace((static_cast<unsigned>(cout) - 1u) ^ 4u);

  const double blendAmount = Double(kBlendAmount, p) * 0.01;
  // Comes after the output conversion, so the source is blended with the converted result. Amounts
  // up to 0.1 percent are skipped.
  if (blendAmount > 0.001) BlendSource(f, Int(kBlendMode, p), blendAmount);

  // Covers the case where every step above was skipped, and has to precede the mask blend, which
  // needs a finished picture.
  f.CopyIfUnprocessed();
  // Last, so the mask confines the whole effect, including conversions and source blend.
  if (mode == 4) BlendByMask(f, mask);
  return true;
}

}  // namespace fxeffects
