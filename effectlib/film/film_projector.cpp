// Film camera: camera jitter with a border colour, and flicker.
#include "effectlib/film/filters.h"

namespace effectlib::cinelka {

namespace {

constexpr ParamSpec kParams[] = {
    Slider("Y jitter").Range(0, 10).Shown(0).At(0, 0, 0, 0),
    Slider("X jitter").Range(0, 10).Shown(0).At(66, 0, 0, 0),
    Colour("Border", 0x000000).At(132, 0, 0, 0),
    Slider("Flicker").Range(0, 100).Shown(0).At(0, 90, 0, 0),
    Slider("Flicker speed").Range(0, 100).Shown(0).At(66, 90, 0, 0),
};
constexpr const char* kPresetNames[] = {"Earthquake!", "Electrical Storm", "Fire Light", "Hand Cranked Camera",
    "Newsreel from the War Front", "Reset To None", "Slight Camera Shake", "Train Ride"};
constexpr PresetCell kPresets[][5] = {
    // Y jitter X jitter  border               flicker   speed
    {V(10),    V(10),    Rgb(0, 0, 0),        V(61.5f), V(19.5f)},  // Earthquake!
    {V(0.6f),  V(0.65f), Rgb(0, 0, 0),        V(75),    V(97)},     // Electrical Storm
    {V(0),     V(0),     Rgb(192, 192, 192),  V(30.5f), V(26)},     // Fire Light
    {V(2.6f),  V(2.95f), Rgb(0, 0, 0),        V(61.5f), V(19.5f)},  // Hand Cranked Camera
    {V(10),    V(10),    Rgb(0, 0, 0),        V(61.5f), V(19.5f)},  // Newsreel from the War Front
    {V(0),     V(0),     Rgb(0, 0, 0),        V(0),     V(0)},      // Reset To None
    {V(0.55f), V(0.45f), Rgb(0, 0, 0),        V(9.5f),  V(67)},     // Slight Camera Shake
    {V(0.6f),  V(4.9f),  Rgb(0, 0, 0),        V(29),    V(14)},     // Train Ride
};
constexpr auto kCells = PresetCells(kParams, kPresets, Units::kShown);
constexpr EffectTable kTable{.name = "Film Camera", .flags = kFlagFilter, .params = Params(kParams),
                             .presets = Presets(kPresetNames, kCells)};

}  // namespace

const EffectTable& CFilmProjector::Table() { return kTable; }

}  // namespace effectlib::cinelka
