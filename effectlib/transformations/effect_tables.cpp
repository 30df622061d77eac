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
// The order of the entries fixes the columns of the preset rows: Speed, Depth, Tilt, Reverse,
// Background. A point fills one column although it has two coordinates. The number that ends a
// Menu entry is its default item, counted from zero, so 2 means Transparent.
constexpr ParamSpec kBoxInversionParams[] = {
    Slider("Speed").Range(0, 100).Decimals(1).Shown(50).At(0, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(90).At(66, 0, 48, 30),
    Point("Tilt", 0.255814f, 0.767442f).At(132, 0, 180, 30),
    Check("Reverse", false).At(0, 100, 114, 10),
    Menu("Background", kBoxInversionBackgroundItems, 2).At(132, 90, 114, 20),
};
// Names and preset rows are matched by position only, so a name that is added, removed or sorted
// elsewhere must take its row with it. The same holds for every pair of lists below.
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
// The sliders are in shown units, but points stay in 0..1 with y growing downwards: Face Top Left
// tilts to (0, 0) and Face Bottom Left to (0, 1). The four Face rows differ in nothing but this
// corner, and (0.5, 0.5) is the middle.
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
// The descriptors are passed along because each column has its own range to be scaled by; here a
// speed of 83 in 0..100 becomes 0.83.
constexpr auto kBoxInversionCells = PresetCells(kBoxInversionParams, kBoxInversionPresets, Units::kShown);
// The tables in this group that offer a Background menu carry flags 6, and those without one carry
// 2. Keep the two in step with a neighbouring table when adding or dropping that menu.
constexpr EffectTable kBoxInversionTable{.name = "3D Box Fold", .flags = 6, .params = Params(kBoxInversionParams),
                                         .presets = Presets(kBoxInversionPresetNames, kBoxInversionCells)};

// D3DChessBoard
constexpr const char* kChessBoardBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The default grid of 3.6 is stored as (3.6 - 2) / 8 = 0.2, which BoardSize truncates to 3 cells a
// side. The default start then falls on column 0, row 2, an even sum, so StartCell moves it to a
// neighbour; the default end on column 2, row 0 already shows the second picture. Rotate sits
// between Depth and Tilt on the panel but is the sixth column, since array order counts and not
// position.
constexpr ParamSpec kChessBoardParams[] = {
    Slider("Grid").Range(2, 10).Decimals(0).Shown(3.6f).At(0, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(60).At(66, 0, 48, 30),
    Point("Tilt", 0.2f, 0.9f).At(198, 0, 180, 30),
    Point("Start", 0.2f, 0.8f).At(0, 90, 180, 30),
    Point("End", 0.8f, 0.2f).At(198, 90, 180, 30),
    Check("Rotate", false).At(132, 47, 60, 10),
    Menu("Background", kChessBoardBackgroundItems, 2).At(0, 180, 114, 20),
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
// A grid of 4.52 is stored as 2.52 / 8 = 0.315. The scaling has to start at the lower end of the
// range, 2, because BoardSize adds that 2 again.
constexpr auto kChessBoardCells = PresetCells(kChessBoardParams, kChessBoardPresets, Units::kShown);
constexpr EffectTable kChessBoardTable{.name = "3D Flat Checker Board", .flags = 6, .params = Params(kChessBoardParams),
                                       .presets = Presets(kChessBoardPresetNames, kChessBoardCells)};

// D3DComb
constexpr const char* kCombOrientationItems[] = {"Horizontal", "Vertical"};
// The entries and their order equal those in comb.cpp, where the enum gives each its index and
// Render its scale. The default flight speed of -100 is stored as 0 and becomes an offset of -5,
// so even strips leave towards the negative side and odd ones towards the positive.
constexpr ParamSpec kCombParams[] = {
    Slider("Slices").Range(1, 30).Decimals(0).Shown(1).At(0, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Shown(0).At(66, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(0).At(132, 0, 48, 30),
    Menu("Orientation", kCombOrientationItems, 0).At(198, 0, 114, 20),
    Check("Reverse", false).At(198, 60, 66, 10),
    Check("Stretch", false).At(264, 60, 60, 10),
    Slider("Flight speed").Range(-100, 100).Decimals(1).Shown(-100).At(0, 90, 48, 30),
    Slider("Flight delay").Range(0, 100).Decimals(1).Shown(0).At(66, 90, 48, 30),
    Slider("Angle").Range(0, 90).Decimals(1).Shown(0).At(132, 90, 48, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(0).At(198, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(0).At(264, 90, 48, 30),
};
// Pastels Right stands here twice with equal rows, so a name is not a unique key; use the position
// to tell presets apart.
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
// Opening and Closing Combs differ only in Reverse, the fifth column, and so do Fly Away and Fly
// In. The Horizontal and Vertical versions of the combs differ only in the fourth. The angle is in
// degrees: 90 in Metal Shades is stored as 1 and tips a strip by a quarter turn.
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
// Flight speed has a range that starts below zero, so its zero is not stored as 0: a speed of 0
// becomes 0.5, which Render turns into no flight, and 28 becomes 0.64, an offset of 1.4.
constexpr auto kCombCells = PresetCells(kCombParams, kCombPresets, Units::kShown);
constexpr EffectTable kCombTable{.name = "3D Comb", .flags = 2, .params = Params(kCombParams),
                                 .presets = Presets(kCombPresetNames, kCombCells)};

// D3DHalfRotate
constexpr const char* kHalfRotateOrientationItems[] = {"Horizontal", "Vertical"};
// The presets store the item's position in this list, so reordering the texts would change the
// meaning of every row's last column.
constexpr const char* kHalfRotateBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Displacement is centred on zero: its default of -100 is stored as 0, and no displacement is
// stored as 0.5.
constexpr ParamSpec kHalfRotateParams[] = {
    Slider("Distance").Range(0, 100).Decimals(1).Shown(0).At(0, 0, 48, 30),
    Slider("Displacement").Range(-100, 100).Decimals(1).Shown(-100).At(66, 0, 48, 30),
    Slider("Shading").Range(0, 100).Decimals(1).Shown(100).At(132, 0, 48, 30),
    Menu("Orientation", kHalfRotateOrientationItems, 0).At(198, 0, 114, 20),
    Check("Clockwise", false).At(198, 60, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(100).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(0).At(66, 90, 48, 30),
    Menu("Background", kHalfRotateBackgroundItems, 2).At(198, 110, 114, 20),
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
// Flip Over and Flip Under differ only in Clockwise, the fifth column. The Revolve In rows work in
// opposite pairs: Left and Bottom have displacement -100 without Clockwise, Right and Top have 100
// with it.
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
// The small displacements keep their side of the middle: -2 becomes 98 / 200 = 0.49 and 1 becomes
// 0.505.
constexpr auto kHalfRotateCells = PresetCells(kHalfRotateParams, kHalfRotatePresets, Units::kShown);
constexpr EffectTable kHalfRotateTable{.name = "3D Flip", .flags = 6, .params = Params(kHalfRotateParams),
                                       .presets = Presets(kHalfRotatePresetNames, kHalfRotateCells)};

// D3DFlyAway
constexpr ParamSpec kFlyAwayParams[] = {
    Slider("Distance").Range(0, 100).Decimals(1).Shown(35).At(0, 0, 48, 30),
    Point("Flight target", 0.5f, 0.5f).At(66, 0, 180, 30),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(69.5f).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(80.5f).At(66, 90, 48, 30),
    Check("Reverse", false).At(165, 130, 114, 10),
    Check("Vanish", true).At(165, 100, 114, 10),
};
// In and Out are separate presets rather than one with a switch, so a change to one of a pair
// usually belongs in the other as well.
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
constexpr auto kFlyAwayCells = PresetCells(kFlyAwayParams, kFlyAwayPresets, Units::kShown);
// This effect has no Background menu, hence flags 2, as in the comb table.
constexpr EffectTable kFlyAwayTable{.name = "3D Fly Away", .flags = 2, .params = Params(kFlyAwayParams),
                                    .presets = Presets(kFlyAwayPresetNames, kFlyAwayCells)};

// D3DMNJalousie
constexpr const char* kMNJalousieRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kMNJalousieBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The Rotation list begins with Vertical, so its default of 1 means Horizontal, while in the
// Orientation menus of the comb and the flip 1 means Vertical. Columns and rows of 4.8 are stored
// as 3.8 / 19 = 0.2. Reverse is on by default, unlike in the tables above.
constexpr ParamSpec kMNJalousieParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Shown(50).At(0, 0, 48, 30),
    Slider("Columns").Range(1, 20).Decimals(0).Shown(4.8f).At(66, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Shown(4.8f).At(132, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Shown(19).At(198, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Shown(0).At(264, 0, 48, 30),
    Menu("Rotation", kMNJalousieRotationItems, 1).At(0, 90, 114, 20),
    Point("Tilt", 0.2f, 0.9f).At(132, 90, 180, 30),
    Check("Reverse", true).At(0, 145, 114, 10),
    Menu("Background", kMNJalousieBackgroundItems, 1).At(0, 180, 114, 20),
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
// Turnstile is the set of defaults with columns and rows brought down to 1. Double Twisters and
// Triple Twisters differ only in the columns, 2.995 against 3.47. The fractions are slider
// positions written in shown units, although the panel shows these two sliders without decimals.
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
// Columns and rows start at 1, not 0, so 9.55 becomes 8.55 / 19 = 0.45 and a single column becomes
// 0.
constexpr auto kMNJalousieCells = PresetCells(kMNJalousieParams, kMNJalousiePresets, Units::kShown);
constexpr EffectTable kMNJalousieTable{.name = "3D Louver Grid", .flags = 6, .params = Params(kMNJalousieParams),
                                       .presets = Presets(kMNJalousiePresetNames, kMNJalousieCells)};

// D3DJalousie
constexpr const char* kJalousieOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kJalousieBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The default of 30 slices is the upper end of the range and is stored as 1. Orientation starts
// with Horizontal here, the opposite of the Rotation list of the louver grid.
constexpr ParamSpec kJalousieParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Shown(50).At(0, 0, 48, 30),
    Slider("Slices").Range(1, 30).Decimals(0).Shown(30).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Shown(85).At(132, 0, 48, 30),
    Menu("Orientation", kJalousieOrientationItems, 0).At(198, 0, 114, 20),
    Check("Reverse", false).At(198, 60, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Shown(85.5f).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Shown(100).At(66, 90, 48, 30),
    Menu("Background", kJalousieBackgroundItems, 0).At(198, 120, 114, 20),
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
// The four Ripple rows share all values but the fourth and fifth columns: orientation 0 gives Up
// and Down, 1 gives Right and Left, and Reverse selects Down and Left. The plain Bottom To Top,
// Top To Bottom, Left To Right and Right To Left rows follow the same scheme.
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
// The last cells converted from shown units: 17.675 slices become 16.675 / 29 = 0.575. The tables
// that follow are written as stored.
constexpr auto kJalousieCells = PresetCells(kJalousieParams, kJalousiePresets, Units::kShown);
constexpr EffectTable kJalousieTable{.name = "3D Louvers", .flags = 6, .params = Params(kJalousieParams),
                                     .presets = Presets(kJalousiePresetNames, kJalousieCells)};

// D3DWave
constexpr ParamSpec kWaveParams[] = {
    Slider("Slope").Range(-100, 100).Decimals(1).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Delay").Range(0, 100).Decimals(1).Stored(0.07f).At(66, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 48, 30),
    Check("Reverse", false).At(0, 90, 114, 10),
};
constexpr const char* kWavePresetNames[] = {
    "Fly Away",
    "Fly In",
    "Rotate Left",
    "Rotate Right",
    "Spiral Away",
    "Twister Coming In",
};
// These are slider positions from 0 to 1, not shown values. Slope runs from -100 to 100, so 0.5 is
// a level slope, 0.69 shows as 38 and 0.295 as -41. Spiral Away and Twister Coming In differ only
// in Reverse, the last column.
constexpr PresetCell kWavePresets[][4] = {
    {V(0.5f), V(0.28f), V(1), V(0)},
    {V(0.5f), V(0.68f), V(0.5f), V(1)},
    {V(0.69f), V(0.07f), V(0.5f), V(0)},
    {V(0.295f), V(0.07f), V(0.5f), V(0)},
    {V(0), V(0), V(0.625f), V(0)},
    {V(0), V(0), V(0.625f), V(1)},
};
// Without a Units argument the values are taken as they stand. Passing Units::kShown here would
// scale them a second time, making a delay of 0.28 into 0.0028. For the same reason the sliders of
// this group give their defaults with Stored and not with Shown.
constexpr auto kWaveCells = PresetCells(kWaveParams, kWavePresets);
constexpr EffectTable kWaveTable{.name = "3D Magic Carpet", .flags = 2, .params = Params(kWaveParams),
                                 .presets = Presets(kWavePresetNames, kWaveCells)};

// D3DPageCurl
constexpr const char* kPageCurlEdgeItems[] = {"Left", "Right", "Bottom", "Top"};
// Edge comes first here, so the first column of each preset row is a menu item and not a slider.
constexpr ParamSpec kPageCurlParams[] = {
    Menu("Edge", kPageCurlEdgeItems, 0).At(0, 0, 114, 20),
    Check("Curl backwards", false).At(132, 0, 80, 10),
    Check("Reverse", false).At(132, 30, 80, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(0, 60, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(66, 60, 48, 30),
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
// Even in a table of normalised values a menu cell holds an item number and may exceed 1: the edge
// is 0 Left, 1 Right, 2 Bottom or 3 Top. The four Foil rows differ only in that edge, and so do
// the four Page Away rows. Last Page and Next Page differ only in Reverse, with the Book turning
// at the left edge and the Calendar at the top.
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
constexpr auto kPageCurlCells = PresetCells(kPageCurlParams, kPageCurlPresets);
constexpr EffectTable kPageCurlTable{.name = "3D Page Turn", .flags = 2, .params = Params(kPageCurlParams),
                                     .presets = Presets(kPageCurlPresetNames, kPageCurlCells)};

// D3DLayers
constexpr const char* kLayersOrientationItems[] = {"Horizontal", "Vertical"};
constexpr const char* kLayersBackgroundItems[] = {"First image", "Second image", "Transparent"};
// The stored default of 0.43 slices shows as 1 + 9 * 0.43 = 4.87. A stored 0 is still one slice,
// as the range starts at 1.
constexpr ParamSpec kLayersParams[] = {
    Slider("Slices").Range(1, 10).Decimals(0).Stored(0.43f).At(0, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.85f).At(66, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.25f).At(132, 0, 48, 30),
    Slider("Decay and flow").Range(0, 100).Decimals(1).Stored(0.405f).At(198, 0, 48, 30),
    Menu("Orientation", kLayersOrientationItems, 0).At(0, 90, 114, 20),
    Check("Turn right", false).At(0, 145, 114, 10),
    Check("Stretch", false).At(0, 175, 114, 10),
    Check("Alternate", false).At(0, 205, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(132, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(198, 90, 48, 30),
    Menu("Background", kLayersBackgroundItems, 0).At(132, 181, 114, 20),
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
// Every Cube and Metal Cube row has slices 0, which is a single slice. Left and Right, like Down
// and Up, differ only in Turn right, the sixth column, while Orientation in the fifth separates
// the two pairs. The Metal rows drop depth and decay to 0 and add fog 0.62 and glow 0.97.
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
constexpr auto kLayersCells = PresetCells(kLayersParams, kLayersPresets);
constexpr EffectTable kLayersTable{.name = "3D Pizza Box", .flags = 6, .params = Params(kLayersParams),
                                   .presets = Presets(kLayersPresetNames, kLayersCells)};

// D3DRings
constexpr const char* kRingsRotationItems[] = {"Vertical", "Horizontal"};
constexpr const char* kRingsBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Frames of 0.2 show as 1 + 14 * 0.2 = 3.8. Rotation 0 means Vertical in this list.
constexpr ParamSpec kRingsParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 0, 48, 30),
    Slider("Frames").Range(1, 15).Decimals(0).Stored(0.2f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.45f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.6f).At(198, 0, 48, 30),
    Point("Tilt", 0.2f, 0.9f).At(0, 90, 180, 30),
    Menu("Rotation", kRingsRotationItems, 0).At(198, 90, 80, 20),
    Check("Reverse", true).At(198, 140, 80, 10),
    Menu("Background", kRingsBackgroundItems, 2).At(0, 180, 114, 20),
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
// Frames are in the second column: 0 is one frame, as in Simple Flip, 0.22 shows as 4.08 in Four
// Flips, and 1 is the full 15 used by Grow From Center and Rotate Into Center.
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
constexpr auto kRingsCells = PresetCells(kRingsParams, kRingsPresets);
constexpr EffectTable kRingsTable{.name = "3D Rotating Frames", .flags = 6, .params = Params(kRingsParams),
                                  .presets = Presets(kRingsPresetNames, kRingsCells)};

// D3DSpiralJelly
constexpr const char* kSpiralJellyRotationItems[] = {"None", "Vertical", "Horizontal"};
constexpr const char* kSpiralJellyBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Rotation has a None item in front, so Vertical is 1 and Horizontal 2 here. The numbers cannot be
// copied from the rotating frames or the louver grid, where Vertical is 0.
constexpr ParamSpec kSpiralJellyParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.4f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.4f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.95f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0).At(198, 0, 48, 30),
    Menu("Rotation", kSpiralJellyRotationItems, 0).At(0, 90, 114, 20),
    Check("Reverse", false).At(0, 145, 114, 10),
    Menu("Background", kSpiralJellyBackgroundItems, 0).At(132, 90, 114, 20),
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
// Spiral In repeats the defaults, and Spiral Out adds Reverse and swaps the background to the
// second image. Blow Left and Wave From Left differ only in Reverse. Six Pack shows as 2.9 columns
// and 3.66 rows, whose whole parts, 2 and 3, make six. Shake N Swirl is the only row with a
// rotation.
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
constexpr auto kSpiralJellyCells = PresetCells(kSpiralJellyParams, kSpiralJellyPresets);
constexpr EffectTable kSpiralJellyTable{.name = "3D Spiral Bounce", .flags = 6, .params = Params(kSpiralJellyParams),
                                        .presets = Presets(kSpiralJellyPresetNames, kSpiralJellyCells)};

// D3DTwist
constexpr const char* kTwistAxisItems[] = {"Vertical", "Horizontal"};
constexpr const char* kTwistBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Slices of 0.6 show as 1 + 39 * 0.6 = 24.4. Rotate is the only check box on by default, and a
// preset cell of 0 turns it off again.
constexpr ParamSpec kTwistParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0).At(0, 0, 48, 30),
    Slider("Slices").Range(1, 40).Decimals(0).Stored(0.6f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.85f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.25f).At(198, 0, 48, 30),
    Menu("Axis", kTwistAxisItems, 0).At(0, 90, 114, 20),
    Check("Rotate", true).At(132, 90, 114, 10),
    Check("Flip", false).At(132, 120, 114, 10),
    Check("Reverse", false).At(132, 150, 114, 10),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(0, 150, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(66, 150, 48, 30),
    Menu("Background", kTwistBackgroundItems, 0).At(132, 190, 114, 20),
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
// Columns six to eight are the check boxes Rotate, Flip and Reverse, easily confused as all hold 0
// or 1. Horizontal Twist and Vertical Twist differ only in Axis, the fifth column, and use the
// full 40 slices. Rotate Left and Rotate Right differ in Reverse and also in the background,
// second image against first.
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
constexpr auto kTwistCells = PresetCells(kTwistParams, kTwistPresets);
constexpr EffectTable kTwistTable{.name = "3D Twist", .flags = 6, .params = Params(kTwistParams),
                                  .presets = Presets(kTwistPresetNames, kTwistCells)};

}  // namespace effectlib::kelvoran
