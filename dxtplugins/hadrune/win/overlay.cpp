/*
 * Shows frames in a window of its own through a DirectDraw YUY2 overlay. StartOverlayThread starts
 * a thread that creates the window and the surfaces, and waits until it reports ready or failed.
 * From then on ShowFrameOnOverlay, on the caller's thread, converts each frame into the back
 * surface and flips it, while the window procedure on the overlay thread places the overlay over
 * the client area. Both sides share one static OverlayState, whose lock guards the DirectDraw
 * objects. StopOverlayThread closes the window and waits for the thread; a failed start marks the
 * state for good, so no later claim succeeds.
 */
#include "dxtplugins/hadrune/win/overlay.h"

#include <ddraw.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "dxtplugins/hadrune/win/resource.h"
#include "dxtplugins/hadrune/yuy2.h"
#include "platform/com/com.h"

namespace hadrune {

namespace {

// Both the window's background and the overlay's destination key: with keying, the overlay shows
// just where this background is visible, so windows in front cover it.
constexpr COLORREF kColorKey = RGB(10, 0, 10);
const char kTitle[] = "TV Out";

// The one state both threads use. The caller's thread creates and closes the handles; hidden and
// topmost hold what was last applied to the window, hideOption and topOption what was asked for.
struct OverlayState {
  // Recursive because ShowFrameOnOverlay holds it while calling CreateOverlaySurfaces, which takes
  // it again.
  std::recursive_mutex lock;  // every DirectDraw object below
  std::atomic<bool> claimed{false};
  std::atomic<bool> failed{false};
  HANDLE thread = nullptr, ready = nullptr, finished = nullptr;
  std::atomic<HWND> window{nullptr};
  IDirectDraw7* draw = nullptr;
  IDirectDrawSurface7* primary = nullptr;
  IDirectDrawSurface7* overlay = nullptr;
  IDirectDrawSurface7* back = nullptr;
  IDirectDrawClipper* clipper = nullptr;
  DDCAPS caps{};
  int frameW = 360, frameH = 288;
  int clientW = 360, clientH = 288;
  double aspect = 1.0;
  RECT src{}, dst{};
  DWORD overlayFlags = 0;
  DDOVERLAYFX effects{};
  std::atomic<bool> hideOption{false}, topOption{false};
  bool hidden = false, topmost = false;
};
OverlayState& State() {
  static OverlayState s;
  return s;
}

void Release(IUnknown* p) {
  if (p) p->Release();
}

void FreeOverlay(OverlayState& s) {
  if (s.back) s.back->Release();
  if (s.overlay) s.overlay->Release();
  s.back = nullptr;
  s.overlay = nullptr;
}

// A failed start that had a window gets here twice, directly and through WM_DESTROY; the nulled
// pointers make the second pass do nothing. The DirectDraw object goes last, after what it
// created.
void FreeDirectDraw(OverlayState& s) {
  std::lock_guard<std::recursive_mutex> g(s.lock);
  FreeOverlay(s);
  Release(s.clipper);
  Release(s.primary);
  Release(s.draw);
  s.clipper = nullptr;
  s.primary = nullptr;
  s.draw = nullptr;
}

// The surface's pixel value for a GDI colour, through pixel (0, 0).
DWORD ConvertGDIColor(IDirectDrawSurface7* surface, COLORREF colour) {
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  surface->GetSurfaceDesc(&desc);
  COLORREF old = 0;
  HDC dc = nullptr;
  // GDI does the colour conversion: the pixel is drawn through a DC, then read back raw from the
  // locked surface.
  if (SUCCEEDED(surface->GetDC(&dc))) {
    old = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, colour);
    surface->ReleaseDC(dc);
  }
  DWORD value = CLR_INVALID;
  DDSURFACEDESC2 locked{};
  locked.dwSize = sizeof locked;
  if (SUCCEEDED(surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) {
    value = *static_cast<DWORD*>(locked.lpSurface);
    const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // The read takes 4 bytes whatever the depth. At 16 bits the mask is 0xFFFF and drops the
    // neighbouring pixel; at 32 the shift would be undefined, so no mask is applied.
    if (bits < 32) value &= (1u << bits) - 1;
    surface->Unlock(nullptr);
  }
  if (SUCCEEDED(surface->GetDC(&dc))) {
    SetPixel(dc, 0, 0, old);
    surface->ReleaseDC(dc);
  }
  return value;
}

// Rebuilds the surfaces at frameW by frameH, so set those first. On false no overlay surface is
// left, and ShowFrameOnOverlay then fails at its check of back.
bool CreateOverlaySurfaces(OverlayState& s, HWND window) {
  std::lock_guard<std::recursive_mutex> g(s.lock);
  FreeOverlay(s);
  if (!s.draw || !s.primary) return false;
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_OVERLAY | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY;
  desc.dwWidth = static_cast<DWORD>(s.frameW);
  desc.dwHeight = static_cast<DWORD>(s.frameH);
  desc.dwBackBufferCount = 1;
  desc.ddpfPixelFormat.dwSize = sizeof desc.ddpfPixelFormat;
  desc.ddpfPixelFormat.dwFlags = DDPF_FOURCC;
  desc.ddpfPixelFormat.dwFourCC = MAKEFOURCC('Y', 'U', 'Y', '2');
  if (FAILED(s.draw->CreateSurface(&desc, &s.overlay, nullptr))) return false;
  DDSCAPS2 back_caps{};
  back_caps.dwCaps = DDSCAPS_BACKBUFFER;
  if (FAILED(s.overlay->GetAttachedSurface(&back_caps, &s.back))) {
    FreeOverlay(s);
    return false;
  }
  s.overlayFlags = DDOVER_SHOW;
  s.effects = DDOVERLAYFX{};
  s.effects.dwSize = sizeof s.effects;
  // With a destination key the driver masks the overlay itself. Without one, a clipper tied to the
  // window is attached to the primary surface once and kept through later rebuilds.
  if (s.caps.dwCKeyCaps & DDCKEYCAPS_DESTOVERLAY) {
    const DWORD key = ConvertGDIColor(s.primary, kColorKey);
    s.effects.dckDestColorkey.dwColorSpaceLowValue = key;
    s.effects.dckDestColorkey.dwColorSpaceHighValue = key;
    s.overlayFlags |= DDOVER_KEYDESTOVERRIDE | DDOVER_DDFX;
  } else if (!s.clipper && SUCCEEDED(s.draw->CreateClipper(0, &s.clipper, nullptr))) {
    s.clipper->SetHWnd(0, window);
    s.primary->SetClipper(s.clipper);
  }
  return true;
}

int FrameW() { return GetSystemMetrics(SM_CXSIZEFRAME); }
int FrameH() { return GetSystemMetrics(SM_CYSIZEFRAME); }

// Fits src and dst to the driver's stretch limits, the screen and the alignment rules, in that
// order, as UpdateOverlay can refuse rectangles that break them. Scale factors are in thousandths:
// a source 360 wide shown 720 wide gives 2000.
void AdjustOverlayRect(OverlayState& s) {
  const int w = s.clientW, h = s.clientH;
  if (s.src.right <= s.src.left || s.src.bottom <= s.src.top) return;
  LONG hr = (s.dst.right - s.dst.left) * 1000 / std::max<LONG>(1, s.src.right - s.src.left);
  if (s.caps.dwCaps & DDCAPS_OVERLAYSTRETCH) {
    if (s.caps.dwMinOverlayStretch && hr < static_cast<LONG>(s.caps.dwMinOverlayStretch))
      s.dst.right = s.dst.left + (s.caps.dwMinOverlayStretch + 1) * w / 1000 + 2 * FrameW();
    if (s.caps.dwMaxOverlayStretch && hr > static_cast<LONG>(s.caps.dwMaxOverlayStretch))
      s.dst.right = s.dst.left + (s.caps.dwMaxOverlayStretch + 999) * w / 1000 + 2 * FrameW();
  }
  // Both factors are divisors below, so an empty client area must give at least 1, not 0.
  hr = std::max<LONG>(1, (s.dst.right - s.dst.left) * 1000 / std::max<LONG>(1, s.src.right - s.src.left));
  const LONG vr = std::max<LONG>(1, (s.dst.bottom - s.dst.top) * 1000 / std::max<LONG>(1, s.src.bottom - s.src.top));
  const LONG screen_w = GetSystemMetrics(SM_CXSCREEN), screen_h = GetSystemMetrics(SM_CYSCREEN);
  // What hangs off the left is cut from the source too: at factor 2000, dst.left = -100 moves
  // src.left to 50 and dst.left to 0.
  if (s.dst.left < 0) {
    s.src.left = -s.dst.left * 1000 / hr;
    s.dst.left = 0;
  }
  if (s.dst.right > screen_w) {
    s.src.right = w - (s.dst.right - screen_w) * 1000 / hr;
    s.dst.right = screen_w;
  }
  if (s.dst.bottom > screen_h) {
    s.src.bottom = h - (s.dst.bottom - screen_h) * 1000 / vr;
    s.dst.bottom = screen_h;
  }
  if (s.dst.top < 0) {
    s.src.top = -s.dst.top * 1000 / vr;
    s.dst.top = 0;
  }
  // Rounds to the nearest multiple, with 0 meaning no rule: for a = 8, 11 becomes 8 and 13 becomes
  // 16. The left edges are 0 or more by now, which the unsigned sum needs.
  auto align = [](LONG v, DWORD a) { return a ? static_cast<LONG>((v + a / 2) / a * a) : v; };
  if (s.caps.dwCaps & DDCAPS_ALIGNBOUNDARYSRC) s.src.left = align(s.src.left, s.caps.dwAlignBoundarySrc);
  if (s.caps.dwCaps & DDCAPS_ALIGNSIZESRC) s.src.right = align(s.src.right, s.caps.dwAlignSizeSrc);
  if (s.caps.dwCaps & DDCAPS_ALIGNBOUNDARYDEST) s.dst.left = align(s.dst.left, s.caps.dwAlignBoundaryDest);
  // Rounded down, not to the nearest, so the edge cannot pass the screen again: 1023 with 8
  // becomes 1016.
  if ((s.caps.dwCaps & DDCAPS_ALIGNSIZEDEST) && s.caps.dwAlignSizeDest)
    s.dst.right = s.dst.right / static_cast<LONG>(s.caps.dwAlignSizeDest) * static_cast<LONG>(s.caps.dwAlignSizeDest);
}

void SetRects(OverlayState& s, HWND window) {
  s.src = {0, 0, s.frameW, s.frameH};
  RECT client;
  GetClientRect(window, &client);
  POINT tl{client.left, client.top}, br{client.right, client.bottom};
  ClientToScreen(window, &tl);
  ClientToScreen(window, &br);
  s.dst = {tl.x, tl.y, br.x, br.y};
  // CreateWindowA sends size and move messages before InitDirectDraw has run; the caps are not
  // filled in then, so nothing is adjusted.
  if (s.draw) AdjustOverlayRect(s);
}

void Prompt(const char* text, const char* title = kTitle) { MessageBoxA(nullptr, text, title, MB_OK | MB_ICONERROR); }

// Window size for a client size: with a 4 pixel frame and a 19 pixel caption, 360 x 288 gives 368
// x 315. OuterSize(0, 0) is the border alone.
SIZE OuterSize(int client_w, int client_h) {
  return {client_w + 2 * FrameW(), client_h + 2 * FrameH() + GetSystemMetrics(SM_CYCAPTION)};
}

LRESULT CALLBACK OverlayWndProc(HWND window, UINT msg, WPARAM wp, LPARAM lp) {
  OverlayState& s = State();
  switch (msg) {
    case WM_DESTROY:
      FreeDirectDraw(s);
      PostQuitMessage(0);
      return 0;
    case WM_MOVE: {
      std::lock_guard<std::recursive_mutex> g(s.lock);
      if (IsIconic(window)) {
        if (s.overlay && s.primary) s.overlay->UpdateOverlay(nullptr, s.primary, nullptr, DDOVER_HIDE, nullptr);
      } else {
        SetRects(s, window);
      }
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    }
    case WM_SIZE:
      if (wp != SIZE_MINIMIZED && wp != SIZE_MAXHIDE) {
        std::lock_guard<std::recursive_mutex> g(s.lock);
        SetRects(s, window);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      std::lock_guard<std::recursive_mutex> g(s.lock);
      if (s.overlay && s.primary) {
        if (IsRectEmpty(&s.dst)) s.overlay->UpdateOverlay(nullptr, s.primary, nullptr, DDOVER_HIDE, nullptr);
        else s.overlay->UpdateOverlay(&s.src, s.primary, &s.dst, s.overlayFlags, &s.effects);
      }
      return 0;
    }
    case WM_DISPLAYCHANGE: {
      bool supported = false;
      {
        // The lock ends before the message box, which may stay open long, so frames are not held
        // up behind it.
        std::lock_guard<std::recursive_mutex> g(s.lock);
        DDCAPS caps{};
        caps.dwSize = sizeof caps;
        supported = s.draw && SUCCEEDED(s.draw->GetCaps(&caps, nullptr)) && (caps.dwCaps & DDCAPS_OVERLAY);
      }
      if (!supported) {
        Prompt("You have changed your adapter settings such that you no longer support this overlay.", "Overlay");
        PostMessageA(window, WM_CLOSE, 0, 0);
      }
      return 0;
    }
    // Keeps the picture's shape during a drag. For a 360 x 288 frame at aspect 1, dragging a side
    // to a client width of 720 sets the height to 576; other edges and corners set the width from
    // the height.
    case WM_SIZING: {
      if (IsIconic(window) || s.frameW <= 0 || s.frameH <= 0) break;
      auto* r = reinterpret_cast<RECT*>(lp);
      const SIZE border = OuterSize(0, 0);
      const int cw = (r->right - r->left) - border.cx, ch = (r->bottom - r->top) - border.cy;
      if (wp == WMSZ_LEFT || wp == WMSZ_RIGHT) {
        r->bottom = r->top + static_cast<int>(cw * static_cast<double>(s.frameH) / s.frameW / s.aspect) + border.cy;
      } else {
        const int w = static_cast<int>(s.aspect * ch * s.frameW / s.frameH) + border.cx;
        if (wp == WMSZ_TOPLEFT || wp == WMSZ_BOTTOMLEFT) r->left = r->right - w;
        else r->right = r->left + w;
      }
      return TRUE;
    }
    case WM_QUERYNEWPALETTE: {
      std::lock_guard<std::recursive_mutex> g(s.lock);
      IDirectDrawPalette* palette = nullptr;
      if (s.primary && SUCCEEDED(s.primary->GetPalette(&palette))) {
        s.primary->SetPalette(palette);
        palette->Release();
      }
      return TRUE;
    }
  }
  return DefWindowProcA(window, msg, wp, lp);
}

bool InitDirectDraw(OverlayState& s, HWND window) {
  std::lock_guard<std::recursive_mutex> g(s.lock);
  if (FAILED(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&s.draw), IID_IDirectDraw7, nullptr))) return false;
  if (FAILED(s.draw->SetCooperativeLevel(window, DDSCL_NORMAL))) return false;
  s.caps = DDCAPS{};
  s.caps.dwSize = sizeof s.caps;
  if (FAILED(s.draw->GetCaps(&s.caps, nullptr))) return false;
  DDSURFACEDESC2 desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  return SUCCEEDED(s.draw->CreateSurface(&desc, &s.primary, nullptr));
}

