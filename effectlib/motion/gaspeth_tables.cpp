// The filters' constant tables, one block per filter, laid out as their
// parameter and preset tables are given: sliders store 0..1, menus an item
// number, check boxes their first byte, points two floats.
#include "effectlib/motion/gaspeth_tables.h"

namespace effectlib::gaspeth {

using namespace effectlib;

namespace {

// Takes the stored fraction, not the number on the scale: an angle of 90 on a range of 0 to 360 is
// written S(0.25f).
constexpr PresetCell S(float v) { return V(v); }
// A slider cell that also carries 0.5 in its second float, which sliders do not use.
constexpr PresetCell SH(float v) { return Raw(ParamValue::Point(v, 0.5f)); }
// Item numbers count from 0. They pass through a float on the way into the cell, which holds such
// small whole numbers exactly.
constexpr PresetCell M(int item) { return V(static_cast<float>(item)); }
constexpr PresetCell C(bool on) { return V(on ? 1.0f : 0.0f); }

// The placeholder preset of six classes: "Temp", two zero cells; cells of
// further parameters are refused.
constexpr const char* kTempNames[] = {"Temp"};
// Two columns fill Earthquake's two parameters completely; the other five classes that use this
// row have between four and seven, so their later parameters get no value from it.
constexpr PresetCell kTempRows[][2] = {{Raw(0), Raw(0)}};

constexpr int kOneDecimal = 1;

// ---- Active Camera ----
constexpr ParamSpec kActivecameraParams[] = {
    Slider("Horizontal").Range(0, 100).Stored(0.2f).At(0, 0, 48, 30),
    Slider("Vertical").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Rotation").Range(0, 100).Stored(0.12f).At(132, 0, 48, 30),
    Slider("Crop").Range(0, 100).Stored(0.3f).At(198, 0, 48, 30),
    Slider("Rate").Range(0, 100).Stored(0.9f).At(0, 90, 48, 30),
    Slider("Jitter").Range(0, 100).Stored(0.5f).At(66, 90, 48, 30),
    Slider("Hold").Range(0, 100).Stored(0.3f).At(132, 90, 48, 30),
    Slider("Blur").Range(0, 100).Stored(0.4f).At(198, 90, 48, 30),
    Check("Synchronize Axes", false).At(0, 180, 114, 10),
};
// Names and rows are paired by position, so a preset is added, moved or removed in both arrays
// together.
constexpr const char* kActivecameraNames[] = {"Mighty Shaking", "Hand Held", "Jack Hammer"};
// The nine columns follow kActivecameraParams from Horizontal to Synchronize Axes; a parameter
// inserted there needs a column at the same place in every row. Jack Hammer is the one preset that
// ticks Synchronize Axes.
constexpr PresetCell kActivecameraRows[][9] = {
    //  Horizontal Vertical  Rotation  Crop       Rate     Jitter    Hold       Blur    Synchronize
    {S(1), S(1), S(1), S(0.45f), S(1), S(1), S(0.19f), S(1), C(false)},                        // Mighty Shaking
    {S(0.445f), S(0.39f), S(0), S(0.295f), S(0.44f), S(0.5f), S(0.505f), S(0), C(false)},      // Hand Held
    {S(0.08f), S(0.615f), S(0), S(0.45f), S(0.9f), S(0.91f), S(0.26f), S(0.4f), C(true)},      // Jack Hammer
};

// ---- Earthquake ----
constexpr ParamSpec kEarthquakeParams[] = {
    Slider("Magnitude").Range(0, 100).Stored(0.99f).At(0, 0, 48, 30),
    Slider("Velocity").Range(0, 100).Stored(0.99f).At(66, 0, 48, 30),
};

// ---- Motion Blur, Shear Energy, Spin Blur ----
constexpr const char* kEdgesImage[] = {"Blank", "Original Image"};
// Used by Spin Blur; only the wording of the second item differs from kEdgesImage. A menu stores
// the item number, so the order of the items matters to stored settings and their text does not.
constexpr const char* kEdgesPicture[] = {"Blank", "Original Picture"};
// The position in this array is the parameter's index: Blur to Blend are 0 to 3 and Edges is 4.
// Direction stored as 0.5 is the middle of its scale, 0, while Blur stored as 0.5 is 50.
constexpr ParamSpec kMotionblurParams[] = {
    Slider("Blur").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Angle").Range(0, 360).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Direction").Range(-100, 100).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Blend").Range(-100, 100).Stored(0.5f).At(198, 0, 48, 30),
    Menu("Edges", kEdgesImage, 1).At(0, 90, 114, 20),
};
// Center takes one index although it holds two floats, so Blend is 5 and Edges 6. Blend runs from
// 0 here, not from -100 as in Motion Blur, so the same stored 0.5 stands for 50 instead of 0.
constexpr ParamSpec kShearenergyParams[] = {
    Slider("H Shear").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("V Shear").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Angle").Range(0, 360).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Direction").Range(-100, 100).Stored(0.5f).At(198, 0, 48, 30),
    Point("Center", 0.5f, 0.5f).At(0, 90, 180, 30),
    Slider("Blend").Range(0, 100).Stored(0.5f).At(198, 90, 48, 30),
    Menu("Edges", kEdgesImage, 1).At(0, 180, 114, 20),
};
// The boxes given to At sit on a grid with steps of 66 across and 90 down. A slider is 48 wide, so
// the point control's 180 spans three columns (132 + 48) and the menu's 114 spans two (66 + 48).
constexpr ParamSpec kSpinblurParams[] = {
    Slider("Spin").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Direction").Range(-100, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.5f).At(132, 0, 48, 30),
    Point("Center", 0.5f, 0.5f).At(0, 90, 180, 30),
    Menu("Edges", kEdgesPicture, 1).At(0, 180, 114, 20),
};

