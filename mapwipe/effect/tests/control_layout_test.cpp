// The wipe's control layout built through a recording control factory and a
// tab dialog that only remembers what it was asked.
#include <cstring>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "mapwipe/controls/definitions.h"
#include "mapwipe/effect/control_layout.h"
#include "mapwipe/effect/panel_options.h"
#include "mapwipe/effect/param_table.h"
#include "mapwipe/effect/tests/wipe_fixture.h"

namespace mapwipe {
namespace {

using Record = std::variant<std::monostate, CFxSliderDef, CFxComboDef, CFxShadowDef, CFxColorPickerDef,
                            CFxVeskerPickerDef, CFxBitmapDef, CFxOptionDef, CFxColorGradientPickerDef, CFxButtonDef>;

// One control as the effect built it. Create fills the kind, parent and definition; the id arrives
// later through SetControlID, and updates counts the UpdateValue calls.
struct Made {
  int kind = 0;
  HWND parent = nullptr;
  int id = 0;
  // A copy, so a test can read the definition after Create has returned.
  Record def;
  int updates = 0;
};

// The factory is a plain function that gets only a kind, so the controls find the test's list
// through this pointer. LayoutTest sets it and clears it again.
std::vector<Made>* g_made = nullptr;

// Stands in for every kind of control: it draws nothing and writes what it is told into its entry
// of g_made.
class RecordingControl : public CFxControl {
 public:
  explicit RecordingControl(int kind) : kind_(kind) {}
  bool Create(HWND parent, const void* d) override {
    Made m;
    m.kind = kind_;
    m.parent = parent;
    // The kind decides which definition type the untyped pointer is read as. A kind not listed
    // leaves the record empty, and RowDef then finds no match for it.
    switch (kind_) {
      case kSlider: m.def = *static_cast<const CFxSliderDef*>(d); break;
      case kCombo: m.def = *static_cast<const CFxComboDef*>(d); break;
      case kShadow: m.def = *static_cast<const CFxShadowDef*>(d); break;
      case kColorPicker: m.def = *static_cast<const CFxColorPickerDef*>(d); break;
      case kVeskerPicker: m.def = *static_cast<const CFxVeskerPickerDef*>(d); break;
      case kBitmap: m.def = *static_cast<const CFxBitmapDef*>(d); break;
      case kOption: m.def = *static_cast<const CFxOptionDef*>(d); break;
      case kGradientPicker: m.def = *static_cast<const CFxColorGradientPickerDef*>(d); break;
      case kButtonControl: m.def = *static_cast<const CFxButtonDef*>(d); break;
    }
    // The entry is remembered by index because the vector may move its elements as it grows. The
    // third control made gets index 2. Until Create has run, the index does not name an entry of
    // its own.
    index_ = g_made->size();
    g_made->push_back(std::move(m));
    return true;
  }
  void SetControlID(int id) override {
    id_ = id;
    (*g_made)[index_].id = id;
  }
  int GetControlID() const override { return id_; }
  void UpdateValue() override { ++(*g_made)[index_].updates; }
  void UpdateKeyState() override {}

 private:
  int kind_;
  int id_ = 0;
  size_t index_ = 0;
};

CFxControl* MakeRecording(int kind) { return new RecordingControl(kind); }

// What the effect asked of its tab dialog.
struct TabLog {
  int made = 0, destroyed = 0;
  int state = -2;  // -2: SetTabState never called
  HWND parent = nullptr;
  int place[4] = {};
  int paneHelp[4] = {};
  int tabsHelp = 0;
  // -1 tells "never called" apart from a call with 0.
  int undo = -1, redo = -1, invalidated = 0;
  // -1: not checked; 0: the controls were gone when the dialog died; 1: one was still there.
  int controlsLeftAtDestruction = -1;
  bool createFails = false;
  // Null turns off the check in the FakeTabs destructor. A test that sets it must keep the effect
  // alive as long as the dialog.
  CFxYM* effect = nullptr;
};
TabLog* g_tabs = nullptr;

// Made-up handles that are only compared: pane 0 is 0x7000 and pane 3 is 0x7030, all different
// from kParent.
HWND FakePane(int i) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7000 + 16 * i)); }
const HWND kParent = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5000));

