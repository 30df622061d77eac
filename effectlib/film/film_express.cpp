// Special film: one jitter row for both directions, one scratches row for
// density and depth (black, white and thick scratches), flicker at six
// changes a second.
#include "effectlib/film/filters.h"

namespace effectlib::cinelka {

namespace {

// The express column of kFilmMaps names these rows by position, group rows included: Jitter is row
// 1, Tint color row 5, Scratches row 13. Adding or moving a row shifts the ones after it, and both
// that column and the kPresets lines have to follow.
constexpr ParamSpec kParams[] = {
    Group("Camera", 0).At(0, 0, 66, 190),
    Slider("Jitter").Range(0, 10).Shown(0).At(9, 15, 0, 0),
    Slider("Flicker").Range(0, 100).Shown(0).At(9, 105, 0, 0),
    Group("Camera", 1).At(0, 0, 66, 190),
    Group("Color grading", 0).At(77, 0, 132, 190),
    Colour("Tint color", 0x000000).At(85, 15, 0, 0),
    Slider("Tint amount").Range(-100, 100).Shown(0).At(151, 15, 0, 0),
    Slider("Saturation").Range(-100, 100).Shown(0).At(85, 105, 0, 0),
    Slider("Film gamma").Range(0, 100).Shown(0).At(151, 105, 0, 0),
    Group("Color grading", 1).At(77, 0, 132, 190),
    Group("Damage", 0).At(0, 195, 209, 105),
    Slider("Grain").Range(0, 100).Shown(0).At(9, 210, 0, 0),
    Slider("Spots").Range(0, 100).Shown(0).At(80, 210, 0, 0),
    Slider("Scratches").Range(0, 100).Shown(0).At(151, 210, 0, 0),
    Group("Damage", 1).At(0, 195, 209, 105),
};
// Paired with kPresets by position: index 4 is Horror Movie in both, so a name and its line of
// cells have to move together.
constexpr const char* kPresetNames[] = {"60's Memories", "Green Dream", "Hades", "Home Movie", "Horror Movie",
    "Newsreel", "Old Film", "Reset To None", "Unusable", "Violence", "Vivid"};
constexpr PresetCell kG = kGroupCell;
// Each line holds one cell per kParams row, 15 with the group rows, in the same order. Numbers are
// on the ranges the sliders show: Hades has jitter 1.9 on 0..10 and saturation -36 on -100..100.
constexpr PresetCell kPresets[][15] = {
    //    jitter    flicker         tint colour              tint     sat.     gamma             grain     spots     scratches
    {kG, V(3),     V(17.5f), kG, kG, Rgb(255, 255, 128), V(53),   V(27),   V(61.5f), kG, kG, V(9),     V(26),    V(20),    kG},  // 60's Memories
    {kG, V(0),     V(20),    kG, kG, Rgb(128, 255, 0),   V(100),  V(100),  V(34),    kG, kG, V(0),     V(0),     V(0),     kG},  // Green Dream
    {kG, V(1.9f),  V(84),    kG, kG, Rgb(232, 85, 85),   V(100),  V(-36),  V(77.5f), kG, kG, V(10.5f), V(36),    V(0),     kG},  // Hades
    {kG, V(1.8f),  V(11.5f), kG, kG, Rgb(204, 220, 240), V(35),   V(-47),  V(62.5f), kG, kG, V(28.5f), V(56),    V(36.5f), kG},  // Home Movie
    {kG, V(2.25f), V(33),    kG, kG, Rgb(255, 255, 128), V(-54),  V(-65),  V(100),   kG, kG, V(33),    V(0),     V(0),     kG},  // Horror Movie
    {kG, V(4.95f), V(47),    kG, kG, Rgb(0, 137, 255),   V(-54),  V(-100), V(86.5f), kG, kG, V(39.5f), V(71.5f), V(81.5f), kG},  // Newsreel
    {kG, V(2.85f), V(29.5f), kG, kG, Rgb(0, 137, 255),   V(-100), V(-100), V(86.5f), kG, kG, V(26),    V(35.5f), V(56.5f), kG},  // Old Film
    {kG, V(0),     V(0),     kG, kG, Rgb(255, 255, 255), V(0),    V(0),    V(0),     kG, kG, V(0),     V(0),     V(0),     kG},  // Reset To None
    {kG, V(10),    V(85),    kG, kG, Rgb(232, 85, 85),   V(0),    V(0),    V(0),     kG, kG, V(93.5f), V(100),   V(100),   kG},  // Unusable
    {kG, V(10),    V(0),     kG, kG, Rgb(232, 85, 85),   V(0),    V(0),    V(0),     kG, kG, V(0),     V(0),     V(0),     kG},  // Violence
    {kG, V(0),     V(0),     kG, kG, Rgb(204, 220, 240), V(23),   V(100),  V(98.5f), kG, kG, V(0),     V(0),     V(0),     kG},  // Vivid
};
// Computed at compile time from the rows and the presets together, so it has to stand after both.
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "Special Film", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

// The table and the name literal it points to have static storage, so the pointer
// FilmEffect::GetName hands out outlives the filter object.
const EffectTable& CFilmExpress::Table() { return kTable; }

}  // namespace effectlib::cinelka