// ---- Wiggle ----
constexpr const char* kWiggleEdges[] = {"Replicate", "Stretch", "Transparent"};
// The item number is what is stored, so swapping the two names would turn existing settings into
// the other orientation.
constexpr const char* kWiggleOrientation[] = {"Horizontal", "Vertical"};
// Both menus start on item 1: Stretch for Edges and Vertical for Orientation. Edges has three
// items here against two in the blur filters, so an item number does not carry over from one
// filter to another.
constexpr ParamSpec kWiggleParams[] = {
    Slider("Rate").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Strength").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Drift").Range(0, 100).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Crop").Range(0, 100).Stored(0.1f).At(198, 0, 48, 30),
    Menu("Edges", kWiggleEdges, 1).At(0, 90, 114, 20),
    Menu("Orientation", kWiggleOrientation, 1).At(132, 90, 114, 20),
};

// ---- Zoom Blur ----
constexpr ParamSpec kZoomblurParams[] = {
    Slider("Zoom").Range(0, 100).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Position").Range(0, 100).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Blend").Range(0, 100).Stored(0.5f).At(132, 0, 48, 30),
    Point("Center", 0.5f, 0.5f).At(0, 90, 180, 30),
};

// ---- Ripple ----
constexpr ParamSpec kWaterParams[] = {
    Point("Center", 0.174419f, 0.348837f).At(0, 0, 180, 30),
    Slider("Amplitude").Range(0, 100).Decimals(kOneDecimal).Stored(0.5f).At(0, 90, 48, 30),
    Slider("Frequency").Range(0, 100).Decimals(kOneDecimal).Stored(0.1f).At(66, 90, 48, 30),
    Slider("Speed").Range(-100, 100).Decimals(kOneDecimal).Stored(0.94f).At(132, 90, 48, 30),
    Slider("Fade").Range(0, 100).Decimals(kOneDecimal).Stored(0.5f).At(0, 180, 48, 30),
    Slider("Shading").Range(0, 100).Decimals(kOneDecimal).Stored(0.35f).At(66, 180, 48, 30),
    Slider("Warp").Range(0, 100).Decimals(kOneDecimal).Stored(0.0f).At(132, 180, 48, 30),
};
// Ten names for the ten rows below, in alphabetical order; a name put in by the alphabet needs its
// row at the same place.
constexpr const char* kWaterNames[] = {"Flow Down",     "Fun House Mirror", "Lazy Water",  "Left to Right", "Radio Beacon",
                                       "Reset to None", "Right to Left",    "Space Tunnel", "Spring",       "Upwelling"};
