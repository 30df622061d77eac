// The pictures of Vovivazo drawn at build time (by mapfx/vedazaz/tools/vedazaz_art
// with the table name "vovivazo"): the vesker picker's buttons, the key LED
// strip, and the cursors and the icon of the controls. Sizes are the ones the
// controls lay out; the name button (417, 418) leaves its middle free for the
// file name written at (98, 26).
#pragma once

#include "mapfx/vedazaz/tools/vedazaz_art_table.h"

namespace vovivazo_art {

using vedazaz_art::Art;
using vedazaz_art::ArtRow;

// clang-format off
inline constexpr ArtRow kArt[] = {
    // id  art                   width height text
    {225, Art::LedStrip,            48, 128, nullptr},
    {417, Art::PresetButton,       161,  36, ""},        // name button
    {418, Art::PresetPressed,      161,  36, ""},
    {423, Art::PresetButton,       132,  16, "Recent"},
    {421, Art::SwitchOff,           13,  16, "A"},       // auto adjust
    {422, Art::SwitchOn,            13,  16, "A"},
    {419, Art::SwitchOff,           14,  16, "F"},       // size fits rotation
    {420, Art::SwitchOn,            14,  16, "F"},
    {243, Art::PresetButton,        27,  20, "+"},       // centre
    {246, Art::PresetPressed,       27,  20, "+"},
    {245, Art::PresetButton,        27,  20, "0"},       // clear rotation
    {248, Art::PresetPressed,       27,  20, "0"},
    {249, Art::SwitchOff,           27,  20, "H"},       // flip horizontal
    {250, Art::SwitchOn,            27,  20, "H"},
    {251, Art::SwitchOff,           27,  20, "V"},       // flip vertical
    {254, Art::SwitchOn,            27,  20, "V"},
    {255, Art::SwitchOff,           27,  20, "I"},       // invert
    {252, Art::SwitchOn,            27,  20, "I"},
};

// Cursors (hot spot in the middle) and icons: 32 x 32, magenta transparent.
inline constexpr ArtRow kCursors[] = {
    {105, Art::Pointer,             32,  32, "R"},       // rotate the vesker
    {283, Art::Pointer,             32,  32, "<>"},      // drag a gradient marker
    {329, Art::Pointer,             32,  32, "P"},       // pick a screen colour
};
inline constexpr ArtRow kIcons[] = {
    {120, Art::Pointer,             16,  16, nullptr},   // reset the offset
};
// clang-format on

}  // namespace vovivazo_art
