/*
 * Keeps two use counts the page's controls depend on: one for the process, under a mutex, covering
 * drawing resources and window classes, and one per thread for the keyboard hook.
 * AcquirePageDrawing has to come before a control window is created or Drawing() is read, because
 * its first call fills the table and registers the classes. The last release undoes both. Control
 * procedures then paint through BackBuffer, which collects GDI output and direct pixel writes off
 * screen until Present copies them to the window.
 */
#include "lens/win/page_support.h"

#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <mutex>

#include "lens/win/resource.h"
#include "platform/com/com.h"

namespace fx::lens {

namespace {

std::mutex g_drawing_lock;  // pages live on UI threads; two threads may open pages
int g_drawing_users = 0;
PageDrawing g_drawing{};
// Atomic because counting happens without g_drawing_lock, from whichever thread makes or destroys
// a window.
std::atomic<long> g_gdi{0}, g_windows{0};

template <class H>
H Counted(H h) {
  // A failed creation is not counted, and Free skips null in the same way, so the two stay
  // balanced.
  if (h) CountGdi(+1);
  return h;
}
void Free(HGDIOBJ h) {
  if (!h) return;
  DeleteObject(h);
  CountGdi(-1);
}

// Runs only when a face matches, so being called at all is the answer; returning 0 ends the
// enumeration.
int CALLBACK FoundFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FaceInstalled(const char* face) {
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = GetDC(nullptr);
  EnumFontFamiliesExA(dc, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, dc);
  return found;
}

HFONT Tahoma(int height, int weight, bool underline) {
  LOGFONTA lf{};
  // A negative height asks for the character height rather than the cell height, which includes
  // internal leading.
  lf.lfHeight = -height;
  lf.lfWeight = weight;
  lf.lfUnderline = underline;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfQuality = DEFAULT_QUALITY;
  lstrcpynA(lf.lfFaceName, PageFontFace(), LF_FACESIZE);
  return Counted(CreateFontIndirectA(&lf));
}

// The monochrome form of a bitmap: its dark pixels in the grey-text colour
// over the button face, like a disabled picture.
HBITMAP Monochrome(HBITMAP colour, int w, int h) {
  HDC screen = GetDC(nullptr);
  HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
  HBITMAP out = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old_src = SelectObject(src, colour), old_dst = SelectObject(dst, out);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), grey = GetSysColor(COLOR_GRAYTEXT);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const COLORREF c = GetPixel(src, x, y);
      // Weights 3, 6 and 1 out of 10: pure red gives 76 and turns grey, pure yellow gives 229 and
      // becomes the face colour.
      const int luma = (GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c)) / 10;
      SetPixel(dst, x, y, luma < 128 ? grey : face);
    }
  SelectObject(src, old_src);
  SelectObject(dst, old_dst);
  DeleteDC(src);
  DeleteDC(dst);
  ReleaseDC(nullptr, screen);
  return Counted(out);
}

