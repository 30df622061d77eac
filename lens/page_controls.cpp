/*
 * Does the arithmetic behind a lens settings page: lookup tables for its buttons and fields, a
 * draggable preview, numeric edits, colour swatch helpers and a light dial. For the preview,
 * LayoutPreview turns the view and parameter block into pixel positions, HitTestPreview names what
 * lies under the mouse, BeginPreviewDrag records the press, and DragPreview writes new values into
 * the block or the zoom. The layout is a snapshot, so it has to be rebuilt before those new values
 * show in it. The dial runs the same way through PressDial, DragDial and ReleaseDial on a
 * DialState that the caller holds. No state is kept here between calls.
 */
#include "lens/page_controls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "lens/lens_kernels.h"

namespace fx::lens {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

}  // namespace

// With y growing downwards, a positive angle turns clockwise on screen. MouseAngle measures
// counter-clockwise, which is why LayoutPreview passes the negated rotation.
PagePoint TurnPoint(double x, double y, double degrees) {
  const double a = degrees * kDegree;
  return {LensRound(x * std::cos(a) - y * std::sin(a)), LensRound(y * std::cos(a) + x * std::sin(a))};
}

double MouseAngle(double cx, double cy, double x, double y) { return std::atan2(cy - y, x - cx) / kDegree; }

// Adds or removes whole turns until the angle lies within half a turn of the previous one, so a
// drag can wind past 360 without jumping. With angle -170 and previous 170, -340/360 rounds to -1
// and the result is 190.
double NearestTurn(double angle, double previous) {
  if (!std::isfinite(angle) || !std::isfinite(previous)) return angle;
  return angle - 360.0 * std::round((angle - previous) / 360.0);
}

// NaN becomes the lower bound, since comparisons would not settle it. If the bounds are crossed,
// hi wins because it is applied last.
double ClampValue(double v, double lo, double hi) {
  if (std::isnan(v)) return lo;
  return std::min(std::max(v, lo), hi);
}

// ---- the page's tables ----

namespace {
// Button i: shapeId and tooltip string (left column outlines, right solids).
constexpr int kButtonShape[kShapeButtonCount] = {0, 8, 1, 11, 2, 15, 3, 17, 4, 18, 5, 20, 6, 21};
constexpr int kButtonTooltip[kShapeButtonCount] = {1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6, 13, 7, 14};
}  // namespace

int ShapeIdOfButton(int button) { return kButtonShape[button]; }
int ShapeTooltipOfButton(int button) { return kButtonTooltip[button]; }
// Images are numbered down the left column and then down the right: button 4 gives image 2, button
// 5 gives 2 + 7 = 9.
int ShapeImageOfButton(int button) { return button % 2 == 0 ? button / 2 : button / 2 + 7; }

int ShapeButtonOf(int shapeId) {
  for (int i = 0; i < kShapeButtonCount; ++i)
    if (kButtonShape[i] == shapeId) return i;
  // An id without a button selects button 0 rather than reporting failure.
  return 0;
}

bool GeometryFieldEnabled(GeometryField field, int id) {
  switch (field) {
    case kFieldVertexCount:
      // This case lists the ids that disable the field, so an unlisted id enables it; the cases
      // below list the ids that enable theirs.
      return !(id == 0 || id == 1 || id == 2 || id == 3 || id == 4 || id == 8 || id == 20 || id == 21);
    case kFieldBevel:
      return id == 8 || id == 11 || id == 17 || id == 18;
    case kFieldHeight:
      return id == 11 || id == 15 || id == 17 || id == 18;
    case kFieldBase:
      return id == 11 || id == 15 || id == 17 || id == 18 || id == 21;
    case kFieldPeak1:
      return id == 11 || id == 15 || id == 17 || id == 18 || id == 20 || id == 21;
    case kFieldPeak2:
      return id == 11 || id == 15 || id == 17 || id == 20 || id == 21;
  }
  return false;
}

// The second value is the index that HighlightModeOfButton maps back to the mode, as with mode 4
// and button 2. It is -1 for accepted modes that no button produces.
HighlightView HighlightViewOf(int mode) {
  switch (mode) {
    case 0: return {true, 0, false};
    case 1: return {true, 1, true};
    case 4: return {true, 2, false};
    case 5: return {true, -1, true};
    case 13: return {true, -1, false};
    case 14: return {true, -1, true};
  }
  return {};
}

