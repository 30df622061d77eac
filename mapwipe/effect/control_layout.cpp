/*
 * Builds the effect's controls from a fixed table, one row at a time and in table order.
 * BuildWipeLayout hands each row to LayoutBuilder::Make, which finds the address of the bound
 * value, fills the definition record of the row's kind and passes that record to the effect's
 * CreateControl. The records belong to the builder and are reused, so moving, adding or removing a
 * row can change the look of later rows of the same kind. A row that cannot be made ends the
 * build. Separately, a process-wide pointer to the maker of the section tabs is kept here for
 * others to fetch; the build itself receives its tabs ready made.
 */
#include "mapwipe/effect/control_layout.h"

#include <vector>

#include "mapwipe/controls/definitions.h"
#include "mapwipe/effect/panel_options.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/section_tabs.h"
#include "mapwipe/effect/wipe.h"

namespace mapwipe {
namespace {

// Rows 2, 5 and 16 name this colour. Slider rows from 6 on give no format and go on using what row
// 5 set.
constexpr uint32_t kLabel = 0xB0B0E8;

// Binds a row to a parameter. The type travels unchanged to the record and must suit the buffer
// that GetValueBuffer returns for that id; Make does not check it. Rows that leave it out get 8.
constexpr LayoutBinding P(int id, int type = 8) { return {id, type}; }
// Parameter id 0 means no parameter, which sends Make to the option branch. Type 3 goes with the
// int words that OptionSlotAddress returns.
constexpr LayoutBinding Word(OptionSlot w) { return {0, 3, 0, w}; }
// Command ids have the top bit set, so Cmd(0x6) becomes 0x80000006, a negative int that cannot
// meet parameter ids such as 3 or 48. An id need not be unique: rows 43 and 45 both use Cmd(0x4)
// and differ in the word they edit.
constexpr int Cmd(int n) { return EditorCommand(n); }

// These lists are written in display order, and Make reverses them for the record. Reordering one
// changes which text goes with which stored value.
constexpr const char* kEdgeItems[] = {"On Edge", "Inside Edge", "Outside Edge"};
constexpr const char* kGlowItems[] = {"Never", "Inside First Clip", "Inside Second Clip", "Edge Only"};
constexpr const char* kBevelItems[] = {"Never", "Inside", "Outside", "Both", "Both Reversed"};
constexpr const char* kModeItems[] = {"Off", "PIP", "PIP (Moving Inside)", "Moving Mask", "Title/Alpha",
                                      "Title/Alpha on Black", "Title/Alpha on White"};

using enum OptionSlot;

}  // namespace

// clang-format off
const LayoutRow kWipeLayout[kWipeLayoutRows] = {
    // #  pane         kind            id        bound to              label              position              settings
    {1,  kEditorArea, kVeskerPicker,  kVesker,  {kVesker, 8, kVeskerFull}, nullptr,     {0, 0, 168, 174},     {.help = 4}},
    {2,  kEditorArea, kSlider,        kRaw,     P(kRaw),              "Standard",         {0, 174, 168, 17},    {.picture = 414, .format = {2, 34, kLabel}, .help = 4}},
    {3,  kEditorArea, kOption,        kRawInvert, P(kRawInvert, 4),   "Invert Blend",     {88, 190, 80, 14},    {.help = 4}},
    {4,  kEdgePane,   kBitmap,        Cmd(0x6), {},                   nullptr,            {1, 4, 219, 18},      {.picture = 233, .button = {346, 347, 20}, .help = 9}},
    {5,  kEdgePane,   kSlider,        3,        P(3),                 "Standard",         {1, 24, 219, 18},     {.picture = 268, .format = {1, 54, kLabel}, .help = 9}},
    {6,  kEdgePane,   kSlider,        4,        P(4),                 "All Edges",        {1, 44, 219, 18},     {.picture = 269, .help = 9}},
    {7,  kEdgePane,   kBitmap,        Cmd(0x7), {},                   nullptr,            {1, 66, 219, 18},     {.picture = 234, .help = 10}},
    {8,  kEdgePane,   kSlider,        35,       P(35),                " Amount",          {1, 86, 219, 18},     {.picture = 278, .help = 10}},
    {9,  kEdgePane,   kSlider,        36,       P(36),                "X Size",           {1, 106, 219, 18},    {.picture = 279, .help = 10}},
    {10, kEdgePane,   kSlider,        37,       P(37),                "Y Size",           {1, 126, 219, 18},    {.picture = 280, .help = 10}},
    {11, kEdgePane,   kSlider,        38,       P(38),                "Density",          {1, 146, 219, 18},    {.picture = 281, .help = 10}},
    {12, kEdgePane,   kSlider,        39,       P(39),                "Speed",            {1, 166, 219, 18},    {.picture = 282, .range = {true, 0, 100, 0, 1000}, .help = 10}},
    {13, kEdgePane,   kBitmap,        Cmd(0x8), {},                   nullptr,            {1, 188, 219, 18},    {.picture = 231, .help = 11}},
    {14, kEdgePane,   kSlider,        15,       P(15),                "Type 1",           {1, 208, 219, 18},    {.picture = 270, .help = 11}},
    {15, kEdgePane,   kSlider,        14,       P(14),                "Type 2",           {1, 228, 219, 18},    {.picture = 271, .help = 11}},
    {16, kEdgePane,   kGradientPicker, 16,      P(16, 0),             "Color",            {1, 248, 219, 39},    {.picture = 284, .picture2 = 277, .format = {1, 54, kLabel}, .stops = 5, .flags = 2, .help = 11}},
    {17, kEdgePane,   kCombo,         17,       P(17, 4),             nullptr,            {1, 288, 219, 18},    {.picture = 285, .pictureWidth = 54, .pictureHeight = 18, .items = kEdgeItems, .help = 11}},
    {18, kDepthPane,  kBitmap,        Cmd(0x9), {},                   nullptr,            {1, 4, 219, 18},      {.picture = 232, .button = {346, 347, 20}, .help = 12}},
    {19, kDepthPane,  kCombo,         29,       P(29, 4),             nullptr,            {1, 24, 219, 18},     {.picture = 286, .pictureWidth = 54, .pictureHeight = 18, .items = kGlowItems, .help = 12}},
    {20, kDepthPane,  kSlider,        30,       P(30),                "Opacity",          {1, 44, 219, 18},     {.picture = 277, .help = 12}},
    {21, kDepthPane,  kSlider,        31,       P(31),                "Softness",         {1, 64, 219, 18},     {.picture = 274, .help = 12}},
    {22, kDepthPane,  kColorPicker,   34,       P(34, 3),             nullptr,            {1, 84, 100, 18},     {.picture = 284, .pictureWidth = 54, .pictureHeight = 18, .help = 12}},
    {23, kDepthPane,  kShadow,        32,       {32, 8, 33},          nullptr,            {1, 104, 184, 38},    {.picture = 287, .picture2 = 288, .pictureWidth = 54, .pictureHeight = 18, .help = 12}},
    {24, kDepthPane,  kBitmap,        Cmd(0xA), {},                   nullptr,            {1, 146, 219, 18},    {.picture = 230, .button = {346, 347, 20}, .help = 13}},
    {25, kDepthPane,  kCombo,         26,       P(26, 4),             nullptr,            {1, 166, 219, 18},    {.picture = 286, .pictureWidth = 54, .pictureHeight = 18, .items = kBevelItems, .help = 13}},
    {26, kDepthPane,  kSlider,        27,       P(27),                " Displace",        {1, 186, 219, 18},    {.picture = 276, .range = {true, -100, 100, -500, 500}, .help = 13}},
    {27, kDepthPane,  kSlider,        23,       P(23),                " Lite",            {1, 206, 219, 18},    {.picture = 272, .help = 13}},
    {28, kDepthPane,  kSlider,        24,       P(24),                " Angle",           {1, 226, 219, 18},    {.picture = 273, .range = {true, 0, 360, -3600, 3600}, .angle = true, .help = 13}},
    {29, kDepthPane,  kSlider,        25,       P(25),                " Softness G",      {1, 246, 219, 18},    {.picture = 274, .help = 13}},
    {30, kDepthPane,  kSlider,        28,       P(28),                "Waveform",         {1, 266, 219, 18},    {.picture = 275, .range = {true, 0, 4, 0, 4}, .help = 13}},
    {31, kPipPane,    kBitmap,        Cmd(0xB), {},                   nullptr,            {1, 4, 219, 18},      {.picture = 348, .help = 14}},
    {32, kPipPane,    kButtonControl, Cmd(0xC), {},                   "",                 {192, 24, 28, 21},    {.icon = 304, .help = 14}},
    {33, kPipPane,    kCombo,         18,       P(18, 4),             "Mode",             {1, 24, 186, 18},     {.picture = 382, .pictureWidth = 54, .pictureHeight = 18, .items = kModeItems, .help = 14}},
    {34, kPipPane,    kBitmap,        0,        {},                   nullptr,            {15, 46, 205, 18},    {.picture = 424, .button = {0, 0, 0}, .help = 14}},
    {35, kPipPane,    kSlider,        21,       P(21),                "PIP Size",         {1, 66, 219, 18},     {.picture = 343, .range = {true, 0, 500, 0, 500}, .help = 14}},
    {36, kPipPane,    kSlider,        19,       P(19),                "PIP X",            {1, 86, 219, 18},     {.picture = 344, .range = {true, -1, 1, -1, 1}, .help = 14}},
    {37, kPipPane,    kSlider,        20,       P(20),                "PIP Y",            {1, 106, 219, 18},    {.picture = 345, .range = {true, -1, 1, -1, 1}, .help = 14}},
    {38, kPipPane,    kBitmap,        0,        {},                   nullptr,            {15, 128, 205, 18},   {.picture = 349, .button = {0, 0, 0}, .help = 14}},
    {39, kPipPane,    kSlider,        40,       P(40),                "Motion Size",      {1, 148, 219, 18},    {.picture = 343, .range = {true, 0, 500, 0, 500}, .help = 14}},
    {40, kPipPane,    kSlider,        41,       P(41),                "Motion X",         {1, 168, 219, 18},    {.picture = 344, .range = {true, -1, 1, -1, 1}, .help = 14}},
    {41, kPipPane,    kSlider,        42,       P(42),                "Motion Y",         {1, 188, 219, 18},    {.picture = 345, .range = {true, -1, 1, -1, 1}, .help = 14}},
    {42, kPipPane,    kSlider,        2,        P(2),                 "Opacity",          {1, 208, 219, 18},    {.picture = 277, .help = 14}},
    {43, kPipPane,    kOption,        Cmd(0x4), Word(ShowPIPUI),      "Show Handles",     {15, 244, 108, 18},   {.help = 14}},
    {44, kPipPane,    kOption,        48,       P(48, 4),             "Invert Alpha",     {123, 244, 96, 18},   {.help = 14}},
    {45, kPipPane,    kOption,        Cmd(0x4), Word(ShowSafe),       "Show Safe Area",   {15, 264, 108, 18},   {.help = 14}},
    {46, kPipPane,    kOption,        22,       P(22, 3),             "Swap Clips",       {123, 264, 96, 18},   {.editorModeZeroOnly = true, .help = 14}},
    {47, kPrefsPane,  kBitmap,        0,        {},                   nullptr,            {12, 8, 197, 12},     {.picture = 379, .button = {0, 0, 0}, .pictureMode = 2, .help = 15}},
    {48, kPrefsPane,  kOption,        Cmd(0x12), Word(PreviewNoUpdateUI), "Do Not Update UI [Alt-Play]", {12, 22, 197, 15}, {.startCleared = true, .help = 15}},
    {49, kPrefsPane,  kOption,        Cmd(0x11), Word(PreviewDropFrame), "End Frames When Necessary [Ctrl-Play]", {12, 37, 197, 15}, {.startCleared = true, .help = 15}},
    {50, kPrefsPane,  kBitmap,        0,        {},                   nullptr,            {12, 59, 197, 12},    {.picture = 380, .button = {0, 0, 0}, .pictureMode = 2, .help = 15}},
    {51, kPrefsPane,  kOption,        45,       P(45, 4),             "Subpixel PIP Precision", {12, 72, 197, 15}, {.help = 15}},
    {52, kPrefsPane,  kOption,        47,       P(47, 4),             "Adjust Transparent Gradient", {12, 87, 197, 15}, {.help = 15}},
    {53, kPrefsPane,  kOption,        44,       P(44, 4),             "Safe Color Selection", {12, 102, 197, 15}, {.help = 15}},
    {54, kPrefsPane,  kBitmap,        0,        {},                   nullptr,            {12, 124, 197, 12},   {.picture = 381, .button = {0, 0, 0}, .pictureMode = 2, .help = 15}},
    {55, kPrefsPane,  kOption,        Cmd(0x14), Word(AutoOpen),      "Automatically Open the Vovivazo Window", {12, 137, 197, 15}, {.help = 15}},
    {56, kPrefsPane,  kOption,        Cmd(0x15), Word(AutoClose),     "Automatically Close the Video Event FX Window", {12, 152, 197, 15}, {.help = 15}},
    {57, kPrefsPane,  kOption,        Cmd(0x16), Word(AutoHide),      "Hide the Video Event FX Window", {12, 167, 197, 15}, {.help = 15}},
    {58, kPrefsPane,  kOption,        Cmd(0x17), Word(MiniUIText),    "Show Tips in the Event FX Dialog", {12, 182, 197, 15}, {.help = 15}},
    {59, kPrefsPane,  kOption,        Cmd(0x2), Word(Tooltips),       "Show Pop-up Text", {12, 197, 197, 15},   {.help = 15}},
    {60, kPrefsPane,  kOption,        Cmd(0x3), Word(ConfirmDelete),  "Confirm Clearing Keyframes", {12, 212, 197, 15}, {.help = 15}},
    {61, kPrefsPane,  kOption,        Cmd(0xE), Word(ConfirmExit),    "Confirm Before Exit Without Changes:", {12, 227, 197, 15}, {.help = 15}},
    {62, kPrefsPane,  kButtonControl, Cmd(0x1), {},                   "Make the Current FX Settings the Default", {12, 242, 197, 34}, {.secondID = Cmd(0x13), .help = 15}},
};
// clang-format on

int* OptionSlotAddress(OptionSlot word) {
  // The words are split between two option sets, and the switch picks the one that holds the
  // field. A caller gets the address of the live field, not a copy, so a write through it changes
  // the shared option directly.
  EditorOptions& e = Options();
  PanelOptions& p = PanelOpts();
  switch (word) {
    case ShowPIPUI: return &e.ShowPIPUI;
    case ShowSafe: return &e.ShowSafe;
    case PreviewNoUpdateUI: return &e.PreviewNoUpdateUI;
    case PreviewDropFrame: return &e.PreviewDropFrame;
    case AutoOpen: return &p.AutoOpen;
    case AutoClose: return &p.AutoClose;
    case AutoHide: return &p.AutoHide;
    case MiniUIText: return &p.MiniUIText;
    case Tooltips: return &e.Tooltips;
    case ConfirmDelete: return &e.ConfirmDelete;
    case ConfirmExit: return &e.ConfirmExit;
    // None is listed instead of a default label, so a compiler can warn when a new slot has no
    // case. It falls out to the null return.
    case None: break;
  }
  return nullptr;
}

namespace {

// What every record takes of its row: help id, control id and place.
template <typename Def>
const void* Finish(Def& d, const LayoutRow& r, int x, int y) {
  // Fills the last common fields and returns the address of the record itself. That content lasts
  // only until the next row of the same kind, so Make passes it to CreateControl before returning.
  d.SetHelpID(r.settings.help);
  // Decided at compile time for each record type: one with a SetControlID method gets the call,
  // the others have their controlID member assigned. A new record type needs one of the two,
  // besides SetHelpID and SetRect.
  if constexpr (requires { d.SetControlID(0); })
    d.SetControlID(r.id);
  else
    d.controlID = r.id;
  // The position comes in separately because Make may have shifted it; the size is taken from the
  // row as it stands.
  d.SetRect(x, y, r.box.w, r.box.h);
  return &d;
}

// One record of each kind, kept from row to row.
class LayoutBuilder {
 public:
  // The effect and tabs are held by reference and must outlive the builder. The origin x, y
  // matters only to rows of the editor area.
  LayoutBuilder(CFxYM& effect, HWND parent, int x, int y, SectionTabs& tabs)
      : e_(effect), parent_(parent), x_(x), y_(y), tabs_(tabs) {}

