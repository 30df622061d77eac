// Descriptors, presets and flags of the thirteen transformation transitions,
// laid out like their tables: sliders (label, shown range, default,
// decimals, panel x, y, w, h), check boxes, menus and points, then the
// presets. The tables marked with displayed units (box fold to louver grid)
// hold slider defaults and presets in displayed units, stored as normalised
// cells; the others hold normalised values as stored.
#include "effectlib/transformations/effect_tables.h"

namespace effectlib::kelvoran {

// D3DBoxInversion
constexpr const char* kBoxInversionBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kBoxInversionParams[] = {
    Slider("Speed", 0, 100, 50, 1, 0, 0, 48, 30),
    Slider("Depth", 0, 100, 90, 1, 66, 0, 48, 30),
    Point("Tilt", 0.255814f, 0.767442f, 132, 0, 180, 30),
    Check("Reverse", 0, 0, 100, 114, 10),
    Menu("Background", kBoxInversionBackgroundItems, 2, 132, 90, 114, 20),
};
constexpr const char* kBoxInversionPresetNames[] = {
    "Cube Change",
    "Enter the Box",
    "Face Bottom Left",
    "Face Bottom Right",
    "Face Top Left",
    "Face Top Right",
    "Head On",
    "Sudden",
};
constexpr PresetCell kBoxInversionPresets[][5] = {
    {V(83), V(47), P(1, 1), V(0), V(2)},
    {V(0), V(0), P(0.5f, 0.5f), V(1), V(1)},
    {V(0), V(77), P(0, 1), V(0), V(2)},
    {V(0), V(77), P(1, 1), V(0), V(2)},
    {V(0), V(77), P(0, 0), V(0), V(2)},
    {V(0), V(77), P(1, 0), V(0), V(2)},
    {V(8), V(49.5f), P(0.5f, 0.5f), V(0), V(1)},
    {V(100), V(32.5f), P(0.5f, 0.5f), V(0), V(2)},
};
constexpr EffectTable kBoxInversionTable = MakeTable("3D Box Fold", 6, kBoxInversionParams, kBoxInversionPresetNames, kBoxInversionPresets, true);

// D3DChessBoard
constexpr const char* kChessBoardBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kChessBoardParams[] = {
    Slider("Grid", 2, 10, 3.6f, 0, 0, 0, 48, 30),
    Slider("Depth", 0, 100, 60, 1, 66, 0, 48, 30),
    Point("Tilt", 0.2f, 0.9f, 198, 0, 180, 30),
    Point("Start", 0.2f, 0.8f, 0, 90, 180, 30),
    Point("End", 0.8f, 0.2f, 198, 90, 180, 30),
    Check("Rotate", 0, 132, 47, 60, 10),
    Menu("Background", kChessBoardBackgroundItems, 2, 0, 180, 114, 20),
};
constexpr const char* kChessBoardPresetNames[] = {
    "Cart Wheel",
    "Diagonal Down Left",
    "Diagonal Down Right",
    "Diagonal Up Left",
    "Diagonal Up Right",
    "Push Down",
    "Push Left",
    "Push Right",
    "Push Up",
    "Quad Tiles",
    "Roll Down",
    "Roll Left",
    "Roll Right",
    "Roll Up",
    "Somersault",
    "Spinning Mosaic",
    "Tic Tac Toe",
    "Vertical Hold",
};
constexpr PresetCell kChessBoardPresets[][7] = {
    {V(2), V(0), P(0.534884f, 0.55814f), P(0, 1), P(0, 1), V(1), V(1)},
    {V(4.52f), V(0), P(0.534884f, 0.55814f), P(0, 1), P(1, 0), V(0), V(0)},
    {V(4.52f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(0, 0), V(0), V(0)},
    {V(4.52f), V(0), P(0.534884f, 0.488372f), P(0, 0), P(1, 1), V(0), V(0)},
    {V(4.52f), V(0), P(0.534884f, 0.488372f), P(1, 0), P(0, 1), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(1, 1), P(1, 0), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(0, 1), P(1, 0.581395f), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(1, 1), P(0, 1), V(0), V(0)},
    {V(2), V(0), P(0.534884f, 0.488372f), P(0, 0), P(0, 1), V(0), V(0)},
    {V(2.72f), V(100), P(0.546512f, 0.697674f), P(0, 0), P(1, 1), V(0), V(2)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(1, 0), V(0), V(0)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(0, 1), P(1, 1), V(0), V(0)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(0, 1), V(0), V(0)},
    {V(4.56f), V(0), P(0.534884f, 0.55814f), P(0, 0), P(0, 1), V(0), V(0)},
    {V(2.72f), V(100), P(0.546512f, 0.697674f), P(0, 0), P(1, 1), V(1), V(2)},
    {V(10), V(52), P(0.5f, 0.55814f), P(0.616279f, 0.604651f), P(0.418605f, 0.395349f), V(1), V(2)},
    {V(3.8f), V(52), P(0.94186f, 0.139535f), P(0, 0.534884f), P(1, 1), V(0), V(2)},
    {V(6.52f), V(0), P(0.534884f, 0.55814f), P(1, 1), P(1, 0), V(0), V(0)},
};
constexpr EffectTable kChessBoardTable = MakeTable("3D Flat Checker Board", 6, kChessBoardParams, kChessBoardPresetNames, kChessBoardPresets, true);

// D3DComb
constexpr const char* kCombOrientationItems[] = {"Horizontal", "Vertical"};
constexpr ParamSpec kCombParams[] = {
    Slider("Slices", 1, 30, 1, 0, 0, 0, 48, 30),
    Slider("Cohesion", 0, 100, 0, 1, 66, 0, 48, 30),
    Slider("Depth", 0, 100, 0, 1, 132, 0, 48, 30),
    Menu("Orientation", kCombOrientationItems, 0, 198, 0, 114, 20),
    Check("Reverse", 0, 198, 60, 66, 10),
    Check("Stretch", 0, 264, 60, 60, 10),
    Slider("Flight speed", -100, 100, -100, 1, 0, 90, 48, 30),
    Slider("Flight delay", 0, 100, 0, 1, 66, 90, 48, 30),
    Slider("Angle", 0, 90, 0, 1, 132, 90, 48, 30),
    Slider("Fog", 0, 100, 0, 1, 198, 90, 48, 30),
    Slider("Glow", 0, 100, 0, 1, 264, 90, 48, 30),
};
constexpr const char* kCombPresetNames[] = {
    "Aluminum Sticks",
    "Closing Horizontal Combs",
    "Closing Vertical Combs",
    "Dagwood Sandwich",
    "Fly Away",
    "Fly In",
    "Knitting",
    "Lincoln Logs",
    "Metal Shades",
    "Opening Horizontal Combs",
    "Opening Vertical Combs",
    "Paint Roller Left Right",
    "Paint Roller Up Down",
    "Painted Sticks",
    "Pastels Right",
    "Pastels Right",
    "Picket Fence",
    "Robot Jaws",
    "Slide Left",
    "Unravelling",
};
constexpr PresetCell kCombPresets[][11] = {
    {V(30), V(65.5f), V(0), V(1), V(1), V(0), V(28), V(7), V(20.25f), V(100), V(51)},
    {V(10.57f), V(100), V(0), V(0), V(1), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(10.57f), V(100), V(0), V(1), V(1), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(12.31f), V(47), V(18), V(0), V(1), V(1), V(28), V(18), V(63.9f), V(28), V(31)},
    {V(1), V(0), V(0), V(0), V(0), V(0), V(-100), V(14), V(59.85f), V(0), V(0)},
    {V(1), V(0), V(0), V(0), V(1), V(0), V(-100), V(14), V(59.85f), V(0), V(0)},
    {V(28.405f), V(33), V(36.5f), V(0), V(1), V(0), V(100), V(47), V(68.85f), V(0), V(0)},
    {V(28.405f), V(100), V(100), V(0), V(1), V(0), V(100), V(47), V(68.85f), V(0), V(0)},
    {V(20.575f), V(0), V(0), V(0), V(1), V(0), V(-100), V(0), V(90), V(68), V(94.5f)},
    {V(10.57f), V(100), V(0), V(0), V(0), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(10.57f), V(100), V(0), V(1), V(0), V(0), V(24), V(0), V(0), V(0), V(0)},
    {V(4.335f), V(0), V(0), V(0), V(1), V(0), V(-100), V(0), V(0), V(25), V(30.5f)},
    {V(4.335f), V(0), V(0), V(1), V(1), V(0), V(-100), V(0), V(0), V(29), V(20)},
    {V(17.675f), V(65.5f), V(46), V(1), V(0), V(1), V(28), V(7), V(20.25f), V(28), V(31)},
    {V(30), V(65.5f), V(0), V(1), V(0), V(0), V(28), V(7), V(20.25f), V(100), V(0)},
    {V(30), V(65.5f), V(0), V(1), V(0), V(0), V(28), V(7), V(20.25f), V(100), V(0)},
    {V(8.54f), V(0), V(100), V(1), V(0), V(1), V(-4), V(0), V(20.25f), V(28), V(34.5f)},
    {V(14.05f), V(100), V(0), V(1), V(1), V(1), V(28), V(7), V(20.25f), V(28), V(100)},
    {V(1), V(0), V(0), V(0), V(0), V(0), V(-100), V(14), V(0), V(0), V(0)},
    {V(28.405f), V(33), V(49.5f), V(1), V(0), V(0), V(-45), V(47), V(68.85f), V(0), V(0)},
};
constexpr EffectTable kCombTable = MakeTable("3D Comb", 2, kCombParams, kCombPresetNames, kCombPresets, true);

// D3DHalfRotate
constexpr const char* kHalfRotateOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kHalfRotateBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kHalfRotateParams[] = {
    Slider("Distance", 0, 100, 0, 1, 0, 0, 48, 30),
    Slider("Displacement", -100, 100, -100, 1, 66, 0, 48, 30),
    Slider("Shading", 0, 100, 100, 1, 132, 0, 48, 30),
    Menu("Orientation", kHalfRotateOrientationItems, 0, 198, 0, 114, 20),
    Check("Clockwise", 0, 198, 60, 114, 10),
    Slider("Fog", 0, 100, 100, 1, 0, 90, 48, 30),
    Slider("Glow", 0, 100, 0, 1, 66, 90, 48, 30),
    Menu("Background", kHalfRotateBackgroundItems, 2, 198, 110, 114, 20),
};
constexpr const char* kHalfRotatePresetNames[] = {
    "Alien Abduction",
    "Flip Over",
    "Flip Under",
    "Glowing Turnstile",
    "Revolve In Bottom",
    "Revolve In Left",
    "Revolve In Right",
    "Revolve In Top",
};
constexpr PresetCell kHalfRotatePresets[][8] = {
    {V(0), V(100), V(44), V(1), V(0), V(76.5f), V(100), V(2)},
    {V(0), V(-2), V(33.5f), V(1), V(0), V(0), V(45.5f), V(0)},
    {V(0), V(-2), V(33.5f), V(1), V(1), V(0), V(45.5f), V(0)},
    {V(0), V(1), V(0), V(0), V(0), V(100), V(22.5f), V(2)},
    {V(0), V(-100), V(42.5f), V(1), V(0), V(0), V(0), V(0)},
    {V(0), V(-100), V(44), V(0), V(0), V(0), V(0), V(0)},
    {V(0), V(100), V(46), V(0), V(1), V(0), V(0), V(0)},
    {V(0), V(100), V(37), V(1), V(1), V(0), V(0), V(0)},
};
constexpr EffectTable kHalfRotateTable = MakeTable("3D Flip", 6, kHalfRotateParams, kHalfRotatePresetNames, kHalfRotatePresets, true);

// D3DFlyAway
constexpr ParamSpec kFlyAwayParams[] = {
    Slider("Distance", 0, 100, 35, 1, 0, 0, 48, 30),
    Point("Flight target", 0.5f, 0.5f, 66, 0, 180, 30),
    Slider("Fog", 0, 100, 69.5f, 1, 0, 90, 48, 30),
    Slider("Glow", 0, 100, 80.5f, 1, 66, 90, 48, 30),
    Check("Reverse", 0, 165, 130, 114, 10),
    Check("Vanish", 1, 165, 100, 114, 10),
};
constexpr const char* kFlyAwayPresetNames[] = {
    "Bottom Left In",
    "Bottom Left Out",
    "Bottom Right In",
    "Bottom Right Out",
    "Fog In",
    "Fog Out",
    "Reset To None",
    "Shimmer In",
    "Shimmer Out",
    "Top Left In",
    "Top Left Out",
    "Top Right In",
    "Top Right Out",
};
constexpr PresetCell kFlyAwayPresets[][6] = {
    {V(75), P(0, 1), V(0), V(0), V(1), V(1)},
    {V(75), P(0, 1), V(0), V(0), V(0), V(1)},
    {V(75), P(1, 1), V(0), V(0), V(1), V(1)},
    {V(75), P(1, 1), V(0), V(0), V(0), V(1)},
    {V(0), P(0.5f, 0.5f), V(100), V(0), V(1), V(0)},
    {V(0), P(0.5f, 0.5f), V(100), V(0), V(0), V(0)},
    {V(0), P(0.5f, 0.5f), V(0), V(0), V(0), V(0)},
    {V(14.5f), P(0.5f, 0.5f), V(44.5f), V(100), V(1), V(0)},
    {V(14.5f), P(0.5f, 0.5f), V(55), V(100), V(0), V(0)},
    {V(75), P(0, 0), V(0), V(0), V(1), V(1)},
    {V(75), P(0, 0), V(0), V(0), V(0), V(1)},
    {V(75), P(1, 0), V(0), V(0), V(1), V(1)},
    {V(75), P(1, 0), V(0), V(0), V(0), V(1)},
};
constexpr EffectTable kFlyAwayTable = MakeTable("3D Fly Away", 2, kFlyAwayParams, kFlyAwayPresetNames, kFlyAwayPresets, true);

// D3DMNJalousie
constexpr const char* kMNJalousieRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kMNJalousieBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kMNJalousieParams[] = {
    Slider("Shading", 0, 100, 50, 1, 0, 0, 48, 30),
    Slider("Columns", 1, 20, 4.8f, 0, 66, 0, 48, 30),
    Slider("Rows", 1, 20, 4.8f, 0, 132, 0, 48, 30),
    Slider("Cohesion", 0, 100, 19, 1, 198, 0, 48, 30),
    Slider("Depth", 0, 100, 0, 1, 264, 0, 48, 30),
    Menu("Rotation", kMNJalousieRotationItems, 1, 0, 90, 114, 20),
    Point("Tilt", 0.2f, 0.9f, 132, 90, 180, 30),
    Check("Reverse", 1, 0, 145, 114, 10),
    Menu("Background", kMNJalousieBackgroundItems, 1, 0, 180, 114, 20),
};
constexpr const char* kMNJalousiePresetNames[] = {
    "Double Doors",
    "Double Twisters",
    "Extreme Flip",
    "Floating Flip",
    "Four by Four",
    "Four Doors",
    "Hi Res",
    "Ripple Down",
    "Snake",
    "Triple Twisters",
    "Turnstile",
    "Twisting Blinds",
};
constexpr PresetCell kMNJalousiePresets[][9] = {
    {V(50), V(2.9f), V(1), V(100), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(2.995f), V(20), V(95.5f), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(100), V(1), V(1), V(67.5f), V(94.5f), V(0), P(1, 0.116279f), V(0), V(2)},
    {V(100), V(1), V(1), V(67.5f), V(25), V(0), P(0, 0), V(1), V(2)},
    {V(50), V(4.8f), V(4.42f), V(67.5f), V(25), V(0), P(0.895349f, 0.55814f), V(1), V(1)},
    {V(58.5f), V(2.33f), V(2.71f), V(28), V(0), V(1), P(0.151163f, 0.44186f), V(1), V(1)},
    {V(50), V(20), V(20), V(67.5f), V(11.5f), V(1), P(0.197674f, 0.790698f), V(1), V(1)},
    {V(0), V(20), V(4.325f), V(94), V(0), V(0), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(9.55f), V(6.225f), V(24.5f), V(0), V(0), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(3.47f), V(20), V(95.5f), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
    {V(50), V(1), V(1), V(19), V(0), V(1), P(0.2f, 0.9f), V(1), V(1)},
    {V(68), V(8.03f), V(20), V(99.5f), V(0), V(1), P(0.511628f, 0.418605f), V(1), V(1)},
};
constexpr EffectTable kMNJalousieTable = MakeTable("3D Louver Grid", 6, kMNJalousieParams, kMNJalousiePresetNames, kMNJalousiePresets, true);

// D3DJalousie
constexpr const char* kJalousieOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kJalousieBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kJalousieParams[] = {
    Slider("Shading", 0, 100, 50, 1, 0, 0, 48, 30),
    Slider("Slices", 1, 30, 30, 0, 66, 0, 48, 30),
    Slider("Cohesion", 0, 100, 85, 1, 132, 0, 48, 30),
    Menu("Orientation", kJalousieOrientationItems, 0, 198, 0, 114, 20),
    Check("Reverse", 0, 198, 60, 114, 10),
    Slider("Fog", 0, 100, 85.5f, 1, 0, 90, 48, 30),
    Slider("Glow", 0, 100, 100, 1, 66, 90, 48, 30),
    Menu("Background", kJalousieBackgroundItems, 0, 198, 120, 114, 20),
};
constexpr const char* kJalousiePresetNames[] = {
    "Bottom To Top",
    "Flip",
    "Left To Right",
    "Metal Blinds",
    "Revolving Shimmer",
    "Right To Left",
    "Ripple Down",
    "Ripple Left",
    "Ripple Right",
    "Ripple Up",
    "Top To Bottom",
};
constexpr PresetCell kJalousiePresets[][8] = {
    {V(69.5f), V(9.845f), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(50), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(50), V(9.555f), V(0), V(1), V(0), V(0), V(0), V(0)},
    {V(50), V(19.995f), V(50), V(0), V(0), V(44.5f), V(77.5f), V(0)},
    {V(0), V(1), V(100), V(1), V(0), V(50), V(86.5f), V(1)},
    {V(50), V(11.44f), V(0), V(1), V(1), V(0), V(0), V(0)},
    {V(0), V(17.675f), V(55), V(0), V(1), V(43), V(14.5f), V(0)},
    {V(0), V(17.675f), V(55), V(1), V(1), V(43), V(14.5f), V(0)},
    {V(0), V(17.675f), V(55), V(1), V(0), V(43), V(14.5f), V(0)},
    {V(0), V(17.675f), V(55), V(0), V(0), V(43), V(14.5f), V(0)},
    {V(50), V(10.135f), V(0), V(0), V(1), V(0), V(0), V(0)},
};
constexpr EffectTable kJalousieTable = MakeTable("3D Louvers", 6, kJalousieParams, kJalousiePresetNames, kJalousiePresets, true);

// D3DWave
constexpr ParamSpec kWaveParams[] = {
    Slider("Slope", -100, 100, 0.5f, 1, 0, 0, 48, 30),
    Slider("Delay", 0, 100, 0.07f, 1, 66, 0, 48, 30),
    Slider("Depth", 0, 100, 0.5f, 1, 132, 0, 48, 30),
    Check("Reverse", 0, 0, 90, 114, 10),
};
constexpr const char* kWavePresetNames[] = {
    "Fly Away",
    "Fly In",
    "Rotate Left",
    "Rotate Right",
    "Spiral Away",
    "Twister Coming In",
};
constexpr PresetCell kWavePresets[][4] = {
    {V(0.5f), V(0.28f), V(1), V(0)},
    {V(0.5f), V(0.68f), V(0.5f), V(1)},
    {V(0.69f), V(0.07f), V(0.5f), V(0)},
    {V(0.295f), V(0.07f), V(0.5f), V(0)},
    {V(0), V(0), V(0.625f), V(0)},
    {V(0), V(0), V(0.625f), V(1)},
};
constexpr EffectTable kWaveTable = MakeTable("3D Magic Carpet", 2, kWaveParams, kWavePresetNames, kWavePresets);

// D3DPageCurl
constexpr const char* kPageCurlEdgeItems[] = {"Left", "Right", "Bottom", "Top"};
constexpr ParamSpec kPageCurlParams[] = {
    Menu("Edge", kPageCurlEdgeItems, 0, 0, 0, 114, 20),
    Check("Curl backwards", 0, 132, 0, 80, 10),
    Check("Reverse", 0, 132, 30, 80, 10),
    Slider("Fog", 0, 100, 0, 1, 0, 60, 48, 30),
    Slider("Glow", 0, 100, 0, 1, 66, 60, 48, 30),
};
constexpr const char* kPageCurlPresetNames[] = {
    "Foil Page From Above",
    "Foil Page From Below",
    "Foil Page From Left",
    "Foil Page From Right",
    "Hatch Up",
    "Last Page - Book",
    "Last Page - Calendar",
    "Next Page - Book",
    "Next Page - Calendar",
    "Page Away Bottom",
    "Page Away Left",
    "Page Away Right",
    "Page Away Top",
    "Wilt",
};
constexpr PresetCell kPageCurlPresets[][5] = {
    {V(3), V(0), V(1), V(0.555f), V(0.58f)},
    {V(2), V(0), V(1), V(0.555f), V(0.58f)},
    {V(0), V(0), V(1), V(0.555f), V(0.58f)},
    {V(1), V(0), V(1), V(0.555f), V(0.58f)},
    {V(2), V(1), V(1), V(0), V(0)},
    {V(0), V(0), V(1), V(0), V(0)},
    {V(3), V(0), V(1), V(0), V(0)},
    {V(0), V(0), V(0), V(0), V(0)},
    {V(3), V(0), V(0), V(0), V(0)},
    {V(2), V(1), V(0), V(0), V(0)},
    {V(0), V(1), V(0), V(0), V(0)},
    {V(1), V(1), V(0), V(0), V(0)},
    {V(3), V(1), V(0), V(0), V(0)},
    {V(2), V(0), V(0), V(0), V(0)},
};
constexpr EffectTable kPageCurlTable = MakeTable("3D Page Turn", 2, kPageCurlParams, kPageCurlPresetNames, kPageCurlPresets);

// D3DLayers
constexpr const char* kLayersOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kLayersBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kLayersParams[] = {
    Slider("Slices", 1, 10, 0.43f, 0, 0, 0, 48, 30),
    Slider("Cohesion", 0, 100, 0.85f, 1, 66, 0, 48, 30),
    Slider("Depth", 0, 100, 0.25f, 1, 132, 0, 48, 30),
    Slider("Decay and flow", 0, 100, 0.405f, 1, 198, 0, 48, 30),
    Menu("Orientation", kLayersOrientationItems, 0, 0, 90, 114, 20),
    Check("Turn right", 0, 0, 145, 114, 10),
    Check("Stretch", 0, 0, 175, 114, 10),
    Check("Alternate", 0, 0, 205, 114, 10),
    Slider("Fog", 0, 100, 0, 1, 132, 90, 48, 30),
    Slider("Glow", 0, 100, 0, 1, 198, 90, 48, 30),
    Menu("Background", kLayersBackgroundItems, 0, 132, 181, 114, 20),
};
constexpr const char* kLayersPresetNames[] = {
    "Box Stack Left",
    "Box Stack Right",
    "Casino",
    "Cube Down",
    "Cube Left",
    "Cube Right",
    "Cube Up",
    "Flying Saucers",
    "Horizontal Shuffle",
    "In Your Face",
    "Levitate",
    "Light Boxes",
    "Metal Cube Down",
    "Metal Cube Left",
    "Metal Cube Right",
    "Metal Cube Up",
    "Three Boxes",
    "Vertical Shuffle",
};
constexpr PresetCell kLayersPresets[][11] = {
    {V(0.425f), V(0.37f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.425f), V(0.37f), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0), V(0)},
    {V(0.425f), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0), V(0), V(0.31f), V(0.465f), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0), V(0.375f), V(0.46f), V(0), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0), V(0.375f), V(0.46f), V(0), V(1), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0), V(0.31f), V(0.465f), V(1), V(1), V(0), V(0), V(0), V(0), V(2)},
    {V(0.47f), V(0.78f), V(0.7f), V(0.61f), V(0), V(1), V(1), V(1), V(0.415f), V(1), V(2)},
    {V(0.575f), V(0), V(0.175f), V(0), V(1), V(0), V(1), V(0), V(0), V(0), V(0)},
    {V(0.45f), V(0.545f), V(1), V(1), V(1), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.185f), V(1), V(0.3f), V(0), V(0), V(1), V(1), V(1), V(0), V(0), V(2)},
    {V(0.45f), V(0.545f), V(0.675f), V(0.515f), V(0), V(0), V(0), V(0), V(1), V(0), V(0)},
    {V(0), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0), V(0), V(0), V(0), V(0), V(1), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0), V(0), V(0), V(0), V(1), V(1), V(0), V(0), V(0.62f), V(0.97f), V(2)},
    {V(0.25f), V(1), V(0.3f), V(0), V(1), V(1), V(1), V(1), V(0), V(0), V(2)},
    {V(0.345f), V(0), V(0.175f), V(0), V(0), V(0), V(1), V(0), V(0), V(0), V(0)},
};
constexpr EffectTable kLayersTable = MakeTable("3D Pizza Box", 6, kLayersParams, kLayersPresetNames, kLayersPresets);