// Writes each request into g_tabs. The log belongs to the fixture, not to the dialog, so it can
// still be read after the dialog is destroyed.
class FakeTabs : public SectionTabs {
 public:
  FakeTabs() { ++g_tabs->made; }
  ~FakeTabs() override {
    ++g_tabs->destroyed;
    // Any control still made would be a child of a dead pane.
    if (g_tabs->effect) g_tabs->controlsLeftAtDestruction = g_tabs->effect->FindControl(kSoftness) ? 1 : 0;
  }
  void SetTabState(int state) override { g_tabs->state = state; }
  bool Create(HWND parent) override {
    g_tabs->parent = parent;
    return !g_tabs->createFails;
  }
  void Place(int x, int y, int w, int h) override {
    const int p[4] = {x, y, w, h};
    std::memcpy(g_tabs->place, p, sizeof p);
  }
  HWND Pane(int i) override { return i >= 0 && i < 4 ? FakePane(i) : nullptr; }
  void SetPaneHelp(int i, int id) override { g_tabs->paneHelp[i] = id; }
  void SetTabsHelp(int id) override { g_tabs->tabsHelp = id; }
  // A fixed word that tests can recognise: left selection 2, right selection 1, dual-pane bit set.
  int GetTabState() override { return 0x112; }
  void EnableUndoButton(int on) override { g_tabs->undo = on; }
  void EnableRedoButton(int on) override { g_tabs->redo = on; }
  void Invalidate() override { ++g_tabs->invalidated; }
};

std::unique_ptr<SectionTabs> MakeFakeTabs() { return std::make_unique<FakeTabs>(); }

// Installs the recording factory and the fake dialog for each test. The factory, the maker and
// both option sets are process-wide, so they are reset on the way in and on the way out.
class LayoutTest : public WipeTest {
 protected:
  void SetUp() override {
    WipeTest::SetUp();
    g_made = &made;
    g_tabs = &tabs;
    SetControlFactory(MakeRecording);
    SetSectionTabsMaker(MakeFakeTabs);
    Options() = EditorOptions{};
    PanelOpts() = PanelOptions{};
  }
  void TearDown() override {
    SetControlFactory(nullptr);
    SetSectionTabsMaker(nullptr);
    // An effect local to the test body is gone by now, so its dialog's destructor has already used
    // g_tabs.
    g_made = nullptr;
    g_tabs = nullptr;
    Options() = EditorOptions{};
    PanelOpts() = PanelOptions{};
    WipeTest::TearDown();
  }
  // The record of the control made for table row n.
  template <typename T>
  const T& RowDef(int n) {
    // Rows count from 1, so row 43 is kWipeLayout[42].
    const LayoutRow& r = kWipeLayout[n - 1];
    // The id alone is not enough, since rows 43 and 45 share one. Parent, kind, definition type
    // and position have to match as well.
    for (const Made& m : made)
      if (m.id == r.id && m.parent == (r.pane == kEditorArea ? kParent : FakePane(r.pane)) && m.kind == r.kind &&
          std::holds_alternative<T>(m.def)) {
        const T& d = std::get<T>(m.def);
        // Rows in the editor area are expected at the offset 10, 20, so RowDef finds them only
        // after CreateControls(kParent, 10, 20). Rows on a pane keep their table position.
        if (d.rect.top == r.box.y + (r.pane == kEditorArea ? 20 : 0) &&
            d.rect.left == r.box.x + (r.pane == kEditorArea ? 10 : 0))
          return d;
      }
    // Records a failure without ending the test; the static object keeps the returned reference
    // valid.
    ADD_FAILURE() << "row " << n << " not made";
    static const T none{};
    return none;
  }

  // RowDef returns references into this list, so they hold only until another control is made or
  // the list is cleared.
  std::vector<Made> made;
  TabLog tabs;
};

