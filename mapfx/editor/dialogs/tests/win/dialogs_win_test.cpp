// The editor dialogs' windows on a plain parent window, driven by window
// messages: the tab dialog's views and relays, the import / export dialog,
// the settings-file dialog's preview and the editor's preview pane.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "mapfx/core/effect/registry.h"
#include "mapfx/editor/controls/win/control_window.h"
#include "mapfx/editor/dialogs/dialog_rules.h"
#include "mapfx/editor/dialogs/win/editor_services_win.h"
#include "mapfx/editor/dialogs/win/preview_file_dialog.h"
#include "mapfx/editor/dialogs/win/preview_pane.h"
#include "mapfx/editor/dialogs/win/preset_dialog.h"
#include "mapfx/editor/dialogs/win/settings_dialog.h"
#include "mapfx/editor/dialogs/win/tab_dialog.h"
#include "mapfx/vedazaz/effect_types.h"
#include "platform/winui/window_picture.h"
#include "platform/winui/tests/win/pump.h"

namespace fxdialogs {
namespace {

// Equality compares all three members, so a test can match a whole recorded list, its order and
// length included.
struct Message {
  UINT msg;
  WPARAM wp;
  LPARAM lp;
  bool operator==(const Message&) const = default;
};

// A top-level window that records the editor messages it gets.
class SpyWindow : public winui::Window {
 public:
  // The handlers are set before CreateEx, so a message sent during creation is recorded too. The
  // window is created visible because IsWindowVisible is false for a child of a hidden parent, and
  // the tests read which pages are shown that way.
  SpyWindow(int w = 700, int h = 300) {
    for (UINT m : {WM_USER + 1u, WM_USER + 5u, WM_USER + 6u, WM_USER + 7u})
      OnMessage(m, [this, m](WPARAM wp, LPARAM lp) {
        got.push_back({m, wp, lp});
        return LRESULT{1};
      });
    CreateEx(0, "", "dialogs", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, w, h, nullptr, 0);
  }
  std::vector<Message> got;
};

using winui::testing::Pump;

// Pictures go to the folder named by the environment variable; when it is unset or empty the bare
// name is used, which means the current directory.
std::string PicturePath(const char* name) {
  const char* dir = std::getenv("FX_DIALOG_PICTURES");
  return (dir && *dir ? std::string(dir) + "/" : std::string()) + name;
}

// The registry of the tests.
class Registry : public ::testing::Test {
 protected:
  // Each test starts with an empty registry_ of its own. The global pointer is taken back in
  // TearDown, before the member it points to is destroyed.
  void SetUp() override { FxSetRegistry(&registry_); }
  void TearDown() override { FxSetRegistry(nullptr); }
  FxMemoryRegistry registry_;
};

// ---------------------------------------------------------------- tab dialog

const char* const kNames[4] = {"Main", "Vesker", "Extra", "Presets"};

// Everything is set before Create, which builds the view from it. A negative state is not passed
// on at all, so the dialog falls back to the view stored under key, or to its defaults when key is
// null. A failed Create is reported, but the dialog is still returned.
std::unique_ptr<CFxYMTab> MakeTabs(HWND parent, int count, int state, int single = 0, const char* key = nullptr) {
  auto t = std::make_unique<CFxYMTab>();
  t->SetTabCount(count);
  t->SetTabNames(kNames);
  if (state >= 0) t->SetCurrentTab(state);
  t->SetSinglePage(single);
  t->SetRegistryKey(key);
  EXPECT_TRUE(t->Create(parent, 2, 2, 459, 221));
  return t;
}

int TabCount(winui::TabControl& t) { return static_cast<int>(t.Send(TCM_GETITEMCOUNT)); }

std::vector<int> ShownPageList(CFxYMTab& t) {
  std::vector<int> shown;
  for (int i = 0; i < t.pageCount(); ++i)
    if (IsWindowVisible(t.page(i).hwnd())) shown.push_back(i);
  return shown;
}

int PageLeft(CFxYMTab& t, int i) {
  RECT r = t.page(i).WindowRect();
  // A RECT is read here as two points, and the null source window stands for the screen, so the
  // result is relative to the dialog's client area.
  MapWindowPoints(nullptr, t.hwnd(), reinterpret_cast<POINT*>(&r), 2);
  return r.left;
}

// The two mouse messages are sent and handled at once, while what the dialog posts to its parent
// waits in the queue. Pump delivers it, so callers can check the host's list straight afterwards.
void ClickDualBox(CFxYMTab& t) {
  SendMessageA(t.dualBox().hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageA(t.dualBox().hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  Pump();
}

using TabDialogTest = Registry;

TEST_F(TabDialogTest, RequestedStatesRestoreTheirView) {
  // The left and right indexes are what the dialog reports after limiting the request. With 3
  // pages, 0x023 asks for left 3 and right 2, and ends at left 2 and right 1, the last tab on each
  // side. In the dual view the left side has one tab, for page 0, and the right has one for each
  // other page, so right index 1 shows page 2.
  struct Case {
    int pages, state;
    int wide, left, right;
    std::vector<int> shown;
    int leftTabs, rightTabs;
  } const cases[] = {
      {4, 0x111, 1, 0, 1, {0, 2}, 1, 3},  // dual: page 0 and the right's second tab; left 1 unused
      {4, 0x031, 0, 1, 2, {1}, 4, 3},     // right index 3 becomes 2
      {4, 0x002, 0, 2, 0, {2}, 4, 3},
      {2, 0x100, 1, 0, 0, {0, 1}, 1, 1},  // two pages side by side, one tab on the right
      {3, 0x023, 0, 2, 1, {2}, 3, 2},     // indexes past the pages stop at the last tab
  };
  SpyWindow host;
  for (const Case& c : cases) {
    auto t = MakeTabs(host.hwnd(), c.pages, c.state);
    SCOPED_TRACE(c.state);
    EXPECT_EQ(t->wide(), c.wide);
    EXPECT_EQ(t->CurrentTab(), c.left);
    EXPECT_EQ(t->SecondTab(), c.right);
    EXPECT_EQ(ShownPageList(*t), c.shown);
    EXPECT_EQ(TabCount(t->leftTabs()), c.leftTabs);
    EXPECT_EQ(TabCount(t->rightTabs()), c.rightTabs);
    if (c.wide) {
      EXPECT_LT(PageLeft(*t, 0), 231);
      // Each dual case lists two shown pages, so shown[1] exists and is the one on the right. The
      // split at x 231 lies close to the middle of the 459-pixel dialog.
      EXPECT_GE(PageLeft(*t, c.shown[1]), 231);
    }
    // The state read back holds the limited indexes and not the requested word: 0x031 comes back
    // as 0x021.
    EXPECT_EQ(t->GetTabState(), PackTabState(c.left, c.right, c.wide));
  }
}

TEST_F(TabDialogTest, SwitchingToDualKeepsThePageInViewAndTellsTheEditor) {
  SpyWindow host;
  auto t = MakeTabs(host.hwnd(), 4, 0x002);
  // Messages from creating the dialog are dropped, so the comparison below sees the switch alone.
  host.got.clear();
  ClickDualBox(*t);
  EXPECT_EQ(t->wide(), 1);
  EXPECT_EQ(t->rightTabs().GetCurSel(), 1);  // page 2 on the right
  EXPECT_EQ(ShownPageList(*t), (std::vector<int>{0, 2}));
  EXPECT_EQ(host.got, (std::vector<Message>{{WM_USER + 6, 1, 1}}));
  ClickDualBox(*t);
  EXPECT_EQ(t->wide(), 0);
  EXPECT_EQ(TabCount(t->leftTabs()), 4);
  EXPECT_EQ(ShownPageList(*t), (std::vector<int>{2}));
  // A right-tab change in the dual view shows its page.
  ClickDualBox(*t);
  t->rightTabs().SetCurSel(2);
  // Setting a tab control's selection by message sends no TCN_SELCHANGE, so the notification a
  // user's click would cause is made by hand. SendMessageA returns only after it is handled, so a
  // local NMHDR is enough. Right tab 2 stands for page 3.
  NMHDR n{t->rightTabs().hwnd(), 1202, static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageA(t->hwnd(), WM_NOTIFY, 1202, reinterpret_cast<LPARAM>(&n));
  EXPECT_EQ(ShownPageList(*t), (std::vector<int>{0, 3}));
  EXPECT_EQ(t->SecondTab(), 2);
}

TEST_F(TabDialogTest, SinglePageHidesTheDualBoxAndPutsUndoAtTheRightEnd) {
  SpyWindow host;
  auto t = MakeTabs(host.hwnd(), 3, -1, 1);
  // In single-page mode the left tab control is empty, and the dual box is hidden yet checked. The
  // dialog therefore counts as wide, and code that reads wide() cannot take it to mean that two
  // pages are visible.
  EXPECT_EQ(TabCount(t->leftTabs()), 0);
  EXPECT_FALSE(IsWindowVisible(t->dualBox().hwnd()));
  EXPECT_EQ(t->dualBox().Checked(), 1);
  EXPECT_EQ(t->wide(), 1);
  RECT undo, redo;
  GetWindowRect(t->Item(1252), &undo);
  GetWindowRect(t->Item(1253), &redo);
  MapWindowPoints(nullptr, t->hwnd(), reinterpret_cast<POINT*>(&undo), 2);
  MapWindowPoints(nullptr, t->hwnd(), reinterpret_cast<POINT*>(&redo), 2);
  EXPECT_EQ(undo.left, 424);
  EXPECT_EQ(redo.left, 441);
  EXPECT_EQ(redo.right - redo.left, 15);
}

TEST_F(TabDialogTest, StoredViewIsReadAndWrittenBack) {
  // The values are written before the dialog exists because Create reads them. Tab2 holds the
  // right index and is limited on reading, and WideUI 0 asks for the single view.
  RegWriteDword("Tabs", "Tab2", 5);
  RegWriteDword("Tabs", "WideUI", 0);
  SpyWindow host;
  auto t = MakeTabs(host.hwnd(), 4, -1, 0, "Tabs");
  EXPECT_EQ(t->SecondTab(), 2);  // a stored 5 becomes 2
  EXPECT_EQ(t->wide(), 0);
  ClickDualBox(*t);
  // Destroying the dialog is what the test relies on to have the view stored. The 9s below are
  // values no view has, so a read that filled in nothing would show. Tab2 comes back as the
  // limited 2, not as the original 5.
  t.reset();
  uint32_t wide = 9, tab = 9;
  ASSERT_TRUE(RegReadDword("Tabs", "WideUI", &wide));
  ASSERT_TRUE(RegReadDword("Tabs", "Tab2", &tab));
  EXPECT_EQ(wide, 1u);
  EXPECT_EQ(tab, 2u);
  // A requested state wins over the stored view.
  auto again = MakeTabs(host.hwnd(), 4, 0x001, 0, "Tabs");
  EXPECT_EQ(again->wide(), 0);
  EXPECT_EQ(again->SecondTab(), 0);
}

TEST_F(TabDialogTest, NotificationsArriveAfterTheSenderReturned) {
  SpyWindow host;
  auto t = MakeTabs(host.hwnd(), 3, -1);
  Pump();
  host.got.clear();
  for (UINT m : {WM_USER + 1u, WM_USER + 5u, WM_USER + 7u}) {
    // The page answers 1 at once and the host's list is still empty; the parameters 3 and 77
    // arrive unchanged after Pump. A handler in the editor therefore runs when the sending control
    // is no longer on the call stack.
    EXPECT_EQ(SendMessageA(t->Pane(2), m, 3, 77), 1);
    EXPECT_TRUE(host.got.empty()) << m;  // posted, not sent
    Pump();
    ASSERT_EQ(host.got.size(), 1u) << m;
    EXPECT_EQ(host.got[0], (Message{m, 3, 77}));
    host.got.clear();
  }
  SendMessageA(t->hwnd(), WM_COMMAND, MAKEWPARAM(1252, BN_CLICKED), reinterpret_cast<LPARAM>(t->Item(1252)));
  // A quick second press reaches the parent as BN_DOUBLECLICKED instead of BN_CLICKED, so it has
  // to count as a press too. The first parameter tells the buttons apart: 2 for UnDo and 3 for
  // ReDo.
  SendMessageA(t->hwnd(), WM_COMMAND, MAKEWPARAM(1253, BN_DOUBLECLICKED), reinterpret_cast<LPARAM>(t->Item(1253)));
  Pump();
  EXPECT_EQ(host.got, (std::vector<Message>{{WM_USER + 6, 2, 0}, {WM_USER + 6, 3, 0}}));
  // Panes are numbered from 1, unlike page(), which starts at 0; with three pages both 0 and 4 lie
  // outside and give null.
  EXPECT_EQ(t->Pane(0), nullptr);
  EXPECT_EQ(t->Pane(4), nullptr);
  EXPECT_NE(t->Pane(3), nullptr);
}

// ---------------------------------------------------------------- the effects through the services

class EffectPanel : public Registry {
 protected:
  // The registry comes first, then the window controls and the dialogs that effects reach through
  // the editor services. TearDown goes the other way and removes the services while the registry
  // is still in place.
  void SetUp() override {
    Registry::SetUp();
    fxeditor::InstallWindowControls();
    InstallEditorDialogs(nullptr);
  }
  void TearDown() override {
    fxeffects::SetEditorServices(nullptr);
    Registry::TearDown();
  }
};

TEST_F(EffectPanel, EffectsLayTheirSectionsOnTheTabDialogInBothLayouts) {
  SpyWindow host(480, 260);
  std::unique_ptr<CFxEffect> effect(FxCreateEffect(8));  // the lag effect: two pages, no vesker picker
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->CreateControls(host.hwnd(), 2, 2), 1);
  // With no class or title given, this finds the host's first child. FromHandle leads from the
  // handle back to its C++ object, and the cast gives null if that is some other kind of window.
  HWND tab = FindWindowExA(host.hwnd(), nullptr, nullptr, nullptr);
  auto* dialog = dynamic_cast<CFxYMTab*>(winui::Window::FromHandle(tab));
  ASSERT_NE(dialog, nullptr);
  EXPECT_NE(GetWindow(dialog->Pane(1), GW_CHILD), nullptr);  // the main page holds controls
  Pump();
  EXPECT_TRUE(winui::SaveWindowPicture(host.hwnd(), PicturePath("tab_dialog_single.png")));
  if (!dialog->wide()) ClickDualBox(*dialog);
  // The effect is asked and not the dialog, which shows that the effect's state word follows the
  // click; 0x100 is the dual-view bit.
  EXPECT_EQ(effect->GetTabState() & 0x100, 0x100);
  Pump();
  EXPECT_TRUE(winui::SaveWindowPicture(host.hwnd(), PicturePath("tab_dialog_dual.png")));
  effect->DeleteControls();
}

TEST_F(EffectPanel, OpenAndCloseCyclesLeakNoGdiObject) {
  SpyWindow host(480, 260);
  // One full life of the controls: create, switch the view twice so that it ends as it began, and
  // delete. An ASSERT leaves only this lambda, so a failed cycle is reported and the loop below
  // goes on.
  auto cycle = [&] {
    std::unique_ptr<CFxEffect> effect(FxCreateEffect(8));
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->CreateControls(host.hwnd(), 2, 2), 1);
    if (auto* tabs = dynamic_cast<CFxYMTab*>(winui::Window::FromHandle(GetWindow(host.hwnd(), GW_CHILD)))) {
      ClickDualBox(*tabs);
      ClickDualBox(*tabs);
    }
    Pump();
    effect->DeleteControls();
    Pump();
  };
  cycle();  // caches the system fills once
  const long layer = winui::GetLiveCounts().gdi_objects;
  // Two counts are compared. The layer's own count must match exactly, while the process total may
  // also fall, since the system can release objects of its own. Both are taken after the first
  // cycle, or one-time allocations would look like a leak.
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 8; ++i) cycle();
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, layer);
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
  EXPECT_EQ(GetWindow(host.hwnd(), GW_CHILD), nullptr);
}

// A control without a window of this layer.
class BareControl : public CFxControl {
 public:
  bool CreateFromDef(HWND, const void*) override { return true; }
  void SetParamID(int) override {}
  int GetParamID() const override { return 0; }
  int GetControlID() const override { return 0; }
  void UpdateValue() override {}
  void UpdateKeyButton() override {}
  void SetOptions(int, int) override {}
};

TEST_F(EffectPanel, ServicesMeasureControlsAndWriteFilters) {
  SpyWindow host;
  int on = 1;
  fxeditor::CFxOptionDef d;
  d.SetLabelAndValue("Option", &on, 4);
  d.SetRect(20, 30, 120, 15);
  std::unique_ptr<CFxControl> option(fxeditor::MakeWindowControl(FxCtlOption));
  ASSERT_TRUE(option && option->CreateFromDef(host.hwnd(), &d));
  fxeffects::EditorServices* s = fxeffects::GetEditorServices();
  ASSERT_NE(s, nullptr);
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(s->ControlScreenRect(option.get(), l, t, r, b));
  // The option was placed at 20, 30 in the host's client area, so that point turned into screen
  // coordinates must be the measured corner.
  POINT corner{20, 30};
  ClientToScreen(host.hwnd(), &corner);
  EXPECT_EQ(l, corner.x);
  EXPECT_EQ(t, corner.y);
  EXPECT_EQ(r - l, 120);
  BareControl bare;
  EXPECT_FALSE(s->ControlScreenRect(&bare, l, t, r, b));
  EXPECT_FALSE(s->ControlScreenRect(nullptr, l, t, r, b));
  EXPECT_NE(s->RenderPrompt(), nullptr);
  // A row with a null name is left out completely, pattern included, so three rows give two pairs.
  // Each part ends in a bar, the last one too. A null table gives an empty text even though the
  // count says 3.
  const fxeffects::FileFilterRow rows[] = {{"Zadure Files (*.vkg)", "*.vkg"}, {nullptr, "*.x"}, {"All", "*.*"}};
  EXPECT_EQ(FilterText(rows, 3), "Zadure Files (*.vkg)|*.vkg|All|*.*|");
  EXPECT_EQ(FilterText(nullptr, 3), "");
}

// ---------------------------------------------------------------- import / export dialog

// Runs the dialog with `script` posting its commands once it is laid out.
class ScriptedSettings : public CFxLSDlg {
 public:
  std::function<void(ScriptedSettings&)> script;
  SettingsLayout seen;
  RECT client{}, ok{}, turnOff{};

