/*
 * Shows two to four pages either under one row of tabs or split, with page 0 on the left and one
 * of the others on the right. Page count, names, requested state and registry key must be set
 * before creation, since OnInitDialog builds from them. Afterwards a tab change runs UpdatePanes,
 * while the dual button runs ApplyDualPane, which rebuilds the left tabs, tells the parent and
 * ends in UpdatePanes. Undo, redo and width changes reach the parent as one window message.
 */
#include "mapfx/editor/dialogs/win/tab_dialog.h"

#include <algorithm>
#include <vector>

#include "mapfx/core/effect/registry.h"
#include "mapfx/editor/dialogs/dialog_rules.h"
#include "platform/winui/dialog_template.h"

namespace fxdialogs {
namespace {

enum : int { kLeftTabs = 1201, kRightTabs = 1202, kHelp = 1204, kDual = 1205, kUndo = 1252, kRedo = 1253 };
// wParam tells the uses apart: 1 brings the new width state in lParam, 2 asks for undo and 3 for
// redo.
constexpr UINT kWindowCommand = WM_USER + 6;
constexpr int kButton = 15;

void PlaceOn(HWND page, const RECT& r) {
  // Raised above its siblings so that the tab control does not cover the page.
  SetWindowPos(page, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

}  // namespace

RECT DisplayArea(HWND dialog, const winui::TabControl& tabs) {
  RECT w = tabs.WindowRect();
  // Two points make one RECT, turned from screen to dialog client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&w), 2);
  RECT d = w;
  tabs.AdjustRect(false, d);
  const Edges e = GrowDisplayArea({w.left, w.top, w.right, w.bottom}, {d.left, d.top, d.right, d.bottom});
  return {e.left, e.top, e.right, e.bottom};
}

void RelayRestingCursor(HWND dialog, const winui::Tooltip& tip, WPARAM wp, LPARAM lp, bool activate) {
  if (!tip.hwnd()) return;
  if (activate) tip.Activate(true);
  tip.RelayCursorMove(dialog, HIWORD(lp), reinterpret_cast<HWND>(wp));
}

void RelayControlMessages(winui::Window& window) {
  for (UINT m : {WM_USER + 1u, WM_USER + 5u, WM_USER + 7u})
    window.OnMessage(m, [&window, m](WPARAM wp, LPARAM lp) {
      // The parent is looked up for each message, so the handlers can be registered in a
      // constructor, before a window exists.
      PostMessageA(GetParent(window.hwnd()), m, wp, lp);
      return LRESULT{1};
    });
}

CFxPane::CFxPane() : winui::Dialog(kTemplate) { RelayControlMessages(*this); }

CFxYMTab::CFxYMTab() : winui::Dialog(kTemplate) {
  RelayControlMessages(*this);
  // The left tabs choose a page only in the single-row state; with two panes page 0 stays on the
  // left and the right tabs decide.
  OnNotifyCode(kLeftTabs, TCN_SELCHANGE, [this](NMHDR*) {
    if (!dualBox_.Checked()) UpdatePanes();
    return LRESULT{0};
  });
  OnNotifyCode(kRightTabs, TCN_SELCHANGE, [this](NMHDR*) {
    if (dualBox_.Checked()) UpdatePanes();
    return LRESULT{0};
  });
  OnMessage(WM_SETCURSOR, [this](WPARAM wp, LPARAM lp) {
    RelayRestingCursor(hwnd(), tooltip_, wp, lp, true);
    return Default();
  });
  // Saved as the window goes, for OnInitDialog to read at a later creation; without a key nothing
  // is stored.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    if (registryKey_) {
      RegWriteDword(registryKey_, "WideUI", static_cast<uint32_t>(wide_));
      RegWriteDword(registryKey_, "Tab2", static_cast<uint32_t>(right_));
    }
    return LRESULT{0};
  });
}

// Destroying the window here, while the members still exist, lets the WM_DESTROY handler read the
// state it saves.
CFxYMTab::~CFxYMTab() { Destroy(); }

// Four is the size of the page array, and two is the least that leaves the right tabs an entry,
// since they start at page 1.
void CFxYMTab::SetTabCount(int count) { count_ = std::clamp(count, 2, 4); }

void CFxYMTab::SetTabNames(const char* const names[4]) {
  for (size_t i = 0; i < names_.size(); ++i) names_[i] = names && names[i] ? names[i] : "";
}