bool CheckOverlayCaps(const OverlayState& s) {
  return (s.caps.dwCaps & DDCAPS_OVERLAY) && (s.caps.dwCaps & DDCAPS_OVERLAYSTRETCH);
}

// The overlay thread's whole run. Success releases ready and, much later, finished; failure
// releases finished alone, which is how StartOverlayThread tells the two apart.
DWORD RunOverlay() {
  OverlayState& s = State();
  HINSTANCE module = fx::com::ThisModule().GetResourceInstance();
  char title[64] = "TV Out", name[64] = "TV Out";
  LoadStringA(module, IDS_TITLEPluginPP, title, sizeof title);
  LoadStringA(module, IDS_CLASSNAME, name, sizeof name);
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = OverlayWndProc;
  wc.hInstance = module;
  wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
  if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(kColorKey);
  wc.lpszClassName = name;
  RegisterClassA(&wc);
  const SIZE outer = OuterSize(s.clientW, s.clientH);
  HWND window = CreateWindowA(name, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
                              outer.cy, nullptr, nullptr, module, nullptr);
  const char* failure = nullptr;
  // Empty but not null: the start counts as failed, yet no message is shown.
  if (!window) failure = "";
  else if (!InitDirectDraw(s, window)) failure = "DirectDraw init failed. ";
  else if (!CheckOverlayCaps(s)) failure = "The DirectDraw device does not support overlays. ";
  else if (!CreateOverlaySurfaces(s, window))
    failure = "Failed to create surfaces.  The DirectDraw device may not support overlays. ";
  if (failure) {
    FreeDirectDraw(s);
    if (window) {
      DestroyWindow(window);
      // The window's end asked the loop to quit: the message box must not see that.
      MSG quit;
      PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    // The host stops waiting now; the message stays on this thread.
    ReleaseSemaphore(s.finished, 1, nullptr);
    // From here on only locals are used, as the released caller may already have closed the
    // handles and moved on.
    if (*failure) Prompt(failure);
    UnregisterClassA(name, module);
    DeleteObject(wc.hbrBackground);
    return 1;
  }
  // Set before ready is released, so the first frame after the start finds a window.
  s.window = window;
  ReleaseSemaphore(s.ready, 1, nullptr);
  PostMessageA(window, WM_PAINT, 0, 0);
  // Recomputes the rectangles, now that the driver's limits are known, and triggers the paint that
  // shows the overlay.
  PostMessageA(window, WM_MOVE, 0, 0);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  s.window = nullptr;
  UnregisterClassA(name, module);
  DeleteObject(wc.hbrBackground);
  ReleaseSemaphore(s.finished, 1, nullptr);
  return 0;
}

// The thread holds a reference to this module until its last instruction: the
// host may release every object and unload the DLL while a failed start still
// shows its message here.
DWORD WINAPI OverlayThreadProc(void* module) {
  // RunOverlay completes first, as an argument. A plain FreeLibrary and return could go back into
  // unmapped code.
  FreeLibraryAndExitThread(static_cast<HMODULE>(module), RunOverlay());
}

void CloseHandles(OverlayState& s) {
  for (HANDLE* h : {&s.thread, &s.ready, &s.finished})
    if (*h) {
      CloseHandle(*h);
      *h = nullptr;
    }
}

}  // namespace

