/*
 * Computes the placement preview without touching a window: callers pass sizes, values and mouse
 * points and get back rectangles, new values, texts or menu items. The geometry comes first, since
 * placements, drags and the paint plan are all derived from it. Placements turn stored values into
 * pixels, the hit test picks a drag from such a placement, and the move and resize functions turn
 * the mouse point back into values. Placements leave out the image top, which the paint plan adds
 * when it builds client rectangles.
 */
#include "mapwipe/editor/preview_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/saturate.h"

namespace mapwipe {
namespace {

// Pixel values from stored parameters are held here, so that sums of a few
// of them stay inside int.
constexpr int kPixelLimit = 1 << 24;
int Trunc(double v) { return fx::TruncSat(v, -kPixelLimit, kPixelLimit); }

}  // namespace

// The 4 pixels taken off each side length leave a 2-pixel edge all round. A 244 x 184 pane with
// aspect 0.5625 and zoom 2 gives aw 240 and ah 135, a 4:3 box 180 high at qt 0, and it = (184 -
// 135 - 4) / 2 = 22. The insets are then 60 and 33, so the shown image is 120 x 69. A zoom outside
// 0..3 is clamped.
PreviewGeometry MakePreviewGeometry(int cw, int ch, double aspect, int zoom) {
  PreviewGeometry g;
  g.cw = cw;
  g.ch = ch;
  g.aw = cw - 4;
  g.ah = std::min(Trunc(g.aw * aspect), ch - 4);
  g.qh = Trunc(g.aw * 0.75);
  g.qt = (ch - g.qh - 4) / 2;
  g.it = (ch - g.ah - 4) / 2;
  switch (std::clamp(zoom, 0, 3)) {
    case 1: g.ix = g.aw / 8, g.iy = g.ah / 8; break;
    case 2: g.ix = g.aw / 4, g.iy = g.ah / 4; break;
    case 3: g.ix = 3 * g.aw / 8, g.iy = 3 * g.ah / 8; break;
    default: break;
  }
  g.W = g.aw - 2 * g.ix;
  g.H = g.ah - 2 * g.iy;
  return g;
}

double PreviewAspect(int hostMode) { return hostMode ? 0.5625 : 0.75; }

// Offsets scale with the shown image but start from the middle of the whole image area, so zooming
// keeps the centre fixed. With aw and W both 240, x 0.25 and s 50 give cx = 60 + 120 + 2 = 182 and
// sw = 120.
Placement MaskPlacement(const PreviewGeometry& g, const PlacementValues& m) {
  return {Trunc(g.W * m.x) + g.aw / 2 + 2, Trunc(g.H * m.y) + g.ah / 2 + 2, Trunc(g.W * m.s * 0.01),
          Trunc(g.H * m.s * 0.01)};
}

// The mask's scale shrinks both the image's offset and its size before the mask's own offset is
// added. With aw and W 240, a mask of x 0.25, s 50 and an image of x 0.5, s 50 give cx = 120 + 120
// + 2 = 242 and sw = 60.
Placement ImagePlacement(const PreviewGeometry& g, const PlacementValues& m, const PlacementValues& i) {
  const double k = m.s * 0.01;
  return {Trunc(g.W * (k * i.x + m.x)) + g.aw / 2 + 2, Trunc((k * i.y + m.y) * g.H) + g.ah / 2 + 2,
          Trunc(k * (g.W * i.s) * 0.01), Trunc(k * (g.H * i.s) * 0.01)};
}

PreviewMode PreviewModeFrom(int v, int showPipUi) {
  PreviewMode m;
  // The exchange of 2 and 3 means that a stored 2 edits the image set, while a stored 3 edits the
  // mask set.
  m.mode = v == 2 ? 3 : v == 3 ? 2 : v;
  m.imageSet = m.mode == 3;
  m.safeAllowed = v != 0;
  m.handles = m.mode != 0 && showPipUi != 0;
  return m;
}

bool PreviewModeColour(int mode, uint32_t& colour) {
  static constexpr uint32_t kColours[] = {0xC0FFFF, 0xFFC0FF, 0xFFFFC0, 0x40FF40, 0xFF4040};
  if (mode < 1 || mode > 5) return false;
  colour = kColours[mode - 1];
  return true;
}

int PreviewHitTest(const Placement& p, int mx, int yy) {
  // Tested before the border, so a rectangle small enough for its border band to cover the centre
  // can still be moved. The strict comparisons accept cx - 2 to cx + 2, five pixels each way.
  if (p.cx - 3 < mx && mx < p.cx + 3 && p.cy - 3 < yy && yy < p.cy + 3) return kDragMove;
  const int l = p.cx - p.sw / 2, t = p.cy - p.sh / 2, r = p.cx + p.sw / 2, b = p.cy + p.sh / 2;
  // At a width or height of 6 or less the inner box is empty and contains no point, so the whole
  // outer box resizes.
  const PreviewBox outer{l - 3, t - 3, r - l + 6, b - t + 6}, inner{l + 3, t + 3, r - l - 6, b - t - 6};
  return outer.Contains(mx, yy) && !inner.Contains(mx, yy) ? kDragResize : kDragNone;
}

void KeepToOneAxis(int anchorX, int anchorY, int& mx, int& yy) {
  if (std::abs(mx - anchorX) > std::abs(yy - anchorY))
    yy = anchorY;
  else
    mx = anchorX;
}

namespace {
// The mask set's scale as the image set's drags divide by it.
double MaskFactor(const PlacementValues& mask) { return mask.s * 0.01 == 0 ? 0.001 : mask.s * 0.01; }
}  // namespace

bool MovedPlacement(const PreviewGeometry& g, bool imageSet, const PlacementValues& mask, int mx, int yy, double& x,
                    double& y) {
  if (!g.Usable()) return false;
  if (!imageSet) {
    // One less than the drawing's offset of 2, as the pane has always done.
    x = static_cast<double>(mx - g.aw / 2 - 1) / g.W;
    y = static_cast<double>(yy - g.ah / 2 - 1) / g.H;
    return true;
  }
  const double m = MaskFactor(mask);
  // Undoes ImagePlacement: the mask's offset is removed, then the mask's scale divided out. With
  // aw and W 240, mask x 0.25 and s 50, a point at mx 242 gives 60 / (0.5 * 240) = 0.5.
  x = (mx - g.aw / 2 - Trunc(g.W * mask.x) - 2) / (m * g.W);
  y = (yy - g.ah / 2 - Trunc(g.H * mask.y) - 2) / (m * g.H);
  return true;
}

bool ResizedPlacement(const PreviewGeometry& g, bool imageSet, const PlacementValues& mask, const Placement& p, int mx,
                      int yy, double& s) {
  if (!g.Usable()) return false;
  // The axis with the larger relative distance decides the size, so the placement keeps its
  // proportions. The factor 200 makes half the image's width equal 100 percent: with aw and W 240,
  // a point 60 pixels from the centre gives 60 / 240 * 200 = 50.
  const double r = std::max(std::abs(static_cast<double>(p.cx) - mx) / g.aw,
                            std::abs(static_cast<double>(p.cy) - yy) / g.ah);
  s = static_cast<double>(g.aw) / g.W * r * 200;
  if (imageSet) s /= MaskFactor(mask);
  return true;
}

PreviewPaint PlanPreviewPaint(const PreviewPaintState& s) {
  PreviewPaint out;
  const PreviewGeometry g = MakePreviewGeometry(s.cw, s.ch, s.aspect, s.zoom);
  out.g = g;
  out.image = g.Image();
  out.edge = {0, g.qt, g.cw, g.qh + 4};
  auto face = [&out](PreviewBox b) {
    if (b.w > 0 && b.h > 0) out.face.push_back(b);
  };
  // An image as high as the 4:3 box leaves no bands above and below it to fill.
  if (g.ah != g.qh) {
    face({2, g.qt + 2, g.aw, g.it - g.qt});
    face({2, g.it + 2 + g.ah, g.aw, g.it - g.qt});
  }
  face({2, g.it + 2, g.aw, g.iy});
  face({2, g.it + 2, g.ix, g.ah});
  face({g.aw - g.ix + 2, g.it + 2, g.ix, g.ah});
  face({2, g.it + g.ah - g.iy + 2, g.aw, g.iy});
  if (s.handles) {
    const Placement p = s.imageSet ? ImagePlacement(g, s.mask, s.image) : MaskPlacement(g, s.mask);
    out.frame = true;
    out.clipOut = {0, g.ch - 2, g.cw, 34};
    int l = p.cx - p.sw / 2 - 1, t = g.it + p.cy - p.sh / 2 - 1, r = p.cx + p.sw / 2 + 1, b = g.it + p.cy + p.sh / 2 + 1;
    const double edited = s.imageSet ? s.image.s : s.mask.s;
    // Pulls the outline in by one pixel a side so that a full-size placement is not drawn over the
    // edge. With aw 240 and a centred 100 percent, the box goes from x 1, width 242 to x 2, width
    // 240, exactly the image's columns.
    if (s.zoom == 0 && edited > 99) ++l, ++t, --r, --b;
    out.frameBox = {l, t, r - l, b - t};
    if (s.drag != kDragMove) {
      out.marker = true;
      // Keeps the top two bits of each channel, a darker shade of the mode colour: 0x40FF40
      // becomes 0x40C040.
      out.markerColour = s.colour & 0xC0C0C0;
      out.markerSquare = {p.cx - 2, g.it + p.cy - 2, 5, 5};
      out.markerLineH = {p.cx - 4, g.it + p.cy, 9, 1};
      out.markerLineV = {p.cx, g.it + p.cy - 4, 1, 9};
    }
  }
  // An unzoomed image 240 wide puts the 1/20 frame at columns 14 and 229, 12 pixels in from the
  // image's first and last columns.
  if (s.showSafe && s.safeAllowed && g.Usable())
    for (int n : {20, 10})
      out.safe.push_back({g.ix + g.W / n + 2, g.it + g.H / n + g.iy + 2, g.aw - g.W / n - g.ix + 1,
                          g.it + g.ah - g.H / n - g.iy + 1});
  return out;
}

std::vector<std::pair<int, int>> DottedFramePixels(const SafeFrame& f) {
  std::vector<std::pair<int, int>> px;
  for (int x = f.left; x < f.right; x += 2) {
    px.emplace_back(x, f.top);
    px.emplace_back(x, f.bottom);
  }
  for (int y = f.top; y < f.bottom; y += 2) {
    px.emplace_back(f.left, y);
    px.emplace_back(f.right, y);
  }
  return px;
}

// clang-format off
const PreviewRowPlace kPreviewRow[11] = {
    // id               x  from right  up   w   h
    {kPreviewLabelX,     0, false,     18, 14, 16},
    {kPreviewEditX,     14, false,     20, 38, 18},
    {kPreviewLedX,      52, false,     18, 14, 16},
    {kPreviewLabelY,    66, false,     18, 14, 16},
    {kPreviewEditY,     80, false,     20, 38, 18},
    {kPreviewLedY,     118, false,     18, 14, 16},
    {kPreviewLabelS,   132, false,     18, 14, 16},
    {kPreviewEditS,    146, false,     20, 38, 18},
    {kPreviewLedS,     184, false,     18, 14, 16},
    {kPreviewSizeCheck, 12, true,      20, 12, 20},
    {kPreviewSetButton, 44, true,      20, 32, 20},
};
// clang-format on

PreviewBox PlaceRowControl(const PreviewRowPlace& p, int cw, int ch) {
  return {p.fromRight ? cw - p.x : p.x, ch - p.up, p.w, p.h};
}

// Rectangles come from the same table that places the row, so the test follows any change of
// layout. In a 244 x 184 pane the X LED covers columns 52 to 65 and rows 166 to 181.
int KeyLedUnder(int cw, int ch, int px, int py, const bool keyframed[3]) {
  static constexpr int kLeds[3] = {kPreviewLedX, kPreviewLedY, kPreviewLedS};
  for (int i = 0; i < 3; ++i)
    for (const PreviewRowPlace& p : kPreviewRow)
      if (p.id == kLeds[i] && keyframed[i] && PlaceRowControl(p, cw, ch).Contains(px, py)) return i;
  return -1;
}

PlacementTexts FormatPlacement(const PlacementValues& v) {
  char x[64], y[64], s[64];
  std::snprintf(x, sizeof x, "%5.3lf", v.x);
  std::snprintf(y, sizeof y, "%5.3lf", v.y);
  std::snprintf(s, sizeof s, "%.1lf", v.s);
  return {x, y, s};
}

std::vector<PreviewMenuItem> PreviewMenuItems(const PreviewMenuState& s) {
  std::vector<PreviewMenuItem> items;
  static constexpr const char* kZooms[4] = {"100%", "75%", "50%", "25%"};
  // The command ids must stay consecutive and in zoom order, because they are formed by adding the
  // index. The current zoom is greyed, not checked, so it cannot be chosen again; the backgrounds
  // below work the same way.
  for (int i = 0; i < 4; ++i) items.push_back({kPreviewZoom100 + i, kZooms[i], 1, s.zoom == i, false});
  if (s.editorMode == 2 && !(s.fieldOptions & 1)) {
    static constexpr const char* kBackgrounds[4] = {"Grid", "Black", "Gray", "White"};
    for (int i = 0; i < 4; ++i) items.push_back({kPreviewGrid + i, kBackgrounds[i], 2, s.backgroundMode == i, false});
  }
  items.push_back({kPreviewShowHandles, "Show Handles", 0, false, s.showHandles != 0});
  items.push_back({kPreviewShowSafe, "Show Safe Area", 0, false, s.showSafe != 0});
  if (s.shiftAndControl) items.push_back({kPreviewReverseFields, "Reverse vesker fields", 0, false, s.reverseFields != 0});
  items.push_back({kPreviewSyncTimeline, "Sync to Reriz Timeline", 0, false, false});
  return items;
}

}  // namespace mapwipe