int HighlightModeOfButton(int button) {
  constexpr int kModes[3] = {0, 1, 4};
  return kModes[button];
}

// ---- geometry preview ----

bool HasShapeHandle(int id) {
  return id == kShapeTorus || id == kShapeBorder || id == kShapeDroplet || id == kShapeRose || id == kShapeClam;
}

// Rose and clam boxes are laid out upright whatever rotation the block holds. Because hit testing
// and dragging read the rotation from the layout, they follow suit.
double BoxRotation(const tLENSPARAMS& block) {
  if (block.shapeId == kShapeRose || block.shapeId == kShapeClam) return 0;
  return std::isfinite(block.rotation) ? block.rotation : 0;
}

// Gives the handle's offset from the box centre before rotation, with W and H as the full box size
// in pixels. DragShapeHandle solves the same formulas backwards, so the two must change together.
// A ring width of 0.4 in a box 200 wide gives x = -0.6 * 200 / 2 = -60.
PagePoint ShapeHandleLocal(const tLENSPARAMS& b, double W, double H) {
  double x = 0, y = 0;
  switch (b.shapeId) {
    case kShapeTorus:
    case kShapeBorder:
      x = (b.ringWidth - 1) * W / 2;
      break;
    case kShapeRose:
      x = (1 - b.roseDepth) * W / 2;
      break;
    case kShapeClam:
      x = (1 - b.clamOpening) * W / 2;
      y = b.clamSkew * H / 2;
      break;
    case kShapeDroplet: {
      // The clamp together with the 0.97 factor keeps the square root below real: at a tip of 1 it
      // still takes the root of about 0.059.
      const double tip = ClampValue(b.dropletTip, -1, 1);
      const double v = std::pow(std::max(b.dropletStretch, 0.0) / 550.0, 0.8);
      x = 0.85 * tip * W;
      y = -(v + 1) * H / 2 - 0.25 * W * (std::sqrt(1 - (0.97 * tip) * (0.97 * tip)) - 1);
      break;
    }
    default:
      break;
  }
  return {SaturatingTrunc(x), SaturatingTrunc(y)};
}

PreviewLayout LayoutPreview(PreviewView& view, const tLENSPARAMS& block) {
  if (view.frameW > 0 && view.frameH > 0) view.aspect = view.frameH / view.frameW;
  // Zero means no zoom chosen yet, so the frame is fitted into 10/11 of the client area and the
  // result stays in the view. A 2000 x 1000 frame in an 1100 x 550 area gets min(1000, 500 / 0.5)
  // = 1000 pixels of width, a zoom of 0.5.
  if (view.zoom == 0 && view.frameW > 0) {
    const double fitW = std::min(view.clientW * 10 / 11, view.clientH * 10 / 11 / view.aspect);
    view.zoom = fitW / view.frameW;
  }
  PreviewLayout l;
  l.dispW = ClampValue(view.zoom * view.frameW, 20, view.clientW);
  l.dispH = ClampValue(l.dispW * view.aspect, 20, view.clientH);
  // The height may have been clamped, so the width is derived from it again to keep the aspect.
  l.dispW = l.dispH / view.aspect;
  l.left = LensRound((view.clientW - l.dispW) / 2);
  l.top = LensRound((view.clientH - l.dispH) / 2);
  l.right = LensRound((view.clientW + l.dispW) / 2);
  l.bottom = LensRound((view.clientH + l.dispH) / 2);
  l.gripLeft = l.right - 3;
  l.gripTop = l.bottom - 3;

  // Fields from a loaded block may be anything: lay out within the page's ranges.
  const double sizeX = ClampValue(block.sizeX, 0.01, 7), sizeY = ClampValue(block.sizeY, 0.01, 7);
  l.halfX = sizeX * l.dispW / 2;
  // Both sizes are fractions of the frame width, so equal sizes make a square box on any frame.
  // The centre, by contrast, is a fraction of width and height separately.
  l.halfY = sizeY * l.dispW / 2;
  l.rotation = BoxRotation(block);
  l.cx = l.left + ClampValue(block.centerX, -10, 10) * l.dispW;
  l.cy = l.top + ClampValue(block.centerY, -10, 10) * l.dispH;
  const double turn = -l.rotation;
  auto place = [&](double x, double y) {
    const PagePoint p = TurnPoint(x, y, turn);
    return PagePoint{p.x + LensRound(l.cx), p.y + LensRound(l.cy)};
  };
  const double hx = l.halfX, hy = l.halfY, gx = hx + 6, gy = hy + 6;
  l.box = {place(-hx, -hy), place(hx, -hy), place(hx, hy), place(-hx, hy)};
  l.grown = {place(-gx, -gy), place(gx, -gy), place(gx, gy), place(-gx, gy)};
  const double ox = hx + 3, oy = hy + 3;
  // The order runs from top left down the left side, along the bottom, up the right side and back
  // to the top middle. HitTestPreview repeats this table, and Resize and ResizeCursorOf rely on
  // its indices.
  const double handles[8][2] = {{-ox, -oy}, {-ox, 0}, {-ox, oy}, {0, oy}, {ox, oy}, {ox, 0}, {ox, -oy}, {0, -oy}};
  for (int i = 0; i < 8; ++i) l.handles[i] = place(handles[i][0], handles[i][1]);
  // Reaches the corners of the grown box; the space between that box and this circle is where a
  // press rotates.
  l.circleRadius = std::hypot(gx, gy);
  l.hasShapeHandle = HasShapeHandle(block.shapeId);
  if (l.hasShapeHandle) {
    const PagePoint s = ShapeHandleLocal(block, 2 * hx, 2 * hy);
    l.shapeHandle = place(s.x, s.y);
  }
  return l;
}

