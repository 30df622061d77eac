/*
 * Ties a dialog window to a ControlCore: the core's messages go to the Win32 parent through
 * ParentLink, its questions through the dialog's prompt. CreateFromDef takes the definition first
 * and then builds the window; helpers place children, set up the led and feed the tooltip.
 * SyncTooltips is asked on WM_SETCURSOR and in PreTranslateMessage, so a changed tooltip state is
 * applied before the message is relayed.
 */
#include "mapfx/editor/controls/win/control_window.h"

#include <windowsx.h>

#include "platform/winui/dialog_template.h"

namespace fxeditor {

// The control's parent window, as the model's message sink.
class CFxControlWindow::ParentLink : public ControlParent {
 public:
  explicit ParentLink(CFxControlWindow& owner) : owner_(owner) {}
  bool Exists() const override { return owner_.hwnd() && GetParent(owner_.hwnd()); }
  void Send(unsigned message, uintptr_t wParam, intptr_t lParam) override {
    SendMessageA(GetParent(owner_.hwnd()), message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
  }

 private:
  CFxControlWindow& owner_;
};

// Questions go through the dialog's prompt (a message box unless a test set one).
class CFxControlWindow::DialogPrompt : public fx::Prompt {
 public:
  explicit DialogPrompt(winui::Dialog& dialog) : dialog_(dialog) {}
  fx::PromptAnswer Ask(const std::string& text, const std::string& caption, fx::PromptButtons buttons) override {
    return dialog_.prompt().Ask(text, caption, buttons);
  }

 private:
  winui::Dialog& dialog_;
};

CFxControlWindow::CFxControlWindow(int templateID)
    : winui::Dialog(templateID),
      core_(nullptr, nullptr),
      parent_(std::make_unique<ParentLink>(*this)),
      askUser_(std::make_unique<DialogPrompt>(*this)) {
  // The links need this object and the core needs the links, so the core starts with nulls and is
  // replaced here; state put into it earlier would be lost.
  core_ = ControlCore(parent_.get(), askUser_.get());
}

CFxControlWindow::~CFxControlWindow() {
  // Set before Destroy, so code that runs while the window goes down already finds the mark.
  core_.destroyed = 1;
  Destroy();
}

bool CFxControlWindow::CreateFromDef(HWND parent, const void* definition) {
  if (!definition || !TakeDefinition(definition)) return false;
  return CreateWindowOn(parent);
}

namespace {
// One setting shared by all control windows; while null, winui::TemplatePixelsPerUnit measures the
// template.
CFxControlWindow::TemplateMeasure templateMeasure = nullptr;
}  // namespace

void CFxControlWindow::SetTemplateMeasure(TemplateMeasure measure) { templateMeasure = measure; }

bool CFxControlWindow::CreateWithLargeFontRule(HWND parent, int templateID) {
  std::vector<uint8_t> tmpl;
  if (!winui::LoadDialogTemplate(Module(), templateID, tmpl)) return false;
  const double ratio = templateMeasure ? templateMeasure(tmpl) : winui::TemplatePixelsPerUnit(tmpl);
  // The font must be in the template before Create, since dialog units turn into pixels by it.
  if (const auto font = winui::LargeFontFor(ratio)) winui::SetTemplateFont(tmpl, font->face, font->points);
  SetTemplate(std::move(tmpl));
  return Create(parent);
}

void CFxControlWindow::MoveToRect(const FxDefRect& r) const {
  if (r.set == 1) Move(r.left, r.top, r.width, r.height);
}

void CFxControlWindow::Place(HWND child, int x, int y, int w, int h) const {
  if (child) MoveWindow(child, x, y, w, h, TRUE);
}

void CFxControlWindow::SetUpLed(fxwidgets::CLed& led, int ledID, bool enabled, const int* keyState, int helpID) {
  // Attaches only while there is no window, so the call can be repeated when the enabled or key
  // state changes.
  if (!led.hwnd()) led.AttachChild(hwnd(), ledID);
  if (!led.hwnd()) return;
  SetWindowContextHelpId(led.hwnd(), static_cast<DWORD>(helpID) | 0x1000000u);
  const bool shown = enabled && keyState;
  led.Show(shown ? SW_SHOW : SW_HIDE);
  if (shown) DrawLed(led, enabled, keyState);
}

void CFxControlWindow::DrawLed(fxwidgets::CLed& led, bool enabled, const int* keyState) {
  if (!enabled || !keyState) return;
  const LedCell cell = LedCellFor(*keyState);
  led.SetState(cell.row, cell.state, 0);
}

void CFxControlWindow::SetUpTooltip(HWND led) {
  if (!tooltip_.Create(hwnd())) return;
  tooltip_.Activate(true);
  if (led) tooltip_.AddTool(led, kLedTip);
}

bool CFxControlWindow::PointOn(HWND child, LPARAM screenPoint) const {
  if (!child || !IsWindowVisible(child)) return false;
  RECT r;
  GetWindowRect(child, &r);
  // These macros keep the sign; coordinates are negative on a monitor left of or above the primary
  // one.
  const POINT p{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  return PtInRect(&r, p) != 0;
}

void CFxControlWindow::RelayCursorMoves() {
  OnMessage(WM_SETCURSOR, [this](WPARAM, LPARAM lp) -> LRESULT {
    if (!tooltip_.hwnd()) return FALSE;
    const ControlCore::TooltipSync sync = core_.SyncTooltips();
    if (sync.changed) {
      if (sync.popFirst) tooltip_.Pop();
      tooltip_.Activate(sync.active);
    }
    // The high word is the mouse message behind WM_SETCURSOR; the position is not in lp and is
    // asked for separately.
    const UINT trigger = HIWORD(lp);
    POINT cursor{};
    GetCursorPos(&cursor);
    tooltip_.RelayCursorMove(hwnd(), trigger, WindowFromPoint(cursor));
    return FALSE;  // the default cursor handling follows
  });
}

bool CFxControlWindow::PreTranslateMessage(MSG* msg) {
  if (tooltip_.hwnd()) {
    // Synchronised before the relay, so the tooltip handles this message in its current state. The
    // base class gets the message in either case.
    const ControlCore::TooltipSync sync = core_.SyncTooltips();
    if (sync.changed) {
      if (sync.popFirst) tooltip_.Pop();
      tooltip_.Activate(sync.active);
    }
    tooltip_.RelayEvent(msg);
  }
  return winui::Dialog::PreTranslateMessage(msg);
}

}  // namespace fxeditor
