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
  Pointer,        // a cursor or icon: a cross with a mark, magenta transparent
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
};
// clang-format on

}  // namespace vedazaz_art