  // Works in three steps: find the value and its key state, choose parent and position, then fill
  // the record by kind. True means that the build may go on, which includes a row left out on
  // purpose; false stops it.
  bool Make(const LayoutRow& r) {
    const LayoutSettings& s = r.settings;
    // Comes before the value lookup, so a row that this editor mode leaves out cannot fail the
    // build over its parameter. In the table it applies to row 46, Swap Clips.
    if (s.editorModeZeroOnly && e_.GetEditorMode() != 0) return true;
    void* value = nullptr;
    // A parameter takes precedence over an option word. Rows with neither, such as the picture
    // rows and push buttons, keep a null value and carry on.
    if (r.bound.param) {
      value = e_.GetValueBuffer(r.bound.param);
      // The second buffer is tested here for both kinds that use one, the picker in row 1 and the
      // pad in row 23, so their cases below can use it without testing again.
      if (!value || (r.bound.second && !e_.GetValueBuffer(r.bound.second))) return false;
    } else if (r.bound.option != None) {
      value = OptionSlotAddress(r.bound.option);
    }
    // Key states belong to parameters; for option words and unbound rows this stays null.
    int* keyState = r.bound.param ? e_.GetParamState(r.bound.param) : nullptr;
    int x = r.box.x, y = r.box.y;
    HWND parent = parent_;
    // Editor rows move with the origin: with a build at (10, 20), row 3 at (88, 190) lands at (98,
    // 210). Pane rows keep their own coordinates, which count from the pane window that becomes
    // their parent.
    if (r.pane == kEditorArea) {
      x += x_;
      y += y_;
    } else {
      parent = tabs_.Pane(r.pane);
    }
    const void* def = nullptr;
    switch (r.kind) {
      case kVeskerPicker: {
        auto buffer = [&](int id) { return e_.GetValueBuffer(id); };
        // The picker edits eight more parameters than its binding names. All are tested before the
        // record is touched. The loop walks a range of ids, so it covers those passed below only
        // while they are numbered from kVeskerX to kSize2; an id placed outside would go untested.
        for (int id = kVeskerX; id <= kSize2; ++id)
          if (!buffer(id)) return false;
        picker_.SetVeskerSource(&e_.Vesker());
        // The first three buffers share type 8 and the five after them type 4. The bound value
        // itself goes in as text, hence the char cast.
        picker_.SetValues(buffer(kVeskerX), buffer(kVeskerY), buffer(kRotation), 8, buffer(kFlipH), buffer(kFlipV),
                          buffer(kInvert), buffer(kSize1), buffer(kSize2), 4, static_cast<char*>(value), 260, 0);
        // Ids are given in the same order as the buffers above, with the bound parameter first.
        // The two lists must change together.
        picker_.SetParamIDs(kVesker, kVeskerX, kVeskerY, kRotation, kFlipH, kFlipV, kInvert, kSize1, kSize2);
        picker_.SetFullPathBuffer(reinterpret_cast<char*>(buffer(r.bound.second)));
        // Just the position and rotation parameters hand over key states here; the flip, invert
        // and size ones do not.
        picker_.SetKeyStates(e_.GetParamState(kVeskerX), e_.GetParamState(kVeskerY), e_.GetParamState(kRotation));
        def = Finish(picker_, r, x, y);
        break;
      }
      case kSlider: {
        // Tested before the plain range because row 28 sets both. An angle row uses only the value
        // limits, -3600 to 3600 there, and its map limits of 0 and 360 are not passed. Row 26
        // takes the second branch, with -100 to 100 as map limits and -500 to 500 as value limits.
        if (s.angle)
          slider_.SetAngleRange(r.label, value, r.bound.type, s.range.valueMin, s.range.valueMax);
        else if (s.range.set)
          slider_.SetValueAndRange(r.label, value, r.bound.type, s.range.mapLow, s.range.mapHigh, s.range.valueMin,
                                   s.range.valueMax);
        else
          slider_.SetValue(r.label, value, r.bound.type);
        // Set on every slider row, null or not, so a slider cannot inherit the key state of the
        // one before it.
        slider_.SetKeyState(keyState);
        if (s.picture) slider_.SetBitmap(s.picture);
        // Mode 0 means that the row gives no format. Without the test, row 6 would overwrite the
        // width of 54 from row 5 with 0.
        if (s.format.mode) slider_.SetTextFormat(s.format.mode, s.format.width, s.format.colour);
        def = Finish(slider_, r, x, y);
        break;
      }
      case kOption: {
        option_.SetLabelAndValue(r.label, value, r.bound.type);
        // The cast to int holds for option words alone, so parameter rows must not get here. Rows
        // 48 and 49 are marked startCleared and do not pass their word's current value.
        if (r.bound.option != None && !s.startCleared) option_.SetInitialState(*static_cast<int*>(value));
        def = Finish(option_, r, x, y);
        break;
      }
      case kBitmap: {
        bitmap_.SetPicture(s.picture);
        // Here 0 is a real setting and -1 the unset one. Row 4 sets pictures 346 and 347 with
        // width 20, and rows 7 and 13 keep them by giving nothing. Row 34 has to write {0, 0, 0}
        // to be rid of the button.
        if (s.button.normal >= 0) bitmap_.SetButtonBitmaps(s.button.normal, s.button.pressed, s.button.width);
        // Once row 47 has set mode 2, a later picture row cannot go back to 0, since 0 skips the
        // assignment. Picture rows that want the default mode must stand before it.
        if (s.pictureMode) bitmap_.pictureMode = s.pictureMode;
        def = Finish(bitmap_, r, x, y);
        break;
      }
      case kCombo: {
        // The record takes the texts last item first.
        const std::vector<const char*> items(s.items.rbegin(), s.items.rend());
        // With kEdgeItems the array passed is "Outside Edge", "Inside Edge", "On Edge". The count
        // comes from the row's span, so a list can grow without a change here.
        combo_.SetItems(items.data(), static_cast<int>(items.size()), value, r.bound.type, 0);
        combo_.SetBitmap(s.picture, s.pictureWidth, s.pictureHeight);
        // Rows 17, 19 and 25 have no label and come before row 33, which sets "Mode". A combo
        // without a label placed after row 33 would keep that text.
        if (r.label) combo_.SetLabel(r.label);
        def = Finish(combo_, r, x, y);
        break;
      }
      case kColorPicker: {
        colour_.SetValue(value, r.bound.type);
        colour_.SetButtonBitmap(s.picture, s.pictureWidth, s.pictureHeight);
        colour_.SetKeyState(keyState);
        def = Finish(colour_, r, x, y);
        break;
      }
      case kShadow: {
        // One pad edits two parameters, 32 and 33 in row 23. The binding has a single type for
        // both, so their buffers must hold the same type.
        shadow_.SetValues(value, e_.GetValueBuffer(r.bound.second), r.bound.type);
        shadow_.SetParamIDs(r.bound.param, r.bound.second);
        // The second key state is fetched here because the lookup at the top covers the first
        // parameter only.
        shadow_.SetKeyStates(keyState, e_.GetParamState(r.bound.second));
        shadow_.SetBitmaps(s.picture, s.picture2, s.pictureWidth, s.pictureHeight);
        def = Finish(shadow_, r, x, y);
        break;
      }
      case kGradientPicker: {
        // The gradient is sized by its number of stops, 5 in row 16, and the type in the binding
        // is not passed on.
        gradient_.SetValue(value, s.stops);
        gradient_.SetFlags(s.flags);
        gradient_.SetLabelStyle(s.format.mode, s.format.width, s.format.colour);
        gradient_.SetBitmaps(s.picture, s.picture2);
        gradient_.SetKeyState(keyState);
        gradient_.SetLabel(r.label);
        def = Finish(gradient_, r, x, y);
        break;
      }
      case kButtonControl: {
        // A push button edits no value, so it gets null and type 0. What it stands for is carried
        // by its ids: row 62 has Cmd(0x1) and the second id Cmd(0x13).
        button_.SetLabelAndValue(r.label, nullptr, 0);
        button_.SetIcon(s.icon);
        // Written on each button row, so a row without a second id puts 0 in the record instead of
        // inheriting one.
        button_.SetSecondID(s.secondID);
        def = Finish(button_, r, x, y);
        break;
      }
      // A kind without a case ends the build here, before CreateControl could be given a null
      // record.
      default: return false;
    }
    // The record goes over as an untyped pointer, and r.kind is what tells its type. Each case
    // must therefore fill the record that belongs to its own kind.
    e_.CreateControl(r.kind, r.id, def, parent);
    return true;
  }

