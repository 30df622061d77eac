// CreateControls of the pattern: the tab dialog, the effect's content panes
// from its layout table, and the presets pane every effect shares.
#include <algorithm>
#include <span>
#include <vector>

#include "mapfx/editor/controls/definitions.h"
#include "mapfx/effects/pattern_effect.h"

namespace fxeffects {
namespace {

using namespace fxeditor;

constexpr int kRowWidth = 219, kRowHeight = 18, kCheckHeight = 15;
constexpr uint32_t kCaptionColour = 11579624;  // red 232, green 176, blue 176
constexpr int kUnchecked = 503, kChecked = 502;
constexpr int kContentHelp = 15, kTitleHelp = 8, kPresetsHelp = 9;

// The presets pane (y in vesker effects / in plain effects).
struct PresetRow {
  // 8 makes a picture, 9 a check box and 12 the button; CreatePresetsPane branches on these
  // values.
  int kind;
  int x, yVesker, yPlain, width, height;
  const char* label;
  int controlID;            // 0: the "CCIR Levels" parameter (check box) or none
  // Null on a check box means its value lives in the parameter block instead of a member of the
  // effect.
  int CFxEffect::*option;   // the option word a check box edits
};
// Rows are created in table order. The button stays last because CreatePresetsPane may insert an
// effect's own rows just before it and move it down.
constexpr PresetRow kPresetsPane[] = {
    // kind  x  y vesker/plain  size       label                                         control id     option word
    {9, 12, 5, 7, 110, 15, "Broadcast safe colors", 0, nullptr},
    {8, 12, 22, 24, 197, 2, nullptr, 0, nullptr},  // rule: picture 381 stretched over the rectangle
    {9, 12, 26, 28, 197, 15, "Auto-close the video effect window", Command(0x15), &CFxEffect::AutoClose},
    {9, 12, 41, 43, 197, 15, "Hide the video effect window", Command(0x16), &CFxEffect::AutoHide},
    {9, 12, 56, 58, 120, 15, "Show pop-up text", Command(0x02), &CFxEffect::Tooltips},
    {9, 12, 71, 73, 197, 15, "Confirm swap and exit", Command(0x03), &CFxEffect::ConfirmExit},
    {12, 12, 86, 88, 197, 34, "Make the current effect settings the default", Command(0x01), nullptr},
};
// Without the colour limit and the rule (y the same in every effect).
constexpr PresetRow kOptionsPane[] = {
    // kind  x  y       size       label                                         control id     option word
    {9, 12, 5, 5, 197, 15, "Auto-close the video effect window", Command(0x15), &CFxEffect::AutoClose},
    {9, 12, 20, 20, 197, 15, "Hide the video effect window", Command(0x16), &CFxEffect::AutoHide},
    {9, 12, 35, 35, 120, 15, "Show pop-up text", Command(0x02), &CFxEffect::Tooltips},
    {9, 12, 50, 50, 197, 15, "Confirm swap and exit", Command(0x03), &CFxEffect::ConfirmExit},
    {12, 12, 65, 65, 197, 34, "Make the current effect settings the default", Command(0x01), nullptr},
};
constexpr int kRulePicture = 381;
constexpr int kRemoveDefault = Command(0x13);

}  // namespace

// Builds the panel from the outside in: dialog first, then picker, content rows and presets, since
// the rows need the dialog's pane windows. Returns 1 only when each step succeeded; the first
// failure returns 0 and leaves what was already created in place. A repeated call drops the
// previous dialog before asking for a new one.
int PatternEffect::CreateControls(HWND parent, int x, int y) {
  if (!parent) return 0;
  EditorServices* services = GetEditorServices();
  tab_.reset();
  if (services) tab_ = services->MakeTabDialog();
  if (!tab_) return 0;
  // 1. The tab dialog, right of the vesker picker in vesker effects.
  const int tabs = static_cast<int>(std::min<size_t>(def_.tabNames.size(), 4));
  // Entries without a caption stay null, which means no tab: three captions leave names[3] null.
  const char* names[4] = {};
  std::copy_n(def_.tabNames.begin(), tabs, names);
  tab_->SetRegistryKey(registryKey);
  tab_->SetTabCount(tabs);
  tab_->SetTabNames(names);
  // The fallback of -1 stands for no stored state, so the dialog is then not given one.
  const int state = CurrentInt(def_.service.tabState, -1);
  if (state >= 0) tab_->SetCurrentTab(state);
  if (def_.singlePage) tab_->SetSinglePage(1);
  // In vesker effects the first 164 pixels belong to the picker; with x = 0 the dialog starts at
  // 164.
  const int left = def_.vesker ? x + 164 : x;
  if (!tab_->Create(parent, left, y, 459, 221)) return 0;
  // CreateRow places the keyframe switch from this value, so it has to be set before the layout
  // loop runs.
  tabLeft_ = left;
  // 2. Help contexts.
  for (int pane = 1; pane < tabs; ++pane) tab_->SetPaneHelp(pane, 1);
  // The last tab is the presets pane, so the loop above stops one short: with four tabs, panes 1
  // to 3 get help 1 and pane 4 gets the presets help.
  tab_->SetPaneHelp(tabs, kPresetsHelp);
  tab_->SetCaptionHelp(13);
  // 3. Editor state kept in the block, and the option words.
  const int window = CurrentInt(def_.service.keyframeWindow, -1);
  // A negative value keeps the member as it is. This comes before the rows because the keyframe
  // switch is bound to this member.
  if (window >= 0) keyframeWindow = window;
  const int selected = CurrentInt(def_.service.selection, -1);
  if (selected >= 0) SelectParam(selected);
  // Has to run before CreatePresetsPane, which reads the option words for the initial state of its
  // check boxes.
  LoadOptions();
  // 4. The vesker picker; 5. the sections; 6. the presets pane.
  if (!CreatePicker(parent, x, y)) return 0;
  // A single row that can't be made stops the whole panel.
  for (const ControlRow& row : def_.layout)
    if (!CreateRow(row)) return 0;
  if (!CreatePresetsPane(tab_->Pane(tabs))) return 0;
  RedrawControls();
  return 1;
}

// Turns one table row into a control definition and creates it in the row's pane. It serves both
// the layout table and the extra rows of the presets pane, so tab_ must already hold a created
// dialog.
bool PatternEffect::CreateRow(const ControlRow& row) {
  HWND pane = tab_->Pane(row.pane);
  const int id = row.id;
  // These recipes have no parameter behind them: their id is a control id or 0, so no value buffer
  // is looked up.
  const bool unbound = row.recipe == Recipe::Title || row.recipe == Recipe::TitleHelp15 ||
                       row.recipe == Recipe::Picture || row.recipe == Recipe::KeyframeSwitch ||
                       row.recipe == Recipe::KeyframeSwitchApart;
  void* value = unbound ? nullptr : GetValueBuffer(id);
  // A bound row whose id has no value buffer fails here, before any control is made for it.
  if (!value && !unbound) return false;
  // Width and height fall back separately, so a row may set one and leave the other 0 for the
  // recipe's size.
  auto size = [&](int w, int h, auto& def) {
    def.SetRect(row.x, row.y, row.width ? row.width : w, row.height ? row.height : h);
  };
  switch (row.recipe) {
    case Recipe::Title:
    case Recipe::TitleHelp15: {
      CFxBitmapDef d;
      d.SetPicture(row.picture);
      d.SetButton(346, 347, 36);
      d.SetControlID(id);
      d.SetHelpID(row.recipe == Recipe::Title ? kTitleHelp : kContentHelp);
      size(kRowWidth, kRowHeight, d);
      return CreateControl(FxCtlBitmap, 0, &d, pane);
    }
    case Recipe::Picture: {
      CFxBitmapDef d;
      d.SetPicture(row.picture);
      d.SetButton(0, 0, 0);
      d.SetHelpID(kContentHelp);
      size(kRowWidth, kRowHeight, d);
      return CreateControl(FxCtlBitmap, 0, &d, pane);
    }
    case Recipe::Menu: {
      // Handed over in the reverse order of their values: the last text is value 0.
      std::vector<const char*> items(row.items.rbegin(), row.items.rend());
      CFxComboDef d;
      d.SetItems(items.data(), static_cast<int>(items.size()), value, 4, 0);
      d.SetControlID(id);
      if (row.picture) {
        d.SetPicture(row.picture, 54, kRowHeight);
      } else if (row.label) {
        // Picture 0 with a width reserves the label area for text. A row with neither picture nor
        // label gets no such area.
        d.SetPicture(0, row.labelWidth, kRowHeight);
        d.SetLabel(row.label);
      }
      d.SetHelpID(kContentHelp);
      size(kRowWidth, kRowHeight, d);
      return CreateControl(FxCtlCombo, id, &d, pane);
    }
    case Recipe::Slider:
    case Recipe::SliderNoLed:
    case Recipe::Slider10:
    case Recipe::Slider360:
    case Recipe::SliderSigned:
    case Recipe::Slider30:
    case Recipe::SliderSigned100:
    case Recipe::SliderTyped1000:
    case Recipe::SliderRow: {
      CFxSliderDef d;
      if (row.recipe == Recipe::Slider10)
        d.SetValueAndRange(" Displace", value, 8, 0, 10, 0, 10);
      else if (row.recipe == Recipe::Slider360)
        d.SetValueAndRange(" Displace", value, 8, 0, 360, 0, 360);
      else if (row.recipe == Recipe::SliderSigned)
        d.SetValueAndRange(" Displace", value, 8, -1, 1, -1, 1);
      else if (row.recipe == Recipe::SliderSigned100)
        d.SetValueAndRange(" Displace", value, 8, -100, 100, -100, 100);
      else if (row.recipe == Recipe::Slider30) {
        d.SetValueAndRange(" Displace", value, 8, 0, 30, 0, 30);
        // Thirty steps over 0..30 make each step one whole unit.
        d.SetSteps(30, 1);
      }
      else
        d.SetValue(row.label ? row.label : " Original", value, 8);
      // Only the limit rises to 1000; the value is still set up by the same SetValue call as a
      // plain slider.
      if (row.recipe == Recipe::SliderTyped1000) d.upperLimit = 1000;
      // The LED starts from the parameter's present key state, so the id must name an existing
      // parameter.
      if (row.recipe != Recipe::SliderNoLed) d.SetKeyState(FindParam(id)->GetState());
      d.SetBitmap(row.picture);
      d.SetLayout(row.recipe == Recipe::SliderRow ? 2 : 1, 54, kCaptionColour);
      d.SetHelpID(kContentHelp);
      d.SetControlID(id);
      size(kRowWidth, kRowHeight, d);
      return CreateControl(FxCtlSlider, id, &d, pane);
    }
    case Recipe::Check:
    case Recipe::PresetsCheck: {
      // Both check recipes build the same control and differ only in the help context.
      CFxOptionDef d;
      d.SetLabelAndValue(row.label, value, 4);
      d.SetControlID(id);
      d.SetBitmaps(kUnchecked, kChecked);
      d.SetHelpID(row.recipe == Recipe::Check ? kContentHelp : kPresetsHelp);
      size(kRowWidth, kCheckHeight, d);
      return CreateControl(FxCtlOption, id, &d, pane);
    }
    case Recipe::KeyframeSwitch:
      // The offset counts from the dialog's left edge: with tabLeft_ = 164 and row.x = 10 the
      // switch is at 174 and its caption at 174 + 58 = 232.
      return CreateKeyframeSwitch(pane, tabLeft_ + row.x, row.y);
    case Recipe::KeyframeSwitchApart:
      // Here row.x is used as it stands, and labelWidth isn't a width but the caption's offset
      // from the dialog's left edge.
      return CreateKeyframeSwitch(pane, row.x, row.y, tabLeft_ + row.labelWidth);
    case Recipe::ColourPicker:
    case Recipe::ColourPickerLed: {
      CFxColorPickerDef d;
      d.SetValue(value, 3);
      if (row.recipe == Recipe::ColourPickerLed) d.SetKeyState(FindParam(id)->GetState());
      d.SetLabelPicture(row.picture, 54, kRowHeight);
      d.SetControlID(id);
      d.SetHelpID(kContentHelp);
      size(100, kRowHeight, d);
      return CreateControl(FxCtlColorPicker, id, &d, pane);
    }
  }
  // Reached only by a recipe value without a case above; a new recipe needs its own case or the
  // panel fails.
  return false;
}

bool PatternEffect::CreateKeyframeSwitch(HWND parent, int x, int y) {
  // The switch is 54 wide, so 58 leaves a gap of 4 pixels before the caption.
  return CreateKeyframeSwitch(parent, x, y, x + 58);
}

bool PatternEffect::CreateKeyframeSwitch(HWND parent, int x, int y, int captionX) {
  CFxOptionDef keyframes;
  // The control gets the address of the member itself, not of a value in the parameter block.
  keyframes.SetLabelAndValue(nullptr, &keyframeWindow, 4);
  keyframes.SetRect(x, y, 54, 17);
  keyframes.SetControlID(kKeyframeSwitch);
  keyframes.SetHelpID(kContentHelp);
  keyframes.SetBitmaps(410, 411);
  if (!CreateControl(FxCtlOption, kKeyframeSwitch, &keyframes, parent)) return false;
  // The caption is a texture picker given only a label. It shares the switch's control id.
  CFxTexturePickerDef label;
  label.SetLabel("Keyframes");
  label.fontSize = kLabelSize;
  label.fontFace = kLabelFace;
  label.bold = 1;
  label.SetRect(captionX, y, 68, 17);
  return CreateControl(FxCtlTexturePicker, kKeyframeSwitch, &label, parent);
}

// Walks one of the two row tables and makes a picture, button or check box per row, stopping at
// the first failure. The tables hold both y columns, so only the choice of column depends on the
// effect.
bool PatternEffect::CreatePresetsPane(HWND pane) {
  // An explicit presetsTop wins: 5 takes the vesker column and any other non-zero value the plain
  // one. With 0 the presence of a vesker decides.
  const bool vesker = def_.presetsTop ? def_.presetsTop == 5 : def_.vesker != nullptr;
  const std::span<const PresetRow> rows = def_.presetsOptionsOnly ? std::span<const PresetRow>(kOptionsPane)
                                                                   : std::span<const PresetRow>(kPresetsPane);
  for (const PresetRow& r : rows) {
    int y = vesker ? r.yVesker : r.yPlain;
    bool made = false;
    // The effect's own rows go in ahead of the button, which then starts at the bottom of the last
    // one: a row at y 86 with height 15 puts it at 101. That row must state its height, since a 0
    // that CreateRow would replace adds nothing here.
    if (r.kind == 12 && !def_.presetRows.empty()) {
      for (const ControlRow& row : def_.presetRows)
        if (!CreateRow(row)) return false;
      y = def_.presetRows.back().y + def_.presetRows.back().height;
    }
    if (r.kind == 8) {
      CFxBitmapDef d;
      d.SetPicture(kRulePicture);
      d.pictureMode = 2;
      d.SetHelpID(kPresetsHelp);
      d.SetRect(r.x, y, r.width, r.height);
      made = CreateControl(FxCtlBitmap, 0, &d, pane);
    } else if (r.kind == 12) {
      CFxButtonDef d;
      // The button has no bound value; it works through its two control ids alone.
      d.SetLabelAndValue(r.label, nullptr, 0);
      d.SetControlID(r.controlID);
      d.SetSecondID(kRemoveDefault);
      d.SetHelpID(kPresetsHelp);
      d.SetRect(r.x, y, r.width, r.height);
      made = CreateControl(FxCtlButton, r.controlID, &d, pane);
    } else {
      CFxOptionDef d;
      // A row without an option word edits the colour-limit parameter, whose id differs per effect
      // and so can't stand in the table.
      const int id = r.option ? r.controlID : def_.service.ccir;
      // Option words are bound directly in the effect object, the colour limit in its value
      // buffer; the value type below follows the same split.
      void* value = r.option ? static_cast<void*>(&(this->*r.option)) : GetValueBuffer(id);
      if (!value) return false;
      d.SetLabelAndValue(r.label, value, r.option ? 3 : 4);
      if (r.option) d.SetInitialState(this->*r.option);
      d.SetControlID(id);
      d.SetBitmaps(kUnchecked, kChecked);
      d.SetHelpID(kPresetsHelp);
      d.SetRect(r.x, y, r.width, r.height);
      made = CreateControl(FxCtlOption, id, &d, pane);
    }
    if (!made) return false;
  }
  return true;
}

}  // namespace fxeffects
