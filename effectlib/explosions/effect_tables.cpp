// Descriptors, presets and flags of the thirteen explosion transitions, laid
// out like their tables: sliders (label, shown range, normalised default,
// decimals, panel x, y, w, h), check boxes, menus and points; presets as
// stored (sliders normalised, menus as item index, check boxes 0/1).
#include "effectlib/explosions/effect_tables.h"

namespace effectlib::kaboral {

// D3DBoxExplode
constexpr ParamSpec kBoxExplodeParams[] = {
    Slider("Delay").Range(0, 100).Stored(0.51f).At(0, 0, 48, 30),
    Slider("Force").Range(0, 100).Stored(0.225f).At(66, 0, 48, 30),
    Slider("Rotation").Range(-100, 100).Stored(0.25f).At(132, 0, 48, 30),
    Slider("Fog").Range(0, 100).Stored(0).At(0, 120, 48, 30),
    Slider("Glow").Range(0, 100).Stored(0).At(66, 120, 48, 30),
    Check("Reverse", false).At(0, 90, 114, 10),
};
// Names and preset rows are two parallel lists joined by position when the table is built. A
// preset added, removed or moved here needs the same change in the rows below, or the names after
// it label the wrong settings. Ten names, ten rows.
constexpr const char* kBoxExplodePresetNames[] = {
    "Alien Attack",
    "Assembled From Metal",
    "Break Apart",
    "Extreme Force",
    "Recede To Zero",
    "Slow Spin Right",
    "Smooth Reassemble",
    "Spinning Lights",
    "Spinning Out Of Control",
    "Zoom In",
};
// Cells follow the order of the descriptors: delay, force, rotation, fog, glow, reverse. Rotation
// is shown from -100 to 100, so a stored 0.5 is no rotation, 0.565 is 13 and 0.455 is -9; a stored
// 0 is the full -100, not rest. "Recede To Zero" and "Zoom In" hold the same values except for
// Reverse, so an edit to one should usually be carried to the other.
constexpr PresetCell kBoxExplodePresets[][6] = {
    {V(0.995f), V(0.47f), V(0), V(0), V(1), V(1)},
    {V(0.35f), V(0.12f), V(0.565f), V(1), V(1), V(1)},
    {V(0.235f), V(0), V(0.43f), V(0), V(0), V(0)},
    {V(0.55f), V(0.96f), V(0.315f), V(0), V(0), V(0)},
    {V(1), V(0.14f), V(0.5f), V(0), V(0), V(0)},
    {V(0.51f), V(0.225f), V(0.57f), V(0), V(0), V(0)},
    {V(0.51f), V(0), V(0.455f), V(0), V(0), V(1)},
    {V(0.35f), V(0.12f), V(0.695f), V(1), V(0), V(0)},
    {V(0.995f), V(0.47f), V(1), V(0), V(0), V(0)},
    {V(1), V(0.14f), V(0.5f), V(0), V(0), V(1)},
};
// Combined at compile time from descriptors and rows. The second array bound fixes the width of a
// row, so a row with more cells than that does not compile, while two swapped slider cells pass
// unnoticed.
constexpr auto kBoxExplodeCells = PresetCells(kBoxExplodeParams, kBoxExplodePresets);
// Gathers the label, flags, descriptors and presets of one transition into a single constant. The
// tables below have the same form. The seven that carry flags 14 are those with a Background menu;
// the six that carry 10 have none.
constexpr EffectTable kBoxExplodeTable{.name = "3D Box Explosion", .flags = 10, .params = Params(kBoxExplodeParams),
                                       .presets = Presets(kBoxExplodePresetNames, kBoxExplodeCells)};

// D3DPlaneExplode
constexpr ParamSpec kPlaneExplodeParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.4f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.3f).At(66, 0, 48, 30),
    Slider("Delay").Range(0, 100).Decimals(1).Stored(0.25f).At(132, 0, 48, 30),
    Slider("Speed").Range(0, 100).Decimals(1).Stored(0.26f).At(198, 0, 48, 30),
    Slider("Trail count").Range(0, 5).Decimals(0).Stored(1.0f).At(264, 0, 48, 30),
    Slider("Trail spacing").Range(0, 100).Decimals(1).Stored(1.0f).At(0, 90, 48, 30),
    Point("Tilt", 0.5f, 0.5f).At(66, 90, 180, 30),
    Check("Reverse", false).At(264, 140, 60, 10),
};
// Thirteen names for thirteen rows. Several of them state a number of pieces, which makes them a
// handy check on how the column and row sliders are turned into counts.
constexpr const char* kPlaneExplodePresetNames[] = {
    "Angled Explosion",
    "Big Blast",
    "Explode with Trails",
    "Five by Five",
    "Grow from Corners",
    "Grow from Sides",
    "Grow from Top and Bottom",
    "Materialize",
    "Quad Assemble",
    "Recede to Corners",
    "Six Falling Pillars",
    "Ten Fingers",
    "Zoom In",
};
// Counts are stored as fractions of the range 1..20, so the shown value is 1 + 19 * s. "Five by
// Five" holds 0.255 and 0.26, which is 5.845 and 5.94: truncation gives the 5 by 5 of its name,
// rounding would give 6 by 6. In the same way "Ten Fingers" is 2.425 by 5.94, or 2 * 5 = 10 pieces
// when truncated. Trail count runs from 0 to 5, so its 0 means no trails, unlike a column count of
// 0, which still shows 1.
constexpr PresetCell kPlaneExplodePresets[][8] = {
    {V(0.165f), V(0.17f), V(0.39f), V(0.485f), V(0.385f), V(0.37f), P(0.802f, 0.186f), V(0)},
    {V(1), V(1), V(0), V(0.485f), V(0), V(0), P(0.5f, 0.5f), V(0)},
    {V(0.315f), V(0.25f), V(0.25f), V(0.26f), V(0.535f), V(0.46f), P(0.5f, 0.5f), V(0)},
    {V(0.255f), V(0.26f), V(0), V(0), V(0.205f), V(1), P(0.802f, 0.186f), V(0)},
    {V(0.09f), V(0.08f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0.07f), V(0.01f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0.03f), V(0.055f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0.845f), V(0.785f), V(0), V(0.485f), V(0.2f), V(0.135f), P(0.5f, 0.5f), V(1)},
    {V(0.085f), V(0.065f), V(0.39f), V(0.485f), V(0.385f), V(0.37f), P(0.907f, 0.791f), V(1)},
    {V(0.105f), V(0.085f), V(0), V(0), V(0.22f), V(0.45f), P(0.5f, 0.5f), V(0)},
    {V(0.27f), V(0), V(0), V(0), V(0.715f), V(0.63f), P(0.5f, 0.5f), V(0)},
    {V(0.075f), V(0.26f), V(0), V(0), V(0), V(0), P(0.5f, 0.5f), V(1)},
    {V(0), V(0.01f), V(0.39f), V(0.485f), V(1), V(0.695f), P(0.5f, 0.5f), V(1)},
};
constexpr auto kPlaneExplodeCells = PresetCells(kPlaneExplodeParams, kPlaneExplodePresets);
// The eight descriptors include one point, Tilt, at index 6. It takes a single cell in a row
// although it holds two numbers, so Reverse is at index 7 and not 8.
constexpr EffectTable kPlaneExplodeTable{.name = "3D Plane Explosion", .flags = 10,
                                         .params = Params(kPlaneExplodeParams),
                                         .presets = Presets(kPlaneExplodePresetNames, kPlaneExplodeCells)};

