// The wipe editor's placement preview (template 217): each paint lets the
// effect render its current frame and draws it, with the rectangle of the
// picture-in-picture placement that parameter 18 selects, its centre marker
// and the safe-area frames. Dragging the centre moves the placement,
// dragging the border scales it; the values go straight into the effect's
// parameters and the editor (the parent) is told. The bottom row of edits,
// key LEDs, Size box and set button is laid out and hidden; only the
// rectangles of its LEDs act, through the context menu.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "mapfx/editor/controls/win/value_controls.h"
#include "mapfx/editor/widgets/win/display_widgets.h"
#include "mapwipe/editor/preview_rules.h"
#include "mapwipe/editor/win/panes.h"
#include "platform/winui/controls.h"
#include "platform/winui/dialog.h"

namespace mapwipe {

// One placement set: value buffers (mode an int, X, Y, S doubles), the
// key-marker state words of X, Y, S, the buffer of parameter 51, and the
// parameter ids of X, Y, S and the mode (0: none).
struct CFxPreviewDlgDef {
  virtual ~CFxPreviewDlgDef() = default;
  uint8_t* mode = nullptr;
  uint8_t* x = nullptr;
  uint8_t* y = nullptr;
  uint8_t* s = nullptr;
  int* stateX = nullptr;
  int* stateY = nullptr;
  int* stateS = nullptr;
  uint8_t* reverse = nullptr;
  double initialX = 0.0, initialY = 0.0, initialS = 100.0;
  int flags = 0;  // bit 0: the Size box
  double sLow = 0.0, sHigh = 500.0;
  int idX = 0, idY = 0, idS = 0, idMode = 0;
  int fontSize = 11;
  const char* fontFace = "SimSun";
};

// A static that leaves its area to its owner: no erasing, and each paint
// asks the owner to draw.
class PreviewSurface : public winui::Static {
 public:
  std::function<void()> onPaint;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

class CFxPreviewDlg : public winui::Dialog, public PreviewPane {
 public:
  static constexpr int kTemplate = 217;
  CFxPreviewDlg();
  ~CFxPreviewDlg() override;

  // PreviewPane. SetPreviewRect takes (x, y, width, height); the editor
  // passes (2, 2, 244, 184).
  void SetEffect(CFxEffect* effect) override;
  bool CreateIn(HWND editor) override;
  HWND Window() const override { return hwnd(); }
  void Refresh(int reason) override;
  void SetPreviewRect(int x, int y, int width, int height) override;
  void UpdateHandles() override;
  int GetZoom() override { return zoom_; }
  void SetZoom(int zoom) override;

  // Renders and draws now (nothing without an effect or a picture control).
  void Draw();
  // A command of the context menu, as if it had been chosen.
  void RunCommand(int id);

  // Tests replace the held keys (VK_MENU, VK_SHIFT, VK_CONTROL) and the
  // menu tracking (answering the chosen id, 0 for none).
  std::function<bool(int vk)> keyDown;
  std::function<int(HMENU menu, POINT screen)> trackMenu;

  int Drag() const { return drag_; }
  bool HandlesShown() const { return handles_; }
  bool ImageSet() const { return imageSet_; }
  uint32_t ModeColour() const { return colour_; }
  const PlacementValues& Values() const { return values_; }
  HWND Picture() const { return picture_.hwnd(); }
  // The placement rectangle as drawn last, in the picture's client coordinates.
  PreviewPaint LastPaint() const;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  bool OnCommand(int id, int code, HWND control) override;

 private:
  const CFxPreviewDlgDef& Edited() const { return imageSet_ ? imageSet : maskSet; }
  PlacementValues MaskValues() const;
  PreviewGeometry Geometry() const;
  Placement CurrentPlacement(const PreviewGeometry& g) const;
  PreviewPaintState PaintState() const;
  void LoadFromEffect();
  void StoreToEffect(int code, int id);
  void Layout();
  void UpdateKeyLeds();
  void ShowTexts();
  void Notify(UINT msg, WPARAM wp, LPARAM lp);
  void OnLButtonDown(WPARAM keys, int mx, int my);
  void OnMouseMove(WPARAM keys, int mx, int my);
  void OnLButtonUp();
  void OnContextMenu(POINT screen);
  int TrackMenu(POINT screen);
  void DrawInto(HDC dc, const PreviewPaint& plan);

 public:
  CFxPreviewDlgDef maskSet, imageSet;

 private:
  bool imageSet_ = false;
  fxeditor::CFxCheckBitmap setButton_;
  PreviewSurface picture_;
  winui::Button sizeCheck_;
  fxwidgets::CLed leds_[3];  // S, Y, X in the order of the members
  void* drawDib_ = nullptr;  // the DrawDib handle
  BITMAPINFOHEADER header_{};
  std::vector<uint32_t> rows_;  // a frame whose rows are not packed, copied for drawing
  int pendingGraph_ = 0;
  RECT rect_{};
  CFxEffect* effect_ = nullptr;
  double aspect_ = 0.75;
  int mode_ = 0;
  int zoom_ = 0;
  bool handles_ = false;
  uint32_t colour_ = 0;
  bool safeAllowed_ = false;
  int anchorY_ = 0, anchorX_ = 0;
  int drag_ = kDragNone;
  int reverse_ = 0;
  PlacementValues values_;
  HCURSOR moveCursor_ = nullptr, initialCursor_ = nullptr, sizeCursor_ = nullptr;
};

std::unique_ptr<PreviewPane> MakeWipePreview();

}  // namespace mapwipe
