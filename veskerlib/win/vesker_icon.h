// One icon of the icon view: a child dialog on template 130 with a frame in
// the entry's colour, the vesker's picture and its file title. Clicking
// chooses the vesker, dragging drops it on a virtual folder, the right
// button offers menu 147. An icon deletes itself when its window goes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/winui/dialog.h"

namespace veskerlib {

class CVeskerView;

inline constexpr COLORREF kLabelColour = 0x404040;
inline constexpr COLORREF kHighlightedLabelColour = 0x0020FF;
inline constexpr COLORREF kLabelStripColour = 0xDCDCDC;
inline constexpr COLORREF kNotAccessibleColour = 0x40E0FF;

class CVeskerIcon : public winui::Dialog {
 public:
  CVeskerIcon(CVeskerView& view, int index);

  // Creates the window, `size` pixels square, hidden.
  bool CreateIcon(HWND parent, int size);

  int index() const { return index_; }
  void SetIndex(int index) { index_ = index; }
  const std::string& label() const { return label_; }
  void SetLabel(const std::string& label);
  COLORREF frame_colour() const { return colour_; }
  void SetFrameColour(COLORREF colour) { colour_ = colour; }
  // The 8-bit gray image drawn, bottom row first, rows of `step` bytes; null for none.
  void SetPicture(const uint8_t* pixels, int width, int height, int step);
  const uint8_t* picture() const { return picture_; }
  // Repaints the picture, or the whole icon.
  void RedrawPicture() const;
  void Redraw() const;

  bool own_animation = false;
  bool animated_frame_shown = false;
  bool dragging() const { return dragging_; }

  // The frame, label strip, picture and shadow rectangles for a client size.
  struct Layout {
    RECT frame, strip, picture, right_shadow, bottom_shadow;
  };
  static Layout LayoutFor(int w, int h, int image_width, int image_height);

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void OnDestroyed() override { delete this; }

 private:
  void Paint(HDC dc) const;
  void OnLeftDown();
  void OnMouseMove(POINT client);
  void OnLeftUp(POINT client);

  CVeskerView& view_;
  int index_;
  std::string label_;
  COLORREF colour_ = 0x004000;
  const uint8_t* picture_ = nullptr;
  int picture_width_ = 0, picture_height_ = 0, picture_step_ = 0;
  bool dragging_ = false;
  HCURSOR drop_cursor_ = nullptr, no_drop_cursor_ = nullptr;
};

}  // namespace veskerlib