// D3DLeafBlower
constexpr ParamSpec kLeafBlowerParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.8f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.6f).At(66, 0, 48, 30),
    Point("Centre", 0.488372f, 0.511628f).At(132, 0, 180, 30),
    Slider("Speed").Range(0, 100).Decimals(1).Stored(0).At(0, 90, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.58f).At(66, 90, 48, 30),
    Slider("Swing").Range(0, 100).Decimals(1).Stored(0.325f).At(132, 90, 48, 30),
    Check("Edges first", false).At(220, 110, 70, 10),
    Check("Reverse", false).At(220, 150, 70, 10),
};
// The order of the twenty-three names is alphabetical and has no meaning beyond pairing each with
// its row; related presets, such as "Sudden Arrival" and "Sudden Flight", are tied only by their
// values.
constexpr const char* kLeafBlowerPresetNames[] = {
    "Assemble Bottom Left",
    "Assemble Bottom Right",
    "Assemble Top Left",
    "Assemble Top Right",
    "Blow Bottom Left",
    "Blow Bottom Right",
    "Blow Top Left",
    "Blow Top Right",
    "Center Blast",
    "Edges Out",
    "Far Away",
    "Fly In Bottom",
    "Fly In Bottom Left",
    "Fly In Bottom Right",
    "Fly In Left",
    "Fly In Right",
    "Fly In Top",
    "Fly In Top Left",
    "Fly In Top Right",
    "Quad Dispersal",
    "Sudden Arrival",
    "Sudden Flight",
    "Three Part Assembly",
};
// Centre is x, then y, with y growing downwards: "Blow Top Left" has (0.163, 0.163) and "Blow
// Bottom Left" (0.175, 0.837). The "Fly In" presets put the centre on the side opposite to their
// name, so "Fly In Bottom" has y = 0.07 and "Fly In Left" x = 0.791, and they use one leaf with
// Reverse set. "Sudden Arrival" and "Sudden Flight" differ only in Reverse.
constexpr PresetCell kLeafBlowerPresets[][8] = {
    {V(0.345f), V(0.23f), P(0.233f, 0.86f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.345f), V(0.23f), P(0.814f, 0.86f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.345f), V(0.23f), P(0.198f, 0.116f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.345f), V(0.23f), P(0.837f, 0.14f), V(0.275f), V(0), V(0.345f), V(1), V(1)},
    {V(0.8f), V(0.6f), P(0.175f, 0.837f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.826f, 0.837f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.163f, 0.163f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.837f, 0.163f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.8f), V(0.6f), P(0.5f, 0.5f), V(0.275f), V(0.14f), V(0.345f), V(0), V(0)},
    {V(0.62f), V(0.475f), P(0.5f, 0.5f), V(0.275f), V(0.465f), V(0.345f), V(1), V(0)},
    {V(0.67f), V(0.48f), P(0.453f, 0.558f), V(1), V(0.775f), V(1), V(0), V(0)},
    {V(0), V(0), P(0.5f, 0.07f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.919f, 0.093f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.093f, 0.07f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.791f, 0.488f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.093f, 0.512f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.523f, 0.907f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.802f, 0.884f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0), V(0), P(0.116f, 0.907f), V(0.275f), V(0.465f), V(0.345f), V(0), V(1)},
    {V(0.075f), V(0.09f), P(0.5f, 0.5f), V(1), V(0), V(0.26f), V(1), V(0)},
    {V(0), V(0), P(0.175f, 0.837f), V(0), V(0.14f), V(0.025f), V(1), V(1)},
    {V(0), V(0), P(0.175f, 0.837f), V(0), V(0.14f), V(0.025f), V(1), V(0)},
    {V(0.135f), V(0), P(0.593f, 0.628f), V(1), V(0.14f), V(0.295f), V(1), V(1)},
};
constexpr auto kLeafBlowerCells = PresetCells(kLeafBlowerParams, kLeafBlowerPresets);
// Column 2 is a point here, so the sliders after it sit one place later than two leading counts
// might suggest: Speed is 3, Depth 4, Swing 5, followed by the two check boxes.
constexpr EffectTable kLeafBlowerTable{.name = "3D Blow Apart", .flags = 10, .params = Params(kLeafBlowerParams),
                                       .presets = Presets(kLeafBlowerPresetNames, kLeafBlowerCells)};