// D3DRings
constexpr const char* kRingsRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kRingsBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kRingsParams[] = {
    Slider("Shading", 0, 100, 0.5f, 1, 0, 0, 48, 30),
    Slider("Frames", 1, 15, 0.2f, 0, 66, 0, 48, 30),
    Slider("Cohesion", 0, 100, 0.45f, 1, 132, 0, 48, 30),
    Slider("Depth", 0, 100, 0.6f, 1, 198, 0, 48, 30),
    Point("Tilt", 0.2f, 0.9f, 0, 90, 180, 30),
    Menu("Rotation", kRingsRotationItems, 0, 198, 90, 80, 20),
    Check("Reverse", 1, 198, 140, 80, 10),
    Menu("Background", kRingsBackgroundItems, 2, 0, 180, 114, 20),
};
constexpr const char* kRingsPresetNames[] = {
    "Cascading Frames",
    "Entering Turnstiles",
    "Floating Picture",
    "Four Flips",
    "Frames In Space!",
    "Grow From Center",
    "Mower",
    "Rotate Into Center",
    "Rotating Warp",
    "Simple Flip",
    "Triple Doors",
};
constexpr PresetCell kRingsPresets[][8] = {
    {V(0.38f), V(0.395f), V(0.495f), V(0), P(0.395f, 0.442f), V(0), V(0), V(0)},
    {V(0.5f), V(0.455f), V(0.4f), V(0), P(0, 0), V(1), V(1), V(0)},
    {V(0), V(0), V(0), V(0.275f), P(0, 0), V(0), V(0), V(2)},
    {V(0.38f), V(0.22f), V(0), V(0), P(0.395f, 0.442f), V(0), V(0), V(0)},
    {V(0.465f), V(0.395f), V(0.495f), V(0.25f), P(0.872f, 0.116f), V(0), V(0), V(2)},
    {V(0.38f), V(1), V(0.19f), V(0), P(0.395f, 0.442f), V(0), V(1), V(0)},
    {V(0.5f), V(0.39f), V(0.4f), V(0), P(0, 0), V(0), V(1), V(0)},
    {V(0.38f), V(1), V(0.705f), V(0), P(0.395f, 0.442f), V(0), V(0), V(0)},
    {V(0), V(0.56f), V(0.885f), V(0), P(0.395f, 0.442f), V(1), V(0), V(1)},
    {V(0), V(0), V(0), V(0), P(0, 0), V(0), V(0), V(0)},
    {V(0.38f), V(0.21f), V(0), V(0), P(0.395f, 0.442f), V(1), V(0), V(0)},
};
constexpr EffectTable kRingsTable = MakeTable("3D Rotating Frames", 6, kRingsParams, kRingsPresetNames, kRingsPresets);

