/*
 * Runs the Windows file dialog with an added template and hands back the chosen path and two
 * switches. DoModal passes the object through the dialog's custom data; Hook stores it in the
 * child window and forwards messages to the virtual OnInit and OnMessage. CPreviewFileDlg
 * overrides both to load the selected file into a SettingsPreview, which a timer drives and Blit
 * copies to the screen. The switches keep their values after a cancel, whereas path is written
 * only on success.
 */
#include "mapwipe/editor/win/settings_file_dialogs.h"

#include <commdlg.h>

#include <vector>

#include "platform/winui/window.h"

namespace mapwipe {
namespace {

constexpr int kCheckTemplate = 5101, kPreviewTemplate = 169;
constexpr int kIncludeVesker = 1154, kChooseSettings = 1249, kPreviewBox = 1145, kAnimateBox = 1123;
constexpr int kPreviewArea = 1146;
constexpr UINT_PTR kTimer = 1;

void Check(HWND child, int id, int on) { CheckDlgButton(child, id, on ? BST_CHECKED : BST_UNCHECKED); }

// The file dialog's current selection, or empty.
std::string UnderCursor(HWND child) {
  char path[MAX_PATH] = {};
  // The hook's window is a child of the real dialog, so the query goes to its parent. The result
  // counts the terminator, is negative on failure and exceeds the buffer when the path is too
  // long; those cases give an empty string.
  const LRESULT n = SendMessageA(GetParent(child), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
  return n > 0 && n < static_cast<LRESULT>(sizeof path) ? std::string(path) : std::string();
}

}  // namespace

CFileDialogCheck::CFileDialogCheck(bool open, const char* ext, const char* name, DWORD flags, const char* filter,
                                   HWND owner)
    : CFileDialogCheck(kCheckTemplate, open, ext, name, flags, filter, owner) {}

CFileDialogCheck::CFileDialogCheck(int templateID, bool open, const char* ext, const char* name, DWORD flags,
                                   const char* filter, HWND owner)
    : template_(templateID), open_(open), extension_(ext ? ext : ""), fileName_(name ? name : ""),
      filter_(filter ? filter : ""), flags_(flags), owner_(owner) {
  // Windows expects labels and patterns separated by nulls with an extra null at the end. "A|*.a|"
  // becomes A, null, *.a, null, and c_str() supplies the last one, so the text has to end in a
  // bar.
  for (char& c : filter_)
    if (c == '|') c = '\0';
}

CFileDialogCheck::~CFileDialogCheck() = default;

int CFileDialogCheck::DoModal() {
  std::vector<char> file(MAX_PATH, '\0');
  // One buffer carries the initial name in and the chosen path out; copying at most size - 1
  // characters keeps the terminating null.
  fileName_.copy(file.data(), file.size() - 1);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_;
  ofn.hInstance = winui::Window::Module();
  ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  ofn.lpstrDefExt = extension_.empty() ? nullptr : extension_.c_str();
  ofn.Flags = flags_ | OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
  ofn.lpTemplateName = MAKEINTRESOURCEA(template_);
  ofn.lpfnHook = Hook;
  ofn.lCustData = reinterpret_cast<LPARAM>(this);
  const BOOL ok = open_ ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
  if (!ok) return IDCANCEL;
  path = file.data();
  return IDOK;
}

UINT_PTR CALLBACK CFileDialogCheck::Hook(HWND child, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<CFileDialogCheck*>(reinterpret_cast<OPENFILENAMEA*>(lp)->lCustData);
    SetWindowLongPtrA(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->OnInit(child);
    return TRUE;
  }
  // Messages that arrive before WM_INITDIALOG find no stored object and go to default handling.
  auto* self = reinterpret_cast<CFileDialogCheck*>(GetWindowLongPtrA(child, GWLP_USERDATA));
  return self && self->OnMessage(child, msg, wp, lp) ? TRUE : FALSE;
}

void CFileDialogCheck::OnInit(HWND child) {
  Check(child, kIncludeVesker, switches.includeVesker);
  Check(child, kChooseSettings, switches.chooseSettings);
}

bool CFileDialogCheck::OnMessage(HWND, UINT msg, WPARAM wp, LPARAM) {
  if (msg != WM_COMMAND) return false;
  // The switch is flipped without reading the box, which relies on OnInit having shown the same
  // starting state.
  if (LOWORD(wp) == kIncludeVesker) switches.includeVesker = !switches.includeVesker;
  else if (LOWORD(wp) == kChooseSettings) switches.chooseSettings = !switches.chooseSettings;
  else return false;
  return true;
}

CPreviewFileDlg::CPreviewFileDlg(bool open, const char* ext, const char* name, DWORD flags, const char* filter,
                                 HWND owner)
    : CFileDialogCheck(kPreviewTemplate, open, ext, name, flags, filter, owner),
      preview_(std::make_unique<SettingsPreview>()) {}

CPreviewFileDlg::~CPreviewFileDlg() = default;

void CPreviewFileDlg::OnInit(HWND child) {
  CFileDialogCheck::OnInit(child);
  Check(child, kPreviewBox, preview_->preview);
  Check(child, kAnimateBox, preview_->animate);
  HWND area = GetDlgItem(child, kPreviewArea);
  RECT r{};
  GetWindowRect(area, &r);
  // A RECT is mapped as two points, from screen to child coordinates, so r.left below is the
  // area's offset inside the template.
  MapWindowPoints(nullptr, child, reinterpret_cast<POINT*>(&r), 2);
  SetWindowPos(area, nullptr, 0, 0, 130, 98, SWP_NOMOVE | SWP_NOZORDER);
  RECT own{};
  GetWindowRect(child, &own);
  // The template ends 4 pixels right of the picture area: with the area at 10 the width is 144.
  SetWindowPos(child, nullptr, 0, 0, r.left + 130 + 4, own.bottom - own.top, SWP_NOMOVE | SWP_NOZORDER);
  // Measured after the resize, so that Place works with the new size.
  RECT client{};
  GetClientRect(area, &client);
  picture_ = SettingsPreview::Place(client.right, client.bottom);
  preview_->Clear();
  Blit(child);
  SetTimer(child, kTimer, kPreviewTimerMs, nullptr);
}

void CPreviewFileDlg::Draw(HWND child) {
  preview_->Draw();
  Blit(child);
}

void CPreviewFileDlg::Blit(HWND child) {
  HWND area = GetDlgItem(child, kPreviewArea);
  HDC dc = GetDC(area);
  BITMAPINFOHEADER h{sizeof h, SettingsPreview::kWidth, SettingsPreview::kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetDIBitsToDevice(dc, picture_.x, picture_.y, SettingsPreview::kWidth, SettingsPreview::kHeight, 0, 0, 0,
                    SettingsPreview::kHeight, preview_->Picture(), reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS);
  ReleaseDC(area, dc);
}

void CPreviewFileDlg::LoadUnderCursor(HWND child) {
  preview_->LoadFile(UnderCursor(child));
  Draw(child);
}

bool CPreviewFileDlg::OnMessage(HWND child, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      if (LOWORD(wp) == kPreviewBox) {
        preview_->TogglePreview(UnderCursor(child));
        Draw(child);
        return true;
      }
      if (LOWORD(wp) == kAnimateBox) {
        preview_->ToggleAnimate();
        if (preview_->AnimationRuns())
          SetTimer(child, kTimer, kPreviewTimerMs, nullptr);
        else
          KillTimer(child, kTimer);
        Draw(child);
        return true;
      }
      return CFileDialogCheck::OnMessage(child, msg, wp, lp);
    case WM_TIMER:
      if (wp == kTimer && preview_->OnTimer()) Blit(child);
      return false;
    case WM_PAINT:
      Blit(child);
      return false;
    case WM_DESTROY:
      KillTimer(child, kTimer);
      return false;
    case WM_NOTIFY: {
      // A new selection is loaded only while preview is on. A folder change clears the picture,
      // which belonged to a file in the folder just left. Returning false lets the dialog go on
      // with its own handling.
      const auto* n = reinterpret_cast<const OFNOTIFYA*>(lp);
      if (n->hdr.code == CDN_SELCHANGE && preview_->preview) LoadUnderCursor(child);
      if (n->hdr.code == CDN_FOLDERCHANGE) {
        preview_->Clear();
        Blit(child);
      }
      return false;
    }
  }
  return false;
}

}  // namespace mapwipe
