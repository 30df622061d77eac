#include "mapfx/effects/dizarozir.h"

#include <algorithm>
#include <cmath>

#include "mapfx/effects/colour_keys.h"

namespace fxeffects {
namespace {

using K = ParamKind;

constexpr ParamRow kParams[] = {
    // id  short name          label                          kind        default  group link
    {1, "Type", "Blur Type", K::Word, 0, 1, 1},                   // left edge width index
    {2, "Type", "Blur Type", K::Word, 0, 2, 2},                   // top
    {3, "Type", "Blur Type", K::Word, 0, 3, 3},                   // right
    {4, "Type", "Blur Type", K::Word, 0, 4, 4},                   // bottom
    {6, "Blur", "Blur > Amount", K::Slider100, 0, 6, 6},          // smoothing of the refilled edges
    {5, "Type", "Blur Type", K::Word, 0, 5, 5},                   // link: every edge takes the left width
    {7, "Color", "Border > Color", K::Colour, 0, 7, 7},           // border colour, red in the low byte
    {9, "Type", "Blur Type", K::Word, 0, 9, 9},                   // amount fades alpha instead of tinting
    {8, "Blur", "Blur > Amount", K::Slider100, 0, 8, 8},          // tint or fade amount
    {10, "Blur", "Blur > Amount", K::Slider100, 50, 10, 10},      // mirror mix
    {11, "CCIR Levels", "Limit Colors To CCIR Levels", K::Word, 0, 11, 11},
    {12, "Output", "YM Output", K::Word, 0, 12, 12},
    {13, "Lite", "Lite Type", K::Word, -1, 13, 13},               // tab state
    {14, "Widescreen", "Widescreen", K::Word, 0, 14, 14},
    {15, "Clip", "Clip", K::Word, 2, 15, 15},                     // kept in the block
    {16, "Lite", "Lite Type", K::Word, -1, 16, 16},               // keyframe-window flag
    {17, "Lite", "Lite Type", K::Word, -1, 17, 17},               // selected parameter
    {18, "Fields", "Field Options", K::Word, 0, 18, 18},
    {19, "Field Resolution", "Field Options", K::Word, 1, 19, 19},
    {20, "Fields Zadure", "Field Options", K::Word, 0, 20, 20},
};

constexpr int kKeyable[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Edge widths by index 0..13: whole frames, and rows of one field.
constexpr int kFullWidths[14] = {0, 1, 2, 3, 4, 6, 8, 10, 12, 16, 24, 32, 48, 64};
constexpr int kFieldRows[14] = {0, 1, 1, 2, 2, 3, 4, 5, 6, 8, 12, 16, 24, 32};

constexpr Section kSections[] = {{"\\Crop"}};

constexpr int kSizeIDs[] = {1, 2, 3, 4};
constexpr int kStyleIDs[] = {6, 7, 8, 9, 10};
constexpr ExportRow kExportRows[] = {
    // kind  x  y  size     text          key  ids
    {9, 8, 6, 96, 15, "Crop Size", 1, kSizeIDs},
    {9, 8, 22, 96, 15, "Crop Style", 10, kStyleIDs},
};

constexpr const char* kTabs[] = {"Main", "Presets"};

constexpr const char* kEdgeItems[] = {"None",      "1 pixel",   "2 pixels",  "3 pixels",  "4 pixels",
                                      "6 pixels",  "8 pixels",  "10 pixels", "12 pixels", "16 pixels",
                                      "24 pixels", "32 pixels", "48 pixels", "64 pixels"};

using R = Recipe;
constexpr ControlRow kLayout[] = {
    // pane recipe           id           x    y    size      picture label            items
    {1, R::Title, kSectionTitle, 1, 7, 219, 18, 505, nullptr, {}, 0},
    {1, R::Picture, 0, 85, 52, 47, 33, 504, nullptr, {}, 0},  // the frame
    {1, R::Menu, 1, 13, 59, 68, 18, 0, nullptr, kEdgeItems, 0},
    {1, R::Menu, 2, 74, 30, 68, 18, 0, nullptr, kEdgeItems, 0},
    {1, R::Menu, 3, 136, 59, 68, 18, 0, nullptr, kEdgeItems, 0},
    {1, R::Menu, 4, 74, 88, 68, 18, 0, nullptr, kEdgeItems, 0},
    {1, R::Check, 5, 152, 90, 69, 15, 0, "Adjust all", {}, 0},
    {1, R::SliderNoLed, 10, 0, 114, 219, 18, 506, nullptr, {}, 0},
    {1, R::ColourPicker, 7, 0, 133, 100, 18, 495, nullptr, {}, 0},
    {1, R::SliderNoLed, 8, 0, 152, 219, 18, 516, nullptr, {}, 0},
    {1, R::Check, 9, 105, 171, 110, 15, 0, "Show lower clips", {}, 0},
};

constexpr EffectSpec kSpec{
    12,
    {"DizaRozir", "1.1", "SOFTWARE\\Vuriroz Software\\ZeravivE\\DizaRozir\\1.0", "DizaRozir Setings V1.0", "jqf",
     "DizaRozir Settings (*.jqf)|*.jqf|", "JQ_MRU_PresetList_V", "JQ_MRU_VeskerList_V", "\\dizarozir\\saved settings",
     "\\dizarozir", "\\dizarozir\\section presets", "DefaultJQSettings.jqf", "jq01.htm"},
    kParams,
    // ccir output tab widescreen clip window selection fields
    {11, 12, 13, 14, 15, 16, 17, {18, 19, 20}},
    12,
    kKeyable,
    nullptr,
    kSections,
    kExportRows,
    kTabs,
    true,
    kLayout,
    {228, 460, 222},
    0,
    0,
    0,
};

// Link commands: a changed edge (or the link box, command 5) copies one edge into the other three.
struct LinkRow {
  int command, from, to[3];
};
constexpr LinkRow kLinks[] = {
    {1, 1, {2, 3, 4}}, {5, 1, {2, 3, 4}}, {2, 2, {1, 3, 4}}, {3, 3, {2, 1, 4}}, {4, 4, {2, 3, 1}},
};

}  // namespace

CFxJQ::CFxJQ() : PatternEffect(kSpec) {}

int CFxJQ::OnControlCommand(int command) {
  if (command < 1 || command > 5) return 0;
  if (Int(kLink, 0) == 0) return 1;
  for (const LinkRow& r : kLinks) {
    if (r.command != command) continue;
    const int v = Int(r.from, 0);
    for (int id : r.to) {
      SetMenuParam(id, 0, v);
      UpdateControl(id);
    }
  }
  return 1;
}

int CFxJQ::InterpolateSpecial(int id, double t, const void* value0, uint32_t word0, const void* value1,
                              uint32_t word1, void* out) {
  return id == kColour ? InterpolateColourKeys(t, value0, word0, value1, word1, out) : 0;
}

bool CFxJQ::RenderWork(RenderImages& f) {
  const double p = f.progress;
  int eLeft = Index(Int(kLeft, p), 13), eTop = Index(Int(kTop, p), 13);
  int eRight = Index(Int(kRight, p), 13), eBottom = Index(Int(kBottom, p), 13);
  const bool link = Int(kLink, p) != 0;
  const double smooth = Double(kSmooth, p) * 0.01, t = Double(kAmount, p) * 0.01, mix = Double(kMirror, p) * 0.01;
  const bool lower = Int(kLower, p) != 0;
  const uint32_t stored = static_cast<uint32_t>(Int(kColour, p));
  const double fade = lower ? t : 0, tint = lower ? 0 : t;
  // Red in the low byte (the colour chooser's form) to the frame's order, blue in the low byte.
  const uint32_t colour = ((stored & 0xFF) << 16) | (stored & 0xFF00) | ((stored >> 16) & 0xFF);
  if (link) eTop = eRight = eBottom = eLeft;
  const int* rows = f.oneField ? kFieldRows : kFullWidths;
  const int left = kFullWidths[eLeft], right = kFullWidths[eRight];
  int top = rows[eTop], bottom = rows[eBottom];
  const double rate = std::pow(0.95 * std::pow(smooth, 0.2), 1 / f.sx);
  if (left || top || right || bottom) {
    if (f.lowerFirst) std::swap(top, bottom);
    f.Bind().FillBorders(left, top, right, bottom, static_cast<float>(rate), static_cast<float>(mix),
                         static_cast<float>(tint), static_cast<float>(fade), colour);
  } else {
    f.CopyIfUnprocessed();
  }
  return true;
}

}  // namespace fxeffects