// D3DBlowingLeaves
constexpr ParamSpec kBlowingLeavesParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.85f).At(0, 0, 48, 30),
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.315f).At(66, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.21f).At(132, 0, 48, 30),
    Slider("Force").Range(0, 100).Decimals(1).Stored(0.5f).At(0, 90, 114, 10),
    Slider("Direction").Range(0, 360).Decimals(1).Stored(0).At(66, 90, 48, 30),
    Slider("Swing").Range(0, 100).Decimals(1).Stored(0.41f).At(132, 90, 114, 20),
    Check("Vacuum", false).At(88, 180, 72, 30),
    Check("Reverse", false).At(0, 180, 72, 30),
};
// The list must stay equal in length and order to the rows below; nineteen presets in all.
constexpr const char* kBlowingLeavesPresetNames[] = {
    "Blow East",
    "Blow North",
    "Blow North East",
    "Blow North West",
    "Blow South",
    "Blow South East",
    "Blow South West",
    "Blow West",
    "Blowing Sticks",
    "Dive Into Place",
    "Dumping Logs",
    "Lotsa Leaves",
    "Undo",
    "Vacuum East",
    "Vacuum North",
    "Vacuum South",
    "Vacuum West",
    "Wind Blown Panels Left",
    "Wind Blown Panels Right",
};
// Direction covers 0..360 degrees, so the stored 0.125 is 45 and 0.375 is 135. The eight "Blow"
// rows down to "Blow West" are identical apart from that cell, which makes it the only one to
// touch when a wind direction is adjusted. Presets with both counts near 0 and 0.99, such as
// "Blowing Sticks", give one column of long strips: 1 + 19 * 0.99 = 19.81 rows.
constexpr PresetCell kBlowingLeavesPresets[][8] = {
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.5f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.25f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.375f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.125f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.75f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.625f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0.875f), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.368f), V(0.263f), V(0.485f), V(0), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0), V(0.99f), V(0), V(0), V(0), V(0), V(0)},
    {V(0.29f), V(0), V(0.99f), V(0), V(0.385f), V(0), V(0), V(1)},
    {V(0.29f), V(0), V(0.99f), V(0.485f), V(0.25f), V(0), V(1), V(1)},
    {V(0.29f), V(0.722f), V(0.591f), V(1), V(0), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.222f), V(0.111f), V(0.485f), V(0), V(0.64f), V(0), V(1)},
    {V(0.29f), V(0.222f), V(0.206f), V(0.485f), V(0.5f), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.222f), V(0.161f), V(0.485f), V(0.25f), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.222f), V(0.186f), V(0.485f), V(0.75f), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.222f), V(0.206f), V(0.485f), V(0), V(0.64f), V(1), V(0)},
    {V(0.29f), V(0.22f), V(0), V(0.395f), V(0), V(0.64f), V(0), V(0)},
    {V(0.29f), V(0.22f), V(0), V(0.38f), V(0.5f), V(0.64f), V(0), V(0)},
};
constexpr auto kBlowingLeavesCells = PresetCells(kBlowingLeavesParams, kBlowingLeavesPresets);
// Equal value for value to the table in confetti.cpp, which is the one the constructor of
// D3DBlowingLeaves passes to its base. An edit has to be made in both places to keep them equal,
// and an edit made only here does not change what that constructor passes.
constexpr EffectTable kBlowingLeavesTable{.name = "3D Confetti", .flags = 10, .params = Params(kBlowingLeavesParams),
                                          .presets = Presets(kBlowingLeavesPresetNames, kBlowingLeavesCells)};