 protected:
  // The base call comes first because it creates and places the controls measured here. The script
  // only posts its commands, so they wait until the modal loop runs; the rectangles must be taken
  // now, as the windows are gone once DoModal returns.
  BOOL OnInitDialog() override {
    const BOOL r = CFxLSDlg::OnInitDialog();
    client = ClientRect();
    ok = ChildRect(IDOK);
    turnOff = ChildRect(1247);
    if (script) script(*this);
    return r;
  }

 private:
  RECT ChildRect(int id) const {
    RECT c{};
    GetWindowRect(Item(id), &c);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&c), 2);
    return c;
  }
};

// Posted, so that the click is handled after the caller has returned, in the order in which
// several clicks were posted.
void PostClick(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST_F(EffectPanel, ImportExportLaysOutAtLeast160AndTurnAllOffChoosesNothing) {
  // The lowest item ends at 36 + 15 = 51 and the widest reach is 100, so the content is 160 by 51.
  // The client area adds 4 and 46, and the lower button row starts 24 below the content. Both
  // values start at 1 so that turning them off can be seen.
  int a = 1, b = 1;
  fxeditor::FxSettingsItem items[] = {
      {6, 0, 0, 100, 18, 0, 0, "Sections", nullptr},
      {9, 4, 20, 96, 15, 0, 101, "Light", &a},
      {9, 4, 36, 96, 15, 0, 102, "Blur", &b},
  };
  ScriptedSettings d;
  d.SetItems(items, 3);
  d.script = [](ScriptedSettings& s) {
    PostClick(s.hwnd(), 1247);
    PostClick(s.hwnd(), IDOK);
  };
  SpyWindow host;
  EXPECT_EQ(d.DoModal(host.hwnd()), IDOK);
  EXPECT_EQ(d.client.right, 164);
  EXPECT_EQ(d.client.bottom, 51 + 46);
  EXPECT_EQ(d.turnOff.left, 2);
  EXPECT_EQ(d.turnOff.top, 51 + 24);
  EXPECT_EQ(d.ok.right - d.ok.left, 78);
  EXPECT_EQ(d.controls().size(), 3u);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // "Turn All On" then Cancel: the values changed, the caller ignores them.
  ScriptedSettings again;
  again.SetItems(items, 3);
  again.script = [](ScriptedSettings& s) {
    PostClick(s.hwnd(), 1236);
    PostClick(s.hwnd(), IDCANCEL);
  };
  EXPECT_EQ(again.DoModal(host.hwnd()), IDCANCEL);
  // Cancel does not restore the values: both were written through the pointers the moment the
  // button was handled.
  EXPECT_EQ(a + b, 2);
  // Through the services: OK is true.
  ScriptedSettings none;
  // A dialog without items still opens and can be closed with OK; it creates no item controls.
  none.script = [](ScriptedSettings& s) { PostClick(s.hwnd(), IDOK); };
  EXPECT_EQ(none.DoModal(host.hwnd()), IDOK);
  EXPECT_EQ(none.controls().size(), 0u);
}

// ---------------------------------------------------------------- settings-file dialog

// An effect that renders its frame number as a colour and accepts files named *.tfx.
class FrameEffect : public CFxEffect {
 public:
  explicit FrameEffect(int type) { effectType_ = type; }
  // Stands in for a real loader: the name must end in .tfx with something before it and the file
  // must exist. The content is never read, and a null path counts as empty and is refused.
  int LoadSettingsFile(const char* path, const int*, int) override {
    const std::string p = path ? path : "";
    return p.size() > 4 && p.substr(p.size() - 4) == ".tfx" && std::filesystem::exists(p);
  }
  // Draws a picture that a test can read back. The first pixel holds the frame number + 1, so
  // frame 0 gives 1 and differs from black. Source A is used only when its view has the
  // destination's size; otherwise it counts as 0. Without a destination view the result is null
  // and the call is not counted in renders.
  CFxFrame* Render(int) override {
    CFxFrame* dst = GetFrame(2);
    int w, h, stride;
    uint8_t* px;
    if (!dst || !dst->GetFieldView(3, w, h, stride, px)) return nullptr;
    ++renders;
    lastFrame = GetCurrentFrame();
    // Source A darkened from the frame number on, and the number + 1 as the first pixel.
    CFxFrame* a = GetFrame(0);
    int aw, ah, as;
    uint8_t* apx;
    const bool source = a && a->GetFieldView(3, aw, ah, as, apx) && aw == w && ah == h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // stride is in bytes, so the row offset is added to the byte pointer before the cast to
        // pixels.
        uint32_t& d = reinterpret_cast<uint32_t*>(px + y * stride)[x];
        const uint32_t s = source ? reinterpret_cast<const uint32_t*>(apx + y * as)[x] : 0;
        // At frame 15 and width 240, x * 30 < 3600 darkens columns 0 to 119. Shifting the whole
        // pixel moves one bit of each channel into the next; the mask 0x7F7F7F removes it.
        d = 0xFF000000u | (x * 30 < lastFrame * w ? (s >> 1) & 0x7F7F7F : s);
      }
    reinterpret_cast<uint32_t*>(px)[0] = 0xFF000000u | static_cast<uint32_t>(lastFrame + 1);
    return dst;
  }
  int renders = 0, lastFrame = -1;
};

