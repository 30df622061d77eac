// The range slider: one thumb over the track bar's selection with a grip at
// each end, arrow boxes and auto-repeat (timer 1, 20 ms); it posts WM_HSCROLL
// to its parent with the scroll code in wParam, also when vertical.
#pragma once

#include <windows.h>

#include "mapfx/editor/widgets/slider_widgets.h"
#include "platform/winui/controls.h"

namespace fxwidgets {

class CRSlider : public winui::Trackbar {
 public:
  // Range 0..100, line 1, page 10, selection 0 to the minimum gap; the style read.
  void SetUp();
  void SetSelection(int start, int end);
  void GetSelectionReversed(int* a, int* b);
  void SetSelectionReversed(int a, int b);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void Pull();                 // the track bar's range and selection into the model
  void Push(int code);         // the model's selection back, repainted, and the code posted
  void FollowTimer();
  void Paint(HDC dc);
  RangeSlider model_;
  bool timer_ = false;
};

}  // namespace fxwidgets
