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
    // control layout and section tab dialog: section headers with their preset button, label
    // pictures, captions, the Prefs pane's headings and the tab dialog's hidden button
    {233, Art::Title,              219,  18, "Softness"},
    {234, Art::Title,              219,  18, "Texture"},
    {231, Art::Title,              219,  18, "Border"},
    {232, Art::Title,              219,  18, "Shadow"},
    {230, Art::Title,              219,  18, "Bevel / Ripple"},
    {348, Art::Title,              219,  18, "PIP"},
    {346, Art::PresetButton,        20,  18, "..."},    // section preset menu
    {347, Art::PresetPressed,       20,  18, "..."},
    {414, Art::Caption,             34,  17, "Raw"},
    {268, Art::Caption,             54,  18, "Standard"},
    {269, Art::Caption,             54,  18, "All Edges"},
    {270, Art::Caption,             54,  18, "Type 1"},
    {271, Art::Caption,             54,  18, "Type 2"},
    {272, Art::Caption,             54,  18, "Lite"},
    {273, Art::Caption,             54,  18, "Angle"},
    {274, Art::Caption,             54,  18, "Softness"},
    {275, Art::Caption,             54,  18, "Waveform"},
    {276, Art::Caption,             54,  18, "Displace"},
    {277, Art::Caption,             54,  18, "Opacity"},
    {278, Art::Caption,             54,  18, "Amount"},
    {279, Art::Caption,             54,  18, "X Size"},
    {280, Art::Caption,             54,  18, "Y Size"},
    {281, Art::Caption,             54,  18, "Density"},
    {282, Art::Caption,             54,  18, "Speed"},
    {284, Art::Caption,             54,  18, "Color"},
    {285, Art::Caption,             54,  18, "Lite Type"},
    {286, Art::Caption,             54,  18, "Type"},
    {287, Art::Caption,             54,  18, "X"},
    {288, Art::Caption,             54,  18, "Y"},
    {343, Art::Caption,             54,  18, "Size"},
    {344, Art::Caption,             54,  18, "X"},
    {345, Art::Caption,             54,  18, "Y"},
    {382, Art::Caption,             54,  18, "Mode"},
    {424, Art::Band,               205,  18, "Mask"},
    {349, Art::Band,               205,  18, "Image"},
    {379, Art::Band,               197,  12, "Preview"},
    {380, Art::Band,               197,  12, "Render"},
    {381, Art::Band,               197,  12, "Host Window"},
    {293, Art::PresetButton,        15,  15, "H"},
    // placement preview and transport bar
    {333, Art::SwitchOff,           32,  20, "Img"},     // set button (hidden)
    {334, Art::SwitchOn,            32,  20, "Img"},
    {356, Art::Transport,           28,  17, "previous"},
    {357, Art::TransportPressed,    28,  17, "previous"},
    {358, Art::Transport,           28,  17, "next"},
    {359, Art::TransportPressed,    28,  17, "next"},
    {360, Art::Transport,           28,  17, "play"},
    {361, Art::TransportPressed,    28,  17, "play"},
    {369, Art::Transport,           28,  17, "first"},
    {370, Art::TransportPressed,    28,  17, "first"},
    {371, Art::Transport,           29,  17, "last"},
    {372, Art::TransportPressed,    29,  17, "last"},
    // keyframe graph pane: parameter button, key buttons (up, then pressed), presets, the hidden button,
    // and the curve preset picker's title and its 18 cells by result
    {235, Art::Title,              250,  20, "Keyframes"},
    {256, Art::PresetButton,        22,  20, "Add"},
    {257, Art::PresetButton,        22,  20, "Del"},
    {258, Art::PresetButton,        22,  20, "Nxt"},
    {259, Art::PresetButton,        22,  20, "Prv"},
    {260, Art::PresetButton,        22,  20, "End"},
    {261, Art::PresetButton,        22,  20, "1st"},
    {262, Art::PresetPressed,       22,  20, "Add"},
    {263, Art::PresetPressed,       22,  20, "Del"},
    {264, Art::PresetPressed,       22,  20, "Prv"},
    {265, Art::PresetPressed,       22,  20, "1st"},
    {266, Art::PresetPressed,       22,  20, "Nxt"},
    {267, Art::PresetPressed,       22,  20, "End"},
    {302, Art::PresetButton,        30,  20, "Crv"},
    {303, Art::PresetPressed,       30,  20, "Crv"},
    {339, Art::PresetButton,        14,  20, "Z"},
    {340, Art::PresetPressed,       14,  20, "Z"},
    {320, Art::Caption,             90,  13, "Curve Presets"},
    {306, Art::Curve,               30,  20, "1"},
    {308, Art::Curve,               30,  20, "2"},
    {309, Art::Curve,               30,  20, "3"},
    {310, Art::Curve,               30,  20, "4"},
    {311, Art::Curve,               30,  20, "5"},
    {312, Art::Curve,               30,  20, "6"},
    {313, Art::Curve,               30,  20, "7"},
    {314, Art::Curve,               30,  20, "8"},
    {315, Art::Curve,               30,  20, "9"},
    {316, Art::Curve,               30,  20, "10"},
    {317, Art::Curve,               30,  20, "11"},
    {318, Art::Curve,               30,  20, "12"},
    {319, Art::Curve,               30,  20, "13"},
    {387, Art::Curve,               30,  20, "14"},
    {384, Art::Curve,               30,  20, "15"},
    {385, Art::Curve,               30,  20, "16"},
    {386, Art::Curve,               30,  20, "17"},
    {383, Art::Curve,               30,  20, "18"},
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
    {291, Art::PresetButton,        15,  15, "2"},       // the tab dialog's dual pane; the editor's hidden More Info
    {292, Art::PresetPressed,       15,  15, "2"},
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
    // control layout: the preview's zoom button
    {304, vedazaz_art::Mark::Zoom,       false, 32,  0,  0},
    // keyframe graph pane: the zoom rectangle's cursor
    {353, vedazaz_art::Mark::Zoom,       true,  32, 11, 11},
};
// clang-format on

}  // namespace vovivazo_art