// Compares the list of made controls with the table entry by entry, which checks the order as well
// as the content.
TEST_F(LayoutTest, EveryRowIsMadeInTableOrderOnItsPaneAndFound) {
  CFxYM e;
  tabs.effect = &e;
  ASSERT_EQ(e.CreateControls(kParent, 10, 20), 1);
  ASSERT_EQ(made.size(), size_t{kWipeLayoutRows});
  for (int i = 0; i < kWipeLayoutRows; ++i) {
    const LayoutRow& r = kWipeLayout[i];
    SCOPED_TRACE(r.n);
    // RowDef relies on this numbering to turn a row number into an index.
    EXPECT_EQ(r.n, i + 1);
    EXPECT_EQ(made[i].kind, r.kind);
    EXPECT_EQ(made[i].id, r.id);
    EXPECT_EQ(made[i].parent, r.pane == kEditorArea ? kParent : FakePane(r.pane));
    EXPECT_NE(e.FindControl(r.id), nullptr);
    EXPECT_EQ(made[i].updates, 1);  // drawn once at the end
  }
  // The tab dialog right of the picker, with its help ids.
  EXPECT_EQ(tabs.parent, kParent);
  // The dialog starts at x = 178, the offset 10 plus the picker's width of 168, and at the y
  // offset of 20.
  EXPECT_EQ(std::vector<int>(tabs.place, tabs.place + 4), (std::vector<int>{178, 20, 459, 340}));
  // Zero is also the log's starting value, so for the first two panes this only shows that no
  // other help id was set.
  EXPECT_EQ(std::vector<int>(tabs.paneHelp, tabs.paneHelp + 4), (std::vector<int>{0, 0, 14, 15}));
  EXPECT_EQ(tabs.tabsHelp, 19);
  // Show Handles and Show Safe Area send the same command; each writes its own word.
  const auto& handles = RowDef<CFxOptionDef>(43);
  const auto& safe = RowDef<CFxOptionDef>(45);
  EXPECT_EQ(handles.controlID, static_cast<int>(0x80000004u));
  EXPECT_EQ(safe.controlID, static_cast<int>(0x80000004u));
  EXPECT_EQ(handles.valuePtr, &Options().ShowPIPUI);
  EXPECT_EQ(safe.valuePtr, &Options().ShowSafe);
  EXPECT_EQ(RowDef<CFxOptionDef>(55).valuePtr, &PanelOpts().AutoOpen);
  EXPECT_EQ(RowDef<CFxOptionDef>(61).valuePtr, &Options().ConfirmExit);
}

