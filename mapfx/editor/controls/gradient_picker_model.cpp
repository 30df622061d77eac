/*
 * Turns mouse, button, slider and number-box input into edits of a private copy of the gradient,
 * then copies the result to the bound stops. Edits that change a stop end in Commit, which writes
 * and notifies; FlushCommit waits for the end of the gesture, so a drag commits at each move and
 * flushes once. Press picks the stop and sets the dragging flags that Move and Release rely on.
 * Hit tests and drawing share the strip frame and MarkerX, so SetStrip has to come before both.
 * UpdateValue goes the other way and reloads the copy.
 */
#include "mapfx/editor/controls/gradient_picker_model.h"

#include <algorithm>
#include <cmath>

#include "platform/base/number_text.h"

namespace fxeditor {

namespace {

constexpr uint32_t kSelectedColourMark = 0x0000FF;  // COLORREF red
constexpr uint32_t kColourMark = 0x808080;
constexpr uint32_t kOpacityMarkSelected = 0xFF0000;  // COLORREF blue
constexpr uint32_t kOpacityMark = 0xFFFFFF;

int OpacityOf(uint32_t word) { return static_cast<int>(word >> 24); }

}  // namespace

// Swapping the outer two colour bytes is its own inverse, so one routine serves both directions:
// 0x0000FF becomes 0xFF0000 and back. The high byte is dropped.
uint32_t ArgbFromColorref(uint32_t colour) {
  return (colour & 0xFF) << 16 | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t ColorrefFromArgb(uint32_t argb) { return ArgbFromColorref(argb & 0x00FFFFFF); }

// The limit of 38 is the bottom of the second row, 20 + 18; below it `out` is left untouched. The
// strip and slider take the width left over: with w = 300 and lw = 60 the strip runs from 116 to
// 288 and the slider from 106 to 300.
bool LayoutGradientPicker(int w, int h, int lw, int flags, GradientLayout& out) {
  if (h < 38) return false;
  out.label = {14, 0, lw, 18};
  out.led = {0, 2, 14, 14};
  out.colourButton = {lw + 15, 0, 31, 18};
  out.opacityBox = {lw + 15, 20, 31, 18};
  out.colourLink = {w - 36, 1, 18, 15};
  out.opacityLink = {w - 36, 46, 18, 15};
  out.colourLinkShown = (flags & kGradientColourLinkShown) != 0;
  out.opacityLinkShown = (flags & kGradientOpacityLinkShown) != 0;
  out.strip = {lw + 56, 8, w - lw - 68, 8};
  out.opacityLabel = {14, 20, lw, 18};
  out.slider = {lw + 46, 20, w - lw - 46, 18};
  return true;
}

GradientPickerModel::GradientPickerModel(ControlCore& core, const CFxColorGradientPickerDef& def)
    : core_(core), def_(def) {
  core_.controlID = def_.controlID;
  // A null value pointer goes with a count of 0, whatever stopCount says, so no stops are read
  // through it.
  gradient_.SetStops(static_cast<const FxGradientStop*>(def_.valuePtr), def_.valuePtr ? def_.stopCount : 0);
  gradient_.SetFlags(def_.gradientFlags);
  ShowOpacity();
}

// Gives the left edge of a marker 5 pixels wide; taking 5 off the scale keeps the marker for
// position 1 inside the frame. With L = 115 and R = 290 the scale is 170, so 0.5 lands at 200 and
// 1.0 at 285, ending at R.
int GradientPickerModel::MarkerX(float position) const {
  const int scale = R() - L() - 5;
  return L() + static_cast<int>(std::trunc(position * scale));
}

bool GradientPickerModel::SelectColorStop(int i) {
  if (i < 0 || i >= gradient_.GetColorStopCount()) return false;
  selectedColour_ = i;
  return true;
}

bool GradientPickerModel::SelectOpacityStop(int i) {
  if (i < 0 || i >= gradient_.GetOpacityStopCount()) return false;
  selectedOpacity_ = i;
  ShowOpacity();
  return true;
}

// Colour markers sit above the frame: five columns from MarkerX, rows T - 6 to T - 1. Opacity
// markers mirror this below it, so a point can't hit both kinds.
bool GradientPickerModel::ColourMarkerAt(int i, int px, int py) const {
  const int x = MarkerX(gradient_.GetColorStopPosition(i));
  return x <= px && px < x + 5 && T() - 7 < py && py < T();
}

bool GradientPickerModel::OpacityMarkerAt(int i, int px, int py) const {
  const int x = MarkerX(gradient_.GetOpacityStopPosition(i));
  return x <= px && px < x + 5 && B() < py && py < B() + 7;
}

// Keeps the low byte of v and moves it to the high byte of the word, so 128 is stored as
// 0x80000000.
void GradientPickerModel::SetOpacity(int i, int v) {
  gradient_.SetOpacityStopValue(i, static_cast<uint32_t>(v & 0xFF) << 24);
}

bool GradientPickerModel::Press(int px, int py, bool alt) {
  const int count = gradient_.GetColorStopCount();
  const int opacities = gradient_.GetOpacityStopCount();
  // An alt press flips a link and never starts a drag. The upper band acts on colours, the lower
  // on opacities, and rows T + 2 to T + 6 between them do nothing.
  if (OpacityMode() && alt) {
    if (px <= L()) return false;
    if (px < R() && py < T() + 2) OnColourLink(!coloursLinked_);
    if (px < R() && py > T() + 6) OnOpacityLink(!opacitiesLinked_);
    return false;
  }
  bool capture = false;
  const bool linkedEnds = (def_.gradientFlags & kGradientLinkedEnds) != 0;
  if (!coloursLinked_) {
    if (L() <= px && px <= R()) {
      // The first and last colour stops have no marker and can't be dragged. The loop doesn't stop
      // at a hit, so where markers overlap the highest index wins.
      for (int i = 1; i < count - 1; ++i) {
        if (!ColourMarkerAt(i, px, py)) continue;
        SelectColorStop(i);
        draggingColour_ = true;
        if (linkedEnds) {
          SelectOpacityStop(i);
          draggingOpacity_ = true;
        }
        capture = true;
      }
    }
    // The arrows hand the selected stop's colour and opacity to its neighbour and select that.
    auto pass = [&](int from, int to, int end, int endStop) {
      const uint32_t colour = gradient_.GetColorStopColor(from);
      gradient_.SetColorStopColor(to, colour);
      if (from < opacities && to < opacities) gradient_.SetOpacityStopValue(to, gradient_.GetOpacityStopValue(from));
      // The outermost stop follows its inner neighbour: with 5 stops and stop 2 selected, the left
      // arrow copies the colour to stops 1 and 0 and selects 1. Opacity goes to the neighbour
      // alone.
      if (to == end) gradient_.SetColorStopColor(endStop, colour);
      SelectColorStop(to);
      SelectOpacityStop(to);
      Commit();
      // An arrow press starts no drag that Release could finish, so it flushes at once.
      core_.FlushCommit();
    };
    const int s = selectedColour_;
    if (L() - 8 < px && px < L() && py < T() + 2 && s > 1) pass(s, s - 1, 1, 0);
    if (R() < px && px < R() + 8 && py < T() + 2 && s < count - 2) pass(s, s + 1, count - 2, count - 1);
  }
  if (OpacityMode() && !opacitiesLinked_) {
    if (L() <= px && px <= R()) {
      for (int i = 0; i < opacities; ++i) {
        if (!OpacityMarkerAt(i, px, py)) continue;
        SelectOpacityStop(i);
        // End opacity stops can be selected, to set their value, but their positions stay put.
        if (i > 0 && i < opacities - 1) {
          draggingOpacity_ = true;
          capture = true;
        }
      }
    }
    if (L() - 8 < px && px < L() && py > T() + 4 && selectedOpacity_ > 0) SelectOpacityStop(selectedOpacity_ - 1);
    // No upper check is needed here: SelectOpacityStop refuses an index past the last stop. These
    // arrows only move the selection and write nothing.
    if (R() < px && px < R() + 8 && py > T() + 4) SelectOpacityStop(selectedOpacity_ + 1);
  }
  return capture;
}

bool GradientPickerModel::Move(int px, int py) {
  (void)py;
  if (!Dragging()) return false;
  const int scale = R() - L() - 5;
  // Inverse of MarkerX with the pointer held 3 pixels right of the marker's left edge: with L =
  // 115 and scale 170, px = 203 gives 0.5. A strip too narrow for a scale gives 0 instead of
  // dividing by zero.
  float p = scale > 0 ? static_cast<float>(px - L() - 3) / static_cast<float>(scale) : 0.0f;
  p = std::clamp(p, 0.0f, 1.0f);
  if (draggingColour_) gradient_.MoveColorStop(selectedColour_, p);
  if (draggingOpacity_) gradient_.MoveOpacityStop(selectedOpacity_, p);
  Commit();
  return true;
}

// Tests the same inner, unlinked markers that Press would start dragging; the two have to change
// together.
bool GradientPickerModel::OverDraggable(int px, int py) const {
  if (!coloursLinked_)
    for (int i = 1; i < gradient_.GetColorStopCount() - 1; ++i)
      if (ColourMarkerAt(i, px, py)) return true;
  if (OpacityMode() && !opacitiesLinked_)
    for (int i = 1; i < gradient_.GetOpacityStopCount() - 1; ++i)
      if (OpacityMarkerAt(i, px, py)) return true;
  return false;
}

bool GradientPickerModel::Release() {
  if (!Dragging()) return false;
  draggingColour_ = draggingOpacity_ = false;
  core_.FlushCommit();
  return true;
}

bool GradientPickerModel::OnColourChosen(uint32_t colour, bool alt) {
  const uint32_t rgb = ArgbFromColorref(colour & 0x00FFFFFF);
  const int count = gradient_.GetColorStopCount();
  const int s = selectedColour_;
  // Only the low 24 bits are compared, so a difference in the high byte doesn't count as a new
  // colour.
  if (s >= count || (gradient_.GetColorStopColor(s) & 0x00FFFFFF) == rgb) return false;
  if (coloursLinked_ || alt) {
    for (int i = 0; i < count; ++i) gradient_.SetColorStopColor(i, rgb);
  } else {
    gradient_.SetColorStopColor(s, rgb);
    if (def_.gradientFlags & kGradientLinkedEnds) {
      // With linked ends the outer stops copy their inner neighbours. With 3 stops, stop 1 is next
      // to both ends and colours all three.
      if (s == 1) gradient_.SetColorStopColor(0, rgb);
      if (s == count - 2) gradient_.SetColorStopColor(count - 1, rgb);
    }
  }
  Commit();
  core_.FlushCommit();
  return true;
}

void GradientPickerModel::OnColourLink(bool checked) {
  if (!OpacityMode()) return;
  coloursLinked_ = checked;
  if (!checked || selectedColour_ >= gradient_.GetColorStopCount()) return;
  // Read before the loop, which makes the colours uniform in any case. Linking stops that already
  // match then writes and notifies nothing.
  const bool uniform = gradient_.IsUniformColor() != 0;
  const uint32_t colour = gradient_.GetColorStopColor(selectedColour_);
  for (int i = 0; i < gradient_.GetColorStopCount(); ++i) gradient_.SetColorStopColor(i, colour);
  if (!uniform) {
    Commit();
    core_.FlushCommit();
  }
}

void GradientPickerModel::OnOpacityLink(bool checked) {
  if (!OpacityMode()) return;
  opacitiesLinked_ = checked;
  if (!checked || selectedOpacity_ >= gradient_.GetOpacityStopCount()) return;
  // Taken before the loop for the same reason as in OnColourLink.
  const bool uniform = gradient_.IsUniformOpacity() != 0;
  const int v = OpacityOf(gradient_.GetOpacityStopValue(selectedOpacity_));
  for (int i = 0; i < gradient_.GetOpacityStopCount(); ++i) SetOpacity(i, v);
  if (!uniform) {
    Commit();
    core_.FlushCommit();
  }
}

void GradientPickerModel::OnSlider(int v, int code, bool alt) {
  v = std::clamp(v, 0, 255);
  sliderPosition_ = v;
  opacityText_ = std::to_string(v);
  const int n = gradient_.GetOpacityStopCount();
  if (opacitiesLinked_) {
    for (int i = 0; i < n; ++i) SetOpacity(i, v);
  } else if (!alt) {
    SetOpacity(selectedOpacity_, v);
  } else {
    // Alt sets the inner stops together and leaves the two ends as they are.
    for (int i = 1; i < n - 1; ++i) SetOpacity(i, v);
  }
  Commit();
  if (code == 8) core_.FlushCommit();
}

void GradientPickerModel::ApplyOpacity(int v) {
  // Text that gives the selected stop's present value causes no commit, such as "12.0" after "12".
  if (v == OpacityOf(gradient_.GetOpacityStopValue(selectedOpacity_))) return;
  sliderPosition_ = v;
  if (opacitiesLinked_) {
    for (int i = 0; i < gradient_.GetOpacityStopCount(); ++i) SetOpacity(i, v);
  } else {
    SetOpacity(selectedOpacity_, v);
  }
  Commit();
}

void GradientPickerModel::OnOpacityText(const std::string& text, bool focusLost) {
  const double typed = fx::ParseLeadingNumber(text);
  // The negated test also sends NaN to 0. The range is checked before the cast, so 300 gives 255
  // and 12.7 gives 12.
  const int v = !(typed > 0) ? 0 : typed > 255 ? 255 : static_cast<int>(typed);
  opacityText_ = text;
  ApplyOpacity(v);
  if (!focusLost) return;
  const std::string shown = std::to_string(v);
  // While the box has the focus its text stays as typed, so typing isn't disturbed; on leaving,
  // "300" is replaced by "255".
  if (shown != text) opacityText_ = shown;
  core_.FlushCommit();
}

void GradientPickerModel::Commit() {
  if (def_.valuePtr && def_.stopCount) {
    // The bound stops are written before the notice goes out, so a listener that reads them finds
    // the new values. Without bound stops the notice is still sent, but nothing is marked pending.
    gradient_.GetStops(static_cast<FxGradientStop*>(def_.valuePtr), def_.stopCount);
    core_.NotifyValueChanged(core_.controlID);
    core_.SetCommitPending(1);
  } else {
    core_.NotifyValueChanged(core_.controlID);
  }
}

void GradientPickerModel::UpdateValue() {
  if (def_.valuePtr) gradient_.SetStops(static_cast<const FxGradientStop*>(def_.valuePtr), def_.stopCount);
  if (OpacityMode()) {
    // A link means that all stops share one value, so reloaded stops that differ break it. Stops
    // that match don't switch a link on.
    if (!gradient_.IsUniformOpacity()) opacitiesLinked_ = false;
    if (!gradient_.IsUniformColor()) coloursLinked_ = false;
  }
  ShowOpacity();
}

bool GradientPickerModel::ShownColour(uint32_t& colour) const {
  if (selectedColour_ >= gradient_.GetColorStopCount()) return false;
  colour = ColorrefFromArgb(gradient_.GetColorStopColor(selectedColour_));
  return true;
}

void GradientPickerModel::ShowOpacity() {
  if (selectedOpacity_ >= gradient_.GetOpacityStopCount()) return;
  sliderPosition_ = OpacityOf(gradient_.GetOpacityStopValue(selectedOpacity_));
  opacityText_ = std::to_string(sliderPosition_);
}

// The caller's buffer must hold 128 x 4 words, stored row after row. Each column samples every
// second gradient entry, 0 to 254.
void GradientPickerModel::StripPixels(uint32_t* pixels) const {
  const bool checker = (def_.gradientFlags & 0xFFFF) != 0;
  for (int r = 0; r < kStripRows; ++r) {
    for (int k = 0; k < kStripPixels; ++k) {
      uint32_t c = gradient_.GetColor(2 * k) ;
      if (checker) {
        // Checker cells are 4 pixels wide and one row high, black or white.
        const uint32_t background = (((k / 4) ^ r) & 1) ? 0 : 255;
        // Adding 1 makes the weight 1 to 256, so the shift by 8 replaces a division and opacity
        // 255 returns the channel exactly. With opacity 127 the weight is 128, and a channel of
        // 200 over black gives 100.
        const uint32_t a = (c >> 24) + 1;
        uint32_t out = 0;
        for (int shift = 0; shift < 24; shift += 8) {
          const uint32_t channel = (c >> shift) & 0xFF;
          out |= ((background * (256 - a) + channel * a) >> 8) << shift;
        }
        c = out;
      }
      pixels[r * kStripPixels + k] = c & 0x00FFFFFF;
    }
  }
}

std::vector<StripShape> GradientPickerModel::StripShapes() const {
  std::vector<StripShape> shapes;
  const int l = L(), t = T(), r = R(), b = B();
  const int x = strip_.x, y = strip_.y, w = strip_.w, h = strip_.h;
  auto face = [&](int fx, int fy, int fw, int fh) { shapes.push_back({StripShape::kButtonFace, {fx, fy, fw, fh}}); };
  auto square = [&](int sx, int sy, int size, uint32_t colour) {
    shapes.push_back({StripShape::kSquare, {sx, sy, size, size}, {}, colour});
  };
  auto triangle = [&](int x0, int y0, int x1, int y1, int x2, int y2, uint32_t colour) {
    shapes.push_back({StripShape::kTriangle, {}, {x0, y0, x1, y1, x2, y2}, colour});
  };
  // The button-face areas come first because they cover the marker row and both arrow columns;
  // later shapes are painted on top.
  face(l, t - 6, r - l, 5);
  face(l - 7, t - 8, 7, b - t + 10);
  face(r, t - 8, 7, b - t + 10);
  if (!coloursLinked_) {
    for (int i = 1; i < gradient_.GetColorStopCount() - 1; ++i) {
      const int mx = MarkerX(gradient_.GetColorStopPosition(i));
      if (i == selectedColour_) {
        square(mx, t - 6, 5, kSelectedColourMark);
      } else {
        // The colour square drawn next is shifted one pixel up and left, so the grey shows as an
        // edge on the right and bottom. For the selected stop it leaves a red ring.
        square(mx + 2, t - 4, 3, kColourMark);
      }
      square(mx + 1, t - 5, 3, ColorrefFromArgb(gradient_.GetColorStopColor(i)));
    }
    triangle(x - 4, y - 8, x - 4, y - 2, x - 7, y - 5, kSelectedColourMark);
    triangle(x + w + 4, y - 8, x + w + 4, y - 2, x + w + 7, y - 5, kSelectedColourMark);
  }
  if (OpacityMode() && !opacitiesLinked_) {
    for (int i = 0; i < gradient_.GetOpacityStopCount(); ++i) {
      const int mx = MarkerX(gradient_.GetOpacityStopPosition(i));
      if (i == selectedOpacity_) square(mx, b + 1, 5, kOpacityMarkSelected);
      square(mx + 1, b + 2, 3, kOpacityMark);
    }
    triangle(x - 4, y + h + 2, x - 4, y + h + 8, x - 7, y + h + 5, kOpacityMarkSelected);
    triangle(x + w + 4, y + h + 2, x + w + 4, y + h + 8, x + w + 7, y + h + 5, kOpacityMarkSelected);
  }
  return shapes;
}

}  // namespace fxeditor