// A row has seven cells but eight numbers, because Center is one cell with two floats. Speed runs
// from -100 to 100 with its middle at 0.5: Flow Down's 0.16 is -68 and Left to Right's 0.885 is
// 77. Left to Right and Right to Left share that speed and differ in Center alone, which lies on
// the left edge for one and on the right edge for the other.
constexpr PresetCell kWaterRows[][7] = {
    //  Center              Amplitude  Frequency  Speed      Fade      Shading    Warp
    {P(0.5f, 1), S(0.36f), S(0.085f), S(0.16f), S(0.19f), S(0.465f), S(0.585f)},        // Flow Down
    {P(0.5f, 1), S(1), S(0), S(0.655f), S(0.19f), S(0.465f), S(1)},                     // Fun House Mirror
    {P(0.2674f, 0.6512f), S(0.115f), S(0.13f), S(0.2f), S(0), S(0), S(0.05f)},          // Lazy Water
    {P(0, 0.4419f), S(0.26f), S(0.085f), S(0.885f), S(0.19f), S(0.17f), S(0)},          // Left to Right
    {P(0.5f, 0.5f), S(0), S(0.72f), S(1), S(0.47f), S(1), S(0)},                        // Radio Beacon
    {P(0.5f, 0.5f), S(0), S(0), S(0), S(0), S(0), S(0)},                                // Reset to None
    {P(1, 0.4186f), S(0.26f), S(0.085f), S(0.885f), S(0.19f), S(0.17f), S(0)},          // Right to Left
    {P(0.5f, 0.5f), S(0.8f), S(0.13f), S(0.06f), S(0.25f), S(0.295f), S(0.51f)},        // Space Tunnel
    {P(0.7791f, 0.2093f), S(0.26f), S(0.3f), S(0.885f), S(0.5f), S(0.17f), S(0.325f)},  // Spring
    {P(0.5f, 0.5f), S(0.6f), S(0.24f), S(0.96f), S(0.25f), S(0.295f), S(0.065f)},       // Upwelling
};

