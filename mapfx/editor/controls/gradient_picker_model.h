// The colour gradient picker apart from its window: the layout, the strip
// with its stop markers and arrows, the mouse rules, the link buttons, the
// opacity slider and number box, and the writes back into the bound stops.
//
// The bound stops and the gradient hold ARGB words (blue in the low byte);
// the colour button speaks COLORREF (red in the low byte). Opacity is the
// high byte, 0 transparent .. 255 opaque.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mapfx/core/vesker/gradient.h"
#include "mapfx/editor/controls/control_core.h"
#include "mapfx/editor/controls/definitions.h"

namespace fxeditor {

inline constexpr int kStripPixels = 128;
inline constexpr int kStripRows = 4;
// Gradient flag bits the picker reads.
inline constexpr int kGradientOpacityMode = 1 << 0;
inline constexpr int kGradientLinkedEnds = 1 << 1;
inline constexpr int kGradientColourLinkShown = 1 << 18;
inline constexpr int kGradientOpacityLinkShown = 1 << 19;

struct GradientLayout {
  PixelRect label, led, colourButton, opacityBox, colourLink, opacityLink, strip, opacityLabel, slider;
  bool colourLinkShown = false, opacityLinkShown = false;
};
// The children's places in a client area of w x h; false (nothing moves) below 38 high.
bool LayoutGradientPicker(int w, int h, int labelWidth, int flags, GradientLayout& out);

// What is drawn over the strip after its pixels and its sunken edge, in order.
struct StripShape {
  enum Kind { kButtonFace, kSquare, kTriangle } kind;
  PixelRect rect;       // kButtonFace and kSquare
  int points[6] = {};   // kTriangle: three corners
  uint32_t colour = 0;  // COLORREF
};

class GradientPickerModel {
 public:
  GradientPickerModel(ControlCore& core, const CFxColorGradientPickerDef& def);

  const CFxColorGradient& Gradient() const { return gradient_; }
  int Flags() const { return def_.gradientFlags; }
  bool OpacityMode() const { return (def_.gradientFlags & kGradientOpacityMode) != 0; }
  int SelectedColourStop() const { return selectedColour_; }
  int SelectedOpacityStop() const { return selectedOpacity_; }
  bool ColoursLinked() const { return coloursLinked_; }
  bool OpacitiesLinked() const { return opacitiesLinked_; }
  bool Dragging() const { return draggingColour_ || draggingOpacity_; }

  void SetStrip(PixelRect strip) { strip_ = strip; }
  PixelRect Strip() const { return strip_; }
  // The strip frame: left, top, right, bottom.
  int L() const { return strip_.x - 1; }
  int T() const { return strip_.y - 1; }
  int R() const { return strip_.x + strip_.w + 2; }
  int B() const { return strip_.y + strip_.h + 2; }
  int MarkerX(float position) const;

  bool SelectColorStop(int i);
  bool SelectOpacityStop(int i);

  // Mouse press in client pixels; true when a marker drag starts (capture the mouse).
  bool Press(int px, int py, bool alt);
  // True when a drag moved a stop (redraw).
  bool Move(int px, int py);
  // Whether the drag cursor belongs at the point.
  bool OverDraggable(int px, int py) const;
  // True when a drag ended (release the capture).
  bool Release();

  // A colour from the colour button (COLORREF); false when nothing changed.
  bool OnColourChosen(uint32_t colour, bool alt);
  // The link buttons' new check states; only in opacity mode.
  void OnColourLink(bool checked);
  void OnOpacityLink(bool checked);
  // The opacity slider moved to v; code 8 ends the scroll.
  void OnSlider(int v, int code, bool alt);
  // The number box's text changed, or (focusLost) the box lost the focus.
  void OnOpacityText(const std::string& text, bool focusLost);

  void Commit();
  void UpdateValue();

  // The selected colour stop's colour as COLORREF, false when there is none.
  bool ShownColour(uint32_t& colour) const;
  int SliderPosition() const { return sliderPosition_; }
  const std::string& OpacityText() const { return opacityText_; }

  // The 128 x 4 strip as 32-bit pixels (0x00RRGGBB).
  void StripPixels(uint32_t* pixels) const;
  std::vector<StripShape> StripShapes() const;

 private:
  bool ColourMarkerAt(int i, int px, int py) const;
  bool OpacityMarkerAt(int i, int px, int py) const;
  void SetOpacity(int i, int v);
  void ShowOpacity();
  void ApplyOpacity(int v);

  ControlCore& core_;
  CFxColorGradientPickerDef def_;
  CFxColorGradient gradient_;
  PixelRect strip_;
  int selectedColour_ = 2, selectedOpacity_ = 2;
  bool coloursLinked_ = false, opacitiesLinked_ = false;
  bool draggingColour_ = false, draggingOpacity_ = false;
  int sliderPosition_ = 0;
  std::string opacityText_;
};

// Between the colour button's COLORREF and the gradient's ARGB (opacity left 0).
uint32_t ArgbFromColorref(uint32_t colour);
uint32_t ColorrefFromArgb(uint32_t argb);

}  // namespace fxeditor
