// The tables every effect of the pattern is made of, and the conventions its
// parameters share. An effect's source file fills these at its top, laid out
// like its Part; the shared code in pattern_effect.cpp and layout.cpp reads
// them.
#pragma once

#include <cstdint>
#include <span>

namespace fxeffects {

// Parameter conventions (param_kinds.cpp holds their flags, ranges and graph colours).
enum class ParamKind {
  Slider100,   // type 1, 0..100
  Slider10,    // type 1, 0..10
  Slider1000,  // type 1, clamp 0..1000 with the pair and view of a 0..100 slider
  Tempo30,     // type 1, 0..30
  OffsetX,     // type 1, vesker offset 0..1, blue graph
  OffsetY,     // type 1, vesker offset 0..1, red graph
  Rotation,    // type 1, vesker rotation in degrees
  Progress,    // type 1, vesker progress 0..100, gray graph
  Word,        // type 5, menu, flag or state word, yellow graph
  WordMagenta, // type 5, the words the Part names for the magenta graph
  Text,        // type 11, 262 bytes: vesker name and full path
  Colour,      // type 12, 4 bytes, interpolated by the effect
  Slider10Wide,  // type 1, clamp 0..100 with the pair and view of a 0..10 slider
  Factor,        // type 1, -1..1
  Angle,         // type 1, clamp -3600..3600 with the pair of 0..360, yellow graph viewed over -400..400
  ProgressKeyed, // as Progress, created keyframed and selected: the default at time 0, 100 at time 1
};

// One row of an effect's parameter table, in definition order.
struct ParamRow {
  int id;
  const char* name;   // short name, at most 62 characters
  const char* label;  // "Section > Name"
  ParamKind kind;
  double value;  // the default (texts: empty)
  int group;     // key group: one key line per group
  int link;      // the control that shows it, 0 for none
};

// The twelve texts of an effect and its help page.
struct EffectTexts {
  const char* displayName;
  const char* version;
  const char* registryKey;
  const char* settingsHeader;
  const char* extension;  // without the dot
  const char* fileFilter;
  const char* presetList;
  const char* veskerList;
  const char* savedSettingsFolder;
  const char* effectFolder;
  const char* sectionPresetsFolder;
  const char* defaultSettingsFile;
  const char* helpPage;
};

// Ids of the service parameters every effect ends its list with.
struct ServiceIDs {
  int ccir;            // "CCIR Levels": colours limited to 16..240
  int output;          // "Output": split preview
  int tabState;        // packed tab state of the tab dialog
  int widescreen;      // kept in the block
  int clip;            // edge refill width 0..4
  int keyframeWindow;  // the effect's keyframe-window flag
  int selection;       // id of the selected parameter
  int fields[3];       // field option bits 0, 1, 2
};

// The ten parameters a vesker picker edits.
struct VeskerIDs {
  int name, fullPath, x, y, rotation, flipH, flipV, invert, fit, normalise;
};

// A section with a title: its title control is 0x80000006 + its index; its
// presets live in the section-presets folder + `presetFolder`.
struct Section {
  const char* presetFolder;  // "\Blur"
  int controlID = 0;         // a title control of its own; 0: 0x80000006 + index
  int pathIndex = -1;        // the remembered preset path it uses; -1: its index
};

// A row of the import/export dialog: kind 6 heading or 9 check box; a check
// box carries its section's key id and the ids it exports.
struct ExportRow {
  int kind;
  int x, y, width, height;
  const char* text;
  int key;
  std::span<const int> ids;
};

// Control recipes (layout.cpp) of a layout row.
enum class Recipe {
  Title,         // kind 8, 219 x 18: section title with the preset button (346, 347, 36), help 8
  TitleHelp15,   // as Title, help 15
  Picture,       // kind 8: a plain picture, help 15
  Menu,          // kind 3, 219 x 18: items by value, bound int (type 4), picture 54 x 18 or a label, help 15
  Slider,        // kind 2, 219 x 18: " Original", 0..100, key LED, caption layout 1, 54, 11579624, help 15
  SliderNoLed,   // as Slider, without the key LED
  Slider10,      // as Slider, " Displace" over 0..10
  Slider360,     // as Slider, " Displace" over 0..360
  SliderSigned,  // as Slider, " Displace" over -1..1
  Slider30,      // as Slider, " Displace" over 0..30 in whole steps
  Check,         // kind 9, 219 x 15: label, bound int (type 4), pictures 503 and 502, help 15
  ColourPicker,  // kind 5: packed colour (type 3), label picture 54 x 18, no key LED, help 15
  KeyframeSwitch,  // the keyframe switch and its caption, x from the tab dialog's left
};

// One control of a pane. Sizes 0 take the recipe's size.
struct ControlRow {
  int pane;  // 1..4 in tab order
  Recipe recipe;
  int id;    // parameter id; a title's control id; 0 for a picture
  int x, y;
  int width, height;
  int picture;
  const char* label;                  // check boxes; a slider's caption; a menu's label in place of a picture
  std::span<const char* const> items; // menus, by value
  int labelWidth;                     // a menu's label area when it has no picture
};

// Everything an effect class is made of besides its render.
struct EffectSpec {
  int type;  // the OpenEffect number
  EffectTexts texts;
  std::span<const ParamRow> params;
  ServiceIDs service;
  int lastContentID;                 // LoadDefaultSettings without a file restores ids 1..this
  std::span<const int> keyable;      // GetKeyableParams mask bit 0
  const VeskerIDs* vesker;           // null for a plain effect
  std::span<const Section> sections;
  std::span<const ExportRow> exportRows;
  std::span<const char* const> tabNames;  // captions in tab order; the last tab holds the presets
  bool singlePage;                        // the first caption row shows no tabs
  std::span<const ControlRow> layout;     // the content panes
  int panelSize[3];                       // narrow width, wide width, height
  int curveParamID;                       // GetCurveParamID
  int canChooseSettings;
  int canKeyframe;
  int presetsTop = 0;  // first row of the presets pane, 5 or 7; 0: 5 with a vesker, else 7
};

}  // namespace fxeffects