// Keeps fractions, unlike TurnPoint, so sizes computed from a drag are not rounded to pixels
// first.
void ToLocal(const PreviewLayout& l, double x, double y, double& lx, double& ly) {
  const double a = l.rotation * kDegree;  // undoes the turn by -rotation
  const double dx = x - l.cx, dy = y - l.cy;
  lx = dx * std::cos(a) - dy * std::sin(a);
  ly = dy * std::cos(a) + dx * std::sin(a);
}

// The first match wins, so the grip and the shape handle take precedence over whatever they
// overlap. Testing rotation before the resize squares costs them nothing, as they end exactly at
// the grown box's 6 pixel margin.
PreviewHit HitTestPreview(const PreviewLayout& l, const tLENSPARAMS& block, int x, int y) {
  if (x >= l.gripLeft && x < l.gripLeft + 7 && y >= l.gripTop && y < l.gripTop + 7) return {kDragFrameGrip, -1};
  if (l.hasShapeHandle && std::hypot(x - l.shapeHandle.x, y - l.shapeHandle.y) <= 6) return {kDragShapeHandle, -1};
  double lx, ly;
  ToLocal(l, x, y, lx, ly);
  const bool inGrown = std::fabs(lx) <= l.halfX + 6 && std::fabs(ly) <= l.halfY + 6;
  const bool inBox = std::fabs(lx) <= l.halfX && std::fabs(ly) <= l.halfY;
  if (!inGrown && std::hypot(x - l.cx, y - l.cy) <= l.circleRadius) return {kDragRotate, -1};
  // Squares in the lens's own frame, so a turned box keeps its handles.
  const double ox = l.halfX + 3, oy = l.halfY + 3;
  const double centres[8][2] = {{-ox, -oy}, {-ox, 0}, {-ox, oy}, {0, oy}, {ox, oy}, {ox, 0}, {ox, -oy}, {0, -oy}};
  for (int i = 0; i < 8; ++i)
    if (std::fabs(lx - centres[i][0]) <= 3 && std::fabs(ly - centres[i][1]) <= 3) return {kDragResize, i};
  if (inGrown && !inBox) return {kDragMove, -1};
  if (inBox && block.shapeId > 6) return {kDragTilt, -1};
  return {};
}

// Opposite handles share a cursor, and every 45 degrees of rotation moves on by one. Handle 1 at
// 90 degrees gives (1 + 2) % 4 = 3, as the left handle is then at the bottom. The final + 4 brings
// negative remainders back into 0 to 3.
int ResizeCursorOf(int handle, double boxRotation) {
  const int base = handle % 4;  // 0/4, 1/5, 2/6, 3/7
  const int steps = std::isfinite(boxRotation) ? LensRound(std::fmod(boxRotation, 360.0) / 45.0) : 0;
  return ((base + steps) % 4 + 4) % 4;
}