// D3DMNCubesFly
constexpr const char* kMNCubesFlyRotationItems[] = {"None", "Vertical", "Horizontal"};
// Menus are stored as the index of the item, so the order is part of the data: inserting an item
// at the front would shift the background of every preset below. New items belong at the end.
constexpr const char* kMNCubesFlyBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Counts run only from 1 to 10 here, so the shown value is 1 + 9 * s and fractions cannot be
// copied from the tables that go to 20 or 25. The order is that of the preset cells, not of the
// panel: Zigzag comes before Rotation although it is placed lower, at y 145 against 90.
constexpr ParamSpec kMNCubesFlyParams[] = {
    Slider("Columns").Range(1, 10).Decimals(0).Stored(0.29f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 10).Decimals(0).Stored(0.25f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.76f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(1).At(198, 0, 48, 30),
    Check("Zigzag", false).At(0, 145, 114, 10),
    Menu("Rotation", kMNCubesFlyRotationItems, 2).At(0, 90, 114, 20),
    Menu("Background", kMNCubesFlyBackgroundItems, 2).At(132, 90, 114, 20),
};
// Eleven names, matched to the rows by position. The backslash-free apostrophe in "Stack 'Em Up"
// is part of the label.
constexpr const char* kMNCubesFlyPresetNames[] = {
    "Coming At Ya!",
    "Five Books",
    "Laying Bricks",
    "Left, Right",
    "One Cube",
    "Popping Bottom To Top",
    "Quarters",
    "Quick Shuffle",
    "Self Assemble",
    "Stack 'Em Up",
    "Tic Tac Toe",
};
// Several names confirm the 1 + 9 * s scale with truncation: "One Cube" is 1.765 by 1.54,
// "Quarters" 2.395 by 2.71, and "Tic Tac Toe" 3.385 by 3.475, giving 1 by 1, 2 by 2 and 3 by 3.
// "Quick Shuffle" repeats the default of each control, so a changed default leaves this preset
// behind unless it is changed too.
constexpr PresetCell kMNCubesFlyPresets[][7] = {
    {V(0), V(0), V(1), V(0), V(0), V(0), V(1)},
    {V(0.5f), V(0), V(0.195f), V(0), V(1), V(1), V(0)},
    {V(0.55f), V(0.3f), V(0), V(0), V(0), V(0), V(1)},
    {V(0.205f), V(0), V(0.195f), V(0), V(0), V(0), V(0)},
    {V(0.085f), V(0.06f), V(0.5f), V(0.79f), V(1), V(0), V(1)},
    {V(1), V(1), V(0.845f), V(0), V(1), V(1), V(0)},
    {V(0.155f), V(0.19f), V(0), V(0), V(0), V(0), V(1)},
    {V(0.29f), V(0.25f), V(0.76f), V(1), V(0), V(2), V(2)},
    {V(0.865f), V(0.85f), V(0.5f), V(0.41f), V(1), V(1), V(1)},
    {V(0), V(0.815f), V(0.195f), V(0), V(0), V(0), V(0)},
    {V(0.265f), V(0.275f), V(0.485f), V(0.135f), V(0), V(0), V(0)},
};
constexpr auto kMNCubesFlyCells = PresetCells(kMNCubesFlyParams, kMNCubesFlyPresets);
// Its seven cells end with two menu indices. They are whole numbers, not fractions: the 2 in the
// last cell of "Quick Shuffle" selects "Transparent".
constexpr EffectTable kMNCubesFlyTable{.name = "3D Jumping Cubes", .flags = 14, .params = Params(kMNCubesFlyParams),
                                       .presets = Presets(kMNCubesFlyPresetNames, kMNCubesFlyCells)};

// D3DKnolls
constexpr const char* kKnollsOrientationItems[] = {"Horizontal", "Vertical"};
// The same three choices in the same order as in the other Background menus of three items, so an
// index means the same background in each of them.
constexpr const char* kKnollsBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Two menus stand among the sliders, at indices 3 and 7, so the cells of a row switch between
// fractions and item numbers. Reading index 3 as a slider would turn "Vertical", stored as 1, into
// a full-scale value.
constexpr ParamSpec kKnollsParams[] = {
    Slider("Delay").Range(0, 100).Decimals(1).Stored(0.07f).At(0, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Frequency").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 48, 30),
    Menu("Orientation", kKnollsOrientationItems, 0).At(198, 0, 114, 20),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0).At(0, 90, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0).At(66, 90, 48, 30),
    Slider("Cross-fade").Range(0, 100).Decimals(1).Stored(0.41f).At(132, 90, 48, 30),
    Menu("Background", kKnollsBackgroundItems, 0).At(198, 75, 114, 20),
    Check("Reverse", false).At(198, 150, 114, 10),
};
// The comma in "Shake In, Ease Out" belongs to the name; the list has ten entries, one for each
// row.
constexpr const char* kKnollsPresetNames[] = {
    "Alien Interrogation",
    "Big Wiggle",
    "Dream",
    "Extreme",
    "Fun House",
    "Jello Ghosts",
    "Metal Wash",
    "Shake In, Ease Out",
    "Shimmer",
    "Warp",
};
// The fourth cell is the orientation, 0 for horizontal and 1 for vertical, and the eighth is the
// background. The rows use backgrounds 0 and 2 only, so no preset here exercises "Second image".
// "Shake In, Ease Out" is the one row with Reverse set.
constexpr PresetCell kKnollsPresets[][9] = {
    {V(0.195f), V(0.555f), V(0.845f), V(1), V(1), V(0), V(0.76f), V(2), V(0)},
    {V(0), V(0.365f), V(0.51f), V(0), V(0), V(0), V(0.565f), V(0), V(0)},
    {V(0.305f), V(0.4f), V(0.285f), V(0), V(0.62f), V(0), V(0.275f), V(0), V(0)},
    {V(0.15f), V(1), V(1), V(0), V(0), V(0), V(0.64f), V(0), V(0)},
    {V(0.25f), V(0.435f), V(0.225f), V(1), V(0), V(0), V(0.31f), V(2), V(0)},
    {V(0), V(0.09f), V(0.845f), V(0), V(1), V(1), V(0.76f), V(2), V(0)},
    {V(1), V(0.23f), V(0.225f), V(0), V(0.285f), V(0.64f), V(0.525f), V(2), V(0)},
    {V(0.76f), V(0.41f), V(0.445f), V(1), V(0), V(0), V(0.525f), V(2), V(1)},
    {V(0.215f), V(0.085f), V(0.68f), V(0), V(0), V(0.28f), V(0.275f), V(0), V(0)},
    {V(0), V(0.145f), V(0.09f), V(0), V(0.58f), V(0.605f), V(0.635f), V(2), V(0)},
};
constexpr auto kKnollsCells = PresetCells(kKnollsParams, kKnollsPresets);
constexpr EffectTable kKnollsTable{.name = "3D Swing", .flags = 14, .params = Params(kKnollsParams),
                                   .presets = Presets(kKnollsPresetNames, kKnollsCells)};

// D3DGridExplosion
constexpr const char* kGridExplosionLeafSpinItems[] = {"None", "Vertical", "Horizontal", "Edge-on", "All directions"};
// The two speeds are separate sliders and nothing in the table ties them together, so a minimum
// above the maximum can be stored. Leaf spin defaults to item 3, "Edge-on", which is also its most
// frequent value in the presets.
constexpr ParamSpec kGridExplosionParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.505f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.505f).At(66, 0, 48, 30),
    Slider("Minimum speed").Range(0, 100).Decimals(1).Stored(0.68f).At(132, 0, 48, 30),
    Slider("Maximum speed").Range(0, 100).Decimals(1).Stored(0.85f).At(198, 0, 48, 30),
    Check("Darks move faster", false).At(0, 90, 114, 10),
    Slider("Dispersion").Range(0, 100).Decimals(1).Stored(0.22f).At(132, 90, 48, 30),
    Slider("Decay").Range(0, 100).Decimals(1).Stored(0.7f).At(198, 90, 48, 30),
    Menu("Leaf spin", kGridExplosionLeafSpinItems, 3).At(0, 120, 114, 20),
    Check("Invert", false).At(0, 180, 114, 10),
};
// "Ka Blam!" and "malB aK!" are the same word spelt forwards and backwards, and their rows are
// likewise the same effect with Invert off and on.
constexpr const char* kGridExplosionPresetNames[] = {
    "Dot Matrix",
    "Fly Away",
    "Fly In",
    "Four By Four Explosion",
    "Frisbee Toss",
    "Grid Grow",
    "Grid Shrink",
    "Ka Blam!",
    "malB aK!",
    "Particle Blast",
    "Revolving Tiles",
    "Spastic Attack",
    "Spinning Grid",
};
// Three neighbouring pairs differ only in the last cell, Invert: "Fly Away" and "Fly In", "Grid
// Shrink" and "Grid Grow", "Ka Blam!" and "malB aK!". Change both halves of a pair together. "Four
// By Four Explosion" is 4.135 by 4.61, which matches its name when truncated but not when rounded.
// "Spastic Attack" has a minimum speed of 0.585 over a maximum of 0.435, so the minimum cannot be
// assumed to be the smaller one.
constexpr PresetCell kGridExplosionPresets[][9] = {
    {V(1), V(1), V(0.385f), V(0.66f), V(0), V(0), V(0), V(3), V(1)},
    {V(0), V(0), V(0.075f), V(0.08f), V(0), V(0.22f), V(0), V(3), V(0)},
    {V(0), V(0), V(0.075f), V(0.08f), V(0), V(0.22f), V(0), V(3), V(1)},
    {V(0.165f), V(0.19f), V(0.1f), V(0.505f), V(1), V(1), V(0.61f), V(4), V(0)},
    {V(0.27f), V(0.255f), V(0.375f), V(0.885f), V(1), V(0.39f), V(0.78f), V(3), V(0)},
    {V(0.515f), V(0.425f), V(0), V(0), V(0), V(0), V(0), V(3), V(1)},
    {V(0.515f), V(0.425f), V(0), V(0), V(0), V(0), V(0), V(3), V(0)},
    {V(0.515f), V(0.425f), V(0.27f), V(0.9f), V(0), V(0.22f), V(0), V(4), V(0)},
    {V(0.515f), V(0.425f), V(0.27f), V(0.9f), V(0), V(0.22f), V(0), V(4), V(1)},
    {V(1), V(1), V(0.385f), V(0.66f), V(1), V(0), V(0), V(4), V(0)},
    {V(0.41f), V(0.28f), V(0.375f), V(1), V(0), V(0.13f), V(1), V(2), V(0)},
    {V(0), V(0), V(0.585f), V(0.435f), V(0), V(0.22f), V(0), V(3), V(1)},
    {V(0.155f), V(0.18f), V(0.385f), V(0.66f), V(0), V(0), V(0), V(3), V(1)},
};
constexpr auto kGridExplosionCells = PresetCells(kGridExplosionParams, kGridExplosionPresets);
// Flags 10, as with the other tables without a Background menu; the last of the nine cells is
// therefore the Invert check box and not a menu index.
constexpr EffectTable kGridExplosionTable{.name = "3D Grid Explosion", .flags = 10,
                                          .params = Params(kGridExplosionParams),
                                          .presets = Presets(kGridExplosionPresetNames, kGridExplosionCells)};

