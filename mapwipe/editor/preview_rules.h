// The placement preview's rules apart from its window: the picture geometry
// of the pane with its zoom insets, the rectangle of the picture-in-picture
// placement (the mask set of parameters 18-21 or the image set 40-42, the
// image set nested in the mask set's rectangle), what a paint draws, the
// mouse's hit tests and drags, the hidden bottom row and the context menu.
// Rectangles are pixels {x, y, width, height}; "image coordinates" are the
// pane's client coordinates moved up by the image top `it`.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mapwipe {

struct PreviewBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const PreviewBox&) const = default;
};

// cw x ch the picture control's client size, aspect the image's height per
// width (0.75 or 0.5625), zoom 0..3 (100, 75, 50, 25 %).
struct PreviewGeometry {
  int cw = 0, ch = 0;
  int aw = 0, ah = 0;  // the image area: width cw - 4, height at most ch - 4
  int qh = 0, qt = 0;  // height and top of the 4:3 box
  int it = 0;          // image top; the image origin is (2, it + 2)
  int ix = 0, iy = 0;  // zoom insets
  int W = 0, H = 0;    // the shown image
  // False on a pane too small to show an image: nothing may divide by W or H.
  bool Usable() const { return W > 0 && H > 0; }
  // Where the frame is stretched.
  PreviewBox Image() const { return {ix + 2, it + 2 + iy, W, H}; }
};
PreviewGeometry MakePreviewGeometry(int cw, int ch, double aspect, int zoom);
// 0.5625 while the effect's host mode is nonzero, else 0.75.
double PreviewAspect(int hostMode);

// X, Y: 0 the centre, -0.5 and +0.5 the shown image's edges; S in percent.
struct PlacementValues {
  double x = 0.0, y = 0.0, s = 100.0;
};
// Centre and size in image coordinates.
struct Placement {
  int cx = 0, cy = 0, sw = 0, sh = 0;
};
Placement MaskPlacement(const PreviewGeometry& g, const PlacementValues& mask);
Placement ImagePlacement(const PreviewGeometry& g, const PlacementValues& mask, const PlacementValues& image);

// What parameter 18's value v selects: the colour mode (v with 2 and 3
// exchanged), whether the image set is edited (mode 3), whether the safe
// area may show (v nonzero) and whether the handles show (a nonzero mode
// with the ShowPIPUI option on).
struct PreviewMode {
  int mode = 0;
  bool imageSet = false, safeAllowed = false, handles = false;
};
PreviewMode PreviewModeFrom(int v, int showPipUi);
// COLORREF of modes 1..5; false for other modes (the colour stays as it was).
bool PreviewModeColour(int mode, uint32_t& colour);

enum PreviewDrag : int { kDragNone = 0, kDragMove = 1, kDragResize = 2 };

// Within 3 pixels of the centre: a move; on the band 3 pixels either side of
// the rectangle's border: a resize; else none.
int PreviewHitTest(const Placement& p, int mx, int yy);

// Shift held: the point keeps to the axis of the larger movement from the
// anchor (the other coordinate takes the anchor's).
void KeepToOneAxis(int anchorX, int anchorY, int& mx, int& yy);

// A move to (mx, yy): the new X and Y of the set being edited (image set:
// relative to the mask set's rectangle). False, nothing written, on an
// unusable geometry.
bool MovedPlacement(const PreviewGeometry& g, bool imageSet, const PlacementValues& mask, int mx, int yy, double& x,
                    double& y);
// A resize to (mx, yy) about the rectangle's centre `p`: the new S. False,
// nothing written, on an unusable geometry.
bool ResizedPlacement(const PreviewGeometry& g, bool imageSet, const PlacementValues& mask, const Placement& p, int mx,
                      int yy, double& s);

