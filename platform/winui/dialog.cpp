/*
 * Creates dialogs from templates and connects their windows to Dialog objects. DoModal and Create
 * leave the object in t_creating_dialog, and LayerDialogProc binds it to the window at the first
 * message. From then on messages run through WindowProc, and DefaultFor marks those nobody handled
 * so that the procedure can return FALSE. WM_INITDIALOG loads the controls through UpdateData, and
 * OnOK saves them before ending or hiding the dialog.
 */
#include "platform/winui/dialog.h"

#include "platform/winui/dialog_template.h"
#include "platform/winui/message_box_prompt.h"

namespace winui {

namespace {
// Per thread, because a dialog's messages arrive on the thread that creates it.
thread_local Dialog* t_creating_dialog = nullptr;

// Messages whose result a dialog procedure returns directly.
bool ReturnsDirectly(UINT msg) {
  switch (msg) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
    case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
      return true;
    default:
      return false;
  }
}
}  // namespace

INT_PTR CALLBACK LayerDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = Window::FromHandle(hwnd);
  if (!w && t_creating_dialog) {
    w = t_creating_dialog;
    // Cleared at once, so that another dialog created while this one handles its messages cannot
    // bind to the same object.
    t_creating_dialog = nullptr;
    w->Bind(hwnd);
    w->owns_ = true;
  }
  auto* d = static_cast<Dialog*>(w);
  if (!d) return FALSE;
  // Handlers can send messages to the same dialog, which re-enters this procedure. Saving the flag
  // keeps the inner message from changing the outcome of the outer one.
  const bool outer = d->unhandled_;
  d->unhandled_ = false;
  const LRESULT r = RunMessage(d, hwnd, msg, wp, lp);
  // Copied to a local because the object must not be read after FinishMessage.
  const bool unhandled = d->unhandled_;
  d->unhandled_ = outer;
  FinishMessage(d);  // the object may be gone from here on
  // FALSE makes the dialog manager carry out its own default handling.
  if (unhandled) return FALSE;
  if (ReturnsDirectly(msg)) return static_cast<INT_PTR>(r);
  // Other results travel in DWLP_MSGRESULT, with TRUE meaning handled. The handler may have
  // destroyed the window, hence the check.
  if (IsWindow(hwnd)) SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, r);
  return TRUE;
}

Dialog::~Dialog() {
  map_.clear();
  if (hwnd() && owns_) DestroyWindow(hwnd());
}

void Dialog::ExpectCreation() { t_creating_dialog = this; }
DLGPROC Dialog::Procedure() { return LayerDialogProc; }

bool Dialog::GetTemplate(std::vector<uint8_t>& out) const {
  if (!template_.empty()) {
    out = template_;
    return true;
  }
  return template_id_ != 0 && LoadDialogTemplate(module(), template_id_, out);
}

INT_PTR Dialog::DoModal(HWND parent) {
  std::vector<uint8_t> t;
  // A dialog that already has a window is refused too, since one object serves one window at a
  // time.
  if (hwnd() || !GetTemplate(t)) return -1;
  // Set before creation because OnInitDialog runs inside the call below and may already call
  // EndDialog, which depends on it.
  modal_ = true;
  t_creating_dialog = this;
  const INT_PTR r = DialogBoxIndirectParamA(module(), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), parent,
                                            LayerDialogProc, 0);
  // If creation failed before any message arrived, the pointer is still set and would bind the
  // next unrelated dialog on this thread to this object.
  t_creating_dialog = nullptr;
  modal_ = false;
  return r;
}

bool Dialog::Create(int template_id, HWND parent) {
  template_id_ = template_id;
  return Create(parent);
}

bool Dialog::Create(HWND parent) {
  std::vector<uint8_t> t;
  if (hwnd() || !GetTemplate(t)) return false;
  modal_ = false;
  t_creating_dialog = this;
  HWND made = CreateDialogIndirectParamA(module(), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), parent,
                                         LayerDialogProc, 0);
  t_creating_dialog = nullptr;
  // Also requires that the new window was bound to this object and is still bound.
  return made != nullptr && made == hwnd();
}

void Dialog::EndDialog(int code) {
  if (modal_) {
    ::EndDialog(hwnd(), code);
  } else {
    // The window and its controls remain, so a modeless dialog can be shown again without another
    // Create. The code is not kept.
    Show(SW_HIDE);
  }
}

bool Dialog::UpdateData(bool save) {
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.failed();
}

BOOL Dialog::OnInitDialog() {
  UpdateData(false);
  return TRUE;
}

void Dialog::OnOK() {
  // After a refused field the dialog stays open for the user to correct it.
  if (!UpdateData(true)) return;
  EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

fx::Prompt& Dialog::prompt() {
  if (prompt_) return *prompt_;
  // Made at first use and then kept, with the window handle of that moment as owner.
  if (!own_prompt_) own_prompt_ = std::make_unique<MessageBoxPrompt>(hwnd());
  return *own_prompt_;
}

bool Dialog::PreTranslateMessage(MSG* msg) {
  // A modal dialog is excluded because the system's modal loop already does this keyboard
  // handling, and a child dialog is left out as well.
  if (modal_ || !hwnd() || (GetWindowLongA(hwnd(), GWL_STYLE) & WS_CHILD)) return false;
  if (msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return false;
  return IsDialogMessageA(hwnd(), msg) != 0;
}

LRESULT Dialog::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) return OnInitDialog();
  return Window::WindowProc(msg, wp, lp);
}

bool Dialog::OnCommand(int id, int code, HWND control) {
  // Notifications other than clicks are ignored even if the control's id is IDOK. Menu and
  // accelerator commands have no control and pass, whatever their code.
  if (code != BN_CLICKED && control) return false;
  if (id == IDOK) {
    OnOK();
    return true;
  }
  if (id == IDCANCEL) {
    OnCancel();
    return true;
  }
  return false;
}

LRESULT Dialog::DefaultFor(UINT, WPARAM, LPARAM) {
  // DefDlgProc is not called here, because it would call the dialog procedure again; the flag
  // makes LayerDialogProc return FALSE instead.
  unhandled_ = true;
  return 0;
}

}  // namespace winui
