/*
 * Shows a COM property page in a plain top-level window and saves what a window displays as a PNG.
 * Opening gives the page its site and object, asks for its size, builds a frame around that size
 * and activates the page inside it; Close undoes this, and the failing steps after the page has
 * its site call it too. There is no message loop of its own, so PumpMessages has to run for the
 * windows to paint and react. CaptureWindow relies on it as well, giving windows time to draw
 * before the screen is copied.
 */
#include "testhost/transform/page_frame.h"

#include <vector>

#include "platform/picture/picture.h"

namespace fxhost {
namespace {

using fx::com::CComObject;
using fx::com::InterfaceEntry;

// The frame's answers to its page.
class PageSite : public fx::com::CComObjectRoot, public IPropertyPageSite {
 public:
  static const InterfaceEntry* Interfaces() {
    static const InterfaceEntry table[] = {fx::com::Entry<PageSite, IPropertyPageSite>(), {}};
    return table;
  }
  // The flags are ignored; only the number of notifications is kept, for status_changes to report.
  STDMETHOD(OnStatusChange)(DWORD) override {
    ++changes;
    return S_OK;
  }
  STDMETHOD(GetLocaleID)(LCID* lcid) override {
    if (!lcid) return E_POINTER;
    *lcid = GetUserDefaultLCID();
    return S_OK;
  }
  STDMETHOD(GetPageContainer)(IUnknown** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }
  // S_FALSE tells the page that the site did not handle the key.
  STDMETHOD(TranslateAccelerator)(MSG*) override { return S_FALSE; }
  int changes = 0;
};

const wchar_t kFrameClass[] = L"FxHostPageFrame";

// Swallowing WM_CLOSE keeps DefWindowProcW from destroying the window, so the handle in PageFrame
// stays valid until PageFrame::Close.
LRESULT CALLBACK FrameProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) return 0;  // closed by its owner
  return DefWindowProcW(h, msg, wp, lp);
}

bool RegisterFrameClass() {
  // The static runs the registration once per process; a second attempt under the same class name
  // would fail. A failure is remembered too, so later calls keep returning false.
  static const ATOM atom = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFrameClass;
    return RegisterClassW(&wc);
  }();
  return atom != 0;
}

}  // namespace

// With ms = 0 the queue is emptied once and the loop ends, as an unsigned difference is never
// below 0. The same unsigned subtraction keeps the timing right when the tick count wraps.
void PumpMessages(DWORD ms) {
  const DWORD start = GetTickCount();
  do {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    if (ms) Sleep(10);
  } while (GetTickCount() - start < ms);
}

bool PageFrame::Open(const CLSID& page, IUnknown* object, const std::string& caption, std::string& error, POINT at) {
  Close();
  if (!RegisterFrameClass()) {
    error = "cannot register the frame's window class";
    return false;
  }
  IPropertyPage* made = nullptr;
  if (FAILED(CoCreateInstance(page, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, reinterpret_cast<void**>(&made)))) {
    error = "cannot create the property page";
    return false;
  }
  const bool opened = Open(made, object, caption, error, at);
  // The other Open takes its own reference, so the one from creation is dropped whether or not it
  // succeeded.
  made->Release();
  return opened;
}

