// What the lens page's controls share: the drawing resources and window
// classes (taken by the first page, released by the last), the thread's
// keyboard hook, the services tests replace, and live counts for leak tests.
#pragma once

#include <windows.h>

#include <atomic>

namespace fx::lens {

// Window classes of the page's controls, private to the module.
inline constexpr char kPreviewClass[] = "BurinexLensPreview";
inline constexpr char kSwatchClass[] = "BurinexColourSwatch";
inline constexpr char kNumberClass[] = "BurinexNumberField";
inline constexpr char kDialClass[] = "BurinexLightDial";

// Cursor resources.
enum PageCursor { kCursorShapeHandle, kCursorPointer, kCursorMove, kCursorRotate, kCursorDropper, kCursorEdit, kCursorCount };

struct PageDrawing {
  HCURSOR cursors[kCursorCount];
  HBITMAP dropper, dropperMono;  // bitmap 226 in colour and monochrome
  HPEN yellowPen, redPen, redDotPen, whiteDotPen, hiPen, hiDotPen, hiWidePen, greyTextPen, halfPen;
  HBRUSH yellowBrush, redBrush, whiteBrush, hiBrush, halfBrush, faceBrush, dotBrush, hatchBrush;
  HFONT fonts[4][2];  // "Tahoma" 11..14, normal and bold
  HFONT underlined[2];  // 13 and 14
  COLORREF half;      // halfway between the button face and white
};

// Takes the shared drawing resources and registers the four classes (the
// first user makes them); Release gives them back (the last user frees them).
bool AcquirePageDrawing();
void ReleasePageDrawing();
// The shared resources; valid between Acquire and the last Release.
const PageDrawing& Drawing();

// One keyboard hook per thread, for the current thread only, counted by its
// users. It sends every Enter and Escape key to the parent of the focus
// window as WM_KEYDOWN. While it stands the module stays loaded.
void AcquireKeyHook();
void ReleaseKeyHook();
bool KeyHookInstalled();

// The services the page reaches through seams.
struct PageServices {
  // The system colour chooser with `colour` and 16 custom colours; true
  // with the chosen colour when the user confirms.
  bool (*chooseColour)(HWND owner, COLORREF& colour, COLORREF* custom);
  // The shell's "open" of a file, shown normally; the result is ignored.
  void (*shellOpen)(HWND owner, const char* path);
};
PageServices& Services();

// Process-wide page values.
std::atomic<bool>& AutoUpdate();
std::atomic<int>& CustomSlot();  // the next custom-colour slot, shared by every swatch

// Live counts of what the page code made, for leak tests.
struct PageCounts {
  long gdi;      // GDI objects and image lists
  long windows;  // windows of the four classes
  long drawingUsers;
};
PageCounts GetPageCounts();
void CountGdi(int delta);
void CountWindow(int delta);

// Back buffer of a window's client size: a top-down 32-bit DIB section in a
// memory DC; copied to `target` and freed by Present.
class BackBuffer {
 public:
  BackBuffer(HDC target, int width, int height);
  ~BackBuffer();
  BackBuffer(const BackBuffer&) = delete;
  BackBuffer& operator=(const BackBuffer&) = delete;
  HDC dc() const { return dc_; }
  uint32_t* pixels() const { return bits_; }  // 0x00RRGGBB, rows of width
  int width() const { return w_; }
  int height() const { return h_; }
  void Present();

 private:
  HDC target_, dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  uint32_t* bits_ = nullptr;
  int w_, h_;
};

// Per-window objects of the control classes, kept in GWLP_USERDATA.
template <class T>
T* ControlOf(HWND hwnd) {
  return hwnd ? reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)) : nullptr;
}
// The object of a window of class T at WM_NCCREATE (the creation parameter,
// or a new one), freed at WM_NCDESTROY. Returns null for other messages
// before WM_NCCREATE.
template <class T>
T* TrackControl(HWND hwnd, UINT msg, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    T* self = cs->lpCreateParams ? static_cast<T*>(cs->lpCreateParams) : new T;
    self->owned = cs->lpCreateParams == nullptr;
    self->hwnd = hwnd;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    CountWindow(+1);
    return self;
  }
  return ControlOf<T>(hwnd);
}
template <class T>
void ForgetControl(T* self) {
  SetWindowLongPtrA(self->hwnd, GWLP_USERDATA, 0);
  CountWindow(-1);
  if (self->owned) delete self;
}

// Window procedures of the four classes.
LRESULT CALLBACK PreviewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK NumberProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK SwatchProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK DialProc(HWND, UINT, WPARAM, LPARAM);

// The controls' font: "Tahoma", or where it is not installed (Wine without
// its own fonts) "Liberation Sans", which the set-up installs.
const char* PageFontFace();

// The module whose resources the page uses.
HINSTANCE PageModule();

}  // namespace fx::lens
