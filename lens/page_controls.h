// The maths of the lens page's controls: the geometry preview's layout, hit
// tests and drags, the numeric edit's range, step, drag and text, the colour
// swatch's slots and the light dial's angles. Screen coordinates are client
// pixels, x to the right and y down; angles are degrees.
#pragma once

#include <array>
#include <string>

#include "lens/lens_params.h"

namespace fx::lens {

// ---- shared helpers ----

struct PagePoint {
  int x = 0, y = 0;
};
// (x, y) turned by `degrees` (positive: clockwise on the screen), rounded
// with LensRound.
PagePoint TurnPoint(double x, double y, double degrees);
// Angle of (x, y) about (cx, cy): 0 to the right, growing counter-clockwise
// on the screen, in (-180, 180].
double MouseAngle(double cx, double cy, double x, double y);
// `angle` moved by whole turns to lie within half a turn of `previous`.
double NearestTurn(double angle, double previous);
// v within [lo, hi]; NaN gives lo.
double ClampValue(double v, double lo, double hi);

// ---- the page's tables ----

inline constexpr int kShapeButtonCount = 14;
// shapeId of shape button i (0..13); its tooltip string; its image in bitmap 222.
int ShapeIdOfButton(int button);
int ShapeTooltipOfButton(int button);
int ShapeImageOfButton(int button);
// The button that shows `shapeId`; 0 for an id not in the table.
int ShapeButtonOf(int shapeId);

enum GeometryField { kFieldVertexCount, kFieldBevel, kFieldHeight, kFieldBase, kFieldPeak1, kFieldPeak2 };
// Whether the geometry field and its label are enabled for `shapeId`.
bool GeometryFieldEnabled(GeometryField field, int shapeId);

// What a highlight mode shows: the checked button (0..2 for commands 40..42,
// -1 for none) and the dial's star handle. `known` is false for modes that
// change neither.
struct HighlightView {
  bool known = false;
  int button = -1;
  bool star = false;
};
HighlightView HighlightViewOf(int highlightMode);
// highlightMode of highlight button 0..2 (commands 40..42).
int HighlightModeOfButton(int button);

// ---- geometry preview ----

enum PreviewMode { kDragNone, kDragFrameGrip, kDragMove, kDragRotate, kDragTilt, kDragResize, kDragShapeHandle };

// Whether `shapeId` has a shape handle (Torus, Border, Droplet, Rose, Clam).
bool HasShapeHandle(int shapeId);
// The rotation the box is laid out with: 0 for Rose and Clam.
double BoxRotation(const tLENSPARAMS& block);

struct PreviewView {
  double clientW = 0, clientH = 0;
  double frameW = 0, frameH = 0;  // frame pixels (LastFrameSize)
  double zoom = 0;                // displayed width per frame pixel; 0 until the first layout
  double aspect = 4.0 / 3.0;      // frame height / width
};

struct PreviewLayout {
  double dispW = 0, dispH = 0;
  int left = 0, top = 0, right = 0, bottom = 0;  // displayed frame
  int gripLeft = 0, gripTop = 0;                 // 7 x 7 frame grip
  double cx = 0, cy = 0;                         // lens centre
  double rotation = 0;                           // the box's rotation
  double halfX = 0, halfY = 0;                   // box half-sizes
  std::array<PagePoint, 4> box{}, grown{};       // corners: top-left, top-right, bottom-right, bottom-left
  std::array<PagePoint, 8> handles{};            // centres of the 6 x 6 handle squares
  double circleRadius = 0;                       // rotation circle
  bool hasShapeHandle = false;
  PagePoint shapeHandle{};
};

// The layout of `block` in `view`; sets the zoom and aspect on first use.
PreviewLayout LayoutPreview(PreviewView& view, const tLENSPARAMS& block);
// The shape handle in the lens's own frame (truncated), before turning.
PagePoint ShapeHandleLocal(const tLENSPARAMS& block, double boxW, double boxH);
// (x, y) in the lens's own frame about the lens centre (unrounded).
void ToLocal(const PreviewLayout& layout, double x, double y, double& lx, double& ly);

struct PreviewHit {
  PreviewMode mode = kDragNone;
  int handle = -1;
};
PreviewHit HitTestPreview(const PreviewLayout& layout, const tLENSPARAMS& block, int x, int y);

// Sizing cursors: 0 north-west/south-east, 1 west/east, 2 north-east/south-west, 3 north/south.
int ResizeCursorOf(int handle, double boxRotation);

// A drag from its press to the current point; every Apply* works from the
// values at the press.
struct PreviewDrag {
  PreviewHit hit;
  int pressX = 0, pressY = 0;
  tLENSPARAMS start{};
  double offsetX = 0, offsetY = 0;  // move: keeps the lens from jumping
  double anchor = 0;                // rotate: the mouse angle at the press
  double localX = 0, localY = 0;    // tilt: the local point at the press
};
PreviewDrag BeginPreviewDrag(const PreviewLayout& layout, const tLENSPARAMS& block, PreviewHit hit, int x, int y);
// Modes 2 to 6 edit `block`; mode 1 edits the view's zoom. `layout` is the
// one of the press (the lens centre and the frame do not move meanwhile
// except by mode 2, which needs only the frame).
void DragPreview(const PreviewDrag& drag, const PreviewLayout& layout, PreviewView& view, tLENSPARAMS& block, int x,
                 int y);

// The block RenderLens draws the silhouette from, on a client-sized frame.
tLENSPARAMS SilhouetteBlock(const tLENSPARAMS& block, const PreviewLayout& layout, const PreviewView& view);

// ---- numeric edit ----

struct EditRange {
  double minimum = -100, maximum = 100, step = 1;
};
// The automatic drag step of a range of width w.
double AutoDragStep(double width);
// SetRange (a, b, step): the smaller as minimum, the larger as maximum; a
// step above 0 replaces the automatic one.
EditRange MakeEditRange(double a, double b, double step);
// The value after a drag of dx pixels.
double DragEditValue(const EditRange& range, double value, int dx);
// Display mode 1: the rounded whole number ("%d"); 0: two decimals.
std::string FormatEditValue(double value, int mode);
// Up to 19 characters as a decimal number (no number: 0), within the range.
double ParseEditText(const EditRange& range, const char* text);
// Whether a move from the press starts a drag (3 pixels or more).
bool StartsEditDrag(int dx, int dy);

// ---- colour swatch ----

inline constexpr int kCustomColourSlots = 16;
int NextCustomSlot(int slot);
// Each channel of 0x00BBGGRR halfway to 255.
unsigned HalfwayToWhite(unsigned colour);

// ---- light dial ----

struct DialState {
  double lightDirection = 0, lightElevation = 90, starAngle = 0;
  double turns = 0, angle = 0;  // lightDirection = turns x 360 + angle
  bool starShown = true;
  int mode = 0;  // 0 none, 1 star, 2 light
};
struct DialGeometry {
  int cx = 0, cy = 0;
  double R = 0;       // half the client width
  double ball = 0;    // the ball's radius
  double dial = 0;    // the dial circle's radius
};
DialGeometry DialGeometryOf(int clientW, int clientH);
// Takes a direction from the page: whole turns and the angle within one.
void SetDialState(DialState& state, double lightDirection, double lightElevation, double starAngle);
// The mode a press at (x, y) would start (0: none).
int DialModeAt(const DialGeometry& g, const DialState& state, int x, int y);
// Press: starts the mode of the point; false when it starts nothing.
bool PressDial(const DialGeometry& g, DialState& state, int x, int y);
void DragDial(const DialGeometry& g, DialState& state, int x, int y);
void ReleaseDial(DialState& state);
// Centre of the star handle on a w x h dial.
PagePoint StarHandleCentre(int w, int h, double starAngle);
// The grey of ball pixel (x, y) about the centre, for a ball of radius r.
int BallGrey(double x, double y, double r, double lightDirection, double lightElevation);

}  // namespace fx::lens