// Checks a sample of rows of each kind, above all those where a setting is carried over from an
// earlier row or must not be.
TEST_F(LayoutTest, RecordsCarryTheRowsSettings) {
  CFxYM e;
  ASSERT_EQ(e.CreateControls(kParent, 10, 20), 1);
  auto buffer = [&](int id) { return static_cast<void*>(e.GetValueBuffer(id)); };

  // Sliders: bound to the value and the key state; a row without a range spans 0..100.
  struct SliderCase {
    // The track is the range of the slider's travel, the limits are what the value may take. Row
    // 12 travels 0 to 100 but accepts up to 1000; row 28 travels one turn and accepts ten either
    // way.
    int row, id, picture, layout, labelWidth;
    double trackMin, trackMax, lower, upper;
    int steps;
  } const sliders[] = {
      {2, kRaw, 414, 2, 34, 0, 100, 0, 100, 1000},
      {5, kSoftness, 268, 1, 54, 0, 100, 0, 100, 1000},
      {6, kMaskSoftness, 269, 1, 54, 0, 100, 0, 100, 1000},  // layout and width kept from row 5
      {12, kNoiseSpeed, 282, 1, 54, 0, 100, 0, 1000, 1000},
      {26, kShift, 276, 1, 54, -100, 100, -500, 500, 1000},
      {28, kAngle, 273, 1, 54, 0, 360, -3600, 3600, 3600},
      {30, kRipple, 275, 1, 54, 0, 4, 0, 4, 1000},
      {36, kMaskX, 344, 1, 54, -1, 1, -1, 1, 1000},
      {42, kOpacity, 277, 1, 54, 0, 100, 0, 100, 1000},
  };
  for (const SliderCase& c : sliders) {
    SCOPED_TRACE(c.row);
    const auto& d = RowDef<CFxSliderDef>(c.row);
    EXPECT_EQ(d.valuePtr, buffer(c.id));
    // Value type, caption colour and font are the same for all sampled sliders, so they are not in
    // the table.
    EXPECT_EQ(d.valueType, 8);
    EXPECT_EQ(d.keyState, e.GetParamState(c.id));
    EXPECT_EQ(d.controlID, c.id);
    EXPECT_EQ(d.pictureID, c.picture);
    EXPECT_EQ(d.layout, c.layout);
    EXPECT_EQ(d.captionWidth, c.labelWidth);
    EXPECT_EQ(d.captionColour, 0xB0B0E8u);
    EXPECT_EQ(d.trackMin, c.trackMin);
    EXPECT_EQ(d.trackMax, c.trackMax);
    EXPECT_EQ(d.lowerLimit, c.lower);
    EXPECT_EQ(d.upperLimit, c.upper);
    EXPECT_EQ(d.steps, c.steps);
    EXPECT_STREQ(d.fontFace, kWipeLabelFace);
  }
  EXPECT_STREQ(RowDef<CFxSliderDef>(8).captionText, " Amount");

  // Menus get their items last first: the stored value is the display position.
  const auto& edge = RowDef<CFxComboDef>(17);
  ASSERT_EQ(edge.itemCount, 3);
  EXPECT_STREQ(edge.items[0], "Outside Edge");
  EXPECT_STREQ(edge.items[2], "On Edge");
  EXPECT_EQ(edge.valuePtr, buffer(kEdgeLight));
  EXPECT_EQ(edge.valueType, 4);
  EXPECT_EQ(edge.defaultRow, 0);
  EXPECT_EQ(edge.pictureID, 285);
  EXPECT_EQ(edge.labelWidth, 54);
  const auto& mode = RowDef<CFxComboDef>(33);
  EXPECT_EQ(mode.itemCount, 7);
  EXPECT_STREQ(mode.labelText, "Mode");
  EXPECT_EQ(mode.rect.width, 186);

  // Section headers send their command from a 20-wide button; captions have none.
  struct PictureCase {
    // A button of 0 means the picture has none, and its width must then be 0 too.
    int row, picture, button, mode, help;
  } const pictures[] = {
      {4, 233, 346, 0, 9}, {7, 234, 346, 0, 10}, {31, 348, 346, 0, 14}, {34, 424, 0, 0, 14}, {47, 379, 0, 2, 15},
      {54, 381, 0, 2, 15},
  };
  for (const PictureCase& c : pictures) {
    SCOPED_TRACE(c.row);
    const auto& d = RowDef<CFxBitmapDef>(c.row);
    EXPECT_EQ(d.pictureID, c.picture);
    EXPECT_EQ(d.buttonNormal, c.button);
    EXPECT_EQ(d.buttonWidth, c.button ? 20 : 0);
    EXPECT_EQ(d.pictureMode, c.mode);
    EXPECT_EQ(d.helpID, c.help);
    EXPECT_EQ(d.controlID, kWipeLayout[c.row - 1].id);
  }

  // The picker is one control bound to many values, so each pointer is compared with the buffer of
  // its own parameter. Two pointers swapped by mistake would still build.
  const auto& picker = RowDef<CFxVeskerPickerDef>(1);
  EXPECT_EQ(picker.pathBuffer, buffer(kVesker));
  EXPECT_EQ(picker.fullPathBuffer, buffer(kVeskerFull));
  EXPECT_EQ(picker.xValue, buffer(kVeskerX));
  EXPECT_EQ(picker.autoLevelValue, buffer(kSize2));
  EXPECT_EQ(picker.capacity, 260);
  EXPECT_EQ(picker.positionType, 8);
  EXPECT_EQ(picker.switchType, 4);
  EXPECT_EQ(picker.textType, 0);
  EXPECT_EQ(picker.rotationKeyState, e.GetParamState(kRotation));
  EXPECT_EQ(picker.veskerSource, &e.Vesker());
  EXPECT_EQ(picker.rect.width, 168);

  const auto& glow = RowDef<CFxShadowDef>(23);
  EXPECT_EQ(glow.xValue, buffer(kGlowX));
  EXPECT_EQ(glow.yValue, buffer(kGlowY));
  EXPECT_EQ(glow.yKeyState, e.GetParamState(kGlowY));
  // Checks both ids in one number: 32 * 100 + 33.
  EXPECT_EQ(glow.xID * 100 + glow.yID, 3233);
  EXPECT_EQ(glow.yPictureID, 288);

  const auto& colour = RowDef<CFxColorPickerDef>(22);
  EXPECT_EQ(colour.value1, buffer(kGlowColor));
  EXPECT_EQ(colour.valueType, 3);
  EXPECT_EQ(colour.keyState, e.GetParamState(kGlowColor));

  const auto& gradient = RowDef<CFxColorGradientPickerDef>(16);
  EXPECT_EQ(gradient.stopCount, 5);
  EXPECT_EQ(gradient.gradientFlags, 2);
  EXPECT_EQ(gradient.labelBackground, 1);
  EXPECT_EQ(gradient.opacityPictureID, 277);
  EXPECT_EQ(gradient.keyState, e.GetParamState(kEdgeColors));

  // The zoom button shows the icon; the default-settings pair does not inherit it.
  EXPECT_EQ(RowDef<CFxButtonDef>(32).iconID, 304);
  const auto& defaults = RowDef<CFxButtonDef>(62);
  EXPECT_EQ(defaults.iconID, 0);
  EXPECT_EQ(defaults.controlID, static_cast<int>(0x80000001u));
  EXPECT_EQ(defaults.secondID, static_cast<int>(0x80000013u));
}