// ---- Rolling Waves ----
constexpr ParamSpec kWaveParams[] = {
    Slider("Direction").Range(0, 360).Decimals(kOneDecimal).Stored(0.3f).At(0, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(kOneDecimal).Stored(0.31f).At(66, 0, 48, 30),
    Slider("Frequency").Range(0, 100).Decimals(kOneDecimal).Stored(0.1f).At(132, 0, 48, 30),
    Slider("Speed").Range(0, 100).Decimals(kOneDecimal).Stored(0.05f).At(0, 90, 48, 30),
    Slider("Shading").Range(0, 100).Decimals(kOneDecimal).Stored(0.06f).At(66, 90, 48, 30),
    Slider("Warp").Range(0, 100).Decimals(kOneDecimal).Stored(0.5f).At(132, 90, 48, 30),
};
// Thirteen names for thirteen rows. Some, such as Flow Down and Fun House Mirror, also occur in
// kWaterNames but stand for other settings there.
constexpr const char* kWaveNames[] = {
    "Beam Up",        "Diagonal Ripples", "Flow Down",     "Fun House Mirror", "Heat Rising",
    "Left to Right",  "Mirage",           "Moving Shadows", "Pond Water",      "Reset to None",
    "Right to Left",  "Side to Side Distortion", "Squashing Jello"};
// Direction covers a full turn, so 0.25 is 90 and 0.5 is 180. Left to Right (180) and Right to
// Left (360) differ in it alone. Speed has no negative half in this filter, so its stored 0 is 0,
// where Ripple's stored 0 is -100.
constexpr PresetCell kWaveRows[][6] = {
    //  Direction  Amplitude  Frequency  Speed      Shading    Warp
    {SH(0.18f), S(1), S(0.29f), S(0.975f), S(0.84f), S(1)},            // Beam Up
    {SH(0.63f), S(0.285f), S(0.23f), S(0.105f), S(0.355f), S(1)},      // Diagonal Ripples
    {SH(0.75f), S(0.7f), S(0.265f), S(1), S(0), S(1)},                 // Flow Down
    {SH(0.25f), S(1), S(0), S(0.06f), S(0.06f), S(0)},                 // Fun House Mirror
    {SH(0.25f), S(0.73f), S(0.19f), S(0.06f), S(0.06f), S(0.255f)},    // Heat Rising
    {SH(0.5f), S(1), S(0.23f), S(0.715f), S(0), S(0.345f)},            // Left to Right
    {SH(0.75f), S(0.7f), S(0.155f), S(0.105f), S(0.355f), S(0.66f)},   // Mirage
    {SH(0.55f), S(0), S(0), S(0.495f), S(1), S(0)},                    // Moving Shadows
    {SH(0.55f), S(0.435f), S(0.07f), S(0.63f), S(0), S(0)},            // Pond Water
    {SH(0), S(0), S(0), S(0), S(0), S(0)},                             // Reset to None
    {SH(1), S(1), S(0.23f), S(0.715f), S(0), S(0.345f)},               // Right to Left
    {SH(0), S(0.73f), S(0), S(0.06f), S(0.06f), S(0)},                 // Side to Side Distortion
    {SH(0.77f), S(0.69f), S(0), S(0.495f), S(0.44f), S(0.955f)},       // Squashing Jello
};

// ---- Warp ----
constexpr const char* kDistortionItems[] = {"RGB 1", "RGB 2", "RGB 3", "HSV 1", "HSV 2", "HSV 3"};
// Smooth starts at the top of its scale, and Angle at 93.6 (0.26 of 360), which needs the decimal
// place to show. The menu starts on item 0, RGB 1.
constexpr ParamSpec kSelfDisplaceParams[] = {
    Slider("Amplitude").Range(0, 100).Decimals(kOneDecimal).Stored(0.805f).At(0, 0, 48, 30),
    Slider("Angle").Range(0, 360).Decimals(kOneDecimal).Stored(0.26f).At(66, 0, 48, 30),
    Slider("Smooth").Range(0, 100).Decimals(kOneDecimal).Stored(1.0f).At(132, 0, 48, 30),
    Menu("Distortion Control", kDistortionItems, 0).At(0, 90, 176, 20),
};
// Eight names for eight rows, again joined by position alone.
constexpr const char* kSelfDisplaceNames[] = {"Double Vision", "Harsh", "Molten", "Mutant",
                                              "Reset to None", "Subtle", "Ugly!", "Weird Artifacts"};
// The menu cells index kDistortionItems from 0: Harsh's 3 is HSV 1 and Molten's 5 is HSV 3. Mutant
// and Subtle are the same but for Amplitude, 1 against 0.175. Double Vision and Ugly! have a plain
// Amplitude cell where the other rows carry the second float, so exchanging S and SH changes the
// stored value even though the slider reads the same.
constexpr PresetCell kSelfDisplaceRows[][4] = {
    //  Amplitude  Angle      Smooth     Distortion Control
    {S(1), S(0.65f), S(0.345f), M(0)},        // Double Vision
    {SH(1), S(0.435f), S(0), M(3)},           // Harsh
    {SH(1), S(0.435f), S(0.705f), M(5)},      // Molten
    {SH(1), S(0.505f), S(0.695f), M(1)},      // Mutant
    {SH(0), S(0), S(0), M(0)},                // Reset to None
    {SH(0.175f), S(0.505f), S(0.695f), M(1)}, // Subtle
    {S(0.9f), S(0), S(1), M(4)},              // Ugly!
    {SH(0.175f), S(0.505f), S(0), M(4)},      // Weird Artifacts
};


// The cells are worked out during compilation from the parameters and the rows together, so a
// table that does not evaluate as a constant stops the build instead of failing at run time.
constexpr auto kActivecameraCells = PresetCells(kActivecameraParams, kActivecameraRows);
constexpr auto kEarthquakeCells = PresetCells(kEarthquakeParams, kTempRows);
// From here to Zoom Blur the parameters outnumber the two columns of kTempRows: three of Motion
// Blur's five have no cell in the row.
constexpr auto kMotionblurCells = PresetCells(kMotionblurParams, kTempRows);
constexpr auto kShearenergyCells = PresetCells(kShearenergyParams, kTempRows);
constexpr auto kSpinblurCells = PresetCells(kSpinblurParams, kTempRows);
constexpr auto kWiggleCells = PresetCells(kWiggleParams, kTempRows);
constexpr auto kZoomblurCells = PresetCells(kZoomblurParams, kTempRows);
// In this and the next two tables the rows are as wide as the parameter list: seven, six and four
// columns.
constexpr auto kWaterCells = PresetCells(kWaterParams, kWaterRows);
constexpr auto kWaveCells = PresetCells(kWaveParams, kWaveRows);
constexpr auto kSelfDisplaceCells = PresetCells(kSelfDisplaceParams, kSelfDisplaceRows);

}  // namespace

