// The lens page's four control windows. Each reports to its parent like a
// trackbar (WM_HSCROLL code 5 during a drag, 8 at its end, lParam the
// control) or with WM_COMMAND; the page reads and sets them through these
// objects (ControlOf<T> of the window).
#pragma once

#include <windows.h>

#include "lens/lens_params.h"
#include "lens/page_controls.h"
#include "lens/win/page_support.h"

namespace fx::lens {

inline constexpr WPARAM kDragStep = 5;  // SB_THUMBTRACK
inline constexpr WPARAM kDragEnd = 8;   // SB_ENDSCROLL

// "Lens Geometry": the shape preview.
struct PreviewWindow {
  HWND hwnd = nullptr;
  bool owned = false;
  PreviewView view;
  tLENSPARAMS block{};
  PreviewLayout layout;
  PreviewDrag drag;
  bool dragging = false;

  // The page's copy and the last frame size; true when both sizes are above 0.
  bool SetBlock(const tLENSPARAMS& b, int frameW, int frameH);
};

// "Adobe Edit": a value dragged sideways or typed.
struct NumberField {
  HWND hwnd = nullptr;
  bool owned = false;
  HWND edit = nullptr;  // inner EDIT, id 1
  HFONT given = nullptr;
  HFONT editFont = nullptr;
  double value = 0;
  EditRange range;
  int align = 0;  // 0 left, 1 centred, 2 right
  int mode = 0;   // 0 two decimals, 1 whole number
  bool enabled = true;
  int state = 0;  // 0 idle, 1 pressed, 2 dragging, 3 typing
  POINT press{}, last{};
  bool holdsHook = false;

  void SetRange(double a, double b, double step);
  void SetValue(double v, int displayMode);
  void Enable(bool on);
  void TakeTypedValue();
};

// "Adobe Color": a swatch button with the chooser and a dropper.
struct ColourSwatch {
  HWND hwnd = nullptr;
  bool owned = false;
  HWND dropper = nullptr, swatch = nullptr;
  COLORREF custom[16] = {};
  COLORREF colour = RGB(255, 255, 255), saved = 0;
  bool enabled = true, picking = false;
  bool holdsHook = false;

  void SetColor(COLORREF c);
};

// "Rotor CPP": the light direction dial.
struct LightDialWindow {
  HWND hwnd = nullptr;
  bool owned = false;
  DialState state;

  void SetState(double direction, double elevation, double star);
  void ShowStar(bool shown);
};

// Sends the trackbar-style notification `code` to the parent.
void NotifyScroll(HWND control, WPARAM code);

}  // namespace fx::lens
