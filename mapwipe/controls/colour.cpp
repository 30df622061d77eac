/*
 * Edits a working copy of a gradient and writes it back to the bound stop array. Handlers change
 * gradient_, then WriteValue copies it to the binding and notifies the parent; CommitChange
 * follows when the gesture is over, so a drag can write many times before one commit. Marker hit
 * tests turn pointer positions into stop indices for OnPress, which records a drag that OnDragMove
 * continues and OnRelease ends. Index 0 means "none" in the drag fields, so the first stop cannot
 * be dragged. A separate small state machine previews a picked screen colour and can restore the
 * former one.
 */
#include "mapwipe/controls/colour.h"

#include <algorithm>

#include "platform/base/number_text.h"

namespace mapwipe {

int ParseOpacity(std::string_view text) {
  const double v = fx::ParseLeadingNumber(text);
  // The negated test also sends NaN to 0. The upper bound is tested before the cast because
  // converting an out-of-range double to int is undefined; 127.9 gives 127.
  if (!(v >= 0)) return 0;
  return v >= 255 ? 255 : static_cast<int>(v);
}

GradientPickerModel::GradientPickerModel(ControlBase& core, const CFxColorGradientPickerDef& def)
    : core_(core), def_(def) {
  core_.controlID = def.controlID;
  // The lock display bits lie above the low 16, so they stay in def_ and do not reach the
  // gradient.
  gradient_.SetFlags(def.gradientFlags & 0xFFFF);
  if (def.valuePtr) gradient_.SetStops(static_cast<const FxGradientStop*>(def.valuePtr), def.stopCount);
}

int GradientPickerModel::ColourMarkerCount() const {
  if (colourLock_) return 0;
  return std::max(0, gradient_.GetColorStopCount() - 2);
}

bool GradientPickerModel::SelectColourStop(int i) {
  if (i < 0 || i >= gradient_.GetColorStopCount()) return false;
  currentColorStop_ = i;
  return true;
}

// A refused index leaves the selection as it was, which lets OnPress step past either end without
// its own check.
bool GradientPickerModel::SelectOpacityStop(int i) {
  if (i < 0 || i >= gradient_.GetOpacityStopCount()) return false;
  currentOpacityStop_ = i;
  return true;
}

void GradientPickerModel::WriteValue() {
  if (def_.valuePtr && def_.stopCount) {
    gradient_.GetStops(static_cast<FxGradientStop*>(def_.valuePtr), def_.stopCount);
    core_.NotifyKeyClick(core_.controlID);
    core_.SetChanged(1);
  } else {
    core_.NotifyKeyClick(core_.controlID);
  }
}

void GradientPickerModel::OnColourChosen(uint32_t rgb, bool alt) {
  rgb &= 0xFFFFFF;
  if (rgb == ButtonColour()) return;
  const int n = gradient_.GetColorStopCount();
  if (colourLock_ || alt) {
    for (int i = 0; i < n; ++i) gradient_.SetColorStopColor(i, rgb);
  } else {
    gradient_.SetColorStopColor(currentColorStop_, rgb);
    // With linked ends and 5 stops, colouring stop 1 also colours stop 0, and stop 3 also colours
    // stop 4; with 3 stops, stop 1 carries both ends.
    if (def_.gradientFlags & kGradientLinkedEnds) {
      if (currentColorStop_ == 1) gradient_.SetColorStopColor(0, rgb);
      if (currentColorStop_ == n - 2) gradient_.SetColorStopColor(n - 1, rgb);
    }
  }
  WriteValue();
  core_.CommitChange();
}

// Needs alpha in 0..255 to fit the top byte: 128 becomes 0x80000000. The opacity lock takes
// precedence over inner.
void GradientPickerModel::SetOpacity(int alpha, bool inner) {
  const uint32_t word = static_cast<uint32_t>(alpha) << 24;
  const int n = gradient_.GetOpacityStopCount();
  if (opacityLock_) {
    for (int i = 0; i < n; ++i) gradient_.SetOpacityStopValue(i, word);
  } else if (inner) {
    for (int i = 1; i < n - 1; ++i) gradient_.SetOpacityStopValue(i, word);
  } else {
    gradient_.SetOpacityStopValue(currentOpacityStop_, word);
  }
}

std::string GradientPickerModel::OnOpacitySlider(int alpha, bool alt, int code) {
  alpha = std::clamp(alpha, 0, 255);
  SetOpacity(alpha, alt);
  WriteValue();
  // Other codes leave the change written but not yet committed.
  if (code == 8) core_.CommitChange();
  return std::to_string(alpha);
}

void GradientPickerModel::OnOpacityTyped(std::string_view text) {
  const int alpha = ParseOpacity(text);
  if (alpha == ShownOpacity()) return;
  SetOpacity(alpha, false);
  WriteValue();
}

std::string GradientPickerModel::OnOpacityKillFocus(std::string_view text) {
  // Typing writes without committing, so the commit waits until the field is left; a typed 300
  // comes back as 255.
  OnOpacityTyped(text);
  core_.CommitChange();
  return std::to_string(ParseOpacity(text));
}

void GradientPickerModel::SetColourLock(bool on) {
  colourLock_ = on;
  if (!on) return;
  // Read before the loop, which would itself make the colours uniform. A gradient that was already
  // uniform needs neither a write nor a commit.
  const bool uniform = gradient_.IsUniformColor();
  const uint32_t rgb = ButtonColour();
  for (int i = 0; i < gradient_.GetColorStopCount(); ++i) gradient_.SetColorStopColor(i, rgb);
  if (!uniform) {
    WriteValue();
    core_.CommitChange();
  }
}

void GradientPickerModel::SetOpacityLock(bool on) {
  opacityLock_ = on;
  if (!on) return;
  const bool uniform = gradient_.IsUniformOpacity();
  // opacityLock_ is already set, so this reaches all the opacity stops although inner is false.
  SetOpacity(ShownOpacity(), false);
  if (!uniform) {
    WriteValue();
    core_.CommitChange();
  }
}

void GradientPickerModel::OnArrow(bool right) {
  const int n = gradient_.GetColorStopCount(), i = currentColorStop_;
  const int to = right ? i + 1 : i - 1;
  if (right ? i >= n - 2 : i <= 1) return;
  FxGradientStop stops[CFxColorGradient::kMaxStops];
  if (!gradient_.GetStops(stops, def_.stopCount)) return;
  // The whole word is copied, opacity byte included, while the stop's position stays.
  stops[to].color = stops[i].color;
  const int end = right ? n - 1 : 0;
  // Moving right from stop 2 of 5 reaches stop 3, so end stop 4 takes the RGB but keeps its own
  // opacity byte.
  if (to == (right ? n - 2 : 1)) stops[end].color = (stops[end].color & 0xFF000000u) | (stops[i].color & 0xFFFFFF);
  gradient_.SetStops(stops, def_.stopCount);
  SelectColourStop(to);
  SelectOpacityStop(to);
  WriteValue();
  core_.CommitChange();
}

void GradientPickerModel::MoveStops(int colourStop, int opacityStop, int x, int barX, int barWidth) {
  // With barX 10 and barWidth 130, x 76 gives (76 - 12) / 128 = 0.5. Widths of 2 or less use 0,
  // which avoids dividing by zero.
  double t = barWidth > 2 ? static_cast<double>(x - barX - 2) / (barWidth - 2) : 0;
  t = std::clamp(t, 0.0, 1.0);
  if (colourStop) gradient_.MoveColorStop(colourStop, static_cast<float>(t));
  if (opacityStop) gradient_.MoveOpacityStop(opacityStop, static_cast<float>(t));
  WriteValue();
}

void GradientPickerModel::DragColourStop(int i, int x, int barX, int barWidth) { MoveStops(i, 0, x, barX, barWidth); }

namespace {

// A marker's box starts at this x for a stop at `position`.
int MarkerLeft(const GradientBar& bar, float position) {
  return static_cast<int>((bar.width - 2) * position) + bar.x - 1;
}

}  // namespace

int GradientPickerModel::ColourMarkerAt(const GradientBar& bar, int x, int y) const {
  // With bar.y 20 the markers occupy y 13 to 18. Where boxes overlap, the lower index wins.
  if (colourLock_ || !(bar.y - 8 < y && y < bar.y - 1)) return -1;
  for (int i = 1; i + 1 < gradient_.GetColorStopCount(); ++i) {
    const int hx = MarkerLeft(bar, gradient_.GetColorStopPosition(i));
    if (hx <= x && x < hx + 5) return i;
  }
  return -1;
}

int GradientPickerModel::OpacityMarkerAt(const GradientBar& bar, int x, int y) const {
  const int bottom = bar.y + bar.height;
  if (!OpacityMode() || opacityLock_ || !(bottom + 2 < y && y < bottom + 9)) return -1;
  // Both end stops are included here: they can be selected, though OnPress starts no drag on them.
  for (int k = 0; k < gradient_.GetOpacityStopCount(); ++k) {
    const int hx = MarkerLeft(bar, gradient_.GetOpacityStopPosition(k));
    if (hx <= x && x < hx + 5) return k;
  }
  return -1;
}

bool GradientPickerModel::OverDraggable(const GradientBar& bar, int x, int y) const {
  const int k = OpacityMarkerAt(bar, x, y);
  return ColourMarkerAt(bar, x, y) > 0 || (k > 0 && k + 1 < gradient_.GetOpacityStopCount());
}

bool GradientPickerModel::OnPress(const GradientBar& bar, int x, int y, bool alt) {
  const int left = bar.x - 1, right = bar.x + bar.width + 2;
  // The two y ranges do not overlap, so one click toggles at most one lock, and the early return
  // keeps it from also selecting or dragging.
  if (OpacityMode() && alt && x > left) {
    if (x < right && y < bar.y + 1) SetColourLock(!colourLock_);
    if (x < right && y > bar.y + 5) SetOpacityLock(!opacityLock_);
    return false;
  }
  if (!colourLock_) {
    // With bar.x 10 and width 128, the arrows take x 2..8 and 141..147.
    if (y < bar.y + 1 && ((bar.x - 9 < x && x < left) || (right < x && x < right + 8))) {
      OnArrow(x > right);
    } else if (left <= x && x <= right) {
      const int i = ColourMarkerAt(bar, x, y);
      if (i > 0) {
        SelectColourStop(i);
        draggingColorStop_ = i;
        // Linked stops drag as a pair: the opacity stop of the same index follows the colour stop.
        if (def_.gradientFlags & kGradientLinkedEnds) {
          SelectOpacityStop(i);
          draggingOpacityStop_ = i;
        }
      }
    }
  }
  if (OpacityMode() && !opacityLock_ && y > bar.y + 3) {
    if (bar.x - 9 < x && x < left) {
      SelectOpacityStop(currentOpacityStop_ - 1);
    } else if (left <= x && x <= right) {
      const int k = OpacityMarkerAt(bar, x, y);
      if (k >= 0) SelectOpacityStop(k);
      if (k > 0 && k + 1 < gradient_.GetOpacityStopCount()) draggingOpacityStop_ = k;
    } else if (right < x && x < right + 8) {
      SelectOpacityStop(currentOpacityStop_ + 1);
    }
  }
  return Dragging();
}

void GradientPickerModel::OnDragMove(const GradientBar& bar, int x) {
  if (Dragging()) MoveStops(draggingColorStop_, draggingOpacityStop_, x, bar.x, bar.width);
}

bool GradientPickerModel::OnRelease() {
  if (!Dragging()) return false;
  // Cleared before EndDrag, so Dragging() is already false while the commit runs.
  draggingColorStop_ = draggingOpacityStop_ = 0;
  EndDrag();
  return true;
}

void GradientPickerModel::UpdateValue() {
  if (!def_.valuePtr) return;
  // Data flows from the binding to gradient_ here, with no WriteValue, so a reload does not notify
  // the parent of a change.
  gradient_.SetStops(static_cast<const FxGradientStop*>(def_.valuePtr), def_.stopCount);
  if (OpacityMode()) {
    if (!gradient_.IsUniformOpacity()) opacityLock_ = false;
    if (!gradient_.IsUniformColor()) colourLock_ = false;
  }
}

void GradientPickerModel::FillBar(std::array<uint32_t, kBarWidth * kBarHeight>& pixels) const {
  const bool checker = (def_.gradientFlags & 0xFFFF) != 0;
  for (int r = 0; r < kBarHeight; ++r) {
    for (int x = 0; x < kBarWidth; ++x) {
      const uint32_t c = gradient_.GetColor(2 * x);
      int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
      if (checker) {
        // Cells are 4 columns wide and one row high: row 0 has 255 at x 0..3 and 0 at x 4..7, and
        // the next row swaps them.
        const int back = (r & 1) == ((x / 4) & 1) ? 255 : 0;
        // Adding 1 lets opacity 255 weigh 256 and reproduce the colour exactly. At opacity 127,
        // red 100 over 255 gives (255 * 128 + 100 * 128) / 256 = 177.
        const int h = static_cast<int>(c >> 24) + 1;
        red = (back * (256 - h) + red * h) / 256;
        green = (back * (256 - h) + green * h) / 256;
        blue = (back * (256 - h) + blue * h) / 256;
      }
      // Red moves from the low byte of the stop word to the high colour byte of the pixel, and
      // blue the other way.
      pixels[r * kBarWidth + x] = static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
    }
  }
}

bool ColourPick::OnButtonClick(bool ctrl) {
  if (!ctrl) return false;
  Start();
  return true;
}

void ColourPick::Start() {
  picking_ = true;
  before_ = colour_;
}

void ColourPick::OnMove(uint32_t pixel) {
  if (picking_) colour_ = pixel & 0xFFFFFF;
}

// The click samples no pixel itself: the colour kept is that of the last OnMove, or the starting
// one if the pointer did not move.
bool ColourPick::OnLeftClick() {
  if (!picking_) return false;
  picking_ = false;
  return true;
}

void ColourPick::OnRightClick() {
  if (!picking_) return;
  picking_ = false;
  colour_ = before_;
}

}  // namespace mapwipe