// A const object at namespace scope is private to its file unless declared extern before; the
// declarations in gaspeth_tables.h give these tables their external linkage, so the include at the
// top is needed for linking.
const EffectTable kActivecameraTable{.name = "Active Camera", .flags = kFlagsMotion, .params = Params(kActivecameraParams),
                                     .presets = Presets(kActivecameraNames, kActivecameraCells)};
// The placeholder names are shared between six tables, but the cells are not, since they are built
// from each filter's own parameters.
const EffectTable kEarthquakeTable{.name = "Earthquake", .flags = kFlagsMotion, .params = Params(kEarthquakeParams),
                                   .presets = Presets(kTempNames, kEarthquakeCells)};
const EffectTable kMotionblurTable{.name = "Motion Blur", .flags = kFlagsMotion, .params = Params(kMotionblurParams),
                                   .presets = Presets(kTempNames, kMotionblurCells)};
const EffectTable kShearenergyTable{.name = "Shear Energy", .flags = kFlagsMotion, .params = Params(kShearenergyParams),
                                    .presets = Presets(kTempNames, kShearenergyCells)};
const EffectTable kSpinblurTable{.name = "Spin Blur", .flags = kFlagsMotion, .params = Params(kSpinblurParams),
                                 .presets = Presets(kTempNames, kSpinblurCells)};
const EffectTable kWiggleTable{.name = "Wiggle", .flags = kFlagsMotion, .params = Params(kWiggleParams),
                               .presets = Presets(kTempNames, kWiggleCells)};
const EffectTable kZoomblurTable{.name = "Zoom Blur", .flags = kFlagsMotion, .params = Params(kZoomblurParams),
                                 .presets = Presets(kTempNames, kZoomblurCells)};
// This table and the two after it carry kFlagFilter, where the seven before carry kFlagsMotion.
const EffectTable kWaterTable{.name = "Ripple", .flags = kFlagFilter, .params = Params(kWaterParams),
                              .presets = Presets(kWaterNames, kWaterCells)};
const EffectTable kWaveTable{.name = "Rolling Waves", .flags = kFlagFilter, .params = Params(kWaveParams),
                             .presets = Presets(kWaveNames, kWaveCells)};
const EffectTable kSelfDisplaceTable{.name = "Warp", .flags = kFlagFilter, .params = Params(kSelfDisplaceParams),
                                     .presets = Presets(kSelfDisplaceNames, kSelfDisplaceCells)};

}  // namespace effectlib::gaspeth