CFxEffect* MakeFrameEffect(int type) { return new FrameEffect(type); }

// Runs the dialog with `steps`, one every 60 ms after the system dialog is
// ready; the dialog is cancelled after the last.
class ScriptedFileDialog : public CPreviewFileDlg {
 public:
  using Step = std::function<void(ScriptedFileDialog&)>;
  ScriptedFileDialog(std::vector<Step> steps, HWND parent)
      : CPreviewFileDlg(true, "tfx", "", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Test settings|*.tfx|", parent),
        steps_(std::move(steps)) {}
  int selections = 0, folders = 0;
  RECT panel{}, frame{};

  // The timer callback receives no pointer of ours, so the dialog is found through this static.
  // Only one scripted dialog can therefore run at a time.
  static ScriptedFileDialog* running;

 protected:
  BOOL OnInitDialog() override {
    const BOOL r = CPreviewFileDlg::OnInitDialog();
    panel = ClientRect();  // as the panel sized itself; the system dialog lays it out later
    GetWindowRect(Item(kFrame), &frame);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&frame), 2);
    return r;
  }
  void OnInitDone() override {
    running = this;
    // A timer without a window belongs to the thread, and its callback is called from whichever
    // message loop is running, here that of the system dialog. The system picks the id and passes
    // it to Next, which needs it to stop the timer.
    SetTimer(nullptr, 0, 60, &Next);
  }
  void OnFileNameChange() override {
    ++selections;
    CPreviewFileDlg::OnFileNameChange();
  }
  void OnFolderChange() override {
    ++folders;
    CPreviewFileDlg::OnFolderChange();
  }

 private:
  // Runs one step per tick. The step number moves on before the step is called, so a step that
  // handles messages itself cannot start a second time. The tick after the last step stops the
  // timer, clears running and cancels the system dialog, which makes DoModal return. An empty step
  // therefore works as a pause of one interval.
  static void CALLBACK Next(HWND, UINT, UINT_PTR id, DWORD) {
    ScriptedFileDialog* d = running;
    if (!d) return;
    if (d->step_ < d->steps_.size()) {
      d->steps_[d->step_++](*d);
      return;
    }
    KillTimer(nullptr, id);
    running = nullptr;
    PostMessageA(d->Explorer(), WM_COMMAND, IDCANCEL, 0);
  }
  std::vector<Step> steps_;
  size_t step_ = 0;
};
ScriptedFileDialog* ScriptedFileDialog::running = nullptr;