// D3DGridFallAway
constexpr const char* kGridFallAwayLeafSpinItems[] = {"None", "Vertical", "Horizontal", "Edge-on", "All directions"};
// The controls line up index for index with those of the grid explosion above, but the check box
// at index 4 has the opposite label: there it speeds up darks, here whites. Rows must not be
// copied between the two without turning that cell round. The default speeds also run from 1 down
// to 0.82, the minimum being the larger.
constexpr ParamSpec kGridFallAwayParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.25f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.2f).At(66, 0, 48, 30),
    Slider("Minimum speed").Range(0, 100).Decimals(1).Stored(1).At(132, 0, 48, 30),
    Slider("Maximum speed").Range(0, 100).Decimals(1).Stored(0.82f).At(198, 0, 48, 30),
    Check("Whites fall faster", false).At(0, 90, 114, 10),
    Slider("Dispersion").Range(0, 100).Decimals(1).Stored(0).At(132, 90, 48, 30),
    Slider("Decay").Range(0, 100).Decimals(1).Stored(0.73f).At(198, 90, 48, 30),
    Menu("Leaf spin", kGridFallAwayLeafSpinItems, 3).At(0, 120, 114, 20),
    Check("Invert", false).At(0, 180, 114, 10),
};
// Sixteen names. The four "Fastest" presets are spread through the alphabetical list, so they have
// to be found by name when they are edited as a group.
constexpr const char* kGridFallAwayPresetNames[] = {
    "Ascending Log Pile",
    "Big Blast",
    "Darks Fall Fastest",
    "Darks Rise Fastest",
    "Falling Blinds",
    "Falling Sticks",
    "Fence",
    "Lights Fall Fastest",
    "Lights Rise Fastest",
    "Materialize",
    "Rotor Stack",
    "Shrink To Infinity",
    "Spinning Sticks",
    "Triple Stick Flips",
    "Tumbling Down",
    "Up From Nowhere",
};
// With Invert off the fifth cell reads as its label says: "Lights Fall Fastest" sets it and "Darks
// Fall Fastest" clears it. With Invert on the names go the other way: "Darks Rise Fastest" sets it
// and "Lights Rise Fastest" clears it. "Shrink To Infinity" is zero throughout, which still means
// one column and one row, with spin item 0, "None". "Triple Stick Flips" has 1 + 19 * 0.155 =
// 3.945 rows, three when truncated.
constexpr PresetCell kGridFallAwayPresets[][9] = {
    {V(0.005f), V(0.695f), V(0.26f), V(1), V(0), V(0), V(0), V(4), V(1)},
    {V(1), V(1), V(1), V(0.865f), V(0), V(0.165f), V(0), V(4), V(0)},
    {V(0.525f), V(0.37f), V(0.21f), V(1), V(0), V(0.295f), V(0.725f), V(4), V(0)},
    {V(0.515f), V(0.39f), V(0.045f), V(1), V(1), V(0.295f), V(0.725f), V(4), V(1)},
    {V(0), V(0.865f), V(0.26f), V(1), V(0), V(0.195f), V(0.725f), V(1), V(0)},
    {V(0.43f), V(0), V(0.26f), V(1), V(1), V(0.295f), V(0.725f), V(2), V(0)},
    {V(0.83f), V(0), V(0.26f), V(1), V(0), V(0.195f), V(0.725f), V(2), V(1)},
    {V(0.52f), V(0.4f), V(0.14f), V(1), V(1), V(0.295f), V(0.725f), V(4), V(0)},
    {V(0.54f), V(0.42f), V(0.045f), V(1), V(0), V(0.295f), V(0.725f), V(4), V(1)},
    {V(1), V(1), V(1), V(0.82f), V(1), V(0), V(0), V(4), V(1)},
    {V(0), V(0.395f), V(0.26f), V(1), V(0), V(0.295f), V(0.725f), V(2), V(0)},
    {V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0), V(0)},
    {V(1), V(0), V(0.26f), V(1), V(0), V(0.195f), V(0.725f), V(3), V(1)},
    {V(0.72f), V(0.155f), V(0.26f), V(1), V(1), V(0.195f), V(0.725f), V(1), V(1)},
    {V(0.25f), V(0.2f), V(1), V(0.82f), V(1), V(0), V(0), V(3), V(0)},
    {V(0.25f), V(0.2f), V(1), V(0.82f), V(1), V(0), V(0), V(4), V(1)},
};
constexpr auto kGridFallAwayCells = PresetCells(kGridFallAwayParams, kGridFallAwayPresets);
// "Tumbling Down" and "Up From Nowhere" share their first seven cells; the spin item and Invert
// tell them apart.
constexpr EffectTable kGridFallAwayTable{.name = "3D Grid Fading Away", .flags = 10,
                                         .params = Params(kGridFallAwayParams),
                                         .presets = Presets(kGridFallAwayPresetNames, kGridFallAwayCells)};