bool PageFrame::Open(IPropertyPage* page, IUnknown* object, const std::string& caption, std::string& error, POINT at) {
  Close();
  if (!page || !RegisterFrameClass()) {
    error = "cannot open the page";
    return false;
  }
  // page_ takes over a reference without adding one, so it is added here and the caller keeps its
  // own.
  page->AddRef();
  page_.Reset(page);
  HRESULT hr = S_OK;
  CComObject<PageSite>* site = nullptr;
  if (FAILED(CComObject<PageSite>::CreateInstance(&site))) {
    error = "out of memory";
    return false;
  }
  // site_ holds the reference from creation, which Close releases.
  site_ = site;
  PROPPAGEINFO info{};
  info.cb = sizeof info;
  // The page needs its site and object before it is activated, and its size before the frame can
  // be made, which fixes the order of these calls.
  hr = page_->SetPageSite(site_);
  if (SUCCEEDED(hr)) hr = page_->SetObjects(1, &object);
  if (SUCCEEDED(hr)) hr = page_->GetPageInfo(&info);
  if (FAILED(hr)) {
    error = "the page refuses its object";
    Close();
    return false;
  }
  const SIZE size = info.size.cx > 0 && info.size.cy > 0 ? info.size : SIZE{400, 200};
  // The page allocates these strings for the caller to free; a null one is accepted by
  // CoTaskMemFree.
  CoTaskMemFree(info.pszTitle);
  CoTaskMemFree(info.pszDocString);
  CoTaskMemFree(info.pszHelpFile);
  RECT r{0, 0, size.cx, size.cy};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  // Grows the rectangle outwards from the client size, which makes left and top negative; the
  // window's size is therefore taken as differences, not from right and bottom.
  AdjustWindowRectEx(&r, style, FALSE, 0);
  frame_ = CreateWindowExW(0, kFrameClass, fx::com::Widen(caption).c_str(), style, at.x, at.y, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (!frame_) {
    error = "cannot create the frame window";
    Close();
    return false;
  }
  const RECT inside{0, 0, size.cx, size.cy};
  hr = page_->Activate(frame_, &inside, FALSE);
  if (SUCCEEDED(hr)) hr = page_->Show(SW_SHOW);
  if (FAILED(hr)) {
    error = "the page does not activate";
    Close();
    return false;
  }
  ShowWindow(frame_, SW_SHOW);
  SetWindowPos(frame_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  UpdateWindow(frame_);
  PumpMessages(0);
  return true;
}

// The cast holds because Open stores nothing but a PageSite in site_.
int PageFrame::status_changes() const { return site_ ? static_cast<PageSite*>(site_)->changes : 0; }

// The page is deactivated while its parent window still exists, and lets go of object and site
// before its own reference is dropped. Members are cleared on the way, so a repeated call only
// handles waiting messages.
void PageFrame::Close() {
  if (page_) {
    page_->Deactivate();
    page_->SetObjects(0, nullptr);
    page_->SetPageSite(nullptr);
    page_.Reset();
  }
  if (site_) site_->Release();
  site_ = nullptr;
  if (frame_) DestroyWindow(frame_);
  frame_ = nullptr;
  PumpMessages(0);
}

namespace {

struct OwnedWindows {
  HWND owner;
  std::vector<HWND> shown;
  static BOOL CALLBACK Visit(HWND w, LPARAM self) {
    auto* o = reinterpret_cast<OwnedWindows*>(self);
    if (GetWindow(w, GW_OWNER) == o->owner && IsWindowVisible(w)) o->shown.push_back(w);
    // TRUE continues the enumeration, so every owned window is found and not just the first.
    return TRUE;
  }
};

}  // namespace

bool CaptureWindow(HWND window, const std::string& path, std::string& error, bool withOwned) {
  RECT r{};
  POINT origin{0, 0};
  if (!window || !GetClientRect(window, &r) || !ClientToScreen(window, &origin) || r.right <= r.left ||
      r.bottom <= r.top) {
    error = "no window to capture";
    return false;
  }
  // Forces a full repaint, children and borders included, then leaves time for drawing that is
  // driven by messages or timers.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  PumpMessages(300);
  // The client area in screen coordinates: an origin of (100, 80) and a client size of 400 x 200
  // give 100, 80, 500, 280.
  RECT area{origin.x, origin.y, origin.x + r.right - r.left, origin.y + r.bottom - r.top};
  OwnedWindows owned{window, {}};
  // Looks only at top-level windows of the thread that made this window, so an owned window from
  // another thread is not included.
  if (withOwned) EnumThreadWindows(GetWindowThreadProcessId(window, nullptr), OwnedWindows::Visit,
                                   reinterpret_cast<LPARAM>(&owned));
  // Each window can extend the area on any side, so the picture's top left corner may end up
  // outside the window's own client area.
  for (HWND o : owned.shown) {
    RECT wr{};
    if (GetWindowRect(o, &wr)) UnionRect(&area, &area, &wr);
  }
  const int w = area.right - area.left, h = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bool ok = false;
  if (dib && bits) {
    HGDIOBJ old = SelectObject(mem, dib);
    // What the screen shows of the window, on top; printing the window (which
    // leaves out its children's drawing on some systems) when the screen cannot be read.
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    for (HWND o : owned.shown) SetWindowPos(o, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpMessages(200);
    ok = BitBlt(mem, 0, 0, w, h, screen, area.left, area.top, SRCCOPY) != FALSE;
    if (!ok) ok = PrintWindow(window, mem, PW_CLIENTONLY) != FALSE;
    // GDI may batch its drawing; the flush completes it before the pixels are read directly
    // through bits.
    GdiFlush();
    // A bitmap still selected into a device context cannot be deleted, so the old one goes back
    // first.
    SelectObject(mem, old);
  }
  if (ok) {
    auto* p = static_cast<uint8_t*>(bits);
    // GDI does not maintain the fourth byte of a 32-bit pixel. Without setting it to 255 the PNG
    // could come out transparent.
    for (size_t i = 3; i < static_cast<size_t>(w) * h * 4; i += 4) p[i] = 255;
    ok = fx::picture::WritePng(path, p, w, h, static_cast<ptrdiff_t>(w) * 4);
    if (!ok) error = "cannot write " + path;
  } else {
    error = "cannot capture the window";
  }
  // Reached after success and failure alike. bits points into the bitmap, so this has to wait
  // until the PNG is written.
  if (dib) DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  return ok;
}

}  // namespace fxhost
