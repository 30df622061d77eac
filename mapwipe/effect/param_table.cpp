/*
 * Holds the constant table of the wipe's parameters, with type, default and ranges in each row,
 * and two helpers beside it. One finds a parameter's pair of graph colours by its id, the other
 * writes the default of the gradient parameter as bytes, since a row has room for a plain number
 * only. Nothing here changes at run time, so the data can be read without any order of calls.
 */
#include "mapwipe/effect/param_table.h"

#include <algorithm>
#include <iterator>

#include "platform/base/le.h"

namespace mapwipe {

// Texts in quotes in the table of the wipe's parameter set stand as written; the others are English.
#define R(lo, hi, lo2, hi2, l0, l1) lo, hi, lo2, hi2, l0, l1, l0, l1
// Both macros fill the last eight columns of a row: R uses its limit pair again as the view pair,
// NONE sets them to zero. Row 24 writes its eight numbers out because its view (-400 to 400) is
// narrower than its limits (-3800 to 3800).
#define NONE 0, 0, 0, 0, 0, 0, 0, 0
// A row's position is not its id: the second row has id 3, and id 2 comes after id 22. Look a row
// up by its id field. The count must follow the rows: with too few rows the rest would be zeroed,
// with null names, and one too many would not compile.
const WipeParamRow kWipeParams[kWipeParamCount] = {
    // id grp ctl name                label                             type size blk def default  ranges
    {1, 1, 0, "Completion", "Completion", 1, 0, 7, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {3, 3, 3, "Softness", "Softness > Standard", 1, 0, 4, 4, 20, R(0, 100, 0, 100, -5, 105)},
    {4, 4, 4, "Softness 2", "Softness > All Edges", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {5, 5, 5, "Zadure", "Select Zadure File", 11, 262, 0, 0, 0, NONE},
    {54, 5, 5, "VeskerFull", "Zadure File Path", 11, 262, 0, 0, 0, NONE},
    {52, 52, 52, "UIState", "UIState", 5, 0, 0, 0, -1, NONE},
    {6, 6, 5, "X", "Zadure > X Offset", 1, 0, 4, 4, 0.5, R(0, 1, 0, 1, -0.05, 1.05)},
    {7, 6, 5, "Y", "Zadure > Y Offset", 1, 0, 4, 4, 0.5, R(0, 1, 0, 1, -0.05, 1.05)},
    {8, 8, 5, "R", "Zadure > Rotation", 1, 0, 4, 4, 0, R(-36000, 36000, 0, 360, -400, 400)},
    {9, 9, 5, "H", "Horizontal Flip", 5, 0, 0, 0, 0, NONE},
    {10, 10, 5, "V", "Vertical Flip", 5, 0, 0, 0, 0, NONE},
    {11, 11, 5, "I", "Invert", 5, 0, 0, 0, 0, NONE},
    {12, 12, 5, "S", "Size", 5, 0, 0, 0, 0, NONE},
    {13, 13, 5, "S", "Size", 5, 0, 0, 0, 0, NONE},
    {14, 14, 14, "Edge 1", "Edge > Type 2", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {15, 15, 15, "Edge 2", "Edge > Type 1", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {16, 16, 16, "Color", "Edge > Color", 12, 40, 4, 8, 0, 0, 0, 0, 0, -5, 105, -5, 105},
    {18, 18, 0, "Picture", "Effect", 5, 0, 0, 0, 0, NONE},
    {19, 19, 0, "PIP X", "Mask > X Offset", 1, 0, 4, 4, 0, R(-1, 1, -1, 1, -1.1, 1.1)},
    {20, 19, 0, "PIP Y", "Mask > Y Offset", 1, 0, 4, 4, 0, R(-1, 1, -1, 1, -1.1, 1.1)},
    {21, 21, 0, "PIP Size", "Mask > Scale", 1, 0, 4, 4, 100, R(0, 500, 0, 500, -25, 525)},
    {22, 22, 22, "Swap Clips", "Swap Clips", 5, 0, 0, 0, 0, NONE},
    {2, 2, 2, "Opacity", "Image > Opacity", 1, 0, 4, 4, 100, R(0, 100, 0, 100, -5, 105)},
    {41, 41, 0, "Motion X", "Image > X Offset", 1, 0, 4, 4, 0, R(-1, 1, -1, 1, -1.1, 1.1)},
    {42, 41, 0, "Motion Y", "Image > Y Offset", 1, 0, 4, 4, 0, R(-1, 1, -1, 1, -1.1, 1.1)},
    {40, 40, 0, "Motion Size", "Image > Scale", 1, 0, 4, 4, 100, R(0, 500, 0, 500, -25, 525)},
    {23, 23, 23, "Lite", "Bevel/Ripple > Amount", 1, 0, 4, 4, 50, R(0, 100, 0, 100, -5, 105)},
    {24, 24, 24, "Angle", "Bevel/Ripple > Angle", 1, 0, 4, 4, 225, -3600, 3600, 0, 360, -3800, 3800, -400, 400},
    {25, 25, 25, "Glow Size", "Bevel/Ripple > Softness", 1, 0, 4, 4, 50, R(0, 100, 0, 100, -5, 105)},
    {27, 27, 27, "Shift", "Bevel/Ripple > Shift", 1, 0, 4, 4, 0, R(-500, 500, -100, 100, -110, 110)},
    {28, 28, 28, "Ripple", "Bevel/Ripple > Ripple", 1, 0, 4, 4, 0, R(0, 4, 0, 4, -0.2, 4.2)},
    {26, 26, 26, "Lite", "Lite Type", 5, 0, 0, 0, 0, NONE},
    {17, 17, 17, "Lite", "Lite Type", 5, 0, 0, 0, 0, NONE},
    {29, 29, 29, "Gradient", "Gradient Type", 5, 0, 0, 0, 0, NONE},
    {30, 30, 30, "Transperancy", "Gradient/Glow > Transparency", 1, 0, 4, 4, 80, R(0, 100, 0, 100, -5, 105)},
    {31, 31, 31, "Softness", "Gradient/Glow > Softness", 1, 0, 4, 4, 20, R(0, 100, 0, 100, -5, 105)},
    {32, 32, 32, "X", "Gradient/Glow > X Offset", 1, 0, 4, 4, 0.15, R(-1, 1, -1, 1, -1.1, 1.1)},
    {33, 32, 32, "Y", "Gradient/Glow > Y Offset", 1, 0, 4, 4, 0.15, R(-1, 1, -1, 1, -1.1, 1.1)},
    {34, 34, 34, "Color", "Gradient/Glow > Color", 12, 4, 4, 8, 0, 0, 0, 0, 0, -5, 105, -5, 105},
    {35, 35, 35, "Noise", "Texture > Amount", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {36, 36, 36, "Noise", "Texture > X Size", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {37, 37, 37, "NoiseX", "Texture > Y Size", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {38, 38, 38, "NoiseX", "Texture > Density", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {39, 39, 39, "Speed", "Texture > Speed", 1, 0, 4, 4, 0, R(0, 1000, 0, 100, -5, 105)},
    {43, 43, 43, "Fields", "Field Options", 5, 0, 0, 0, 0, NONE},
    {50, 50, 50, "Field Resolution", "Field Options", 5, 0, 0, 0, 1, NONE},
    {51, 51, 51, "Fields Zadure", "Field Options", 5, 0, 0, 0, 0, NONE},
    {44, 44, 44, "CCIR Levels", "Limit Colors to CCIR Levels", 5, 0, 0, 0, 1, NONE},
    {45, 45, 45, "Subpixel PIP", "Subpixel Precision For PIP", 5, 0, 0, 0, 1, NONE},
    {47, 47, 47, "Alpha", "Alpha", 5, 0, 0, 0, 0, NONE},
    {48, 48, 48, "Invert Alpha", "Invert Alpha", 5, 0, 0, 0, 0, NONE},
    {49, 49, 49, "Alpha Source", "Alpha Source", 5, 0, 0, 0, 0, NONE},
    {53, 53, 53, "Contract Alpha", "Contract Alpha", 5, 0, 0, 0, 0, NONE},
    {46, 46, 46, "Output", "YM Output", 5, 0, 0, 0, 0, NONE},
    {55, 55, 55, "Raw", "Zadure > Raw", 1, 0, 4, 4, 0, R(0, 100, 0, 100, -5, 105)},
    {56, 56, 56, "Output", "YM Output", 5, 0, 0, 0, 0, NONE},
    {57, 57, 57, "Widescreen", "Subpixel Precision For PIP", 5, 0, 0, 0, 0, NONE},
};
#undef R
#undef NONE

namespace {

// The longest list has 17 ids, so the initialiser pads each list with at least one zero.
struct ColourSet {
  uint32_t first, second;
  int ids[18];
};

// Graph colours (first, second), by parameter; lists end at 0.
constexpr ColourSet kColours[] = {
    {0xFFC0C0C0, 0xFFA0A0A0, {1}},
    {0xFF00FFFF, 0xFF800080, {3, 4, 18, 19, 20, 21, 2, 41, 42, 40, 55}},
    {0xFFFF00FF, 0xFF800080, {5, 54, 52, 9, 10, 11, 12, 13, 14, 22}},
    {0xFF0000FF, 0xFF000080, {6}},
    {0xFFFF0000, 0xFF800000, {7}},
    {0xFFFFFF00, 0xFF808000, {8, 24, 26, 17, 29, 43, 50, 51, 44, 45, 47, 48, 49, 53, 46, 56, 57}},
    {0xFFC080FF, 0xFF604080, {15, 16, 23, 25, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}},
};

}  // namespace

// Each id from 1 to 57 stands in exactly one set, so the order of the sets does not matter. An id
// found in none leaves both colours 0. Id 8, for example, gives 0xFFFFFF00 and 0xFF808000.
void WipeGraphColours(int id, uint32_t& first, uint32_t& second) {
  first = second = 0;
  // The test for id 0 is needed because 0 is also the padding: without it, id 0 would match the
  // first set and take its colours.
  for (const ColourSet& s : kColours)
    if (std::find(std::begin(s.ids), std::end(s.ids), id) != std::end(s.ids) && id != 0) {
      first = s.first;
      second = s.second;
      return;
    }
}

// The caller must provide all 40 bytes, as the bound in the parameter is not enforced by the
// language. The stops are white throughout and differ in the top byte alone: clear at 0, opaque
// from 0.2 to 0.8, clear again at 1.
void WipeEdgeGradientDefault(uint8_t out[kEdgeGradientBytes]) {
  static constexpr struct {
    float position;
    uint32_t colour;
  } kStops[5] = {{0.0f, 0x00FFFFFF}, {0.2f, 0xFFFFFFFF}, {0.5f, 0xFFFFFFFF}, {0.8f, 0xFFFFFFFF}, {1.0f, 0x00FFFFFF}};
  // Stop 3 fills bytes 24 to 31, position 0.8 first and then its colour. ReadParameters picks the
  // stops up at the same offsets.
  for (int i = 0; i < 5; ++i) {
    fx::le::PutF32(out + 8 * i, kStops[i].position);
    fx::le::PutU32(out + 8 * i + 4, kStops[i].colour);
  }
}

}  // namespace mapwipe