// CheckDlgButton changes the box without telling the parent, so the click is sent separately. The
// mark is set first because a handler may read the box's state.
void Click(CPreviewFileDlg& d, int id, bool on) {
  CheckDlgButton(d.hwnd(), id, on ? BST_CHECKED : BST_UNCHECKED);
  SendMessageA(d.hwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(d.Item(id)));
}

// Decodes the sample from the module's resources by the same function the rule tests cover. EXPECT
// is used because ASSERT can only leave a function that returns nothing; a missing resource gives
// zeroed pixels.
std::vector<uint32_t> Sample(int id) {
  HRSRC r = FindResourceA(winui::Window::Module(), MAKEINTRESOURCEA(id), "TEXTURE");
  EXPECT_NE(r, nullptr);
  std::vector<uint32_t> out(kPreviewWidth * kPreviewHeight);
  if (!r) return out;
  const auto* p = static_cast<const uint8_t*>(LockResource(LoadResource(winui::Window::Module(), r)));
  EXPECT_TRUE(DecodeSamplePicture(std::span<const uint8_t>(p, SizeofResource(winui::Window::Module(), r)), out));
  return out;
}

// The preview keeps its pictures one after another in a single buffer: 0 and 1 are the two sources
// and 2 is the rendered result. Before the buffer exists the answer is empty, so test for that
// before indexing.
std::vector<uint32_t> FramePixels(const CPreviewFileDlg& d, int i) {
  const auto& px = d.pixels();
  if (px.empty()) return {};
  const size_t n = kPreviewWidth * kPreviewHeight;
  return std::vector<uint32_t>(px.begin() + static_cast<ptrdiff_t>(i * n), px.begin() + static_cast<ptrdiff_t>((i + 1) * n));
}