// D3DSpiralJelly
constexpr const char* kSpiralJellyRotationItems[] = {"None", "Vertical", "Horizontal"};
constexpr const char* kSpiralJellyBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kSpiralJellyParams[] = {
    Slider("Columns", 1, 20, 0.4f, 0, 0, 0, 48, 30),
    Slider("Rows", 1, 20, 0.4f, 0, 66, 0, 48, 30),
    Slider("Cohesion", 0, 100, 0.95f, 1, 132, 0, 48, 30),
    Slider("Depth", 0, 100, 0, 1, 198, 0, 48, 30),
    Menu("Rotation", kSpiralJellyRotationItems, 0, 0, 90, 114, 20),
    Check("Reverse", 0, 0, 145, 114, 10),
    Menu("Background", kSpiralJellyBackgroundItems, 0, 132, 90, 114, 20),
};
constexpr const char* kSpiralJellyPresetNames[] = {
    "Blow Left",
    "Coming In Fast",
    "Four Bounces",
    "Shake N Swirl",
    "Shake Up",
    "Six Pack",
    "Spiral In",
    "Spiral Out",
    "Take Down",
    "Wave From Left",
};
constexpr PresetCell kSpiralJellyPresets[][7] = {
    {V(0.795f), V(0), V(0.895f), V(0), V(0), V(1), V(1)},
    {V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.1f), V(0.085f), V(0.39f), V(0), V(0), V(0), V(0)},
    {V(1), V(0.115f), V(0.99f), V(0), V(1), V(1), V(1)},
    {V(0), V(1), V(0.935f), V(0), V(0), V(0), V(0)},
    {V(0.1f), V(0.14f), V(0.485f), V(0), V(0), V(1), V(0)},
    {V(0.4f), V(0.4f), V(0.95f), V(0), V(0), V(0), V(0)},
    {V(0.4f), V(0.4f), V(0.95f), V(0), V(0), V(1), V(1)},
    {V(0), V(0.51f), V(0), V(0), V(0), V(1), V(1)},
    {V(0.795f), V(0), V(0.895f), V(0), V(0), V(0), V(1)},
};
constexpr EffectTable kSpiralJellyTable = MakeTable("3D Spiral Bounce", 6, kSpiralJellyParams, kSpiralJellyPresetNames, kSpiralJellyPresets);