// D3DIntensityGrid
constexpr const char* kIntensityGridBackgroundItems[] = {"First image", "Second image", "Transparent"};
constexpr ParamSpec kIntensityGridParams[] = {
    Slider("Columns").Range(1, 25).Decimals(0).Stored(0.29f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 25).Decimals(0).Stored(0.195f).At(66, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.395f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.54f).At(198, 0, 48, 30),
    Point("Tilt", 0.5f, 0.512f).At(0, 90, 180, 30),
    Slider("Cross-fade").Range(0, 100).Decimals(1).Stored(0.73f).At(198, 90, 48, 30),
    Check("Reverse", false).At(0, 180, 114, 10),
    Check("Cube", false).At(0, 205, 114, 10),
    Menu("Background", kIntensityGridBackgroundItems, 2).At(132, 180, 114, 20),
};
// Same seventeen names in the same order as the list in brightness_grid.cpp.
constexpr const char* kIntensityGridPresetNames[] = {
    "3D Tic Tac Toe",
    "Basic Intensity Grid",
    "Bottom Left",
    "Bottom Right",
    "Cross-fade",
    "Cubes Bottom Left",
    "Cubes Bottom Right",
    "Cubes Top Left",
    "Cubes Top Right",
    "Grid Warp",
    "Hi Res",
    "In Your Face",
    "Low Res",
    "Pulsing Stack",
    "Shifting Poles",
    "Top Left",
    "Top Right",
};
// In the corner presets Tilt marks the named corner, with y = 1 at the bottom: "Top Left" is (0,
// 0) and "Bottom Right" is (1, 1). Render passes 1 - y to the swing, so the downward direction is
// a matter of the stored data only. "Hi Res" is the heaviest row, with 25 * 25 = 625 tiles, and
// "In Your Face" is the only one with Reverse set.
constexpr PresetCell kIntensityGridPresets[][9] = {
    {V(0.105f), V(0.115f), V(1), V(0), P(0.5f, 0.5f), V(0.315f), V(0), V(1), V(0)},
    {V(0.585f), V(0.71f), V(0.655f), V(0), P(0.5f, 0.5f), V(0.61f), V(0), V(0), V(2)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(0, 0.953f), V(0.315f), V(0), V(0), V(0)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(1, 1), V(0.315f), V(0), V(0), V(0)},
    {V(0), V(0), V(0), V(0), P(0, 0), V(1), V(0), V(0), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(0, 1), V(0.205f), V(0), V(1), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(1, 1), V(0.205f), V(0), V(1), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(0, 0), V(0.205f), V(0), V(1), V(0)},
    {V(0.09f), V(0.09f), V(0.62f), V(0.525f), P(1, 0), V(0.205f), V(0), V(1), V(0)},
    {V(0.86f), V(0.935f), V(0.21f), V(0), P(0.5f, 0.5f), V(0.46f), V(0), V(0), V(0)},
    {V(1), V(1), V(0.52f), V(0), P(0.5f, 0.5f), V(0.315f), V(0), V(0), V(2)},
    {V(0), V(1), V(1), V(0), P(0.5f, 0.5f), V(0.315f), V(1), V(0), V(0)},
    {V(0.14f), V(0.135f), V(1), V(0), P(0, 0), V(0.315f), V(0), V(1), V(0)},
    {V(0), V(0.27f), V(1), V(0), P(0.5f, 0.5f), V(0.315f), V(0), V(1), V(0)},
    {V(0.49f), V(0), V(1), V(0), P(0.593f, 0.326f), V(0.315f), V(0), V(0), V(0)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(0, 0), V(0.315f), V(0), V(0), V(0)},
    {V(0.175f), V(0.18f), V(1), V(0.425f), P(1, 0), V(0.315f), V(0), V(1), V(0)},
};
constexpr auto kIntensityGridCells = PresetCells(kIntensityGridParams, kIntensityGridPresets);
// The constructor of D3DIntensityGrid passes the table of brightness_grid.cpp, so the two have to
// be edited together to stay equal.
constexpr EffectTable kIntensityGridTable{.name = "3D Brightness Grid", .flags = 14,
                                          .params = Params(kIntensityGridParams),
                                          .presets = Presets(kIntensityGridPresetNames, kIntensityGridCells)};

// D3DRingsVibration
constexpr const char* kRingsVibrationRotationItems[] = {"None", "Z clockwise", "Z counter-clockwise", "X clockwise", "X counter-clockwise", "Y clockwise", "Y counter-clockwise"};
// The only Background menu here with a fourth item. Index 3 is valid in the rows of this table and
// out of range for the three-item menus of the others, so a background cell cannot be copied from
// here without a check.
constexpr const char* kRingsVibrationBackgroundItems[] = {"First image", "Second image", "Transparent", "Cross-fade"};
// The ring count runs from 1 to 15, a scale of 1 + 14 * s: the default 0.4 is 6.6. There are
// eleven controls, and Cohesion stands at index 5, after the point, although the panel places it
// in the top row beside Depth.
constexpr ParamSpec kRingsVibrationParams[] = {
    Slider("Frames (rings)").Range(1, 15).Decimals(0).Stored(0.4f).At(0, 0, 48, 30),
    Slider("Amplitude").Range(0, 100).Decimals(1).Stored(0.915f).At(66, 0, 48, 30),
    Slider("Vibration").Range(0, 100).Decimals(1).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.725f).At(198, 0, 48, 30),
    Point("Tilt", 0.291f, 0.837f).At(0, 90, 180, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.335f).At(264, 0, 48, 30),
    Menu("Rotation", kRingsVibrationRotationItems, 0).At(198, 105, 114, 20),
    Slider("Fog").Range(0, 100).Decimals(1).Stored(0.435f).At(0, 180, 48, 30),
    Slider("Glow").Range(0, 100).Decimals(1).Stored(0.455f).At(66, 180, 48, 30),
    Menu("Background", kRingsVibrationBackgroundItems, 2).At(198, 180, 114, 20),
    Check("Invert", false).At(198, 240, 60, 10),
};
// The third name ends with a space, which is part of the string; trimming it changes what a
// comparison by name sees.
constexpr const char* kRingsVibrationPresetNames[] = {
    "Iris Out",
    "Light Tunnel",
    "Maladjusted Revolving Door ",
    "Migraine",
    "Photon Torpedo",
    "Ripple Out",
    "Rotation Facing Left",
    "Rotation Facing Right",
    "Shake It Out",
    "Spin Out",
    "Time Space Warp",
};
// Presets 2, 6, 7 and 10 hold 204 in every byte of their invert cell.
constexpr ParamValue kFilled{{0xCCCCCCCCu, 0xCCCCCCCCu}};
// The comment on the filled cells counts presets from 0, so they are "Maladjusted Revolving Door
// ", the two "Rotation Facing" rows and "Time Space Warp". Raw puts the bit pattern in where V
// would store a number. It is neither 0 nor 1, so a test for nonzero and a test for exactly 1
// would disagree on these cells. "Iris Out" and "Spin Out" differ only in the rotation item, 0
// against 1, "Z clockwise".
constexpr PresetCell kRingsVibrationPresets[][11] = {
    {V(0.765f), V(0), V(0), V(0), P(0.5f, 0.5f), V(0.52f), V(0), V(0), V(0), V(3), V(1)},
    {V(0.48f), V(0.33f), V(0.365f), V(0), P(0.291f, 0.837f), V(0.335f), V(0), V(0.98f), V(0.455f), V(3), V(1)},
    {V(0), V(0.375f), V(0.42f), V(0.235f), P(0.5f, 0.5f), V(0), V(5), V(0), V(0), V(0), Raw(kFilled)},
    {V(0), V(0.34f), V(1), V(0), P(0.5f, 0.5f), V(0.52f), V(0), V(0.935f), V(0.38f), V(3), V(0)},
    {V(0.55f), V(0.34f), V(0.74f), V(0), P(0.5f, 0.5f), V(0.52f), V(0), V(0.41f), V(0), V(3), V(0)},
    {V(0.55f), V(0.34f), V(0.56f), V(0), P(0.5f, 0.5f), V(0.3f), V(0), V(0), V(0), V(3), V(1)},
    {V(0.265f), V(0.375f), V(0.42f), V(0.62f), P(0.035f, 1), V(0.43f), V(4), V(0), V(0), V(0), Raw(kFilled)},
    {V(0.22f), V(0.375f), V(0.42f), V(0.62f), P(1, 1), V(0.43f), V(4), V(0), V(0), V(3), Raw(kFilled)},
    {V(0.38f), V(0.33f), V(0), V(0.515f), P(0.326f, 0.209f), V(0.27f), V(0), V(0), V(0), V(3), V(1)},
    {V(0.765f), V(0), V(0), V(0), P(0.5f, 0.5f), V(0.52f), V(1), V(0), V(0), V(3), V(1)},
    {V(0.56f), V(0.375f), V(0.42f), V(0.05f), P(0.349f, 0.698f), V(0.755f), V(0), V(0), V(0), V(3), Raw(kFilled)},
};
constexpr auto kRingsVibrationCells = PresetCells(kRingsVibrationParams, kRingsVibrationPresets);
// Rotation items come in pairs by axis, clockwise first: 1 and 2 for Z, 3 and 4 for X, 5 and 6 for
// Y. The 4 of the "Rotation Facing" presets is thus "X counter-clockwise".
constexpr EffectTable kRingsVibrationTable{.name = "3D Jumping Frames", .flags = 14,
                                           .params = Params(kRingsVibrationParams),
                                           .presets = Presets(kRingsVibrationPresetNames, kRingsVibrationCells)};

