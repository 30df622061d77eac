/*
 * Lays out the section panes under one tab control, or with the first pane on the left and the
 * others under a second control on the right. Window state lives in the controls, while
 * selections_ decides which tabs and pages go with it. OnInitDialog builds the children and
 * restores the layout, OnDualPane rebuilds the left tabs when the switch changes, and both end in
 * LayOut, which places, shows and focuses panes. Requests to the parent travel as kMsgTabRequest:
 * 1 for the layout, 2 for undo, 3 for redo.
 */
#include "mapwipe/editor/win/tab_dialog.h"

#include <optional>

#include "mapwipe/editor/win/panes.h"
#include "platform/regvalues/reg_values.h"

namespace mapwipe {
namespace {

enum : int { kLeft = 1201, kRight = 1202, kHidden = 1204, kDual = 1205, kUndo = 1252, kRedo = 1253 };

std::optional<uint32_t> ReadDword(const char* name) {
  uint32_t v = 0;
  if (!fx::regvalues::RegReadDword(name, &v)) return std::nullopt;
  return v;
}

void PlaceOn(const winui::Window& pane, const RECT& r) {
  // HWND_TOP lifts the pane above the tab control, a sibling that covers the same area.
  SetWindowPos(pane.hwnd(), HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

void MoveTo(HWND w, const fxdialogs::Box& b) { MoveWindow(w, b.x, b.y, b.w, b.h, TRUE); }

}  // namespace

CFxYMTab::CFxYMTab() : winui::Dialog(kTemplate) {
  fxdialogs::RelayControlMessages(*this);
  // In the dual layout the left control's selection does not choose a page, and in the single
  // layout the right one's doesn't, so each handler acts only in the layout where its control
  // counts.
  OnNotifyCode(kLeft, TCN_SELCHANGE, [this](NMHDR*) {
    if (!dualBox_.Checked()) LayOut();
    return LRESULT{0};
  });
  OnNotifyCode(kRight, TCN_SELCHANGE, [this](NMHDR*) {
    if (dualBox_.Checked()) LayOut();
    return LRESULT{0};
  });
  OnMessage(WM_SETCURSOR, [this](WPARAM wp, LPARAM lp) {
    fxdialogs::RelayRestingCursor(hwnd(), tooltip_, wp, lp, false);  // the tip's activation stays
    return Default();
  });
}

CFxYMTab::~CFxYMTab() {
  // Without a window no layout was restored or chosen, so the stored values are left alone.
  // Destroy runs here because the message handlers use members that go once this body ends.
  if (hwnd()) {
    fx::regvalues::RegWriteDword("WideUI", static_cast<uint32_t>(selections_.dual()));
    fx::regvalues::RegWriteDword("Tab2", static_cast<uint32_t>(selections_.right()));
  }
  Destroy();
}

bool CFxYMTab::Create(HWND parent) { return parent && winui::Dialog::Create(parent); }

HWND CFxYMTab::Pane(int index) {
  return index >= 0 && index < kTabPages ? panes_[static_cast<size_t>(index)].hwnd() : nullptr;
}

void CFxYMTab::SetPaneHelp(int index, int context) {
  if (HWND p = Pane(index)) SetWindowContextHelpId(p, static_cast<DWORD>(context));
}

void CFxYMTab::SetTabsHelp(int context) {
  SetWindowContextHelpId(leftTabs_.hwnd(), static_cast<DWORD>(context));
  SetWindowContextHelpId(rightTabs_.hwnd(), static_cast<DWORD>(context));
}

void CFxYMTab::EnableUndoButton(int on) {
  if (undo_.hwnd()) EnableWindow(undo_.hwnd(), on != 0);
}

void CFxYMTab::EnableRedoButton(int on) {
  if (redo_.hwnd()) EnableWindow(redo_.hwnd(), on != 0);
}

void CFxYMTab::Invalidate() {
  if (hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

BOOL CFxYMTab::OnInitDialog() {
  winui::Dialog::OnInitDialog();
  const HINSTANCE module = Module();
  hidden_.AttachChild(hwnd(), kHidden);
  hidden_.LoadBitmaps(module, 293);
  dualBox_.AttachChild(hwnd(), kDual);
  dualBox_.LoadBitmaps(module, 291, 292);
  undo_.AttachChild(hwnd(), kUndo);
  undo_.LoadBitmaps(module, 363, 364, 0, 367);
  redo_.AttachChild(hwnd(), kRedo);
  redo_.LoadBitmaps(module, 365, 366, 0, 368);
  rightTabs_.AttachChild(hwnd(), kRight);
  leftTabs_.AttachChild(hwnd(), kLeft);

  MoveTo(undo_.hwnd(), kUndoButton);
  MoveTo(redo_.hwnd(), kRedoButton);
  MoveTo(hidden_.hwnd(), kHiddenButton);
  MoveTo(dualBox_.hwnd(), kDualButton);
  // The buttons sit in the tab controls' caption row: above them, so they show and take the clicks.
  for (HWND b : {hidden_.hwnd(), dualBox_.hwnd(), undo_.hwnd(), redo_.hwnd()})
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (auto& p : panes_) p.Create(hwnd());
  MoveTo(leftTabs_.hwnd(), kLeftTabs);
  for (int i = 0; i < kTabPages; ++i) leftTabs_.InsertItem(i, kLeftTabNames[i]);
  MoveTo(rightTabs_.hwnd(), kRightTabs);
  // One tab fewer than there are panes, because pane 0 stays on the left in the dual layout.
  for (int i = 0; i < kTabPages - 1; ++i) rightTabs_.InsertItem(i, kRightTabNames[i]);

  // The saved word, else the stored values.
  const bool saved = initial_ >= 0;
  const TabStart start =
      StartTabs(initial_, saved ? std::nullopt : ReadDword("Tab2"), saved ? std::nullopt : ReadDword("WideUI"));
  selections_ = TabSelections(start);
  if (start.selectRight) rightTabs_.SetCurSel(start.right);
  if (start.selectLeft) leftTabs_.SetCurSel(start.left);

  RECT area = leftTabs_.ClientRect();
  leftTabs_.AdjustRect(false, area);
  for (int i = 0; i < kTabPages; ++i) {
    PlaceOn(panes_[static_cast<size_t>(i)], area);
    panes_[static_cast<size_t>(i)].Show(i == 0 ? SW_SHOW : SW_HIDE);
  }
  // OnDualPane reads the box, so the box has to be set first.
  dualBox_.SetChecked(start.dual);
  OnDualPane();

  if (tooltip_.Create(hwnd())) {
    tooltip_.Activate(true);
    tooltip_.AddTool(Item(kDual), "Dual Pane");
    tooltip_.AddTool(Item(kUndo), "UnDo");
    tooltip_.AddTool(Item(kRedo), "ReDo");
  }
  SetWindowContextHelpId(undo_.hwnd(), 5);
  SetWindowContextHelpId(redo_.hwnd(), 5);
  SetWindowContextHelpId(dualBox_.hwnd(), 6);
  LayOut();
  return TRUE;
}

void CFxYMTab::OnDualPane() {
  const fxdialogs::DualSwitch s = selections_.Switch(dualBox_.Checked());
  // The left tabs are removed and added again before one is selected. A negative rightSelect
  // leaves the right control's selection as it is.
  leftTabs_.Send(TCM_DELETEALLITEMS);
  for (int i = 0; i < s.leftTabs; ++i) leftTabs_.InsertItem(i, kLeftTabNames[i]);
  leftTabs_.SetCurSel(s.leftSelect);
  if (s.rightSelect >= 0) rightTabs_.SetCurSel(s.rightSelect);
  // Sent rather than posted, so the parent has dealt with the new layout before LayOut measures
  // the tab areas.
  if (HWND parent = GetParent(hwnd())) SendMessageA(parent, kMsgTabRequest, 1, selections_.dual());
  LayOut();
}

void CFxYMTab::LayOut() {
  const int dual = dualBox_.Checked();
  const RECT left = fxdialogs::DisplayArea(hwnd(), leftTabs_), right = fxdialogs::DisplayArea(hwnd(), rightTabs_);
  for (int i = 0; i < kTabPages; ++i) PlaceOn(panes_[static_cast<size_t>(i)], dual && i > 0 ? right : left);
  // The control that doesn't choose pages in this layout is passed as -1.
  const fxdialogs::ShownPages shown =
      selections_.LayOut(dual, dual ? -1 : leftTabs_.GetCurSel(), dual ? rightTabs_.GetCurSel() : -1);
  if (shown.left >= 0) {
    for (int i = 0; i < kTabPages; ++i)
      panes_[static_cast<size_t>(i)].Show(i == shown.left || i == shown.right ? SW_SHOW : SW_HIDE);
    if (IsWindowVisible(hwnd())) SetFocus(panes_[static_cast<size_t>(shown.left)].hwnd());
  }
  InvalidateRect(hwnd(), nullptr, TRUE);
}

bool CFxYMTab::OnCommand(int id, int code, HWND control) {
  if (id == kDual) {
    OnDualPane();
    return true;
  }
  // A quick second click can arrive as a double click; accepting both codes makes it count as
  // another step. The request is posted so that the button finishes its click first.
  if ((id == kUndo || id == kRedo) && (code == BN_CLICKED || code == BN_DOUBLECLICKED)) {
    if (HWND parent = GetParent(hwnd())) PostMessageA(parent, kMsgTabRequest, id == kUndo ? 2 : 3, 0);
    return true;
  }
  return winui::Dialog::OnCommand(id, code, control);
}

bool CFxYMTab::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_MOUSEMOVE && tooltip_.hwnd()) {
    // Works on a copy, so the original message reaches the base class unchanged. A new target
    // needs its own client coordinates: a window at screen (500, 300) with the cursor at (510,
    // 305) gets (10, 5).
    MSG copy = *msg;
    POINT pt = msg->pt;
    if (HWND under = reinterpret_cast<HWND>(tooltip_.Send(TTM_WINDOWFROMPOINT, 0, reinterpret_cast<LPARAM>(&pt)))) {
      copy.hwnd = under;
      POINT client = msg->pt;
      ScreenToClient(under, &client);
      copy.lParam = MAKELPARAM(client.x, client.y);
    }
    tooltip_.Activate(true);
    tooltip_.RelayEvent(&copy);
  }
  return winui::Dialog::PreTranslateMessage(msg);
}

std::unique_ptr<SectionTabs> MakeWipeTabDialog() { return std::make_unique<CFxYMTab>(); }

void InstallWipeTabDialog() { SetSectionTabsMaker(MakeWipeTabDialog); }

}  // namespace mapwipe
