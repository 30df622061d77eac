// Owner-drawn popup menus and the buttons that show a text over their picture.
#pragma once

#include <windows.h>

#include "platform/winui/controls.h"
#include "platform/winui/gdi.h"
#include "platform/winui/menu.h"

namespace fxwidgets {

// `face` of height 14, otherwise the system GUI font's settings.
winui::Font GuiFont(const char* face);
inline winui::Font ArialFont() { return GuiFont("Arial"); }

// A popup menu whose owner-drawn items (item data: the item's text) are drawn
// alike, in "Arial" (or `face`) 14, with the system's menu colours read at construction.
class CFxCustomMenu : public winui::Menu {
 public:
  explicit CFxCustomMenu(const char* face = "Arial");
  void SetRaisedSelection(int on) { raised_ = on; }
  void SetItemWidth(int width) { itemWidth_ = width; }
  void MeasureItem(MEASUREITEMSTRUCT* mis) override;
  void DrawItem(DRAWITEMSTRUCT* dis) override;

 private:
  int itemWidth_ = 0;
  COLORREF text_, menu_, highlight_, highlightText_;
  winui::Font font_;
  int heightBase_;
  winui::Brush background_, highlightBrush_;
  winui::Pen pen_;
  int checkWidth_, checkHeight_;
  int raised_ = 0;
};

// The vesker picker's file button: the file name, without its extension and
// cut to 24 characters, in white over the picture around (98, 32).
class CFxFileButton : public winui::BitmapButton {
 public:
  CFxFileButton();
  void DrawItem(const DRAWITEMSTRUCT& dis) override;

 private:
  winui::Font font_;
};

// A picture button with a text at the right of its text rectangle; a press
// posts WM_COMMAND code 5 to the parent, a right click code 0.
class CFxMenuButton : public winui::BitmapButton {
 public:
  CFxMenuButton();
  void SetRect(int x, int y, int width, int height) { text_ = {x, y, x + width, y + height}; }
  RECT GetRect() const { return text_; }
  void DrawItem(const DRAWITEMSTRUCT& dis) override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  winui::Font font_;
  RECT text_{};
};

}  // namespace fxwidgets