// Words are stored before the build, and each box's initial state is then compared with what
// should follow from them.
TEST_F(LayoutTest, OptionBoxesStartFromTheRegistryWordsExceptThePlaybackPair) {
  Dword("ShowPIPUI", 0);
  Dword("PreviewNoUpdateUI", 1);
  Dword("ConfirmExit", 0);
  Dword("TimeInFrames", 0);
  // Set directly, after SetUp has put the panel options back to their defaults.
  PanelOpts().MiniUIText = 0;
  CFxYM e;
  ASSERT_EQ(e.CreateControls(kParent, 0, 0), 1);
  // A stored TimeInFrames of 0 comes out as timeDisplay 1.
  EXPECT_EQ(Options().timeDisplay, 1);
  struct Case {
    int row, initial;
  } const cases[] = {{43, 0}, {45, 0}, {48, 0}, {49, 0}, {55, 0}, {56, 1}, {58, 0}, {59, 1}, {61, 0}, {44, 0}};
  for (const Case& c : cases) {
    // This build is at offset 0, 0, so the box position is compared as it stands; RowDef would
    // expect the 10, 20 offset in the editor area.
    const LayoutRow& r = kWipeLayout[c.row - 1];
    for (const Made& m : made)
      if (m.id == r.id && m.kind == kOption && std::get<CFxOptionDef>(m.def).rect.top == r.box.y) {
        EXPECT_EQ(std::get<CFxOptionDef>(m.def).initialState, c.initial) << c.row;
      }
  }
  EXPECT_EQ(Options().PreviewNoUpdateUI, 1);  // read, but the box starts cleared
}

// One control fewer, with kSwap not found, shows that just this row is left out; kInvertAlpha must
// stay.
TEST_F(LayoutTest, NonzeroEditorModeLeavesOutSwapClips) {
  CFxYM e;
  e.SetEditorMode(2);
  ASSERT_EQ(e.CreateControls(kParent, 0, 0), 1);
  EXPECT_EQ(made.size(), size_t{kWipeLayoutRows - 1});
  EXPECT_EQ(e.FindControl(kSwap), nullptr);
  EXPECT_NE(e.FindControl(kInvertAlpha), nullptr);
}

// Zero is a valid saved state and has to arrive. For -1 and -7 the log must keep its -2, which
// means that SetTabState was not called.
TEST_F(LayoutTest, SavedTabStateReachesTheDialogOnlyWhenNotNegative) {
  for (int saved : {-1, 0, 0x121, -7}) {
    // Clears the log, so a state from the previous round can't pass for this one.
    tabs = TabLog{};
    CFxYM e;
    Set(e, kUIState, saved);
    ASSERT_EQ(e.CreateControls(kParent, 0, 0), 1);
    EXPECT_EQ(tabs.state, saved >= 0 ? saved : -2) << saved;
  }
}

