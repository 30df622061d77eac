// The filters' constant tables, one block per filter, laid out as the
// parameter and preset tables of each filter are given: sliders store 0..1,
// colours are 0x00BBGGRR cells.
#include "effectlib/artistic/pictova_tables.h"

namespace effectlib::pictova {

using namespace effectlib;

namespace {

// Wraps a slider value for a preset row. The argument is a float in the stored 0..1 scale, not the
// displayed one: a setting shown as 39 on a 0..100 slider is written S(0.39f). An integer argument
// would convert silently, so S(39) would store 39.0, far outside the scale.
constexpr PresetCell S(float v) { return V(v); }
// Wraps a colour for a preset row as an unconverted 32-bit word. The low byte is red, so
// C(0x0000FF) is pure red and C(0xFF8000) is blue 255, green 128, red 0. A float passed here by
// mistake would compile and truncate: C(0.5f) is C(0), black.
constexpr PresetCell C(uint32_t bgr) { return Raw(bgr); }

// ---- Airbrush ----
constexpr ParamSpec kAirbrushParams[] = {
    Slider("Spray").Range(0, 100).Stored(0.5f).At(0, 0, 198, 30),
    Slider("Edge").Range(0, 100).Stored(0.5f).At(66, 0, 198, 30),
};
// Entry i names row i of kAirbrushRows, so the two arrays must keep the same length and order.
// Presets are also picked by index, so inserting a name in the middle renumbers those after it.
constexpr const char* kAirbrushNames[] = {"Air Brushed", "Dream", "Fog", "Out Of Focus", "Reset To None", "Touch Up"};
// Columns follow the order of kAirbrushParams. "Reset To None" is not an identity setting: spray 0
// still gives a blur kernel of trunc(0.1 x 480 x 0.15) = 7 taps on a 480-row frame, and edge 0
// gives the blur its full gain of 245, so some bytes come out lighter than the picture.
constexpr PresetCell kAirbrushRows[][2] = {
    //  Spray      Edge
    {S(0.39f), S(1.0f)},   // Air Brushed
    {S(0.51f), S(0.27f)},  // Dream
    {S(0.81f), S(0.0f)},   // Fog
    {S(0.395f), S(0.15f)}, // Out Of Focus
    {S(0.0f), S(0.0f)},    // Reset To None
    {S(0.04f), S(0.57f)},  // Touch Up
};

// ---- Colorize ----
constexpr ParamSpec kColorizeParams[] = {
    Colour("Color A", 0x00FF0000).At(0, 0, 48, 30),
    Slider("Strength A").Range(0, 100).Stored(0.44f).At(0, 90, 48, 30),
    Colour("Color B", 0x0040524F).At(66, 0, 48, 30),
    Slider("Strength B").Range(0, 100).Stored(0.0f).At(66, 90, 48, 30),
    Colour("Color C", 0x000000FF).At(132, 0, 48, 30),
    Slider("Strength C").Range(0, 100).Stored(0.35f).At(132, 90, 48, 30),
    Slider("Smoothing").Range(0, 100).Stored(0.05f).At(198, 0, 48, 30),
    Slider("Saturation").Range(0, 100).Stored(0.75f).At(198, 90, 48, 30),
};
// Fourteen names for fourteen rows. The tests reach "Reset To None" as preset 11, counted from 0,
// so a change of order here has to be carried over to them.
constexpr const char* kColorizeNames[] = {
    "Bad Smog",    "Blue Skies",     "Citrus",        "DayGlo",       "Earth Tones", "Faded Primary Colors",
    "Faded Print", "Gray People",    "People Outdoors", "Pink!",      "Purple Yellow", "Reset To None",
    "Skin Tone",   "Sodium Lights"};
// Colour and strength alternate, which makes the strengths columns 1, 3 and 5. A strength of 0
// turns its colour off, whatever the colour cell holds. With all three off, as in "Reset To None",
// the picture turns grey at its own value rather than staying unchanged. Saturation 0.5 is the
// neutral point: at strength 1, a pixel of the colour's own hue keeps its saturation. The order of
// A, B and C matters, because the earlier colour wins when two hues are equally near.
constexpr PresetCell kColorizeRows[][8] = {
    //  Color A      Str. A      Color B      Str. B      Color C      Str. C      Smoothing   Saturation
    {C(0xC7475A), S(0.58f), C(0x0068F4), S(0.56f), C(0x0000FF), S(0.0f), S(0.12f), S(0.63f)},     // Bad Smog
    {C(0xFF8000), S(0.48f), C(0x408000), S(0.0f), C(0x91877D), S(0.0f), S(0.0f), S(0.855f)},      // Blue Skies
    {C(0x28D5F2), S(1.0f), C(0x408000), S(0.63f), C(0x91877D), S(0.0f), S(0.0f), S(0.565f)},      // Citrus
    {C(0x00FF80), S(1.0f), C(0x00FFFF), S(1.0f), C(0x000000), S(0.0f), S(0.21f), S(1.0f)},        // DayGlo
    {C(0x4D74D0), S(0.415f), C(0x2785C0), S(0.435f), C(0x0B44CA), S(0.465f), S(0.0f), S(0.825f)}, // Earth Tones
    {C(0x8282D2), S(0.44f), C(0x946949), S(0.44f), C(0x546F42), S(0.44f), S(0.28f), S(0.42f)},    // Faded Primary Colors
    {C(0x0301FE), S(0.415f), C(0x1BFEFF), S(0.435f), C(0xFF8000), S(0.465f), S(0.09f), S(0.34f)}, // Faded Print
    {C(0xF5D1B1), S(0.47f), C(0x2D5649), S(0.3f), C(0x000000), S(0.0f), S(0.12f), S(0.76f)},      // Gray People
    {C(0x4D8A80), S(0.61f), C(0xB1BBE4), S(0.61f), C(0xF1CAB1), S(0.61f), S(0.19f), S(0.51f)},    // People Outdoors
    {C(0xFF80FF), S(1.0f), C(0xB1BBE4), S(0.0f), C(0xF1CAB1), S(0.0f), S(0.0f), S(0.815f)},       // Pink!
    {C(0x00FFFF), S(1.0f), C(0x9E5479), S(1.0f), C(0x000000), S(0.0f), S(0.08f), S(1.0f)},        // Purple Yellow
    {C(0xFFFFFF), S(0.0f), C(0xFFFFFF), S(0.0f), C(0xFFFFFF), S(0.0f), S(0.0f), S(0.5f)},         // Reset To None
    {C(0x879DC1), S(0.8f), C(0x398479), S(0.8f), C(0x91877D), S(0.53f), S(0.2f), S(0.53f)},       // Skin Tone
    {C(0x0DACB4), S(1.0f), C(0x398479), S(0.0f), C(0x91877D), S(0.0f), S(0.0f), S(0.465f)},       // Sodium Lights
};

// ---- Dream Glow ----
constexpr ParamSpec kDreamglowParams[] = {
    Colour("Color", 0x00FFFFFF).At(0, 0, 48, 30),
    Slider("Blur").Range(0, 100).Stored(0.5f).At(70, 0, 48, 30),
    Slider("Glow").Range(0, 100).Stored(0.5f).At(140, 0, 48, 30),
};
// The trailing space in "Black Light " is part of the string, so a lookup by name has to include
// it. "Reset to None" is preset 7 for the tests.
constexpr const char* kDreamglowNames[] = {"Aqua",         "Black Light ", "Darkroom",      "Gray Dream", "Lemon Jello",
                                           "Night Vision", "Poltergeist",  "Reset to None", "Soft Glow",  "Strong Glow"};
// Blur 0 is a one-tap kernel, and glow 1 multiplies the blurred luminance by 512 / 256, so a
// luminance of 100 becomes 200 and one of 128 or more saturates at 255. Blur 0 with glow 0 returns
// the picture byte for byte, which is what the reset row relies on.
constexpr PresetCell kDreamglowRows[][3] = {
    //  Color        Blur        Glow
    {C(0xFDF839), S(0.835f), S(0.585f)},  // Aqua
    {C(0x9F009F), S(0.4f), S(0.61f)},     // Black Light
    {C(0x0000FF), S(0.1f), S(0.74f)},     // Darkroom
    {C(0xB4A79C), S(0.48f), S(1.0f)},     // Gray Dream
    {C(0x00FFFF), S(1.0f), S(0.87f)},     // Lemon Jello
    {C(0x40FF00), S(0.09f), S(0.74f)},    // Night Vision
    {C(0xFFFFFF), S(0.19f), S(1.0f)},     // Poltergeist
    {C(0xFFFFFF), S(0.0f), S(0.0f)},      // Reset to None
    {C(0xFFFFFF), S(0.46f), S(0.45f)},    // Soft Glow
    {C(0xFFFFFF), S(0.73f), S(0.61f)},    // Strong Glow
};

// ---- Duochrome ----
constexpr ParamSpec kDuochromeParams[] = {
    Colour("Paper", 0x00FFFF00).At(0, 0, 48, 30),
    Colour("Ink", 0x000000FF).At(70, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.94f).At(140, 0, 48, 30),
};
// The tests use two of these positions: "Black N White" is preset 1 and "Reset To None" is preset
// 10.
constexpr const char* kDuochromeNames[] = {
    "Acid Trip", "Black N White", "Cool",  "Dayglo Highlights", "Fire Glow",     "Light Haze", "Motion Sickness",
    "Negative",  "Polar",         "Radioactive Olive", "Reset To None", "Sepia Tint", "Warm", "Yellow - Blue"};
// Paper is the colour for bright pixels and ink for dark ones, ranked by lum = 0.298 R + 0.586 G +
// 0.113 B. When the paper is the darker of the two the picture inverts. That happens in "Negative"
// (paper about 93, ink about 221), "Light Haze" and "Radioactive Olive", so swapping the first two
// cells of a row changes more than its tint. Blend 0 returns the picture, so the colours of "Reset
// To None" have no effect.
constexpr PresetCell kDuochromeRows[][3] = {
    //  Paper        Ink          Blend
    {C(0x00FFFF), C(0xFF00FF), S(0.66f)},   // Acid Trip
    {C(0xFFFFFF), C(0x000000), S(1.0f)},    // Black N White
    {C(0xE1E100), C(0xA00000), S(0.19f)},   // Cool
    {C(0x00FF80), C(0x949494), S(0.66f)},   // Dayglo Highlights
    {C(0x28B9FF), C(0x4B47FF), S(0.66f)},   // Fire Glow
    {C(0x808080), C(0xC0C0C0), S(0.35f)},   // Light Haze
    {C(0xAAFC74), C(0x004348), S(0.39f)},   // Motion Sickness
    {C(0x81810A), C(0xAAD7FF), S(1.0f)},    // Negative
    {C(0xFFFF00), C(0x650E12), S(0.38f)},   // Polar
    {C(0x008080), C(0xD8FAF8), S(1.0f)},    // Radioactive Olive
    {C(0xFFFFFF), C(0x130F0C), S(0.0f)},    // Reset To None
    {C(0x467CB9), C(0x130F0C), S(0.415f)},  // Sepia Tint
    {C(0x80FFFF), C(0x4A4AB5), S(0.2f)},    // Warm
    {C(0x68E3EA), C(0xBF9162), S(0.415f)},  // Yellow - Blue
};

// ---- Line Drawing, Metallic, Pastel Sketch: one "Temp" preset of two cells ----
constexpr const char* kTempNames[] = {"Temp"};
// One row shared by three filters whose parameter lists differ. Its two cells line up with the
// first two parameters of each list, and the later parameters have no cell here. Widening or
// editing the row therefore affects Line Drawing, Metallic and Pastel Sketch together.
constexpr PresetCell kTempRows[][2] = {{C(0), C(0)}};

// Paper and Ink come first, so the two zero cells of "Temp" fall on them and mean black on black,
// unlike the defaults of white paper and a near-black ink (blue 6, green 3, red 4). Reordering the
// list would move those cells to other parameters.
constexpr ParamSpec kLinedrawingParams[] = {
    Colour("Paper", 0x00FFFFFF).At(0, 0, 48, 30),
    Colour("Ink", 0x00060304).At(66, 0, 48, 30),
    Slider("Density").Range(0, 100).Stored(0.54f).At(132, 0, 48, 30),
    Slider("Contrast").Range(0, 100).Stored(0.54f).At(198, 0, 48, 30),
};

// Here the second cell of "Temp" falls on Shine, a slider, not on a second colour. The shared C(0)
// still serves, since a zero word has the same bits as 0.0f.
constexpr ParamSpec kMetallicParams[] = {
    Colour("Color", 0x00DCC7DB).At(0, 0, 48, 30),
    Slider("Shine").Range(0, 100).Stored(1.0f).At(66, 0, 48, 30),
    Slider("Complexity").Range(0, 100).Stored(0.44f).At(132, 0, 48, 30),
    Slider("Offset").Range(0, 100).Stored(0.3f).At(0, 90, 48, 30),
    Slider("Metal").Range(0, 100).Stored(0.68f).At(66, 90, 48, 30),
    Slider("Picture").Range(0, 100).Stored(0.625f).At(132, 90, 48, 30),
};

// The first three entries match Line Drawing's; the fourth is Blend instead of Contrast. The two
// lists are separate, so a changed default has to be made in both if they are to stay alike.
constexpr ParamSpec kPastelsketchParams[] = {
    Colour("Paper", 0x00FFFFFF).At(0, 0, 48, 30),
    Colour("Ink", 0x00060304).At(66, 0, 48, 30),
    Slider("Density").Range(0, 100).Stored(0.54f).At(132, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.54f).At(198, 0, 48, 30),
};


// ---- Color Melt ----
constexpr ParamSpec kColormeltParams[] = {
    Slider("Soften").Range(0, 100).Decimals(1).Stored(0.865f).At(0, 0, 198, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0.625f).At(66, 0, 198, 30),
    Slider("Brightness").Range(-100, 100).Decimals(1).Stored(1.0f).At(0, 90, 198, 30),
    Slider("Color").Range(-100, 100).Decimals(1).Stored(1.0f).At(66, 90, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(1.0f).At(132, 90, 198, 30),
};
// Ten names for the ten rows below. "Reset to None" is preset 4.
constexpr const char* kColormeltNames[] = {"Dark Lava",     "Ghostly",   "Heaven", "Painted",          "Reset to None",
                                           "Soft Haze",     "Soften",    "Strange Contrast", "Vibrant Dream", "Vivid Colors"};
// Brightness and Color run from -100 to 100 but are stored as 0..1 like the others, so their
// middle is 0.5, not 0. The reset row's zeros are thus the low end of those two, and it is neutral
// through Blend 0 alone. Even then each byte is scaled by 255 / 256, so 200 comes out as 199. With
// Fog 0, as in "Soften" and "Vivid Colors", the layer never lifts the picture.
constexpr PresetCell kColormeltRows[][5] = {
    //  Soften      Fog         Brightness  Color       Blend
    {S(1.0f), S(1.0f), S(0.0f), S(1.0f), S(1.0f)},            // Dark Lava
    {S(0.765f), S(0.78f), S(0.615f), S(0.495f), S(0.905f)},   // Ghostly
    {S(1.0f), S(1.0f), S(1.0f), S(0.0f), S(0.885f)},          // Heaven
    {S(0.0f), S(1.0f), S(0.68f), S(1.0f), S(0.64f)},          // Painted
    {S(0.0f), S(0.0f), S(0.0f), S(0.0f), S(0.0f)},            // Reset to None
    {S(0.355f), S(0.605f), S(1.0f), S(0.0f), S(0.55f)},       // Soft Haze
    {S(0.72f), S(0.0f), S(0.495f), S(1.0f), S(0.69f)},        // Soften
    {S(0.0f), S(1.0f), S(1.0f), S(1.0f), S(0.7f)},            // Strange Contrast
    {S(0.33f), S(1.0f), S(1.0f), S(1.0f), S(0.62f)},          // Vibrant Dream
    {S(0.0f), S(0.0f), S(1.0f), S(0.915f), S(1.0f)},          // Vivid Colors
};

// ---- Ghost ----
constexpr ParamSpec kGhostParams[] = {
    Slider("Fog Width").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 0, 198, 30),
    Colour("Fog Color", 0x00FFFFFF).At(66, 0, 198, 30),
    Slider("Fog Level").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(0.0f).At(198, 0, 198, 30),
    Slider("Shine").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 198, 30),
    Colour("Shine Color", 0x00FFFFFF).At(66, 90, 198, 30),
    Slider("Banding").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 198, 30),
    Slider("Motion").Range(0, 100).Decimals(1).Stored(0.0f).At(198, 90, 198, 30),
};
// Eleven names, with "Reset to None" as preset 9 for the tests.
constexpr const char* kGhostNames[] = {"Evaporating Light", "Fire Light",   "Glow",      "Heat",
                                       "Ice Sculpture",     "Lava Lamp",    "Lime Alive", "Purple Dream",
                                       "Radiation",         "Reset to None", "Sunshine"};
