// Film colour grading: tint, saturation, brightness, contrast, film gamma
// and the diffuse glow.
#include "effectlib/film/filters.h"

namespace effectlib::cinelka {

namespace {

// The seven entries fix the column order of kPresets: adding, removing or moving one means the
// same change in each preset row. Shown gives a default on the displayed scale of Range, not a
// stored 0 to 1 value. Tint amount, saturation, brightness and contrast have 0 in the middle of
// their range, whereas film gamma and diffuse start at 0.
constexpr ParamSpec kParams[] = {
    Colour("Tint color", 0x000000).At(0, 0, 198, 30),
    Slider("Tint amount").Range(-100, 100).Shown(0).At(66, 0, 198, 30),
    Slider("Saturation").Range(-100, 100).Shown(0).At(132, 0, 198, 30),
    Slider("Brightness").Range(-100, 100).Shown(0).At(0, 90, 198, 30),
    Slider("Contrast").Range(-100, 100).Shown(0).At(66, 90, 198, 30),
    Slider("Film gamma").Range(0, 100).Shown(0).At(132, 90, 198, 30),
    Slider("Diffuse").Range(0, 100).Shown(0).At(198, 90, 198, 30),
};
// The names run alphabetically, ignoring case, and are matched to kPresets by position. A name
// inserted here needs its row at the same place, or the later names would each get a neighbour's
// settings.
constexpr const char* kPresetNames[] = {"black N White", "Bleached", "Bright Colors", "Cafe", "Cool", "Diffuse",
    "Earth", "Ektachrome", "Faded", "Film Noir", "Flourescent Light", "Godmother", "Heat", "Ice", "Kodachrome",
    "Misery", "Moonlight", "Night", "Pink Tone", "Posterize", "Reset To None", "Rust", "Saturated Colors",
    "Scalding Hot", "Sci Fi Future", "Sepia", "Smoggy Day", "Sodium Lights", "Warm", "Washed Out"};
// Slider cells are in displayed units and must stay within the ranges in kParams, so a negative
// number fits the four middle columns but not gamma or diffuse. Reset To None puts the sliders at
// their defaults of 0, yet its tint colour is white where the default is black.
constexpr PresetCell kPresets[][7] = {
    // tint colour          tint     saturation brightness contrast gamma     diffuse
    {Rgb(0, 0, 0),       V(0),    V(-100),  V(0),     V(0),    V(100),   V(0)},      // black N White
    {Rgb(255, 255, 255), V(49),   V(-57),   V(11),    V(-23),  V(85),    V(32.5f)},  // Bleached
    {Rgb(164, 112, 2),   V(0),    V(61),    V(0),     V(0),    V(84.5f), V(0)},      // Bright Colors
    {Rgb(111, 123, 234), V(34),   V(39),    V(13),    V(0),    V(43.5f), V(38.5f)},  // Cafe
    {Rgb(52, 115, 133),  V(96),   V(-36),   V(0),     V(-10),  V(15.5f), V(4)},      // Cool
    {Rgb(235, 167, 92),  V(0),    V(0),     V(-10),   V(0),    V(21.5f), V(100)},    // Diffuse
    {Rgb(164, 112, 2),   V(51),   V(-52),   V(0),     V(0),    V(58),    V(16)},     // Earth
    {Rgb(235, 167, 92),  V(-84),  V(-8),    V(0),     V(-19),  V(52),    V(22.5f)},  // Ektachrome
    {Rgb(82, 136, 163),  V(0),    V(-74),   V(15),    V(-100), V(100),   V(15)},     // Faded
    {Rgb(164, 112, 2),   V(40),   V(-100),  V(-35),   V(44),   V(100),   V(61)},     // Film Noir
    {Rgb(111, 234, 141), V(100),  V(-6),    V(0),     V(0),    V(25.5f), V(14)},     // Flourescent Light
    {Rgb(215, 166, 113), V(66),   V(-16),   V(-19),   V(-10),  V(80.5f), V(12)},     // Godmother
    {Rgb(255, 74, 74),   V(100),  V(56),    V(-100),  V(-63),  V(100),   V(100)},    // Heat
    {Rgb(255, 0, 0),     V(-51),  V(-31),   V(-13),   V(26),   V(43.5f), V(56)},     // Ice
    {Rgb(235, 167, 92),  V(36),   V(9),     V(0),     V(-19),  V(63),    V(0)},      // Kodachrome
    {Rgb(0, 128, 128),   V(100),  V(-13),   V(-18),   V(-52),  V(20.5f), V(46)},     // Misery
    {Rgb(82, 136, 163),  V(100),  V(-85),   V(-56),   V(49),   V(100),   V(76)},     // Moonlight
    {Rgb(7, 142, 252),   V(47),   V(-83),   V(-45),   V(10),   V(100),   V(22.5f)},  // Night
    {Rgb(209, 46, 197),  V(49),   V(8),     V(11),    V(-23),  V(0),     V(0)},      // Pink Tone
    {Rgb(82, 136, 163),  V(100),  V(100),   V(0),     V(100),  V(100),   V(0)},      // Posterize
    {Rgb(255, 255, 255), V(0),    V(0),     V(0),     V(0),    V(0),     V(0)},      // Reset To None
    {Rgb(228, 122, 27),  V(46),   V(-31),   V(-13),   V(26),   V(43.5f), V(36)},     // Rust
    {Rgb(82, 136, 163),  V(-100), V(100),   V(-5),    V(-100), V(100),   V(2.5f)},   // Saturated Colors
    {Rgb(203, 66, 41),   V(100),  V(91),    V(0),     V(6),    V(100),   V(0)},      // Scalding Hot
    {Rgb(153, 207, 225), V(100),  V(-50),   V(-23),   V(16),   V(72.5f), V(73)},     // Sci Fi Future
    {Rgb(164, 112, 2),   V(100),  V(-100),  V(0),     V(0),    V(44),    V(0)},      // Sepia
    {Rgb(190, 174, 137), V(100),  V(-43),   V(0),     V(-81),  V(9.5f),  V(0)},      // Smoggy Day
    {Rgb(249, 187, 0),   V(100),  V(-100),  V(-13),   V(61),   V(38),    V(0)},      // Sodium Lights
    {Rgb(111, 123, 234), V(-100), V(39),    V(8),     V(0),    V(0),     V(14)},     // Warm
    {Rgb(232, 243, 244), V(100),  V(-28),   V(52),    V(80),   V(100),   V(0)},      // Washed Out
};
// Units::kShown has to match the way the rows are written. A saturation cell of -100 means the low
// end of that slider and 100 the high end; the vortex table, written in stored units from 0 to 1,
// passes no such argument.
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
// Designated initializers must follow the order in which EffectTable declares its members.
constexpr EffectTable kTable{.name = "Film Color Grading", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

// The table is a constant with static storage, so the reference stays valid for the life of the
// program and the caller has nothing to free.
const EffectTable& CFilmColor::Table() { return kTable; }

}  // namespace effectlib::cinelka
