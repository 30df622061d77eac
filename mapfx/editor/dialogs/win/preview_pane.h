// The editor's live preview (template 217): every paint lets the effect
// render its current frame and draws the destination into the frame static
// 1181, scaled to the static's width at 4:3 (16:9 while the effect's host
// mode is set), centred vertically inside a sunken edge.
#pragma once

#include <windows.h>

#include <cstdint>

#include "mapfx/core/win/editor_dialog.h"
#include "mapfx/editor/dialogs/dialog_rules.h"
#include "platform/winui/controls.h"

namespace fxdialogs {

// Draws 32-bit pixels (rows `strideBytes` apart, the first row shown at the
// bottom) stretched into `dest`. Nothing for a view GDI cannot show.
void DrawPixels32(HDC dc, const Box& dest, const uint8_t* pixels, int width, int height, int strideBytes);

// A static that leaves its client area to its owner: no erasing, and its
// paints ask the owner to draw.
class CStaticNP : public winui::Static {
 public:
  template <typename F>
  void OnPaintAsk(F f) {
    OnMessage(WM_ERASEBKGND, [](WPARAM, LPARAM) { return LRESULT{1}; });
    OnMessage(WM_PAINT, [this, f](WPARAM, LPARAM) {
      ValidateRect(hwnd(), nullptr);
      f();
      return LRESULT{0};
    });
  }
};

class CFxPreviewDlg : public CFxCompanion {
 public:
  static constexpr int kTemplate = 217, kFrameStatic = 1181;
  CFxPreviewDlg();
  ~CFxPreviewDlg() override;

  void SetEffect(CFxEffect* effect) { effect_ = effect; }
  // Where the pane sits in its parent; applied at creation and at once when it exists.
  // Created in a CFxDialog without an effect of its own, the pane previews the editor's.
  void SetPreviewRect(int x, int y, int width, int height) override;
  bool CreateIn(HWND editor) override;
  void Refresh(int code) override;
  // Renders and draws now.
  void Paint();

  double aspect() const { return aspect_; }
  HWND frameStatic() const { return frame_.hwnd(); }

 private:
  CStaticNP frame_;
  BITMAPINFOHEADER header_{};
  RECT pane_{};
  CFxEffect* effect_ = nullptr;
  double aspect_ = 0.75;
};

}  // namespace fxdialogs