// The colours are columns 1 and 5; the rest are sliders. Motion sets how fast the bands move with
// frame time: 0 freezes them, as in "Glow" and "Reset to None", 0.5 gives a period of 5 s and 1
// the shortest, 0.5 s. Blend 0 in the reset row yields the picture scaled by 255 / 256, not an
// exact copy.
constexpr PresetCell kGhostRows[][8] = {
    //  Fog Width   Fog Color    Fog Level   Blend       Shine       Shine Color  Banding     Motion
    {S(0.705f), C(0xFFFFFF), S(0.5f), S(1.0f), S(0.23f), C(0xFFFFFF), S(0.295f), S(1.0f)},       // Evaporating Light
    {S(0.0f), C(0x00FFFF), S(0.5f), S(0.74f), S(0.355f), C(0x0000FF), S(0.3f), S(0.695f)},       // Fire Light
    {S(0.705f), C(0xFFFFFF), S(0.5f), S(1.0f), S(0.0f), C(0xFFFFFF), S(0.0f), S(0.0f)},          // Glow
    {S(0.705f), C(0xB9FFFF), S(0.5f), S(1.0f), S(0.23f), C(0x0606FF), S(0.295f), S(1.0f)},       // Heat
    {S(0.095f), C(0xFCCF8B), S(0.5f), S(0.415f), S(0.89f), C(0xF4F095), S(1.0f), S(0.5f)},       // Ice Sculpture
    {S(0.5f), C(0x00FFFF), S(0.5f), S(1.0f), S(0.77f), C(0x0000FF), S(0.66f), S(0.345f)},        // Lava Lamp
    {S(0.565f), C(0x80FF80), S(0.655f), S(1.0f), S(0.215f), C(0x00FFFF), S(0.345f), S(0.715f)},  // Lime Alive
    {S(0.78f), C(0xFFFFFF), S(1.0f), S(0.47f), S(1.0f), C(0xFBBFCF), S(1.0f), S(0.76f)},         // Purple Dream
    {S(0.565f), C(0xC080FF), S(0.575f), S(0.93f), S(0.72f), C(0xBAFCC7), S(0.175f), S(0.58f)},   // Radiation
    {S(0.5f), C(0xFFFFFF), S(0.5f), S(0.0f), S(0.5f), C(0xFFFFFF), S(0.5f), S(0.0f)},            // Reset to None
    {S(0.565f), C(0x9EFEF0), S(0.655f), S(0.93f), S(0.105f), C(0x1454AB), S(1.0f), S(0.695f)},   // Sunshine
};