// The controls are children of the dialog's panes, so a rebuild has to delete them before it drops
// the old dialog.
TEST_F(LayoutTest, SecondBuildReplacesTheTabDialogAndTheControls) {
  CFxYM e;
  tabs.effect = &e;
  ASSERT_EQ(e.CreateControls(kParent, 0, 0), 1);
  ASSERT_EQ(e.CreateControls(kParent, 0, 0), 1);
  EXPECT_EQ(tabs.made, 2);
  EXPECT_EQ(tabs.destroyed, 1);
  EXPECT_EQ(tabs.controlsLeftAtDestruction, 0);  // the old controls went first
  // The list keeps the records of deleted controls, so two builds leave twice the number of rows.
  EXPECT_EQ(made.size(), size_t{2 * kWipeLayoutRows});
  e.DeleteControls();
  EXPECT_EQ(tabs.destroyed, 2);
  EXPECT_EQ(e.FindControl(kSoftness), nullptr);
  // With the dialog gone the effect answers -1 again, as it did before the first build.
  EXPECT_EQ(e.GetTabState(), -1);
}

// Before the build the calls must neither fail nor create a dialog; after it they must arrive with
// their arguments unchanged.
TEST_F(LayoutTest, TabOperationsReachTheDialogOnlyWhileItExists) {
  CFxYM e;
  EXPECT_EQ(e.GetTabState(), -1);
  e.EnableUndoButton(1);
  e.EnableRedoButton(1);
  e.InvalidateTabs();
  EXPECT_EQ(tabs.made, 0);
  ASSERT_EQ(e.CreateControls(kParent, 0, 0), 1);
  EXPECT_EQ(e.GetTabState(), 0x112);
  e.EnableUndoButton(0);
  e.EnableRedoButton(1);
  e.InvalidateTabs();
  EXPECT_EQ(tabs.undo, 0);
  EXPECT_EQ(tabs.redo, 1);
  EXPECT_EQ(tabs.invalidated, 1);
}

// A parameter the effect does not have (its id renamed in place).
void Hide(CFxYM& e, int id) { fx::le::PutI32(const_cast<uint8_t*>(e.FindParam(id)->GetKeyBlock()), 900 + id); }

// Rows are built in table order, so the expected count is the number of rows before the one with
// the hidden value: hiding kSoftness in row 5 leaves 4. A control bound to several values is not
// made if one of them is missing, as kGlowY in row 23 shows with 22.
TEST_F(LayoutTest, AMissingValueStopsTheBuildAndKeepsWhatWasMade) {
  struct Case {
    int hidden;
    size_t made;
  } const cases[] = {
      {kFlipV, 0},      // one of the picker's nine
      {kSize2, 0},
      {kVeskerFull, 0},
      {kSoftness, 4},   // row 5
      {kGlowY, 22},     // the pad's second value, row 23
      {kRawInvert, 2},  // row 3
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hidden);
    // Each case starts a new effect but shares the list, so the list is emptied first.
    made.clear();
    CFxYM e;
    Hide(e, c.hidden);
    EXPECT_EQ(e.CreateControls(kParent, 0, 0), 0);
    EXPECT_EQ(made.size(), c.made);
    EXPECT_EQ(e.GetTabState(), 0x112);  // the tab dialog stays
  }
}

// Covers three ways a build can stop before its first control. The blocks share one log, so their
// order matters for the counts.
TEST_F(LayoutTest, NoParentNoMakerOrAFailedDialogBuildsNothing) {
  {
    CFxYM e;
    EXPECT_EQ(e.CreateControls(nullptr, 0, 0), 0);
    // The maker was not even asked: a null parent is turned away first.
    EXPECT_EQ(tabs.made, 0);
  }
  {
    SetSectionTabsMaker(nullptr);
    CFxYM e;
    EXPECT_EQ(e.CreateControls(kParent, 0, 0), 0);
    // Put back for the next block, which needs a dialog that is made and then fails.
    SetSectionTabsMaker(MakeFakeTabs);
  }
  {
    tabs.createFails = true;
    CFxYM e;
    EXPECT_EQ(e.CreateControls(kParent, 0, 0), 0);
    // A dialog whose Create failed is destroyed at once and not kept, so the effect reports no tab
    // state.
    EXPECT_EQ(tabs.destroyed, 1);
    EXPECT_EQ(e.GetTabState(), -1);
  }
  // Covers all three blocks, since the list is not cleared between them.
  EXPECT_TRUE(made.empty());
}

}  // namespace
}  // namespace mapwipe
