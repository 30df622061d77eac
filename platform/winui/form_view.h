// Form views: a child dialog from a template that fills a pane. The plain
// form is sized to its pane; the scrolling form keeps a total size and
// scrolls its controls when the pane is smaller.
#pragma once

#include <windows.h>

#include "platform/winui/dialog.h"

namespace winui {

class FormView : public Dialog {
 public:
  using Dialog::Dialog;
  // Creates the form (its template must have WS_CHILD) as a child of `parent`.
  bool CreateView(HWND parent, UINT id);
};

class ScrollFormView : public FormView {
 public:
  using FormView::FormView;
  // Total size of the scrolled area in pixels; line steps of 1/10 of a page.
  void SetScrollSizes(int cx, int cy);
  // The form fits its pane: no scroll bars, no scrolling.
  void SetScaleToFit() { SetScrollSizes(0, 0); }
  POINT ScrollPosition() const { return pos_; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void UpdateBars();
  void ScrollTo(int x, int y);
  int Step(int bar, WPARAM wp) const;
  SIZE total_{0, 0};
  POINT pos_{0, 0};
};

}  // namespace winui