// ---- Hand Drawn ----
constexpr ParamSpec kVividParams[] = {
    Slider("Color").Range(0, 100).Decimals(1).Stored(0.35f).At(0, 0, 198, 30),
    Slider("Light").Range(0, 100).Decimals(1).Stored(0.65f).At(66, 0, 198, 30),
    Slider("Details").Range(0, 100).Decimals(1).Stored(0.55f).At(0, 90, 198, 30),
    Slider("Detail Size").Range(0, 100).Decimals(1).Stored(0.2f).At(66, 90, 198, 30),
    Slider("Blend").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 90, 198, 30),
};
// These belong to the filter shown to users as "Hand Drawn"; kVivid is just its name in the code.
constexpr const char* kVividNames[] = {"Black Board", "Chalk Drawing", "Dark Canvas",   "Light Colors", "Line Drawing",
                                       "Night Time",  "Pastels",       "Reset to None", "Rich Colors",  "Saturated"};
// The reset row puts Color and Light at their midpoint and the other three at 0. It is not the
// default state, which stores 0.35, 0.65, 0.55, 0.2 and 0.5, so choosing it differs from a freshly
// created filter.
constexpr PresetCell kVividRows[][5] = {
    //  Color       Light       Details     Detail Size Blend
    {S(1.0f), S(0.0f), S(1.0f), S(1.0f), S(1.0f)},          // Black Board
    {S(0.36f), S(0.88f), S(1.0f), S(0.14f), S(1.0f)},       // Chalk Drawing
    {S(1.0f), S(0.0f), S(1.0f), S(0.61f), S(0.385f)},       // Dark Canvas
    {S(0.0f), S(1.0f), S(0.26f), S(0.39f), S(0.425f)},      // Light Colors
    {S(0.0f), S(1.0f), S(0.605f), S(0.0f), S(1.0f)},        // Line Drawing
    {S(0.36f), S(0.0f), S(0.0f), S(1.0f), S(1.0f)},         // Night Time
    {S(0.56f), S(1.0f), S(0.605f), S(0.0f), S(1.0f)},       // Pastels
    {S(0.5f), S(0.5f), S(0.0f), S(0.0f), S(0.0f)},          // Reset to None
    {S(1.0f), S(0.935f), S(0.0f), S(0.39f), S(0.325f)},     // Rich Colors
    {S(1.0f), S(1.0f), S(1.0f), S(1.0f), S(1.0f)},          // Saturated
};


