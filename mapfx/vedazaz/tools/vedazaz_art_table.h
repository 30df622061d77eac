// The pictures of Vedazaz drawn at build time: one row per bitmap id. A
// caption (54 x 18) or title (183 x 18) id shows one text wherever an effect
// uses it, so each text is chosen to read right in all of them. Effects that
// name new ids add rows here.
#pragma once

namespace vedazaz_art {

enum class Art {
  Caption,        // 54 x 18 name picture of a slider, list or colour button
  Title,          // 183 x 18 section title
  Band,           // 219 x 18 sub-heading across a pane
  LedStrip,       // 225: 14 x 14 cells on magenta, column by state, rows 14 and 42
  CheckOff,       // the check-box pictures (503 off, 502 on)
  CheckOn,
  SwitchOff,      // the keyframes switch (410 off, 411 on)
  SwitchOn,
  PresetButton,   // the section preset button (346 normal, 347 pressed)
  PresetPressed,
  Rule,           // the separator line, teal showing as the button face
  FramePicture,   // DizaRozir's frame diagram
  Transport,      // a transport button: the text names its symbol (first, previous, next, play, last)
  TransportPressed,
  ButtonDisabled, // a button face with grey text
  Scene,          // a "TEXTURE" sample picture: a generated landscape, the text as a title
  Curve,          // a preset picker cell: the keys of the curve preset the text names ("1" .. "18")
};

struct ArtRow {
  int id;
  Art art;
  int width, height;
  const char* text;
};


// clang-format off
inline constexpr ArtRow kArt[] = {
    // id  art             width height text
    {225, Art::LedStrip,      48, 128, nullptr},
    {346, Art::PresetButton,  36,  18, "Load"},
    {347, Art::PresetPressed, 36,  18, "Load"},
    {381, Art::Rule,         197,   2, nullptr},
    {410, Art::SwitchOff,     54,  17, "Keys"},
    {411, Art::SwitchOn,      54,  17, "Keys"},
    {502, Art::CheckOn,       16,  16, nullptr},
    {503, Art::CheckOff,      16,  16, nullptr},
    {504, Art::FramePicture,  47,  33, nullptr},
    // section titles
    {461, Art::Title,        183,  18, "Displacement"},
    {462, Art::Title,        183,  18, "Light"},
    {463, Art::Title,        183,  18, "Texture"},
    {464, Art::Title,        183,  18, "Warp"},
    {466, Art::Title,        183,  18, "Channel Shift"},
    {467, Art::Title,        183,  18, "Zadure Effect"},
    {468, Art::Title,        183,  18, "Blur"},
    {477, Art::Title,        183,  18, "Delay"},
    {492, Art::Title,        183,  18, "Extras"},
    {505, Art::Title,        183,  18, "Crop"},
    {507, Art::Title,        183,  18, "Freeze"},
    {515, Art::Title,        183,  18, "Shine"},
    {472, Art::Title,        183,  18, "Grain"},
    {475, Art::Title,        183,  18, "Channels"},
    {483, Art::Title,        183,  18, "Posterization"},
    {485, Art::Title,        183,  18, "Border"},
    {489, Art::Title,        183,  18, "Source"},
    {520, Art::Title,        183,  18, "Spatter"},
    // sub-headings
    {465, Art::Band,         219,  18, "Channels"},
    {478, Art::Band,         219,  18, "Reaction"},
    // name pictures
    {429, Art::Caption,       54,  18, "Amount"},
    {430, Art::Caption,       54,  18, "Density"},
    {431, Art::Caption,       54,  18, "Motion"},
    {432, Art::Caption,       54,  18, "X Size"},
    {434, Art::Caption,       54,  18, "Progress"},
    {435, Art::Caption,       54,  18, "Softness"},
    {436, Art::Caption,       54,  18, "Mode"},
    {437, Art::Caption,       54,  18, "Multiplier"},
    {438, Art::Caption,       54,  18, "Blue"},
    {439, Art::Caption,       54,  18, "Green"},
    {448, Art::Caption,       54,  18, "Red"},
    {449, Art::Caption,       54,  18, "Output"},
    {450, Art::Caption,       54,  18, "Input"},
    {451, Art::Caption,       54,  18, "Blur"},
    {452, Art::Caption,       54,  18, "Animate"},
    {453, Art::Caption,       54,  18, "Waves"},
    {454, Art::Caption,       54,  18, "Spread"},
    {455, Art::Caption,       54,  18, "Rotation"},
    {456, Art::Caption,       54,  18, "Height"},
    {457, Art::Caption,       54,  18, "Ramping"},
    {458, Art::Caption,       54,  18, "Intensity"},
    {459, Art::Caption,       54,  18, "Angle"},
    {460, Art::Caption,       54,  18, "Mixer"},
    {469, Art::Caption,       54,  18, "Blur Type"},
    {470, Art::Caption,       54,  18, "Lite Type"},
    {479, Art::Caption,       54,  18, "Light"},
    {480, Art::Caption,       54,  18, "Dark"},
    {486, Art::Caption,       54,  18, "Style"},
    {488, Art::Caption,       54,  18, "Amount"},
    {495, Art::Caption,       54,  18, "Color"},
    {268, Art::Caption,       54,  18, "Level"},
    {433, Art::Caption,       54,  18, "Y Size"},
    {473, Art::Caption,       54,  18, "Location"},
    {474, Art::Caption,       54,  18, "Strength"},
    {476, Art::Caption,       54,  18, "Model"},
    {481, Art::Caption,       54,  18, "Pre-blur"},
    {484, Art::Caption,       54,  18, "Soften"},
    {487, Art::Caption,       54,  18, "Width"},
    {490, Art::Caption,       54,  18, "Add"},
    {491, Art::Caption,       54,  18, "Density"},
    {493, Art::Caption,       54,  18, "Random"},
    {494, Art::Caption,       54,  18, "Seed"},
    {501, Art::Caption,       54,  18, "Source"},
    {506, Art::Caption,       54,  18, "Amount"},
    {508, Art::Caption,       54,  18, "Tempo"},
    {509, Art::Caption,       54,  18, "Hardness"},
    {510, Art::Caption,       54,  18, "Gloss"},
    {511, Art::Caption,       54,  18, "Ambient"},
    {512, Art::Caption,       54,  18, "Shadow"},
    {513, Art::Caption,       54,  18, "Channel"},
    {514, Art::Caption,       54,  18, "Light 2"},
    {516, Art::Caption,       54,  18, "Amount"},
    {518, Art::Caption,       54,  18, "Y Size"},
    {523, Art::Caption,       54,  18, "Fade"},
    // keyframe navigator
    {356, Art::Transport,        28,  17, "previous"},
    {357, Art::TransportPressed, 28,  17, "previous"},
    {358, Art::Transport,        28,  17, "next"},
    {359, Art::TransportPressed, 28,  17, "next"},
    {360, Art::Transport,        28,  17, "play"},
    {361, Art::TransportPressed, 28,  17, "play"},
    {369, Art::Transport,        28,  17, "first"},
    {370, Art::TransportPressed, 28,  17, "first"},
    {371, Art::Transport,        29,  17, "last"},
    {372, Art::TransportPressed, 29,  17, "last"},
    // editor dialogs: the tab dialog's buttons and the settings-file dialog's sample pictures
    {291, Art::PresetButton,  16,  16, "2"},
    {292, Art::PresetPressed, 16,  16, "2"},
    {293, Art::PresetButton,  16,  16, "H"},
    // the preset picker: its title and the 18 curve cells by result
    {320, Art::Caption,       90,  13, "Curve Presets"},
    {306, Art::Curve,         30,  20, "1"},
    {308, Art::Curve,         30,  20, "2"},
    {309, Art::Curve,         30,  20, "3"},
    {310, Art::Curve,         30,  20, "4"},
    {311, Art::Curve,         30,  20, "5"},
    {312, Art::Curve,         30,  20, "6"},
    {313, Art::Curve,         30,  20, "7"},
    {314, Art::Curve,         30,  20, "8"},
    {315, Art::Curve,         30,  20, "9"},
    {316, Art::Curve,         30,  20, "10"},
    {317, Art::Curve,         30,  20, "11"},
    {318, Art::Curve,         30,  20, "12"},
    {319, Art::Curve,         30,  20, "13"},
    {387, Art::Curve,         30,  20, "14"},
    {384, Art::Curve,         30,  20, "15"},
    {385, Art::Curve,         30,  20, "16"},
    {386, Art::Curve,         30,  20, "17"},
    {383, Art::Curve,         30,  20, "18"},
    {427, Art::Scene,        240, 180, nullptr},
    {522, Art::Scene,        240, 180, "Vedazaz"},
    // keyframe graph: selector, key buttons (up, then pressed), curve presets
    {235, Art::Title,        281,  18, "Keyframes"},
    {256, Art::PresetButton,  22,  18, "Add"},
    {257, Art::PresetButton,  22,  18, "Del"},
    {258, Art::PresetButton,  22,  18, "Nxt"},
    {259, Art::PresetButton,  22,  18, "Prv"},
    {260, Art::PresetButton,  23,  18, "End"},
    {261, Art::PresetButton,  22,  18, "1st"},
    {262, Art::PresetPressed, 22,  18, "Add"},
    {263, Art::PresetPressed, 22,  18, "Del"},
    {264, Art::PresetPressed, 22,  18, "Prv"},
    {265, Art::PresetPressed, 22,  18, "1st"},
    {266, Art::PresetPressed, 22,  18, "Nxt"},
    {267, Art::PresetPressed, 23,  18, "End"},
    {302, Art::PresetButton,  29,  18, "Crv"},
    {303, Art::PresetPressed, 29,  18, "Crv"},
    // vesker picker
    {243, Art::PresetButton,  27,  20, "C"},
    {246, Art::PresetPressed, 27,  20, "C"},
    {245, Art::PresetButton,  27,  20, "0"},
    {248, Art::PresetPressed, 27,  20, "0"},
    {249, Art::SwitchOff,     27,  20, "H"},
    {250, Art::SwitchOn,      27,  20, "H"},
    {251, Art::SwitchOff,     27,  20, "V"},
    {254, Art::SwitchOn,      27,  20, "V"},
    {255, Art::SwitchOff,     27,  20, "Inv"},
    {252, Art::SwitchOn,      27,  20, "Inv"},
    {375, Art::SwitchOff,     13,  18, "A"},
    {376, Art::SwitchOn,      13,  18, "A"},
    {377, Art::SwitchOff,     14,  18, "O"},
    {378, Art::SwitchOn,      14,  18, "O"},
    {294, Art::Title,        161,  46, "Zadure"},
    {295, Art::Title,        161,  46, "Zadure"},
    {352, Art::PresetButton, 132,  18, "Recent veskers"},
    // the editor window's bottom row and the host panel
    {296, Art::PresetButton,  30,  24, "OK"},
    {325, Art::PresetPressed, 30,  24, "OK"},
    {297, Art::PresetButton,  24,  24, "X"},
    {321, Art::PresetPressed, 24,  24, "X"},
    {298, Art::PresetButton,  24,  24, "L"},
    {323, Art::PresetPressed, 24,  24, "L"},
    {299, Art::PresetButton,  24,  24, "S"},
    {324, Art::PresetPressed, 24,  24, "S"},
    {300, Art::PresetButton,  24,  24, "C"},
    {322, Art::PresetPressed, 24,  24, "C"},
    {499, Art::PresetButton,  30,  24, "Help"},
    {500, Art::PresetPressed, 30,  24, "Help"},
    {363, Art::PresetButton,  16,  16, "Un"},
    {364, Art::PresetPressed, 16,  16, "Un"},
    {367, Art::ButtonDisabled, 16,  16, "Un"},
    {365, Art::PresetButton,  16,  16, "Re"},
    {366, Art::PresetPressed, 16,  16, "Re"},
    {368, Art::ButtonDisabled, 16,  16, "Re"},
    {301, Art::Title,        200,  24, "Vedazaz"},
    {338, Art::Band,         270,  24, "Map effects"},
    {399, Art::PresetButton,  163, 77, "Click here to open"},
    {402, Art::PresetPressed, 163, 77, "Click here to open"},
    {400, Art::Rule,           4,   4, nullptr},
    {403, Art::Rule,           4,   4, nullptr},
    {404, Art::Rule,           4,   4, nullptr},
    {405, Art::Title,        163, 138, "Double-click the event"},
};
// clang-format on

// Icons and cursors, drawn on magenta (transparent): one row per resource.
enum class Mark {
  ResetIcon,   // the offset control's reset button
  Eyedropper,  // the colour button while it picks from the screen
  Turn,        // the vesker picker's ring
  Drag,        // a gradient stop marker
  Zoom,        // the graph's zoom: a magnifier, hot spot at the lens's centre
};

struct MarkRow {
  int id;
  Mark mark;
  bool cursor;
  int size;
  int hotX, hotY;  // cursors only
};

// clang-format off
inline constexpr MarkRow kMarks[] = {
    // id  mark              cursor size hot x, y
    {120, Mark::ResetIcon,   false, 16,  0,  0},
    {329, Mark::Eyedropper,  true,  32,  3, 28},
    {105, Mark::Turn,        true,  32, 15, 15},
    {283, Mark::Drag,        true,  32, 15, 15},
    {353, Mark::Zoom,        true,  32, 11, 11},
};
// clang-format on

}  // namespace vedazaz_art