class FileDialogTest : public Registry {
 protected:
  // Windows does not remove a folder that is the current directory of a process, and a file dialog
  // may change that directory; the test therefore steps out of the folder before clearing it. The
  // error_code forms keep a missing folder from throwing. The text in a.tfx does not matter, since
  // FrameEffect checks only the name.
  void SetUp() override {
    Registry::SetUp();
    SetPreviewEffectMaker(&MakeFrameEffect);
    folder_ = std::filesystem::temp_directory_path() / "fx_preview_dialog";
    std::error_code e;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), e);
    std::filesystem::remove_all(folder_, e);
    std::filesystem::create_directories(folder_ / "inner");
    std::ofstream(folder_ / "a.tfx") << "settings";
  }
  void TearDown() override {
    SetPreviewEffectMaker(nullptr);
    std::error_code e;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), e);  // the dialog may have entered it
    std::filesystem::remove_all(folder_, e);
    Registry::TearDown();
  }
  std::filesystem::path folder_;
};

TEST_F(FileDialogTest, TypesWithoutPreviewGetANarrowPanel) {
  struct Case {
    int type;
    int choose;
    int width;
    bool preview;
  } const cases[] = {{8, 0, 24, false}, {11, 1, 160, false}, {3, 0, -1, true}};  // -1: the frame's right + 4
  SpyWindow host;
  for (const Case& c : cases) {
    bool hidden = false, chooseShown = false;
    ScriptedFileDialog d({[&](ScriptedFileDialog& s) {
                           // Visibility is read in a step while the dialog is open; after DoModal
                           // the windows no longer exist. Frame, preview box and animate box must
                           // all be hidden.
                           hidden = !IsWindowVisible(s.Item(CPreviewFileDlg::kFrame)) &&
                                    !IsWindowVisible(s.Item(CPreviewFileDlg::kPreviewBox)) &&
                                    !IsWindowVisible(s.Item(CPreviewFileDlg::kAnimateBox));
                           chooseShown = IsWindowVisible(s.Item(CPreviewFileDlg::kChooseBox));
                         }},
                         host.hwnd());
    d.SetEffectType(c.type);
    d.SetShowChooseSettings(c.choose);
    d.SetInitialFolder(folder_.string());
    EXPECT_EQ(d.DoModal(), IDCANCEL);
    SCOPED_TRACE(c.type);
    EXPECT_EQ(d.frame.right - d.frame.left, 242);
    EXPECT_EQ(d.frame.bottom - d.frame.top, 182);
    // Narrow types have a fixed width, the others end 4 pixels right of the frame. The height
    // depends on the frame in every case, even when it is hidden.
    EXPECT_EQ(d.panel.right, c.width < 0 ? d.frame.right + 4 : c.width);
    EXPECT_EQ(d.panel.bottom, d.frame.bottom + 40);
    EXPECT_EQ(hidden, !c.preview);
    EXPECT_EQ(chooseShown, c.choose != 0);
  }
}