// Each rows array is paired with the parameter list whose columns it follows. A wrong pairing
// would give cells the meaning of another filter's parameters. The results are named constants at
// namespace scope, so they last for the whole run, as do the tables built from them.
constexpr auto kAirbrushCells = PresetCells(kAirbrushParams, kAirbrushRows);
constexpr auto kColorizeCells = PresetCells(kColorizeParams, kColorizeRows);
constexpr auto kDreamglowCells = PresetCells(kDreamglowParams, kDreamglowRows);
constexpr auto kDuochromeCells = PresetCells(kDuochromeParams, kDuochromeRows);
// The same rows are passed three times with different lists of 4, 6 and 4 parameters, so each
// filter gets its own cells object although the preset is shared.
constexpr auto kLinedrawingCells = PresetCells(kLinedrawingParams, kTempRows);
constexpr auto kMetallicCells = PresetCells(kMetallicParams, kTempRows);
constexpr auto kPastelsketchCells = PresetCells(kPastelsketchParams, kTempRows);
constexpr auto kColormeltCells = PresetCells(kColormeltParams, kColormeltRows);
constexpr auto kGhostCells = PresetCells(kGhostParams, kGhostRows);
constexpr auto kVividCells = PresetCells(kVividParams, kVividRows);

}  // namespace