// D3DSpiral
constexpr const char* kSpiralBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Invert is at index 5 and Background at 6. The two descriptors are declared in that order
// although the panel puts the menu to the left of the check box.
constexpr ParamSpec kSpiralParams[] = {
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.2f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.2f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.95f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.35f).At(198, 0, 48, 30),
    Point("Tilt", 0.7f, 0.7f).At(0, 90, 180, 30),
    Check("Invert", false).At(132, 180, 58, 10),
    Menu("Background", kSpiralBackgroundItems, 0).At(0, 180, 114, 20),
};
// The names describe the look, not the settings, so "Clockwise Spiral" and "Counterclockwise
// Spiral" need a look at their rows to see how they are related.
constexpr const char* kSpiralPresetNames[] = {
    "Clockwise Spiral",
    "Collapsing Wave",
    "Counterclockwise Spiral",
    "Digital Spirograph",
    "Grid Spin Upper Left",
    "Grid Spin Upper Right",
    "Juggle Left to Right",
    "Newspaper Swap",
    "Rotating Bitmap",
    "Spinning Picket Fence",
    "Tail Chasing",
    "Tear Down and Rebuild",
    "Time Space Shift",
    "Voila!",
};
// The clockwise and counterclockwise rows have opposite Invert cells, but their cohesion differs
// too, 0.44 against 0.485, so they are no exact mirror pair. The two "Grid Spin" presets hold a
// tilt x opposite to their name: "Upper Left" has 1 and "Upper Right" has 0. "Newspaper Swap" is
// one undivided panel and the only row with a transparent background.
constexpr PresetCell kSpiralPresets[][7] = {
    {V(0.52f), V(0.485f), V(0.44f), V(0), P(0.512f, 0.488f), V(1), V(0)},
    {V(0), V(0.55f), V(0.595f), V(0), P(0.523f, 0.535f), V(1), V(1)},
    {V(0.52f), V(0.485f), V(0.485f), V(0), P(0.512f, 0.488f), V(0), V(0)},
    {V(0.85f), V(0.895f), V(0.99f), V(0), P(0.523f, 0.535f), V(0), V(0)},
    {V(0.205f), V(0.265f), V(1), V(0.52f), P(1, 1), V(1), V(0)},
    {V(0.215f), V(0.205f), V(1), V(0.52f), P(0, 1), V(0), V(0)},
    {V(0.1f), V(0.315f), V(0.395f), V(0), P(1, 0), V(1), V(0)},
    {V(0), V(0), V(0), V(0.445f), P(0.5f, 0.558f), V(1), V(2)},
    {V(1), V(1), V(1), V(0), P(0.523f, 0.535f), V(0), V(0)},
    {V(0.715f), V(0.005f), V(1), V(0), P(0.512f, 0.488f), V(1), V(0)},
    {V(0), V(0.065f), V(0.66f), V(0), P(0, 0), V(0), V(0)},
    {V(0.515f), V(0), V(0.595f), V(0), P(0.523f, 0.535f), V(1), V(0)},
    {V(0.575f), V(0.4f), V(0.99f), V(0), P(0.523f, 0.535f), V(1), V(0)},
    {V(0), V(0.61f), V(0.63f), V(0), P(0.523f, 0.535f), V(0), V(0)},
};
constexpr auto kSpiralCells = PresetCells(kSpiralParams, kSpiralPresets);
// Fourteen presets of seven cells; the fifth cell of each is a point and has to be written with P,
// not V.
constexpr EffectTable kSpiralTable{.name = "3D Spiral", .flags = 14, .params = Params(kSpiralParams),
                                   .presets = Presets(kSpiralPresetNames, kSpiralCells)};

// D3DSpiralRotation
constexpr const char* kSpiralRotationRotationItems[] = {"Vertical", "Horizontal"};
// Item 2, "Transparent", is used by "Bounce and Rebuild" and "Tumble Over", so the third entry has
// to keep its place.
constexpr const char* kSpiralRotationBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Rotation has no "None" here, so 0 is "Vertical" and 1 "Horizontal"; in the jumping cubes menu
// the same two words are 1 and 2. Invert also comes after a menu rather than after a point, so the
// cells of this table do not line up with those of the plain spiral, although both have seven.
constexpr ParamSpec kSpiralRotationParams[] = {
    Slider("Columns").Range(1, 10).Decimals(0).Stored(0.26f).At(0, 0, 48, 30),
    Slider("Rows").Range(1, 10).Decimals(0).Stored(0.4f).At(66, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.82f).At(132, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0.24f).At(198, 0, 48, 30),
    Menu("Rotation", kSpiralRotationRotationItems, 0).At(0, 90, 114, 20),
    Check("Invert", false).At(0, 145, 114, 10),
    Menu("Background", kSpiralRotationBackgroundItems, 0).At(132, 90, 114, 20),
};
// Nine names; those that speak of panels can be checked against the counts in their rows.
constexpr const char* kSpiralRotationPresetNames[] = {
    "Bounce and Rebuild",
    "Four Panels",
    "Revolving Door",
    "Revolving Hatch",
    "Sleight of Hand",
    "Swarm",
    "Tumble Over",
    "Two Panels",
    "Unravel and Knit",
};
// The count scale is 1 + 9 * s. "Four Panels" is 2.575 by 2.53 and "Two Panels" 2.575 by 1, so
// truncation gives 4 and 2 pieces as named, while rounding would give 9 and 3. "Tumble Over" has 0
// for both counts, which is still one whole panel.
constexpr PresetCell kSpiralRotationPresets[][7] = {
    {V(1), V(0), V(0.965f), V(0), V(0), V(1), V(2)},
    {V(0.175f), V(0.17f), V(0.675f), V(0), V(1), V(0), V(0)},
    {V(0.335f), V(0.44f), V(0.685f), V(0), V(1), V(0), V(0)},
    {V(0.52f), V(0.585f), V(0.815f), V(0), V(0), V(0), V(0)},
    {V(0), V(0.45f), V(0.85f), V(0.285f), V(0), V(0), V(1)},
    {V(0.52f), V(0.585f), V(0.98f), V(0.18f), V(1), V(0), V(0)},
    {V(0), V(0), V(0), V(0), V(1), V(0), V(2)},
    {V(0.175f), V(0), V(0.395f), V(0), V(1), V(0), V(0)},
    {V(0), V(1), V(0.775f), V(0), V(1), V(1), V(0)},
};
constexpr auto kSpiralRotationCells = PresetCells(kSpiralRotationParams, kSpiralRotationPresets);
// The last two cells of a row are easily confused, since both can hold 0 or 1: the sixth is
// Invert, the seventh the background item.
constexpr EffectTable kSpiralRotationTable{.name = "3D Spiral Rotation", .flags = 14,
                                           .params = Params(kSpiralRotationParams),
                                           .presets = Presets(kSpiralRotationPresetNames, kSpiralRotationCells)};