PreviewDrag BeginPreviewDrag(const PreviewLayout& l, const tLENSPARAMS& block, PreviewHit hit, int x, int y) {
  PreviewDrag d;
  d.hit = hit;
  d.pressX = x;
  d.pressY = y;
  d.start = block;
  // Remembers how far the centre is from the press, so that a move does not make the lens jump to
  // the mouse.
  d.offsetX = block.centerX - (x - l.left) / l.dispW;
  d.offsetY = block.centerY - (y - l.top) / l.dispH;
  d.anchor = MouseAngle(l.cx, l.cy, x, y);
  ToLocal(l, x, y, d.localX, d.localY);
  return d;
}

namespace {

// The box grows about its fixed centre, so a side is twice the handle's distance from it: lx =
// -100 on handle 0 with D = 500 gives 0.4.
void Resize(int handle, double lx, double ly, double D, tLENSPARAMS& b) {
  const bool setsX = handle != 3 && handle != 7, setsY = handle != 1 && handle != 5;
  if (handle <= 2) b.sizeX = -2 * lx / D;
  if (handle >= 4 && handle <= 6) b.sizeX = 2 * lx / D;
  if (handle == 0 || handle == 6 || handle == 7) b.sizeY = -2 * ly / D;
  if (handle >= 2 && handle <= 4) b.sizeY = 2 * ly / D;
  if (setsX) b.sizeX = ClampValue(b.sizeX, 0.01, 7);
  if (setsY) b.sizeY = ClampValue(b.sizeY, 0.01, 7);
  // Neither side may exceed three times the other. An edge handle adjusts only its own side. At a
  // corner the width yields to the height first: 4 by 1 becomes 3 by 1.
  if (setsX) b.sizeX = ClampValue(b.sizeX, b.sizeY / 3, 3 * b.sizeY);
  if (setsY) b.sizeY = ClampValue(b.sizeY, b.sizeX / 3, 3 * b.sizeX);
}

void DragShapeHandle(double x, double y, double W, double H, tLENSPARAMS& b) {
  switch (b.shapeId) {
    case kShapeDroplet: {
      b.dropletTip = ClampValue(2 * x / W / 1.7, -1, 1);
      const double s = std::sqrt(1 - (0.97 * b.dropletTip) * (0.97 * b.dropletTip));
      const double v = -2 * (y + 0.25 * W * (s - 1)) / H - 1;
      // A negative base with a fractional exponent would give NaN, hence the test first. The 1.25
      // undoes the 0.8 in ShapeHandleLocal: with tip 0, H = 200 and y = -200, v is 1 and the
      // stretch 550.
      b.dropletStretch = v < 0 ? 0 : ClampValue(550 * std::pow(v, 1.25), 0, 2000);
      break;
    }
    case kShapeTorus:
    case kShapeBorder:
      b.ringWidth = ClampValue(2 * x / W + 1, 0, 1);
      break;
    case kShapeRose:
      b.roseDepth = ClampValue(-2 * x / W + 1, 0, 1);
      break;
    case kShapeClam:
      b.clamOpening = ClampValue(-2 * x / W + 1, 0, 1);
      b.clamSkew = ClampValue(2 * y / H, -1, 1);
      break;
    default:
      break;
  }
}

}  // namespace

void DragPreview(const PreviewDrag& d, const PreviewLayout& l, PreviewView& view, tLENSPARAMS& b, int x, int y) {
  double lx, ly;
  ToLocal(l, x, y, lx, ly);
  const double D = l.dispW;
  switch (d.hit.mode) {
    // The frame is centred, so its bottom edge lies at (clientH + height) / 2. With clientH 400, a
    // mouse at y = 350 means a height of 300.
    case kDragFrameGrip: {
      // The grip sets the height; the width follows it by the aspect.
      const double h = ClampValue(2.0 * y - view.clientH, 20, view.clientH);
      if (view.frameW > 0) view.zoom = h / view.aspect / view.frameW;
      break;
    }
    case kDragMove:
      b.centerX = (x - l.left) / l.dispW + d.offsetX;
      b.centerY = (y - l.top) / l.dispH + d.offsetY;
      break;
    case kDragRotate:
      // Compares with the current rotation, not the starting one, so successive moves can add up
      // to several turns.
      b.rotation = NearestTurn(MouseAngle(l.cx, l.cy, x, y) - d.anchor + d.start.rotation, b.rotation);
      break;
    case kDragTilt:
      b.tiltY = d.start.tiltY + 0.01 * (lx - d.localX);
      b.tiltX = d.start.tiltX + 0.01 * (ly - d.localY);
      break;
    case kDragResize:
      Resize(d.hit.handle, lx, ly, D, b);
      break;
    case kDragShapeHandle:
      DragShapeHandle(lx, ly, b.sizeX * D, b.sizeY * D, b);
      break;
    case kDragNone:
      break;
  }
}

