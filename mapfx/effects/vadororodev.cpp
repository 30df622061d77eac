/*
 * Advances the lag by one update per render, without replaying earlier frames. RenderWork turns
 * the parameters into lag amounts, picks an accumulator in lag_ and updates it. That state carries
 * over between renders, so the result depends on the order in which frames are rendered.
 */
#include "mapfx/effects/vadororodev.h"

#include "mapfx/effects/shared_bodies.h"

namespace fxeffects {
namespace {

using K = ParamKind;

// Row 7 stands before rows 5 and 6, so a row's place in the table is not its id; kLayout and the
// enum of CFxMBS use the ids.
constexpr ParamRow kParams[] = {
    // id  short name    label                            kind       default group link
    {1, "Softness", "Delay > Dark", K::Slider100, 10, 1, 1},
    {2, "Softness", "Delay > Light", K::Slider100, 10, 2, 2},
    {3, "Softness", "Reaction > Dark", K::Factor, 0, 3, 3},
    {4, "Softness", "Reaction > Light", K::Factor, 0, 4, 4},
    {7, "Lite", "Lite Type", K::Word, 0, 7, 7},  // "Fields": the lag of fields in an accumulator of its own
    {5, "Lite", "Lite Type", K::Word, 0, 5, 5},
    {6, "Lite", "Lite Type", K::Word, 0, 6, 6},
    {8, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 8, 8},
    {9, "Output", "YM Output", K::Word, 0, 9, 9},
    {10, "Lite", "Lite Type", K::Word, -1, 10, 10},  // tab state
    {11, "Widescreen", "Subpixel Precision For PIP", K::Word, 0, 11, 11},
    {12, "Lite", "Lite Type", K::Word, -1, 12, 12},  // keyframes switch
    {13, "Lite", "Lite Type", K::Word, -1, 13, 13},  // selected parameter
    {14, "Fields", "Field Options", K::Word, 0, 14, 14},
    {15, "Field Resolution", "Field Options", K::Word, 1, 15, 15},
    {16, "Fields Zadure", "Field Options", K::Word, 0, 16, 16},
};

constexpr Section kSections[] = {{"\\Delay"}};

constexpr const char* kTabs[] = {"Main", "Presets"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe            id            x   y    size     picture label     items
    {1, R::Title, kSectionTitle, 1, 7, 219, 18, 477, nullptr, {}, 0},
    {1, R::Slider, 1, 1, 26, 0, 0, 480, nullptr, {}, 0},
    {1, R::Slider, 2, 1, 45, 0, 0, 479, nullptr, {}, 0},
    {1, R::Picture, 0, 1, 69, 219, 18, 478, nullptr, {}, 0},
    {1, R::SliderSigned, 3, 1, 88, 0, 0, 480, nullptr, {}, 0},
    {1, R::SliderSigned, 4, 1, 107, 0, 0, 479, nullptr, {}, 0},
    {1, R::Check, 7, 16, 130, 219, 15, 0, "Fields", {}, 0},
};

// The registry path and preset list names are the same strings as in the type 8 effect, while the
// file extension and the defaults file differ.
constexpr EffectSpec kSpec{
    11,
    {"VadorOrode 2", "2.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\VadorOrode\\1.0", "VadorOrodeV Setings V1.0",
     "msf", "VadorOrode Settings (*.msf)|*.msf|", "MB_MRU_PresetList_V", "MB_MRU_VeskerList_V",
     "\\vadororode\\saved settings", "\\vadororode", "\\vadororode\\section presets", "DefaultMBSettings.msf",
     "wk01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {8, 9, 10, 11, 0, 12, 13, {14, 15, 16}},
    9,
    kKeyableFirstFive,
    nullptr,
    kSections,
    {},
    kTabs,
    true,
    kLayout,
    {kPanelNarrow, kPanelWide, kPanelHeight},
    0,
    0,
    1,
};

}  // namespace

CFxMBS::CFxMBS() : PatternEffect(kSpec) {}

bool CFxMBS::RenderWork(RenderImages& f) {
  const double p = f.progress;
  const int fields = Int(kFields, p) != 0;
  // The comparison is between 0 and 1, so a stored value going from 1 to 2 is no change.
  // lastFields_ starts at -1, which makes the first render reset too. A real change selects the
  // other accumulator, whose lag may be old, hence the reset.
  if (fields != lastFields_) {
    lastFields_ = fields;
    lag_.reset = true;
  }
  const LagAmounts a{LagValue(Double(kDelayDark, p)) / 100, LagValue(Double(kDelayLight, p)) / 100,
                     LagValue(Double(kReactionDark, p)), LagValue(Double(kReactionLight, p))};
  if (lag_.PassThrough(f, a)) return false;
  CFxImage& acc = lag_.Prepare(f, fields ? LagState::kSecond : LagState::kFirstOnly);
  // The reset flag is read after Prepare and before Update runs. Update gets 2 only when a reset
  // is pending with "Fields" on, and 1 otherwise.
  lag_.Update(f, acc, a, fields && lag_.reset ? 2 : 1);
  return true;
}

}  // namespace fxeffects