bool CFxYMTab::Create(HWND parent, int x, int y, int width, int height) {
  std::vector<uint8_t> tmpl;
  // The template is changed in memory before the window is made from it; a failed load returns
  // false with nothing created.
  if (!winui::LoadDialogTemplate(Module(), kTemplate, tmpl)) return false;
  winui::ApplyLargeFontRule(tmpl);
  SetTemplate(std::move(tmpl));
  if (!winui::Dialog::Create(parent)) return false;
  Move(x, y, width, height);
  return true;
}

HWND CFxYMTab::Pane(int index) {
  if (index < 1 || index > count_) return nullptr;
  return pages_[static_cast<size_t>(index - 1)].hwnd();
}

void CFxYMTab::SetPaneHelp(int index, int context) {
  if (HWND p = Pane(index)) SetWindowContextHelpId(p, static_cast<DWORD>(context));
}

void CFxYMTab::SetCaptionHelp(int context) {
  SetWindowContextHelpId(leftTabs_.hwnd(), static_cast<DWORD>(context));
  SetWindowContextHelpId(rightTabs_.hwnd(), static_cast<DWORD>(context));
}

void CFxYMTab::EnableButton(int controlID, bool on) {
  if (HWND b = Item(controlID)) EnableWindow(b, on);
}

void CFxYMTab::Repaint() {
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

int CFxYMTab::GetTabState() const { return PackTabState(left_, right_, dualState_); }

BOOL CFxYMTab::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  const HINSTANCE module = Module();
  undo_.AttachChild(hwnd(), kUndo);
  undo_.LoadBitmaps(module, 363, 364, 0, 367);
  redo_.AttachChild(hwnd(), kRedo);
  redo_.LoadBitmaps(module, 365, 366, 0, 368);
  help_.AttachChild(hwnd(), kHelp);
  help_.LoadBitmaps(module, 293);
  dualBox_.AttachChild(hwnd(), kDual);
  dualBox_.LoadBitmaps(module, 291, 292);
  leftTabs_.AttachChild(hwnd(), kLeftTabs);
  rightTabs_.AttachChild(hwnd(), kRightTabs);

  const TabButtons places = PlaceTabButtons(singlePage_ != 0);
  for (const TabButton& b : {places.undo, places.redo, places.help, places.dual}) {
    if (HWND w = Item(b.id)) {
      MoveWindow(w, b.x, b.y, kButton, kButton, TRUE);
      ShowWindow(w, b.visible ? SW_SHOW : SW_HIDE);
    }
  }
  for (int i = 0; i < count_; ++i) pages_[static_cast<size_t>(i)].Create(hwnd());
  leftTabs_.Move(kLeftTabArea.x, kLeftTabArea.y, kLeftTabArea.w, kLeftTabArea.h);
  rightTabs_.Move(kRightTabArea.x, kRightTabArea.y, kRightTabArea.w, kRightTabArea.h);
  if (!singlePage_)
    for (int i = 0; i < count_; ++i) leftTabs_.InsertItem(i, names_[static_cast<size_t>(i)]);
  // Right tab i - 1 stands for page i, as page 0 belongs to the left: four pages give right tabs 0
  // to 2, hence lastRight = 4 - 2.
  for (int i = 1; i < count_; ++i) rightTabs_.InsertItem(i - 1, names_[static_cast<size_t>(i)]);

  // A restored selection never points past the tabs there are.
  const int lastLeft = count_ - 1, lastRight = count_ - 2;
  // A requested state wins over the registry, even where it selects no left tab.
  if (requested_ >= 0) {
    const TabRequest r = UnpackTabState(requested_);
    right_ = std::min(r.right, lastRight);
    rightTabs_.SetCurSel(right_);
    if (r.selectLeft) {
      left_ = std::min(r.left, lastLeft);
      leftTabs_.SetCurSel(left_);
    }
  } else if (registryKey_) {
    uint32_t v = 0;
    if (RegReadDword(registryKey_, "Tab2", &v)) {
      right_ = std::min(LimitRightIndex(v), lastRight);
      rightTabs_.SetCurSel(right_);
    }
  }
  const RECT area = DisplayArea(hwnd(), leftTabs_);
  for (int i = 0; i < count_; ++i) {
    PlaceOn(pages_[static_cast<size_t>(i)].hwnd(), area);
    pages_[static_cast<size_t>(i)].Show(i == 0 ? SW_SHOW : SW_HIDE);
  }

  // Single page forces two panes; otherwise bit 0x100 of the requested state decides, then the
  // saved value, and with neither the dialog starts in one row.
  int dual = 0;
  if (singlePage_) {
    dual = 1;
  } else if (requested_ >= 0) {
    dual = (requested_ & 0x100) ? 1 : 0;
  } else if (registryKey_) {
    uint32_t v = 0;
    if (RegReadDword(registryKey_, "WideUI", &v)) dual = static_cast<int>(v & 1);
  }
  dualBox_.SetChecked(dual);
  ApplyDualPane();

  if (tooltip_.Create(hwnd())) {
    tooltip_.Activate(true);
    tooltip_.AddTool(Item(kDual), "Dual Pane");
    tooltip_.AddTool(Item(kUndo), "UnDo");
    tooltip_.AddTool(Item(kRedo), "ReDo");
  }
  SetWindowContextHelpId(Item(kUndo), 5);
  SetWindowContextHelpId(Item(kRedo), 5);
  SetWindowContextHelpId(Item(kDual), 6);
  UpdatePanes();
  return TRUE;
}

