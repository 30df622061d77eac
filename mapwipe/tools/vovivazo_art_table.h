// The pictures of Vovivazo drawn at build time (by mapfx/vedazaz/tools/vedazaz_art
// with the table name "vovivazo"): the vesker picker's buttons, the key LED
// strip, and the cursors and the icon of the controls (the map-driven marks). Sizes are the ones the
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
    {243, Art::PresetButton,        27,  20, "C"},       // centre
    {246, Art::PresetPressed,       27,  20, "C"},
    {245, Art::PresetButton,        27,  20, "0"},       // clear rotation
    {248, Art::PresetPressed,       27,  20, "0"},
    {249, Art::SwitchOff,           27,  20, "H"},       // flip horizontal
    {250, Art::SwitchOn,            27,  20, "H"},
    {251, Art::SwitchOff,           27,  20, "V"},       // flip vertical
    {254, Art::SwitchOn,            27,  20, "V"},
    {255, Art::SwitchOff,           27,  20, "I"},       // invert
    {252, Art::SwitchOn,            27,  20, "I"},
    // editor window: the bottom row, undo and redo, the tips' buttons
    {296, Art::PresetButton,        30,  28, "OK"},      // apply
    {325, Art::PresetPressed,       30,  28, "OK"},
    {297, Art::PresetButton,        24,  28, "X"},       // cancel
    {321, Art::PresetPressed,       24,  28, "X"},
    {298, Art::PresetButton,        24,  28, "L"},       // load
    {323, Art::PresetPressed,       24,  28, "L"},
    {299, Art::PresetButton,        24,  28, "S"},       // save
    {324, Art::PresetPressed,       24,  28, "S"},
    {300, Art::PresetButton,        24,  28, "C"},       // clear
    {322, Art::PresetPressed,       24,  28, "C"},
    {301, Art::Title,               92,  28, "Vovivazo"},  // logo
    {338, Art::Band,               239,  28, "Gradient wipe"},
    {363, Art::PresetButton,        15,  15, "Un"},      // undo
    {364, Art::PresetPressed,       15,  15, "Un"},
    {367, Art::ButtonDisabled,      15,  15, "Un"},
    {365, Art::PresetButton,        15,  15, "Re"},      // redo, next tip
    {366, Art::PresetPressed,       15,  15, "Re"},
    {368, Art::ButtonDisabled,      15,  15, "Re"},
    {291, Art::PresetButton,        15,  15, "?"},       // more info
    {292, Art::PresetPressed,       15,  15, "?"},
    // host panel: product, Options and Load Saved Settings (up, down), the information picture
    {398, Art::PresetButton,       130,  29, "Vovivazo 2.5"},
    {406, Art::PresetPressed,      130,  29, "Vovivazo 2.5"},
    {399, Art::PresetButton,        52,  29, "Options"},
    {402, Art::PresetPressed,       52,  29, "Options"},
    {400, Art::PresetButton,        95,  29, "Load Settings"},
    {403, Art::PresetPressed,       95,  29, "Load Settings"},
    {404, Art::Title,              281,  83, "Click Options to edit the wipe"},
    {405, Art::Title,              281,  83, "Click Options to edit this event"},
};

// The controls' icon and cursors: the map-driven controls' marks.
inline constexpr vedazaz_art::MarkRow kMarks[] = {
    // id  mark                       cursor size hot x, y
    {120, vedazaz_art::Mark::ResetIcon,  false, 16,  0,  0},
    {329, vedazaz_art::Mark::Eyedropper, true,  32,  3, 28},
    {105, vedazaz_art::Mark::Turn,       true,  32, 15, 15},
    {283, vedazaz_art::Mark::Drag,       true,  32, 15, 15},
};
// clang-format on

}  // namespace vovivazo_art
