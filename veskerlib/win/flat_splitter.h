// The main frame's splitter drawn flat: a border of 3-pixel strips in the
// button face with a dark line along its top edge and a white one along its
// bottom edge, and a bar with a groove of a dark and a white line.
#pragma once

#include "platform/winui/splitter.h"

namespace veskerlib {

class CFlatSplitterWnd : public winui::Splitter {
 public:
  static constexpr int kBorder = 3;
  CFlatSplitterWnd() { SetBorder(kBorder); }

 protected:
  void DrawBar(HDC dc, const RECT& bar) override;
  void DrawBorder(HDC dc, const RECT& client) override;
};

}  // namespace veskerlib