// D3DVortex
constexpr const char* kVortexPanelRotationItems[] = {"Horizontal", "Vertical", "Random"};
// All presets below store item 0, so reordering this menu would change the background of each of
// them at once.
constexpr const char* kVortexBackgroundItems[] = {"First image", "Second image", "Transparent"};
// Shading comes first, so Columns and Rows are at indices 1 and 2, as in the confetti table, and
// not at 0 and 1. Panel rotation lists "Horizontal" before "Vertical", the reverse of the spiral
// rotation menu, and its default is item 2, "Random".
constexpr ParamSpec kVortexParams[] = {
    Slider("Shading").Range(0, 100).Decimals(1).Stored(0.85f).At(0, 0, 48, 30),
    Slider("Columns").Range(1, 20).Decimals(0).Stored(0.5f).At(66, 0, 48, 30),
    Slider("Rows").Range(1, 20).Decimals(0).Stored(0.5f).At(132, 0, 48, 30),
    Slider("Cohesion").Range(0, 100).Decimals(1).Stored(0.95f).At(198, 0, 48, 30),
    Slider("Turbulence").Range(0, 100).Decimals(1).Stored(0.41f).At(264, 0, 48, 30),
    Slider("Depth").Range(0, 100).Decimals(1).Stored(0).At(0, 90, 48, 30),
    Point("Tilt", 1, 1).At(66, 90, 180, 30),
    Menu("Panel rotation", kVortexPanelRotationItems, 2).At(0, 180, 114, 20),
    Check("Invert", false).At(261, 200, 55, 10),
    Menu("Background", kVortexBackgroundItems, 0).At(132, 180, 114, 20),
};
// "Left to Right" and "Right to Left" are a pair, but stand apart because of the alphabetical
// order; the same holds for any change made to their rows.
constexpr const char* kVortexPresetNames[] = {
    "Broken Garage Door",
    "Card Shuffle",
    "Fly Around the Room",
    "Free Spirited Blinds",
    "Left to Right",
    "Lightning Fast Assembly",
    "Migrating Flock",
    "Right to Left",
    "Synchronized Dancing Panels",
    "Tumble Right",
    "Twister",
    "Unhinged Revolving Door",
    "Wind Blown Straw",
    "Wobbly Screw",
};
// "Left to Right" and "Right to Left" differ only in Invert; both have 20 columns and a single
// row. "Wind Blown Straw" and "Wobbly Screw" differ only in the panel rotation, 2 against 0. A
// column or row cell of 0 again means one: "Twister" is 1 by 20 strips.
constexpr PresetCell kVortexPresets[][10] = {
    {V(0.7f), V(0), V(0), V(0), V(0), V(0), P(0, 0), V(1), V(0), V(0)},
    {V(0.535f), V(0.08f), V(0.085f), V(0.31f), V(0), V(0), P(0.5f, 0.535f), V(0), V(0), V(0)},
    {V(0.525f), V(0.01f), V(0), V(0.95f), V(0), V(0.41f), P(1, 1), V(2), V(0), V(0)},
    {V(0.535f), V(0), V(0.685f), V(0.83f), V(0), V(0), P(0.5f, 0.535f), V(1), V(0), V(0)},
    {V(0.535f), V(1), V(0), V(0.83f), V(0), V(0), P(0.5f, 0.535f), V(1), V(0), V(0)},
    {V(1), V(0.625f), V(0.14f), V(0.595f), V(0.78f), V(0), P(0.442f, 0.419f), V(1), V(0), V(0)},
    {V(0.85f), V(0.33f), V(0.345f), V(0.95f), V(0.6f), V(0.41f), P(1, 1), V(2), V(0), V(0)},
    {V(0.535f), V(1), V(0), V(0.83f), V(0), V(0), P(0.5f, 0.535f), V(1), V(1), V(0)},
    {V(0.535f), V(0.105f), V(0.665f), V(1), V(0), V(0.375f), P(0.012f, 1), V(0), V(1), V(0)},
    {V(0.535f), V(0.51f), V(0), V(0.83f), V(0), V(0.305f), P(1, 0.116f), V(1), V(0), V(0)},
    {V(0.535f), V(0), V(1), V(0.805f), V(0), V(0), P(0.5f, 0.535f), V(0), V(0), V(0)},
    {V(0.535f), V(0), V(0), V(0), V(0), V(0), P(0, 0), V(0), V(0), V(0)},
    {V(0.535f), V(0), V(1), V(0.955f), V(0), V(0), P(0.5f, 0.535f), V(2), V(0), V(0)},
    {V(0.535f), V(0), V(1), V(0.955f), V(0), V(0), P(0.5f, 0.535f), V(0), V(0), V(0)},
};
constexpr auto kVortexCells = PresetCells(kVortexParams, kVortexPresets);
// Ten cells to a row, the widest after the eleven of the jumping frames. The point is the seventh,
// followed by menu, check box and menu, so only the first six cells are slider fractions.
constexpr EffectTable kVortexTable{.name = "3D Vortex", .flags = 14, .params = Params(kVortexParams),
                                   .presets = Presets(kVortexPresetNames, kVortexCells)};

}  // namespace effectlib::kaboral
