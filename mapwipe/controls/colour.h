// The colour controls' rules apart from their windows: the gradient
// picker's working gradient, stop selection, locks and edits; the opacity
// field's reading; the colour button's screen pick. Stop colour words are
// COLORREFs (red in the low byte) with the opacity in the top byte.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "mapfx/core/vesker/gradient.h"
#include "mapwipe/controls/control_base.h"
#include "mapwipe/controls/definitions.h"

namespace mapwipe {

// The opacity field's number: read as a decimal number (text that is not one reads 0), held to 0..255, truncated.
int ParseOpacity(std::string_view text);

// Mode bits of the gradient picker's flags.
inline constexpr int kGradientOpacityMode = 1;
inline constexpr int kGradientLinkedEnds = 2;
inline constexpr int kShowColourLock = 0x40000;
inline constexpr int kShowOpacityLock = 0x80000;

// The gradient bar's place in the picker's window.
struct GradientBar {
  int x = 0, y = 0, width = 0, height = 0;
};

class GradientPickerModel {
 public:
  static constexpr int kBarWidth = 128, kBarHeight = 4;

  GradientPickerModel(ControlBase& core, const CFxColorGradientPickerDef& def);

  const CFxColorGradient& Gradient() const { return gradient_; }
  int CurrentColorStop() const { return currentColorStop_; }
  int CurrentOpacityStop() const { return currentOpacityStop_; }
  bool ColourLock() const { return colourLock_; }
  bool OpacityLock() const { return opacityLock_; }
  bool OpacityMode() const { return (def_.gradientFlags & kGradientOpacityMode) != 0; }

  // The stops drawn as colour markers (the inner colour stops; none under the colour lock).
  int ColourMarkerCount() const;
  // The colour button's colour: the current colour stop's RGB.
  uint32_t ButtonColour() const { return gradient_.GetColorStopColor(currentColorStop_) & 0xFFFFFF; }
  int ShownOpacity() const { return static_cast<int>(gradient_.GetOpacityStopValue(currentOpacityStop_) >> 24); }

  // Refused (false) for a stop that does not exist.
  bool SelectColourStop(int i);
  bool SelectOpacityStop(int i);

  // A colour from the colour button; `alt` colours every colour stop.
  void OnColourChosen(uint32_t rgb, bool alt);
  // The opacity slider at `alpha`; `alt` sets the inner opacity stops. Returns the edit's new text.
  std::string OnOpacitySlider(int alpha, bool alt, int code);
  // A change of the opacity field's text.
  void OnOpacityTyped(std::string_view text);
  // Leaving the field: as a change, then the text rewritten ("%u") and the gesture ended.
  std::string OnOpacityKillFocus(std::string_view text);
  // The lock check boxes (opacity mode only).
  void SetColourLock(bool on);
  void SetOpacityLock(bool on);
  // The arrows beside the bar: the current colour stop's colour and opacity
  // go to the stop before it (or after it), which becomes current; the end
  // stop beside follows its inner neighbour. Nothing at the first (last) inner stop.
  void OnArrow(bool right);
  // A dragged inner stop moved to x on a bar at barX, barWidth wide.
  void DragColourStop(int i, int x, int barX, int barWidth);
  void EndDrag() { core_.CommitChange(); }

  // The stop whose marker holds (x, y), or -1: an inner colour stop's
  // above the bar (none under the colour lock), any opacity stop's below it
  // (opacity mode only, none under the opacity lock).
  int ColourMarkerAt(const GradientBar& bar, int x, int y) const;
  int OpacityMarkerAt(const GradientBar& bar, int x, int y) const;
  // Over a marker that can be dragged: the drag cursor's place.
  bool OverDraggable(const GradientBar& bar, int x, int y) const;
  // Left button down. In opacity mode Alt with a click above the bar
  // toggles the colour lock, below it the opacity lock; else the arrows,
  // the markers and their drags. True when a drag starts (capture the mouse).
  bool OnPress(const GradientBar& bar, int x, int y, bool alt);
  // The pointer while a marker is dragged.
  void OnDragMove(const GradientBar& bar, int x);
  // Button up: true when it ended a drag.
  bool OnRelease();
  bool Dragging() const { return draggingColorStop_ || draggingOpacityStop_; }
  // Reloads the bound stops; a lock whose stops no longer agree switches off.
  void UpdateValue();

  // The bar picture: 128 x 4 pixels 0x00RRGGBB, level 2x of column x; with
  // mode flags it is composed over a checkerboard by its opacity.
  void FillBar(std::array<uint32_t, kBarWidth * kBarHeight>& pixels) const;

 private:
  void SetOpacity(int alpha, bool inner);
  void WriteValue();
  // Moves the given stops (0: none) to x and writes the value once.
  void MoveStops(int colourStop, int opacityStop, int x, int barX, int barWidth);

  ControlBase& core_;
  CFxColorGradientPickerDef def_;
  CFxColorGradient gradient_;
  int currentColorStop_ = 2;
  int currentOpacityStop_ = 2;
  bool colourLock_ = false;
  bool opacityLock_ = false;
  int draggingColorStop_ = 0;
  int draggingOpacityStop_ = 0;
};

// The colour button's screen pick: Ctrl with a click (or the owner) starts
// it, each move shows the pixel under the pointer, a left click keeps it
// and reports it, a right click restores the colour from before.
class ColourPick {
 public:
  bool Picking() const { return picking_; }
  uint32_t Colour() const { return colour_; }
  void SetColour(uint32_t c) { colour_ = c; }
  // A left click on the button: true when it starts a pick (Ctrl held) rather than the popup.
  bool OnButtonClick(bool ctrl);
  void Start();
  void OnMove(uint32_t pixelUnderPointer);
  // Ends the pick; true when the colour is to be reported.
  bool OnLeftClick();
  void OnRightClick();

 private:
  bool picking_ = false;
  uint32_t colour_ = 0xFFFFFF;
  uint32_t before_ = 0;
};

}  // namespace mapwipe