void CFxYMTab::ApplyDualPane() {
  wide_ = dualBox_.Checked() & 1;
  const DualSwitch s = SwitchDualPane(count_, singlePage_ != 0, wide_ != 0, left_);
  leftTabs_.Send(TCM_DELETEALLITEMS);
  for (int i = 0; i < s.leftTabs; ++i) leftTabs_.InsertItem(i, names_[static_cast<size_t>(i)]);
  leftTabs_.SetCurSel(s.leftSelect);
  // A negative rightSelect leaves the right tabs as they are.
  if (s.rightSelect >= 0) rightTabs_.SetCurSel(s.rightSelect);
  // Sent rather than posted, so the parent has handled the new width state before UpdatePanes
  // measures the tab areas.
  if (HWND parent = GetParent(hwnd())) SendMessageA(parent, kWindowCommand, 1, wide_);
  UpdatePanes();
}

// Reads only the tab control in charge, so the other side keeps its last index for a later switch.
// A selection of -1 leaves the stored index alone.
void CFxYMTab::UpdatePanes() {
  dualState_ = dualBox_.Checked();
  const RECT leftArea = DisplayArea(hwnd(), leftTabs_), rightArea = DisplayArea(hwnd(), rightTabs_);
  if (!dualState_) {
    const int sel = leftTabs_.GetCurSel();
    if (sel >= 0) left_ = sel;
  } else {
    const int sel = rightTabs_.GetCurSel();
    if (sel >= 0) right_ = sel;
  }
  const ShownPages shown = PagesShown(count_, dualState_ != 0, left_, right_);
  for (int i = 0; i < count_; ++i) {
    CFxPane& p = pages_[static_cast<size_t>(i)];
    PlaceOn(p.hwnd(), dualState_ && i > 0 ? rightArea : leftArea);
    const bool show = i == shown.left || i == shown.right;
    p.Show(show ? SW_SHOW : SW_HIDE);
  }
  // While the dialog is hidden, focus stays where it is.
  if (shown.left >= 0 && IsWindowVisible(hwnd())) SetFocus(pages_[static_cast<size_t>(shown.left)].hwnd());
  InvalidateRect(hwnd(), nullptr, TRUE);
}

bool CFxYMTab::OnCommand(int id, int code, HWND control) {
  if (id == kDual) {
    ApplyDualPane();
    return true;
  }
  // A fast second press can arrive as a double click, so it counts as another step. Posting lets
  // this handler return before the parent acts.
  if ((id == kUndo || id == kRedo) && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
    if (HWND parent = GetParent(hwnd())) PostMessageA(parent, kWindowCommand, id == kUndo ? 2 : 3, 0);
    return true;
  }
  return winui::Dialog::OnCommand(id, code, control);
}

bool CFxYMTab::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_MOUSEMOVE && tooltip_.hwnd()) {
    // The tooltip gets a copy, so the base class still handles the message as it came.
    MSG copy = *msg;
    tooltip_.Activate(true);
    tooltip_.RelayEvent(&copy);
  }
  return winui::Dialog::PreTranslateMessage(msg);
}

}  // namespace fxdialogs