// Re-expresses the lens from fractions of the displayed frame to fractions of the whole client
// area, on a copy with ring, highlight and light settings overridden. Both sizes are divided by
// the client width because both count in widths.
tLENSPARAMS SilhouetteBlock(const tLENSPARAMS& block, const PreviewLayout& l, const PreviewView& view) {
  tLENSPARAMS c = block;
  c.cutAlpha = 0;
  c.ringWidth = 1.0;
  c.glassColor = 0x00010101;
  c.starAngle = c.shine = c.highlightSize = 0;
  c.lightColor = 0;
  c.highlightMode = 0;
  c.centerX = (l.left + block.centerX * l.dispW) / view.clientW;
  c.centerY = (l.top + block.centerY * l.dispH) / view.clientH;
  c.sizeX = block.sizeX * l.dispW / view.clientW;
  c.sizeY = block.sizeY * l.dispW / view.clientW;
  return c;
}

// ---- numeric edit ----

double AutoDragStep(double w) {
  if (w > 5000) return 5;
  if (w > 10) return 1;
  if (w > 1) return 0.1;
  if (w > 0.1) return 0.01;
  return 0.001;
}

// Accepts the bounds in either order, and a step of zero or less asks for one chosen from the
// span.
EditRange MakeEditRange(double a, double b, double step) {
  EditRange r;
  r.minimum = std::min(a, b);
  r.maximum = std::max(a, b);
  r.step = step > 0 ? step : AutoDragStep(std::fabs(r.maximum - r.minimum));
  return r;
}

double DragEditValue(const EditRange& r, double value, int dx) {
  return ClampValue(value + LensRound(dx * r.step), r.minimum, r.maximum);
}

std::string FormatEditValue(double value, int mode) {
  char text[64];
  if (mode == 1)
    std::snprintf(text, sizeof text, "%d", LensRound(value));
  else
    std::snprintf(text, sizeof text, "%0.2f", value);
  return text;
}

double ParseEditText(const EditRange& r, const char* text) {
  char buffer[20] = {};
  // Copying at most 19 characters into a zeroed buffer of 20 leaves a terminator in place.
  if (text) std::strncpy(buffer, text, 19);
  double v = std::strtod(buffer, nullptr);  // no number gives 0
  // Without this, ClampValue would turn NaN into the minimum. Now it is treated like text without
  // a number: 0, then clamped, so a range of 1 to 100 yields 1.
  if (std::isnan(v)) v = 0;
  return ClampValue(v, r.minimum, r.maximum);
}

// Three pixels of travel begin a drag: (3, 0) does, (2, 2) with 8 does not.
bool StartsEditDrag(int dx, int dy) { return dx * dx + dy * dy >= 9; }

// ---- colour swatch ----

int NextCustomSlot(int slot) { return slot >= kCustomColourSlots - 1 || slot < 0 ? 0 : slot + 1; }

// Averages each of the three low bytes with 255, rounding down, and drops the top byte: 0x0000FF
// becomes 0x7F7FFF.
unsigned HalfwayToWhite(unsigned c) {
  unsigned out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= (((c >> shift & 0xff) + 255) / 2) << shift;
  return out;
}

// ---- light dial ----

DialGeometry DialGeometryOf(int w, int h) {
  DialGeometry g;
  g.cx = w / 2;
  g.cy = h / 2;
  g.R = w / 2.0;
  // The ball stops 9 pixels short of the nearer edge, leaving a ring for the star handle. At 60 by
  // 60 the ball's radius is 21 and the dial's 29.
  g.ball = std::min(g.cx - 1 - 8, g.cy - 1 - 8);
  g.dial = std::min(w / 2.0, h / 2.0 - 1);  // the dial's rectangle loses a pixel at the top and the bottom
  return g;
}

void SetDialState(DialState& s, double direction, double elevation, double star) {
  s.lightDirection = direction;
  s.lightElevation = elevation;
  s.starAngle = star;
  // Splits the direction into whole turns and an angle from 0 up to 360, rounding down for
  // negatives: -30 becomes turn -1 and angle 330.
  s.turns = std::isfinite(direction) ? std::floor(direction / 360) : 0;
  s.angle = std::isfinite(direction) ? direction - s.turns * 360 : 0;
}