 private:
  CFxYM& e_;
  HWND parent_;
  int x_, y_;
  SectionTabs& tabs_;
  // These are members and not locals of Make because settings have to last from one row to the
  // next.
  CFxVeskerPickerDef picker_;
  CFxSliderDef slider_;
  CFxOptionDef option_;
  CFxBitmapDef bitmap_;
  CFxComboDef combo_;
  CFxColorPickerDef colour_;
  CFxShadowDef shadow_;
  CFxColorGradientPickerDef gradient_;
  CFxButtonDef button_;
};

}  // namespace

namespace {
// Null until a maker is set, so whoever fetches it must be ready for null. Setting it again
// replaces the earlier one.
SectionTabsMaker g_tabsMaker = nullptr;
}  // namespace

void SetSectionTabsMaker(SectionTabsMaker maker) { g_tabsMaker = maker; }
SectionTabsMaker GetSectionTabsMaker() { return g_tabsMaker; }

int BuildWipeLayout(CFxYM& effect, HWND parent, int x, int y, SectionTabs& tabs) {
  // A new builder for each call means that the records start from their defaults and nothing is
  // left over from an earlier build.
  LayoutBuilder b(effect, parent, x, y, tabs);
  for (const LayoutRow& r : kWipeLayout)
    if (!b.Make(r)) return 0;
  return 1;
}

}  // namespace mapwipe
