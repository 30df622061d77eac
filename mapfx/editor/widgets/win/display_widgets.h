// The key LED, the label and the jump track bar, each bound to a template
// child of its owner (AttachChild).
#pragma once

#include <windows.h>

#include <string>

#include "platform/winui/controls.h"
#include "platform/winui/gdi.h"

namespace fxwidgets {

// One 14 x 14 cell of the LED strip (bitmap 225), drawn with magenta
// transparent: column = state x 14, row = the row plus the shape offset.
class CLed : public winui::Static {
 public:
  CLed();
  void SetState(int row, int state, int shapeOffset);
  void Draw(HDC dc, int row, int state, int shapeOffset);
  int Row() const { return row_; }
  int State() const { return state_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  winui::Bitmap strip_;
  int row_ = 0, state_ = 1, shape_ = 0;
};

// A static with its own font, text colour and background brush.
class CLabel : public winui::Static {
 public:
  CLabel();
  void SetLabelText(const std::string& text);
  void SetFontBold(bool bold);
  void SetFontSize(int size);  // a character height in pixels
  void SetFontName(const std::string& face);
  void SetBkColor(COLORREF colour);
  bool OnReflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;

 private:
  void Remake();

  std::string text_;
  COLORREF textColour_;
  winui::Brush background_;
  COLORREF faceColour_;
  bool ownBackground_ = false;
  LOGFONTA logfont_{};
  winui::Font font_;
};

// A static that paints nothing, so that its owner draws in its area.
class CStaticNP : public winui::Static {
 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
};

// A track bar whose thumb jumps to the point pressed and follows the pointer;
// it reports WM_HSCROLL with the position in the high word of wParam.
class CJSlider : public winui::Trackbar {
 public:
  virtual void NotifyParent(int code);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void JumpTo(int x);
  bool dragging_ = false;
};

}  // namespace fxwidgets
