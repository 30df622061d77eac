// Old film: grain, dust spots and scratches.
#include "effectlib/film/filters.h"

namespace effectlib::cinelka {

namespace {

// The two Group entries enclose the scratch controls and share one label and rectangle. They count
// as parameters too, so a preset row has eleven cells, with kG in the fifth and the last.
constexpr ParamSpec kParams[] = {
    Slider("Grain").Range(0, 100).Shown(0).At(0, 0, 0, 0),
    Menu("Grain style", kGrainStyleItems, 1).At(66, 0, 80, 50),
    Check("Best signal", false).At(66, 55, 80, 0),
    Slider("Spots").Range(0, 100).Shown(0).At(165, 0, 0, 0),
    Group("Scratches", 0).At(0, 90, 212, 105),
    Slider("Density").Range(0, 100).Shown(0).At(11, 105, 0, 0),
    Slider("Depth").Range(0, 100).Shown(0).At(77, 105, 0, 0),
    Check("Black", true).At(143, 105, 60, 0),
    Check("White", true).At(143, 130, 60, 0),
    Check("Thick", true).At(143, 155, 60, 0),
    Group("Scratches", 1).At(0, 90, 212, 105),
};
constexpr const char* kPresetNames[] = {"Aged", "Bleached", "Dirty", "Mostly Dirt", "Reset To None", "Shredded",
                                        "Snowy", "Water Damage"};
// Short aliases keep the rows below aligned in columns.
constexpr PresetCell kOn = kOnCell, kOff = kOffCell, kG = kGroupCell;
// Rows pair with kPresetNames by position. Menu cells use Item with the item number, sliders V
// with the displayed value. Reset To None is not the same as the defaults: it clears Black, White
// and Thick, which kParams starts checked.
constexpr PresetCell kPresets[][11] = {
    // grain   style    best  spots       group density  depth     black white thick group
    {V(33),    Item(2), kOff, V(48.5f), kG, V(20),    V(60.5f), kOn,  kOn,  kOff, kG},  // Aged
    {V(61),    Item(1), kOff, V(98),    kG, V(34),    V(87),    kOff, kOn,  kOn,  kG},  // Bleached
    {V(22),    Item(1), kOff, V(100),   kG, V(24),    V(65.5f), kOn,  kOn,  kOn,  kG},  // Dirty
    {V(7),     Item(1), kOff, V(100),   kG, V(29.5f), V(24.5f), kOff, kOn,  kOff, kG},  // Mostly Dirt
    {V(0),     Item(1), kOff, V(0),     kG, V(0),     V(0),     kOff, kOff, kOff, kG},  // Reset To None
    {V(31.5f), Item(1), kOff, V(39.5f), kG, V(100),   V(100),   kOn,  kOn,  kOn,  kG},  // Shredded
    {V(66.5f), Item(2), kOff, V(0),     kG, V(0),     V(0),     kOff, kOff, kOff, kG},  // Snowy
    {V(89),    Item(0), kOn,  V(74.5f), kG, V(38.5f), V(42.5f), kOn,  kOff, kOff, kG},  // Water Damage
};
// The slider cells above are on the 0 to 100 scale, hence Units::kShown.
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "Old Film", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

// Hands out the one constant table; it is not a copy.
const EffectTable& CFilmDamage::Table() { return kTable; }

}  // namespace effectlib::cinelka