// What one paint draws, in the picture control's client coordinates.
struct PreviewPaintState {
  int cw = 0, ch = 0;
  double aspect = 0.75;
  int zoom = 0;
  bool handles = false;      // handles shown
  bool showSafe = false;     // the ShowSafe option
  bool safeAllowed = false;  // parameter 18 nonzero
  bool imageSet = false;
  PlacementValues mask, image;
  int drag = kDragNone;
  uint32_t colour = 0;  // the mode colour
};
struct SafeFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const SafeFrame&) const = default;
};
struct PreviewPaint {
  PreviewGeometry g;
  PreviewBox image;                // the frame stretched here
  PreviewBox edge;                 // the sunken edge, drawn before and after the rest
  std::vector<PreviewBox> face;    // button-face fills: 4:3 bands, then zoom margins (empty ones left out)
  bool frame = false;              // the placement rectangle
  PreviewBox frameBox;
  PreviewBox clipOut;              // left out of the clipping while the rectangle is drawn
  bool marker = false;             // the centre marker: a square and a white cross
  PreviewBox markerSquare, markerLineH, markerLineV;
  uint32_t markerColour = 0;
  std::vector<SafeFrame> safe;     // dotted frames at 1/20 and 1/10 of the image
};
PreviewPaint PlanPreviewPaint(const PreviewPaintState& s);

// The pixels a dotted frame inverts: every second one along each side.
std::vector<std::pair<int, int>> DottedFramePixels(const SafeFrame& f);

// The hidden bottom row: labels, edits and key LEDs of X, Y and S, the Size
// check box and the set button, all placed by the layout and hidden.
struct PreviewRowPlace {
  int id;
  int x;           // from the left, or from the right edge when `fromRight`
  bool fromRight;
  int up;          // the top is ch - up
  int w, h;
};
inline constexpr int kPreviewSetButton = 1225, kPreviewPicture = 1181, kPreviewSizeCheck = 1171;
inline constexpr int kPreviewLedX = 1174, kPreviewLedY = 1177, kPreviewLedS = 1180;
inline constexpr int kPreviewEditX = 1173, kPreviewEditY = 1176, kPreviewEditS = 1179;
inline constexpr int kPreviewLabelX = 1172, kPreviewLabelY = 1175, kPreviewLabelS = 1178;
extern const PreviewRowPlace kPreviewRow[11];
PreviewBox PlaceRowControl(const PreviewRowPlace& p, int cw, int ch);
// Which of X, Y, S (0, 1, 2) has its key LED's rectangle under the client
// point while that value is keyframed; -1 for none.
int KeyLedUnder(int cw, int ch, int px, int py, const bool keyframed[3]);

// The texts of the X, Y and S edits ("%5.3lf", "%5.3lf", "%.1lf").
struct PlacementTexts {
  std::string x, y, s;
};
PlacementTexts FormatPlacement(const PlacementValues& v);

// The context menu.
enum PreviewCommand : int {
  kPreviewZoom100 = 1, kPreviewZoom75, kPreviewZoom50, kPreviewZoom25,
  kPreviewGrid = 5, kPreviewBlack, kPreviewGray, kPreviewWhite,
  kPreviewShowHandles = 9, kPreviewShowSafe = 10, kPreviewReverseFields = 11, kPreviewSyncTimeline = 12,
};
struct PreviewMenuState {
  int zoom = 0;
  int editorMode = 0;
  int fieldOptions = 0;     // CFxEffect::GetFieldOptions
  int backgroundMode = 0;
  int showHandles = 1, showSafe = 0;
  bool shiftAndControl = false;  // held when the menu opens
  int reverseFields = 0;
};
struct PreviewMenuItem {
  int id;
  const char* text;
  int submenu;  // 0 the menu itself, 1 Size..., 2 Background...
  bool grayed, checked;
};
std::vector<PreviewMenuItem> PreviewMenuItems(const PreviewMenuState& s);
inline constexpr const char* kPreviewSizeMenu = "Size...";
inline constexpr const char* kPreviewBackgroundMenu = "Background...";

}  // namespace mapwipe