TEST_F(FileDialogTest, WithoutACallerThePreviewRunsOnTheSamplePicture) {
  SpyWindow host;
  // The types stand for the two samples: 3 uses picture 427 and 5 uses 522. The last line of the
  // test shows that the two differ, without which using the wrong one would go unnoticed.
  for (int type : {3, 5}) {
    std::vector<uint32_t> a, b, dst;
    ScriptedFileDialog d({[&](ScriptedFileDialog& s) {
                           a = FramePixels(s, 0), b = FramePixels(s, 1), dst = FramePixels(s, 2);
                         }},
                         host.hwnd());
    d.SetEffectType(type);
    d.SetInitialFolder(folder_.string());
    d.DoModal();
    const std::vector<uint32_t> sample = Sample(SamplePictureFor(type));
    EXPECT_TRUE(a == sample) << type;
    EXPECT_TRUE(b == sample) << type;
    ASSERT_FALSE(dst.empty());
    EXPECT_EQ(dst[0], 0x808080u);  // no file loaded yet: the cleared preview
  }
  EXPECT_FALSE(Sample(427) == Sample(522));
}

TEST_F(FileDialogTest, ALoadedFilePlaysAndStillShowsFrame15) {
  SpyWindow host;
  // The caller's frames: 320 x 240 of one colour; its destination must stay as it is.
  std::vector<uint32_t> a(320 * 240, 0xFF112233u), b(320 * 240, 0xFF445566u), dst(320 * 240, 0xCAFEF00Du);
  // The caller's frames are larger than the preview, so their pixels cannot simply be taken over
  // one to one. A single colour makes the first preview pixel predictable however the size is
  // adapted.
  FrameEffect caller(3);
  CFxFrame fa, fb, fd;
  fa.Init(320, 240, 1280, a.data(), 3);
  fb.Init(320, 240, 1280, b.data(), 3);
  fd.Init(320, 240, 1280, dst.data(), 3);
  caller.BindFrames(&fa, &fb, &fd, 0);
  std::string loaded;
  int afterLoad = -1, still = -1, stillFrame = -1;
  uint32_t source = 0, shown = 0;
  ScriptedFileDialog d(
      {[&](ScriptedFileDialog& s) {
         // The name field is an edit control or a combo box depending on the dialog, so the text
         // is sent to both ids.
         SendMessageA(s.Explorer(), CDM_SETCONTROLTEXT, 0x480 /* edt1 */, reinterpret_cast<LPARAM>("a.tfx"));
         SendMessageA(s.Explorer(), CDM_SETCONTROLTEXT, 0x47C /* cmb13 */, reinterpret_cast<LPARAM>("a.tfx"));
         // Typing a name this way is not relied on to load it; switching the preview off and on
         // makes the dialog take up the name. All of this is sent, so no timer tick falls in
         // between and the counter is still 0 when read.
         Click(s, CPreviewFileDlg::kPreviewBox, false);
         Click(s, CPreviewFileDlg::kPreviewBox, true);
         loaded = s.loadedFile();
         afterLoad = s.frameCounter();
         source = FramePixels(s, 0)[0];
       },
       [](ScriptedFileDialog&) {},  // the animation runs a while
       [&](ScriptedFileDialog& s) {
         // Stopping the animation moves to frame 15 and renders it at once, wherever the counter
         // was. The cast holds because MakeFrameEffect makes the preview's effect.
         Click(s, CPreviewFileDlg::kAnimateBox, false);
         still = s.frameCounter();
         stillFrame = static_cast<FrameEffect*>(s.previewEffect())->lastFrame;
         shown = FramePixels(s, 2)[0];
       }},
      host.hwnd());
  d.SetEffect(&caller);
  d.SetEffectType(3);
  d.SetInitialFolder(folder_.string());
  d.DoModal();
  EXPECT_EQ(std::filesystem::path(loaded), folder_ / "a.tfx");
  EXPECT_EQ(afterLoad, 0);
  EXPECT_EQ(source, 0xFF112233u);  // the caller's source, copied
  EXPECT_EQ(still, 15);
  EXPECT_EQ(stillFrame, 15);
  // 15 + 1 is 0x10 in the first pixel.
  EXPECT_EQ(shown, 0xFF000010u);  // frame 15 rendered, opaque over the checkerboard
  for (uint32_t p : dst) ASSERT_EQ(p, 0xCAFEF00Du);
  // The preview renders with an effect of its own, so the caller's effect is never asked to draw
  // and its destination keeps the filler.
  EXPECT_EQ(caller.renders, 0);
}