// Runs under g_drawing_lock for the first user. System colours are read once here and stay until
// the last release.
void MakeDrawing(PageDrawing& d) {
  const HINSTANCE module = PageModule();
  const int cursors[kCursorCount] = {IDC_CUR_SHAPEHANDLE, IDC_CUR_POINTER, IDC_CUR_MOVE,
                                     IDC_CUR_ROTATE,      IDC_CUR_DROPPER, IDC_CUR_EDIT};
  for (int i = 0; i < kCursorCount; ++i)
    d.cursors[i] = static_cast<HCURSOR>(LoadImageA(module, MAKEINTRESOURCEA(cursors[i]), IMAGE_CURSOR, 0, 0, LR_SHARED));
  d.dropper = Counted(static_cast<HBITMAP>(LoadImageA(module, MAKEINTRESOURCEA(IDB_DROPPER), IMAGE_BITMAP, 0, 0, 0)));
  d.dropperMono = d.dropper ? Monochrome(d.dropper, 19, 10) : nullptr;
  const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_HIGHLIGHT);
  // Averages each channel with 255: a face value of 240 gives 247.
  d.half = RGB((GetRValue(face) + 255) / 2, (GetGValue(face) + 255) / 2, (GetBValue(face) + 255) / 2);
  const COLORREF yellow = RGB(255, 255, 0), red = RGB(255, 0, 0), white = RGB(255, 255, 255);
  d.yellowPen = Counted(CreatePen(PS_SOLID, 1, yellow));
  d.redPen = Counted(CreatePen(PS_SOLID, 1, red));
  d.redDotPen = Counted(CreatePen(PS_DOT, 1, red));
  d.whiteDotPen = Counted(CreatePen(PS_DOT, 1, white));
  d.hiPen = Counted(CreatePen(PS_SOLID, 1, hi));
  d.hiDotPen = Counted(CreatePen(PS_DOT, 1, hi));
  d.hiWidePen = Counted(CreatePen(PS_SOLID, 3, hi));
  d.greyTextPen = Counted(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT)));
  d.halfPen = Counted(CreatePen(PS_SOLID, 1, d.half));
  d.yellowBrush = Counted(CreateSolidBrush(yellow));
  d.redBrush = Counted(CreateSolidBrush(red));
  d.whiteBrush = Counted(CreateSolidBrush(white));
  d.hiBrush = Counted(CreateSolidBrush(hi));
  d.halfBrush = Counted(CreateSolidBrush(d.half));
  d.faceBrush = Counted(CreateSolidBrush(face));
  // 4 x 4 highlight dots on white.
  uint32_t dots[16];
  // Sets columns 0 and 2 of rows 0 and 2, which are indices 0, 2, 8 and 10. The channels are
  // repacked because 32-bit pixels hold red in the high byte, while a COLORREF holds it in the low
  // one.
  for (int i = 0; i < 16; ++i) dots[i] = (i % 2 == 0 && (i / 4) % 2 == 0) ? (GetRValue(hi) << 16 | GetGValue(hi) << 8 | GetBValue(hi)) : 0xffffff;
  HBITMAP pattern = CreateBitmap(4, 4, 1, 32, dots);
  d.dotBrush = Counted(CreatePatternBrush(pattern));
  // The brush keeps its own copy of the pattern, so the bitmap can go at once and is never
  // counted.
  DeleteObject(pattern);
  d.hatchBrush = Counted(CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0)));
  for (int h = 0; h < 4; ++h) {
    d.fonts[h][0] = Tahoma(11 + h, FW_NORMAL, false);
    d.fonts[h][1] = Tahoma(11 + h, FW_BOLD, false);
  }
  d.underlined[0] = Tahoma(13, FW_NORMAL, true);
  d.underlined[1] = Tahoma(14, FW_NORMAL, true);
}

// Must list every handle MakeDrawing passes through Counted; a resource added there needs a
// matching Free here.
void FreeDrawing(PageDrawing& d) {
  for (HGDIOBJ h : {static_cast<HGDIOBJ>(d.dropper), static_cast<HGDIOBJ>(d.dropperMono)}) Free(h);
  for (HPEN p : {d.yellowPen, d.redPen, d.redDotPen, d.whiteDotPen, d.hiPen, d.hiDotPen, d.hiWidePen, d.greyTextPen,
                 d.halfPen})
    Free(p);
  for (HBRUSH b : {d.yellowBrush, d.redBrush, d.whiteBrush, d.hiBrush, d.halfBrush, d.faceBrush, d.dotBrush,
                   d.hatchBrush})
    Free(b);
  for (auto& pair : d.fonts)
    for (HFONT f : pair) Free(f);
  for (HFONT f : d.underlined) Free(f);
  d = PageDrawing{};  // shared cursors are the system's
}

struct ClassInfo {
  const char* name;
  WNDPROC proc;
  UINT style;
  LPCSTR cursor;
};
// Drives both registration and unregistration, so a new class needs only a row here. CS_OWNDC
// gives each preview window a DC of its own for its lifetime.
const ClassInfo kClasses[] = {
    {kPreviewClass, PreviewProc, CS_OWNDC | CS_HREDRAW | CS_VREDRAW, IDC_ARROW},
    {kSwatchClass, SwatchProc, CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS, IDC_ARROW},
    {kNumberClass, NumberProc, CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS, IDC_ARROW},
    {kDialClass, DialProc, 0, IDC_ARROW},
};

void RegisterClasses() {
  for (const ClassInfo& c : kClasses) {
    WNDCLASSA wc{};
    wc.style = c.style;
    wc.lpfnWndProc = c.proc;
    wc.hInstance = PageModule();
    wc.hCursor = LoadCursorA(nullptr, c.cursor);
    wc.lpszClassName = c.name;
    RegisterClassA(&wc);
  }
}
// Windows refuses to unregister a class that still has windows, so the controls must be destroyed
// before the last release.
void UnregisterClasses() {
  for (const ClassInfo& c : kClasses) UnregisterClassA(c.name, PageModule());
}

// ---- keyboard hook ----

struct ThreadHook {
  HHOOK hook = nullptr;
  int users = 0;
};
// Per thread, so it needs no lock, but acquire and release must happen on the same thread.
thread_local ThreadHook t_hook;