// Of several callers at once at most one swaps false to true and may start the thread; after a
// failure none may.
bool TryClaimOverlayStart() {
  OverlayState& s = State();
  if (s.failed.load()) return false;
  bool expected = false;
  return s.claimed.compare_exchange_strong(expected, true);
}
void ReleaseOverlayClaim() { State().claimed = false; }
bool OverlayStartedOrFailed() { return State().claimed.load() || State().failed.load(); }

void SetOverlayOptions(bool hide_window, bool always_on_top) {
  State().hideOption = hide_window;
  State().topOption = always_on_top;
}

// Blocks until the thread is ready or has failed. The claim keeps two starts from writing this
// state at once.
bool StartOverlayThread(int width, int height, double aspect) {
  OverlayState& s = State();
  // Written as a negation so that NaN becomes 1.0 too.
  if (!(aspect > 0) || aspect > 100) aspect = 1.0;
  s.ready = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  s.finished = CreateSemaphoreA(nullptr, 0, 1, nullptr);
  s.frameW = std::max(width, 2);
  s.frameH = std::max(height, 2);
  s.aspect = aspect;
  s.clientW = static_cast<int>(s.frameW * aspect);
  s.clientH = s.frameH;
  s.hidden = s.topmost = false;
  HMODULE self = nullptr;
  // GetModuleHandleExA adds a module reference that the thread gives back as it exits; if no
  // thread starts, it is given back here.
  if (s.ready && s.finished &&
      GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&OverlayThreadProc), &self)) {
    s.thread = CreateThread(nullptr, 0, OverlayThreadProc, self, 0, nullptr);
    if (!s.thread) FreeLibrary(self);
  }
  if (!s.thread) {
    CloseHandles(s);
    s.failed = true;
    return false;
  }
  // Ready, or a start that failed (finished released, or the thread gone).
  HANDLE waits[3] = {s.ready, s.finished, s.thread};
  const DWORD woke = WaitForMultipleObjects(3, waits, FALSE, INFINITE);
  if (woke != WAIT_OBJECT_0) {
    CloseHandles(s);
    s.failed = true;
    return false;
  }
  return true;
}

