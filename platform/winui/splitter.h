// A static splitter of one row and two columns, drawn flat: the bar is a
// plain strip of the button face. A column narrower than its minimum
// collapses: its pane is hidden and the other takes the whole width.
#pragma once

#include <windows.h>

#include "platform/winui/command.h"
#include "platform/winui/window.h"

namespace winui {

class Splitter : public Window {
 public:
  static constexpr int kBarWidth = 4;

  bool Create(HWND parent, UINT id = kIdFirstPane);
  // The panes are children of the splitter.
  void SetPanes(Window* left, Window* right) {
    panes_[0] = left;
    panes_[1] = right;
  }
  // Width and minimum of a column; the left width decides the bar position.
  void SetColumnInfo(int column, int ideal, int minimum);
  void GetColumnInfo(int column, int& ideal, int& minimum) const;
  // Pixels kept free around the panes, painted by DrawBorder.
  void SetBorder(int pixels) { border_ = pixels < 0 ? 0 : pixels; }
  // Left column width as laid out (0 when collapsed).
  int LeftWidth() const { return left_actual_; }
  bool Collapsed(int column) const { return collapsed_[column]; }
  void RecalcLayout();
  RECT BarRect() const;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // The flat look; override for another.
  virtual void DrawBar(HDC dc, const RECT& bar);
  // The border strips around the panes (client rectangle given).
  virtual void DrawBorder(HDC dc, const RECT& client);

 private:
  Window* panes_[2] = {nullptr, nullptr};
  int ideal_[2] = {150, 0};
  int min_[2] = {0, 0};
  int left_actual_ = 0;
  bool collapsed_[2] = {false, false};
  bool dragging_ = false;
  int border_ = 0;
};

}  // namespace winui