// Returns 1 for the star ring, 2 for the ball and 0 for neither; the ring counts only while the
// star is shown.
int DialModeAt(const DialGeometry& g, const DialState& s, int x, int y) {
  const double d = std::hypot(x - g.cx, y - g.cy);
  if (s.starShown && d <= g.dial && d > g.ball) return 1;
  if (d <= g.ball) return 2;
  return 0;
}

namespace {

void PlaceStar(const DialGeometry& g, DialState& s, int x, int y) {
  s.starAngle = NearestTurn(MouseAngle(g.cx, g.cy, x, y), s.starAngle);
}

void PlaceLight(const DialGeometry& g, DialState& s, int x, int y) {
  const double d = std::hypot(x - g.cx, y - g.cy);
  // The centre means 90 degrees of elevation, falling to 0 at R - 2; the clamp holds it at 0
  // farther out.
  s.lightElevation = std::acos(ClampValue(d / (g.R - 2), -1, 1)) / kDegree;
  // Straight above or below the centre the slope would divide by zero, so the previous angle
  // stays. Otherwise the right half gives 0 to 180 and the left half 180 to 360, with the seam
  // straight down.
  if (x != g.cx) {
    double a = std::atan(static_cast<double>(g.cy - y) / (x - g.cx)) / kDegree + 90;
    if (x < g.cx) a += 180;
    s.angle = a;
  }
}

}  // namespace

// The mode found here stays in force until ReleaseDial, so a drag goes on even when the mouse
// leaves its zone.
bool PressDial(const DialGeometry& g, DialState& s, int x, int y) {
  s.mode = DialModeAt(g, s, x, y);
  if (s.mode == 1) PlaceStar(g, s, x, y);
  if (s.mode == 2) {
    PlaceLight(g, s, x, y);
    s.lightDirection = s.turns * 360 + s.angle;
  }
  return s.mode != 0;
}

void DragDial(const DialGeometry& g, DialState& s, int x, int y) {
  if (s.mode == 1) PlaceStar(g, s, x, y);
  if (s.mode != 2) return;
  const double before = s.angle;
  PlaceLight(g, s, x, y);
  // A leap between the two ends of the range means the mouse crossed the seam. Going from 350 to
  // 10 adds a turn, so the direction runs on from 350 to 370.
  if (before > 300 && s.angle < 90) s.turns += 1;
  if (before < 90 && s.angle > 300) s.turns -= 1;
  s.lightDirection = s.turns * 360 + s.angle;
}

void ReleaseDial(DialState& s) {
  if (s.mode == 2) s.lightDirection = s.turns * 360 + s.angle;
  s.mode = 0;
}

PagePoint StarHandleCentre(int w, int h, double a) {
  const double r = a * kDegree;
  return {LensRound(w / 2.0 + (w / 2.0 - 4) * std::cos(r)), LensRound(h / 2.0 - (h / 2.0 - 6) * std::sin(r))};
}

int BallGrey(double x, double y, double r, double direction, double elevation) {
  const double e = elevation * kDegree, d = (direction + 90) * kDegree;
  double L[3] = {std::cos(e) * std::sin(d), std::cos(e) * std::cos(d), std::sin(e)};
  const double ln = std::sqrt(L[0] * L[0] + L[1] * L[1] + L[2] * L[2]);
  // Finite angles give a length of about 1; the negated test also catches the NaN that a
  // non-finite angle produces.
  if (!(ln > 0)) return 50;
  double z = std::sqrt(std::max(r * r - x * x - y * y, 0.0));
  // On or beyond the rim the depth is 0, and 1 replaces it to avoid dividing by zero in the
  // normal.
  if (z == 0) z = 1;
  double n[3] = {x / z, y / z, 1};
  const double nn = std::sqrt(n[0] * n[0] + n[1] * n[1] + 1);
  const double c = (n[0] * L[0] + n[1] * L[1] + n[2] * L[2]) / (nn * ln);
  const double v = c * c * c;
  // The cube gives the broad shading, and its 15th power adds a narrow bright spot. Facing the
  // light, c = 1 gives 460, cut to 255; c = 0.5 gives 75; surfaces turned away fall below 50, down
  // to 0.
  const double b = 205 * (v + std::pow(v, 15)) + 50;
  return static_cast<int>(ClampValue(b, 0, 255));
}

}  // namespace fx::lens