void StopOverlayThread() {
  OverlayState& s = State();
  if (!s.thread) return;
  if (HWND w = s.window.load()) PostMessageA(w, WM_CLOSE, 0, 0);
  HANDLE waits[2] = {s.finished, s.thread};
  WaitForMultipleObjects(2, waits, FALSE, 5000);
  // finished is released a little before the thread ends, so the thread itself is waited for as
  // well. Both waits give up after 5000 ms.
  WaitForSingleObject(s.thread, 5000);
  CloseHandles(s);
}

HRESULT ShowFrameOnOverlay(const fx::ConstByteView& frame, double aspect) {
  OverlayState& s = State();
  HWND window = s.window.load();
  if (!window || frame.empty()) return E_FAIL;
  const int width = frame.width, height = frame.height;
  bool resized = false;
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!s.draw) return E_FAIL;
    const HRESULT level = s.draw->TestCooperativeLevel();
    // While a full-screen program has exclusive mode, the frame is dropped and counted as shown.
    if (level == DDERR_EXCLUSIVEMODEALREADYSET || level == DDERR_NOEXCLUSIVEMODE) {
      Sleep(10);
      return S_OK;
    }
    if (level == DDERR_WRONGMODE) return CreateOverlaySurfaces(s, window) ? S_OK : E_FAIL;
    if (FAILED(level)) return level;
    if (width != s.frameW || height != s.frameH) {
      s.frameW = width;
      s.frameH = height;
      if (!CreateOverlaySurfaces(s, window)) {
        Prompt("Failed to create surfaces, this DirectDraw device may not support overlays. ");
        return E_FAIL;
      }
      resized = true;
    }
  }
  if (resized) {
    // Messages go to the overlay thread with the lock released.
    const bool was_hidden = s.hidden;
    if (was_hidden) ShowWindow(window, SW_SHOWNA);
    // SendMessageA waits for the overlay thread, whose handlers take the lock; holding it here
    // would deadlock.
    SendMessageA(window, WM_PAINT, 0, 0);
    SendMessageA(window, WM_MOVE, 0, 0);
    if (was_hidden) ShowWindow(window, SW_HIDE);
  }
  if (aspect > 0 && aspect <= 100 && aspect != s.aspect) {
    s.aspect = aspect;
    RECT client;
    GetClientRect(window, &client);
    const SIZE outer = OuterSize(client.right, client.bottom);
    SetWindowPos(window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    // The window may have been closed while the lock was free.
    if (!s.back) return E_FAIL;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HRESULT hr = s.back->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (FAILED(hr)) return hr;
    const int rows = std::min<int>(height, static_cast<int>(desc.dwHeight));
    const int cols = std::min<int>(width, static_cast<int>(desc.dwWidth));
    // An odd last pixel is paired with itself when the row has room for the pair.
    const int fit = std::min<int>(cols, static_cast<int>(desc.lPitch / 4) * 2);
    const fx::ByteView back{static_cast<uint8_t*>(desc.lpSurface), desc.lPitch, cols, rows};
    // For 33 columns, a pitch of 68 bytes gives fit 33 and 17 pairs; a pitch of 64 gives fit 32,
    // so the last pixel is dropped rather than written past the row.
    for (int y = 0; y < rows; ++y) ConvertArgbToYuy2(frame.Row(y), fit, back.Row(y));
    s.back->Unlock(nullptr);
    // back still names the hidden surface after the flip, so the next frame uses the same pointer.
    hr = s.overlay->Flip(nullptr, DDFLIP_WAIT);
    if (FAILED(hr)) return hr;
  }
  // Reached only after a successful flip, so a change of options waits until a frame gets through.
  const bool hide = s.hideOption, top = s.topOption;
  if (hide && !s.hidden) {
    ShowWindow(window, SW_HIDE);
    s.hidden = true;
  } else if (!hide && s.hidden) {
    ShowWindow(window, SW_SHOWNA);
    s.hidden = false;
  }
  if (top != s.topmost) {
    SetWindowPos(window, top ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    s.topmost = top;
  }
  return S_OK;
}

}  // namespace hadrune