// D3DTwist
constexpr const char* kTwistAxisItems[] = {"Vertical", "Horizontal"};
constexpr const char* kTwistBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kTwistParams[] = {
    Slider("Shading", 0, 100, 0, 1, 0, 0, 48, 30),
    Slider("Slices", 1, 40, 0.6f, 0, 66, 0, 48, 30),
    Slider("Cohesion", 0, 100, 0.85f, 1, 132, 0, 48, 30),
    Slider("Depth", 0, 100, 0.25f, 1, 198, 0, 48, 30),
    Menu("Axis", kTwistAxisItems, 0, 0, 90, 114, 20),
    Check("Rotate", 1, 132, 90, 114, 10),
    Check("Flip", 0, 132, 120, 114, 10),
    Check("Reverse", 0, 132, 150, 114, 10),
    Slider("Fog", 0, 100, 0, 1, 0, 150, 48, 30),
    Slider("Glow", 0, 100, 0, 1, 66, 150, 48, 30),
    Menu("Background", kTwistBackgroundItems, 0, 132, 190, 114, 20),
};
constexpr const char* kTwistPresetNames[] = {
    "Bottom To Top",
    "Dutch Doors",
    "Horizontal Flip",
    "Horizontal Flip - Painted",
    "Horizontal Twist",
    "Left To Right",
    "Painted Back Flip",
    "Right To Left",
    "Rotate Left",
    "Rotate Right",
    "Spinning Lights",
    "Stick Twister",
    "Top To Bottom",
    "Tumbling Card",
    "Turnstile",
    "Vertical Twist",
};
constexpr PresetCell kTwistPresets[][11] = {
    {V(0), V(0.4f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0), V(0.045f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(0.625f), V(0.075f), V(1), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0.625f), V(0), V(1), V(0), V(1), V(0), V(0), V(0), V(0.9f), V(0.59f), V(2)},
    {V(0.56f), V(1), V(0.975f), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(1)},
    {V(0), V(0.625f), V(0), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0), V(0.22f), V(0.445f), V(0), V(0), V(1), V(0), V(0), V(0.645f), V(0.505f), V(2)},
    {V(0), V(0.335f), V(0), V(0), V(1), V(0), V(0), V(1), V(0), V(0), V(2)},
    {V(0), V(0.495f), V(0.605f), V(0), V(1), V(1), V(0), V(0), V(0), V(0), V(1)},
    {V(0), V(0.495f), V(0.605f), V(0), V(1), V(1), V(0), V(1), V(0), V(0), V(0)},
    {V(0), V(0.095f), V(0.445f), V(0), V(0), V(1), V(1), V(0), V(1), V(0), V(2)},
    {V(0.625f), V(0.46f), V(0.62f), V(0.515f), V(0), V(1), V(1), V(0), V(0), V(0), V(0)},
    {V(0), V(0.84f), V(0), V(0), V(0), V(0), V(0), V(1), V(0), V(0), V(0)},
    {V(0.625f), V(0), V(1), V(0.425f), V(0), V(1), V(1), V(0), V(0), V(0), V(2)},
    {V(0.56f), V(0), V(1), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(2)},
    {V(0.56f), V(1), V(0.975f), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(1)},
};
constexpr EffectTable kTwistTable = MakeTable("3D Twist", 6, kTwistParams, kTwistPresetNames, kTwistPresets);

}  // namespace effectlib::kelvoran
