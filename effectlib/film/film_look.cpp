// Film pro: nearly every pipeline setting on one panel.
#include "effectlib/film/filters.h"

namespace effectlib::cinelka {

namespace {

// The look column of kFilmMaps names these rows by position, groups counted, from Y jitter at 1 to
// Thick at 25. The panel order is not the pipeline's: Saturation is row 9 but listed parameter 7,
// Brightness is row 10 but listed parameter 5. Only the map ties the two together, so a row
// inserted here renumbers the map's entries behind it. Labels play no part: Diffuse, row 13,
// answers the request for glow. The opening groups share one rectangle, while each closing entry
// has its group's own, with the origins of the group's controls inside it.
constexpr ParamSpec kParams[] = {
    Group("Camera", 0).At(0, 0, 300, 100),
    Slider("Y jitter").Range(0, 10).Shown(0).At(11, 15, 198, 30),
    Slider("X jitter").Range(0, 10).Shown(0).At(77, 15, 198, 30),
    Slider("Flicker").Range(0, 100).Shown(0).At(143, 15, 198, 30),
    Slider("Flicker speed").Range(0, 100).Shown(0).At(209, 15, 198, 30),
    Group("Camera", 1).At(0, 0, 267, 110),
    Group("Color grading", 0).At(0, 0, 300, 100),
    Colour("Tint color", 0x000000).At(11, 130, 198, 30),
    Slider("Tint amount").Range(-100, 100).Shown(0).At(77, 130, 198, 30),
    Slider("Saturation").Range(-100, 100).Shown(0).At(143, 130, 198, 30),
    Slider("Brightness").Range(-100, 100).Shown(0).At(11, 220, 198, 30),
    Slider("Contrast").Range(-100, 100).Shown(0).At(77, 220, 198, 30),
    Slider("Film gamma").Range(0, 100).Shown(0).At(143, 220, 198, 30),
    Slider("Diffuse").Range(0, 100).Shown(0).At(209, 220, 198, 30),
    Group("Color grading", 1).At(0, 115, 267, 200),
    Group("Damage", 0).At(0, 0, 300, 100),
    Slider("Grain").Range(0, 100).Shown(0).At(290, 15, 198, 30),
    Slider("Spots").Range(0, 100).Shown(0).At(356, 15, 198, 30),
    Menu("Grain style", kGrainStyleItems, 1).At(290, 105, 112, 20),
    Group("Damage", 1).At(280, 0, 134, 155),
    Group("Scratches", 0).At(0, 0, 300, 100),
    Slider("Density").Range(0, 100).Shown(0).At(290, 175, 198, 30),
    Slider("Depth").Range(0, 100).Shown(0).At(356, 175, 198, 30),
    Check("Black", false).At(290, 265, 60, 10),
    Check("White", false).At(356, 265, 60, 10),
    Check("Thick", false).At(290, 290, 60, 10),
    Group("Scratches", 1).At(280, 160, 134, 155),
};
// One name for each line of kPresets, 24 in both, paired by position: index 10 is Oldie here and
// there. The same preset number is used to ask for the name and for the values, so an insertion in
// one list alone would give the later presets their neighbour's name.
constexpr const char* kPresetNames[] = {"Bleached", "Blue", "Burnt", "Dark Flickering", "Deep Purple", "Film Noir", "Fire Light", "Fog", "Night Vision", "Nightmare", "Oldie", "Olive", "Red", "Reset To None", "Saturated Glare", "Sci Fi Explosion", "Sci Fi Future", "Seattle", "Storm Footage", "Super 8", "Ultraviolet", "Very Old Footage", "Wholesome Warmth", "Worn Color Print"};
// Short names that keep a preset on one line. film_maps.h has MapEntry constants also called kOn
// and kOff; inside this unnamed namespace the PresetCell ones declared here are found first. A
// cell's place in its line is its row number in kParams, so in Oldie cell 9 is saturation -100,
// cells 21 and 22 are density 47 and depth 33.5, and cell 23 switches black scratches on. The
// eight group cells have to stay in place, or the values after them would land on the wrong rows.
constexpr PresetCell kOn = kOnCell, kOff = kOffCell, kG = kGroupCell;
// Group columns hold kG; the others: Y jitter, X jitter, flicker, speed | tint colour, tint, saturation,
// brightness, contrast, gamma, diffuse | grain, spots, style | density, depth, black, white, thick.
constexpr PresetCell kPresets[][27] = {
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(255, 255, 255), V(44), V(-53), V(10), V(-34), V(81.5f), V(34.5f), kG, kG, V(42), V(0), Item(1), kG, kG, V(35.5f), V(28.5f), kOff, kOn, kOff, kG},  // Bleached
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(0, 128, 255), V(93), V(-100), V(27), V(-6), V(100), V(44.5f), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOn, kOn, kOn, kG},  // Blue
    {kG, V(0), V(0), V(5), V(17.5f), kG, kG, Rgb(251, 186, 70), V(96), V(-65), V(7), V(41), V(75), V(48.5f), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Burnt
    {kG, V(0), V(0), V(24), V(99.5f), kG, kG, Rgb(122, 194, 207), V(30), V(-58), V(-100), V(100), V(51), V(79), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Dark Flickering
    {kG, V(0), V(0), V(6.5f), V(22.5f), kG, kG, Rgb(128, 0, 128), V(79), V(-66), V(-13), V(0), V(64), V(65), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Deep Purple
    {kG, V(0), V(0), V(10.5f), V(12), kG, kG, Rgb(0, 123, 255), V(-1), V(-100), V(-29), V(58), V(100), V(85), kG, kG, V(15), V(21.5f), Item(1), kG, kG, V(9), V(13), kOff, kOff, kOff, kG},  // Film Noir
    {kG, V(0), V(0), V(27.5f), V(44.5f), kG, kG, Rgb(237, 164, 82), V(100), V(0), V(-55), V(0), V(66), V(22.5f), kG, kG, V(0), V(0), Item(1), kG, kG, V(17.5f), V(26.5f), kOff, kOff, kOff, kG},  // Fire Light
    {kG, V(0), V(0), V(28), V(6.5f), kG, kG, Rgb(255, 255, 255), V(0), V(-42), V(48), V(-100), V(0), V(28.5f), kG, kG, V(26), V(0), Item(3), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Fog
    {kG, V(0), V(0), V(23), V(12.5f), kG, kG, Rgb(0, 255, 0), V(100), V(-100), V(-61), V(-55), V(68), V(0), kG, kG, V(16), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Night Vision
    {kG, V(0), V(0), V(59.5f), V(100), kG, kG, Rgb(122, 194, 207), V(100), V(100), V(-70), V(100), V(100), V(0), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Nightmare
    {kG, V(2.1f), V(2.4f), V(0), V(0), kG, kG, Rgb(0, 123, 255), V(-44), V(-100), V(0), V(0), V(100), V(12.5f), kG, kG, V(22), V(49.5f), Item(1), kG, kG, V(47), V(33.5f), kOn, kOff, kOff, kG},  // Oldie
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(182, 202, 38), V(93), V(-100), V(27), V(-6), V(100), V(44.5f), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOn, kOn, kOn, kG},  // Olive
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(255, 0, 0), V(93), V(-100), V(27), V(-6), V(69.5f), V(44.5f), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOn, kOn, kOn, kG},  // Red
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(255, 255, 255), V(0), V(0), V(0), V(0), V(0), V(0), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Reset To None
    {kG, V(0), V(0), V(19.5f), V(15.5f), kG, kG, Rgb(251, 186, 70), V(-100), V(100), V(46), V(100), V(100), V(43), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Saturated Glare
    {kG, V(10), V(4.3f), V(84.5f), V(59.5f), kG, kG, Rgb(0, 0, 0), V(-100), V(-100), V(0), V(-26), V(60.5f), V(0), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Sci Fi Explosion
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(122, 194, 207), V(100), V(-51), V(-23), V(17), V(71), V(71.5f), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Sci Fi Future
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(198, 171, 121), V(-100), V(-62), V(-29), V(-86), V(47), V(47), kG, kG, V(0), V(0), Item(1), kG, kG, V(100), V(20), kOff, kOn, kOff, kG},  // Seattle
    {kG, V(1.9f), V(2), V(100), V(72.5f), kG, kG, Rgb(147, 193, 252), V(53), V(10), V(0), V(-47), V(17.5f), V(41.5f), kG, kG, V(56), V(0), Item(4), kG, kG, V(41), V(42.5f), kOff, kOn, kOff, kG},  // Storm Footage
    {kG, V(0.6f), V(0.25f), V(10), V(7.5f), kG, kG, Rgb(230, 143, 57), V(31), V(20), V(-31), V(25), V(63.5f), V(19), kG, kG, V(30), V(41.5f), Item(2), kG, kG, V(27), V(36.5f), kOff, kOff, kOn, kG},  // Super 8
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(255, 255, 0), V(-100), V(17), V(-25), V(-79), V(97), V(37), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Ultraviolet
    {kG, V(1.9f), V(1.2f), V(34), V(27), kG, kG, Rgb(0, 104, 255), V(-100), V(-100), V(-19), V(100), V(100), V(100), kG, kG, V(10), V(55), Item(1), kG, kG, V(27), V(50.5f), kOff, kOff, kOn, kG},  // Very Old Footage
    {kG, V(0), V(0), V(0), V(0), kG, kG, Rgb(251, 186, 70), V(35), V(30), V(0), V(-9), V(50), V(0), kG, kG, V(0), V(0), Item(1), kG, kG, V(0), V(0), kOff, kOff, kOff, kG},  // Wholesome Warmth
    {kG, V(1.25f), V(1.1f), V(15), V(11.5f), kG, kG, Rgb(255, 255, 255), V(0), V(-68), V(0), V(0), V(0), V(0), kG, kG, V(21.5f), V(94), Item(1), kG, kG, V(40), V(60.5f), kOn, kOn, kOn, kG},  // Worn Color Print
};
// The cells are on the ranges the sliders show, so changing a Range in kParams also changes what
// the preset numbers mean. Grain style reaches the pipeline as an item index, which CRsFX_Menu
// looks up in its own list, where index 4 is style 2004. The items offered on this panel therefore
// have to stand in the registry's order.
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
// Joins rows, names and cells into the one record that FilmEffect reads for the filter's name, its
// parameter descriptions and its presets. It is built from the arrays above, so it comes last.
constexpr EffectTable kTable{.name = "Film Pro", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

// Gives the table out by reference: it is constant and exists once, so the filter objects can
// share it without a lock.
const EffectTable& CFilmLook::Table() { return kTable; }

}  // namespace effectlib::cinelka