// The system dialog's file list.
HWND FileList(HWND explorer) {
  HWND view = FindWindowExA(explorer, nullptr, "SHELLDLL_DefView", nullptr);
  return view ? FindWindowExA(view, nullptr, "SysListView32", nullptr) : nullptr;
}

// Selects the list's entry named `name`.
bool SelectEntry(HWND list, const char* name) {
  LVFINDINFOA find{};
  find.flags = LVFI_STRING;
  find.psz = name;
  const int i = static_cast<int>(SendMessageA(list, LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
  if (i < 0) return false;
  LVITEMA item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  return true;
}

TEST_F(FileDialogTest, FolderAndSelectionChangesArrive) {
  SpyWindow host;
  int selectionsBefore = -1;
  bool selected = false;
  std::string loaded;
  ScriptedFileDialog d({[&](ScriptedFileDialog& s) {
                          selectionsBefore = s.selections;
                          selected = SelectEntry(FileList(s.Explorer()), "a.tfx");
                        },
                        [&](ScriptedFileDialog& s) {
                          // Read one interval after the selection, which gives the notification
                          // and the loading time to happen.
                          loaded = s.loadedFile();
                          // The temporary string lives to the end of the full statement, so its
                          // pointer stays valid while the sent message is handled.
                          SendMessageA(s.Explorer(), CDM_SETCONTROLTEXT, 0x480,
                                       reinterpret_cast<LPARAM>((folder_ / "inner").string().c_str()));
                          SendMessageA(s.Explorer(), CDM_SETCONTROLTEXT, 0x47C,
                                       reinterpret_cast<LPARAM>((folder_ / "inner").string().c_str()));
                          // OK with a folder in the name field enters that folder instead of
                          // closing the dialog. It is posted and handled after this step; the
                          // empty step that follows leaves time for the folder change.
                          PostMessageA(s.Explorer(), WM_COMMAND, IDOK, 0);
                        },
                        [](ScriptedFileDialog&) {}},
                       host.hwnd());
  d.SetEffectType(3);
  d.SetInitialFolder(folder_.string());
  d.DoModal();
  ASSERT_TRUE(selected);
  EXPECT_GT(d.selections, selectionsBefore);
  EXPECT_EQ(std::filesystem::path(loaded), folder_ / "a.tfx");  // the selection loads the file
  EXPECT_GE(d.folders, 1);
}

TEST_F(FileDialogTest, PictureOfTheDialog) {
  SpyWindow host;
  ScriptedFileDialog d({[&](ScriptedFileDialog& s) {
                         SendMessageA(s.Explorer(), CDM_SETCONTROLTEXT, 0x480, reinterpret_cast<LPARAM>("a.tfx"));
                         SendMessageA(s.Explorer(), CDM_SETCONTROLTEXT, 0x47C, reinterpret_cast<LPARAM>("a.tfx"));
                         // With the animation off the preview stays on one frame, so the saved
                         // picture does not depend on timing. The next step saves it an interval
                         // later, once the controls have been painted.
                         Click(s, CPreviewFileDlg::kAnimateBox, false);
                         Click(s, CPreviewFileDlg::kPreviewBox, false);
                         Click(s, CPreviewFileDlg::kPreviewBox, true);
                       },
                        [](ScriptedFileDialog& s) {
                          EXPECT_TRUE(winui::SaveWindowPicture(s.Explorer(), PicturePath("preview_file_dialog.png")));
                        }},
                       host.hwnd());
  d.SetEffectType(5);
  d.SetShowChooseSettings(1);
  d.SetShowIncludeVesker(1);
  d.SetInitialFolder(folder_.string());
  d.DoModal();
}

// ---------------------------------------------------------------- preset picker

// Presses posted to the picker once it holds the mouse (client points), and a picture of it.
class ScriptedPreset : public CFxDialogPreset {
 public:
  ScriptedPreset() {
    // OnInitDialog posts this message to itself, so it is handled only when the modal loop runs.
    // The picture is saved before the presses are posted, since one of them may close the picker.
    OnMessage(WM_APP + 9, [this](WPARAM, LPARAM) {  // the picker is on the screen now
      if (!picture.empty()) EXPECT_TRUE(winui::SaveWindowPicture(hwnd(), picture));
      // Negative points survive the packing into 16 bits as long as the receiver reads them as
      // signed. A press outside reaches the picker only because it holds the mouse.
      for (POINT p : presses) PostMessageA(hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
      if (rightRelease) PostMessageA(hwnd(), WM_RBUTTONUP, 0, 0);
      return LRESULT{0};
    });
  }
  std::vector<POINT> presses;
  bool rightRelease = false, captured = false;
  std::string picture;
  RECT placed{};

 protected:
  BOOL OnInitDialog() override {
    const BOOL r = CFxDialogPreset::OnInitDialog();
    captured = GetCapture() == hwnd();
    placed = WindowRect();
    PostMessageA(hwnd(), WM_APP + 9, 0, 0);
    return r;
  }
};

TEST(PresetPicker, PressesChooseAndClose) {
  // Closing returns IDOK in every case, even when nothing was chosen, so only result() tells the
  // outcome, with 0 for no choice. In the third case the first press hits the title and is
  // ignored; the second, at 35, 20, lies in the second column's first cell and gives 7.
  struct Case {
    std::vector<POINT> presses;
    bool right;
    int result;
  } const cases[] = {
      {{{5, 32}}, false, 1},
      {{{60, 120}}, false, 18},
      {{{5, 5}, {35, 20}}, false, 7},  // the title keeps it open
      {{{5, 133}}, false, 0},
      {{{-40, -40}}, false, 0},        // a press outside the picker
      {{}, true, 0},
  };
  SpyWindow host;
  for (const Case& c : cases) {
    ScriptedPreset p;
    p.presses = c.presses;
    p.rightRelease = c.right;
    p.SetPosition(100, 100);
    EXPECT_EQ(p.DoModal(host.hwnd()), IDOK);
    EXPECT_TRUE(p.captured);
    EXPECT_EQ(p.result(), c.result);
    EXPECT_EQ(GetCapture(), nullptr);  // closing gave the mouse back
  }
  ScriptedPreset shown;
  shown.picture = PicturePath("preset_picker.png");
  // Without presses something has to end the dialog; the release of the right button is posted
  // after the picture is saved.
  shown.rightRelease = true;
  shown.SetPosition(100, 100);
  shown.DoModal(host.hwnd());
  EXPECT_EQ(shown.placed.left, 100);
  EXPECT_EQ(shown.placed.top, 100);
  EXPECT_EQ(shown.placed.right - shown.placed.left, 90);
  EXPECT_EQ(shown.placed.bottom - shown.placed.top, 133);
}

// ---------------------------------------------------------------- preview pane

class SolidEffect : public CFxEffect {
 public:
  // px has its initial value before this body runs, although it is declared further down, so its
  // data can be handed to the frame. The frame points into px, so the vector must not be resized
  // and the object must not be copied. 960 is the row length in bytes, 240 * 4.
  SolidEffect() {
    frame.Init(240, 180, 960, px.data(), 3);
    BindFrames(&frame, &frame, &frame, 0);
  }
  // Draws nothing: the destination is already red, so a test only has to count the calls.
  CFxFrame* Render(int) override {
    ++renders;
    return GetFrame(2);
  }
  std::vector<uint32_t> px = std::vector<uint32_t>(240 * 180, 0x00FF0000u);  // red
  CFxFrame frame;
  int renders = 0;
};

RECT ClientRect(HWND w) {
  RECT r{};
  GetClientRect(w, &r);
  return r;
}

// Reads what is really on the window, so the host must be visible. The result has red in the low
// byte, as RGB() builds it, unlike the pixels in px.
COLORREF PixelOf(HWND w, int x, int y) {
  winui::WindowDC dc(w);
  return GetPixel(dc, x, y);
}

TEST(PreviewPane, PictureShapeAndBands) {
  SpyWindow host(400, 300);
  SolidEffect effect;
  CFxPreviewDlg pane;
  pane.SetPreviewRect(10, 10, 244, 190);
  ASSERT_TRUE(pane.CreateIn(host.hwnd()));
  pane.Show(SW_SHOW);
  const RECT c = ClientRect(pane.frameStatic());
  ASSERT_EQ(c.right, 244);
  ASSERT_EQ(c.bottom, 190);
  // Without an effect nothing is drawn, not even the edge.
  pane.Refresh(1026);
  // The corner pixel is kept to show that the edge colour seen there later comes from the refresh
  // with an effect and was not present before.
  const COLORREF untouched = PixelOf(pane.frameStatic(), 0, 0);
  EXPECT_NE(untouched, GetSysColor(COLOR_BTNSHADOW));
  pane.SetEffect(&effect);
  pane.Refresh(1026);
  // One refresh renders exactly once. Rows 5 and 184 checked below are the first and last of the
  // 180-row picture in a static 190 high.
  EXPECT_EQ(effect.renders, 1);
  EXPECT_EQ(PixelOf(pane.frameStatic(), 0, 0), GetSysColor(COLOR_BTNSHADOW));  // the sunken edge
  EXPECT_EQ(PixelOf(pane.frameStatic(), 100, 5), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(pane.frameStatic(), 100, 184), RGB(255, 0, 0));
  // Changing the mode does not repaint; the next Refresh takes up the new shape. The picture now
  // covers rows 27 to 161, so both of those are red while rows 10 and 170 fall in the bands.
  effect.SetHostMode(1);
  pane.Refresh(1028);
  EXPECT_EQ(pane.aspect(), 0.5625);
  EXPECT_EQ(PixelOf(pane.frameStatic(), 100, 10), GetSysColor(COLOR_BTNFACE));  // upper band
  EXPECT_EQ(PixelOf(pane.frameStatic(), 100, 27), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(pane.frameStatic(), 100, 161), RGB(255, 0, 0));
  EXPECT_EQ(PixelOf(pane.frameStatic(), 100, 170), GetSysColor(COLOR_BTNFACE));  // lower band
}

TEST(PreviewPane, CyclesLeakNoGdiObject) {
  SpyWindow host(400, 300);
  SolidEffect effect;
  effect.ShowSafe = 1;  // through a memory device context
  auto cycle = [&] {
    // The pane lives for one cycle and is destroyed at its end, while the effect outlives all of
    // them.
    CFxPreviewDlg pane;
    pane.SetEffect(&effect);
    pane.SetPreviewRect(0, 0, 244, 190);
    ASSERT_TRUE(pane.CreateIn(host.hwnd()));
    pane.Show(SW_SHOW);
    pane.Refresh(1026);
    Pump();
  };
  cycle();
  // Counted after one cycle so that objects created on first use are already included.
  const long layer = winui::GetLiveCounts().gdi_objects;
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 10; ++i) cycle();
  EXPECT_EQ(winui::GetLiveCounts().gdi_objects, layer);
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi);
  // One warm-up cycle and ten measured ones refresh 11 times; a paint message handled by Pump may
  // add further renders, so this is a lower limit.
  EXPECT_GE(effect.renders, 11);  // at least the refresh of each cycle
  EXPECT_EQ(GetWindow(host.hwnd(), GW_CHILD), nullptr);
}

}  // namespace
}  // namespace fxdialogs