LRESULT CALLBACK KeyHookProc(int code, WPARAM wp, LPARAM lp) {
  // Bit 31 is clear while a key goes down, auto-repeat included, and set on release.
  const bool down = (lp & 0x80000000) == 0;
  if (code == HC_ACTION && down && (wp == VK_RETURN || wp == VK_ESCAPE)) {
    if (HWND focus = GetFocus())
      if (HWND parent = GetParent(focus)) SendMessageA(parent, WM_KEYDOWN, wp, lp);
  }
  // The key is passed on, so the focus window still receives it as well.
  return CallNextHookEx(t_hook.hook, code, wp, lp);
}

// On cancel or failure colour stays as it was.
bool DefaultChooseColour(HWND owner, COLORREF& colour, COLORREF* custom) {
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = colour;
  cc.lpCustColors = custom;
  cc.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (!ChooseColorA(&cc)) return false;
  colour = cc.rgbResult;
  return true;
}

void DefaultShellOpen(HWND owner, const char* path) {
  ShellExecuteA(owner, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

const char* PageFontFace() {
  static const char* const face = FaceInstalled("Tahoma") ? "Tahoma" : "Liberation Sans";
  return face;
}

HINSTANCE PageModule() { return fx::com::ThisModule().GetResourceInstance(); }

bool AcquirePageDrawing() {
  std::lock_guard<std::mutex> lock(g_drawing_lock);
  // The table is filled inside the lock, so a second thread opening a page waits until it is
  // complete.
  if (g_drawing_users++ == 0) {
    MakeDrawing(g_drawing);
    RegisterClasses();
  }
  return true;
}

void ReleasePageDrawing() {
  std::lock_guard<std::mutex> lock(g_drawing_lock);
  // With two users the first release goes from 2 to 1 and stops here; the second reaches 0 and
  // frees. A release with no users does nothing.
  if (g_drawing_users == 0 || --g_drawing_users > 0) return;
  UnregisterClasses();
  FreeDrawing(g_drawing);
}

const PageDrawing& Drawing() { return g_drawing; }

void AcquireKeyHook() {
  if (t_hook.users++ > 0) return;
  t_hook.hook = SetWindowsHookExA(WH_KEYBOARD, KeyHookProc, nullptr, GetCurrentThreadId());
  fx::com::ThisModule().Lock();  // the hook procedure lives in this module
}

void ReleaseKeyHook() {
  if (t_hook.users == 0 || --t_hook.users > 0) return;
  // Unhook before Unlock, or the module could be unloaded while the hook still points into it.
  if (t_hook.hook) UnhookWindowsHookEx(t_hook.hook);
  t_hook.hook = nullptr;
  fx::com::ThisModule().Unlock();
}

bool KeyHookInstalled() { return t_hook.users > 0; }

PageServices& Services() {
  static PageServices services{DefaultChooseColour, DefaultShellOpen};
  return services;
}

std::atomic<bool>& AutoUpdate() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::atomic<int>& CustomSlot() {
  static std::atomic<int> slot{0};
  return slot;
}

PageCounts GetPageCounts() {
  // Needed for g_drawing_users, which is a plain int.
  std::lock_guard<std::mutex> lock(g_drawing_lock);
  return {g_gdi.load(), g_windows.load(), g_drawing_users};
}
// Must not take g_drawing_lock: MakeDrawing and FreeDrawing call it with that lock held, and the
// mutex is not recursive.
void CountGdi(int delta) { g_gdi += delta; }
void CountWindow(int delta) { g_windows += delta; }

// A zero client size is raised to 1 because a DIB section cannot be empty. The negative height
// puts row 0 at the top, and 32-bit rows need no padding, so pixel (x, y) is at y * width + x. If
// creation fails, pixels() is null and Present copies nothing.
BackBuffer::BackBuffer(HDC target, int width, int height) : target_(target), w_(std::max(width, 1)), h_(std::max(height, 1)) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w_;
  bi.bmiHeader.biHeight = -h_;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  dc_ = CreateCompatibleDC(target);
  bitmap_ = CreateDIBSection(target, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  bits_ = static_cast<uint32_t*>(bits);
  if (dc_ && bitmap_) old_ = SelectObject(dc_, bitmap_);
}

BackBuffer::~BackBuffer() {
  // The original bitmap goes back first, since a bitmap still selected into a DC cannot be
  // deleted.
  if (old_) SelectObject(dc_, old_);
  if (bitmap_) DeleteObject(bitmap_);
  if (dc_) DeleteDC(dc_);
}

// Only copies; the destructor does the freeing.
void BackBuffer::Present() {
  if (dc_ && bitmap_) {
    GdiFlush();
    BitBlt(target_, 0, 0, w_, h_, dc_, 0, 0, SRCCOPY);
  }
}

}  // namespace fx::lens