// The designated initialisers must stay in the order in which EffectTable declares its members.
// Names and cells have to come from the same filter, because row i is shown under name i.
const EffectTable kAirbrushTable{.name = "Airbrush", .flags = kFlagFilter, .params = Params(kAirbrushParams),
                                 .presets = Presets(kAirbrushNames, kAirbrushCells)};
const EffectTable kColorizeTable{.name = "Colorize", .flags = kFlagFilter, .params = Params(kColorizeParams),
                                 .presets = Presets(kColorizeNames, kColorizeCells)};
const EffectTable kDreamglowTable{.name = "Dream Glow", .flags = kFlagFilter, .params = Params(kDreamglowParams),
                                  .presets = Presets(kDreamglowNames, kDreamglowCells)};
const EffectTable kDuochromeTable{.name = "Duochrome", .flags = kFlagFilter, .params = Params(kDuochromeParams),
                                  .presets = Presets(kDuochromeNames, kDuochromeCells)};
// This table and the next two share kTempNames but take their own cells, since those were built
// against their own parameter lists.
const EffectTable kLinedrawingTable{.name = "Line Drawing", .flags = kFlagFilter, .params = Params(kLinedrawingParams),
                                    .presets = Presets(kTempNames, kLinedrawingCells)};
const EffectTable kMetallicTable{.name = "Metallic", .flags = kFlagFilter, .params = Params(kMetallicParams),
                                 .presets = Presets(kTempNames, kMetallicCells)};
const EffectTable kPastelsketchTable{.name = "Pastel Sketch", .flags = kFlagFilter, .params = Params(kPastelsketchParams),
                                     .presets = Presets(kTempNames, kPastelsketchCells)};
const EffectTable kColormeltTable{.name = "Color Melt", .flags = kFlagFilter, .params = Params(kColormeltParams),
                                  .presets = Presets(kColormeltNames, kColormeltCells)};
const EffectTable kGhostTable{.name = "Ghost", .flags = kFlagFilter, .params = Params(kGhostParams),
                              .presets = Presets(kGhostNames, kGhostCells)};
const EffectTable kVividTable{.name = "Hand Drawn", .flags = kFlagFilter, .params = Params(kVividParams),
                              .presets = Presets(kVividNames, kVividCells)};

}  // namespace effectlib::pictova
