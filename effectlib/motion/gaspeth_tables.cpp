// The filters' constant tables, one block per filter, laid out as their
// parameter and preset tables are given: sliders store 0..1, menus an item
// number, check boxes their first byte, points two floats.
#include "effectlib/motion/gaspeth_tables.h"

namespace gaspeth {

using effectlib::Check;
using effectlib::EffectTable;
using effectlib::kFlagFilter;
using effectlib::Menu;
using effectlib::ParamSpec;
using effectlib::ParamValue;
using effectlib::Point;
using effectlib::Slider;

namespace {

constexpr ParamValue S(float v) { return ParamValue::Slider(v); }
// A slider cell that also carries 0.5 in its second float, which sliders do not use.
constexpr ParamValue SH(float v) { return ParamValue::Point(v, 0.5f); }
constexpr ParamValue M(int item) { return ParamValue::Menu(item); }
constexpr ParamValue C(bool on) { return ParamValue::Check(on); }
constexpr ParamValue P(float x, float y) { return ParamValue::Point(x, y); }

template <size_t N, size_t R, size_t K>
constexpr EffectTable Table(const char* name, uint32_t flags, const ParamSpec* params, int param_count,
                            const char* const (&names)[N], const ParamValue (&cells)[R][K]) {
  static_assert(N == R, "one row of cells per preset name");
  return EffectTable{name, flags, params, param_count, {names, static_cast<int>(N), &cells[0][0], static_cast<int>(K)}};
}
template <size_t P, size_t N, size_t R, size_t K>
constexpr EffectTable Table(const char* name, uint32_t flags, const ParamSpec (&params)[P],
                            const char* const (&names)[N], const ParamValue (&cells)[R][K]) {
  static_assert(K == P, "one cell per parameter");
  return Table(name, flags, params, static_cast<int>(P), names, cells);
}

// The placeholder preset of six classes: "Temp", two zero cells; cells of
// further parameters are refused.
constexpr const char* kTempNames[] = {"Temp"};
constexpr ParamValue kTempCells[][2] = {{ParamValue::Word(0), ParamValue::Word(0)}};
template <size_t P>
constexpr EffectTable TempTable(const char* name, const ParamSpec (&params)[P]) {
  return Table(name, kFlagsMotion, params, static_cast<int>(P), kTempNames, kTempCells);
}

constexpr int kOneDecimal = 1;

// ---- Active Camera ----
constexpr ParamSpec kActivecameraParams[] = {
    //     label         default  x    y   w   h
    Slider("Horizontal", 0.2f, 0, 0, 48, 30),
    Slider("Vertical", 0.5f, 66, 0, 48, 30),
    Slider("Rotation", 0.12f, 132, 0, 48, 30),
    Slider("Crop", 0.3f, 198, 0, 48, 30),
    Slider("Rate", 0.9f, 0, 90, 48, 30),
    Slider("Jitter", 0.5f, 66, 90, 48, 30),
    Slider("Hold", 0.3f, 132, 90, 48, 30),
    Slider("Blur", 0.4f, 198, 90, 48, 30),
    Check("Synchronize Axes", false, 0, 180, 114, 10),
};
constexpr const char* kActivecameraNames[] = {"Mighty Shaking", "Hand Held", "Jack Hammer"};
constexpr ParamValue kActivecameraCells[][9] = {
    //  Horizontal Vertical  Rotation  Crop       Rate     Jitter    Hold       Blur    Synchronize
    {S(1), S(1), S(1), S(0.45f), S(1), S(1), S(0.19f), S(1), C(false)},                        // Mighty Shaking
    {S(0.445f), S(0.39f), S(0), S(0.295f), S(0.44f), S(0.5f), S(0.505f), S(0), C(false)},      // Hand Held
    {S(0.08f), S(0.615f), S(0), S(0.45f), S(0.9f), S(0.91f), S(0.26f), S(0.4f), C(true)},      // Jack Hammer
};

// ---- Earthquake ----
constexpr ParamSpec kEarthquakeParams[] = {
    Slider("Magnitude", 0.99f, 0, 0, 48, 30),
    Slider("Velocity", 0.99f, 66, 0, 48, 30),
};

// ---- Motion Blur, Shear Energy, Spin Blur ----
constexpr const char* kEdgesImage[] = {"Blank", "Original Image"};
constexpr const char* kEdgesPicture[] = {"Blank", "Original Picture"};
constexpr ParamSpec kMotionblurParams[] = {
    Slider("Blur", 0.5f, 0, 0, 48, 30),
    Slider("Angle", 0.5f, 66, 0, 48, 30, 0.0f, 360.0f),
    Slider("Direction", 0.5f, 132, 0, 48, 30, -100.0f, 100.0f),
    Slider("Blend", 0.5f, 198, 0, 48, 30, -100.0f, 100.0f),
    Menu("Edges", kEdgesImage, 2, 1, 0, 90, 114, 20),
};
constexpr ParamSpec kShearenergyParams[] = {
    Slider("H Shear", 0.5f, 0, 0, 48, 30),
    Slider("V Shear", 0.5f, 66, 0, 48, 30),
    Slider("Angle", 0.5f, 132, 0, 48, 30, 0.0f, 360.0f),
    Slider("Direction", 0.5f, 198, 0, 48, 30, -100.0f, 100.0f),
    Point("Center", 0.5f, 0.5f, 0, 90, 180, 30),
    Slider("Blend", 0.5f, 198, 90, 48, 30),
    Menu("Edges", kEdgesImage, 2, 1, 0, 180, 114, 20),
};
constexpr ParamSpec kSpinblurParams[] = {
    Slider("Spin", 0.5f, 0, 0, 48, 30),
    Slider("Direction", 0.5f, 66, 0, 48, 30, -100.0f, 100.0f),
    Slider("Blend", 0.5f, 132, 0, 48, 30),
    Point("Center", 0.5f, 0.5f, 0, 90, 180, 30),
    Menu("Edges", kEdgesPicture, 2, 1, 0, 180, 114, 20),
};

// ---- Wiggle ----
constexpr const char* kWiggleEdges[] = {"Replicate", "Stretch", "Transparent"};
constexpr const char* kWiggleOrientation[] = {"Horizontal", "Vertical"};
constexpr ParamSpec kWiggleParams[] = {
    Slider("Rate", 0.5f, 0, 0, 48, 30),
    Slider("Strength", 0.5f, 66, 0, 48, 30),
    Slider("Drift", 0.5f, 132, 0, 48, 30),
    Slider("Crop", 0.1f, 198, 0, 48, 30),
    Menu("Edges", kWiggleEdges, 3, 1, 0, 90, 114, 20),
    Menu("Orientation", kWiggleOrientation, 2, 1, 132, 90, 114, 20),
};

// ---- Zoom Blur ----
constexpr ParamSpec kZoomblurParams[] = {
    Slider("Zoom", 0.5f, 0, 0, 48, 30),
    Slider("Position", 0.5f, 66, 0, 48, 30),
    Slider("Blend", 0.5f, 132, 0, 48, 30),
    Point("Center", 0.5f, 0.5f, 0, 90, 180, 30),
};

// ---- Ripple ----
constexpr ParamSpec kWaterParams[] = {
    Point("Center", 0.174419f, 0.348837f, 0, 0, 180, 30),
    Slider("Amplitude", 0.5f, 0, 90, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Frequency", 0.1f, 66, 90, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Speed", 0.94f, 132, 90, 48, 30, -100.0f, 100.0f, kOneDecimal),
    Slider("Fade", 0.5f, 0, 180, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Shading", 0.35f, 66, 180, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Warp", 0.0f, 132, 180, 48, 30, 0.0f, 100.0f, kOneDecimal),
};
constexpr const char* kWaterNames[] = {"Flow Down",     "Fun House Mirror", "Lazy Water",  "Left to Right", "Radio Beacon",
                                       "Reset to None", "Right to Left",    "Space Tunnel", "Spring",       "Upwelling"};
constexpr ParamValue kWaterCells[][7] = {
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
    Slider("Direction", 0.3f, 0, 0, 48, 30, 0.0f, 360.0f, kOneDecimal),
    Slider("Amplitude", 0.31f, 66, 0, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Frequency", 0.1f, 132, 0, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Speed", 0.05f, 0, 90, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Shading", 0.06f, 66, 90, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Warp", 0.5f, 132, 90, 48, 30, 0.0f, 100.0f, kOneDecimal),
};
constexpr const char* kWaveNames[] = {
    "Beam Up",        "Diagonal Ripples", "Flow Down",     "Fun House Mirror", "Heat Rising",
    "Left to Right",  "Mirage",           "Moving Shadows", "Pond Water",      "Reset to None",
    "Right to Left",  "Side to Side Distortion", "Squashing Jello"};
constexpr ParamValue kWaveCells[][6] = {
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
constexpr ParamSpec kSelfDisplaceParams[] = {
    Slider("Amplitude", 0.805f, 0, 0, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Slider("Angle", 0.26f, 66, 0, 48, 30, 0.0f, 360.0f, kOneDecimal),
    Slider("Smooth", 1.0f, 132, 0, 48, 30, 0.0f, 100.0f, kOneDecimal),
    Menu("Distortion Control", kDistortionItems, 6, 0, 0, 90, 176, 20),
};
constexpr const char* kSelfDisplaceNames[] = {"Double Vision", "Harsh", "Molten", "Mutant",
                                              "Reset to None", "Subtle", "Ugly!", "Weird Artifacts"};
constexpr ParamValue kSelfDisplaceCells[][4] = {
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

}  // namespace

const EffectTable kActivecameraTable =
    Table("Active Camera", kFlagsMotion, kActivecameraParams, kActivecameraNames, kActivecameraCells);
const EffectTable kEarthquakeTable = TempTable("Earthquake", kEarthquakeParams);
const EffectTable kMotionblurTable = TempTable("Motion Blur", kMotionblurParams);
const EffectTable kShearenergyTable = TempTable("Shear Energy", kShearenergyParams);
const EffectTable kSpinblurTable = TempTable("Spin Blur", kSpinblurParams);
const EffectTable kWiggleTable = TempTable("Wiggle", kWiggleParams);
const EffectTable kZoomblurTable = TempTable("Zoom Blur", kZoomblurParams);
const EffectTable kWaterTable = Table("Ripple", kFlagFilter, kWaterParams, kWaterNames, kWaterCells);
const EffectTable kWaveTable = Table("Rolling Waves", kFlagFilter, kWaveParams, kWaveNames, kWaveCells);
const EffectTable kSelfDisplaceTable =
    Table("Warp", kFlagFilter, kSelfDisplaceParams, kSelfDisplaceNames, kSelfDisplaceCells);

}  // namespace gaspeth
